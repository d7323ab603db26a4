// The project's life cycle on real files in a temporary folder: the close
// request, the dialogs' starting folders, New, Open, Save, Save As and Close
// with every message, the application-select dialog, the recent list, files
// that cannot be opened and saves that cannot complete.
#include "SessionFixture.h"

namespace {

// The fixture's fakes work from lists: dialogs.Answers, files.OpenAnswers, files.SaveAnswers and
// appSelect.Scripts are set before the action, and a file or application dialog without an entry
// counts as cancelled. The lists of shown boxes and requests keep growing until a test clears
// them, which is why some expectations below cover several calls.
class LifeCycleTest : public SessionTest {};

// The filter expected in every save dialog, whatever name is proposed.
const QString SaveFilter = QStringLiteral("Enervisor Files (*.DRLX5KProj)|*.DRLX5KProj|");
const TShownMessage WrongExtension = Box(WrongExtensionText, TSessionMessageKind::Warning);

// Boxes answered by a test that can act while one is shown.
class TActingDialogs : public TScriptedDialogs {
public:
    // Called with the box's text while the box is up, so a test can change the world between the
    // question and its answer.
    std::function<void(const QString&)> WhileShown;
    TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) override
    {
        // Calling an empty std::function would throw, and most boxes need no action.
        if (WhileShown)
            WhileShown(text);
        // Recording and answering stay with the scripted dialogs, so Shown and Answers work as in
        // the other tests.
        return TScriptedDialogs::MessageBox(text, kind, buttons);
    }
};

// The close request is answered in stages: leave the project view, check the duty cycle, ask about
// saving, then close. Each stage ends the request with its own answer, so the user has to ask
// again to get further.
TEST_F(LifeCycleTest, CloseRequestReturnsToTheMainMenuFirstThenChecksAndAsks)
{
    Open(Example("single-fan.DRLX5KProj"));
    ASSERT_EQ(session->Views().MainView(), TMainView::StepPages);
    // The edit makes the project modified; without it the save question at the end would not be
    // asked.
    session->Step1Form().ProjectNameChanged("Changed");

    // A project view: back to the main menu, the window stays.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
    // The documentation over the main menu: the same.
    session->Views().ShowDocumentation();
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    EXPECT_FALSE(session->Views().DocumentationVisible());
    EXPECT_TRUE(dialogs.Shown.empty());

    // A duty cycle that does not total 100 %: its message, and Step 3.
    fields.ParameterEdit(16)->SetText("5");
    // The 5 comes on top of a cycle that totals 100 %, hence 105 %. One box is expected although
    // the project is modified: the check comes before the save question.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::SelectStep3);
    EXPECT_EQ(session->Steps().Page(), Step3);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, TotalDutyCycleMessage + "105%");
    // Back to 100 %, so that the next request gets past the check.
    fields.ParameterEdit(16)->SetText("0");
    dialogs.Shown.clear();

    // The save question: Cancel keeps the window, No closes it and keeps the
    // folder last used for opening.
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
    dialogs.Answers = {TSessionButton::None};
    // A box dismissed without a button counts as Cancel; it must not be taken for a No, which
    // would drop the changes.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
    // The default given here comes back, which shows that a cancelled request has stored no
    // folder.
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), "unset");
    dialogs.Answers = {TSessionButton::No};
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{SaveQuestion, SaveQuestion, SaveQuestion}));
    // The folder is stored when the program really closes, here the one the example was opened
    // from.
    EXPECT_EQ(store.ReadString("PROGRAM", "PROJECTPATH", "unset"), dir.path());
    EXPECT_TRUE(session->ProjectStatus().ProjectModified()); // nothing was saved
}

// Covers both cases with nothing to lose: no project at all, and a project opened but not edited.
TEST_F(LifeCycleTest, CloseRequestWithoutChangesClosesWithoutAsking)
{
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    Open(Example("plant.DRLX5KProj"));
    // From the step pages the request would just lead back to the main menu, so the test goes
    // there first.
    session->Views().ShowMainMenu();
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Close);
    EXPECT_TRUE(dialogs.Shown.empty());
}

