// The status bar of the main menu (pnlStatus): whether a project is active
// (a click returns to it), its type, its name, and the update indicator.
#pragma once

#include "StatusTexts.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TStatusBarView : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBarView(QWidget* parent = nullptr);
    void Show(const TStatusTexts& texts);
    // The update notice: hidden, or its text with the arrow shown or not.
    void ShowUpdateNotice(bool visible, const QString& text, bool arrow, const QString& hint);

signals:
    void ActiveClicked();
    void UpdateNoticeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_active;
    QLabel* m_type;
    QLabel* m_name;
    QLabel* m_update;
    QLabel* m_arrow; // imgUpdateArrow
};
