// The category tree over the plain tree model: building, the child cursor,
// changes, and dragging a child among its siblings.
#include "WexTreeView.h"

#include <algorithm>

namespace {

// The position of node in nodes, -1 when it is not there.
int32_t IndexOf(const std::vector<TWexNodeId>& nodes, TWexNodeId node)
{
    const auto it = std::find(nodes.begin(), nodes.end(), node);
    return it == nodes.end() ? -1 : static_cast<int32_t>(it - nodes.begin());
}

// Writes a record onto a node; the model skips values the node already has.
void WriteNode(TWexTreeModel& tree, const TWexTreeNode& source, TWexNodeId node)
{
    tree.SetData(node, source.Data);
    tree.SetImageIndex(node, source.ImageIndex);
    // A record that is not selected clears the selection only when this very node holds it.
    if (source.Selected)
        tree.Select(node);
    else
        tree.Deselect(node);
    tree.SetSelectedIndex(node, source.SelectedIndex);
    tree.SetText(node, source.Title);
}

} // namespace

TWexNodeId TWexTreeView::Root() const
{
    return m_tvwTree ? m_tvwTree->First() : NoNode;
}

// Without a tree or a title the view stays Uninitialized and the nodes of a given tree are not
// touched. Otherwise the old content is replaced within one update, so handlers hear of the
// finished tree only.
void TWexTreeView::Create(bool& Success, TWexTreeModel* tree, const TWexTreeViewSettings& settings)
{
    Success = false;
    m_bcsClassState = Uninitialized;
    m_tvwTree = tree;
    m_nodCategories.clear();
    m_nodCurrentChild = NoNode;
    m_nodLastAddedChild = NoNode;
    if (!tree || settings.Title.isEmpty())
        return;

    // AddChild with an explicit parent refuses only Uninitialized, so this state lets the
    // categories be added before the view is complete.
    m_bcsClassState = Initializing;
    tree->BeginUpdate();
    tree->Clear();
    // A position kept from the old nodes would name some other node now.
    tree->Tag = 0;
    tree->EndDrag();
    const TWexNodeId root = tree->Add(NoNode, settings.Title);
    tree->SetImageIndex(root, settings.ImageIndex);
    tree->SetSelectedIndex(root, settings.SelectedIndex);
    tree->Select(root);
    bool added = true;
    for (const TWexTreeCategory& category : settings.Categories) {
        const TWexTreeNode node{.Category = -1,
                                .Data = nullptr,
                                .ImageIndex = category.ImageIndex,
                                .Selected = false,
                                .SelectedIndex = category.SelectedIndex,
                                .Title = category.Title};
        // A category's number is its position in this list, so the ids must go in in the order of
        // the settings. A category with an empty title fails and ends the loop.
        m_nodCategories.push_back(AddChild(added, node, root));
        if (!added)
            break;
    }
    tree->SetExpanded(root, true);
    tree->EndUpdate();
    // After a failure the nodes added so far stay in the tree, but the state makes AddChild refuse
    // further ones.
    m_bcsClassState = added ? Initialized : Uninitialized;
    Success = added;
}

// Category is an index into m_nodCategories: with three categories 0 to 2 are accepted, while -1
// and 3 fail.
TWexNodeId TWexTreeView::AddChild(bool& Success, const TWexTreeNode& child)
{
    Success = false;
    if (!Ready() || child.Category < 0 || child.Category >= static_cast<int32_t>(m_nodCategories.size()))
        return NoNode;
    return AddChild(Success, child, m_nodCategories[static_cast<size_t>(child.Category)]);
}

// The parent may be any existing node, and the record's Category is not read. Create uses this for
// the categories too, so the last category counts as the last added child until another node is
// added.
TWexNodeId TWexTreeView::AddChild(bool& Success, const TWexTreeNode& child, TWexNodeId parent)
{
    Success = false;
    if (m_bcsClassState == Uninitialized || !m_tvwTree || child.Title.isEmpty() || !m_tvwTree->Exists(parent))
        return NoNode;
    const TWexNodeId node = m_tvwTree->Add(parent, child.Title);
    WriteNode(*m_tvwTree, child, node);
    m_nodLastAddedChild = node;
    Success = true;
    return node;
}