// The dialogs start in the folder last used; when there is none or it is
// gone, in the user's Documents folder, else home: never in the program's
// folder, which is read-only once installed.
TEST_F(LifeCycleTest, DialogsStartInTheFolderLastUsedElseTheUsersDocuments)
{
    const QString sub = Path("projects");
    ASSERT_TRUE(QDir().mkpath(sub));
    store.WriteString("PROGRAM", "PROJECTPATH", sub);
    // Reads the stored folder again; both the open and the save dialog take their start from it.
    session->LifeCycle().LoadProjectPath();
    EXPECT_EQ(session->LifeCycle().OpenFolder(), sub);
    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub);

    // The environment belongs to the whole process, so the old values are kept and put back for
    // the tests that follow.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(Path("user")));
    // On Linux a user-dirs file in the configuration folder can move the Documents folder, so this
    // one is redirected as well as the home folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("user/.config")));
    ASSERT_TRUE(QDir().mkpath(Path("user")));
    // A folder that was stored but no longer exists has to be treated like none.
    store.WriteString("PROGRAM", "PROJECTPATH", Path("gone"));
    session->LifeCycle().LoadProjectPath();
    // Asked while there is no Documents folder yet, so the home folder is the last resort left.
    const QString withoutDocuments = session->LifeCycle().OpenFolder();
    ASSERT_TRUE(QDir().mkpath(Path("user/Documents")));
    // An empty setting is the other way of having no folder; this time Documents exists and is
    // taken.
    store.WriteString("PROGRAM", "PROJECTPATH", "");
    session->LifeCycle().LoadProjectPath();
    const QString withDocuments = session->LifeCycle().SaveFolder();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    // An empty value is not the same as no variable, so the variable is removed where there was
    // nothing to restore.
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(withoutDocuments, Path("user"));
    EXPECT_EQ(withDocuments, Path("user/Documents"));
}

// A folder chosen from the recent ones applies to that one dialog and does not replace the folder
// the next open dialog starts in.
TEST_F(LifeCycleTest, ARecentFolderStartsTheDialogOnce)
{
    const QString sub = Path("recent");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString plant = Example("plant.DRLX5KProj");
    // The copy puts a valid project into the subfolder, so its folder differs from the one the
    // dialogs start in.
    QFile::copy(plant, sub + "/copy.DRLX5KProj");
    files.OpenAnswers = {sub + "/copy.DRLX5KProj"};
    const QString startFolder = session->LifeCycle().OpenFolder();
    ASSERT_TRUE(session->LifeCycle().OpenProjectIn(sub));
    EXPECT_EQ(files.OpenRequests.at(0).InitialFolder, sub);
    // The start folder is the same as before the call, although the file came from another one.
    EXPECT_EQ(session->LifeCycle().OpenFolder(), startFolder);

    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub); // the open set both

    files.SaveAnswers = {std::nullopt};
    EXPECT_FALSE(session->LifeCycle().SaveProjectAsIn(dir.path()));
    EXPECT_EQ(files.SaveRequests.at(0).InitialFolder, dir.path());
    // The name is proposed without its extension.
    EXPECT_EQ(files.SaveRequests.at(0).FileName, "copy");
    // The cancelled dialog was started in another folder, and that must not become the save
    // folder.
    EXPECT_EQ(session->LifeCycle().SaveFolder(), sub);
}

// The same session is started twice, first without a file and then with one, to show both ends of
// the start.
TEST_F(LifeCycleTest, FirstDisplayOpensTheCommandLineFileOutsideTheRecentList)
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
    // A file named on the command line opens fully but is not entered among the recent ones.
    EXPECT_TRUE(RecentDocuments().isEmpty());
    EXPECT_TRUE(dialogs.Shown.empty());
}

// With the introduction option off the program starts on Step 1 without a
// project; a name that is no file opens nothing and says nothing.
TEST_F(LifeCycleTest, FirstDisplayWithoutAProjectAndTheIntroductionOff)
{
    // The option has to be off before the first display, which decides between the main menu and
    // the step pages.
    store.WriteBoolean("PROGRAM", "L2", false);
    session->LifeCycle().FirstDisplay(Path("no such file"));
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    EXPECT_TRUE(dialogs.Shown.empty());
    // The step pages are visible but there is no project behind them, so saving must refuse with a
    // message and not open a dialog.
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(NoActiveProjectText, TSessionMessageKind::Information)});
}

