// The plain tree behind the systems tree: nodes, order, selection, expansion.
#include "WexTreeModel.h"

#include <algorithm>
#include <iterator>

namespace {
// Lets Children return a reference even for an id that finds nothing.
const std::vector<TWexNodeId> NoChildren;
}

// Nested updates collapse into one round of calls: with a caller's BeginUpdate open, Add's own
// scope raises the count to 2, its end brings it to 1 and returns, and only the caller's end
// reaches 0 and tells the handlers, however many nodes were added.
void TWexTreeModel::EndUpdate()
{
    if (m_updateCount > 0)
        --m_updateCount;
    if (m_updateCount > 0 || m_toldRevision == m_revision)
        return;
    // Noted before the handlers run, so a handler that opens and closes an update without changing
    // the tree finds the two revisions equal and does not start another round.
    m_toldRevision = m_revision;
    // Handlers registered during the walk are not called; the count is taken first.
    const std::size_t count = m_lstChangeEventHandlers.size();
    // The size is tested on each pass as well, because a handler may remove registrations and
    // shrink the list.
    for (std::size_t i = 0; i < count && i < m_lstChangeEventHandlers.size(); ++i) {
        // A copy, since the handler may add or remove registrations, which can move or erase the
        // list entry while it is being called.
        const TWexTreeChangeEvent handler = m_lstChangeEventHandlers[i];
        handler(*this);
    }
}

// A handler that is already registered also gives true; false means that it is not assigned.
bool TWexTreeModel::AddChangeEventHandler(const TWexTreeChangeEvent& handler)
{
    if (!handler.Assigned())
        return false;
    if (std::find(m_lstChangeEventHandlers.begin(), m_lstChangeEventHandlers.end(), handler) ==
        m_lstChangeEventHandlers.end())
        m_lstChangeEventHandlers.push_back(handler);
    return true;
}

bool TWexTreeModel::RemoveChangeEventHandler(const TWexTreeChangeEvent& handler)
{
    const auto it = std::find(m_lstChangeEventHandlers.begin(), m_lstChangeEventHandlers.end(), handler);
    if (it == m_lstChangeEventHandlers.end())
        return false;
    m_lstChangeEventHandlers.erase(it);
    return true;
}

TWexTreeModel::Node* TWexTreeModel::Find(TWexNodeId node)
{
    const auto it = m_nodes.find(node);
    return it == m_nodes.end() ? nullptr : &it->second;
}

const TWexTreeModel::Node* TWexTreeModel::Find(TWexNodeId node) const
{
    const auto it = m_nodes.find(node);
    return it == m_nodes.end() ? nullptr : &it->second;
}

// The parent must be NoNode or an existing node, as the result of Find is used without a test;
// callers check that first.
std::vector<TWexNodeId>& TWexTreeModel::SiblingsOf(TWexNodeId parent)
{
    return parent == NoNode ? m_topLevel : Find(parent)->Children;
}

// m_nextId runs on, so ids from before the Clear find nothing among the new nodes. Clearing an
// empty tree moves no revision.
void TWexTreeModel::Clear()
{
    const TChangeScope scope(*this);
    if (m_nodes.empty() && m_selected == NoNode)
        return;
    m_nodes.clear();
    m_topLevel.clear();
    m_selected = NoNode;
    Changed();
}

// The node is known by id here but is in no child list yet; Add and Insert put it there while
// their scope still holds the handlers back.
TWexNodeId TWexTreeModel::NewNode(TWexNodeId parent, const QString& text)
{
    const TWexNodeId id = m_nextId++;
    Node node;
    node.Parent = parent;
    node.Item.Text = text;
    m_nodes.emplace(id, std::move(node));
    Changed();
    return id;
}

TWexNodeId TWexTreeModel::Add(TWexNodeId parent, const QString& text)
{
    if (parent != NoNode && !Exists(parent))
        return NoNode;
    const TChangeScope scope(*this);
    const TWexNodeId id = NewNode(parent, text);
    SiblingsOf(parent).push_back(id);
    return id;
}

TWexNodeId TWexTreeModel::Insert(TWexNodeId sibling, const QString& text)
{
    const Node* next = Find(sibling);
    if (!next)
        return NoNode;
    const TChangeScope scope(*this);
    const TWexNodeId parent = next->Parent;
    const TWexNodeId id = NewNode(parent, text);
    std::vector<TWexNodeId>& siblings = SiblingsOf(parent);
    siblings.insert(std::find(siblings.begin(), siblings.end(), sibling), id);
    return id;
}

bool TWexTreeModel::Delete(TWexNodeId node)
{
    Node* n = Find(node);
    if (!n)
        return false;
    const TChangeScope scope(*this);
    // Children first, so each erase below leaves no orphan behind.
    const std::vector<TWexNodeId> children = n->Children;
    // The loop runs over a copy because each inner Delete erases the child from this node's own
    // list.
    for (const TWexNodeId child : children)
        Delete(child);
    const TWexNodeId parent = Find(node)->Parent;
    std::vector<TWexNodeId>& siblings = SiblingsOf(parent);
    // The erase returns the position of the next sibling, which the selection needs below.
    const auto at = siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    m_nodes.erase(node);
    // As a tree control does: the selection moves to the next sibling, else
    // the previous one, else the parent, so what is shown always belongs to
    // a node that is still there.
    if (m_selected == node) {
        // With siblings A, B and C and B selected, deleting B selects C, deleting C then selects
        // A, and deleting A selects the parent. A selection deeper down climbs the same way
        // through the inner calls.
        if (at != siblings.end())
            m_selected = *at;
        else if (at != siblings.begin())
            m_selected = *std::prev(at);
        else
            m_selected = parent;
    }
    Changed();
    return true;
}

