// Settings store: typed reads and writes with defaults, the key layout, and the
// file's safety (damaged, truncated and unreadable files, two writing programs);
// the batch tool's in-memory store over the same file.
#include "uReg.h"

#include "DiskFaults.h"
#include "RegOptionsStore.h"
#include "SnapshotOptionsStore.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs each test against a settings file of its own by pointing XDG_CONFIG_HOME at a fresh
// temporary folder before reg touches the store. Tests seed the file with raw bytes through
// PutStore or let reg create it, then go through the typed reads and writes and compare the
// answers with the bytes on disk. The environment variable is the shared state: TReg, the snapshot
// store and the child processes find the file through it, so it has to be set before they are used
// and is put back afterwards. Later tests add a held lock, a full disk, a second writing process
// and the in-memory snapshot over the same file.
class RegistryTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    // Captured while the fixture is constructed, so before SetUp overwrites the variable.
    QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    TReg reg;

    void SetUp() override
    {
        // Checked first: with no valid temporary folder the variable stays as it was, and the test
        // body does not run against the user's own settings.
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        reg.SetPath(SetupRegistryPath);
    }
    void TearDown() override
    {
        // A null array means the variable was not set at all, an empty one that it was set to
        // nothing. Only the first may be restored by unsetting.
        if (savedXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg);
    }
    QString Store() const { return config.filePath("DORLIX5KZ/registry.ini"); }
    // Writes the file directly, without TReg's locking or formatting, so a test can plant content
    // that TReg itself would not produce. Previous content is truncated, and the bytes are flushed
    // when f goes out of scope.
    void PutStore(const QByteArray& bytes) const
    {
        // QFile does not create missing folders, and in a fresh test the store's folder does not
        // exist yet.
        QDir().mkpath(QFileInfo(Store()).path());
        QFile f(Store());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array for a missing or unopenable file as well as for an empty one, so tests
    // that care about existence check that separately.
    QByteArray StoreBytes() const
    {
        QFile f(Store());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryTest, TheStoreLivesUnderXdgConfigHomeAndIsPrivate)
{
    EXPECT_EQ(TCustomRegistry::StoreFileName(rHKEY_CURRENT_USER), Store());
    reg.WriteString("PROGRAM", "PROGRAMVERSION", "2.2.0.8");
    ASSERT_TRUE(QFileInfo::exists(Store()));
    // Masking with the two read bits leaves 0 only if neither group nor others may read the file.
    EXPECT_EQ(QFileInfo(Store()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // The section header is the path set in SetUp joined to the section name by a backslash. The
    // doubled backslashes are C++ escapes; the file holds single ones.
    EXPECT_TRUE(StoreBytes().contains("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]"));
    EXPECT_EQ(reg.GetRoot(), rHKEY_CURRENT_USER);
}

TEST_F(RegistryTest, BooleansAndIntegersAreReadFromTheirText)
{
    struct Case {
        const char* stored;
        bool withFalseDefault, withTrueDefault;
        int32_t integer; // default 42
    };
    // A boolean is true for a number above zero, not for any non-zero one: "2" is true but "-1" is
    // false. Text that is no whole number ("yes", "1.5", empty) counts as absent, so both booleans
    // follow their default and the integer is 42. Blanks around a number are ignored, so " 7 "
    // reads as 7.
    const Case cases[] = {
        {"1", true, true, 1},       {"2", true, true, 2},       {"0", false, false, 0},
        {"-1", false, false, -1},   {"yes", false, true, 42},   {"", false, true, 42},
        {"1.5", false, true, 42},   {" 7 ", true, true, 7},
    };
    for (const Case& c : cases) {
        reg.WriteString("PROGRAM", "L4", c.stored);
        EXPECT_EQ(reg.ReadBoolean("PROGRAM", "L4", false), c.withFalseDefault) << c.stored;
        // Reading with both defaults tells a stored value from a fallback: "0" gives false twice,
        // while "yes" gives false and then true.
        EXPECT_EQ(reg.ReadBoolean("PROGRAM", "L4", true), c.withTrueDefault) << c.stored;
        EXPECT_EQ(reg.ReadInteger("PROGRAM", "L4", 42), c.integer) << c.stored;
    }
    reg.WriteBoolean("PROGRAM", "L1", true);
    reg.WriteBoolean("PROGRAM", "L2", false);
    EXPECT_EQ(reg.ReadString("PROGRAM", "L1", "x"), "1");
    EXPECT_EQ(reg.ReadString("PROGRAM", "L2", "x"), "0");
}

TEST_F(RegistryTest, ClampedIntegersAndIntegerText)
{
    // The limits are passed as maximum, then minimum. "12a" is not a number, so nothing is written
    // and the key stays absent; "12" is then cut to 10, and -4 below is raised to 0.
    reg.WriteIntegerAsString("PROGRAM", "CS", 10, 0, "12a");
    EXPECT_EQ(reg.ReadString("PROGRAM", "CS", "none"), "none");
    reg.WriteIntegerAsString("PROGRAM", "CS", 10, 0, "12");
    EXPECT_EQ(reg.ReadString("PROGRAM", "CS", "none"), "10");
    reg.WriteInteger("PROGRAM", "CS", 3, 0, -4);
    EXPECT_EQ(reg.ReadString("PROGRAM", "CS", "none"), "0");

    reg.WriteString("PROGRAM", "CS", "7");
    // Reading takes maximum, minimum, default. The stored 7 is cut to 3 although the file keeps 7,
    // so limits also hold for values that were written without them.
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", 3, 0, 1), 3);
    EXPECT_EQ(reg.ReadIntegerAsString("PROGRAM", "CS", 3, 0, 1), "3");
    reg.WriteString("PROGRAM", "CS", "-7");
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", 3, 0, 1), 0);
    // The default passes through the limits too.
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "missing", 3, 0, 9), 3);

    // The descriptor lists default, minimum, maximum and name, so the minimum comes before the
    // maximum here, the reverse of the plain calls above. Writing 70000 therefore stores 65535.
    const TKeyValueSettings_Integer port{8080, 1, 65535, "PORT"};
    EXPECT_EQ(reg.ReadInteger("AutomaticUpdate\\ProxySettings", port), 8080);
    reg.WriteInteger("AutomaticUpdate\\ProxySettings", port, 70000);
    EXPECT_EQ(reg.ReadIntegerAsString("AutomaticUpdate\\ProxySettings", port), "65535");
    reg.WriteIntegerAsString("AutomaticUpdate\\ProxySettings", port, "3128");
    EXPECT_EQ(reg.ReadInteger("AutomaticUpdate\\ProxySettings", port), 3128);

    const TKeyValueSettings_Boolean use{true, "USE"};
    EXPECT_TRUE(reg.ReadBoolean("AutomaticUpdate\\ProxySettings", use));
    // The value written is the opposite of the default, so the read below cannot pass by falling
    // back to it.
    reg.WriteBoolean("AutomaticUpdate\\ProxySettings", use, false);
    EXPECT_FALSE(reg.ReadBoolean("AutomaticUpdate\\ProxySettings", use));
    const TKeyValueSettings_String address{"none", "ADDR"};
    reg.WriteString("AutomaticUpdate\\ProxySettings", address, "proxy:1");
    EXPECT_EQ(reg.ReadString("AutomaticUpdate\\ProxySettings", address), "proxy:1");
}

TEST_F(RegistryTest, KeysAreJoinedFromPathAndSectionWithoutRegardToCase)
{
    reg.WriteString("AutomaticUpdate\\ProxySettings", "UN", "someone");
    // A second object with its own path finds the value only through the shared file, which shows
    // that the key does not depend on the spelling used by the writer.
    TReg other;
    other.SetPath("software\\torveld\\dorlix5k\\setup\\"); // trailing separator, other case
    EXPECT_EQ(other.ReadString("automaticupdate\\proxysettings\\", "un", ""), "someone");
    // No value was written directly under this path, only two levels below it, and Open still
    // reports the key as present.
    EXPECT_TRUE(other.Open());
    other.Close();
    // The nested section is its own key: its parent holds no such value.
    EXPECT_EQ(other.ReadString("AutomaticUpdate", "UN", "d"), "d");
    other.SetPath("SOFTWARE\\ELSEWHERE");
    EXPECT_FALSE(other.Open());
}

TEST_F(RegistryTest, StringsComeBackExactly)
{
    // Each entry would upset a naive line-based format: line breaks, blanks that trimming would
    // eat, a backslash before the closing quote, quotes, the characters = ; [ ], non-ASCII text
    // and an embedded NUL. The empty string must come back as empty and not as the default.
    const QString values[] = {
        "line one\r\nline two\r\n",      "  blanks at both ends  ", "C:\\Path\\with\\backslashes\\",
        "\"quoted\"",                    "",                        QString::fromUtf8("€ £ Größe"),
        "a=b; [c]",                      "ends with \\",            QString("nul") + QChar(0) + "inside",
    };
    // The counter builds the names V0 to V8 and is reset before the second loop so that both loops
    // pair the same name with the same value. Writing everything before reading also shows whether
    // one value disturbs another's line.
    int i = 0;
    for (const QString& v : values)
        reg.WriteString("USER", "V" + QString::number(i++), v);
    i = 0;
    for (const QString& v : values)
        EXPECT_EQ(reg.ReadString("USER", "V" + QString::number(i++), "default"), v);
}

TEST_F(RegistryTest, ReadingCreatesNothingAndAMissingSectionGivesTheDefault)
{
    EXPECT_EQ(reg.ReadString("FHIS", "H1", "d"), "d");
    EXPECT_FALSE(reg.Open());
    // Not even the folder may appear, since a read must leave no trace for a user who has never
    // saved anything.
    EXPECT_FALSE(QFileInfo::exists(config.filePath("DORLIX5KZ")));

    reg.WriteString("PROGRAM", "CC", "-");
    // Taken after a real write, so the comparison below covers an existing file and not only a
    // missing one.
    const QByteArray before = StoreBytes();
    EXPECT_EQ(reg.ReadInteger("NOSUCHSECTION", "X", 5), 5);
    EXPECT_EQ(StoreBytes(), before);
}

TEST_F(RegistryTest, ABinaryDamagedFileReadsAsDefaultsAndIsKeptAsideOnTheNextWrite)
{
    // The first lines are well formed and hold CS="3". Reading the default 1 below therefore
    // proves that a file with binary content is rejected as a whole and not salvaged line by line.
    QByteArray garbage("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCS=\"3\"\n");
    // Appended as a single character because a string literal passed as a C string would end at
    // the NUL.
    garbage.append('\0');
    garbage.append("\xff\xfe binary \x01\x02\n");
    PutStore(garbage);
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", 1), 1);

    reg.WriteString("PROGRAM", "CC", "kr");
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", "-"), "kr");
    // Still the default after the save: the new file starts from nothing, and the readable CS line
    // of the damaged file is not carried over.
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", 1), 1);
    // The copy must match byte for byte, so whatever was in the damaged file can still be
    // recovered by hand.
    QFile kept(Store() + ".corrupt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_FALSE(StoreBytes().contains('\0'));
}

TEST_F(RegistryTest, ATruncatedFileKeepsItsWholeLines)
{
    // The last line lacks both its closing quote and its line break. "1.0" could be the start of a
    // longer number such as 1.04, so using it would give a plausible but wrong value.
    PutStore("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\EFF]\nDE100=\"1.11\"\nDE90=\"1.0");
    EXPECT_EQ(reg.ReadString("EFF", "DE100", "d"), "1.11");
    EXPECT_EQ(reg.ReadString("EFF", "DE90", "d"), "d"); // cut off: not "1.0"

    reg.WriteString("EFF", "DE80", "1.04");
    EXPECT_EQ(reg.ReadString("EFF", "DE100", "d"), "1.11");
    EXPECT_EQ(reg.ReadString("EFF", "DE80", "d"), "1.04");
    EXPECT_TRUE(StoreBytes().endsWith('\n'));
    // Unlike the binary case, the whole lines survive in the new store, yet the original is set
    // aside here too because the save drops the cut-off line.
    EXPECT_TRUE(QFileInfo::exists(Store() + ".corrupt"));
}

TEST_F(RegistryTest, AStoreThatIsNoRegularFileReadsAsDefaultsAtOnceAndIsNeverReplaced)
{
    const std::string store = Store().toStdString();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> stillThere;
    };
    // lstat looks at the entry itself without opening it or following a link, so the check cannot
    // block on the FIFO.
    const auto isFifo = [&] {
        struct stat st {};
        return ::lstat(store.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    // Each case plants something at the store's path and names a check that it is still there
    // after the failed save. An ASSERT inside these lambdas leaves only the lambda, so a failed
    // setup is reported but the loop goes on.
    const Case cases[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(Store())); }, [&] { return QFileInfo(Store()).isDir(); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0); }, isFifo}, // no writer: must not block
        {"device", [&] { ASSERT_EQ(::symlink("/dev/zero", store.c_str()), 0); },
         [&] { return QFileInfo(Store()).symLinkTarget() == "/dev/zero"; }},
        {"too big", [&] {
             // The file starts with a valid CC="kr" and is then stretched to one byte above the
             // limit. Reading "-" shows that the size alone rejects it, without using the readable
             // start.
             PutStore("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCC=\"kr\"\n");
             ASSERT_TRUE(QFile::resize(Store(), TRegistryContent::MaxFileSize + 1));
         },
         [&] { return QFileInfo(Store()).size() == TRegistryContent::MaxFileSize + 1; }},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind. The folder is then made again because mkfifo
        // and symlink need an existing parent.
        QDir(config.filePath("DORLIX5KZ")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(config.filePath("DORLIX5KZ")));
        c.make();
        EXPECT_EQ(reg.ReadString("PROGRAM", "CC", "-"), "-") << c.what;
        EXPECT_EQ(TSnapshotOptionsStore(true).ReadString("PROGRAM", "CC", "-"), "-") << c.what;
        // A batch is used for a single value because EndUpdate returns whether the save worked,
        // while the failure of a lone write is dropped.
        reg.BeginUpdate();
        reg.WriteString("PROGRAM", "CC", "kr");
        EXPECT_FALSE(reg.EndUpdate()) << c.what;
        EXPECT_TRUE(reg.LastError().contains("cannot be read")) << c.what << reg.LastError().toStdString();
        EXPECT_TRUE(c.stillThere()) << c.what;
    }
    // A missing store reads as defaults too, and a save creates it, private to its owner.
    QDir(config.filePath("DORLIX5KZ")).removeRecursively();
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", "-"), "-");
    reg.BeginUpdate();
    reg.WriteString("PROGRAM", "CC", "kr");
    EXPECT_TRUE(reg.EndUpdate());
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", "-"), "kr");
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    // The mask strips the file-type bits and leaves the permissions: read and write for the owner
    // on the file, plus search on the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(config.filePath("DORLIX5KZ")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, ABatchIsOneSaveAndShowsItsValuesToItsOwnReadsOnly)
{
    reg.WriteString("PROGRAM", "CC", "-");
    const QByteArray before = StoreBytes();
    // A save shows up as a rename onto registry.ini, so counting IN_MOVED_TO events counts saves.
    // The watch starts after the first write, which creates the folder and must not be counted.
    StoreTest::TFolderEvents replaced(config.filePath("DORLIX5KZ"), IN_MOVED_TO);
    ASSERT_TRUE(replaced.IsValid());
    TReg other;
    other.SetPath(SetupRegistryPath);

    reg.BeginUpdate();
    for (int i = 0; i < 60; ++i)
        reg.WriteInteger("EFF", "V" + QString::number(i), i);
    reg.BeginUpdate(); // nested: only the outermost end saves
    reg.WriteBoolean("PROGRAM", "PS", true);
    EXPECT_TRUE(reg.EndUpdate());
    // The inner EndUpdate reported success without saving; the file is unchanged until the outer
    // one.
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(reg.ReadInteger("EFF", "V7", -1), 7);
    // Pending values belong to the object that holds the batch. Another reader goes by the file
    // and still gets its default.
    EXPECT_EQ(other.ReadInteger("EFF", "V7", -1), -1);
    EXPECT_TRUE(reg.EndUpdate());
    EXPECT_EQ(replaced.Count("registry.ini"), 1);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(other.ReadInteger("EFF", "V" + QString::number(i), -1), i);
    EXPECT_TRUE(other.ReadBoolean("PROGRAM", "PS", false));

    // A batch that changes nothing leaves the file alone.
    reg.BeginUpdate();
    reg.WriteInteger("EFF", "V7", 7);
    reg.WriteString("PROGRAM", "CC", "-");
    EXPECT_TRUE(reg.EndUpdate());
    // Zero after the one save counted above: a batch that writes back the values already stored
    // must not replace the file.
    EXPECT_EQ(replaced.Count("registry.ini"), 0);
}

