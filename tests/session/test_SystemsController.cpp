// The systems of a project without a screen: the editor's application type,
// adding up to 250 systems, removing, editing and updating the selected one,
// its calculation, the commands that need systems and the project payback
// graph.
#include "SessionFixture.h"

namespace {

// Adds nothing to SessionTest. Its own name only groups the one test that starts from an example
// project; the other tests use SystemsTest and add their systems themselves.
class SystemsControllerTest : public SessionTest {};

// A type chosen in the editor's list shows that type's fields; only the
// user's choice on Step 3's editor brings the type's default duty cycle.
TEST_F(SystemsControllerTest, AnApplicationTypeChosenOnTheEditorRestoresItsDutyCycle)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->Steps().Page(), Step1);
    const auto text = [this](int n) { return fields.ParameterEdit(n)->Text(); };
    // The 7 is a marker: the default duty cycle writes "0" into this field, so the text shows at
    // each later step whether the default was applied.
    fields.ParameterEdit(16)->SetText("7");

    // First half of the condition: the choice counts as the user's, but the page is still Step 1.
    // Type 1 is selected and its fields appear, yet the 7 stays.
    session->Systems().AppTypeChanged(1, true); // away from the editor
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
    EXPECT_TRUE(fields.PumpFlowControlVisible);
    EXPECT_EQ(text(16), "7");

    ASSERT_TRUE(session->Steps().SelectPage(Step3));
    ASSERT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    // Second half: the editor is open, but the flag says the program set the type. The fields
    // shown follow the type and the 7 stays again.
    session->Systems().AppTypeChanged(2, false); // set by the program
    EXPECT_TRUE(fields.WetBulbColumnVisible);
    EXPECT_EQ(text(16), "7");

    // Type 2 is already selected from the call before, so the restore hangs on the flag and the
    // open editor, not on a change of type.
    session->Systems().AppTypeChanged(2, true);
    EXPECT_EQ(text(16), "0");
    EXPECT_EQ(text(26), "10");
    EXPECT_EQ(fields.TotalDutyCycle.Text, "100%");
    EXPECT_TRUE(dialogs.Shown.empty());
}

// Tests both sides of the limit: the 250th system goes in without a message, the 251st is refused
// and leaves the count and the tree as they were.
TEST_F(SystemsTest, AddingStopsAt250Systems)
{
    ASSERT_TRUE(Add("First", 100));
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 1);
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::Step);
    EXPECT_EQ(TreeOrder(), QStringList{"First"});
    // Items counts from 1, so the first system added is Items(1) and its index is 1 as well.
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 100.0f);

    // Starts at 2 because "First" already fills slot 1; 249 more make 250. The streamed i names
    // the round in which an add failed.
    for (int i = 2; i <= 250; ++i)
        ASSERT_TRUE(Add(QStringLiteral("System %1").arg(i), i)) << i;
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 250);
    // Checked before the next add, so that the single message expected below can only come from
    // the 251st system.
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(Add("One too many", 10));
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(MaximumSystemsText, TSessionMessageKind::Plain)});
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 250);
    EXPECT_EQ(TreeOrder().size(), 250);
    EXPECT_EQ(TreeOrder().back(), "System 250");
}

