// The project's workflow without a screen, on real files in a temporary
// folder and the program's real model, setup options, editor and tree: the
// status texts and caption, the close request, New, Open, Save, Save As and
// Close with every message, the recent list, and saves that cannot complete.
#include "ProjectSession.h"
#include "../files/StoreTestSupport.h"
#include "DiskFaults.h"
#include "RegOptionsStore.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>

// Drives a project session as a window would and checks what it leaves behind. A fixture builds
// the globals, setup model, editor, tree and session on a temporary folder, and dialogs are
// replaced by scripted objects that pop queued answers and record what was asked. A test seeds the
// option store and the answer queues, issues a command through a part of the session such as
// LifeCycle or Steps, then compares the recorded boxes, the file bytes and the shared state in g
// and fields. Answers must be queued before the command that consumes them, and recorded boxes
// pile up until a test clears them.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands at global scope and not in
// the unnamed namespace below. The four texts come out in the order in which the tests write them
// in braces: title, filter, start folder, proposed name.
inline void PrintTo(const TFileDialogRequest& r, std::ostream* os)
{
    *os << "{\"" << r.Title.toStdString() << "\", \"" << r.Filter.toStdString() << "\", \""
        << r.InitialFolder.toStdString() << "\", \"" << r.FileName.toStdString() << "\"}";
}

namespace {

// The macro has to expand to a string literal, since it is joined with the literal beside it at
// compile time. The closing slash lets callers append a bare file name.
const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// File dialogs answered from queues; every request is kept.
class TScriptedFileDialogs : public IFileDialogs {
public:
    // Appended in the order of the calls and not cleared by the class. A test that reads element 0
    // after several dialogs must clear the list in between.
    std::vector<TFileDialogRequest> OpenRequests, SaveRequests;
    // Two kinds of "nothing" meet here: a queued std::nullopt is a dialog the user cancelled, and
    // an empty queue gives the same result. A test that forgets to queue a path therefore sees a
    // cancelled dialog and not an error.
    std::deque<std::optional<QString>> OpenAnswers, SaveAnswers;

    std::optional<QString> OpenFile(const TFileDialogRequest& r) override { return Answer(OpenRequests, OpenAnswers, r); }
    std::optional<QString> SaveFile(const TFileDialogRequest& r) override { return Answer(SaveRequests, SaveAnswers, r); }

private:
    // Shared by both dialogs, which differ only in the pair of lists they pass in. The request is
    // recorded before the queue is looked at, so a dialog that ends up cancelled still leaves its
    // request behind; the tests of cancelled saves count on that.
    static std::optional<QString> Answer(std::vector<TFileDialogRequest>& asked,
                                         std::deque<std::optional<QString>>& answers, const TFileDialogRequest& r)
    {
        asked.push_back(r);
        std::optional<QString> a;
        if (!answers.empty()) {
            // The answer is moved out first because pop_front destroys the element it was read
            // from.
            a = std::move(answers.front());
            answers.pop_front();
        }
        return a;
    }
};

// The application-select dialog operated by a test: each show runs the next
// script of clicks against the model.
class TScriptedAppSelect : public IAppSelectDialog {
public:
    // One script is used up per show. With none left the model is not touched, which the session
    // takes as a cancelled dialog: NewProject then returns false although Shown has gone up.
    std::deque<std::function<void(TAppSelectModel&)>> Scripts;
    int Shown = 0;
    void Execute(TAppSelectModel& model) override
    {
        // Counted before the script is looked for, so a show without a script counts too. Tests
        // use this to tell "never asked" from "asked and cancelled".
        ++Shown;
        if (!Scripts.empty()) {
            // The script runs while it is still in the queue and is removed afterwards. Popping
            // first would destroy the function object before its call.
            Scripts.front()(model);
            Scripts.pop_front();
        }
    }
};

// The setup dialog operated by a test: each show records the page and what
// the dialog showed, runs the next script against the model and gives its
// answer ("&OK" true, "&Cancel" false).
class TScriptedSetup : public ISetupDialog {
public:
    // A copy of the model's values at the moment the dialog opens. It has to be a copy, because
    // the script that follows changes the same model.
    struct TShown {
        TMultipModel::TPage Page;
        // One flag per currency button, one of them set. The setup tests tie the positions to the
        // stored number: "CS" 0 gives the first flag, the euro, and 1 the second, the dollar.
        std::array<bool, 4> Currency;
        bool AutoPowerUnit;
        QString PreparedBy;
    };
    std::vector<TShown> Shown;
    // The function edits the model and the bool is what Execute returns. The function may be empty
    // when a test only wants the answer.
    std::deque<std::pair<std::function<void(TMultipModel&)>, bool>> Scripts;

    bool Execute(TMultipModel& model) override
    {
        // Recorded before the script runs, so the entry tells what the session prepared and not
        // what the user then changed.
        Shown.push_back({model.ActivePage, model.Cur, model.L4.Checked, model.PrBy.Text});
        // Without a script the dialog answers like "&Cancel". The show has been recorded by then,
        // so tests that only care about what was displayed need no script.
        if (Scripts.empty())
            return false;
        // The structured binding copies the pair out of the queue, so the following pop_front may
        // destroy the original while the copy is still to be called.
        auto [script, accepted] = Scripts.front();
        Scripts.pop_front();
        if (script)
            script(model);
        return accepted;
    }
};

// Builds an expected box for comparison with a recorded one. Text, kind and buttons all take part,
// so a box with the right words but another set of buttons fails the test. Most plain notices have
// "Ok" alone, hence the default.
TShownMessage Box(const QString& text, TSessionMessageKind kind, TSessionButtons buttons = {TSessionButton::Ok})
{
    return {text, kind, std::move(buttons)};
}
const TShownMessage Saved = Box(ProjectSavedText, TSessionMessageKind::Information);
// This box appears wherever unsaved changes might be lost: on closing the window or the project,
// on opening another and on starting a new one. A test that gets it must have queued an answer for
// it.
const TShownMessage SaveQuestion =
    Box(SaveActiveProjectText, TSessionMessageKind::Confirmation,
        {TSessionButton::Yes, TSessionButton::No, TSessionButton::Cancel});

// Members are created from top to bottom and destroyed in reverse. The session is declared last
// because it works on the objects above it and so has to go first; a new collaborator of the
// session belongs above it.
class SessionTest : public ::testing::Test {
protected:
    // Declared first, so the folder is removed only after the members below are gone. Files the
    // tests create under it disappear with it.
    QTemporaryDir dir;
    // The number format is in force before the members below are created and until they are
    // destroyed, since those members format and read numbers.
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    // Built on the C locale, so that texts compared in the tests do not follow the machine's
    // regional settings. The program's shared state hangs on it: customer record, systems, options
    // and the modified flag.
    std::unique_ptr<TVarG5Globals> g = std::make_unique<TVarG5Globals>(QLocale::c());
    // Stands in the place of the user's stored settings. Tests write a section and key before a
    // command, and read them back with a default that could not have been stored, such as -1 or
    // "unset", to prove that nothing was written.
    TSnapshotOptionsStore store{false};
    TEditorFields fields;
    std::unique_ptr<TMultipModel> setup;
    Inv_Array catalog;
    TScriptedDialogs dialogs;
    TScriptedFileDialogs files;
    TScriptedAppSelect appSelect;
    TScriptedSetup setupDialog;
    std::unique_ptr<TResultSummary> results;
    std::unique_ptr<TSystemEditor> editor;
    std::unique_ptr<TSystemsTree> tree;
    TBackstageGalleryModel recentDocuments, currentFolder, recentPaths;
    // Takes the three gallery models by name and therefore comes after them. Recent files are
    // checked through recentDocuments, which it fills.
    TRecentDocumentsController recent{recentDocuments, currentFolder, recentPaths};
    std::unique_ptr<TProjectSession> session;

    // The main window as the program creates and first shows it.
    void SetUp() override
    {
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so tests need not
        // check the objects made here for null.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(g->Created());
        // The program's own folder is pointed at the temporary one, so nothing is looked up beside
        // an installed program.
        g->ProgramFolder = dir.path();
        setup = std::make_unique<TMultipModel>(*g, store, &fields, TFeatureQuery{}, [] {});
        // The parameter table gets its owner, the field set, before its Setup runs. An empty
        // optional from Setup means that it succeeded; a value means that it did not.
        g->Prm.SetOwner(poMainWindow, &fields);
        ASSERT_EQ(g->Prm.Setup(), std::nullopt);
        // The stored options are loaded before the editor and the tree are created, so both start
        // from the loaded units and currency.
        setup->Load_Opt2();
        results = std::make_unique<TResultSummary>(TFeatureQuery{});
        editor = std::make_unique<TSystemEditor>(*g, fields, *setup, catalog, dialogs, *results);
        editor->Set_Fields(TFieldsMode::Show);
        tree = std::make_unique<TSystemsTree>(*g, dialogs, *results);
        // The parts are given by position. The last two, the feature query and the setup dialog,
        // may be left off: later tests omit the dialog to get a session that has none, or pass a
        // query that switches features off.
        session = std::make_unique<TProjectSession>(TProjectSessionParts{
            *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect, TFeatureQuery{},
            &setupDialog});
        // Has to be repeated by a test that changes the stored "PROJECTPATH" afterwards, because
        // the session keeps the folder it read and does not look at the store again for each
        // dialog.
        session->LifeCycle().LoadProjectPath();
    }

    // Only joins the names; the file need not exist. Tests use it for missing files as well.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // An example project copied into the temporary folder.
    QString Example(const QString& name)
    {
        // QFile::copy refuses to overwrite, so an earlier copy is removed first. That lets a test
        // fetch the same example twice and get it unedited the second time.
        const QString to = Path(name);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(Examples + name, to));
        // A copy takes over the permissions of its source. With a read-only data folder the copied
        // project could not be saved over, so the owner's write permission is set explicitly.
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return to;
    }
    // A file that cannot be opened reads as no bytes, the same as an empty one. Checks for
    // contained text therefore fail on a missing file, but a check for emptiness would not notice
    // it.
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The assertions return from this helper only, not from the test that called it. Truncating
    // matters when a test replaces a longer file with a shorter one.
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Reads the paths from the hints of the gallery items, in list order. The newest comes first:
    // after single-fan and then plant were opened the result is plant, single-fan.
    QStringList RecentDocuments() const
    {
        QStringList paths;
        for (const TBackstageGalleryItem& item : recentDocuments.Items())
            paths << item.Hint;
        return paths;
    }
    // Opens a file with nothing asked; the boxes shown are forgotten.
    void Open(const QString& file)
    {
        // The second argument false keeps the file out of the recent list, which is why tests can
        // expect an empty list after this helper. Tests that want the entry call OpenProjectFile
        // with true or go through the dialog.
        ASSERT_TRUE(session->LifeCycle().OpenProjectFile(file, false));
        dialogs.Shown.clear();
    }
};

// ---------------------------------------------------------------------------
// Status bar and caption

