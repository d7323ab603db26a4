// The report actions of Step 5 without a screen: the checks before any
// action, the file names, the export with its save dialog, overwrite
// question and RTF mark, the e-mail through a stand-in mail program on PATH
// that records its arguments, preview and print with their wait labels, and
// what the user is told when something fails.
#include "MailClient.h"
#include "ProgramModel.h"
#include "ReportActions.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The save dialog answered from a queue (nothing: cancelled); every request is kept.
class TSaveDialogs : public IFileDialogs {
public:
    std::vector<TFileDialogRequest> Requests;
    std::deque<QString> Answers;
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const TFileDialogRequest& r) override
    {
        Requests.push_back(r);
        if (Answers.empty())
            return std::nullopt;
        QString a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

class TScriptedAppSelect : public IAppSelectDialog {
public:
    std::function<void(TAppSelectModel&)> Script;
    void Execute(TAppSelectModel& model) override
    {
        if (Script)
            Script(model);
    }
};

// The window's side of the actions: what it was asked to show, in order.
class TRecordingWindow : public IReportViewer, public IReportProgress {
public:
    QStringList Events;
    int Previewed = 0, Printed = 0;
    std::size_t PagesShown = 0;
    bool PreviewWorks = true;
    TPrintOutcome PrintAnswer = TPrintOutcome::Printed;
    QStringList Opened;
    // Answers of Progress: false cancels once the caption's work has begun.
    QString CancelCaption;
    std::function<void()> DuringProgress;

    bool Preview(const TReportDocument& r) override
    {
        ++Previewed;
        PagesShown = r.Pages.size();
        Events << "preview";
        return PreviewWorks;
    }
    TPrintOutcome Print(const TReportDocument& r) override
    {
        ++Printed;
        PagesShown = r.Pages.size();
        Events << "print";
        return PrintAnswer;
    }
    void OpenFile(const QString& path) override { Opened << path; }
    void ShowWaitLabel(TWaitLabel label, bool visible) override
    {
        Events << QStringLiteral("wait%1 %2").arg(static_cast<int>(label)).arg(visible ? "on" : "off");
    }
    bool Progress(const QString& caption, int, int) override
    {
        if (DuringProgress)
            DuringProgress();
        return caption != CancelCaption;
    }
    void ProgressDone() override {}
};

QByteArray Head(const QString& file, int bytes = 5)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

class ReportActionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TSaveDialogs files;
    TScriptedAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;
    TRecordingWindow window;
    std::unique_ptr<TReportActions> actions;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("tmp"));
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect});
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
        actions = std::make_unique<TReportActions>(Parts(MailHandOverWait));
        dialogs.Shown.clear();
    }

    TReportActionParts Parts(std::chrono::milliseconds mailWait)
    {
        return TReportActionParts{model->Session(), model->Report(), dialogs, files, window, window, QLocale::c(),
                                  QStringLiteral("xdg-email"), mailWait, [this](int result) { mailed = result; },
                                  Tmp()};
    }
    // The e-mail's hand-over runs on the event loop; its result, once told.
    std::optional<int> mailed;
    std::optional<int> WaitForMail(int ms = 15000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!mailed && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return std::exchange(mailed, std::nullopt);
    }

    QString Tmp() const { return dir.filePath("tmp"); }
    // An example project opened under another name, as a user saved it.
    void OpenExampleAs(const QString& example, const QString& name)
    {
        const QString to = dir.filePath(name);
        ASSERT_TRUE(QFile::copy(Examples + example, to));
        ASSERT_TRUE(model->Session().LifeCycle().OpenProjectFile(to, false));
        model->Session().Steps().SelectPage(Step5);
        dialogs.Shown.clear();
    }
    void Export(int format, const QString& answer)
    {
        actions->SetExportSelection(format);
        files.Answers.push_back(answer);
        actions->RunReportAction(TReportAction::Export);
    }
};

// ---------------------------------------------------------------------------

