// The systems tree on the program's real model: the tree built from a
// project's systems, the drag rules and the order they give the project file
// and the report, a removed system, what a change of selection shows, the
// Step 4 chooser and the messages of the checks.
#include "SystemsTree.h"

#include "ResultSummary.h"
#include "VarG5Globals.h"
#include "WexShared.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Answers message boxes from a queue (the first button when it is empty) and
// keeps what was asked.
class TAnsweringDialogs : public ISessionDialogs {
public:
    struct TShown {
        QString Text;
        TSessionMessageKind Kind;
        TSessionButtons Buttons;
        bool operator==(const TShown&) const = default;
    };
    std::vector<TShown> Shown;
    std::deque<TSessionButton> Answers;
    int Beeps = 0;

    TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) override
    {
        Shown.push_back({text, kind, buttons});
        if (Answers.empty())
            return buttons.empty() ? TSessionButton::None : buttons.front();
        const TSessionButton answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void Beep() override { ++Beeps; }
};

struct TSystemSpec {
    int32_t Type; // 0 fan, 1 pump, 2 cooling tower
    const char* Description;
    float Hp;
};

// A multi-system plant of seven systems: fans 1, 3, 6; pumps 2, 5, 7 (7
// without a description); the cooling tower 4.
constexpr TSystemSpec Plant[] = {
    {0, "Supply fan", 100}, {1, "Chilled water", 40},  {0, "Exhaust fan", 75.5f}, {2, "Tower", 60},
    {1, "Boiler feed", 60.5f}, {0, "Return fan", 50}, {1, "", 100},
};

class SystemsTreeTest : public ::testing::Test {
protected:
    void SetUp() override { Make({}); }

    void Make(TFeatureQuery featureDisabled, int32_t projectType = 1)
    {
        tree.reset();
        g = std::make_unique<TVarG5Globals>(QLocale(QLocale::English, QLocale::UnitedStates));
        format = std::make_unique<TWexScopedNumberFormat>(g->NumberFormat);
        g->CustomerInfo.Project = QStringLiteral("Plant A");
        g->CustomerInfo.Project_Type = projectType;
        g->SetSystemCount(static_cast<int32_t>(std::size(Plant)));
        for (int32_t i = 1; i <= g->GetSystemCount(); ++i) {
            const TSystemSpec& s = Plant[i - 1];
            System(i).SetApplication_Type(s.Type);
            System(i).SetApplication_Description(s.Description);
            System(i).SetMtr_Hp(s.Hp);
        }
        summary = std::make_unique<TResultSummary>(featureDisabled);
        tree = std::make_unique<TSystemsTree>(*g, dialogs, *summary, featureDisabled);
    }

    TWexEnergySystemAnalysis& System(int32_t i) { return *g->ProjectAnalysis.Items(i); }

    // The tree as text: each node indented by its level.
    QStringList Shape() const
    {
        QStringList lines;
        const TWexTreeModel& m = tree->Tree();
        for (TWexNodeId n = m.First(); n != NoNode; n = m.Next(n))
            lines << QString(m.Level(n) * 2, QLatin1Char(' ')) + m.Item(n)->Text;
        return lines;
    }

    TWexNodeId NodeOf(int32_t index) const
    {
        const TWexTreeModel& m = tree->Tree();
        for (TWexNodeId n = m.First(); n != NoNode; n = m.Next(n))
            if (m.Item(n)->Data == g->ProjectAnalysis.Items(index))
                return n;
        return NoNode;
    }

    // The text of a system's node ("(no node)" when it has none).
    QString NodeText(int32_t index) const
    {
        const TWexTreeItem* item = tree->Tree().Item(NodeOf(index));
        return item ? item->Text : QStringLiteral("(no node)");
    }

    TWexNodeId Category(int32_t category) const
    {
        return tree->View().CategoryNodes()[static_cast<size_t>(category)];
    }

