// The updater's run: wait for the main program to end, take over the
// hand-over file, install the downloaded files in their order and kind, and
// start the main program again. No widgets here, so tests can call every
// routine directly; the window (Mainform) only calls StartUpdate.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "RefitterSignature.h"

// The folder with a "/" appended when it is not empty and does not end in one.
std::string AddBackslash(std::string_view text);

// A folder prepared for insertion in place of a folder macro: with a trailing
// "/" removed, except that a short folder such as the root "/" becomes "/.",
// so that a following "/Data" still forms a valid path.
std::string RemoveBackslash(std::string_view folder);

// The user's temporary folder with a trailing "/".
std::string WinTempDir();
// The user's Documents folder; empty when it cannot be determined.
std::string UserDocDir();

// Where the log goes: a bare name in the Documents folder, any name with
// "\", "/" or ":" unchanged.
std::string PlaceLogFile(const std::string& name, const std::string& docDir);

class TPrivateFolder; // where checked programs run from (RefitterRun.cpp)

// Dependencies of a run, given by the program (and by tests).
struct TRefitterSettings {
    // The key files must be signed with; without one every file is refused.
    std::optional<TPublicKey> Key = MakerPublicKey();
    // The updater's own folder, searched first for a signed patch tool.
    std::string OwnFolder;
    // The run starts this long after the window shows, and waits this long
    // before its log and after each program it ran.
    std::chrono::milliseconds Pause{500};
    // Called with a download's path right after its signature was checked;
    // tests swap the file there to show that only the checked bytes are used.
    std::function<void(const std::string& path)> AfterCheck;
    // Called with the program once it has been started again.
    std::function<void(const std::string& program)> Restarted;
};

class TRefitter {
public:
    explicit TRefitter(TRefitterSettings settings);

    // The whole run over the command-line arguments (argument 1 first). Does
    // nothing when argument 1 is not a process id (a whole number above 0).
    // The program is always started again at the end: a log that cannot be
    // written only ends the logging (see RunError), and an error while
    // installing ends the installation, not the run.
    void StartUpdate(const std::vector<std::string>& args);
    // What went wrong in the run besides single files (the log could not be
    // written, the installation stopped); empty after a clean run.
    const std::string& RunError() const { return m_strRunError; }

    // Installs one downloaded file F from download folder D into target folder
    // T (both folders end with "/" or are empty).
    void DoExpand(const std::string& F, const std::string& D, const std::string& T);

    // Replaces the folder macros of a target and appends a "/".
    std::string ExpandPath(const std::string& target) const;
    // The folder of a macro name (upper case); empty when it is not known.
    std::string ConvertPrefix(const std::string& name) const;

    void SetLog(std::string logfilename, bool logging);
    const std::string& LogFileName() const { return m_strLogFileName; }
    bool Logging() const { return m_blnLogging; }

private:
    // Writes a log line when logging; a log that cannot be written switches
    // logging off for the rest of the run and is kept as the run's error.
    void Note(std::string_view message);
    void RunFailed(std::string message);
    void InstallList(const std::string& F, const std::string& D);
    void Restart(const std::vector<std::string>& args);
    std::string PatchTool(const TPrivateFolder& folder);

    TRefitterSettings m_settings;
    std::string m_strLogFileName;
    bool m_blnLogging = false;
    std::string m_strRunError;
    std::vector<QString> m_lstOpenLists; // installation lists being processed, case-folded
    std::set<QString> m_setSeenLists;    // every installation list opened in this run, case-folded
};

// The most entries an installation list may have; a list with a larger COUNT
// is refused whole.
inline constexpr int kMaxListEntries = 1000;
