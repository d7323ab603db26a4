// The systems of the open project on Step 3 and Step 4: adding, editing,
// updating and removing a system of a multi-system project, the editor's
// add and edit modes and their "&Go Back", the calculation of the selected
// system, and the project payback graph. The systems live in the program's
// model; the tree shows them and tells this room when its selection changes.
#pragma once

#include "ProjectState.h"
#include "SessionParts.h"
#include "SessionViews.h"
#include "StepNavigation.h"

#include <QString>

#include <cstdint>

inline const QString MaximumSystemsText = QStringLiteral("Maximum number of systems reached.");
inline const QString DeleteSystemText = QStringLiteral("Delete system?");

class TSystemsController {
public:
    TSystemsController(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                       TStepNavigation& steps);
    ~TSystemsController();
    TSystemsController(const TSystemsController&) = delete;
    TSystemsController& operator=(const TSystemsController&) = delete;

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
    // "&Payback Graph Total Project": needs systems and calculates the
    // selected one first.
    bool ShowProjectPaybackGraph();

private:
    // Systems are there, or the question to add one was asked; its "Yes"
    // opens the editor in add mode.
    bool RequireSystemsOrAdd();

    TVarG5Globals& m_g;
    TEditorFields& m_fields;
    TSystemEditor& m_editor;
    TSystemsTree& m_tree;
    TResultSummary& m_results;
    ISessionDialogs& m_dialogs;
    TWorkflowState& m_state;
    TSessionViews& m_views;
    TStepNavigation& m_steps;
};