// The powers 100, 200, 300 and 400 mark the systems, so a move can be followed by value: after
// system 2 goes, slot 2 must hold 300 and slot 3 must hold 400.
TEST_F(SystemsTest, RemovingSystem2Of4MovesTheOthersDown)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(Add(QStringLiteral("S%1").arg(i), 100 * i));
    // Adding sets this flag. Without the reset, the check after the removal would pass even if the
    // removal never touched it.
    g->ProjectModified = false; // as after a save
    dialogs.Shown.clear();
    ASSERT_TRUE(tree->SelectSystemNode(2));
    ASSERT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);

    // "No" keeps it.
    dialogs.Answers = {TSessionButton::No};
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 4);

    dialogs.Answers = {TSessionButton::Yes};
    ASSERT_TRUE(session->Systems().RemoveSelectedSystem());
    const TShownMessage question = Box(DeleteSystemText, TSessionMessageKind::Confirmation,
                                       {TSessionButton::Yes, TSessionButton::No});
    // The list is not cleared after the "No", so it holds the same question twice, once for each
    // call.
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{question, question}));
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 3);
    EXPECT_EQ(TreeOrder(), (QStringList{"S1", "S3", "S4"}));
    // The report order is renumbered with the slots: 1, 2, 3 and not 1, 3, 4, which would point at
    // the freed slot.
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(2)->GetMotor_Power(), 300.0f);
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(3)->GetMotor_Power(), 400.0f);
    // The freed slot holds the defaults again.
    TWexEnergySystem defaults;
    ASSERT_TRUE(defaults.Create());
    SetSystemStartupDefaults(defaults);
    // Starts as false, so the check after the comparison passes only if IsEqual itself sets it.
    bool success = false;
    EXPECT_TRUE(g->ProjectAnalysis.Items(4)->IsEqual(success, &defaults));
    EXPECT_TRUE(success);
    EXPECT_LE(session->ProjectStatus().CurrentSystemIndex(), 3);
    // A removal changes the file: closing asks.
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // The next system is the selected one, and the overview shows it.
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);
    // Index 2 was S2 and is now S3: the number stays and the system behind it changes.
    EXPECT_EQ(tree->Overview().CalculateSystem, 2);
    EXPECT_EQ(tree->DefinedSystems().Items.size(), 3u);

    // Nothing selected: the message, nothing removed.
    dialogs.Shown.clear();
    // Systems count from 1, so 0 means that none is selected while three still exist.
    g->CurrentSystemIndex = 0;
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{
                                 Box("Please select a system by clicking on the \"System Name\".",
                                     TSessionMessageKind::Plain)});

    // The last one gone: "No Systems Defined" and every result "N/A".
    for (int left = 3; left >= 1; --left) {
        // Each removal moves the rest down, so system 1 exists in every round, with 3, 2 and then
        // 1 left.
        ASSERT_TRUE(tree->SelectSystemNode(1));
        dialogs.Answers = {TSessionButton::Yes};
        ASSERT_TRUE(session->Systems().RemoveSelectedSystem());
    }
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 0);
    EXPECT_TRUE(tree->BuildReportOrder().empty());
    const TWexNodeId root = tree->Tree().First();
    // The root stays and has the placeholder as its only child. The size must be asserted first,
    // as the next line reads element 0.
    ASSERT_EQ(tree->Tree().Children(root).size(), 1u);
    EXPECT_EQ(tree->Tree().Item(tree->Tree().Children(root)[0])->Text, "No Systems Defined");
    EXPECT_EQ(results->Cells.Text(16), "N/A");
    dialogs.Shown.clear();
    // An empty project has its own message, different from the one for a missing selection.
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box("No systems have been defined.", TSessionMessageKind::Plain)});
}