// One project is saved under six typed names in turn. Each pass checks the dialog's request, the
// messages, the written file and the state left for the next pass.
TEST_F(LifeCycleTest, SaveAsPutsTheProgramsExtensionInPlaceOfAnyOther)
{
    // The dot in the folder's name is a trap: a search over the whole path would take ".2/plant"
    // for an extension.
    ASSERT_TRUE(QDir().mkpath(Path("v1.2")));
    // The warning comes for an extension other than the program's, and a lone dot at the end
    // counts as one. Letter case does not matter: "other.drlx5kproj" is put right without a word.
    // In "two.dots.txt" just the part after the last dot is replaced.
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
    QString proposed = "single-fan";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString written = Path(c.written);
        // The first two names lead to the same file. Without removing it, the second save would
        // ask whether to replace it.
        QFile::remove(written);
        // A different project name each time, so that finding it in the file proves that this pass
        // wrote it.
        session->Step1Form().ProjectNameChanged("Saved as " + c.typed);
        files.SaveAnswers = {Path(c.typed)};
        // Read before saving, because a completed save moves the folder to that of the written
        // file.
        const QString folder = session->LifeCycle().SaveFolder();
        ASSERT_TRUE(session->LifeCycle().SaveProject(true));
        ASSERT_EQ(files.SaveRequests.size(), 1u);
        EXPECT_EQ(files.SaveRequests[0], (TFileDialogRequest{"Save Enervisor File", SaveFilter, folder, proposed}));
        files.SaveRequests.clear();
        // The warning does not stop the save; it is followed by the message that the project was
        // saved.
        EXPECT_EQ(dialogs.Shown, (c.warned ? std::vector<TShownMessage>{WrongExtension, Saved}
                                           : std::vector<TShownMessage>{Saved}));
        dialogs.Shown.clear();
        EXPECT_TRUE(Bytes(written).contains(("Saved as " + c.typed).toUtf8())) << written.toStdString();
        // Nothing may be left under the name as typed, unless that is the very name that was
        // written.
        EXPECT_FALSE(QFileInfo::exists(Path(c.typed)) && Path(c.typed) != written);
        EXPECT_EQ(session->ProjectStatus().ProjectFileName(), written);
        EXPECT_FALSE(session->ProjectStatus().ProjectModified());
        EXPECT_EQ(RecentDocuments().front(), written);
        EXPECT_EQ(session->LifeCycle().SaveFolder(), QFileInfo(written).path());
        // The next dialog proposes the name just written, without folder and extension:
        // "v1.2/plant.DRLX5KProj" gives "plant".
        proposed = QFileInfo(written).completeBaseName();
    }
    EXPECT_NE(session->ProjectStatus().ProjectFileName(), opened);
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": single-fan.DRLX5KProj"); // saving leaves the caption
}

// A project without a file name cannot be saved directly, so a plain Save has to open the dialog.
TEST_F(LifeCycleTest, ANewProjectProposesTheProgramsNameAndACancelledDialogSavesNothing)
{
    appSelect.Scripts = {[](TAppSelectModel& m) { m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    // No answer is scripted for the save dialog, so it ends as cancelled.
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    ASSERT_EQ(files.SaveRequests.size(), 1u);
    EXPECT_EQ(files.SaveRequests[0].FileName, NewProjectName);
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_TRUE(session->ProjectStatus().ProjectFileName().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

// The same target is reached twice, once through a corrected extension and once by its exact name,
// and both times the user has to agree before it is replaced.
TEST_F(LifeCycleTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    const QString target = Path("plant.DRLX5KProj");
    // Content that is no project, so that any write to the file would be noticed.
    Write(target, "previous");
    Open(Example("single-fan.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");
    const TShownMessage question =
        Box(target + " already exists.\rDo you want to replace it?", TSessionMessageKind::Warning,
            {TSessionButton::Yes, TSessionButton::No});

    // The typed name does not exist, but the corrected one does. The question must therefore be
    // about the name after correction.
    files.SaveAnswers = {Path("plant.txt")};
    // Answers are used in the order the boxes appear: Ok to the extension warning, No to
    // replacing.
    dialogs.Answers = {TSessionButton::Ok, TSessionButton::No};
    EXPECT_FALSE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{WrongExtension, question}));
    EXPECT_EQ(Bytes(target), "previous");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    // After the refusal the project still belongs to the file it was opened from and stays
    // modified.
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), Path("single-fan.DRLX5KProj"));
    EXPECT_TRUE(RecentDocuments().isEmpty());

    dialogs.Shown.clear();
    files.SaveAnswers = {target};
    dialogs.Answers = {TSessionButton::Yes};
    EXPECT_TRUE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{question, Saved}));
    // The old content is gone from the very first byte, so the file was replaced and not added to.
    EXPECT_TRUE(Bytes(target).startsWith("[FILE INFO]\r\n"));
    EXPECT_TRUE(Bytes(target).contains("[PROJECT]\r\nMine\r\n"));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), target);
}

// Both refusals come before any file dialog, so the user is not asked for a name that cannot be
// used.
TEST_F(LifeCycleTest, SavingNeedsAProjectAndAMultiSystemProjectNeedsASystem)
{
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_FALSE(session->LifeCycle().SaveProjectAs());
    const TShownMessage noProject = Box(NoActiveProjectText, TSessionMessageKind::Information);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{noProject, noProject}));

    dialogs.Shown.clear();
    // The second start button makes a multi-system project, which begins without a system.
    appSelect.Scripts = {[](TAppSelectModel& m) { m.MultiSystemPictureClick(); EXPECT_TRUE(m.Start2Click()); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_FALSE(session->LifeCycle().SaveProject());
    EXPECT_FALSE(session->LifeCycle().SaveProject(true));
    const TShownMessage noSystems = Box(NoSystemsToSaveText, TSessionMessageKind::Confirmation);
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{noSystems, noSystems}));
    // Covers all four attempts above, since the list of requests was not cleared in between.
    EXPECT_TRUE(files.SaveRequests.empty());
}

