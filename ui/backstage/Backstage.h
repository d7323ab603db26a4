// The main window's "FILE" backstage view: a band of tabs and buttons on the
// left ("New Project", "Open", "Save", "Save As", "Help", "About", "Close
// Project", "Setup", "Exit") and the active tab's page beside it. "Open" and
// "Save As" share the location pane over the recent-project and folder
// galleries. The view shows TBackstageModel's state and forwards every click
// to it; what lies outside the project (help, links, the update check, the
// window's close) goes out as signals.
#pragma once

#include "BackstageModel.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;
class TProgramModel;

class TBackstage : public QWidget {
    Q_OBJECT
public:
    // The program outlives the view.
    explicit TBackstage(TProgramModel& program, QWidget* parent = nullptr);

    TBackstageModel& Model() { return m_model; }

public slots:
    // The "FILE" button.
    void ShowBackstage() { m_model.Show(); }
    // The view closes from outside (the "FILE" button again, a click beside it).
    void CloseBackstage() { m_model.Close(); }

signals:
    // The shell shows and leaves the view on these.
    void Shown();
    void Closed();
    // A command changed the project, its views or the documentation panel.
    void SessionChanged();
    void ExitRequested();
    // The "Help" tab.
    void ProgramHelpClicked();
    void CheckForUpdateClicked();
    void LinkClicked(const QString& url);
    void FeedbackClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildBand();
    QWidget* BuildFilePage(TProgramModel& program);
    QWidget* BuildHelpPage(const TBackstageInfo& info);
    QWidget* BuildAboutPage(const TBackstageInfo& info);
    // The tab, location pane and galleries as the model has them.
    void Refresh();

    TBackstageModel m_model;
    QAbstractButton* m_tabs[5] = {};
    QStackedWidget* m_pages = nullptr;
    QLabel* m_fileTitle = nullptr;
    QToolButton* m_recentProjects = nullptr;
    QToolButton* m_computer = nullptr;
    QStackedWidget* m_locations = nullptr;
    QWidget* m_currentFolderGroup = nullptr;
    QListView* m_currentFolder = nullptr;
};
