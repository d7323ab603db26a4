// The step pages of the open project (see StepNavigation.h).
#include "StepNavigation.h"

namespace {

const QString ProjectNameField = QStringLiteral("ProjectFor");

} // namespace

TStepNavigation::TStepNavigation(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                                 TProjectCalculation& calculation)
    : m_g(parts.Globals), m_setup(parts.Setup), m_store(parts.Store), m_fields(parts.Fields), m_editor(parts.Editor),
      m_tree(parts.Tree), m_results(parts.Results), m_featureDisabled(parts.FeatureDisabled), m_state(state),
      m_views(views), m_calculation(calculation), m_reportLayout(parts.FeatureDisabled)
{
}

void TStepNavigation::ShowProjectSystem(TabSection page)
{
    m_views.CloseDocumentation();
    ResetForm();
    // ResetForm puts the page back to Step 1 and may bring up the introduction, so the step pages
    // and the wanted page can be set only after it.
    m_views.ShowStepPages();
    m_page = page;
    m_tree.Tree().FullExpand();
}

void TStepNavigation::StartProject()
{
    m_views.ShowStepPages();
    m_page = Step1;
    m_views.RequestFocus(ProjectNameField);
}

void TStepNavigation::ResetForm()
{
    m_reportLayout.Read(m_store);
    m_state.EDIT_SYSTEM = false;
    // Stays false until the last line of this method. SelectPage refuses to work meanwhile, so a
    // page change set off while the fields are being filled neither calculates nor moves the page.
    m_state.FormReady = false;
    m_state.ReturnToStep4 = false;
    m_setup.UpdateCurrency();
    m_setup.UpdatePower();
    m_setup.UpdateUnits();

    // The texts end in two blanks, as the tabs show them.
    const bool multi = IsMultiSystemProject(m_g);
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
    // The introduction comes up only when its option is on and no project is being resumed; in the
    // other cases the step pages open with the focus on the project name.
    if (!m_g.Options.ShowIntroScreen || m_state.ResumeProject) {
        m_views.CloseDocumentation();
        m_views.ShowStepPages();
        m_views.RequestFocus(ProjectNameField);
    } else {
        m_views.ShowIntroduction();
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
        // A voltage class already selected is kept; only an empty selection (an index below 0)
        // takes the first entry.
        if (m_fields.VoltageClass.ItemIndex() < 0)
            m_fields.VoltageClass.SetItemIndex(0);
        // A negative type means that no application was chosen, and the editor then keeps the one
        // it has.
        if (m_state.SelectedApplicationType >= 0)
            m_editor.Set_Application_Type(m_state.SelectedApplicationType);
        m_editor.RestoreDutyCycle();
        m_fields.FanFlowControl.SelectId(0);
        m_fields.PumpFlowControl.SelectId(0);
        m_editor.LookUp().EstimateMotorFla();
    }
    m_tree.RebuildSystemsTree();
    // The pending flag is needed on both sides of the tree's rebuilding, so it is cleared only
    // here. The next ResetForm then takes the other branch and leaves the editor's fields without
    // the new-project defaults.
    if (m_state.NewProjectPending) {
        m_state.NewProjectPending = false;
        m_editor.LookUp().EstimateMotorFla();
        m_editor.LookUp().AutoSearchDrive();
    } else {
        m_editor.LookUp().FindDriveByCatalogNumber();
        m_editor.LookUp().SwitchAutoSearchOn();
    }
    m_state.FormReady = true;
}

bool TStepNavigation::WindowClosed()
{
    // The result is only passed on to the caller: the views go back to their start whether or not
    // the layout was stored.
    const bool stored = m_reportLayout.Write(m_store, m_g.Options.ShowIntroScreen);
    ShowStep3Default();
    m_views.GraphGoBack();
    m_page = Step1;
    return stored;
}