TEST(StatusTexts, PanelsAndCaption)
{
    // An inactive project shows "<Not Defined>" whatever its type number is. Names are cut after
    // 32 characters: 32 times x stays whole, while "%1 " with 30 times y has 33 characters and
    // becomes "%1 ", 29 times y and three dots. The "%1" also shows that a name holding a
    // placeholder is not expanded when the text is put together.
    const struct {
        bool active;
        int32_t type;
        QString name;
        TStatusTexts texts;
    } cases[] = {
        {false, 0, "", {"Not Active", StatusColorWhite, " Project Type: <Not Defined>", " Project Name: <No Name>"}},
        {false, 1, "Plant", {"Not Active", StatusColorWhite, " Project Type: <Not Defined>", " Project Name: Plant"}},
        {true, 0, "Plant", {"Active", StatusColorYellow, " Project Type: Single System Project", " Project Name: Plant"}},
        {true, 1, "", {"Active", StatusColorYellow, " Project Type: Multi System Project", " Project Name: <No Name>"}},
        {true, 1, QString(32, 'x'), {"Active", StatusColorYellow, " Project Type: Multi System Project",
                                     " Project Name: " + QString(32, 'x')}},
        {true, 1, "%1 " + QString(30, 'y'), {"Active", StatusColorYellow, " Project Type: Multi System Project",
                                              " Project Name: %1 " + QString(29, 'y') + "..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(StatusTexts(c.active, c.type, c.name), c.texts);
    }
    EXPECT_EQ(WindowCaption(), "Torveld Enervisor - Medium Voltage");
    // Only the file name reaches the caption. The folder, here one with a space in it, is dropped,
    // and the extension stays.
    EXPECT_EQ(WindowCaption("/home/a/b c/plant.DRLX5KProj"), "Torveld Enervisor - Medium Voltage: plant.DRLX5KProj");
}

// Follows the texts through opening, renaming, saving elsewhere and closing. They are read from
// the session after each step without a refresh call in the test, so each command must bring them
// up to date itself.
TEST_F(SessionTest, StatusAndCaptionFollowTheProject)
{
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 0, ""));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
    Open(Example("plant.DRLX5KProj"));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": plant.DRLX5KProj");
    EXPECT_EQ(session->ProjectStatus().Status().Active, "Active");
    EXPECT_EQ(session->ProjectStatus().Status().ProjectType, " Project Type: Multi System Project");
    EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + g->CustomerInfo.Project);
    // One character above the limit of 32. The status bar shortens the name for display, while the
    // tree's root, checked next, carries the full 33 characters; the cut must not reach the stored
    // name.
    session->Step1Form().ProjectNameChanged(QString(33, 'n'));
    EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + QString(32, 'n') + "...");
    ASSERT_NE(tree->Tree().Item(tree->Tree().First()), nullptr);
    EXPECT_EQ(tree->Tree().Item(tree->Tree().First())->Text, QString(33, 'n'));

    // Saving under a new name leaves the caption; closing resets it.
    files.SaveAnswers = {Path("renamed")};
    // The argument true asks for a file name even though the project has one. The typed name has
    // no extension, so it is completed without a warning.
    ASSERT_TRUE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": plant.DRLX5KProj");
    ASSERT_TRUE(session->LifeCycle().CloseProject());
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
    // The type passed here makes no difference to the comparison, since an inactive project shows
    // "<Not Defined>" for either type.
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 1, ""));
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

// ---------------------------------------------------------------------------
// Close request

TEST_F(SessionTest, CloseRequestReturnsToTheMainMenuFirstThenChecksAndAsks)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->Views().MainView(), TMainView::StepPages);
    session->Step1Form().ProjectNameChanged("Changed");

    // A project view: back to the main menu, the window stays.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    // The first request only changes the view. A caller has to ask again to close the window, and
    // the checks and the save question come at that second request.
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
    // The documentation over the main menu: the same.
    session->Views().ShowDocumentation();
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    EXPECT_FALSE(session->Views().DocumentationVisible());
    EXPECT_TRUE(dialogs.Shown.empty());

    // A duty cycle that does not total 100 %: its message, and Step 3.
    fields.ParameterEdit(16)->SetText("5");
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::SelectStep3);
    EXPECT_EQ(session->Steps().Page(), Step3);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, TotalDutyCycleMessage + "105%");
    // Back to a total of 100, since the duty-cycle check comes before the save question and would
    // otherwise stop the next requests as well.
    fields.ParameterEdit(16)->SetText("0");
    dialogs.Shown.clear();

    // The save question: Cancel keeps the window, No closes it and keeps the
    // folder last used for opening.
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
    // None stands for a box closed without a button. It counts as Cancel, so dismissing the
    // question cannot lose the changes.
    dialogs.Answers = {TSessionButton::None};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
    // The two cancelled requests must not have written the folder. The default "unset" comes back
    // only when the key does not exist.
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), "unset");
    dialogs.Answers = {TSessionButton::No};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{SaveQuestion, SaveQuestion, SaveQuestion}));
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), dir.path());
    EXPECT_TRUE(session->ProjectStatus().ProjectModified()); // nothing was saved
}

// Covers both ways to close silently: no project at all, and a project without changes.
TEST_F(SessionTest, CloseRequestWithoutChangesClosesWithoutAsking)
{
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    Open(Example("plant.DRLX5KProj"));
    // Needed because the opened project stands on its step pages, where a close request would only
    // go back to the main menu.
    session->Views().ShowMainMenu();
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// The report-layout choices are read by every reset of the window and stored
// with the introduction option when the window closes.
TEST_F(SessionTest, ReportLayoutReadByTheResetAndStoredAtClose)
{
    store.WriteBoolean("PRG", "PR1", true);
    store.WriteBoolean("PRG", "PR2", false);
    store.WriteBoolean("PRG", "G5", false);
    // The store has changed but the layout has not, because it is read by a reset and not by each
    // access. Opening a project below is the reset that brings the new choices in.
    EXPECT_TRUE(session->Steps().ReportLayout().Options().FullReport);
    Open(Example("plant.DRLX5KProj"));
    EXPECT_TRUE(session->Steps().ReportLayout().Options().SummaryPage);
    // The stored key "G5" is the fifth chart and sits at index 4. The setter used below counts
    // from one like the keys, so SetChart(1, false) ends up under "G1".
    EXPECT_FALSE(session->Steps().ReportLayout().Options().Charts[4]);

    session->Steps().ReportLayout().Page_R2Click();
    session->Steps().ReportLayout().SetChart(1, false);
    // Set directly in the options and stored by WindowClosed under "L2", together with the layout.
    g->Options.ShowIntroScreen = false;
    // Opened only to show that closing also leaves the graph and puts the steps back on the first
    // page.
    session->Views().ShowSystemGraph(QStringLiteral("Payback"));
    EXPECT_TRUE(session->Steps().WindowClosed());
    EXPECT_FALSE(store.ReadBoolean("PRG", "PR1", true));
    EXPECT_FALSE(store.ReadBoolean("PRG", "G1", true));
    EXPECT_FALSE(store.ReadBoolean("PROGRAM", "L2", true));
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_EQ(session->Steps().Page(), Step1);
}

// The dialogs start in the folder last used; when there is none or it is
// gone, in the user's Documents folder, else home: never in the program's
// folder, which is read-only once installed.
TEST_F(SessionTest, DialogsStartInTheFolderLastUsedElseTheUsersDocuments)
{
    // First the plain case: a stored folder that exists serves for opening and for saving alike.
    const QString sub = Path("projects");
    ASSERT_TRUE(QDir().mkpath(sub));
    store.WriteString("PROGRAM", "PROJECTPATH", sub);
    session->LifeCycle().LoadProjectPath();
    EXPECT_EQ(session->LifeCycle().OpenFolder(), sub);
    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub);

    // The fallback depends on the user's home and on the desktop's folder settings, which Qt finds
    // through these two variables. Both are redirected into the temporary folder, so the real
    // user's Documents folder plays no part in the result.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(Path("user")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("user/.config")));
    // The home exists but has no Documents folder yet, and the stored folder does not exist. The
    // only place left is the home itself.
    ASSERT_TRUE(QDir().mkpath(Path("user")));
    store.WriteString("PROGRAM", "PROJECTPATH", Path("gone"));
    session->LifeCycle().LoadProjectPath();
    // Both results are kept and compared after the environment is restored, so a mismatch is
    // reported with the variables back in place.
    const QString withoutDocuments = session->LifeCycle().OpenFolder();
    // With this folder present the same lookup has to prefer it to the home.
    ASSERT_TRUE(QDir().mkpath(Path("user/Documents")));
    store.WriteString("PROGRAM", "PROJECTPATH", "");
    session->LifeCycle().LoadProjectPath();
    const QString withDocuments = session->LifeCycle().SaveFolder();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(withoutDocuments, Path("user"));
    EXPECT_EQ(withDocuments, Path("user/Documents"));
}


// ---------------------------------------------------------------------------
// Save and Save As

const QString SaveFilter = QStringLiteral("Enervisor Files (*.DRLX5KProj)|*.DRLX5KProj|");
// Shown when a typed name ends in another extension. It is only a warning: the save goes on with
// the extension replaced.
const TShownMessage WrongExtension = Box(WrongExtensionText, TSessionMessageKind::Warning);

// Saves the same project under six typed names in a row. Each round also checks that the dialog
// starts where the previous save went and proposes the name it used.
TEST_F(SessionTest, SaveAsPutsTheProgramsExtensionInPlaceOfAnyOther)
{
    ASSERT_TRUE(QDir().mkpath(Path("v1.2")));
    // "v1.2/plant" has a dot in its folder only, so the extension must be looked for in the last
    // part of the path. "dot." counts as having a wrong extension and is warned about.
    // "two.dots.txt" loses just its last suffix. "other.drlx5kproj" is accepted without a warning,
    // but the file gets the program's spelling.
    const struct {
        QString typed;
        bool warned;
        QString written;
    } cases[] = {
        {"plant.txt", true, "plant.DRLX5KProj"},
        {"plant", false, "plant.DRLX5KProj"},
        {"other.drlx5kproj", false, "other.DRLX5KProj"},
        {"v1.2/plant", false, "v1.2/plant.DRLX5KProj"},
        {"v1.2/dot.", true, "v1.2/dot.DRLX5KProj"},
        {"two.dots.txt", true, "two.dots.DRLX5KProj"},
    };
    Open(Example("single-fan.DRLX5KProj"));
    const QString opened = session->ProjectStatus().ProjectFileName();
    // The proposal for the first round, taken from the opened file. Each round replaces it with
    // the name just written.
    QString proposed = "single-fan";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString written = Path(c.written);
        // The first two rounds write the same file. Without the removal the second would ask
        // whether to replace it and the expected boxes would not match.
        QFile::remove(written);
        // Gives each round its own project name, so the bytes checked below prove that this
        // round's save wrote the file. It also sets the modified flag that the save has to clear.
        session->Step1Form().ProjectNameChanged("Saved as " + c.typed);
        files.SaveAnswers = {Path(c.typed)};
        // Read before the save, because a successful save moves the folder. After "v1.2/plant" the
        // next dialog is expected to start in v1.2.
        const QString folder = session->LifeCycle().SaveFolder();
        ASSERT_TRUE(session->LifeCycle().SaveProject(true));
        ASSERT_EQ(files.SaveRequests.size(), 1u);
        EXPECT_EQ(files.SaveRequests[0], (TFileDialogRequest{"Save Enervisor File", SaveFilter, folder, proposed}));
        files.SaveRequests.clear();
        EXPECT_EQ(dialogs.Shown, (c.warned ? std::vector<TShownMessage>{WrongExtension, Saved}
                                           : std::vector<TShownMessage>{Saved}));
        dialogs.Shown.clear();
        EXPECT_TRUE(Bytes(written).contains(("Saved as " + c.typed).toUtf8())) << written.toStdString();
        // Nothing may be left under the name as typed, for instance a plant.txt beside the real
        // file.
        EXPECT_FALSE(QFileInfo::exists(Path(c.typed)) && Path(c.typed) != written);
        EXPECT_EQ(session->ProjectStatus().ProjectFileName(), written);
        EXPECT_FALSE(session->ProjectStatus().ProjectModified());
        EXPECT_EQ(RecentDocuments().front(), written);
        EXPECT_EQ(session->LifeCycle().SaveFolder(), QFileInfo(written).path());
        // completeBaseName removes the last suffix only, where baseName would cut at the first dot
        // and turn "two.dots" into "two".
        proposed = QFileInfo(written).completeBaseName();
    }
    EXPECT_NE(session->ProjectStatus().ProjectFileName(), opened);
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": single-fan.DRLX5KProj"); // saving leaves the caption
}

// A plain save of a project without a file has to ask for a name, as Save As does. No answer is
// queued, so the dialog counts as cancelled, and the command must return false, show no box and
// write no file.
TEST_F(SessionTest, ANewProjectProposesTheProgramsNameAndACancelledDialogSavesNothing)
{
    appSelect.Scripts = {[](TAppSelectModel& m) { m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    ASSERT_EQ(files.SaveRequests.size(), 1u);
    EXPECT_EQ(files.SaveRequests[0].FileName, NewProjectName);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_TRUE(session->ProjectStatus().ProjectFileName().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

// The replace question concerns the name after its extension was corrected: plant.txt is typed,
// but plant.DRLX5KProj is the file at stake.
TEST_F(SessionTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    const QString target = Path("plant.DRLX5KProj");
    Write(target, "previous");
    Open(Example("single-fan.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");
    const TShownMessage question =
        Box(target + " already exists.\rDo you want to replace it?", TSessionMessageKind::Warning,
            {TSessionButton::Yes, TSessionButton::No});

    files.SaveAnswers = {Path("plant.txt")};
    // Answers are used up in the order of the boxes: Ok for the extension warning, then No for the
    // replace question.
    dialogs.Answers = {TSessionButton::Ok, TSessionButton::No};
    EXPECT_FALSE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{WrongExtension, question}));
    EXPECT_EQ(Bytes(target), "previous");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // A refused replacement must leave the project as if the command had not been given: same file
    // name, still modified and nothing in the recent list.
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), Path("single-fan.DRLX5KProj"));
    EXPECT_TRUE(RecentDocuments().isEmpty());

    dialogs.Shown.clear();
    files.SaveAnswers = {target};
    dialogs.Answers = {TSessionButton::Yes};
    EXPECT_TRUE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{question, Saved}));
    // The file starts with its heading and uses CR LF line ends, which the byte comparison takes
    // literally.
    EXPECT_TRUE(Bytes(target).startsWith("[FILE INFO]\r\n"));
    EXPECT_TRUE(Bytes(target).contains("[PROJECT]\r\nMine\r\n"));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), target);
}

