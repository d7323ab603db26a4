// Process waiting by pidfd (falling back to watching /proc) and
// ExecAndWait on posix_spawn.
#include "RefitterProcess.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WexFileIo.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A process that has ended but not been reaped yet still has its /proc entry;
// its state letter there is Z (or X).
bool ProcessAlive(pid_t pid)
{
    std::string content;
    WexFileIo::TReadFailure failure;
    // An entry that cannot be read counts as an ended process, which is what stops the loop in
    // WaitForProcessEnd.
    if (!WexFileIo::ReadRegularFile("/proc/" + std::to_string(pid) + "/stat", 64 * 1024, content, failure))
        return false;
    // The command name stands in parentheses and may itself hold ")", so the last one is sought:
    // in "42 (a) b) S 1" the state is the S two characters after it.
    const auto close = content.rfind(')');
    // Text without a state letter counts as alive, so the wait goes on rather than ending early.
    if (close == std::string::npos || close + 2 >= content.size())
        return true;
    const char state = content[close + 2];
    return state != 'Z' && state != 'X';
}

bool IsExecutableFile(const fs::path& path)
{
    std::error_code ec;
    // Execute permission on a folder means it may be entered, so the file type is checked too.
    return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

} // namespace

void WaitForProcessEnd(pid_t pid)
{
    if (pid <= 0)
        return;
#ifdef SYS_pidfd_open
    // Unlike waitpid, this also works for a process that is not a child; the descriptor becomes
    // readable when the process ends.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        close(fd);
        return;
    }
    // Any other error, such as a kernel without the call, goes on to the /proc loop.
    if (errno == ESRCH)
        return;
#endif
    // Kernels without pidfd: watch the process's /proc entry.
    while (ProcessAlive(pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool ExecAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argvText;
    argvText.reserve(arguments.size() + 1);
    argvText.push_back(program);
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into argvText, which must stay unchanged until the spawn.
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream <= 2; ++stream)
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    // The result is the error number itself; errno is not used.
    const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A child killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FindProgram(const std::string& name, const std::string& ownFolder)
{
    if (!ownFolder.empty() && IsExecutableFile(fs::path(ownFolder) / name))
        return (fs::path(ownFolder) / name).string();
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string folder(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            // An empty entry means the current folder: "/a::/b" tries /a, then ".", then /b.
            const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
            if (IsExecutableFile(candidate))
                return candidate.string();
        }
    }
    return name;
}
