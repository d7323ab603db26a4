// The systems tree of the open project: nodes in step with the systems,
// selection, the Step 4 chooser and the systems' order.
#include "SystemsTree.h"

#include "WexEnergyFeatures.h"

#include <utility>

namespace {

// What the tree needs to know about one application type; the position in the table below is the
// type's number.
struct TApplicationCategory {
    TWexFeature FeatureSwitch; // off: the application type has no category
    int32_t ImageIndex;
    const char* Title;
};
// By application type: fan, pump, cooling tower.
constexpr std::array<TApplicationCategory, ApplicationTypeCount> ApplicationCategories{{
    {TWexFeature::Fan, 1, "Fan Systems"},
    {TWexFeature::Pump, 2, "Pump Systems"},
    {TWexFeature::CoolingTower, 3, "Cooling Tower Systems"},
}};

constexpr int32_t RootImageIndex = 0;
// The same picture as the fan category, whose place the lone entry takes.
constexpr int32_t NoSystemsImageIndex = 1;
constexpr int32_t PumpType = 1;
// The value of a system's hours selection at which ShowSystem hides the days and weeks.
constexpr int32_t HoursPerYearSelection = 1;

} // namespace

// Builds the category list and the map from application type to category. Switched-off types get
// no category, so the numbers close up: with pumps off, fans are 0, pumps -1 and cooling towers 1.
// An empty feature query falls back to the program's own FeatureDisabled.
TSystemsTree::TSystemsTree(TVarG5Globals& g, ISessionDialogs& dialogs, TResultSummary& summary,
                           TFeatureQuery featureDisabled)
    : m_g(g)
    , m_dialogs(dialogs)
    , m_summary(summary)
    , m_featureDisabled(featureDisabled ? std::move(featureDisabled)
                                        : TFeatureQuery([](int n) { return FeatureDisabled(n); }))
{
    for (int32_t type = 0; type < ApplicationTypeCount; ++type) {
        const TApplicationCategory& c = ApplicationCategories[static_cast<size_t>(type)];
        if (FeatureOff(c.FeatureSwitch)) {
            m_intApplicationTypeToCategory[static_cast<size_t>(type)] = -1;
            continue;
        }
        // The size before the push is the position the new category is about to take.
        m_intApplicationTypeToCategory[static_cast<size_t>(type)] =
            static_cast<int32_t>(m_categories.Categories.size());
        m_categories.Categories.push_back(TWexTreeCategory{.ImageIndex = c.ImageIndex,
                                                           .SelectedIndex = c.ImageIndex,
                                                           .Title = QString::fromLatin1(c.Title)});
    }
}

// Gives -1 both for a number outside the table and for a type that is switched off; callers need
// not tell them apart.
int32_t TSystemsTree::GetSystemCategory(int32_t applicationType) const
{
    if (applicationType < 0 || applicationType >= ApplicationTypeCount)
        return -1;
    return m_intApplicationTypeToCategory[static_cast<size_t>(applicationType)];
}

int32_t TSystemsTree::GetSystemApplicationType(int32_t category) const
{
    // Tested before the search because switched-off types hold -1 in the map: with pumps off,
    // looking up -1 would otherwise answer 1, the pump type.
    if (category < 0)
        return -1;
    for (int32_t type = 0; type < ApplicationTypeCount; ++type)
        if (m_intApplicationTypeToCategory[static_cast<size_t>(type)] == category)
            return type;
    return -1;
}

// Categories go in the order of the constructor's list, so a node's category number can be used
// with the map and with m_categories alike.
void TSystemsTree::InitializeSystemsUi_Systems(TWexTreeViewSettings& settings) const
{
    settings.Categories = m_categories.Categories;
    settings.ImageIndex = RootImageIndex;
    settings.SelectedIndex = RootImageIndex;
}

