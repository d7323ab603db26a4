// Program setup options over the real settings store: loading with repair,
// saving with and without an active project, efficiency transfer, the feature
// rules, edit checks and the main-window updates.
#include "Mult.h"
#include "RegOptionsStore.h"
#include "WexEnergyFeatures.h"

#include "../files/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct RecordingMainWindow : IMultMainWindow {
    QString currency, powerUnit, headUnit;
    std::map<int, QString> rebateUnits, flowControlNames;
    void ShowCurrencySymbol(const QString& s) override { currency = s; }
    void ShowPowerUnit(const QString& s) override { powerUnit = s; }
    void SetRebateUnitItem(int id, const QString& s) override { rebateUnits[id] = s; }
    void ShowHeadUnit(const QString& s) override { headUnit = s; }
    void SetFlowControlItemName(int id, const QString& s) override { flowControlNames[id] = s; }
};

class MultTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    std::unique_ptr<TVarG5Globals> g = std::make_unique<TVarG5Globals>(QLocale::c());
    // The lock of a store another program holds is waited for briefly (the
    // program waits 2 s).
    TRegOptionsStore store{std::chrono::milliseconds(200)};
    TReg reg = store.Registry(); // the same store, seen directly
    RecordingMainWindow main;
    std::map<int, bool> features; // overrides of the build's switches
    int beeps = 0;
    std::unique_ptr<TMultipModel> model;

    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        ASSERT_TRUE(g->Created());
    }
    void TearDown() override
    {
        model.reset();
        if (savedXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg);
    }
    // The dialog as the program creates it: the parameter table binds its edits.
    TMultipModel& Model()
    {
        model = std::make_unique<TMultipModel>(
            *g, store, &main,
            [this](int n) {
                const auto it = features.find(n);
                return it != features.end() ? it->second : FeatureDisabled(n);
            },
            [this] { ++beeps; });
        EXPECT_EQ(g->Prm.Setup(), std::nullopt);
        return *model;
    }
    QString Edit(const char* name) { return model->PrmEdit(name)->Text(); }
    void SetEdit(const char* name, const QString& text) { model->PrmEdit(name)->SetText(text); }
    double Eff(int app, int curve, int point) const { return g->ProjectAnalysis.GetEfficiency(app, curve, point); }
};

