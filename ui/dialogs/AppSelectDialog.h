// The application-select dialog that starts a new project: the three type
// pictures with "&Start" and the multi-system picture with "S&tart", shown
// modally over the session's application-select model. The frame, the list
// and the enabled state of "&Start" are the model's; the dialog only shows
// them and forwards the clicks.
#pragma once

#include "AppSelect.h"

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class TAppSel2 : public QDialog, public IAppSelectDialog {
    Q_OBJECT
public:
    explicit TAppSel2(QWidget* parent = nullptr);

    // Shows the dialog modally until a start button or "&Cancel" closes it.
    void Execute(TAppSelectModel& model) override;

signals:
    // "&Help": the help topic to show.
    void HelpRequested(const QString& topic);

protected:
    // Escape and the window's close button are "&Cancel".
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    void StartClicked(bool multiSystem);
    QLabel* PictureOf(TAppSelectFrame frame) const;

    TAppSelectModel* m_model = nullptr; // while shown
    std::array<QLabel*, 3> m_typePictures{}; // by application type
    QLabel* m_multiPicture = nullptr;
    QFrame* m_shpSele = nullptr;
    QFrame* m_focusFrame = nullptr; // around the picture that has the keyboard focus
    QComboBox* m_systemSelect = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_start2 = nullptr;
};
