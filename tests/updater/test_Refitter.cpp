// The real refitter program run against download folders built here: real
// cabinets (gcab), ZIP archives (zip, libzip), SZDD files (mscompress),
// installation lists, a patch tool and programs on the path, and a real
// process that the updater has to wait for.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include "RefitterTestSupport.h"

using namespace refitter_test;

namespace {

// Each test gets its own folder tree and environment, because GoogleTest builds a new fixture
// object for every test. A test fills the download folder with Download and Sign, runs the updater
// with Refitter or StartRefitter, and then reads the result through LogMessages, Restarted and
// RestartRecord.
class RefitterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = scratch.Path();
        docs = root / "home" / "Documents";
        // This is also the updater's TMPDIR, so the private folders it makes for itself appear
        // here too.
        download = root / "tmp";
        app = root / "app";
        bin = root / "bin";
        for (const auto& folder : {docs, download, app, bin, root / "config", root / "runtime"})
            fs::create_directories(folder);
        // The XDG runtime folder has to be open to its owner alone, whatever the umask of the test
        // run leaves.
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);

        restartProgram = bin / "restart.sh";
        // The record is written under another name and then renamed, because Restarted polls for
        // the file and must not read half of it. Its lines are the folder, the argument count and
        // then the arguments.
        WriteText(restartProgram, "#!/bin/sh\n{ printf '%s\\n' \"$PWD\" \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                  "done; } > '" + (root / "restarted.part").string() + "' && mv '"
                                      + (root / "restarted.part").string() + "' '" + (root / "restarted").string()
                                      + "'\n");
        MakeExecutable(restartProgram);
        // The stand-in patch tool records how it was started.
        WriteText(bin / "patcher.exe", "#!/bin/sh\n{ printf '%s\\n' \"$PWD\"; for a in \"$@\"; do printf '%s\\n' "
                                       "\"$a\"; done; } > '" + (root / "patcher-args").string() + "'\n");
        MakeExecutable(bin / "patcher.exe");

        // Spawn passes exactly this list, so nothing from the developer's own environment reaches
        // the updater. bin stands first on PATH so that patcher.exe is found there, and LANG fixes
        // the date format that LogMessages expects.
        env = {"HOME=" + (root / "home").string(),
               "XDG_CONFIG_HOME=" + (root / "config").string(),
               "XDG_RUNTIME_DIR=" + (root / "runtime").string(),
               "TMPDIR=" + download.string(),
               "PATH=" + bin.string() + ":/usr/local/bin:/usr/bin:/bin",
               "LANG=C.UTF-8",
               "QT_QPA_PLATFORM=offscreen",
               "REFITTER_TEST_PUBLIC_KEY=" + signer.PublicKeyHex(),
               // Runs without the release program's half-second pauses.
               "REFITTER_TEST_PAUSE_MS=20",
               "REFITTER_TEST_RESTART_RECORD=" + (root / "restart-record").string()};
    }

    void HandOver(const std::string& logName)
    {
        // The updater takes this file away when it uses it, so a test that runs the updater
        // several times has to write it again before each run.
        WriteText(docs / "WUPDATE.INI", "[CONFIG]\r\nLOGFILENAME=" + logName + "\r\n");
    }

    // A downloaded file, signed by the test key unless told otherwise.
    fs::path Download(const std::string& name, const std::string& content, bool sign = true)
    {
        // The signature covers the bytes just written; a file changed afterwards needs a new one.
        const fs::path path = download / name;
        WriteText(path, content);
        if (sign)
            signer.SignFile(path);
        return path;
    }

    // For files that other tools have put into the download folder. Call it only once the file is
    // complete, since the signature covers its bytes at that moment.
    fs::path Sign(const fs::path& path)
    {
        signer.SignFile(path);
        return path;
    }

    // The id of a process that has already ended.
    pid_t EndedProcess() { return ReapedId(Spawn({"true"}, env, root)); }
    // Waiting reaps the child. Without it the ended process would still hold its id, and the
    // updater would not be given the id of a process that is gone.
    static pid_t ReapedId(pid_t pid)
    {
        WaitExit(pid);
        return pid;
    }

    // Starts the updater and returns at once; the caller must reap the process with WaitExit or
    // WaitExitWithin. The arguments are, in order, the process id to wait for, L for a log, the
    // program to restart or "null", its parameter, the download folder and then the files to
    // install.
    pid_t StartRefitter(const std::vector<std::string>& args, const fs::path& folder,
                        const char* program = REFITTER_TESTKEY_PROGRAM)
    {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        return Spawn(argv, env, folder);
    }
    int Refitter(const std::vector<std::string>& args, const fs::path& folder, const char* program = REFITTER_TESTKEY_PROGRAM)
    {
        return WaitExit(StartRefitter(args, folder, program));
    }

    // The exit code of a refitter that ends within the time; one that does not
    // is killed and counts as -2.
    static int WaitExitWithin(pid_t pid, std::chrono::seconds within)
    {
        // The steady clock is used so that a change of the system time can neither shorten nor
        // stretch the limit.
        const auto until = std::chrono::steady_clock::now() + within;
        int status = 0;
        // With WNOHANG, waitpid returns 0 as long as the child runs, so the loop ends as soon as
        // there is a status to read.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                // SIGKILL cannot be held off, so the waitpid after it returns soon. It is needed
                // to reap the child, which would otherwise stay as a zombie.
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A signal that ended the updater gives -1, which keeps it apart from the -2 of a timeout
        // and from real exit codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // True once the process holds a process descriptor, i.e. waits for a process.
    static bool HoldsPidfd(pid_t pid)
    {
        // The process may end while its folder is being listed, so errors go to ec instead of
        // being thrown. A folder that cannot be opened leaves the loop unentered and the answer
        // false.
        std::error_code ec;
        for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
             it.increment(ec)) {
            // A link that vanished meanwhile gives an empty path, which does not match. The
            // increment that follows sets ec anew, so only a failed listing ends the loop.
            if (fs::read_symlink(it->path(), ec).string() == "anon_inode:[pidfd]")
                return true;
        }
        return false;
    }
    // The starting folder is also the folder the files are installed into, hence app.
    int Refitter(const std::vector<std::string>& args) { return Refitter(args, app); }

    // The messages of the log, each line checked for its stamp and CR LF.
    std::vector<std::string> LogMessages(const fs::path& log)
    {
        std::vector<std::string> messages;
        const std::string text = ReadText(log);
        // Group 1 is the stamp and group 2 the message. The slashes in the date hold for the
        // fixture's LANG=C.UTF-8, so a run under another region cannot be read with this method.
        const std::regex line(R"((\d\d/\d\d/\d{4} \d\d:\d\d:\d\d) : \[000\] ([^\r\n]*)\r\n)");
        auto begin = text.cbegin();
        std::smatch match;
        // match_continuous makes each match start exactly at begin. Without it the search would
        // skip over a malformed line and the check after the loop would never see it.
        while (std::regex_search(begin, text.cend(), match, line, std::regex_constants::match_continuous)) {
            messages.push_back(match[2]);
            begin = match[0].second;
        }
        // The loop stops at the first malformed line, so begin is at the end only when the whole
        // text was well formed. It is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(begin, text.cend()) << "a log line without its stamp or CR LF: " << std::string(begin, text.cend());
        return messages;
    }

    // The restarted program's record: its folder, its argument count and its
    // arguments; nothing when it has not been started within a few seconds.
    std::optional<std::vector<std::string>> Restarted(std::chrono::milliseconds within = std::chrono::seconds(10))
    {
        // The started program may write its record after the updater has ended, so an exit code
        // from the updater is no reason to look only once.
        const auto until = std::chrono::steady_clock::now() + within;
        while (!fs::exists(root / "restarted") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Looks again after the loop, so a record that arrives just at the limit still counts.
        if (!fs::exists(root / "restarted"))
            return std::nullopt;
        return Lines(root / "restarted");
    }

    // The programs the updater says it started again, written as it ended;
    // nothing when it did not reach its end.
    std::optional<std::vector<std::string>> RestartRecord()
    {
        // Ask only after the updater has been reaped. An empty list means it reached its end and
        // started nothing, while no list means it never got there.
        if (!fs::exists(root / "restart-record"))
            return std::nullopt;
        return Lines(root / "restart-record");
    }

    static std::vector<std::string> Lines(const fs::path& file)
    {
        // getline drops the final newline without adding an empty line, so "a\nb\n" gives two
        // lines, not three.
        std::vector<std::string> lines;
        std::istringstream in(ReadText(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Both end in a slash because the updater's messages write these folders that way.
    std::string D() const { return download.string() + "/"; }
    std::string T() const { return app.string() + "/"; }

    // Removes the whole tree when the fixture is destroyed, so no test has to clean up after
    // itself.
    TScratchFolder scratch;
    TTestSigner signer;
    fs::path root, docs, download, app, bin, restartProgram;
    std::vector<std::string> env;
};

} // namespace

TEST_F(RefitterRun, InstallsEveryKindAfterTheProgramHasEnded)
{
    HandOver("UPDATE.LOG");
    // Replacement copy: tool.exe_NEW replaces tool.exe, which stays executable.
    WriteText(app / "tool.exe", "old tool");
    // The replacement is written without execute permission, so the check further down shows that
    // the permission of the replaced file is kept.
    fs::permissions(app / "tool.exe", fs::perms(0755));
    Download("tool.exe_NEW", "new tool");

    // A compressed cabinet with a folder and stored times.
    const fs::path source = root / "src";
    fs::create_directories(source / "lib");
    WriteText(source / "lib" / "a.txt", "alpha\n");
    // Longer than the 32768 bytes one cabinet data block can hold, so the content runs over into a
    // second block.
    WriteText(source / "b.txt", std::string(50000, 'b'));
    // Cabinets store times in steps of two seconds, so both times have even seconds and can be
    // compared exactly after the extraction.
    ASSERT_EQ(RunProgram({"touch", "-d", "2021-03-04 05:06:08", "lib/a.txt"}, env, source), 0);
    ASSERT_EQ(RunProgram({"touch", "-d", "2020-01-02 03:04:06", "b.txt"}, env, source), 0);
    // Run inside the source folder so that the names are stored relative, as lib/a.txt and b.txt.
    ASSERT_EQ(RunProgram({"gcab", "-c", "-z", (download / "LIB_NEW.CAB").string(), "lib/a.txt", "b.txt"}, env, source), 0);
    Sign(download / "LIB_NEW.CAB");

    // ZIP archives, one named by a nested installation list.
    fs::create_directories(source / "docs");
    WriteText(source / "docs" / "readme.txt", "read me");
    ASSERT_EQ(RunProgram({"zip", "-q", "-r", (download / "data.zip").string(), "docs"}, env, source), 0);
    Sign(download / "data.zip");
    WriteText(source / "m.txt", "more");
    // This archive is not on the updater's command line; only nested.inf names it.
    ASSERT_EQ(RunProgram({"zip", "-q", (download / "more.zip").string(), "m.txt"}, env, source), 0);
    Sign(download / "more.zip");

    // SZDD files made by mscompress.
    const std::string notes = "notes notes notes notes notes notes notes\n";
    WriteText(source / "notes.txt", notes);
    WriteText(source / "extra.txt", "extra extra extra extra extra\n");
    ASSERT_EQ(RunProgram({"mscompress", "notes.txt", "extra.txt"}, env, source), 0);
    // Only the packed files go to the download folder, so a notes.txt found in app can have come
    // only from expanding notes.txt_.
    fs::copy_file(source / "notes.txt_", download / "notes.txt_");
    fs::copy_file(source / "extra.txt_", download / "extra.txt_");
    Sign(download / "notes.txt_");
    Sign(download / "extra.txt_");

    // Nested installation lists with folder macros.
    fs::create_directories(app / "data");
    // The two lists differ on purpose: this one has CR LF and upper-case keys, the nested one bare
    // LF, lower-case keys and blanks around the equals sign. TARGET1 belongs to an entry that is
    // itself a list, so it installs nothing and {app}/unused must not appear.
    Download("main.inf", "[FILES]\r\nCOUNT=2\r\nFILE1=nested.inf\r\nTARGET1={app}/unused\r\n"
                         "FILE2=extra.txt_\r\nTARGET2={APP}/data\r\n");
    Download("nested.inf", "[Files]\ncount = 1\nfile1 = more.zip\ntarget1 = {app}/zipped\n");

    // A patch for the stand-in tool, and a program that records whether the
    // waited-for process had ended when it ran.
    Download("MAIN.PAT", "patch data");
    // The script looks for the marker the main program leaves as its last act, so it writes
    // "alive" if it is run too early.
    Download("setup.EXE", "#!/bin/sh\nif [ -e '" + (root / "ended").string() + "' ]; then echo ended; else echo alive; fi > '"
                              + (root / "setup-ran").string() + "'\n");

    // The main program runs on until the test lets it end, which it does once
    // the updater is seen waiting for it.
    const std::string ended = (root / "ended").string();
    const std::string letEnd = (root / "let-end").string();
    // Polls for let-end and creates ended just before it exits, so the test decides when the
    // updater may go on.
    const pid_t mainProgram =
        Spawn({"sh", "-c", "while [ ! -e '" + letEnd + "' ]; do sleep 0.05; done; : > '" + ended + "'"}, env, root);
    // The first file is given as tool.exe_new although it is stored as tool.exe_NEW; the updater
    // has to find it regardless of case and log the stored spelling.
    const pid_t updater = StartRefitter({std::to_string(mainProgram), "L", restartProgram.string(),
                                         "my project.DRLX5KProj", download.string(), "tool.exe_new", "LIB_NEW.CAB",
                                         "data.zip", "notes.txt_", "main.inf", "MAIN.PAT", "setup.EXE"},
                                        app);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for a sign that the updater is really waiting, not for a fixed time. The 30 seconds
    // only bound a run in which that never happens.
    while (!HoldsPidfd(updater) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(HoldsPidfd(updater)) << "the updater waits on a process descriptor";
    // A little more time in which a file could be installed too early. It also guarantees that the
    // two times in the log's "waited" line differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(app / "notes.txt")) << "nothing is installed while the main program runs";
    WriteText(letEnd, "");
    // Reaps the main program before the updater is waited for; its exit code 0 shows it ended by
    // itself.
    EXPECT_EQ(WaitExit(mainProgram), 0);
    ASSERT_EQ(WaitExit(updater), 0);

    // Installed files, contents and times.
    EXPECT_EQ(ReadText(app / "tool.exe"), "new tool");
    EXPECT_EQ(fs::status(app / "tool.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(ReadText(app / "lib" / "a.txt"), "alpha\n");
    EXPECT_EQ(ReadText(app / "b.txt"), std::string(50000, 'b'));
    struct stat st {};
    ASSERT_EQ(stat((app / "lib" / "a.txt").c_str(), &st), 0);
    // The times were set by touch in local time, so they are compared through LocalTime.
    EXPECT_EQ(st.st_mtime, LocalTime(2021, 3, 4, 5, 6, 8));
    ASSERT_EQ(stat((app / "b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, LocalTime(2020, 1, 2, 3, 4, 6));
    EXPECT_EQ(ReadText(app / "docs" / "readme.txt"), "read me");
    EXPECT_EQ(ReadText(app / "notes.txt"), notes);
    EXPECT_EQ(ReadText(app / "zipped" / "m.txt"), "more");
    EXPECT_EQ(ReadText(app / "data" / "extra.txt"), "extra extra extra extra extra\n");
    EXPECT_FALSE(fs::exists(app / "unused"));
    EXPECT_EQ(ReadText(root / "setup-ran"), "ended\n") << "nothing runs while the main program is alive";
    // The patch tool gets a private copy of the checked patch, in a folder of
    // the temporary folder that is gone afterwards.
    const auto patcherArgs = Lines(root / "patcher-args");
    // The lines are the folder and four arguments: -v, the patch file, the program to patch and
    // the log switch. The size is asserted first because the checks below index into the list.
    ASSERT_EQ(patcherArgs.size(), 5u);
    EXPECT_EQ(patcherArgs[0], app.string());
    EXPECT_EQ(patcherArgs[1], "-v");
    // The six free characters are the random part of the private folder's name, so only their form
    // can be checked.
    EXPECT_TRUE(std::regex_match(patcherArgs[2], std::regex(D() + "refitter-[A-Za-z0-9]{6}/MAIN\\.PAT")))
        << patcherArgs[2];
    EXPECT_FALSE(fs::exists(fs::path(patcherArgs[2]).parent_path()));
    // The program to patch takes its name from the patch: MAIN.PAT gives MAIN.EXE.
    EXPECT_EQ(std::vector<std::string>(patcherArgs.begin() + 3, patcherArgs.end()),
              (std::vector<std::string>{"MAIN.EXE", ">>WUPDATELOG"}));

    // Archives, patches and programs leave the download folder; the rest stays.
    for (const char* gone : {"LIB_NEW.CAB", "data.zip", "more.zip", "MAIN.PAT", "setup.EXE"})
        EXPECT_FALSE(fs::exists(download / gone)) << gone;
    for (const char* kept : {"tool.exe_NEW", "notes.txt_", "extra.txt_", "main.inf", "nested.inf"})
        EXPECT_TRUE(fs::exists(download / kept)) << kept;
    EXPECT_FALSE(fs::exists(docs / "WUPDATE.INI"));

    const auto messages = LogMessages(docs / "UPDATE.LOG");
    // Three opening lines plus the sixteen listed below; running the patch tool adds no line of
    // its own.
    ASSERT_EQ(messages.size(), 19u);
    EXPECT_EQ(messages[0], "Update v2.0.4.1 started");
    EXPECT_EQ(messages[1], "Update current directory: " + app.string());
    // These two times carry milliseconds after a colon, unlike the stamp at the start of each
    // line.
    const std::regex waited(R"(Update waited from (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3}) to (\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3}) for application close)");
    std::smatch times;
    ASSERT_TRUE(std::regex_match(messages[2], times, waited)) << messages[2];
    EXPECT_NE(times[1].str(), times[2].str()) << "the updater waited for the main program";
    // A nested list is worked through completely before the next entry of the list that names it,
    // so more.zip is extracted before entry 2 of main.inf appears.
    const std::vector<std::string> expected = {
        "Refitter copying file : " + D() + "tool.exe_NEW to " + T() + "tool.exe",
        "Refitter cab extract LIB_NEW.CAB " + T(),
        "Refitter zip extractdata.zip " + T(),
        "Refitter lzexpand notes.txt_ " + T(),
        "Refitter lzexpand dest. filename notes.txt",
        "Refitter inf file: " + D() + "main.inf",
        "refitter inf 1 : nested.inf {app}/unused",
        "Refitter inf file: " + D() + "nested.inf",
        "refitter inf 1 : more.zip {app}/zipped",
        "Refitter zip extractmore.zip " + T() + "zipped/",
        "refitter inf 2 : extra.txt_ {APP}/data",
        "Refitter lzexpand extra.txt_ " + T() + "data/",
        "Refitter lzexpand dest. filename extra.txt",
        "Refitter execute setup.EXE " + T(),
        "Update restart " + restartProgram.string() + " my project.DRLX5KProj",
        "Update has EXE restarted",
    };
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 3, messages.end()), expected);

    const auto restarted = Restarted();
    ASSERT_TRUE(restarted);
    EXPECT_EQ(*restarted, (std::vector<std::string>{app.string(), "1", "my project.DRLX5KProj"}));
}

TEST_F(RefitterRun, WithoutAProcessIdNothingHappens)
{
    // Ids that cannot name the main program are refused like any malformed id.
    const auto run = [&](const std::string& id) {
        // Apart from the id the arguments are complete and a.txt is signed, so only the id can
        // keep the file from being installed.
        return std::vector<std::string>{id, "L", restartProgram.string(), " ", download.string(), "a.txt"};
    };
    // Covers a missing argument list, an empty id, trailing letters, a leading blank, zero,
    // negative numbers and a number too large for 64 bits.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, run("12x"), run("0"), run("-1"), run("-42"), run("-0"), run(" 12"),
          run("99999999999999999999"), {"", "L"}}) {
        SCOPED_TRACE(args.empty() ? "no arguments" : "id \"" + args[0] + "\"");
        // All rounds share one folder tree, so the traces of the previous round are removed first;
        // a leftover would be taken for a result of this one.
        fs::remove(app / "a.txt");
        fs::remove(docs / "UPDATE.LOG");
        fs::remove(root / "restarted");
        fs::remove(root / "restart-record");
        HandOver("UPDATE.LOG");
        Download("a.txt", "a");
        const pid_t refitter = StartRefitter(args, app);
        // An updater that took such an id for a process to wait for might not end by itself, so
        // the wait is limited. A refused id still gives exit code 0.
        EXPECT_EQ(WaitExitWithin(refitter, std::chrono::seconds(20)), 0);
        EXPECT_TRUE(fs::exists(docs / "WUPDATE.INI")) << "the hand-over file stays";
        EXPECT_FALSE(fs::exists(docs / "UPDATE.LOG"));
        EXPECT_FALSE(fs::exists(app / "a.txt"));
        // The updater's own record, complete once it has ended, says whether
        // it started the program, so no time has to pass to show it did not.
        EXPECT_EQ(RestartRecord(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(root / "restarted"));
    }
}

TEST_F(RefitterRun, FiveArgumentsInstallNothingButRestart)
{
    Download("a.txt", "a");
    // a.txt lies signed in the download folder but is not named on the command line, and only
    // named files are installed.
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", restartProgram.string(), " ", download.string()}), 0);
    EXPECT_FALSE(fs::exists(app / "a.txt"));
    const auto messages = LogMessages(docs / "WUPDATE.LOG"); // no hand-over file: the default name
    ASSERT_EQ(messages.size(), 5u);
    // The two blanks at the end are the separator and the blank parameter itself, which is logged
    // although the program is started without it.
    EXPECT_EQ(messages[3], "Update restart " + restartProgram.string() + "  ");
    EXPECT_EQ(messages[4], "Update has EXE restarted");
    EXPECT_EQ(RestartRecord(), std::vector<std::string>{restartProgram.string()});
    const auto restarted = Restarted();
    ASSERT_TRUE(restarted);
    EXPECT_EQ(*restarted, (std::vector<std::string>{app.string(), "0"})) << "a blank parameter is no parameter";
}

TEST_F(RefitterRun, RunsWithoutADisplay)
{
    // rfind with position 0 tests whether the entry starts with the name. Dropping the offscreen
    // setting as well leaves the updater no display platform to fall back on.
    std::erase_if(env, [](const std::string& e) {
        return e.rfind("QT_QPA_PLATFORM=", 0) == 0 || e.rfind("DISPLAY=", 0) == 0 || e.rfind("WAYLAND_DISPLAY=", 0) == 0;
    });
    Download("a.txt", "a");
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "X", restartProgram.string(), " ", download.string(), "a.txt"}), 0);
    EXPECT_EQ(ReadText(app / "a.txt"), "a");
    EXPECT_TRUE(Restarted());
}

// Under a file-size limit with SIGXFSZ at its default (as a shell's ulimit
// leaves it), an install past the limit fails like any other write instead
// of the signal ending the updater half-way: the run goes on to the restart.
TEST_F(RefitterRun, AFileSizeLimitFailsTheInstallNotTheRun)
{
    // An ignored signal stays ignored across exec, so a test run started with SIGXFSZ ignored
    // would hide the case. Setting the default here makes sure the updater starts with it.
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    Download("big.bin", std::string(64 * 1024, 'b'));
    // prlimit sets the limit and then becomes the updater. The file has 65536 bytes against a
    // limit of 16384, while the short log stays below it.
    const int code = WaitExit(Spawn({"/usr/bin/prlimit", "--fsize=16384", REFITTER_TESTKEY_PROGRAM,
                                     std::to_string(EndedProcess()), "L", restartProgram.string(), " ",
                                     download.string(), "big.bin"},
                                    env, app));
    // Signal handling belongs to the whole test process, so it is put back before any check and
    // before other tests run.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(code, 0);
    // What was written up to the limit must not stay behind as a partly installed file.
    EXPECT_FALSE(fs::exists(app / "big.bin"));
    const std::string log = ReadText(docs / "WUPDATE.LOG");
    EXPECT_NE(log.find("File too large"), std::string::npos) << log;
    EXPECT_TRUE(Restarted());
}

TEST_F(RefitterRun, AFailedRestartIsLoggedAsSuch)
{
    // The program to restart does not exist. That costs only the restart: the exit code stays 0.
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", (bin / "missing").string(), " ", download.string()}), 0);
    const auto messages = LogMessages(docs / "WUPDATE.LOG");
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[4], "Update restart failed");
}

TEST_F(RefitterRun, LogDatesUseTheRegionalSeparators)
{
    // Replaces the entry instead of adding a second LANG, so there is only one value to find.
    for (auto& e : env) {
        if (e.rfind("LANG=", 0) == 0)
            e = "LANG=de_DE.UTF-8";
    }
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string()}), 0);
    const std::string text = ReadText(docs / "WUPDATE.LOG");
    // [^]* matches any characters including line ends, which a dot would not, so one expression
    // can span the whole log. LogMessages is no help here because it expects slashes in the dates.
    const std::regex german(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d : \[000\] Update v2\.0\.4\.1 started\r\n[^]*)"
                            R"(Update waited from \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3} to [^]*)");
    EXPECT_TRUE(std::regex_match(text, german)) << text;
}

