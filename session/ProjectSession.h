// The open project's workflow without a screen: the project's life cycle
// (new, open, save, save as, close, return to the active project), the save
// question, the close request of the main window, the views it switches
// between, the status bar and the window caption. Message boxes, file
// dialogs and the application-select dialog go through small interfaces the
// program answers with real dialogs and tests answer themselves.
//
// The project lives in the program's model (TVarG5Globals); the workflow
// adds its own flags (TWorkflowState) and the main window's view state.
#pragma once

#include "AppSelect.h"
#include "FileDialogs.h"
#include "FileG5Program.h"
#include "OptionsStore.h"
#include "ProjectState.h"
#include "RecentDocumentsController.h"
#include "ReportLayout.h"
#include "SessionDialogs.h"
#include "SetupDialog.h"
#include "StatusTexts.h"
#include "SystemEditor.h"
#include "SystemsTree.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The parts of the program the workflow drives.
struct TProjectSessionParts {
    TVarG5Globals& Globals;
    TMultipModel& Setup;          // the program options, reloaded when a project closes
    IOptionsStore& Store;         // the settings store (Setting::ProjectPath)
    TEditorFields& Fields;        // the utility page and the system editor
    TSystemEditor& Editor;
    TSystemsTree& Tree;
    TResultSummary& Results;
    TRecentDocumentsController& Recent;
    ISessionDialogs& Dialogs;
    IFileDialogs& FileDialogs;
    IAppSelectDialog& AppSelectDialog;
    TFeatureQuery FeatureDisabled{}; // empty: the program's switches
    ISetupDialog* SetupDialog = nullptr; // not owned; none: the setup cannot be shown (the batch tool)
};

// Messages of the workflow.
inline const QString SaveActiveProjectText = QStringLiteral("Save active project?");
inline const QString FileDoesNotExistText = QStringLiteral("File does not exist.");
inline const QString CannotOpenFileText = QStringLiteral("The file cannot be opened.");
inline const QString NoActiveProjectText = QStringLiteral(
    "There is currently no project active. Start a new project by clicking on the \"New Project\" button.");
inline const QString NoSystemsToSaveText = QStringLiteral("This project does not contain any systems.");
inline const QString WrongExtensionText = QStringLiteral(
    "The extension specified does not match the program's file extension, the program will automatically update "
    "the specified extension to the correct extension.");
inline const QString ReplaceFileText = QStringLiteral("%1 already exists.\rDo you want to replace it?");
inline const QString ProjectSavedText = QStringLiteral("Project Saved.");
inline const QString NoProjectInformationText = QStringLiteral("There is currently no project active.");
inline const QString MaximumSystemsText = QStringLiteral("Maximum number of systems reached.");
inline const QString DeleteSystemText = QStringLiteral("Delete system?");
inline const QString OptionsNotStoredText = QStringLiteral(
    "The program options could not be stored. They apply until the program ends; the stored options keep their "
    "previous values.");
inline const QString NewProjectName = QStringLiteral("Enervisor Project");

// A name confirmed in the save dialog with the program's extension in place
// of its own ("plant.txt" and "plant" give "plant.DRLX5KProj"); wrongExtension
// tells whether it had another one, which the user is warned about.
QString WithProjectExtension(const QString& fileName, bool* wrongExtension = nullptr);

// What a close request of the main window comes to.
enum class TCloseAnswer {
    ShowMainMenu, // a project view or the documentation was shown: back to the main menu
    SelectStep3,  // the editor's duty cycle is not valid
    Cancelled,    // the save question was cancelled
    Close         // the window closes
};

class TProjectSession {
public:
    explicit TProjectSession(const TProjectSessionParts& parts);
    ~TProjectSession();
    TProjectSession(const TProjectSession&) = delete;
    TProjectSession& operator=(const TProjectSession&) = delete;

    // ---- the project's state ----
    bool ProjectActive() const { return m_g.ProjectActive; }
    int32_t ProjectType() const { return m_g.CustomerInfo.Project_Type; }
    int32_t SystemCount() const { return m_g.GetSystemCount(); }
    int32_t CurrentSystemIndex() const { return m_g.CurrentSystemIndex; }
    bool ProjectModified() const { return m_g.ProjectModified; }
    const QString& ProjectFileName() const { return m_g.ProjectFileName; }
    bool ProjectSettingsMode() const { return m_g.ProjectSettingsMode; }
    TWorkflowState& State() { return m_state; }
    const TWorkflowState& State() const { return m_state; }