// A save that cannot complete says so with the system's reason, keeps the
// previous file byte for byte, and leaves the project modified under its old name.
TEST_F(LifeCycleTest, AFailedSaveIsReportedAndKeepsThePreviousFile)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(512 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString onDisk = QString::fromStdString(disk->Path());
    const QString file = onDisk + "/plant.DRLX5KProj";
    Open(Example("plant.DRLX5KProj"));
    files.SaveAnswers = {file};
    // A save that works comes first, so that the project's own file lies on the small disk and
    // there is something to preserve.
    ASSERT_TRUE(session->LifeCycle().SaveProject(true));
    const std::optional<std::string> previous = TestDisk::FileBytes(file.toStdString());
    ASSERT_TRUE(previous && !previous->empty());
    dialogs.Shown.clear();
    session->Step1Form().ProjectNameChanged(QString(3000, 'x')); // more than the file-size limit leaves room for

    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, previous->size())) {
        SCOPED_TRACE(f.Name);
        // The message names the file that could not be written and gives the fault's reason.
        const auto failed = [&](const QString& to) {
            return Box(QStringLiteral("File Error.\n%1: %2").arg(to, QString::fromStdString(f.Reason)),
                       TSessionMessageKind::Warning);
        };
        {
            // The fault ends with the inner block, so the checks after it see the disk in its
            // normal state.
            const auto fault = f.Arrange();
            EXPECT_FALSE(session->LifeCycle().SaveProject());
            // The name is typed without an extension, and the message has to show it with the
            // extension added.
            files.SaveAnswers = {onDisk + "/new"};
            EXPECT_FALSE(session->LifeCycle().SaveProject(true));
            // "Yes" to the save question on closing: the project stays open.
            dialogs.Answers = {TSessionButton::Yes};
            // The save behind the Yes fails, so closing has to stop; otherwise the changes would
            // be lost with the project.
            EXPECT_FALSE(session->LifeCycle().CloseProject());
            EXPECT_TRUE(session->ProjectStatus().ProjectActive());
        }
        // Four boxes in the order of the three attempts. Closing brings two of them, the question
        // and then the failure.
        EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{failed(file), failed(onDisk + "/new.DRLX5KProj"),
                                                              SaveQuestion, failed(file)}));
        dialogs.Shown.clear();
        EXPECT_EQ(TestDisk::FileBytes(file.toStdString()), previous);
        // Neither "new.DRLX5KProj" nor a temporary file may remain after the failed attempts.
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "plant.DRLX5KProj\n");
        EXPECT_TRUE(session->ProjectStatus().ProjectModified());
        // The failed Save As must not make the new name the project's own.
        EXPECT_EQ(session->ProjectStatus().ProjectFileName(), file);
        // The one entry comes from the good save at the start; the failed new name was not added.
        EXPECT_EQ(RecentDocuments(), QStringList{file});
    }

    // With room again the same save goes through.
    EXPECT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Saved});
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    // The long project name has now reached the file, so the content differs from the one kept
    // through the faults.
    EXPECT_NE(TestDisk::FileBytes(file.toStdString()), previous);
}

// The save question answered "Yes" with the save dialog then cancelled keeps
// the project open with its changes.
TEST_F(LifeCycleTest, ASaveThatDoesNotHappenKeepsTheProjectOpen)
{
    appSelect.Scripts = {[](TAppSelectModel& m) { m.StartClick(); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    session->Step1Form().ProjectNameChanged("Unsaved");
    dialogs.Answers = {TSessionButton::Yes};
    EXPECT_FALSE(session->LifeCycle().CloseProject());
    // The one request shows that the Yes really led to the save dialog.
    EXPECT_EQ(files.SaveRequests.size(), 1u);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(g->CustomerInfo.Project, "Unsaved");
    // The first request leaves the step pages; the second one reaches the save question.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::ShowMainMenu);
    dialogs.Answers = {TSessionButton::Yes};
    // A save that did not happen counts for the window as for the project: it stays open.
    EXPECT_EQ(session->LifeCycle().CloseQuery(), TCloseAnswer::Cancelled);
}

// A new project saved at once, before any step change, opens again: a
// single-system project holds the editor's system, and the systems of either
// kind carry a kW/kVA choice the reader accepts.
TEST_F(LifeCycleTest, ANewProjectSavedAtOnceOpensAgain)
{
    store.WriteBoolean("PROGRAM", "L2", false);
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-system" : "single-system");
        // The flag is captured by value, so the script does not depend on the loop's variable when
        // the dialog runs it.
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
        // Field 8 is the motor power, which is read back from the opened system further down.
        fields.ParameterEdit(8)->SetText("350");
        // In a multi-system project the editor's content becomes a system when it is added. In a
        // single-system project the save itself has to take it from the editor.
        if (multi) {
            fields.AppType.SelectId(1);
            session->Systems().AddSystemClick();
            ASSERT_TRUE(session->Systems().AddSystem());
        }
        const QString file = Path(multi ? "multi.DRLX5KProj" : "single.DRLX5KProj");
        files.SaveAnswers = {file};
        // There was no step change since the edits, so the save cannot rely on one to have
        // collected the entries.
        ASSERT_TRUE(session->LifeCycle().SaveProject());
        ASSERT_TRUE(session->LifeCycle().CloseProject());
        // Drops the message of the successful save, so that the check after opening sees just what
        // the opening showed.
        dialogs.Shown.clear();
        ASSERT_TRUE(session->LifeCycle().OpenProjectFile(file, false));
        EXPECT_TRUE(dialogs.Shown.empty());
        EXPECT_EQ(session->ProjectStatus().ProjectType(), multi ? 1 : 0);
        // Both kinds must hold one system in the file, also the single-system one, where none had
        // been added by hand.
        EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
        EXPECT_EQ(g->CustomerInfo.Project, "At once");
        EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetApplication_Type(), 1);
        EXPECT_FLOAT_EQ(g->ProjectAnalysis.Items(1)->GetMotor_Power(), 350.0f);
        EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetKw_Kva(), 0);
    }
}

