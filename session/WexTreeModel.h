// TWexTreeModel: the plain tree a tree widget shows. Nodes with ids, texts,
// image indexes, a data pointer, their parent and child order, one selected
// node, the expansion of each node, and the tag and drag state a drag within
// the tree needs. The widget mirrors it and hands its events back as node ids;
// everything the tree does can then be run and checked without a screen.
#pragma once

#include "WexEnergyTypes.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Ids are never reused, so an id kept after its node was deleted finds
// nothing instead of another node.
using TWexNodeId = uint32_t;
inline constexpr TWexNodeId NoNode = 0;

class TWexTreeModel;
// Told after the tree changed; the tree is complete again by then.
using TWexTreeChangeEvent = TWexEvent<TWexTreeModel&>;

// What a node shows and carries. Data is the caller's object, not owned.
struct TWexTreeItem {
    QString Text;
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    const void* Data = nullptr;
    bool Expanded = false;
    bool operator==(const TWexTreeItem&) const = default;
};

class TWexTreeModel {
public:
    // Every change of nodes, properties, selection or expansion counts one
    // revision; a property written with the value it has changes nothing. The
    // widget redraws when the revision moved and no update is open.
    uint64_t Revision() const { return m_revision; }
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }

    // The widget's way of hearing about those redraws: every handler is told
    // once an operation that moved the revision has finished (never halfway,
    // with a node known but not yet among its parent's children), and an
    // update tells them only at its end. A handler is registered once.
    bool AddChangeEventHandler(const TWexTreeChangeEvent& handler);
    bool RemoveChangeEventHandler(const TWexTreeChangeEvent& handler);

    void Clear();
    // Adds a node as the last child of parent (NoNode: a top-level node).
    // NoNode when the parent does not exist.
    TWexNodeId Add(TWexNodeId parent, const QString& text);
    // Adds a node just before sibling, under the same parent.
    TWexNodeId Insert(TWexNodeId sibling, const QString& text);
    // Deletes the node and everything below it; a selection in it moves to
    // the next sibling, else the previous one, else the parent.
    bool Delete(TWexNodeId node);

    bool Exists(TWexNodeId node) const { return m_nodes.contains(node); }
    int32_t Count() const { return static_cast<int32_t>(m_nodes.size()); }
    TWexNodeId Parent(TWexNodeId node) const;
    // 0 for a top-level node, -1 for none.
    int32_t Level(TWexNodeId node) const;
    // The children of node in order (NoNode: the top-level nodes).
    const std::vector<TWexNodeId>& Children(TWexNodeId node) const;
    bool HasChildren(TWexNodeId node) const { return !Children(node).empty(); }

    // Tree order: a node, then its children and their nodes, then its next
    // sibling; every node counts, shown or not.
    TWexNodeId First() const;
    TWexNodeId Next(TWexNodeId node) const;
    // Position in tree order from 0, -1 for none; and the node at a position.
    int32_t AbsoluteIndex(TWexNodeId node) const;
    TWexNodeId AtAbsoluteIndex(int32_t index) const;

    // The node's properties; nullptr for none.
    const TWexTreeItem* Item(TWexNodeId node) const;
    bool SetText(TWexNodeId node, const QString& text);
    bool SetImageIndex(TWexNodeId node, int32_t index);
    bool SetSelectedIndex(TWexNodeId node, int32_t index);
    bool SetData(TWexNodeId node, const void* data);

    TWexNodeId Selected() const { return m_selected; }
    bool IsSelected(TWexNodeId node) const { return node != NoNode && node == m_selected; }
    // Selecting a node that does not exist clears the selection; selecting
    // one expands its collapsed parents, so that it shows.
    void Select(TWexNodeId node);
    void Deselect(TWexNodeId node);

    bool SetExpanded(TWexNodeId node, bool expanded);
    // Every node with children expanded.
    void FullExpand();

    // The control's tag (the tree keeps a dragged node's position there) and
    // whether a drag the tree started is under way.
    int32_t Tag = 0;
    void BeginDrag() { m_dragging = true; }
    void EndDrag() { m_dragging = false; }
    bool Dragging() const { return m_dragging; }

private:
    // Holds an update open for one operation, so that its handlers hear of
    // it when it is done.
    class TChangeScope {
    public:
        explicit TChangeScope(TWexTreeModel& tree) : m_tree(tree) { m_tree.BeginUpdate(); }
        ~TChangeScope() { m_tree.EndUpdate(); }
        TChangeScope(const TChangeScope&) = delete;
        TChangeScope& operator=(const TChangeScope&) = delete;

    private:
        TWexTreeModel& m_tree;
    };

    struct Node {
        TWexNodeId Parent = NoNode;
        std::vector<TWexNodeId> Children;
        TWexTreeItem Item;
    };
    Node* Find(TWexNodeId node);
    const Node* Find(TWexNodeId node) const;
    std::vector<TWexNodeId>& SiblingsOf(TWexNodeId parent);
    TWexNodeId NewNode(TWexNodeId parent, const QString& text);
    void Changed() { ++m_revision; }
    template <typename T>
    bool Write(TWexNodeId node, T TWexTreeItem::*member, const T& value);

    std::unordered_map<TWexNodeId, Node> m_nodes;
    std::vector<TWexNodeId> m_topLevel;
    TWexNodeId m_nextId = 1;
    TWexNodeId m_selected = NoNode;
    uint64_t m_revision = 0;
    uint64_t m_toldRevision = 0; // the revision the handlers last heard of
    std::vector<TWexTreeChangeEvent> m_lstChangeEventHandlers;
    int32_t m_updateCount = 0;
    bool m_dragging = false;
};