// The new node becomes the last added one itself, so repeated calls go one level deeper each time.
// It fails once that node was deleted or moved by a drop, as the id is then cleared.
TWexNodeId TWexTreeView::AddChildBeneathLastAdded(bool& Success, const TWexTreeNode& child)
{
    Success = false;
    if (!Ready())
        return NoNode;
    return AddChild(Success, child, m_nodLastAddedChild);
}

void TWexTreeView::Clear(bool& Success, TWexTreeNode& node)
{
    node = TWexTreeNode{};
    Success = true;
}

void TWexTreeView::Clear(bool& Success, TWexTreeViewSettings& settings)
{
    settings = TWexTreeViewSettings{};
    Success = true;
}

void TWexTreeView::Clone(bool& Success, const TWexTreeNode& source, TWexTreeNode& destination)
{
    destination = source;
    Success = true;
}

void TWexTreeView::Clone(bool& Success, const TWexTreeCategory& source, TWexTreeCategory& destination)
{
    destination = source;
    Success = true;
}

void TWexTreeView::Clone(bool& Success, const TWexTreeViewSettings& source, TWexTreeViewSettings& destination)
{
    destination = source;
    Success = true;
}

// The record's Category is not applied: the node keeps its place. UpdateCurrent is the way to
// change category.
void TWexTreeView::Clone(bool& Success, const TWexTreeNode& source, TWexNodeId destination)
{
    Success = Ready() && m_tvwTree->Exists(destination);
    if (Success)
        WriteNode(*m_tvwTree, source, destination);
}

// Data and the selection of the node stay as they are.
void TWexTreeView::Clone(bool& Success, const TWexTreeCategory& source, TWexNodeId destination)
{
    Success = Ready() && m_tvwTree->Exists(destination);
    if (!Success)
        return;
    m_tvwTree->SetImageIndex(destination, source.ImageIndex);
    m_tvwTree->SetSelectedIndex(destination, source.SelectedIndex);
    m_tvwTree->SetText(destination, source.Title);
}

// On failure the destination keeps its old content. A child gets the number of its category, a
// category node its own number, and the root -1.
void TWexTreeView::Clone(bool& Success, TWexNodeId source, TWexTreeNode& destination) const
{
    const TWexTreeItem* item = Ready() ? m_tvwTree->Item(source) : nullptr;
    Success = item != nullptr;
    if (!Success)
        return;
    bool found = false;
    destination = TWexTreeNode{.Category = GetCategory(found, source, false),
                               .Data = item->Data,
                               .ImageIndex = item->ImageIndex,
                               .Selected = m_tvwTree->IsSelected(source),
                               .SelectedIndex = item->SelectedIndex,
                               .Title = item->Text};
}

// The root is kept open, while categories may collapse. AllowCollapse is written only on success,
// so the caller must set it beforehand.
void TWexTreeView::Collapsing(bool& Success, const TWexTreeModel* sender, TWexNodeId node, bool& AllowCollapse) const
{
    Success = IsEventOfTree(sender) && m_tvwTree->Exists(node);
    if (Success)
        AllowCollapse = m_tvwTree->Parent(node) != NoNode;
}

void TWexTreeView::MouseDown(bool& Success, TWexTreeModel* sender, TWexMouseButton button, TWexNodeId node)
{
    // The level test also turns away a missing node, whose level is -1.
    Success = false;
    // Only a child of a category moves; the root and the categories stay.
    if (!IsEventOfTree(sender) || button != TWexMouseButton::Left || m_tvwTree->Level(node) <= 1)
        return;
    // The root is at position 0 and a category at 1 or later, so a child is at 2 or later. That
    // leaves 0 free to mean that no drag is under way, as MayDrop reads it.
    m_tvwTree->Tag = m_tvwTree->AbsoluteIndex(node);
    m_tvwTree->BeginDrag();
    Success = true;
}

// Both nodes must have the same parent. The tag is a position and not an id, so it names the
// dragged node only while the tree order is unchanged since MouseDown. A node over itself is
// accepted here, and DragDrop then leaves it in place.
bool TWexTreeView::MayDrop(const TWexTreeModel* source, TWexNodeId target) const
{
    if (source != m_tvwTree || m_tvwTree->Tag == 0)
        return false;
    const TWexNodeId dragged = m_tvwTree->AtAbsoluteIndex(m_tvwTree->Tag);
    const TWexNodeId parent = m_tvwTree->Parent(target);
    return dragged != NoNode && parent != NoNode && parent == m_tvwTree->Parent(dragged);
}

