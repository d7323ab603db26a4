// The update dialog as the user meets it in the main window: the notice after
// the start-up check, the first-start page, the whole update clicked through
// to the hand-over, the proxy page and an aborted download, against a real
// HTTPS update site. With UPDATE_SHOTS set to a folder every page is saved
// there as a PNG to look at.
#include "ProgramWindow.h"
#include "UpdateAvailableDialog.h"
#include "UpdateTestServer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The sections of the update settings, as the store files of every release hold them.
const QString UpdateNotificationSection = u"AutomaticUpdate\\UpdateNotification"_qs;
const QString ProxySettingsSection = u"AutomaticUpdate\\ProxySettings"_qs;
const QString UpdateServerSection = u"AutomaticUpdate\\Server"_qs;

// With UPDATE_SHOTS unset or empty nothing is drawn or written, so the tests run the same without
// it. The result of the save is not looked at, so no check depends on a picture being written.
void Shoot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("UPDATE_SHOTS");
    if (!folder.isEmpty())
        widget.grab().save(folder + u'/' + name + u".png"_qs);
}

// The tests tell the pages apart by the object name of the stack's current widget, e.g. "tsCheck".
// The dialog must hold a QStackedWidget named pgcUpdate, as the pointer is used unchecked.
QString CurrentPage(QDialog& d)
{
    return d.findChild<QStackedWidget*>(u"pgcUpdate"_qs)->currentWidget()->objectName();
}

// Finds a control at any depth by type and object name; one with the right name but another type
// counts as missing. qFatal ends the whole test program, so callers can use the reference without
// a check.
template <typename T = QWidget> T& Get(QWidget& in, const char* name)
{
    T* found = in.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return *found;
}

// The program's window over a store that holds the update site's address;
// the hand-overs it asks for are recorded.
struct TUpdateWindow {
    // Both vectors stand before the window because the hand-over callback writes to them: they are
    // built before it and, as members go in reverse order, destroyed after it.
    std::vector<TUpdateHandOver> handOvers;
    // Gets one entry for each hand-over, in step with handOvers.
    std::vector<bool> busyShown;
    TProgramWindow window;

    // firstStartDone false leaves FirstTimeStartID unwritten, which brings up the first-start page
    // at FirstDisplay. The notification setting is written either way.
    TUpdateWindow(const TUpdateSite& site, bool firstStartDone, bool notification)
        : window([&](TSnapshotOptionsStore& store, TFanFormParts& parts) {
              store.WriteString(UpdateServerSection, u"URL"_qs, site.InfoUrl());
              store.WriteString(UpdateServerSection, u"UN"_qs, TUpdateSite::User);
              store.WriteString(UpdateServerSection, u"PW"_qs, TUpdateSite::Password);
              // The site's certificates are made for this test run, so the client needs their CA
              // file to accept the HTTPS connection.
              store.WriteString(UpdateServerSection, u"CAFILE"_qs, site.CaFile());
              if (firstStartDone)
                  store.WriteString(UpdateNotificationSection, u"FirstTimeStartID"_qs, UpdateStartKey);
              store.WriteBoolean(UpdateNotificationSection, u"UpdateNotification"_qs, notification);
              // The callback keeps this object's address, so a TUpdateWindow must stay where it
              // was built. The form is looked up when the hand-over comes, not while the window is
              // still being constructed.
              parts.UpdateHandOver = [this](const TUpdateHandOver& h) {
                  handOvers.push_back(h);
                  // The program says it is busy while the updater starts.
                  const auto* busy = window.form->findChild<QWidget*>(u"WXMsg"_qs);
                  // A missing or hidden busy panel, or one with another text, is recorded as false
                  // and shows up later when the test compares busyShown.
                  busyShown.push_back(busy && busy->isVisible()
                                      && busy->findChild<QLabel*>(u"lblMessage"_qs)->text() == u"Please wait..."_qs);
                  // No updater is started here: the hand-over is recorded and reported as
                  // successful.
                  return true;
              };
          }, false)
    {
    }
    TFanForm& Form() { return *window.form; }
    TQtSessionDialogs& Dialogs() { return window.dialogs; }
    QString DownloadFolder() const { return window.temp.path() + u"/update"_qs; }
    QString DataFolder() const { return window.temp.path(); }
    QString Stored(const QString& section, const char* name) const
    {
        return window.store.ReadString(section, QString::fromLatin1(name), u"<none>"_qs);
    }
};

} // namespace

