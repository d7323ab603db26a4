// The main menu view (pnlMain): its background picture, the three picture hot
// spots "NEW PROJECT", "OPEN PROJECT" and "ACTIVE PROJECT", the hint line and
// the two links below them.
#pragma once

#include <QWidget>

class QSvgRenderer;

class TMainMenuView : public QWidget {
    Q_OBJECT
public:
    explicit TMainMenuView(QWidget* parent = nullptr);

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
};
