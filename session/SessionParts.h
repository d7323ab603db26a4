// The parts of the program the open project's session drives, given by the
// program (or the batch tool, or a test) and shared by the session's rooms.
#pragma once

#include "AppSelect.h"
#include "FileDialogs.h"
#include "OptionsStore.h"
#include "RecentDocumentsController.h"
#include "SessionDialogs.h"
#include "SetupDialog.h"
#include "SystemEditor.h"
#include "SystemsTree.h"

// A multi-system project holds up to 250 systems and an overview; a
// single-system project is the editor's one system.
inline bool IsMultiSystemProject(const TVarG5Globals& g)
{
    return g.CustomerInfo.Project_Type == 1;
}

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