void TWexTreeView::DragOver(bool& Success, const TWexTreeModel* sender, const TWexTreeModel* source,
                            TWexNodeId target, bool& Accept) const
{
    Success = IsEventOfTree(sender);
    Accept = Success && MayDrop(source, target);
}

void TWexTreeView::DragDrop(bool& Success, TWexTreeModel* sender, const TWexTreeModel* source, TWexNodeId target)
{
    Success = false;
    if (!IsEventOfTree(sender))
        return;
    // The widget drops only where DragOver accepted; the rule is checked here
    // again so that no other caller can move a node into another category.
    const bool allowed = MayDrop(source, target);
    // Read before the tag is reset, since the tag is the only record of the dragged node.
    const TWexNodeId dragged = m_tvwTree->AtAbsoluteIndex(m_tvwTree->Tag);
    // The drag ends whatever comes of the drop, so a refused one leaves no position behind.
    m_tvwTree->Tag = 0;
    m_tvwTree->EndDrag();
    if (!allowed || target == dragged)
        return;

    TWexTreeModel& tree = *m_tvwTree;
    tree.BeginUpdate();
    TWexNodeId moved = NoNode;
    // The model has no move, so a new node is put in place and the old one deleted. With children
    // a, b, c, d, dropping a on c gives b, c, a, d, and dropping d on b gives a, d, b, c.
    if (tree.AbsoluteIndex(dragged) < tree.AbsoluteIndex(target)) {
        // Moving down: the node goes behind the target.
        const TWexNodeId behind = tree.Next(target);
        // Behind the last child of a category comes another category or nothing, so there is no
        // sibling to insert before and the node is added at the end.
        if (behind == NoNode || tree.Level(behind) != tree.Level(dragged))
            moved = tree.Add(tree.Parent(dragged), QString());
        else
            moved = tree.Insert(behind, QString());
    } else {
        moved = tree.Insert(target, QString());
    }
    const TWexTreeItem item = *tree.Item(dragged);
    tree.SetText(moved, item.Text);
    tree.SetImageIndex(moved, item.ImageIndex);
    tree.SetSelectedIndex(moved, item.SelectedIndex);
    tree.SetData(moved, item.Data);
    tree.SetExpanded(moved, item.Expanded);
    // Selected before the old node goes; otherwise Delete would pass a selection on the dragged
    // node to a neighbour.
    tree.Select(moved);
    tree.Delete(dragged);
    // The moved node has a new id, so a cursor on the old one is dropped and iteration has to
    // start again with GetFirst or FindFirst.
    if (m_nodCurrentChild == dragged)
        m_nodCurrentChild = NoNode;
    if (m_nodLastAddedChild == dragged)
        m_nodLastAddedChild = NoNode;
    tree.EndUpdate();
    Success = true;
}

// The cursor is cleared, so GetNext fails afterwards; a loop that deletes must start over with
// GetFirst.
void TWexTreeView::DeleteCurrent(bool& Success)
{
    Success = Ready() && m_tvwTree->Delete(m_nodCurrentChild);
    if (!Success)
        return;
    if (m_nodLastAddedChild == m_nodCurrentChild)
        m_nodLastAddedChild = NoNode;
    m_nodCurrentChild = NoNode;
}

// Only nodes directly beneath a category count, not those added deeper.
bool TWexTreeView::IsChild(TWexNodeId node) const
{
    const TWexNodeId parent = m_tvwTree->Parent(node);
    return parent != NoNode && IndexOf(m_nodCategories, parent) >= 0;
}

// Categories and deeper nodes are passed over: with A (a1), an empty B and C (c1), the step from
// a1 goes over B and C to c1.
TWexNodeId TWexTreeView::NextChild(TWexNodeId node) const
{
    TWexNodeId next = m_tvwTree->Next(node);
    while (next != NoNode && !IsChild(next))
        next = m_tvwTree->Next(next);
    return next;
}

