// The systems tree widget over the real program model with the example plant
// (two fans, two pumps, a cooling tower) opened: what it shows against the
// session's tree, how it follows the tree's changes, and what clicks, keys,
// drags, a double-click and the context menu do to the session.
#include "Pictures.h"
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "SystemsTreeWidget.h"
#include "TreeRows.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The build must define DORLIX_DATA_DIR as a string literal, since it is joined to the rest of the
// path at compile time. The expected rows, the system numbers 1 to 5 and the report orders in the
// tests all rest on the content of this project.
const QString Plant = QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj");

// The plant as the tree shows it after opening, two blanks per level.
const QStringList PlantShown{
    "Mill utilities energy study",
    "  Fan Systems",
    "    Boiler ID fan",
    "    FD fan 1",
    "  Pump Systems",
    "    Feed-water pump",
    "    Cooling water pump",
    "  Cooling Tower Systems",
    "    Cooling tower fan",
};

// The program as the main window holds it, the tree widget made before the
// project opens (so that it has to follow), and the plant opened.
struct TProgram {
    // The members are built from top to bottom and destroyed in reverse. The model's initialiser
    // uses the store, the dialogs and the services above it, and the tree's uses the model, so
    // this order must stay. The folder goes last, after the model that was pointed at it.
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model{QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect}};
    TSystemsTreeWidget tree{model};
    bool opened = false;
    // A box no test answered is closed at once (it is still among the
    // boxes shown), so that a wrong message fails a check instead of waiting.
    QTimer unansweredBoxes;

    // The result of opening is kept in a flag, because a failed check made here would only leave
    // this constructor, not the test. init() checks it before any test goes on.
    TProgram()
    {
        // A modal box runs its own event loop, in which this timer still fires. With no modal
        // widget, or one that is no message box, the cast gives null and the tick does nothing.
        QObject::connect(&unansweredBoxes, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        // Started before the project opens, so that a box raised while opening is closed too.
        unansweredBoxes.start(50);
        model.Globals().ProgramFolder = dir.path();
        model.Session().LifeCycle().FirstDisplay({});
        // Clicks are aimed at the rectangles the view lays its rows out in, so it needs a real
        // size and must be shown.
        tree.resize(320, 400);
        tree.show();
        opened = model.Session().LifeCycle().OpenProjectFile(Plant, false);
    }
    TProjectSession& Session() { return model.Session(); }
    // Const, for reading and comparing only. A test that changes the tree as the session would
    // goes through model.Tree() instead.
    const TWexTreeModel& Plain() { return model.Tree().Tree(); }
};

// Whether every parent of the node is open, so that its row shows.
bool ShowsInTree(const TWexTreeModel& tree, TWexNodeId node)
{
    // The walk starts at the parent, so the node's own state does not count: with "Pump Systems"
    // closed, "Feed-water pump" gives false but "Pump Systems" itself still gives true. The root
    // has no parent and gives true.
    for (TWexNodeId p = tree.Parent(node); p != NoNode; p = tree.Parent(p))
        if (!tree.Item(p)->Expanded)
            return false;
    return true;
}

// Visits column 0 depth first, each parent before its children, whether or not the view has the
// parent open. Mismatch relies on this order, as it steps through the session's tree alongside.
// The visitor must not add or remove rows, because the loop holds indexes into the model.
void Walk(const QAbstractItemModel& m, const QModelIndex& parent, int level,
          const std::function<void(const QModelIndex&, int)>& visit)
{
    for (int row = 0; row < m.rowCount(parent); ++row) {
        const QModelIndex index = m.index(row, 0, parent);
        visit(index, level);
        Walk(m, index, level + 1, visit);
    }
}

