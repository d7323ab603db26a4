// Safe reads and atomic writes: files that are not regular files, size limits
// that do not trust the file's size, a file swapped after it was opened, and
// writes onto a full disk or past a file-size limit.
#include "WexFileIo.h"

#include "DiskFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <ctime>
#include <unistd.h>
#include <vector>

using namespace WexFileIo;

namespace {

struct FileIoTest : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        char pattern[] = "/tmp/fileio.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = dir + "/" + name;
        std::string reason;
        EXPECT_TRUE(WriteFileAtomically(path, bytes, reason)) << reason;
        return path;
    }
};

TEST_F(FileIoTest, ReadsRegularFilesAndRefusesEverythingElseWithItsReason)
{
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string regular = Put("plain.txt", "abc\r\n");
    ::symlink(regular.c_str(), (dir + "/link").c_str());

    struct Case {
        std::string path;
        bool ok;
        std::string reason;
    };
    const Case cases[] = {
        {regular, true, ""},
        {dir + "/link", true, ""},
        {dir + "/missing", false, "No such file or directory"},
        {dir, false, "Is a directory"},
        {fifo, false, "not a regular file"}, // returns at once, no writer needed
        {"/dev/zero", false, "not a regular file"},
        {"/dev/null", false, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale";
        TReadFailure failure;
        EXPECT_EQ(ReadRegularFile(c.path, 1 << 20, bytes, failure), c.ok) << c.path;
        EXPECT_EQ(failure.Reason(), c.reason) << c.path;
        EXPECT_EQ(bytes, c.ok ? "abc\r\n" : "") << c.path;
    }
}

TEST_F(FileIoTest, SizeLimitCountsWhatIsReadNotWhatTheFileClaims)
{
    const std::string exact = Put("exact", std::string(1000, 'x'));
    std::string bytes;
    TReadFailure failure;
    EXPECT_TRUE(ReadRegularFile(exact, 1000, bytes, failure));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_FALSE(ReadRegularFile(exact, 999, bytes, failure));
    EXPECT_EQ(failure.Error, TReadError::TooLarge);
    EXPECT_EQ(failure.Reason(), "larger than 999 bytes");

    // A file in /proc says it has size 0 and still has content: the limit holds.
    ASSERT_FALSE(ReadRegularFile("/proc/self/maps", 10, bytes, failure));
    EXPECT_EQ(failure.Reason(), "larger than 10 bytes");

    // A file that grows while it is read is cut off by the limit too.
    const std::string growing = Put("growing", "");
    std::thread writer([&] {
        const int fd = ::open(growing.c_str(), O_WRONLY | O_APPEND);
        std::string block(1 << 16, 'g');
        for (int i = 0; i < 200; ++i)
            (void)::write(fd, block.data(), block.size());
        ::close(fd);
    });
    writer.join();
    EXPECT_FALSE(ReadRegularFile(growing, std::size_t{4} << 20, bytes, failure));
    EXPECT_EQ(failure.Reason(), "larger than 4 MB");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileIoTest, AnOpenedFileIsReadEvenWhenAnotherIsSwappedInUnderItsName)
{
    const std::string path = Put("checked", "checked bytes");
    TReadFailure failure;
    const TUniqueFd fd = OpenRegularFile(path, failure);
    ASSERT_TRUE(fd.IsValid());
    Put("other", "swapped bytes");
    ASSERT_EQ(::rename((dir + "/other").c_str(), path.c_str()), 0);
    std::string bytes;
    ASSERT_TRUE(ReadAll(fd.Get(), 100, bytes, failure));
    EXPECT_EQ(bytes, "checked bytes");

    // With noFollow, a link in the file's place is refused instead of followed.
    ::symlink("/etc/passwd", (dir + "/trap").c_str());
    EXPECT_FALSE(OpenRegularFile(dir + "/trap", failure, true).IsValid());
    EXPECT_EQ(failure.Errno, ELOOP);
}

TEST_F(FileIoTest, WriteReplacesKeepsModeAndLinkAndLeavesNoTemporaryFile)
{
    const std::string path = Put("data.ini", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ::symlink("data.ini", (dir + "/alias.ini").c_str());
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(dir + "/alias.ini", "new content", reason)) << reason;
    EXPECT_EQ(TestDisk::FileBytes(path), "new content");
    struct stat st {};
    ASSERT_EQ(::lstat((dir + "/alias.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TestDisk::FolderListing(dir), "alias.ini\ndata.ini\n");

    ASSERT_TRUE(WriteFileAtomically(dir + "/secret", "s", reason, TWriteOptions{0666, true}));
    ASSERT_EQ(::stat((dir + "/secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(WriteFileAtomically(dir, "x", reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_FALSE(WriteFileAtomically(dir + "/no/such/folder/file", "x", reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(FileIoTest, AWriteThatCannotCompleteKeepsThePreviousFileByteForByte)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(256 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const std::string path = disk->Path() + "/project.dat";
    const std::string previous(20000, 'p');
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(path, previous, reason)) << reason;

    // Full disk: room for a few bytes, not for the new file.
    ASSERT_TRUE(disk->Fill(0));
    EXPECT_FALSE(WriteFileAtomically(path, std::string(50000, 'n'), reason));
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_EQ(TestDisk::FileBytes(path), previous);
    EXPECT_EQ(TestDisk::FolderListing(disk->Path()), ".filler\nproject.dat\n");
    ::unlink((disk->Path() + "/.filler").c_str());

    // A file-size limit: the write fails part-way with EFBIG.
    {
        TestDisk::TFileSizeLimit limit(4096);
        EXPECT_FALSE(WriteFileAtomically(path, std::string(50000, 'n'), reason));
    }
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(TestDisk::FileBytes(path), previous);
    EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "project.dat\n");

    // And with room again the same write goes through.
    ASSERT_TRUE(WriteFileAtomically(path, std::string(50000, 'n'), reason)) << reason;
    EXPECT_EQ(TestDisk::FileBytes(path), std::string(50000, 'n'));
}

// Targets that exist and are not regular files keep what they are: a
// device, a FIFO, a link to one, a link to the process's own output; a
// read-only file stays as it was, as a save over it does on any desktop.
TEST_F(FileIoTest, ATargetThatIsNotAWritableRegularFileIsRefusedAndKept)
{
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    ::symlink("fifo", (dir + "/to-fifo").c_str());
    ::symlink("/dev/null", (dir + "/to-null").c_str());
    ::symlink("/proc/self/fd/1", (dir + "/to-stdout").c_str());
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {dir + "/fifo", "not a regular file"},
        {dir + "/to-fifo", "not a regular file"},
        {dir + "/to-null", "not a regular file"},
        {dir + "/to-stdout", "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(WriteFileAtomically(c.Path, "x", reason)) << c.Path;
        EXPECT_EQ(reason, c.Reason) << c.Path;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat((dir + "/to-stdout").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    const std::string readOnly = Put("kept.dat", "as it was");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(readOnly, "replaced", reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(TestDisk::FileBytes(readOnly), "as it was");
    EXPECT_EQ(TestDisk::FolderListing(dir), "fifo\nkept.dat\nto-fifo\nto-null\nto-stdout\n");
}

// A write killed between its temporary file and the rename leaves
// ".NAME.XXXXXX"; the next write of NAME removes those older than a day and
// nothing else: not a young one (a write still running), not another
// name's, not a link, not another pattern.
TEST_F(FileIoTest, TheNextWriteRemovesItsOwnStaleTemporaryFiles)
{
    const auto age = [&](const std::string& name, int hours) {
        const std::string path = dir + "/" + name;
        const timespec times[2] = {{std::time(nullptr) - hours * 3600, 0}, {std::time(nullptr) - hours * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    Put(".plant.ini.a1B2c3", "killed two days ago");
    age(".plant.ini.a1B2c3", 48);
    Put(".plant.ini.Zz9Yy8", "being written now");
    Put(".other.ini.a1B2c3", "another file's");
    age(".other.ini.a1B2c3", 48);
    Put(".plant.ini.a1B2c3d", "not the pattern");
    age(".plant.ini.a1B2c3d", 48);
    Put("victim", "v");
    ::symlink("victim", (dir + "/.plant.ini.L1nk00").c_str());
    age(".plant.ini.L1nk00", 48);

    Put("plant.ini", "saved");
    EXPECT_EQ(TestDisk::FolderListing(dir),
              ".other.ini.a1B2c3\n.plant.ini.L1nk00\n.plant.ini.Zz9Yy8\n.plant.ini.a1B2c3d\nplant.ini\nvictim\n");
    EXPECT_EQ(TestDisk::FileBytes(dir + "/victim"), "v");
}

// The folder for a program's own files: made 0700 and found again; a
// folder left open is closed; a name taken by a link or another's file
// gives a fresh folder, never the link's target.
TEST_F(FileIoTest, APrivateFolderIsTheUsersAlone)
{
    std::string reason;
    const std::optional<std::string> made = PrivateFolder(dir, "prog", reason);
    ASSERT_TRUE(made) << reason;
    EXPECT_EQ(*made, dir + "/prog");
    struct stat st {};
    ASSERT_EQ(::lstat(made->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateFolder(dir, "prog", reason), made);

    ASSERT_EQ(::chmod(made->c_str(), 0777), 0);
    EXPECT_EQ(PrivateFolder(dir, "prog", reason), made);
    ASSERT_EQ(::stat(made->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(::mkdir((dir + "/elsewhere").c_str(), 0777), 0);
    ::symlink("elsewhere", (dir + "/planted").c_str());
    const std::optional<std::string> fresh = PrivateFolder(dir, "planted", reason);
    ASSERT_TRUE(fresh) << reason;
    EXPECT_NE(*fresh, dir + "/planted");
    EXPECT_EQ(fresh->rfind(dir + "/planted-", 0), 0u);
    ASSERT_EQ(::lstat(fresh->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(TestDisk::FolderListing(dir + "/elsewhere"), "");
    ASSERT_EQ(::stat((dir + "/elsewhere").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0777, 0700u); // the link's target was not taken over

    EXPECT_FALSE(PrivateFolder(dir + "/no/such", "prog", reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// Files replaced together: each staged beside its target, the targets
// untouched until the commit; whatever is not committed leaves nothing.
TEST_F(FileIoTest, StagedFilesReplaceTheirTargetsOnlyWhenCommitted)
{
    const std::string first = Put("page_1.gif", "old 1");
    const std::string second = Put("page_2.gif", "old 2");
    std::string reason;
    {
        std::vector<TStagedFile> staged(2);
        ASSERT_TRUE(StageFile(first, "new 1", staged[0], reason)) << reason;
        ASSERT_TRUE(StageFile(second, "new 2", staged[1], reason)) << reason;
        EXPECT_EQ(staged[1].Target(), second);
        EXPECT_EQ(TestDisk::FileBytes(staged[1].TempPath()), "new 2");
        EXPECT_EQ(TestDisk::FileBytes(first), "old 1");
        EXPECT_EQ(TestDisk::FileBytes(second), "old 2");
        const auto name = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
        EXPECT_EQ(TestDisk::FolderListing(dir), name(staged[0].TempPath()) + "\n" + name(staged[1].TempPath()) +
                                                    "\npage_1.gif\npage_2.gif\n");
    } // never committed
    EXPECT_EQ(TestDisk::FolderListing(dir), "page_1.gif\npage_2.gif\n");
    EXPECT_EQ(TestDisk::FileBytes(first), "old 1");

    std::vector<TStagedFile> staged(3);
    ASSERT_TRUE(StageFile(first, "new 1", staged[0], reason)) << reason;
    ASSERT_TRUE(StageFile(second, "new 2", staged[1], reason)) << reason;
    ASSERT_TRUE(StageFile(dir + "/page_3.gif", "new 3", staged[2], reason)) << reason;
    std::size_t committed = 99;
    ASSERT_TRUE(CommitStagedFiles(staged, committed, reason)) << reason;
    EXPECT_EQ(committed, 3u);
    EXPECT_EQ(TestDisk::FileBytes(first), "new 1");
    EXPECT_EQ(TestDisk::FileBytes(second), "new 2");
    EXPECT_EQ(TestDisk::FileBytes(dir + "/page_3.gif"), "new 3");
    staged.clear();
    EXPECT_EQ(TestDisk::FolderListing(dir), "page_1.gif\npage_2.gif\npage_3.gif\n");
}

// The one window left: a rename that fails during the commit (here a folder
// that took a target's name after it was staged) leaves the files before it
// new, that one and the rest old, and no temporary file.
TEST_F(FileIoTest, ACommitThatFailsPartWayStopsAtTheFailedRename)
{
    const std::string second = dir + "/page_2.gif";
    const std::string third = Put("page_3.gif", "old 3");
    std::string reason;
    std::vector<TStagedFile> staged(3);
    ASSERT_TRUE(StageFile(dir + "/page_1.gif", "new 1", staged[0], reason)) << reason;
    ASSERT_TRUE(StageFile(second, "new 2", staged[1], reason)) << reason;
    ASSERT_TRUE(StageFile(third, "new 3", staged[2], reason)) << reason;
    ASSERT_EQ(::mkdir(second.c_str(), 0700), 0);
    std::size_t committed = 99;
    EXPECT_FALSE(CommitStagedFiles(staged, committed, reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_EQ(committed, 1u);
    EXPECT_EQ(TestDisk::FileBytes(dir + "/page_1.gif"), "new 1");
    EXPECT_EQ(TestDisk::FileBytes(third), "old 3");
    EXPECT_EQ(TestDisk::FolderListing(dir), "page_1.gif\npage_2.gif\npage_3.gif\n");

    // A link at a target is followed unless the options say to replace it.
    const std::string victim = Put("victim", "victim");
    ::symlink(victim.c_str(), (dir + "/link").c_str());
    TStagedFile link;
    ASSERT_TRUE(StageFile(dir + "/link", "page", link, reason, TWriteOptions{0666, false, true})) << reason;
    std::vector<TStagedFile> one;
    one.push_back(std::move(link));
    ASSERT_TRUE(CommitStagedFiles(one, committed, reason)) << reason;
    EXPECT_EQ(TestDisk::FileBytes(victim), "victim");
    EXPECT_EQ(TestDisk::FileBytes(dir + "/link"), "page");
    struct stat st {};
    ASSERT_EQ(::lstat((dir + "/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(FileIoTest, AFolderWalkFollowsNoLinkAndItsWritesStayInTheFolderItOpened)
{
    ASSERT_EQ(::mkdir((dir + "/a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/a/b").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/outside").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir + "/outside").c_str(), (dir + "/lnk").c_str()), 0);
    Put("file", "a file");
    const TUniqueFd base = OpenFolder(dir);
    ASSERT_TRUE(base.IsValid());

    struct TCase {
        std::vector<std::string> Names;
        bool Make;
        TFolderError Error;
        std::size_t Depth;
        std::string Reason;
    };
    const std::string longName(300, 'n');
    const std::vector<TCase> cases = {
        {{"a", "b", "new"}, true, TFolderError::None, 3, ""},
        {{}, false, TFolderError::None, 0, ""},
        {{"a", "missing"}, false, TFolderError::CannotOpen, 2, "cannot be opened: No such file or directory"},
        {{"lnk", "x"}, true, TFolderError::IsLink, 1, "is a symbolic link"},
        {{"a", "..", "lnk"}, false, TFolderError::NotAName, 2, "is not a folder's name"},
        {{"lnk/x"}, true, TFolderError::NotAName, 1, "is not a folder's name"},
        {{"a", ""}, true, TFolderError::NotAName, 2, "is not a folder's name"},
        {{"file", "x"}, true, TFolderError::NotFolder, 1, "is not a folder"},
        {{"a", longName}, true, TFolderError::CannotMake, 2, "cannot be made: File name too long"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Names.empty() ? std::string("no names") : c.Names.back());
        TFolderFailure failure;
        const TUniqueFd folder = OpenFolderBelow(base.Get(), c.Names, c.Make, failure);
        EXPECT_EQ(folder.IsValid(), c.Error == TFolderError::None);
        EXPECT_EQ(failure.Error, c.Error);
        EXPECT_EQ(failure.Depth, c.Depth);
        EXPECT_EQ(failure.Reason(), c.Reason);
    }
    EXPECT_EQ(TestDisk::FolderListing(dir + "/a/b"), "new\n");
    EXPECT_EQ(TestDisk::FolderListing(dir + "/outside"), "");

    // The folder is moved away and a link to another put under its name
    // after the walk opened it: the write goes where the walk went.
    TFolderFailure failure;
    const TUniqueFd folder = OpenFolderBelow(base.Get(), {"a", "b"}, false, failure);
    ASSERT_TRUE(folder.IsValid());
    ASSERT_EQ(::rename((dir + "/a").c_str(), (dir + "/moved").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/outside").c_str(), (dir + "/a").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/outside/b").c_str(), 0755), 0);
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(PathInFolder(folder.Get(), "f.txt"), "bytes", reason)) << reason;
    EXPECT_EQ(TestDisk::FileBytes(dir + "/moved/b/f.txt"), "bytes");
    EXPECT_EQ(TestDisk::FolderListing(dir + "/moved/b"), "f.txt\nnew\n");
    EXPECT_EQ(TestDisk::FolderListing(dir + "/outside/b"), "");
}

} // namespace
