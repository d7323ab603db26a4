// TWexTreeView: a tree of categories over a TWexTreeModel. A root, one node
// per category below it, and child nodes under the categories; a cursor
// walks the children of the categories in tree order, and a child may be
// dragged to another place among its siblings, never into another category.
//
// Every operation reports its outcome in a first bool& Success and does
// nothing (Success false) unless the view is Initialized (adding under a
// given parent also works while Initializing, which Create relies on) and,
// for the widget's events, the sender is the wrapped tree. The widget
// resolves a mouse position to the node under it and passes that node.
#pragma once

#include "WexEnergyTypes.h"
#include "WexTreeModel.h"

#include <QString>

#include <vector>

// A child node as the caller sees it. Category is the number of its
// category (-1 none); Selected asks for the node to be the selected one.
struct TWexTreeNode {
    int32_t Category = -1;
    const void* Data = nullptr;
    int32_t ImageIndex = -1;
    bool Selected = false;
    int32_t SelectedIndex = -1;
    QString Title;
    bool operator==(const TWexTreeNode&) const = default;
};

struct TWexTreeCategory {
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    QString Title;
    bool operator==(const TWexTreeCategory&) const = default;
};

// The categories in order, and the root's images and title.
struct TWexTreeViewSettings {
    std::vector<TWexTreeCategory> Categories;
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    QString Title;
    bool operator==(const TWexTreeViewSettings&) const = default;
};

// Page indexes of the overview tabs to keep visible.
using TWexVisibleTabs = std::vector<int32_t>;

enum class TWexMouseButton { Left, Right, Middle };

class TWexTreeView {
public:
    TWexClassState ClassState() const { return m_bcsClassState; }

    // Clears tree, adds the root with the settings' title and images and
    // selects it, adds one node per category and expands the root one
    // level. Needs a tree and a title; any failure leaves the view
    // Uninitialized.
    void Create(bool& Success, TWexTreeModel* tree, const TWexTreeViewSettings& settings);

    // Adds child under the node of its category.
    TWexNodeId AddChild(bool& Success, const TWexTreeNode& child);
    // Adds child under parent (needs a title); it becomes the node added last.
    TWexNodeId AddChild(bool& Success, const TWexTreeNode& child, TWexNodeId parent);
    TWexNodeId AddChildBeneathLastAdded(bool& Success, const TWexTreeNode& child);

    static void Clear(bool& Success, TWexTreeNode& node);
    static void Clear(bool& Success, TWexTreeViewSettings& settings);
    static void Clone(bool& Success, const TWexTreeNode& source, TWexTreeNode& destination);
    static void Clone(bool& Success, const TWexTreeCategory& source, TWexTreeCategory& destination);
    static void Clone(bool& Success, const TWexTreeViewSettings& source, TWexTreeViewSettings& destination);
    // Onto a node of the tree: only properties that differ are written.
    void Clone(bool& Success, const TWexTreeNode& source, TWexNodeId destination);
    void Clone(bool& Success, const TWexTreeCategory& source, TWexNodeId destination);
    // From a node of the tree, with the node's category (MustBeChild false).
    void Clone(bool& Success, TWexNodeId source, TWexTreeNode& destination) const;

    // The root never collapses.
    void Collapsing(bool& Success, const TWexTreeModel* sender, TWexNodeId node, bool& AllowCollapse) const;
    // A left press on a child of a category keeps its position in the tree's
    // tag and starts a drag; Success tells whether a drag started.
    void MouseDown(bool& Success, TWexTreeModel* sender, TWexMouseButton button, TWexNodeId node);
    // Accept tells whether a drag of this tree may end on target: only on
    // another child of the dragged node's own category.
    void DragOver(bool& Success, const TWexTreeModel* sender, const TWexTreeModel* source, TWexNodeId target,
                  bool& Accept) const;
    // Moves the dragged node to target's place and selects it; the dragged
    // node is replaced by a new one. Success false when nothing moved.
    void DragDrop(bool& Success, TWexTreeModel* sender, const TWexTreeModel* source, TWexNodeId target);

    void DeleteCurrent(bool& Success);
    // The first child of a category whose Data is data; the cursor stays on it.
    TWexTreeNode FindFirst(bool& Success, const void* data);
    // The number of the category whose node is node's parent, or (MustBeChild
    // false) node itself; -1 for none.
    int32_t GetCategory(bool& Success, TWexNodeId node, bool MustBeChild) const;
    TWexTreeNode GetFirst(bool& Success);
    TWexTreeNode GetNext(bool& Success);
    TWexTreeNode Selected(bool& Success) const;
    // Changes in the cursor's category are written onto it; changes naming
    // another category move it there, to the end, as a new node.
    void UpdateCurrent(bool& Success, const TWexTreeNode& Changes);
    void UpdateRoot(bool& Success, const TWexTreeViewSettings& Changes);

    TWexNodeId CurrentChild() const { return m_nodCurrentChild; }
    TWexNodeId LastAddedChild() const { return m_nodLastAddedChild; }
    TWexNodeId Root() const;
    const std::vector<TWexNodeId>& CategoryNodes() const { return m_nodCategories; }

private:
    bool Ready() const { return m_bcsClassState == Initialized && m_tvwTree; }
    bool IsEventOfTree(const TWexTreeModel* sender) const { return Ready() && sender == m_tvwTree; }
    // A child of a category node.
    bool IsChild(TWexNodeId node) const;
    TWexNodeId NextChild(TWexNodeId node) const;
    TWexTreeNode CursorNode(bool& Success, TWexNodeId node);
    bool MayDrop(const TWexTreeModel* source, TWexNodeId target) const;

    TWexClassState m_bcsClassState = Uninitialized;
    std::vector<TWexNodeId> m_nodCategories;
    TWexNodeId m_nodCurrentChild = NoNode;
    TWexNodeId m_nodLastAddedChild = NoNode;
    TWexTreeModel* m_tvwTree = nullptr; // not owned: the tree outlives its view
};
