// The ribbon of the main window: the quick-access bar, the "FILE" button that
// opens the backstage view, the tabs "HOME" and "HELP" with their groups of
// commands. It only shows commands and tells which one was clicked.
#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;
class QToolButton;

class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    // The groups below the tabs are shown with the main menu only.
    void SetGroupsVisible(bool visible);
    bool GroupsVisible() const;
    // 0 "HOME", 1 "HELP".
    void SetActiveTab(int index);
    int ActiveTab() const;

signals:
    void FileClicked();
    void NewProjectClicked();
    void OpenProjectClicked();
    void ActiveProjectClicked();
    void ProjectInformationClicked();
    void HelpClicked();
    void ProductLiteratureClicked();
    void CheckForUpdateClicked();
    void QuickOpenClicked();
    void QuickSaveClicked();

private:
    QTabBar* m_tabs;
    QStackedWidget* m_groups;
};
