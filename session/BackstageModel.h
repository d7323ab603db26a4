// The "FILE" backstage view without its widgets: which tab is active, what
// the shared location pane of "Open" and "Save As" offers and has checked,
// whether the view is shown, and what each of its commands does to the open
// project. The widget shows this state and forwards its clicks here.
#pragma once

#include "ProjectSession.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

enum class TBackstageTab { Open, Save, SaveAs, Help, About };

// The entries of the location pane.
enum class TBackstageLocation { RecentProjects, Computer };

class TBackstageModel : public QObject {
    Q_OBJECT
public:
    // The "Documentation" command keeps its panel through a close of the view
    // that follows within this time.
    static constexpr int DocumentationGuardMs = 250;

    // A test may give the guard a shorter time.
    explicit TBackstageModel(TProjectSession& session, QObject* parent = nullptr,
                             std::chrono::milliseconds documentationGuard
                             = std::chrono::milliseconds(DocumentationGuardMs));

    bool Visible() const { return m_visible; }
    // "Open" when the program starts; "Save" never stays active.
    TBackstageTab ActiveTab() const { return m_tab; }
    // The location pane belongs to "Open" and "Save As"; "Recent Projects" is
    // offered on "Open" only.
    bool LocationPaneVisible() const { return m_tab == TBackstageTab::Open || m_tab == TBackstageTab::SaveAs; }
    bool RecentProjectsVisible() const { return m_tab == TBackstageTab::Open; }
    // "Computer" whenever "Recent Projects" is not offered or the user last
    // checked "Computer"; otherwise "Recent Projects".
    TBackstageLocation CheckedLocation() const;
    // The "Documentation" command ran less than the guard's time ago.
    bool DocumentationGuardActive() const { return m_documentationGuard.isActive(); }

    // The "FILE" button.
    void Show();
    // Every way the view closes: the documentation panel closes with it
    // unless "Documentation" has just opened it.
    void Close();

    // A tab chosen by the user. "Save" saves the project (a project never
    // saved goes through the save dialog), closes the view when that
    // succeeded, and leaves "Save As" active either way.
    void SelectTab(TBackstageTab tab);
    void CheckLocation(TBackstageLocation location);

    // A recent project: opened without reordering the recent list.
    bool ChooseRecentDocument(const QString& fileName);
    // A folder of the "Current Folder" or "Recent Folders" list: the open
    // dialog ("Open") or the save dialog ("Save As") starts there once.
    bool ChooseFolder(const QString& folder);
    // "Browse": the same dialog in its own starting folder.
    bool Browse();

    // The buttons beside the tabs close the view before they act.
    bool NewProject();
    bool CloseProject();
    bool Setup();
    void Exit();
    // "Documentation" of the "Help" tab: the view closes and the
    // documentation panel shows.
    void Documentation();

signals:
    // Tab, location or visibility changed.
    void Changed();
    void Shown();
    void Closed();
    // A command ran on the project: views, caption and status follow it.
    void SessionChanged();
    void ExitRequested();

private:
    // Closes the view when the command succeeded; tells the project's views either way.
    bool Finish(bool succeeded);
    // Closes the view, then runs the command on the project.
    bool CloseThen(const std::function<bool()>& command);

    TProjectSession& m_session;
    bool m_visible = false;
    TBackstageTab m_tab = TBackstageTab::Open;
    TBackstageLocation m_lastChecked = TBackstageLocation::RecentProjects;
    QTimer m_documentationGuard;
};
