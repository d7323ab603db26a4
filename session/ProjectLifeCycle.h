// The open project's life cycle: new, open, save, save as, close and the
// return to the active project, the save question before a project closes,
// the main window's first display and its close request, and the folders
// the file dialogs start in. Message boxes, file dialogs and the
// application-select dialog go through small interfaces the program answers
// with real dialogs and tests answer themselves.
#pragma once

#include "AppSelect.h"
#include "FileG5Program.h"
#include "ProjectState.h"
#include "ProjectStatus.h"
#include "SessionParts.h"
#include "SessionViews.h"
#include "Step1Form.h"
#include "StepNavigation.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

// Messages of the life cycle.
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

class TProjectLifeCycle {
public:
    TProjectLifeCycle(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                      TProjectStatus& status, TStepNavigation& steps, TStep1Form& step1);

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

private:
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
    TRecentDocumentsController& m_recent;
    ISessionDialogs& m_dialogs;
    IFileDialogs& m_fileDialogs;
    IAppSelectDialog& m_appSelectDialog;
    TFeatureQuery m_featureDisabled;
    TWorkflowState& m_state;
    TSessionViews& m_views;
    TProjectStatus& m_projectStatus;
    TStepNavigation& m_steps;
    TStep1Form& m_step1;

    TAppSelectModel m_appSelect;
    QString m_openFolder;
    QString m_saveFolder;
};
