// The category tree over the plain tree model: building, the child cursor,
// changes written only where they differ, and the drag rules with what a drop
// does to the order of the children.
#include "WexTreeView.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

// gtest finds this overload by argument-dependent lookup, so it must stand in QString's own global
// namespace; inside the unnamed namespace below, failed comparisons would not print the text. It
// is inline because another test source defines the same function, and two plain definitions would
// clash when linked together.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Three categories; "A" holds a1..a3, "B" holds b1 and b2, "C" none.
class TreeViewTest : public ::testing::Test {
protected:
    // Also called by a test itself to start over between its cases. It therefore assigns fresh
    // settings before adding categories, otherwise a second run would hold six of them, and it
    // relies on Create clearing the tree. The ids in a and b are replaced on each run.
    void SetUp() override
    {
        settings = TWexTreeViewSettings{};
        settings.Title = QStringLiteral("Plant");
        settings.ImageIndex = 0;
        settings.SelectedIndex = 0;
        for (const char* title : {"A", "B", "C"})
            settings.Categories.push_back({1, 1, QString::fromLatin1(title)});
        bool ok = false;
        view.Create(ok, &tree, settings);
        ASSERT_TRUE(ok);
        // The entries of data give the nodes their identity: data[0] to data[2] belong to a1..a3,
        // data[3] and data[4] to b1 and b2. Tests look a node up by these addresses.
        for (int i = 0; i < 3; ++i)
            a[i] = Add(0, QStringLiteral("a%1").arg(i + 1), &data[i]);
        for (int i = 0; i < 2; ++i)
            b[i] = Add(1, QStringLiteral("b%1").arg(i + 1), &data[3 + i]);
    }

    // Adds a child that must succeed. The two 4s are the image indexes, which the drop test
    // expects to find again on the moved node.
    TWexNodeId Add(int category, const QString& title, const void* d)
    {
        bool ok = false;
        const TWexNodeId node = view.AddChild(ok, TWexTreeNode{category, d, 4, false, 4, title});
        EXPECT_TRUE(ok) << title.toStdString();
        return node;
    }

    // The texts of a category's children in order.
    QStringList Titles(int category) const
    {
        // Reads the children from the tree on each call and not from a and b, whose ids go stale
        // once a drop or a change of category has replaced a node.
        QStringList titles;
        for (const TWexNodeId n : tree.Children(view.CategoryNodes()[static_cast<size_t>(category)]))
            titles << tree.Item(n)->Text;
        return titles;
    }

    // The texts the cursor walks over.
    QStringList Walk()
    {
        QStringList titles;
        bool ok = false;
        // ok is both the result of the cursor calls and the loop condition: GetFirst sets it
        // before the first test, and the first GetNext that finds no further child ends the walk.
        for (TWexTreeNode n = view.GetFirst(ok); ok; n = view.GetNext(ok))
            titles << n.Title;
        return titles;
    }

    // A drag of node as the widget runs it: press, then drop on target.
    bool Drag(TWexNodeId node, TWexNodeId target)
    {
        // DragOver is left out on purpose of the sequence, so the drop has to apply the drag rules
        // by itself. The press is checked with EXPECT because ASSERT cannot be used in a function
        // that returns a value; the result is that of the drop alone.
        bool ok = false;
        view.MouseDown(ok, &tree, TWexMouseButton::Left, node);
        EXPECT_TRUE(ok);
        view.DragDrop(ok, &tree, &tree, target);
        return ok;
    }

    // Finds a node by its text, the first in tree order, for use after a move has given it a new
    // id. Returns NoNode when no node has the text.
    TWexNodeId Find(const QString& text) const
    {
        for (TWexNodeId n = tree.First(); n != NoNode; n = tree.Next(n))
            if (tree.Item(n)->Text == text)
                return n;
        return NoNode;
    }

