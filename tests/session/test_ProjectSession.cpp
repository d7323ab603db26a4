// The project's workflow without a screen, on real files in a temporary
// folder and the program's real model, setup options, editor and tree: the
// status texts and caption, the close request, New, Open, Save, Save As and
// Close with every message, the recent list, and saves that cannot complete.
#include "ProjectSession.h"
#include "DiskFaults.h"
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
#include <memory>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// File dialogs answered from queues; every request is kept.
class TScriptedFileDialogs : public IFileDialogs {
public:
    std::vector<TFileDialogRequest> OpenRequests, SaveRequests;
    std::deque<std::optional<QString>> OpenAnswers, SaveAnswers;

    std::optional<QString> OpenFile(const TFileDialogRequest& r) override { return Answer(OpenRequests, OpenAnswers, r); }
    std::optional<QString> SaveFile(const TFileDialogRequest& r) override { return Answer(SaveRequests, SaveAnswers, r); }

private:
    static std::optional<QString> Answer(std::vector<TFileDialogRequest>& asked,
                                         std::deque<std::optional<QString>>& answers, const TFileDialogRequest& r)
    {
        asked.push_back(r);
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The application-select dialog operated by a test: each show runs the next
// script of clicks against the model.
class TScriptedAppSelect : public IAppSelectDialog {
public:
    std::deque<std::function<void(TAppSelectModel&)>> Scripts;
    int Shown = 0;
    void Execute(TAppSelectModel& model) override
    {
        ++Shown;
        if (!Scripts.empty()) {
            Scripts.front()(model);
            Scripts.pop_front();
        }
    }
};

TShownMessage Box(const QString& text, TSessionMessageKind kind, TSessionButtons buttons = {TSessionButton::Ok})
{
    return {text, kind, std::move(buttons)};
}
const TShownMessage Saved = Box(ProjectSavedText, TSessionMessageKind::Information);
const TShownMessage SaveQuestion =
    Box(SaveActiveProjectText, TSessionMessageKind::Confirmation,
        {TSessionButton::Yes, TSessionButton::No, TSessionButton::Cancel});

class SessionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    std::unique_ptr<TVarG5Globals> g = std::make_unique<TVarG5Globals>(QLocale::c());
    TSnapshotOptionsStore store{false};
    TEditorFields fields;
    std::unique_ptr<TMultipModel> setup;
    Inv_Array catalog;
    TScriptedDialogs dialogs;
    TScriptedFileDialogs files;
    TScriptedAppSelect appSelect;
    std::unique_ptr<TResultSummary> results;
    std::unique_ptr<TSystemEditor> editor;
    std::unique_ptr<TSystemsTree> tree;
    TBackstageGalleryModel recentDocuments, currentFolder, recentPaths;
    TRecentDocumentsController recent{recentDocuments, currentFolder, recentPaths};
    std::unique_ptr<TProjectSession> session;

    // The main window as the program creates and first shows it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(g->Created());
        g->ProgramFolder = dir.path();
        setup = std::make_unique<TMultipModel>(*g, store, &fields, TFeatureQuery{}, [] {});
        g->Prm.SetOwner(poMainWindow, &fields);
        ASSERT_EQ(g->Prm.Setup(), std::nullopt);
        setup->Load_Opt2();
        results = std::make_unique<TResultSummary>(TFeatureQuery{});
        editor = std::make_unique<TSystemEditor>(*g, fields, *setup, catalog, dialogs, *results);
        editor->Set_Fields(0);
        tree = std::make_unique<TSystemsTree>(*g, dialogs, *results);
        session = std::make_unique<TProjectSession>(TProjectSessionParts{
            *g, *setup, store, fields, *editor, *tree, recent, dialogs, files, appSelect});
        session->LoadProjectPath();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // An example project copied into the temporary folder.
    QString Example(const QString& name)
    {
        const QString to = Path(name);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(Examples + name, to));
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return to;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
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
        ASSERT_TRUE(session->OpenProjectFile(file, false));
        dialogs.Shown.clear();
    }
};

// ---------------------------------------------------------------------------
// Status bar and caption