TEST(ReportNames, ProjectNameAndMailResultNames)
{
    EXPECT_EQ(ReportProjectName(""), "Enervisor Project");
    EXPECT_EQ(ReportProjectName("/work/Plant A.DRLX5KProj"), "Plant A");
    EXPECT_EQ(ReportProjectName("/work/north.v2.DRLX5KProj"), "north.v2");

    const std::pair<int, const char*> names[] = {
        {0, "SUCCESS"}, {1, "USER_ABORT"}, {2, "EMAIL FAILURE"}, {6, "ACCESS DENIED"}, {7, "UNKNOWN"},
        {11, "ATTACHMENT NOT FOUND"}, {15, "NO MESSAGES / BAD RECIPIENT"}, {16, "NO MESSAGES / BAD RECIPIENT"},
        {21, "AMBIGUOUS RECIPIENT"}, {26, "NO SUPPORTED"}, {27, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(MapiErrorName(code), name) << code;
    EXPECT_EQ(MailErrorText(21), "Error detected while sending mail [AMBIGUOUS RECIPIENT]");
    EXPECT_EQ(ReportErrorText(TReportAction::EMail), "An error has occurred while e-mailing.");
    EXPECT_EQ(ReportErrorText(TReportAction::Preview), "An error has occurred during print preview.");
}

TEST(MailArguments, EveryTextIsAnOptionsValue)
{
    TMailMessage m;
    m.Subject = "Enervisor Report";
    m.AttachmentPath = "/tmp/-r.pdf";
    m.RecipientName = m.RecipientAddress = "-x@y";
    EXPECT_EQ(MailProgramArguments(m),
              QStringList({"--utf8", "--subject", "Enervisor Report", "--attach", "/tmp/-r.pdf", "--to", "-x@y"}));
    m.RecipientName = "Dana Reyes";
    m.RecipientAddress = "dana@example.com";
    EXPECT_EQ(MailProgramArguments(m).mid(5), QStringList({"--to", "Dana Reyes <dana@example.com>"}));
    EXPECT_EQ(MailProgramArguments(TMailMessage{}), QStringList{"--utf8"});
}

// Nothing is prepared without an active project with systems.
TEST_F(ReportActionsTest, ActionsNeedAnActiveProjectWithSystems)
{
    for (TReportAction action : {TReportAction::EMail, TReportAction::Export, TReportAction::Print, TReportAction::Preview}) {
        actions->RunReportAction(action);
        ASSERT_EQ(dialogs.Shown.size(), 1u) << static_cast<int>(action);
        EXPECT_EQ(dialogs.Shown[0].Text, NoActiveReportProjectText);
        dialogs.Shown.clear();
    }
    appSelect.Script = [](TAppSelectModel& m) {
        m.MultiSystemPictureClick();
        m.Start2Click();
    };
    ASSERT_TRUE(model->Session().LifeCycle().NewProject());
    ASSERT_EQ(model->Session().ProjectStatus().SystemCount(), 0);
    dialogs.Shown.clear();
    for (TReportAction action : {TReportAction::EMail, TReportAction::Export, TReportAction::Print, TReportAction::Preview}) {
        actions->RunReportAction(action);
        ASSERT_EQ(dialogs.Shown.size(), 1u) << static_cast<int>(action);
        EXPECT_EQ(dialogs.Shown[0].Text, NoReportSystemsText);
        dialogs.Shown.clear();
    }
    EXPECT_TRUE(window.Events.isEmpty());
    EXPECT_TRUE(files.Requests.empty());
}

TEST_F(ReportActionsTest, PreviewAndPrintShowTheirWaitLabelWhilePreparing)
{
    OpenExampleAs("plant.DRLX5KProj", "plant.DRLX5KProj");
    actions->RunReportAction(TReportAction::Preview);
    actions->RunReportAction(TReportAction::Print);
    EXPECT_EQ(window.Events, QStringList({"wait1 on", "wait1 off", "preview", "wait2 on", "wait2 off", "print"}));
    EXPECT_GT(window.PagesShown, 1u);
    EXPECT_TRUE(dialogs.Shown.empty());

    // A print dialog the user cancels says nothing; a preview or print that
    // fails is told with the action's message.
    window.PrintAnswer = TPrintOutcome::Cancelled;
    actions->RunReportAction(TReportAction::Print);
    EXPECT_TRUE(dialogs.Shown.empty());
    window.PrintAnswer = TPrintOutcome::Failed;
    window.PreviewWorks = false;
    actions->RunReportAction(TReportAction::Print);
    actions->RunReportAction(TReportAction::Preview);
    ASSERT_EQ(dialogs.Shown.size(), 2u);
    EXPECT_EQ(dialogs.Shown[0].Text, "An error has occurred while printing.");
    EXPECT_EQ(dialogs.Shown[0].Kind, TSessionMessageKind::Error);
    EXPECT_EQ(dialogs.Shown[1].Text, "An error has occurred during print preview.");

    // Cancelled while preparing: nothing is shown and the label goes away.
    window.Events.clear();
    window.CancelCaption = PreparingReportCaption;
    actions->RunReportAction(TReportAction::Preview);
    EXPECT_EQ(window.Events, QStringList({"wait1 on", "wait1 off"}));
    EXPECT_EQ(dialogs.Shown.size(), 2u);
}

TEST_F(ReportActionsTest, ExportProposesTheProjectsNameAndWritesTheChosenFile)
{
    OpenExampleAs("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    const QString pdf = dir.filePath("out/Plant A.pdf");
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    Export(0, pdf);
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].FileName, "Plant A.pdf");
    EXPECT_EQ(files.Requests[0].Filter, "PDF File (Adobe Acrobat Reader) (*.pdf)|*.pdf|");
    EXPECT_EQ(Head(pdf), "%PDF-");
    EXPECT_TRUE(dialogs.Shown.empty());

    // A name typed without an extension takes the format's.
    Export(2, dir.filePath("out/typed"));
    EXPECT_EQ(files.Requests[1].FileName, "Plant A.html");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out/typed.html")));

    // A cancelled dialog, and a selector without a format, do nothing.
    actions->SetExportSelection(0);
    actions->RunReportAction(TReportAction::Export);
    for (int position : {-1, 7}) {
        actions->SetExportSelection(position);
        actions->RunReportAction(TReportAction::Export);
    }
    EXPECT_EQ(files.Requests.size(), 3u);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_TRUE(window.Opened.isEmpty());
}

TEST_F(ReportActionsTest, AnUnsavedProjectExportsAsEnervisorProject)
{
    appSelect.Script = [](TAppSelectModel& m) {
        m.TypePictureClick(0);
        m.StartClick();
    };
    ASSERT_TRUE(model->Session().LifeCycle().NewProject());
    model->Session().Steps().StartProject();
    ASSERT_TRUE(model->Session().Steps().SelectPage(Step5));
    ASSERT_GT(model->Session().ProjectStatus().SystemCount(), 0);
    dialogs.Shown.clear();
    Export(0, dir.filePath("new.pdf"));
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].FileName, "Enervisor Project.pdf");
    EXPECT_EQ(actions->MailAttachmentPath(), QDir(Tmp()).filePath("Enervisor Project.pdf"));
    EXPECT_EQ(Head(dir.filePath("new.pdf")), "%PDF-");
}