TEST_F(RegistryTest, AHeldLockFailsTheSaveAfterABoundedWaitAndKeepsTheStore)
{
    reg.WriteString("PROGRAM", "CC", "-");
    const QByteArray before = StoreBytes();
    {
        // Lives in its own block so that the lock is released at the closing brace, before the
        // save that has to succeed.
        const StoreTest::TLockHolder holder(Store() + ".lock");
        ASSERT_TRUE(holder.Locked());
        reg.SetLockWait(std::chrono::milliseconds(200)); // the program waits 2 s
        reg.BeginUpdate();
        reg.WriteString("PROGRAM", "CC", "kr");
        reg.WriteString("PROGRAM", "CS", "0");
        EXPECT_FALSE(reg.EndUpdate());
        EXPECT_TRUE(reg.LastError().contains("locked")) << reg.LastError().toStdString();
        EXPECT_EQ(StoreBytes(), before);
        // The read works while the lock is held, so readers do not wait for it, and it shows the
        // stored "-" and not the pending "kr".
        EXPECT_EQ(reg.ReadString("PROGRAM", "CC", ""), "-"); // the failed batch is dropped
    }
    // The same object saves normally once the lock is free; the earlier failure leaves it usable.
    reg.BeginUpdate();
    reg.WriteString("PROGRAM", "CC", "kr");
    EXPECT_TRUE(reg.EndUpdate());
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", ""), "kr");
}

