// Recent project files and folders: gallery model, list rules, INI file.
#include "RecentDocumentsController.h"

#include "WexIniFile.h"

#include <algorithm>

namespace {

// Paths are the same entry when they differ only in the case of ASCII letters.
bool SamePath(const QString& a, const QString& b)
{
    // Folding case never changes the length, so paths of different length cannot match; the check
    // also keeps b.at(i) in range in the loop.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97). Other
        // letters, accented ones included, must match exactly.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// A list file may claim any count; more than this many keys are never read
// (only the first 19 entries can survive anyway).
constexpr int MaxStoredItems = 1000;

} // namespace

// ---- gallery model ----

TBackstageGalleryModel::TBackstageGalleryModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

// Without a group the caller gets a shared empty list, so the returned reference is valid either
// way. It refers to the live list: copy what is needed before changing the model.
const QVector<TBackstageGalleryItem>& TBackstageGalleryModel::Items() const
{
    static const QVector<TBackstageGalleryItem> none;
    return m_groups.empty() ? none : m_groups.front();
}

// Creating the missing group sends no signal to the view; an empty group adds no rows, so the row
// count stays 0.
QVector<TBackstageGalleryItem>& TBackstageGalleryModel::FirstGroup()
{
    if (m_groups.empty())
        m_groups.emplace_back();
    return m_groups.front();
}

int TBackstageGalleryModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(Items().size());
}

QVariant TBackstageGalleryModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before a removal may point past the end, so the row is checked against
    // the current count.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const TBackstageGalleryItem& item = Items().at(index.row());
    switch (role) {
    case Qt::DisplayRole: return item.Caption;
    case Qt::ToolTipRole:
    case HintRole: return item.Hint;
    case DescriptionRole: return item.Description;
    case PinnedRole: return item.Pinned;
    case ImageIndexRole: return item.ImageIndex;
    default: return {};
    }
}

bool TBackstageGalleryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Refusing other roles keeps caption, hint and description in step with the path they were
    // made from.
    if (role != PinnedRole || !index.isValid() || index.row() >= rowCount())
        return false;
    // SetPinned sends the change signal, and only when the value differs; the result is true
    // either way.
    SetPinned(index.row(), value.toBool());
    return true;
}

Qt::ItemFlags TBackstageGalleryModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QHash<int, QByteArray> TBackstageGalleryModel::roleNames() const
{
    // Starts from the base class's names so that the standard roles keep theirs.
    auto names = QAbstractListModel::roleNames();
    names.insert(HintRole, "hint");
    names.insert(DescriptionRole, "description");
    names.insert(PinnedRole, "pinned");
    names.insert(ImageIndexRole, "imageIndex");
    return names;
}

void TBackstageGalleryModel::BeginUpdate()
{
    // Only the step from 0 to 1 announces the reset, so calls can nest. While the depth is above 0
    // the row methods change the list without signals of their own, since Qt does not allow row
    // changes to be announced inside a reset.
    if (m_updateDepth++ == 0)
        beginResetModel();
}

void TBackstageGalleryModel::EndUpdate()
{
    // A call without a matching BeginUpdate does nothing and leaves the depth at 0.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        endResetModel();
}

void TBackstageGalleryModel::AddGroup(QVector<TBackstageGalleryItem> items)
{
    // Announced as a full reset because a first group brings all its rows at once; a later group
    // changes no visible row.
    BeginUpdate();
    m_groups.push_back(std::move(items));
    EndUpdate();
}

void TBackstageGalleryModel::ClearGroups()
{
    BeginUpdate();
    m_groups.clear();
    EndUpdate();
}

void TBackstageGalleryModel::InsertItem(int row, const TBackstageGalleryItem& item)
{
    auto& items = FirstGroup();
    // A row out of range is moved to the nearest end: in a list of 4, -3 becomes 0 and 50 becomes
    // 4, which appends.
    row = std::clamp(row, 0, static_cast<int>(items.size()));
    if (!Updating())
        beginInsertRows({}, row, row);
    items.insert(row, item);
    if (!Updating())
        endInsertRows();
}