    // ---- views ----
    TMainView MainView() const { return m_view; }
    bool DocumentationVisible() const { return m_documentationVisible; }
    TabSection Page() const { return m_page; }
    const QString& Caption() const { return m_caption; }
    // The field the window puts the focus on, asked for once per serial
    // (the project name when the step pages show a project to fill in).
    struct TFocusRequest {
        QString Field;
        int Serial = 0;
    };
    const TFocusRequest& FocusRequest() const { return m_focusRequest; }
    const TStatusTexts& Status() const { return m_status; }
    // Starting folders of the open and the save dialog.
    const QString& OpenFolder() const { return m_openFolder; }
    const QString& SaveFolder() const { return m_saveFolder; }
    TAppSelectModel& AppSelect() { return m_appSelect; }

    // The main window's first display: both dialogs start in the folder last
    // used for opening (the user's Documents folder, else home, when there is
    // none or it is gone).
    void LoadProjectPath();
    // The main window's first display: the dialogs' folder, the user's
    // options, a project named on the command line (an existing file, not
    // put into the recent list), the status bar and the window's reset.
    void FirstDisplay(const QString& commandLineFile);
    void ShowMainMenu();
    void ShowIntroduction();
    void ShowDocumentation() { m_documentationVisible = true; }
    // The documentation panel closes with the backstage view (unless the
    // view's "Documentation" has just opened it) and by its "Close".
    void CloseDocumentation() { m_documentationVisible = false; }
    // The step pages on a page, after the window's reset.
    void ShowProjectSystem(TabSection page);
    // The window's reset: captions, results cleared, the Step 3 default view
    // on Step 1 (or the introduction for a new project while the option is
    // on), the editor's fields from the parameter values (for a new project
    // its defaults: the chosen application, its duty cycle, the motor's
    // full-load current and the drive look-up), the tree built anew.
    void ResetForm();
    // The introduction's "&Start Project".
    void StartProject();
    // Asks the window to focus a field (the controls' names).
    void RequestFocus(const QString& field);
    // Recomputes the three status-bar texts.
    void Update_Status();

    // ---- the project's life cycle ----
    // True when the caller may go on: nothing to save, saved (whatever the
    // save's outcome) or not to be saved; false on "Cancel".
    bool AskSaveProject();
    bool CloseCurrentProject();
    bool NewProject();
    // The open dialog, then OpenProjectFile with the recent list updated.
    bool OpenProject();
    // A file that cannot be read or fails the check changes nothing in the
    // open project: it is read once and checked before the project closes.
    bool OpenProjectFile(const QString& fileName, bool addToRecent);
    // The same Open over a file's bytes already read (the batch tool reads
    // standard input or a file once and opens what it read).
    bool OpenProjectFromBytes(const QString& fileName, const QByteArray& bytes, bool addToRecent);
    bool SaveProject(bool saveAs = false);
    // Writes the open project as Save does, without its questions and
    // messages (the batch tool's convert): a single-system project's editor
    // stored first, the utility values as Step 2 shows them, a multi-system
    // project's systems in the order of its tree.
    bool WriteProjectTo(const QString& fileName, std::optional<TProjectFileMessage>& message,
                        std::size_t* replaced = nullptr);
    // A folder chosen on the backstage "Open" or "Save As" page: the dialog
    // starts there, and its starting folder is put back afterwards.
    bool OpenProjectIn(const QString& folder);
    bool SaveProjectAsIn(const QString& folder);
    bool SaveProjectAs();
    bool CloseProject();
    void ActiveProject();

    // The main window's close request.
    TCloseAnswer CloseQuery();
    // The main window closes: the report-layout choices and the
    // introduction-screen option stored (false when that failed), the Step 3
    // default view, no graph view, Step 1.
    bool WindowClosed();

    // The report-layout choices of Step 5, read anew by every reset of the window.
    TReportLayout& ReportLayout() { return m_reportLayout; }

    // The project-information dialog's texts from the Step 4 texts shown;
    // without an active project its message and nothing.
    std::optional<TProjectInformation> ProjectInformationDialog(const TResultCells& cells, const QString& weightNote);