void TSystemsTree::InitializeSystemsUi_NoSystems(TWexTreeViewSettings& settings) const
{
    settings.Categories = {TWexTreeCategory{.ImageIndex = NoSystemsImageIndex,
                                            .SelectedIndex = NoSystemsImageIndex,
                                            .Title = QStringLiteral("No Systems Defined")}};
    settings.ImageIndex = RootImageIndex;
    settings.SelectedIndex = RootImageIndex;
}

void TSystemsTree::UpdateProjectUi_Settings(TWexTreeViewSettings& settings) const
{
    settings.ImageIndex = RootImageIndex;
    settings.SelectedIndex = RootImageIndex;
}

void TSystemsTree::AddSystemUi_Settings(TWexTreeNode& node) const
{
    node.ImageIndex = SystemImageIndex;
    node.SelectedIndex = SystemImageIndex;
}

QString TSystemsTree::GetProjectTitle() const
{
    const QString& name = m_g.CustomerInfo.Project;
    return name.isEmpty() ? QStringLiteral("Project: <No Name>") : name;
}

QString TSystemsTree::GetSystemTitle(int32_t index) const
{
    if (!m_g.ProjectAnalysis.IsValidSystemIndex(index))
        return QString();
    return SystemNameText(m_g.ProjectAnalysis, index);
}

// The slot's address identifies a system's node. It names the slot and not its contents, so when
// systems move between slots the nodes have to be given new addresses, as RemoveSystemNode does.
const void* TSystemsTree::SystemData(int32_t index) const
{
    return m_g.ProjectAnalysis.Items(index);
}

// The reverse of SystemData, searching only the slots in use. Null, which category nodes carry,
// and an address beyond the count both give -1.
int32_t TSystemsTree::FindSystemIndex(const void* data) const
{
    for (int32_t i = 1; i <= SystemCount(); ++i)
        if (data != nullptr && SystemData(i) == data)
            return i;
    return -1;
}

bool TSystemsTree::MultiSystemProject() const
{
    return m_g.CustomerInfo.Project_Type == 1;
}

// A single-system project passes without a look at the count. Otherwise an empty project gives
// false, and the reply decides what the user sees: a message, the offer to add, or nothing for
// Silent.
bool TSystemsTree::RequireSystems(TNoSystemsReply reply, bool* addSystem)
{
    // Set first, so the caller finds a defined answer on each path; "No" and "Abort" both leave it
    // false.
    if (addSystem)
        *addSystem = false;
    if (!MultiSystemProject() || SystemCount() > 0)
        return true;
    if (reply == TNoSystemsReply::Tell) {
        m_dialogs.MessageBox(QStringLiteral("No systems have been defined."), TSessionMessageKind::Plain,
                             {TSessionButton::Ok});
    } else if (reply == TNoSystemsReply::OfferToAdd) {
        const TSessionButton answer = m_dialogs.MessageBox(
            QStringLiteral("This project does not contain any systems, would you like to add a system to the "
                           "active project?"),
            TSessionMessageKind::Confirmation, {TSessionButton::Yes, TSessionButton::No, TSessionButton::Abort});
        if (addSystem)
            *addSystem = answer == TSessionButton::Yes;
    }
    return false;
}

bool TSystemsTree::RequireSelectedSystem(bool showMessage)
{
    // The index is -1 while a category or nothing is selected, and 0 can remain after the last
    // system is removed.
    if (m_g.CurrentSystemIndex > 0)
        return true;
    if (showMessage)
        m_dialogs.MessageBox(QStringLiteral("Please select a system by clicking on the \"System Name\"."),
                             TSessionMessageKind::Plain, {TSessionButton::Ok});
    return false;
}

// Starts an empty tree with only the root and the categories; system nodes are gone afterwards and
// must be added again. RebuildSystemsTree does that, while the controller calls this only for the
// first system or after the last, when there are no others to lose.
bool TSystemsTree::CreateSystemsTree()
{
    m_tree.Clear();
    TWexTreeViewSettings settings;
    // Silent, because this only picks the layout; an empty multi-system project gets the single
    // placeholder category.
    if (RequireSystems(TNoSystemsReply::Silent))
        InitializeSystemsUi_Systems(settings);
    else
        InitializeSystemsUi_NoSystems(settings);
    settings.Title = GetProjectTitle();
    m_btvSystems = TWexTreeView{};
    bool success = false;
    m_btvSystems.Create(success, &m_tree, settings);
    return success;
}

