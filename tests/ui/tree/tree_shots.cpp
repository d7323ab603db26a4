// Screenshots of the systems tree to look at under a display (not run by
// ctest): the plant example with a pump selected, a drag over a fan, the
// context menu, and the tree once every system is removed.
// tree_shots OUTPUT_FOLDER
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "SystemsTreeWidget.h"
#include "TreeRows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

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
    model.Session().FirstDisplay({});
    if (!model.Session().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false))
        return 1;

    TSystemsTreeWidget tree(model.Tree(), model.Session());
    tree.resize(300, 260);
    tree.show();
    if (!QTest::qWaitForWindowExposed(&tree))
        return 1;
    bool ok = true;

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, At(tree, QStringLiteral("Feed-water pump")));
    ok &= Save(tree, folder + QStringLiteral("/systems-tree.png"));

    // A fan dragged over the other fan: the row it would land on is framed.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, At(tree, QStringLiteral("FD fan 1")));
    const std::unique_ptr<QMimeData> mime(tree.ItemModel().mimeData({Row(tree, QStringLiteral("FD fan 1"))}));
    const QPoint over = At(tree, QStringLiteral("Boiler ID fan"));
    QDragEnterEvent enter(over, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &enter);
    QDragMoveEvent move(over, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &move);
    ok &= Save(tree, folder + QStringLiteral("/systems-tree-drag.png"));
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree.viewport(), &leave);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, over);

    const QPoint at = At(tree, QStringLiteral("Cooling tower fan"));
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &menuEvent);
    QTest::qWait(100);
    ok &= Save(tree.ContextMenu(), folder + QStringLiteral("/systems-tree-menu.png"));
    tree.ContextMenu().hide();

    for (int left = model.Session().SystemCount(); left > 0; --left) {
        dialogs.QueueAnswers({TSessionButton::Yes});
        model.Session().RemoveSelectedSystem();
        if (left > 1)
            model.Tree().SelectSystemNode(1);
    }
    ok &= Save(tree, folder + QStringLiteral("/systems-tree-empty.png"));
    return ok ? 0 : 1;
}