TEST_F(RefitterRun, PatchToolBesideTheUpdaterNeedsTheMakersSignature)
{
    // As in real use, the updater runs from the temporary folder, where a
    // program of the patch tool's name may have been put by anyone.
    const fs::path updater = download / "refitter";
    fs::copy_file(REFITTER_TESTKEY_PROGRAM, updater);
    WriteText(download / "patcher.exe", "#!/bin/sh\n: > '" + (root / "planted-ran").string() + "'\n");
    MakeExecutable(download / "patcher.exe");
    // In the first round the tool beside the updater is unsigned, so the one on PATH must run. In
    // the second it is signed and must be preferred to the one on PATH.
    for (const bool signedTool : {false, true}) {
        fs::remove(root / "planted-ran");
        fs::remove(root / "patcher-args");
        if (signedTool)
            Sign(download / "patcher.exe");
        // Written anew in each round because the updater removes the patch once it has been used.
        Download("MAIN.PAT", "patch");
        ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "X", "null", " ", download.string(), "MAIN.PAT"}, app,
                           updater.c_str()),
                  0);
        EXPECT_EQ(fs::exists(root / "planted-ran"), signedTool);
        EXPECT_EQ(fs::exists(root / "patcher-args"), !signedTool) << "the tool on the path runs instead";
        EXPECT_FALSE(fs::exists(download / "MAIN.PAT"));
    }
}

