// The systems tree on screen: shows TSystemsTree's tree and hands the user's
// clicks, keys and drags back to it and to the systems controller.
#include "SystemsTreeWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

#include <optional>
#include <utility>

namespace {

// Shows the tree kept by TSystemsTree through a TWexTreeItemModel and turns the user's input into
// calls on that tree or on the systems controller. State flows both ways: the model's Synced
// signal runs FollowTree, which copies selection and expansion into the view, while the view's own
// signals carry the user's changes back. m_following is set during the first direction so that it
// does not trigger the second. A drag is readied by a press, started by a move that goes far
// enough, and judged by the tree at each move and at the drop.
std::optional<TWexMouseButton> WexButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return TWexMouseButton::Left;
    case Qt::RightButton:
        return TWexMouseButton::Right;
    case Qt::MiddleButton:
        return TWexMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// Whether every parent of the row is expanded in the tree, so that the row shows.
bool ShowsInTree(const QModelIndex& index)
{
    // The walk ends at the invalid index above the top level, so a top-level row has no parent to
    // test and counts as showing.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        if (!p.data(TWexTreeItemModel::ExpandedRole).toBool())
            return false;
    return true;
}

} // namespace

QStringList SystemsTreePictures()
{
    return {QStringLiteral("tree-root"), QStringLiteral("tree-fan"), QStringLiteral("tree-pump"),
            QStringLiteral("tree-cooling-tower"), QStringLiteral("tree-system")};
}

TSystemsTreeWidget::TSystemsTreeWidget(TSystemsTree& systems, TSystemsController& controller, QWidget* parent)
    : QTreeView(parent)
    , m_systems(systems)
    , m_controller(controller)
    , m_model(new TWexTreeItemModel(systems.Tree(), SystemsTreePictures(), this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("m_tvwTree"));
    setHeaderHidden(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);
    setIconSize(QSize(20, 20));
    // Drags start here, only where the tree allows one, not in Qt's own way.
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setModel(m_model);

    connect(m_model, &TWexTreeItemModel::Synced, this, &TSystemsTreeWidget::FollowTree);
    // Connected after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TSystemsTreeWidget::UserSelected);
    connect(this, &QTreeView::expanded, this, &TSystemsTreeWidget::UserExpanded);
    connect(this, &QTreeView::collapsed, this, &TSystemsTreeWidget::UserCollapsed);

    m_menu->setObjectName(QStringLiteral("pmnSystems"));
    AddCommand(QStringLiteral("Add System"), [this] { m_controller.AddSystemClick(); });
    AddCommand(QStringLiteral("Edit System"), [this] { m_controller.EditSelectedSystem(false); });
    AddCommand(QStringLiteral("System Calculation"), [this] { m_controller.SystemCalculation(); });
    m_menu->addSeparator();
    AddCommand(QStringLiteral("Remove System"), [this] { m_controller.RemoveSelectedSystem(); });

    // The rows were built before Synced was connected, so the first selection and expansion are
    // taken over by hand.
    FollowTree();
}

template <typename Command>
void TSystemsTreeWidget::AddCommand(const QString& caption, Command command)
{
    // Changed follows once the command has returned, whether or not the command altered something.
    connect(m_menu->addAction(caption), &QAction::triggered, this, [this, command] {
        command();
        emit Changed();
    });
}

void TSystemsTreeWidget::FollowTree()
{
    // The rollback puts the former value back on every way out, including the early returns below,
    // so a nested call does not clear the flag too soon.
    const QScopedValueRollback following(m_following, true);
    // Expansion comes first, so that the scrolling below works on the final row positions.
    FollowExpansion(QModelIndex());
    const QModelIndex selected = m_model->IndexOf(m_model->SelectedNode());
    if (!selected.isValid()) {
        selectionModel()->clear();
        return;
    }
    // Leaving here also skips scrollTo, so a sync that keeps the selection does not pull the list
    // away from where the user scrolled it.
    if (currentIndex() == selected && selectionModel()->isSelected(selected))
        return;
    selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
    // Qt would expand the parents to scroll to a row; the tree decides that.
    if (ShowsInTree(selected))
        scrollTo(selected);
}

void TSystemsTreeWidget::FollowExpansion(const QModelIndex& parent)
{
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        if (m_model->rowCount(index) == 0)
            continue;
        setExpanded(index, index.data(TWexTreeItemModel::ExpandedRole).toBool());
        // Children are visited even under a collapsed parent, so their own expansion is already
        // right when that parent opens.
        FollowExpansion(index);
    }
}

void TSystemsTreeWidget::UserSelected()
{
    if (m_following)
        return;
    // Clicks and keys both end up here, because selectionChanged does not tell them apart. An
    // empty selection is passed to the tree as NoNode.
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    m_systems.Tree().Select(rows.isEmpty() ? NoNode : TWexTreeItemModel::NodeOf(rows.first()));
    m_systems.TreeClick();
    emit Changed();
}