TEST_F(MultTest, FirstStartGivesTheDefaultsAndRepairsTheStore)
{
    TMultipModel& m = Model();
    g->ProjectSettingsMode = true;
    ASSERT_TRUE(QDir().mkpath(config.filePath("DORLIX5KZ")));
    StoreTest::TFolderEvents replaced(config.filePath("DORLIX5KZ"), IN_MOVED_TO);
    StoreTest::TFolderEvents opened(config.filePath("DORLIX5KZ"), IN_OPEN);
    ASSERT_TRUE(replaced.IsValid() && opened.IsValid());
    EXPECT_TRUE(m.Load_Opt2());
    // Every repaired value in one save; a store that needs no repair is left
    // alone; a load reads the store once for its hundred values.
    EXPECT_EQ(replaced.Count("registry.ini"), 1);
    opened.Count("registry.ini");
    EXPECT_TRUE(m.Load_Opt2());
    EXPECT_EQ(replaced.Count("registry.ini"), 0);
    EXPECT_EQ(opened.Count("registry.ini"), 1); // nothing to save: only the batch reads it
    EXPECT_FALSE(g->ProjectSettingsMode);
    EXPECT_EQ(g->CurrencySymbol, "$");
    EXPECT_EQ(main.currency, "$");
    EXPECT_EQ(m.Cur, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(m.CurrCustom.Text, "-");
    EXPECT_EQ(m.Cfp, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_TRUE(m.Hp);
    EXPECT_TRUE(m.English);
    EXPECT_EQ(m.WeightLabel, "lbs");
    EXPECT_EQ(main.headUnit, "ft wg");
    EXPECT_EQ(m.CustomTitle1.Text, "Custom 1");
    EXPECT_TRUE(m.L2.Checked);
    EXPECT_FALSE(m.L4.Checked);

    // Curves and CO2 factors: defaults in the project, the edits and the store.
    EXPECT_DOUBLE_EQ(Eff(1, 4, 2), 1.07);
    EXPECT_DOUBLE_EQ(Eff(1, 3, 10), 0.42); // inlet vane
    EXPECT_DOUBLE_EQ(Eff(2, 3, 1), 1.0);    // throttling valve
    EXPECT_DOUBLE_EQ(Eff(2, 5, 3), 1.0);    // custom 1 copied to the pump
    EXPECT_EQ(Edit("DE90"), "1.0700");
    EXPECT_EQ(Edit("CfpLbs1"), "0.733");
    EXPECT_EQ(reg.ReadString("EFF", "DE90", "missing"), "1.0700");
    EXPECT_EQ(reg.ReadString("CARBONFP", "CBFPCONV2", "missing"), "0.399");
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetCfp_Lbs3(), 0.561);
}

TEST_F(MultTest, AnUnreadableCurveValueIsRepairedWithTheDefault)
{
    for (bool curvesEditable : {false, true}) {
        features[35] = !curvesEditable;
        reg.WriteString("EFF", "DE90", "abc");
        reg.WriteString("EFF", "DE80", "-1");
        reg.WriteString("EFF", "DE70", "0.5");
        Model().Load_Opt2();
        EXPECT_EQ(reg.ReadString("EFF", "DE90", ""), "1.0700");
        EXPECT_DOUBLE_EQ(Eff(1, 4, 2), 1.07);
        EXPECT_EQ(reg.ReadString("EFF", "DE80", ""), "1.0400"); // exactly -1 counts as unreadable
        // A readable value is used only while the curves can be edited.
        EXPECT_DOUBLE_EQ(Eff(1, 4, 4), curvesEditable ? 0.5 : 0.99);
        EXPECT_EQ(Edit("DE70"), curvesEditable ? "0.5000" : "0.9900");
        EXPECT_EQ(reg.ReadString("EFF", "DE70", ""), curvesEditable ? "0.5" : "0.9900");
    }

    // With a project active the store keeps what it holds.
    features[35] = false;
    reg.WriteString("EFF", "DE90", "abc");
    g->ProjectSettingsMode = true;
    model->TransferEfficiency(vetOutletDamper, TMultTransferMode::FromRegistry);
    EXPECT_EQ(reg.ReadString("EFF", "DE90", ""), "abc");
    EXPECT_DOUBLE_EQ(Eff(1, 4, 2), 1.07);
}

TEST_F(MultTest, ChoicesOutsideTheirRangeGiveTheDefault)
{
    struct Case { const char* cs; QString symbol; const char* cfp; int selection; };
    const Case cases[] = {
        {"7", "$", "-1", 0}, {"0", QString::fromUtf8("€"), "2", 2}, {"2", QString::fromUtf8("£"), "3", 3},
        {"3", "kr", "4", 0}, {"x", "$", "x", 0},
    };
    for (const Case& c : cases) {
        reg.WriteString("PROGRAM", "CS", c.cs);
        reg.WriteString("PROGRAM", "CC", "kr");
        reg.WriteString("CARBONFP", "CFP", c.cfp);
        Model().Load_Opt2();
        EXPECT_EQ(g->CurrencySymbol, c.symbol) << c.cs;
        EXPECT_EQ(g->ProjectAnalysis.GetCarbon_Foot_Print_Selection(), c.selection) << c.cfp;
        EXPECT_TRUE(model->Cfp[static_cast<std::size_t>(c.selection)]);
    }
}

TEST_F(MultTest, WithAProjectActiveTheOptionsChangeTheProjectButNotTheStore)
{
    TMultipModel& m = Model();
    reg.WriteString("PROGRAM", "CS", "1");
    m.Load_Opt2();
    g->ProjectSettingsMode = true; // a project is started
    ASSERT_FALSE(g->ProjectModified);

    m.Cur = {true, false, false, false}; // euro
    m.Metric = true;
    m.English = false;
    SetEdit("DE100", "0.5");
    SetEdit("CfpLbs1", "0.9");
    m.L2.Checked = false;
    m.PrBy.Text = "Prepared by\r\nJ. Engineer";
    m.Save_Opt();

    EXPECT_EQ(g->CurrencySymbol, QString::fromUtf8("€"));
    EXPECT_EQ(main.currency, QString::fromUtf8("€"));
    EXPECT_TRUE(g->ProjectModified);
    EXPECT_DOUBLE_EQ(Eff(1, 4, 1), 0.5);
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetCfp_Lbs1(), 0.9);
    EXPECT_FLOAT_EQ(g->Prm.PrmValue(39), 0.9f);
    EXPECT_EQ(main.headUnit, "kPa");
    // Options that shape results stay as they were in the store ...
    EXPECT_EQ(reg.ReadString("PROGRAM", "CS", ""), "1");
    EXPECT_EQ(reg.ReadString("PROGRAM", "DS", "none"), "none");
    EXPECT_EQ(reg.ReadString("EFF", "DE100", ""), "1.1100");
    EXPECT_EQ(reg.ReadString("CARBONFP", "CBFPCONV1", ""), "0.733");
    // ... preferences and report texts are written.
    EXPECT_EQ(reg.ReadString("PROGRAM", "L2", ""), "0");
    EXPECT_EQ(reg.ReadString("USER", "PREP", ""), "Prepared by\r\nJ. Engineer");

    // Opening the dialog again keeps the project's options.
    m.Load_Opt();
    EXPECT_EQ(g->CurrencySymbol, QString::fromUtf8("€"));
    EXPECT_TRUE(m.ActiveProjectLabelVisible());
    // The next new project starts with the store's options again.
    m.Load_Opt2();
    EXPECT_EQ(g->CurrencySymbol, "$");
    EXPECT_FALSE(g->Options.MetricUnits);
}

