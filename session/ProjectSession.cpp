// The open project's workflow (see ProjectSession.h).
#include "ProjectSession.h"

#include "KeyFilters.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {

const QString ProjectNameField = QStringLiteral("ProjectFor");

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

// The customer record's field of a Step 1 field.
QString CustomerInfo_Rec::*Step1Member(TStep1Field field)
{
    static constexpr QString CustomerInfo_Rec::*members[] = {
        &CustomerInfo_Rec::Project, &CustomerInfo_Rec::Contact, &CustomerInfo_Rec::Title,
        &CustomerInfo_Rec::Company, &CustomerInfo_Rec::Address, &CustomerInfo_Rec::City,
        &CustomerInfo_Rec::State,   &CustomerInfo_Rec::Zip,     &CustomerInfo_Rec::Country,
        &CustomerInfo_Rec::Tel_Area, &CustomerInfo_Rec::Tel_Num, &CustomerInfo_Rec::Fax_Num,
        &CustomerInfo_Rec::E_Mail};
    return members[static_cast<int>(field)];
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

TProjectSession::TProjectSession(const TProjectSessionParts& parts)
    : m_g(parts.Globals), m_setup(parts.Setup), m_store(parts.Store), m_fields(parts.Fields), m_editor(parts.Editor),
      m_tree(parts.Tree), m_results(parts.Results), m_recent(parts.Recent), m_dialogs(parts.Dialogs),
      m_fileDialogs(parts.FileDialogs), m_appSelectDialog(parts.AppSelectDialog), m_featureDisabled(parts.FeatureDisabled),
      m_setupDialog(parts.SetupDialog), m_appSelect(m_state, m_g.CustomerInfo.Project_Type, parts.FeatureDisabled),
      m_reportLayout(parts.FeatureDisabled),
      m_openFolder(UserStartFolder()), m_saveFolder(m_openFolder)
{
    // Whoever changes the tree's selection (a click, the Step 4 chooser, a
    // rebuild after Open), the selected system is calculated.
    m_tree.SetSelectionFollower([this] { ShowSelectedSystem(); });
    Update_Status();
}

TProjectSession::~TProjectSession()
{
    m_tree.SetSelectionFollower({});
}

// ---------------------------------------------------------------------------
// Views

void TProjectSession::LoadProjectPath()
{
    QString folder = m_store.Read(Setting::ProjectPath);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = UserStartFolder();
    m_openFolder = folder;
    m_saveFolder = folder;
}

void TProjectSession::FirstDisplay(const QString& commandLineFile)
{
    LoadProjectPath();
    m_setup.Load_Opt2();
    if (!commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile())
        OpenProjectFile(commandLineFile, false);
    Update_Status();
    ResetForm();
    // The reset built the tree anew: a project opened here shows it whole,
    // as an open from the menu does.
    if (m_g.ProjectActive)
        m_tree.Tree().FullExpand();
    // The main menu lies over the introduction the reset prepared.
    if (m_view == TMainView::Introduction)
        m_view = TMainView::MainMenu;
}

void TProjectSession::ShowMainMenu()
{
    m_graphView = TGraphView::None;
    m_documentationVisible = false;
    m_view = TMainView::MainMenu;
}

void TProjectSession::ShowIntroduction()
{
    m_documentationVisible = false;
    m_view = TMainView::Introduction;
}

void TProjectSession::ShowProjectSystem(TabSection page)
{
    m_documentationVisible = false;
    ResetForm();
    m_view = TMainView::StepPages;
    m_page = page;
    m_tree.Tree().FullExpand();
}

void TProjectSession::StartProject()
{
    m_view = TMainView::StepPages;
    m_page = Step1;
    RequestFocus(ProjectNameField);
}

void TProjectSession::RequestFocus(const QString& field)
{
    m_focusRequest.Field = field;
    ++m_focusRequest.Serial;
}

void TProjectSession::ResetForm()
{
    m_reportLayout.Read(m_store);
    m_state.EDIT_SYSTEM = false;
    m_state.FormReady = false;
    m_state.ReturnToStep4 = false;
    m_setup.UpdateCurrency();
    m_setup.UpdatePower();
    m_setup.UpdateUnits();

    // The texts end in two blanks, as the tabs show them.
    const bool multi = MultiSystemProject();
    m_step1Title = multi ? QStringLiteral("Project and Customer Information  ") : QStringLiteral("Customer Information  ");
    const QString step3Title =
        multi ? QStringLiteral("Define System(s) / Project Overview  ") : QStringLiteral("Define System  ");
    m_tabCaptions = {QStringLiteral("  Step 1. ") + m_step1Title, QStringLiteral("  Step 2. Utility Information  "),
                     QStringLiteral("  Step 3. ") + step3Title, QStringLiteral("  Step 4. Energy Estimation "),
                     QStringLiteral("  Step 5. Final Report  ")};
    m_results.Charts.YearsComboChange(4);
    m_results.Charts.YearsCombo2Change(4);

    m_results.ClearResultCells();
    m_buttonBar = TButtonBar::Step;
    UpdateStep4View();
    ShowStep3Default();
    m_page = Step1;
    if (!m_g.Options.ShowIntroScreen || m_state.ResumeProject) {
        m_documentationVisible = false;
        m_view = TMainView::StepPages;
        RequestFocus(ProjectNameField);
    } else {
        ShowIntroduction();
    }

    m_editor.Set_Fields(TFieldsMode::Show);
    m_editor.ValidateDutyCycle(false);
    if (m_state.NewProjectPending) {
        // A new project starts from the editor's defaults for the chosen application.
        m_fields.AutoSearch.Checked = true;
        m_fields.Bypass_Option.Checked = false;
        m_fields.DriveSeries.SetItemIndex(0);
        m_fields.Incentive01.Checked = true;
        m_fields.Incentive02.Checked = false;
        m_fields.RebateOneTime.Checked = true;
        m_fields.RebateYearly.Checked = false;
        m_fields.RebateUnit.SelectId(1);
        if (m_fields.VoltageClass.ItemIndex() < 0)
            m_fields.VoltageClass.SetItemIndex(0);
        if (m_state.SelectedApplicationType >= 0)
            m_editor.Set_Application_Type(m_state.SelectedApplicationType);
        m_editor.RestoreDutyCycle();
        m_fields.FanFlowControl.SelectId(0);
        m_fields.PumpFlowControl.SelectId(0);
        m_editor.EstimateMotorFla();
    }
    m_tree.RebuildSystemsTree();
    if (m_state.NewProjectPending) {
        m_state.NewProjectPending = false;
        m_editor.EstimateMotorFla();
        m_editor.AutoSearchDrive();
    } else {
        m_editor.FindDriveByCatalogNumber();
        m_editor.SwitchAutoSearchOn();
    }
    m_state.FormReady = true;
}

void TProjectSession::Update_Status()
{
    m_status = StatusTexts(m_g.ProjectActive, ProjectType(), m_g.CustomerInfo.Project);
}

// ---------------------------------------------------------------------------
// The project's life cycle

bool TProjectSession::AskSaveProject()
{
    // What was typed into a single-system project's editor is the project's
    // system: a value that differs from the stored one is a change to save.
    if (m_g.ProjectActive && !MultiSystemProject())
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

bool TProjectSession::CloseCurrentProject()
{
    if (!AskSaveProject())
        return false;
    m_g.ProjectModified = false;
    m_g.ProjectFileName.clear();
    m_g.ProjectActive = false;
    m_g.EconomicsOverride.reset();
    m_caption = WindowCaption();
    // The user's own options come back, which ends the project's settings.
    m_setup.Load_Opt2();
    Update_Status();
    return true;
}

void TProjectSession::ClearCustomerFields()
{
    // The new project's name starts empty too, not as the one closed before.
    for (int f = static_cast<int>(TStep1Field::Project); f <= static_cast<int>(TStep1Field::Email); ++f)
        (m_g.CustomerInfo.*Step1Member(static_cast<TStep1Field>(f))).clear();
}

bool TProjectSession::NewProject()
{
    m_documentationVisible = false;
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
    ClearCustomerFields();
    // The reset prepares the editor for the new project; with the option on
    // it leaves the introduction in front.
    if (!m_g.Options.ShowIntroScreen)
        ShowProjectSystem(Step1);
    else
        ResetForm();
    KeepSingleSystemAsShown();
    Update_Status();
    return true;
}

bool TProjectSession::OpenProject()
{
    m_documentationVisible = false;
    const std::optional<QString> file = m_fileDialogs.OpenFile(
        {QStringLiteral("Open %1 File").arg(ProgramTitle), OpenProjectFilter(), m_openFolder, {}});
    return file && OpenProjectFile(*file, true);
}

bool TProjectSession::OpenProjectIn(const QString& folder)
{
    const QString previous = std::exchange(m_openFolder, folder);
    const bool opened = OpenProject();
    m_openFolder = previous;
    return opened;
}

bool TProjectSession::SaveProjectAsIn(const QString& folder)
{
    const QString previous = std::exchange(m_saveFolder, folder);
    const bool saved = SaveProject(true);
    m_saveFolder = previous;
    return saved;
}

void TProjectSession::ShowFileMessage(const std::optional<TProjectFileMessage>& message, const QString& fileName)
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

void TProjectSession::SetDialogFolders(const QString& fileName)
{
    const QString folder = TRecentDocumentsController::FolderOf(fileName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    m_openFolder = folder;
    m_saveFolder = folder;
}

void TProjectSession::CopyLoadedProjectToFields()
{
    const CustomerInfo_Rec& c = m_g.CustomerInfo;
    m_fields.UtilityName.Text = c.Utility_Name;
    m_fields.KvaKw.SetItemIndex(c.Kw_Kva != 0 ? 1 : 0);
    m_fields.Incentive01.Checked = c.Utility_IncentiveRebateInterval != 0;
    m_fields.Incentive02.Checked = !m_fields.Incentive01.Checked;
    m_fields.RebateOneTime.Checked = c.Utility_MotorPowerRebateInterval != 0;
    m_fields.RebateYearly.Checked = !m_fields.RebateOneTime.Checked;
    m_fields.RebateUnit.SelectId(c.Utility_MotorPowerRebatePer);
    m_g.Prm.SetPrmValue(5, true, c.Alternate_Rate);
    m_g.Prm.SetPrmValue(6, true, c.Demand_Charge);
    m_g.Prm.SetPrmValue(13, true, c.Demand_Rebate);
    m_g.Prm.SetPrmValue(7, true, c.Utility_Rebate);
    m_g.Prm.SetPrmValue(92, true, c.Utility_MotorPowerRebate);
    m_g.Prm.SetPrmValue(4, true, c.Utility_Rate);
}

bool TProjectSession::OpenProjectFile(const QString& fileName, bool addToRecent)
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

bool TProjectSession::OpenProjectFromBytes(const QString& fileName, const QByteArray& bytes, bool addToRecent)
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
    m_caption = WindowCaption(fileName);
    SetDialogFolders(fileName);

    CopyLoadedProjectToFields();
    m_g.ProjectModified = false;
    if (!MultiSystemProject()) {
        m_editor.Transfer_Record_To_System(1);
        m_g.SetSystemCount(std::min(m_g.GetSystemCount(), 1));
    }

    Update_Status();
    if (addToRecent && QFileInfo::exists(fileName))
        m_recent.Add(fileName);
    ShowProjectSystem(Step1);
    KeepSingleSystemAsShown();
    return true;
}

bool TProjectSession::CanSave()
{
    if (!m_g.ProjectActive) {
        m_dialogs.MessageBox(NoActiveProjectText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return false;
    }
    if (MultiSystemProject() && m_g.GetSystemCount() == 0) {
        m_dialogs.MessageBox(NoSystemsToSaveText, TSessionMessageKind::Confirmation, {TSessionButton::Ok});
        return false;
    }
    // The editor's system is written: a duty cycle over 100 % would make a
    // file the program refuses to open.
    if (!MultiSystemProject() && !m_editor.ValidateDutyCycle(true))
        return false;
    return true;
}

void TProjectSession::KeepSingleSystemAsShown()
{
    if (MultiSystemProject())
        return;
    // The editor shows the system with its fields' rounding (a motor of
    // 900 hp in a kW project shows 671 kW): that is the system as opened, so
    // only the user's own changes count as changes.
    m_editor.Update_Record_System(1);
    m_g.ProjectModified = false;
}

void TProjectSession::StoreSingleSystem()
{
    // A single-system project is the editor's system, also when no step
    // change has stored it yet (a file without it could not be opened).
    m_g.SetSystemCount(1);
    m_editor.Update_Record_System(1);
}

bool TProjectSession::WriteProjectTo(const QString& fileName, std::optional<TProjectFileMessage>& message,
                                     std::size_t* replaced)
{
    // A number typed past its range and not yet left would be written as
    // typed, and the reader refuses it: the file could not be opened again.
    m_editor.CheckAllRanges();
    // A multi-system project is saved in the order of its tree.
    std::vector<const TWexEnergySystem*> systems;
    if (MultiSystemProject()) {
        for (const int32_t index : m_tree.BuildReportOrder())
            systems.push_back(m_g.ProjectAnalysis.Items(index));
    } else {
        StoreSingleSystem();
        systems = ProjectFileSystems(m_g);
    }
    // The utility values are the project's as Step 2 shows them, whatever
    // the file that was opened held.
    m_editor.UtilityPageToProject();
    return WriteProjectFile(fileName, ProjectFileDataFromProgram(m_g), systems, {m_g.Prm, m_g.Locale}, message,
                            replaced);
}

bool TProjectSession::WriteProject(const QString& fileName)
{
    std::optional<TProjectFileMessage> message;
    if (!WriteProjectTo(fileName, message)) {
        ShowFileMessage(message, fileName);
        return false;
    }
    return true;
}

bool TProjectSession::SaveProject(bool saveAs)
{
    if (!CanSave())
        return false;
    if (m_g.ProjectFileName.isEmpty() || saveAs) {
        const bool saved = SaveProjectAs();
        Update_Status();
        return saved;
    }
    if (!WriteProject(m_g.ProjectFileName))
        return false;
    SetDialogFolders(m_g.ProjectFileName);
    m_dialogs.MessageBox(ProjectSavedText, TSessionMessageKind::Information, {TSessionButton::Ok});
    m_g.ProjectModified = false;
    Update_Status();
    return true;
}

bool TProjectSession::SaveProjectAs()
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
        Update_Status();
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

bool TProjectSession::CloseProject()
{
    if (!CloseCurrentProject())
        return false;
    m_g.ProjectFileName.clear();
    m_caption = WindowCaption();
    m_g.ProjectActive = false;
    m_g.CustomerInfo.Project.clear();
    m_g.ProjectModified = false;
    Update_Status();
    ShowMainMenu();
    return true;
}

void TProjectSession::ActiveProject()
{
    m_documentationVisible = false;
    if (m_g.ProjectActive) {
        m_state.ResumeProject = true;
        ShowProjectSystem(Step1);
    } else if (m_dialogs.MessageBox(NoActiveProjectText, TSessionMessageKind::Confirmation,
                                    {TSessionButton::Yes, TSessionButton::Cancel}) == TSessionButton::Yes) {
        NewProject();
    }
    Update_Status();
}

TCloseAnswer TProjectSession::CloseQuery()
{
    if (m_view != TMainView::MainMenu || m_documentationVisible) {
        ShowMainMenu();
        return TCloseAnswer::ShowMainMenu;
    }
    if (!m_editor.ValidateDutyCycle(true)) {
        m_page = Step3;
        return TCloseAnswer::SelectStep3;
    }
    if (!AskSaveProject())
        return TCloseAnswer::Cancelled;
    m_store.Write(Setting::ProjectPath, m_openFolder);
    return TCloseAnswer::Close;
}

bool TProjectSession::WindowClosed()
{
    const bool stored = m_reportLayout.Write(m_store, m_g.Options.ShowIntroScreen);
    ShowStep3Default();
    GraphGoBack();
    m_page = Step1;
    return stored;
}

// ---------------------------------------------------------------------------
// Program setup

bool TProjectSession::ShowSetup(TMultipModel::TPage page)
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
    Update_Status();
    return accepted;
}

bool TProjectSession::ProgramSetup()
{
    return ShowSetup(TMultipModel::pgPreferences);
}

bool TProjectSession::EditContactInformation()
{
    const bool accepted = ShowSetup(TMultipModel::pgReportLayout);
    SelectPage(m_page);
    return accepted;
}

QString TProjectSession::Step1Text(TStep1Field field) const
{
    return m_g.CustomerInfo.*Step1Member(field);
}

void TProjectSession::Step1Edited(TStep1Field field, const QString& text)
{
    QString& value = m_g.CustomerInfo.*Step1Member(field);
    if (value == text)
        return;
    value = text;
    m_g.ProjectModified = true;
    if (field == TStep1Field::Project) {
        Update_Status();
        m_tree.UpdateProjectNode();
    }
}

void TProjectSession::ProjectNameChanged(const QString& name)
{
    Step1Edited(TStep1Field::Project, name);
}

void TProjectSession::ClearStep1()
{
    for (int f = static_cast<int>(TStep1Field::Contact); f <= static_cast<int>(TStep1Field::Email); ++f)
        Step1Edited(static_cast<TStep1Field>(f), {});
}

QString TProjectSession::Step1CityCaption() const
{
    return Step1CityStateVisible() ? QStringLiteral("City, State:") : QStringLiteral("City / State / Zip:");
}

TProjectSession::TKeyRule TProjectSession::Step1KeyFilter(TStep1Field field) const
{
    switch (field) {
    case TStep1Field::TelArea:
    case TStep1Field::TelNum:
    case TStep1Field::Fax:
        return nullptr;
    case TStep1Field::Zip:
        return Step1CityStateVisible() ? ZipKeyFilter : NameKeyFilter;
    default:
        return NameKeyFilter;
    }
}

std::optional<TProjectInformation> TProjectSession::ProjectInformationDialog(const TResultCells& cells,
                                                                           const QString& weightNote)
{
    m_documentationVisible = false;
    if (!m_g.ProjectActive) {
        m_dialogs.MessageBox(NoProjectInformationText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return std::nullopt;
    }
    return ProjectInformation(m_g.CustomerInfo, ProjectType(), SystemCount(), cells, weightNote);
}

// ---------------------------------------------------------------------------
// Steps

void TProjectSession::PrepareCalculation(TWexDebugLog* valueLog, const std::function<void(int32_t)>& calculated)
{
    const CustomerInfo_Rec& c = m_g.CustomerInfo;
    m_preparedFor.clear();
    for (const QString& line : {c.Contact, c.Title, c.Company, c.Address})
        if (!line.isEmpty())
            m_preparedFor << line;
    if (Disabled(TWexFeature::CombinedCityStateZip))
        m_preparedFor << c.Zip;
    else if (!c.City.isEmpty())
        m_preparedFor << c.City + QStringLiteral(", ") + c.State + QStringLiteral(" ") + c.Zip;

    const auto calculate = [&](int32_t i) {
        m_editor.Calculate_Single_System(i, 0, 3, valueLog);
        if (calculated)
            calculated(i);
    };
    if (MultiSystemProject()) {
        for (int32_t i = 1; i <= m_g.GetSystemCount(); ++i)
            calculate(i);
    } else {
        m_g.SetSystemCount(1);
        m_g.CurrentSystemIndex = 1;
        m_editor.Update_Record_System(1);
        calculate(1);
    }
}

bool TProjectSession::StepForward()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    PrepareCalculation();
    if (m_page < Step5)
        m_page = static_cast<TabSection>(m_page + 1);
    UpdateStepButtons();
    return true;
}

bool TProjectSession::StepBarForward()
{
    if (!StepBarCloses())
        return StepForward();
    ShowMainMenu();
    return true;
}

bool TProjectSession::StepBack()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    PrepareCalculation();
    if (m_page == Step1)
        ShowMainMenu();
    else if (!(m_page == Step4 && m_step4View == TStep4View::SystemCalculation))
        m_page = static_cast<TabSection>(m_page - 1);
    UpdateStepButtons();
    return true;
}

bool TProjectSession::SelectPage(TabSection page)
{
    if (!m_state.FormReady)
        return false;
    if (page != Step3 && !m_editor.ValidateDutyCycle(true)) {
        m_page = Step3;
        return false;
    }
    PrepareCalculation();
    if (page != Step3)
        ShowStep3Default();
    m_page = page;
    UpdateStepButtons();
    return true;
}

void TProjectSession::UpdateStepButtons()
{
    UpdateStep4View();
}

void TProjectSession::UpdateStep4View()
{
    m_step4View = TStep4View::Overview;
    m_projectPaybackButton = MultiSystemProject();
    m_step4ProjectLabel = m_g.CustomerInfo.Project;
}

void TProjectSession::ShowSystemEditor()
{
    m_editor.Set_Application_Type(m_fields.AppType.SelectedId(0));
    m_step3View = TStep3View::Editor;
    if (MultiSystemProject()) {
        m_editor.ValidateDutyCycle(false);
        m_buttonBar = m_state.EDIT_SYSTEM ? TButtonBar::UpdateSystem : TButtonBar::AddSystem;
        m_page = Step3;
    } else {
        m_buttonBar = TButtonBar::Step;
    }
}

void TProjectSession::ShowProjectOverview()
{
    if (!MultiSystemProject())
        return;
    m_step3View = TStep3View::Overview;
    m_buttonBar = TButtonBar::Step;
}

void TProjectSession::ShowStep3Default()
{
    if (MultiSystemProject())
        ShowProjectOverview();
    else
        ShowSystemEditor();
}

void TProjectSession::ShowSystemCalculation()
{
    m_step4View = TStep4View::SystemCalculation;
    m_buttonBar = TButtonBar::Step;
}

// ---------------------------------------------------------------------------
// Systems of a multi-system project

void TProjectSession::AppTypeChanged(int32_t applicationType, bool byUser)
{
    if (!m_state.FormReady)
        return;
    const bool onEditor = m_view == TMainView::StepPages && m_page == Step3 && m_step3View == TStep3View::Editor;
    m_editor.AppTypeChanged(applicationType, byUser && onEditor);
}

void TProjectSession::AddSystemClick()
{
    m_state.EDIT_SYSTEM = false;
    ShowSystemEditor();
}

bool TProjectSession::RequireSystemsOrAdd()
{
    bool addSystem = false;
    if (m_tree.RequireSystems(2, &addSystem))
        return true;
    // The user agreed to add a system first.
    if (addSystem)
        AddSystemClick();
    return false;
}

bool TProjectSession::AddSystem()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    if (m_g.GetSystemCount() >= SystemSlotCount) {
        m_dialogs.MessageBox(MaximumSystemsText, TSessionMessageKind::Plain, {TSessionButton::Ok});
        return false;
    }
    const int32_t index = m_g.GetSystemCount() + 1;
    m_g.SetSystemCount(index);
    m_g.CurrentSystemIndex = index;
    m_editor.Update_Record_System(index);
    if (index == 1 && !m_tree.CreateSystemsTree())
        return false;
    if (m_tree.AddSystemNode(index)) {
        m_tree.SystemsTreeSelectionChanged();
        m_editor.Calculate_Single_System(index, 1);
    }
    ShowProjectOverview();
    m_g.ProjectModified = true;
    return true;
}