// The rows of the widget in order, indented by level.
QStringList Shown(const TSystemsTreeWidget& view)
{
    QStringList rows;
    // Rows below a closed category are listed too, since the walk goes over the model and not the
    // view. A system at level 2 gets four blanks, as in "    FD fan 1".
    Walk(*view.model(), {}, 0, [&](const QModelIndex& index, int level) {
        rows << QString(2 * level, ' ') + index.data().toString();
    });
    return rows;
}

// The first place where the widget differs from the session's tree (node,
// level, text, images, expansion, selection, visibility); empty when none.
QString Mismatch(const TSystemsTreeWidget& view, const TWexTreeModel& tree)
{
    // Holds one entry at most: after the first difference the two walks may be out of step, and
    // everything that followed would be noise.
    QStringList problems;
    TWexNodeId node = tree.First();
    Walk(*view.model(), {}, 0, [&](const QModelIndex& index, int level) {
        if (!problems.isEmpty())
            return;
        // Null when the widget has a row for which the tree has no node. The test for it must come
        // first in the chain below, because the later branches read the item.
        const TWexTreeItem* item = tree.Item(node);
        const QString row = index.data().toString();
        if (!item || index.data(TWexTreeItemModel::NodeRole).toUInt() != node || tree.Level(node) != level)
            problems << "node of row " + row;
        else if (row != item->Text)
            problems << "text " + row + " for " + item->Text;
        else if (index.data(TWexTreeItemModel::ImageIndexRole).toInt() != item->ImageIndex ||
                 index.data(TWexTreeItemModel::SelectedIndexRole).toInt() != item->SelectedIndex)
            problems << "images of " + row;
        else if (tree.HasChildren(node) && view.isExpanded(index) != item->Expanded)
            problems << "expansion of " + row;
        else if (view.selectionModel()->isSelected(index) != tree.IsSelected(node))
            problems << "selection of " + row;
        else if (ShowsInTree(tree, node) && !view.visualRect(index).isValid())
            problems << "hidden " + row;
        // Moves on in step with the widget's rows, so Next has to go depth first as Walk does.
        node = tree.Next(node);
    });
    // The widget ran out of rows while the tree still has nodes. This says something only if no
    // row differed before.
    if (problems.isEmpty() && node != NoNode)
        problems << "missing " + tree.Item(node)->Text;
    // The walk compares the selection in column 0 row by row; the count also catches a selected
    // index that the walk does not visit.
    if (problems.isEmpty() && view.selectionModel()->selectedIndexes().size() != (tree.Selected() == NoNode ? 0 : 1))
        problems << "selected rows";
    // Empty when all agrees. The tests compare it with QString(), and Qt treats null and empty
    // strings as equal, so a failure prints the difference itself.
    return problems.join(", ");
}

// The text must name a row whose parents are all open, because a row hidden under a closed node
// has no rectangle to aim at. The event goes to the viewport, where an item view takes its mouse
// input.
void Click(TSystemsTreeWidget& view, const QString& text, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view.viewport(), button, {}, At(view, text));
}

// Icons cannot be compared directly, so they are drawn at one fixed size and compared pixel by
// pixel. An icon without a picture gives a null image.
QImage Drawn(const QIcon& icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(20, 20), mode).toImage();
}

// A right-click on a row, then a click on the context menu's command.
QStringList RunFromMenu(TSystemsTreeWidget& view, const QString& row, const QString& command)
{
    const QPoint at = At(view, row);
    // The simulated click brings no context menu event with it, so that event is sent separately
    // below, at the same point.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    // sendEvent returns once the handler is done, so the menu has to open without blocking for the
    // click below to reach it.
    QApplication::sendEvent(view.viewport(), &event);
    QMenu& menu = view.ContextMenu();
    QStringList captions;
    QAction* chosen = nullptr;
    // The captions are gathered in menu order with separators as "-", so the caller can check the
    // whole menu and not just the command it runs.
    for (QAction* action : menu.actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->text() == command)
            chosen = action;
    }
    // If the menu did not open or lacks the command, nothing is clicked, and the caller's checks
    // on the session show it.
    if (menu.isVisible() && chosen)
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(chosen).center());
    return captions;
}

} // namespace