TEST_F(RefitterRun, NullMeansNoRestart)
{
    HandOver("UPDATE.LOG");
    Download("a.txt", "a");
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string(), "a.txt"}), 0);
    EXPECT_EQ(ReadText(app / "a.txt"), "a");
    const auto messages = LogMessages(docs / "UPDATE.LOG");
    // Three opening lines and two for a.txt; with "null" there is no restart line at all.
    ASSERT_EQ(messages.size(), 5u);
    // A file with no special ending goes through the expanding step too; content that is not
    // packed arrives unchanged under the same name.
    EXPECT_EQ(messages.back(), "Refitter lzexpand dest. filename a.txt");
    EXPECT_EQ(RestartRecord(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "restarted"));
}

TEST_F(RefitterRun, LoggingOffWritesNoLogButStillTakesTheHandOver)
{
    HandOver("UPDATE.LOG");
    Download("a.txt", "a");
    // The switch is case-sensitive: a small l is not L and leaves logging off.
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "l", restartProgram.string(), " ", download.string(), "a.txt"}), 0);
    EXPECT_EQ(ReadText(app / "a.txt"), "a");
    EXPECT_FALSE(fs::exists(docs / "WUPDATE.INI"));
    EXPECT_FALSE(fs::exists(docs / "UPDATE.LOG"));
    // The default name is checked as well, so a log cannot have gone there in place of the
    // handed-over one.
    EXPECT_FALSE(fs::exists(docs / "WUPDATE.LOG"));
    EXPECT_TRUE(Restarted());
}

