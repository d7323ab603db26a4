// Cabinet, ZIP and SZDD extraction with the path guard.
#include "RefitterArchives.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mspack.h>
#include <zip.h>

#include "WexFileIo.h"
#include "WexShared.h"

namespace fs = std::filesystem;

namespace {

// Cabinet entry names are UTF-8 only when the entry says so; otherwise they
// are in the Windows code page of the machine that made the cabinet.
std::string CabEntryName(const mscabd_file& f)
{
    // Both branches return UTF-8, so SafeTarget and the notes work with one encoding whatever the
    // cabinet holds.
    if (f.attribs & MSCAB_ATTRIB_UTF_NAME)
        return f.filename;
    return Windows1252ToUtf8(f.filename);
}

// Works on the name inside the already opened folder, not on a full path, so the time goes to the
// file in the folder InstallEntry wrote to even if that path has changed since.
bool SetModificationTime(int folderFd, const std::string& name, const mscabd_file& f)
{
    if (f.date_m == 0 || f.date_d == 0)
        return true; // no stored date: the file keeps the time it was written
    std::tm local{};
    // The cabinet stores a full year and a month from 1, while tm counts years from 1900 and
    // months from 0: March 2024 becomes tm_year 124 and tm_mon 2.
    local.tm_year = f.date_y - 1900;
    local.tm_mon = f.date_m - 1;
    local.tm_mday = f.date_d;
    local.tm_hour = f.time_h;
    local.tm_min = f.time_m;
    local.tm_sec = f.time_s;
    // A cabinet date carries no daylight saving flag; -1 lets mktime work out whether it applied
    // on that day in the local zone.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1))
        return false;
    // The first value is the access time, set to now, and the second the modification time from
    // the cabinet. With AT_SYMLINK_NOFOLLOW a link under this name would get the times itself, not
    // its target.
    const timespec times[2] = {{0, UTIME_NOW}, {when, 0}};
    return utimensat(folderFd, name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Entry names and where they go, checked all before anything is written.
struct TPlannedEntry {
    // The entry's number in the archive, by which the second pass of ZIPExtract fetches the data.
    std::size_t Index = 0;
    TEntryPlace Place;
    bool Folder = false;
    bool Executable = false;
};

// Only reports. The callers clear their allSafe flag and go on with the list, so one run names
// every refused entry before the archive is given up.
void Refuse(const TNoteSink& note, const std::string& name, const char* reason)
{
    if (note)
        note("Refitter refused archive entry " + name + ": " + reason);
}

void WriteFailed(const TNoteSink& note, const fs::path& dest, const std::string& reason)
{
    if (note)
        note("Refitter write failed " + dest.string() + ": " + reason + "; nothing was replaced");
}

// Writes an archive entry at its place: its folders opened below the target
// folder (missing ones made), then the bytes through the last of them. The
// folder, still open, or invalid when the entry was not written.
WexFileIo::TUniqueFd InstallEntry(const TTargetFolder& root, const TEntryPlace& place, std::string_view bytes,
                                  bool executable, const TNoteSink& note, const TBeforeWrite& beforeWrite)
{
    // OpenFolders has already noted the reason when this fails, so the invalid descriptor is
    // passed on without a second note.
    WexFileIo::TUniqueFd folder = root.OpenFolders(place.Folders, place.Path, note);
    if (!folder.IsValid())
        return folder;
    // Runs once the folders exist and the entry's bytes are complete, but before the file at
    // place.Path is replaced.
    if (beforeWrite)
        beforeWrite(place.Path);
    if (!InstallFileAt(folder.Get(), place.Name, place.Path, bytes, executable, note))
        return {};
    return folder;
}

// libmspack reads and writes through an mspack_system. This one serves the
// checked bytes of a download under the name kSourceName and collects what is
// written under kSinkName in memory, bounded, so libmspack never opens a file
// by name.
constexpr const char* kSourceName = "source";
constexpr const char* kSinkName = "sink";

// The handle libmspack sees as an mspack_file. A handle either reads or writes: a set Sink marks
// it as writing, and Read and Write use that to refuse the wrong direction. Position counts for
// reading; Write appends.
struct TMemoryFile {
    std::string_view Source;     // read from
    std::string* Sink = nullptr; // written to
    std::size_t Position = 0;
};

struct TMemorySystem;

// What libmspack is given: the mspack_system first, so the pointer libmspack
// hands back to open() leads to the system it belongs to.
struct TSystemLink {
    // Must stay the first member: Of casts the address of Functions back to the whole TSystemLink
    // to find Owner.
    mspack_system Functions;
    TMemorySystem* Owner;
};

// Must outlive each decompressor created from System(), since libmspack keeps that pointer and
// calls through it until it is destroyed.
struct TMemorySystem {
    TSystemLink Link{};
    mspack_system* System() { return &Link.Functions; }
    std::string_view Source;
    // Null except while output is wanted; OpenFile then refuses to open anything for writing.
    std::string* Sink = nullptr;
    // Handles are held by pointer because libmspack keeps their addresses, which must not move
    // when the vector grows.
    std::vector<std::unique_ptr<TMemoryFile>> Open;

    explicit TMemorySystem(std::string_view source) : Source(source)
    {
        Link.Owner = this;
        mspack_system& functions = Link.Functions;
        functions.open = &TMemorySystem::OpenFile;
        functions.close = &TMemorySystem::CloseFile;
        functions.read = &TMemorySystem::Read;
        functions.write = &TMemorySystem::Write;
        functions.seek = &TMemorySystem::Seek;
        functions.tell = &TMemorySystem::Tell;
        functions.message = &TMemorySystem::Message;
        // malloc instead of new: a failed allocation comes back as null, which libmspack turns
        // into an error code, and no exception passes through C code.
        functions.alloc = [](mspack_system*, std::size_t bytes) { return std::malloc(bytes); };
        functions.free = [](void* p) { std::free(p); };
        // libmspack gives the source first and the destination second, the reverse of memmove,
        // hence the swapped arguments.
        functions.copy = [](void* from, void* to, std::size_t bytes) { std::memmove(to, from, bytes); };
    }
    // A copy would carry a Link.Owner that still points to the first object, so its callbacks
    // would work on the wrong system.
    TMemorySystem(const TMemorySystem&) = delete;
    TMemorySystem& operator=(const TMemorySystem&) = delete;

    static TMemorySystem& Of(mspack_system* system) { return *reinterpret_cast<TSystemLink*>(system)->Owner; }
    static TMemoryFile& File(mspack_file* file) { return *reinterpret_cast<TMemoryFile*>(file); }

    static mspack_file* OpenFile(mspack_system* system, const char* name, int mode)
    {
        TMemorySystem& self = Of(system);
        auto file = std::make_unique<TMemoryFile>();
        if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, kSourceName) == 0) {
            file->Source = self.Source;
        } else if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, kSinkName) == 0 && self.Sink) {
            // Each opening for writing starts from empty, so output of an earlier attempt cannot
            // end up in front of the new one.
            self.Sink->clear();
            file->Sink = self.Sink;
        } else {
            return nullptr; // no other file exists here (a cabinet set's other parts included)
        }
        self.Open.push_back(std::move(file));
        return reinterpret_cast<mspack_file*>(self.Open.back().get());
    }
    static void CloseFile(mspack_file*) {} // freed with the system
    static int Read(mspack_file* file, void* buffer, int bytes)
    {
        TMemoryFile& f = File(file);
        if (bytes < 0 || f.Sink)
            return -1;
        // Position never passes the end of the source, since Seek refuses to go there, so the
        // subtraction cannot wrap. With 10 bytes, Position 8 and 4 bytes asked for, n is 2; the
        // next call returns 0, which means end of file.
        const std::size_t n = std::min(static_cast<std::size_t>(bytes), f.Source.size() - f.Position);
        std::memcpy(buffer, f.Source.data() + f.Position, n);
        f.Position += n;
        return static_cast<int>(n);
    }
    static int Write(mspack_file* file, void* buffer, int bytes)
    {
        TMemoryFile& f = File(file);
        // The limit is tested before appending, so the sink never grows past kMaxUpdateFileBytes
        // however much an entry expands to. The -1 makes libmspack stop with a write error.
        if (bytes < 0 || !f.Sink || f.Sink->size() + static_cast<std::size_t>(bytes) > kMaxUpdateFileBytes)
            return -1;
        f.Sink->append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
        return bytes;
    }
    static int Seek(mspack_file* file, off_t offset, int mode)
    {
        TMemoryFile& f = File(file);
        const off_t size = static_cast<off_t>(f.Sink ? f.Sink->size() : f.Source.size());
        const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
            : mode == MSPACK_SYS_SEEK_CUR                ? static_cast<off_t>(f.Position)
                                                         : size;
        // Keeps the new position within 0 and size, the end itself included. For 100 bytes, -20
        // from the end gives 80, while -101 from the end or 1 past it is refused and Position
        // stays as it was.
        if (offset < -base || base + offset > size)
            return -1;
        f.Position = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static off_t Tell(mspack_file* file) { return static_cast<off_t>(File(file).Position); }
    // libmspack's diagnostic texts are dropped; callers learn of a failure from the return codes.
    static void Message(mspack_file*, const char*, ...) {}
};