// Save and Save As are refused the same way, with one box per call. Both refusals come before the
// file dialog, as the empty request list at the end proves.
TEST_F(SessionTest, SavingNeedsAProjectAndAMultiSystemProjectNeedsASystem)
{
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_FALSE(session->LifeCycle().SaveProjectAs());
    const TShownMessage noProject = Box(NoActiveProjectText, TSessionMessageKind::Information);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{noProject, noProject}));

    dialogs.Shown.clear();
    // Choosing the multi-system picture and then "S&tart" gives an active project with no systems.
    // It is the lack of systems, not of a project, that stops the save now.
    appSelect.Scripts = {[](TAppSelectModel& m) { m.MultiSystemPictureClick(); EXPECT_TRUE(m.Start2Click()); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_FALSE(session->LifeCycle().SaveProject(true));
    const TShownMessage noSystems = Box(NoSystemsToSaveText, TSessionMessageKind::Confirmation);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{noSystems, noSystems}));
    EXPECT_TRUE(files.SaveRequests.empty());
}

// A save that cannot complete says so with the system's reason, keeps the
// previous file byte for byte, and leaves the project modified under its old name.
TEST_F(SessionTest, AFailedSaveIsReportedAndKeepsThePreviousFile)
{
    // The test needs a small file system of its own to fill up. Where none can be mounted it is
    // skipped with the reason, as the failure could not be produced.
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(512 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString onDisk = QString::fromStdString(disk->Path());
    const QString file = onDisk + "/plant.DRLX5KProj";
    Open(Example("plant.DRLX5KProj"));
    files.SaveAnswers = {file};
    // Makes the good file that later failures must not damage. This save also creates the one
    // entry that the recent list keeps throughout.
    ASSERT_TRUE(session->LifeCycle().SaveProject(true));
    const std::optional<std::string> previous = TestDisk::FileBytes(file.toStdString());
    ASSERT_TRUE(previous && !previous->empty());
    dialogs.Shown.clear();
    session->Step1Form().ProjectNameChanged(QString(3000, 'x')); // more than the file-size limit leaves room for

    // Each fault is arranged knowing the size of the good file, so that a longer version no longer
    // fits. The project name of 3000 characters set above makes the new version longer.
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, previous->size())) {
        SCOPED_TRACE(f.Name);
        // The message names the final path and gives the system's own reason for the fault at
        // hand. For the second save this is new.DRLX5KProj although only "new" was typed.
        const auto failed = [&](const QString& to) {
            return Box(QStringLiteral("File Error.\n%1: %2").arg(to, QString::fromStdString(f.Reason)),
                       TSessionMessageKind::Warning);
        };
        {
            // The fault lasts as long as this object, to the end of the inner block. The three
            // commands must run inside it, and the checks that read the disk come after it.
            const auto fault = f.Arrange();
            EXPECT_FALSE(session->LifeCycle().SaveProject());
            files.SaveAnswers = {onDisk + "/new"};
            EXPECT_FALSE(session->LifeCycle().SaveProject(true));
            // "Yes" to the save question on closing: the project stays open.
            dialogs.Answers = {TSessionButton::Yes};
            EXPECT_FALSE(session->LifeCycle().CloseProject());
            EXPECT_TRUE(session->ProjectStatus().ProjectActive());
        }
        // Four boxes from three commands: the plain save, the save under a new name, then the save
        // question and the failure that its "Yes" leads to.
        EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{failed(file), failed(onDisk + "/new.DRLX5KProj"),
                                                              SaveQuestion, failed(file)}));
        dialogs.Shown.clear();
        EXPECT_EQ(TestDisk::FileBytes(file.toStdString()), previous);
        // The folder listing proves more than the bytes do: neither a partly written "new" nor a
        // temporary file has been left behind.
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "plant.DRLX5KProj\n");
        EXPECT_TRUE(session->ProjectStatus().ProjectModified());
        EXPECT_EQ(session->ProjectStatus().ProjectFileName(), file);
        EXPECT_EQ(RecentDocuments(), QStringList{file});
    }

    // With room again the same save goes through.
    EXPECT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Saved});
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_NE(TestDisk::FileBytes(file.toStdString()), previous);
}

// ---------------------------------------------------------------------------
// Open

// Boxes answered by a test that can act while one is shown.
class TActingDialogs : public TScriptedDialogs {
public:
    // Called with the text of the box before it is answered. It stands for something that happens
    // on the machine while the user is still reading.
    std::function<void(const QString&)> WhileShown;
    TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) override
    {
        // The action comes first, then the base class records the box and takes the queued answer,
        // so the command goes on only after the action is complete.
        if (WhileShown)
            WhileShown(text);
        return TScriptedDialogs::MessageBox(text, kind, buttons);
    }
};

// Tries eleven unusable files against a project with unsaved changes. No expected list contains
// the save question, so a file has to be checked before the user is asked about the open project.
TEST_F(SessionTest, AFileThatCannotBeOpenedChangesNothingInTheOpenProject)
{
    const QString plant = Example("plant.DRLX5KProj");
    Open(plant);
    session->Step1Form().ProjectNameChanged("Mine");
    const int32_t systems = session->ProjectStatus().SystemCount();
    // Fixes the example's number of systems, so the comparison after each failed open cannot pass
    // by accident with two wrong numbers.
    ASSERT_EQ(systems, 5);
    const QByteArray single = Bytes(Examples + "single-fan.DRLX5KProj");

    const QString fifo = Path("fifo.DRLX5KProj");
    // Opening a FIFO for reading blocks until somebody writes to it. The program therefore has to
    // look at the kind of file first; otherwise this case would hang and not fail.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString badLine = Path("bad.DRLX5KProj");
    QByteArray bad = single;
    // The shares 50, 50 and 1 add up to 101, so the item is well formed but its flow times are
    // refused.
    bad.replace("DTC=0,3,9,21,23,23,16,5,0,0;", "DTC=50,50,1,0,0,0,0,0,0,0;");
    Write(badLine, bad);
    // Line numbers in the message start at one: the line breaks before the changed entry are
    // counted and one is added. Computing it keeps the test right when the example gains or loses
    // lines.
    const int badLineNumber = static_cast<int>(bad.left(bad.indexOf("DTC=50")).count('\n')) + 1;
    const QString noSystems = Path("empty.DRLX5KProj");
    // Cut just before the first system, so the headings are valid and only the systems are
    // missing.
    Write(noSystems, single.left(single.indexOf("[SYSTEM ITEM START]")));
    const QString unclosed = Path("unclosed.DRLX5KProj");
    // Cut just before the closing mark, so the item begins and never ends.
    Write(unclosed, single.left(single.indexOf("[SYSTEM ITEM END]")));
    const QString empty = Path("nothing.DRLX5KProj");
    Write(empty, {});
    const QString random = Path("random.DRLX5KProj");
    {
        // A fixed seed makes the same 4096 bytes on each run, so a failure can be repeated.
        std::mt19937 rng(7);
        QByteArray noise(4096, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(rng());
        Write(random, noise);
    }
    const QString utf16 = Path("utf16.DRLX5KProj");
    {
        const QString text = QString::fromLatin1(single);
        // A byte-order mark followed by the same project in two-byte characters. The length 2 is
        // given for the mark and size() * 2 for the text, because size() counts characters and not
        // bytes.
        Write(utf16, QByteArray("\xff\xfe", 2) +
                         QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    }
    // More systems than a project holds: refused without a word.
    const QString many = Path("many.DRLX5KProj");
    {
        // The part from the first system on is repeated 251 times, one more than the 250 systems a
        // project can hold.
        const qsizetype start = single.indexOf("[SYSTEM ITEM START]");
        Write(many, single.left(start) + single.mid(start).repeated(251));
    }
    // For problems met while reading the path itself, shown as a warning. The next helper is for
    // files that were read but are no usable project, shown as an error.
    const auto fileError = [](const QString& file, const char* reason) {
        return Box(QStringLiteral("File Error.\n%1: %2").arg(file, QLatin1String(reason)), TSessionMessageKind::Warning);
    };
    const auto cannotOpen = [](const QString& file, const char* reason) {
        return Box(QStringLiteral("The file cannot be opened.\n%1: %2").arg(file, QLatin1String(reason)),
                   TSessionMessageKind::Error);
    };

    const struct {
        QString file;
        std::vector<TShownMessage> shown;
    } cases[] = {
        {Path("missing.DRLX5KProj"), {Box(FileDoesNotExistText, TSessionMessageKind::Error)}},
        {dir.path(), {fileError(dir.path(), "Is a directory")}},
        {fifo, {fileError(fifo, "not a regular file")}},
        {"/dev/null", {fileError("/dev/null", "not a regular file")}},
        {badLine, {Box(QStringLiteral("Flow Time Error: Line %1.").arg(badLineNumber), TSessionMessageKind::Error)}},
        {unclosed, {Box("Error: Item not closed.", TSessionMessageKind::Confirmation)}},
        {noSystems, {cannotOpen(noSystems, "the project has no system")}},
        {empty, {cannotOpen(empty, "not a project file")}},
        {random, {cannotOpen(random, "not a project file")}},
        {utf16, {cannotOpen(utf16, "not a project file")}},
        {many, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Called with true, which would add the file to the recent list if it opened. The list is
        // still expected to be empty, so only a successful open may add an entry.
        EXPECT_FALSE(session->LifeCycle().OpenProjectFile(c.file, true));
        EXPECT_EQ(dialogs.Shown, c.shown);
        dialogs.Shown.clear();
        EXPECT_TRUE(session->ProjectStatus().ProjectActive());
        EXPECT_TRUE(session->ProjectStatus().ProjectModified());
        EXPECT_EQ(session->ProjectStatus().ProjectFileName(), plant);
        EXPECT_EQ(g->CustomerInfo.Project, "Mine");
        EXPECT_EQ(session->ProjectStatus().ProjectType(), 1);
        EXPECT_EQ(session->ProjectStatus().SystemCount(), systems);
        EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": plant.DRLX5KProj");
        EXPECT_TRUE(session->ProjectStatus().ProjectSettingsMode());
        EXPECT_TRUE(RecentDocuments().isEmpty());
    }
}

// The file is read once: what the check passed is what loads, even when the
// file is replaced while the user answers the save question in between.
TEST_F(SessionTest, AFileSwappedAfterItsCheckOpensAsChecked)
{
    TActingDialogs acting;
    // The session gets the acting dialogs when it is created, so the fixture's session is replaced
    // by one on the same globals, editor and tree. The setup dialog is left off, as the test does
    // not use it.
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, acting, files, appSelect});
    Open(Example("single-fan.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");
    const QString plant = Example("plant.DRLX5KProj");
    // Overwrites the file on disk while the save question is showing, after the check and before
    // the load. Reading the file a second time would bring in "swapped" and an item that is never
    // closed.
    acting.WhileShown = [&](const QString&) { Write(plant, "[PROJECT]\r\nswapped\r\n[SYSTEM ITEM START]\r\n"); };
    acting.Answers = {TSessionButton::No};
    ASSERT_TRUE(session->LifeCycle().OpenProjectFile(plant, false));
    EXPECT_EQ(acting.Shown, std::vector<TShownMessage>{SaveQuestion});
    // The five systems of the example as it was first read, not the content now on disk.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 5);
    EXPECT_NE(g->CustomerInfo.Project, "swapped");
    EXPECT_FALSE(g->CustomerInfo.Project.isEmpty());
}

// Walks one project from the open dialog through editing and saving to being replaced by another,
// and checks the flag after each step.
TEST_F(SessionTest, TheModifiedFlagAcrossOpenEditAndSave)
{
    const QString single = Example("single-fan.DRLX5KProj");
    files.OpenAnswers = {single};
    // Taken before the command, since it is what the dialog's request must contain.
    const QString startFolder = session->LifeCycle().OpenFolder();
    ASSERT_TRUE(session->LifeCycle().OpenProject());
    EXPECT_EQ(files.OpenRequests, (std::vector<TFileDialogRequest>{
                                      {"Open Torveld Enervisor - Medium Voltage File",
                                       "Enervisor File (*.DRLX5KProj)|*.DRLX5KProj|", startFolder, {}}}));
    EXPECT_EQ(RecentDocuments(), QStringList{single});
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_TRUE(session->State().ResumeProject);
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    // The editor shows system 1, the utility page what the file holds.
    EXPECT_EQ(fields.SystemIndentification.Text, "Boiler ID fan");
    EXPECT_EQ(fields.ParameterEdit(8)->Text(), "900");
    // The page is compared with the loaded record and the formatting the program uses, so the
    // check holds for whatever rate the example contains.
    EXPECT_EQ(fields.UtilityName.Text, g->CustomerInfo.Utility_Name);
    EXPECT_EQ(fields.ParameterEdit(4)->Text(), g->Prm.FormatPrmValue(4, false, g->CustomerInfo.Utility_Rate));

    session->Step1Form().ProjectNameChanged("Edited");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // The project has a file, so no dialog is needed. No save answer is queued, and a dialog would
    // count as cancelled and fail here.
    ASSERT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Saved});
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_TRUE(Bytes(single).contains("[PROJECT]\r\nEdited\r\n"));
    EXPECT_EQ(RecentDocuments(), QStringList{single}); // a plain save leaves the list

    // Opening another with changes: Cancel keeps everything, Yes saves first.
    dialogs.Shown.clear();
    session->Step1Form().ProjectNameChanged("Edited again");
    const QString plant = Example("plant.DRLX5KProj");
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_FALSE(session->LifeCycle().OpenProjectFile(plant, true));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), single);
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    dialogs.Answers = {TSessionButton::Yes};
    // The "Saved" box between the question and the open shows the order: the old project is
    // written to its own file before the new one takes its place.
    ASSERT_TRUE(session->LifeCycle().OpenProjectFile(plant, true));
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{SaveQuestion, SaveQuestion, Saved}));
    EXPECT_TRUE(Bytes(single).contains("[PROJECT]\r\nEdited again\r\n"));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), plant);
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    // Both were opened with the list in mind, once through the dialog and once with true. The
    // later one stands in front.
    EXPECT_EQ(RecentDocuments(), (QStringList{plant, single}));
}