    // ---- steps ----
    // Tab captions of the five pages and the Step 1 title, by project type.
    const QString& TabCaption(TabSection page) const { return m_tabCaptions[page]; }
    const QString& Step1Title() const { return m_step1Title; }
    // The duty cycle's "Graph" button (single-system projects).
    bool DutyCycleGraphButtonVisible() const { return !MultiSystemProject(); }
    TStep3View Step3View() const { return m_step3View; }
    TStep4View Step4View() const { return m_step4View; }
    TButtonBar ButtonBar() const { return m_buttonBar; }
    // Captions of the step bar: "&Continue" and "Main &Menu", or "&Close" on
    // the last page; "&Go Back" is always there.
    QString ForwardCaption() const { return StepBarCloses() ? QStringLiteral("&Close") : QStringLiteral("&Continue"); }
    // On the last page the forward button closes the steps ("&Close") and
    // "Main &Menu" is not offered.
    bool StepBarCloses() const { return m_page == Step5; }
    bool MainMenuButtonVisible() const { return !StepBarCloses(); }
    // The forward button: "&Continue" steps forward, "&Close" shows the main menu.
    bool StepBarForward();
    // The Step 4 overview: the project payback button of a multi-system
    // project or the six chart buttons of a single-system one, and the
    // project's name.
    bool ProjectPaybackButtonVisible() const { return m_projectPaybackButton; }
    bool ChartButtonsVisible() const { return !m_projectPaybackButton; }
    // "&Duty Cycle" is one of them unless the duty cycle is switched off.
    bool DutyCycleChartButtonVisible() const { return ChartButtonsVisible() && !Disabled(TWexFeature::DutyCycle); }
    const QString& Step4ProjectLabel() const { return m_step4ProjectLabel; }
    // The report's "prepared for" lines, made by every step change.
    const QStringList& PreparedFor() const { return m_preparedFor; }

    // Before any step change: the prepared-for lines, and every system
    // calculated (a single-system project first stores the editor into
    // system 1). With a value log every system's and the project's values
    // are logged. calculated is told each system index once its results
    // are shown (the batch tool reads the result cells then).
    void PrepareCalculation(TWexDebugLog* valueLog = nullptr,
                            const std::function<void(int32_t)>& calculated = {});
    // "&Continue" and "&Go Back": the duty cycle checked with its messages,
    // the project calculated, then the next or previous page (from Step 1 back
    // to the main menu; from the system calculation of Step 4 nowhere).
    bool StepForward();
    bool StepBack();
    // The user chose a step tab; false when the window stays on (or returns
    // to) Step 3 because the duty cycle is not valid, or while it is reset.
    bool SelectPage(TabSection page);
    void UpdateStepButtons();
    void UpdateStep4View();

    void ShowSystemEditor();
    void ShowProjectOverview();
    void ShowStep3Default();
    void ShowSystemCalculation();

    // The graph view: a Step 4 chart button shows the system's charts on a
    // page ("Duty Cycle", "Payback", ...); the project payback needs systems
    // and calculates the selected one first. "&Go Back" leaves it.
    TGraphView GraphView() const { return m_graphView; }
    const QString& GraphPage() const { return m_graphPage; }
    void ShowSystemGraph(const QString& page);
    // The editor's duty-cycle "Graph" (single-system projects): with a valid
    // duty cycle the system is stored and calculated, then its "Duty Cycle"
    // chart is shown. False when nothing is shown.
    bool DutyCycleGraphClick();
    bool ShowProjectPaybackGraph();
    void GraphGoBack() { m_graphView = TGraphView::None; }