// Each test, and each row of a data-driven test, runs between init() and cleanup() on a freshly
// opened plant, so no test sees the selection, order or removals left by another.
class TestSystemsTreeWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<TProgram> p;

private slots:
    void init()
    {
        p = std::make_unique<TProgram>();
        QVERIFY(p->opened);
        QVERIFY(QTest::qWaitForWindowExposed(&p->tree));
    }
    void cleanup()
    {
        // An answer left in the queue means that an expected box never came. A failed check
        // returns before the reset below; the next init() then replaces the program.
        if (p)
            QVERIFY2(!p->dialogs.AnswersLeft(), "a box the test answered was never shown");
        p.reset();
    }

    void ShowsTheSessionsTreeWithItsPictures()
    {
        // Two checks that complete each other: the literal list fixes what the plant must look
        // like, while Mismatch only shows that widget and session agree, which they could also do
        // on a wrong tree.
        QCOMPARE(Shown(p->tree), PlantShown);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        QCOMPARE(p->tree.objectName(), QStringLiteral("m_tvwTree"));
        // The last system is the selected one after opening.
        QCOMPARE(p->tree.currentIndex().data().toString(), QStringLiteral("Cooling tower fan"));

        // Each row draws its picture, selected or not.
        const QStringList pictures{"tree-root", "tree-fan", "tree-system", "tree-system", "tree-pump",
                                   "tree-system", "tree-system", "tree-cooling-tower", "tree-system"};
        QStringList normal, selected;
        // A check that fails inside this lambda leaves only the lambda. The failure is recorded,
        // but the walk and the rest of the test go on.
        Walk(*p->tree.model(), {}, 0, [&](const QModelIndex& index, int) {
            normal << index.data(TWexTreeItemModel::PictureRole).toString();
            selected << index.data(TWexTreeItemModel::SelectedPictureRole).toString();
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            const QIcon picture(PicturePath(normal.last()));
            QVERIFY(!Drawn(icon, QIcon::Normal).isNull());
            QCOMPARE(Drawn(icon, QIcon::Normal), Drawn(picture, QIcon::Normal));
            // The icon's selected state is compared with the selected picture in normal mode, so
            // the icon must carry that picture as it is, not a version tinted by Qt for the
            // selection.
            QCOMPARE(Drawn(icon, QIcon::Selected), Drawn(QIcon(PicturePath(selected.last())), QIcon::Normal));
        });
        QCOMPARE(normal, pictures);
        QCOMPARE(selected, pictures);

        // A widget made after the project opened shows the same.
        TSystemsTreeWidget late(p->model.Tree(), p->Session().Systems());
        late.resize(320, 400);
        late.show();
        QVERIFY(QTest::qWaitForWindowExposed(&late));
        QCOMPARE(Shown(late), PlantShown);
        QCOMPARE(Mismatch(late, p->Plain()), QString());
    }

    void FollowsEveryChangeOfTheSessionsTree()
    {
        QSignalSpy resets(&p->tree.ItemModel(), &QAbstractItemModel::modelReset);
        // A model reset would make this index invalid, so it staying valid, together with the
        // count of no resets, shows that the rows were kept and only their texts changed.
        const QPersistentModelIndex fan(Row(p->tree, "Boiler ID fan"));

        // New texts change the rows in place.
        p->Session().Step1Form().ProjectNameChanged(QStringLiteral("Boiler house"));
        // Systems are numbered from 1, so 2 is "FD fan 1". It stands at place 3 of the shown rows,
        // after the project, "Fan Systems" and "Boiler ID fan".
        p->model.Globals().ProjectAnalysis.Items(2)->SetApplication_Description("FD fan 2");
        QVERIFY(p->model.Tree().UpdateSystemNode(2));
        QCOMPARE(Shown(p->tree).at(0), QStringLiteral("Boiler house"));
        QCOMPARE(Shown(p->tree).at(3), QStringLiteral("    FD fan 2"));
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        QCOMPARE(resets.count(), 0);
        QVERIFY(fan.isValid());

        // A category closed and a system selected by the session.
        const TWexNodeId pumps = p->Plain().Parent(p->Plain().AtAbsoluteIndex(5));
        // Counted from the root as 0, row 5 is "Feed-water pump", so its parent is "Pump Systems".
        // The change is made in the session's tree, and the widget has to follow.
        p->model.Tree().Tree().SetExpanded(pumps, false);
        QVERIFY(!p->tree.isExpanded(Row(p->tree, "Pump Systems")));
        QVERIFY(p->model.Tree().SelectSystemNode(1));
        QCOMPARE(p->tree.currentIndex().data().toString(), QStringLiteral("Boiler ID fan"));
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());

        // A system added by the session appears, selected.
        p->Session().Systems().AddSystemClick();
        QVERIFY(p->Session().Systems().AddSystem());
        QCOMPARE(p->Session().ProjectStatus().SystemCount(), 6);
        // Five systems became six, but only one row was added: the new system went into a category
        // that was already there.
        QCOMPARE(Shown(p->tree).size(), PlantShown.size() + 1);
        QCOMPARE(p->tree.currentIndex().data().toString(), p->model.Tree().GetSystemTitle(6));
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        // The node's data is the address of the project's own system object, so this shows that
        // the selected row stands for the sixth system and not just for one with the same title.
        QCOMPARE(p->Plain().Item(p->Plain().Selected())->Data,
                 static_cast<const void*>(p->model.Globals().ProjectAnalysis.Items(6)));
        // Unlike the new texts above, an added system does rebuild the rows.
        QVERIFY(resets.count() >= 1);
    }

    void ClicksAndKeysHandTheSelectionToTheSession()
    {
        QSignalSpy changed(&p->tree, &TSystemsTreeWidget::Changed);
        Click(p->tree, "Feed-water pump");
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), 3);
        QCOMPARE(p->model.Tree().Overview().VisibleTabs, (TWexVisibleTabs{stMainSystemData, stDutyCycleData}));
        QCOMPARE(changed.count(), 1);

        Click(p->tree, "Pump Systems");
        // A category is no system, so the session has no current system, which it marks with -1.
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), -1);
        QCOMPARE(p->model.Tree().Overview().ApplicationTabCaption, QStringLiteral("Pump Systems"));

        // Key events the viewport does not take pass on to the view. Down goes from the category
        // to its first system, number 3.
        QTest::keyClick(p->tree.viewport(), Qt::Key_Down);
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), 3);
        QTest::keyClick(p->tree.viewport(), Qt::Key_Down);
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), 4);
        // This list counts from 0, so system 4 is its item 3.
        QCOMPARE(p->model.Tree().DefinedSystems().ItemIndex, 3);

        Click(p->tree, "Mill utilities energy study");
        QCOMPARE(p->model.Tree().Overview().ActiveTab, stNavigation);
        // Two clicks on pump rows, two Down keys and the click on the project: one signal for each
        // change of selection.
        QCOMPARE(changed.count(), 5);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
    }

    void TheRootStaysOpenCategoriesClose()
    {
        Click(p->tree, "Pump Systems");
        // Left closes the open category but leaves it selected, so Selected() still names it here
        // and for the Right key that opens it again.
        QTest::keyClick(p->tree.viewport(), Qt::Key_Left);
        QVERIFY(!p->Plain().Item(p->Plain().Selected())->Expanded);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        QTest::keyClick(p->tree.viewport(), Qt::Key_Right);
        QVERIFY(p->Plain().Item(p->Plain().Selected())->Expanded);

        Click(p->tree, "Mill utilities energy study");
        QTest::keyClick(p->tree.viewport(), Qt::Key_Left);
        // Both sides are checked, as the widget could keep the root open while the session's tree
        // had closed it, or the other way round.
        QVERIFY(p->tree.isExpanded(Row(p->tree, "Mill utilities energy study")));
        QVERIFY(p->Plain().Item(p->Plain().First())->Expanded);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
    }

    void DraggingASystemWithinItsCategoryMovesIt_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("onto");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("reportOrder");
        QTest::addColumn<int>("selectedSystem");
        QStringList up = PlantShown;
        up.swapItemsAt(2, 3);
        // The dragged fan is system 2 and lands before system 1, giving 2, 1, 3, 4, 5. The systems
        // keep their numbers and only the report order changes, so the selected system is still 2.
        // Swapping two neighbouring rows equals this move.
        QTest::newRow("up, before the target") << "FD fan 1" << "Boiler ID fan" << up << QList<int>{2, 1, 3, 4, 5} << 2;
        QStringList down = PlantShown;
        down.swapItemsAt(5, 6);
        QTest::newRow("down, behind the target")
            << "Feed-water pump" << "Cooling water pump" << down << QList<int>{1, 2, 4, 3, 5} << 3;
    }
    void DraggingASystemWithinItsCategoryMovesIt()
    {
        QFETCH(QString, from);
        QFETCH(QString, onto);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, reportOrder);
        QFETCH(int, selectedSystem);
        // Set up before the drag, so that the signal from the press is counted as well.
        QSignalSpy changed(&p->tree, &TSystemsTreeWidget::Changed);
        const TDragOutcome outcome = Drag(p->tree, from, onto);
        QVERIFY(outcome.MoveAccepted);
        QVERIFY(outcome.DropAccepted);
        QCOMPARE(Shown(p->tree), shown);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        QCOMPARE(p->tree.currentIndex().data().toString(), from);
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), selectedSystem);
        // Once for the press, which selected the dragged system, once for the drop.
        QCOMPARE(changed.count(), 2);
        const std::vector<int32_t>& order = p->model.Tree().BuildReportOrder();
        QCOMPARE(QList<int>(order.begin(), order.end()), reportOrder);
    }

    // Together the rows say that only a system of the same category is a valid target: systems of
    // other categories, category rows (even the system's own) and the project are refused.
    void DragsOutOfTheirCategoryAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("onto");
        QTest::newRow("pump onto a fan") << "Feed-water pump" << "Boiler ID fan";
        QTest::newRow("cooling tower onto a pump") << "Cooling tower fan" << "Cooling water pump";
        QTest::newRow("fan onto another category") << "FD fan 1" << "Pump Systems";
        QTest::newRow("fan onto its own category") << "FD fan 1" << "Fan Systems";
        QTest::newRow("fan onto the project") << "FD fan 1" << "Mill utilities energy study";
    }
    void DragsOutOfTheirCategoryAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, onto);
        const TDragOutcome outcome = Drag(p->tree, from, onto);
        QVERIFY(!outcome.MoveAccepted);
        // Drag() sends the drop even after the move was refused, which a real drag would not do,
        // so the drop must be refused on its own account.
        QVERIFY(!outcome.DropAccepted);
        QCOMPARE(Shown(p->tree), PlantShown);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        const std::vector<int32_t>& order = p->model.Tree().BuildReportOrder();
        QCOMPARE(QList<int>(order.begin(), order.end()), (QList<int>{1, 2, 3, 4, 5}));
    }

    void OnlySystemsOfThisTreeAreDragged()
    {
        // The root and the categories never start a drag; a system does.
        QTest::mousePress(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "Fan Systems"));
        QVERIFY(!p->Plain().Dragging());
        QTest::mouseRelease(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "Fan Systems"));
        QTest::mousePress(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "FD fan 1"));
        QVERIFY(p->Plain().Dragging());
        QTest::mouseRelease(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "FD fan 1"));
        QVERIFY(!p->Plain().Dragging());
        // A drag that ends nowhere (this platform drops nothing) ends the
        // tree's drag and moves nothing.
        QTest::mousePress(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "FD fan 1"));
        QTest::mouseMove(p->tree.viewport(), At(p->tree, "Boiler ID fan"));
        QVERIFY(!p->Plain().Dragging());
        QTest::mouseRelease(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "Boiler ID fan"));
        QCOMPARE(Shown(p->tree), PlantShown);

        // A node of another tree, though dropped on a sibling of the system
        // pressed, moves nothing.
        TWexTreeModel other;
        other.Add(NoNode, QStringLiteral("elsewhere"));
        TWexTreeItemModel otherRows(other, SystemsTreePictures());
        const std::unique_ptr<QMimeData> foreign(otherRows.mimeData({otherRows.index(0, 0)}));
        // The foreign data has the right format, so the refusal below cannot come from the format
        // alone.
        QVERIFY(foreign->hasFormat(TWexTreeItemModel::NodeMimeType));
        // The same two rows are accepted in the test of moves within a category; only the data
        // differs here.
        const TDragOutcome outcome = Drag(p->tree, "FD fan 1", "Boiler ID fan", foreign.get());
        QVERIFY(!outcome.MoveAccepted);
        QVERIFY(!outcome.DropAccepted);
        QCOMPARE(Shown(p->tree), PlantShown);
    }

    void DoubleClickEditsTheSystem()
    {
        QSignalSpy changed(&p->tree, &TSystemsTreeWidget::Changed);
        QTest::mouseDClick(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "Cooling water pump"));
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), 4);
        QVERIFY(p->Session().State().EDIT_SYSTEM);
        QCOMPARE(p->Session().Steps().Step3View(), TStep3View::Editor);
        QCOMPARE(p->Session().Steps().ButtonBar(), TButtonBar::UpdateSystem);
        QCOMPARE(p->model.Fields().SystemIndentification.Text, QStringLiteral("Cooling water pump"));
        // The first click selected the system, the second edited it.
        QCOMPARE(changed.count(), 2);
    }

    void DoubleClickWithoutASystemDoesNothing()
    {
        QTest::mouseDClick(p->tree.viewport(), Qt::LeftButton, {}, At(p->tree, "Mill utilities energy study"));
        // Opening left "Cooling tower fan" selected, so -1 also shows that the click reached the
        // root.
        QCOMPARE(p->Session().ProjectStatus().CurrentSystemIndex(), -1);
        QVERIFY(!p->Session().State().EDIT_SYSTEM);
        QCOMPARE(p->Session().Steps().Step3View(), TStep3View::Overview);
        QVERIFY(p->dialogs.Shown().empty());
        // A double-click would fold a node away; the root stays open.
        QVERIFY(p->tree.isExpanded(Row(p->tree, "Mill utilities energy study")));
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
    }

    void ContextMenuRunsItsCommands_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("editSystem");
        QTest::addColumn<bool>("editorShown");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("systems");
        const QString noSelection = QStringLiteral("Please select a system by clicking on the \"System Name\".");
        // row, command, answer, message, EDIT_SYSTEM, editor shown, page, systems
        QTest::newRow("add") << "FD fan 1" << "Add System" << false << "" << false << true << int(Step3) << 5;
        QTest::newRow("edit") << "FD fan 1" << "Edit System" << false << "" << true << true << int(Step3) << 5;
        QTest::newRow("edit without a system")
            << "Fan Systems" << "Edit System" << false << noSelection << false << false << int(Step1) << 5;
        // Uses the row already selected after opening, so this is the one case where the
        // right-click does not change the selection.
        QTest::newRow("calculate") << "Cooling tower fan" << "System Calculation" << false << "" << false << false
                                   << int(Step4) << 5;
        QTest::newRow("remove") << "FD fan 1" << "Remove System" << true << "Delete system?" << false << false
                                << int(Step1) << 4;
        QTest::newRow("remove, answered No")
            << "FD fan 1" << "Remove System" << false << "Delete system?" << false << false << int(Step1) << 5;
    }
    void ContextMenuRunsItsCommands()
    {
        QFETCH(QString, row);
        QFETCH(QString, command);
        QFETCH(bool, answerYes);
        QFETCH(QString, message);
        QFETCH(bool, editSystem);
        QFETCH(bool, editorShown);
        QFETCH(int, page);
        QFETCH(int, systems);
        // An answer is queued only where a box is expected, as cleanup() fails on one left over. A
        // box that comes unexpectedly is closed by the timer and shows in the count of boxes
        // below.
        if (!message.isEmpty())
            p->dialogs.QueueAnswers({answerYes ? TSessionButton::Yes : TSessionButton::No});
        QSignalSpy changed(&p->tree, &TSystemsTreeWidget::Changed);
        // Must be read before the menu runs, because the right-click moves the selection.
        const bool selectedBefore = p->tree.currentIndex().data().toString() == row;

        const QStringList captions = RunFromMenu(p->tree, row, command);
        QCOMPARE(captions, (QStringList{"Add System", "Edit System", "System Calculation", "-", "Remove System"}));
        // The right-click selected the row (unless it was), then the command ran.
        QCOMPARE(changed.count(), selectedBefore ? 1 : 2);
        QCOMPARE(p->dialogs.Shown().size(), message.isEmpty() ? size_t{0} : size_t{1});
        if (!message.isEmpty())
            QCOMPARE(p->dialogs.Shown().front().Text, message);
        QCOMPARE(p->Session().State().EDIT_SYSTEM, editSystem);
        QCOMPARE(p->Session().Steps().Step3View() == TStep3View::Editor, editorShown);
        QCOMPARE(int(p->Session().Steps().Page()), page);
        QCOMPARE(p->Session().ProjectStatus().SystemCount(), systems);
        // "Edit System" on a category is left out, since it opens no editor and so fills no field.
        if (command == QLatin1String("Edit System") && editSystem)
            QCOMPARE(p->model.Fields().SystemIndentification.Text, row);
        if (command == QLatin1String("System Calculation"))
            QCOMPARE(p->Session().Steps().Step4View(), TStep4View::SystemCalculation);
        QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
    }

    void RemovingSystemsUpdatesTheTree()
    {
        // The order empties the categories one after another: the third removal takes the only
        // cooling tower system, the fourth the last fan and the fifth the last system of all.
        const QStringList removals{"Boiler ID fan", "Cooling water pump", "Cooling tower fan", "FD fan 1",
                                   "Feed-water pump"};
        QStringList expected = PlantShown;
        for (const QString& system : removals) {
            // One answer per round, as each removal asks once; the five boxes are counted at the
            // end.
            p->dialogs.QueueAnswers({TSessionButton::Yes});
            RunFromMenu(p->tree, system, QStringLiteral("Remove System"));
            expected.removeAll("    " + system);
            if (p->Session().ProjectStatus().SystemCount() > 0) {
                // A category without systems stays until the last system goes.
                QCOMPARE(Shown(p->tree), expected);
            }
            QCOMPARE(Mismatch(p->tree, p->Plain()), QString());
        }
        QCOMPARE(p->Session().ProjectStatus().SystemCount(), 0);
        // With the last system gone, the empty categories that had stayed are replaced by a single
        // row below the project.
        QCOMPARE(Shown(p->tree), (QStringList{"Mill utilities energy study", "  No Systems Defined"}));
        QCOMPARE(Row(p->tree, "No Systems Defined").data(TWexTreeItemModel::PictureRole).toString(),
                 QStringLiteral("tree-fan"));
        QCOMPARE(p->dialogs.Shown().size(), size_t(5));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSystemsTreeWidget)
#include "test_SystemsTreeWidget.moc"