// A single-system project keeps only its first system, however many the file holds.
TEST_F(SessionTest, ASingleSystemFileWithSeveralItemsOpensWithOneSystem)
{
    QByteArray bytes = Bytes(Examples + "plant.DRLX5KProj");
    // Guards the replacement below, which does nothing and reports nothing when the pattern is
    // absent. The test would then open an ordinary multi-system file.
    ASSERT_TRUE(bytes.contains("[PROJECT-TYPE]\r\n1\r\n"));
    bytes.replace("[PROJECT-TYPE]\r\n1\r\n", "[PROJECT-TYPE]\r\n0\r\n");
    const QString file = Path("three.DRLX5KProj");
    Write(file, bytes);
    Open(file);
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    // The type in the file decides, not the number of items: the five systems are cut to one.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().Status().ProjectType, " Project Type: Single System Project");
}

// ---------------------------------------------------------------------------
// New, Close and Active Project

TEST_F(SessionTest, NewProjectAsksToSaveThenTakesTheDialogsChoice)
{
    Open(Example("plant.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");

    // Cancel on the save question: nothing happens.
    dialogs.Answers = {TSessionButton::Cancel};
    // The question comes before the application dialog, so a cancel must leave the dialog
    // unopened, which the count of 0 proves.
    EXPECT_FALSE(session->LifeCycle().NewProject());
    EXPECT_EQ(appSelect.Shown, 0);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());

    // The dialog cancelled: the old project is closed all the same.
    dialogs.Answers = {TSessionButton::No};
    // No script is queued, so the application dialog is cancelled. The project was closed before
    // the dialog came up and does not come back.
    EXPECT_FALSE(session->LifeCycle().NewProject());
    EXPECT_EQ(appSelect.Shown, 1);
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_FALSE(session->ProjectStatus().ProjectSettingsMode());
    // The name is still in the record at this point, so the inactive status shows it. It is
    // cleared when a new project really starts, as checked below.
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 1, "Mine"));

    // A pump project.
    appSelect.Scripts = {[](TAppSelectModel& m) { m.TypePictureClick(1); EXPECT_TRUE(m.StartClick()); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    EXPECT_TRUE(session->ProjectStatus().ProjectSettingsMode());
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 0);
    EXPECT_EQ(session->State().SelectedApplicationType, 1);
    EXPECT_FALSE(session->State().ResumeProject);
    EXPECT_TRUE(g->CustomerInfo.Project.isEmpty());
    EXPECT_TRUE(g->CustomerInfo.Company.isEmpty());
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(true, 0, ""));
    // With the introduction option on (the default) the introduction shows.
    EXPECT_EQ(session->Views().MainView(), TMainView::Introduction);

    // With it off the step pages show on Step 1 (the option is the user's,
    // read back when the project before closes).
    store.WriteBoolean("PROGRAM", "L2", false);
    appSelect.Scripts = {[](TAppSelectModel& m) { EXPECT_TRUE(m.Start2Click()); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 1);
    // A multi-system project has no single application type, and -1 stands for that.
    EXPECT_EQ(session->State().SelectedApplicationType, -1);
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
}

// "Active Project" does two things: without a project it leads to New, and with one it brings the
// project's pages back to the front.
TEST_F(SessionTest, CloseAndActiveProject)
{
    // Without a project "Active Project" offers a new one.
    dialogs.Answers = {TSessionButton::Cancel};
    session->LifeCycle().ActiveProject();
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(NoActiveProjectText, TSessionMessageKind::Confirmation,
                                                             {TSessionButton::Yes, TSessionButton::Cancel})});
    EXPECT_EQ(appSelect.Shown, 0);
    // Yes leads on to the application dialog. It has no script and is cancelled, so no project
    // exists afterwards and the next part starts from the same state.
    dialogs.Answers = {TSessionButton::Yes};
    session->LifeCycle().ActiveProject();
    EXPECT_EQ(appSelect.Shown, 1);
    dialogs.Shown.clear();

    Open(Example("plant.DRLX5KProj"));
    session->Views().ShowMainMenu();
    session->Views().ShowDocumentation();
    // Two layers have to go, the documentation and the main menu behind it, before the step pages
    // are in front again.
    session->LifeCycle().ActiveProject();
    EXPECT_FALSE(session->Views().DocumentationVisible());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_TRUE(session->State().ResumeProject);

    session->Step1Form().ProjectNameChanged("Mine");
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_FALSE(session->LifeCycle().CloseProject());
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    dialogs.Answers = {TSessionButton::No};
    ASSERT_TRUE(session->LifeCycle().CloseProject());
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_FALSE(session->ProjectStatus().ProjectSettingsMode());
    EXPECT_TRUE(session->ProjectStatus().ProjectFileName().isEmpty());
    // Closing clears the customer record too, unlike a new project that was cancelled in its
    // dialog, where the old name stays in the record.
    EXPECT_TRUE(g->CustomerInfo.Project.isEmpty());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
}


// ---------------------------------------------------------------------------
// Application select and project information

TEST(AppSelect, OutcomesOfTheDialog)
{
    TWorkflowState state;
    // Starts at 1, so that the change to 0 by "&Start" can be seen. The dialog writes its outcome
    // into this variable and into state, and the test reads both afterwards.
    int32_t projectType = 1;
    TAppSelectModel dialog(state, projectType);
    EXPECT_EQ(dialog.SystemSelect().Items(),
              (std::vector<TIdList::Item>{{"Fan", 0}, {"Pump", 1}, {"Cooling Tower", 2}}));

    // "&Start" without a click: a single-system fan project.
    dialog.Show();
    EXPECT_TRUE(dialog.StartEnabled());
    EXPECT_EQ(dialog.Frame(), TAppSelectFrame::None);
    EXPECT_TRUE(dialog.StartClick());
    EXPECT_EQ(state, (TWorkflowState{.NewProjectPending = true, .SelectedApplicationType = 0}));
    EXPECT_EQ(projectType, 0);

    // The multi-system picture disables "&Start", also after cancel and reopen,
    // until a type's picture is clicked.
    state = {};
    dialog.Show();
    dialog.MultiSystemPictureClick();
    // Cancelling does not undo the picture that was clicked. Showing the dialog again finds the
    // multi-system frame and "&Start" still disabled.
    EXPECT_TRUE(dialog.CancelClick());
    dialog.Show();
    EXPECT_FALSE(dialog.StartEnabled());
    EXPECT_EQ(dialog.Frame(), TAppSelectFrame::MultiSystem);
    // The click is refused by the model itself and not only by a disabled button, and it leaves no
    // new project pending.
    EXPECT_FALSE(dialog.StartClick());
    EXPECT_FALSE(state.NewProjectPending);
    dialog.TypePictureClick(2);
    EXPECT_EQ(dialog.Frame(), TAppSelectFrame::CoolingTower);
    EXPECT_TRUE(dialog.StartClick());
    EXPECT_EQ(state.SelectedApplicationType, 2);

    // Showing again selects the first type, the frame stays where it was.
    dialog.Show();
    EXPECT_EQ(dialog.Frame(), TAppSelectFrame::CoolingTower);
    EXPECT_TRUE(dialog.StartClick());
    EXPECT_EQ(state.SelectedApplicationType, 0);

    EXPECT_TRUE(dialog.Start2Click());
    EXPECT_EQ(state, (TWorkflowState{.NewProjectPending = true, .SelectedApplicationType = -1}));
    EXPECT_EQ(projectType, 1);
}

// The query answers true for a feature that is off. Number 12 alone removes the fan from the list,
// and 12, 32 and 6 together empty it.
TEST(AppSelect, TypesSwitchedOff)
{
    TWorkflowState state;
    int32_t projectType = 1;
    TAppSelectModel noFan(state, projectType, [](int n) { return n == 12; });
    EXPECT_EQ(noFan.SystemSelect().Items(), (std::vector<TIdList::Item>{{"Pump", 1}, {"Cooling Tower", 2}}));
    noFan.Show();
    // With no fan the first remaining entry is selected. Its id is 1 although it is first in the
    // list, so ids and not positions must reach the state.
    EXPECT_TRUE(noFan.StartClick());
    EXPECT_EQ(state.SelectedApplicationType, 1);

    // With every type off "&Start" does nothing; "S&tart" still works.
    state = {};
    projectType = 1;
    TAppSelectModel none(state, projectType, [](int n) { return n == 12 || n == 32 || n == 6; });
    none.Show();
    // Clicking the picture of a type that is off must not select it, so the start that follows has
    // nothing to start with and changes neither variable.
    none.TypePictureClick(0);
    EXPECT_FALSE(none.StartClick());
    EXPECT_EQ(state, TWorkflowState{});
    EXPECT_EQ(projectType, 1);
    EXPECT_TRUE(none.Start2Click());
    EXPECT_TRUE(state.NewProjectPending);
}

// With number 26 off New does not show the application dialog and goes straight to a single-system
// fan project. The query falls back on FeatureDisabled, so the other switches stay as the program
// has them.
TEST_F(SessionTest, WithoutTheDialogNewProjectStartsASingleSystemProject)
{
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect, [](int n) {
            return n == 26 || FeatureDisabled(n);
        }});
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(appSelect.Shown, 0);
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->State().SelectedApplicationType, 0);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
}

