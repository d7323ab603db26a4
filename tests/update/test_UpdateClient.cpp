// The update client against a real HTTPS server on 127.0.0.1 (basic
// authentication, a test certificate authority), started by the tests with
// the files and the misbehaviour each test needs, and through a real
// CONNECT proxy with authentication; and the files it installs itself into
// the data folder, with the targets it refuses, links put in their way while
// the download runs, a full disk and a write error.
#include "UpdateClient.h"
#include "UpdateTestServer.h"

#include "DiskFaults.h"
#include "QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The login the test server is started with and that Settings() gives to the client. The two agree
// unless a test passes StartServer() another password.
const QString User = u"dorlix-update"_qs;
const QString Password = u"Xk4-pq8R2wz9TmB7vL1s"_qs;

// The contents differ in each run, so a test that compares them keeps the array it published and
// checks the result against that.
QByteArray RandomBytes(qsizetype size)
{
    // The array may start uninitialized because the loop below writes each byte of it. The cast to
    // char keeps the low eight bits of the 32-bit number drawn.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->generate());
    return bytes;
}

// Gives the path in the encoding of the file system, as the TestDisk helpers take std::string
// paths and not QString.
std::string Std(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Returns nothing because the ASSERT macros need a void function. A failed assertion leaves only
// this helper, and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates a file that exists, so earlier contents are replaced and not appended
    // to. The destructor of the QFile flushes and closes it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Ends when the client reports the end of its operation, however it ends.
class TEnding : public QObject {
    Q_OBJECT
public:
    // Joins the four possible endings into one signal and drops their arguments, which Qt allows.
    // One spy can then wait for whichever comes, where a spy on CheckFinished alone would run into
    // its timeout when the check fails.
    explicit TEnding(TUpdateClient& client)
    {
        connect(&client, &TUpdateClient::CheckFinished, this, &TEnding::Ended);
        connect(&client, &TUpdateClient::DownloadFinished, this, &TEnding::Ended);
        connect(&client, &TUpdateClient::Failed, this, &TEnding::Ended);
        connect(&client, &TUpdateClient::Cancelled, this, &TEnding::Ended);
    }
signals:
    // Its body is generated by moc. As the class with Q_OBJECT stands in a source file,
    // test_UpdateClient.moc has to be included at the end of it.
    void Ended();
};

// Everything one operation of a client reported.
struct TRecord {
    // Has to be made before the operation starts, since a spy records only what is emitted after
    // it connects. Members are built in the order of their declaration, so Ending must stay
    // declared before Ended, the spy that listens to it.
    explicit TRecord(TUpdateClient& client)
        : Ending(client), Ended(&Ending, &TEnding::Ended), Checked(&client, &TUpdateClient::CheckFinished),
          Downloaded(&client, &TUpdateClient::DownloadFinished), Failed(&client, &TUpdateClient::Failed),
          Cancelled(&client, &TUpdateClient::Cancelled), Started(&client, &TUpdateClient::FileStarted),
          Progress(&client, &TUpdateClient::FileProgress)
    {
    }
    // Waits for the end; true when it came (once).
    bool Wait()
    {
        // An ending that was already recorded must not be waited for: wait() returns only for a
        // new signal, so it would use up the 30 seconds and then report a failure.
        if (Ended.isEmpty() && !Ended.wait(30000))
            return false;
        // A size of 2 would mean that one operation reported two endings, such as Failed and then
        // Cancelled, and makes the wait fail. An ending that comes after this return is not
        // noticed here.
        return Ended.size() == 1;
    }
    // Gives 0 when nothing failed, so comparing it with a code such as 10 also proves that Failed
    // was emitted. Its first argument is the code, its second the text.
    int FailedCode() const { return Failed.isEmpty() ? 0 : Failed.first().at(0).toInt(); }
    // An empty text stands for no failure, which lets a test keep an empty expected text for the
    // cases that must succeed.
    QString FailedDetail() const { return Failed.isEmpty() ? QString() : Failed.first().at(1).toString(); }

    TEnding Ending;
    QSignalSpy Ended, Checked, Downloaded, Failed, Cancelled, Started, Progress;
};

// The folders, the server and the list of published files are new for each test, as gtest makes a
// new fixture object each time; only the certificates are shared. The usual order is Publish(),
// WriteInfo(), StartServer(), and then a client made from Settings().
class UpdateClientTest : public ::testing::Test {
protected:
    // One set of certificates serves the whole suite. If making it fails, s_pki stays empty and
    // SetUp() fails each test before StartServer() or Settings() could dereference it.
    static void SetUpTestSuite()
    {
        s_pkiFolder = std::make_unique<QTemporaryDir>();
        QString error;
        s_pki = MakeTestPki(s_pkiFolder->path(), error);
        ASSERT_TRUE(s_pki) << error.toStdString();
    }
    // Deletes the certificate files with their folder. The object in s_pki stays behind, but the
    // paths in it lead nowhere from here on.
    static void TearDownTestSuite() { s_pkiFolder.reset(); }

    // Guards the later uses of s_pki, which are dereferenced without a check of their own.
    void SetUp() override { ASSERT_TRUE(s_pki) << "no test certificates"; }

    // Starts the update server over the published files, with the
    // misbehaviour of extra (see update_server.py).
    void StartServer(const QStringList& extra = {}, const QString& password = Password)
    {
        QString error;
        // The server is given the folder m_root, not a list of files, so a test may add or replace
        // files while it runs. The version test rewrites the information file for each case in
        // this way.
        ASSERT_TRUE(m_server.Start(u"update_server.py"_qs,
                                   QStringList{u"--root"_qs, m_root.path(), u"--cert"_qs, s_pki->CertFile, u"--key"_qs,
                                               s_pki->KeyFile, u"--user"_qs, User, u"--password"_qs, password}
                                       + extra,
                                   error))
            << error.toStdString();
    }
    // Usable only after StartServer(), because the port is read from the running server. It ends
    // with a slash, so a file name can be appended directly.
    QString ServerUrl(const QString& host = u"127.0.0.1"_qs) const
    {
        return u"https://"_qs + host + u':' + QString::number(m_server.Port()) + u"/dorlix5kz/"_qs;
    }

    // A snapshot of settings that work, which tests change before they make a client. Call it
    // after StartServer(), and again after a second start, since the address contains the port of
    // the server running at that moment.
    TUpdateSettings Settings() const
    {
        TUpdateSettings settings;
        settings.InfoUrl = QUrl(ServerUrl() + u"DORLIX5KZ.INF"_qs);
        settings.User = User;
        settings.Password = Password;
        settings.CaFile = s_pki->CaFile;
        settings.DownloadFolder = DownloadFolder();
        settings.DataFolder = m_data.path();
        return settings;
    }
    // A folder inside the temporary one, not the temporary one itself, so that it does not exist
    // until the client makes it. Tests can then check that it was not made at all, or which mode
    // the client gave it.
    QString DownloadFolder() const { return m_download.path() + u"/update"_qs; }
    // What the download folder holds, hidden files included; empty when it is missing.
    QStringList Downloaded() const
    {
        // A missing folder and an empty one give the same empty list, so a comparison with
        // QStringList() accepts both. The order by name makes the result comparable with a fixed
        // list.
        return QDir(DownloadFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Puts a file on the server and into the information file; a file the
    // updater installs gets a signature beside it. The target by default:
    // the program's folder for the updater's files, the data folder for the
    // client's.
    void Publish(const QString& name, const QByteArray& bytes, TUpdateInstaller installer, bool withSignature = true,
                 std::optional<QString> target = std::nullopt)
    {
        // The file goes to the server at once, but its entry only into m_files. A test can change
        // that entry before WriteInfo() to make the information disagree with what the server has.
        Put(name, bytes);
        // The signature is 64 random bytes, so these tests cover its presence and its length, not
        // whether it fits the file. For a file the client installs, withSignature has no effect.
        if (installer == TUpdateInstaller::Updater && withSignature)
            Put(name + u".sig"_qs, RandomBytes(64));
        // Size and SHA-256 are taken from the same bytes that were stored, so an entry is right
        // until a test changes it. The default target is used only when the caller passes none.
        m_files.push_back({name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
                           target.value_or(installer == TUpdateInstaller::Updater ? u"{APP}"_qs : u"{DATA}"_qs),
                           installer});
    }
    void Put(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Writes the information file of the published files.
    void WriteInfo(const char* version)
    {
        // COUNT is taken from m_files, so it agrees with the sections written below. The WHATSNEW
        // line is fixed, and the version test compares it word for word.
        QByteArray text = "[UPDATE]\nVERSION=" + QByteArray(version) + "\n[WHATSNEW]\nLINE1=New drives.\n"
                        + "[FILES]\nCOUNT=" + QByteArray::number(qsizetype(m_files.size())) + "\n";
        // The counter is raised before it is used, so sections are numbered from 1: two files give
        // [FILE1] and [FILE2] with COUNT=2.
        int n = 0;
        for (const TUpdateFile& file : m_files)
            text += "[FILE" + QByteArray::number(++n) + "]\nNAME=" + file.Name.toUtf8()
                    + "\nSIZE=" + QByteArray::number(file.Size) + "\nSHA256=" + file.Sha256.toHex()
                    + "\nTARGET=" + file.Target.toUtf8() + "\nINSTALL=" + (file.Installer == TUpdateInstaller::Updater ? "UPDATER" : "CLIENT")
                    + "\n";
        // Replaces an information file written earlier, so the last call decides what the next
        // check reads.
        Put(u"DORLIX5KZ.INF"_qs, text);
    }

    // Checks against the running version: the record of the check.
    std::unique_ptr<TRecord> Check(TUpdateClient& client, const char* running = "2.1.0.4")
    {
        // The record lives on the heap because its QObject and its spies cannot be copied or moved
        // out of this function. It is made before the call below so that no signal is missed.
        auto record = std::make_unique<TRecord>(client);
        // EXPECT is used since ASSERT cannot stand in a function that returns a value. The text
        // must be a valid version, as the result of FromText() is dereferenced unchecked.
        EXPECT_TRUE(client.Check(*TUpdateVersion::FromText(QString::fromLatin1(running))));
        EXPECT_TRUE(record->Wait());
        return record;
    }
    // Checks (which must find the update), then downloads every file.
    std::unique_ptr<TRecord> CheckAndDownload(TUpdateClient& client)
    {
        auto check = Check(client);
        EXPECT_EQ(check->Failed.size(), 0) << check->FailedDetail().toStdString();
        // Without information there is nothing to download, so the caller gets the record of the
        // failed check and finds its code and text there.
        if (!client.Info())
            return check;
        // The download needs a record of its own. The one of the check already holds an ending, so
        // its Wait() would return at once instead of waiting for the download.
        auto record = std::make_unique<TRecord>(client);
        EXPECT_TRUE(client.Download(client.Info()->Files));
        EXPECT_TRUE(record->Wait());
        return record;
    }

    // Held by pointer so that TearDownTestSuite() decides when the folder is deleted, not the end
    // of the process.
    static inline std::unique_ptr<QTemporaryDir> s_pkiFolder;
    static inline std::optional<TTestPki> s_pki;
    QTemporaryDir m_root;     // the server's files
    QTemporaryDir m_download; // holds the download folder
    QTemporaryDir m_data;     // the program's data folder
    // Declared after m_root and so destroyed before it: the server object is gone when the folder
    // it serves is deleted.
    THelperProcess m_server;
    std::vector<TUpdateFile> m_files;
};

TEST_F(UpdateClientTest, CheckComparesTheServersVersionWithTheRunningOne)
{
    Publish(u"DORLIX5KZ"_qs, RandomBytes(100), TUpdateInstaller::Updater);
    StartServer();
    struct Case {
        const char* Server;
        const char* Running;
        bool Available;
    };
    for (const Case& c : {Case{"2.1.0.4", "2.1.0.4", false}, Case{"2.1.0.10", "2.1.0.9", true},
                          Case{"2.1", "2.1.0.0", false}, Case{"2.1.0.3", "2.1.0.4", false},
                          Case{"3", "2.1.0.4", true}}) {
        // Takes effect without a restart of the server; only the new client made for each case
        // reads it.
        WriteInfo(c.Server);
        TUpdateClient client(Settings());
        const auto record = Check(client, c.Running);
        ASSERT_EQ(record->Failed.size(), 0) << record->FailedDetail().toStdString();
        ASSERT_EQ(record->Checked.size(), 1);
        EXPECT_EQ(record->Checked.first().at(0).toBool(), c.Available) << c.Server << " vs " << c.Running;
        // The information is kept even when the check finds no update, so its version and texts
        // can be read in both cases.
        ASSERT_TRUE(client.Info());
        EXPECT_EQ(client.Info()->Version, *TUpdateVersion::FromText(QString::fromLatin1(c.Server)));
        EXPECT_EQ(client.Info()->WhatsNew, u"New drives."_qs);
        EXPECT_EQ(client.Info()->Files.size(), 1u);
    }
    // A newer version without files is no update.
    m_files.clear();
    WriteInfo("9");
    TUpdateClient client(Settings());
    const auto record = Check(client);
    ASSERT_EQ(record->Checked.size(), 1);
    EXPECT_FALSE(record->Checked.first().at(0).toBool());
    // Nothing was downloaded, so no folder was made either.
    EXPECT_FALSE(QFile::exists(DownloadFolder()));
}

TEST_F(UpdateClientTest, DownloadsEveryFileWithProgressIntoAPrivateFolder)
{
    // The odd size, 3145745 bytes, is no multiple of a block size that is a power of two, so such
    // a transfer ends with a partly filled block.
    const QByteArray program = RandomBytes(3 * 1024 * 1024 + 17);
    const QByteArray manual = RandomBytes(70000);
    Publish(u"DORLIX5KZ"_qs, program, TUpdateInstaller::Updater);
    Publish(u"Drive catalog.pdf"_qs, manual, TUpdateInstaller::Client);
    WriteInfo("2.2");
    StartServer();
    TUpdateClient client(Settings());
    const auto record = CheckAndDownload(client);

    ASSERT_EQ(record->Failed.size(), 0) << record->FailedDetail().toStdString();
    ASSERT_EQ(record->Downloaded.size(), 1);
    // Names come in the order of the information file. The manual is among them although the
    // client has installed it already, while the signature is not.
    EXPECT_EQ(record->Downloaded.first().at(0).toStringList(),
              (QStringList{u"DORLIX5KZ"_qs, u"Drive catalog.pdf"_qs}));
    // Each file is announced with its number, the count and its size...
    ASSERT_EQ(record->Started.size(), 2);
    // The numbers start at 1. The signature of DORLIX5KZ is fetched as well but is neither
    // announced nor counted, hence 1 of 2 here and 2 of 2 for the manual.
    EXPECT_EQ(record->Started.at(0), (QVariantList{u"DORLIX5KZ"_qs, 1, 2, qint64(program.size())}));
    EXPECT_EQ(record->Started.at(1), (QVariantList{u"Drive catalog.pdf"_qs, 2, 2, qint64(manual.size())}));
    // ...and its progress grows to its size, file by file.
    std::map<QString, std::vector<qint64>> progress;
    // The arguments are the file name, the bytes received so far and the total. Grouping them by
    // name separates the two transfers, so each can be checked to grow by itself.
    for (const QVariantList& args : std::as_const(record->Progress)) {
        progress[args.at(0).toString()].push_back(args.at(1).toLongLong());
        const qint64 total = args.at(0).toString() == u"DORLIX5KZ" ? program.size() : manual.size();
        EXPECT_EQ(args.at(2).toLongLong(), total);
    }
    // Two names and no third: the transfer of the signature reports no progress under its own
    // name.
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_GT(progress[u"DORLIX5KZ"_qs].size(), 1u); // several steps for a large file
    for (const auto& [name, steps] : progress) {
        // Equal neighbours pass as well, so a repeated value is allowed and only a step back
        // fails. The last value has to be the full size.
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << name.toStdString();
        EXPECT_EQ(steps.back(), name == u"DORLIX5KZ" ? program.size() : manual.size());
    }
    // The folder is the user's alone and holds what the updater installs; the
    // manual is the client's to install, and it did.
    EXPECT_EQ(Downloaded(), (QStringList{u"DORLIX5KZ"_qs, u"DORLIX5KZ.sig"_qs}));
    // Compared inside EXPECT_TRUE, so a failure does not print 70000 random bytes as EXPECT_EQ
    // would.
    EXPECT_TRUE(TestDisk::FileBytes(Std(m_data.filePath(u"Drive catalog.pdf"_qs))) == manual.toStdString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DownloadFolder()).constData(), &st), 0);
    // The mask keeps only the permission bits, as st_mode also holds the file type. 0700 leaves
    // nothing to the group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QFile file(DownloadFolder() + u"/DORLIX5KZ"_qs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == program);
    EXPECT_EQ(QFileInfo(DownloadFolder() + u"/DORLIX5KZ.sig"_qs).size(), 64);
}

TEST_F(UpdateClientTest, OneOperationAtATime)
{
    Publish(u"DORLIX5KZ"_qs, RandomBytes(1000), TUpdateInstaller::Client);
    WriteInfo("2.2");
    StartServer();
    TUpdateClient client(Settings());
    // One record spans all the calls of this test. Wait() demands a single ending, so a refused
    // call that emitted an ending of its own beside that of the check would be noticed.
    TRecord record(client);
    ASSERT_TRUE(client.Check(*TUpdateVersion::FromText(u"2.1"_qs)));
    EXPECT_TRUE(client.IsBusy());
    // Refused calls answer false and leave the running check alone, which still finishes once
    // below. No event loop has run since the first call, so that check cannot have ended in
    // between.
    EXPECT_FALSE(client.Check(*TUpdateVersion::FromText(u"2.1"_qs)));
    EXPECT_FALSE(client.Download(m_files));
    ASSERT_TRUE(record.Wait());
    EXPECT_EQ(record.Checked.size(), 1);
    EXPECT_FALSE(client.IsBusy());
    EXPECT_FALSE(client.Download({})); // nothing chosen, nothing to do
}

TEST_F(UpdateClientTest, CancelStopsTheDownloadAndLeavesNoFile)
{
    Publish(u"help.cab"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
    Publish(u"DORLIX5KZ"_qs, RandomBytes(400000), TUpdateInstaller::Updater);
    WriteInfo("2.2");
    // The small file is served normally and only the second one stalls, so the cancel comes when
    // one file is complete and another is under way.
    StartServer({u"--stall"_qs, u"DORLIX5KZ"_qs});
    TUpdateClient client(Settings());
    const auto check = Check(client);
    ASSERT_TRUE(client.Info());

    TRecord record(client);
    // Cancel as soon as the second file's first bytes arrive (the server then
    // sends nothing more, so without the cancel the download could not end).
    QObject::connect(&client, &TUpdateClient::FileProgress, &client, [&](const QString& name) {
        // This runs inside a signal of the client itself, so Cancel() has to work while the client
        // is still in the middle of handling received data.
        if (name == u"DORLIX5KZ")
            client.Cancel();
    });
    ASSERT_TRUE(client.Download(client.Info()->Files));
    ASSERT_TRUE(record.Wait());
    EXPECT_EQ(record.Cancelled.size(), 1);
    EXPECT_EQ(record.Failed.size(), 0) << record.FailedDetail().toStdString();
    EXPECT_EQ(record.Downloaded.size(), 0);
    // Both files were announced, which shows that the cancel came during the second one and not
    // before it.
    EXPECT_EQ(record.Started.size(), 2);
    // The first file was complete, but nothing of a cancelled download stays.
    EXPECT_EQ(Downloaded(), QStringList());
    EXPECT_FALSE(client.IsBusy());
}

TEST_F(UpdateClientTest, AWrongPasswordIsAnAccessError)
{
    Publish(u"DORLIX5KZ"_qs, RandomBytes(100), TUpdateInstaller::Updater);
    WriteInfo("2.2");
    // Only the server gets the other password. Settings() still hands out the usual one, so the
    // login fails at the first request.
    StartServer({}, u"another password"_qs);
    TUpdateClient client(Settings());
    const auto record = Check(client);
    EXPECT_EQ(record->Checked.size(), 0);
    ASSERT_EQ(record->Failed.size(), 1);
    EXPECT_EQ(record->FailedCode(), 1);
    // Checks the whole message shown to the user: the code follows the number sign, the detail
    // stands on the next line, and the advice comes after a blank line.
    EXPECT_EQ(UpdateAbortedMessage(record->FailedCode(), record->FailedDetail()),
              u"Update aborted : Access Error #1\nDORLIX5KZ.INF: the update server refused the user name or password"
              "\n\nPlease check your connection or retry at a later time."_qs);
}

TEST_F(UpdateClientTest, AServerThatIsNotTrustedIsRefused)
{
    WriteInfo("2.2");
    StartServer();
    TUpdateSettings settings = Settings();
    settings.CaFile.clear(); // only the system's authorities, which do not know the test's
    TUpdateClient client(settings);
    const auto record = Check(client);
    EXPECT_EQ(record->Checked.size(), 0);
    EXPECT_EQ(record->FailedCode(), 1);
    // Only the start and one phrase are compared, because the rest of the text comes from the TLS
    // library. The code is the same as for a refused password, so the text has to tell the two
    // apart.
    EXPECT_TRUE(record->FailedDetail().startsWith(u"DORLIX5KZ.INF: "_qs)) << record->FailedDetail().toStdString();
    EXPECT_TRUE(record->FailedDetail().contains(u"SSL handshake failed"_qs, Qt::CaseInsensitive))
        << record->FailedDetail().toStdString();
}

TEST_F(UpdateClientTest, SettingsThatCannotWorkFailWithoutTheNetwork)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(u"ca.fifo"_qs);
    // Opening a FIFO for reading normally blocks until something opens it for writing. The case
    // therefore also shows that the client refuses it without hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString notPem = folder.filePath(u"ca.txt"_qs);
    QFile text(notPem);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("no certificate\n") > 0);
    text.close();
    struct Case {
        std::function<void(TUpdateSettings&)> Change;
        int Code;
        QString Detail;
    };
    // Each case spoils one thing in settings that are otherwise usable, so the expected text can
    // only come from that change. /dev/zero never ends, so reading it to its end would never
    // finish; it has to be refused by its type.
    const Case cases[] = {
        {[](TUpdateSettings& s) { s.InfoUrl = QUrl(u"http://127.0.0.1:9/dorlix5kz/DORLIX5KZ.INF"_qs); },
         10, u"the update address \"http://127.0.0.1:9/dorlix5kz/DORLIX5KZ.INF\" is not an HTTPS address"_qs},
        {[&](TUpdateSettings& s) { s.CaFile = folder.path(); }, 255,
         u"the certificate file "_qs + folder.path() + u" cannot be read: Is a directory"_qs},
        {[](TUpdateSettings& s) { s.CaFile = u"/dev/zero"_qs; }, 255,
         u"the certificate file /dev/zero cannot be read: not a regular file"_qs},
        {[&](TUpdateSettings& s) { s.CaFile = fifo; }, 255,
         u"the certificate file "_qs + fifo + u" cannot be read: not a regular file"_qs},
        {[&](TUpdateSettings& s) { s.CaFile = notPem; }, 255,
         u"the certificate file "_qs + notPem + u" holds no PEM certificate"_qs},
        {[](TUpdateSettings& s) { s.Proxy.Use = true; }, 255, u"the proxy is switched on but has no address"_qs},
    };
    for (const Case& c : cases) {
        TUpdateSettings settings;
        // Settings() is not used here because no server runs that could give a port. An address
        // that is well formed is enough, as the client must fail before it connects.
        settings.InfoUrl = QUrl(u"https://127.0.0.1:9/dorlix5kz/DORLIX5KZ.INF"_qs);
        settings.DownloadFolder = DownloadFolder();
        c.Change(settings);
        TUpdateClient client(settings);
        TRecord record(client);
        // Check() accepts the operation even with settings that cannot work. The failure comes
        // later as a signal, so callers handle it in the same place as a network error.
        ASSERT_TRUE(client.Check(TUpdateVersion()));
        EXPECT_EQ(record.Failed.size(), 0) << "reported before the call returned";
        ASSERT_TRUE(record.Wait());
        EXPECT_EQ(record.FailedCode(), c.Code);
        EXPECT_EQ(record.FailedDetail(), c.Detail);
    }
}

TEST_F(UpdateClientTest, ADownloadFolderOthersCanEnterIsRefusedBeforeAnyTransfer)
{
    Publish(u"DORLIX5KZ"_qs, RandomBytes(1000), TUpdateInstaller::Updater);
    WriteInfo("2.2");
    StartServer();
    // The folder is made before the client runs, so the client meets one it did not create. It
    // must refuse it and not use it as it is.
    ASSERT_TRUE(QDir().mkdir(DownloadFolder()));
    // Set with chmod because the umask cuts down the mode of a new folder but not the mode given
    // here. The expected text contains 777, so the mode must be exact.
    ASSERT_EQ(::chmod(QFile::encodeName(DownloadFolder()).constData(), 0777), 0);
    TUpdateClient client(Settings());
    const auto record = CheckAndDownload(client);
    EXPECT_EQ(record->Started.size(), 0);
    EXPECT_EQ(record->FailedCode(), 255);
    EXPECT_EQ(record->FailedDetail(), u"the download folder "_qs + DownloadFolder()
                                          + u" may be entered by others (mode 777); only its owner may"_qs);
    EXPECT_EQ(Downloaded(), QStringList());
}

TEST_F(UpdateClientTest, CancelStopsTheCheck)
{
    WriteInfo("2.2");
    StartServer({u"--stall"_qs, u"DORLIX5KZ.INF"_qs});
    TUpdateClient client(Settings());
    TRecord record(client);
    ASSERT_TRUE(client.Check(TUpdateVersion()));
    // Called before an event loop has run, so the cancel meets a check that has only just been
    // started. The stalled information file keeps the check from finishing first.
    client.Cancel();
    ASSERT_TRUE(record.Wait());
    EXPECT_EQ(record.Cancelled.size(), 1);
    EXPECT_EQ(record.Checked.size(), 0);
    EXPECT_EQ(record.Failed.size(), 0);
    EXPECT_FALSE(client.Info());
    // And the client takes the next operation.
    EXPECT_FALSE(client.IsBusy());
}

TEST_F(UpdateClientTest, AConnectionLostInTheMiddleOfAFileStopsTheDownload)
{
    struct Case {
        const char* Misbehaviour;
        QString Detail;
    };
    for (const Case& c : {Case{"--cut", u"DORLIX5KZ: Connection closed"_qs},
                          Case{"--stall", u"DORLIX5KZ: no data from the server for 0.4 s"_qs}}) {
        SCOPED_TRACE(c.Misbehaviour);
        m_files.clear();
        Publish(u"help.cab"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
        Publish(u"DORLIX5KZ"_qs, RandomBytes(400000), TUpdateInstaller::Updater);
        WriteInfo("2.2");
        THelperProcess server;
        // Leaves m_server as a new object that StartServer() can start. The server of the previous
        // case moves into the local variable and is destroyed at the end of this round, after the
        // new one has taken over.
        std::swap(server, m_server);
        StartServer({QString::fromLatin1(c.Misbehaviour), u"DORLIX5KZ"_qs});
        TUpdateSettings settings = Settings();
        // Keeps the stall case short, and its value appears in the expected text: 400 milliseconds
        // are reported as 0.4 s.
        settings.ReceiveTimeout = std::chrono::milliseconds(400);
        TUpdateClient client(settings);
        const auto record = CheckAndDownload(client);
        EXPECT_EQ(record->Downloaded.size(), 0);
        // A closed connection and a silent one have the same code, so only the text tells which of
        // the two happened.
        EXPECT_EQ(record->FailedCode(), 1);
        EXPECT_EQ(record->FailedDetail(), c.Detail);
        EXPECT_GT(record->Progress.size(), 0); // the loss came in the middle
        EXPECT_EQ(Downloaded(), QStringList());
    }
}

TEST_F(UpdateClientTest, AFileThatFailsItsCheckIsNamedAndNothingStays)
{
    Publish(u"help.cab"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
    Publish(u"DORLIX5KZ"_qs, RandomBytes(10000), TUpdateInstaller::Updater);
    Publish(u"readme.txt"_qs, RandomBytes(10), TUpdateInstaller::Client);
    Publish(u"tool"_qs, RandomBytes(10), TUpdateInstaller::Client);
    // The last argument leaves out the signature. For logo.cab below it is also left out, and then
    // put there by hand one byte short, 63 instead of 64.
    Publish(u"drives.cab"_qs, RandomBytes(10000), TUpdateInstaller::Updater, false);
    Publish(u"logo.cab"_qs, RandomBytes(10), TUpdateInstaller::Updater, false);
    Put(u"logo.cab.sig"_qs, RandomBytes(63));
    // What the server has differs from what the information file says.
    m_files[1].Sha256 = QCryptographicHash::hash("other bytes", QCryptographicHash::Sha256);
    // Both files have 10 bytes on the server. The entry changed here promises 11, so the file ends
    // too early; the next one promises 9, so more arrives than expected. These changes have to
    // come before WriteInfo().
    m_files[2].Size = 11;
    m_files[3].Size = 9;
    WriteInfo("2.2");
    StartServer();
    struct Case {
        std::size_t File;
        int Code;
        QString Detail;
    };
    // File is an index into m_files, where 0 is the good file. Contents that disagree with the
    // information give code 10, and a missing or wrongly sized signature gives 11.
    for (const Case& c : {Case{1, 10, u"DORLIX5KZ: its SHA-256 is not the one the update information gives"_qs},
                          Case{2, 10, u"readme.txt: 10 bytes instead of 11"_qs},
                          Case{3, 10, u"tool: more than the 9 bytes expected"_qs},
                          Case{4, 11, u"drives.cab has no signature drives.cab.sig on the server"_qs},
                          Case{5, 11, u"logo.cab.sig: 63 bytes instead of 64"_qs}}) {
        TUpdateClient client(Settings());
        const auto check = Check(client);
        ASSERT_TRUE(client.Info());
        // Made after the check has ended, so it holds only what the download reports.
        TRecord record(client);
        // A good file first, then the bad one.
        ASSERT_TRUE(client.Download({client.Info()->Files[0], client.Info()->Files[c.File]}));
        ASSERT_TRUE(record.Wait());
        EXPECT_EQ(record.Downloaded.size(), 0);
        EXPECT_EQ(record.FailedCode(), c.Code);
        EXPECT_EQ(record.FailedDetail(), c.Detail);
        // The good file had passed its own check, but it is removed along with the one that
        // failed. A failed download leaves no part of an update behind.
        EXPECT_EQ(Downloaded(), QStringList());
    }
}

TEST_F(UpdateClientTest, AMissingOrMalformedInformationFileIsReported)
{
    // Started over an empty folder, so the first check asks for a file that is not there. The file
    // put there later is served by the same running server.
    StartServer();
    TUpdateClient missing(Settings());
    const auto notFound = Check(missing);
    EXPECT_EQ(notFound->FailedCode(), 2);
    EXPECT_EQ(notFound->FailedDetail(), u"DORLIX5KZ.INF is not on the update server"_qs);

    // COUNT promises one file but no [FILE1] section follows. The client has to name the missing
    // section and must not take the list as empty.
    Put(u"DORLIX5KZ.INF"_qs, "[UPDATE]\nVERSION=2.2\n[FILES]\nCOUNT=1\n");
    TUpdateClient malformed(Settings());
    const auto record = Check(malformed);
    EXPECT_EQ(record->FailedCode(), 10);
    EXPECT_EQ(record->FailedDetail(), u"DORLIX5KZ.INF: [FILE1] NAME is missing: the section is not in the file"_qs);
    EXPECT_FALSE(malformed.Info());
}

TEST_F(UpdateClientTest, RedirectsAreFollowedOnlyToHttpsOnTheSameHost)
{
    Publish(u"DORLIX5KZ"_qs, RandomBytes(100), TUpdateInstaller::Client);
    WriteInfo("2.2");
    // Copied after WriteInfo(), so the target of the redirects is a complete and valid information
    // file. A refusal below is then due to the address alone.
    QFile::copy(m_root.filePath(u"DORLIX5KZ.INF"_qs), m_root.filePath(u"moved.INF"_qs));
    // The redirects lead to the files of a first server (same host, another
    // port), which keeps running; a port is known only once a server runs.
    StartServer();
    // Kept in a variable because m_server stands for another server after the swap, and its Port()
    // would then give the wrong one.
    const QString port = QString::number(m_server.Port());
    THelperProcess first;
    // The running server moves to the local variable and lives until the test ends. m_server is
    // free again for the second start, which is the server the clients ask first.
    std::swap(first, m_server);
    // An option pairs the requested name with the address it is sent to. The three differ in what
    // matters: HTTPS on the same host, plain HTTP, and HTTPS on another host name.
    StartServer({u"--redirect"_qs, u"DORLIX5KZ.INF=https://127.0.0.1:"_qs + port + u"/dorlix5kz/moved.INF"_qs,
                 u"--redirect"_qs, u"plain.INF=http://127.0.0.1:"_qs + port + u"/dorlix5kz/moved.INF"_qs,
                 u"--redirect"_qs, u"other.INF=https://localhost:"_qs + port + u"/dorlix5kz/moved.INF"_qs});
    struct Case {
        const char* Name;
        QString Detail; // empty: followed
    };
    // Hosts are compared by name: localhost is refused although it means the same machine as
    // 127.0.0.1. Another port is no obstacle, as the first case shows by being followed to the
    // first server.
    for (const Case& c : {Case{"DORLIX5KZ.INF", {}},
                          Case{"plain.INF", u"plain.INF: the server redirected to http://127.0.0.1:"_qs + port
                                                + u"/dorlix5kz/moved.INF; only HTTPS on the same host is followed"_qs},
                          Case{"other.INF", u"other.INF: the server redirected to https://localhost:"_qs + port
                                                + u"/dorlix5kz/moved.INF; only HTTPS on the same host is followed"_qs}}) {
        SCOPED_TRACE(c.Name);
        TUpdateSettings settings = Settings();
        settings.InfoUrl = QUrl(ServerUrl() + QString::fromLatin1(c.Name));
        TUpdateClient client(settings);
        const auto record = Check(client);
        if (c.Detail.isEmpty()) {
            EXPECT_EQ(record->Failed.size(), 0) << record->FailedDetail().toStdString();
            EXPECT_EQ(record->Checked.size(), 1);
        } else {
            EXPECT_EQ(record->Checked.size(), 0);
            EXPECT_EQ(record->FailedCode(), 10);
            EXPECT_EQ(record->FailedDetail(), c.Detail);
        }
    }
}

TEST_F(UpdateClientTest, DownloadsThroughAProxyWithAuthentication)
{
    const QByteArray program = RandomBytes(200000);
    Publish(u"DORLIX5KZ"_qs, program, TUpdateInstaller::Updater);
    WriteInfo("2.2");
    StartServer();
    THelperProcess proxy;
    QString error;
    // The proxy gets a login of its own, different from that of the update server, so mixing up
    // the two in the client would make the download fail.
    ASSERT_TRUE(proxy.Start(u"connect_proxy.py"_qs, {u"--user"_qs, u"proxy-user"_qs, u"--password"_qs, u"proxy pass"_qs},
                            error))
        << error.toStdString();

    TUpdateSettings settings = Settings();
    settings.Proxy = {true, u"127.0.0.1"_qs, proxy.Port(), u"proxy-user"_qs, u"proxy pass"_qs};
    TUpdateClient client(settings);
    const auto record = CheckAndDownload(client);
    EXPECT_EQ(record->Failed.size(), 0) << record->FailedDetail().toStdString();
    EXPECT_EQ(record->Downloaded.size(), 1);
    EXPECT_EQ(Downloaded(), (QStringList{u"DORLIX5KZ"_qs, u"DORLIX5KZ.sig"_qs}));
    // The traffic went through the proxy's tunnel.
    EXPECT_TRUE(proxy.Output().contains("CONNECT 127.0.0.1:" + QByteArray::number(m_server.Port())))
        << proxy.Output().toStdString();

    // Only the proxy password changes and the login for the server stays right. The code is 1 as
    // for a login the server refuses, so the text has to name the proxy.
    settings.Proxy.Password = u"wrong"_qs;
    TUpdateClient refused(settings);
    const auto check = Check(refused);
    EXPECT_EQ(check->FailedCode(), 1);
    EXPECT_EQ(check->FailedDetail(), u"DORLIX5KZ.INF: the proxy refused the user name or password"_qs);
}


// ---------------------------------------------------------------------------
// The files the client installs itself

TEST_F(UpdateClientTest, InstallsItsOwnFilesIntoTheDataFolderBeforeTheHandOver)
{
    const QByteArray catalog = RandomBytes(70000);
    const QByteArray sheet = RandomBytes(1234);
    Publish(u"DORLIX5KZ"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
    Publish(u"Drive catalog.pdf"_qs, catalog, TUpdateInstaller::Client, true, u""_qs);
    // The spelling is loose on purpose of the check at the end: a lower-case macro, a doubled
    // slash and a trailing slash still have to lead to Literature/2027 below the data folder.
    Publish(u"TQ5000 4160 V.pdf"_qs, sheet, TUpdateInstaller::Client, true, u"{data}/Literature//2027/"_qs);
    WriteInfo("2.2");
    StartServer();
    // The older catalog the user may only read is replaced with its mode kept.
    WriteFile(m_data.filePath(u"Drive catalog.pdf"_qs), "the previous catalog");
    // Set explicitly so that the result does not depend on the umask. The same 0640 has to be
    // found on the new file below, although its contents are replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(m_data.filePath(u"Drive catalog.pdf"_qs)).constData(), 0640), 0);

    TUpdateClient client(Settings());
    const auto record = CheckAndDownload(client);
    ASSERT_EQ(record->Failed.size(), 0) << record->FailedDetail().toStdString();
    ASSERT_EQ(record->Downloaded.size(), 1);
    // Files the client has installed are listed together with the one left for the updater, in the
    // order of the information file.
    EXPECT_EQ(record->Downloaded.first().at(0).toStringList(),
              (QStringList{u"DORLIX5KZ"_qs, u"Drive catalog.pdf"_qs, u"TQ5000 4160 V.pdf"_qs}));
    EXPECT_TRUE(TestDisk::FileBytes(Std(m_data.filePath(u"Drive catalog.pdf"_qs))) == catalog.toStdString());
    // The missing folders below the data folder are made.
    EXPECT_TRUE(TestDisk::FileBytes(Std(m_data.filePath(u"Literature/2027/TQ5000 4160 V.pdf"_qs))) == sheet.toStdString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(m_data.filePath(u"Drive catalog.pdf"_qs)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file stays beside them, and only the updater's files are
    // left for the hand-over.
    EXPECT_EQ(TestDisk::FolderListing(Std(m_data.path())), "Drive catalog.pdf\nLiterature\n");
    EXPECT_EQ(TestDisk::FolderListing(Std(m_data.filePath(u"Literature/2027"_qs))), "TQ5000 4160 V.pdf\n");
    // The catalog and the sheet are gone from the download folder once they are installed.
    EXPECT_EQ(Downloaded(), (QStringList{u"DORLIX5KZ"_qs, u"DORLIX5KZ.sig"_qs}));
}

TEST_F(UpdateClientTest, TargetsOutsideTheDataFolderAreRefusedBeforeAnyTransfer)
{
    QTemporaryDir outside;
    WriteFile(outside.filePath(u"victim"_qs), "outside");
    const QString data = m_data.path();
    const QString name = u"manual.pdf"_qs;
    // Takes the place of the link first and what it points to second, the reverse of symlink().
    // The place is relative to the data folder, while the destination is a full path.
    const auto link = [&](const QString& at, const QString& to) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(data + u'/' + at).constData()), 0);
    };
    struct Case {
        const char* What;
        QString Target;
        std::function<void()> Arrange;
        QString Detail;
    };
    // Set by the device case when the node cannot be made. The loop reads it right after Arrange
    // and skips the case.
    QString leftOut;
    // Starts with the closing quote of the target, so that a case only adds the file name and the
    // target in front of it.
    const QString onlyData = u"\" is refused: the program installs files only into its data folder {DATA} and the folders below it"_qs;
    // The first cases fail by the text of the target alone, the later ones by what Arrange puts
    // into the data folder. {DATA}x shows that the macro must be a whole path part.
    // {DATA}/Literature/../../x would end beside the data folder: the first .. leads back to it
    // and the second one above it.
    const Case cases[] = {
        {"the program's folder", u"{APP}"_qs, {}, name + u": the target \"{APP}"_qs + onlyData},
        {"the temporary folder", u"{TMP}"_qs, {}, name + u": the target \"{TMP}"_qs + onlyData},
        {"an absolute path", outside.path(), {}, name + u": the target \""_qs + outside.path() + onlyData},
        {"a relative path", u"Literature"_qs, {}, name + u": the target \"Literature"_qs + onlyData},
        {"a longer macro", u"{DATA}x"_qs, {}, name + u": the target \"{DATA}x"_qs + onlyData},
        {"..", u"{DATA}/Literature/../../x"_qs, {},
         name + u": the target \"{DATA}/Literature/../../x\" is refused: it names the folder \"..\""_qs},
        {"a link in the path", u"{DATA}/docs/2027"_qs, [&] { link(u"docs"_qs, outside.path()); },
         name + u": the target folder "_qs + data + u"/docs is a symbolic link"_qs},
        {"a link as the target folder", u"{DATA}/docs"_qs, [&] { link(u"docs"_qs, outside.path()); },
         name + u": the target folder "_qs + data + u"/docs is a symbolic link"_qs},
        {"a file in the path", u"{DATA}/docs"_qs, [&] { WriteFile(data + u"/docs"_qs, "a file"); },
         name + u": the target folder "_qs + data + u"/docs is not a folder"_qs},
        {"a link where the file goes", u"{DATA}"_qs, [&] { link(name, outside.filePath(u"victim"_qs)); },
         name + u": "_qs + data + u'/' + name + u" is a symbolic link"_qs},
        {"a folder where the file goes", u"{DATA}"_qs, [&] { ASSERT_TRUE(QDir(data).mkdir(name)); },
         name + u": "_qs + data + u'/' + name + u" is a folder"_qs},
        {"a FIFO where the file goes", u"{DATA}"_qs,
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(data + u'/' + name).constData(), 0600), 0); },
         name + u": "_qs + data + u'/' + name + u" is not a regular file"_qs},
        {"a device where the file goes", u"{DATA}"_qs,
         [&] {
             // A device node needs the right to make one; without it the case is left out.
             if (::mknod(QFile::encodeName(data + u'/' + name).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                 leftOut = u"no device can be made here: "_qs + QString::fromLocal8Bit(std::strerror(errno));
         },
         name + u": "_qs + data + u'/' + name + u" is not a regular file"_qs},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh data folder for each case.
        ASSERT_TRUE(QDir(data).removeRecursively() && QDir().mkpath(data));
        // Cases without an arrangement hold an empty std::function, and calling one throws.
        if (c.Arrange)
            c.Arrange();
        if (!leftOut.isEmpty()) {
            // The exchange prints the reason and clears it in one step. If it stayed set, the loop
            // would skip the cases that follow as well.
            std::cout << "left out \"" << c.What << "\": " << std::exchange(leftOut, QString()).toStdString() << "\n";
            continue;
        }
        // Taken after Arrange, so the link, file or folder put there belongs to the starting
        // state. The comparison below then shows only what the client changed.
        const TestDisk::TFolderFiles dataBefore = TestDisk::FolderFiles(Std(data));
        m_files.clear();
        // The file with the allowed target comes first. That nothing is started even so shows that
        // all targets are checked before the first transfer, not one by one.
        Publish(u"DORLIX5KZ"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
        Publish(name, RandomBytes(3000), TUpdateInstaller::Client, true, c.Target);
        WriteInfo("2.2");
        TUpdateClient client(Settings());
        const auto record = CheckAndDownload(client);
        EXPECT_EQ(record->FailedCode(), 19);
        EXPECT_EQ(record->FailedDetail(), c.Detail);
        EXPECT_EQ(record->Started.size(), 0) << "nothing is fetched for a refused target";
        EXPECT_EQ(record->Downloaded.size(), 0);
        EXPECT_EQ(Downloaded(), QStringList());
        EXPECT_EQ(TestDisk::FolderChanges(dataBefore, TestDisk::FolderFiles(Std(data))), "");
        // Guards the cases with links: neither a new file beside the victim nor changed bytes in
        // it may result from following one.
        EXPECT_EQ(TestDisk::FolderListing(Std(outside.path())), "victim\n");
        EXPECT_EQ(TestDisk::FileBytes(Std(outside.filePath(u"victim"_qs))), "outside");
    }
}

// The target is checked before the download and written after it: whatever
// is swapped in its way meanwhile, the write stays in the folder checked.
TEST_F(UpdateClientTest, WhatIsSwappedInWhileTheDownloadRunsCannotRedirectTheInstall)
{
    QTemporaryDir outside;
    const QString data = m_data.path();
    const QString name = u"manual.pdf"_qs;
    const QByteArray manual = RandomBytes(3000);
    struct Case {
        const char* What;
        std::function<void()> Swap;
        QString Detail; // empty: installed in the folder checked
        QString InstalledAs;
    };
    // The first case must succeed: the file goes into the folder that was checked, wherever it has
    // been moved. The last case writes other bytes of the same length, so comparing sizes would
    // not notice the change and only the contents can give it away.
    const Case cases[] = {
        {"the target folder moved away and a link to another folder put in its place",
         [&] {
             // The rename keeps the folder itself and changes only its path. Looking up the old
             // path again would lead through the new link into the outside folder.
             ASSERT_TRUE(QDir(data).rename(u"Literature"_qs, u"Literature.moved"_qs));
             ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                                 QFile::encodeName(data + u"/Literature"_qs).constData()),
                       0);
         },
         {}, data + u"/Literature.moved/"_qs + name},
        {"a link put where the file goes",
         [&] {
             // The previous manual has to go first, as symlink() fails when the name is taken.
             ASSERT_EQ(::unlink(QFile::encodeName(data + u"/Literature/"_qs + name).constData()), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath(u"victim"_qs)).constData(),
                                 QFile::encodeName(data + u"/Literature/"_qs + name).constData()),
                       0);
         },
         name + u": "_qs + data + u"/Literature/"_qs + name + u" is a symbolic link"_qs, {}},
        {"the checked download changed in the download folder",
         [&] { WriteFile(DownloadFolder() + u'/' + name, RandomBytes(manual.size())); },
         name + u": changed in the download folder after its check"_qs, {}},
    };
    m_files.clear();
    // Published first, so it is downloaded and checked before DORLIX5KZ starts. The swap hangs on
    // this order: the other way round it would come before the manual is there.
    Publish(name, manual, TUpdateInstaller::Client, true, u"{DATA}/Literature"_qs);
    Publish(u"DORLIX5KZ"_qs, RandomBytes(200000), TUpdateInstaller::Updater);
    WriteInfo("2.2");
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(QDir(data).removeRecursively() && QDir().mkpath(data + u"/Literature"_qs));
        WriteFile(data + u"/Literature/"_qs + name, "the previous manual");
        // The outside folder is made anew as well, so a file written there in one case could not
        // be mistaken for the result of another.
        ASSERT_TRUE(QDir(outside.path()).removeRecursively() && QDir().mkpath(outside.path()));
        WriteFile(outside.filePath(u"victim"_qs), "outside");
        TUpdateClient client(Settings());
        const auto check = Check(client);
        ASSERT_TRUE(client.Info());
        TRecord record(client);
        // The second file starts once the manual is downloaded and checked,
        // long after its target was.
        QObject::connect(&client, &TUpdateClient::FileStarted, &client,
                         [&](const QString& started) {
                             // The swap runs inside the signal, so it is complete before the
                             // client goes on with the second file, and the install comes later
                             // still.
                             if (started == u"DORLIX5KZ")
                                 c.Swap();
                         });
        ASSERT_TRUE(client.Download(client.Info()->Files));
        ASSERT_TRUE(record.Wait());
        // Covers both kinds of case, as the text is empty when nothing failed.
        EXPECT_EQ(record.FailedDetail(), c.Detail);
        if (c.Detail.isEmpty()) {
            EXPECT_EQ(record.Downloaded.size(), 1);
            EXPECT_TRUE(TestDisk::FileBytes(Std(c.InstalledAs)) == manual.toStdString()) << "not installed as "
                                                                                            << Std(c.InstalledAs);
        } else {
            // A download that no longer matches its check gives code 10 like other wrong contents.
            // An obstacle at the target gives 19.
            EXPECT_EQ(record.FailedCode(), c.Detail.endsWith(u"after its check"_qs) ? 10 : 19);
            EXPECT_EQ(Downloaded(), QStringList());
        }
        // Holds for all the cases, the successful one included: the outside folder keeps its
        // single file with its old bytes.
        EXPECT_EQ(TestDisk::FolderListing(Std(outside.path())), "victim\n");
        EXPECT_EQ(TestDisk::FileBytes(Std(outside.filePath(u"victim"_qs))), "outside");
    }
}

