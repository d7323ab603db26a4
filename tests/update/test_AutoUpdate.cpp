// The automatic update's rules without a screen: the first start, the
// notification and proxy settings in the store, the start-up check, the
// check page, the status codes, against a real HTTPS update site.
#include "AutoUpdate.h"
#include "RegOptionsStore.h"
#include "SessionProxyPassword.h"
#include "SnapshotOptionsStore.h"
#include "UpdateTestServer.h"

#include "QtPrinters.h"
#include "../files/StoreTestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The sections of the update settings, as the store files of every release hold them.
const QString UpdateNotificationSection = u"AutomaticUpdate\\UpdateNotification"_qs;
// In the store file both sections stand below the program's SETUP key, as the test of the file
// itself shows.
const QString ProxySettingsSection = u"AutomaticUpdate\\ProxySettings"_qs;

// One recorded message; Kind is "error", "information" or "question", after the method that
// received it.
struct TMessage {
    QString Kind;
    QString Text;
};

// Takes the place of message boxes: it records what would be shown and answers questions without a
// user, so a test can compare the whole conversation afterwards.
class TRecordedMessages : public IUpdateMessages {
public:
    std::vector<TMessage> Shown;
    std::deque<bool> Answers; // for questions; "Yes" when empty
    void Error(const QString& text) override { Shown.push_back({u"error"_qs, text}); }
    void Information(const QString& text) override { Shown.push_back({u"information"_qs, text}); }
    bool Confirm(const QString& text) override
    {
        Shown.push_back({u"question"_qs, text});
        if (Answers.empty())
            return true;
        // Prepared answers are used up in the order they were queued; when they run out, Confirm()
        // falls back to true.
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Joins kind and text, such as "error: ...", so one comparison checks wording, kind, order and
    // number of messages.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TMessage& m : Shown)
            texts << m.Kind + u": "_qs + m.Text;
        return texts;
    }
};

const QString NoUpdate =
    u"information: No update available, you are currently using the most recent version of this software."_qs;
// The ending that the abort messages compared below have in common.
const QString Retry = u"\n\nPlease check your connection or retry at a later time."_qs;

// The site with its server process is shared by all tests of the suite, while the store, the
// session password, the messages and the download folder are new for each test. Tests must
// therefore leave the site as they found it.
class AutoUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_site = std::make_unique<TUpdateSite>();
        QString error;
        ASSERT_TRUE(s_site->MakeCertificates(error)) << error.toStdString();
        s_site->Publish(u"DORLIX5KZ"_qs, QByteArray(20000, 'p'), TUpdateInstaller::Updater);
        s_site->WriteInfo(u"2.2.0.9"_qs, {u"Faster reports."_qs});
        ASSERT_TRUE(s_site->Start(error)) << error.toStdString();
    }
    // Ends the server process here through the site's destructor instead of at program exit.
    static void TearDownTestSuite() { s_site.reset(); }

    // No data folder: the site has no file the program installs itself.
    TAutoUpdateConfig Config(const QString& password = TUpdateSite::Password) const
    {
        // The values are matched by position and nearly all are strings, so a swapped pair would
        // still compile. The order must follow the fields of TAutoUpdateConfig.
        return {u"SOFTWARE\\TORVELD\\DORLIX5K\\SETUP"_qs, u"Torveld Enervisor - Medium Voltage"_qs, TUpdateSite::User,
                password, s_site->InfoUrl(), UpdateStartKey, m_download.path() + u"/update"_qs, s_site->CaFile(),
                QString()};
    }
    // An update model over the store, past its first start unless asked.
    std::unique_ptr<TAutoUpdate> Make(const char* running = "2.2.0.8", bool firstStartDone = true,
                                      const QString& password = TUpdateSite::Password)
    {
        // Must be stored before initializeAU(); with this key present the model does not count as
        // being at its first start.
        if (firstStartDone)
            store.WriteString(UpdateNotificationSection, u"FirstTimeStartID"_qs, UpdateStartKey);
        auto update = std::make_unique<TAutoUpdate>(store, passwords, messages);
        update->SetRunningVersion(*TUpdateVersion::FromText(QString::fromLatin1(running)));
        // Only an EXPECT, since ASSERT cannot be used in a function that returns a value; the test
        // goes on with the model either way.
        EXPECT_TRUE(update->initializeAU(Config(password)));
        return update;
    }
    QString Stored(const QString& section, const char* name) const
    {
        return store.ReadString(section, QString::fromLatin1(name), u"<none>"_qs);
    }

    static inline std::unique_ptr<TUpdateSite> s_site;
    QTemporaryDir m_download;
    TSnapshotOptionsStore store{false};
    TSessionProxyPassword passwords;
    TRecordedMessages messages;
};

