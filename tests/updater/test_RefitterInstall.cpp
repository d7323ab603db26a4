// Installing downloads through TRefitter::DoExpand in this process: a download
// swapped between its check and its use, full disks and write errors under an
// install, a missing target folder, installation lists that name themselves in
// other letter cases and lists with an absurd entry count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DiskFaults.h"
#include "RefitterRun.h"
#include "RefitterTestSupport.h"

using namespace refitter_test;

namespace {

// This is filled before main runs, so the tools started through RunProgram get the environment
// from before a test changes PATH or TMPDIR.
const std::vector<std::string> kEnv = CurrentEnvironment();

// Bytes that no compressor shrinks, so an archive entry stays large.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    // The seed is fixed and mt19937 is specified by the standard, so a seed gives the same bytes
    // on every run and a failing case can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Puts PATH to a value for the life of the object.
class TPathVariable {
public:
    // The old value is copied into m_saved before the body calls setenv, because the pointer from
    // getenv may no longer be valid after that call.
    explicit TPathVariable(const std::string& value) : m_saved(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", value.c_str(), 1);
    }
    ~TPathVariable() { setenv("PATH", m_saved.c_str(), 1); }
    // A copy would restore PATH a second time, at the end of its own life, so copying is ruled
    // out.
    TPathVariable(const TPathVariable&) = delete;
    TPathVariable& operator=(const TPathVariable&) = delete;

private:
    std::string m_saved;
};

// GoogleTest makes a new fixture object for each test, so no test sees the scratch folder, key or
// log of another. Tests put signed files into the download folder, run DoExpand with D() and T()
// or another target, then look at the folders and the log.
class RefitterInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        download = scratch.Path() / "dl";
        app = scratch.Path() / "app";
        fs::create_directories(download);
        fs::create_directories(app);
        log = scratch.Path() / "run.log";
    }

    // Builds an updater that accepts this fixture's key, does not pause and writes to the
    // fixture's log. The afterCheck hook gets the path of a checked file before its bytes are
    // used, which lets a test change the file at that moment.
    TRefitter MakeRefitter(std::function<void(const std::string&)> afterCheck = {})
    {
        TRefitterSettings settings;
        settings.Key = signer.PublicKey();
        settings.Pause = std::chrono::milliseconds(0);
        // The hook has to be in the settings before they are moved into the TRefitter on the next
        // line.
        settings.AfterCheck = std::move(afterCheck);
        TRefitter refitter(std::move(settings));
        refitter.SetLog(log.string(), true);
        return refitter;
    }

    // The file is written before it is signed, because the signature must fit the bytes on disk.
    // Calling this again with the same name gives that name new content and a signature to match.
    fs::path Download(const std::string& name, const std::string& content)
    {
        WriteText(download / name, content);
        signer.SignFile(download / name);
        return download / name;
    }

    // An archive of one entry, made by the real tools.
    std::string ArchiveBytes(const std::string& kind, const std::string& entry, const std::string& content)
    {
        // The counter gives each call its own folder, make-1, make-2 and so on, so two archives
        // with the same entry name do not overwrite each other.
        const fs::path work = scratch.Path() / ("make-" + std::to_string(++made));
        fs::create_directories(work);
        WriteText(work / entry, content);
        if (kind == "CAB") {
            // EXPECT_EQ is used because the ASSERT_ macros return without a value, which does not
            // compile in a function that returns a string.
            EXPECT_EQ(RunProgram({"gcab", "-c", "-z", "out.cab", entry}, kEnv, work), 0);
            return ReadText(work / "out.cab");
        }
        if (kind == "ZIP") {
            // MakeZip takes the content directly, while the other two kinds are packed from the
            // file written above.
            MakeZip(work / "out.zip", {{entry, content}});
            return ReadText(work / "out.zip");
        }
        EXPECT_EQ(RunProgram({"mscompress", entry}, kEnv, work), 0); // LZ
        // The tool puts its output beside the input with an underscore added, so l.txt becomes
        // l.txt_.
        return ReadText(work / (entry + "_"));
    }

    // The messages of the log without their stamps.
    std::vector<std::string> LogMessages() const
    {
        std::vector<std::string> messages;
        // The text needs a name of its own: sregex_iterator keeps iterators into the string and a
        // pointer to the regex, so both must outlive the loop.
        const std::string text = ReadText(log);
        // The single group captures what follows "[000] " up to the CR LF. A line in another form
        // does not match and is passed over.
        const std::regex line(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d : \[000\] ([^\r\n]*)\r\n)");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
            messages.push_back((*it)[1]);
        return messages;
    }
    std::size_t CountMessages(const std::string& prefix) const
    {
        std::size_t n = 0;
        // Searching backwards from position 0 can only match at the start of the message. The
        // comparison is case-sensitive and adds 0 or 1.
        for (const auto& m : LogMessages())
            n += m.rfind(prefix, 0) == 0;
        return n;
    }

    // Both folder strings end in a slash, so a file name can be appended directly, as the expected
    // log messages do.
    std::string D() const { return download.string() + "/"; }
    std::string T() const { return app.string() + "/"; }

    TScratchFolder scratch;
    TTestSigner signer;
    fs::path download, app, log;
    int made = 0;
};

