// Screenshots of the systems tree to look at under a display (not run by
// ctest): the plant example with a pump selected, a real drag of a fan over
// the other and where it lands (checked: the tool fails when it does not
// move), the context menu, and the tree once every system is removed.
// tree_shots OUTPUT_FOLDER
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "SystemsTreeWidget.h"
#include "TreeRows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

bool Save(QWidget& widget, const QString& file)
{
    QApplication::processEvents();
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
    model.Globals().ProgramFolder = dir.path();
    model.Session().LifeCycle().FirstDisplay({});
    if (!model.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false))
        return 1;

    TSystemsTreeWidget tree(model);
    tree.resize(300, 260);
    tree.show();
    if (!QTest::qWaitForWindowExposed(&tree))
        return 1;
    bool ok = true;

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, At(tree, QStringLiteral("Feed-water pump")));
    ok &= Save(tree, folder + QStringLiteral("/systems-tree.png"));

    // A real drag of a fan over the other fan, by the pointer events of the
    // display: the row it would land on is framed while the drag is over it,
    // and the drop moves the fan before the other.
    QWindow* window = tree.window()->windowHandle();
    const auto pointAt = [&](const QString& row) { return tree.viewport()->mapTo(&tree, At(tree, row)); };
    const QPoint from = pointAt(QStringLiteral("FD fan 1"));
    const QPoint onto = pointAt(QStringLiteral("Boiler ID fan"));
    QTimer::singleShot(300, [&] {
        QTest::mouseMove(window, onto + QPoint(0, -2));
        QTest::qWait(100);
        QTest::mouseMove(window, onto);
        QTest::qWait(200);
        ok &= Save(tree, folder + QStringLiteral("/systems-tree-drag.png"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, onto);
    });
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + QPoint(20, 0)); // the drag runs until the release above
    QTest::mouseMove(window, from + QPoint(30, 4));
    const std::vector<int32_t>& order = model.Tree().BuildReportOrder();
    const bool moved = order == std::vector<int32_t>{2, 1, 3, 4, 5};
    std::printf("report order after the drag: %s\n", moved ? "2 1 3 4 5" : "not moved");
    ok &= moved;
    ok &= Save(tree, folder + QStringLiteral("/systems-tree-dropped.png"));

    const QPoint at = At(tree, QStringLiteral("Cooling tower fan"));
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &menuEvent);
    QTest::qWait(100);
    ok &= Save(tree.ContextMenu(), folder + QStringLiteral("/systems-tree-menu.png"));
    tree.ContextMenu().hide();

    for (int left = model.Session().ProjectStatus().SystemCount(); left > 0; --left) {
        dialogs.QueueAnswers({TSessionButton::Yes});
        model.Session().Systems().RemoveSelectedSystem();
        if (left > 1)
            model.Tree().SelectSystemNode(1);
    }
    ok &= Save(tree, folder + QStringLiteral("/systems-tree-empty.png"));
    return ok ? 0 : 1;
}
