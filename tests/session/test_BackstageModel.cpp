// The backstage view's rules without its widgets, on the real program and
// real project files: the location pane, the "Save" tab, a recent project or
// folder that does not open, and the documentation panel's short guard.
#include "BackstageModel.h"
#include "ExampleFolder.h"
#include "ProgramModel.h"
#include "SessionFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The program as its start-up leaves it, over the program's default settings
// (kept in memory), with the dialogs answered by the test and the example
// projects copied into a temporary folder.
class BackstageModelTest : public ::testing::Test, protected TExampleFolder {
protected:
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TScriptedFileDialogs files;
    TScriptedAppSelect appSelect;
    TProgramModel program{QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect}};
    TBackstageModel backstage{program.Session()};

    void SetUp() override { Session().LifeCycle().FirstDisplay({}); }

    TProjectSession& Session() { return program.Session(); }
};

TEST_F(BackstageModelTest, LocationPane)
{
    // Steps: "tab:<Open|SaveAs|Help|About>" or "check:<Recent|Computer>".
    struct Case {
        const char* name;
        QStringList steps;
        TBackstageTab tab;
        bool pane;
        bool recentOffered;
        TBackstageLocation checked;
    };
    const auto open = TBackstageTab::Open, saveAs = TBackstageTab::SaveAs;
    const auto recent = TBackstageLocation::RecentProjects, computer = TBackstageLocation::Computer;
    const Case cases[] = {
        {"start", {}, open, true, true, recent},
        {"Save As offers Computer alone", {"tab:SaveAs"}, saveAs, true, false, computer},
        {"back on Open: Recent Projects again", {"tab:SaveAs", "tab:Open"}, open, true, true, recent},
        {"Computer checked last stays checked", {"check:Computer", "tab:SaveAs", "tab:Open"}, open, true, true,
         computer},
        {"Recent Projects cannot be checked where it is not offered",
         {"check:Computer", "tab:SaveAs", "check:Recent", "tab:Open"}, open, true, true, computer},
        {"Recent Projects checked again", {"check:Computer", "check:Recent", "tab:SaveAs", "tab:Open"}, open, true,
         true, recent},
        {"Help has no pane", {"tab:Help"}, TBackstageTab::Help, false, false, computer},
        {"About has no pane", {"tab:About"}, TBackstageTab::About, false, false, computer},
    };
    const QHash<QString, TBackstageTab> tabs{{"Open", TBackstageTab::Open},
                                             {"SaveAs", TBackstageTab::SaveAs},
                                             {"Help", TBackstageTab::Help},
                                             {"About", TBackstageTab::About}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBackstageModel model(Session());
        for (const QString& step : c.steps) {
            const QString what = step.section(u':', 1);
            if (step.startsWith("tab:"))
                model.SelectTab(tabs.value(what));
            else
                model.CheckLocation(what == "Recent" ? TBackstageLocation::RecentProjects
                                                     : TBackstageLocation::Computer);
        }
        EXPECT_EQ(model.ActiveTab(), c.tab);
        EXPECT_EQ(model.LocationPaneVisible(), c.pane);
        EXPECT_EQ(model.RecentProjectsVisible(), c.recentOffered);
        EXPECT_EQ(model.CheckedLocation(), c.checked);
    }
}

// A project never saved: "Save" runs the save dialog; cancelled, the view
// stays on "Save As"; confirmed, the file is written and the view closes,
// "Save As" still the active tab.
TEST_F(BackstageModelTest, SaveOfANewProjectGoesThroughSaveAs)
{
    appSelect.Scripts.push_back([](TAppSelectModel& model) {
        model.TypePictureClick(0); // a fan
        model.StartClick();
    });
    ASSERT_TRUE(Session().LifeCycle().NewProject());
    backstage.Show();
    files.SaveAnswers.push_back(std::nullopt);
    backstage.SelectTab(TBackstageTab::Save);
    EXPECT_TRUE(files.OpenRequests.empty());
    ASSERT_EQ(files.SaveRequests.size(), std::size_t{1});
    EXPECT_EQ(files.SaveRequests.back().Title, QStringLiteral("Save Enervisor File"));
    EXPECT_EQ(files.SaveRequests.back().FileName, QStringLiteral("Enervisor Project"));
    EXPECT_TRUE(backstage.Visible());
    EXPECT_EQ(backstage.ActiveTab(), TBackstageTab::SaveAs);
    EXPECT_TRUE(Session().ProjectStatus().ProjectFileName().isEmpty());

    const QString target = dir.filePath("fan");
    files.SaveAnswers.push_back(target);
    dialogs.Answers.push_back(TSessionButton::Ok);
    QSignalSpy closed(&backstage, &TBackstageModel::Closed);
    backstage.SelectTab(TBackstageTab::Save);
    EXPECT_EQ(Session().ProjectStatus().ProjectFileName(), target + ".DRLX5KProj");
    EXPECT_TRUE(QFileInfo::exists(target + ".DRLX5KProj"));
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Shown.back().Text, ProjectSavedText);
    EXPECT_FALSE(backstage.Visible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(backstage.ActiveTab(), TBackstageTab::SaveAs);
}

