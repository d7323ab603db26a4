// Installing files out of downloaded archives and compressed files: cabinet
// (libmspack), ZIP (libzip) and SZDD "LZ" files (libmspack), with the guard
// that keeps every written file inside its target folder. Every routine works
// on the bytes of a download that were read and checked once, never on the
// downloaded file by name, and every file it installs is written completely
// before it replaces the previous one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WexFileIo.h"

// Receives one line for every archive entry that is refused and every file
// that cannot be written.
using TNoteSink = std::function<void(const std::string&)>;

// The most bytes a download, or a file extracted from one, may have: far
// above any program file the update brings, and a bound on what a hostile
// archive can make the updater hold.
inline constexpr std::size_t kMaxUpdateFileBytes = std::size_t{256} << 20;

// A name that stays in its folder: not empty, no "/", not "." or "..".
bool IsPlainFileName(std::string_view name);

// Where an archive entry goes below its target folder.
struct TEntryPlace {
    std::filesystem::path Path;       // the whole path, for messages
    std::vector<std::string> Folders; // the folders below the target folder
    std::string Name;                 // the file's name; empty for a folder entry named with a final "/"

    bool operator==(const TEntryPlace&) const = default;
};

// The target folder of an extraction, made when missing and opened once: every
// entry is checked against it and written below its descriptor, one folder at
// a time and never through a link, so a link put on an entry's way after the
// check cannot carry the write elsewhere.
class TTargetFolder {
public:
    // The folder target (the current one when empty), made when missing;
    // nothing when it cannot be made or opened.
    static std::optional<TTargetFolder> Open(const std::string& target);

    // Its canonical path, the root entries are measured against.
    const std::filesystem::path& Path() const { return m_path; }

    // The place of an archive entry inside the folder, or nothing when it
    // would land outside: "..", absolute names, or a folder on the way that
    // is a link now. "\" counts as a folder separator.
    std::optional<TEntryPlace> SafeTarget(std::string name) const;

    // Opens folders below this one, making the missing ones, never through a
    // link; invalid, with the line "Refitter write failed DEST: the folder
    // PATH REASON; nothing was replaced" to note, when one is a link, is not
    // a folder or cannot be made or opened.
    WexFileIo::TUniqueFd OpenFolders(const std::vector<std::string>& folders, const std::filesystem::path& dest,
                                     const TNoteSink& note) const;

private:
    TTargetFolder(std::filesystem::path path, WexFileIo::TUniqueFd fd) : m_path(std::move(path)), m_fd(std::move(fd)) {}

    std::filesystem::path m_path;
    WexFileIo::TUniqueFd m_fd;
};

// Writes bytes as name into the open folder (dest is its path, for
// messages) through a temporary file there that then replaces the file in
// one rename, so a full disk or a write error leaves the previous file byte
// for byte, a link at the name is replaced rather than written through, and
// nothing renamed or linked along the folder's path since it was opened
// changes where the file goes. The new file keeps the permissions of the
// file it replaces, else the usual ones (plus execute when executable). On
// failure a line "Refitter write failed DEST: REASON; nothing was replaced"
// goes to note.
bool InstallFileAt(int folderFd, const std::string& name, const std::filesystem::path& dest, std::string_view bytes,
                   bool executable, const TNoteSink& note);

// The same for dest in a folder the caller chose, opened by its path.
bool InstallFile(const std::filesystem::path& dest, std::string_view bytes, bool executable, const TNoteSink& note);

// Called with the path of each file an extraction writes, right before the
// write; tests change the folders on its way there to show that nothing put
// in the path after the check can carry the write elsewhere.
using TBeforeWrite = std::function<void(const std::filesystem::path& dest)>;

// Extracts every entry of the cabinet into target with its stored folders
// ("\" separated), creating folders and replacing files, and sets each file's
// modification time from the entry's date and time taken as local time
// (current time when the entry has none). 0 on success, -1 on failure. When
// any entry is refused nothing is written and the result is -1.
int CabExtract(std::string_view archive, const std::string& target, const TNoteSink& note = {},
               const TBeforeWrite& beforeWrite = {});

// The same for a ZIP archive. Link entries are refused.
int ZIPExtract(std::string_view archive, const std::string& target, const TNoteSink& note = {},
               const TBeforeWrite& beforeWrite = {});

// An LZ source: whether it is SZDD-compressed and the expanded name.
struct TLzSource {
    bool Compressed = false;
    std::string ExpandedName;
};

// Works out the expanded name of the bytes of a file called name: for a
// compressed name ending in "_", the "_" becomes the character stored in the
// header (or is dropped when none is stored); any other name stays. Nothing
// when the bytes start like a compressed file but its header is damaged.
std::optional<TLzSource> LzOpen(std::string_view bytes, std::string_view name);

// The expanded content: the bytes themselves when they are not compressed.
// Nothing when the compressed data is damaged or expands past the limit.
std::optional<std::string> LzExpand(std::string_view bytes, const TLzSource& source);
