// The hand-over to the updater, with a stand-in updater that records how it
// was started: its private copy, the hand-over file, the arguments one by one
// and the folder it runs in; and every failing step, after which nothing is
// started and nothing is left behind.
#include "UpdaterHandOver.h"
#include "HandOverTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <sys/stat.h>
#include <utime.h>
#include <unistd.h>

namespace {

class UpdaterHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest does not run the test body after a fatal failure in SetUp, so no test works with a
        // missing root or an empty m_env.
        ASSERT_TRUE(m_root.isValid());
        m_env.emplace(m_root.path());
        for (const QString& folder : {Download(), Program()})
            ASSERT_TRUE(QDir().mkpath(folder));
        // The stand-in updater writes its folder's mode, its working folder and
        // its arguments, one per line, then renames the record into place.
        WriteFile(Updater(), "#!/bin/sh\nrec='" + Record().toUtf8() + "'\n"
                             "{ stat -c %a \"$(dirname \"$0\")\"; printf '%s\\n' \"$0\" \"$PWD\" \"$#\"; "
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$rec.part\" && mv \"$rec.part\" \"$rec\"\n");
        ASSERT_EQ(::chmod(QFile::encodeName(Updater()).constData(), 0755), 0);
        // Both files must exist, because StartUpdater refuses a listed file that the download
        // folder does not hold. The space in the second name would show up an argument that gets
        // split.
        WriteFile(Download() + u"/DORLIX5KZ_NEW"_qs, "new program");
        WriteFile(Download() + u"/Drive catalog.zip"_qs, "zip");
    }

    QString Download() const { return m_root.filePath(u"tmp/update"_qs); }
    QString Program() const { return m_root.filePath(u"opt/dorlix 5kz"_qs); }
    QString Updater() const { return m_root.filePath(u"refitter-standin"_qs); }
    QString Record() const { return m_root.filePath(u"record"_qs); }
    // Reads m_env, so it can be used only after SetUp has filled it.
    QString HandOverFile() const { return m_env->Documents() + u"/WUPDATE.INI"_qs; }

    // A request that succeeds as it stands. Log and Restart keep their defaults, which the "as
    // shipped" case below shows to be no logging and a restart.
    TUpdaterHandOver HandOver() const
    {
        TUpdaterHandOver handOver;
        handOver.ProcessId = 4242;
        handOver.DownloadFolder = Download();
        handOver.Files = {u"DORLIX5KZ_NEW"_qs, u"Drive catalog.zip"_qs};
        handOver.Application = u"DORLIX5KZ"_qs;
        handOver.Parameter = u"plant one.DRLX5KProj"_qs;
        handOver.ProgramFolder = Program();
        handOver.UpdaterProgram = Updater();
        return handOver;
    }

    // The stand-in's record: folder mode, its path, working folder, argument
    // count, arguments.
    QStringList Recorded() const
    {
        const QByteArray record = WaitForFile(Record());
        QStringList lines = QString::fromUtf8(record).split(u'\n');
        // The last newline leaves one empty piece, and just that one is removed. An empty last
        // argument would still be counted: "a\n\n" splits into a and two empty pieces, and one of
        // those stays.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The private folders the hand-over made in the temporary folder.
    QStringList UpdaterFolders() const
    {
        // The pattern takes any ending, so it also finds folders that the hand-over would not make
        // itself, such as the "keep-me" one below.
        return QDir(m_env->Temp()).entryList({u"dorlix5kz-updater-*"_qs}, QDir::AllEntries | QDir::Hidden);
    }

    QTemporaryDir m_root;
    // Optional because it needs the path of a root that has been checked. Declared after m_root,
    // it is destroyed first, while the folders still exist.
    std::optional<THandOverEnvironment> m_env;
};

