// The plain tree's rows for a Qt view: a copy of the tree, renewed when the
// tree tells of a change.
#include "WexTreeItemModel.h"

#include "Pictures.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>

// Presents the tree through m_shown, a copy from which rows, parents and data are all answered, so
// that they agree with each other. The constructor takes the first copy and subscribes to the
// tree; from then on TreeChanged takes a new copy, chooses between a reset and row updates by
// comparing it with the old one, and emits Synced. An index carries its node's id as the internal
// id, and NodeOf and IndexOf translate between the two. A drag carries a token made from the
// process and the tree, which DragSource compares with its own.
const QString TWexTreeItemModel::NodeMimeType = QStringLiteral("application/x-dorlix-tree-node");

TWexTreeItemModel::TWexTreeItemModel(TWexTreeModel& tree, QStringList pictures, QObject* parent)
    : QAbstractItemModel(parent)
    , m_tree(tree)
    , m_pictures(std::move(pictures))
    , m_shown(Snapshot(tree))
{
    // The first copy is already in place from the initialiser list, so a change told from here on
    // has something to be compared with.
    m_tree.AddChangeEventHandler(TWexTreeChangeEvent::Bind<&TWexTreeItemModel::TreeChanged>(this));
}

TWexTreeItemModel::~TWexTreeItemModel()
{
    // Names the same method and object as the constructor did; without this the tree would go on
    // calling a destroyed model.
    m_tree.RemoveChangeEventHandler(TWexTreeChangeEvent::Bind<&TWexTreeItemModel::TreeChanged>(this));
}

TWexTreeItemModel::TShownTree TWexTreeItemModel::Snapshot(const TWexTreeModel& tree)
{
    TShownTree shown;
    shown.TopLevel = tree.Children(NoNode);
    shown.Selected = tree.Selected();
    // Items are copied by value, so a later comparison still sees the old text and pictures after
    // the tree has changed its own.
    for (TWexNodeId n = tree.First(); n != NoNode; n = tree.Next(n))
        shown.Nodes.emplace(n, TShownNode{tree.Parent(n), tree.Children(n), *tree.Item(n)});
    return shown;
}

bool TWexTreeItemModel::SameShape(const TShownTree& a, const TShownTree& b)
{
    // The cheap tests come first. With equal node counts, finding each node of a in b proves that
    // both hold the same ids, so b need not be searched in turn.
    if (a.TopLevel != b.TopLevel || a.Nodes.size() != b.Nodes.size())
        return false;
    return std::all_of(a.Nodes.begin(), a.Nodes.end(), [&](const auto& entry) {
        const auto it = b.Nodes.find(entry.first);
        return it != b.Nodes.end() && it->second.Parent == entry.second.Parent &&
               it->second.Children == entry.second.Children;
    });
}

void TWexTreeItemModel::TreeChanged(TWexTreeModel& tree)
{
    TShownTree now = Snapshot(tree);
    // Row updates are enough only while no node has moved; any difference in shape needs the
    // reset, with the copy replaced between its begin and end.
    if (!SameShape(m_shown, now)) {
        beginResetModel();
        m_shown = std::move(now);
        endResetModel();
    } else {
        // The changed ids are gathered before the old copy is overwritten and announced
        // afterwards, since a view answers dataChanged by calling data() and must find the new
        // values. at() cannot miss, because SameShape has shown that both copies hold the same
        // ids.
        std::vector<TWexNodeId> changed;
        for (const auto& [id, node] : now.Nodes)
            if (!(m_shown.Nodes.at(id).Item == node.Item))
                changed.push_back(id);
        m_shown = std::move(now);
        for (const TWexNodeId id : changed) {
            const QModelIndex row = IndexOf(id);
            emit dataChanged(row, row);
        }
    }
    emit Synced();
}

const TWexTreeItemModel::TShownNode* TWexTreeItemModel::Shown(TWexNodeId node) const
{
    const auto it = m_shown.Nodes.find(node);
    return it == m_shown.Nodes.end() ? nullptr : &it->second;
}