TEST_F(MultTest, SavingWithoutAProjectWritesTheStore)
{
    TWexScopedNumberFormat german(TWexNumberFormat::FromSymbols(",", "."));
    TMultipModel& m = Model();
    m.Load_Opt2();
    StoreTest::TFolderEvents replaced(config.filePath("DORLIX5KZ"), IN_MOVED_TO);
    EXPECT_TRUE(m.Save_Opt());
    EXPECT_FALSE(g->ProjectModified); // nothing changed
    EXPECT_EQ(replaced.Count("registry.ini"), 0); // nothing changed in the dialog: nothing to store

    SetEdit("CfpLbs", "1.234,5");
    SetEdit("VaE50", "0,7");
    m.Cfp = {false, false, true, false};
    m.CfpDes.Text = "Grid mix";
    m.Cur = {false, false, false, true};
    m.CurrCustom.Text = "kr";
    m.Kw = true;
    m.Hp = false;
    m.LogoFileN.Text = "/home/eng/logo.png";
    EXPECT_TRUE(m.Save_Opt());
    EXPECT_EQ(replaced.Count("registry.ini"), 1); // the whole dialog in one save
    EXPECT_TRUE(g->ProjectModified);
    EXPECT_EQ(reg.ReadString("CARBONFP", "CBFPCONV", ""), "1234.5");
    EXPECT_EQ(reg.ReadString("EFF", "VAE50", ""), "0.7");
    EXPECT_DOUBLE_EQ(Eff(2, 3, 6), 0.7);
    EXPECT_EQ(reg.ReadInteger("CARBONFP", "CFP", -1), 2);
    EXPECT_EQ(reg.ReadString("CARBONFP", "CFPDES", ""), "Grid mix");
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", -1), 3);
    EXPECT_EQ(reg.ReadString("PROGRAM", "CC", ""), "kr");
    EXPECT_EQ(reg.ReadString("PROGRAM", "PS", ""), "1");
    EXPECT_EQ(reg.ReadString("CUSTOMREP", "LOGOFN", ""), "/home/eng/logo.png");
    EXPECT_EQ(g->CurrencySymbol, "kr");
    EXPECT_EQ(main.powerUnit, "kW");
    EXPECT_EQ(main.rebateUnits[0], "kr/kW");
    EXPECT_EQ(main.rebateUnits[1], "kr/system");

    // A CO2 edit that is not a number keeps the project's factor.
    SetEdit("CfpLbs2", "n/a");
    m.Save_Opt();
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetCfp_Lbs2(), 0.399);

    // Another program holding the store: the save fails within the store's
    // short wait and says so; the program has the options all the same.
    const StoreTest::TLockHolder holder(config.filePath("DORLIX5KZ/registry.ini.lock"));
    ASSERT_TRUE(holder.Locked());
    m.Cur = {true, false, false, false};
    EXPECT_FALSE(m.Save_Opt());
    EXPECT_EQ(g->CurrencySymbol, QString::fromUtf8("€"));
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", -1), 3);
}

