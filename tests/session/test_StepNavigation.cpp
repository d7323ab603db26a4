// The step pages without a screen: "&Continue", "&Go Back" and the tabs with
// the duty cycle checked and the project calculated, the step bar, the duty
// cycle's "Graph", the window's reset for a new project and the report-layout
// choices read by the reset and stored at close.
#include "SessionFixture.h"

namespace {

class StepsTest : public SessionTest {};

TEST_F(StepsTest, StepsCheckTheDutyCycleAndCalculateTheProject)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_TRUE(session->State().FormReady);
    results->ClearResultCells();
    fields.ParameterEdit(8)->SetText("250");
    ASSERT_TRUE(session->Steps().StepForward());
    EXPECT_EQ(session->Steps().Page(), Step2);
    // The editor went into system 1, which was calculated.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 1);
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 250.0f);
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_EQ(session->Calculation().PreparedFor(),
              (QStringList{"Dana Whitfield", "Plant Engineer", "Riverside Paper Mill", "400 Mill Road", "Riverside, OR 97000"}));
    EXPECT_TRUE(session->Steps().ChartButtonsVisible());
    EXPECT_EQ(session->Steps().Step4ProjectLabel(), g->CustomerInfo.Project);

    for (TabSection next : {Step3, Step4, Step5}) {
        ASSERT_TRUE(session->Steps().StepForward());
        EXPECT_EQ(session->Steps().Page(), next);
    }
    EXPECT_EQ(session->Steps().ForwardCaption(), "&Close");
    ASSERT_TRUE(session->Steps().StepForward());
    EXPECT_EQ(session->Steps().Page(), Step5);

    // Back from the system calculation of Step 4 stays on Step 4, on its overview.
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().ForwardCaption(), "&Continue");
    session->Steps().ShowSystemCalculation();
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);

    // A duty cycle that does not total 100 %: no step, its message; a tab
    // other than Step 3 brings Step 3 back, Step 3 itself is always reached.
    EXPECT_TRUE(dialogs.Shown.empty());
    fields.ParameterEdit(16)->SetText("7");
    EXPECT_FALSE(session->Steps().StepForward());
    EXPECT_FALSE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_FALSE(session->Steps().SelectPage(Step5));
    EXPECT_EQ(session->Steps().Page(), Step3);
    EXPECT_EQ(dialogs.Shown.size(), 3u);
    EXPECT_TRUE(session->Steps().SelectPage(Step3));
    EXPECT_EQ(dialogs.Shown.size(), 3u);
    fields.ParameterEdit(16)->SetText("0");
    EXPECT_TRUE(session->Steps().SelectPage(Step1));
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