bool TStepNavigation::StepForward()
{
    // A failed duty cycle check stops the step before anything is calculated or the page changes.
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    m_calculation.PrepareCalculation();
    // On Step 5 the page stays, yet the check and the calculation have run and the result is still
    // true.
    if (m_page < Step5)
        m_page = static_cast<TabSection>(m_page + 1);
    UpdateStepButtons();
    return true;
}

bool TStepNavigation::StepBarForward()
{
    // When the bar closes, the main menu comes up without the duty cycle check and the calculation
    // that StepForward makes.
    if (!StepBarCloses())
        return StepForward();
    m_views.ShowMainMenu();
    return true;
}

bool TStepNavigation::StepBack()
{
    if (!m_editor.ValidateDutyCycle(true))
        return false;
    m_calculation.PrepareCalculation();
    // Step 1 leads back to the main menu. On Step 4 with the system calculation open the page
    // stays, and UpdateStepButtons below turns the view back to the overview; a second step back
    // then reaches Step 3.
    if (m_page == Step1)
        m_views.ShowMainMenu();
    else if (!(m_page == Step4 && m_step4View == TStep4View::SystemCalculation))
        m_page = static_cast<TabSection>(m_page - 1);
    UpdateStepButtons();
    return true;
}

bool TStepNavigation::SelectPage(TabSection page)
{
    if (!m_state.FormReady)
        return false;
    // Step 3 is exempt from the check, as the system editor is there: a failed check for another
    // page sends the user to it, and it must stay reachable while the duty cycle is invalid.
    if (page != Step3 && !m_editor.ValidateDutyCycle(true)) {
        m_page = Step3;
        return false;
    }
    m_calculation.PrepareCalculation();
    // Leaving for another page puts Step 3 back to its default view; selecting Step 3 itself keeps
    // the editor or overview that is open.
    if (page != Step3)
        ShowStep3Default();
    m_page = page;
    UpdateStepButtons();
    return true;
}

void TStepNavigation::UpdateStepButtons()
{
    UpdateStep4View();
}

void TStepNavigation::UpdateStep4View()
{
    // Each step move that ends in UpdateStepButtons passes here, so an open system calculation is
    // dropped and ShowSystemCalculation has to be called again after the move.
    m_step4View = TStep4View::Overview;
    m_projectPaybackButton = IsMultiSystemProject(m_g);
    m_step4ProjectLabel = m_g.CustomerInfo.Project;
}

void TStepNavigation::ShowSystemEditor()
{
    m_editor.Set_Application_Type(m_fields.AppType.SelectedId(0));
    m_step3View = TStep3View::Editor;
    // Only a multi-system project moves to Step 3 here. For a single system the page is left
    // alone, so ShowStep3Default can run while SelectPage is on its way to another page.
    if (IsMultiSystemProject(m_g)) {
        m_editor.ValidateDutyCycle(false);
        m_buttonBar = m_state.EDIT_SYSTEM ? TButtonBar::UpdateSystem : TButtonBar::AddSystem;
        m_page = Step3;
    } else {
        m_buttonBar = TButtonBar::Step;
    }
}

void TStepNavigation::ShowProjectOverview()
{
    if (!IsMultiSystemProject(m_g))
        return;
    m_step3View = TStep3View::Overview;
    m_buttonBar = TButtonBar::Step;
}

void TStepNavigation::ShowStep3Default()
{
    if (IsMultiSystemProject(m_g))
        ShowProjectOverview();
    else
        ShowSystemEditor();
}

void TStepNavigation::ShowSystemCalculation()
{
    m_step4View = TStep4View::SystemCalculation;
    m_buttonBar = TButtonBar::Step;
}

bool TStepNavigation::DutyCycleGraphClick()
{
    // When the editor turns the click down, nothing is calculated and the current view stays.
    if (!m_editor.GraphClick())
        return false;
    m_calculation.PrepareCalculation();
    m_views.ShowSystemGraph(QStringLiteral("Duty Cycle"));
    return true;
}