// Two programs with the setup dialog open at once, each over its own view of
// the one store file: every OK stores what was changed in its own dialog and
// leaves alone what the other program stored since.
TEST_F(MultTest, TwoProgramsSavingTheDialogKeepEachOthersChanges)
{
    TMultipModel& first = Model();
    TVarG5Globals otherGlobals(QLocale::c());
    ASSERT_TRUE(otherGlobals.Created());
    TRegOptionsStore otherStore;
    TMultipModel second(otherGlobals, otherStore);
    ASSERT_EQ(otherGlobals.Prm.Setup(), std::nullopt);
    reg.WriteString("USER", "PREP", "Old preparer");
    reg.WriteString("USER", "CPINFO", "Old address");
    first.Load_Opt2();
    second.Load_Opt2();

    first.PrBy.Text = "A. Engineer";
    SetEdit("DE100", "0.9");
    first.Cur = {false, false, true, false};
    ASSERT_TRUE(first.Save_Opt());
    second.CompanyInfo.Text = "Main Street 1";
    second.L4.Checked = true;
    ASSERT_TRUE(second.Save_Opt());

    EXPECT_EQ(reg.ReadString("USER", "PREP", ""), "A. Engineer");
    EXPECT_EQ(reg.ReadString("EFF", "DE100", ""), "0.9");
    EXPECT_EQ(reg.ReadInteger("PROGRAM", "CS", -1), 2);
    EXPECT_EQ(reg.ReadString("USER", "CPINFO", ""), "Main Street 1");
    EXPECT_EQ(reg.ReadString("PROGRAM", "L4", ""), "1");

    // The first program saves again with only its own earlier change in the
    // dialog: the address and the box the second program stored stay.
    first.L2.Checked = false;
    ASSERT_TRUE(first.Save_Opt());
    EXPECT_EQ(reg.ReadString("USER", "CPINFO", ""), "Main Street 1");
    EXPECT_EQ(reg.ReadString("PROGRAM", "L4", ""), "1");
    EXPECT_EQ(reg.ReadString("PROGRAM", "L2", ""), "0");
    EXPECT_EQ(reg.ReadString("USER", "PREP", ""), "A. Engineer");
}

// A value another program stores while the dialog is open survives an OK
// that did not touch it, in both modes of the dialog; a value the dialog did
// change is the dialog's.
TEST_F(MultTest, AnUnchangedFieldNeverOverwritesAnotherProgramsValue)
{
    for (const bool projectActive : {false, true}) {
        reg.WriteString("USER", "PREP", "Before");
        reg.WriteString("EFF", "IVE50", "0.5000");
        TMultipModel& m = Model();
        m.Load_Opt2();
        g->ProjectSettingsMode = projectActive;
        reg.WriteString("USER", "PREP", "Other program");
        reg.WriteString("EFF", "IVE50", "0.6000");
        reg.WriteString("USER", "CPINFO", "Other address");
        const QString mine = projectActive ? "Mine, in a project" : "Mine";
        m.CompanyInfo.Text = mine;
        EXPECT_TRUE(m.Save_Opt());
        EXPECT_EQ(reg.ReadString("USER", "PREP", ""), "Other program") << projectActive;
        EXPECT_EQ(reg.ReadString("EFF", "IVE50", ""), "0.6000") << projectActive;
        EXPECT_EQ(reg.ReadString("USER", "CPINFO", ""), mine) << projectActive;
    }
}