// One empty item, here the password, is enough to have the configuration refused. The same object
// can be configured again afterwards.
TEST_F(AutoUpdateTest, ConfigurationNeedsEveryItem)
{
    TAutoUpdate update(store, passwords, messages);
    TAutoUpdateConfig config = Config();
    config.Password.clear();
    EXPECT_FALSE(update.initializeAU(config));
    EXPECT_FALSE(update.CheckForUpdateAuto(true));
    update.CheckNow();
    // The three calls above leave exactly two messages in all.
    EXPECT_EQ(messages.Texts(), QStringList(2, u"error: Automatic Update Not Initialized!"_qs));
    EXPECT_TRUE(update.initializeAU(Config()));
    // The store is still empty here because this test does not go through Make().
    EXPECT_TRUE(update.FirstStart());
}

// Walks through the first start with the answer "no", then builds a second model over the same
// store to play the next program start.
TEST_F(AutoUpdateTest, FirstStartAnsweredNoIsStoredAndNeverAskedAgain)
{
    auto update = Make("2.2.0.8", false);
    ASSERT_TRUE(update->FirstStart());
    EXPECT_TRUE(update->FirstStartYes()); // the notification's default
    std::vector<int> pagesShown;
    // Plays the user: it answers "no" and closes the page. It runs inside CheckForUpdateAuto(), so
    // pagesShown is already filled when that call returns.
    update->SetShowDialog([&] {
        pagesShown.push_back(update->Page());
        update->FirstStartChoice(false);
        EXPECT_FALSE(update->StartupCheckBox());
        update->CloseFirstStart();
    });
    QSignalSpy finished(update.get(), &TAutoUpdate::StartupCheckFinished);
    // Notification now off: the start-up check contacts no server.
    EXPECT_FALSE(update->CheckForUpdateAuto(false));
    // Shown exactly once, and with the first-start page.
    EXPECT_EQ(pagesShown, std::vector<int>{TAutoUpdate::pgFirstStart});
    EXPECT_EQ(Stored(UpdateNotificationSection, "UpdateNotification"), u"0"_qs);
    EXPECT_EQ(Stored(UpdateNotificationSection, "FirstTimeStartID"), u"DORLIX5KZ_01"_qs);
    // No check is running, so none can finish later.
    EXPECT_TRUE(update->CheckNowEnabled());
    // The signal must not come even for a check that was never begun.
    EXPECT_EQ(finished.size(), 0);

    // The next start: no first-start page, notification still off.
    TAutoUpdate next(store, passwords, messages);
    // Nothing but the store links this model to the first one, so what it knows of the answer was
    // read from there.
    ASSERT_TRUE(next.initializeAU(Config()));
    EXPECT_FALSE(next.FirstStart());
    EXPECT_FALSE(next.AUU_CheckForUpdateFlag());
    next.ShowUpdateDialog();
    EXPECT_EQ(next.Page(), TAutoUpdate::pgCheck);
    EXPECT_TRUE(messages.Shown.empty());
}

