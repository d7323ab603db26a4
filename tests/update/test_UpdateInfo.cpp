// The update information file, version comparison, the status texts and the
// private download folder, without a network.
#include "UpdateFolder.h"
#include "UpdateInfo.h"
#include "UpdateStatus.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value. On
// a text that cannot be read, the default version lets the test go on instead of reading an empty
// optional.
TUpdateVersion Version(const char* text)
{
    const auto version = TUpdateVersion::FromText(QString::fromLatin1(text));
    EXPECT_TRUE(version) << text;
    return version.value_or(TUpdateVersion());
}

// The sample varies its spelling on purpose: one hash in upper case and one in lower, "updater"
// beside "CLIENT", an empty LINE2, a size of 0 and a second file without TARGET. The malformed
// cases below search for exact pieces of this text, so an edit here must be carried over to them.
const char* const ValidInf = R"([UPDATE]
VERSION=2.1.0.12
APPLICATION=DORLIX5KZ
PARAMETER=--after-update

[WHATSNEW]
LINE1=Faster reports.
LINE2=
LINE3=The catalog has the 4160 V range.

[FILES]
COUNT=2

[FILE1]
NAME=DORLIX5KZ
SIZE=1048576
SHA256=9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08
TARGET={APP}
INSTALL=updater

[FILE2]
NAME=Drive catalog.pdf
SIZE=0
SHA256=e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855
INSTALL=CLIENT
)";

} // namespace

TEST(UpdateVersion, ComparesNumericFieldsLeftToRight)
{
    struct Case {
        const char* Older;
        const char* Newer;
    };
    for (const Case& c : {Case{"2.9", "2.10"}, Case{"1.9.9.9", "2"}, Case{"2.1.0.9", "2.1.0.10"},
                          Case{"2.1", "2.1.0.1"}, Case{"0", "4294967295"}, Case{"3.0.0.0", "3.0.0.0.1"}}) {
        EXPECT_LT(Version(c.Older), Version(c.Newer)) << c.Older << " < " << c.Newer;
        EXPECT_GT(Version(c.Newer), Version(c.Older)) << c.Newer << " > " << c.Older;
    }
    // Missing fields count as 0, and leading zeros are only digits.
    EXPECT_EQ(Version("2.1"), Version("2.1.0.0"));
    EXPECT_EQ(Version("02.010"), Version("2.10"));
    // The field 010 is read as decimal ten, not as octal eight, and is written back without its
    // leading zero.
    EXPECT_EQ(Version("2.010").ToText(), u"2.10"_qs);
}

TEST(UpdateVersion, RefusesTextThatIsNotNumbersJoinedByDots)
{
    // 4294967296 is one more than the largest field accepted above, and the longest text has nine
    // fields. The last entry starts with a full-width digit, which counts as a digit in Unicode
    // but is refused; it is also why the texts are read as UTF-8 and not as Latin-1.
    for (const char* text : {"", ".", "1.", ".1", "1..2", "1.a", "v1.2", " 1.2", "1.2 ", "-1", "+1", "1,2",
                             "4294967296", "1.2.3.4.5.6.7.8.9", "１.2"})
        EXPECT_FALSE(TUpdateVersion::FromText(QString::fromUtf8(text))) << text;
}