void TProjectSession::EditorGoBack()
{
    m_editor.RestoreDutyCycle();
    if (m_state.EDIT_SYSTEM) {
        m_fields.DuplicateLabel.Text.clear();
        m_fields.TotalDutyCycle.Text = QStringLiteral("100 %");
        m_fields.TotalDutyCycle.Color = EditorColorBlack;
        if (m_state.ReturnToStep4) {
            m_state.ReturnToStep4 = false;
            m_page = Step4;
            UpdateStep4View();
            return;
        }
    }
    ShowProjectOverview();
}

void TProjectSession::ShowSelectedSystem()
{
    const TSystemsOverview& overview = m_tree.Overview();
    if (overview.CalculateSystem > 0)
        m_editor.Calculate_Single_System(overview.CalculateSystem, 0);
    if (overview.EditorApplicationType >= 0)
        m_editor.Set_Application_Type(overview.EditorApplicationType);
}

void TProjectSession::OverviewGoBack()
{
    if (!m_state.ReturnToStep4) {
        ShowProjectOverview();
        return;
    }
    m_state.ReturnToStep4 = false;
    m_page = Step4;
    UpdateStep4View();
}

bool TProjectSession::RemoveSelectedSystem()
{
    if (!m_tree.RequireSystems(1) || !m_tree.RequireSelectedSystem(true))
        return false;
    if (m_dialogs.MessageBox(DeleteSystemText, TSessionMessageKind::Confirmation,
                             {TSessionButton::Yes, TSessionButton::No}) != TSessionButton::Yes)
        return false;
    const int32_t index = m_g.CurrentSystemIndex;
    m_tree.RemoveSystemNode(index);
    const int32_t count = m_g.GetSystemCount();
    for (int32_t k = index; k < count; ++k)
        m_g.ProjectAnalysis.Items(k)->Clone(m_g.ProjectAnalysis.Items(k + 1));
    m_g.SetSystemCount(count - 1);
    m_g.CurrentSystemIndex = std::min(m_g.CurrentSystemIndex, count - 1);
    SetSystemStartupDefaults(*m_g.ProjectAnalysis.Items(count));
    // Without the mark a removal closed without saving would be lost unasked.
    m_g.ProjectModified = true;
    m_editor.Calculate_Single_System(m_g.CurrentSystemIndex, 1);
    if (count - 1 == 0) {
        m_tree.CreateSystemsTree();
        m_results.ClearResultCells();
    }
    m_tree.SystemsTreeSelectionChanged();
    return true;
}