TEST_F(AutoUpdateTest, StartupCheckFindsTheUpdateOnlyWhenNotificationIsOn)
{
    struct Case {
        const char* Running;
        bool Notification;
        bool Force;
        bool Checked;
        bool Available;
    };
    // The last case is the subtle one: with notification off, a forced check does contact the
    // site, yet reports no update to a running 2.2.0.8.
    for (const Case& c : {Case{"2.2.0.8", true, false, true, true}, Case{"2.2.0.9", true, false, true, false},
                          Case{"2.2.0.8", false, false, false, false}, Case{"2.2.0.8", false, true, true, false}}) {
        // Written before Make(), so the new model finds the setting when it is initialised; the
        // store is shared by all rounds of the loop.
        store.WriteBoolean(UpdateNotificationSection, u"UpdateNotification"_qs, c.Notification);
        auto update = Make(c.Running);
        QSignalSpy finished(update.get(), &TAutoUpdate::StartupCheckFinished);
        // The return value only says that a check was started; its result arrives later with the
        // signal.
        EXPECT_EQ(update->CheckForUpdateAuto(c.Force), c.Checked) << c.Running << c.Notification;
        if (c.Checked) {
            ASSERT_TRUE(finished.wait(30000));
            EXPECT_EQ(finished.first().at(0).toBool(), c.Available) << c.Running << c.Notification;
            EXPECT_EQ(update->UpdateAvailable(), c.Available);
            update->ShowUpdateDialog();
            // The dialog opens on the page that fits the result of the start-up check.
            EXPECT_EQ(update->Page(), c.Available ? TAutoUpdate::pgAvailable : TAutoUpdate::pgCheck);
            EXPECT_EQ(update->Caption(), u"Check for Update"_qs);
        }
    }
    EXPECT_TRUE(messages.Shown.empty()) << messages.Texts().join(u'|').toStdString();
}

// A check asked for by the user must answer even when there is nothing new, unlike the start-up
// check, which stays silent.
TEST_F(AutoUpdateTest, CheckNowWithoutAnUpdateSaysSo)
{
    auto update = Make("2.2.0.9");
    update->ShowUpdateDialog(u"Torveld"_qs);
    EXPECT_EQ(update->Caption(), u"Torveld - Check for Update"_qs);
    EXPECT_EQ(update->StatusLine(), u"Updates might be available for this software."_qs);
    // Without a proxy the client is given port 21, and no proxy is used.
    EXPECT_FALSE(update->ClientSettings().Proxy.Use);
    EXPECT_EQ(update->ClientSettings().Proxy.Port, 21);
    // Created before CheckNow(), so the signal cannot be missed.
    QSignalSpy finished(update.get(), &TAutoUpdate::CheckFinished);
    update->CheckNow();
    EXPECT_EQ(update->StatusLine(), u"Checking for updates..."_qs);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_EQ(messages.Texts(), QStringList{NoUpdate});
    EXPECT_EQ(update->Page(), TAutoUpdate::pgCheck);
    // The line returns from "Checking for updates..." to its first text, so the user can check
    // again.
    EXPECT_EQ(update->StatusLine(), u"Updates might be available for this software."_qs);
}

// The same refusal by the server is handled in two ways: the start-up check just reports no
// update, while the check the user asked for shows an error, aborts and asks for the dialog to
// close.
TEST_F(AutoUpdateTest, AWrongPasswordAbortsTheCheckNowButNotTheStartupCheck)
{
    // Only the client's password is wrong; the shared server still expects the site's own.
    auto update = Make("2.2.0.8", true, u"wrong"_qs);
    QSignalSpy startup(update.get(), &TAutoUpdate::StartupCheckFinished);
    ASSERT_TRUE(update->CheckForUpdateAuto(false));
    ASSERT_TRUE(startup.wait(30000));
    EXPECT_FALSE(startup.first().at(0).toBool());
    EXPECT_TRUE(messages.Shown.empty());

    update->ShowUpdateDialog();
    QSignalSpy closed(update.get(), &TAutoUpdate::CloseRequested);
    QSignalSpy finished(update.get(), &TAutoUpdate::CheckFinished);
    update->CheckNow();
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_EQ(messages.Shown.size(), 1u) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Shown[0].Kind, u"error"_qs);
    // Start and end are compared apart because the text between them is not fixed by this test.
    EXPECT_TRUE(messages.Shown[0].Text.startsWith(u"Update aborted : Access Error #1\n"_qs))
        << messages.Shown[0].Text.toStdString();
    EXPECT_TRUE(messages.Shown[0].Text.endsWith(Retry));
    EXPECT_TRUE(update->Aborted());
    EXPECT_EQ(closed.size(), 1);
}