bool TSystemsTree::AddSystemNode(int32_t index)
{
    if (!m_g.ProjectAnalysis.IsValidSystemIndex(index))
        return false;
    // With no current system the last one becomes current, which decides the Selected flag below.
    if (m_g.CurrentSystemIndex <= 0)
        m_g.CurrentSystemIndex = SystemCount();
    TWexTreeNode node;
    AddSystemUi_Settings(node);
    // A switched-off application type gives category -1 here.
    node.Category = GetSystemCategory(m_g.ProjectAnalysis.Items(index)->GetApplication_Type());
    node.Data = SystemData(index);
    node.Selected = index == m_g.CurrentSystemIndex;
    node.Title = GetSystemTitle(index);
    bool success = false;
    m_btvSystems.AddChild(success, node);
    return success;
}

bool TSystemsTree::RebuildSystemsTree()
{
    if (!CreateSystemsTree())
        return false;
    // The last system becomes current, so of three systems the node of the third is added as the
    // selected one.
    if (SystemCount() > 0)
        m_g.CurrentSystemIndex = SystemCount();
    // The result is not looked at: a system that gets no node does not stop the others from being
    // added.
    for (int32_t i = 1; i <= SystemCount(); ++i)
        AddSystemNode(i);
    SystemsTreeSelectionChanged();
    return true;
}

bool TSystemsTree::UpdateProjectNode()
{
    TWexTreeViewSettings settings;
    UpdateProjectUi_Settings(settings);
    settings.Title = GetProjectTitle();
    bool success = false;
    m_btvSystems.UpdateRoot(success, settings);
    return success;
}

// Besides filling node, the search positions the view: UpdateCurrent and DeleteCurrent name no
// node themselves, so callers must use them before searching for another.
bool TSystemsTree::FindSystemNode(int32_t index, TWexTreeNode& node)
{
    bool success = m_g.ProjectAnalysis.IsValidSystemIndex(index);
    if (success)
        node = m_btvSystems.FindFirst(success, SystemData(index));
    return success;
}

// Expects FindSystemNode to have run just before. The selection is worked out again only when the
// change took hold, which also refreshes the overview, the chooser and the follower's calculation.
bool TSystemsTree::ChangeCurrentAndShow(const TWexTreeNode& changes)
{
    bool success = false;
    m_btvSystems.UpdateCurrent(success, changes);
    if (success)
        SystemsTreeSelectionChanged();
    return success;
}

bool TSystemsTree::UpdateSystemNode(int32_t index)
{
    TWexTreeNode node;
    if (!FindSystemNode(index, node))
        return false;
    // The edit may have changed the application type as well as the name, so both are read again
    // from the slot. The other members of the found node go back as they were.
    node.Category = GetSystemCategory(m_g.ProjectAnalysis.Items(index)->GetApplication_Type());
    node.Title = GetSystemTitle(index);
    return ChangeCurrentAndShow(node);
}

bool TSystemsTree::SelectSystemNode(int32_t index)
{
    TWexTreeNode node;
    if (!FindSystemNode(index, node))
        return false;
    node.Selected = true;
    return ChangeCurrentAndShow(node);
}

// Deletes the node and points the nodes behind it one slot down, ahead of the model: the caller
// must shift the contents and lower the count afterwards, then call SystemsTreeSelectionChanged.
// Removing 2 of 4 gives the node of slot 3 the address of slot 2, and the node of slot 4 that of
// slot 3.
bool TSystemsTree::RemoveSystemNode(int32_t index)
{
    TWexTreeNode node;
    bool success = FindSystemNode(index, node);
    if (success)
        m_btvSystems.DeleteCurrent(success);
    if (!success)
        return false;
    // Upwards, so each slot is named by one node at a time.
    for (int32_t k = index + 1; k <= SystemCount(); ++k) {
        if (!FindSystemNode(k, node))
            continue; // a system without a node (no category) has nothing to follow
        node.Data = SystemData(k - 1);
        m_btvSystems.UpdateCurrent(success, node);
        if (!success)
            return false;
    }
    return true;
}