// The tests share one update site, but each builds its own TUpdateWindow with its own store and
// folders, so no settings or downloaded files carry over from one test to the next.
class TestUpdateDialog : public QObject {
    Q_OBJECT
    std::unique_ptr<TUpdateSite> m_site;
    // 614,400 bytes, the largest of the published files; the download test expects this number as
    // the highest maximum of the progress bar.
    QByteArray m_program = QByteArray(600 * 1024, 'x');

private slots:
    // Qt Test runs this once before the tests and runs none of them when it fails. The
    // certificates must be made and the files published before the site starts.
    void initTestCase()
    {
        m_site = std::make_unique<TUpdateSite>();
        QString error;
        QVERIFY2(m_site->MakeCertificates(error), qPrintable(error));
        // The last argument decides who installs a file: Updater files stay in the download folder
        // for the hand-over, while the Client file is put into the data folder by the program
        // itself. The order of publishing is also the order of the rows in the dialog's file list.
        m_site->Publish(u"DORLIX5KZ"_qs, m_program, TUpdateInstaller::Updater);
        m_site->Publish(u"DORLIX5KZ.dat"_qs, QByteArray(5000, 'd'), TUpdateInstaller::Updater);
        m_site->Publish(u"Drive catalog.pdf"_qs, QByteArray(70000, 'c'), TUpdateInstaller::Client);
        // The two notes come back as two lines on the what's-new page; the application name and
        // the parameter come back in the hand-over.
        m_site->WriteInfo(u"9.0"_qs, {u"The catalog has the 4160 V range."_qs, u"Faster reports."_qs}, u"DORLIX5KZ"_qs,
                          u"--updated"_qs);
        QVERIFY2(m_site->Start(error), qPrintable(error));
    }
    void cleanupTestCase() { m_site.reset(); }

    void firstStartChoiceIsStored()
    {
        TUpdateWindow w(*m_site, false, true);
        bool shown = false;
        // Set up before FirstDisplay, because that call opens the dialog and returns after it has
        // closed. The flag is checked afterwards, since a dialog that did not come would otherwise
        // skip all the checks in the lambda unnoticed.
        WhenModal([&](QDialog& d) {
            shown = true;
            QCOMPARE(CurrentPage(d), u"tsFirstStart"_qs);
            QCOMPARE(d.windowTitle(), u"Automatic Update"_qs);
            QVERIFY(Get<QAbstractButton>(d, "rbYes").isChecked());
            Shoot(d, u"page0-first-start"_qs);
            // The answer on this page and the start-up check box are one setting: choosing No must
            // clear the box at once, before the dialog is closed.
            Get<QAbstractButton>(d, "rbNo").click();
            QVERIFY(!Get<QCheckBox>(d, "cbStartupCheck").isChecked());
            Get<QAbstractButton>(d, "btnClose").click();
        });
        w.Form().FirstDisplay({});
        QVERIFY(shown);
        // The constructor stored true, so "0" can only come from the user's answer.
        QCOMPARE(w.Stored(UpdateNotificationSection, "UpdateNotification"), u"0"_qs);
        // The key is spelled out here: a comparison with UpdateStartKey would still pass if that
        // constant changed.
        QCOMPARE(w.Stored(UpdateNotificationSection, "FirstTimeStartID"), u"DORLIX5KZ_01"_qs);
        // Notification off: no check runs, so no notice can come.
        QVERIFY(w.Form().AutoUpdate().CheckNowEnabled());
        QVERIFY(!w.Form().UpdateNotice().Visible());
        QVERIFY(!Get(w.Form(), "AutoUpdate_Label").isVisible());
    }