    bool Drag(int32_t index, TWexNodeId target)
    {
        EXPECT_TRUE(tree->TreeMouseDown(TWexMouseButton::Left, NodeOf(index)));
        EXPECT_TRUE(tree->TreeDragOver(&tree->Tree(), target) || target == NoNode);
        return tree->TreeDragDrop(&tree->Tree(), target);
    }

    QString Cell(int cell) const { return summary->Cells.Text(cell); }

    TAnsweringDialogs dialogs;
    std::unique_ptr<TVarG5Globals> g;
    std::unique_ptr<TWexScopedNumberFormat> format;
    std::unique_ptr<TResultSummary> summary;
    std::unique_ptr<TSystemsTree> tree;
};

const QStringList PlantShape = {
    "Plant A",
    "  Fan Systems",
    "    Supply fan",
    "    Exhaust fan",
    "    Return fan",
    "  Pump Systems",
    "    Chilled water",
    "    Boiler feed",
    "    <No Name>: 007",
    "  Cooling Tower Systems",
    "    Tower",
};

TEST_F(SystemsTreeTest, BuiltFromTheProjectsSystems)
{
    ASSERT_TRUE(tree->RebuildSystemsTree());
    EXPECT_EQ(Shape(), PlantShape);

    const TWexTreeModel& m = tree->Tree();
    const TWexNodeId root = m.First();
    EXPECT_EQ(*m.Item(root), (TWexTreeItem{"Plant A", 0, 0, nullptr, true}));
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(m.Item(Category(c))->ImageIndex, c + 1);
        EXPECT_EQ(m.Item(Category(c))->SelectedIndex, c + 1);
    }
    for (int32_t i = 1; i <= 7; ++i) {
        ASSERT_NE(NodeOf(i), NoNode) << i;
        const TWexTreeItem& item = *m.Item(NodeOf(i));
        EXPECT_EQ(item.ImageIndex, SystemImageIndex);
        EXPECT_EQ(item.SelectedIndex, SystemImageIndex);
        EXPECT_EQ(item.Text, tree->GetSystemTitle(i));
    }
    // The last system is the selected one.
    EXPECT_EQ(m.Selected(), NodeOf(7));
    EXPECT_EQ(g->CurrentSystemIndex, 7);
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{1, 3, 6, 2, 5, 7, 4}));
}

TEST_F(SystemsTreeTest, TitlesOfProjectAndSystems)
{
    EXPECT_EQ(tree->GetSystemTitle(7), "<No Name>: 007");
    EXPECT_EQ(tree->GetSystemTitle(1), "Supply fan");
    for (const int32_t invalid : {0, -1, 8, 251})
        EXPECT_EQ(tree->GetSystemTitle(invalid), QString()) << invalid;
    EXPECT_EQ(tree->GetProjectTitle(), "Plant A");

    ASSERT_TRUE(tree->RebuildSystemsTree());
    g->CustomerInfo.Project.clear();
    ASSERT_TRUE(tree->UpdateProjectNode());
    EXPECT_EQ(tree->Tree().Item(tree->Tree().First())->Text, "Project: <No Name>");

    EXPECT_EQ(tree->FindSystemIndex(&System(5)), 5);
    EXPECT_EQ(tree->FindSystemIndex(g->ProjectAnalysis.Items(8)), -1); // a slot not in use
    EXPECT_EQ(tree->FindSystemIndex(nullptr), -1);
}

TEST_F(SystemsTreeTest, WithoutSystemsTheTreeSaysSo)
{
    g->SetSystemCount(0);
    ASSERT_TRUE(tree->RebuildSystemsTree());
    EXPECT_EQ(Shape(), QStringList({"Plant A", "  No Systems Defined"}));
    EXPECT_EQ(tree->Tree().Item(Category(0))->ImageIndex, 1);
    EXPECT_EQ(tree->Overview().ActiveTab, stNavigation);
    EXPECT_TRUE(tree->BuildReportOrder().empty());
    EXPECT_FALSE(tree->AddSystemNode(1));
    EXPECT_TRUE(dialogs.Shown.empty());

    // Its only category shows the navigation tab, not a fan aggregate; the
    // editor follows category 0 all the same.
    summary->SetResultCell(0, QStringLiteral("untouched"));
    tree->Tree().Select(Category(0));
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().VisibleTabs, TWexVisibleTabs{stNavigation});
    EXPECT_EQ(tree->Overview().ActiveTab, stNavigation);
    EXPECT_EQ(tree->Overview().EditorApplicationType, 0);
    EXPECT_EQ(Cell(0), "untouched");
}