// Codes 3 and 4 have no message and change nothing. Code 8 has one, so it aborts the update and
// asks for the dialog to close.
TEST_F(AutoUpdateTest, StatusCodesWithoutATextAreIgnoredOthersAbortOnce)
{
    auto update = Make();
    QSignalSpy closed(update.get(), &TAutoUpdate::CloseRequested);
    update->Status(3);
    update->Status(4);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_FALSE(update->Aborted());
    EXPECT_EQ(closed.size(), 0);
    update->Status(8);
    EXPECT_EQ(messages.Texts(), QStringList{u"error: Update aborted : CAB Error #8"_qs + Retry});
    EXPECT_TRUE(update->Aborted());
    EXPECT_EQ(closed.size(), 1);
    // Once aborted, later reports are not shown again.
    update->Status(19);
    // Still the one message of code 8; code 19 came after the abort.
    EXPECT_EQ(messages.Shown.size(), 1u);
}

// Follows one model through accepting, refusing and cancelling the proxy page. The steps build on
// each other: the 3128 accepted first is what the later refusal and cancel must leave in place.
TEST_F(AutoUpdateTest, ProxyPageKeepsItsValuesAndThePasswordOutOfTheStore)
{
    auto update = Make();
    update->ShowUpdateDialog();
    update->ProxySettings();
    EXPECT_EQ(update->Page(), TAutoUpdate::pgProxy);
    EXPECT_EQ(update->ProxyPort, u"8080"_qs); // the stored default
    update->ProxyUse = true;
    update->ProxyAddress = u"proxy.plant.example"_qs;
    update->ProxyPort = u"3128"_qs;
    update->ProxyUser = u"ops"_qs;
    update->ProxyPassword = u"s3cret"_qs;
    update->AcceptProxy();
    EXPECT_EQ(update->Page(), TAutoUpdate::pgCheck); // back where it was opened
    EXPECT_EQ(Stored(ProxySettingsSection, "USE"), u"1"_qs);
    EXPECT_EQ(Stored(ProxySettingsSection, "ADDR"), u"proxy.plant.example"_qs);
    EXPECT_EQ(Stored(ProxySettingsSection, "PORT"), u"3128"_qs);
    EXPECT_EQ(Stored(ProxySettingsSection, "UN"), u"ops"_qs);
    EXPECT_EQ(Stored(ProxySettingsSection, "PW"), u"<none>"_qs);
    EXPECT_EQ(passwords.Read(), u"s3cret"_qs);
    const TUpdateProxy& proxy = update->ClientSettings().Proxy;
    EXPECT_TRUE(proxy.Use);
    EXPECT_EQ(proxy.Address, u"proxy.plant.example"_qs);
    EXPECT_EQ(proxy.Port, 3128);
    EXPECT_EQ(proxy.User, u"ops"_qs);
    EXPECT_EQ(proxy.Password, u"s3cret"_qs);
    // Without a keychain the user is told once that it lasts this session.
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_TRUE(messages.Shown[0].Text.contains(u"kept for this session only"_qs));
    // Accepting again with the same password must not repeat the notice.
    update->ProxySettings();
    update->AcceptProxy();
    EXPECT_EQ(messages.Shown.size(), 1u);

    // A port that is not a whole number is refused and changes nothing.
    update->ProxySettings();
    update->ProxyPort = u"31x8"_qs;
    update->AcceptProxy();
    // The page stays open so that the user can correct the port.
    EXPECT_EQ(update->Page(), TAutoUpdate::pgProxy);
    EXPECT_EQ(messages.Shown.back().Text, u"'31x8' is not a valid integer value."_qs);
    EXPECT_EQ(Stored(ProxySettingsSection, "PORT"), u"3128"_qs);
    EXPECT_EQ(update->ClientSettings().Proxy.Port, 3128);
    // "&Cancel" drops what was typed.
    update->Cancel();
    EXPECT_EQ(update->Page(), TAutoUpdate::pgCheck);
    // The field is back at the last accepted port, not at "31x8" and not at the default 8080.
    EXPECT_EQ(update->ProxyPort, u"3128"_qs);

    // Opened on its own, the proxy page closes when left.
    QSignalSpy closed(update.get(), &TAutoUpdate::CloseRequested);
    // There is no page to return to here, so leaving asks for the dialog to close instead of
    // showing pgCheck.
    update->ShowProxySettingDialog();
    update->ProxyUse = false;
    update->AcceptProxy();
    EXPECT_EQ(closed.size(), 1);
    // With the proxy off the client gets 21 again, whatever port was accepted before.
    EXPECT_EQ(update->ClientSettings().Proxy.Port, 21);
}