// Replaces a file's content keeping its inode, as a second process writing
// into the checked file would.
void RewriteInPlace(const fs::path& path, const std::string& content)
{
    // Without O_CREAT the file must already exist. O_TRUNC empties that same file, so a descriptor
    // opened on it earlier reads the new bytes too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
}

// Puts a new file under the checked name, as a rename over it would.
void RenameOver(const fs::path& path, const std::string& content)
{
    // The new file is made in the same folder, since a rename works only within one file system. A
    // descriptor opened before the rename still reads the old file.
    const fs::path other = path.string() + ".swap";
    WriteText(other, content);
    // The execute bit lets a swapped program start if it were run by its name, so such a run would
    // show up as "unchecked".
    MakeExecutable(other);
    fs::rename(other, path);
}

} // namespace

// Runs eight kinds of download, each with two ways of swapping the file, and looks at where the
// bytes end up. Signed content says "checked" and swapped content "unchecked", so the result tells
// which of the two was used.
TEST_F(RefitterInstall, OnlyTheCheckedBytesAreInstalledRunOrPatched)
{
    // A stand-in patch tool that records the patch it was given.
    const fs::path bin = scratch.Path() / "bin";
    fs::create_directories(bin);
    // With logging on the patch is its second argument, after "-v".
    WriteText(bin / "patcher.exe", "#!/bin/sh\ncat \"$2\" > '" + (scratch.Path() / "patched").string() + "'\n");
    MakeExecutable(bin / "patcher.exe");
    // The stub's folder comes first so that its patcher.exe is found, and the system folders
    // follow because the script calls cat.
    const TPathVariable path(bin.string() + ":/usr/bin:/bin");
    const fs::path ran = scratch.Path() / "ran";
    // Makes a script that writes the word to the file "ran". The echo adds a newline, which is why
    // the program case expects "checked\n".
    const auto program = [&](const std::string& word) { return "#!/bin/sh\necho " + word + " > '" + ran.string() + "'\n"; };

    struct TCase {
        std::string Kind;     // what is downloaded
        std::string Download; // its name
        std::string Checked;  // the signed bytes
        std::string Swapped;  // what lies under the name after the check
        fs::path Result;      // where the bytes used show up
        std::string Expected;
    };
    // The ending of the name selects how DoExpand treats a download. In the list case the signed
    // list installs p.dat and the swapped one q.dat, so the installed file shows which list was
    // read.
    const std::vector<TCase> cases = {
        {"copy", "lib.so_NEW", "checked", "unchecked", app / "lib.so", "checked"},
        {"program", "setup.EXE", program("checked"), program("unchecked"), ran, "checked\n"},
        {"patch", "MAIN.PAT", "checked", "unchecked", scratch.Path() / "patched", "checked"},
        {"cabinet", "data.CAB", ArchiveBytes("CAB", "c.txt", "checked"), ArchiveBytes("CAB", "c.txt", "unchecked"),
         app / "c.txt", "checked"},
        {"zip", "data.zip", ArchiveBytes("ZIP", "z.txt", "checked"), ArchiveBytes("ZIP", "z.txt", "unchecked"),
         app / "z.txt", "checked"},
        {"lz", "l.txt_", ArchiveBytes("LZ", "l.txt", "checked checked checked"),
         ArchiveBytes("LZ", "l.txt", "unchecked unchecked"), app / "l.txt", "checked checked checked"},
        {"plain", "p.dat", "checked", "unchecked", app / "p.dat", "checked"},
        {"list", "x.inf", "[FILES]\nCOUNT=1\nFILE1=p.dat\nTARGET1=" + app.string() + "\n",
         "[FILES]\nCOUNT=1\nFILE1=q.dat\nTARGET1=" + app.string() + "\n", app / "p.dat", "checked"},
    };
    for (const bool inPlace : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Kind + (inPlace ? ", rewritten in place" : ", renamed over"));
            // Results of the previous case must go first, or they could satisfy this one: "plain"
            // and "list" both end in app/p.dat. Removing a file that is not there is no error.
            for (const fs::path& old : {app / "lib.so", ran, scratch.Path() / "patched", app / "c.txt", app / "z.txt",
                                        app / "l.txt", app / "p.dat", app / "q.dat"})
                fs::remove(old);
            // All downloads are written and signed again on each pass because the pass before
            // swapped one of them. In the "plain" case the first two calls write the same name
            // with the same bytes.
            Download(c.Download, c.Checked);
            Download("p.dat", "checked");
            Download("q.dat", "unchecked");
            bool swapped = false;
            TRefitter refitter = MakeRefitter([&](const std::string& checked) {
                // The hook is also called for other files, such as the p.dat that a list names,
                // and only the download under test may be swapped.
                if (fs::path(checked).filename() != c.Download)
                    return;
                if (inPlace)
                    RewriteInPlace(checked, c.Swapped);
                else
                    RenameOver(checked, c.Swapped);
                swapped = true;
            });
            refitter.DoExpand(c.Download, D(), T());
            // If the hook had not run, the signed file would still be in place and the checks
            // below would pass without testing anything.
            EXPECT_TRUE(swapped);
            EXPECT_EQ(ReadText(c.Result), c.Expected);
            EXPECT_FALSE(fs::exists(app / "q.dat"));
        }
    }
}

