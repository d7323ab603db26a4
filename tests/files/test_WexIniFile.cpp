// INI reader/writer: lookup rules, typed values, in-place writes, encodings and
// atomic saves on real files.
#include "WexIniFile.h"

#include "DiskFaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Exercises the INI reader and writer both on bytes in memory and on files in a temporary folder.
// A TWexIniFile takes its text when it is built, from a path or through FromBytes; writes change
// that held text, and UpdateFile puts it on disk. The tests therefore read back from the same
// object first, then save and compare the raw bytes, fetched with QFile so that the class does not
// vouch for itself. A missing file counts as readable and empty, while one that exists but cannot
// be read gives defaults and refuses the save.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // Checks the count written, then closes the file on return, so the reader under test finds all
    // the bytes.
    void WriteBytes(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives empty bytes, which then fail the comparison with the
    // expected content.
    QByteArray ReadBytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, LookupIgnoresCaseTrimsAndTakesTheFirstMatch)
{
    WriteBytes(Path(), "Orphan=before any section\n"
                       "[Config]\n"
                       "  LogFileName  =  first.log  \n"
                       "LOGFILENAME=second.log\n"
                       "; Comment=not a key\n"
                       "just text\n"
                       "Quoted=\"C:\\with space\"\n"
                       "Single='x'\n"
                       "Half=\"open\n"
                       "[ config ]\n"
                       "Other=hidden by the first section\n"
                       "[Files]\n"
                       "Count=2\n");
    const TWexIniFile ini(Path());
    // Blanks around the key and the value are dropped. LOGFILENAME is the same key once case is
    // ignored, so its second.log is hidden behind the first match.
    EXPECT_EQ(ini.ReadString("CONFIG", "logfilename", "d"), "first.log");
    // "[ config ]" names the same section as "[Config]" after trimming and case folding. The
    // lookup stays in the first of them, so a key found only in the second gives the default.
    EXPECT_EQ(ini.ReadString("config", "Other", "d"), "d");
    EXPECT_EQ(ini.ReadString("Config", "Comment", "d"), "d");
    EXPECT_EQ(ini.ReadString("Config", "just text", "d"), "d");
    // A line before the first header belongs to no section, and an empty section name does not
    // reach it either.
    EXPECT_EQ(ini.ReadString("", "Orphan", "d"), "d");
    // A matching pair of double or single quotes is removed and backslashes stay as they are. A
    // lone opening quote, as in Half, is part of the value.
    EXPECT_EQ(ini.ReadString("Config", "Quoted"), "C:\\with space");
    EXPECT_EQ(ini.ReadString("Config", "Single"), "x");
    EXPECT_EQ(ini.ReadString("Config", "Half"), "\"open");
    EXPECT_EQ(ini.ReadString("Missing", "Count", "d"), "d");
    EXPECT_EQ(ini.ReadString("Files", "Missing", "d"), "d");
    EXPECT_TRUE(ini.SectionExists("FILES"));
    EXPECT_FALSE(ini.ValueExists("Files", "count2"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Config", "Files"}));
    // The repeated key, the comment and the line without "=" are left out, and so is Other from
    // the second config section.
    EXPECT_EQ(ini.ReadSection("config"), (QStringList{"LogFileName", "Quoted", "Single", "Half"}));

    const TWexIniFile missing(Path("nowhere.ini"));
    EXPECT_TRUE(missing.IsReadable());
    EXPECT_EQ(missing.ReadInteger("Files", "Count", 7), 7);
}

TEST_F(IniFileTest, TypedReadsFallBackToTheDefault)
{
    struct Case {
        const char* text;
        int32_t integer; // read with default -5
        bool boolean;    // read with default true
    };
    // The whole trimmed text has to be a number that fits 32 bits: "12a" and "1.5" are not cut
    // down to 12 and 1, and 99999999999 is out of range. A boolean is true for a nonzero number
    // and takes its own default where the number cannot be read, so only " 0 " gives false here.
    const Case cases[] = {
        {"12", 12, true},      {" 0 ", 0, false},   {"-3", -3, true},    {"2", 2, true},
        {"abc", -5, true},     {"12a", -5, true},   {"", -5, true},      {"1.5", -5, true},
        {"99999999999", -5, true},
    };
    for (const Case& c : cases) {
        TWexIniFile ini = TWexIniFile::FromBytes(Path(), QByteArray("[S]\nV=") + c.text + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "V", -5), c.integer) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "V", true), c.boolean) << c.text;
    }
    const TWexIniFile zero = TWexIniFile::FromBytes(Path(), "[S]\nV=0\n");
    EXPECT_FALSE(zero.ReadBool("S", "V", true));
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLineAsItWas)
{
    const QByteArray before = "; written by hand\r\n"
                              "[RecentDocuments]\r\n"
                              "Count = 1\r\n"
                              "0=/home/a/x.DRLX5KProj\r\n"
                              "\r\n"
                              "[recentpaths]\r\n"
                              "Count=0\r\n";
    WriteBytes(Path(), before);
    TWexIniFile ini(Path());
    // The line "Count = 1" becomes "Count=2": the key keeps the file's spelling, but the blanks
    // around "=" go.
    EXPECT_TRUE(ini.WriteInteger("RECENTDOCUMENTS", "count", 2));       // in place, spelling kept
    // The new key goes above the blank line that closes the section, so that line still separates
    // it from the next header.
    EXPECT_TRUE(ini.WriteBool("RecentDocuments", "0Pinned", true));     // end of its section
    EXPECT_TRUE(ini.WriteString("Extra", "Name", " spaced value "));    // new section at the end
    // Reads after writes that moved the later sections down find them where they are now.
    EXPECT_EQ(ini.ReadInteger("RECENTPATHS", "Count", -1), 0);
    // The inserted 0Pinned line has moved this section down by one, and Extra now follows it. The
    // key must land at the section's present end, not at the end of the file.
    EXPECT_TRUE(ini.WriteString("RecentPaths", "0", "/home/a"));
    EXPECT_EQ(ini.ReadString("recentdocuments", "0"), "/home/a/x.DRLX5KProj");
    EXPECT_EQ(ini.ReadSection("RecentPaths"), (QStringList{"Count", "0"}));
    // The file gets the value with its outer blanks, as the bytes below show, but reading trims
    // them.
    EXPECT_EQ(ini.ReadString("Extra", "Name"), "spaced value");
    ASSERT_TRUE(ini.UpdateFile());
    // The added lines end in CRLF as well, taken over from the existing file.
    EXPECT_EQ(ReadBytes(Path()), QByteArray("; written by hand\r\n"
                                            "[RecentDocuments]\r\n"
                                            "Count=2\r\n"
                                            "0=/home/a/x.DRLX5KProj\r\n"
                                            "0Pinned=1\r\n"
                                            "\r\n"
                                            "[recentpaths]\r\n"
                                            "Count=0\r\n"
                                            "0=/home/a\r\n"
                                            "[Extra]\r\n"
                                            "Name= spaced value \r\n"));
    const TWexIniFile reread(Path());
    EXPECT_EQ(reread.ReadString("extra", "name"), "spaced value");
    EXPECT_TRUE(reread.ReadBool("RecentDocuments", "0Pinned", false));

    // A new file is written with LF line ends.
    TWexIniFile fresh(Path("new.ini"));
    fresh.WriteString("CONFIG", "LOGFILENAME", "u.log");
    ASSERT_TRUE(fresh.UpdateFile());
    EXPECT_EQ(ReadBytes(Path("new.ini")), QByteArray("[CONFIG]\nLOGFILENAME=u.log\n"));
}

