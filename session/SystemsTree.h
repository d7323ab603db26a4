// The systems tree of the open project: the project at the root, one
// category per application type, one node per system in use. It owns the
// tree model the window's tree widget shows and the TWexTreeView over it; its
// routines keep the nodes in step with the project's systems, answer the
// widget's events (a system is dragged only within its category), work out
// what a change of the selected node shows (the overview's tabs and rows,
// the application-type aggregates, the Step 4 "Defined Systems" chooser) and
// give the order of the systems in the tree, which the project file and the
// report follow.
//
// The project is read from the program's model: the systems and their count
// from the project analysis, the project type and name from the customer
// record, and CurrentSystemIndex, which the selection sets.
#pragma once

#include "ResultSummary.h"
#include "SessionDialogs.h"
#include "VarG5Globals.h"
#include "WexTreeView.h"

#include <array>
#include <functional>
#include <vector>

// Page indexes of the Step 3 overview's tabs.
enum TSystemsTab : int32_t { stNavigation = 0, stMainSystemData = 1, stDutyCycleData = 2, stApplicationType = 3 };

// What the window shows after a change of the selected node.
struct TSystemsOverview {
    int32_t ActiveTab = stNavigation;
    TWexVisibleTabs VisibleTabs{stNavigation};
    // Caption of the application-type tab ("Fan Systems", ...); its
    // "Number of Systems:" and "Total Power:" are result cells 0 and 1.
    QString ApplicationTabCaption;
    // Rows of the "Main System Data" tab.
    bool MinimumHeadVisible = false;
    bool FlowControlVisible = false;
    bool DaysAndWeeksVisible = false;
    // The system the overview shows, to be calculated (mode 0), which fills
    // the overview's values; 0 when none.
    int32_t CalculateSystem = 0;
    // The application type the system editor follows; -1 leaves it.
    int32_t EditorApplicationType = -1;
    bool operator==(const TSystemsOverview&) const = default;
};

// The Step 4 "Defined Systems" chooser: titles with the system index as
// object id, the chosen item (-1 none), shown for multi-system projects.
struct TDefinedSystemsItem {
    QString Title;
    int32_t ObjectId = 0;
    bool operator==(const TDefinedSystemsItem&) const = default;
};
struct TDefinedSystems {
    std::vector<TDefinedSystemsItem> Items;
    int32_t ItemIndex = -1;
    bool Visible = false;
};

// Images of the tree: 0 root, 1 fan (and "No Systems Defined"), 2 pump,
// 3 cooling tower, 4 system.
inline constexpr int32_t SystemImageIndex = 4;
inline constexpr int32_t ApplicationTypeCount = 3;

// What RequireSystems does when a multi-system project has no system yet
// (the numbers are the modes the project's commands were written with).
enum class TNoSystemsReply : int32_t { Silent = 0, Tell = 1, OfferToAdd = 2 };

class TSystemsTree {
public:
    // The feature query says which switches are off (empty: the program's).
    TSystemsTree(TVarG5Globals& g, ISessionDialogs& dialogs, TResultSummary& summary,
                 TFeatureQuery featureDisabled = {});
    // The view points into the tree it owns.
    TSystemsTree(const TSystemsTree&) = delete;
    TSystemsTree& operator=(const TSystemsTree&) = delete;

    // The tree the widget shows, and the view over it.
    TWexTreeModel& Tree() { return m_tree; }
    const TWexTreeModel& Tree() const { return m_tree; }
    const TWexTreeView& View() const { return m_btvSystems; }

    // Category number of an application type (0 fan, 1 pump, 2 cooling
    // tower) and back; -1 when unknown or switched off.
    int32_t GetSystemCategory(int32_t applicationType) const;
    int32_t GetSystemApplicationType(int32_t category) const;

    void InitializeSystemsUi_Systems(TWexTreeViewSettings& settings) const;
    void InitializeSystemsUi_NoSystems(TWexTreeViewSettings& settings) const;
    void UpdateProjectUi_Settings(TWexTreeViewSettings& settings) const;
    void AddSystemUi_Settings(TWexTreeNode& node) const;