// Makes the install fail in two ways, on a full disk and at a file-size limit. Each time the old
// file must keep its bytes and mode, no partial file may remain, and one failure must be logged.
TEST_F(RefitterInstall, AFailedWriteKeepsThePreviousFileAndTheRunGoesOn)
{
    // At 200 KiB the content is well over the 64 KiB limit used below. Being random it stays that
    // large inside the archives as well.
    const std::string fresh = RandomBytes(200 * 1024, 7);
    struct TCase {
        std::string Kind;
        std::string Download;
        std::string Content; // downloaded bytes
        std::string Installed; // name of the installed file
    };
    // All five kinds install the same name, big.bin, so one set of checks serves them all.
    const std::vector<TCase> cases = {
        {"copy", "big.bin_NEW", fresh, "big.bin"},
        {"plain", "big.bin", fresh, "big.bin"},
        {"lz", "big.bin_", ArchiveBytes("LZ", "big.bin", fresh), "big.bin"},
        {"cabinet", "big.CAB", ArchiveBytes("CAB", "big.bin", fresh), "big.bin"},
        {"zip", "big.zip", ArchiveBytes("ZIP", "big.bin", fresh), "big.bin"},
    };
    const std::string previous = "the previous version\n";

    std::string why;
    const std::optional<TestDisk::TSmallDisk> disk = TestDisk::TSmallDisk::Mount(1024 * 1024, why);
    for (const bool fullDisk : {true, false}) {
        // Without the small disk this half is reported as failed, but the loop goes on to the
        // file-size half, which needs no disk.
        if (fullDisk && !disk) {
            ADD_FAILURE() << "no small disk here: " << why;
            continue;
        }
        const fs::path target = fullDisk ? fs::path(disk->Path()) : app;
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Kind + (fullDisk ? " onto a full disk" : " past the file-size limit"));
            // The previous file has to be written before the disk is filled, while there is still
            // room for it.
            WriteText(target / c.Installed, previous);
            fs::permissions(target / c.Installed, fs::perms(0755));
            if (fullDisk) {
                ASSERT_TRUE(disk->Fill());
            }
            // The download goes to the scratch folder, not the small disk, and is written before
            // the limit starts, so only the install itself can fail.
            Download(c.Download, c.Content);
            // Starting from an empty log makes the count of one failure below apply to this case
            // alone.
            fs::remove(log);
            TRefitter refitter = MakeRefitter();
            {
                // The limit covers DoExpand only and ends with this block, so the later steps can
                // write freely. It stays empty in the full-disk half.
                std::optional<TestDisk::TFileSizeLimit> limit;
                if (!fullDisk)
                    limit.emplace(64 * 1024);
                refitter.DoExpand(c.Download, D(), AddBackslash(target.string()));
            }
            EXPECT_EQ(ReadText(target / c.Installed), previous) << "the previous file stays byte for byte";
            EXPECT_EQ(fs::status(target / c.Installed).permissions(), fs::perms(0755));
            // A temporary file left beside the target would be found here. The .filler file is
            // what fills the disk and is allowed.
            for (const auto& entry : fs::directory_iterator(target)) {
                EXPECT_TRUE(entry.path().filename() == c.Installed || entry.path().filename() == ".filler")
                    << "left behind: " << entry.path();
            }
            // The prefix stops at the file name because the reason that follows differs between a
            // full disk and the limit.
            EXPECT_EQ(CountMessages("Refitter write failed " + AddBackslash(target.string()) + c.Installed), 1u)
                << ReadText(log);

            // The run goes on: the next file installs where there is room.
            fs::remove(target / ".filler");
            const fs::path next = scratch.Path() / "next";
            fs::create_directories(next);
            Download("next.txt", "next");
            refitter.DoExpand("next.txt", D(), AddBackslash(next.string()));
            EXPECT_EQ(ReadText(next / "next.txt"), "next");
        }
    }
}