// Every format asks once before replacing what is there; "No" keeps it.
TEST_F(ReportActionsTest, ExistingFilesAreReplacedOnlyAfterOneQuestion)
{
    OpenExampleAs("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    for (int format : {0, 1, 5}) {
        SCOPED_TRACE(format);
        const QString path = dir.filePath(QStringLiteral("f%1/Plant A").arg(format));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        Export(format, path);
        ASSERT_TRUE(dialogs.Shown.empty());
        const QStringList written = QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name);
        ASSERT_FALSE(written.isEmpty());
        for (const QString& f : written)
            QFile(QFileInfo(path).dir().filePath(f)).resize(1);

        dialogs.Answers = {TSessionButton::No};
        Export(format, path);
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_EQ(dialogs.Shown[0].Buttons, TSessionButtons({TSessionButton::Yes, TSessionButton::No}));
        for (const QString& f : written) {
            EXPECT_TRUE(dialogs.Shown[0].Text.contains(f) || written.size() > 5) << f.toStdString();
            EXPECT_EQ(QFileInfo(QFileInfo(path).dir().filePath(f)).size(), 1) << f.toStdString();
        }
        dialogs.Shown.clear();
        dialogs.Answers = {TSessionButton::Yes};
        Export(format, path);
        EXPECT_EQ(dialogs.Shown.size(), 1u);
        for (const QString& f : written)
            EXPECT_GT(QFileInfo(QFileInfo(path).dir().filePath(f)).size(), 1) << f.toStdString();
        dialogs.Shown.clear();
    }
}

