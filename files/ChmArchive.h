// A compiled HTML help file (.chm) read with chmlib: open, list its objects,
// read one by its path inside the file ("/Step_1.htm").
//
// Only a regular file is opened: a FIFO, a device or a folder given as the
// file is refused at once with a reason, never waited on. The file is opened
// once; chmlib then reads that very file (through the descriptor's own name
// under /proc/self/fd), so a file swapped in after the check is never read.
// Standard C++ and POSIX only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct chmFile;

class TChmArchive {
public:
    // The largest object Read hands out: a damaged file that claims a huge
    // object costs an error, not the machine's memory.
    static constexpr std::size_t MaxObjectBytes = 64u * 1024u * 1024u;

    // The archive at path, or nothing with the reason in reason ("No such
    // file or directory", "Is a directory", "not a regular file", "not a
    // compiled help file").
    static std::optional<TChmArchive> Open(const std::string& path, std::string& reason);

    // The paths of the archive's files (not its folders), each with its
    // leading "/", in the archive's order; chmlib's own bookkeeping objects
    // ("/#SYSTEM", "/$FIftiMain", "::DataSpace/...") are left out.
    std::vector<std::string> List() const;
    // Whether an object of that path is in the archive (a missing leading "/"
    // is added).
    bool Contains(std::string_view objectPath) const;
    // The bytes of an object, or nothing when it is not there, cannot be read
    // whole or is larger than MaxObjectBytes.
    std::optional<std::string> Read(std::string_view objectPath) const;

private:
    struct TClose {
        void operator()(chmFile* file) const;
    };
    explicit TChmArchive(chmFile* file) : m_file(file) {}
    std::unique_ptr<chmFile, TClose> m_file;
};