// Owns an open cabinet and the decompressor reading it. m_system is declared first so that it
// exists before the decompressor is created from it and is destroyed after the destructor has
// released both.
class TCabinet {
public:
    explicit TCabinet(std::string_view bytes)
        : m_system(bytes), m_cabd(mspack_create_cab_decompressor(m_system.System()))
    {
        // On failure m_cab stays null. Callers test Cabinet() before they use Extract, which
        // relies on a valid decompressor.
        if (m_cabd)
            m_cab = m_cabd->open(m_cabd, kSourceName);
    }
    ~TCabinet()
    {
        // The cabinet goes first, because closing it needs the decompressor that opened it.
        if (m_cab)
            m_cabd->close(m_cabd, m_cab);
        if (m_cabd)
            mspack_destroy_cab_decompressor(m_cabd);
    }
    TCabinet(const TCabinet&) = delete;
    TCabinet& operator=(const TCabinet&) = delete;

    // Still owned by this object: the file list reached through it is valid only as long as the
    // TCabinet lives.
    mscabd_cabinet* Cabinet() const { return m_cab; }
    // The entry's content, checked against its stored length.
    std::optional<std::string> Extract(mscabd_file* f)
    {
        std::string content;
        // Points at a local string, so it is set for this one call and cleared right after, before
        // the string is moved out.
        m_system.Sink = &content;
        // A success code alone is not enough: if the entry declares 5000 bytes and 4096 arrive,
        // the result is nothing and no file is written.
        const bool ok = m_cabd->extract(m_cabd, f, kSinkName) == MSPACK_ERR_OK && content.size() == f->length;
        m_system.Sink = nullptr;
        return ok ? std::optional<std::string>(std::move(content)) : std::nullopt;
    }

private:
    TMemorySystem m_system;
    mscab_decompressor* m_cabd = nullptr;
    mscabd_cabinet* m_cab = nullptr;
};