TEST_F(UpdaterHandOverTest, StartsAPrivateCopyWithTheArgumentsOneByOne)
{
    struct TCase {
        const char* What;
        std::function<void(TUpdaterHandOver&)> Change;
        QStringList Arguments; // 3 to 5, after the process id and the log switch
        // The second argument: L with logging, X without.
        QString LogSwitch;
    };
    // The updater gets the folder with one slash at its end, whether or not the request had one;
    // the third case passes it with the slash already there.
    const QString download = Download() + u'/';
    // The arguments are told apart by position, so none may drop out: an empty parameter is sent
    // as a single space, and "null" takes the program's place when nothing is to be restarted. A
    // plain program name is joined to the program folder, while an absolute path is passed on
    // unchanged.
    const std::vector<TCase> cases = {
        {"as shipped", [](TUpdaterHandOver&) {},
         {Program() + u"/DORLIX5KZ"_qs, u"plant one.DRLX5KProj"_qs, download}, u"X"_qs},
        {"no parameter, logging",
         [](TUpdaterHandOver& h) {
             h.Parameter.clear();
             h.Log = true;
         },
         {Program() + u"/DORLIX5KZ"_qs, u" "_qs, download}, u"L"_qs},
        {"absolute program, folder ending in /",
         [&](TUpdaterHandOver& h) {
             h.Application = u"/usr/bin/other program"_qs;
             h.DownloadFolder = download;
         },
         {u"/usr/bin/other program"_qs, u"plant one.DRLX5KProj"_qs, download}, u"X"_qs},
        {"no restart", [](TUpdaterHandOver& h) { h.Restart = false; },
         {u"null"_qs, u"plant one.DRLX5KProj"_qs, download}, u"X"_qs},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Otherwise Recorded() would find the record of the case before and return it at once.
        QFile::remove(Record());
        QFile::remove(HandOverFile());
        QDir(m_env->Documents()).removeRecursively(); // made again when missing
        TUpdaterHandOver handOver = HandOver();
        c.Change(handOver);
        QString error;
        const auto pid = StartUpdater(handOver, error);
        ASSERT_TRUE(pid) << error.toStdString();
        EXPECT_GT(*pid, 0);

        const QStringList record = Recorded();
        ASSERT_EQ(record.size(), 4 + 7);
        EXPECT_EQ(record[0], u"700"_qs) << "the copy's folder is the user's alone";
        const QFileInfo copy(record[1]);
        EXPECT_EQ(copy.fileName(), u"refitter"_qs);
        EXPECT_EQ(copy.absolutePath(), QDir(m_env->Temp()).filePath(copy.dir().dirName()));
        EXPECT_TRUE(copy.dir().dirName().startsWith(u"dorlix5kz-updater-"_qs)) << record[1].toStdString();
        EXPECT_EQ(ReadFile(record[1]), ReadFile(Updater())) << "a byte-for-byte copy";
        EXPECT_EQ(record[2], Program()) << "it runs in the program's folder";
        EXPECT_EQ(record[3], u"7"_qs);
        const QStringList expected = QStringList{u"4242"_qs, c.LogSwitch} + c.Arguments
                                     + QStringList{u"DORLIX5KZ_NEW"_qs, u"Drive catalog.zip"_qs};
        EXPECT_EQ(record.mid(4), expected);
        EXPECT_EQ(ReadFile(HandOverFile()), QByteArray("[CONFIG]\nLOGFILENAME=UPDATE.LOG\n"));
        // The copy stays after a successful start, so the test clears it away itself.
        QDir(copy.absolutePath()).removeRecursively();
    }
}

TEST_F(UpdaterHandOverTest, CopiesOlderThanADayAreRemoved)
{
    // The updater cannot remove the copy it runs from; a later hand-over does.
    const QString old = m_env->Temp() + u"/dorlix5kz-updater-aB3dE5"_qs;
    // The first two names end in six letters or digits. "keep-me" does not, and so it must survive
    // although it is as old as the folder that is removed.
    const QString recent = m_env->Temp() + u"/dorlix5kz-updater-Fg7hI9"_qs;
    const QString otherName = m_env->Temp() + u"/dorlix5kz-updater-keep-me"_qs;
    for (const QString& folder : {old, recent, otherName}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(folder + u"/refitter"_qs, "old copy");
    }
    // The times are set only after the files are written, because making a file in a folder renews
    // the folder's modification time and would make the old copies look new.
    const std::time_t twoDaysAgo = std::time(nullptr) - 2 * 24 * 60 * 60;
    const struct utimbuf times {twoDaysAgo, twoDaysAgo};
    for (const QString& folder : {old, otherName})
        ASSERT_EQ(::utime(QFile::encodeName(folder).constData(), &times), 0);

    QString error;
    ASSERT_TRUE(StartUpdater(HandOver(), error)) << error.toStdString();
    WaitForFile(Record());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent + u"/refitter"_qs));
    EXPECT_TRUE(QFile::exists(otherName + u"/refitter"_qs)) << "not a name the hand-over makes";
    EXPECT_EQ(UpdaterFolders().size(), 3) << "the new copy, the recent one and the other name";
}