TEST(StatusTexts, PanelsAndCaption)
{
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
    EXPECT_EQ(WindowCaption("/home/a/b c/plant.DRLX5KProj"), "Torveld Enervisor - Medium Voltage: plant.DRLX5KProj");
}

TEST_F(SessionTest, StatusAndCaptionFollowTheProject)
{
    EXPECT_EQ(session->Status(), StatusTexts(false, 0, ""));
    EXPECT_EQ(session->Caption(), ProgramTitle);
    Open(Example("plant.DRLX5KProj"));
    EXPECT_EQ(session->Caption(), ProgramTitle + ": plant.DRLX5KProj");
    EXPECT_EQ(session->Status().Active, "Active");
    EXPECT_EQ(session->Status().ProjectType, " Project Type: Multi System Project");
    EXPECT_EQ(session->Status().ProjectName, " Project Name: " + g->CustomerInfo.Project);
    session->ProjectNameChanged(QString(33, 'n'));
    EXPECT_EQ(session->Status().ProjectName, " Project Name: " + QString(32, 'n') + "...");
    ASSERT_NE(tree->Tree().Item(tree->Tree().First()), nullptr);
    EXPECT_EQ(tree->Tree().Item(tree->Tree().First())->Text, QString(33, 'n'));

    // Saving under a new name leaves the caption; closing resets it.
    files.SaveAnswers = {Path("renamed")};
    ASSERT_TRUE(session->SaveProject(true));
    EXPECT_EQ(session->Caption(), ProgramTitle + ": plant.DRLX5KProj");
    ASSERT_TRUE(session->CloseProject());
    EXPECT_EQ(session->Caption(), ProgramTitle);
    EXPECT_EQ(session->Status(), StatusTexts(false, 1, ""));
    EXPECT_EQ(session->MainView(), TMainView::MainMenu);
}

// ---------------------------------------------------------------------------
// Close request

TEST_F(SessionTest, CloseRequestReturnsToTheMainMenuFirstThenChecksAndAsks)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->MainView(), TMainView::StepPages);
    session->ProjectNameChanged("Changed");

    // A project view: back to the main menu, the window stays.
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::ShowMainMenu);
    EXPECT_EQ(session->MainView(), TMainView::MainMenu);
    // The documentation over the main menu: the same.
    session->ShowDocumentation();
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::ShowMainMenu);
    EXPECT_FALSE(session->DocumentationVisible());
    EXPECT_TRUE(dialogs.Shown.empty());

    // A duty cycle that does not total 100 %: its message, and Step 3.
    fields.ParameterEdit(16)->SetText("5");
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::SelectStep3);
    EXPECT_EQ(session->Page(), Step3);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, TotalDutyCycleMessage + "105%");
    fields.ParameterEdit(16)->SetText("0");
    dialogs.Shown.clear();

    // The save question: Cancel keeps the window, No closes it and keeps the
    // folder last used for opening.
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::Cancelled);
    dialogs.Answers = {TSessionButton::None};
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::Cancelled);
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), "unset");
    dialogs.Answers = {TSessionButton::No};
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::Close);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{SaveQuestion, SaveQuestion, SaveQuestion}));
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), dir.path());
    EXPECT_TRUE(session->ProjectModified()); // nothing was saved
}

TEST_F(SessionTest, CloseRequestWithoutChangesClosesWithoutAsking)
{
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::Close);
    Open(Example("plant.DRLX5KProj"));
    session->ShowMainMenu();
    EXPECT_EQ(session->CloseQuery(), TCloseAnswer::Close);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// A saved folder that is gone starts the dialogs in the program folder.
TEST_F(SessionTest, DialogsStartInTheFolderLastUsed)
{
    const QString sub = Path("projects");
    ASSERT_TRUE(QDir().mkpath(sub));
    store.WriteString("PROGRAM", "PROJECTPATH", sub);
    session->LoadProjectPath();
    EXPECT_EQ(session->OpenFolder(), sub);
    EXPECT_EQ(session->SaveFolder(), sub);
    store.WriteString("PROGRAM", "PROJECTPATH", Path("gone"));
    session->LoadProjectPath();
    EXPECT_EQ(session->OpenFolder(), dir.path());
}

} // namespace