    void updateClickedThroughToTheHandOver()
    {
        TUpdateWindow w(*m_site, true, true);
        w.Form().FirstDisplay({});
        auto& notice = Get<QLabel>(w.Form(), "AutoUpdate_Label");
        // The start-up check goes over the network and ends after FirstDisplay has returned, so
        // the notice is waited for with the event loop running.
        QTRY_VERIFY_WITH_TIMEOUT(notice.isVisible(), 30000);
        QCOMPARE(notice.text(), u"Update Available"_qs);
        QCOMPARE(notice.toolTip(), u"Click here to update software"_qs);
        // The label changes between texts while it blinks, so the first text is compared as soon
        // as the label shows and the second is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(notice.text(), u"Click here to update"_qs, 3000);
        QVERIFY(Get(w.Form(), "imgUpdateArrow").isVisible());
        Shoot(w.Form(), u"main-window-notice"_qs);

        bool done = false;
        // Goes through the pages in order: available, what's new, files, download, restart. The
        // flag is set last because a failed check returns from the lambda alone, not from the
        // test.
        WhenModal([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), u"Check for Update"_qs);
            QCOMPARE(CurrentPage(d), u"tsAvailable"_qs);
            Shoot(d, u"page2-available"_qs);
            Get<QAbstractButton>(d, "btnUpdateNow").click();
            QCOMPARE(CurrentPage(d), u"tsWhatsNew"_qs);
            QCOMPARE(Get<QPlainTextEdit>(d, "memWhatsNew").toPlainText(),
                     u"The catalog has the 4160 V range.\nFaster reports."_qs);
            Shoot(d, u"page3-whats-new"_qs);
            Get<QAbstractButton>(d, "btnNext3").click();
            QCOMPARE(CurrentPage(d), u"tsFiles"_qs);
            auto& list = Get<QListWidget>(d, "clbFiles");
            QCOMPARE(list.count(), 3);
            QCOMPARE(Get<QLabel>(d, "lblFileCount").text(), u"3 of 3 files selected"_qs);
            // Leaves the program and the catalog selected, so the count drops from 3 to 2 and this
            // file must be missing from the hand-over and the download folder.
            list.item(1)->setCheckState(Qt::Unchecked); // "DORLIX5KZ.dat" stays as it is
            QCOMPARE(Get<QLabel>(d, "lblFileCount").text(), u"2 of 3 files selected"_qs);
            QVERIFY(Get<QAbstractButton>(d, "btnNext5").isEnabled());
            Shoot(d, u"page5-files"_qs);
            Get<QAbstractButton>(d, "btnNext5").click();
            QCOMPARE(CurrentPage(d), u"tsDownload"_qs);
            auto& progress = Get<QProgressBar>(d, "pbFile");
            int largestMaximum = 0;
            bool shot = false;
            // The condition is evaluated again at each poll, so it also samples the bar while the
            // download runs: it keeps the highest maximum seen and takes one picture at the first
            // progress.
            QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                         largestMaximum = std::max(largestMaximum, progress.maximum());
                                         if (!shot && progress.value() > 0) {
                                             shot = true;
                                             Shoot(d, u"page6-download"_qs);
                                         }
                                         return CurrentPage(d) == u"tsRestart"_qs;
                                     }()),
                                     30000);
            // The bar counts the bytes of a single file: 614,400 for the program, not 684,400 for
            // the program and the catalog together.
            QCOMPARE(largestMaximum, int(m_program.size()));
            QCOMPARE(Get<QLabel>(d, "lblNumberOfFiles").text(), u"2"_qs);
            QVERIFY(Get<QLabel>(d, "lblActiveFile").text().startsWith(u"Downloading "_qs));
            Shoot(d, u"page7-restart"_qs);
            Get<QAbstractButton>(d, "btnRestartNow").click();
            done = true;
        });
        // The click opens the modal dialog and returns once it has closed, so the results can be
        // checked right after it.
        QTest::mouseClick(&notice, Qt::LeftButton);
        QVERIFY(done);
        QVERIFY(!w.Form().UpdateNotice().Blinking());
        QCOMPARE(w.handOvers.size(), std::size_t(1));
        const TUpdateHandOver& h = w.handOvers.front();
        QCOMPARE(h.DownloadFolder, w.DownloadFolder());
        // The .dat file was unchecked and the catalog is a Client file, which leaves one name.
        QCOMPARE(h.UpdaterFiles, QStringList{u"DORLIX5KZ"_qs});
        QCOMPARE(h.Application, u"DORLIX5KZ"_qs);
        QCOMPARE(h.Parameter, u"--updated"_qs);
        QCOMPARE(w.busyShown, std::vector<bool>{true});
        // The manual is the program's own to install: it is in the data
        // folder, and only the updater's files are left for the hand-over.
        QCOMPARE(QDir(w.DownloadFolder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{u"DORLIX5KZ"_qs, u"DORLIX5KZ.sig"_qs}));
        QFile manual(w.DataFolder() + u"/Drive catalog.pdf"_qs);
        QVERIFY(manual.open(QIODevice::ReadOnly));
        QCOMPARE(manual.readAll(), QByteArray(70000, 'c'));
        // The updater waits for this program: the window closes.
        QTRY_VERIFY(!w.Form().isVisible());
        QVERIFY(w.Dialogs().Shown().empty());
    }

    void proxyPageThenAnAbortedDownload()
    {
        // With the notification off no start-up check has found an update, so the dialog opens on
        // the check page instead of the available page.
        TUpdateWindow w(*m_site, true, false);
        w.Form().FirstDisplay({});
        bool done = false;
        WhenModal([&](QDialog& d) {
            QCOMPARE(CurrentPage(d), u"tsCheck"_qs);
            QVERIFY(!Get<QCheckBox>(d, "cbStartupCheck").isChecked());
            Shoot(d, u"page1-check"_qs);
            Get<QAbstractButton>(d, "btnProxy1").click();
            QCOMPARE(CurrentPage(d), u"tsProxy"_qs);
            QCOMPARE(Get<QLineEdit>(d, "edProxyPort").text(), u"8080"_qs);
            QCOMPARE(Get<QLineEdit>(d, "edProxyPassword").echoMode(), QLineEdit::Password);
            // Five digits are enough for the highest port, 65535.
            QCOMPARE(Get<QLineEdit>(d, "edProxyPort").maxLength(), 5);
            QTest::keyClicks(&Get<QLineEdit>(d, "edProxyAddress"), u"proxy.plant.example"_qs);
            // Typed keys are added to the text already there; with 8080 left in place the
            // five-character limit would cut off most of the new port.
            Get<QLineEdit>(d, "edProxyPort").clear();
            QTest::keyClicks(&Get<QLineEdit>(d, "edProxyPort"), u"3128"_qs);
            QTest::keyClicks(&Get<QLineEdit>(d, "edProxyUser"), u"ops"_qs);
            QTest::keyClicks(&Get<QLineEdit>(d, "edProxyPassword"), u"s3cret"_qs);
            Shoot(d, u"page8-proxy"_qs);
            // Not used: the site is reached directly. Without a keychain the
            // password lasts this session, which the user is told.
            w.Dialogs().QueueAnswers({TSessionButton::Ok});
            // The queued Ok is used up during this click, so the Yes queued further down goes to
            // the abort question.
            Get<QAbstractButton>(d, "btnAccept").click();
            QCOMPARE(CurrentPage(d), u"tsCheck"_qs);
            Get<QAbstractButton>(d, "btnCheckNow").click();
            QTRY_COMPARE_WITH_TIMEOUT(CurrentPage(d), u"tsAvailable"_qs, 30000);
            Get<QAbstractButton>(d, "btnUpdateNow").click();
            Get<QAbstractButton>(d, "btnNext3").click();
            auto& list = Get<QListWidget>(d, "clbFiles");
            for (int i = 0; i < list.count(); ++i)
                list.item(i)->setCheckState(Qt::Unchecked);
            // An update needs at least one file: with every row unchecked the button is disabled,
            // and checking one row makes it usable again.
            QVERIFY(!Get<QAbstractButton>(d, "btnNext5").isEnabled());
            list.item(0)->setCheckState(Qt::Checked);
            Get<QAbstractButton>(d, "btnNext5").click();
            QCOMPARE(CurrentPage(d), u"tsDownload"_qs);
            // The question is asked and answered inside the click on Abort, so the answer has to
            // be queued first.
            w.Dialogs().QueueAnswers({TSessionButton::Yes});
            Get<QAbstractButton>(d, "btnAbort").click();
            QVERIFY(!d.isVisible());
            done = true;
        });
        QTest::mouseClick(&Get<QAbstractButton>(w.Form(), "rbnCheckForUpdate"), Qt::LeftButton);
        QVERIFY(done);
        QCOMPARE(w.Stored(ProxySettingsSection, "ADDR"), u"proxy.plant.example"_qs);
        QCOMPARE(w.Stored(ProxySettingsSection, "PORT"), u"3128"_qs);
        QCOMPARE(w.Stored(ProxySettingsSection, "UN"), u"ops"_qs);
        // Address, port and user name are stored, but the password must not reach the settings,
        // not even as an empty value.
        QCOMPARE(w.Stored(ProxySettingsSection, "PW"), u"<none>"_qs);
        // The question, and the one notice that the password lasts this session.
        QCOMPARE(w.Dialogs().Shown().size(), std::size_t(2));
        QVERIFY(w.Dialogs().Shown()[0].Text.contains(u"kept for this session only"_qs));
        QCOMPARE(w.Dialogs().Shown()[1],
                 (TShownBox{u"Abort update process?"_qs, TSessionMessageKind::Confirmation,
                            {TSessionButton::Yes, TSessionButton::Cancel}}));
        QVERIFY(w.handOvers.empty());
        // Waited for, as the files of the aborted download may be removed after the dialog has
        // closed.
        QTRY_VERIFY(QDir(w.DownloadFolder()).entryList(QDir::Files).isEmpty());
    }

    // A file the program cannot install stops the update before anything is
    // fetched: the message names it, and nothing is handed over.
    void aFileThatCannotBeInstalledAbortsTheUpdate()
    {
        TUpdateWindow w(*m_site, true, false);
        w.Form().FirstDisplay({});
        // A folder with the catalog's name stands where the file has to go, so it cannot be
        // installed. It is made after the window because the data folder is the window's own
        // temporary folder.
        QVERIFY(QDir(w.DataFolder()).mkdir(u"Drive catalog.pdf"_qs));
        // The error box comes while the update dialog waits: it is looked at
        // and closed as soon as it shows.
        QString boxText;
        // No answer is queued for this error, so it comes up as a real QMessageBox and blocks
        // until closed. The timer still fires in the box's own event loop and can close it from
        // there.
        QTimer boxWatch;
        boxWatch.setInterval(20);
        QObject::connect(&boxWatch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // While the update dialog is the active modal widget the cast gives null, and the next
            // tick tries again.
            if (!box || !box->isVisible())
                return;
            // Stopped before the box is closed, so a later tick cannot overwrite the text.
            boxWatch.stop();
            boxText = box->text();
            Shoot(*box, u"install-refused"_qs);
            box->accept();
        });
        bool done = false;
        WhenModal([&](QDialog& d) {
            Get<QAbstractButton>(d, "btnCheckNow").click();
            QTRY_COMPARE_WITH_TIMEOUT(CurrentPage(d), u"tsAvailable"_qs, 30000);
            Get<QAbstractButton>(d, "btnUpdateNow").click();
            Get<QAbstractButton>(d, "btnNext3").click();
            boxWatch.start();
            Get<QAbstractButton>(d, "btnNext5").click();
            QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 30000);
            done = true;
        });
        QTest::mouseClick(&Get<QAbstractButton>(w.Form(), "rbnCheckForUpdate"), Qt::LeftButton);
        QVERIFY(done);
        const QString text = u"Update aborted : File Replace Error #19\nDrive catalog.pdf: "_qs + w.DataFolder()
                             + u"/Drive catalog.pdf is a folder\n\nPlease check your connection or retry at a later time."_qs;
        QCOMPARE(boxText, text);
        QCOMPARE(w.Dialogs().Shown().size(), std::size_t(1));
        QCOMPARE(w.Dialogs().Shown()[0], (TShownBox{text, TSessionMessageKind::Error, {TSessionButton::Ok}}));
        QVERIFY(w.handOvers.empty());
        QVERIFY(QDir(w.DownloadFolder()).entryList(QDir::Files).isEmpty());
        // The refused update must leave the user's folder as it was.
        QVERIFY(QFileInfo(w.DataFolder() + u"/Drive catalog.pdf"_qs).isDir());
    }

    // The backstage's "Check for Update" closes it and the documentation
    // panel; the window's close command (Escape) cancels the dialog.
    void backstageCheckClosesTheDocumentation()
    {
        TUpdateWindow w(*m_site, true, false);
        w.Form().FirstDisplay({});
        w.Form().Session().Views().ShowDocumentation();
        // The documentation was opened through the session, so the form has to be brought up to
        // date before the backstage is shown over it.
        w.Form().RefreshFromSession();
        w.Form().ShowBackstage(true);
        QVERIFY(w.Form().BackstageVisible());
        bool done = false;
        WhenModal([&](QDialog& d) {
            QCOMPARE(CurrentPage(d), u"tsCheck"_qs);
            QVERIFY(!w.Form().BackstageVisible());
            QVERIFY(!w.Form().Session().Views().DocumentationVisible());
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            done = true;
        });
        Get<QAbstractButton>(w.Form(), "btnCheckForUpdate").click();
        QVERIFY(done);
        // Cast because QCOMPARE wants both sides to have the same type.
        QCOMPARE(w.Form().AutoUpdate().UpdateStatus(), int(TAutoUpdate::usCancel));
        QVERIFY(w.Dialogs().Shown().empty());
    }

    void setupProxyLinkOpensTheProxyPage()
    {
        TUpdateWindow w(*m_site, true, true);
        w.Form().FirstDisplay({});
        bool done = false;
        WhenModal([&](QDialog& setup) {
            auto& box = Get<QCheckBox>(setup, "L50");
            QVERIFY(box.isChecked());
            box.setChecked(false);
            // Set up inside the first callback, because the link opens the update dialog on top of
            // the setup dialog that is still open.
            WhenModal([&](QDialog& d) {
                QCOMPARE(CurrentPage(d), u"tsProxy"_qs);
                // The setup's box was handed over.
                QVERIFY(!Get<QCheckBox>(d, "cbStartupCheckProxy").isChecked());
                // The store held true and the setup's box was cleared without being saved, so the
                // unchecked box above shows that the setup's current state was passed on. This
                // click turns it on again.
                Get<QAbstractButton>(d, "cbStartupCheckProxy").click();
                Get<QAbstractButton>(d, "btnAccept").click();
                // Opened straight on the proxy page, the dialog closes on Accept; reached from the
                // check page, it goes back there.
                QVERIFY(!d.isVisible());
            });
            // The signal is emitted directly, which spares finding the link's place in the label.
            // The call returns after the proxy page has closed.
            emit Get<QLabel>(setup, "Url").linkActivated(u"proxy"_qs);
            // And shown again afterwards.
            QVERIFY(box.isChecked());
            Get<QAbstractButton>(setup, "OK").click();
            done = true;
        });
        w.window.Session().SetupCommands().ProgramSetup();
        QVERIFY(done);
        // Off in the setup, on again on the proxy page, then OK: the last choice is the one
        // stored, and the running program's flag agrees.
        QCOMPARE(w.Stored(UpdateNotificationSection, "UpdateNotification"), u"1"_qs);
        QVERIFY(w.Form().AutoUpdate().AUU_CheckForUpdateFlag());
    }
};

// Supplies main with a QApplication. The class with Q_OBJECT is defined in a .cpp file, so its moc
// output has to be included after it.
QTEST_MAIN(TestUpdateDialog)
#include "test_UpdateDialog.moc"