TEST_F(RegistryTest, ASaveIsBasedOnTheStoreAsItIsUnderTheLock)
{
    reg.WriteString("PROGRAM", "CC", "-");
    // Held in an optional so that the lock can be released in mid-test with reset, before the
    // thread is joined.
    std::optional<StoreTest::TLockHolder> holder(std::in_place, Store() + ".lock");
    ASSERT_TRUE(holder->Locked());
    // The thread works on its own copy, so reg can be used for the checks without being shared
    // between threads.
    TReg writer = reg;
    writer.BeginUpdate();
    writer.WriteString("PROGRAM", "CS", "0");
    bool saved = false;
    // EndUpdate has to wait for the lock held here. Its result goes into saved, which may be read
    // only after join.
    std::thread save([&] { saved = writer.EndUpdate(); });
    // Give the save time to look at the store and wait for the lock; the
    // result must not depend on how far it got.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The program holding the lock replaces the store meanwhile.
    QFile swapped(Store() + ".new");
    ASSERT_TRUE(swapped.open(QIODevice::WriteOnly));
    swapped.write("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCC=\"kr\"\nPS=\"1\"\n");
    // Closing flushes the bytes before the rename puts the file in place; otherwise the store
    // could appear incomplete.
    swapped.close();
    ASSERT_EQ(::rename(QFile::encodeName(swapped.fileName()).constData(), QFile::encodeName(Store()).constData()), 0);
    holder.reset();
    save.join();
    EXPECT_TRUE(saved) << writer.LastError().toStdString();
    // The result combines both writers: CS from the batch, CC and PS from the swapped file. A save
    // based on the store as it was before the lock would bring back CC="-" and lose PS.
    EXPECT_EQ(reg.ReadString("PROGRAM", "CS", ""), "0");
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", ""), "kr");
    EXPECT_TRUE(reg.ReadBoolean("PROGRAM", "PS", false));
}