// Checks the texts against cells that each carry their own number, so a text taken from the wrong
// cell shows at once which one was used.
TEST(ProjectInformation, TextsOfTheDialog)
{
    // The name has blanks around it and is trimmed. The company is a single blank and counts as
    // not filled in.
    CustomerInfo_Rec step1;
    step1.Project = "  Plant A ";
    step1.Company = " ";
    step1.Contact = "Dana";
    TResultCells cells;
    for (int cell = 0; cell <= 32; ++cell)
        cells.SetResultCell(cell, QStringLiteral("cell %1").arg(cell));

    // Without a system the figures read "<NA>" and the kind is undefined, although the cells are
    // full and a type is given. The number of systems decides, not the content of the cells.
    const TProjectInformation none = ProjectInformation(step1, 1, 0, cells, "lbs");
    EXPECT_EQ(none.Project, "Plant A");
    EXPECT_EQ(none.Contact, "Dana");
    EXPECT_EQ(none.Title, "<Not Defined>");
    EXPECT_EQ(none.Company, "<Not Defined>");
    EXPECT_EQ(none.ProjectKind, "<Not Defined>");
    EXPECT_EQ(none.DefinedSystems, "0");
    for (const QString& field : {none.PresentUsage, none.DriveUsage, none.EnergySavings, none.PresentCo2,
                                 none.DriveCo2, none.Co2Savings, none.Payback})
        EXPECT_EQ(field, "<NA>");
    for (const QString& field : {none.PresentColumnTitle, none.DriveColumnTitle, none.CarbonNote, none.WeightNote})
        EXPECT_EQ(field, "");

    // Single and multi-system projects use neighbouring cells: present usage is 16 here and 17 for
    // a multi-system project, savings 31 and 32, payback 20 and 21. The number after the type is
    // the count of systems.
    const TProjectInformation single = ProjectInformation(step1, 0, 1, cells, "lbs");
    EXPECT_EQ(single.ProjectKind, "Single System Project");
    EXPECT_EQ((QStringList{single.PresentUsage, single.DriveUsage, single.EnergySavings, single.PresentCo2,
                           single.DriveCo2, single.Co2Savings, single.Payback}),
              (QStringList{"cell 16", "cell 18", "cell 31", "cell 10", "cell 12", "cell 23", "cell 20"}));
    EXPECT_EQ(single.PresentColumnTitle, "Present System");
    EXPECT_EQ(single.DriveColumnTitle, "Drive System");
    EXPECT_EQ(single.CarbonNote, "cell 3");
    EXPECT_EQ(single.WeightNote, "lbs");

    // A missing project name has a text of its own, "<No Name>", where other missing entries read
    // "<Not Defined>".
    step1.Project.clear();
    const TProjectInformation multi = ProjectInformation(step1, 1, 12, cells, "kg");
    EXPECT_EQ(multi.Project, "<No Name>");
    EXPECT_EQ(multi.ProjectKind, "Multi System Project");
    EXPECT_EQ(multi.DefinedSystems, "12");
    EXPECT_EQ((QStringList{multi.PresentUsage, multi.DriveUsage, multi.EnergySavings, multi.PresentCo2,
                           multi.DriveCo2, multi.Co2Savings, multi.Payback}),
              (QStringList{"cell 17", "cell 19", "cell 32", "cell 11", "cell 13", "cell 24", "cell 21"}));
}

// Without a project the command gives no information at all and explains itself in a box, so a
// caller must test the result before using it.
TEST_F(SessionTest, ProjectInformationNeedsAProject)
{
    EXPECT_EQ(session->ProjectStatus().ProjectInformationDialog(results->Cells, "lbs"), std::nullopt);
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box("There is currently no project active.",
                                                             TSessionMessageKind::Information)});
    Open(Example("plant.DRLX5KProj"));
    const std::optional<TProjectInformation> info = session->ProjectStatus().ProjectInformationDialog(results->Cells, "lbs");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Project, g->CustomerInfo.Project);
    EXPECT_EQ(info->DefinedSystems, "5");
    EXPECT_EQ(info->ProjectKind, "Multi System Project");
}


// ---------------------------------------------------------------------------
// Steps and the systems of a multi-system project

TEST_F(SessionTest, StepsCheckTheDutyCycleAndCalculateTheProject)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_TRUE(session->State().FormReady);
    // Empties the results first, so that a figure other than "N/A" after the step can only come
    // from the calculation the step started.
    results->ClearResultCells();
    // Typed into the editor only. The step has to store it in system 1 before calculating, and the
    // motor power read from the system proves it.
    fields.ParameterEdit(8)->SetText("250");
    ASSERT_TRUE(session->Steps().StepForward());
    EXPECT_EQ(session->Steps().Page(), Step2);
    // The editor went into system 1, which was calculated.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 1);
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 250.0f);
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_EQ(session->Calculation().PreparedFor(),
              (QStringList{"Dana Whitfield", "Plant Engineer", "Riverside Paper Mill", "400 Mill Road", "Riverside, OR 97000"}));
    EXPECT_TRUE(session->Steps().ChartButtonsVisible());
    EXPECT_EQ(session->Steps().Step4ProjectLabel(), g->CustomerInfo.Project);

    for (TabSection next : {Step3, Step4, Step5}) {
        ASSERT_TRUE(session->Steps().StepForward());
        EXPECT_EQ(session->Steps().Page(), next);
    }
    EXPECT_EQ(session->Steps().ForwardCaption(), "&Close");
    // On the last page the forward step succeeds but does not move. Leaving for the main menu is
    // the business of StepBarForward, not of this method.
    ASSERT_TRUE(session->Steps().StepForward());
    EXPECT_EQ(session->Steps().Page(), Step5);

    // Back from the system calculation of Step 4 stays on Step 4, on its overview.
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().ForwardCaption(), "&Continue");
    // Step 4 has two views. Going back from the calculation leads to the overview of the same
    // step, and only from there would it lead to Step 3.
    session->Steps().ShowSystemCalculation();
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);

    // A duty cycle that does not total 100 %: no step, its message; a tab
    // other than Step 3 brings Step 3 back, Step 3 itself is always reached.
    EXPECT_TRUE(dialogs.Shown.empty());
    // Makes a total of 107. Both step commands and the choice of another tab must fail, each with
    // its own box, hence the three boxes counted below.
    fields.ParameterEdit(16)->SetText("7");
    EXPECT_FALSE(session->Steps().StepForward());
    EXPECT_FALSE(session->Steps().StepBack());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_FALSE(session->Steps().SelectPage(Step5));
    EXPECT_EQ(session->Steps().Page(), Step3);
    EXPECT_EQ(dialogs.Shown.size(), 3u);
    // Step 3 is where the duty cycle is corrected, so choosing it is not checked. Checking it as
    // well would keep the user away from the field that needs the change.
    EXPECT_TRUE(session->Steps().SelectPage(Step3));
    EXPECT_EQ(dialogs.Shown.size(), 3u);
    fields.ParameterEdit(16)->SetText("0");
    EXPECT_TRUE(session->Steps().SelectPage(Step1));
    // Back from the first page leaves the steps for the main menu.
    ASSERT_TRUE(session->Steps().StepBack());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

// The duty cycle's "Graph" of a single-system project: a valid duty cycle
// stores and calculates the system and enlarges its chart; an invalid one
// tells why and stays. A multi-system project has no such button.
TEST_F(SessionTest, TheDutyCycleGraphCalculatesTheSystemFirst)
{
    Open(Example("single-fan.DRLX5KProj"));
    results->ClearResultCells();
    fields.ParameterEdit(8)->SetText("250");
    ASSERT_TRUE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::System);
    EXPECT_EQ(session->Views().GraphPage(), "Duty Cycle");
    // The typed motor power has arrived in the stored system before the chart is shown, so the
    // chart is drawn from current values.
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 250.0f);
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_TRUE(dialogs.Shown.empty());

    session->Views().GraphGoBack();
    fields.ParameterEdit(16)->SetText("7");
    // The total is 107, so the click is refused with an error and the graph stays closed.
    EXPECT_FALSE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Kind, TSessionMessageKind::Error);

    dialogs.Answers = {TSessionButton::No};
    Open(Example("plant.DRLX5KProj"));
    // Refused without a box: the fact that the project has several systems is not treated as a
    // mistake by the user.
    EXPECT_FALSE(session->Steps().DutyCycleGraphClick());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// A type chosen in the editor's list shows that type's fields; only the
// user's choice on Step 3's editor brings the type's default duty cycle.
TEST_F(SessionTest, AnApplicationTypeChosenOnTheEditorRestoresItsDutyCycle)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->Steps().Page(), Step1);
    const auto text = [this](int n) { return fields.ParameterEdit(n)->Text(); };
    // Used as a marker: 7 stays in the field as long as the type's own duty cycle has not been
    // restored.
    fields.ParameterEdit(16)->SetText("7");

    // The second argument tells that the user made the choice. That is not enough here, because
    // the page is Step 1: the type and its fields change but the marker stays.
    session->Systems().AppTypeChanged(1, true); // away from the editor
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
    EXPECT_TRUE(fields.PumpFlowControlVisible);
    EXPECT_EQ(text(16), "7");

    ASSERT_TRUE(session->Steps().SelectPage(Step3));
    ASSERT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    // The right page, but not the user's choice. The marker must stay, or loading a system into
    // the editor would overwrite its duty cycle.
    session->Systems().AppTypeChanged(2, false); // set by the program
    EXPECT_TRUE(fields.WetBulbColumnVisible);
    EXPECT_EQ(text(16), "7");

    // Both conditions hold now, so the duty cycle of type 2 replaces the marker and the total is
    // brought back to 100%.
    session->Systems().AppTypeChanged(2, true);
    EXPECT_EQ(text(16), "0");
    EXPECT_EQ(text(26), "10");
    EXPECT_EQ(fields.TotalDutyCycle.Text, "100%");
    EXPECT_TRUE(dialogs.Shown.empty());
}

// With number 38 off the city and state drop out and only the zip code remains, so "Riverside, OR
// 97000" becomes "97000". The cleared title leaves no blank line but shortens the list to four.
TEST_F(SessionTest, PreparedForLinesWithoutTheCityLine)
{
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect,
        [](int n) { return n == 38 || FeatureDisabled(n); }});
    Open(Example("single-fan.DRLX5KProj"));
    g->CustomerInfo.Title.clear();
    // Called directly, without a step change, since the title was cleared in the record and not
    // through the form.
    session->Calculation().PrepareCalculation();
    EXPECT_EQ(session->Calculation().PreparedFor(), (QStringList{"Dana Whitfield", "Riverside Paper Mill", "400 Mill Road", "97000"}));
}

// Starts from an active multi-system project without systems, on the overview of Step 3. The
// introduction is switched off in the store before the project is created, because New reads that
// option to choose the first view.
class SystemsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        appSelect.Scripts = {[](TAppSelectModel& m) { m.Start2Click(); }};
        store.WriteBoolean("PROGRAM", "L2", false);
        ASSERT_TRUE(session->LifeCycle().NewProject());
        ASSERT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    }
    // The editor's "&Add System" with a description and a motor power.
    bool Add(const QString& name, int hp)
    {
        session->Systems().AddSystemClick();
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
        EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);
        fields.SystemIndentification.Text = name;
        fields.ParameterEdit(8)->SetText(QString::number(hp));
        return session->Systems().AddSystem();
    }
    // The tree gives the system numbers in report order, which are then turned into titles. This
    // compares the order shown to the user and not the order of storage.
    QStringList TreeOrder()
    {
        QStringList titles;
        for (const int32_t i : tree->BuildReportOrder())
            titles << tree->GetSystemTitle(i);
        return titles;
    }
};

// System 250 is still accepted, without a box, and the next one is refused with the maximum
// message. The limit is checked when the system is stored, so the editor can still be opened.
TEST_F(SystemsTest, AddingStopsAt250Systems)
{
    ASSERT_TRUE(Add("First", 100));
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 1);
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::Step);
    EXPECT_EQ(TreeOrder(), QStringList{"First"});
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 100.0f);

    // The index goes into the failure text, because an assertion within 249 rounds would otherwise
    // not tell which one stopped.
    for (int i = 2; i <= 250; ++i)
        ASSERT_TRUE(Add(QStringLiteral("System %1").arg(i), i)) << i;
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 250);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(Add("One too many", 10));
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(MaximumSystemsText, TSessionMessageKind::Plain)});
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 250);
    // The tree is checked as well as the count, so the refused system must not have left a node
    // behind.
    EXPECT_EQ(TreeOrder().size(), 250);
    EXPECT_EQ(TreeOrder().back(), "System 250");
}