// Follows one edit through: EditSelectedSystem loads the system into the editor's fields, and
// UpdateSelectedSystem writes them back to the same slot.
TEST_F(SystemsTest, EditingAndUpdatingTheSelectedSystem)
{
    ASSERT_TRUE(Add("S1", 100));
    ASSERT_TRUE(Add("S2", 200));
    g->ProjectModified = false;

    // Nothing selected: the message, unless it came from a double-click.
    g->CurrentSystemIndex = 0;
    dialogs.Shown.clear();
    EXPECT_FALSE(session->Systems().EditSelectedSystem(true));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(session->Systems().EditSelectedSystem(false));
    EXPECT_EQ(dialogs.Shown.size(), 1u);

    ASSERT_TRUE(tree->SelectSystemNode(1));
    ASSERT_TRUE(session->Systems().EditSelectedSystem(false));
    // This flag tells editing from adding: the editor opened to add a system leaves it false and
    // shows the AddSystem bar.
    EXPECT_TRUE(session->State().EDIT_SYSTEM);
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::UpdateSystem);
    EXPECT_EQ(fields.SystemIndentification.Text, "S1");
    EXPECT_EQ(fields.ParameterEdit(8)->Text(), "100");

    fields.SystemIndentification.Text = "S1 renamed";
    fields.ParameterEdit(8)->SetText("150");
    ASSERT_TRUE(session->Systems().UpdateSelectedSystem());
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 150.0f);
    // The neighbour keeps its 200, so the update wrote to the selected slot only.
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(2)->GetMotor_Power(), 200.0f);
    EXPECT_EQ(TreeOrder(), (QStringList{"S1 renamed", "S2"}));
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);

    // From Step 4 the editor's "&Go Back" returns there.
    ASSERT_TRUE(tree->SelectSystemNode(2));
    // The second argument sets ReturnToStep4. EditorGoBack reads it to choose the page and clears
    // it, so it serves for one return.
    ASSERT_TRUE(session->Systems().EditSelectedSystem(false, true));
    EXPECT_TRUE(session->State().ReturnToStep4);
    session->Systems().EditorGoBack();
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_FALSE(session->State().ReturnToStep4);
    // The comparison is exact: this path writes a space before the percent sign, while choosing a
    // type in the editor gives "100%".
    EXPECT_EQ(fields.TotalDutyCycle.Text, "100 %");
}

TEST_F(SystemsTest, SystemCalculationOfTheSelectedSystem)
{
    // Without systems Step 4 asks whether to add one; Yes opens the editor.
    dialogs.Answers = {TSessionButton::Yes};
    // False even though the answer is Yes: the editor opens to add a system, but nothing was
    // edited.
    EXPECT_FALSE(session->Systems().EditSelectedSystem(false));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Buttons, (TSessionButtons{TSessionButton::Yes, TSessionButton::No, TSessionButton::Abort}));
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);

    ASSERT_TRUE(Add("S1", 100));
    ASSERT_TRUE(Add("S2", 300));
    ASSERT_TRUE(tree->SelectSystemNode(1));
    // Clearing sets the cells to "N/A", so any other text afterwards must come from this
    // calculation and not from an earlier one.
    results->ClearResultCells();
    ASSERT_TRUE(session->Systems().SystemCalculation());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::SystemCalculation);
    // S2 was added last, so finding S1 here shows that the calculation loaded the selected system
    // into the fields.
    EXPECT_EQ(fields.SystemIndentification.Text, "S1");
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_FALSE(session->State().ReturnToStep4);

    ASSERT_TRUE(tree->SelectSystemNode(2));
    // Unlike SystemCalculation, which left ReturnToStep4 false above, this command sets it, so
    // that going back leads to Step 4.
    ASSERT_TRUE(session->Systems().Step4SystemCalculation());
    EXPECT_EQ(fields.SystemIndentification.Text, "S2");
    EXPECT_TRUE(session->State().ReturnToStep4);
}

// Every command that needs systems asks to add one when there is none; the
// answer "Yes" opens the editor in add mode on Step 3, "No" leaves the view.
TEST_F(SystemsTest, CommandsWithoutSystemsOfferTheEditor)
{
    // Each lambda gets the session when it is called and captures nothing; the name goes into the
    // failure trace, since all cases share the same checks.
    const struct {
        const char* name;
        std::function<bool(TProjectSession&)> command;
    } cases[] = {
        {"Edit System", [](TProjectSession& s) { return s.Systems().EditSelectedSystem(false); }},
        {"Step 4 System Calculation", [](TProjectSession& s) { return s.Systems().Step4SystemCalculation(); }},
        {"Payback Graph Total Project", [](TProjectSession& s) { return s.Systems().ShowProjectPaybackGraph(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended in the editor, so each one starts from the overview again. No
        // system is added in any round, so each command meets an empty project.
        session->Steps().ShowProjectOverview();
        dialogs.Shown.clear();
        dialogs.Answers = {TSessionButton::No};
        EXPECT_FALSE(c.command(*session));
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);

        // Starting the Yes half on Step 4 makes the later check for Step 3 prove that the command
        // changed the page.
        ASSERT_TRUE(session->Steps().SelectPage(Step4));
        dialogs.Answers = {TSessionButton::Yes};
        EXPECT_FALSE(c.command(*session));
        // One question from the No half and one from the Yes half; the second, at index 1, is
        // looked at below.
        ASSERT_EQ(dialogs.Shown.size(), 2u);
        EXPECT_EQ(dialogs.Shown[1].Buttons,
                  (TSessionButtons{TSessionButton::Yes, TSessionButton::No, TSessionButton::Abort}));
        EXPECT_EQ(session->Steps().Page(), Step3);
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
        EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);
        EXPECT_FALSE(session->State().EDIT_SYSTEM);
        EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);
        EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    }
}

