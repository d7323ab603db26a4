// One whole update: the update client checks the real HTTPS test server and
// downloads signed files, hands over to the real updater (built to trust the
// test key), which waits for a stand-in of the running program to end,
// installs the files and starts the new program, a stand-in that records how
// it was started. The client has put its own file into the data folder before
// the hand-over.
#include "HandOverTestSupport.h"
#include "RefitterTestSupport.h"
#include "UpdateClient.h"
#include "UpdateTestServer.h"
#include "UpdaterHandOver.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The server is started with this pair and the client's settings get the same one, so both sides
// have to read it from here.
const QString User = u"dorlix-update"_qs;
const QString Password = u"Rq7-Lm2vX9pT4wK8sB3n"_qs;

// A stand-in of the program: records its version, folder and arguments, one
// per line, and moves the record into place whole.
QByteArray StandInProgram(const QByteArray& version, const QString& record)
{
    // The path is placed between single quotes in the script below, so it must not contain a
    // single quote itself.
    const QByteArray rec = QFile::encodeName(record);
    // The group writes to a .part file and mv renames it in the same folder, so a poller finds
    // either no record or a whole one. Quoting "$@" keeps an argument with a space, such as plant
    // one.DRLX5KProj, on one line.
    return "#!/bin/sh\n{ echo " + version + "; printf '%s\\n' \"$PWD\" \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
           "done; } > '" + rec + ".part' && mv '" + rec + ".part' '" + rec + "'\n";
}

