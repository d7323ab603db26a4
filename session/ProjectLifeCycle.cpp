// The open project's life cycle (see ProjectLifeCycle.h).
#include "ProjectLifeCycle.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {


// Where the file dialogs start before any folder was used: the user's
// Documents folder, else home. The program's own folder is read-only once
// installed, so a project could not even be saved there.
QString UserStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

TSessionMessageKind MessageKind(TProjectFileMessage::TKind kind)
{
    switch (kind) {
    case TProjectFileMessage::Warning:
        return TSessionMessageKind::Warning;
    case TProjectFileMessage::Question:
        return TSessionMessageKind::Confirmation;
    case TProjectFileMessage::Error:
        break;
    }
    return TSessionMessageKind::Error;
}

} // namespace

QString WithProjectExtension(const QString& fileName, bool* wrongExtension)
{
    // The extension starts at the last dot of the name's last part.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > slash ? fileName.mid(dot) : QString();
    if (wrongExtension)
        *wrongExtension =
            !extension.isEmpty() && extension.toUpper() != QStringLiteral(".") + ProjectFileExtension.toUpper();
    return (dot > slash ? fileName.left(dot) : fileName) + QStringLiteral(".") + ProjectFileExtension;
}

TProjectLifeCycle::TProjectLifeCycle(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                                     TProjectStatus& status, TStepNavigation& steps, TStep1Form& step1)
    : m_g(parts.Globals), m_setup(parts.Setup), m_store(parts.Store), m_fields(parts.Fields), m_editor(parts.Editor),
      m_tree(parts.Tree), m_recent(parts.Recent), m_dialogs(parts.Dialogs), m_fileDialogs(parts.FileDialogs),
      m_appSelectDialog(parts.AppSelectDialog), m_featureDisabled(parts.FeatureDisabled), m_state(state),
      m_views(views), m_projectStatus(status), m_steps(steps), m_step1(step1),
      m_appSelect(m_state, m_g.CustomerInfo.Project_Type, parts.FeatureDisabled), m_openFolder(UserStartFolder()),
      m_saveFolder(m_openFolder)
{
}

// ---------------------------------------------------------------------------
// Views