// A full disk or a write error while installing: every installed file keeps
// its previous bytes (the first one fits, yet stays unreplaced, as the files
// are put in place only when all are written), the error names the file that
// failed and nothing is left for the hand-over.
TEST_F(UpdateClientTest, AFailedInstallKeepsThePreviousFilesAndHandsNothingOver)
{
    std::string why;
    // Faults are made on a small file system of 512 KiB. Where it cannot be mounted, the test is
    // skipped with the reason and does not fail.
    const std::optional<TestDisk::TSmallDisk> disk = TestDisk::TSmallDisk::Mount(512 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString data = QString::fromStdString(disk->Path());
    // The order and the sizes decide where the install breaks: the note has 1000 bytes, below the
    // 8192 given to WriteFaults(), and the catalog has 65536, far above it. The catalog is
    // therefore the file the error must name.
    Publish(u"a note.txt"_qs, RandomBytes(1000), TUpdateInstaller::Client);
    Publish(u"Drive catalog.pdf"_qs, RandomBytes(64 * 1024), TUpdateInstaller::Client);
    Publish(u"DORLIX5KZ"_qs, RandomBytes(5000), TUpdateInstaller::Updater);
    WriteInfo("2.2");
    StartServer();
    for (const TestDisk::TWriteFault& fault : TestDisk::WriteFaults(*disk, 8192, 8192)) {
        SCOPED_TRACE(fault.Name);
        // Written again for each fault, before the snapshot, so that every round starts from the
        // same two files.
        WriteFile(data + u"/a note.txt"_qs, "the previous note");
        WriteFile(data + u"/Drive catalog.pdf"_qs, "the previous catalog");
        const TestDisk::TFolderFiles before = TestDisk::FolderFiles(disk->Path());
        TUpdateSettings settings = Settings();
        // Only the data folder lies on the small disk. The download folder stays where Settings()
        // puts it, so the downloads do not use up the space meant for the install.
        settings.DataFolder = data;
        TUpdateClient client(settings);
        const auto check = Check(client);
        ASSERT_TRUE(client.Info());
        TRecord record(client);
        // The fault comes once every file is downloaded: only the install meets it.
        std::shared_ptr<void> arranged;
        QObject::connect(&client, &TUpdateClient::FileProgress, &client,
                         [&](const QString& file, qint64 received, qint64 total) {
                             // DORLIX5KZ is the last file, so its full size means that the files
                             // before it have arrived. The test of arranged keeps the fault from
                             // being set up twice if the last progress is reported again.
                             if (file == u"DORLIX5KZ" && received == total && !arranged)
                                 arranged = fault.Arrange();
                         });
        ASSERT_TRUE(client.Download(client.Info()->Files));
        ASSERT_TRUE(record.Wait());
        // Lets go of the fault before the folders are looked at and before the next round writes
        // its files to the same disk.
        arranged.reset();
        EXPECT_EQ(record.FailedCode(), 19);
        EXPECT_EQ(record.FailedDetail(), u"Drive catalog.pdf: cannot be installed as "_qs + data
                                              + u"/Drive catalog.pdf: "_qs + QString::fromLatin1(fault.Reason));
        EXPECT_EQ(record.Downloaded.size(), 0);
        // No difference means that the note and the catalog have their old bytes and that no
        // half-written or temporary file was left beside them.
        EXPECT_EQ(TestDisk::FolderChanges(before, TestDisk::FolderFiles(disk->Path())), "");
        EXPECT_EQ(Downloaded(), QStringList());
    }
}

} // namespace

#include "test_UpdateClient.moc"
