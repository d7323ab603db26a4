// Recent documents: list rules, the gallery model, and the list file.
#include "RecentDocumentsController.h"

#include "DiskFaults.h"
#include "ExampleFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests act through the controller and read the outcome from the models it was given. Each
// test gets a new fixture, so its lists start empty and its files lie in a temporary folder of its
// own.
class RecentDocumentsTest : public ::testing::Test {
protected:
    // Must stay declared before the controller: members are constructed in order of declaration,
    // and the controller's constructor works on these models.
    TBackstageGalleryModel documents, currentFolder, paths;
    TRecentDocumentsController controller{documents, currentFolder, paths};
    QTemporaryDir dir;

    static QStringList Hints(const TBackstageGalleryModel& model) { return GalleryPaths(model); }
    QString IniPath() const { return TRecentDocumentsController::RecentFileName(dir.path()); }
    void PutIni(const QByteArray& text) const
    {
        // Opening with WriteOnly truncates, so each call replaces the earlier text. The file is
        // closed when f goes out of scope, before a test loads it.
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(RecentDocumentsTest, CreateSetsGroupsAndTags)
{
    // The constructor alone sets this up. The current folder's model has no group until a file
    // name with a folder is set.
    EXPECT_EQ(documents.GroupCount(), 1);
    EXPECT_EQ(paths.GroupCount(), 1);
    EXPECT_EQ(currentFolder.GroupCount(), 0);
    EXPECT_EQ(documents.Tag(), 0);
    EXPECT_EQ(currentFolder.Tag(), 1);
    EXPECT_EQ(paths.Tag(), 1);
}

TEST_F(RecentDocumentsTest, AddPutsFileAndFolderOnTopAsItems)
{
    controller.Add("/home/eng/Plant A/fans.DRLX5KProj");
    ASSERT_EQ(documents.rowCount(), 1);
    const auto& doc = documents.Items().front();
    EXPECT_EQ(doc.Caption, "fans.DRLX5KProj");
    EXPECT_EQ(doc.Hint, "/home/eng/Plant A/fans.DRLX5KProj");
    // The description is the path without its leading slash, each separator shown as " » ".
    EXPECT_EQ(doc.Description, QString::fromUtf8("home » eng » Plant A » fans.DRLX5KProj"));
    EXPECT_EQ(doc.ImageIndex, 0);
    EXPECT_FALSE(doc.Pinned);
    ASSERT_EQ(paths.rowCount(), 1);
    EXPECT_EQ(paths.Items().front().Caption, "Plant A");
    EXPECT_EQ(paths.Items().front().Hint, "/home/eng/Plant A");
    EXPECT_EQ(paths.Items().front().ImageIndex, 1);
    // Views read through data(), so the roles must give the same texts as the items.
    EXPECT_EQ(documents.data(documents.index(0), Qt::DisplayRole).toString(), "fans.DRLX5KProj");
    EXPECT_EQ(documents.data(documents.index(0), TBackstageGalleryModel::HintRole).toString(),
              "/home/eng/Plant A/fans.DRLX5KProj");

    // A file in the root folder adds the root itself.
    controller.Add("/root.DRLX5KProj");
    // The root has no last path part to use as a caption, so the caption is "/" itself.
    EXPECT_EQ(Hints(paths), (QStringList{"/", "/home/eng/Plant A"}));
    EXPECT_EQ(paths.Items().front().Caption, "/");
}

TEST_F(RecentDocumentsTest, AKnownPathMovesToTheTopIgnoringAsciiCase)
{
    controller.Add("/p/a.DRLX5KProj");
    controller.Add("/p/b.DRLX5KProj");
    controller.Add("/p/c.DRLX5KProj");
    documents.SetPinned(2, true); // a.DRLX5KProj, third in the list
    // Created after the set-up, so only the next Add is counted. A known path must be reported as
    // one row move.
    QSignalSpy moved(&documents, &QAbstractItemModel::rowsMoved);

    // Matches "/p/a.DRLX5KProj" without regard to case. The entry goes from row 2 to the top,
    // takes the new spelling and keeps its pin.
    controller.Add("/P/A.drlx5kproj");
    EXPECT_EQ(Hints(documents), (QStringList{"/P/A.drlx5kproj", "/p/c.DRLX5KProj", "/p/b.DRLX5KProj"}));
    EXPECT_TRUE(documents.Items().front().Pinned);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(Hints(paths), (QStringList{"/P"})); // "/p" and "/P" are one entry

    // Only ASCII letters fold: these two are different entries.
    controller.Add(QString::fromUtf8("/p/Ä.DRLX5KProj"));
    controller.Add(QString::fromUtf8("/p/ä.DRLX5KProj"));
    // Three entries from before plus two new ones; if the two letters folded, there would be four.
    EXPECT_EQ(documents.rowCount(), 5);
}

TEST_F(RecentDocumentsTest, TheListKeepsNineteenEvenWhenTheOldestIsPinned)
{
    for (int i = 0; i < 19; ++i)
        controller.Add(QString("/p%1/f%1.DRLX5KProj").arg(i));
    ASSERT_EQ(documents.rowCount(), 19);
    // Additions go on top, so the first file, f0, is now in row 18. Its pin does not save it: the
    // twentieth file pushes it out.
    documents.SetPinned(18, true); // the oldest
    controller.Add("/p19/f19.DRLX5KProj");
    EXPECT_EQ(documents.rowCount(), 19);
    EXPECT_EQ(documents.Items().front().Hint, "/p19/f19.DRLX5KProj");
    EXPECT_FALSE(Hints(documents).contains("/p0/f0.DRLX5KProj"));
    EXPECT_EQ(paths.rowCount(), 19);
}

TEST_F(RecentDocumentsTest, SaveAndLoadKeepOrderAndPinsAndTheRestOfTheFile)
{
    PutIni("[Other]\nKeep=me\n");
    controller.Add("/a/one.DRLX5KProj");
    controller.Add("/b/two.DRLX5KProj");
    // Row 1 is one.DRLX5KProj, because two.DRLX5KProj was added later and lies above it.
    documents.SetPinned(1, true);
    ASSERT_TRUE(controller.SaveToIniFile(IniPath()));

    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The foreign section stays in front, byte for byte. The top row is stored as 0, and a
    // document's pin is not passed on to its folder, which keeps 1Pinned=0.
    EXPECT_EQ(f.readAll(), QByteArray("[Other]\nKeep=me\n"
                                      "[RecentDocuments]\nCount=2\n0=/b/two.DRLX5KProj\n0Pinned=0\n"
                                      "1=/a/one.DRLX5KProj\n1Pinned=1\n"
                                      "[RecentPaths]\nCount=2\n0=/b\n0Pinned=0\n1=/a\n1Pinned=0\n"));

    TBackstageGalleryModel d2, c2, p2;
    TRecentDocumentsController reloaded(d2, c2, p2);
    // The spies are attached after the controller is built, so that they count the signals of the
    // load alone.
    QSignalSpy reset(&d2, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&d2, &QAbstractItemModel::rowsInserted);
    reloaded.LoadFromIniFile(IniPath());
    EXPECT_EQ(Hints(d2), (QStringList{"/b/two.DRLX5KProj", "/a/one.DRLX5KProj"}));
    EXPECT_FALSE(d2.Items()[0].Pinned);
    EXPECT_TRUE(d2.Items()[1].Pinned);
    // The file holds no image number; loading has to set it again.
    EXPECT_EQ(d2.Items()[1].ImageIndex, 0);
    EXPECT_EQ(Hints(p2), (QStringList{"/b", "/a"}));
    EXPECT_EQ(reset.count(), 1);    // one refresh for the whole load
    EXPECT_EQ(inserted.count(), 0);
}

TEST_F(RecentDocumentsTest, LoadingToleratesMissingKeysAndOverlongLists)
{
    // Key "1" missing: an item with an empty path; no "Pinned" keys: not pinned.
    PutIni("[RecentDocuments]\nCount=3\n0=/x/a\n2=/x/c\n2Pinned=1\n");
    controller.LoadFromIniFile(IniPath());
    // Count decides the number of rows, so the gap at key 1 keeps its place and /x/c stays in row
    // 2 with its pin.
    EXPECT_EQ(Hints(documents), (QStringList{"/x/a", "", "/x/c"}));
    EXPECT_TRUE(documents.Items()[2].Pinned);
    EXPECT_EQ(paths.rowCount(), 0);

    // More than 19 stored: the first 19 remain. A wild count is harmless.
    QByteArray text = "[RecentPaths]\nCount=2000000000\n";
    // Stores keys 0 to 24 under a count of two billion; the rows kept are folders 0 to 18.
    for (int i = 0; i < 25; ++i)
        text += QByteArray::number(i) + "=/folder" + QByteArray::number(i) + "\n";
    PutIni(text);
    controller.LoadFromIniFile(IniPath());
    ASSERT_EQ(paths.rowCount(), 19);
    EXPECT_EQ(paths.Items().front().Hint, "/folder0");
    EXPECT_EQ(paths.Items().back().Hint, "/folder18");
    // A load replaces both lists: this file has no section for documents, so the three from the
    // previous load are gone.
    EXPECT_EQ(documents.rowCount(), 0);

    // A missing file also empties the lists instead of keeping the 19 folders loaded before.
    controller.LoadFromIniFile(dir.filePath("missing.ini"));
    EXPECT_EQ(paths.rowCount(), 0);
}

TEST_F(RecentDocumentsTest, AListThatCannotBeSavedOrReadLosesNothing)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(64 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString file = TRecentDocumentsController::RecentFileName(QString::fromStdString(disk->Path()));
    controller.Add("/a/one.DRLX5KProj");
    ASSERT_TRUE(controller.SaveToIniFile(file));
    const auto before = TestDisk::FileBytes(file.toStdString());

    // A full disk and a write error: the save says so and the previous list stays.
    controller.Add("/b/two.DRLX5KProj");
    for (const TestDisk::TWriteFault& fault : TestDisk::WriteFaults(*disk, 16)) {
        {
            // Holds the fault in place until the inner block ends; the previous list is compared
            // after that.
            const auto inPlace = fault.Arrange();
            EXPECT_FALSE(controller.SaveToIniFile(file)) << fault.Name;
        }
        EXPECT_EQ(TestDisk::FileBytes(file.toStdString()), before) << fault.Name;
        // The list must be the only file there, so a failed save may not leave a partly written
        // file beside it.
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "DRLDX5KZ_Recent.ini\n") << fault.Name;
    }

    // A FIFO in the list's place (another user's, in a shared temporary
    // folder): loading returns at once with empty lists, saving leaves it.
    const QString fifo = dir.filePath("fifo.ini");
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that simply
    // opened it would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    controller.LoadFromIniFile(fifo);
    EXPECT_EQ(documents.rowCount(), 0);
    controller.Add("/c/three.DRLX5KProj");
    EXPECT_FALSE(controller.SaveToIniFile(fifo));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// A list file the program did not write (megabytes of lines, a count of
// entries it does not hold) reads as no list and the next save replaces it;
// a device or a folder in its place reads as no list and stays.
TEST_F(RecentDocumentsTest, AnOversizedListFileReadsAsNoneAndIsReplaced)
{
    constexpr qint64 SixteenMB = 16 * 1024 * 1024;
    // Appends whole lines and never goes over the size. In the first case the 54 bytes of the head
    // and the 9-byte lines end at 16777215, one byte short, which the resize below fills up.
    const auto filled = [](QByteArray head, const QByteArray& line, qint64 size) {
        head.reserve(size);
        while (head.size() + line.size() <= size)
            head += line;
        return head;
    };
    struct Case {
        const char* what;
        QByteArray text;
        qint64 size; // made sparse up to this size when larger than the text
    };
    // The last two cases hold a well-formed list with one entry, so their size alone must be what
    // keeps them from being read.
    const Case cases[] = {
        {"a count of 1000 and none of its keys",
         filled("[RecentDocuments]\nCount=1000\n[RecentPaths]\nCount=1000\n", "; filler\n", SixteenMB), SixteenMB},
        {"16 MB of a=b lines", filled({}, "a=b\n", SixteenMB), SixteenMB},
        {"a list over 16 MB", "[RecentDocuments]\nCount=1\n0=/old/x.DRLX5KProj\n", SixteenMB + 1},
        {"just over the list's limit", "[RecentDocuments]\nCount=1\n0=/old/x.DRLX5KProj\n",
         TRecentDocumentsController::MaxFileBytes + 1},
    };
    for (const Case& c : cases) {
        PutIni(c.text);
        if (c.size > c.text.size()) {
            ASSERT_TRUE(QFile::resize(IniPath(), c.size)) << c.what;
        }
        // Gives both lists an entry first, so that the zero rows below show the load emptied them.
        controller.Add("/before/load.DRLX5KProj");
        controller.LoadFromIniFile(IniPath());
        EXPECT_EQ(documents.rowCount(), 0) << c.what;
        EXPECT_EQ(paths.rowCount(), 0) << c.what;

        controller.Add("/new/one.DRLX5KProj");
        ASSERT_TRUE(controller.SaveToIniFile(IniPath())) << c.what;
        TBackstageGalleryModel d2, c2, p2;
        TRecentDocumentsController reloaded(d2, c2, p2);
        reloaded.LoadFromIniFile(IniPath());
        EXPECT_EQ(Hints(d2), QStringList{"/new/one.DRLX5KProj"}) << c.what;
        EXPECT_EQ(Hints(p2), QStringList{"/new"}) << c.what;
        // The old bulk must not be carried over into the new file, unlike the small foreign
        // section that a save keeps.
        EXPECT_LT(QFileInfo(IniPath()).size(), 1024) << c.what;
    }

    // The longest lists the program writes are well inside the limit.
    for (int i = 0; i < TRecentDocumentsController::MaxItems; ++i) {
        // The letter 'a' + i makes every folder different. A folder has 4002 characters and a file
        // path 4093, so 19 of each come to 153805, just over the 153600 checked below. None of
        // these folders is created; they are only text in the list.
        const QString folder = u'/' + QString(2000, QChar(u'a' + i)) + u'/' + QString(2000, u'f');
        controller.Add(folder + u'/' + QString(90, u'p'));
    }
    ASSERT_TRUE(controller.SaveToIniFile(IniPath()));
    ASSERT_GT(QFileInfo(IniPath()).size(), 150 * 1024);
    TBackstageGalleryModel d3, c3, p3;
    TRecentDocumentsController longest(d3, c3, p3);
    longest.LoadFromIniFile(IniPath());
    EXPECT_EQ(Hints(d3), Hints(documents));
    EXPECT_EQ(Hints(p3), Hints(paths));

    // Not a file: no list, and nothing is put in its place.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Reading /dev/zero never reaches an end, so the load has to turn it away by its kind and not
    // by reading it to its limit.
    for (const QString& path : {QStringLiteral("/dev/zero"), folder}) {
        controller.LoadFromIniFile(path);
        EXPECT_EQ(documents.rowCount(), 0) << path.toStdString();
        // Puts something in the lists, so the refused save below is not just a save of empty ones.
        controller.Add("/c/three.DRLX5KProj");
        EXPECT_FALSE(controller.SaveToIniFile(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(RecentDocumentsTest, ALinkInTheListsPlaceIsReplacedNotWrittenThrough)
{
    // In a shared temporary folder another user may put a link where the list
    // goes, pointing at a file of ours.
    const QString victim = dir.filePath("notes.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my notes\n");
    }
    ASSERT_TRUE(QFile::link(victim, IniPath()));
    controller.Add("/a/one.DRLX5KProj");
    // The save must succeed and yet leave the link's target alone: the link itself gives way to a
    // regular file, which the last lines read back as a normal list.
    ASSERT_TRUE(controller.SaveToIniFile(IniPath()));
    EXPECT_EQ(TestDisk::FileBytes(victim.toStdString()), "my notes\n");
    EXPECT_FALSE(QFileInfo(IniPath()).isSymLink());
    TBackstageGalleryModel d2, c2, p2;
    TRecentDocumentsController reloaded(d2, c2, p2);
    reloaded.LoadFromIniFile(IniPath());
    EXPECT_EQ(Hints(d2), QStringList{"/a/one.DRLX5KProj"});
}

TEST_F(RecentDocumentsTest, CurrentFolderLinksAndFileName)
{
    controller.SetCurrentFileName("/work/p/x.DRLX5KProj");
    ASSERT_EQ(currentFolder.GroupCount(), 1);
    EXPECT_EQ(currentFolder.Items().front().Hint, "/work/p");
    EXPECT_EQ(currentFolder.Items().front().ImageIndex, 1);
    // A name without a folder takes the group away again; /work/p must not remain from the call
    // before.
    controller.SetCurrentFileName("nofolder.DRLX5KProj");
    EXPECT_EQ(currentFolder.GroupCount(), 0);

    TBackstageInfo info;
    TWebAddresses addresses;
    addresses.HomePage = "https://home.example";
    addresses.ProductHost = "https://products.example";
    // The home page is used as given, while the two product links join a fixed path to the product
    // host.
    controller.SetLinks(info, addresses);
    EXPECT_EQ(info.ProgramName, "Torveld Enervisor - Medium Voltage");
    EXPECT_EQ(info.Version, "2.2.0.8");
    EXPECT_EQ(info.Links[0].Caption, "Visit us on the web");
    EXPECT_EQ(info.Links[0].Url, "https://home.example");
    EXPECT_EQ(info.Links[1].Caption, "Torveld MV Products");
    EXPECT_EQ(info.Links[1].Url, "https://products.example/products/drives/medium-voltage-drives");
    EXPECT_EQ(info.Links[2].Caption, "Torveld Software Tools");
    EXPECT_EQ(info.Links[2].Url, "https://products.example/products/drives/medium-voltage-drives/software-tools");

    EXPECT_EQ(TRecentDocumentsController::RecentFileName("/tmp"), "/tmp/DRLDX5KZ_Recent.ini");
}

} // namespace
