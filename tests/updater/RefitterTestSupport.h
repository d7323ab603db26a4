// Helpers of the updater tests: a fixed test key that signs files, a scratch
// folder, file reading and writing, and running real programs.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "RefitterSignature.h"

namespace refitter_test {

namespace fs = std::filesystem;

// The test key pair, made from a fixed seed; never the maker's key.
class TTestSigner {
public:
    TTestSigner();
    const TPublicKey& PublicKey() const { return m_public; }
    std::string PublicKeyHex() const;
    std::vector<unsigned char> Sign(const std::vector<unsigned char>& message) const;
    // Writes path.sig beside the file.
    void SignFile(const fs::path& path) const;

private:
    TPublicKey m_public{};
    std::array<unsigned char, 64> m_secret{};
};

// A fresh folder under the build's temporary area, removed afterwards.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Seconds since the epoch of a local date and time.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);

void WriteText(const fs::path& path, const std::string& text);
std::string ReadText(const fs::path& path);
std::vector<unsigned char> ReadBytes(const fs::path& path);
void MakeExecutable(const fs::path& path);

struct TZipEntry {
    std::string Name; // ending in "/" for a folder
    std::string Content;
    unsigned Mode = 0; // Unix file type and permissions; 0 = none stored
};
// A ZIP archive made with libzip, so names a zip tool would clean up stay.
void MakeZip(const fs::path& path, const std::vector<TZipEntry>& entries);

// Starts a program (argv[0] searched on PATH) in folder with exactly the
// given environment ("NAME=value").
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& folder);
// Waits for a child; its exit code, or -1 when it did not exit normally.
int WaitExit(pid_t pid);
// Spawn and wait.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& folder);

// The process's own environment, for Run.
std::vector<std::string> CurrentEnvironment();

} // namespace refitter_test