TEST_F(SystemsTreeTest, DragsMoveSystemsWithinTheirCategoryOnly)
{
    ASSERT_TRUE(tree->RebuildSystemsTree());
    // The supply fan below the return fan: fans 3, 6, 1.
    EXPECT_TRUE(Drag(1, NodeOf(6)));
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{3, 6, 1, 2, 5, 7, 4}));
    // The moved system is selected and shown.
    EXPECT_EQ(g->CurrentSystemIndex, 1);
    EXPECT_EQ(tree->Overview().CalculateSystem, 1);

    // Pump 7 to the top of the pumps: 7, 2, 5.
    EXPECT_TRUE(Drag(7, NodeOf(2)));
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{3, 6, 1, 7, 2, 5, 4}));

    // Refused: a pump over a fan, a fan onto its category or another, onto
    // itself, onto the root; the order stays and the selection stays.
    const struct {
        const char* name;
        int32_t system;
        TWexNodeId target;
    } refused[] = {
        {"pump over fan", 5, NodeOf(3)},
        {"fan over the cooling tower", 3, NodeOf(4)},
        {"fan onto its category", 3, Category(0)},
        {"fan onto the pump category", 3, Category(1)},
        {"onto itself", 3, NodeOf(3)},
        {"onto the root", 3, tree->Tree().First()},
    };
    for (const auto& r : refused) {
        ASSERT_TRUE(tree->TreeMouseDown(TWexMouseButton::Left, NodeOf(r.system))) << r.name;
        EXPECT_EQ(tree->TreeDragOver(&tree->Tree(), r.target), r.target == NodeOf(r.system)) << r.name;
        EXPECT_FALSE(tree->TreeDragDrop(&tree->Tree(), r.target)) << r.name;
        EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{3, 6, 1, 7, 2, 5, 4})) << r.name;
        EXPECT_EQ(g->CurrentSystemIndex, 7) << r.name;
    }
    // The root and the categories never start a drag.
    EXPECT_FALSE(tree->TreeMouseDown(TWexMouseButton::Left, tree->Tree().First()));
    EXPECT_FALSE(tree->TreeMouseDown(TWexMouseButton::Left, Category(1)));
    EXPECT_FALSE(tree->TreeMouseDown(TWexMouseButton::Right, NodeOf(3)));
    // The root never collapses; a category does.
    EXPECT_FALSE(tree->TreeCollapsing(tree->Tree().First()));
    EXPECT_TRUE(tree->TreeCollapsing(Category(1)));
}

