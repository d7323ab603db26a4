// TWexTreeItemModel: a plain tree (TWexTreeModel) as a Qt item model for a
// QTreeView. The rows are a copy of the tree taken each time the tree tells
// of a change, so the view never asks about a node the tree has already
// dropped. A change that keeps every node in its place updates the rows in
// place; one that adds, removes or moves nodes resets the model (a tree of
// at most a few hundred nodes is laid out again in no time). The view then
// follows the tree's selection and expansion on Synced.
#pragma once

#include "WexTreeModel.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QStringList>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class TWexTreeItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRole {
        NodeRole = Qt::UserRole + 1, // the node's id
        ImageIndexRole,
        SelectedIndexRole,
        PictureRole,         // the picture's name the node shows
        SelectedPictureRole, // and the one it shows while selected
        ExpandedRole
    };
    // What a drag out of a tree carries: which tree it started in.
    static const QString NodeMimeType;

    // pictures: the image list, picture names (PicturePath) by image index.
    TWexTreeItemModel(TWexTreeModel& tree, QStringList pictures, QObject* parent = nullptr);
    ~TWexTreeItemModel() override;
    TWexTreeItemModel(const TWexTreeItemModel&) = delete;
    TWexTreeItemModel& operator=(const TWexTreeItemModel&) = delete;

    TWexTreeModel& Tree() { return m_tree; }
    QModelIndex IndexOf(TWexNodeId node) const;
    static TWexNodeId NodeOf(const QModelIndex& index);
    // The selection as last shown.
    TWexNodeId SelectedNode() const { return m_shown.Selected; }
    // The tree a drag of NodeMimeType started in when it is this model's tree
    // (nothing for any other, even of another running program).
    const TWexTreeModel* DragSource(const QMimeData* data) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

signals:
    // The rows show the tree as it is now.
    void Synced();

private:
    struct TShownNode {
        TWexNodeId Parent = NoNode;
        std::vector<TWexNodeId> Children;
        TWexTreeItem Item;
    };
    struct TShownTree {
        std::unordered_map<TWexNodeId, TShownNode> Nodes;
        std::vector<TWexNodeId> TopLevel;
        TWexNodeId Selected = NoNode;
    };
    static TShownTree Snapshot(const TWexTreeModel& tree);
    // Same nodes under the same parents in the same order.
    static bool SameShape(const TShownTree& a, const TShownTree& b);

    void TreeChanged(TWexTreeModel& tree);
    const TShownNode* Shown(TWexNodeId node) const;
    const std::vector<TWexNodeId>& ShownChildren(TWexNodeId node) const;
    QString PictureName(int32_t imageIndex) const;
    QIcon Icon(const TWexTreeItem& item) const;
    QByteArray DragToken() const;

    TWexTreeModel& m_tree;
    QStringList m_pictures;
    TShownTree m_shown;
    // Icons by (image, selected image), made once each.
    mutable std::map<std::pair<int32_t, int32_t>, QIcon> m_icons;
};