TEST_F(MultTest, WithFeature9TheDriveCurveIsTheFixedTable)
{
    for (int p = 1; p <= 10; ++p)
        reg.WriteString("EFF", "VFDE" + QString::number(110 - 10 * p), "55");
    features[35] = false; // stored curves would be used if the drive took them
    TMultipModel& m = Model();
    m.Load_Opt2();
    SetEdit("VfdE100", "80");
    m.Save_Opt();
    // The fixed table is the calculation's drive curve; parameter 11 keeps
    // the efficiency typed (it was the table's 10 % point, 0.0011).
    EXPECT_FLOAT_EQ(g->Prm.PrmValue(11), 80.0f);
    m.ResetEfficiency();
    for (int app = 1; app <= 3; ++app)
        for (int p = 1; p <= 10; ++p)
            EXPECT_DOUBLE_EQ(Eff(app, 1, p), BuiltInDriveEfficiency(p)) << app << " " << p;
    // The drive's own efficiency is reset like the curves and still shows:
    // the project file carries it whichever curve the calculation uses.
    EXPECT_EQ(Edit("VfdE100"), "97.0");
    EXPECT_FLOAT_EQ(g->Prm.PrmValue(11), 97.0f);

    // Without feature 9 the drive takes its stored value at every point.
    features[9] = true;
    reg.WriteString("EFF", "VFDE40", "96.5");
    Model().Load_Opt2();
    EXPECT_DOUBLE_EQ(Eff(3, 1, 7), 96.5);
    EXPECT_DOUBLE_EQ(Eff(1, 1, 1), 80); // written from the drive edit by the save above
}

TEST_F(MultTest, LeavingAnEditClampsWithABeep)
{
    TMultipModel& m = Model();
    m.Load_Opt2();
    struct Case { const char* edit; int prm; QString typed, shown; int beeps; };
    const Case cases[] = {
        {"DE100", 42, "2", "1.5000", 1},      {"DE100", 42, "abc", "1.1100", 0},
        {"VaE10", 71, "1.2", "1.0000", 1},    {"C1E50", 77, "-0.5", "0.0000", 1},
        {"CfpLbs1", 39, "1,5", "2.000", 1},   {"VfdE100", 11, "45", "50.0", 1},
        {"VfdE100", 11, "98.25", "98.3", 0},
    };
    for (const Case& c : cases) {
        beeps = 0;
        g->ProjectModified = false;
        SetEdit(c.edit, c.typed);
        m.EditExit(c.prm);
        EXPECT_EQ(Edit(c.edit), c.shown) << c.edit << " " << c.typed.toStdString();
        EXPECT_EQ(beeps, c.beeps) << c.edit << " " << c.typed.toStdString();
        EXPECT_TRUE(g->ProjectModified);
    }
    EXPECT_TRUE(m.AcceptsKey(u'7'));
    EXPECT_TRUE(m.AcceptsKey(u'.'));
    EXPECT_TRUE(m.AcceptsKey(u','));
    EXPECT_TRUE(m.AcceptsKey(u'\b'));
    EXPECT_FALSE(m.AcceptsKey(u'a'));
    EXPECT_FALSE(m.AcceptsKey(u'-'));

    SetEdit("CfpLbs", "abc");
    SetEdit("CfpLbs3", "0.9");
    m.Deactivate();
    EXPECT_FLOAT_EQ(g->Prm.PrmValue(38), 0);
    EXPECT_FLOAT_EQ(g->Prm.PrmValue(41), 0.9f);
}

