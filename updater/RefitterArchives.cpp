// Cabinet, ZIP and SZDD extraction with the path guard.
#include "RefitterArchives.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mspack.h>
#include <zip.h>

#include "WexShared.h"

namespace fs = std::filesystem;

namespace {

mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Cabinet entry names are UTF-8 only when the entry says so; otherwise they
// are in the Windows code page of the machine that made the cabinet.
std::string CabEntryName(const mscabd_file& f)
{
    if (f.attribs & MSCAB_ATTRIB_UTF_NAME)
        return f.filename;
    return Windows1252ToUtf8(f.filename);
}

// Makes the target folder and gives its canonical path, the root the guard
// measures against.
std::optional<fs::path> PrepareRoot(const std::string& target)
{
    std::error_code ec;
    const fs::path folder = target.empty() ? fs::current_path(ec) : fs::path(target);
    fs::create_directories(folder, ec);
    const fs::path root = fs::canonical(folder, ec);
    if (ec)
        return std::nullopt;
    return root;
}

bool SetModificationTime(const std::string& path, const mscabd_file& f)
{
    if (f.date_m == 0 || f.date_d == 0)
        return true; // no stored date: the file keeps the time it was written
    std::tm local{};
    local.tm_year = f.date_y - 1900;
    local.tm_mon = f.date_m - 1;
    local.tm_mday = f.date_d;
    local.tm_hour = f.time_h;
    local.tm_min = f.time_m;
    local.tm_sec = f.time_s;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1))
        return false;
    const timespec times[2] = {{0, UTIME_NOW}, {when, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Entry names and where they go, checked all before anything is written.
struct TPlannedEntry {
    std::size_t Index = 0;
    fs::path Dest;
    bool Folder = false;
    bool Executable = false;
};

void Refuse(const TRefusalSink& refused, const std::string& name, const char* reason)
{
    if (refused)
        refused("Refitter refused archive entry " + name + ": " + reason);
}

class TCabinet {
public:
    TCabinet() : m_cabd(mspack_create_cab_decompressor(nullptr)) {}
    ~TCabinet()
    {
        if (m_cab)
            m_cabd->close(m_cabd, m_cab);
        if (m_cabd)
            mspack_destroy_cab_decompressor(m_cabd);
    }
    TCabinet(const TCabinet&) = delete;
    TCabinet& operator=(const TCabinet&) = delete;

    bool Open(const std::string& archive)
    {
        if (m_cabd)
            m_cab = m_cabd->open(m_cabd, archive.c_str());
        return m_cab != nullptr;
    }
    mscabd_cabinet* Cabinet() const { return m_cab; }
    bool Extract(mscabd_file* f, const std::string& dest) { return m_cabd->extract(m_cabd, f, dest.c_str()) == MSPACK_ERR_OK; }

private:
    mscab_decompressor* m_cabd = nullptr;
    mscabd_cabinet* m_cab = nullptr;
};

struct TZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the zip entry's data into the file at path; false on a read error
// (a CRC mismatch shows up as one).
bool CopyZipEntry(zip_t* za, std::size_t index, const std::string& path)
{
    std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(za, index, 0));
    if (!entry)
        return false;
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    return close(fd) == 0 && ok;
}

bool CopyFileData(const std::string& from, const std::string& to)
{
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::optional<fs::path> SafeTarget(const fs::path& root, std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path rel = fs::path(name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == ".." || rel == ".")
        return std::nullopt;
    const fs::path full = (root / rel).lexically_normal();
    if (std::mismatch(root.begin(), root.end(), full.begin(), full.end()).first != root.end())
        return std::nullopt;
    for (auto p = full.parent_path(); p != root && p.has_relative_path(); p = p.parent_path()) {
        if (fs::is_symlink(fs::symlink_status(p)))
            return std::nullopt; // no writing through links
    }
    return full;
}

bool ReplaceFile(const fs::path& dest, const std::function<bool(const std::string&)>& fill, bool executable)
{
    const fs::path folder = dest.has_parent_path() ? dest.parent_path() : fs::path(".");
    std::string temp = (folder / ".refitter-XXXXXX").string();
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    close(fd);

    mode_t mode = 0666 & ~CurrentUmask();
    if (executable)
        mode |= 0111 & ~CurrentUmask();
    struct stat existing {};
    if (lstat(dest.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 07777;

    if (!fill(temp) || chmod(temp.c_str(), mode) != 0 || rename(temp.c_str(), dest.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

int CabExtract(const std::string& archive, const std::string& target, const TRefusalSink& refused)
{
    TCabinet cabinet;
    if (!cabinet.Open(archive))
        return -1;
    const auto root = PrepareRoot(target);
    if (!root)
        return -1;

    std::vector<std::pair<mscabd_file*, fs::path>> plan;
    bool allSafe = true;
    for (mscabd_file* f = cabinet.Cabinet()->files; f; f = f->next) {
        const std::string name = CabEntryName(*f);
        if (const auto dest = SafeTarget(*root, name)) {
            plan.emplace_back(f, *dest);
        } else {
            Refuse(refused, name, "outside the target folder");
            allSafe = false;
        }
    }
    if (!allSafe)
        return -1;

    // Files in list order: the cabinet's folders are compression streams, and
    // a jump back would decompress a stream again.
    for (const auto& entry : plan) {
        mscabd_file* f = entry.first;
        const fs::path& dest = entry.second;
        std::error_code ec;
        fs::create_directories(dest.parent_path(), ec);
        const bool written = ReplaceFile(
            dest, [&](const std::string& temp) { return cabinet.Extract(f, temp) && SetModificationTime(temp, *f); },
            (f->attribs & MSCAB_ATTRIB_EXEC) != 0);
        if (!written)
            return -1;
    }
    return 0;
}

int ZIPExtract(const std::string& archive, const std::string& target, const TRefusalSink& refused)
{
    int error = 0;
    std::unique_ptr<zip_t, TZipCloser> za(zip_open(archive.c_str(), ZIP_RDONLY, &error));
    if (!za)
        return -1;
    const auto root = PrepareRoot(target);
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
        const mode_t mode = opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        const bool folder = !name.empty() && name.back() == '/';
        if ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) {
            Refuse(refused, name, "link or special file");
            allSafe = false;
        } else if (const auto dest = SafeTarget(*root, name)) {
            plan.push_back({static_cast<std::size_t>(index), *dest, folder || S_ISDIR(mode), (mode & 0111) != 0});
        } else {
            Refuse(refused, name, "outside the target folder");
            allSafe = false;
        }
    }
    if (!allSafe)
        return -1;

    for (const TPlannedEntry& entry : plan) {
        std::error_code ec;
        if (entry.Folder) {
            fs::create_directories(entry.Dest, ec);
            if (ec)
                return -1;
            continue;
        }
        fs::create_directories(entry.Dest.parent_path(), ec);
        if (!ReplaceFile(entry.Dest, [&](const std::string& temp) { return CopyZipEntry(za.get(), entry.Index, temp); },
                         entry.Executable))
            return -1;
    }
    return 0;
}

std::optional<TLzSource> LzOpen(const std::string& path, std::string_view name)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    // Only a file that starts with an SZDD signature (normal or QBasic form)
    // is compressed; any other file, however short, is copied as it is.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    char magic[8] = {};
    file.read(magic, sizeof magic);
    const std::string_view head(magic, static_cast<std::size_t>(file.gcount()));
    constexpr std::string_view normal("SZDD\x88\xF0\x27\x33", 8);
    constexpr std::string_view qbasic("SZ \x88\xF0\x27\x33\xD1", 8);
    if (head != normal && head != qbasic)
        return TLzSource{false, std::string(name)};

    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(nullptr);
    if (!szdd)
        return std::nullopt;
    msszddd_header* header = szdd->open(szdd, path.c_str());
    std::optional<TLzSource> result;
    if (header) {
        TLzSource source{true, std::string(name)};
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

bool LzCopy(const std::string& path, const TLzSource& source, const fs::path& dest)
{
    std::error_code ec;
    if (!source.Compressed && fs::equivalent(path, dest, ec))
        return true; // the file is already where it belongs
    return ReplaceFile(dest, [&](const std::string& temp) {
        if (!source.Compressed)
            return CopyFileData(path, temp);
        msszdd_decompressor* szdd = mspack_create_szdd_decompressor(nullptr);
        if (!szdd)
            return false;
        const bool ok = szdd->decompress(szdd, path.c_str(), temp.c_str()) == MSPACK_ERR_OK;
        mspack_destroy_szdd_decompressor(szdd);
        return ok;
    });
}