// The step bar's forward button: "&Continue" on Steps 1 to 4 beside
// "Main &Menu", "&Close" alone on Step 5, which leaves for the main menu.
TEST_F(StepsTest, TheStepBarClosesOnTheLastPage)
{
    Open(Example("single-fan.DRLX5KProj"));
    for (TabSection page : {Step1, Step2, Step3, Step4}) {
        ASSERT_EQ(session->Steps().Page(), page);
        EXPECT_FALSE(session->Steps().StepBarCloses());
        EXPECT_TRUE(session->Steps().MainMenuButtonVisible());
        ASSERT_TRUE(session->Steps().StepBarForward());
    }
    EXPECT_EQ(session->Steps().Page(), Step5);
    EXPECT_TRUE(session->Steps().StepBarCloses());
    EXPECT_FALSE(session->Steps().MainMenuButtonVisible());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    ASSERT_TRUE(session->Steps().StepBarForward());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

// The duty cycle's "Graph" of a single-system project: a valid duty cycle
// stores and calculates the system and enlarges its chart; an invalid one
// tells why and stays. A multi-system project has no such button.
TEST_F(StepsTest, TheDutyCycleGraphCalculatesTheSystemFirst)
{
    Open(Example("single-fan.DRLX5KProj"));
    results->ClearResultCells();
    fields.ParameterEdit(8)->SetText("250");
    ASSERT_TRUE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::System);
    EXPECT_EQ(session->Views().GraphPage(), "Duty Cycle");
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 250.0f);
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_TRUE(dialogs.Shown.empty());

    session->Views().GraphGoBack();
    fields.ParameterEdit(16)->SetText("7");
    EXPECT_FALSE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Kind, TSessionMessageKind::Error);

    dialogs.Answers = {TSessionButton::No};
    Open(Example("plant.DRLX5KProj"));
    EXPECT_FALSE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(StepsTest, ANewProjectResetsTheWindowForItsApplication)
{
    // A pump project, introduction off: Step 1 with the editor prepared.
    store.WriteBoolean("PROGRAM", "L2", false);
    fields.ParameterEdit(16)->SetText("40"); // left from before
    results->Charts.YearsComboChange(1);
    appSelect.Scripts = {[](TAppSelectModel& m) { m.TypePictureClick(1); m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    EXPECT_TRUE(session->State().FormReady);
    EXPECT_FALSE(session->State().NewProjectPending);
    EXPECT_EQ(session->Steps().TabCaption(Step1), "  Step 1. Customer Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step2), "  Step 2. Utility Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step3), "  Step 3. Define System  ");
    EXPECT_EQ(session->Steps().TabCaption(Step4), "  Step 4. Energy Estimation ");
    EXPECT_EQ(session->Steps().TabCaption(Step5), "  Step 5. Final Report  ");
    EXPECT_EQ(session->Steps().Step1Title(), "Customer Information  ");
    EXPECT_TRUE(session->Steps().DutyCycleGraphButtonVisible());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(results->Charts.YearsCombo.ItemIndex, 4);
    EXPECT_EQ(results->Cells.Text(16), "N/A");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
    const int pumpTimes[] = {2, 9, 21, 24, 21, 14, 6, 3, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields.ParameterEdit(16 + i)->Text(), QString::number(pumpTimes[i])) << i;
    EXPECT_TRUE(fields.AutoSearch.Checked);
    EXPECT_TRUE(fields.Incentive01.Checked);
    EXPECT_FALSE(fields.Incentive02.Checked);
    EXPECT_TRUE(fields.RebateOneTime.Checked);
    EXPECT_EQ(fields.RebateUnit.SelectedId(-1), 1);

    // Multi-system captions, with the introduction in front.
    store.WriteBoolean("PROGRAM", "L2", true);
    appSelect.Scripts = {[](TAppSelectModel& m) { m.Start2Click(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(session->Views().MainView(), TMainView::Introduction);
    EXPECT_FALSE(session->State().NewProjectPending);
    EXPECT_EQ(session->Steps().TabCaption(Step1), "  Step 1. Project and Customer Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step3), "  Step 3. Define System(s) / Project Overview  ");
    EXPECT_FALSE(session->Steps().DutyCycleGraphButtonVisible());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    session->Steps().StartProject();
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);

    // Opening goes straight to Step 1 whatever the option says.
    Open(Example("plant.DRLX5KProj"));
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
}

// The report-layout choices are read by every reset of the window and stored
// with the introduction option when the window closes.
TEST_F(StepsTest, ReportLayoutReadByTheResetAndStoredAtClose)
{
    store.WriteBoolean("PRG", "PR1", true);
    store.WriteBoolean("PRG", "PR2", false);
    store.WriteBoolean("PRG", "G5", false);
    EXPECT_TRUE(session->Steps().ReportLayout().Options().FullReport);
    Open(Example("plant.DRLX5KProj"));
    EXPECT_TRUE(session->Steps().ReportLayout().Options().SummaryPage);
    EXPECT_FALSE(session->Steps().ReportLayout().Options().Charts[4]);

    session->Steps().ReportLayout().Page_R2Click();
    session->Steps().ReportLayout().SetChart(1, false);
    g->Options.ShowIntroScreen = false;
    session->Views().ShowSystemGraph(QStringLiteral("Payback"));
    EXPECT_TRUE(session->Steps().WindowClosed());
    EXPECT_FALSE(store.ReadBoolean("PRG", "PR1", true));
    EXPECT_FALSE(store.ReadBoolean("PRG", "G1", true));
    EXPECT_FALSE(store.ReadBoolean("PROGRAM", "L2", true));
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_EQ(session->Steps().Page(), Step1);
}

} // namespace