void TBackstageGalleryModel::MoveItem(int from, int to)
{
    // Both rows are positions in the finished list, and a bad or unchanged position is ignored.
    // Moving 0 to 2 in A, B, C gives B, C, A, while Qt is told destination 3; moving 2 to 0 gives
    // C, A, B with destination 0.
    auto& items = FirstGroup();
    const int n = static_cast<int>(items.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Qt's destination row counts positions before the move.
    if (!Updating())
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    items.move(from, to);
    if (!Updating())
        endMoveRows();
}

void TBackstageGalleryModel::ReplaceItem(int row, const TBackstageGalleryItem& item)
{
    auto& items = FirstGroup();
    if (row < 0 || row >= items.size())
        return;
    items[row] = item;
    // No role list is given, which tells the view that every role of the row may have changed.
    if (!Updating())
        emit dataChanged(index(row), index(row));
}

void TBackstageGalleryModel::RemoveItem(int row)
{
    auto& items = FirstGroup();
    if (row < 0 || row >= items.size())
        return;
    // Qt needs the announcement before the row goes and the closing call after it, so the removal
    // must stay between the two.
    if (!Updating())
        beginRemoveRows({}, row, row);
    items.removeAt(row);
    if (!Updating())
        endRemoveRows();
}

void TBackstageGalleryModel::SetPinned(int row, bool pinned)
{
    auto& items = FirstGroup();
    // An unchanged pin ends here too, so the view is not told of a change that did not happen.
    if (row < 0 || row >= items.size() || items[row].Pinned == pinned)
        return;
    items[row].Pinned = pinned;
    if (!Updating())
        emit dataChanged(index(row), index(row), {PinnedRole});
}

// ---- controller ----

TRecentDocumentsController::TRecentDocumentsController(TBackstageGalleryModel& ARecentDocuments,
                                                       TBackstageGalleryModel& ACurrentFolder,
                                                       TBackstageGalleryModel& ARecentPaths)
    : FRecentDocuments(ARecentDocuments)
    , FCurrentFolder(ACurrentFolder)
    , FRecentPaths(ARecentPaths)
{
    // The three models belong to the caller and are held by reference, so they must outlive the
    // controller. Both recent lists start with one empty group; the current-folder gallery gets
    // its group in SetCurrentFileName.
    FRecentDocuments.ClearGroups();
    FRecentDocuments.AddGroup();
    FRecentPaths.ClearGroups();
    FRecentPaths.AddGroup();
    // AddToList and SetCurrentFileName pass the tag on as the image index of new items: 0 for
    // documents, 1 for folders.
    FRecentDocuments.SetTag(0);
    FCurrentFolder.SetTag(1);
    FRecentPaths.SetTag(1);
}

QString TRecentDocumentsController::RecentFileName(const QString& tempFolder)
{
    return tempFolder + u'/' + QLatin1String(FileName);
}

QString TRecentDocumentsController::FolderOf(const QString& fileName)
{
    // Only '/' counts as a separator: "/home/a.x" gives "/home", "/a.x" gives "/", and "a.x" gives
    // an empty string.
    const auto slash = fileName.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : fileName.left(slash);
}

TBackstageGalleryItem TRecentDocumentsController::MakeItem(const QString& path, int imageIndex)
{
    TBackstageGalleryItem item;
    item.Hint = path;
    // Without a separator the position is -1, so mid(0) below takes the whole path as the caption.
    // For "/home/a" it is 5 and the caption is "a".
    const auto slash = path.lastIndexOf(u'/');
    item.Caption = path.mid(slash + 1);
    if (item.Caption.isEmpty())
        item.Caption = path; // the root folder
    // The root's own separator is not shown as a step: "/home/a" reads "home » a".
    QString steps = path.startsWith(u'/') && path.size() > 1 ? path.mid(1) : path;
    item.Description = steps.replace(u'/', QStringLiteral(" » "));
    item.ImageIndex = imageIndex;
    return item;
}

// Brings the path to the top of the list, as a new entry or by moving the one it already has, so a
// path appears once however often it is used.
void TRecentDocumentsController::AddToList(TBackstageGalleryModel& list, const QString& path)
{
    const auto& items = list.Items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const TBackstageGalleryItem& item) { return SamePath(item.Hint, path); });
    if (found != items.end()) {
        const int row = static_cast<int>(found - items.begin());
        // The new item is complete before the move, because the iterator points into the list that
        // MoveItem rearranges. Pin and image come from the old entry, the texts from the new
        // spelling.
        TBackstageGalleryItem item = MakeItem(path, found->ImageIndex);
        item.Pinned = found->Pinned;
        list.MoveItem(row, 0);
        // On a case-sensitive file system the spelling just used is the file
        // that exists, so the entry takes it.
        list.ReplaceItem(0, item);
    } else {
        list.InsertItem(0, MakeItem(path, list.Tag()));
    }
    // The cut goes by position alone, pinned or not: a 20th entry at the top pushes out the one at
    // row 19.
    while (list.Items().size() > MaxItems)
        list.RemoveItem(static_cast<int>(list.Items().size()) - 1);
}