// Systems are numbered without gaps. Removing number 2 of S1 to S4 moves S3 to 2 and S4 to 3, and
// the tree, the selection and the overview have to follow the new numbers.
TEST_F(SystemsTest, RemovingSystem2Of4MovesTheOthersDown)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(Add(QStringLiteral("S%1").arg(i), 100 * i));
    // Adding has set the flag. It is cleared by hand so that the check further down can only be
    // met by the removal.
    g->ProjectModified = false; // as after a save
    dialogs.Shown.clear();
    // The selection in the tree sets the current system, and that is what the removal acts on.
    ASSERT_TRUE(tree->SelectSystemNode(2));
    ASSERT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);

    // "No" keeps it.
    dialogs.Answers = {TSessionButton::No};
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 4);

    dialogs.Answers = {TSessionButton::Yes};
    ASSERT_TRUE(session->Systems().RemoveSelectedSystem());
    const TShownMessage question = Box(DeleteSystemText, TSessionMessageKind::Confirmation,
                                       {TSessionButton::Yes, TSessionButton::No});
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{question, question}));
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 3);
    EXPECT_EQ(TreeOrder(), (QStringList{"S1", "S3", "S4"}));
    // The tree's nodes carry the new numbers. Had they kept 1, 3 and 4, later commands would reach
    // the wrong systems.
    EXPECT_EQ(tree->BuildReportOrder(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(2)->GetMotor_Power(), 300.0f);
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(3)->GetMotor_Power(), 400.0f);
    // The freed slot holds the defaults again.
    TWexEnergySystem defaults;
    ASSERT_TRUE(defaults.Create());
    SetSystemStartupDefaults(defaults);
    bool success = false;
    // Slot 4 is compared with a freshly prepared system, so nothing of S4 remains behind the last
    // one in use. The comparison reports its own success separately, and that is checked too.
    EXPECT_TRUE(g->ProjectAnalysis.Items(4)->IsEqual(success, &defaults));
    EXPECT_TRUE(success);
    EXPECT_LE(session->ProjectStatus().CurrentSystemIndex(), 3);
    // A removal changes the file: closing asks.
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // The next system is the selected one, and the overview shows it.
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);
    EXPECT_EQ(tree->Overview().CalculateSystem, 2);
    EXPECT_EQ(tree->DefinedSystems().Items.size(), 3u);

    // Nothing selected: the message, nothing removed.
    dialogs.Shown.clear();
    // Zero means that no system is selected, as systems count from one.
    g->CurrentSystemIndex = 0;
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{
                                 Box("Please select a system by clicking on the \"System Name\".",
                                     TSessionMessageKind::Plain)});

    // The last one gone: "No Systems Defined" and every result "N/A".
    for (int left = 3; left >= 1; --left) {
        // Number 1 is selected in each round, because the remaining systems move down after a
        // removal and a first one exists until the last is gone.
        ASSERT_TRUE(tree->SelectSystemNode(1));
        dialogs.Answers = {TSessionButton::Yes};
        ASSERT_TRUE(session->Systems().RemoveSelectedSystem());
    }
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 0);
    EXPECT_TRUE(tree->BuildReportOrder().empty());
    const TWexNodeId root = tree->Tree().First();
    // An empty project has one child under its root, the line that says so. It is no system, and
    // the report order above is empty.
    ASSERT_EQ(tree->Tree().Children(root).size(), 1u);
    EXPECT_EQ(tree->Tree().Item(tree->Tree().Children(root)[0])->Text, "No Systems Defined");
    EXPECT_EQ(results->Cells.Text(16), "N/A");
    dialogs.Shown.clear();
    // With no systems at all the message differs from the one for a missing selection, so the
    // count is looked at before the selection.
    EXPECT_FALSE(session->Systems().RemoveSelectedSystem());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box("No systems have been defined.", TSessionMessageKind::Plain)});
}


// ---------------------------------------------------------------------------
// The window's reset, editing and the system calculation

TEST_F(SessionTest, ANewProjectResetsTheWindowForItsApplication)
{
    // A pump project, introduction off: Step 1 with the editor prepared.
    store.WriteBoolean("PROGRAM", "L2", false);
    // This value and the chart's choice of years are left dirty on purpose, to show that the reset
    // does not depend on a fresh window.
    fields.ParameterEdit(16)->SetText("40"); // left from before
    results->Charts.YearsComboChange(1);
    appSelect.Scripts = {[](TAppSelectModel& m) { m.TypePictureClick(1); m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    EXPECT_TRUE(session->State().FormReady);
    EXPECT_FALSE(session->State().NewProjectPending);
    EXPECT_EQ(session->Steps().TabCaption(Step1), "  Step 1. Customer Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step2), "  Step 2. Utility Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step3), "  Step 3. Define System  ");
    EXPECT_EQ(session->Steps().TabCaption(Step4), "  Step 4. Energy Estimation ");
    EXPECT_EQ(session->Steps().TabCaption(Step5), "  Step 5. Final Report  ");
    EXPECT_EQ(session->Steps().Step1Title(), "Customer Information  ");
    EXPECT_TRUE(session->Steps().DutyCycleGraphButtonVisible());
    // A single-system project opens Step 3 on its editor, while a multi-system one opens on the
    // overview, as checked below.
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(results->Charts.YearsCombo.ItemIndex, 4);
    EXPECT_EQ(results->Cells.Text(16), "N/A");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
    // The default shares of a pump for the edits 16 to 25. They add up to 100, so a new project
    // passes the duty-cycle check without any input.
    const int pumpTimes[] = {2, 9, 21, 24, 21, 14, 6, 3, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields.ParameterEdit(16 + i)->Text(), QString::number(pumpTimes[i])) << i;
    EXPECT_TRUE(fields.AutoSearch.Checked);
    EXPECT_TRUE(fields.Incentive01.Checked);
    EXPECT_FALSE(fields.Incentive02.Checked);
    EXPECT_TRUE(fields.RebateOneTime.Checked);
    EXPECT_EQ(fields.RebateUnit.SelectedId(-1), 1);

    // Multi-system captions, with the introduction in front.
    store.WriteBoolean("PROGRAM", "L2", true);
    appSelect.Scripts = {[](TAppSelectModel& m) { m.Start2Click(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_EQ(session->Views().MainView(), TMainView::Introduction);
    EXPECT_FALSE(session->State().NewProjectPending);
    EXPECT_EQ(session->Steps().TabCaption(Step1), "  Step 1. Project and Customer Information  ");
    EXPECT_EQ(session->Steps().TabCaption(Step3), "  Step 3. Define System(s) / Project Overview  ");
    EXPECT_FALSE(session->Steps().DutyCycleGraphButtonVisible());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    // Leaves the introduction for Step 1. The reset itself was complete before, as the cleared
    // pending flag shows.
    session->Steps().StartProject();
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);

    // Opening goes straight to Step 1 whatever the option says.
    Open(Example("plant.DRLX5KProj"));
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
}

// Follows a system from the overview into the editor and back, with a second system beside it that
// must stay as it is.
TEST_F(SystemsTest, EditingAndUpdatingTheSelectedSystem)
{
    ASSERT_TRUE(Add("S1", 100));
    ASSERT_TRUE(Add("S2", 200));
    g->ProjectModified = false;

    // Nothing selected: the message, unless it came from a double-click.
    g->CurrentSystemIndex = 0;
    dialogs.Shown.clear();
    // The argument true marks a double-click, which may land beside a system and is then ignored
    // in silence. The button passes false and gets a message.
    EXPECT_FALSE(session->Systems().EditSelectedSystem(true));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(session->Systems().EditSelectedSystem(false));
    EXPECT_EQ(dialogs.Shown.size(), 1u);

    ASSERT_TRUE(tree->SelectSystemNode(1));
    ASSERT_TRUE(session->Systems().EditSelectedSystem(false));
    EXPECT_TRUE(session->State().EDIT_SYSTEM);
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::UpdateSystem);
    EXPECT_EQ(fields.SystemIndentification.Text, "S1");
    EXPECT_EQ(fields.ParameterEdit(8)->Text(), "100");

    fields.SystemIndentification.Text = "S1 renamed";
    fields.ParameterEdit(8)->SetText("150");
    // The fields are written back to the selected system only. Number 2 keeps its 200, while the
    // tree shows the new title of number 1.
    ASSERT_TRUE(session->Systems().UpdateSelectedSystem());
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 150.0f);
    EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(2)->GetMotor_Power(), 200.0f);
    EXPECT_EQ(TreeOrder(), (QStringList{"S1 renamed", "S2"}));
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);

    // From Step 4 the editor's "&Go Back" returns there.
    ASSERT_TRUE(tree->SelectSystemNode(2));
    // The second argument records that the command came from Step 4. The editor's way back reads
    // that flag and clears it, so the next edit from Step 3 does not end up on Step 4.
    ASSERT_TRUE(session->Systems().EditSelectedSystem(false, true));
    EXPECT_TRUE(session->State().ReturnToStep4);
    session->Systems().EditorGoBack();
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_FALSE(session->State().ReturnToStep4);
    EXPECT_EQ(fields.TotalDutyCycle.Text, "100 %");
}

// The calculation can be started from Step 3 or from Step 4, with the same result on the screen.
// The two differ in ReturnToStep4, which only the Step 4 command sets.
TEST_F(SystemsTest, SystemCalculationOfTheSelectedSystem)
{
    // Without systems Step 4 asks whether to add one; Yes opens the editor.
    dialogs.Answers = {TSessionButton::Yes};
    // Returns false even though the editor opens, because no existing system was edited. The
    // editor is in add mode.
    EXPECT_FALSE(session->Systems().EditSelectedSystem(false));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Buttons, (TSessionButtons{TSessionButton::Yes, TSessionButton::No, TSessionButton::Abort}));
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
    EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);

    ASSERT_TRUE(Add("S1", 100));
    ASSERT_TRUE(Add("S2", 300));
    ASSERT_TRUE(tree->SelectSystemNode(1));
    // Clears what adding the systems may have calculated, so the figures checked next belong to
    // this command.
    results->ClearResultCells();
    ASSERT_TRUE(session->Systems().SystemCalculation());
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::SystemCalculation);
    EXPECT_EQ(fields.SystemIndentification.Text, "S1");
    EXPECT_NE(results->Cells.Text(16), "N/A");
    EXPECT_FALSE(session->State().ReturnToStep4);

    ASSERT_TRUE(tree->SelectSystemNode(2));
    ASSERT_TRUE(session->Systems().Step4SystemCalculation());
    EXPECT_EQ(fields.SystemIndentification.Text, "S2");
    EXPECT_TRUE(session->State().ReturnToStep4);
}


// Every command that needs systems asks to add one when there is none; the
// answer "Yes" opens the editor in add mode on Step 3, "No" leaves the view.
TEST_F(SystemsTest, CommandsWithoutSystemsOfferTheEditor)
{
    const struct {
        const char* name;
        std::function<bool(TProjectSession&)> command;
    } cases[] = {
        {"Edit System", [](TProjectSession& s) { return s.Systems().EditSelectedSystem(false); }},
        {"Step 4 System Calculation", [](TProjectSession& s) { return s.Systems().Step4SystemCalculation(); }},
        {"Payback Graph Total Project", [](TProjectSession& s) { return s.Systems().ShowProjectPaybackGraph(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the view back to the overview, since the round before ended in the editor.
        session->Steps().ShowProjectOverview();
        dialogs.Shown.clear();
        dialogs.Answers = {TSessionButton::No};
        EXPECT_FALSE(c.command(*session));
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);

        // Moves to another step before the "Yes", so that the return to Step 3 is seen to come
        // from the command.
        ASSERT_TRUE(session->Steps().SelectPage(Step4));
        dialogs.Answers = {TSessionButton::Yes};
        EXPECT_FALSE(c.command(*session));
        // One box from the "No" and one from the "Yes". The list is cleared once per round, so the
        // second entry belongs to the call just made.
        ASSERT_EQ(dialogs.Shown.size(), 2u);
        EXPECT_EQ(dialogs.Shown[1].Buttons,
                  (TSessionButtons{TSessionButton::Yes, TSessionButton::No, TSessionButton::Abort}));
        EXPECT_EQ(session->Steps().Page(), Step3);
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
        EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);
        EXPECT_FALSE(session->State().EDIT_SYSTEM);
        EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);
        EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    }
}