TWexTreeNode TWexTreeView::CursorNode(bool& Success, TWexNodeId node)
{
    m_nodCurrentChild = node;
    TWexTreeNode result;
    Clone(Success, node, result);
    return result;
}

// The cursor stays on the match, so that UpdateCurrent or DeleteCurrent can act on it. When
// nothing matches, the last GetNext has set Success to false and cleared the cursor.
TWexTreeNode TWexTreeView::FindFirst(bool& Success, const void* data)
{
    for (TWexTreeNode node = GetFirst(Success); Success; node = GetNext(Success))
        if (node.Data == data)
            return node;
    return TWexTreeNode{};
}

// Success says only that the node exists. The root gives -1 with Success true, and so does a
// category when MustBeChild is set.
int32_t TWexTreeView::GetCategory(bool& Success, TWexNodeId node, bool MustBeChild) const
{
    Success = Ready() && m_tvwTree->Exists(node);
    if (!Success)
        return -1;
    const int32_t parentCategory = IndexOf(m_nodCategories, m_tvwTree->Parent(node));
    if (parentCategory >= 0 || MustBeChild)
        return parentCategory;
    return IndexOf(m_nodCategories, node);
}

// Empty categories are skipped; when none has a child the cursor is cleared.
TWexTreeNode TWexTreeView::GetFirst(bool& Success)
{
    Success = false;
    if (!Ready())
        return TWexTreeNode{};
    for (const TWexNodeId category : m_nodCategories)
        if (m_tvwTree->HasChildren(category))
            return CursorNode(Success, m_tvwTree->Children(category).front());
    m_nodCurrentChild = NoNode;
    return TWexTreeNode{};
}

// Past the last child the cursor is cleared, so further calls keep failing until a new GetFirst or
// FindFirst.
TWexTreeNode TWexTreeView::GetNext(bool& Success)
{
    Success = false;
    if (!Ready() || !m_tvwTree->Exists(m_nodCurrentChild))
        return TWexTreeNode{};
    const TWexNodeId next = NextChild(m_nodCurrentChild);
    if (next == NoNode) {
        m_nodCurrentChild = NoNode;
        return TWexTreeNode{};
    }
    return CursorNode(Success, next);
}

// With nothing selected the lookup finds no item, and a blank record comes back with Success
// false.
TWexTreeNode TWexTreeView::Selected(bool& Success) const
{
    TWexTreeNode node;
    Clone(Success, Ready() ? m_tvwTree->Selected() : NoNode, node);
    return Success ? node : TWexTreeNode{};
}

void TWexTreeView::UpdateCurrent(bool& Success, const TWexTreeNode& Changes)
{
    Success = false;
    if (!Ready() || !m_tvwTree->Exists(m_nodCurrentChild))
        return;
    bool found = false;
    // In the same category the node is rewritten in place and keeps its id and its position among
    // its siblings.
    if (Changes.Category == GetCategory(found, m_nodCurrentChild, true)) {
        WriteNode(*m_tvwTree, Changes, m_nodCurrentChild);
        Success = true;
        return;
    }
    // Checked before the node goes, so a change that cannot be added loses nothing.
    if (Changes.Category < 0 || Changes.Category >= static_cast<int32_t>(m_nodCategories.size()) ||
        Changes.Title.isEmpty())
        return;
    // Another category means a new node at its end, with a new id that the cursor takes over.
    // Delete first moves a selection on the old node to a neighbour, and AddChild brings it back
    // only if Changes.Selected is set. The update hides this step from the handlers.
    m_tvwTree->BeginUpdate();
    m_tvwTree->Delete(m_nodCurrentChild);
    m_nodCurrentChild = AddChild(Success, Changes);
    m_tvwTree->EndUpdate();
}

// Categories in Changes are ignored. Each setter that changes something tells the handlers by
// itself, so a caller that wants one redraw must hold an update open.
void TWexTreeView::UpdateRoot(bool& Success, const TWexTreeViewSettings& Changes)
{
    const TWexNodeId root = Root();
    Success = Ready() && root != NoNode;
    if (!Success)
        return;
    m_tvwTree->SetImageIndex(root, Changes.ImageIndex);
    m_tvwTree->SetSelectedIndex(root, Changes.SelectedIndex);
    m_tvwTree->SetText(root, Changes.Title);
}