    // The project name, or "Project: <No Name>".
    QString GetProjectTitle() const;
    // The system's description, or "<No Name>: " and its index in three
    // digits; empty for an index that is not a system in use.
    QString GetSystemTitle(int32_t index) const;
    // 1-based index of the system object among the systems in use, -1 when
    // it is none of them.
    int32_t FindSystemIndex(const void* data) const;

    // True for a single-system project or one with systems. Otherwise Tell
    // says so, OfferToAdd asks whether to add a system (addSystem tells
    // whether the user said Yes, for the caller to open the system editor);
    // Silent says nothing.
    bool RequireSystems(TNoSystemsReply reply, bool* addSystem = nullptr);
    // True when a system is selected; otherwise the message when asked for.
    bool RequireSelectedSystem(bool showMessage);

    // The routines below stop at the first step that fails and return false.
    // A new tree: the root, and the categories, or "No Systems Defined".
    bool CreateSystemsTree();
    // The node of a system in use, selected when it is CurrentSystemIndex; a
    // system whose application type has no category gets none.
    bool AddSystemNode(int32_t index);
    // A new tree with every system in use, the last one selected; a system
    // without a category is left out and the others still get their nodes.
    bool RebuildSystemsTree();
    bool UpdateProjectNode();
    // The node follows the system's title and application type (moving to
    // the end of another category when the type changed).
    bool UpdateSystemNode(int32_t index);
    bool SelectSystemNode(int32_t index);
    // Removes the node of system index before the systems behind it move one
    // slot down: their nodes are pointed at the slots they move to.
    bool RemoveSystemNode(int32_t index);

    // Sets CurrentSystemIndex from the selected node and works out Overview
    // and DefinedSystems; a selected application type writes its aggregates
    // into result cells 0 and 1. Then the follower runs (the workflow
    // calculates the selected system and the editor follows its type), so
    // every change of the selection does the same, with or without a screen.
    void SystemsTreeSelectionChanged();
    void SetSelectionFollower(std::function<void()> follower) { m_follower = std::move(follower); }
    void FillDefinedSystems();
    // The systems in tree order (1-based indexes): a multi-system project's
    // systems with a node, or system 1 alone for a single-system project;
    // empty for a multi-system project without systems.
    const std::vector<int32_t>& BuildReportOrder();

    // The tree widget's events, with the node under the mouse.
    void TreeClick() { SystemsTreeSelectionChanged(); }
    bool TreeCollapsing(TWexNodeId node) const;
    bool TreeMouseDown(TWexMouseButton button, TWexNodeId node);
    bool TreeDragOver(const TWexTreeModel* source, TWexNodeId target) const;
    // A drop that moved a system re-reads the selection.
    bool TreeDragDrop(const TWexTreeModel* source, TWexNodeId target);
    // The user chose another overview tab, or an item of the chooser.
    void OverviewTabChanged(int32_t tab) { m_overview.ActiveTab = tab; }
    bool DefinedSystemChosen(int32_t itemIndex);

    const TSystemsOverview& Overview() const { return m_overview; }
    const TDefinedSystems& DefinedSystems() const { return m_definedSystems; }
    const std::vector<int32_t>& ReportSystemOrder() const { return m_reportSystemOrder; }
    // "Number of systems currently defined in this project:" and the count.
    QString SystemCounterText() const;

private:
    bool MultiSystemProject() const;
    int32_t SystemCount() const { return m_g.GetSystemCount(); }
    const void* SystemData(int32_t index) const;
    bool FeatureOff(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    // The node of a system in use; the cursor stays on it.
    bool FindSystemNode(int32_t index, TWexTreeNode& node);
    // Writes changes onto the cursor's node and shows the selection.
    bool ChangeCurrentAndShow(const TWexTreeNode& changes);
    void ShowSystem(int32_t index, int32_t category);
    void ShowCategory(int32_t category);

    TVarG5Globals& m_g;
    ISessionDialogs& m_dialogs;
    TResultSummary& m_summary;
    TFeatureQuery m_featureDisabled;
    std::array<int32_t, ApplicationTypeCount> m_intApplicationTypeToCategory{};
    TWexTreeViewSettings m_categories; // the categories of a project with systems

    TWexTreeModel m_tree;
    TWexTreeView m_btvSystems;
    TSystemsOverview m_overview;
    TDefinedSystems m_definedSystems;
    std::vector<int32_t> m_reportSystemOrder;
    std::function<void()> m_follower;
};