TEST_F(RegistryTest, AFailedSaveOnAFullDiskOrPastAFileSizeLimitKeepsTheStoreByteForByte)
{
    std::string why;
    // Needs a small file system of its own. Where that cannot be mounted, the test is skipped with
    // the reason and does not fail.
    auto disk = TestDisk::TSmallDisk::Mount(256 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    // Redirects the store to the small disk, so Store() no longer names the right file and the
    // path is built by hand below. TearDown still restores the original variable.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(disk->Path()));
    const std::string store = disk->Path() + "/DORLIX5KZ/registry.ini";
    reg.BeginUpdate();
    for (int i = 0; i < 300; ++i)
        reg.WriteString("EFF", "VALUE" + QString::number(i), QString::number(i * 0.25));
    ASSERT_TRUE(reg.EndUpdate()) << reg.LastError().toStdString();
    // The store must be larger than the 4096 bytes allowed in both cases below, or the save could
    // fit and would not fail.
    ASSERT_GT(TestDisk::FileBytes(store)->size(), 4096u);
    const auto before = TestDisk::FileBytes(store);
    // Compared after each failure to catch a half-written temporary file left next to the store.
    const std::string listing = TestDisk::FolderListing(disk->Path() + "/DORLIX5KZ");

    std::unique_ptr<TestDisk::TFileSizeLimit> limit;
    struct Case {
        const char* what;
        std::function<void()> before, after;
    };
    // Room for small files (a lock file, the first page of the new store) but
    // not for the whole store: the write fails part-way.
    const Case cases[] = {
        {"full disk", [&] { ASSERT_TRUE(disk->Fill(4096)); }, [&] { ::unlink((disk->Path() + "/.filler").c_str()); }},
        {"file-size limit", [&] { limit = std::make_unique<TestDisk::TFileSizeLimit>(4096); }, [&] { limit.reset(); }},
    };
    for (const Case& c : cases) {
        c.before();
        reg.WriteString("PROGRAM", "CC", "kr"); // a single write: its failure is dropped
        reg.BeginUpdate();
        reg.WriteString("PROGRAM", "CS", "0");
        reg.WriteString("EFF", "VALUE1", "9");
        const bool saved = reg.EndUpdate();
        // The limit is lifted before anything is checked, so the expectations and their file reads
        // run under normal conditions.
        c.after();
        EXPECT_FALSE(saved) << c.what;
        EXPECT_FALSE(reg.LastError().isEmpty()) << c.what;
        EXPECT_EQ(TestDisk::FileBytes(store), before) << c.what;
        EXPECT_EQ(TestDisk::FolderListing(disk->Path() + "/DORLIX5KZ"), listing) << c.what; // no temporary file
    }
    // The last of the 300 values: 299 * 0.25 = 74.75.
    EXPECT_EQ(reg.ReadString("EFF", "VALUE299", ""), "74.75");
}

TEST_F(RegistryTest, OneInvalidByteCostsOnlyItsLineAndASaveKeepsTheRestIntact)
{
    // In PREP the bytes C3 BC are valid UTF-8 for ü. In CPINFO a lone E9 is not valid UTF-8 but is
    // é in Latin-1. The two lines must be decoded separately, or the bad one would garble the good
    // one.
    PutStore("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\USER]\nPREP=\"J\xC3\xBCrgen\"\nCPINFO=\"Caf\xE9\"\n");
    EXPECT_EQ(reg.ReadString("USER", "PREP", ""), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(reg.ReadString("USER", "CPINFO", ""), QString::fromUtf8("Café"));
    // Writing to another section rewrites the whole file. The valid line keeps its bytes, while
    // the repaired one comes out as UTF-8, with E9 turned into C3 A9.
    reg.WriteString("PROGRAM", "CC", "kr");
    EXPECT_EQ(reg.ReadString("USER", "PREP", ""), QString::fromUtf8("Jürgen"));
    EXPECT_TRUE(StoreBytes().contains("PREP=\"J\xC3\xBCrgen\"\n"));
    EXPECT_TRUE(StoreBytes().contains("CPINFO=\"Caf\xC3\xA9\"\n"));
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceIntoADamagedStoreLoseNothing)
{
    // The store starts cut off in its last line.
    PutStore("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\Concurrent]\nKEPT=\"yes\"\nCUT=\"partial");
    constexpr int count = 60;
    QProcess first, second;
    // Hands the children the current environment, including the XDG_CONFIG_HOME set in SetUp, so
    // they write to the temporary store.
    for (QProcess* p : {&first, &second})
        p->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // Both programs run at the same time with different name prefixes, so a missing value means
    // that one save overwrote the other's from an outdated copy.
    first.start(REG_WRITER, {"A", QString::number(count)});
    second.start(REG_WRITER, {"B", QString::number(count)});
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0);
    }
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(reg.ReadInteger("Concurrent", "A" + QString::number(i), -1), i);
        EXPECT_EQ(reg.ReadInteger("Concurrent", "B" + QString::number(i), -1), i);
    }
    // Either program may have finished last, so both answers are right, but the value must come
    // from one of them.
    const QString last = reg.ReadString("Concurrent", "LAST", "");
    EXPECT_TRUE(last == "A" || last == "B") << last.toStdString();
    EXPECT_EQ(reg.ReadString("Concurrent", "KEPT", ""), "yes");
    EXPECT_EQ(reg.ReadString("Concurrent", "CUT", "default"), "default");
    EXPECT_TRUE(QFileInfo::exists(Store() + ".corrupt"));
}