// The RTF mark stands only while an RTF export prepares its report, and is
// cleared when the export fails; every RTF export opens its file.
TEST_F(ReportActionsTest, RtfExportsLeaveTheFrameOutAndOpenTheirFile)
{
    OpenExampleAs("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    std::vector<bool> marks;
    window.DuringProgress = [&] { marks.push_back(actions->RtfExportRunning()); };
    Export(1, dir.filePath("one.rtf"));
    Export(1, dir.filePath("two.rtf"));
    EXPECT_EQ(window.Opened, QStringList({dir.filePath("one.rtf"), dir.filePath("two.rtf")}));
    ASSERT_FALSE(marks.empty());
    EXPECT_TRUE(std::all_of(marks.begin(), marks.end(), [](bool m) { return m; }));
    EXPECT_FALSE(actions->RtfExportRunning());
    marks.clear();
    Export(0, dir.filePath("after.pdf"));
    ASSERT_FALSE(marks.empty());
    EXPECT_TRUE(std::none_of(marks.begin(), marks.end(), [](bool m) { return m; }));

    // A failed RTF export: told with its reason, the mark cleared, nothing opened.
    Export(1, dir.filePath("no/such/folder/x.rtf"));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_TRUE(dialogs.Shown[0].Text.startsWith("An error has occurred while exporting the active report.\r"))
        << dialogs.Shown[0].Text.toStdString();
    EXPECT_FALSE(actions->RtfExportRunning());
    EXPECT_EQ(window.Opened.size(), 2);
}

TEST_F(ReportActionsTest, ACancelledExportWritesNothingAndSaysNothing)
{
    OpenExampleAs("plant.DRLX5KProj", "plant.DRLX5KProj");
    const QDir folder(dir.filePath("cancelled"));
    ASSERT_TRUE(folder.mkpath("."));
    for (const QString& caption : {PreparingReportCaption, WritingReportCaption}) {
        window.CancelCaption = caption;
        for (int format : {0, 3}) {
            Export(format, folder.filePath("x"));
            EXPECT_TRUE(folder.isEmpty()) << caption.toStdString() << format;
        }
    }
    for (const TShownMessage& m : dialogs.Shown)
        ADD_FAILURE() << m.Text.toStdString();
}

// Replacing the pages of an earlier image export and cancelling while the
// new pages are written keeps every earlier page as it was.
TEST_F(ReportActionsTest, ACancelledReExportKeepsTheEarlierPages)
{
    OpenExampleAs("plant.DRLX5KProj", "plant.DRLX5KProj");
    const QDir folder(dir.filePath("pages"));
    ASSERT_TRUE(folder.mkpath("."));
    Export(3, folder.filePath("plant"));
    const QStringList pages = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_GT(pages.size(), 2);
    ASSERT_TRUE(dialogs.Shown.empty());
    // Pages of the earlier export, each its own.
    for (const QString& page : pages) {
        QFile file(folder.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier " + page.toUtf8());
    }

    window.CancelCaption = WritingReportCaption;
    dialogs.Answers = {TSessionButton::Yes};
    Export(3, folder.filePath("plant"));
    ASSERT_EQ(dialogs.Shown.size(), 1u); // the question only
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), pages);
    for (const QString& page : pages)
        EXPECT_EQ(Head(folder.filePath(page), 100), "earlier " + page.toUtf8());
}

// ---------------------------------------------------------------------------
// E-mail through a stand-in mail program first on PATH.

class ReportMailTest : public ReportActionsTest {
protected:
    QByteArray oldPath = qgetenv("PATH");
    QString bin;

