// The workflow's own state of the open project, beside what the program's
// model holds for every layer (ProjectActive, ProjectModified,
// ProjectFileName, CurrentSystemIndex, ProjectSettingsMode and the system
// count in TVarG5Globals; the project type in its customer record), and the
// views of the main window the workflow switches between.
#pragma once

#include <cstdint>

struct TWorkflowState {
    // Step 1 is shown directly, without the introduction view.
    bool ResumeProject = false;
    // The application-select dialog confirmed a new project.
    bool NewProjectPending = false;
    // Application type of a new single-system project (0 fan, 1 pump,
    // 2 cooling tower); -1 for a multi-system project.
    int32_t SelectedApplicationType = -1;
    // The system editor or the system calculation view was entered from Step 4.
    bool ReturnToStep4 = true;
    // False while the window is being reset: the application-type and
    // step-change handlers do nothing then.
    bool FormReady = false;
    // The system editor edits the selected system (true) or prepares a new one.
    bool EDIT_SYSTEM = false;
    bool operator==(const TWorkflowState&) const = default;
};

// The step pages, in page order.
enum TabSection : int32_t { Step1 = 0, Step2, Step3, Step4, Step5 };

// The top-level views of the main window; one is shown at a time.
enum class TMainView { MainMenu, Introduction, StepPages };

// The two views of Step 3 (a single-system project shows the editor only)
// and of Step 4.
enum class TStep3View { Overview, Editor };
enum class TStep4View { Overview, SystemCalculation };

// The button bar below the step pages: the step bar ("&Continue" or "&Close"
// with "&Go Back" and "Main &Menu"), or the editor's bar in add or edit mode.
enum class TButtonBar { Step, AddSystem, UpdateSystem };

// The fields of Step 1 in the order of the page: the project name, then the
// customer panel.
enum class TStep1Field { Project, Contact, Title, Company, Address, City, State, Zip, Country, TelArea, TelNum, Fax, Email };

// The graph views over the step pages: a system's charts, or the project's
// payback chart.
enum class TGraphView { None, System, Project };
