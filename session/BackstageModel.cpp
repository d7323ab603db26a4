// The backstage view's state and commands over the open project.
#include "BackstageModel.h"

TBackstageModel::TBackstageModel(TProjectSession& session, QObject* parent,
                                 std::chrono::milliseconds documentationGuard)
    : QObject(parent), m_session(session)
{
    // The guard runs once per start; Close reads only whether it is still active.
    m_documentationGuard.setSingleShot(true);
    m_documentationGuard.setInterval(documentationGuard);
}

// The location in effect, worked out on each call: m_lastChecked may still hold RecentProjects
// while that list is hidden, and Computer is answered until it shows again.
TBackstageLocation TBackstageModel::CheckedLocation() const
{
    return !RecentProjectsVisible() || m_lastChecked == TBackstageLocation::Computer ? TBackstageLocation::Computer
                                                                                     : TBackstageLocation::RecentProjects;
}

void TBackstageModel::Show()
{
    if (m_visible)
        return;
    m_visible = true;
    emit Changed();
    emit Shown();
}

void TBackstageModel::Close()
{
    if (!m_visible)
        return;
    // Cleared before any signal goes out, so a slot that calls Close again returns at once.
    m_visible = false;
    // Closing the view also closes a visible documentation view, except while the guard from
    // Documentation is running.
    if (!m_documentationGuard.isActive() && m_session.Views().DocumentationVisible()) {
        m_session.Views().CloseDocumentation();
        emit SessionChanged();
    }
    emit Changed();
    emit Closed();
}

void TBackstageModel::SelectTab(TBackstageTab tab)
{
    if (tab != TBackstageTab::Save) {
        if (tab != m_tab) {
            m_tab = tab;
            emit Changed();
        }
        return;
    }
    // The save may show its dialog and messages; "Save As" is what the view
    // shows behind them and after a save that did not happen.
    m_tab = TBackstageTab::SaveAs;
    // Sent even when SaveAs was already the tab, and before the save, which may wait on a dialog.
    emit Changed();
    Finish(m_session.LifeCycle().SaveProject());
}

void TBackstageModel::CheckLocation(TBackstageLocation location)
{
    if (location == TBackstageLocation::RecentProjects && !RecentProjectsVisible())
        return;
    // Compares the location in effect, not the stored one: with the recent list hidden, going from
    // a stored RecentProjects to Computer changes nothing visible and sends no signal.
    const TBackstageLocation before = CheckedLocation();
    m_lastChecked = location;
    if (CheckedLocation() != before)
        emit Changed();
}

bool TBackstageModel::ChooseRecentDocument(const QString& fileName)
{
    return Finish(m_session.LifeCycle().OpenProjectFile(fileName, false));
}

bool TBackstageModel::ChooseFolder(const QString& folder)
{
    // The tab decides what a folder means: a place to save in on SaveAs, one to open from on any
    // other.
    if (m_tab == TBackstageTab::SaveAs)
        return Finish(m_session.LifeCycle().SaveProjectAsIn(folder));
    return Finish(m_session.LifeCycle().OpenProjectIn(folder));
}

bool TBackstageModel::Browse()
{
    if (m_tab == TBackstageTab::SaveAs)
        return Finish(m_session.LifeCycle().SaveProject(true));
    return Finish(m_session.LifeCycle().OpenProject());
}

bool TBackstageModel::NewProject()
{
    return CloseThen([this] { return m_session.LifeCycle().NewProject(); });
}

bool TBackstageModel::CloseProject()
{
    return CloseThen([this] { return m_session.LifeCycle().CloseProject(); });
}

bool TBackstageModel::Setup()
{
    return CloseThen([this] { return m_session.SetupCommands().ProgramSetup(); });
}

// Unlike Finish, closes before the command runs, so the view stays closed even when the command
// answers false.
bool TBackstageModel::CloseThen(const std::function<bool()>& command)
{
    Close();
    const bool done = command();
    emit SessionChanged();
    return done;
}

void TBackstageModel::Exit()
{
    Close();
    emit ExitRequested();
}

void TBackstageModel::Documentation()
{
    // Must start before Close below, which would otherwise close the documentation just shown.
    m_documentationGuard.start();
    m_session.Views().ShowDocumentation();
    emit SessionChanged();
    Close();
}

// A failed or abandoned command leaves the view open for another try; SessionChanged is sent
// either way.
bool TBackstageModel::Finish(bool succeeded)
{
    if (succeeded)
        Close();
    emit SessionChanged();
    return succeeded;
}
