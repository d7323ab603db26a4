// The recently used project files and their folders: the backstage galleries'
// list model, the controller that keeps the two lists by their rules, and their
// INI file between runs.
#pragma once

#include "WebAddresses.h"

#include <QAbstractListModel>
#include <QString>
#include <QVector>

#include <vector>

class TWexIniFile;

// One entry of a backstage gallery. The full path is its identity.
struct TBackstageGalleryItem {
    QString Caption;     // last part of the path
    QString Hint;        // the full path
    QString Description; // the full path with every separator shown as " » "
    bool Pinned = false;
    int ImageIndex = 0;  // 0 document, 1 folder
};

// A backstage gallery: groups of items; the view shows the items of the first
// group as its rows. The tag is the image index given to new items.
class TBackstageGalleryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { HintRole = Qt::UserRole + 1, DescriptionRole, PinnedRole, ImageIndexRole };

    explicit TBackstageGalleryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override; // PinnedRole only
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    void AddGroup(QVector<TBackstageGalleryItem> items = {});
    void ClearGroups();
    const QVector<TBackstageGalleryItem>& Items() const; // the first group (empty without one)

    // Work on the first group (created when missing). Insert at 0 is the top.
    void InsertItem(int row, const TBackstageGalleryItem& item);
    void MoveItem(int from, int to);
    void ReplaceItem(int row, const TBackstageGalleryItem& item);
    void RemoveItem(int row);
    void SetPinned(int row, bool pinned);

    // Holds the view's refresh until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

private:
    QVector<TBackstageGalleryItem>& FirstGroup();
    bool Updating() const { return m_updateDepth > 0; }

    std::vector<QVector<TBackstageGalleryItem>> m_groups;
    int m_tag = 0;
    int m_updateDepth = 0;
};

// A link of the backstage information page.
struct TBackstageLink {
    QString Caption;
    QString Url;
};

// What the backstage information page shows.
struct TBackstageInfo {
    QString ProgramName;
    QString Version;
    TBackstageLink Links[3];
};

class TRecentDocumentsController {
public:
    static constexpr int MaxItems = 19;
    static constexpr const char* FileName = "DRLDX5KZ_Recent.ini";
    static constexpr const char* DocumentsSection = "RecentDocuments";
    static constexpr const char* PathsSection = "RecentPaths";
    // The list file at its largest: two lists of 19 entries, each path at
    // most the 4096 bytes Linux allows, come to about 160 KB. A larger file
    // was not written by this program: it reads as no list (in a few
    // milliseconds, whatever its size) and the next save replaces it.
    static constexpr qint64 MaxFileBytes = 256 * 1024;

    TRecentDocumentsController(TBackstageGalleryModel& ARecentDocuments, TBackstageGalleryModel& ACurrentFolder,
                               TBackstageGalleryModel& ARecentPaths);

    // The list file in the temporary folder.
    static QString RecentFileName(const QString& tempFolder);

    // Puts the file into the documents list and its folder into the folders list.
    void Add(const QString& AFileName);
    // Reads both lists; a missing, unreadable or oversized file gives empty lists.
    void LoadFromIniFile(const QString& AFileName);
    // Writes both lists, keeping whatever else the file holds (an oversized
    // file is replaced); false when the file could not be written (the
    // previous file then stays as it was).
    bool SaveToIniFile(const QString& AFileName) const;
    void SetCurrentFileName(const QString& AFileName);
    void SetLinks(TBackstageInfo& info, const TWebAddresses& addresses) const;

    // The folder of a file: the path up to the last separator, the root itself
    // for a file in the root folder, empty when the name has no folder.
    static QString FolderOf(const QString& fileName);
    static TBackstageGalleryItem MakeItem(const QString& path, int imageIndex);

private:
    static void AddToList(TBackstageGalleryModel& list, const QString& path);
    static void LoadSection(TBackstageGalleryModel& list, const TWexIniFile& ini, const QString& section);
    static void SaveSection(const TBackstageGalleryModel& list, TWexIniFile& ini, const QString& section);

    TBackstageGalleryModel& FRecentDocuments;
    TBackstageGalleryModel& FCurrentFolder;
    TBackstageGalleryModel& FRecentPaths;
};
