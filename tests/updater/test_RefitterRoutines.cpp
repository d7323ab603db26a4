// The updater's routines called directly: folder macros, log lines, the
// signature check, the path guard, archive and LZ extraction, processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>

#include "RefitterArchives.h"
#include "RefitterProcess.h"
#include "RefitterRun.h"
#include "RefitterTestSupport.h"
#include "Ulog.h"

using namespace refitter_test;

namespace {

// Runs the test body in a folder and comes back afterwards.
class TCurrentFolder {
public:
    // The old folder is read in the initializer list, before the body changes it. Nothing else
    // would remember where to go back to.
    explicit TCurrentFolder(const fs::path& folder) : m_saved(fs::current_path()) { fs::current_path(folder); }
    ~TCurrentFolder() { fs::current_path(m_saved); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    fs::path m_saved;
};

// Captured before any test runs, so gcab, mscompress and touch do not see the TMPDIR that a test
// sets later.
const std::vector<std::string> kEnv = CurrentEnvironment();

// Default settings are enough here, since the tests in this file call only ExpandPath and
// ConvertPrefix on the result.
TRefitter MakeRefitter() { return TRefitter(TRefitterSettings{}); }

} // namespace

TEST(RefitterFolders, AddAndRemoveBackslash)
{
    // An empty path stays empty, because adding a slash would turn it into the root folder.
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("a"), "a/");
    EXPECT_EQ(AddBackslash("a/"), "a/");
    // The root keeps a form that a following "/Data" extends to a valid path.
    EXPECT_EQ(RemoveBackslash("/"), "/.");
    EXPECT_EQ(RemoveBackslash("/opt/"), "/opt");
    EXPECT_EQ(RemoveBackslash("/opt"), "/opt");
}

TEST(RefitterFolders, ExpandPathReplacesKnownMacrosAndKeepsOthers)
{
    TScratchFolder scratch;
    const fs::path app = scratch.Path() / "app";
    const fs::path tmp = scratch.Path() / "tmp";
    fs::create_directories(app);
    fs::create_directories(tmp);
    // {APP} stands for the current folder and {TMP} for TMPDIR. Both are set before the refitter
    // is made, so it does not matter when it reads them.
    TCurrentFolder inApp(app);
    setenv("TMPDIR", tmp.c_str(), 1);
    const TRefitter refitter = MakeRefitter();

    // Apart from the empty target, each result ends in exactly one slash. A macro that is unknown
    // or never closed stays in the path as it was written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{APP}/Data", app.string() + "/Data/"},
        {"{app}/Data", app.string() + "/Data/"},
        {"{TMP}", tmp.string() + "/"},
        {"{pf}/Tool", "/opt/Tool/"},
        {"{PF}/Tool", "/opt/Tool/"},
        {"{WIN}/fonts", "/etc/fonts/"},
        {"{SYS}", "/usr/lib/"},
        {"{XYZ}/Data", "{XYZ}/Data/"},
        {"{APP", "{APP/"},
        {"{{APP}}", "{{APP}}/"}, // the inner brace is text of the open macro
        {"", ""},
        {"plain/dir/", "plain/dir/"},
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ(refitter.ExpandPath(target), expected) << target;
    // ConvertPrefix gives an empty string for the lower-case name, yet "{app}/Data" expands above,
    // so ExpandPath has to change the case before it looks a name up.
    EXPECT_EQ(refitter.ConvertPrefix("app"), "") << "names arrive in upper case";
    unsetenv("TMPDIR");
}

TEST(RefitterFolders, FolderHoldingAMacroNameIsExpandedOnce)
{
    TScratchFolder scratch;
    // The expanded folder contains the text {APP} itself. If the result were scanned again, that
    // part would be replaced a second time and the path would grow.
    const fs::path app = scratch.Path() / "{APP}";
    fs::create_directories(app);
    TCurrentFolder inApp(app);
    EXPECT_EQ(MakeRefitter().ExpandPath("{APP}/x"), app.string() + "/x/");
}

