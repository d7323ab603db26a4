// Safe whole-file reads and atomic writes over POSIX calls.
#include "WexFileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace WexFileIo {

std::string ErrnoText(int error)
{
    char buffer[256];
    // The GNU strerror_r answers a pointer that need not be the buffer.
    return std::string(strerror_r(error, buffer, sizeof buffer));
}

namespace {

// The process's umask without changing it (umask() itself sets a new one,
// which would race with other threads creating files).
mode_t CurrentUmask()
{
    std::string status;
    TReadFailure ignored;
    if (ReadRegularFile("/proc/self/status", 64 * 1024, status, ignored)) {
        const std::size_t at = status.find("\nUmask:");
        if (at != std::string::npos)
            return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8)) & 0777;
    }
    return 022;
}

bool InSupplementaryGroup(gid_t group)
{
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Whether the user may not write the file by its permission bits. Root may
// write anything, but a file nobody may write is still one the user made
// read-only on purpose.
bool IsReadOnlyForUs(const struct stat& st)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return (st.st_mode & 0222) == 0;
    if (st.st_uid == user)
        return (st.st_mode & S_IWUSR) == 0;
    if (st.st_gid == ::getegid() || InSupplementaryGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

// The temporary files of writes that never finished (the process was
// killed between creating and renaming): ".NAME.XXXXXX" beside NAME, only
// regular files of this user, only when older than a day, so a write still
// running in another process is never touched.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base)
{
    const std::string prefix = "." + base + ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        const std::string_view suffix = name.substr(prefix.size());
        if (!std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < dayAgo)
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

} // namespace

std::string TReadFailure::Reason() const
{
    switch (Error) {
    case TReadError::None:
        return {};
    case TReadError::OsError:
        return ErrnoText(Errno);
    case TReadError::NotRegular:
        return "not a regular file";
    case TReadError::TooLarge:
        if (Limit % (std::size_t{1} << 20) == 0)
            return "larger than " + std::to_string(Limit >> 20) + " MB";
        return "larger than " + std::to_string(Limit) + " bytes";
    }
    return {};
}

TUniqueFd& TUniqueFd::operator=(TUniqueFd&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_fd = other.Release();
    }
    return *this;
}

TUniqueFd::~TUniqueFd() { Reset(); }

int TUniqueFd::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void TUniqueFd::Reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

TUniqueFd OpenRegularFile(const std::string& path, TReadFailure& failure, bool noFollow)
{
    return OpenRegularFileAt(AT_FDCWD, path, failure, noFollow);
}

TUniqueFd OpenRegularFileAt(int folderFd, const std::string& name, TReadFailure& failure, bool noFollow)
{
    failure = {};
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (noFollow)
        flags |= O_NOFOLLOW;
    TUniqueFd fd(::openat(folderFd, name.c_str(), flags));
    if (!fd.IsValid()) {
        failure.Error = TReadError::OsError;
        failure.Errno = errno;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        failure.Error = TReadError::OsError;
        failure.Errno = errno;
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        failure.Error = TReadError::OsError;
        failure.Errno = EISDIR;
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        failure.Error = TReadError::NotRegular;
        return {};
    }
    // Regular files never block; clear the flag so reads behave as usual.
    const int fl = ::fcntl(fd.Get(), F_GETFL);
    if (fl >= 0)
        ::fcntl(fd.Get(), F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

std::string TFolderFailure::Reason() const
{
    switch (Error) {
    case TFolderError::None:
        return {};
    case TFolderError::NotAName:
        return "is not a folder's name";
    case TFolderError::CannotMake:
        return "cannot be made: " + ErrnoText(Errno);
    case TFolderError::IsLink:
        return "is a symbolic link";
    case TFolderError::NotFolder:
        return "is not a folder";
    case TFolderError::CannotOpen:
        return "cannot be opened: " + ErrnoText(Errno);
    }
    return {};
}

TUniqueFd OpenFolder(const std::string& path)
{
    return TUniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TUniqueFd OpenFolderBelow(int base, const std::vector<std::string>& names, bool make, TFolderFailure& failure)
{
    failure = {};
    TUniqueFd folder(::fcntl(base, F_DUPFD_CLOEXEC, 0));
    if (!folder.IsValid()) {
        failure.Error = TFolderError::CannotOpen;
        failure.Errno = errno;
        return folder;
    }
    for (const std::string& name : names) {
        ++failure.Depth;
        const auto fail = [&](TFolderError error, int number) {
            failure.Error = error;
            failure.Errno = number;
            return TUniqueFd();
        };
        // A name with a "/" would be resolved through links on its way.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            return fail(TFolderError::NotAName, 0);
        if (make && ::mkdirat(folder.Get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return fail(TFolderError::CannotMake, errno);
        TUniqueFd next(::openat(folder.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.IsValid()) {
            const int openError = errno;
            // Looked at again only to say why: the open itself followed nothing.
            struct stat st {};
            if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                return fail(TFolderError::IsLink, 0);
            if (openError == ENOTDIR)
                return fail(TFolderError::NotFolder, 0);
            return fail(TFolderError::CannotOpen, openError);
        }
        folder = std::move(next);
    }
    return folder;
}

std::string PathInFolder(int folderFd, const std::string& name)
{
    return "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
}

bool ReadAll(int fd, std::size_t maxBytes, std::string& bytes, TReadFailure& failure)
{
    failure = {};
    bytes.clear();
    struct stat st {};
    // The size is only a hint for the first allocation: the limit is enforced on
    // what is actually read, since a file may grow while it is read.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(maxBytes)) + 1));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure.Error = TReadError::OsError;
            failure.Errno = errno;
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            failure.Error = TReadError::TooLarge;
            failure.Limit = maxBytes;
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, TReadFailure& failure)
{
    bytes.clear();
    const TUniqueFd fd = OpenRegularFile(path, failure);
    return fd.IsValid() && ReadAll(fd.Get(), maxBytes, bytes, failure);
}

bool WriteAllFd(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncParentFolder(const std::string& path)
{
    const TUniqueFd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsValid())
        return false;
    // Some file systems cannot sync a folder; that is no failure of the write.
    return ::fsync(dir.Get()) == 0 || errno == EINVAL || errno == EROFS;
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temp(std::move(other.m_temp))
{
    other.m_target.clear();
    other.m_temp.clear();
}

TStagedFile& TStagedFile::operator=(TStagedFile&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_target = std::move(other.m_target);
        m_temp = std::move(other.m_temp);
        other.m_target.clear();
        other.m_temp.clear();
    }
    return *this;
}

TStagedFile::~TStagedFile() { Reset(); }

void TStagedFile::Reset()
{
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
    m_target.clear();
}

bool StageFile(const std::string& path, std::string_view bytes, TStagedFile& staged, std::string& reason,
               const TWriteOptions& options)
{
    staged.Reset();
    reason.clear();
    std::string target = path;
    struct stat st {};
    bool replacing = ::lstat(path.c_str(), &st) == 0;
    if (replacing && S_ISLNK(st.st_mode) && options.ReplaceLink) {
        replacing = false; // the new file takes the link's place with the usual mode
    } else if (replacing && S_ISLNK(st.st_mode)) {
        if (::stat(path.c_str(), &st) != 0) {
            replacing = false; // a dangling link is replaced by the file
        } else {
            // A link to a pipe or a device (/proc/self/fd/1) has no real
            // path to replace; the checks below refuse it.
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) != nullptr)
                target = resolved;
        }
    }
    if (replacing && S_ISDIR(st.st_mode)) {
        reason = ErrnoText(EISDIR);
        return false;
    }
    // Renaming over a device, a FIFO or a socket would put a regular file in
    // its place (as root even over /dev/null).
    if (replacing && !S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    // The rename needs only the folder's permission: without this check a
    // read-only file would be replaced as if it were not.
    if (replacing && IsReadOnlyForUs(st)) {
        reason = ErrnoText(EACCES);
        return false;
    }

    const std::size_t slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    RemoveStaleTemporaries(folder, base);
    std::string temp = folder + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    TUniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.IsValid()) {
        reason = ErrnoText(errno);
        return false;
    }
    temp.assign(name.data());

    const auto fail = [&](int error) {
        reason = ErrnoText(error);
        fd.Reset();
        ::unlink(temp.c_str());
        return false;
    };

    mode_t mode = options.Private ? mode_t{0600}
                  : replacing     ? (st.st_mode & 07777)
                                  : (options.DefaultMode & ~CurrentUmask() & 0777);
    if (::fchmod(fd.Get(), mode) != 0)
        return fail(errno);
    if (!WriteAllFd(fd.Get(), bytes))
        return fail(errno);
    if (::fsync(fd.Get()) != 0)
        return fail(errno);
    if (::close(fd.Release()) != 0)
        return fail(errno);
    staged.m_target = std::move(target);
    staged.m_temp = std::move(temp);
    return true;
}

bool CommitStagedFiles(std::vector<TStagedFile>& files, std::size_t& committed, std::string& reason)
{
    reason.clear();
    committed = 0;
    for (TStagedFile& file : files) {
        if (::rename(file.m_temp.c_str(), file.m_target.c_str()) != 0) {
            reason = ErrnoText(errno);
            for (TStagedFile& rest : files)
                rest.Reset(); // the committed ones hold no temporary file any more
            return false;
        }
        file.m_temp.clear(); // in place: nothing to remove any more
        ++committed;
    }
    // Each folder once (the files of an export share theirs).
    std::vector<std::string> synced;
    bool ok = true;
    for (TStagedFile& file : files) {
        const std::string folder = FolderOf(file.m_target);
        if (ok && std::find(synced.begin(), synced.end(), folder) == synced.end()) {
            synced.push_back(folder);
            if (!SyncParentFolder(file.m_target)) {
                // The new files are in place; only their durability across a crash is in doubt.
                reason = ErrnoText(errno);
                ok = false;
            }
        }
        file.m_target.clear();
    }
    return ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason,
                         const TWriteOptions& options)
{
    std::vector<TStagedFile> staged(1);
    std::size_t committed = 0;
    return StageFile(path, bytes, staged.front(), reason, options) && CommitStagedFiles(staged, committed, reason);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::string> PrivateFolder(const std::string& base, const std::string& name, std::string& reason)
{
    reason.clear();
    const std::string path = base + "/" + name;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = ErrnoText(errno);
        return std::nullopt;
    }
    // Opened without following a link, then checked and tightened through
    // the descriptor, so nothing can be swapped in between.
    const TUniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (dir.IsValid() && ::fstat(dir.Get(), &st) == 0 && st.st_uid == ::geteuid()) {
        if ((st.st_mode & 0777) == 0700 || ::fchmod(dir.Get(), 0700) == 0)
            return path;
    }
    // The name is taken by another user's folder, a link or a file: a fresh
    // folder of our own instead (what was kept there is not carried over).
    std::string fresh = path + "-XXXXXX";
    std::vector<char> buffer(fresh.begin(), fresh.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        reason = ErrnoText(errno);
        return std::nullopt;
    }
    return std::string(buffer.data());
}

} // namespace WexFileIo
