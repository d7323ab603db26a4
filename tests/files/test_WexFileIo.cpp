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
#include <unistd.h>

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

} // namespace
