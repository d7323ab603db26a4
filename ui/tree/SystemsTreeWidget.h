// TSystemsTreeWidget: the systems tree of Step 3 on screen. It shows the
// tree that TSystemsTree keeps (titles, the five tree pictures, selection and
// expansion) and follows it whenever it changes; what the user does goes
// back to the session: a new selection, a collapse (which the tree may
// refuse), a drag of a system (the tree says where it may end and moves it),
// a double-click (edit the selected system) and the context menu's commands.
#pragma once

#include "ProgramModel.h"
#include "ProjectSession.h"
#include "SystemsTree.h"
#include "WexTreeItemModel.h"

#include <QModelIndex>
#include <QPoint>
#include <QTreeView>

class QMenu;

// The tree's image list: picture names by image index (0 root, 1 fan,
// 2 pump, 3 cooling tower, 4 system).
QStringList SystemsTreePictures();

class TSystemsTreeWidget : public QTreeView {
    Q_OBJECT
public:
    // The tree and the systems controller its commands run outlive the widget.
    TSystemsTreeWidget(TSystemsTree& systems, TSystemsController& controller, QWidget* parent = nullptr);
    // The program's tree and systems controller.
    explicit TSystemsTreeWidget(TProgramModel& model, QWidget* parent = nullptr)
        : TSystemsTreeWidget(model.Tree(), model.Session().Systems(), parent)
    {
    }

    TWexTreeItemModel& ItemModel() { return *m_model; }
    QMenu& ContextMenu() { return *m_menu; }
    QModelIndex IndexOf(TWexNodeId node) const { return m_model->IndexOf(node); }

signals:
    // The session changed through the tree (a new selection by click, keys
    // or a drop, a double-click, a command of the context menu): every view
    // shows it anew (the overview's tabs and rows, the Step 4 chooser, the
    // pages and views the session now shows).
    void Changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TWexNodeId NodeAt(const QPoint& position) const { return TWexTreeItemModel::NodeOf(indexAt(position)); }
    // Selection and expansion as the tree has them.
    void FollowTree();
    void FollowExpansion(const QModelIndex& parent);
    void UserSelected();
    void UserExpanded(const QModelIndex& index);
    void UserCollapsed(const QModelIndex& index);
    void StartDrag();
    void ShowDropTarget(const QModelIndex& target);
    template <typename Command>
    void AddCommand(const QString& caption, Command command);

    TSystemsTree& m_systems;
    TSystemsController& m_controller;
    TWexTreeItemModel* m_model; // owned by this widget (Qt parent)
    QMenu* m_menu;              // owned by this widget (Qt parent)
    // Set while the widget takes over the tree's state, so that what Qt
    // reports then is not handed back as the user's doing.
    bool m_following = false;
    // The system a press has readied for a drag, and where the press was.
    TWexNodeId m_dragNode = NoNode;
    QPoint m_pressPosition;
    // The node a drag would end on now, framed while the drag is over it.
    QPersistentModelIndex m_dropTarget;
};