TEST_F(SystemsTreeTest, SingleSystemProjectOrderIsSystemOne)
{
    Make({}, 0);
    g->SetSystemCount(1);
    ASSERT_TRUE(tree->RebuildSystemsTree());
    EXPECT_EQ(Shape(), QStringList({"Plant A", "  Fan Systems", "    Supply fan", "  Pump Systems",
                                    "  Cooling Tower Systems"}));
    EXPECT_EQ(tree->BuildReportOrder(), std::vector<int32_t>{1});
    // The chooser is filled but shown only for multi-system projects.
    EXPECT_FALSE(tree->DefinedSystems().Visible);
    ASSERT_EQ(tree->DefinedSystems().Items.size(), 1u);

    // A new single-system project has no system yet and still counts as one.
    g->SetSystemCount(0);
    ASSERT_TRUE(tree->RebuildSystemsTree());
    EXPECT_EQ(Shape(), QStringList({"Plant A", "  Fan Systems", "  Pump Systems", "  Cooling Tower Systems"}));
    EXPECT_EQ(tree->BuildReportOrder(), std::vector<int32_t>{1});
    EXPECT_TRUE(tree->RequireSystems(TNoSystemsReply::Tell));
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(SystemsTreeTest, RemovingSystemTwoOfFourRepointsTheNodesBehindIt)
{
    g->SetSystemCount(4);
    ASSERT_TRUE(tree->RebuildSystemsTree());
    // Fan 3 dragged above fan 1, so the tree order differs from the slot
    // order: fans 3, 1; pump 2; tower 4.
    ASSERT_TRUE(Drag(3, NodeOf(1)));
    ASSERT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{3, 1, 2, 4}));

    ASSERT_TRUE(tree->RemoveSystemNode(2));
    // What the removal of the system does next: systems 3 and 4 move one slot down.
    for (int32_t k = 2; k < 4; ++k)
        ASSERT_TRUE(System(k).Clone(&System(k + 1)));
    g->SetSystemCount(3);

    // Fan "Exhaust fan" (now 2) first, then fan 1, then the tower (now 3).
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(Shape(), QStringList({"Plant A", "  Fan Systems", "    Exhaust fan", "    Supply fan",
                                    "  Pump Systems", "  Cooling Tower Systems", "    Tower"}));
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(NodeText(i), tree->GetSystemTitle(i)) << i;

    EXPECT_FALSE(tree->RemoveSystemNode(4)); // no longer in use
}

TEST_F(SystemsTreeTest, UpdatedSystemFollowsItsTitleAndType)
{
    ASSERT_TRUE(tree->RebuildSystemsTree());
    System(3).SetApplication_Description("Exhaust fan 2");
    ASSERT_TRUE(tree->UpdateSystemNode(3));
    EXPECT_EQ(NodeText(3), "Exhaust fan 2");
    // A fan turned pump goes to the end of the pumps, and keeps its selection.
    ASSERT_TRUE(tree->SelectSystemNode(1));
    System(1).SetApplication_Type(1);
    ASSERT_TRUE(tree->UpdateSystemNode(1));
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{3, 6, 2, 5, 7, 1, 4}));
    EXPECT_EQ(tree->Tree().Selected(), NodeOf(1));
    EXPECT_EQ(g->CurrentSystemIndex, 1);
    EXPECT_EQ(tree->Overview().EditorApplicationType, 1);
    EXPECT_FALSE(tree->UpdateSystemNode(8));
}