// The update's settings in the store file itself: the sections and names
// every release has written, and the clear password of an older one emptied.
TEST_F(AutoUpdateTest, TheFileKeepsTheUpdateSettingsSectionsAndNames)
{
    // The store file is made in a temporary folder by pointing XDG_CONFIG_HOME there, so the
    // user's own settings are not touched.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Null when the variable was not set, which differs from set but empty; the restoring below
    // depends on that.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        // The inner block destroys the model and then the store before the file is read, so that
        // nothing is still waiting to be written.
        TRegOptionsStore file{std::chrono::milliseconds(200)};
        // Plays a file that holds the password in clear; accepting the proxy page must leave this
        // value empty.
        file.WriteString(ProxySettingsSection, u"PW"_qs, u"old-plain"_qs);
        TAutoUpdate update(file, passwords, messages);
        ASSERT_TRUE(update.initializeAU(Config()));
        ASSERT_TRUE(update.FirstStart());
        update.ShowProxySettingDialog();
        update.ProxyUse = true;
        update.ProxyAddress = u"proxy.plant.example"_qs;
        update.ProxyPort = u"3128"_qs;
        update.ProxyUser = u"ops"_qs;
        update.AcceptProxy();
        update.FirstStartChoice(false);
        update.CloseFirstStart();
    }
    // Read while the temporary folder still exists; the environment is put back before the
    // comparison, so a mismatch cannot leave it changed for later tests.
    const auto content = StoreTest::FileContent(config.filePath(u"DORLIX5KZ/registry.ini"_qs));
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
    const QString key = u"SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\"_qs;
    using TValues = std::map<QString, QString>;
    // The whole content is compared, so an extra section or value fails the test as well as a
    // missing one. Booleans and numbers are kept as quoted text, such as "1" and "3128".
    EXPECT_EQ(content, (std::map<QString, TValues>{
                           {key + ProxySettingsSection,
                            TValues{{u"USE"_qs, u"\"1\""_qs},
                                    {u"ADDR"_qs, u"\"proxy.plant.example\""_qs},
                                    {u"PORT"_qs, u"\"3128\""_qs},
                                    {u"UN"_qs, u"\"ops\""_qs},
                                    {u"PW"_qs, u"\"\""_qs}}},
                           {key + UpdateNotificationSection,
                            TValues{{u"UpdateNotification"_qs, u"\"0\""_qs},
                                    {u"FirstTimeStartID"_qs, u"\"DORLIX5KZ_01\""_qs}}}}));
}

// A password in clear in the store is used at once, but it moves to the password object only when
// the proxy page is accepted.
TEST_F(AutoUpdateTest, APlainStoredPasswordIsUsedThenMovedOut)
{
    store.WriteBoolean(ProxySettingsSection, u"USE"_qs, true);
    store.WriteString(ProxySettingsSection, u"ADDR"_qs, u"10.0.0.8"_qs);
    store.WriteString(ProxySettingsSection, u"PW"_qs, u"old-plain"_qs);
    auto update = Make();
    EXPECT_EQ(update->ProxyPassword, u"old-plain"_qs);
    EXPECT_EQ(update->ClientSettings().Proxy.Password, u"old-plain"_qs);
    // Reading the settings alone has moved nothing yet.
    EXPECT_EQ(passwords.Read(), std::nullopt);
    update->ShowProxySettingDialog();
    update->AcceptProxy();
    EXPECT_EQ(Stored(ProxySettingsSection, "PW"), QString());
    EXPECT_EQ(passwords.Read(), u"old-plain"_qs);
    // Read back from the password store from now on.
    TAutoUpdate next(store, passwords, messages);
    ASSERT_TRUE(next.initializeAU(Config()));
    // The store's value is empty by now, so this can only come from the password object.
    EXPECT_EQ(next.ProxyPassword, u"old-plain"_qs);
}