TEST(RefitterLog, TimeFormsAndLines)
{
    // Day and month differ, so a swapped order would show, and the 7 milliseconds must be padded
    // to 007.
    const QDateTime time(QDate(2024, 3, 1), QTime(4, 5, 6, 7));
    EXPECT_EQ(FormatLogTime(time, true, {"/", ":"}), "01/03/2024 04:05:06:007");
    // The pair holds the date separator first and the time separator second. With the flag false
    // the milliseconds are left out, as they are in a log line.
    EXPECT_EQ(FormatLogTime(time, false, {".", ":"}), "01.03.2024 04:05:06");
    EXPECT_EQ(LogLine(time, "Update v2.0.4.1 started", {"/", ":"}),
              "01/03/2024 04:05:06 : [000] Update v2.0.4.1 started\r\n");
}

TEST(RefitterLog, AppendsWindows1252LinesAndCreatesTheFile)
{
    TScratchFolder scratch;
    const std::string file = (scratch.Path() / "WUPDATE.LOG").string();
    // The first call has to create the file and the second must add to it.
    Log(file, "first");
    Log(file, "price \xE2\x82\xAC"); // the euro sign is one byte in the code page
    const std::string text = ReadText(file);
    // The separators are matched by a dot, which accepts any character, so the test does not
    // depend on which ones are in use. As regex_match must cover the whole text, exactly these two
    // lines may be in the file.
    const std::regex lines(R"(\d\d.\d\d.\d{4} \d\d.\d\d.\d\d : \[000\] first\r\n)"
                           R"(\d\d.\d\d.\d{4} \d\d.\d\d.\d\d : \[000\] price \x80\r\n)");
    EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST(RefitterLog, UnwritableLogStopsTheRun)
{
    // A FIFO in the log's place is refused at once, never waited on.
    TScratchFolder scratch;
    // Opening a FIFO for writing normally blocks until a reader appears. No reader ever comes
    // here, so a plain open would hang the test.
    ASSERT_EQ(mkfifo((scratch.Path() / "fifo.log").c_str(), 0600), 0);
    fs::create_directories(scratch.Path() / "folder.log");
    // The three names cover a missing parent folder, a FIFO and a folder in place of the file.
    // Each must throw instead of losing the line silently.
    for (const char* name : {"missing/x.log", "fifo.log", "folder.log"})
        EXPECT_THROW(Log((scratch.Path() / name).string(), "line"), TRefitterError) << name;
}

// Only a name without any folder part is moved to the documents folder. A slash or a backslash
// anywhere is enough to leave the name as it is.
TEST(RefitterLog, BareNamesGoToDocuments)
{
    EXPECT_EQ(PlaceLogFile("UPDATE.LOG", "/home/u/Documents"), "/home/u/Documents/UPDATE.LOG");
    EXPECT_EQ(PlaceLogFile("/var/log/x.log", "/home/u/Documents"), "/var/log/x.log");
    EXPECT_EQ(PlaceLogFile("logs/x.log", "/home/u/Documents"), "logs/x.log");
    EXPECT_EQ(PlaceLogFile("C:\\x.log", "/home/u/Documents"), "C:\\x.log");
}

TEST(RefitterSignature, AcceptsOnlyTheKeysOwnSignatureOfTheSameBytes)
{
    const TTestSigner signer;
    const std::string message = "refit";
    const auto signed_ = signer.Sign({message.begin(), message.end()});
    // Sign works on bytes and VerifyDetached on strings, so the signature is converted without
    // changing its content.
    const std::string signature(signed_.begin(), signed_.end());
    EXPECT_TRUE(VerifyDetached(message, signature, signer.PublicKey()));

    std::string tampered = message;
    // One flipped bit, which turns "refit" into "sefit", must already break the signature. The key
    // gets the same treatment below.
    tampered[0] ^= 1;
    EXPECT_FALSE(VerifyDetached(tampered, signature, signer.PublicKey()));
    TPublicKey otherKey = signer.PublicKey();
    otherKey[0] ^= 1;
    EXPECT_FALSE(VerifyDetached(message, signature, otherKey));
    // A signature of the wrong length, one byte short or empty, must give false and not an error.
    EXPECT_FALSE(VerifyDetached(message, signature.substr(1), signer.PublicKey()));
    EXPECT_FALSE(VerifyDetached(message, "", signer.PublicKey()));
}

TEST(RefitterSignature, PublicKeyFromHex)
{
    const TTestSigner signer;
    // The result is an optional, so this comparison holds only when the text was accepted and the
    // key is equal.
    EXPECT_EQ(PublicKeyFromHex(signer.PublicKeyHex()), signer.PublicKey());
    // Two hex digits fewer make the key one byte short. The next check has the full 64 digits, but
    // "g" is not a hex digit.
    EXPECT_FALSE(PublicKeyFromHex(signer.PublicKeyHex().substr(2)));
    EXPECT_FALSE(PublicKeyFromHex(std::string(64, 'g')));
}

TEST(RefitterGuard, EntriesMustStayInTheirFolder)
{
    TScratchFolder scratch;
    const fs::path root = scratch.Path();
    fs::create_symlink("/tmp", root / "lnk");
    const std::optional<TTargetFolder> folder = TTargetFolder::Open(root.string());
    ASSERT_TRUE(folder);
    const auto place = [&](const std::string& name) { return folder->SafeTarget(name); };
    using TPlace = std::optional<TEntryPlace>;
    for (const std::string name : {"a/b.txt", "a\\b.txt", "a/./b.txt", "x/../a/b.txt"})
        EXPECT_EQ(place(name), TPlace({root / "a/b.txt", {"a"}, "b.txt"})) << name;
    EXPECT_EQ(place("top.txt"), TPlace({root / "top.txt", {}, "top.txt"}));
    EXPECT_EQ(place("a/b/"), TPlace({root / "a/b/", {"a", "b"}, ""}));
    // A link that is the entry itself is replaced when written, not followed.
    EXPECT_EQ(place("lnk"), TPlace({root / "lnk", {}, "lnk"}));
    for (const std::string name : {"../x", "/abs", "a/../../x", "a\\..\\..\\x", "..", ".", "", "lnk/x", "lnk/"})
        EXPECT_FALSE(place(name)) << name;

    EXPECT_TRUE(IsPlainFileName("tool.exe_NEW"));
    for (const std::string name : {"", ".", "..", "a/b", "/x"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(RefitterZip, ExtractsEntriesWithFoldersAndReplacesFiles)
{
    TScratchFolder scratch;
    const fs::path archive = scratch.Path() / "data.zip";
    // The entry ending in a slash is a folder and has no content. The mode given for run.sh is
    // stored in the archive and must reach the extracted file.
    MakeZip(archive, {{"docs/", ""}, {"docs/a.txt", "alpha"}, {"b.txt", "beta"}, {"run.sh", "#!/bin/sh\n", S_IFREG | 0755}});
    const fs::path target = scratch.Path() / "out";
    fs::create_directories(target);
    WriteText(target / "b.txt", "old");
    // A link where a file goes is replaced, never written through.
    WriteText(scratch.Path() / "outside.txt", "keep");
    fs::create_symlink(scratch.Path() / "outside.txt", target / "run.sh");

    ASSERT_EQ(ZIPExtract(ReadText(archive), target.string()), 0);
    EXPECT_EQ(ReadText(target / "docs/a.txt"), "alpha");
    EXPECT_EQ(ReadText(target / "b.txt"), "beta");
    EXPECT_FALSE(fs::is_symlink(target / "run.sh"));
    EXPECT_EQ(ReadText(scratch.Path() / "outside.txt"), "keep");
    EXPECT_EQ(access((target / "run.sh").c_str(), X_OK), 0);
}

TEST(RefitterZip, RefusesTheWholeArchiveWhenAnEntryLeavesTheFolder)
{
    const std::vector<TZipEntry> evil = {
        {"../escape.txt", "x"},
        {"sub/../../escape2.txt", "x"},
        {"/abs.txt", "x"},
        {"sub\\..\\..\\backslash.txt", "x"},
        {"lnk", "/etc", S_IFLNK | 0777},
    };
    for (const auto& bad : evil) {
        TScratchFolder scratch;
        const fs::path archive = scratch.Path() / "evil.zip";
        // The harmless entry comes first. If entries were checked one by one while writing, ok.txt
        // would already be on disk when the bad one is found.
        MakeZip(archive, {{"ok.txt", "fine"}, bad});
        // With the target two levels down, "../escape.txt" would land in the folder "a", still
        // inside the scratch folder where the test can look for it.
        const fs::path target = scratch.Path() / "a" / "b";
        std::vector<std::string> refused;
        EXPECT_EQ(ZIPExtract(ReadText(archive), target.string(), [&](const std::string& l) { refused.push_back(l); }),
                  -1)
            << bad.Name;
        EXPECT_FALSE(fs::exists(target / "ok.txt")) << "nothing is written from a refused archive";
        // This has to be an ASSERT because the next line reads refused[0], which does not exist if
        // nothing was reported.
        ASSERT_EQ(refused.size(), 1u) << bad.Name;
        EXPECT_NE(refused[0].find("Refitter refused archive entry " + bad.Name), std::string::npos) << refused[0];
        EXPECT_FALSE(fs::exists(scratch.Path() / "a" / "escape.txt"));
        EXPECT_FALSE(fs::exists(scratch.Path() / "escape2.txt"));
    }
}

TEST(RefitterZip, NotAnArchiveFails)
{
    TScratchFolder scratch;
    WriteText(scratch.Path() / "x.zip", "not a zip");
    EXPECT_EQ(ZIPExtract(ReadText(scratch.Path() / "x.zip"), scratch.Path().string()), -1);
    EXPECT_EQ(ZIPExtract("", scratch.Path().string()), -1);
}

namespace {

std::time_t ModificationTime(const fs::path& path)
{
    // The structure starts zeroed, so a file that cannot be read gives time 0 and fails the
    // comparison with the expected time.
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtime;
}

// A cabinet made by gcab from files in source (names relative to it).
fs::path MakeCab(const fs::path& source, const std::string& cabName, const std::vector<std::string>& names,
                 bool compress = true)
{
    // gcab runs inside the source folder with relative names, so the cabinet stores "sub/a.txt"
    // and not a full path. The -z option selects MSZIP compression, and without it the data is
    // stored as it is.
    std::vector<std::string> argv = {"gcab", "-c"};
    if (compress)
        argv.push_back("-z");
    argv.push_back(cabName);
    argv.insert(argv.end(), names.begin(), names.end());
    EXPECT_EQ(RunProgram(argv, kEnv, source), 0);
    return source / cabName;
}

} // namespace

TEST(RefitterCab, ExtractsStoredAndMszipCabinetsWithTheirTimes)
{
    for (const bool compress : {false, true}) {
        TScratchFolder scratch;
        const fs::path source = scratch.Path() / "src";
        fs::create_directories(source / "sub");
        WriteText(source / "sub/a.txt", "alpha\n");
        // A cabinet data block holds at most 32768 bytes, so 100000 bytes need four blocks: three
        // full ones and 1696 bytes more. This tests that blocks are joined correctly.
        WriteText(source / "b.txt", std::string(100000, 'b'));
        // Cabinets store times in steps of two seconds, so both tests use even seconds, 08 and 58.
        // The times must be set before MakeCab reads the files.
        ASSERT_EQ(RunProgram({"touch", "-d", "2021-03-04 05:06:08", "sub/a.txt"}, kEnv, source), 0);
        ASSERT_EQ(RunProgram({"touch", "-d", "2019-12-31 23:59:58", "b.txt"}, kEnv, source), 0);
        const fs::path cab = MakeCab(source, "LIB_NEW.CAB", {"sub/a.txt", "b.txt"}, compress);

        const fs::path target = scratch.Path() / "app";
        fs::create_directories(target);
        WriteText(target / "b.txt", "old");
        ASSERT_EQ(CabExtract(ReadText(cab), target.string()), 0);
        EXPECT_EQ(ReadText(target / "sub/a.txt"), "alpha\n");
        EXPECT_EQ(ReadText(target / "b.txt"), std::string(100000, 'b'));
        EXPECT_EQ(ModificationTime(target / "sub/a.txt"), LocalTime(2021, 3, 4, 5, 6, 8));
        EXPECT_EQ(ModificationTime(target / "b.txt"), LocalTime(2019, 12, 31, 23, 59, 58));
    }
}

TEST(RefitterCab, RefusesAnEntryThatLeavesTheFolder)
{
    TScratchFolder scratch;
    const fs::path source = scratch.Path() / "src";
    fs::create_directories(source);
    WriteText(source / "ok.txt", "fine");
    WriteText(source / "ZZZescape.txt", "evil");
    fs::path cab = MakeCab(source, "evil.cab", {"ok.txt", "ZZZescape.txt"}, false);
    // The stored name becomes "..\escape.txt"; names carry no checksum.
    std::string bytes = ReadText(cab);
    const auto at = bytes.find("ZZZescape.txt");
    ASSERT_NE(at, std::string::npos);
    // "ZZZ" and "..\" are both three characters long, so the other offsets in the cabinet stay
    // correct and only the name changes.
    bytes.replace(at, 3, "..\\");
    WriteText(cab, bytes);

    // The bad name would lead from app to escape.txt in the scratch folder, which is where the
    // test looks for it.
    const fs::path target = scratch.Path() / "app";
    std::vector<std::string> refused;
    EXPECT_EQ(CabExtract(ReadText(cab), target.string(), [&](const std::string& l) { refused.push_back(l); }), -1);
    EXPECT_FALSE(fs::exists(target / "ok.txt"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "escape.txt"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], "Refitter refused archive entry ..\\escape.txt: outside the target folder");
}

TEST(RefitterCab, NotACabinetFails)
{
    TScratchFolder scratch;
    // The text starts with the cabinet signature, so the rest of the header has to be checked as
    // well.
    WriteText(scratch.Path() / "x.cab", "MSCF but not really");
    EXPECT_EQ(CabExtract(ReadText(scratch.Path() / "x.cab"), scratch.Path().string()), -1);
    EXPECT_EQ(CabExtract("", scratch.Path().string()), -1);
    // A real cabinet cut short: the entry's data is missing.
    const fs::path source = scratch.Path() / "src";
    fs::create_directories(source);
    WriteText(source / "a.txt", std::string(5000, 'a'));
    const std::string cab = ReadText(MakeCab(source, "cut.cab", {"a.txt"}, false));
    // The cabinet is not compressed, so the last 100 bytes cut off belong to the 5000 bytes of
    // a.txt. A shortened a.txt must not be left behind.
    EXPECT_EQ(CabExtract(cab.substr(0, cab.size() - 100), (scratch.Path() / "out").string()), -1);
    EXPECT_FALSE(fs::exists(scratch.Path() / "out" / "a.txt"));
}

TEST(RefitterGuard, AFolderSwappedForALinkAfterTheCheckCarriesNoWriteOutside)
{
    // Both entries pass the check; then sub is moved aside and a link to a
    // folder outside is put in its place, either while b.txt is about to be
    // written into the sub it opened or before b.txt's turn has come.
    for (const std::string kind : {"ZIP", "CAB"}) {
        for (const bool atItsOwnWrite : {true, false}) {
            SCOPED_TRACE(kind + (atItsOwnWrite ? ", swapped as b.txt is written" : ", swapped before b.txt's turn"));
            TScratchFolder scratch;
            const fs::path source = scratch.Path() / "src";
            fs::create_directories(source / "sub");
            WriteText(source / "a.txt", "alpha");
            WriteText(source / "sub/b.txt", "beta");
            std::string archive;
            if (kind == "ZIP") {
                MakeZip(source / "x.zip", {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
                archive = ReadText(source / "x.zip");
            } else {
                archive = ReadText(MakeCab(source, "x.cab", {"a.txt", "sub/b.txt"}));
            }
            const fs::path target = scratch.Path() / "app";
            const fs::path outside = scratch.Path() / "outside";
            fs::create_directories(target / "sub");
            fs::create_directories(outside);

            bool swapped = false;
            const auto beforeWrite = [&](const fs::path& dest) {
                if (dest.filename() != (atItsOwnWrite ? "b.txt" : "a.txt"))
                    return;
                fs::rename(target / "sub", target / "moved");
                fs::create_directory_symlink(outside, target / "sub");
                swapped = true;
            };
            std::vector<std::string> notes;
            const auto note = [&](const std::string& line) { notes.push_back(line); };
            const int result = kind == "ZIP" ? ZIPExtract(archive, target.string(), note, beforeWrite)
                                             : CabExtract(archive, target.string(), note, beforeWrite);
            ASSERT_TRUE(swapped);
            EXPECT_TRUE(fs::is_empty(outside)) << "written through the link";
            EXPECT_TRUE(fs::is_symlink(target / "sub"));
            EXPECT_EQ(ReadText(target / "a.txt"), "alpha");
            if (atItsOwnWrite) {
                // The write stays in the folder that was opened for it.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(ReadText(target / "moved/b.txt"), "beta");
                EXPECT_EQ(notes, std::vector<std::string>{});
            } else {
                EXPECT_EQ(result, -1);
                EXPECT_FALSE(fs::exists(target / "moved/b.txt"));
                EXPECT_EQ(notes, std::vector<std::string>{"Refitter write failed " + (target / "sub/b.txt").string()
                                                          + ": the folder " + (target / "sub").string()
                                                          + " is a symbolic link; nothing was replaced"});
            }
        }
    }
}

TEST(RefitterLz, ExpandsSzddAndKeepsPlainFiles)
{
    TScratchFolder scratch;
    const std::string text = "notes notes notes notes notes notes\n";
    WriteText(scratch.Path() / "notes.txt", text);
    ASSERT_EQ(RunProgram({"mscompress", "notes.txt"}, kEnv, scratch.Path()), 0);
    const std::string packed = ReadText(scratch.Path() / "notes.txt_");

    // LzOpen reads the header and decides on the name and on whether the data is compressed.
    // LzExpand then needs that result together with the same bytes.
    const auto compressed = LzOpen(packed, "notes.txt_");
    ASSERT_TRUE(compressed);
    EXPECT_TRUE(compressed->Compressed);
    EXPECT_EQ(compressed->ExpandedName, "notes.txt");
    EXPECT_EQ(LzExpand(packed, *compressed), text);

    // Data without the LZ signature is no error. It is marked as not compressed, keeps its name
    // and comes out of LzExpand unchanged.
    const auto plain = LzOpen("plain", "plain.dat");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->Compressed);
    EXPECT_EQ(plain->ExpandedName, "plain.dat");
    EXPECT_EQ(LzExpand("plain", *plain), "plain");
    EXPECT_EQ(LzOpen("", "empty")->ExpandedName, "empty") << "a file shorter than the signature is plain";

    // A compressed file whose header is cut off.
    EXPECT_FALSE(LzOpen(packed.substr(0, 10), "notes.txt_"));
}

TEST(RefitterProcess, WaitsUntilTheProcessHasEnded)
{
    const pid_t child = Spawn({"sh", "-c", "sleep 0.3"}, kEnv, fs::current_path());
    WaitForProcessEnd(child);
    int status = 0;
    // WNOHANG returns 0 while the child is still running. Getting the child's id also shows that
    // WaitForProcessEnd leaves the exit status for the parent to collect.
    EXPECT_EQ(waitpid(child, &status, WNOHANG), child) << "the process must have ended when the wait returns";

    // An id without a process (this one was just reaped) and ids that name
    // none end the wait at once.
    WaitForProcessEnd(child);
    WaitForProcessEnd(0);
    // System calls such as waitpid and kill give 0 and -1 a wider meaning, a process group or any
    // process, so these must not be waited on.
    WaitForProcessEnd(-1);
}

TEST(RefitterProcess, ExecAndWaitReportsTheExitCode)
{
    TScratchFolder scratch;
    // ExecAndWait takes no folder argument, so the test changes its own current folder to decide
    // where the program runs.
    TCurrentFolder here(scratch.Path());
    EXPECT_TRUE(ExecAndWait("true", {}));
    EXPECT_FALSE(ExecAndWait("false", {}));
    // A program that cannot be started gives false, just like one that ends with a non-zero code.
    EXPECT_FALSE(ExecAndWait((scratch.Path() / "missing").string(), {}));
    // Runs in the current folder with the arguments one by one.
    EXPECT_TRUE(ExecAndWait("sh", {"-c", "printf '%s|' \"$PWD\" \"$1\" > out", "sh", "a b"}));
    EXPECT_EQ(ReadText(scratch.Path() / "out"), scratch.Path().string() + "|a b|");
}

TEST(RefitterProcess, FindProgramLooksInTheOwnFolderFirst)
{
    TScratchFolder scratch;
    const fs::path own = scratch.Path() / "own";
    fs::create_directories(own);
    WriteText(own / "patcher.exe", "#!/bin/sh\n");
    // When nothing suitable is found the name comes back unchanged, so the caller gets no empty
    // string.
    EXPECT_EQ(FindProgram("patcher.exe", own.string()), "patcher.exe") << "a file that cannot run is no program";
    MakeExecutable(own / "patcher.exe");
    EXPECT_EQ(FindProgram("patcher.exe", own.string()), (own / "patcher.exe").string());
    const std::string sh = FindProgram("sh", own.string());
    // More than three characters means the path is longer than "/sh", so it names a real folder
    // from PATH in front of the program.
    EXPECT_TRUE(sh.size() > 3 && sh.front() == '/' && sh.substr(sh.size() - 3) == "/sh") << sh;
    EXPECT_EQ(FindProgram("no-such-tool", own.string()), "no-such-tool");
}
