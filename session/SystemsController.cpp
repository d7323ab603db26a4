// The systems of the open project (see SystemsController.h).
#include "SystemsController.h"

#include <algorithm>

TSystemsController::TSystemsController(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                                       TStepNavigation& steps)
    : m_g(parts.Globals), m_fields(parts.Fields), m_editor(parts.Editor), m_tree(parts.Tree), m_results(parts.Results),
      m_dialogs(parts.Dialogs), m_state(state), m_views(views), m_steps(steps)
{
    // Whoever changes the tree's selection (a click, the Step 4 chooser, a
    // rebuild after Open), the selected system is calculated.
    m_tree.SetSelectionFollower([this] { ShowSelectedSystem(); });
}

// The selection follower captures this object, so the tree, which outlives it, must drop the
// lambda here. Otherwise the next selection change would call ShowSelectedSystem on a destroyed
// controller.
TSystemsController::~TSystemsController()
{
    m_tree.SetSelectionFollower({});
}

void TSystemsController::AppTypeChanged(int32_t applicationType, bool byUser)
{
    if (!m_state.FormReady)
        return;
    // A type change made anywhere but on Step 3's visible editor is passed on as not the user's,
    // so the duty cycle is left as it is.
    const bool onEditor = m_views.MainView() == TMainView::StepPages && m_steps.Page() == Step3 &&
                          m_steps.Step3View() == TStep3View::Editor;
    m_editor.AppTypeChanged(applicationType, byUser && onEditor);
}

void TSystemsController::AddSystemClick()
{
    // Add mode: EditorGoBack then leaves the total and duplicate labels alone and goes straight to
    // the overview.
    m_state.EDIT_SYSTEM = false;
    m_steps.ShowSystemEditor();
}

bool TSystemsController::RequireSystemsOrAdd()
{
    bool addSystem = false;
    if (m_tree.RequireSystems(TNoSystemsReply::OfferToAdd, &addSystem))
        return true;
    // The user agreed to add a system first.
    if (addSystem)
        AddSystemClick();
    // False even after a "Yes": the caller stops, and the user fills in the new system in the
    // editor first.
    return false;
}

bool TSystemsController::AddSystem()
{
    // Checked before the model is touched, so a faulty duty cycle leaves the project unchanged.
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    if (m_g.GetSystemCount() >= SystemSlotCount) {
        m_dialogs.MessageBox(MaximumSystemsText, TSessionMessageKind::Plain, {TSessionButton::Ok});
        return false;
    }
    // Systems count from 1, so with two systems the new one takes slot 3. The count goes up before
    // the tree is touched because FindSystemIndex searches only slots up to the count.
    const int32_t index = m_g.GetSystemCount() + 1;
    m_g.SetSystemCount(index);
    // AddSystemNode marks a node as selected only when its index is the current one.
    m_g.CurrentSystemIndex = index;
    m_editor.Update_Record_System(index);
    // The first system replaces the lone "No Systems Defined" entry with the real categories,
    // which needs the count to be 1 already.
    if (index == 1 && !m_tree.CreateSystemsTree())
        return false;
    if (m_tree.AddSystemNode(index)) {
        m_tree.SystemsTreeSelectionChanged();
        m_editor.Calculate_Single_System(index, 1);
    }
    m_steps.ShowProjectOverview();
    m_g.ProjectModified = true;
    return true;
}

void TSystemsController::EditorGoBack()
{
    m_editor.RestoreDutyCycle();
    if (m_state.EDIT_SYSTEM) {
        m_fields.DuplicateLabel.Text.clear();
        m_fields.TotalDutyCycle.Text = QStringLiteral("100 %");
        m_fields.TotalDutyCycle.Color = EditorColorBlack;
        if (m_state.ReturnToStep4) {
            m_state.ReturnToStep4 = false;
            m_steps.SetPage(Step4);
            m_steps.UpdateStep4View();
            return;
        }
    }
    m_steps.ShowProjectOverview();
}