// With an old file in place its mode is kept, so tool stays 0750 although the new download is not
// executable. With no old file, the execute bit comes from the download.
TEST_F(RefitterInstall, InstalledProgramsKeepOrGetTheirExecuteBits)
{
    WriteText(app / "tool", "old");
    fs::permissions(app / "tool", fs::perms(0750));
    Download("tool_NEW", "new");
    Download("fresh_NEW", "#!/bin/sh\n");
    // Setting the mode after signing is fine because the signature covers the bytes, not the
    // permissions.
    MakeExecutable(download / "fresh_NEW");
    TRefitter refitter = MakeRefitter();
    refitter.DoExpand("tool_NEW", D(), T());
    refitter.DoExpand("fresh_NEW", D(), T());
    EXPECT_EQ(ReadText(app / "tool"), "new");
    EXPECT_EQ(fs::status(app / "tool").permissions(), fs::perms(0750));
    EXPECT_EQ(access((app / "fresh").c_str(), X_OK), 0);
}

TEST_F(RefitterInstall, ACopyIntoAMissingFolderIsLogged)
{
    Download("plain.dat", "plain");
    Download("packed.txt_", ArchiveBytes("LZ", "packed.txt", "packed packed packed packed"));
    const std::string missing = (scratch.Path() / "missing").string() + "/";
    TRefitter refitter = MakeRefitter();
    refitter.DoExpand("plain.dat", D(), missing);
    refitter.DoExpand("packed.txt_", D(), missing);
    EXPECT_FALSE(fs::exists(missing));
    const auto messages = LogMessages();
    // Comparing the whole log also proves that the first failure does not stop the second file and
    // that no other message is written. The target name of packed.txt_ has already lost its
    // underscore when the write fails.
    const std::vector<std::string> expected = {
        "Refitter lzexpand plain.dat " + missing,
        "Refitter lzexpand dest. filename plain.dat",
        "Refitter write failed " + missing + "plain.dat: No such file or directory; nothing was replaced",
        "Refitter lzexpand packed.txt_ " + missing,
        "Refitter lzexpand dest. filename packed.txt",
        "Refitter write failed " + missing + "packed.txt: No such file or directory; nothing was replaced",
    };
    EXPECT_EQ(messages, expected);
}

TEST_F(RefitterInstall, AListIsOpenedOncePerRunWhateverItsSpelling)
{
    // Every spelling of the list, in any letter case, names the same file.
    const std::vector<std::string> spellings = {"äö.inf", "Äö.inf", "äÖ.inf", "ÄÖ.INF"};
    // Four spellings and one real file give COUNT=5: FILE1 to FILE4 name the list itself and FILE5
    // is a.txt, the only entry with a target.
    std::string list = "[FILES]\nCOUNT=" + std::to_string(spellings.size() + 1) + "\n";
    for (std::size_t i = 0; i < spellings.size(); ++i)
        list += "FILE" + std::to_string(i + 1) + "=" + spellings[i] + "\n";
    list += "FILE" + std::to_string(spellings.size() + 1) + "=a.txt\nTARGET" + std::to_string(spellings.size() + 1)
        + "=" + app.string() + "\n";
    Download("äö.inf", list);
    Download("a.txt", "a");
    TRefitter refitter = MakeRefitter();
    refitter.DoExpand("Äö.inf", D(), T());
    refitter.DoExpand("äÖ.inf", D(), T()); // again later in the run
    // One opening logs one such line for each of the five entries, so a second opening would bring
    // the count to ten.
    EXPECT_EQ(CountMessages("refitter inf "), spellings.size() + 1) << "one opening of the list";
    // Four refusals come from the list naming itself and the fifth from the second DoExpand call.
    EXPECT_EQ(CountMessages("Refitter refused "), spellings.size() + 1);
    // The file is the last entry, so it is installed only if the refusals before it do not end the
    // list.
    EXPECT_EQ(ReadText(app / "a.txt"), "a");
}