TEST_F(RefitterRun, LogFileNames)
{
    // A name with a folder is used as it is; an empty value counts as missing.
    fs::create_directories(root / "logs");
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {(root / "logs" / "run.log").string(), root / "logs" / "run.log"},
        {"", docs / "WUPDATE.LOG"},
    };
    // The hand-over file is written in every round because the run before has removed it.
    for (const auto& [value, log] : cases) {
        HandOver(value);
        ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string()}), 0);
        // With no files and no restart only the three opening lines remain.
        EXPECT_EQ(LogMessages(log).size(), 3u) << value;
        EXPECT_FALSE(fs::exists(docs / "WUPDATE.INI"));
    }
}

TEST_F(RefitterRun, InstallationListsWithoutEntries)
{
    // a.txt exists and is signed, so only the count can keep it out. A COUNT of 0 wins over the
    // FILE1 below it, and a missing COUNT is treated like 0.
    Download("zero.inf", "[FILES]\nCOUNT=0\nFILE1=a.txt\n");
    Download("none.inf", "[FILES]\nFILE1=a.txt\n");
    Download("a.txt", "a");
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string(), "zero.inf", "none.inf"}), 0);
    const auto messages = LogMessages(docs / "WUPDATE.LOG");
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 3, messages.end()),
              (std::vector<std::string>{"Refitter inf file: " + D() + "zero.inf", "Refitter inf file: " + D() + "none.inf"}));
    EXPECT_FALSE(fs::exists(app / "a.txt"));
}

