// What the main window tells about the open project (see ProjectStatus.h).
#include "ProjectStatus.h"

// Turns the model's project data into the status texts and the information dialog's content; the
// status texts are a stored copy, so a model change reaches them only when Update_Status runs
// again.
TProjectStatus::TProjectStatus(const TProjectSessionParts& parts, TSessionViews& views)
    : m_g(parts.Globals), m_dialogs(parts.Dialogs), m_views(views)
{
    Update_Status();
}

void TProjectStatus::Update_Status()
{
    m_status = StatusTexts(m_g.ProjectActive, ProjectType(), m_g.CustomerInfo.Project);
}

std::optional<TProjectInformation> TProjectStatus::ProjectInformationDialog(const TResultCells& cells,
                                                                          const QString& weightNote)
{
    // Comes before the project check, so the documentation closes even when only the message
    // follows.
    m_views.CloseDocumentation();
    if (!m_g.ProjectActive) {
        m_dialogs.MessageBox(NoProjectInformationText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return std::nullopt;
    }
    return ProjectInformation(m_g.CustomerInfo, ProjectType(), SystemCount(), cells, weightNote);
}