TWexNodeId TWexTreeModel::Parent(TWexNodeId node) const
{
    const Node* n = Find(node);
    return n ? n->Parent : NoNode;
}

int32_t TWexTreeModel::Level(TWexNodeId node) const
{
    if (!Exists(node))
        return -1;
    int32_t level = 0;
    for (TWexNodeId p = Parent(node); p != NoNode; p = Parent(p))
        ++level;
    return level;
}

const std::vector<TWexNodeId>& TWexTreeModel::Children(TWexNodeId node) const
{
    if (node == NoNode)
        return m_topLevel;
    const Node* n = Find(node);
    return n ? n->Children : NoChildren;
}

TWexNodeId TWexTreeModel::First() const
{
    return m_topLevel.empty() ? NoNode : m_topLevel.front();
}

// For a root with categories A (a1, a2) and B the order is root, A, a1, a2, B. From a2 the walk
// climbs to A and finds B behind it; from B it climbs past the root and ends with NoNode.
TWexNodeId TWexTreeModel::Next(TWexNodeId node) const
{
    const Node* n = Find(node);
    if (!n)
        return NoNode;
    if (!n->Children.empty())
        return n->Children.front();
    // Up until a node with a following sibling.
    for (TWexNodeId current = node; current != NoNode; current = Parent(current)) {
        // For a top-level node the parent is NoNode, whose children are the top-level list, so the
        // same step works there.
        const std::vector<TWexNodeId>& siblings = Children(Parent(current));
        const auto it = std::find(siblings.begin(), siblings.end(), current);
        if (it + 1 != siblings.end())
            return *(it + 1);
    }
    return NoNode;
}

int32_t TWexTreeModel::AbsoluteIndex(TWexNodeId node) const
{
    if (!Exists(node))
        return -1;
    int32_t index = 0;
    for (TWexNodeId n = First(); n != node; n = Next(n))
        ++index;
    return index;
}

// An index past the last node runs out of the walk and gives NoNode.
TWexNodeId TWexTreeModel::AtAbsoluteIndex(int32_t index) const
{
    if (index < 0)
        return NoNode;
    TWexNodeId n = First();
    for (; n != NoNode && index > 0; --index)
        n = Next(n);
    return n;
}

const TWexTreeItem* TWexTreeModel::Item(TWexNodeId node) const
{
    const Node* n = Find(node);
    return n ? &n->Item : nullptr;
}

// The result tells whether the node exists, not whether the value changed.
template <typename T>
bool TWexTreeModel::Write(TWexNodeId node, T TWexTreeItem::*member, const T& value)
{
    Node* n = Find(node);
    if (!n)
        return false;
    if (!(n->Item.*member == value)) {
        const TChangeScope scope(*this);
        n->Item.*member = value;
        Changed();
    }
    return true;
}

bool TWexTreeModel::SetText(TWexNodeId node, const QString& text)
{
    return Write(node, &TWexTreeItem::Text, text);
}

bool TWexTreeModel::SetImageIndex(TWexNodeId node, int32_t index)
{
    return Write(node, &TWexTreeItem::ImageIndex, index);
}

bool TWexTreeModel::SetSelectedIndex(TWexNodeId node, int32_t index)
{
    return Write(node, &TWexTreeItem::SelectedIndex, index);
}

bool TWexTreeModel::SetData(TWexNodeId node, const void* data)
{
    return Write(node, &TWexTreeItem::Data, data);
}

bool TWexTreeModel::SetExpanded(TWexNodeId node, bool expanded)
{
    return Write(node, &TWexTreeItem::Expanded, expanded);
}

void TWexTreeModel::Select(TWexNodeId node)
{
    // Selecting the node that is already selected does nothing, so it does not reopen parents
    // collapsed since.
    const TWexNodeId selected = Exists(node) ? node : NoNode;
    if (selected != m_selected) {
        const TChangeScope scope(*this);
        m_selected = selected;
        Changed();
        // As the tree control does, a selected node never hides inside a collapsed parent.
        for (TWexNodeId p = Parent(selected); p != NoNode; p = Parent(p))
            SetExpanded(p, true);
    }
}

// Another node's selection is left alone.
void TWexTreeModel::Deselect(TWexNodeId node)
{
    if (IsSelected(node))
        Select(NoNode);
}

void TWexTreeModel::FullExpand()
{
    // The scope also keeps handlers from changing m_nodes while the loop walks it; SetExpanded
    // itself adds and removes no nodes.
    const TChangeScope scope(*this);
    for (auto& [id, node] : m_nodes)
        if (!node.Children.empty())
            SetExpanded(id, true);
}
