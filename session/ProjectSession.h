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
#include "ProjectCalculation.h"
#include "FileDialogs.h"
#include "FileG5Program.h"
#include "OptionsStore.h"
#include "ProjectState.h"
#include "ProjectStatus.h"
#include "RecentDocumentsController.h"
#include "ReportLayout.h"
#include "SessionDialogs.h"
#include "SessionParts.h"
#include "SessionViews.h"
#include "SetupCommands.h"
#include "SetupDialog.h"
#include "StatusTexts.h"
#include "Step1Form.h"
#include "StepNavigation.h"
#include "SystemEditor.h"
#include "SystemsController.h"
#include "SystemsTree.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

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
    // The state, the status bar, the caption and the project information.
    TProjectStatus& ProjectStatus() { return m_projectStatus; }
    const TProjectStatus& ProjectStatus() const { return m_projectStatus; }
    TWorkflowState& State() { return m_state; }
    const TWorkflowState& State() const { return m_state; }

    // ---- views ----
    // Which view shows: main menu, introduction or step pages, the
    // documentation panel, the graph view and the field to focus.
    TSessionViews& Views() { return m_views; }
    const TSessionViews& Views() const { return m_views; }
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
    // ---- steps ----
    // The page shown and the ways between pages, the step bar, the views of
    // Steps 3 and 4, the tab captions, the report layout and the reset.
    TStepNavigation& Steps() { return m_steps; }
    const TStepNavigation& Steps() const { return m_steps; }

    // The prepared-for lines and every system calculated before a step change.
    TProjectCalculation& Calculation() { return m_calculation; }
    const TProjectCalculation& Calculation() const { return m_calculation; }

    // ---- systems ----
    // Adding, editing, updating and removing systems, the editor's modes,
    // the selected system's calculation and the project payback graph.
    TSystemsController& Systems() { return m_systems; }
    const TSystemsController& Systems() const { return m_systems; }

    // ---- program setup ----
    // The setup dialog, from the menu and from Step 1.
    TSetupCommands& SetupCommands() { return m_setupCommands; }

    // ---- Step 1 ----
    // The project name and the customer fields.
    TStep1Form& Step1Form() { return m_step1; }
    const TStep1Form& Step1Form() const { return m_step1; }

private:
    bool MultiSystemProject() const { return m_g.CustomerInfo.Project_Type == 1; }
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    // The two checks before any save, with their messages.
    bool CanSave();
    bool WriteProject(const QString& fileName);
    void StoreSingleSystem();
    void KeepSingleSystemAsShown();
    void ShowFileMessage(const std::optional<TProjectFileMessage>& message, const QString& fileName);
    void SetDialogFolders(const QString& fileName);
    void CopyLoadedProjectToFields();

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
    TSessionViews m_views;
    TProjectCalculation m_calculation;
    TProjectStatus m_projectStatus;
    TStepNavigation m_steps;
    TStep1Form m_step1;
    TSystemsController m_systems;
    TSetupCommands m_setupCommands;
    QString m_openFolder;
    QString m_saveFolder;
};