TEST_F(IniFileTest, EraseAndDeleteRemoveEveryCopySoNoOlderOneShowsThrough)
{
    TWexIniFile ini = TWexIniFile::FromBytes(Path(), "[A]\nk=1\nK=2\nj=3\n[b]\nk=4\n[a]\nk=5\n[C]\nx=6\n");
    ini.DeleteKey("a", "K");
    // A lookup takes the first match, so removing k=1 alone would bring K=2 into view.
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    EXPECT_EQ(ini.ReadString("A", "j"), "3");
    EXPECT_EQ(ini.ReadString("B", "k"), "4");
    // Both [A] and the later [a] must go, or the second would answer for the first with k=5. The
    // [b] section between them stays.
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("a"));
    EXPECT_EQ(ini.ToBytes(), QByteArray("[b]\nk=4\n[C]\nx=6\n"));
}

TEST_F(IniFileTest, WritesThatCouldNotBeReadBackAreRefused)
{
    TWexIniFile ini = TWexIniFile::FromBytes(Path(), "[S]\nk=1\n");
    const QByteArray before = ini.ToBytes();
    // Written as it is, this value would end its line early and turn the rest into a section and a
    // key of its own.
    EXPECT_FALSE(ini.WriteString("S", "k", "a\n[CONFIG]\nLOGFILENAME=/etc/passwd"));
    EXPECT_FALSE(ini.WriteString("S", "k", "a\rb"));
    // Read back, this key would end at its first "=". Likewise "[T]" would be a header, ";c" a
    // comment and a blank key no key at all.
    EXPECT_FALSE(ini.WriteString("S", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("S", "[T]", "1"));
    EXPECT_FALSE(ini.WriteString("S", ";c", "1"));
    EXPECT_FALSE(ini.WriteString("S", " ", "1"));
    EXPECT_FALSE(ini.WriteString("S]x", "k", "1"));
    EXPECT_FALSE(ini.WriteString("", "k", "1"));
    // A refused write leaves the held text unchanged, with no new section or key left half made.
    EXPECT_EQ(ini.ToBytes(), before);
    // Sections may hold a backslash (nested settings sections).
    EXPECT_TRUE(ini.WriteString("AutomaticUpdate\\ProxySettings", "PORT", "8080"));
    EXPECT_EQ(ini.ReadInteger("automaticupdate\\proxysettings", "port", 0), 8080);
}

TEST_F(IniFileTest, ReadsWindows1252AndUtf8AndWritesUtf8)
{
    // 0x80 is the euro sign and 0xFC the u with diaeresis in Windows-1252.
    WriteBytes(Path("ansi.ini"), "[PROGRAM]\r\nCC=\x80\r\nName=M\xFC"
                                 "ller\r\n");
    TWexIniFile ansi(Path("ansi.ini"));
    // The bytes 0x80 and 0xFC do not form valid UTF-8 here, so their lines are read as
    // Windows-1252.
    EXPECT_EQ(ansi.ReadString("PROGRAM", "CC"), QString::fromUtf8("€"));
    EXPECT_EQ(ansi.ReadString("PROGRAM", "Name"), QString::fromUtf8("Müller"));
    ansi.WriteString("PROGRAM", "CS", "1");
    ASSERT_TRUE(ansi.UpdateFile());
    // Saving converts the old lines too: the euro sign grows from one byte to three and the u with
    // diaeresis from one to two. The CRLF line ends stay.
    EXPECT_EQ(ReadBytes(Path("ansi.ini")), QByteArray("[PROGRAM]\r\nCC=\xE2\x82\xAC\r\nName=M\xC3\xBCller\r\nCS=1\r\n"));

    WriteBytes(Path("bom.ini"), "\xEF\xBB\xBF[Files]\nFILE1=\xE5\x9B\xBE.txt\n");
    const TWexIniFile bom(Path("bom.ini"));
    // A byte order mark left in the text would stand before "[Files]", and the first line would no
    // longer be a header.
    EXPECT_EQ(bom.ReadString("files", "file1"), QString::fromUtf8("图.txt"));

    // Three marks in a row: none of them is text, so the save reads the same.
    const TWexIniFile boms = TWexIniFile::FromBytes(Path(), "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[R]\nk=v\n");
    EXPECT_EQ(boms.ReadString("R", "k"), "v");
    EXPECT_EQ(boms.ToBytes(), "[R]\nk=v\n");
}

TEST_F(IniFileTest, OneInvalidLineIsReadAsWindows1252AndTheValidLinesStayUtf8)
{
    // "Jürgen" in UTF-8, then a line with a lone 0xE9 (e acute in Windows-1252),
    // then a character that is valid UTF-8 only.
    WriteBytes(Path(), "[USER]\nPREP=J\xC3\xBCrgen\nCFPDES=caf\xE9\nFILE=\xE5\x9B\xBE\n");
    TWexIniFile ini(Path());
    // The encoding is chosen line by line. If the one bad byte switched the whole file to
    // Windows-1252, this name's two-byte letter would read as two characters and the three-byte
    // one in FILE as three.
    EXPECT_EQ(ini.ReadString("USER", "PREP"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(ini.ReadString("USER", "CFPDES"), QString::fromUtf8("café"));
    EXPECT_EQ(ini.ReadString("USER", "FILE"), QString::fromUtf8("图"));
    ini.WriteString("USER", "CPINFO", "x");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(Path()), "[USER]\nPREP=J\xC3\xBCrgen\nCFPDES=caf\xC3\xA9\nFILE=\xE5\x9B\xBE\nCPINFO=x\n");
}

TEST_F(IniFileTest, AFailedSaveLeavesThePreviousFileByteForByte)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(64 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString path = QString::fromStdString(disk->Path()) + "/test.ini";
    const QByteArray old = "[S]\nk=old\nother=kept\n";
    WriteBytes(path, old);

    // A small change: the whole new file fits any write buffer, so only a save
    // that checks every step sees the failure.
    for (const TestDisk::TWriteFault& fault : TestDisk::WriteFaults(*disk, 8)) {
        // Each fault starts from a fresh read, which also needs the previous round to have left
        // the old file readable.
        TWexIniFile ini(path);
        ini.WriteString("S", "k", "new");
        QString error;
        bool saved = false;
        {
            // The fault covers the save alone: the read comes before it, and the block ends before
            // the bytes are compared.
            const auto inPlace = fault.Arrange();
            saved = ini.UpdateFile(&error);
        }
        EXPECT_FALSE(saved) << fault.Name;
        EXPECT_EQ(error, fault.Reason) << fault.Name;
        EXPECT_EQ(ReadBytes(path), old) << fault.Name;
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "test.ini\n") << fault.Name; // no temporary file left
    }
    TWexIniFile ini(path);
    ini.WriteString("S", "k", "new");
    // The same change goes through without a fault, so the failures above came from the faults and
    // not from the setup.
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadBytes(path), "[S]\nk=new\nother=kept\n");
}