// Goes from the found update over the news page to the list of files and cancels there, before a
// second Next() would lead to the download page.
TEST_F(AutoUpdateTest, CancelOnTheFilesPageDownloadsNothing)
{
    auto update = Make();
    QSignalSpy finished(update.get(), &TAutoUpdate::CheckFinished);
    update->ShowUpdateDialog();
    update->CheckNow();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(update->Page(), TAutoUpdate::pgAvailable);
    EXPECT_EQ(update->StatusLine(), u"Update Available"_qs);
    update->UpdateNow();
    // On the news page the user can only go on; cancelling is possible again on the files page.
    EXPECT_FALSE(update->CancelEnabled());
    EXPECT_EQ(update->WhatsNew(), u"Faster reports."_qs);
    update->Next();
    ASSERT_EQ(update->Page(), TAutoUpdate::pgFiles);
    QSignalSpy closed(update.get(), &TAutoUpdate::CloseRequested);
    update->Cancel();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(update->Aborted());
    // The abort is recorded as the user's own cancel, which is why no error message is expected at
    // the end.
    EXPECT_EQ(update->UpdateStatus(), TAutoUpdate::usCancel);
    // The cancelled download ends on the event loop and takes its folder along.
    ASSERT_TRUE(QTest::qWaitFor([&] { return update->CheckNowEnabled(); }, 30000));
    EXPECT_FALSE(QDir(m_download.path() + u"/update"_qs).exists());
    EXPECT_TRUE(messages.Shown.empty());
}

// The first tick comes from the real timer, the later ones from direct calls. No event loop runs
// after the wait, so the timer cannot slip a tick in between.
TEST_F(AutoUpdateTest, NoticeBlinksUntilClicked)
{
    // A short interval keeps the wait for the first tick short.
    TUpdateNotice notice(nullptr, std::chrono::milliseconds(10));
    EXPECT_FALSE(notice.Visible());
    notice.Start();
    EXPECT_TRUE(notice.Visible());
    EXPECT_EQ(notice.Text(), u"Update Available"_qs);
    EXPECT_FALSE(notice.ArrowVisible());
    QSignalSpy changed(&notice, &TUpdateNotice::Changed);
    ASSERT_TRUE(changed.wait(2000)); // the timer's first tick
    EXPECT_EQ(notice.Text(), u"Click here to update"_qs);
    EXPECT_TRUE(notice.ArrowVisible());
    notice.Tick();
    EXPECT_EQ(notice.Text(), u"Update Available"_qs);
    // This third tick leaves the notice at "Click here to update" with its arrow, so Stop() has
    // something to put back: the first text and no arrow.
    notice.Tick();
    notice.Stop();
    EXPECT_FALSE(notice.Blinking());
    EXPECT_FALSE(notice.ArrowVisible());
    EXPECT_EQ(notice.Text(), u"Update Available"_qs);
}

} // namespace

namespace {

// Runs a complete download and then lets the hand-over to the updater fail. The program must not
// be asked to end, because no updater is there to take over.
TEST_F(AutoUpdateTest, AnUpdaterThatDoesNotStartAbortsWithASpawningError)
{
    auto update = Make();
    int handOvers = 0;
    // Returning false stands for an updater that could not be started; the counter shows that it
    // is tried just once.
    update->SetHandOver([&](const TUpdateHandOver& h) {
        ++handOvers;
        EXPECT_EQ(h.UpdaterFiles, QStringList{u"DORLIX5KZ"_qs});
        return false;
    });
    QSignalSpy finished(update.get(), &TAutoUpdate::CheckFinished);
    QSignalSpy ending(update.get(), &TAutoUpdate::ProgramEndRequested);
    update->ShowUpdateDialog();
    update->CheckNow();
    ASSERT_TRUE(finished.wait(30000));
    update->UpdateNow();
    // From the news page the first Next() leads to the files, the second starts the download.
    update->Next();
    update->Next();
    ASSERT_EQ(update->Page(), TAutoUpdate::pgDownload);
    // The page changes by itself when the download is complete; qWaitFor() runs the event loop
    // that the download needs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return update->Page() == TAutoUpdate::pgRestart; }, 30000));
    EXPECT_EQ(update->ActiveFile(), u"Downloading DORLIX5KZ"_qs);
    // 20000 is the size of the published file alone; the 64 bytes of its signature are not
    // counted.
    EXPECT_EQ(update->ProgressPosition(), 20000);
    EXPECT_EQ(update->ProgressMaximum(), 20000);
    update->RestartNow();
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(ending.size(), 0);
    EXPECT_EQ(messages.Texts(),
              QStringList{u"error: Update aborted : Spawning Error #9\nThe updater could not be started."_qs + Retry});
}

} // namespace