const std::vector<TWexNodeId>& TWexTreeItemModel::ShownChildren(TWexNodeId node) const
{
    // Returned by reference for an unknown node, so it has to outlive the call.
    static const std::vector<TWexNodeId> none;
    if (node == NoNode)
        return m_shown.TopLevel;
    const TShownNode* n = Shown(node);
    return n ? n->Children : none;
}

QModelIndex TWexTreeItemModel::IndexOf(TWexNodeId node) const
{
    // The row is the node's place among its shown siblings, so a third child gets row 2. NoNode is
    // not in the copy and gives the invalid index, which Qt takes as the root; parent() relies on
    // that for top-level nodes.
    const TShownNode* n = Shown(node);
    if (!n)
        return {};
    const std::vector<TWexNodeId>& siblings = ShownChildren(n->Parent);
    const auto row = std::find(siblings.begin(), siblings.end(), node) - siblings.begin();
    return createIndex(static_cast<int>(row), 0, static_cast<quintptr>(node));
}

TWexNodeId TWexTreeItemModel::NodeOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<TWexNodeId>(index.internalId()) : NoNode;
}

QModelIndex TWexTreeItemModel::index(int row, int column, const QModelIndex& parent) const
{
    const std::vector<TWexNodeId>& children = ShownChildren(NodeOf(parent));
    if (column != 0 || row < 0 || static_cast<size_t>(row) >= children.size())
        return {};
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<size_t>(row)]));
}

QModelIndex TWexTreeItemModel::parent(const QModelIndex& child) const
{
    const TShownNode* n = Shown(NodeOf(child));
    return n ? IndexOf(n->Parent) : QModelIndex();
}

int TWexTreeItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(ShownChildren(NodeOf(parent)).size());
}

int TWexTreeItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString TWexTreeItemModel::PictureName(int32_t imageIndex) const
{
    // An index outside the list, such as -1, gives an empty name, and Icon then adds no file for
    // it.
    return imageIndex >= 0 && imageIndex < m_pictures.size() ? m_pictures[imageIndex] : QString();
}

QIcon TWexTreeItemModel::Icon(const TWexTreeItem& item) const
{
    // Keyed by both picture numbers, so nodes with the same pair share one icon; a pair without
    // pictures is kept as an empty icon.
    const auto key = std::make_pair(item.ImageIndex, item.SelectedIndex);
    auto it = m_icons.find(key);
    if (it == m_icons.end()) {
        QIcon icon;
        const QString normal = PictureName(item.ImageIndex);
        const QString selected = PictureName(item.SelectedIndex);
        if (!normal.isEmpty())
            icon.addFile(PicturePath(normal), {}, QIcon::Normal);
        if (!selected.isEmpty())
            icon.addFile(PicturePath(selected), {}, QIcon::Selected);
        it = m_icons.emplace(key, icon).first;
    }
    return it->second;
}

QVariant TWexTreeItemModel::data(const QModelIndex& index, int role) const
{
    const TShownNode* n = Shown(NodeOf(index));
    if (!n)
        return {};
    const TWexTreeItem& item = n->Item;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item.Text;
    case Qt::DecorationRole:
        return Icon(item);
    case NodeRole:
        return static_cast<uint>(NodeOf(index));
    case ImageIndexRole:
        return item.ImageIndex;
    case SelectedIndexRole:
        return item.SelectedIndex;
    case PictureRole:
        return PictureName(item.ImageIndex);
    case SelectedPictureRole:
        return PictureName(item.SelectedIndex);
    case ExpandedRole:
        return item.Expanded;
    default:
        return {};
    }
}

Qt::ItemFlags TWexTreeItemModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QByteArray TWexTreeItemModel::DragToken() const
{
    // The process and the tree's address: a drag from another running
    // program never matches, though its tree may sit at the same address.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(&m_tree));
}

QStringList TWexTreeItemModel::mimeTypes() const
{
    return {NodeMimeType};
}

QMimeData* TWexTreeItemModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData; // the drag that asked for it owns it
    data->setData(NodeMimeType, DragToken());
    return data;
}

const TWexTreeModel* TWexTreeItemModel::DragSource(const QMimeData* data) const
{
    // Data without this format gives an empty array, which cannot equal the token, as that holds
    // at least the colon.
    return data && data->data(NodeMimeType) == DragToken() ? &m_tree : nullptr;
}