    // Declared before the view, so it is destroyed after the view that was created on it.
    TWexTreeModel tree;
    TWexTreeView view;
    TWexTreeViewSettings settings;
    // Only the addresses matter; the values are never read.
    std::array<int, 5> data{};
    std::array<TWexNodeId, 3> a{};
    std::array<TWexNodeId, 2> b{};
};

TEST(TreeViewCreate, NeedsATreeAndATitle)
{
    TWexTreeModel tree;
    TWexTreeView view;
    TWexTreeViewSettings settings;
    // Starts as true so that the failing Create must write false itself. Here the tree is given
    // and the title is missing; the next call has the title and no tree.
    bool ok = true;
    view.Create(ok, &tree, settings);
    EXPECT_FALSE(ok);
    EXPECT_EQ(view.ClassState(), Uninitialized);
    settings.Title = QStringLiteral("Plant");
    view.Create(ok, nullptr, settings);
    EXPECT_FALSE(ok);
    // An uninitialised view adds nothing, not even under a given parent.
    view.AddChild(ok, TWexTreeNode{0, nullptr, 4, false, 4, QStringLiteral("x")}, NoNode);
    EXPECT_FALSE(ok);

    // A category without a title cannot be added: the view stays unusable.
    settings.Categories = {{1, 1, QStringLiteral("A")}, {2, 2, QString()}};
    // The first category is valid and the second is not, so the failure comes after part of the
    // work could be done. The state must still be Uninitialized, and the cursor call below must
    // fail as well.
    view.Create(ok, &tree, settings);
    EXPECT_FALSE(ok);
    EXPECT_EQ(view.ClassState(), Uninitialized);
    view.GetFirst(ok);
    EXPECT_FALSE(ok);
}

TEST_F(TreeViewTest, CreateBuildsRootAndCategoriesOnAClearedTree)
{
    const TWexNodeId root = view.Root();
    EXPECT_EQ(tree.Item(root)->Text, "Plant");
    EXPECT_EQ(tree.Selected(), root);
    EXPECT_TRUE(tree.Item(root)->Expanded);
    ASSERT_EQ(view.CategoryNodes().size(), 3u);
    // The view's list and the root's children must agree in order, since a category number is an
    // index into that list.
    EXPECT_EQ(tree.Children(root), view.CategoryNodes());
    EXPECT_FALSE(tree.Item(view.CategoryNodes()[0])->Expanded); // one level only

    // A second Create starts again from nothing.
    settings.Title = QStringLiteral("Other");
    settings.Categories.resize(1);
    bool ok = false;
    view.Create(ok, &tree, settings);
    ASSERT_TRUE(ok);
    // The root and the one category left after the resize; the nine nodes of SetUp are gone.
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_FALSE(tree.Exists(a[0]));
    EXPECT_EQ(view.CurrentChild(), NoNode);
}

TEST_F(TreeViewTest, AddChildNeedsAKnownCategoryAndATitle)
{
    bool ok = true;
    // Category numbers run from 0 to 2 here, so these are the values just outside either end.
    for (const int category : {-1, 3}) {
        view.AddChild(ok, TWexTreeNode{category, nullptr, 4, false, 4, QStringLiteral("x")});
        EXPECT_FALSE(ok) << category;
    }
    view.AddChild(ok, TWexTreeNode{2, nullptr, 4, false, 4, QString()});
    EXPECT_FALSE(ok);
    // One root, three categories and the five children of SetUp: the refused calls left no node
    // behind.
    EXPECT_EQ(tree.Count(), 1 + 3 + 5);

    const TWexNodeId c = Add(2, QStringLiteral("c1"), nullptr);
    EXPECT_EQ(view.LastAddedChild(), c);
    // Category -1 is no obstacle here, because the parent is the last added child and not a
    // category.
    const TWexNodeId below = view.AddChildBeneathLastAdded(ok, TWexTreeNode{-1, nullptr, 5, false, 5,
                                                                            QStringLiteral("detail")});
    ASSERT_TRUE(ok);
    EXPECT_EQ(tree.Parent(below), c);
    // The root is level 0, a category 1, its child 2, so a node beneath that child is on level 3.
    EXPECT_EQ(tree.Level(below), 3);
}