    void SetUp() override
    {
        ReportActionsTest::SetUp();
        bin = dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        // Records its arguments, one a line, and the first bytes of the
        // attachment as it finds it.
        QFile script(bin + "/xdg-email");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "here=$(dirname \"$0\")\n"
                     ": > \"$here/args\"\n"
                     "prev=\n"
                     "for a in \"$@\"; do\n"
                     "  printf '%s\\n' \"$a\" >> \"$here/args\"\n"
                     "  if [ \"$prev\" = --attach ]; then head -c 5 \"$a\" > \"$here/attached\"; fi\n"
                     "  prev=$a\n"
                     "done\n"
                     "sleep \"${STANDIN_SLEEP:-0}\"\n"
                     "exit \"${STANDIN_EXIT:-0}\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", bin.toLocal8Bit() + ":" + oldPath);
        qunsetenv("STANDIN_EXIT");
        qunsetenv("STANDIN_SLEEP");
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("STANDIN_EXIT");
        qunsetenv("STANDIN_SLEEP");
    }
    QStringList Args() const
    {
        QFile f(bin + "/args");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(ReportMailTest, TheReportPdfGoesToTheCustomersAddress)
{
    OpenExampleAs("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    const QString pdf = QDir(Tmp()).filePath("Plant A.pdf");
    const struct {
        QString email;
        QStringList to;
    } cases[] = {{"dana@example.com", {"--to", "dana@example.com"}}, {"", {}}, {"-x@y", {"--to", "-x@y"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email.toStdString());
        QFile::remove(bin + "/args");
        QFile::remove(bin + "/attached");
        model->Session().Step1Form().Step1Edited(TStep1Field::Email, c.email);
        window.Events.clear();
        actions->RunReportAction(TReportAction::EMail);
        EXPECT_EQ(WaitForMail(), MailSuccess);
        EXPECT_EQ(Args(), QStringList({"--utf8", "--subject", "Enervisor Report", "--attach", pdf}) + c.to);
        QFile attached(bin + "/attached");
        ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
        EXPECT_EQ(attached.readAll(), "%PDF-");
        EXPECT_EQ(window.Events, QStringList({"wait4 on", "wait4 off"}));
        EXPECT_TRUE(dialogs.Shown.empty());
    }
}

TEST_F(ReportMailTest, TheMailProgramsOutcomeIsToldByItsResultName)
{
    OpenExampleAs("single-fan.DRLX5KProj", "single-fan.DRLX5KProj");
    const struct {
        const char* exit;
        QString shown; // empty: nothing
        TSessionMessageKind kind;
    } cases[] = {
        {"0", "", TSessionMessageKind::Error},
        {"1", "Error detected while sending mail [INVALID MESSAGE]", TSessionMessageKind::Error},
        {"2", "Error detected while sending mail [ATTACHMENT NOT FOUND]", TSessionMessageKind::Error},
        {"3", MailNotAvailableText, TSessionMessageKind::Information},
        {"4", "Error detected while sending mail [UNKNOWN]", TSessionMessageKind::Error},
        {"5", "Error detected while sending mail [ATTACHMENT OPEN FAILURE]", TSessionMessageKind::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        qputenv("STANDIN_EXIT", c.exit);
        dialogs.Shown.clear();
        actions->RunReportAction(TReportAction::EMail);
        ASSERT_TRUE(WaitForMail().has_value());
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(dialogs.Shown.empty());
            continue;
        }
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_EQ(dialogs.Shown[0].Text, c.shown);
        EXPECT_EQ(dialogs.Shown[0].Kind, c.kind);
    }

    // No mail program at all: the information, and nothing else.
    qputenv("PATH", dir.filePath("empty").toLocal8Bit());
    dialogs.Shown.clear();
    actions->RunReportAction(TReportAction::EMail);
    EXPECT_EQ(WaitForMail(), MailUserAbort);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, "E-Mail function [MAPI] is not available.");
    EXPECT_EQ(dialogs.Shown[0].Kind, TSessionMessageKind::Information);
}

// The window's thread never waits for the mail program: the action returns
// at once. A mail program that keeps the hand-over waiting while its compose
// window is open counts as handed over after the wait, and how it ends later
// is its own affair.
TEST_F(ReportMailTest, AMailProgramThatKeepsRunningCountsAsHandedOver)
{
    OpenExampleAs("single-fan.DRLX5KProj", "single-fan.DRLX5KProj");
    actions = std::make_unique<TReportActions>(Parts(std::chrono::milliseconds(200)));
    // The mail program outlasts the hand-over's wait (200 ms) by far.
    qputenv("STANDIN_SLEEP", "1");
    qputenv("STANDIN_EXIT", "4");
    const std::size_t othersRunning = MailHandOversRunning();
    actions->RunReportAction(TReportAction::EMail);
    // The action has returned with the mail program still running: nothing
    // was told yet, as a hand-over waited for would have been.
    EXPECT_FALSE(mailed.has_value());
    EXPECT_EQ(WaitForMail(), MailSuccess);
    ASSERT_EQ(MailHandOversRunning(), othersRunning + 1);
    // The mail program's late failure, once its end was seen, is no longer told.
    QElapsedTimer ends;
    ends.start();
    while (MailHandOversRunning() > othersRunning && ends.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(MailHandOversRunning(), othersRunning);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(mailed.has_value());
    EXPECT_EQ(Args().mid(0, 3), QStringList({"--utf8", "--subject", "Enervisor Report"}));
}

// A mail program still open when the planner ends goes on: the user's
// unsent message is not thrown away with the program that handed it over.
TEST_F(ReportMailTest, AMailProgramStillOpenOutlivesTheProgram)
{
    const QString done = dir.filePath("composed");
    const QString sent = dir.filePath("sent");
    const QString composer = dir.filePath("composer");
    QFile script(composer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The stand-in stays open until the test has seen the planner end and
    // tells it to send (for 30 s at most, so that none is left behind).
    script.write("#!/bin/sh\ni=0\nwhile [ ! -e '" + QFile::encodeName(sent) + "' ] && [ $i -lt 600 ]; do\n"
                 "  sleep 0.05\n  i=$((i + 1))\ndone\n: > '" + QFile::encodeName(done) + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess probe;
    probe.start(QStringLiteral(MAIL_HANDOVER_PROBE), {composer, QStringLiteral("200")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
    // Handed over after the wait, nothing shown, and the program ended
    // while the mail program was still open.
    EXPECT_EQ(probe.readAllStandardOutput(), "0 0\n");
    EXPECT_FALSE(QFileInfo::exists(done));
    QFile send(sent);
    ASSERT_TRUE(send.open(QIODevice::WriteOnly));
    send.close();
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(done) && waited.elapsed() < 15000)
        QThread::msleep(100);
    EXPECT_TRUE(QFileInfo::exists(done));
}

// In a shared temporary folder (sticky, open to all) another user can plant
// a link at the report's predictable name or at the program's folder name;
// the report goes into the user's private folder only, never through them.
TEST_F(ReportMailTest, TheReportIsWrittenIntoThePrivateFolderAloneNeverThroughAPlantedLink)
{
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString notes = dir.filePath("notes.txt");
    QFile victim(notes);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly) && victim.write("my notes") == 8);
    victim.close();
    const QString attacker = dir.filePath("attacker");
    ASSERT_TRUE(QDir().mkpath(attacker));
    ASSERT_TRUE(QFile::link(notes, shared + "/Plant A.pdf"));
    ASSERT_TRUE(QFile::link(attacker, shared + "/dorlix5kz-" + QString::number(::geteuid())));
    ASSERT_TRUE(QFile::link(notes, attacker + "/Plant A.pdf"));

    const QString folder = ProgramPrivateFolder(shared);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).absolutePath(), shared);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Every report action the program makes writes there by default.
    EXPECT_EQ(TReportActionParts({model->Session(), model->Report(), dialogs, files, window, window}).TempFolder,
              ProgramPrivateFolder());

    OpenExampleAs("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    TReportActionParts parts = Parts(MailHandOverWait);
    parts.TempFolder = folder;
    TReportActions mail(parts);
    mail.RunReportAction(TReportAction::EMail);
    EXPECT_EQ(WaitForMail(), MailSuccess);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(Args().mid(3, 2), QStringList({"--attach", folder + "/Plant A.pdf"}));
    EXPECT_EQ(Head(folder + "/Plant A.pdf"), "%PDF-");
    QFile kept(notes);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "my notes");
}

TEST_F(ReportMailTest, AnAttachmentThatCannotBeWrittenIsToldAndNotSent)
{
    OpenExampleAs("single-fan.DRLX5KProj", "single-fan.DRLX5KProj");
    ASSERT_TRUE(QDir(Tmp()).removeRecursively());
    actions->RunReportAction(TReportAction::EMail);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_TRUE(dialogs.Shown[0].Text.startsWith("An error has occurred while e-mailing.\r"));
    EXPECT_FALSE(QFileInfo::exists(bin + "/args"));
}

} // namespace