// Signal 0 delivers nothing and only asks whether the id exists. An ended child still has its id
// until its parent reaps it, so this turns true only after that.
bool ProcessGone(qint64 pid, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (::kill(pid_t(pid), 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    // Asks once more after the loop, so a process that ended during the last sleep still counts as
    // gone.
    return ::kill(pid_t(pid), 0) != 0;
}

} // namespace

TEST(UpdateEndToEnd, CheckDownloadHandOverInstallAndRestart)
{
    // Declared first and so destroyed last, after the objects below that use paths inside it.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    THandOverEnvironment env(root.path());
    const refitter_test::TTestSigner signer;
    // The updater gets the signer's public half through the environment, so this must be set
    // before StartUpdater. The files signed below then verify against it.
    env.Set("REFITTER_TEST_PUBLIC_KEY", QString::fromStdString(signer.PublicKeyHex()));
    env.Set("REFITTER_TEST_PAUSE_MS", u"20"_qs);
    env.Set("QT_QPA_PLATFORM", u"offscreen"_qs);

    const QString serverFolder = root.filePath(u"server"_qs);
    const QString program = root.filePath(u"opt/dorlix5kz"_qs);
    const QString record = root.filePath(u"record"_qs);
    const QString data = root.filePath(u"share/dorlix5kz"_qs);
    for (const QString& folder : {serverFolder, program, data})
        ASSERT_TRUE(QDir().mkpath(folder));
    // The installed program, which the update replaces.
    WriteFile(program + u"/DORLIX5KZ"_qs, StandInProgram("old", record));
    // The copy put on the server is never made executable here, so the execute permission checked
    // at the end has to survive from this file.
    ASSERT_TRUE(QFile::setPermissions(program + u"/DORLIX5KZ"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // On the server: the new program (a replacement copy) and the catalog in a
    // ZIP archive, both signed, for the updater; a manual for the client.
    const QByteArray newProgram = StandInProgram("new", record);
    // The _NEW ending marks a replacement copy: the updater installs DORLIX5KZ_NEW as DORLIX5KZ.
    WriteFile(serverFolder + u"/DORLIX5KZ_NEW"_qs, newProgram);
    refitter_test::MakeZip((serverFolder + u"/drives.zip"_qs).toStdString(),
                           {{"catalog/", "", 0}, {"catalog/TQ5000.DRLDX5KZ", "TQ5000 4160 V\n", 0100644}});
    // Signing comes after both files have their final bytes. The .sig files land beside them on
    // the server but get no section of their own in the list below, whose COUNT stays 3.
    signer.SignFile((serverFolder + u"/DORLIX5KZ_NEW"_qs).toStdString());
    signer.SignFile((serverFolder + u"/drives.zip"_qs).toStdString());
    WriteFile(serverFolder + u"/Drive catalog.pdf"_qs, "%PDF-1.4 manual");
    QByteArray info = "[UPDATE]\nVERSION=2.2\nAPPLICATION=DORLIX5KZ\nPARAMETER=plant one.DRLX5KProj\n"
                      "[FILES]\nCOUNT=3\n";
    int n = 0;
    // COUNT above must equal the number of names here, and n numbers their sections from FILE1 to
    // FILE3.
    for (const char* name : {"DORLIX5KZ_NEW", "Drive catalog.pdf", "drives.zip"}) {
        const QByteArray bytes = ReadFile(serverFolder + u'/' + QString::fromUtf8(name));
        // Size and hash come from the bytes on disk, so the list is written last. The manual, for
        // example, becomes [FILE2] with SIZE=15 and goes to {DATA}/Literature by the client, while
        // the other two go to {APP} by the updater.
        info += "[FILE" + QByteArray::number(++n) + "]\nNAME=" + name + "\nSIZE=" + QByteArray::number(bytes.size())
                + "\nSHA256=" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()
                + (QByteArray(name).endsWith(".pdf") ? "\nTARGET={DATA}/Literature\nINSTALL=CLIENT\n"
                                                     : "\nTARGET={APP}\nINSTALL=UPDATER\n");
    }
    WriteFile(serverFolder + u"/DORLIX5KZ.INF"_qs, info);

    QTemporaryDir pkiFolder;
    QString error;
    const auto pki = MakeTestPki(pkiFolder.path(), error);
    ASSERT_TRUE(pki) << error.toStdString();
    THelperProcess server;
    ASSERT_TRUE(server.Start(u"update_server.py"_qs,
                             {u"--root"_qs, serverFolder, u"--cert"_qs, pki->CertFile, u"--key"_qs, pki->KeyFile,
                              u"--user"_qs, User, u"--password"_qs, Password},
                             error))
        << error.toStdString();

    // Check and download.
    TUpdateSettings settings;
    // No port is passed to the server, so it can be asked for only after Start has succeeded.
    settings.InfoUrl = QUrl(u"https://127.0.0.1:"_qs + QString::number(server.Port()) + u"/dorlix5kz/DORLIX5KZ.INF"_qs);
    settings.User = User;
    settings.Password = Password;
    settings.CaFile = pki->CaFile;
    settings.DownloadFolder = env.Temp() + u"/dorlix5kz-download"_qs;
    settings.DataFolder = data;
    TUpdateClient client(settings);
    // The spies are connected before Check, so no signal can be emitted unseen.
    QSignalSpy checked(&client, &TUpdateClient::CheckFinished);
    QSignalSpy failed(&client, &TUpdateClient::Failed);
    ASSERT_TRUE(client.Check(*TUpdateVersion::FromText(u"2.1.0.4"_qs)));
    // value() gives a default for an index that does not exist, so the message is just empty when
    // no failure was signalled, as after a plain timeout.
    ASSERT_TRUE(checked.wait(30000)) << failed.value(0).value(1).toString().toStdString();
    ASSERT_TRUE(checked.first().at(0).toBool());
    QSignalSpy downloaded(&client, &TUpdateClient::DownloadFinished);
    ASSERT_TRUE(client.Download(client.Info()->Files));
    ASSERT_TRUE(downloaded.wait(30000)) << failed.value(0).value(1).toString().toStdString();
    EXPECT_EQ(ReadFile(data + u"/Literature/Drive catalog.pdf"_qs), "%PDF-1.4 manual");
    // The client's own file must have left the download folder by the time DownloadFinished
    // arrives.
    EXPECT_FALSE(QFile::exists(client.DownloadFolder() + u"/Drive catalog.pdf"_qs));

    // The running program, which the updater waits for.
    QProcess running;
    // The 60 seconds only have to outlast the checks below; the test ends this process itself.
    running.start(u"sleep"_qs, {u"60"_qs});
    ASSERT_TRUE(running.waitForStarted());

    TUpdaterHandOver handOver;
    handOver.ProcessId = running.processId();
    handOver.DownloadFolder = client.DownloadFolder();
    handOver.Files = UpdaterFileNames(client.Info()->Files);
    handOver.Application = client.Info()->Application;
    handOver.Parameter = client.Info()->Parameter;
    handOver.Log = true;
    handOver.ProgramFolder = program;
    handOver.UpdaterProgram = QStringLiteral(REFITTER_TESTKEY_PROGRAM);
    const auto updater = StartUpdater(handOver, error);
    ASSERT_TRUE(updater) << error.toStdString();

    // Gives the updater time in which it could install too early; afterwards the old program must
    // be unchanged and no record written.
    QThread::msleep(500);
    EXPECT_EQ(ReadFile(program + u"/DORLIX5KZ"_qs), StandInProgram("old", record))
        << "nothing is installed while the program runs";
    EXPECT_FALSE(QFile::exists(record));
    running.kill();
    running.waitForFinished();

    const QByteArray started = WaitForFile(record);
    // The record ends in a newline, so split leaves an empty string after the argument, which is
    // the {} at the end of the expected list.
    EXPECT_EQ(QString::fromUtf8(started).split(u'\n'),
              (QStringList{u"new"_qs, program, u"1"_qs, u"plant one.DRLX5KProj"_qs, {}}))
        << "the new program is started in its folder with its parameter";
    // The log is read only after this, when the updater can add no more lines to it.
    ASSERT_TRUE(ProcessGone(*updater, 20000)) << "the updater ends after the restart";

    EXPECT_EQ(ReadFile(program + u"/DORLIX5KZ"_qs), newProgram);
    EXPECT_TRUE(QFileInfo(program + u"/DORLIX5KZ"_qs).isExecutable());
    EXPECT_EQ(ReadFile(program + u"/catalog/TQ5000.DRLDX5KZ"_qs), "TQ5000 4160 V\n");
    EXPECT_FALSE(QFile::exists(program + u"/Drive catalog.pdf"_qs)) << "the client's own file is not the updater's";
    EXPECT_FALSE(QFile::exists(env.Documents() + u"/WUPDATE.INI"_qs)) << "the updater took the hand-over file";
    const QString log = QString::fromLatin1(ReadFile(env.Documents() + u"/UPDATE.LOG"_qs));
    const QString download = client.DownloadFolder() + u'/';
    // The search text runs from the [000] mark to CR LF, so the whole message must match while the
    // date and time before it stay free.
    for (const QString& line : {u"Refitter copying file : "_qs + download + u"DORLIX5KZ_NEW to "_qs + program + u"/DORLIX5KZ"_qs,
                                u"Refitter zip extractdrives.zip "_qs + program + u'/',
                                u"Update restart "_qs + program + u"/DORLIX5KZ plant one.DRLX5KProj"_qs,
                                u"Update has EXE restarted"_qs})
        EXPECT_TRUE(log.contains(u" : [000] "_qs + line + u"\r\n"_qs)) << line.toStdString() << "\n" << log.toStdString();
}