TEST_F(TreeViewTest, CursorWalksTheChildrenOfCategoriesInTreeOrder)
{
    // A node below a child is not a child of a category: the walk skips it.
    bool ok = false;
    // The explicit parent a[1] decides where the node goes, so the category number -1 is not used
    // to find a place.
    view.AddChild(ok, TWexTreeNode{-1, nullptr, 5, false, 5, QStringLiteral("detail")}, a[1]);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Walk(), QStringList({"a1", "a2", "a3", "b1", "b2"}));
    EXPECT_EQ(view.CurrentChild(), NoNode); // the walk ran off the end

    const TWexTreeNode found = view.FindFirst(ok, &data[3]);
    ASSERT_TRUE(ok);
    EXPECT_EQ(found.Title, "b1");
    EXPECT_EQ(found.Category, 1);
    EXPECT_EQ(view.CurrentChild(), b[0]);
    // The address of ok serves as a pointer that no node carries, so the search must fail.
    view.FindFirst(ok, &ok);
    EXPECT_FALSE(ok);

    // Categories without children are passed over by GetFirst.
    view.FindFirst(ok, &data[0]);
    for (int i = 0; i < 3; ++i) {
        // Deleting clears the cursor, so each child has to be found again before DeleteCurrent.
        // After three rounds category A is empty and the first child is b1.
        view.FindFirst(ok, &data[static_cast<size_t>(i)]);
        view.DeleteCurrent(ok);
        ASSERT_TRUE(ok);
    }
    EXPECT_EQ(view.GetFirst(ok).Title, "b1");
}

TEST_F(TreeViewTest, CategoryOfRootCategoryAndChild)
{
    bool ok = false;
    const struct {
        TWexNodeId node;
        bool mustBeChild;
        int32_t category;
    } cases[] = {
        {view.Root(), false, -1},
        {view.CategoryNodes()[1], false, 1},
        {view.CategoryNodes()[1], true, -1},
        {b[1], true, 1},
        {b[1], false, 1},
    };
    for (const auto& c : cases) {
        // A result of -1 with ok true means that the node exists but does not count as part of a
        // category: the root, or a category node when a child is demanded. An unknown id, as
        // below, is told by ok false instead.
        EXPECT_EQ(view.GetCategory(ok, c.node, c.mustBeChild), c.category);
        EXPECT_TRUE(ok);
    }
    view.GetCategory(ok, 9999, false);
    EXPECT_FALSE(ok);

    // Selected reports the category of what is selected, -1 for the root.
    EXPECT_EQ(view.Selected(ok).Category, -1);
    tree.Select(view.CategoryNodes()[2]);
    EXPECT_EQ(view.Selected(ok).Category, 2);
    EXPECT_EQ(view.Selected(ok).Data, nullptr);
    // No selection is a failure, whereas the selected root above is a valid answer with category
    // -1.
    tree.Select(NoNode);
    view.Selected(ok);
    EXPECT_FALSE(ok);
}

TEST_F(TreeViewTest, UpdateCurrentWritesOnlyWhatDiffers)
{
    bool ok = false;
    TWexTreeNode node = view.FindFirst(ok, &data[1]);
    ASSERT_TRUE(ok);
    // The revision grows when the tree changes, so an equal value after the update proves that
    // nothing was written. The later check asks only for a greater value, because the new title
    // and the selection may count separately.
    const uint64_t before = tree.Revision();
    view.UpdateCurrent(ok, node);
    ASSERT_TRUE(ok);
    EXPECT_EQ(tree.Revision(), before);

    // node is a copy; these edits reach the tree only through UpdateCurrent, which writes to the
    // node under the cursor.
    node.Title = QStringLiteral("a2 renamed");
    node.Selected = true;
    view.UpdateCurrent(ok, node);
    ASSERT_TRUE(ok);
    EXPECT_EQ(tree.Item(a[1])->Text, "a2 renamed");
    EXPECT_EQ(tree.Selected(), a[1]);
    EXPECT_GT(tree.Revision(), before);
}