// A multi-system project is saved in the order of its tree: a fan dragged
// before the other one comes first in the file and opens as system 1.
TEST_F(LifeCycleTest, SavesFollowTheTreesOrder)
{
    const QString plant = Example("plant.DRLX5KProj");
    Open(plant);
    const TWexTreeModel& model = tree->Tree();
    const TWexNodeId fans = model.Children(model.First()).at(0);
    // The nodes are found by position, so their texts are checked first; with another example the
    // drag would move the wrong system.
    ASSERT_EQ(model.Item(fans)->Text, "Fan Systems");
    const std::vector<TWexNodeId> fanNodes = model.Children(fans);
    ASSERT_EQ(fanNodes.size(), 2u);
    ASSERT_EQ(model.Item(fanNodes[1])->Text, "FD fan 1");
    // Pressing the button picks the node to be dragged, so it has to come before the drop.
    ASSERT_TRUE(tree->TreeMouseDown(TWexMouseButton::Left, fanNodes[1]));
    // Dropping the second fan on the first puts it in front of that one.
    ASSERT_TRUE(tree->TreeDragDrop(&model, fanNodes[0]));

    ASSERT_TRUE(session->LifeCycle().SaveProject());
    const QByteArray bytes = Bytes(plant);
    const qsizetype fd = bytes.indexOf("APP=FD fan 1"), boiler = bytes.indexOf("APP=Boiler ID fan");
    // A text that is not found gives -1, which would pass as the earlier position in the
    // comparison below.
    ASSERT_GE(fd, 0);
    ASSERT_GE(boiler, 0);
    EXPECT_LT(fd, boiler);

    ASSERT_TRUE(session->LifeCycle().CloseProject());
    Open(plant);
    // Moving a system must neither lose nor double one.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 5);
    EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetApplication_Description(), "FD fan 1");
    EXPECT_EQ(g->ProjectAnalysis.Items(2)->GetApplication_Description(), "Boiler ID fan");
}