bool TProjectSession::EditSelectedSystem(bool fromTree, bool fromStep4)
{
    if (MultiSystemProject()) {
        if (!RequireSystemsOrAdd())
            return false;
        if (!m_tree.RequireSelectedSystem(!fromTree))
            return false;
        m_editor.Transfer_Record_To_System(m_g.CurrentSystemIndex);
        m_editor.Set_Fields(TFieldsMode::Show);
        m_state.EDIT_SYSTEM = true;
    }
    ShowSystemEditor();
    m_page = Step3;
    if (fromStep4)
        m_state.ReturnToStep4 = true;
    return true;
}

bool TProjectSession::UpdateSelectedSystem()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    const int32_t index = m_g.CurrentSystemIndex;
    if (index >= 1 && index <= m_g.GetSystemCount()) {
        m_editor.Update_Record_System(index);
        m_tree.UpdateSystemNode(index);
        m_editor.Calculate_Single_System(index, 0);
    }
    ShowProjectOverview();
    return true;
}

bool TProjectSession::SystemCalculation()
{
    if (!m_tree.RequireSelectedSystem(true))
        return false;
    const int32_t index = m_g.CurrentSystemIndex;
    m_editor.Transfer_Record_To_System(index);
    m_editor.Set_Fields(TFieldsMode::Show);
    m_editor.Calculate_Single_System(index, 0);
    m_page = Step4;
    ShowSystemCalculation();
    return true;
}

bool TProjectSession::Step4SystemCalculation()
{
    if (MultiSystemProject()) {
        if (!RequireSystemsOrAdd() || !m_tree.RequireSelectedSystem(true))
            return false;
        const int32_t index = m_g.CurrentSystemIndex;
        m_editor.Transfer_Record_To_System(index);
        m_editor.Set_Fields(TFieldsMode::Show);
        m_editor.Calculate_Single_System(index, 0);
    }
    ShowSystemCalculation();
    m_state.ReturnToStep4 = true;
    return true;
}

void TProjectSession::ShowSystemGraph(const QString& page)
{
    m_graphView = TGraphView::System;
    m_graphPage = page;
}

bool TProjectSession::DutyCycleGraphClick()
{
    if (!m_editor.GraphClick())
        return false;
    PrepareCalculation();
    ShowSystemGraph(QStringLiteral("Duty Cycle"));
    return true;
}

bool TProjectSession::ShowProjectPaybackGraph()
{
    if (!RequireSystemsOrAdd())
        return false;
    m_editor.Calculate_Single_System(m_g.CurrentSystemIndex, 0);
    m_graphView = TGraphView::Project;
    m_graphPage = QStringLiteral("Payback");
    return true;
}
