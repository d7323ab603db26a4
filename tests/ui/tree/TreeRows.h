// What the tree's tests and screenshots share: finding a row of the systems
// tree by its text and the point to click it at, a drag of one row onto
// another; the application-select dialog that is never used comes with the
// shared test program (no new project is made there).
#pragma once

#include "SystemsTreeWidget.h"
#include "TestProgram.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

inline QModelIndex Row(const TSystemsTreeWidget& view, const QString& text)
{
    const QModelIndexList found =
        view.model()->match(view.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

inline QPoint At(const TSystemsTreeWidget& view, const QString& text)
{
    return view.visualRect(Row(view, text)).center();
}

// What a drag of one row onto another comes to in the widget, as the events
// of a real drag bring it: a press on the dragged row (which readies the
// drag), the drag entering and moving over the target, the drop, the release.
struct TDragOutcome {
    bool MoveAccepted = false;
    bool DropAccepted = false;
};
inline TDragOutcome Drag(TSystemsTreeWidget& view, const QString& from, const QString& onto, const QMimeData* mime = nullptr)
{
    const QModelIndex dragged = Row(view, from);
    const QPoint at = At(view, onto);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.visualRect(dragged).center());
    const std::unique_ptr<QMimeData> own(view.ItemModel().mimeData({dragged}));
    if (!mime)
        mime = own.get();
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    return {move.isAccepted(), drop.isAccepted()};
}
