// Full disks and write errors for tests (see DiskFaults.h).
#include "DiskFaults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace TestDisk {

namespace {

// Entering a mount namespace needs a single-threaded process, so it happens
// before main; without the right to do so, Mount says why later.
std::string g_namespaceError = [] {
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("cannot enter a private mount namespace: ") + std::strerror(errno);
    // A fresh namespace starts as a copy whose mounts may still share events with the parent.
    // Marking the whole tree private keeps the tmpfs mounted later from showing up outside the
    // process.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return std::string();
}();

} // namespace

std::optional<TSmallDisk> TSmallDisk::Mount(std::size_t bytes, std::string& reason)
{
    if (!g_namespaceError.empty()) {
        reason = g_namespaceError;
        return std::nullopt;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/smalldisk.XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it gets a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        reason = std::string("mkdtemp: ") + std::strerror(errno);
        return std::nullopt;
    }
    const std::string path(name.data());
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        // The error text is taken before rmdir runs, since that call may overwrite errno.
        reason = std::string("mount tmpfs: ") + std::strerror(errno);
        ::rmdir(path.c_str());
        return std::nullopt;
    }
    return TSmallDisk(path);
}

// An empty path marks a moved-from object, whose destructor then returns at once, so the disk is
// unmounted only by its last holder.
TSmallDisk::TSmallDisk(TSmallDisk&& other) noexcept : m_path(std::move(other.m_path)) { other.m_path.clear(); }

TSmallDisk::~TSmallDisk()
{
    if (m_path.empty())
        return;
    ::umount2(m_path.c_str(), MNT_DETACH);
    ::rmdir(m_path.c_str());
}

bool TSmallDisk::Fill(std::size_t spare) const
{
    const std::string filler = m_path + "/.filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::vector<char> block(4096, 'f');
    bool full = false;
    while (!full) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        // A failed write gives -1 and a nearly full disk a short count; both end the loop. The
        // cast keeps the comparison signed, as -1 turned unsigned would look huge and the loop
        // would go on.
        full = n < static_cast<ssize_t>(block.size());
    }
    // Room for `spare` bytes: give back that much, rounded up to whole pages.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // With a spare of 5000, (5000 + 4095) / 4096 is 2 pages, so a filler of 1048576 bytes is cut
    // to 1040384. A spare of 0 cuts nothing, and one larger than the filler empties it.
    const off_t keep = std::max<off_t>(0, size - static_cast<off_t>((spare + 4095) / 4096 * 4096));
    const bool ok = ::ftruncate(fd, keep) == 0;
    ::close(fd);
    return ok;
}

TFileSizeLimit::TFileSizeLimit(std::size_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // The signal is ignored before the limit drops, and the destructor undoes both in reverse, so
    // no write meets the limit with the old handler in place.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved;
    // Only the soft limit is lowered; the untouched hard limit lets the destructor raise it again
    // without privileges.
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
}

TFileSizeLimit::~TFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

// The disk is filled when Arrange is called, not when the table is built. The table holds a
// reference to the disk, which must outlive it.
std::vector<TWriteFault> WriteFaults(const TSmallDisk& disk, std::size_t limit, std::size_t spare)
{
    // Deleting the filler frees the space again. The shared_ptr<void> still runs this destructor,
    // as it remembers the type it was made with.
    struct TFilled {
        std::string Filler;
        ~TFilled() { ::unlink(Filler.c_str()); }
    };
    const std::string path = disk.Path();
    return {
        {"full disk",
         [&disk, path, spare] {
             disk.Fill(spare);
             auto filled = std::make_shared<TFilled>();
             filled->Filler = path + "/.filler";
             return std::shared_ptr<void>(filled);
         },
         "No space left on device"},
        {"file-size limit", [limit] { return std::shared_ptr<void>(std::make_shared<TFileSizeLimit>(limit)); },
         "File too large"},
    };
}

std::optional<std::string> FileBytes(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // A folder opens but fails on read, so it ends here; an empty file gives an empty string
    // instead.
    if (n < 0)
        return std::nullopt;
    return bytes;
}

std::string FolderListing(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string n = entry->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(dir);
    }
    // readdir promises no order, so sorting makes listings comparable.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& n : names)
        listing += n + "\n";
    return listing;
}

TFolderFiles FolderFiles(const std::string& path)
{
    TFolderFiles files;
    const std::string listing = FolderListing(path);
    // Each name ends in a newline: for "a\nbc\n" the ends are 1 and 4, and the search from 5 finds
    // nothing.
    for (std::size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string name = listing.substr(at, end - at);
        files[name] = FileBytes(path + "/" + name);
    }
    return files;
}

std::string FolderChanges(const TFolderFiles& before, const TFolderFiles& after)
{
    std::string changes;
    for (const auto& [name, bytes] : before) {
        // Two nullopt values compare equal, so an entry unreadable both times counts as unchanged.
        const auto now = after.find(name);
        if (now == after.end())
            changes += name + " missing\n";
        else if (now->second != bytes)
            changes += name + " changed\n";
    }
    for (const auto& [name, bytes] : after)
        if (before.find(name) == before.end())
            changes += name + " added\n";
    return changes;
}

} // namespace TestDisk