TEST_F(MultTest, CustomCurvesTitlesAndResets)
{
    features[7] = false;
    TMultipModel& m = Model();
    m.Load_Opt2();
    m.CustomTitle1.Text = "";
    m.CustomTitle2.Text = "Two-speed";
    m.Custom1Selected = true;
    SetEdit("C2E30", "0.25");
    m.Save_Opt();
    EXPECT_EQ(main.flowControlNames[2], "Custom 1");
    EXPECT_EQ(main.flowControlNames[3], "Two-speed");
    EXPECT_EQ(g->Options.Custom2Title, "Two-speed");
    EXPECT_TRUE(g->Options.Custom1Selected);
    EXPECT_EQ(reg.ReadString("EFF", "CUSTOM1", ""), "1");
    EXPECT_EQ(reg.ReadString("EFF", "CUSTOM2TITLE", ""), "Two-speed");
    EXPECT_DOUBLE_EQ(Eff(2, 6, 8), 0.25); // the pump has the fan's curve

    m.ResetCustom();
    EXPECT_EQ(m.CustomTitle2.Text, "Custom 2");
    EXPECT_FALSE(m.Custom1Selected);
    EXPECT_EQ(Edit("C2E30"), "1.0000");
    EXPECT_DOUBLE_EQ(Eff(1, 6, 8), 1.0);
    EXPECT_EQ(reg.ReadString("EFF", "CUSTOM2TITLE", ""), "Two-speed"); // nothing written before OK

    SetEdit("CfpLbs2", "1.9");
    m.ResetCarbon();
    EXPECT_EQ(Edit("CfpLbs2"), "0.399");

    SetEdit("IvE20", "0.1");
    m.Save_Opt();
    m.ResetEfficiency();
    EXPECT_EQ(Edit("IvE20"), "0.5100");
    EXPECT_DOUBLE_EQ(Eff(1, 3, 9), 0.51);
}

TEST_F(MultTest, NamesOfTheEfficiencyTypes)
{
    TMultipModel& m = Model();
    m.CustomTitle1.Text = "Vortex";
    const std::tuple<TVarg5EfficiencyType, int, QString> names[] = {
        {vetInletVane, 1, "Inlet Guide Vane"},
        {vetNone, 1, "Bypass Damper"},
        {vetNone, 2, "Bypass Valve"},
        {vetNone, 3, "Bypass Damper"},
        {vetOutletDamper, 2, "Outlet Damper (Ride the Fan Curve)"},
        {vetThrottlingValve, 2, "Discharge Valve"},
        {vetVariableSpeedDrive, 3, "Drive"},
        {vetCustom1, 1, "Vortex"},
        {vetCustom2, 1, "Custom 2"},
        {vetVariableSpeedDrive, 0, ""},
    };
    for (const auto& [type, app, name] : names)
        EXPECT_EQ(m.GetEfficiencyName(type, app), name) << type << " " << app;
    EXPECT_EQ(m.GetEfficiencyName(vetInletVane, 4), "");
}

TEST_F(MultTest, TheDialogHidesWhatTheFeaturesSwitchOff)
{
    // This build: no drive panel (8), curves fixed (35), no custom curves (7).
    TMultipModel& m = Model();
    EXPECT_FALSE(m.L1.Visible);
    EXPECT_TRUE(m.L3.Visible);
    EXPECT_TRUE(m.L3.Checked);
    EXPECT_TRUE(m.L50.Visible);
    EXPECT_FALSE(m.DrivePanelVisible);
    EXPECT_FALSE(m.FlowLabelsVisible);
    EXPECT_FALSE(m.PageVisible[TMultipModel::pgEfficiencySetup]);
    EXPECT_FALSE(m.PageVisible[TMultipModel::pgCustomEfficiency]);
    EXPECT_TRUE(m.LogoPanelVisible);
    EXPECT_EQ(m.DrivePanelCaption, "drive / Inverter");
    m.NextPage();
    EXPECT_EQ(m.ActivePage, TMultipModel::pgCarbonFootprint);
    m.NextPage();
    m.NextPage();
    EXPECT_EQ(m.ActivePage, TMultipModel::pgReportLayout);
    m.GoBack();
    EXPECT_EQ(m.ActivePage, TMultipModel::pgCarbonFootprint);

    // Curves editable but all three rows gone: the labels go, the drive keeps the page.
    features = {{35, false}, {8, false}, {18, true}, {29, true}, {39, true}, {2, true}, {30, true}, {33, true},
                {47, true}};
    TMultipModel& n = Model();
    EXPECT_FALSE(n.FlowLabelsVisible);
    EXPECT_TRUE(n.PageVisible[TMultipModel::pgEfficiencySetup]);
    EXPECT_FALSE(n.L50.Visible);
    EXPECT_FALSE(n.UrlVisible);
    EXPECT_FALSE(n.L3.Visible);
    EXPECT_FALSE(n.LogoPanelVisible);

    // Without feature 30 the cumulative payback choice is neither read nor written.
    reg.WriteString("PROGRAM", "L3", "0");
    n.Load_Opt2();
    EXPECT_TRUE(g->ProjectAnalysis.GetL3s());
    n.L3.Checked = false;
    n.LogoFileN.Text = "/x.png";
    n.Save_Opt();
    EXPECT_EQ(reg.ReadString("PROGRAM", "L3", ""), "0");
    EXPECT_TRUE(g->ProjectAnalysis.GetL3s());
    EXPECT_EQ(reg.ReadString("CUSTOMREP", "LOGOFN", "none"), "none");
    EXPECT_EQ(main.rebateUnits.count(0), 0u);
    EXPECT_EQ(main.rebateUnits[1], "$/system");
}