void TProjectLifeCycle::LoadProjectPath()
{
    QString folder = m_store.Read(Setting::ProjectPath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = UserStartFolder();
    m_openFolder = folder;
    m_saveFolder = folder;
}

void TProjectLifeCycle::FirstDisplay(const QString& commandLineFile)
{
    LoadProjectPath();
    m_setup.Load_Opt2();
    if (!commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile())
        OpenProjectFile(commandLineFile, false);
    m_projectStatus.Update_Status();
    m_steps.ResetForm();
    // The reset built the tree anew: a project opened here shows it whole,
    // as an open from the menu does.
    if (m_g.ProjectActive)
        m_tree.Tree().FullExpand();
    // The main menu lies over the introduction the reset prepared.
    if (m_views.MainView() == TMainView::Introduction)
        m_views.ShowMainMenu();
}

// ---------------------------------------------------------------------------
// The project's life cycle

bool TProjectLifeCycle::AskSaveProject()
{
    // What was typed into a single-system project's editor is the project's
    // system: a value that differs from the stored one is a change to save.
    if (m_g.ProjectActive && !IsMultiSystemProject(m_g))
        StoreSingleSystem();
    if (!m_g.ProjectActive || !m_g.ProjectModified)
        return true;
    const TSessionButton answer = m_dialogs.MessageBox(
        SaveActiveProjectText, TSessionMessageKind::Confirmation,
        {TSessionButton::Yes, TSessionButton::No, TSessionButton::Cancel});
    // A save that does not happen (cancelled, or failed with its message)
    // keeps the project: closing it then would lose the changes.
    if (answer == TSessionButton::Yes)
        return SaveProject();
    // A box closed without an answer is a "Cancel".
    return answer == TSessionButton::No;
}

bool TProjectLifeCycle::CloseCurrentProject()
{
    if (!AskSaveProject())
        return false;
    m_g.ProjectModified = false;
    m_g.ProjectFileName.clear();
    m_g.ProjectActive = false;
    m_g.EconomicsOverride.reset();
    m_projectStatus.UpdateCaption();
    // The user's own options come back, which ends the project's settings.
    m_setup.Load_Opt2();
    m_projectStatus.Update_Status();
    return true;
}

bool TProjectLifeCycle::NewProject()
{
    m_views.CloseDocumentation();
    if (!CloseCurrentProject())
        return false;
    // Only this dialog's answer decides.
    m_state.NewProjectPending = false;
    if (Disabled(TWexFeature::MultiSystemProjects)) {
        // Without the dialog its list has never been shown: the first type.
        if (m_appSelect.SystemSelect().ItemIndex() < 0)
            m_appSelect.Show();
        m_appSelect.SetUpSingleSystemProject();
    } else {
        m_appSelect.Show();
        m_appSelectDialog.Execute(m_appSelect);
    }
    if (!m_state.NewProjectPending)
        return false;

    m_g.ProjectSettingsMode = true;
    m_g.ProjectModified = false;
    m_g.SetSystemCount(0);
    m_g.ProjectActive = true;
    m_state.ResumeProject = false;
    m_step1.ClearCustomerFields();
    // The reset prepares the editor for the new project; with the option on
    // it leaves the introduction in front.
    if (!m_g.Options.ShowIntroScreen)
        m_steps.ShowProjectSystem(Step1);
    else
        m_steps.ResetForm();
    KeepSingleSystemAsShown();
    m_projectStatus.Update_Status();
    return true;
}

bool TProjectLifeCycle::OpenProject()
{
    m_views.CloseDocumentation();
    const std::optional<QString> file = m_fileDialogs.OpenFile(
        {QStringLiteral("Open %1 File").arg(ProgramTitle), OpenProjectFilter(), m_openFolder, {}});
    return file && OpenProjectFile(*file, true);
}

bool TProjectLifeCycle::OpenProjectIn(const QString& folder)
{
    const QString previous = std::exchange(m_openFolder, folder);
    const bool opened = OpenProject();
    m_openFolder = previous;
    return opened;
}

bool TProjectLifeCycle::SaveProjectAsIn(const QString& folder)
{
    const QString previous = std::exchange(m_saveFolder, folder);
    const bool saved = SaveProject(true);
    m_saveFolder = previous;
    return saved;
}

void TProjectLifeCycle::ShowFileMessage(const std::optional<TProjectFileMessage>& message, const QString& fileName)
{
    if (!message)
        return;
    // "File Error." alone says neither which file nor why: the file and the
    // reason go on a line of their own below the message.
    const QString text = message->Reason.isEmpty()
                             ? message->Text
                             : QStringLiteral("%1\n%2: %3").arg(message->Text, fileName, message->Reason);
    m_dialogs.MessageBox(text, MessageKind(message->Kind), {TSessionButton::Ok});
}

void TProjectLifeCycle::SetDialogFolders(const QString& fileName)
{
    const QString folder = TRecentDocumentsController::FolderOf(fileName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_openFolder = folder;
    m_saveFolder = folder;
}

void TProjectLifeCycle::CopyLoadedProjectToFields()
{
    const CustomerInfo_Rec& c = m_g.CustomerInfo;
    m_fields.UtilityName.Text = c.Utility_Name;
    m_fields.KvaKw.SetItemIndex(c.Kw_Kva != 0 ? 1 : 0);
    m_fields.Incentive01.Checked = c.Utility_IncentiveRebateInterval != 0;
    m_fields.Incentive02.Checked = !m_fields.Incentive01.Checked;
    m_fields.RebateOneTime.Checked = c.Utility_MotorPowerRebateInterval != 0;
    m_fields.RebateYearly.Checked = !m_fields.RebateOneTime.Checked;
    m_fields.RebateUnit.SelectId(c.Utility_MotorPowerRebatePer);
    m_g.Prm.SetPrmValue(+TParameter::AlternateRate, true, c.Alternate_Rate);
    m_g.Prm.SetPrmValue(+TParameter::DemandCharge, true, c.Demand_Charge);
    m_g.Prm.SetPrmValue(+TParameter::DemandRebate, true, c.Demand_Rebate);
    m_g.Prm.SetPrmValue(+TParameter::UtilityRebate, true, c.Utility_Rebate);
    m_g.Prm.SetPrmValue(+TParameter::MotorPowerRebate, true, c.Utility_MotorPowerRebate);
    m_g.Prm.SetPrmValue(+TParameter::UtilityRate, true, c.Utility_Rate);
}

bool TProjectLifeCycle::OpenProjectFile(const QString& fileName, bool addToRecent)
{
    if (!QFileInfo::exists(fileName)) {
        m_dialogs.MessageBox(FileDoesNotExistText, TSessionMessageKind::Error, {TSessionButton::Ok});
        return false;
    }
    m_openFolder = TRecentDocumentsController::FolderOf(fileName);

    // The file is read once and checked whole while the open project is still
    // there, so a file that cannot be used leaves it as it was.
    QByteArray bytes;
    std::optional<TProjectFileMessage> message;
    if (!ReadProjectFileBytes(fileName, bytes, message)) {
        ShowFileMessage(message, fileName);
        return false;
    }
    return OpenProjectFromBytes(fileName, bytes, addToRecent);
}

bool TProjectLifeCycle::OpenProjectFromBytes(const QString& fileName, const QByteArray& bytes, bool addToRecent)
{
    std::optional<TProjectFileMessage> message;
    TProjectFileContent checked;
    if (!ReadProjectBytes(bytes, pfmCheck, m_g, m_setup, message, checked, m_featureDisabled)) {
        ShowFileMessage(message, fileName);
        return false;
    }
    if (const QString nothing = ProjectFileNothingToOpen(checked); !nothing.isEmpty()) {
        ShowFileMessage(TProjectFileMessage{TProjectFileMessage::Error, CannotOpenFileText, nothing}, fileName);
        return false;
    }

    if (!CloseCurrentProject())
        return false;
    m_g.ProjectSettingsMode = true;
    TProjectFileContent loaded;
    message.reset();
    if (!ReadProjectBytes(bytes, pfmLoad, m_g, m_setup, message, loaded, m_featureDisabled)) {
        m_setup.Load_Opt2();
        ShowFileMessage(message, fileName);
        return false;
    }

    m_g.ProjectModified = false;
    m_g.ProjectFileName = fileName;
    m_g.ProjectActive = true;
    m_state.ResumeProject = true;
    m_projectStatus.UpdateCaption(fileName);
    SetDialogFolders(fileName);

    CopyLoadedProjectToFields();
    m_g.ProjectModified = false;
    if (!IsMultiSystemProject(m_g)) {
        m_editor.Transfer_Record_To_System(1);
        m_g.SetSystemCount(std::min(m_g.GetSystemCount(), 1));
    }

    m_projectStatus.Update_Status();
    if (addToRecent && QFileInfo::exists(fileName))
        m_recent.Add(fileName);
    m_steps.ShowProjectSystem(Step1);
    KeepSingleSystemAsShown();
    return true;
}

bool TProjectLifeCycle::CanSave()
{
    if (!m_g.ProjectActive) {
        m_dialogs.MessageBox(NoActiveProjectText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return false;
    }
    if (IsMultiSystemProject(m_g) && m_g.GetSystemCount() == 0) {
        m_dialogs.MessageBox(NoSystemsToSaveText, TSessionMessageKind::Confirmation, {TSessionButton::Ok});
        return false;
    }
    // The editor's system is written: a duty cycle over 100 % would make a
    // file the program refuses to open.
    if (!IsMultiSystemProject(m_g) && !m_editor.ValidateDutyCycle(true))
        return false;
    return true;
}

void TProjectLifeCycle::KeepSingleSystemAsShown()
{
    if (IsMultiSystemProject(m_g))
        return;
    // The editor shows the system with its fields' rounding (a motor of
    // 900 hp in a kW project shows 671 kW): that is the system as opened, so
    // only the user's own changes count as changes.
    m_editor.Update_Record_System(1);
    m_g.ProjectModified = false;
}

void TProjectLifeCycle::StoreSingleSystem()
{
    // A single-system project is the editor's system, also when no step
    // change has stored it yet (a file without it could not be opened).
    m_g.SetSystemCount(1);
    m_editor.Update_Record_System(1);
}

bool TProjectLifeCycle::WriteProjectTo(const QString& fileName, std::optional<TProjectFileMessage>& message,
                                     std::size_t* replaced)
{
    // A number typed past its range and not yet left would be written as
    // typed, and the reader refuses it: the file could not be opened again.
    m_editor.CheckAllRanges();
    // A multi-system project is saved in the order of its tree.
    std::vector<const TWexEnergySystem*> systems;
    if (IsMultiSystemProject(m_g)) {
        for (const int32_t index : m_tree.BuildReportOrder())
            systems.push_back(m_g.ProjectAnalysis.Items(index));
    } else {
        StoreSingleSystem();
        systems = ProjectFileSystems(m_g);
    }
    // The utility values are the project's as Step 2 shows them, whatever
    // the file that was opened held.
    m_editor.Utility().UtilityPageToProject();
    return WriteProjectFile(fileName, ProjectFileDataFromProgram(m_g), systems, {m_g.Prm, m_g.Locale}, message,
                            replaced);
}

bool TProjectLifeCycle::WriteProject(const QString& fileName)
{
    std::optional<TProjectFileMessage> message;
    if (!WriteProjectTo(fileName, message)) {
        ShowFileMessage(message, fileName);
        return false;
    }
    return true;
}

bool TProjectLifeCycle::SaveProject(bool saveAs)
{
    if (!CanSave())
        return false;
    if (m_g.ProjectFileName.isEmpty() || saveAs) {
        const bool saved = SaveProjectAs();
        m_projectStatus.Update_Status();
        return saved;
    }
    if (!WriteProject(m_g.ProjectFileName))
        return false;
    SetDialogFolders(m_g.ProjectFileName);
    m_dialogs.MessageBox(ProjectSavedText, TSessionMessageKind::Information, {TSessionButton::Ok});
    m_g.ProjectModified = false;
    m_projectStatus.Update_Status();
    return true;
}

bool TProjectLifeCycle::SaveProjectAs()
{
    if (!CanSave())
        return false;
    const QString proposed =
        m_g.ProjectFileName.isEmpty() ? NewProjectName : QFileInfo(m_g.ProjectFileName).completeBaseName();
    const std::optional<QString> chosen = m_fileDialogs.SaveFile(
        {QStringLiteral("Save %1 File").arg(QStringLiteral("Enervisor")), SaveProjectFilter(), m_saveFolder, proposed});
    if (!chosen)
        return false;

    bool wrongExtension = false;
    const QString fileName = WithProjectExtension(*chosen, &wrongExtension);
    if (wrongExtension)
        m_dialogs.MessageBox(WrongExtensionText, TSessionMessageKind::Warning, {TSessionButton::Ok});
    if (QFileInfo::exists(fileName) &&
        m_dialogs.MessageBox(ReplaceFileText.arg(fileName), TSessionMessageKind::Warning,
                             {TSessionButton::Yes, TSessionButton::No}) != TSessionButton::Yes) {
        m_projectStatus.Update_Status();
        return false;
    }
    if (!WriteProject(fileName))
        return false;
    SetDialogFolders(fileName);
    m_dialogs.MessageBox(ProjectSavedText, TSessionMessageKind::Information, {TSessionButton::Ok});
    m_recent.Add(fileName);
    m_g.ProjectFileName = fileName;
    m_g.ProjectModified = false;
    return true;
}

bool TProjectLifeCycle::CloseProject()
{
    if (!CloseCurrentProject())
        return false;
    m_g.ProjectFileName.clear();
    m_projectStatus.UpdateCaption();
    m_g.ProjectActive = false;
    m_g.CustomerInfo.Project.clear();
    m_g.ProjectModified = false;
    m_projectStatus.Update_Status();
    m_views.ShowMainMenu();
    return true;
}

void TProjectLifeCycle::ActiveProject()
{
    m_views.CloseDocumentation();
    if (m_g.ProjectActive) {
        m_state.ResumeProject = true;
        m_steps.ShowProjectSystem(Step1);
    } else if (m_dialogs.MessageBox(NoActiveProjectText, TSessionMessageKind::Confirmation,
                                    {TSessionButton::Yes, TSessionButton::Cancel}) == TSessionButton::Yes) {
        NewProject();
    }
    m_projectStatus.Update_Status();
}

TCloseAnswer TProjectLifeCycle::CloseQuery()
{
    if (m_views.MainView() != TMainView::MainMenu || m_views.DocumentationVisible()) {
        m_views.ShowMainMenu();
        return TCloseAnswer::ShowMainMenu;
    }
    if (!m_editor.ValidateDutyCycle(true)) {
        m_steps.SetPage(Step3);
        return TCloseAnswer::SelectStep3;
    }
    if (!AskSaveProject())
        return TCloseAnswer::Cancelled;
    m_store.Write(Setting::ProjectPath, m_openFolder);
    return TCloseAnswer::Close;
}