struct TZipCloser {
    // Closes the archive without writing anything back, and frees the source it took over.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The zip entry's data; nothing on a read error (a CRC mismatch shows up as
// one) or past the size limit.
std::optional<std::string> ZipEntryData(zip_t* za, std::size_t index)
{
    std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(za, index, 0));
    if (!entry)
        return std::nullopt;
    std::string content;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        // A negative count is ruled out first, so the cast only sees real sizes. The limit applies
        // to the bytes actually unpacked, not to the size the archive states for the entry.
        if (n < 0 || content.size() + static_cast<std::size_t>(n) > kMaxUpdateFileBytes)
            return std::nullopt;
        // Only a read that reaches the end without an error returns the content; a partly read
        // entry is never handed out.
        if (n == 0)
            return content;
        content.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<TTargetFolder> TTargetFolder::Open(const std::string& target)
{
    // The outcome of create_directories is not looked at: canonical sets ec anew and fails by
    // itself when the folder still does not exist.
    std::error_code ec;
    const fs::path folder = target.empty() ? fs::current_path(ec) : fs::path(target);
    fs::create_directories(folder, ec);
    fs::path root = fs::canonical(folder, ec);
    if (ec)
        return std::nullopt;
    // The target folder itself is the caller's choice and may be reached
    // through a link; below it none is followed.
    WexFileIo::TUniqueFd fd = WexFileIo::OpenFolder(root.string());
    if (!fd.IsValid())
        return std::nullopt;
    // The open descriptor is what later steps start from, so they stay in this folder even if its
    // path comes to mean another; the path serves for the places and messages.
    return TTargetFolder(std::move(root), std::move(fd));
}

// Turns an entry name into a place below the target folder, or nothing when it would leave it or
// passes through a link. Writes nothing and makes no folders, so whole archives can be checked
// first.
std::optional<TEntryPlace> TTargetFolder::SafeTarget(std::string name) const
{
    // Windows archives may separate folders with a backslash, which is an ordinary character in a
    // path here. Without this, "..\x.dll" would count as one harmless name instead of a step out
    // of the folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    // Resolved on the text alone: "a/../b" becomes "b" and is accepted, "a/../../b" becomes "../b"
    // and is refused.
    const fs::path rel = fs::path(name).lexically_normal();
    // In normal form only a leading ".." can leave the folder.
    if (rel.empty() || rel.is_absolute() || *rel.begin() == ".." || rel == ".")
        return std::nullopt;
    TEntryPlace place{m_path / rel, {}, {}};
    for (const fs::path& part : rel)
        if (!part.empty())
            place.Folders.push_back(part.string());
    // "sub/x.dll" gives Folders {sub} and Name "x.dll". "sub/" has no file name, so its empty last
    // part was skipped above, Folders is {sub} and Name stays empty.
    if (rel.has_filename()) {
        place.Name = std::move(place.Folders.back());
        place.Folders.pop_back();
    }
    // A link on the way now refuses the whole archive before anything is
    // written; one put there later is met by OpenFolders.
    WexFileIo::TFolderFailure failure;
    // Only looks (false: make nothing). A folder that is merely missing also fails here, but that
    // is no reason to refuse, as OpenFolders makes it later; hence the test for IsLink alone.
    WexFileIo::OpenFolderBelow(m_fd.Get(), place.Folders, false, failure);
    if (failure.Error == WexFileIo::TFolderError::IsLink)
        return std::nullopt;
    return place;
}

WexFileIo::TUniqueFd TTargetFolder::OpenFolders(const std::vector<std::string>& folders, const fs::path& dest,
                                                const TNoteSink& note) const
{
    WexFileIo::TFolderFailure failure;
    WexFileIo::TUniqueFd folder = WexFileIo::OpenFolderBelow(m_fd.Get(), folders, true, failure);
    if (!folder.IsValid()) {
        // Builds the path up to where the walk stopped, for the note: with folders a, b, c and
        // Depth 2 it names a/b below the target.
        fs::path stopped = m_path;
        for (std::size_t i = 0; i < failure.Depth; ++i)
            stopped /= folders[i];
        WriteFailed(note, dest, "the folder " + stopped.string() + " " + failure.Reason());
    }
    return folder;
}

// The file is addressed through the open folder; dest appears only in the note.
bool InstallFileAt(int folderFd, const std::string& name, const fs::path& dest, std::string_view bytes,
                   bool executable, const TNoteSink& note)
{
    WexFileIo::TWriteOptions options;
    options.DefaultMode = executable ? 0777 : 0666;
    // A link standing under this name is itself replaced, so the bytes never go to the file it
    // points to.
    options.ReplaceLink = true;
    std::string reason;
    if (WexFileIo::WriteFileAtomically(WexFileIo::PathInFolder(folderFd, name), bytes, reason, options))
        return true;
    WriteFailed(note, dest, reason);
    return false;
}

// For a destination given as a path. Unlike InstallEntry it makes no missing folders, and a bare
// name such as "x.dll" goes into the current folder.
bool InstallFile(const fs::path& dest, std::string_view bytes, bool executable, const TNoteSink& note)
{
    const WexFileIo::TUniqueFd folder =
        WexFileIo::OpenFolder(dest.has_parent_path() ? dest.parent_path().string() : std::string("."));
    if (!folder.IsValid()) {
        WriteFailed(note, dest, WexFileIo::ErrnoText(errno));
        return false;
    }
    return InstallFileAt(folder.Get(), dest.filename().string(), dest, bytes, executable, note);
}

// Returns 0, or -1 on failure. All names are checked before the first write, so a refused name
// leaves the files untouched; a failure in the second loop stops there and leaves the entries
// already written in place.
int CabExtract(std::string_view archive, const std::string& target, const TNoteSink& note,
               const TBeforeWrite& beforeWrite)
{
    // Opened before the target folder, so bytes that are no cabinet do not cause that folder to be
    // made.
    TCabinet cabinet(archive);
    if (!cabinet.Cabinet())
        return -1;
    const auto root = TTargetFolder::Open(target);
    if (!root)
        return -1;

    // The plan points into the cabinet's own file list and is valid only while cabinet lives.
    std::vector<std::pair<mscabd_file*, TEntryPlace>> plan;
    bool allSafe = true;
    for (mscabd_file* f = cabinet.Cabinet()->files; f; f = f->next) {
        const std::string name = CabEntryName(*f);
        if (auto place = root->SafeTarget(name)) {
            plan.emplace_back(f, std::move(*place));
        } else {
            Refuse(note, name, "outside the target folder");
            allSafe = false;
        }
    }
    if (!allSafe)
        return -1;

    // Files in list order: the cabinet's folders are compression streams, and
    // a jump back would decompress a stream again.
    for (const auto& [f, place] : plan) {
        const auto content = cabinet.Extract(f);
        if (!content)
            return -1;
        const WexFileIo::TUniqueFd folder =
            InstallEntry(*root, place, *content, (f->attribs & MSCAB_ATTRIB_EXEC) != 0, note, beforeWrite);
        if (!folder.IsValid())
            return -1;
        // The result is ignored on purpose of the flow: the file is already installed, and a time
        // that cannot be set does not fail the extraction.
        SetModificationTime(folder.Get(), place.Name, *f);
    }
    return 0;
}

int ZIPExtract(std::string_view archive, const std::string& target, const TNoteSink& note,
               const TBeforeWrite& beforeWrite)
{
    if (archive.empty())
        return -1; // libzip would take no bytes for an archive without entries
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from archive, whose bytes
    // must stay in place until za is closed.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_error_fini(&error);
    if (!source)
        return -1;
    zip_error_init(&error);
    std::unique_ptr<zip_t, TZipCloser> za(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(source); // still ours when the open failed
        return -1;
    }
    const auto root = TTargetFolder::Open(target);
    if (!root)
        return -1;

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    std::vector<TPlannedEntry> plan;
    bool allSafe = true;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return -1;
        const std::string name = st.name;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(za.get(), index, 0, &opsys, &attributes);
        // Archives made on Unix keep the file mode in the upper 16 bits: 0x81ED0000 gives 0100755,
        // a regular file that may be run. For other systems mode stays 0 and the entry counts as a
        // plain file unless its name ends in "/".
        const mode_t mode = opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        const bool folder = !name.empty() && name.back() == '/';
        // Type bits of 0 mean the type is not stored and pass. A symbolic link, 0120777, is
        // refused.
        if ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) {
            Refuse(note, name, "link or special file");
            allSafe = false;
        } else if (auto place = root->SafeTarget(name)) {
            plan.push_back(
                {static_cast<std::size_t>(index), std::move(*place), folder || S_ISDIR(mode), (mode & 0111) != 0});
        } else {
            Refuse(note, name, "outside the target folder");
            allSafe = false;
        }
    }
    if (!allSafe)
        return -1;

    for (const TPlannedEntry& entry : plan) {
        if (entry.Folder) {
            std::vector<std::string> folders = entry.Place.Folders;
            // A folder known only by its mode, stored as "bin", was split by SafeTarget as if it
            // were a file, so its name is put back. For "bin/" Name is empty and Folders is
            // already complete.
            if (!entry.Place.Name.empty())
                folders.push_back(entry.Place.Name);
            if (!root->OpenFolders(folders, entry.Place.Path, note).IsValid())
                return -1;
            continue;
        }
        // The entry is read to its end first, so a damaged one fails before InstallEntry touches
        // the file it would replace.
        const auto content = ZipEntryData(za.get(), entry.Index);
        if (!content || !InstallEntry(*root, entry.Place, *content, entry.Executable, note, beforeWrite).IsValid())
            return -1;
    }
    return 0;
}