TEST_F(TreeViewTest, UpdateCurrentInAnotherCategoryMovesTheNodeToItsEnd)
{
    bool ok = false;
    TWexTreeNode node = view.FindFirst(ok, &data[0]);
    node.Category = 1;
    // Selecting the node in the same update lets the test learn its new id: the move replaces a[0]
    // by a new node, and both the cursor and the selection must end on it.
    node.Selected = true;
    view.UpdateCurrent(ok, node);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Titles(0), QStringList({"a2", "a3"}));
    EXPECT_EQ(Titles(1), QStringList({"b1", "b2", "a1"}));
    EXPECT_FALSE(tree.Exists(a[0]));
    EXPECT_EQ(view.CurrentChild(), tree.Selected());

    // A category that does not exist loses nothing.
    node = view.FindFirst(ok, &data[1]);
    node.Category = 7;
    // The node may be removed from its old place only once the new category is known to exist.
    // With category 7 the call fails and a2 is still where it was.
    view.UpdateCurrent(ok, node);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Titles(0), QStringList({"a2", "a3"}));
}

TEST_F(TreeViewTest, DeleteCurrentClearsCursorAndLastAdded)
{
    bool ok = false;
    view.FindFirst(ok, &data[4]);
    // b2 was added last in SetUp, so it is the current child and the last added one at once, and a
    // single deletion has to clear both.
    ASSERT_EQ(view.LastAddedChild(), b[1]);
    view.DeleteCurrent(ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(tree.Exists(b[1]));
    EXPECT_EQ(view.CurrentChild(), NoNode);
    EXPECT_EQ(view.LastAddedChild(), NoNode);
    view.DeleteCurrent(ok);
    EXPECT_FALSE(ok);
    // Category 1 exists, but the call does not fall back to it: without a last added child there
    // is no parent, and the call fails.
    view.AddChildBeneathLastAdded(ok, TWexTreeNode{1, nullptr, 4, false, 4, QStringLiteral("x")});
    EXPECT_FALSE(ok);
}

TEST_F(TreeViewTest, UpdateRootAndCollapsing)
{
    bool ok = false;
    TWexTreeViewSettings changes;
    changes.Title = QStringLiteral("Renamed");
    changes.ImageIndex = 7;
    changes.SelectedIndex = 8;
    view.UpdateRoot(ok, changes);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*tree.Item(view.Root()), (TWexTreeItem{"Renamed", 7, 8, nullptr, true}));

    // The view must write allow in both directions: the root turns true into false, and the
    // category then turns that false back into true.
    bool allow = true;
    view.Collapsing(ok, &tree, view.Root(), allow);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(allow);
    view.Collapsing(ok, &tree, view.CategoryNodes()[0], allow);
    EXPECT_TRUE(allow);
    TWexTreeModel other;
    // The sender is a tree the view was not created on, so the event is refused through ok, even
    // though the node id is one of the view's own.
    view.Collapsing(ok, &other, view.CategoryNodes()[0], allow);
    EXPECT_FALSE(ok);
}