TEST_F(UpdaterHandOverTest, OnlyTheUpdatersFilesAreHandedOver)
{
    // Only the installer decides: the PDF is the client's and drops out, a TARGET makes no
    // difference, and the order of the list is kept.
    const std::vector<TUpdateFile> downloaded = {
        {u"DORLIX5KZ_NEW"_qs, 1, {}, {}, TUpdateInstaller::Updater},
        {u"Drive catalog.pdf"_qs, 1, {}, {}, TUpdateInstaller::Client},
        {u"drives.zip"_qs, 1, {}, u"{APP}"_qs, TUpdateInstaller::Updater},
    };
    EXPECT_EQ(UpdaterFileNames(downloaded), (QStringList{u"DORLIX5KZ_NEW"_qs, u"drives.zip"_qs}));
    EXPECT_TRUE(UpdaterFileNames({}).isEmpty());
}

TEST_F(UpdaterHandOverTest, AFailingStepStartsNothingAndLeavesNothing)
{
    // Opening a FIFO for reading normally blocks until someone writes to it, so a hand-over that
    // simply opened this path could hang the test instead of failing.
    const QString fifo = m_root.filePath(u"fifo"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString notAProgram = m_root.filePath(u"not-a-program"_qs);
    // The file may be executed but holds nothing the system can run, so the failure comes only at
    // the start itself. By then the private copy has been made, and this case shows that it is
    // removed again.
    WriteFile(notAProgram, "no program at all");
    ASSERT_EQ(::chmod(QFile::encodeName(notAProgram).constData(), 0755), 0);

    struct TCase {
        const char* What;
        std::function<void(TUpdaterHandOver&)> Change;
        const char* Error; // a part of the message
    };
    // The order matters at the end: the last two cases change the Documents folder itself, and the
    // final one builds on what the one before it left. The name "../update/DORLIX5KZ_NEW" leads to
    // a file that exists, so it is refused for its form and not because the file is missing.
    const std::vector<TCase> cases = {
        {"no updater", [&](TUpdaterHandOver& h) { h.UpdaterProgram = m_root.filePath(u"missing"_qs); },
         "Cannot read the updater"},
        {"a FIFO for the updater", [&](TUpdaterHandOver& h) { h.UpdaterProgram = fifo; }, "not a regular file"},
        {"a folder for the updater", [&](TUpdaterHandOver& h) { h.UpdaterProgram = m_root.path(); }, "Is a directory"},
        {"an updater that cannot run", [&](TUpdaterHandOver& h) { h.UpdaterProgram = notAProgram; },
         "Cannot start the updater"},
        {"no download folder", [&](TUpdaterHandOver& h) { h.DownloadFolder = m_root.filePath(u"gone"_qs); },
         "is not a folder"},
        {"a relative download folder", [](TUpdaterHandOver& h) { h.DownloadFolder = u"tmp/update"_qs; },
         "is not a folder"},
        {"a file not downloaded", [](TUpdaterHandOver& h) { h.Files << u"missing.cab"_qs; }, "holds no file missing.cab"},
        {"a FIFO for a file",
         [&](TUpdaterHandOver& h) {
             ::mkfifo(QFile::encodeName(Download() + u"/pipe.cab"_qs).constData(), 0600);
             h.Files << u"pipe.cab"_qs;
         },
         "holds no file pipe.cab"},
        {"a name with a folder", [](TUpdaterHandOver& h) { h.Files << u"../update/DORLIX5KZ_NEW"_qs; },
         "is not a plain file name"},
        {"no program to restart", [](TUpdaterHandOver& h) { h.Application.clear(); }, "No program to restart"},
        {"no program folder", [&](TUpdaterHandOver& h) { h.ProgramFolder = m_root.filePath(u"gone"_qs); },
         "is not a folder"},
        {"Documents cannot be made",
         [&](TUpdaterHandOver&) {
             QDir(m_env->Documents()).removeRecursively();
             // With a plain file at this path, the folder can no longer be made.
             WriteFile(m_env->Documents(), "a file in its place");
         },
         "Cannot make the Documents folder"},
        {"a folder in the hand-over file's place",
         [&](TUpdaterHandOver&) {
             QFile::remove(m_env->Documents());
             // Makes Documents again and, inside it, a folder with the hand-over file's name, so
             // the file cannot be written there.
             QDir().mkpath(HandOverFile());
         },
         "Cannot write the hand-over file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TUpdaterHandOver handOver = HandOver();
        c.Change(handOver);
        QString error;
        EXPECT_FALSE(StartUpdater(handOver, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Error))) << error.toStdString();
        EXPECT_TRUE(UpdaterFolders().isEmpty()) << UpdaterFolders().join(u' ').toStdString();
        // Asks for a file and not merely for the name, because in the last case a folder of that
        // name is there on purpose.
        EXPECT_FALSE(QFileInfo(HandOverFile()).isFile());
    }
    // One check after the loop is enough: no case removes the record, so one written earlier would
    // still be found.
    EXPECT_FALSE(QFile::exists(Record())) << "the updater was never started";
}

} // namespace