// ---- the batch tool's in-memory store ----

TEST_F(RegistryTest, TheSnapshotReadsWhatTheStoreReadsWhateverTheFile)
{
    // Covers a number, a boolean stored as "2", a section header in lower case, a PORT that is no
    // number and an escaped line break, where the file holds a backslash and an n.
    const QByteArray good = "[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCS=\"3\"\nL4=\"2\"\nCC=\"kr\"\n"
                            "[software\\torveld\\dorlix5k\\setup\\AutomaticUpdate\\ProxySettings]\nPORT=\"x\"\n"
                            "UN=\"line\\none\"\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"good", [&] { PutStore(good); }},
        {"cut off", [&] { PutStore(good + "CS=\"1"); }},
        {"binary", [&] { PutStore(good + QByteArray("\0\x01", 2)); }},
        {"folder", [&] { QDir().mkpath(Store()); }},
        {"fifo", [&] {
             QDir().mkpath(QFileInfo(Store()).path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(Store()).constData(), 0600), 0);
         }},
    };
    struct Read {
        const char* section;
        const char* name;
    };
    // Mixes values that exist, names in another case, a missing name and a missing section, so
    // that both stores must also agree on when to use the default.
    const Read reads[] = {{"PROGRAM", "CS"}, {"PROGRAM", "L4"},    {"program", "cc"},
                          {"PROGRAM", "NONE"}, {"AutomaticUpdate\\ProxySettings", "PORT"},
                          {"AutomaticUpdate\\ProxySettings", "UN"}, {"NOSECTION", "X"}};
    for (const Case& c : cases) {
        QDir(config.filePath("DORLIX5KZ")).removeRecursively();
        // The file is put in place before the stores are built, so both look at the same state.
        c.make();
        const TRegOptionsStore store;
        const TSnapshotOptionsStore snapshot(true);
        // Built with false, this one ignores the user's file and has to answer the default for
        // every read in each case.
        const TSnapshotOptionsStore empty(false);
        for (const Read& r : reads) {
            for (const bool d : {false, true})
                EXPECT_EQ(snapshot.ReadBoolean(r.section, r.name, d), store.ReadBoolean(r.section, r.name, d))
                    << c.what << " " << r.name;
            EXPECT_EQ(snapshot.ReadInteger(r.section, r.name, 42), store.ReadInteger(r.section, r.name, 42))
                << c.what << " " << r.name;
            EXPECT_EQ(snapshot.ReadString(r.section, r.name, "dflt"), store.ReadString(r.section, r.name, "dflt"))
                << c.what << " " << r.name;
            EXPECT_EQ(empty.ReadString(r.section, r.name, "dflt"), "dflt");
        }
    }
    // The table is not empty on either side: the good file answers its values.
    QDir(config.filePath("DORLIX5KZ")).removeRecursively();
    PutStore(good);
    EXPECT_EQ(TSnapshotOptionsStore(true).ReadInteger("PROGRAM", "CS", 1), 3);
    EXPECT_EQ(TSnapshotOptionsStore(true).ReadString("AutomaticUpdate\\ProxySettings", "UN", ""), "line\none");
}