// Fills the overview for one system; index must be a slot in use, since the slot is dereferenced
// unchecked.
void TSystemsTree::ShowSystem(int32_t index, int32_t category)
{
    if (FeatureOff(TWexFeature::DutyCycle)) {
        m_overview.VisibleTabs = {stMainSystemData};
        m_overview.ActiveTab = stMainSystemData;
    } else {
        m_overview.VisibleTabs = {stMainSystemData, stDutyCycleData};
        // A user who is looking at the duty cycle stays on that tab when going from system to
        // system; coming from a category or the navigation tab leads to the main data.
        if (m_overview.ActiveTab != stDutyCycleData)
            m_overview.ActiveTab = stMainSystemData;
    }
    const TWexEnergySystemAnalysis& system = *m_g.ProjectAnalysis.Items(index);
    const int32_t type = system.GetApplication_Type();
    m_overview.MinimumHeadVisible = type == PumpType && !FeatureOff(TWexFeature::MinimumHead);
    // Fans and pumps only; a cooling tower's flow control is fixed by the editor when it loads the
    // system.
    m_overview.FlowControlVisible = (type == 0 || type == PumpType) && !FeatureOff(TWexFeature::PresentFlowControl);
    m_overview.DaysAndWeeksVisible = system.GetHoursSelect() != HoursPerYearSelection;
    // A request to the follower, which runs the calculation; the tree itself calculates nothing.
    m_overview.CalculateSystem = index;
    m_g.CurrentSystemIndex = index;
    m_overview.EditorApplicationType = GetSystemApplicationType(category);
}

void TSystemsTree::ShowCategory(int32_t category)
{
    // The editor follows the category with or without systems (the lone
    // "No Systems Defined" stands where the fans would).
    const int32_t type = GetSystemApplicationType(category);
    m_overview.EditorApplicationType = type;
    // Type -1 also guards the lookup below: a type is found only for a category in the map, so the
    // category is then a valid position in the list.
    if (SystemCount() <= 0 || type < 0) {
        m_overview.ActiveTab = stNavigation;
        m_overview.VisibleTabs = {stNavigation};
        return;
    }
    m_overview.ActiveTab = stApplicationType;
    m_overview.VisibleTabs = {stApplicationType};
    m_overview.ApplicationTabCaption = m_categories.Categories[static_cast<size_t>(category)].Title;
    m_summary.ShowApplicationTypeAggregates(m_g.ProjectAnalysis, type, ResultOptions(m_g).PowerUnits);
}

// Derives the current system, the overview and the chooser from the node selected in the view, so
// it has to be called after each step that changes nodes or selection. The current index set by a
// caller beforehand does not survive it.
void TSystemsTree::SystemsTreeSelectionChanged()
{
    // Reset first, so that a return without a usable selection leaves no system current and none
    // to calculate.
    m_g.CurrentSystemIndex = -1;
    m_overview.CalculateSystem = 0;
    m_overview.EditorApplicationType = -1;
    bool success = false;
    const TWexTreeNode node = m_btvSystems.Selected(success);
    if (!success)
        return;
    if (node.Category < 0) {
        m_overview.ActiveTab = stNavigation;
        m_overview.VisibleTabs = {stNavigation};
    } else if (node.Data) {
        // A node with data is a system, one without is a category.
        const int32_t index = FindSystemIndex(node.Data);
        if (index < 1)
            return;
        ShowSystem(index, node.Category);
    } else {
        ShowCategory(node.Category);
    }
    // Filled before the follower runs, which then finds the overview and the chooser already in
    // step with the selection.
    FillDefinedSystems();
    if (m_follower)
        m_follower();
}