// The save question answered "Yes" with the save dialog then cancelled keeps
// the project open with its changes.
TEST_F(SessionTest, ASaveThatDoesNotHappenKeepsTheProjectOpen)
{
    appSelect.Scripts = {[](TAppSelectModel& m) { m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    session->Step1Form().ProjectNameChanged("Unsaved");
    dialogs.Answers = {TSessionButton::Yes};
    // Yes asks for a save, the project has no file, and the file dialog finds no queued answer.
    // The cancelled dialog has to cancel the closing too, or the changes would be lost.
    EXPECT_FALSE(session->LifeCycle().CloseProject());
    EXPECT_EQ(files.SaveRequests.size(), 1u);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(g->CustomerInfo.Project, "Unsaved");
    // The project's view is in front, so this request only goes to the main menu and asks nothing.
    // The next one asks, and again the save does not happen.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    dialogs.Answers = {TSessionButton::Yes};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
}

// The flag is set by a real change and not by leaving a field: entering the contact that is
// already there leaves the project unmodified.
TEST_F(SessionTest, Step1FieldsMarkTheProjectModified)
{
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::Contact), "Dana Whitfield");
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::TelNum), "555 0142");
    session->Step1Form().Step1Edited(TStep1Field::Contact, "Dana Whitfield");
    EXPECT_FALSE(session->ProjectStatus().ProjectModified()); // the same text is no change
    session->Step1Form().Step1Edited(TStep1Field::Email, "dana@example.com");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    ASSERT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_TRUE(Bytes(session->ProjectStatus().ProjectFileName()).contains("[EMAIL]\r\ndana@example.com\r\n"));

    const QString name = g->CustomerInfo.Project;
    // Clears the customer's fields but not the name of the project, which is therefore remembered
    // beforehand and compared at the end.
    session->Step1Form().ClearStep1();
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // Relies on the fields from Contact to Email having consecutive numbers, with Project outside
    // that range.
    for (int f = static_cast<int>(TStep1Field::Contact); f <= static_cast<int>(TStep1Field::Email); ++f)
        EXPECT_EQ(session->Step1Form().Step1Text(static_cast<TStep1Field>(f)), "") << f;
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::Project), name);
}


// The start of the program with and without a file. A file given at the start is opened without
// being added to the recent list.
TEST_F(SessionTest, FirstDisplayOpensTheCommandLineFileOutsideTheRecentList)
{
    // Without a file the main menu stays in front of the introduction.
    session->LifeCycle().FirstDisplay({});
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());

    const QString plant = Example("plant.DRLX5KProj");
    session->LifeCycle().FirstDisplay(plant);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), plant);
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_TRUE(RecentDocuments().isEmpty());
    EXPECT_TRUE(dialogs.Shown.empty());
}

// With the introduction option off the program starts on Step 1 without a
// project; a name that is no file opens nothing and says nothing.
TEST_F(SessionTest, FirstDisplayWithoutAProjectAndTheIntroductionOff)
{
    store.WriteBoolean("PROGRAM", "L2", false);
    // Unlike OpenProjectFile, which reports a missing file in a box, the first display passes over
    // a name that does not exist and starts as if none had been given.
    session->LifeCycle().FirstDisplay(Path("no such file"));
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(NoActiveProjectText, TSessionMessageKind::Information)});
}

// The graph of the whole project asks for a system first and opens once there is one. It is a view
// of its own, apart from the graph of a single system.
TEST_F(SystemsTest, TheProjectPaybackGraphNeedsSystems)
{
    dialogs.Answers = {TSessionButton::No};
    EXPECT_FALSE(session->Systems().ShowProjectPaybackGraph());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    ASSERT_TRUE(Add("S1", 100));
    EXPECT_TRUE(session->Systems().ShowProjectPaybackGraph());
    EXPECT_EQ(session->Views().GraphView(), TGraphView::Project);
    EXPECT_EQ(session->Views().GraphPage(), "Payback");
    session->Views().GraphGoBack();
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
    session->Views().ShowSystemGraph("Energy Usage");
    EXPECT_EQ(session->Views().GraphView(), TGraphView::System);
    // Going to the main menu closes the graph as well, so it does not reappear over the next view.
    session->Views().ShowMainMenu();
    EXPECT_EQ(session->Views().GraphView(), TGraphView::None);
}


// A new project saved at once, before any step change, opens again: a
// single-system project holds the editor's system, and the systems of either
// kind carry a kW/kVA choice the reader accepts.
TEST_F(SessionTest, ANewProjectSavedAtOnceOpensAgain)
{
    // Without the introduction both kinds of project start on the step pages.
    store.WriteBoolean("PROGRAM", "L2", false);
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-system" : "single-system");
        appSelect.Scripts = {[multi](TAppSelectModel& m) {
            if (multi) {
                m.Start2Click();
            } else {
                m.TypePictureClick(1);
                m.StartClick();
            }
        }};
        ASSERT_TRUE(session->LifeCycle().NewProject());
        session->Step1Form().ProjectNameChanged("At once");
        fields.ParameterEdit(8)->SetText("350");
        if (multi) {
            // The type is chosen before the add command, which is expected to keep it: the
            // reopened system must be a pump like that of the single-system round.
            fields.AppType.SelectId(1);
            session->Systems().AddSystemClick();
            ASSERT_TRUE(session->Systems().AddSystem());
        }
        const QString file = Path(multi ? "multi.DRLX5KProj" : "single.DRLX5KProj");
        files.SaveAnswers = {file};
        // The single-system round has made no step and called no add command. The save itself has
        // to take the system from the editor's fields.
        ASSERT_TRUE(session->LifeCycle().SaveProject());
        ASSERT_TRUE(session->LifeCycle().CloseProject());
        // Removes the "Saved" box, so that an empty list after opening means that the reader had
        // nothing to complain about.
        dialogs.Shown.clear();
        ASSERT_TRUE(session->LifeCycle().OpenProjectFile(file, false));
        EXPECT_TRUE(dialogs.Shown.empty());
        EXPECT_EQ(session->ProjectStatus().ProjectType(), multi ? 1 : 0);
        EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
        EXPECT_EQ(g->CustomerInfo.Project, "At once");
        EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetApplication_Type(), 1);
        EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 350.0f);
        // Read back from the file, so the choice was written as a value that the reader accepts.
        EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetKw_Kva(), 0);
    }
}


// A multi-system project is saved in the order of its tree: a fan dragged
// before the other one comes first in the file and opens as system 1.
TEST_F(SessionTest, SavesFollowTheTreesOrder)
{
    const QString plant = Example("plant.DRLX5KProj");
    Open(plant);
    const TWexTreeModel& model = tree->Tree();
    // The first group under the root is expected to hold the fans. Its text is checked next,
    // because the drag below depends on it.
    const TWexNodeId fans = model.Children(model.First()).at(0);
    ASSERT_EQ(model.Item(fans)->Text, "Fan Systems");
    const std::vector<TWexNodeId> fanNodes = model.Children(fans);
    ASSERT_EQ(fanNodes.size(), 2u);
    ASSERT_EQ(model.Item(fanNodes[1])->Text, "FD fan 1");
    // The press picks up the second fan and the drop on the first one puts it in front. Both calls
    // report whether they were accepted.
    ASSERT_TRUE(tree->TreeMouseDown(TWexMouseButton::Left, fanNodes[1]));
    ASSERT_TRUE(tree->TreeDragDrop(&model, fanNodes[0]));

    ASSERT_TRUE(session->LifeCycle().SaveProject());
    const QByteArray bytes = Bytes(plant);
    const qsizetype fd = bytes.indexOf("APP=FD fan 1"), boiler = bytes.indexOf("APP=Boiler ID fan");
    // indexOf gives -1 for a text that is absent. Without these checks a missing "FD fan 1" would
    // count as coming first.
    ASSERT_GE(fd, 0);
    ASSERT_GE(boiler, 0);
    EXPECT_LT(fd, boiler);

    ASSERT_TRUE(session->LifeCycle().CloseProject());
    // Systems are numbered by their place in the file, so the dragged fan is number 1 from now on.
    Open(plant);
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 5);
    EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetApplication_Description(), "FD fan 1");
    EXPECT_EQ(g->ProjectAnalysis.Items(2)->GetApplication_Description(), "Boiler ID fan");
}


// A folder picked from the recent list applies to the one dialog it opens. Save As in a given
// folder works the same way, and a cancelled dialog must not move the folder for later saves.
TEST_F(SessionTest, ARecentFolderStartsTheDialogOnce)
{
    const QString sub = Path("recent");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString plant = Example("plant.DRLX5KProj");
    QFile::copy(plant, sub + "/copy.DRLX5KProj");
    files.OpenAnswers = {sub + "/copy.DRLX5KProj"};
    // Remembered to show that opening from the other folder leaves the open dialog's usual start
    // where it was.
    const QString startFolder = session->LifeCycle().OpenFolder();
    ASSERT_TRUE(session->LifeCycle().OpenProjectIn(sub));
    EXPECT_EQ(files.OpenRequests.at(0).InitialFolder, sub);
    EXPECT_EQ(session->LifeCycle().OpenFolder(), startFolder);

    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub); // the open set both

    files.SaveAnswers = {std::nullopt};
    EXPECT_FALSE(session->LifeCycle().SaveProjectAsIn(dir.path()));
    EXPECT_EQ(files.SaveRequests.at(0).InitialFolder, dir.path());
    // The proposal comes from the opened file copy.DRLX5KProj, without its extension.
    EXPECT_EQ(files.SaveRequests.at(0).FileName, "copy");
    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub);
}

} // namespace

// ---------------------------------------------------------------------------
// Program setup and "Edit contact information"

TEST_F(SessionTest, SetupReloadsTheOptionsAndOpensOnItsPage)
{
    const auto euro = std::array<bool, 4>{true, false, false, false};
    const auto dollar = std::array<bool, 4>{false, true, false, false};
    // The dialog was left on another page, and the store changes between shows.
    setup->ActivePage = TMultipModel::pgCarbonFootprint;
    store.WriteString("USER", "PREP", "Ann Lee");
    store.WriteInteger("PROGRAM", "CS", 0);
    // No script is queued, so the dialog is cancelled. The texts it showed are what counts here.
    EXPECT_FALSE(session->SetupCommands().ProgramSetup());
    store.WriteString("USER", "PREP", "Bo Park");
    store.WriteBoolean("PROGRAM", "L4", true);
    store.WriteInteger("PROGRAM", "CS", 1);
    EXPECT_FALSE(session->SetupCommands().EditContactInformation());
    ASSERT_EQ(setupDialog.Shown.size(), 2u);
    EXPECT_EQ(setupDialog.Shown[0].Page, TMultipModel::pgPreferences);
    EXPECT_EQ(setupDialog.Shown[0].PreparedBy, "Ann Lee");
    EXPECT_EQ(setupDialog.Shown[0].Currency, euro);
    EXPECT_FALSE(setupDialog.Shown[0].AutoPowerUnit);
    EXPECT_EQ(setupDialog.Shown[1].Page, TMultipModel::pgReportLayout);
    EXPECT_EQ(setupDialog.Shown[1].PreparedBy, "Bo Park");
    EXPECT_EQ(setupDialog.Shown[1].Currency, dollar);
    EXPECT_TRUE(setupDialog.Shown[1].AutoPowerUnit);

    // With a project open the options that shape results are the project's:
    // the stored currency is not read again, the preferences and the report
    // texts are.
    Open(Example("plant.DRLX5KProj"));
    const std::array<bool, 4> projectCurrency = setup->Cur;
    // Stores a currency that differs from the project's: 2 when the project uses the first one,
    // otherwise 0. If the stored value were read again, the recorded flags would differ from the
    // project's.
    store.WriteInteger("PROGRAM", "CS", projectCurrency[0] ? 2 : 0);
    store.WriteString("USER", "PREP", "Cy Ray");
    store.WriteBoolean("PROGRAM", "L4", false);
    session->SetupCommands().ProgramSetup();
    ASSERT_EQ(setupDialog.Shown.size(), 3u);
    EXPECT_EQ(setupDialog.Shown[2].Currency, projectCurrency);
    EXPECT_EQ(setupDialog.Shown[2].PreparedBy, "Cy Ray");
    EXPECT_FALSE(setupDialog.Shown[2].AutoPowerUnit);
}