// Each bad file is offered to the same modified project, which has to come through unchanged. The
// save question does not appear in any expected list, so a file is checked before the user is
// asked about the open project.
TEST_F(LifeCycleTest, AFileThatCannotBeOpenedChangesNothingInTheOpenProject)
{
    const QString plant = Example("plant.DRLX5KProj");
    Open(plant);
    // Gives the project a change that would be lost if a failed opening touched it.
    session->Step1Form().ProjectNameChanged("Mine");
    const int32_t systems = session->ProjectStatus().SystemCount();
    ASSERT_EQ(systems, 5);
    const QByteArray single = Bytes(Examples + "single-fan.DRLX5KProj");

    const QString fifo = Path("fifo.DRLX5KProj");
    // Opening a FIFO for reading waits for a writer, so the kind of file has to be found out
    // before its content is read.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString badLine = Path("bad.DRLX5KProj");
    // The original cycle adds up to 100; the new one is 50 + 50 + 1 = 101, so the line is well
    // formed but its total is wrong.
    QByteArray bad = single;
    bad.replace("DTC=0,3,9,21,23,23,16,5,0,0;", "DTC=50,50,1,0,0,0,0,0,0,0;");
    Write(badLine, bad);
    // The line breaks in front of the bad text plus one give the line number the message must
    // show.
    const int badLineNumber = static_cast<int>(bad.left(bad.indexOf("DTC=50")).count('\n')) + 1;
    const QString noSystems = Path("empty.DRLX5KProj");
    // Cut off before the first system, so the head of the file is good and just the systems are
    // missing.
    Write(noSystems, single.left(single.indexOf("[SYSTEM ITEM START]")));
    const QString unclosed = Path("unclosed.DRLX5KProj");
    // Cut off before the first end mark, so a system is begun but not closed.
    Write(unclosed, single.left(single.indexOf("[SYSTEM ITEM END]")));
    const QString empty = Path("nothing.DRLX5KProj");
    Write(empty, {});
    const QString random = Path("random.DRLX5KProj");
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        std::mt19937 rng(7);
        QByteArray noise(4096, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(rng());
        Write(random, noise);
    }
    const QString utf16 = Path("utf16.DRLX5KProj");
    {
        const QString text = QString::fromLatin1(single);
        // The two bytes in front are the byte-order mark of little-endian UTF-16. Every character
        // takes two bytes, hence twice the text's length.
        Write(utf16, QByteArray("\xff\xfe", 2) +
                         QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    }
    // More systems than a project holds: refused without a word.
    const QString many = Path("many.DRLX5KProj");
    {
        const qsizetype start = single.indexOf("[SYSTEM ITEM START]");
        // Everything from the first system to the end of the file is repeated 251 times behind a
        // single head.
        Write(many, single.left(start) + single.mid(start).repeated(251));
    }
    // This form, a warning, is expected where the path cannot be read as a regular file.
    const auto fileError = [](const QString& file, const char* reason) {
        return Box(QStringLiteral("File Error.\n%1: %2").arg(file, QLatin1String(reason)), TSessionMessageKind::Warning);
    };
    // This form, an error, is expected where the file was read but its content is no usable
    // project.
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
    // The cases share one session without a reset, so damage done by one file would also show in
    // the cases after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The second argument asks for an entry in the recent list, yet a file that failed to open
        // must not get one.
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
TEST_F(LifeCycleTest, AFileSwappedAfterItsCheckOpensAsChecked)
{
    TActingDialogs acting;
    // The session is built again because the dialogs are handed over at construction; all other
    // parts are the fixture's.
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, acting, files, appSelect});
    Open(Example("single-fan.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");
    const QString plant = Example("plant.DRLX5KProj");
    // The replacement has a system that is begun and not closed. Reading the file a second time
    // would therefore fail or bring the other project name.
    acting.WhileShown = [&](const QString&) { Write(plant, "[PROJECT]\r\nswapped\r\n[SYSTEM ITEM START]\r\n"); };
    acting.Answers = {TSessionButton::No};
    ASSERT_TRUE(session->LifeCycle().OpenProjectFile(plant, false));
    EXPECT_EQ(acting.Shown, std::vector<TShownMessage>{SaveQuestion});
    // Five systems are those of the example as it was when checked.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 5);
    EXPECT_NE(g->CustomerInfo.Project, "swapped");
    EXPECT_FALSE(g->CustomerInfo.Project.isEmpty());
}

// Follows one project through opening, editing and saving, then replaces it by another while it
// has changes.
TEST_F(LifeCycleTest, TheModifiedFlagAcrossOpenEditAndSave)
{
    const QString single = Example("single-fan.DRLX5KProj");
    files.OpenAnswers = {single};
    const QString startFolder = session->LifeCycle().OpenFolder();
    ASSERT_TRUE(session->LifeCycle().OpenProject());
    // The open dialog starts without a proposed name, unlike the save dialog.
    EXPECT_EQ(files.OpenRequests, (std::vector<TFileDialogRequest>{
                                      {"Open Torveld Enervisor - Medium Voltage File",
                                       "Enervisor File (*.DRLX5KProj)|*.DRLX5KProj|", startFolder, {}}}));
    EXPECT_EQ(RecentDocuments(), QStringList{single});
    EXPECT_TRUE(dialogs.Shown.empty());
    // Filling the fields from the file must not count as an edit by the user.
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_TRUE(session->State().ResumeProject);
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
    // The editor shows system 1, the utility page what the file holds.
    EXPECT_EQ(fields.SystemIndentification.Text, "Boiler ID fan");
    // Field 8 shows the motor power of system 1, so the editor was loaded along with the project.
    EXPECT_EQ(fields.ParameterEdit(8)->Text(), "900");
    EXPECT_EQ(fields.UtilityName.Text, g->CustomerInfo.Utility_Name);
    // The field is compared with the program's own formatting of the stored rate, so the test does
    // not fix the number's style.
    EXPECT_EQ(fields.ParameterEdit(4)->Text(), g->Prm.FormatPrmValue(4, false, g->CustomerInfo.Utility_Rate));

    session->Step1Form().ProjectNameChanged("Edited");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    ASSERT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Saved});
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    // The name follows its section mark directly, so the edit landed in the right place of the
    // file.
    EXPECT_TRUE(Bytes(single).contains("[PROJECT]\r\nEdited\r\n"));
    EXPECT_EQ(RecentDocuments(), QStringList{single}); // a plain save leaves the list

    // Opening another with changes: Cancel keeps everything, Yes saves first.
    dialogs.Shown.clear();
    session->Step1Form().ProjectNameChanged("Edited again");
    const QString plant = Example("plant.DRLX5KProj");
    dialogs.Answers = {TSessionButton::Cancel};
    // Cancel gives up the opening as a whole; the old project keeps its name and its changes.
    EXPECT_FALSE(session->LifeCycle().OpenProjectFile(plant, true));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), single);
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    dialogs.Answers = {TSessionButton::Yes};
    ASSERT_TRUE(session->LifeCycle().OpenProjectFile(plant, true));
    // The list covers both attempts: the question cancelled the first time, then the question
    // again and the save it led to.
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{SaveQuestion, SaveQuestion, Saved}));
    EXPECT_TRUE(Bytes(single).contains("[PROJECT]\r\nEdited again\r\n"));
    EXPECT_EQ(session->ProjectStatus().ProjectFileName(), plant);
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    // The file opened last stands first.
    EXPECT_EQ(RecentDocuments(), (QStringList{plant, single}));
}

