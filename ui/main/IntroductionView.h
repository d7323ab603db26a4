// The introduction view (ProjectPanel) shown before a new project's first
// step: the five steps with their titles, the option "Show introduction
// screen" and the buttons "&Start Project", "&Help" and "&Main Menu".
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

class TIntroductionView : public QWidget {
    Q_OBJECT
public:
    explicit TIntroductionView(QWidget* parent = nullptr);

    // The step titles of the open project (Step 1 and Step 3 follow the
    // project type).
    void SetStepTitles(const std::array<QString, 5>& titles);
    void SetShowIntroduction(bool show);
    bool ShowIntroduction() const;

signals:
    void StartProjectClicked();
    void HelpClicked();
    void MainMenuClicked();
    void ShowIntroductionToggled(bool show);

private:
    std::array<QLabel*, 5> m_steps{};
    QCheckBox* m_show;
};
