// The program setup dialog of the session (see SetupCommands.h).
#include "SetupCommands.h"

TSetupCommands::TSetupCommands(const TProjectSessionParts& parts, TProjectStatus& status, TStepNavigation& steps)
    : m_setup(parts.Setup), m_dialogs(parts.Dialogs), m_setupDialog(parts.SetupDialog), m_projectStatus(status),
      m_steps(steps)
{
}

bool TSetupCommands::ShowSetup(TMultipModel::TPage page)
{
    if (!m_setupDialog)
        return false;
    // A failed repair of the store while loading loses nothing: the options
    // are the defaults and the store keeps what it held.
    m_setup.Load_Opt();
    m_setup.ActivePage = page;
    const bool accepted = m_setupDialog->Execute(m_setup);
    if (accepted && !m_setup.Save_Opt())
        m_dialogs.MessageBox(OptionsNotStoredText, TSessionMessageKind::Error, {TSessionButton::Ok});
    m_projectStatus.Update_Status();
    return accepted;
}

bool TSetupCommands::ProgramSetup()
{
    return ShowSetup(TMultipModel::pgPreferences);
}

bool TSetupCommands::EditContactInformation()
{
    const bool accepted = ShowSetup(TMultipModel::pgReportLayout);
    m_steps.SelectPage(m_steps.Page());
    return accepted;
}