void TSystemsTreeWidget::UserExpanded(const QModelIndex& index)
{
    if (!m_following)
        m_systems.Tree().SetExpanded(TWexTreeItemModel::NodeOf(index), true);
}

// Qt reports a collapse after the row has folded, so a refusal can only be carried out by
// expanding it again. That happens under m_following, which keeps UserExpanded from reporting it
// to the tree.
void TSystemsTreeWidget::UserCollapsed(const QModelIndex& index)
{
    if (m_following)
        return;
    const TWexNodeId node = TWexTreeItemModel::NodeOf(index);
    if (m_systems.TreeCollapsing(node)) {
        m_systems.Tree().SetExpanded(node, false);
    } else {
        const QScopedValueRollback following(m_following, true);
        expand(index);
    }
}

void TSystemsTreeWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Looked up before the base class handles the press: that may change the selection and,
    // through UserSelected, the rows, and the same point could then hit another node.
    const TWexNodeId node = NodeAt(position);
    QTreeView::mousePressEvent(event);
    m_dragNode = NoNode;
    const std::optional<TWexMouseButton> button = WexButton(event->button());
    if (button && m_systems.TreeMouseDown(*button, node)) {
        m_dragNode = node;
        m_pressPosition = position;
    }
}

void TSystemsTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes. With a start distance of 10, a move from (50,50) to
    // (56,53) gives 9 and waits; (56,54) gives 10 and starts the drag.
    if (m_dragNode != NoNode && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        StartDrag();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void TSystemsTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragNode = NoNode;
    m_systems.Tree().EndDrag();
    QTreeView::mouseReleaseEvent(event);
}

void TSystemsTreeWidget::StartDrag()
{
    // m_dragNode is emptied before the drag runs its own event loop, so a move handled meanwhile
    // cannot start a second drag.
    const QModelIndex index = m_model->IndexOf(std::exchange(m_dragNode, NoNode));
    auto* drag = new QDrag(this); // Qt deletes it when the drag is over
    drag->setMimeData(m_model->mimeData({index}));
    drag->setPixmap(index.data(Qt::DecorationRole).value<QIcon>().pixmap(iconSize()));
    drag->exec(Qt::MoveAction);
    // The drag swallows the mouse release, so the clean-up of mouseReleaseEvent is done here as
    // well. A drop may have rebuilt the rows by now, so index is not used after exec.
    m_systems.Tree().EndDrag();
    ShowDropTarget({});
    setState(NoState);
}

void TSystemsTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragNode = NoNode;
    // No node is passed: the command works on the selection, not on the row under the pointer.
    m_controller.EditSelectedSystem(true);
    emit Changed();
}

void TSystemsTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened by key has no useful pointer position, so it appears at the middle of the
    // current row.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(visualRect(currentIndex()).center());
    m_menu->popup(at);
    event->accept();
}

void TSystemsTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(TWexTreeItemModel::NodeMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSystemsTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex target = indexAt(position);
    // Asked anew at each move, since the answer depends on the node under the pointer and on which
    // tree the drag came from.
    const bool accepted = m_systems.TreeDragOver(m_model->DragSource(event->mimeData()),
                                                 TWexTreeItemModel::NodeOf(target));
    ShowDropTarget(accepted ? target : QModelIndex());
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    // A long list scrolls while the pointer rests near its top or bottom edge.
    if (position.y() < autoScrollMargin() || position.y() > viewport()->height() - autoScrollMargin())
        startAutoScroll();
}

void TSystemsTreeWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    stopAutoScroll();
    ShowDropTarget({});
    event->accept();
}

void TSystemsTreeWidget::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    ShowDropTarget({});
    // The tree moves the node itself. The base class is not called, as it would try to insert the
    // dragged data into the model.
    if (m_systems.TreeDragDrop(m_model->DragSource(event->mimeData()), NodeAt(event->position().toPoint()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        emit Changed();
    } else {
        event->ignore();
    }
}

void TSystemsTreeWidget::ShowDropTarget(const QModelIndex& target)
{
    // Drag moves arrive in quick succession; only a change of row costs a repaint.
    if (m_dropTarget == target)
        return;
    m_dropTarget = target;
    viewport()->update();
}

void TSystemsTreeWidget::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_dropTarget.isValid())
        return;
    // The row a drop would land on, framed in the selection's colour.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The pen is two pixels wide, so the frame is drawn one pixel inside the row and stays off its
    // neighbours: a row at (0,40) of 100 x 20 gives a frame at (1,41) of 98 x 18.
    painter.drawRect(visualRect(m_dropTarget).adjusted(1, 1, -1, -1));
}