TEST_F(IniFileTest, OnlyRegularFilesAreReadAndAFileThatCannotBeReadIsNeverReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.ini")).constData(), 0600), 0);
    {
        // Over the limit only by what it holds: a sparse file whose blocks read as zero bytes.
        QFile huge(Path("huge.ini"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("[S]\nk=v\n");
        // The file starts with a valid k=v, so the default read below shows that it was refused as
        // a whole and not read up to the limit.
        ASSERT_TRUE(huge.resize(TWexIniFile::MaxFileSize + 1));
    }
    struct Case {
        QString path;
        QString reason; // empty: readable
    };
    const Case cases[] = {
        {Path("missing.ini"), {}},
        {Path("fifo.ini"), "not a regular file"}, // returns at once without a writer
        {"/dev/zero", "not a regular file"},
        {Path("folder.ini"), "Is a directory"},
        {Path("huge.ini"), "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        TWexIniFile ini(c.path);
        EXPECT_EQ(ini.IsReadable(), c.reason.isEmpty()) << c.path.toStdString();
        EXPECT_EQ(ini.ReadError(), c.reason) << c.path.toStdString();
        EXPECT_EQ(ini.ReadString("S", "k", "d"), "d") << c.path.toStdString();
        // Writing succeeds even on an unreadable file because it touches only the held text. The
        // refusal has to come from UpdateFile, or a text holding this one key would replace
        // content that was never read.
        EXPECT_TRUE(ini.WriteString("S", "k", "new"));
        QString error;
        EXPECT_EQ(ini.UpdateFile(&error), c.reason.isEmpty()) << c.path.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        }
    }
    // For the missing file the same steps create it, with just the section and key written.
    EXPECT_EQ(ReadBytes(Path("missing.ini")), "[S]\nk=new\n");
    EXPECT_EQ(QFileInfo(Path("huge.ini")).size(), TWexIniFile::MaxFileSize + 1);
    EXPECT_TRUE(QFileInfo(Path("folder.ini")).isDir());
    struct stat st {};
    // stat looks at the FIFO without opening it, so this check cannot block.
    ASSERT_EQ(::stat(QFile::encodeName(Path("fifo.ini")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
