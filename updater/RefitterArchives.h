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

// Receives one line for every archive entry that is refused and every file
// that cannot be written.
using TNoteSink = std::function<void(const std::string&)>;

// The most bytes a download, or a file extracted from one, may have: far
// above any program file the update brings, and a bound on what a hostile
// archive can make the updater hold.
inline constexpr std::size_t kMaxUpdateFileBytes = std::size_t{256} << 20;

// A name that stays in its folder: not empty, no "/", not "." or "..".
bool IsPlainFileName(std::string_view name);

// The path of an archive entry inside root (which must exist and be canonical),
// or nothing when the entry would land outside it: "..", absolute names, or a
// folder on the way that is a link. "\" counts as a folder separator.
std::optional<std::filesystem::path> SafeTarget(const std::filesystem::path& root, std::string name);

// Writes bytes to dest through a temporary file in its folder that then
// replaces dest in one rename, so a full disk or a write error leaves the
// previous file byte for byte, and a link at dest is replaced rather than
// written through. The new file keeps the permissions of the file it
// replaces, else the usual ones (plus execute when executable). On failure a
// line "Refitter write failed DEST: REASON; nothing was replaced" goes to note.
bool InstallFile(const std::filesystem::path& dest, std::string_view bytes, bool executable, const TNoteSink& note);

// Extracts every entry of the cabinet into target with its stored folders
// ("\" separated), creating folders and replacing files, and sets each file's
// modification time from the entry's date and time taken as local time
// (current time when the entry has none). 0 on success, -1 on failure. When
// any entry is refused nothing is written and the result is -1.
int CabExtract(std::string_view archive, const std::string& target, const TNoteSink& note = {});

// The same for a ZIP archive. Link entries are refused.
int ZIPExtract(std::string_view archive, const std::string& target, const TNoteSink& note = {});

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