    // ---- systems of a multi-system project ----
    // The editor's application type changed (byUser: the list had the focus):
    // its fields follow; the user's choice on Step 3's editor also brings
    // the type's default duty cycle. Nothing happens while the window resets.
    void AppTypeChanged(int32_t applicationType, bool byUser);
    // "&Add System" on the overview: the editor in add mode, with its fields as they are.
    void AddSystemClick();
    // The editor's "&Add System" and "&Go Back".
    bool AddSystem();
    void EditorGoBack();
    // The overview bar's "&Go Back": to Step 4 when the overview was entered
    // from there, else the overview.
    void OverviewGoBack();
    // "&Edit System" (a double-click on the tree shows no selection
    // message; from Step 4 the editor returns there).
    bool EditSelectedSystem(bool fromTree, bool fromStep4 = false);
    // The editor's "&Update System".
    bool UpdateSelectedSystem();
    // "&System Calculation" of the overview, and of Step 4.
    bool SystemCalculation();
    bool Step4SystemCalculation();
    // After the tree's selection changed (a click, the keys, the Step 4
    // chooser, a rebuild): a selected system is calculated, which fills the
    // overview's values, and the editor follows the application type of the
    // selection. The tree runs it after every change of its selection.
    void ShowSelectedSystem();
    // "&Remove System": the selected system after the question; the systems
    // behind it move one slot down.
    bool RemoveSelectedSystem();

    // ---- program setup ----
    // "Setup": the options reloaded, the dialog shown on its "Preferences"
    // page, the options applied and stored after "&OK" (a failed store is
    // told), and the status bar refreshed either way. True after "&OK".
    bool ProgramSetup();
    // Step 1's "Edit contact information": the setup on its "Report Layout"
    // page, then the current page selected again (the project calculated and
    // the report's prepared-for lines made anew).
    bool EditContactInformation();

    // ---- Step 1 ----
    // The project and customer fields; the project file and the report read
    // them from the customer record.
    QString Step1Text(TStep1Field field) const;
    // The user changed a field: the project is modified; a new project name
    // shows in the status bar and at the tree's root.
    void Step1Edited(TStep1Field field, const QString& text);
    void ProjectNameChanged(const QString& name);
    // "Clear": every customer field emptied (the project name stays).
    void ClearStep1();
    // City and state have fields of their own unless the address ends in
    // the zip field alone, whose caption then says so.
    bool Step1CityStateVisible() const { return !Disabled(TWexFeature::CombinedCityStateZip); }
    QString Step1CityCaption() const;
    // The key filter of a Step 1 field (KeyFilters.h); none for the
    // telephone and fax numbers. The zip field alone takes the city's.
    using TKeyRule = bool (*)(QChar);
    TKeyRule Step1KeyFilter(TStep1Field field) const;

private:
    bool MultiSystemProject() const { return ProjectType() == 1; }
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    // The two checks before any save, with their messages.
    bool CanSave();
    bool WriteProject(const QString& fileName);
    void StoreSingleSystem();
    void KeepSingleSystemAsShown();
    void ShowFileMessage(const std::optional<TProjectFileMessage>& message, const QString& fileName);
    void SetDialogFolders(const QString& fileName);
    void ClearCustomerFields();
    void CopyLoadedProjectToFields();
    bool ShowSetup(TMultipModel::TPage page);
    // Systems are there, or the question to add one was asked; its "Yes"
    // opens the editor in add mode.
    bool RequireSystemsOrAdd();

    TVarG5Globals& m_g;
    TMultipModel& m_setup;
    IOptionsStore& m_store;
    TEditorFields& m_fields;
    TSystemEditor& m_editor;
    TSystemsTree& m_tree;
    TResultSummary& m_results;
    TRecentDocumentsController& m_recent;
    ISessionDialogs& m_dialogs;
    IFileDialogs& m_fileDialogs;
    IAppSelectDialog& m_appSelectDialog;
    TFeatureQuery m_featureDisabled;
    ISetupDialog* m_setupDialog;

    TWorkflowState m_state;
    TAppSelectModel m_appSelect;
    TReportLayout m_reportLayout;
    TMainView m_view = TMainView::MainMenu;
    bool m_documentationVisible = false;
    TabSection m_page = Step1;
    QString m_caption = ProgramTitle;
    TFocusRequest m_focusRequest;
    TStatusTexts m_status;
    TStep3View m_step3View = TStep3View::Overview;
    TStep4View m_step4View = TStep4View::Overview;
    TButtonBar m_buttonBar = TButtonBar::Step;
    bool m_projectPaybackButton = false;
    QString m_step4ProjectLabel;
    QStringList m_preparedFor;
    TGraphView m_graphView = TGraphView::None;
    QString m_graphPage;
    std::array<QString, 5> m_tabCaptions;
    QString m_step1Title;
    QString m_openFolder;
    QString m_saveFolder;
};