TEST_F(TreeViewTest, DragStartsOnlyOnAChildWithTheLeftButton)
{
    TWexTreeModel other;
    const struct {
        const char* name;
        TWexTreeModel* sender;
        TWexMouseButton button;
        TWexNodeId node;
        bool starts;
    } cases[] = {
        {"child, left", &tree, TWexMouseButton::Left, a[2], true},
        {"child, right", &tree, TWexMouseButton::Right, a[2], false},
        {"category", &tree, TWexMouseButton::Left, view.CategoryNodes()[0], false},
        {"root", &tree, TWexMouseButton::Left, view.Root(), false},
        {"nothing", &tree, TWexMouseButton::Left, NoNode, false},
        {"another tree", &other, TWexMouseButton::Left, a[2], false},
    };
    for (const auto& c : cases) {
        // Tag and the drag state live in the tree and outlast a case. Without this reset the drag
        // begun by the first row would still show in the rows that must not start one.
        tree.Tag = 0;
        tree.EndDrag();
        bool ok = !c.starts;
        view.MouseDown(ok, c.sender, c.button, c.node);
        EXPECT_EQ(ok, c.starts) << c.name;
        EXPECT_EQ(tree.Dragging(), c.starts) << c.name;
        // A press stores the absolute index of the pressed node in Tag. For a3 that is 4: root 0,
        // A 1, a1 2, a2 3, a3 4. The value 0 can stand for no drag because it is the index of the
        // root, which cannot be dragged.
        EXPECT_EQ(tree.Tag, c.starts ? tree.AbsoluteIndex(c.node) : 0) << c.name;
    }
}

