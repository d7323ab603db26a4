// The compiled-help-file reader over chmlib.
#include "ChmArchive.h"

#include "WexFileIo.h"

#include <chm_lib.h>


namespace {

// Opens a compiled help file through chmlib and lists, finds and reads its objects. Open checks
// the file first and gives chmlib the checked descriptor's name; the other methods work on the
// handle it returns. Contains and Read pass their paths through ObjectPath, so "Step_1.htm" and
// "/Step_1.htm" name the same object.
std::string ObjectPath(std::string_view path)
{
    std::string full(path);
    if (full.empty() || full.front() != '/')
        full.insert(full.begin(), '/');
    return full;
}

// Called by chmlib for each unit; context is the vector that List passes in. Returning CONTINUE
// even for a skipped unit keeps the listing going.
int AddFile(chmFile*, chmUnitInfo* unit, void* context)
{
    const std::string_view path(unit->path);
    // Names starting "/#" or "/$" are the compiler's own tables.
    const bool own = path.size() > 1 && (path[1] == '#' || path[1] == '$');
    if (!own && !path.empty() && path.back() != '/')
        static_cast<std::vector<std::string>*>(context)->emplace_back(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

void TChmArchive::TClose::operator()(chmFile* file) const
{
    chm_close(file);
}

std::optional<TChmArchive> TChmArchive::Open(const std::string& path, std::string& reason)
{
    WexFileIo::TReadFailure failure;
    const WexFileIo::TUniqueFd fd = WexFileIo::OpenRegularFile(path, failure);
    if (!fd.IsValid()) {
        reason = failure.Reason();
        return std::nullopt;
    }
    // chmlib opens a file by name only. The descriptor's name under /proc
    // opens the file already checked, whatever the path names by now.
    const std::string opened = "/proc/self/fd/" + std::to_string(fd.Get());
    // fd must still be open here, since the /proc name exists only as long as the descriptor does.
    chmFile* file = chm_open(opened.c_str());
    if (!file) {
        reason = "not a compiled help file";
        return std::nullopt;
    }
    reason.clear();
    return TChmArchive(file);
}

std::vector<std::string> TChmArchive::List() const
{
    std::vector<std::string> paths;
    chm_enumerate(m_file.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, AddFile, &paths);
    return paths;
}

bool TChmArchive::Contains(std::string_view objectPath) const
{
    chmUnitInfo unit{};
    return chm_resolve_object(m_file.get(), ObjectPath(objectPath).c_str(), &unit) == CHM_RESOLVE_SUCCESS;
}

std::optional<std::string> TChmArchive::Read(std::string_view objectPath) const
{
    chmUnitInfo unit{};
    if (chm_resolve_object(m_file.get(), ObjectPath(objectPath).c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Tested before the buffer is allocated; exactly 64 MiB still passes.
    if (unit.length > MaxObjectBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    // An empty object is a success with no bytes, unlike a missing one.
    if (bytes.empty())
        return bytes;
    const LONGINT64 got = chm_retrieve_object(m_file.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    // A short read yields nothing, not a string padded with zero bytes.
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}
