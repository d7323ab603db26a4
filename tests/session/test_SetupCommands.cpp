// The program setup dialog from the menu and from Step 1: the options
// reloaded, applied and stored after "&OK", kept after "&Cancel", a store
// that fails told, and no dialog in the batch tool.
#include "SessionFixture.h"

namespace {

class SetupTest : public SessionTest {};

TEST_F(SetupTest, SetupReloadsTheOptionsAndOpensOnItsPage)
{
    const auto euro = std::array<bool, 4>{true, false, false, false};
    const auto dollar = std::array<bool, 4>{false, true, false, false};
    // The dialog was left on another page, and the store changes between shows.
    setup->ActivePage = TMultipModel::pgCarbonFootprint;
    store.WriteString("USER", "PREP", "Ann Lee");
    store.WriteInteger("PROGRAM", "CS", 0);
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
    store.WriteInteger("PROGRAM", "CS", projectCurrency[0] ? 2 : 0);
    store.WriteString("USER", "PREP", "Cy Ray");
    store.WriteBoolean("PROGRAM", "L4", false);
    session->SetupCommands().ProgramSetup();
    ASSERT_EQ(setupDialog.Shown.size(), 3u);
    EXPECT_EQ(setupDialog.Shown[2].Currency, projectCurrency);
    EXPECT_EQ(setupDialog.Shown[2].PreparedBy, "Cy Ray");
    EXPECT_FALSE(setupDialog.Shown[2].AutoPowerUnit);
}

TEST_F(SetupTest, SetupOkAppliesAndStoresTheOptionsCancelChangesNothing)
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
        g->CustomerInfo.Project = accepted ? "North Mill" : "South Mill";
        setupDialog.Scripts.push_back({euroMetricKw, accepted});
        EXPECT_EQ(session->SetupCommands().ProgramSetup(), accepted);
        EXPECT_EQ(session->ProjectStatus().Status().ProjectName, " Project Name: " + g->CustomerInfo.Project);
        EXPECT_EQ(g->CurrencySymbol, accepted ? "€" : "$");
        EXPECT_EQ(fields.CurrencyLabel, accepted ? "€" : "$");
        EXPECT_EQ(fields.HeadUnitLabel, accepted ? "kPa" : "ft wg");
        EXPECT_EQ(fields.PowerUnitLabel, accepted ? "kW" : "HP");
        EXPECT_EQ(g->Options.MetricUnits, accepted);
        EXPECT_EQ(store.ReadInteger("PROGRAM", "CS", -1), accepted ? 0 : -1);
        EXPECT_EQ(store.ReadString("USER", "PREP", "none"), accepted ? "Eve Stone" : "none");
    }
    EXPECT_TRUE(dialogs.Shown.empty());
    // The next show starts from the stored options again.
    session->SetupCommands().ProgramSetup();
    EXPECT_EQ(setupDialog.Shown.back().PreparedBy, "Eve Stone");
}

TEST_F(SetupTest, EditContactInformationSelectsTheCurrentPageAgain)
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
    fields.ParameterEdit(16)->SetText("5");
    session->SetupCommands().EditContactInformation();
    EXPECT_EQ(session->Steps().Page(), Step3);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, TotalDutyCycleMessage + "105%");
}

TEST_F(SetupTest, SetupWithoutADialogShowsNothing)
{
    TProjectSession batch(TProjectSessionParts{*g, *setup, store, fields, *editor, *tree, *results, recent, dialogs,
                                               files, appSelect});
    store.WriteInteger("PROGRAM", "CS", 0);
    EXPECT_FALSE(batch.SetupCommands().ProgramSetup());
    EXPECT_FALSE(batch.SetupCommands().EditContactInformation());
    EXPECT_TRUE(setupDialog.Shown.empty());
    EXPECT_EQ(g->CurrencySymbol, "$");
}

TEST_F(SetupTest, SetupTellsWhenTheOptionsCannotBeStored)
{
    // The user's settings store, held by another program: the save after
    // "&OK" fails, the program has the options all the same and says so.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        TRegOptionsStore userStore{std::chrono::milliseconds(200)}; // the program waits 2 s for a held lock
        TMultipModel userSetup(*g, userStore, &fields, TFeatureQuery{}, [] {});
        ASSERT_TRUE(userSetup.Load_Opt2());
        TProjectSession program(TProjectSessionParts{*g, userSetup, userStore, fields, *editor, *tree, *results, recent,
                                                     dialogs, files, appSelect, TFeatureQuery{}, &setupDialog});
        const auto euro = [](TMultipModel& m) { m.Cur = {true, false, false, false}; };
        setupDialog.Scripts = {{euro, true}, {euro, true}};
        {
            const StoreTest::TLockHolder holder(config.filePath("DORLIX5KZ/registry.ini.lock"));
            ASSERT_TRUE(holder.Locked());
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
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
}

} // namespace