TEST_F(TreeViewTest, DragOverAcceptsOnlySiblingsOfTheDraggedNode)
{
    bool ok = false;
    // One press serves all rows, so DragOver must leave the drag as it is, whether it accepts or
    // refuses.
    view.MouseDown(ok, &tree, TWexMouseButton::Left, a[0]);
    ASSERT_TRUE(ok);
    TWexTreeModel other;
    const struct {
        const char* name;
        const TWexTreeModel* source;
        TWexNodeId target;
        bool accept;
    } cases[] = {
        {"sibling below", &tree, a[2], true},
        {"itself", &tree, a[0], true},
        {"other category's child", &tree, b[0], false},
        {"own category node", &tree, view.CategoryNodes()[0], false},
        {"other category node", &tree, view.CategoryNodes()[1], false},
        {"root", &tree, view.Root(), false},
        {"nothing", &tree, NoNode, false},
        {"drag from another tree", &other, a[2], false},
        {"drag from nowhere", nullptr, a[2], false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a DragOver that leaves accept unwritten
        // fails the row. A refusal is told through accept alone; ok stays true. The node itself is
        // accepted here, though a drop on it is refused.
        bool accept = !c.accept;
        view.DragOver(ok, &tree, c.source, c.target, accept);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(accept, c.accept) << c.name;
    }
    // Without a drag started by a press (tag 0) nothing is accepted.
    tree.Tag = 0;
    bool accept = true;
    view.DragOver(ok, &tree, &tree, a[2], accept);
    EXPECT_FALSE(accept);
}

TEST_F(TreeViewTest, DropPutsTheNodeInTheTargetsPlace)
{
    // The moved node ends at the index the target had. Moving down it lands behind the target: a1
    // (0) onto a3 (2) gives a2, a3, a1. Moving up it lands before the target: a3 (2) onto a1 (0)
    // gives a3, a1, a2.
    const struct {
        const char* name;
        int from;
        int to;
        QStringList order;
    } cases[] = {
        {"down onto the last", 0, 2, {"a2", "a3", "a1"}},
        {"down onto the middle", 0, 1, {"a2", "a1", "a3"}},
        {"up onto the first", 2, 0, {"a3", "a1", "a2"}},
        {"up onto the middle", 2, 1, {"a1", "a3", "a2"}},
    };
    for (const auto& c : cases) {
        // Each case needs the original order and valid ids, and the drop before has changed both.
        SetUp();
        // Read before the drop, since the old id names nothing afterwards and the text is then the
        // way to find the new node.
        const QString moved = tree.Item(a[static_cast<size_t>(c.from)])->Text;
        EXPECT_TRUE(Drag(a[static_cast<size_t>(c.from)], a[static_cast<size_t>(c.to)])) << c.name;
        EXPECT_EQ(Titles(0), c.order) << c.name;
        EXPECT_EQ(Titles(1), QStringList({"b1", "b2"})) << c.name;
        // The moved node is a new one with every property of the old one, and selected.
        const TWexNodeId node = Find(moved);
        ASSERT_NE(node, NoNode) << c.name;
        EXPECT_NE(node, a[static_cast<size_t>(c.from)]) << c.name;
        EXPECT_FALSE(tree.Exists(a[static_cast<size_t>(c.from)])) << c.name;
        EXPECT_EQ(*tree.Item(node), (TWexTreeItem{moved, 4, 4, &data[static_cast<size_t>(c.from)], false})) << c.name;
        EXPECT_EQ(tree.Selected(), node) << c.name;
        EXPECT_EQ(tree.Tag, 0) << c.name;
        EXPECT_FALSE(tree.Dragging()) << c.name;
    }
}

TEST_F(TreeViewTest, DropOfTheLastChildOfACategoryBeforeTheNextCategory)
{
    // b1 onto b2: nothing follows b2, so b1 goes to the end of its own list.
    EXPECT_TRUE(Drag(b[0], b[1]));
    EXPECT_EQ(Titles(1), QStringList({"b2", "b1"}));
    // a1 onto a3: the node after a3 is category B, on another level.
    EXPECT_TRUE(Drag(a[0], a[2]));
    // The move must not insert a1 before the node that follows a3: Insert makes a sibling of the
    // given node, so a1 would become a child of the root next to category B. It has to be added at
    // the end of category A.
    EXPECT_EQ(Titles(0), QStringList({"a2", "a3", "a1"}));
}

TEST_F(TreeViewTest, RefusedDropsChangeNothing)
{
    TWexTreeModel other;
    const struct {
        const char* name;
        const TWexTreeModel* source;
        TWexNodeId target;
    } cases[] = {
        {"onto itself", &tree, a[1]},
        {"into another category", &tree, b[0]},
        {"onto a category", &tree, view.CategoryNodes()[1]},
        {"onto its own category", &tree, view.CategoryNodes()[0]},
        {"onto the root", &tree, view.Root()},
        {"onto nothing", &tree, NoNode},
        {"from another tree", &other, a[0]},
    };
    for (const auto& c : cases) {
        bool ok = false;
        // Pressed again for each row because a refused drop ends with Tag at 0 too; without a new
        // press the later rows would be refused for that reason and not for their target.
        view.MouseDown(ok, &tree, TWexMouseButton::Left, a[1]);
        ASSERT_TRUE(ok);
        // Taken after the press, so it covers the drop alone. An equal revision also rules out a
        // node that was removed and put back in the same place.
        const uint64_t before = tree.Revision();
        view.DragDrop(ok, &tree, c.source, c.target);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(tree.Revision(), before) << c.name;
        EXPECT_EQ(Titles(0), QStringList({"a1", "a2", "a3"})) << c.name;
        EXPECT_EQ(Titles(1), QStringList({"b1", "b2"})) << c.name;
        EXPECT_EQ(tree.Tag, 0) << c.name;
    }
    // A drop without a press first moves nothing either.
    bool ok = true;
    // a[0] would be a valid target; the drop fails because Tag is 0 after the last row and so
    // names no dragged node.
    view.DragDrop(ok, &tree, &tree, a[0]);
    EXPECT_FALSE(ok);
}

TEST(TreeModel, OrderIndexesAndDeletion)
{
    TWexTreeModel tree;
    const TWexNodeId root = tree.Add(NoNode, QStringLiteral("r"));
    const TWexNodeId x = tree.Add(root, QStringLiteral("x"));
    const TWexNodeId y = tree.Add(root, QStringLiteral("y"));
    const TWexNodeId x1 = tree.Add(x, QStringLiteral("x1"));
    // Insert takes a sibling, not a parent: w goes directly before x under the root. Add with x as
    // its first argument, as for x1, goes below x.
    const TWexNodeId w = tree.Insert(x, QStringLiteral("w"));
    EXPECT_EQ(tree.Add(12345, QStringLiteral("orphan")), NoNode);
    EXPECT_EQ(tree.Insert(12345, QStringLiteral("orphan")), NoNode);
    // r, w, x, x1, y
    const std::array<TWexNodeId, 5> order{root, w, x, x1, y};
    for (int32_t i = 0; i < 5; ++i) {
        // The absolute index counts depth first, not by time of creation: x1 was added after y but
        // has index 3 and y has 4, because x1 belongs to the subtree of x.
        EXPECT_EQ(tree.AbsoluteIndex(order[static_cast<size_t>(i)]), i);
        EXPECT_EQ(tree.AtAbsoluteIndex(i), order[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(tree.AtAbsoluteIndex(5), NoNode);
    EXPECT_EQ(tree.Next(y), NoNode);

    // A selection inside a deleted subtree moves as a tree control moves
    // it: to the next sibling, else the previous one, else the parent.
    tree.Select(x1);
    EXPECT_TRUE(tree.Delete(x));
    EXPECT_FALSE(tree.Exists(x1));
    // y is the next sibling of x, the node that was deleted; the selected x1 went with it and its
    // own position does not count.
    EXPECT_EQ(tree.Selected(), y);
    EXPECT_EQ(tree.Children(root), (std::vector<TWexNodeId>{w, y}));
    EXPECT_TRUE(tree.Delete(y));
    EXPECT_EQ(tree.Selected(), w);
    EXPECT_TRUE(tree.Delete(w));
    EXPECT_EQ(tree.Selected(), root);
    // Ids are not reused: the deleted id stays unknown.
    const TWexNodeId z = tree.Add(root, QStringLiteral("z"));
    EXPECT_NE(z, x);
    EXPECT_NE(z, x1);
    EXPECT_FALSE(tree.SetText(x, QStringLiteral("gone")));
}

// Counts what it is told and checks, each time, that every node is reachable
// in tree order: a handler never sees a node outside its parent's children.
struct TChangeListener {
    // The count is set back to 0 between the parts of a test, while SawHalfDoneTree stays true
    // once set, so one check at the end covers every call.
    int Heard = 0;
    bool SawHalfDoneTree = false;
    void Changed(TWexTreeModel& tree)
    {
        ++Heard;
        int32_t reachable = 0;
        for (TWexNodeId n = tree.First(); n != NoNode; n = tree.Next(n))
            ++reachable;
        SawHalfDoneTree |= reachable != tree.Count();
    }
    // Each call binds the same method to the same object, and the tree treats the results as
    // equal: that is how it recognises a second registration and finds the handler to remove. The
    // event refers to this object, so the listener must be alive whenever the tree may report a
    // change.
    TWexTreeChangeEvent Handler() { return TWexTreeChangeEvent::Bind<&TChangeListener::Changed>(this); }
};

TEST(TreeModel, ChangeHandlersHearOfEachFinishedChangeOnce)
{
    TWexTreeModel tree;
    TChangeListener listener;
    ASSERT_TRUE(tree.AddChangeEventHandler(listener.Handler()));
    ASSERT_TRUE(tree.AddChangeEventHandler(listener.Handler())); // registered once

    const TWexNodeId root = tree.Add(NoNode, QStringLiteral("r"));
    const TWexNodeId x = tree.Add(root, QStringLiteral("x"));
    tree.Add(x, QStringLiteral("x1"));
    tree.Add(x, QStringLiteral("x2"));
    tree.Insert(x, QStringLiteral("w"));
    // Four Adds and one Insert. Had the second registration counted, this would be 10.
    EXPECT_EQ(listener.Heard, 5);

    // Unchanged values and unknown nodes change nothing and tell nothing.
    listener.Heard = 0;
    tree.SetText(x, QStringLiteral("x"));
    tree.SetImageIndex(12345, 3);
    tree.Select(12345);
    tree.Deselect(x);
    EXPECT_EQ(listener.Heard, 0);

    // One operation, one word: a subtree deleted, the whole tree expanded.
    EXPECT_TRUE(tree.Delete(x));
    EXPECT_EQ(listener.Heard, 1);
    tree.Add(root, QStringLiteral("y"));
    listener.Heard = 0;
    tree.FullExpand();
    EXPECT_EQ(listener.Heard, 1);

    // An update, nested or not, tells at its end, and only when it changed something.
    listener.Heard = 0;
    tree.BeginUpdate();
    tree.BeginUpdate();
    tree.Add(root, QStringLiteral("z"));
    tree.Select(root);
    tree.EndUpdate();
    // The inner EndUpdate only brings the nesting from two to one, so the added node and the
    // selection are still held back. The outer one reports both in a single call.
    EXPECT_EQ(listener.Heard, 0);
    tree.EndUpdate();
    EXPECT_EQ(listener.Heard, 1);
    tree.BeginUpdate();
    tree.EndUpdate();
    EXPECT_EQ(listener.Heard, 1);

    tree.Clear();
    EXPECT_EQ(listener.Heard, 2);
    EXPECT_FALSE(listener.SawHalfDoneTree);

    EXPECT_TRUE(tree.RemoveChangeEventHandler(listener.Handler()));
    // Two registrations were made, yet one removal was enough, so there is nothing left to remove.
    EXPECT_FALSE(tree.RemoveChangeEventHandler(listener.Handler()));
    tree.Add(NoNode, QStringLiteral("r"));
    EXPECT_EQ(listener.Heard, 2);
}

TEST(TreeModel, ASelectedNodeShowsInsideExpandedParents)
{
    TWexTreeModel tree;
    const TWexNodeId root = tree.Add(NoNode, QStringLiteral("r"));
    const TWexNodeId x = tree.Add(root, QStringLiteral("x"));
    const TWexNodeId y = tree.Add(root, QStringLiteral("y"));
    const TWexNodeId x1 = tree.Add(x, QStringLiteral("x1"));
    // Gives y a child as well, so that y staying collapsed shows that only the parents of the
    // selected node are expanded.
    tree.Add(y, QStringLiteral("y1"));
    TChangeListener listener;
    tree.AddChangeEventHandler(listener.Handler());
    tree.Select(x1);
    EXPECT_TRUE(tree.Item(root)->Expanded);
    EXPECT_TRUE(tree.Item(x)->Expanded);
    EXPECT_FALSE(tree.Item(y)->Expanded);
    EXPECT_FALSE(tree.Item(x1)->Expanded);
    // Selecting x1 also expanded x and the root, and all of it is reported as one change.
    EXPECT_EQ(listener.Heard, 1);
    // The user may collapse the parent afterwards; the selection stays.
    tree.SetExpanded(x, false);
    EXPECT_EQ(tree.Selected(), x1);
}

TEST_F(TreeViewTest, ADropTellsOnceWhenTheMoveIsComplete)
{
    TChangeListener listener;
    // Registered after SetUp has built the tree, so its nodes are not counted. The press is heard
    // if it changes anything; a total of 1 therefore also shows that starting a drag reports
    // nothing.
    tree.AddChangeEventHandler(listener.Handler());
    bool ok = false;
    view.MouseDown(ok, &tree, TWexMouseButton::Left, a[2]);
    ASSERT_TRUE(ok);
    view.DragDrop(ok, &tree, &tree, a[0]);
    ASSERT_TRUE(ok);
    EXPECT_EQ(listener.Heard, 1);
    // The move creates a new node, removes the old one and selects the new one; the handler may
    // run only after the last of these steps.
    EXPECT_FALSE(listener.SawHalfDoneTree);
    EXPECT_EQ(Titles(0), QStringList({"a3", "a1", "a2"}));
}

} // namespace
