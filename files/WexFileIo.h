// Reading and writing whole files safely, for every file the programs read or
// write (project files, the drive catalog, the settings store, INI files, the
// updater's downloads and installs).
//
// Reading opens a file once, never blocks (a FIFO or a device is refused, not
// waited on), refuses anything but a regular file and stops at a size limit
// whatever the file claims its size to be; callers then work on the bytes read,
// never on the name again.
//
// Writing replaces a file atomically: the bytes go to a temporary file beside
// the target, every write, the sync and the close are checked, and only then is
// the temporary file renamed over the target and the folder synced. A full disk,
// a file-size limit or any other write error leaves the previous file byte for
// byte and no temporary file behind. Files that belong together are all
// written to temporary files first and renamed over their targets only when
// every one is written (StageFile, CommitStagedFiles).
//
// Standard C++ and POSIX only, so the updater and the catalog reader use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace WexFileIo {

// Why a read failed; Errno carries the system's error number for OsError.
enum class TReadError { None, OsError, NotRegular, TooLarge };

struct TReadFailure {
    TReadError Error = TReadError::None;
    int Errno = 0;
    std::size_t Limit = 0;
    // The reason in words: the system's text ("No such file or directory",
    // "Is a directory"), "not a regular file" or "larger than 32 MB".
    std::string Reason() const;
};

// A file descriptor closed on destruction.
class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : m_fd(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : m_fd(other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& other) noexcept;
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd();

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    int Release();
    void Reset();

private:
    int m_fd = -1;
};

// The system's text for an error number ("No such file or directory").
std::string ErrnoText(int error);

// Opens a regular file for reading without blocking on a FIFO or a device and
// without following a last-component link when noFollow is set. On failure the
// descriptor is invalid and failure says why.
TUniqueFd OpenRegularFile(const std::string& path, TReadFailure& failure, bool noFollow = false);
// The same for a name relative to an open folder (AT_FDCWD: the current one),
// for files found through a folder's descriptor rather than its name.
TUniqueFd OpenRegularFileAt(int folderFd, const std::string& name, TReadFailure& failure, bool noFollow = false);

// Why a walk down a path of folders stopped.
enum class TFolderError { None, NotAName, CannotMake, IsLink, NotFolder, CannotOpen };

struct TFolderFailure {
    TFolderError Error = TFolderError::None;
    int Errno = 0;
    // How many names were walked: up to and including the one that stopped
    // the walk, or all of them.
    std::size_t Depth = 0;
    // The reason in words, to follow the folder's path: "is a symbolic link",
    // "is not a folder", "cannot be made: REASON", "cannot be opened: REASON",
    // "is not a folder's name".
    std::string Reason() const;
};

// Opens a folder the caller chose by its path, following links in it;
// invalid with errno set on failure.
TUniqueFd OpenFolder(const std::string& path);

// Opens the folder names[0]/names[1]/... below the open folder base, one level
// at a time and never through a link, making missing folders when make is
// set; each name must be one folder's (not empty, no "/", not "." or "..").
// A write through the descriptor (PathInFolder) then stays in the folder that
// was opened, whatever is renamed or linked along its path afterwards. No
// names give base itself. On failure the descriptor is invalid and failure
// names the folder that stopped the walk.
TUniqueFd OpenFolderBelow(int base, const std::vector<std::string>& names, bool make, TFolderFailure& failure);

// The path of name in an open folder that reaches the folder through its
// descriptor, never through its name: given to the atomic write, its
// temporary file, its rename and its folder sync all stay in that folder.
// Valid while the descriptor is open.
std::string PathInFolder(int folderFd, const std::string& name);

// Reads an open file from its current position to its end, at most maxBytes;
// one byte more is a TooLarge failure.
bool ReadAll(int fd, std::size_t maxBytes, std::string& bytes, TReadFailure& failure);

// OpenRegularFile and ReadAll in one.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, TReadFailure& failure);

// How a new file's permission bits are chosen: those of the file it replaces
// when there is one, else DefaultMode less the process's umask (0666 gives the
// usual 0644), or exactly PrivateMode for files that only the user may read.
struct TWriteOptions {
    mode_t DefaultMode = 0666;
    bool Private = false; // 0600 whatever the file it replaces had
    // A symbolic link at the path is replaced by the new file instead of having
    // the file it points to replaced (for files written into folders whose
    // links must not carry a write elsewhere).
    bool ReplaceLink = false;
};

// Writes bytes to path atomically (see above). A path that is a symbolic link
// replaces the file the link points to, so the link stays, unless the options
// say to replace the link. A target that exists and is not a regular file is
// refused ("not a regular file", "Is a directory"), as is one the user may not
// write ("Permission denied"). Temporary files of this pattern that an earlier
// write left beside the target (killed before it ended) are removed when they
// are the user's and older than a day. On failure reason holds the system's
// text of the failed step.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason,
                         const TWriteOptions& options = {});

// The first half of an atomic write, for files that must be replaced together
// (the pages of an image export): the new bytes written, synced and closed in
// a temporary file beside the target, the target itself untouched. The
// temporary file is removed when the object is destroyed or reset without
// having been put in place by CommitStagedFiles.
class TStagedFile {
public:
    TStagedFile() = default;
    TStagedFile(TStagedFile&& other) noexcept;
    TStagedFile& operator=(TStagedFile&& other) noexcept;
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;
    ~TStagedFile();

    // The file the temporary file replaces (a link's target when the link is
    // followed) and the temporary file's own name; empty when nothing is staged.
    const std::string& Target() const { return m_target; }
    const std::string& TempPath() const { return m_temp; }
    // Removes the temporary file.
    void Reset();

private:
    friend bool StageFile(const std::string&, std::string_view, TStagedFile&, std::string&, const TWriteOptions&);
    friend bool CommitStagedFiles(std::vector<TStagedFile>&, std::size_t&, std::string&);
    std::string m_target;
    std::string m_temp;
};

// Writes bytes for path into a temporary file as WriteFileAtomically does
// (links, permission bits and the checks of every step alike) and leaves it
// staged; the target is not touched. On failure nothing is left behind and
// reason holds the system's text of the failed step.
bool StageFile(const std::string& path, std::string_view bytes, TStagedFile& staged, std::string& reason,
               const TWriteOptions& options = {});

// Renames the staged files over their targets in order, then syncs their
// folders. Call it only when every file is staged: the renames are the only
// step left, but N renames are not one atomic step. When a rename fails the
// files before it are in place (committed counts them), that one and the rest
// are removed unrenamed and their targets keep their previous bytes; reason
// then holds the system's text. A failed folder sync after all renames is a
// failure too (every file is in place; only its durability across a crash is
// in doubt).
bool CommitStagedFiles(std::vector<TStagedFile>& files, std::size_t& committed, std::string& reason);

// Writes every byte to an open descriptor, retrying short writes and
// interruptions; false with errno set on the first failure.
bool WriteAllFd(int fd, std::string_view bytes);

// Syncs the folder that holds path, so a rename in it survives a crash.
bool SyncParentFolder(const std::string& path);

// Every program calls this first: a write past the file-size limit then
// fails with "File too large" like any other write error instead of the
// signal ending the process (and an unsaved project with it).
void IgnoreFileSizeSignal();

// The user's private folder base/name for the files a program writes for
// itself (made 0700, or tightened to it when it is already the user's). When
// the name is taken by something else (another user's folder, a link), a
// new folder base/name-XXXXXX is made instead. nullopt with reason when
// neither can be made.
std::optional<std::string> PrivateFolder(const std::string& base, const std::string& name, std::string& reason);

} // namespace WexFileIo