// A single-system project keeps only its first system, however many the file holds.
TEST_F(LifeCycleTest, ASingleSystemFileWithSeveralItemsOpensWithOneSystem)
{
    QByteArray bytes = Bytes(Examples + "plant.DRLX5KProj");
    // Makes sure that the replacement below finds its text; otherwise the file would stay a
    // multi-system project.
    ASSERT_TRUE(bytes.contains("[PROJECT-TYPE]\r\n1\r\n"));
    // Just the type is changed; the systems all remain in the file.
    bytes.replace("[PROJECT-TYPE]\r\n1\r\n", "[PROJECT-TYPE]\r\n0\r\n");
    const QString file = Path("three.DRLX5KProj");
    Write(file, bytes);
    Open(file);
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 1);
    EXPECT_EQ(session->ProjectStatus().Status().ProjectType, " Project Type: Single System Project");
}

// Goes through the three decisions in turn: cancel the save question, cancel the choice of
// application, and make a choice of either kind.
TEST_F(LifeCycleTest, NewProjectAsksToSaveThenTakesTheDialogsChoice)
{
    Open(Example("plant.DRLX5KProj"));
    session->Step1Form().ProjectNameChanged("Mine");

    // Cancel on the save question: nothing happens.
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_FALSE(session->LifeCycle().NewProject());
    // The choice of application is not even offered, because the save question comes first.
    EXPECT_EQ(appSelect.Shown, 0);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());

    // The dialog cancelled: the old project is closed all the same.
    dialogs.Answers = {TSessionButton::No};
    // No drops the changes. No script is set for the dialog, so it is cancelled after the old
    // project has already been closed.
    EXPECT_FALSE(session->LifeCycle().NewProject());
    EXPECT_EQ(appSelect.Shown, 1);
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_FALSE(session->ProjectStatus().ProjectSettingsMode());
    // The status texts still carry the type and name of the project just closed, but show it as
    // not active.
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 1, "Mine"));

    // A pump project.
    appSelect.Scripts = {[](TAppSelectModel& m) { m.TypePictureClick(1); EXPECT_TRUE(m.StartClick()); }};
    ASSERT_TRUE(session->LifeCycle().NewProject());
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    EXPECT_TRUE(session->ProjectStatus().ProjectSettingsMode());
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    // The system in the editor is not counted yet; it becomes a system of the project later, for
    // instance on saving.
    EXPECT_EQ(session->ProjectStatus().SystemCount(), 0);
    EXPECT_EQ(session->State().SelectedApplicationType, 1);
    EXPECT_FALSE(session->State().ResumeProject);
    // The customer data of the project before must not show up in the new one.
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
    // A multi-system project has no single application type, which is expressed as -1.
    EXPECT_EQ(session->State().SelectedApplicationType, -1);
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    EXPECT_EQ(session->Steps().Page(), Step1);
}