TEST(UpdateInfo, ReadsVersionTextAndFiles)
{
    QString error;
    const auto info = ParseUpdateInfo(ValidInf, error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_EQ(info->Version, Version("2.1.0.12"));
    // The empty LINE2 is kept as a blank line, which gives the two newlines in a row.
    EXPECT_EQ(info->WhatsNew, u"Faster reports.\n\nThe catalog has the 4160 V range."_qs);
    EXPECT_EQ(info->Application, u"DORLIX5KZ"_qs);
    EXPECT_EQ(info->Parameter, u"--after-update"_qs);
    // An ASSERT, because the two entries are read by index below.
    ASSERT_EQ(info->Files.size(), 2u);
    const TUpdateFile& program = info->Files[0];
    EXPECT_EQ(program.Name, u"DORLIX5KZ"_qs);
    EXPECT_EQ(program.Size, 1048576);
    // The hash is kept as bytes, so the upper-case digits of the sample come back from toHex in
    // lower case.
    EXPECT_EQ(program.Sha256.toHex(), "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    EXPECT_EQ(program.Target, u"{APP}"_qs);
    EXPECT_EQ(program.Installer, TUpdateInstaller::Updater);
    const TUpdateFile& manual = info->Files[1];
    EXPECT_EQ(manual.Name, u"Drive catalog.pdf"_qs);
    EXPECT_EQ(manual.Size, 0);
    // TARGET may be left out and is then empty, unlike SIZE and INSTALL, whose absence is refused
    // below.
    EXPECT_EQ(manual.Target, QString());
    EXPECT_EQ(manual.Installer, TUpdateInstaller::Client);
}

TEST(UpdateInfo, AFileWithoutFilesOrWhatsNewIsValid)
{
    QString error;
    const auto info = ParseUpdateInfo("[UPDATE]\nVERSION=3\n", error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_TRUE(info->Files.empty());
    EXPECT_TRUE(info->WhatsNew.isEmpty());
    // Without an APPLICATION line the program name falls back to DORLIX5KZ.
    EXPECT_EQ(info->Application, u"DORLIX5KZ"_qs);
}

TEST(UpdateInfo, AMalformedFileIsRefusedWithTheValueAndTheReason)
{
    const std::string valid = ValidInf;
    // Changes the first match in a fresh copy of the sample, so each case built this way has just
    // one mistake. If the piece is not found, the EXPECT names it and replace then throws
    // std::out_of_range, so an unchanged sample is never tested as if it were malformed.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string Text;
        QString Error;
    };
    // Several cases sit just past a limit: 1001 files, names and targets of 129 characters, and a
    // size of 4294967297, which is 4 GiB plus 1. COUNT=3 with only two sections is reported at
    // [FILE3]. "dorlix5kz" counts as listed twice because names are compared without regard to
    // case. A SIZE or INSTALL line that is taken out is reported as an empty value. In the binary
    // text, the space after \xff also ends the escape; without it the b would be read as one more
    // hexadecimal digit.
    const Case cases[] = {
        {"", u"[UPDATE] VERSION is missing"_qs},
        {"\x01\x02\xff binary", u"[UPDATE] VERSION is missing"_qs},
        {replaced("VERSION=2.1.0.12", "VERSION=2.1 beta"),
         u"[UPDATE] VERSION \"2.1 beta\" is not a version of numbers joined by dots"_qs},
        {replaced("COUNT=2", "COUNT=two"), u"[FILES] COUNT \"two\" is not a whole number from 0 to 1000"_qs},
        {replaced("COUNT=2", "COUNT=1001"), u"[FILES] COUNT \"1001\" is not a whole number from 0 to 1000"_qs},
        {replaced("COUNT=2", "COUNT=3"), u"[FILE3] NAME is missing: the section is not in the file"_qs},
        {replaced("NAME=DORLIX5KZ", "NAME="), u"[FILE1] NAME is missing"_qs},
        {replaced("NAME=DORLIX5KZ", "NAME=../DORLIX5KZ"),
         u"[FILE1] NAME \"../DORLIX5KZ\" is not a plain file name of at most 128 characters"_qs},
        {replaced("NAME=DORLIX5KZ", "NAME=.hidden"),
         u"[FILE1] NAME \".hidden\" is not a plain file name of at most 128 characters"_qs},
        {replaced("NAME=DORLIX5KZ", "NAME=" + std::string(129, 'a')),
         u"[FILE1] NAME \""_qs + QString(129, u'a') + u"\" is not a plain file name of at most 128 characters"_qs},
        {replaced("NAME=DORLIX5KZ", "NAME=DORLIX5KZ.SIG"),
         u"[FILE1] NAME \"DORLIX5KZ.SIG\" is a signature's name; signatures are not listed"_qs},
        {replaced("NAME=Drive catalog.pdf", "NAME=dorlix5kz"), u"[FILE2] NAME \"dorlix5kz\" is listed twice"_qs},
        {replaced("SIZE=1048576", "SIZE=-1"), u"[FILE1] SIZE \"-1\" is not a whole number of bytes up to 4 GiB"_qs},
        {replaced("SIZE=1048576", "SIZE=1 MB"),
         u"[FILE1] SIZE \"1 MB\" is not a whole number of bytes up to 4 GiB"_qs},
        {replaced("SIZE=1048576", "SIZE=4294967297"),
         u"[FILE1] SIZE \"4294967297\" is not a whole number of bytes up to 4 GiB"_qs},
        {replaced("SIZE=1048576\n", ""), u"[FILE1] SIZE \"\" is not a whole number of bytes up to 4 GiB"_qs},
        {replaced("9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", "9F86D0"),
         u"[FILE1] SHA256 \"9F86D0\" is not 64 hexadecimal digits"_qs},
        {replaced("9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08",
                  "XX88E458C23586009A13E6FAB15978B2BE2D8C3F047B5137855B271B1114843F"),
         u"[FILE1] SHA256 \"XX88E458C23586009A13E6FAB15978B2BE2D8C3F047B5137855B271B1114843F\" is not 64 "
         "hexadecimal digits"_qs},
        {replaced("TARGET={APP}", "TARGET=" + std::string(129, 'd')), u"[FILE1] TARGET is longer than 128 characters"_qs},
        {replaced("INSTALL=CLIENT", "INSTALL=user"), u"[FILE2] INSTALL \"user\" is neither UPDATER nor CLIENT"_qs},
        {replaced("INSTALL=CLIENT\n", ""), u"[FILE2] INSTALL \"\" is neither UPDATER nor CLIENT"_qs},
    };
    for (const Case& c : cases) {
        QString error;
        // The length is passed along, so the parser gets the whole text without needing an ending
        // zero. The view does not own the bytes; c.Text keeps them alive during the call.
        EXPECT_FALSE(ParseUpdateInfo(QByteArrayView(c.Text.data(), qsizetype(c.Text.size())), error)) << c.Text;
        // The whole message is compared, so the section, key, value and reason must all be right.
        EXPECT_EQ(error, c.Error) << c.Text;
    }
}

TEST(UpdateStatus, TextsOfTheCodes)
{
    EXPECT_EQ(UpdateStatusText(1), u"Access Error #1"_qs);
    EXPECT_EQ(UpdateStatusText(8), u"CAB Error #8"_qs);
    EXPECT_EQ(UpdateStatusText(255), u"Automatic Update Error Code: #255"_qs);
    // A code without a text of its own gives an empty string, not the general message that 255
    // gets.
    EXPECT_EQ(UpdateStatusText(3), QString());
    // Without a detail the advice follows the error after one blank line; with one, as in the next
    // check, the detail gets its own line directly under the error.
    EXPECT_EQ(UpdateAbortedMessage(8, {}),
              u"Update aborted : CAB Error #8\n\nPlease check your connection or retry at a later time."_qs);
    EXPECT_EQ(UpdateAbortedMessage(10, u"DORLIX5KZ: 3 bytes instead of 4"_qs),
              u"Update aborted : Incorrect Source Error #10\nDORLIX5KZ: 3 bytes instead of 4\n\n"
              "Please check your connection or retry at a later time."_qs);
}

class UpdateFolderTest : public ::testing::Test {
protected:
    // Each test gets a new fixture and so an empty base folder, which lets the tests use the same
    // names, such as "update", without meeting each other's files.
    QTemporaryDir m_base;
    QString Path(const char* name) const { return m_base.path() + u'/' + QString::fromLatin1(name); }
    // lstat looks at the entry itself and does not follow a link. The mask drops the file type and
    // keeps the permission bits: 040700 for a folder becomes 0700. If the call fails, the zeroed
    // structure gives mode 0.
    static mode_t Mode(const QString& path)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 07777;
    }
};

TEST_F(UpdateFolderTest, AMissingFolderIsMadeForTheUserAlone)
{
    // With a umask of 0 the folder gets exactly the mode that Open asks for; under a strict umask
    // such as 077 the check below could pass by luck. The umask belongs to the whole process, so
    // it is put back before the first ASSERT that could leave the test.
    const mode_t old = ::umask(0);
    QString error;
    const auto folder = TUpdateFolder::Open(Path("update"), error);
    ::umask(old);
    ASSERT_TRUE(folder) << error.toStdString();
    EXPECT_EQ(Mode(Path("update")), 0700u);
    // And it opens again as it is.
    EXPECT_TRUE(TUpdateFolder::Open(Path("update") + u'/', error)) << error.toStdString();
}

TEST_F(UpdateFolderTest, AFilePutInPlaceAppearsOnlyWhenCommitted)
{
    QString error;
    const auto folder = TUpdateFolder::Open(Path("update"), error);
    ASSERT_TRUE(folder);
    // Not const, because Commit takes the descriptor over by move; it must not be used after that.
    auto fd = folder->CreatePart(u"DORLIX5KZ"_qs, error);
    ASSERT_TRUE(fd.IsValid()) << error.toStdString();
    ASSERT_EQ(::write(fd.Get(), "new", 3), 3);
    EXPECT_FALSE(QFile::exists(Path("update/DORLIX5KZ")));
    ASSERT_TRUE(folder->Commit(u"DORLIX5KZ"_qs, std::move(fd), error)) << error.toStdString();
    QFile file(Path("update/DORLIX5KZ"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_EQ(Mode(file.fileName()), 0600u);
    // Hidden entries are listed too, so a part file left behind under any name would fail this
    // check.
    EXPECT_EQ(QDir(Path("update")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"DORLIX5KZ"_qs});
    folder->Remove(u"DORLIX5KZ"_qs);
    EXPECT_FALSE(file.exists());
}

TEST_F(UpdateFolderTest, RefusesAFolderOthersCanEnterALinkOrAFile)
{
    ASSERT_TRUE(QDir().mkdir(Path("shared")));
    // The mode is set explicitly because the one mkdir gives depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(Path("private")));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("private")).constData(), 0700), 0);
    // The link leads to a folder that has the right mode, so its refusal can only come from its
    // being a link.
    ASSERT_TRUE(QFile::link(Path("private"), Path("link")));
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        QString Path;
        QString Error;
    };
    // "missing/update" fails because only the last folder of the path is made, not its parents.
    // The mode in the first message is in octal, as chmod takes it.
    for (const Case& c : {Case{Path("shared"), u"the download folder "_qs + Path("shared")
                                                   + u" may be entered by others (mode 755); only its owner may"_qs},
                          Case{Path("link"), u"the download folder "_qs + Path("link") + u" is a symbolic link"_qs},
                          Case{Path("file"), u"the download folder "_qs + Path("file") + u" is not a folder"_qs},
                          Case{Path("missing/update"), u"the download folder "_qs + Path("missing/update")
                                                           + u" cannot be made: No such file or directory"_qs},
                          Case{u"update"_qs, u"the download folder \"update\" is not an absolute path"_qs}}) {
        QString error;
        EXPECT_FALSE(TUpdateFolder::Open(c.Path, error)) << c.Path.toStdString();
        EXPECT_EQ(error, c.Error);
    }
    // The refused folder was left as it was, not tightened behind the user's back.
    EXPECT_EQ(Mode(Path("shared")), 0755u);
}
