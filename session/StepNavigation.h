// The step pages of the open project: the page shown and the ways between
// pages ("&Continue", "&Go Back", a tab), the step bar and its captions, the
// two views of Step 3 and of Step 4, the tab captions by project type, the
// report-layout choices of Step 5, and the window's reset that prepares the
// pages for a project.
#pragma once

#include "ProjectCalculation.h"
#include "ProjectState.h"
#include "ReportLayout.h"
#include "SessionParts.h"
#include "SessionViews.h"

#include <QString>

#include <array>

class TStepNavigation {
public:
    TStepNavigation(const TProjectSessionParts& parts, TWorkflowState& state, TSessionViews& views,
                    TProjectCalculation& calculation);

    TabSection Page() const { return m_page; }
    // Shows a page without the checks of a step change (the session's own
    // moves: back to Step 3 for a duty cycle to correct, to Step 4 after
    // the editor or a calculation).
    void SetPage(TabSection page) { m_page = page; }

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
    // The main window closes: the report-layout choices and the
    // introduction-screen option stored (false when that failed), the Step 3
    // default view, no graph view, Step 1.
    bool WindowClosed();

    // The report-layout choices of Step 5, read anew by every reset of the window.
    TReportLayout& ReportLayout() { return m_reportLayout; }
    const TReportLayout& ReportLayout() const { return m_reportLayout; }

    // Tab captions of the five pages and the Step 1 title, by project type.
    const QString& TabCaption(TabSection page) const { return m_tabCaptions[page]; }
    const QString& Step1Title() const { return m_step1Title; }
    // The duty cycle's "Graph" button (single-system projects).
    bool DutyCycleGraphButtonVisible() const { return !IsMultiSystemProject(m_g); }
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

    // The editor's duty-cycle "Graph" (single-system projects): with a valid
    // duty cycle the system is stored and calculated, then its "Duty Cycle"
    // chart is shown. False when nothing is shown.
    bool DutyCycleGraphClick();

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }

    TVarG5Globals& m_g;
    TMultipModel& m_setup;
    IOptionsStore& m_store;
    TEditorFields& m_fields;
    TSystemEditor& m_editor;
    TSystemsTree& m_tree;
    TResultSummary& m_results;
    TFeatureQuery m_featureDisabled;
    TWorkflowState& m_state;
    TSessionViews& m_views;
    TProjectCalculation& m_calculation;

    TReportLayout m_reportLayout;
    TabSection m_page = Step1;
    TStep3View m_step3View = TStep3View::Overview;
    TStep4View m_step4View = TStep4View::Overview;
    TButtonBar m_buttonBar = TButtonBar::Step;
    bool m_projectPaybackButton = false;
    QString m_step4ProjectLabel;
    std::array<QString, 5> m_tabCaptions;
    QString m_step1Title;
};