TEST_F(RefitterRun, LzStepIntoTheDownloadFolderKeepsTheFile)
{
    Download("plain.dat", "plain content");
    WriteText(root / "packed.txt", "packed packed packed packed packed\n");
    ASSERT_EQ(RunProgram({"mscompress", "packed.txt"}, env, root), 0);
    fs::copy_file(root / "packed.txt_", download / "packed.txt_");
    Sign(download / "packed.txt_");
    // Started in the download folder, so source and target are the same folder. plain.dat would be
    // written onto itself, which must not empty or delete it, and packed.txt_ expands beside
    // itself.
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string(), "plain.dat", "packed.txt_"},
                       download),
              0);
    EXPECT_EQ(ReadText(download / "plain.dat"), "plain content");
    EXPECT_EQ(ReadText(download / "packed.txt"), "packed packed packed packed packed\n");
    EXPECT_TRUE(fs::exists(download / "packed.txt_"));
}

TEST_F(RefitterRun, RefusalsLeaveTheFileAndTheRunGoesOn)
{
    // Unsigned program: not run.
    Download("unsigned.EXE", "#!/bin/sh\n: > '" + (root / "unsigned-ran").string() + "'\n", false);
    // A cabinet whose signature belongs to other bytes.
    WriteText(root / "c.txt", "cab content");
    ASSERT_EQ(RunProgram({"gcab", "-c", (download / "forged.CAB").string(), "c.txt"}, env, root), 0);
    WriteText(root / "other", "other bytes");
    // A genuine signature by the test key, but over other bytes, so it must fail on the content of
    // the cabinet and not on the key.
    signer.SignFile(root / "other");
    fs::copy_file(root / "other.sig", download / "forged.CAB.sig");
    // A replacement copy without a signature.
    WriteText(app / "lib.so", "old lib");
    Download("lib.so_NEW", "new lib", false);
    // Archives with an entry leaving the folder and with a link.
    MakeZip(download / "evil.zip", {{"ok.txt", "ok"}, {"inner/../../escape.txt", "x"}});
    Sign(download / "evil.zip");
    fs::create_symlink("/etc", root / "lnk");
    // -y stores the link itself; without it zip would follow lnk into /etc.
    ASSERT_EQ(RunProgram({"zip", "-q", "-y", (download / "link.zip").string(), "lnk", "c.txt"}, env, root), 0);
    Sign(download / "link.zip");
    // An installation list with a name outside the folder, itself, a cycle
    // through two others, an overlong value and finally a good entry.
    const std::string longName(129, 'n');
    Download("lists.inf", "[FILES]\nCOUNT=5\nFILE1=../outside.txt\nFILE2=lists.inf\nFILE3=a.inf\nFILE4=" + longName
                              + "\nFILE5=good.txt\n");
    Download("a.inf", "[FILES]\nCOUNT=1\nFILE1=b.inf\n");
    Download("b.inf", "[FILES]\nCOUNT=1\nFILE1=a.inf\n");
    Download("good.txt", "good");
    // Seen from the download folder this is ../outside.txt. It exists and is signed, so only the
    // check of the name can refuse it.
    WriteText(root / "outside.txt", "outside");
    signer.SignFile(root / "outside.txt");
    Download("last.txt", "last");

    // sub/last.txt is refused for its slash alone, and last.txt after it must still be installed,
    // which shows that the run goes on after every refusal.
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", "null", " ", download.string(), "unsigned.EXE",
                        "forged.CAB", "lib.so_new", "evil.zip", "link.zip", "lists.inf", "sub/last.txt", "last.txt"}),
              0);

    EXPECT_FALSE(fs::exists(root / "unsigned-ran"));
    EXPECT_FALSE(fs::exists(app / "c.txt"));
    EXPECT_FALSE(fs::exists(app / "ok.txt"));
    EXPECT_FALSE(fs::exists(root / "escape.txt"));
    EXPECT_EQ(ReadText(app / "lib.so"), "old lib");
    EXPECT_FALSE(fs::exists(app / "outside.txt"));
    EXPECT_FALSE(fs::exists(app / "lnk"));
    EXPECT_EQ(ReadText(app / "good.txt"), "good");
    EXPECT_EQ(ReadText(app / "last.txt"), "last");
    // Archives and programs are removed from the download folder after use, but not when they were
    // refused.
    for (const char* kept : {"unsigned.EXE", "forged.CAB", "lib.so_NEW", "evil.zip", "link.zip"})
        EXPECT_TRUE(fs::exists(download / kept)) << kept;

    const auto messages = LogMessages(docs / "WUPDATE.LOG");
    // In the cycle, a.inf names b.inf and b.inf names a.inf again; the second opening of a.inf is
    // refused and the run returns to lists.inf. Entry 4 is refused before its own "refitter inf"
    // line is written, and entry 5 still follows. The entries have no target, so their lines end
    // in a blank.
    const std::vector<std::string> expected = {
        "Refitter execute unsigned.EXE " + T(),
        "Refitter refused " + D() + "unsigned.EXE: no valid signature",
        "Refitter cab extract forged.CAB " + T(),
        "Refitter refused " + D() + "forged.CAB: no valid signature",
        "Refitter copying file : " + D() + "lib.so_NEW to " + T() + "lib.so",
        "Refitter refused " + D() + "lib.so_NEW: no valid signature",
        "Refitter zip extractevil.zip " + T(),
        "Refitter refused archive entry inner/../../escape.txt: outside the target folder",
        "Udp zip extract failed",
        "Refitter zip extractlink.zip " + T(),
        "Refitter refused archive entry lnk: link or special file",
        "Udp zip extract failed",
        "Refitter inf file: " + D() + "lists.inf",
        "refitter inf 1 : ../outside.txt ",
        "Refitter refused ../outside.txt: not a plain file name",
        "refitter inf 2 : lists.inf ",
        "Refitter inf file: " + D() + "lists.inf",
        "Refitter refused " + D() + "lists.inf: the installation list names itself",
        "refitter inf 3 : a.inf ",
        "Refitter inf file: " + D() + "a.inf",
        "refitter inf 1 : b.inf ",
        "Refitter inf file: " + D() + "b.inf",
        "refitter inf 1 : a.inf ",
        "Refitter inf file: " + D() + "a.inf",
        "Refitter refused " + D() + "a.inf: the installation list names itself",
        "Refitter refused inf entry 4 of " + D() + "lists.inf: value longer than 128 characters",
        "refitter inf 5 : good.txt ",
        "Refitter lzexpand good.txt ",
        "Refitter lzexpand dest. filename good.txt",
        "Refitter refused sub/last.txt: not a plain file name",
        "Refitter lzexpand last.txt " + T(),
        "Refitter lzexpand dest. filename last.txt",
    };
    // begin() + 3 needs at least three messages, so a short log has to stop the test here.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 3, messages.end()), expected);
}

