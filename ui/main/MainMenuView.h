// The main menu view (pnlMain): its background picture, the three picture hot
// spots "NEW PROJECT", "OPEN PROJECT" and "ACTIVE PROJECT", the hint line and
// the links below them: product documentation, the maker's web address and
// feedback.
#pragma once

#include <QPixmap>
#include <QWidget>

class QSvgRenderer;
class TLink;

class TMainMenuView : public QWidget {
    Q_OBJECT
public:
    explicit TMainMenuView(QWidget* parent = nullptr);

    // The maker's web address shown and opened by its link.
    void SetWebAddress(const QString& address);

signals:
    void NewProjectClicked();
    void OpenProjectClicked();
    void ActiveProjectClicked();
    void DocumentationClicked();
    void FeedbackClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_background;
    QPixmap m_shownBackground; // the background at the view's size, drawn again when that changes
    TLink* m_webAddress;
};