void TRecentDocumentsController::Add(const QString& AFileName)
{
    // Changes only the lists in memory; they reach the disk through SaveToIniFile. A name without
    // a folder enters the documents list alone.
    AddToList(FRecentDocuments, AFileName);
    const QString folder = FolderOf(AFileName);
    if (!folder.isEmpty())
        AddToList(FRecentPaths, folder);
}

void TRecentDocumentsController::LoadSection(TBackstageGalleryModel& list, const TWexIniFile& ini,
                                             const QString& section)
{
    // The whole load shows as one reset, so the view never sees the half-filled list.
    list.BeginUpdate();
    // The list is emptied first because AddToList would otherwise merge the stored entries with
    // those already present.
    while (!list.Items().isEmpty())
        list.RemoveItem(0);
    // A negative count becomes 0 and a count of 5000 becomes 1000, which bounds the loop whatever
    // the file says.
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("Count"), 0), 0, MaxStoredItems);
    // Bottom first, each to the top: the list ends in the stored order.
    for (int i = count - 1; i >= 0; --i) {
        // With three entries the keys are read as 2, 1, 0, so entry 0 ends on top. New or moved,
        // the entry is at row 0 after this call, which is why the pin is set there. Of two entries
        // with the same path, the lower number decides place and pin.
        AddToList(list, ini.ReadString(section, QString::number(i)));
        list.SetPinned(0, ini.ReadBool(section, QString::number(i) + QStringLiteral("Pinned"), false));
    }
    list.EndUpdate();
}

void TRecentDocumentsController::LoadFromIniFile(const QString& AFileName)
{
    const TWexIniFile ini(AFileName, MaxFileBytes, TWexIniFile::TOversized::Replace);
    LoadSection(FRecentDocuments, ini, QLatin1String(DocumentsSection));
    LoadSection(FRecentPaths, ini, QLatin1String(PathsSection));
}

void TRecentDocumentsController::SaveSection(const TBackstageGalleryModel& list, TWexIniFile& ini,
                                             const QString& section)
{
    // Old keys must go first: after a list of 19, a list of 5 would otherwise leave the keys 5 to
    // 18 behind.
    ini.EraseSection(section);
    // A path the file cannot hold (a line break in a file name) is left out
    // rather than breaking the numbering of the others.
    QVector<TBackstageGalleryItem> items;
    for (const auto& item : list.Items())
        if (!item.Hint.contains(u'\n') && !item.Hint.contains(u'\r'))
            items.push_back(item);
    // Count and numbers come from the filtered list, so they have no gaps. If the second of three
    // paths is left out, the third is written as "1" with "1Pinned", and the count is 2.
    ini.WriteInteger(section, QStringLiteral("Count"), static_cast<int32_t>(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        ini.WriteString(section, QString::number(i), items[i].Hint);
        ini.WriteBool(section, QString::number(i) + QStringLiteral("Pinned"), items[i].Pinned);
    }
}

bool TRecentDocumentsController::SaveToIniFile(const QString& AFileName) const
{
    TWexIniFile ini(AFileName, MaxFileBytes, TWexIniFile::TOversized::Replace);
    SaveSection(FRecentDocuments, ini, QLatin1String(DocumentsSection));
    SaveSection(FRecentPaths, ini, QLatin1String(PathsSection));
    // The list lives in the temporary folder, which other users may share: a
    // link someone put in its place is replaced, never written through.
    WexFileIo::TWriteOptions options;
    options.ReplaceLink = true;
    return ini.UpdateFile(nullptr, options);
}

void TRecentDocumentsController::SetCurrentFileName(const QString& AFileName)
{
    // The gallery holds one folder at most; a name without a folder leaves it empty. The recent
    // lists are not touched.
    FCurrentFolder.ClearGroups();
    const QString folder = FolderOf(AFileName);
    if (!folder.isEmpty())
        FCurrentFolder.AddGroup({MakeItem(folder, FCurrentFolder.Tag())});
}

void TRecentDocumentsController::SetLinks(TBackstageInfo& info, const TWebAddresses& addresses) const
{
    info.ProgramName = QStringLiteral("Torveld Enervisor - Medium Voltage");
    info.Version = ProgramVersion;
    // TBackstageInfo has room for exactly three links, so a fourth needs a larger array there
    // first.
    info.Links[0] = {QStringLiteral("Visit us on the web"), addresses.HomePage};
    info.Links[1] = {QStringLiteral("Torveld MV Products"), addresses.MvProductsPage()};
    info.Links[2] = {QStringLiteral("Torveld Software Tools"), addresses.SoftwareToolsPage()};
}
