// Faults a test can put under a write: a full disk (a small tmpfs mounted in
// this test program's own mount namespace) and a write error (a file-size
// limit with SIGXFSZ ignored, so writes fail with EFBIG instead of killing).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace TestDisk {

// A folder on a file system of `bytes` bytes, unmounted when destroyed. The
// mount lives in a private mount namespace the program enters before main,
// so nothing outside the test sees it and nothing is left when it ends.
class TSmallDisk {
public:
    // nullopt with the reason when mounting is not possible here (not root).
    static std::optional<TSmallDisk> Mount(std::size_t bytes, std::string& reason);
    TSmallDisk(TSmallDisk&& other) noexcept;
    TSmallDisk& operator=(TSmallDisk&&) = delete;
    ~TSmallDisk();

    const std::string& Path() const { return m_path; }
    // Fills the file system until a write fails, leaving `spare` bytes of
    // room in a filler file; answers whether it is full.
    bool Fill(std::size_t spare = 0) const;

private:
    explicit TSmallDisk(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

// While alive, no file of this process may grow past `bytes` bytes.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::size_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// A write that cannot complete, for tables of cases: Arrange puts the fault in
// place, and it lasts while the object it returns lives; Reason is what the
// system then says of the write.
struct TWriteFault {
    const char* Name;
    std::function<std::shared_ptr<void>()> Arrange;
    const char* Reason;
};
// The disk filled up to `spare` bytes (to the last byte by default; the filler
// goes when the fault ends), and a file-size limit of `limit` bytes. With
// both at the size of a first file, a first file still fits and a larger
// second one does not.
std::vector<TWriteFault> WriteFaults(const TSmallDisk& disk, std::size_t limit, std::size_t spare = 0);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path);
// The names in a folder (without "." and ".."), sorted.
std::string FolderListing(const std::string& path);

// Every entry of a folder (hidden ones too) with its bytes (nullopt for one
// that cannot be read as a file), by name.
using TFolderFiles = std::map<std::string, std::optional<std::string>>;
TFolderFiles FolderFiles(const std::string& path);
// How a folder's files differ from those it had, a line a name ("plant_1.gif
// missing", "plant_2.gif changed", ".plant_2.gif.Ab12Cd added"); empty when
// every file is there byte for byte and nothing else is.
std::string FolderChanges(const TFolderFiles& before, const TFolderFiles& after);

} // namespace TestDisk
