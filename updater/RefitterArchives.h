// Installing files out of downloaded archives and compressed files: cabinet
// (libmspack), ZIP (libzip) and SZDD "LZ" files (libmspack), with the guard
// that keeps every written file inside its target folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Receives one line for every archive entry that is refused.
using TRefusalSink = std::function<void(const std::string&)>;

// A name that stays in its folder: not empty, no "/", not "." or "..".
bool IsPlainFileName(std::string_view name);

// The path of an archive entry inside root (which must exist and be canonical),
// or nothing when the entry would land outside it: "..", absolute names, or a
// folder on the way that is a link. "\" counts as a folder separator.
std::optional<std::filesystem::path> SafeTarget(const std::filesystem::path& root, std::string name);

// Writes dest through a temporary file in its folder that fill() writes and
// that then replaces dest in one rename, so a failed write never leaves a
// half file and a link at dest is replaced rather than written through. The
// new file keeps the permissions of the file it replaces, else the usual
// ones (plus execute when executable). False when the folder does not exist
// or a step fails.
bool ReplaceFile(const std::filesystem::path& dest, const std::function<bool(const std::string& tempPath)>& fill,
                 bool executable = false);

// Extracts every entry of the cabinet into target with its stored folders
// ("\" separated), creating folders and replacing files, and sets each file's
// modification time from the entry's date and time taken as local time
// (current time when the entry has none). 0 on success, -1 on failure. When
// any entry is refused nothing is written and the result is -1.
int CabExtract(const std::string& archive, const std::string& target, const TRefusalSink& refused = {});

// The same for a ZIP archive. Link entries are refused.
int ZIPExtract(const std::string& archive, const std::string& target, const TRefusalSink& refused = {});

// An opened LZ source: whether it is SZDD-compressed and the expanded name.
struct TLzSource {
    bool Compressed = false;
    std::string ExpandedName;
};

// Opens path (a file called name) and works out its expanded name: for a
// compressed name ending in "_", the "_" becomes the character stored in the
// header (or is dropped when none is stored); any other name stays.
// Nothing when the file cannot be opened.
std::optional<TLzSource> LzOpen(const std::string& path, std::string_view name);

// Writes dest from path, expanding a compressed file and copying any other
// unchanged. When dest is path itself an uncompressed file is left as it is.
bool LzCopy(const std::string& path, const TLzSource& source, const std::filesystem::path& dest);