TEST_F(MultTest, EachSetupEditKnowsItsParameter)
{
    TMultipModel& m = Model();
    const std::pair<const char*, std::optional<int>> edits[] = {
        {"VfdE100", 11}, {"CfpLbs", 38}, {"CfpLbs3", 41}, {"DE100", 42}, {"DE10", 51}, {"IvE90", 53},
        {"VaE100", 62},  {"C1E10", 81},  {"C2E100", 82},  {"C2E10", 91}, {"CurrCustom", std::nullopt},
        {"DE", std::nullopt},
    };
    for (const auto& [name, prm] : edits)
        EXPECT_EQ(m.PrmNumber(name), prm) << name;
    // Its check works on that parameter: the clamp lands in this edit.
    m.PrmEdit("IvE90")->SetText("9");
    m.EditExit(*m.PrmNumber("IvE90"));
    EXPECT_EQ(Edit("IvE90"), "1.5000");
    // A table bound to other edits leaves the names without a parameter.
    g->Prm.SetOwner(poSetupForm, nullptr);
    EXPECT_EQ(m.PrmNumber("DE100"), std::nullopt);
}

TEST_F(MultTest, LogoSelectionAndClearing)
{
    TMultipModel& m = Model();
    m.LogoFileN.Text = "/old.png";
    QString offered;
    m.SelectLogo([&](const QString& current) {
        offered = current;
        return std::optional<QString>("/new.png");
    });
    EXPECT_EQ(offered, "/old.png");
    EXPECT_EQ(m.LogoFileN.Text, "/new.png");
    EXPECT_EQ(m.LogoFileN.Hint, "/new.png");
    EXPECT_EQ(g->Options.LogoFileName, "/new.png");
    m.SelectLogo([](const QString&) { return std::optional<QString>(); }); // cancelled
    EXPECT_EQ(m.LogoFileN.Text, "/new.png");
    m.ClearLogo();
    EXPECT_TRUE(m.LogoFileN.Text.isEmpty());
    EXPECT_TRUE(g->Options.LogoFileName.isEmpty());
}

} // namespace

// "Check for updates" shows and hands back the update notification, and only
// while the update check is a feature (2).
TEST_F(MultTest, CheckForUpdatesIsTheUpdateNotification)
{
    const QString section = QStringLiteral("AutomaticUpdate\\UpdateNotification");
    TMultipModel& m = Model();
    m.Load_Opt();
    EXPECT_TRUE(m.L50.Checked); // the notification's default
    m.L50.Checked = false;
    EXPECT_TRUE(m.Save_Opt());
    EXPECT_EQ(reg.ReadString(section, "UpdateNotification", "none"), "0");
    // Another program (the update dialog) switched it on: a load shows it.
    reg.WriteString(section, "UpdateNotification", "1");
    m.Load_Opt();
    EXPECT_TRUE(m.L50.Checked);

    features = {{2, true}};
    TMultipModel& n = Model();
    n.Load_Opt();
    n.L50.Checked = false;
    n.Save_Opt();
    EXPECT_EQ(reg.ReadString(section, "UpdateNotification", "none"), "1");
}