TEST_F(RefitterRun, ReleaseProgramTrustsOnlyTheMakersKey)
{
    // Signed with the test key, which the release program must not take from
    // the environment.
    Download("a.txt", "a");
    ASSERT_EQ(Refitter({std::to_string(EndedProcess()), "L", restartProgram.string(), " ", download.string(), "a.txt"},
                       app, REFITTER_RELEASE_PROGRAM),
              0);
    EXPECT_FALSE(fs::exists(app / "a.txt"));
    const auto messages = LogMessages(docs / "WUPDATE.LOG");
    // Three opening lines, two for a.txt and two for the restart. Index 4 is therefore the second
    // line about a.txt, which gives the refusal.
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[4], "Refitter refused " + D() + "a.txt: no valid signature");
    EXPECT_TRUE(Restarted());
}

TEST_F(RefitterRun, WithoutItsLogTheRunStillInstallsAndRestarts)
{
    // A missing Documents folder is made for the log; a log that still cannot
    // be written costs only the log, never the files or the restart.
    struct TCase {
        std::string What;
        std::string LogName;            // the hand-over's value; empty: no hand-over file
        // Called after Documents has been made afresh and the hand-over file written, so it can
        // take away what the case needs to be missing.
        std::function<void()> Prepare;
        int Exit;
        std::optional<fs::path> Log;    // where the full log is found
    };
    // A missing Documents folder can be made again, so that run ends with 0 and a full log. A
    // plain file in its place, or a named log in a folder that does not exist, leaves no log and
    // gives exit code 1.
    const std::vector<TCase> cases = {
        {"Documents removed", "", [&] { fs::remove_all(docs); }, 0, docs / "WUPDATE.LOG"},
        {"Documents is a file", "", [&] { fs::remove_all(docs); WriteText(docs, "x"); }, 1, std::nullopt},
        {"log folder missing", (root / "no-such-folder" / "x.log").string(), [] {}, 1, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // remove_all also removes a plain file, which is what the second case leaves at this path.
        fs::remove_all(docs);
        fs::create_directories(docs);
        fs::remove(app / "a.txt");
        fs::remove(root / "restarted");
        // Has to come before Prepare, since the file is written into Documents.
        if (!c.LogName.empty())
            HandOver(c.LogName);
        c.Prepare();
        Download("a.txt", "a");
        EXPECT_EQ(Refitter({std::to_string(EndedProcess()), "L", restartProgram.string(), " ", download.string(), "a.txt"}),
                  c.Exit);
        EXPECT_EQ(ReadText(app / "a.txt"), "a");
        EXPECT_TRUE(Restarted());
        if (c.Log) {
            const auto messages = LogMessages(*c.Log);
            ASSERT_EQ(messages.size(), 7u);
            EXPECT_EQ(messages.back(), "Update has EXE restarted");
        }
        // Only Documents is made for the log; a missing folder from the hand-over file is not
        // created.
        EXPECT_FALSE(fs::exists(root / "no-such-folder"));
    }
}

TEST_F(RefitterRun, FifosDevicesAndFoldersAreRefusedAndTheRunFinishes)
{
    // A FIFO opened for reading without a writer would wait forever; a device
    // such as /dev/zero never ends.
    struct TCase {
        std::string Name;
        fs::path Fifo;
        std::string Line; // the log line that refuses it
    };
    // Each case puts the FIFO where the updater opens a file in a different role: the file itself,
    // its signature, an installation list and a replacement copy.
    const std::vector<TCase> cases = {
        {"a.txt", download / "a.txt", "Refitter refused " + D() + "a.txt: not a regular file"},
        {"b.txt", download / "b.txt.sig", "Refitter refused " + D() + "b.txt.sig: not a regular file"},
        {"c.inf", download / "c.inf", "Refitter refused " + D() + "c.inf: not a regular file"},
        {"d.txt_NEW", download / "d.txt_NEW", "Refitter refused " + D() + "d.txt_NEW: not a regular file"},
    };
    std::vector<std::string> args = {std::to_string(EndedProcess()), "L", "null", " ", download.string()};
    Download("b.txt", "b");
    // Download has written a signature, and mkfifo fails on a name that already exists, so it has
    // to make room.
    fs::remove(download / "b.txt.sig");
    for (const TCase& c : cases) {
        ASSERT_EQ(mkfifo(c.Fifo.c_str(), 0600), 0);
        // The name passed on is the one to install: for the second case b.txt, although the FIFO
        // is b.txt.sig.
        args.push_back(c.Name);
    }
    // A folder is refused with a different reason from the FIFOs, so it has its own expected line
    // below.
    fs::create_directories(download / "e.txt");
    args.push_back("e.txt");
    const std::vector<std::string> otherLines = {
        "Refitter refused " + D() + "e.txt: Is a directory",
        "Refitter refused " + D() + "f.txt: not a regular file",
    };
    // A device node needs the right to make one; without it the case is left out.
    if (mknod((download / "f.txt").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        args.push_back("f.txt");
    // Signed and named last, so it is installed only if the updater has got past all the others.
    Download("last.txt", "last");
    args.push_back("last.txt");
    // The hand-over file too is only read when it is a regular file.
    ASSERT_EQ(mkfifo((docs / "WUPDATE.INI").c_str(), 0600), 0);

    const pid_t refitter = StartRefitter(args, app);
    // An updater stuck on a FIFO would never end; the limit turns that into -2 and a failed test
    // instead of a test run that hangs.
    ASSERT_EQ(WaitExitWithin(refitter, std::chrono::seconds(20)), 0) << "the run must finish";
    EXPECT_EQ(ReadText(app / "last.txt"), "last");
    // The FIFO in place of the hand-over file is not read but is still taken away, and the log
    // falls back to its default name.
    EXPECT_FALSE(fs::exists(docs / "WUPDATE.INI"));
    const auto messages = LogMessages(docs / "WUPDATE.LOG");
    for (const TCase& c : cases)
        EXPECT_NE(std::find(messages.begin(), messages.end(), c.Line), messages.end()) << c.Line;
    EXPECT_NE(std::find(messages.begin(), messages.end(), otherLines[0]), messages.end()) << otherLines[0];
    // The node exists only where it could be made, so its line is expected only then.
    if (fs::exists(download / "f.txt")) {
        EXPECT_NE(std::find(messages.begin(), messages.end(), otherLines[1]), messages.end()) << otherLines[1];
    }
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Refitter ignored the hand-over file " + (docs / "WUPDATE.INI").string() + ": not a regular file"),
              messages.end());
}