// A saved project is written again with no dialog; without a project the
// message is shown and the view stays.
TEST_F(BackstageModelTest, SaveOfASavedProjectAndOfNone)
{
    backstage.Show();
    dialogs.Answers.push_back(TSessionButton::Ok);
    backstage.SelectTab(TBackstageTab::Save);
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Shown.back().Text, NoActiveProjectText);
    EXPECT_TRUE(backstage.Visible());
    EXPECT_EQ(backstage.ActiveTab(), TBackstageTab::SaveAs);

    const QString file = Example("single-fan.DRLX5KProj");
    ASSERT_TRUE(Session().LifeCycle().OpenProjectFile(file, false));
    QFile(file).resize(0); // the save writes it anew
    backstage.SelectTab(TBackstageTab::Open);
    dialogs.Answers.push_back(TSessionButton::Ok);
    backstage.SelectTab(TBackstageTab::Save);
    EXPECT_TRUE(files.OpenRequests.empty());
    EXPECT_TRUE(files.SaveRequests.empty());
    EXPECT_EQ(dialogs.Shown.back().Text, ProjectSavedText);
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_FALSE(backstage.Visible());
    EXPECT_EQ(backstage.ActiveTab(), TBackstageTab::SaveAs);
}

// What does not open leaves the view open: a recent project that is gone, a
// folder whose dialog is cancelled (its starting folder put back). A folder
// on "Open" whose dialog picks a file opens it and closes.
TEST_F(BackstageModelTest, OpenFromRecentProjectAndFolder)
{
    backstage.Show();
    dialogs.Answers.push_back(TSessionButton::Ok);
    EXPECT_FALSE(backstage.ChooseRecentDocument(dir.filePath("gone.DRLX5KProj")));
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_EQ(dialogs.Shown.back().Text, FileDoesNotExistText);
    EXPECT_EQ(dialogs.Shown.back().Kind, TSessionMessageKind::Error);
    EXPECT_TRUE(backstage.Visible());

    const QString plant = Example("plant.DRLX5KProj", "projects");
    const QString startFolder = Session().LifeCycle().OpenFolder();
    files.OpenAnswers.push_back(std::nullopt);
    EXPECT_FALSE(backstage.ChooseFolder(Folder("projects")));
    ASSERT_EQ(files.OpenRequests.size(), std::size_t{1});
    EXPECT_EQ(files.OpenRequests.back().InitialFolder, Folder("projects"));
    EXPECT_EQ(Session().LifeCycle().OpenFolder(), startFolder);
    EXPECT_TRUE(backstage.Visible());

    files.OpenAnswers.push_back(plant);
    EXPECT_TRUE(backstage.ChooseFolder(Folder("projects")));
    EXPECT_EQ(files.OpenRequests.back().Title, QStringLiteral("Open Torveld Enervisor - Medium Voltage File"));
    EXPECT_TRUE(files.SaveRequests.empty());
    EXPECT_EQ(Session().ProjectStatus().ProjectFileName(), plant);
    EXPECT_EQ(GalleryPaths(program.RecentDocuments()), QStringList{plant});
    EXPECT_FALSE(backstage.Visible());
}

// Closing the view closes the documentation panel, except right after
// "Documentation" opened it.
TEST_F(BackstageModelTest, DocumentationSurvivesTheCloseThatFollowsIt)
{
    // The guard's timer only runs on the event loop, so a short guard holds
    // until the wait below.
    TBackstageModel quick(Session(), nullptr, std::chrono::milliseconds(10));
    quick.Show();
    Session().Views().ShowDocumentation();
    quick.Close();
    EXPECT_FALSE(Session().Views().DocumentationVisible());

    quick.Show();
    quick.Documentation();
    EXPECT_FALSE(quick.Visible());
    EXPECT_TRUE(Session().Views().DocumentationVisible());
    EXPECT_TRUE(quick.DocumentationGuardActive());
    quick.Show();
    quick.Close(); // within the guard
    EXPECT_TRUE(Session().Views().DocumentationVisible());

    // The guard ends by itself at its first tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !quick.DocumentationGuardActive(); }, 5000));
    quick.Show();
    quick.Close();
    EXPECT_FALSE(Session().Views().DocumentationVisible());
}

} // namespace