TEST_F(SystemsTreeTest, SelectionOfRootCategorySystemAndNothing)
{
    System(5).SetHoursSelect(1); // hours per year: no days and weeks rows
    ASSERT_TRUE(tree->RebuildSystemsTree());
    const TWexTreeModel& m = tree->Tree();

    // A system: its two tabs, the one active before stays active.
    tree->Tree().Select(NodeOf(5));
    tree->OverviewTabChanged(stDutyCycleData);
    tree->TreeClick();
    TSystemsOverview pump5;
    pump5.ActiveTab = stDutyCycleData;
    pump5.VisibleTabs = {stMainSystemData, stDutyCycleData};
    pump5.MinimumHeadVisible = true;
    pump5.FlowControlVisible = true;
    pump5.DaysAndWeeksVisible = false;
    pump5.CalculateSystem = 5;
    pump5.EditorApplicationType = 1;
    EXPECT_EQ(tree->Overview(), pump5);
    EXPECT_EQ(g->CurrentSystemIndex, 5);

    // The tower: no minimum head, no flow control; days and weeks shown.
    tree->Tree().Select(NodeOf(4));
    tree->OverviewTabChanged(stNavigation);
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ActiveTab, stMainSystemData);
    EXPECT_FALSE(tree->Overview().MinimumHeadVisible);
    EXPECT_FALSE(tree->Overview().FlowControlVisible);
    EXPECT_TRUE(tree->Overview().DaysAndWeeksVisible);
    EXPECT_EQ(tree->Overview().EditorApplicationType, 2);
    // A fan: flow control, no minimum head.
    tree->Tree().Select(NodeOf(6));
    tree->TreeClick();
    EXPECT_FALSE(tree->Overview().MinimumHeadVisible);
    EXPECT_TRUE(tree->Overview().FlowControlVisible);

    // A category: its tab alone, with the number of systems and their power.
    tree->Tree().Select(Category(1));
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ActiveTab, stApplicationType);
    EXPECT_EQ(tree->Overview().VisibleTabs, TWexVisibleTabs{stApplicationType});
    EXPECT_EQ(tree->Overview().ApplicationTabCaption, "Pump Systems");
    EXPECT_EQ(Cell(0), "3");
    EXPECT_EQ(Cell(1), "200.5 HP");
    EXPECT_EQ(tree->Overview().EditorApplicationType, 1);
    EXPECT_EQ(tree->Overview().CalculateSystem, 0);
    EXPECT_EQ(g->CurrentSystemIndex, -1);
    tree->Tree().Select(Category(0));
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ApplicationTabCaption, "Fan Systems");
    EXPECT_EQ(Cell(1), "225.5 HP");

    // The root: the navigation tab alone.
    tree->Tree().Select(m.First());
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ActiveTab, stNavigation);
    EXPECT_EQ(tree->Overview().VisibleTabs, TWexVisibleTabs{stNavigation});
    EXPECT_EQ(tree->Overview().EditorApplicationType, -1);
    EXPECT_EQ(g->CurrentSystemIndex, -1);

    // Nothing selected: no system, and nothing else changes.
    tree->Tree().Select(NodeOf(2));
    tree->TreeClick();
    const TDefinedSystems chooser = tree->DefinedSystems();
    tree->Tree().Select(NoNode);
    tree->TreeClick();
    EXPECT_EQ(g->CurrentSystemIndex, -1);
    EXPECT_EQ(tree->Overview().CalculateSystem, 0);
    EXPECT_EQ(tree->Overview().VisibleTabs, (TWexVisibleTabs{stMainSystemData, stDutyCycleData}));
    EXPECT_EQ(tree->DefinedSystems().ItemIndex, chooser.ItemIndex);
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(SystemsTreeTest, SwitchedOffFeatures)
{
    // Pumps (32), the duty cycle (11), flow control (15) and minimum head (16) off.
    Make([](int n) { return n == 32 || n == 11 || n == 15 || n == 16; });
    ASSERT_TRUE(tree->RebuildSystemsTree());
    EXPECT_EQ(Shape(), QStringList({"Plant A", "  Fan Systems", "    Supply fan", "    Exhaust fan",
                                    "    Return fan", "  Cooling Tower Systems", "    Tower"}));
    EXPECT_EQ(tree->GetSystemCategory(1), -1);
    EXPECT_EQ(tree->GetSystemCategory(2), 1);
    EXPECT_EQ(tree->GetSystemApplicationType(1), 2);
    // Systems without a node are not in the order either.
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{1, 3, 6, 4}));
    // The selected system 7 has no node: the root stays selected.
    EXPECT_EQ(tree->Overview().ActiveTab, stNavigation);

    tree->Tree().Select(NodeOf(1));
    tree->OverviewTabChanged(stDutyCycleData);
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ActiveTab, stMainSystemData);
    EXPECT_EQ(tree->Overview().VisibleTabs, TWexVisibleTabs{stMainSystemData});
    EXPECT_FALSE(tree->Overview().FlowControlVisible);

    tree->Tree().Select(Category(1));
    tree->TreeClick();
    EXPECT_EQ(tree->Overview().ApplicationTabCaption, "Cooling Tower Systems");
    EXPECT_EQ(tree->Overview().EditorApplicationType, 2);
    EXPECT_EQ(Cell(0), "1");
}