// "Active Project" either leads back to the open project or offers to start one. Closing then has
// to leave the state of a program without a project.
TEST_F(LifeCycleTest, CloseAndActiveProject)
{
    // Without a project "Active Project" offers a new one.
    dialogs.Answers = {TSessionButton::Cancel};
    session->LifeCycle().ActiveProject();
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box(NoActiveProjectText, TSessionMessageKind::Confirmation,
                                                             {TSessionButton::Yes, TSessionButton::Cancel})});
    EXPECT_EQ(appSelect.Shown, 0);
    dialogs.Answers = {TSessionButton::Yes};
    // Yes leads to the choice of application, which is cancelled here for lack of a script.
    session->LifeCycle().ActiveProject();
    EXPECT_EQ(appSelect.Shown, 1);
    dialogs.Shown.clear();

    Open(Example("plant.DRLX5KProj"));
    // Main menu and documentation are both brought up, so that the call has to undo the two of
    // them.
    session->Views().ShowMainMenu();
    session->Views().ShowDocumentation();
    session->LifeCycle().ActiveProject();
    EXPECT_FALSE(session->Views().DocumentationVisible());
    EXPECT_EQ(session->Views().MainView(), TMainView::StepPages);
    // Set for a project that is gone back to, while a new project leaves it off.
    EXPECT_TRUE(session->State().ResumeProject);

    session->Step1Form().ProjectNameChanged("Mine");
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_FALSE(session->LifeCycle().CloseProject());
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
    dialogs.Answers = {TSessionButton::No};
    // The answer No lets the close go through without saving.
    ASSERT_TRUE(session->LifeCycle().CloseProject());
    EXPECT_FALSE(session->ProjectStatus().ProjectActive());
    EXPECT_FALSE(session->ProjectStatus().ProjectModified());
    EXPECT_FALSE(session->ProjectStatus().ProjectSettingsMode());
    EXPECT_TRUE(session->ProjectStatus().ProjectFileName().isEmpty());
    EXPECT_TRUE(g->CustomerInfo.Project.isEmpty());
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
}

// The dialog is tested by itself: it writes its outcome into the state and the project type it was
// given, and these are all that is looked at. The same dialog object is shown several times, since
// it remembers its picture between showings.
TEST(AppSelect, OutcomesOfTheDialog)
{
    TWorkflowState state;
    // Starts as multi-system, so the 0 found after the first start must have been written by the
    // dialog.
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
    // Cancelling leaves the frame as it is, which is why the next showing begins with the start
    // button disabled.
    EXPECT_TRUE(dialog.CancelClick());
    dialog.Show();
    EXPECT_FALSE(dialog.StartEnabled());
    EXPECT_EQ(dialog.Frame(), TAppSelectFrame::MultiSystem);
    EXPECT_FALSE(dialog.StartClick());
    // The refused click must not announce a new project.
    EXPECT_FALSE(state.NewProjectPending);
    // Clicking the picture selects the type and makes the start button usable again.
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
    // Both start buttons announce a new project; this one sets the type to -1 in place of the one
    // selected before.
    EXPECT_EQ(state, (TWorkflowState{.NewProjectPending = true, .SelectedApplicationType = -1}));
    EXPECT_EQ(projectType, 1);
}

// The predicate answers true for a feature that is switched off. Types taken out this way
// disappear from the list, while the others keep their numbers.
TEST(AppSelect, TypesSwitchedOff)
{
    TWorkflowState state;
    int32_t projectType = 1;
    TAppSelectModel noFan(state, projectType, [](int n) { return n == 12; });
    EXPECT_EQ(noFan.SystemSelect().Items(), (std::vector<TIdList::Item>{{"Pump", 1}, {"Cooling Tower", 2}}));
    noFan.Show();
    EXPECT_TRUE(noFan.StartClick());
    // The first type still offered is selected on showing, here the pump with its number 1 and not
    // the position 0.
    EXPECT_EQ(state.SelectedApplicationType, 1);

    // With every type off "&Start" does nothing; "S&tart" still works.
    state = {};
    projectType = 1;
    // These three numbers together switch off all three application types.
    TAppSelectModel none(state, projectType, [](int n) { return n == 12 || n == 32 || n == 6; });
    none.Show();
    // Clicking the picture of a type that is switched off must not select it.
    none.TypePictureClick(0);
    EXPECT_FALSE(none.StartClick());
    // State and project type are as they were set above, so the refused start wrote neither.
    EXPECT_EQ(state, TWorkflowState{});
    EXPECT_EQ(projectType, 1);
    EXPECT_TRUE(none.Start2Click());
    EXPECT_TRUE(state.NewProjectPending);
}

// With the dialog switched off there is nobody to choose, so the new project takes what the dialog
// would give without a click.
TEST_F(LifeCycleTest, WithoutTheDialogNewProjectStartsASingleSystemProject)
{
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect, [](int n) {
            // Feature 26 is the dialog itself; the other numbers go on to the fixture's answer.
            return n == 26 || FeatureDisabled(n);
        }});
    ASSERT_TRUE(session->LifeCycle().NewProject());
    // The type 0 expected below is therefore a default and not an answer from the scripted dialog.
    EXPECT_EQ(appSelect.Shown, 0);
    EXPECT_EQ(session->ProjectStatus().ProjectType(), 0);
    EXPECT_EQ(session->State().SelectedApplicationType, 0);
    EXPECT_TRUE(session->ProjectStatus().ProjectActive());
}

} // namespace