TEST_F(SystemsTest, TheProjectPaybackGraphNeedsSystems)
{
    dialogs.Answers = {TSessionButton::No};
    EXPECT_FALSE(session->Systems().ShowProjectPaybackGraph());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    ASSERT_TRUE(Add("S1", 100));
    EXPECT_TRUE(session->Systems().ShowProjectPaybackGraph());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::Project);
    EXPECT_EQ(session->Views().GraphPage(), "Payback");
    session->Views().GraphGoBack();
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    // The system graph is left through the main menu and the project graph by going back; either
    // way the view must end as None.
    session->Views().ShowSystemGraph("Energy Usage");
    EXPECT_EQ(session->Views().GraphView(), TGraphView::System);
    session->Views().ShowMainMenu();
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
}

// OverviewGoBack picks its target by ReturnToStep4: false stays on the Step 3 overview, true goes
// to the Step 4 overview and clears the flag.
TEST_F(SystemsTest, TheOverviewBarGoesBackToStep4WhenEnteredFromThere)
{
    ASSERT_TRUE(Add("S1", 100));
    session->State().ReturnToStep4 = false;
    session->Systems().AddSystemClick();
    session->Systems().OverviewGoBack();
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    EXPECT_EQ(session->Steps().Page(), Step3);

    ASSERT_TRUE(session->Systems().Step4SystemCalculation());
    ASSERT_TRUE(session->State().ReturnToStep4);
    session->Systems().OverviewGoBack();
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);
    EXPECT_FALSE(session->State().ReturnToStep4);
}

// A selection in the tree or the Step 4 chooser shows that system: it is
// calculated and the editor takes its application type.
TEST_F(SystemsTest, ASelectedSystemIsCalculatedAndTheEditorFollowsItsType)
{
    ASSERT_TRUE(Add("Fan", 100));
    // Must come before the second Add, because a new system takes the type the editor holds at
    // that moment: Fan gets 0, Pump gets 1.
    editor->Set_Application_Type(1);
    ASSERT_TRUE(Add("Pump", 200));

    ASSERT_TRUE(tree->SelectSystemNode(1));
    results->ClearResultCells();
    session->Systems().ShowSelectedSystem();
    EXPECT_EQ(results->Cells.Text(91), "Fan");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 0);

    const std::vector<TDefinedSystemsItem>& items = tree->DefinedSystems().Items;
    // Searched by title, so the test does not depend on the order of the chooser's list.
    const auto pump = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.Title == "Pump"; });
    // Without a match the distance taken below would be one past the last item. That position
    // counts from 0, whereas the system index checked afterwards counts from 1.
    ASSERT_NE(pump, items.end());
    ASSERT_TRUE(tree->DefinedSystemChosen(static_cast<int32_t>(pump - items.begin())));
    session->Systems().ShowSelectedSystem();
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);
    EXPECT_EQ(results->Cells.Text(91), "Pump");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);

    // The root selected: nothing to calculate, the editor keeps its type.
    results->ClearResultCells();
    tree->Tree().Select(tree->Tree().First());
    tree->TreeClick();
    session->Systems().ShowSelectedSystem();
    // The cell still holds the "N/A" from the clearing, so nothing was calculated; the type is
    // still Pump's 1.
    EXPECT_EQ(results->Cells.Text(91), "N/A");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
}

} // namespace