TEST_F(SystemsTreeTest, DefinedSystemsFollowTheTree)
{
    ASSERT_TRUE(tree->RebuildSystemsTree());
    ASSERT_TRUE(Drag(6, NodeOf(1)));
    const TDefinedSystems& chooser = tree->DefinedSystems();
    EXPECT_TRUE(chooser.Visible);
    const std::vector<TDefinedSystemsItem> items = {
        {"Return fan", 6},   {"Supply fan", 1},  {"Exhaust fan", 3},      {"Chilled water", 2},
        {"Boiler feed", 5},  {"<No Name>: 007", 7}, {"Tower", 4},
    };
    EXPECT_EQ(chooser.Items, items);
    EXPECT_EQ(chooser.ItemIndex, 0); // the dragged system is selected

    // Choosing an item selects its system.
    ASSERT_TRUE(tree->DefinedSystemChosen(6));
    EXPECT_EQ(g->CurrentSystemIndex, 4);
    EXPECT_EQ(tree->Tree().Selected(), NodeOf(4));
    EXPECT_EQ(tree->DefinedSystems().ItemIndex, 6);
    EXPECT_FALSE(tree->DefinedSystemChosen(7));

    // With a category selected the first item is chosen.
    tree->Tree().Select(Category(2));
    tree->TreeClick();
    EXPECT_EQ(tree->DefinedSystems().ItemIndex, 0);

    EXPECT_EQ(tree->SystemCounterText(), "Number of systems currently defined in this project: 7");
}

TEST_F(SystemsTreeTest, MessagesOfTheChecks)
{
    using B = TSessionButton;
    const TAnsweringDialogs::TShown noSystems{"No systems have been defined.", TSessionMessageKind::Plain, {B::Ok}};
    const TAnsweringDialogs::TShown askToAdd{
        "This project does not contain any systems, would you like to add a system to the active project?",
        TSessionMessageKind::Confirmation,
        {B::Yes, B::No, B::Abort}};
    const struct {
        const char* name;
        TNoSystemsReply mode;
        B answer;
        std::vector<TAnsweringDialogs::TShown> shown;
        bool addSystem;
    } cases[] = {
        {"silent", TNoSystemsReply::Silent, B::None, {}, false},
        {"told", TNoSystemsReply::Tell, B::Ok, {noSystems}, false},
        {"offered, Yes", TNoSystemsReply::OfferToAdd, B::Yes, {askToAdd}, true},
        {"offered, No", TNoSystemsReply::OfferToAdd, B::No, {askToAdd}, false},
        {"offered, Abort", TNoSystemsReply::OfferToAdd, B::Abort, {askToAdd}, false},
        {"offered, closed", TNoSystemsReply::OfferToAdd, B::None, {askToAdd}, false},
    };
    g->SetSystemCount(0);
    for (const auto& c : cases) {
        dialogs.Shown.clear();
        dialogs.Answers = {c.answer};
        bool addSystem = !c.addSystem;
        EXPECT_FALSE(tree->RequireSystems(c.mode, &addSystem)) << c.name;
        EXPECT_EQ(dialogs.Shown, c.shown) << c.name;
        EXPECT_EQ(addSystem, c.addSystem) << c.name;
    }

    // With systems: true at once, no message.
    g->SetSystemCount(2);
    dialogs.Shown.clear();
    EXPECT_TRUE(tree->RequireSystems(TNoSystemsReply::OfferToAdd));
    EXPECT_TRUE(dialogs.Shown.empty());

    const TAnsweringDialogs::TShown selectOne{"Please select a system by clicking on the \"System Name\".",
                                              TSessionMessageKind::Plain,
                                              {B::Ok}};
    for (const int32_t none : {0, -1}) {
        g->CurrentSystemIndex = none;
        dialogs.Shown.clear();
        EXPECT_FALSE(tree->RequireSelectedSystem(false));
        EXPECT_TRUE(dialogs.Shown.empty());
        EXPECT_FALSE(tree->RequireSelectedSystem(true));
        EXPECT_EQ(dialogs.Shown, std::vector<TAnsweringDialogs::TShown>{selectOne});
    }
    g->CurrentSystemIndex = 2;
    dialogs.Shown.clear();
    EXPECT_TRUE(tree->RequireSelectedSystem(true));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Beeps, 0);
}

} // namespace