TEST_F(RefitterInstall, AnEntryCountAboveTheLimitRefusesTheList)
{
    Download("a.txt", "a");
    Download("b.txt", "b");
    // The first entry is valid, so a missing a.txt shows that the list is refused before any entry
    // is handled.
    Download("huge.inf", "[FILES]\nCOUNT=100000\nFILE1=a.txt\nTARGET1=" + app.string() + "\n");
    // A count of exactly 1000 is still allowed. Only FILE1 is present, and the 999 absent entries
    // must not keep it from installing.
    Download("most.inf", "[FILES]\nCOUNT=1000\nFILE1=b.txt\nTARGET1=" + app.string() + "\n");
    TRefitter refitter = MakeRefitter();
    refitter.DoExpand("huge.inf", D(), T());
    EXPECT_FALSE(fs::exists(app / "a.txt"));
    const auto messages = LogMessages();
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Refitter inf file: " + D() + "huge.inf",
                            "Refitter refused " + D() + "huge.inf: COUNT 100000 is more than 1000 entries",
                        }));
    refitter.DoExpand("most.inf", D(), T());
    EXPECT_EQ(ReadText(app / "b.txt"), "b") << "the largest count still installs";
}

TEST_F(RefitterInstall, AProgramWhosePrivateCopyCannotBeWrittenDoesNotRun)
{
    // The private copies live in the temporary folder; here it is full, or
    // the copy is past the file-size limit. The patch tool on the path would
    // record that it ran.
    const fs::path bin = scratch.Path() / "bin";
    fs::create_directories(bin);
    // The stub writes the same file as the downloaded program, so one check below covers both.
    WriteText(bin / "patcher.exe", "#!/bin/sh\necho ran > '" + (scratch.Path() / "ran").string() + "'\n");
    MakeExecutable(bin / "patcher.exe");
    const TPathVariable path(bin.string() + ":/usr/bin:/bin");
    std::string why;
    const std::optional<TestDisk::TSmallDisk> disk = TestDisk::TSmallDisk::Mount(256 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const char* const tmp = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer. An empty optional records
    // that TMPDIR was unset, so the end of the test can unset it again.
    const std::optional<std::string> savedTmp = tmp ? std::optional<std::string>(tmp) : std::nullopt;
    const fs::path ran = scratch.Path() / "ran";
    // A shell runs the echo line before it reaches the random bytes, so even this odd script would
    // leave its mark if started. The bytes bring it to over 100 KiB, past the 64 KiB limit.
    const std::string program = "#!/bin/sh\necho ran > '" + ran.string() + "'\n" + RandomBytes(100 * 1024, 3);
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full temporary folder" : "past the file-size limit");
        // In the second pass the temporary folder has room, so the size limit is the only thing
        // that can stop the copy.
        setenv("TMPDIR", fullDisk ? disk->Path().c_str() : scratch.Path().c_str(), 1);
        if (fullDisk) {
            ASSERT_TRUE(disk->Fill());
        }
        Download("setup.EXE", program);
        Download("MAIN.PAT", program);
        fs::remove(log);
        {
            std::optional<TestDisk::TFileSizeLimit> limit;
            if (!fullDisk)
                limit.emplace(64 * 1024);
            // Declared after the limit, the refitter is destroyed before the limit ends, so its
            // whole life is spent under it.
            TRefitter refitter = MakeRefitter();
            refitter.DoExpand("setup.EXE", D(), T());
            refitter.DoExpand("MAIN.PAT", D(), T());
        }
        EXPECT_FALSE(fs::exists(ran));
        EXPECT_TRUE(fs::exists(download / "setup.EXE")) << "a program that never ran stays";
        EXPECT_TRUE(fs::exists(download / "MAIN.PAT")) << "a patch that was never applied stays";
        // One failure is expected for the program and one for the patch. The log was removed at
        // the start of the pass, so earlier ones do not count.
        EXPECT_EQ(CountMessages("Refitter write failed "), 2u) << ReadText(log);
        // Nothing is left in the temporary folder.
        for (const auto& entry : fs::directory_iterator(fullDisk ? fs::path(disk->Path()) : scratch.Path()))
            EXPECT_EQ(entry.path().filename().string().rfind("refitter-", 0), std::string::npos) << entry.path();
        fs::remove(fs::path(disk->Path()) / ".filler");
    }
    if (savedTmp)
        setenv("TMPDIR", savedTmp->c_str(), 1);
    else
        unsetenv("TMPDIR");
}