// Decides whether a download is compressed and what its expanded file is called; LzExpand then
// delivers the content. Gives nothing when the signature is there but the header cannot be read.
std::optional<TLzSource> LzOpen(std::string_view bytes, std::string_view name)
{
    // Only a file that starts with an SZDD signature (normal or QBasic form)
    // is compressed; any other file, however short, is copied as it is.
    const std::string_view head = bytes.substr(0, 8);
    constexpr std::string_view normal("SZDD\x88\xF0\x27\x33", 8);
    constexpr std::string_view qbasic("SZ \x88\xF0\x27\x33\xD1", 8);
    if (head != normal && head != qbasic)
        return TLzSource{false, std::string(name)};

    // No Sink is set: this step only reads the header.
    TMemorySystem system(bytes);
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(system.System());
    if (!szdd)
        return std::nullopt;
    msszddd_header* header = szdd->open(szdd, kSourceName);
    std::optional<TLzSource> result;
    if (header) {
        TLzSource source{true, std::string(name)};
        // The last letter of a compressed file's name is customarily replaced by "_" and kept in
        // the header: "SETUP.EX_" with a stored E becomes "SETUP.EXE", and "setup.ex_" becomes
        // "setup.exe". With no stored letter only the "_" goes; a name without "_" stays as it is.
        if (!source.ExpandedName.empty() && source.ExpandedName.back() == '_') {
            source.ExpandedName.pop_back();
            if (header->missing_char != 0) {
                char c = header->missing_char;
                // A lower-case name gets the stored letter in lower case.
                const bool lower = std::any_of(source.ExpandedName.begin(), source.ExpandedName.end(),
                                               [](unsigned char ch) { return std::islower(ch); });
                if (lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                source.ExpandedName += c;
            }
        }
        result = source;
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    return result;
}

// Expects the source LzOpen returned for these same bytes, as Compressed alone decides between
// copying and expanding.
std::optional<std::string> LzExpand(std::string_view bytes, const TLzSource& source)
{
    if (!source.Compressed)
        return std::string(bytes);
    TMemorySystem system(bytes);
    std::string content;
    // Must be set before decompress, because OpenFile refuses to open the sink without it.
    system.Sink = &content;
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(system.System());
    if (!szdd)
        return std::nullopt;
    const bool ok = szdd->decompress(szdd, kSourceName, kSinkName) == MSPACK_ERR_OK;
    // Done before the result is looked at, so failure releases it too, and while system, which its
    // callbacks use, still exists.
    mspack_destroy_szdd_decompressor(szdd);
    return ok ? std::optional<std::string>(std::move(content)) : std::nullopt;
}
