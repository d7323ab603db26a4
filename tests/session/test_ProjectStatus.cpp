// The project's status without a screen: the three status-bar texts and the
// window caption as the project opens and closes, and the project-information
// dialog's texts from the Step 4 texts shown.
#include "SessionFixture.h"

namespace {

// Adds nothing to SessionTest; the separate name only groups the tests that need a whole session.
// The tests of plain text functions use TEST instead and build their own input.
class StatusTest : public SessionTest {};

TEST(StatusTexts, PanelsAndCaption)
{
    // Each row is compared as a whole, so a change in any of the texts or in the colour fails it.
    // An inactive project has no defined type, whether 0 or 1 is passed, but still shows its name.
    // The last two rows mark the name's limit: 32 characters pass whole, while "%1 " plus 30 y's
    // makes 33 and is cut to "%1 " plus 29 y's and three dots. The "%1" must come through as plain
    // text, not as a place to fill in.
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
    // The caption takes the file name alone; the folders, one with a blank in its name, are
    // dropped.
    EXPECT_EQ(WindowCaption("/home/a/b c/plant.DRLX5KProj"), "Torveld Enervisor - Medium Voltage: plant.DRLX5KProj");
}

TEST_F(StatusTest, StatusAndCaptionFollowTheProject)
{
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 0, ""));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
    Open(Example("plant.DRLX5KProj"));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": plant.DRLX5KProj");
    EXPECT_EQ(session->ProjectStatus().Status().Active, "Active");
    EXPECT_EQ(session->ProjectStatus().Status().ProjectType, " Project Type: Multi System Project");
    // Compares with the uncut name, so it holds only while the example's project name has at most
    // 32 characters.
    EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + g->CustomerInfo.Project);
    // One character over the limit: the panel shows 32 and the dots, while the tree's first item
    // below keeps all 33.
    session->Step1Form().ProjectNameChanged(QString(33, 'n'));
    EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + QString(32, 'n') + "...");
    // Stops the test here if the tree has no first item, since the next line dereferences it.
    ASSERT_NE(tree->Tree().Item(tree->Tree().First()), nullptr);
    EXPECT_EQ(tree->Tree().Item(tree->Tree().First())->Text, QString(33, 'n'));

    // Saving under a new name leaves the caption; closing resets it.
    files.SaveAnswers = {Path("renamed")};
    ASSERT_TRUE(session->LifeCycle().SaveProject(true));
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle + ": plant.DRLX5KProj");
    ASSERT_TRUE(session->LifeCycle().CloseProject());
    EXPECT_EQ(session->ProjectStatus().Caption(), ProgramTitle);
    // The type passed here is 1, yet the expected texts equal those for type 0 at the start,
    // because an inactive project's type is not shown.
    EXPECT_EQ(session->ProjectStatus().Status(), StatusTexts(false, 1, ""));
    EXPECT_EQ(session->Views().MainView(), TMainView::MainMenu);
}

TEST(ProjectInformation, TextsOfTheDialog)
{
    CustomerInfo_Rec step1;
    // Surrounding blanks are trimmed, and a text of blanks only counts as empty: Company gives
    // "<Not Defined>", just as the unset Title does.
    step1.Project = "  Plant A ";
    step1.Company = " ";
    step1.Contact = "Dana";
    TResultCells cells;
    // Each cell's text carries its own number, so a field read from the wrong cell names that cell
    // in the failure. The loop includes 32, the highest cell expected below.
    for (int cell = 0; cell <= 32; ++cell)
        cells.SetResultCell(cell, QStringLiteral("cell %1").arg(cell));

    // With no systems, type 1, the filled cells and the weight unit are all passed but must not
    // show: the figures become "<NA>" and the notes stay empty.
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

    const TProjectInformation single = ProjectInformation(step1, 0, 1, cells, "lbs");
    EXPECT_EQ(single.ProjectKind, "Single System Project");
    EXPECT_EQ((QStringList{single.PresentUsage, single.DriveUsage, single.EnergySavings, single.PresentCo2,
                           single.DriveCo2, single.Co2Savings, single.Payback}),
              (QStringList{"cell 16", "cell 18", "cell 31", "cell 10", "cell 12", "cell 23", "cell 20"}));
    EXPECT_EQ(single.PresentColumnTitle, "Present System");
    EXPECT_EQ(single.DriveColumnTitle, "Drive System");
    EXPECT_EQ(single.CarbonNote, "cell 3");
    EXPECT_EQ(single.WeightNote, "lbs");

    step1.Project.clear();
    const TProjectInformation multi = ProjectInformation(step1, 1, 12, cells, "kg");
    EXPECT_EQ(multi.Project, "<No Name>");
    EXPECT_EQ(multi.ProjectKind, "Multi System Project");
    EXPECT_EQ(multi.DefinedSystems, "12");
    // A multi system project reads the cell right after the one a single system uses: 16 becomes
    // 17, 31 becomes 32, 20 becomes 21.
    EXPECT_EQ((QStringList{multi.PresentUsage, multi.DriveUsage, multi.EnergySavings, multi.PresentCo2,
                           multi.DriveCo2, multi.Co2Savings, multi.Payback}),
              (QStringList{"cell 17", "cell 19", "cell 32", "cell 11", "cell 13", "cell 24", "cell 21"}));
}

TEST_F(StatusTest, ProjectInformationNeedsAProject)
{
    EXPECT_EQ(session->ProjectStatus().ProjectInformationDialog(results->Cells, "lbs"), std::nullopt);
    // Comparing the whole list also fails the test if a second message is shown.
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{Box("There is currently no project active.",
                                                             TSessionMessageKind::Information)});
    Open(Example("plant.DRLX5KProj"));
    const std::optional<TProjectInformation> info = session->ProjectStatus().ProjectInformationDialog(results->Cells, "lbs");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Project, g->CustomerInfo.Project);
    EXPECT_EQ(info->DefinedSystems, "5");
    EXPECT_EQ(info->ProjectKind, "Multi System Project");
}

} // namespace