// Lists the nodes in tree order, which dragging can make differ from slot order; each item
// therefore carries its system index as well as its title.
void TSystemsTree::FillDefinedSystems()
{
    m_definedSystems = TDefinedSystems{};
    if (MultiSystemProject() && SystemCount() == 0)
        return;
    bool success = false;
    for (TWexTreeNode node = m_btvSystems.GetFirst(success); success; node = m_btvSystems.GetNext(success)) {
        // Taken before the push, so the size is the row this node will get.
        if (node.Selected)
            m_definedSystems.ItemIndex = static_cast<int32_t>(m_definedSystems.Items.size());
        m_definedSystems.Items.push_back(TDefinedSystemsItem{node.Title, FindSystemIndex(node.Data)});
    }
    // With a category selected no row matches, and the first one is shown without selecting its
    // system.
    if (m_definedSystems.ItemIndex < 0 && !m_definedSystems.Items.empty())
        m_definedSystems.ItemIndex = 0;
    m_definedSystems.Visible = MultiSystemProject();
}

bool TSystemsTree::DefinedSystemChosen(int32_t itemIndex)
{
    if (itemIndex < 0 || itemIndex >= static_cast<int32_t>(m_definedSystems.Items.size()))
        return false;
    // The row is only a position: if the tree order is 3, 1, 2, row 0 selects system 3.
    return SelectSystemNode(m_definedSystems.Items[static_cast<size_t>(itemIndex)].ObjectId);
}

// The order follows the nodes, so systems 1 to 3 with the second dragged to the top give 2, 1, 3.
// An empty multi-system project gives an empty list. The result refers to a member that the next
// call clears and refills.
const std::vector<int32_t>& TSystemsTree::BuildReportOrder()
{
    m_reportSystemOrder.clear();
    if (!RequireSystems(TNoSystemsReply::Silent))
        return m_reportSystemOrder;
    // Such a project keeps its one system in slot 1, so the tree is not consulted.
    if (!MultiSystemProject()) {
        m_reportSystemOrder.push_back(1);
        return m_reportSystemOrder;
    }
    bool success = false;
    for (TWexTreeNode node = m_btvSystems.GetFirst(success); success; node = m_btvSystems.GetNext(success)) {
        const int32_t index = FindSystemIndex(node.Data);
        // Nodes that stand for no system in use give -1 and are left out.
        if (index > 0)
            m_reportSystemOrder.push_back(index);
    }
    return m_reportSystemOrder;
}

// Allowed only when the view handled the request and agreed, so a failure keeps the node open.
bool TSystemsTree::TreeCollapsing(TWexNodeId node) const
{
    bool success = false;
    bool allow = false;
    m_btvSystems.Collapsing(success, &m_tree, node, allow);
    return success && allow;
}

bool TSystemsTree::TreeMouseDown(TWexMouseButton button, TWexNodeId node)
{
    bool success = false;
    m_btvSystems.MouseDown(success, &m_tree, button, node);
    return success;
}

bool TSystemsTree::TreeDragOver(const TWexTreeModel* source, TWexNodeId target) const
{
    bool success = false;
    bool accept = false;
    m_btvSystems.DragOver(success, &m_tree, source, target, accept);
    return success && accept;
}

// Only nodes move. The systems keep their slots and the nodes their addresses, so lookups by
// address still hold, while the chooser and the report order follow the new sequence.
bool TSystemsTree::TreeDragDrop(const TWexTreeModel* source, TWexNodeId target)
{
    bool success = false;
    m_btvSystems.DragDrop(success, &m_tree, source, target);
    if (!success)
        return false;
    // The tree order is the order the file writes the systems in.
    m_g.ProjectModified = true;
    // Refills the chooser in the new order; through the follower, a selected system is calculated
    // again too.
    SystemsTreeSelectionChanged();
    return success;
}

QString TSystemsTree::SystemCounterText() const
{
    return QStringLiteral("Number of systems currently defined in this project: ") + QString::number(SystemCount());
}