// Runs the same edits twice, first cancelled and then accepted. The cancelled round comes first so
// that it is checked against an untouched store.
TEST_F(SessionTest, SetupOkAppliesAndStoresTheOptionsCancelChangesNothing)
{
    const auto euroMetricKw = [](TMultipModel& m) {
        m.Cur = {true, false, false, false};
        m.Metric = true;
        m.English = false;
        m.Kw = true;
        m.Hp = false;
        m.PrBy.Text = "Eve Stone";
    };
    // The status bar is recomputed after the dialog whatever its answer (a
    // name put into the record without the edit's refresh shows then).
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        // Written straight into the record, so the status bar does not know of it until something
        // recomputes its texts.
        g->CustomerInfo.Project = accepted ? "North Mill" : "South Mill";
        setupDialog.Scripts.push_back({euroMetricKw, accepted});
        EXPECT_EQ(session->SetupCommands().ProgramSetup(), accepted);
        EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + g->CustomerInfo.Project);
        EXPECT_EQ(g->CurrencySymbol, accepted ? "€" : "$");
        EXPECT_EQ(fields.CurrencyLabel, accepted ? "€" : "$");
        EXPECT_EQ(fields.HeadUnitLabel, accepted ? "kPa" : "ft wg");
        EXPECT_EQ(fields.PowerUnitLabel, accepted ? "kW" : "HP");
        EXPECT_EQ(g->Options.MetricUnits, accepted);
        // The default -1 comes back after the cancelled round and shows that the key was not
        // written. After "&OK" it is 0, the number of the euro.
        EXPECT_EQ(store.ReadInteger("PROGRAM", "CS", -1), accepted ? 0 : -1);
        EXPECT_EQ(store.ReadString("USER", "PREP", "none"), accepted ? "Eve Stone" : "none");
    }
    EXPECT_TRUE(dialogs.Shown.empty());
    // The next show starts from the stored options again.
    session->SetupCommands().ProgramSetup();
    EXPECT_EQ(setupDialog.Shown.back().PreparedBy, "Eve Stone");
}

// The command shows the setup and then selects the current tab once more, whatever the answer was.
// That selection stores the editor's fields and renews the lines of the report.
TEST_F(SessionTest, EditContactInformationSelectsTheCurrentPageAgain)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->Steps().Page(), Step1);
    // The Step 1 contact and the editor's motor power changed since the last
    // step change: only the refresh after the setup brings them into the
    // report's lines and into system 1.
    session->Step1Form().Step1Edited(TStep1Field::Contact, "Ira Voss");
    fields.ParameterEdit(8)->SetText("250");
    const QString storedCompany = store.ReadString("USER", "CPINFO", "none");
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        session->Step1Form().Step1Edited(TStep1Field::Title, accepted ? "Manager" : "Engineer");
        // Confirms that the new title has not reached the report's lines yet, so its presence
        // after the command is the command's doing.
        ASSERT_FALSE(session->Calculation().PreparedFor().contains(accepted ? "Manager" : "Engineer"));
        setupDialog.Scripts.push_back({[](TMultipModel& m) { m.CompanyInfo.Text = "Torveld Sales"; }, accepted});
        EXPECT_EQ(session->SetupCommands().EditContactInformation(), accepted);
        EXPECT_EQ(setupDialog.Shown.back().Page, TMultipModel::pgReportLayout);
        EXPECT_EQ(session->Steps().Page(), Step1);
        EXPECT_EQ(session->Calculation().PreparedFor().mid(0, 2), (QStringList{"Ira Voss", accepted ? "Manager" : "Engineer"}));
        EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 250.0f);
        // The report texts are the user's own: stored also while a project is open.
        EXPECT_EQ(store.ReadString("USER", "CPINFO", "none"), accepted ? "Torveld Sales" : storedCompany);
    }

    // The refresh is the tab's own selection, with its duty-cycle check.
    EXPECT_TRUE(dialogs.Shown.empty());
    // The duty cycle now totals 105, so selecting the tab again ends on Step 3 with the message,
    // as a click on the tab would.
    fields.ParameterEdit(16)->SetText("5");
    session->SetupCommands().EditContactInformation();
    EXPECT_EQ(session->Steps().Page(), Step3);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, TotalDutyCycleMessage + "105%");
}

// A session created without a setup dialog treats both commands as cancelled. It must not reload
// the options either: the stored currency is now the euro, but the dollar stays in use.
TEST_F(SessionTest, SetupWithoutADialogShowsNothing)
{
    TProjectSession batch(TProjectSessionParts{*g, *setup, store, fields, *editor, *tree, *results, recent, dialogs,
                                               files, appSelect});
    store.WriteInteger("PROGRAM", "CS", 0);
    EXPECT_FALSE(batch.SetupCommands().ProgramSetup());
    EXPECT_FALSE(batch.SetupCommands().EditContactInformation());
    EXPECT_TRUE(setupDialog.Shown.empty());
    EXPECT_EQ(g->CurrencySymbol, "$");
}

// Uses the store that really writes to a file, in a configuration folder of its own, with a second
// holder of its lock playing the other program.
TEST_F(SessionTest, SetupTellsWhenTheOptionsCannotBeStored)
{
    // The user's settings store, held by another program: the save after
    // "&OK" fails, the program has the options all the same and says so.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    // Has to be set before the store is created, so that the user's real settings are not touched.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        // The short wait keeps the test quick, as the save that fails has to wait for the lock to
        // time out.
        TRegOptionsStore userStore{std::chrono::milliseconds(200)}; // the program waits 2 s for a held lock
        TMultipModel userSetup(*g, userStore, &fields, TFeatureQuery{}, [] {});
        ASSERT_TRUE(userSetup.Load_Opt2());
        TProjectSession program(TProjectSessionParts{*g, userSetup, userStore, fields, *editor, *tree, *results, recent,
                                                     dialogs, files, appSelect, TFeatureQuery{}, &setupDialog});
        const auto euro = [](TMultipModel& m) { m.Cur = {true, false, false, false}; };
        setupDialog.Scripts = {{euro, true}, {euro, true}};
        {
            // Holds the lock until the end of the inner block. The first "&OK" falls inside it and
            // the second one after it.
            const StoreTest::TLockHolder holder(config.filePath("DORLIX5KZ/registry.ini.lock"));
            ASSERT_TRUE(holder.Locked());
            // True although nothing could be stored: the result says that the user accepted, and
            // the failed save is reported in its own box.
            EXPECT_TRUE(program.SetupCommands().ProgramSetup());
        }
        EXPECT_EQ(g->CurrencySymbol, "€");
        EXPECT_EQ(dialogs.Shown, (std::vector{Box(OptionsNotStoredText, TSessionMessageKind::Error)}));
        EXPECT_EQ(userStore.ReadInteger("PROGRAM", "CS", -1), -1);
        // Once the store is free again the next "&OK" stores them, without a word.
        dialogs.Shown.clear();
        EXPECT_TRUE(program.SetupCommands().ProgramSetup());
        EXPECT_TRUE(dialogs.Shown.empty());
        EXPECT_EQ(userStore.ReadInteger("PROGRAM", "CS", -1), 0);
    }
    // A variable that was not set reads as a null byte array and is removed again; one that was
    // set, even to nothing, gets its former value back.
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
}

// The step bar's forward button: "&Continue" on Steps 1 to 4 beside
// "Main &Menu", "&Close" alone on Step 5, which leaves for the main menu.
TEST_F(SessionTest, TheStepBarClosesOnTheLastPage)
{
    Open(Example("single-fan.DRLX5KProj"));
    for (TabSection page : {Step1, Step2, Step3, Step4}) {
        ASSERT_EQ(session->Steps().Page(), page);
        EXPECT_FALSE(session->Steps().StepBarCloses());
        EXPECT_TRUE(session->Steps().MainMenuButtonVisible());
        ASSERT_TRUE(session->Steps().StepBarForward());
    }
    EXPECT_EQ(session->Steps().Page(), Step5);
    EXPECT_TRUE(session->Steps().StepBarCloses());
    EXPECT_FALSE(session->Steps().MainMenuButtonVisible());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    // The same button has moved one page on in each round above. On the last page it leaves the
    // steps, where StepForward would stay on Step 5.
    ASSERT_TRUE(session->Steps().StepBarForward());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

// One button with two destinations, chosen by ReturnToStep4. The flag is cleared by hand for the
// first part and set by the Step 4 command for the second.
TEST_F(SystemsTest, TheOverviewBarGoesBackToStep4WhenEnteredFromThere)
{
    ASSERT_TRUE(Add("S1", 100));
    session->State().ReturnToStep4 = false;
    session->Systems().AddSystemClick();
    session->Systems().OverviewGoBack();
    EXPECT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    EXPECT_EQ(session->Steps().Page(), Step3);

    ASSERT_TRUE(session->Systems().Step4SystemCalculation());
    ASSERT_TRUE(session->State().ReturnToStep4);
    // Uses the flag up, so a later "go back" from Step 3 stays on Step 3.
    session->Systems().OverviewGoBack();
    EXPECT_EQ(session->Steps().Page(), Step4);
    EXPECT_EQ(session->Steps().Step4View(), TStep4View::Overview);
    EXPECT_FALSE(session->State().ReturnToStep4);
}

// Switches 38 (city and state fields) and 11 (the duty cycle) on the step pages.
TEST_F(SessionTest, Step1AddressAndTheDutyCycleChartFollowTheirSwitches)
{
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_TRUE(session->Step1Form().Step1CityStateVisible());
    EXPECT_EQ(session->Step1Form().Step1CityCaption(), "City, State:");
    EXPECT_TRUE(session->Steps().DutyCycleChartButtonVisible());
    // A field without a rule accepts each character. The lambda looks the session up at each call,
    // so it goes on working after the session is replaced below.
    const auto keeps = [&](TStep1Field field, QChar c) {
        const TStep1Form::TKeyRule rule = session->Step1Form().Step1KeyFilter(field);
        return !rule || rule(c);
    };
    EXPECT_FALSE(keeps(TStep1Field::Zip, u'a'));
    EXPECT_TRUE(keeps(TStep1Field::Zip, u'7'));
    // Square brackets enclose the headings of the project file, so the city may not contain them.
    // For the project's name the equals sign is refused, while the telephone number may have it.
    EXPECT_FALSE(keeps(TStep1Field::City, u'['));
    EXPECT_TRUE(keeps(TStep1Field::City, u'a'));
    EXPECT_FALSE(keeps(TStep1Field::Project, u'='));
    EXPECT_TRUE(keeps(TStep1Field::TelNum, u'='));
    EXPECT_TRUE(keeps(TStep1Field::TelArea, u'x'));

    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect,
        [](int n) { return n == 38 || n == 11 || FeatureDisabled(n); }});
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_FALSE(session->Step1Form().Step1CityStateVisible());
    EXPECT_EQ(session->Step1Form().Step1CityCaption(), "City / State / Zip:");
    EXPECT_TRUE(session->Steps().ChartButtonsVisible());
    EXPECT_FALSE(session->Steps().DutyCycleChartButtonVisible());
    // The zip field in the city's place takes its filter.
    EXPECT_TRUE(keeps(TStep1Field::Zip, u'a'));
    EXPECT_FALSE(keeps(TStep1Field::Zip, u']'));
    // A multi-system project shows none of the six.
    Open(Example("plant.DRLX5KProj"));
    EXPECT_FALSE(session->Steps().DutyCycleChartButtonVisible());
}

// A selection in the tree or the Step 4 chooser shows that system: it is
// calculated and the editor takes its application type.
TEST_F(SystemsTest, ASelectedSystemIsCalculatedAndTheEditorFollowsItsType)
{
    ASSERT_TRUE(Add("Fan", 100));
    // Chosen before the second system is added, so that the two systems differ in type and the
    // editor's change of type can be seen.
    editor->Set_Application_Type(1);
    ASSERT_TRUE(Add("Pump", 200));

    ASSERT_TRUE(tree->SelectSystemNode(1));
    results->ClearResultCells();
    session->Systems().ShowSelectedSystem();
    // Cell 91 carries the title of the calculated system, which tells which of the two was
    // calculated.
    EXPECT_EQ(results->Cells.Text(91), "Fan");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 0);

    const std::vector<TDefinedSystemsItem>& items = tree->DefinedSystems().Items;
    const auto pump = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.Title == "Pump"; });
    ASSERT_NE(pump, items.end());
    // The chooser expects the position in its own list and not the number of the system, hence the
    // search by title and the subtraction.
    ASSERT_TRUE(tree->DefinedSystemChosen(static_cast<int32_t>(pump - items.begin())));
    session->Systems().ShowSelectedSystem();
    EXPECT_EQ(session->ProjectStatus().CurrentSystemIndex(), 2);
    EXPECT_EQ(results->Cells.Text(91), "Pump");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);

    // The root selected: nothing to calculate, the editor keeps its type.
    results->ClearResultCells();
    tree->Tree().Select(tree->Tree().First());
    // Selecting the node alone does not tell the program; the click handler passes the selection
    // on, as it would after a click by the user.
    tree->TreeClick();
    session->Systems().ShowSelectedSystem();
    EXPECT_EQ(results->Cells.Text(91), "N/A");
    EXPECT_EQ(fields.AppType.SelectedId(-1), 1);
}