// Reads what SystemsTreeSelectionChanged left in the overview: a selected system sets both values,
// a category sets only the type and leaves CalculateSystem at 0.
void TSystemsController::ShowSelectedSystem()
{
    const TSystemsOverview& overview = m_tree.Overview();
    if (overview.CalculateSystem > 0)
        m_editor.Calculate_Single_System(overview.CalculateSystem, 0);
    if (overview.EditorApplicationType >= 0)
        m_editor.Set_Application_Type(overview.EditorApplicationType);
}

void TSystemsController::OverviewGoBack()
{
    if (!m_state.ReturnToStep4) {
        m_steps.ShowProjectOverview();
        return;
    }
    m_state.ReturnToStep4 = false;
    m_steps.SetPage(Step4);
    m_steps.UpdateStep4View();
}

bool TSystemsController::RemoveSelectedSystem()
{
    if (!m_tree.RequireSystems(TNoSystemsReply::Tell) || !m_tree.RequireSelectedSystem(true))
        return false;
    if (m_dialogs.MessageBox(DeleteSystemText, TSessionMessageKind::Confirmation,
                             {TSessionButton::Yes, TSessionButton::No}) != TSessionButton::Yes)
        return false;
    const int32_t index = m_g.CurrentSystemIndex;
    // Must run while the count and the slots are still the old ones, since the tree finds its
    // nodes by slot address and walks up to the old count.
    m_tree.RemoveSystemNode(index);
    const int32_t count = m_g.GetSystemCount();
    // Contents are copied and the slots stay in place. Removing system 2 of 4 copies 3 into 2 and
    // 4 into 3; slot 4 is then reset to the defaults.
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

bool TSystemsController::EditSelectedSystem(bool fromTree, bool fromStep4)
{
    if (IsMultiSystemProject(m_g)) {
        if (!RequireSystemsOrAdd())
            return false;
        if (!m_tree.RequireSelectedSystem(!fromTree))
            return false;
        // The transfer sets the values without showing them, so Set_Fields has to follow.
        m_editor.Transfer_Record_To_System(m_g.CurrentSystemIndex);
        m_editor.Set_Fields(TFieldsMode::Show);
        m_state.EDIT_SYSTEM = true;
    }
    m_steps.ShowSystemEditor();
    m_steps.SetPage(Step3);
    if (fromStep4)
        m_state.ReturnToStep4 = true;
    return true;
}

bool TSystemsController::UpdateSelectedSystem()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    // Kept in a local because UpdateSystemNode ends in SystemsTreeSelectionChanged, which resets
    // the current index before finding it again.
    const int32_t index = m_g.CurrentSystemIndex;
    // With no system selected the index is below 1: nothing is stored, and the overview still
    // opens.
    if (index >= 1 && index <= m_g.GetSystemCount()) {
        m_editor.Update_Record_System(index);
        m_tree.UpdateSystemNode(index);
        m_editor.Calculate_Single_System(index, 0);
    }
    m_steps.ShowProjectOverview();
    return true;
}

bool TSystemsController::SystemCalculation()
{
    if (!m_tree.RequireSelectedSystem(true))
        return false;
    const int32_t index = m_g.CurrentSystemIndex;
    m_editor.Transfer_Record_To_System(index);
    m_editor.Set_Fields(TFieldsMode::Show);
    m_editor.Calculate_Single_System(index, 0);
    m_steps.SetPage(Step4);
    m_steps.ShowSystemCalculation();
    return true;
}

bool TSystemsController::Step4SystemCalculation()
{
    if (IsMultiSystemProject(m_g)) {
        if (!RequireSystemsOrAdd() || !m_tree.RequireSelectedSystem(true))
            return false;
        const int32_t index = m_g.CurrentSystemIndex;
        m_editor.Transfer_Record_To_System(index);
        m_editor.Set_Fields(TFieldsMode::Show);
        m_editor.Calculate_Single_System(index, 0);
    }
    m_steps.ShowSystemCalculation();
    // Remembered for OverviewGoBack, which clears it and returns to Step 4.
    m_state.ReturnToStep4 = true;
    return true;
}

bool TSystemsController::ShowProjectPaybackGraph()
{
    if (!RequireSystemsOrAdd())
        return false;
    m_editor.Calculate_Single_System(m_g.CurrentSystemIndex, 0);
    m_views.ShowProjectGraph(QStringLiteral("Payback"));
    return true;
}