TEST_F(RegistryTest, TheSnapshotKeepsItsWritesInMemory)
{
    PutStore("[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCS=\"3\"\n");
    {
        // Held by another program all along: the snapshot neither waits for
        // nor takes the lock, and its saves succeed.
        const StoreTest::TLockHolder holder(Store() + ".lock");
        ASSERT_TRUE(holder.Locked());
        // Both baselines are taken while the lock is held, so the lock file is already in the
        // listing and does not count as a change.
        const auto before = TestDisk::FileBytes(Store().toStdString());
        const std::string listing = TestDisk::FolderListing(config.filePath("DORLIX5KZ").toStdString());
        TSnapshotOptionsStore snapshot(true);
        // A write outside a batch is kept in memory as well, just like the batched ones after it.
        snapshot.WriteInteger("PROGRAM", "CS", 0);
        snapshot.BeginUpdate();
        snapshot.WriteString("EFF", "DE90", "1.2");
        snapshot.WriteBoolean("PROGRAM", "PS", true);
        EXPECT_EQ(snapshot.ReadString("EFF", "DE90", ""), "1.2");
        EXPECT_TRUE(snapshot.EndUpdate());
        EXPECT_EQ(snapshot.ReadInteger("PROGRAM", "CS", 1), 0);
        EXPECT_EQ(snapshot.ReadString("EFF", "DE90", ""), "1.2");
        EXPECT_TRUE(snapshot.ReadBoolean("PROGRAM", "PS", false));
        EXPECT_EQ(TestDisk::FileBytes(Store().toStdString()), before);
        EXPECT_EQ(TestDisk::FolderListing(config.filePath("DORLIX5KZ").toStdString()), listing);
    }
    // A fresh snapshot starts again from the file.
    EXPECT_EQ(TSnapshotOptionsStore(true).ReadInteger("PROGRAM", "CS", 1), 3);
}

TEST_F(RegistryTest, TheSnapshotCreatesNothingForAUserWithoutAStore)
{
    // Both modes are tried because neither loading the missing store nor starting empty may create
    // anything.
    for (const bool readUserStore : {true, false}) {
        TSnapshotOptionsStore snapshot(readUserStore);
        snapshot.BeginUpdate();
        snapshot.WriteString("PROGRAM", "PROGRAMVERSION", "2.2.0.8");
        EXPECT_TRUE(snapshot.EndUpdate());
        snapshot.WriteString("PROGRAM", "CC", "kr");
        EXPECT_EQ(snapshot.ReadString("PROGRAM", "PROGRAMVERSION", ""), "2.2.0.8");
        EXPECT_EQ(snapshot.ReadString("PROGRAM", "CC", ""), "kr");
    }
    // An empty listing of the configuration folder itself: no store folder, no lock file and no
    // temporary file.
    EXPECT_EQ(TestDisk::FolderListing(config.path().toStdString()), "");
}

} // namespace
