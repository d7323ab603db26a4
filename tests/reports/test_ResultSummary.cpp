// Calculating and showing systems: the one calculation's figures, cells,
// editor texts and chart data, and the cells, flow-point rows and charts of a
// two-system project (the engine's hand-checked reference fan, twice), in the
// English and the German number format.
#include "ResultSummary.h"
#include "SystemCalculation.h"

#include "EngineFixtures.h"
#include "VarG5Globals.h"
#include "WexDebugLog.h"
#include "WexShared.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The reference fan (100 hp, 95 %, 8760 h, half the time at 60 % and half at
// 50 % flow on an outlet damper, 0.10 per kWh, coal 0.733 lbs/kWh) gives per
// unit: present 622,540.93 kWh, drive 121,866.69 kWh, saved 500,674.24 kWh;
// CO2 456,322.50 / 89,328.28 / 366,994.22 lbs. Points: present 73.8147 and
// 68.3179 kW, drive 17.5977 and 10.2257 kW, 4380 h each.
constexpr double PresentKw5 = 73.81473684210526, PresentKw6 = 68.3178947368421;
constexpr double DriveKw5 = 17.597747368421054;
// Half of 8760 h, the time spent at each of the two points. The energy follows from the powers:
// (73.8147 + 68.3179) kW x 4380 h = 622,540.93 kWh, and times 0.733 this gives 456,322.50 lbs.
constexpr double HoursAtPoint = 4380, Coal = 0.733;

// The name serves twice, as the suffix of the generated test names and as the key Localized
// compares, so the German case has to be spelled exactly de_DE.
struct LocaleCase {
    const char* name;
    QLocale locale;
};

// The English text with the German separators swapped in.
std::string Localized(std::string text, const std::string& localeName)
{
    // Any name but de_DE returns the English text unchanged, so a further locale with other
    // separators would need its own branch here.
    if (localeName != "de_DE")
        return text;
    // Both separators are exchanged in one pass, because two replacements in a row would turn the
    // new periods back into commas. 8,760.5 becomes 8.760,5. Punctuation in prose is swapped as
    // well, so an expected text passed through here may hold commas and periods in its numbers
    // alone.
    for (char& c : text)
        c = c == ',' ? '.' : c == '.' ? ',' : c;
    return text;
}

// The fixture holds a two-system project, the number format in force and the summary the results
// are shown in. A test changes the project, the options, the texts or the disabled switches, calls
// Show and then reads cells or charts. It runs once per locale, so expected texts are written in
// English and passed through L.
class ResultSummaryTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        g = std::make_unique<TVarG5Globals>(GetParam().locale);
        // The format is taken from the globals just built and stays in force for the whole test,
        // so the expected texts made with FloatToText use the same separators as the cells.
        format = std::make_unique<TWexScopedNumberFormat>(g->NumberFormat);
        TWexEnergyProjectAnalysis& p = g->ProjectAnalysis;
        p.SetCfp_Lbs1(Coal);
        // The curves are loaded for application types 1 to 3. The engine counts points from 1
        // while the curve arrays start at 0, hence the i - 1.
        for (int app = 1; app <= 3; ++app)
            for (int i = 1; i <= 10; ++i) {
                p.SetEfficiency(app, 1, i, DriveCurve[i - 1]);
                p.SetEfficiency(app, 3, i, InletVaneCurve[i - 1]);
                p.SetEfficiency(app, 4, i, OutletDamperCurve[i - 1]);
            }
        p.SetSystemCount(2);
        p.InitializeAll();
        // This incentive belongs to the project and not to a system. It returns in cell 96 and in
        // the starting value of the project's payback line.
        p.SetUtility_Rebate(5000);
        g->CustomerInfo.Project = QStringLiteral("Plant A");

        TWexEnergySystemAnalysis& s = *p.Items(1);
        // The reference values go in first, so that the settings below add to them or replace
        // them; called later, the helper could undo them.
        MakeReferenceSystem(s);
        s.SetApplication_Description("Supply fan");
        // Two units make the per-system and total cells differ. With the single unit of system 2
        // the project has three fans: 3 x 622,540.93 kWh = 1,867,623 kWh.
        s.SetSystems(2);
        s.SetHead(12.5f);
        s.SetFla(118.3f);
        s.SetMotor_Rpm(1780);
        s.SetMotor_EfficiencyLostPerRewind(0.5f);
        s.SetDrive_MotorEfficiency(96.5f);
        s.SetInstallation_Cost(5000);
        s.SetDrive_Sell_Price(30000);
        s.SetAlternate_Rate(0.085f);
        s.SetDemand_Charge(12.25f);
        s.SetDemand_Rebate(0.145f); // entered as 0.145, held as 0.14499999...
        s.SetUtility_MotorPowerRebate(20);
        // Zero stands for per HP here and for yearly in the interval below, giving "$ 20 per HP;
        // Yearly" in cell 97. The value 1 gives per system and one-time.
        s.SetUtility_MotorPowerRebatePer(0);
        s.SetUtility_MotorPowerRebateInterval(0);
        // Point 5, the 60 % flow, is billed at the alternate rate. The saving per unit is 56.2170
        // kW x 4380 h x 0.085 + 58.0922 kW x 4380 h x 0.1 = 20,930 + 25,444 = 46,374.
        s.SetPeak_Select(5, true);
        s.SetFlow_PercentLabel(5, "Low");
        // System 2 stays a plain reference fan without a description, which the tests of the <No
        // Name> fallback rely on.
        MakeReferenceSystem(*p.Items(2));
    }

    // Calculates the system as it stands and shows it, as the screen does.
    bool Show(int system = 1, int present = 3, TWexDebugLog* log = nullptr)
    {
        // The context is built anew on each call, so options changed between two calls reach the
        // second calculation.
        TSystemCalculationContext context = Context();
        // The charts now on show are handed in as the look, so that choices made on them can carry
        // over into the recalculated ones.
        context.ChartLook = &summary.Charts;
        context.ValueLog = log;
        const std::optional<TSystemResults> results =
            CalculateSystem(g->ProjectAnalysis, {system, std::nullopt, 0, present}, context);
        // A refused calculation leaves the summary as it was, and the caller learns of it from the
        // return value.
        if (results)
            ShowResults(summary, *results);
        return results.has_value();
    }
    // The calculation as the screen's, without a value log or a chart look.
    TSystemCalculationContext Context()
    {
        // The two functions capture the fixture and read its members when called, so a test may
        // alter the texts or the switch set after the context was made. The context must not
        // outlive the fixture.
        return {.Options = ResultOptions(*g),
                .SystemTexts = [this](int32_t) { return texts; },
                .Prm = &g->Prm,
                .FeatureDisabled = [this](int n) { return disabled.count(n) > 0; },
                .ChartLook = nullptr,
                .ValueLog = nullptr};
    }
    std::string Cell(int cell) const { return summary.Cells.Text(cell).toStdString(); }
    std::string L(const std::string& english) const { return Localized(english, GetParam().name); }
    TWexEnergySystemAnalysis& System(int i) { return *g->ProjectAnalysis.Items(i); }

    std::unique_ptr<TVarG5Globals> g;
    // Declared after the globals it was made from, so it is destroyed before them.
    std::unique_ptr<TWexScopedNumberFormat> format;
    std::set<int> disabled{5}; // as shipped: the bar charts keep a fixed axis
    // The query reads the switch set, which is declared earlier and therefore already exists while
    // the summary is being constructed.
    TResultSummary summary{[this](int n) { return disabled.count(n) > 0; }};
    // The voltage comes in through these texts and not from the engine's system; it is what cell
    // 44 shows as 4,160 V.
    TResultSystemTexts texts{QStringLiteral("Outlet Damper (Ride the Fan Curve)"), 4160};
};

TEST_P(ResultSummaryTest, SystemAndProjectCellsAgainstTheHandCalculation)
{
    ASSERT_TRUE(Show());
    // Totals are formatted from the unrounded figures: the drive energy of 121,866.69 kWh doubles
    // to 243,733, whereas doubling the shown 121,867 would give 243,734. In a group the present
    // figure sets the unit, so the weights are divided by 2000: 456,322.50 lbs read 228.16 tons.
    const std::pair<int, std::string> expected[] = {
        // Energy: the present method's 622,541 kWh keeps kWh for the group.
        {14, "622,541 kWh"}, {16, "1,245,082 kWh"}, {15, "121,867 kWh"}, {18, "243,733 kWh"},
        {30, "500,674 kWh"}, {31, "1,001,348 kWh"},
        // The project: system 1 twice and system 2 once.
        {17, "1,867,623 kWh"}, {19, "365,600 kWh"}, {32, "1,502,023 kWh"},
        // CO2: 456,322.50 lbs is above one short ton, so the group is in tons.
        {8, "228.16 Ton(s)"}, {10, "456.32 Ton(s)"}, {9, "44.66 Ton(s)"}, {12, "89.33 Ton(s)"},
        {22, "183.50 Ton(s)"}, {23, "366.99 Ton(s)"},
        {11, "684.48 Ton(s)"}, {13, "133.99 Ton(s)"}, {24, "550.49 Ton(s)"},
        // 24 x 7 x 52 = 8736 h counts as a full year.
        {46, "8,760 Hours"}, {47, "17,520 Hours"}, {49, "Hours per Day:"}, {50, "24 Hours"}, {48, "7 Days"},
        {51, "52 Weeks"},
        // Saved energy cost: the 60 % point (56.2170 kW less for 4380 h) at the
        // alternate rate of 0.085, the 50 % point (58.0922 kW) at 0.1.
        {28, "$ 46,374"}, {29, "$ 92,748"},
        // Inputs.
        {7, "12.5 ft wg"}, {41, "100 HP"}, {44, "4,160 V"}, {39, "118.3 A"}, {37, "95 %"}, {38, "0.5 %"},
        {40, "0"}, {43, "1,780"}, {5, "96.5 %"}, {45, "2"}, {96, "$ 5,000 One-time"},
        {97, "$ 20 per HP; Yearly"}, {4, "$ 5,000"}, {6, "$ 30,000"}, {42, "$ 0"},
        {93, "$ 0.09"}, {94, "$ 12"}, {95, "$ 0.15"}, {98, "$ 0.10"},
        // Texts.
        {3, "Carbon Dioxide (CO2) savings estimation based on electricity produced from Coal at 0.733 lbs of CO2 "
            "per kWh"},
        {99, "Weight Units: English"}, {91, "Supply fan"}, {92, "Fan System"},
        {36, "Outlet Damper (Ride the Fan Curve)"}, {35, "Flow Control:"},
        {52, "Cumulative (Zero-crossing indicates break-even point)"}, {2, "N/A"},
    };
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(Cell(cell), L(text)) << "cell " << cell;
    // Cells 0 and 1 belong to the application-type overview.
    EXPECT_EQ(Cell(0), "N/A");
    EXPECT_EQ(Cell(1), "N/A");
}

// Here the engine itself supplies the expected amounts, so the test checks which figure goes into
// which cell and not whether the figure is right.
TEST_P(ResultSummaryTest, PaybackCellsReadTheRightFiguresOfTheEngine)
{
    ASSERT_TRUE(Show());
    TWexEnergySystemAnalysis& s = System(1);
    TWexEnergyProjectAnalysis& p = g->ProjectAnalysis;
    using Getter = std::function<double()>;
    // The last argument selects a column of the payback table: 1 is the start, 2 to 6 are years 1
    // to 5, and 7 is the five-year total. The functions are called in the comparison loop, after
    // the system has been calculated.
    std::vector<std::pair<int, Getter>> money = {
        {25, [&] { return s.GetFlowControl_SavedCostPerYear(3); }},
        {26, [&] { return s.GetFlowControl_SavedCostPerYearTotal(3); }},
        {27, [&] { return p.GetFlowControl_SavedCostPerYearTotal(3); }},
        {33, [&] { return s.GetFlowControl_SavedUtilityDemandChargePerYear(3); }},
        {34, [&] { return s.GetFlowControl_SavedUtilityDemandChargePerYearTotal(3); }},
        {53, [&] { return s.GetPaybackPerYear_EquipmentCostTotal(3, 7); }},
        {55, [&] { return s.GetPaybackPerYear_EquipmentCostTotal(3, 2); }},
        {54, [&] { return p.GetPaybackPerYear_EquipmentCostTotal(3, 7); }},
        {56, [&] { return s.GetPaybackPerYear_Expenses(3, 2); }},
        {57, [&] { return s.GetPaybackPerYear_ExpensesTotal(3, 7); }},
        {58, [&] { return s.GetPaybackPerYear_ExpensesTotal(3, 2); }},
        {59, [&] { return p.GetPaybackPerYear_ExpensesTotal(3, 7); }},
        {60, [&] { return s.GetPaybackPerYear_InstallationCostTotal(3, 7); }},
        {62, [&] { return s.GetPaybackPerYear_InstallationCostTotal(3, 2); }},
        {61, [&] { return p.GetPaybackPerYear_InstallationCostTotal(3, 7); }},
        {63, [&] { return s.GetPaybackPerYear_PaybackTotal(3, 7); }},
        {69, [&] { return s.GetPaybackPerYear_SavedOperatingCostTotal(3, 7); }},
        {70, [&] { return s.GetPaybackPerYear_SavedOperatingCostTotal(3, 2); }},
        {71, [&] { return p.GetPaybackPerYear_SavedOperatingCostTotal(3, 2); }},
        {76, [&] { return s.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, 7); }},
        {77, [&] { return p.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, 7); }},
        {78, [&] { return s.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, 2); }},
        {79, [&] { return p.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, 2); }},
        {84, [&] { return s.GetPaybackPerYear_UtilityRebateTotal(3, 7); }},
        {85, [&] { return p.GetPaybackPerYear_UtilityRebateTotal(3, 7); }},
    };
    for (int year = 1; year <= 5; ++year) {
        // The year is captured by value because the function outlives this pass of the loop. Year
        // 1 is column 2, hence the year + 1.
        money.push_back({63 + year, [&s, year] { return s.GetPaybackPerYear_PaybackTotal(3, year + 1); }});
        money.push_back({85 + year, [&s, year] { return s.GetPaybackPerYear_UtilityRebateTotal(3, year + 1); }});
        // Year 1 of these two groups is already listed as cells 70 and 78, and cells 71 and 79
        // hold the project's year 1. The later years therefore continue at 72 and 80, which the
        // offsets 70 + year and 78 + year yield from year 2 on.
        if (year > 1) {
            money.push_back(
                {70 + year, [&s, year] { return s.GetPaybackPerYear_SavedOperatingCostTotal(3, year + 1); }});
            money.push_back(
                {78 + year, [&s, year] { return s.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, year + 1); }});
        }
    }
    std::set<std::string> distinct;
    for (const auto& [cell, get] : money) {
        // The expected text uses the number format the fixture put in force, so it needs no pass
        // through L.
        const std::string text = "$ " + FloatToText(0, 0, false, get());
        EXPECT_EQ(Cell(cell), text) << "cell " << cell;
        distinct.insert(text);
    }
    // The figures differ enough that a cell wired to a neighbour's figure shows.
    EXPECT_GT(distinct.size(), 20u);
    // The start of the table is the drive and its installation, paid for twice.
    EXPECT_EQ(Cell(64), "$ " + FloatToText(0, 0, false, s.GetPaybackPerYear_PaybackTotal(3, 2)));
    // Two units at 30,000 for the drive; the installation below is two times 5,000.
    EXPECT_EQ(Cell(55), L("$ 60,000"));
    EXPECT_EQ(Cell(62), L("$ 10,000"));

    const double years = s.GetFlowControl_PaybackTime(3);
    // Zero and values from 6 up are shown as words, so these bounds make sure that the numeric
    // wording compared below is the one in use.
    ASSERT_GT(years, 0);
    ASSERT_LT(years, 6);
    EXPECT_EQ(Cell(20), FloatToText(0, 3, false, years) + " Years");
    EXPECT_EQ(summary.Cells.Cell(20).FontColor, TResultColor(ResultBlue));
    EXPECT_EQ(Cell(21), FloatToText(0, 3, false, p.GetFlowControl_PaybackTime(3)) + " Years");
}

TEST_P(ResultSummaryTest, AutomaticPowerUnitsSwitchTheWholeGroup)
{
    g->Options.AutoPowerUnit = true;
    // Selecting 1 makes the hours per year count in place of the hours per day, days and weeks,
    // and cells 49 and 50 change their wording with it.
    System(1).SetHoursSelect(1);
    System(1).SetHours_PerYear(20); // present 1,421.3 kWh, drive 278.2 kWh, saved 1,143.1 kWh
    ASSERT_TRUE(Show());
    // The unit is picked from the present method's 1,421.3 kWh, which is above 1000. Divided by
    // 1000 and rounded to a whole number this is 1 MWh.
    EXPECT_EQ(Cell(14), L("1 MWh"));
    EXPECT_EQ(Cell(15), L("0 MWh")); // below 1000 kWh, yet in the present method's unit
    EXPECT_EQ(Cell(30), L("1 MWh"));
    // The total is doubled before it is rounded: 2 x 1.4213 = 2.84 gives 3, not twice the 1 shown
    // per system.
    EXPECT_EQ(Cell(16), L("3 MWh"));
    EXPECT_EQ(Cell(49), "Hours per Year:");
    EXPECT_EQ(Cell(50), "20 Hours");
    EXPECT_EQ(Cell(46), "20 Hours");
    // The project decides its own unit from its own total.
    EXPECT_EQ(Cell(17), L("625 MWh"));

    g->Options.AutoPowerUnit = false;
    ASSERT_TRUE(Show());
    EXPECT_EQ(Cell(14), L("1,421 kWh"));
    EXPECT_EQ(Cell(15), L("278 kWh"));
}

TEST_P(ResultSummaryTest, WeightsInLbsKgAndTons)
{
    System(1).SetHoursSelect(1);
    // The figures shrink with the hours: 456,322.50 x 20 / 8760 = 1,041.83 lbs. That is under the
    // 2000 lbs where short tons begin, so the group stays in lbs.
    System(1).SetHours_PerYear(20); // present CO2 1,041.8 lbs, drive 203.9 lbs
    ASSERT_TRUE(Show());
    EXPECT_EQ(Cell(8), L("1,041.83 lbs"));
    EXPECT_EQ(Cell(9), L("203.95 lbs"));
    // The option must be set before the next call, which reads the options again. The drive's
    // 203.95 follows the present figure into tons and reads 0.20.
    g->Options.MetricUnits = true; // the same figures read as kg: above one metric ton
    ASSERT_TRUE(Show());
    EXPECT_EQ(Cell(8), L("1.04 Ton(s)"));
    EXPECT_EQ(Cell(9), L("0.20 Ton(s)"));
    EXPECT_EQ(Cell(99), "Weight Units: Metric");
    // The head of 12.5 is not converted; the option changes its unit from ft wg to kPa.
    EXPECT_EQ(Cell(7), L("12.5 kPa"));
    EXPECT_NE(Cell(3).find(L("0.733 kg of CO2")), std::string::npos) << Cell(3);
}

TEST_P(ResultSummaryTest, TextsOfOtherChoices)
{
    TWexEnergyProjectAnalysis& p = g->ProjectAnalysis;
    // Selection 3 takes the user's own title and the factor set by SetCfp_Lbs, shown with three
    // decimals as 1.235, in place of Coal and its 0.733.
    p.SetCarbon_Foot_Print_Selection(3);
    p.SetCfp_Lbs(1.2345);
    // Switching this off changes cell 52 from the cumulative to the non-cumulative wording.
    p.SetL3s(false);
    p.SetUtility_IncentiveRebateInterval(0);
    p.SetPower_Kw_Selected(true);
    g->Options.CarbonFootprintTitle = QStringLiteral("Biogas");
    System(1).SetCatalog_Number("TQ5000-4160-0125");
    System(1).SetUtility_MotorPowerRebatePer(1);
    System(1).SetUtility_MotorPowerRebateInterval(1);
    // Without a flow-control text the caption in cell 35 goes blank together with the value in
    // cell 36, so no caption is left standing alone.
    texts.FlowControl.clear();
    ASSERT_TRUE(Show());
    EXPECT_EQ(Cell(3), L("Carbon Dioxide (CO2) savings estimation based on electricity produced from Biogas at "
                         "1.235 lbs of CO2 per kWh"));
    EXPECT_EQ(Cell(52), "Non-Cumulative (Break-even point is total cost divided by the savings per year)");
    EXPECT_EQ(Cell(96), L("$ 5,000 Yearly"));
    EXPECT_EQ(Cell(97), "$ 20 per system; One-time");
    EXPECT_EQ(Cell(2), "TQ5000-4160-0125");
    EXPECT_EQ(Cell(35), "");
    EXPECT_EQ(Cell(36), "");
    // Just the unit is compared, as the last three characters; the converted power itself is left
    // open here.
    EXPECT_EQ(Cell(41).substr(Cell(41).size() - 3), " kW");

    // With an empty title the sentence names the source "User Defined", so it still reads as a
    // whole sentence.
    g->Options.CarbonFootprintTitle.clear();
    ASSERT_TRUE(Show());
    EXPECT_NE(Cell(3).find("from User Defined at"), std::string::npos) << Cell(3);
    // The passed title is ignored for the built-in sources, and a selection outside the known
    // ones, such as 7, falls back to Coal.
    for (const auto& [selection, source] : {std::pair{0, "Coal"}, {1, "Natural Gas"}, {2, "Oil"}, {7, "Coal"}})
        EXPECT_EQ(CarbonSourceText(selection, QStringLiteral("Biogas")).toStdString(), source);

    // An empty description is replaced by the system's number padded to three digits, so system 1
    // becomes 001.
    System(1).SetApplication_Description("");
    System(1).SetApplication_Type(1);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Cell(91), "<No Name>: 001");
    EXPECT_EQ(Cell(92), "Pump System");
}

// These helpers read the project directly, so no calculation has to come first.
TEST_P(ResultSummaryTest, SystemNameTypeAndCatalogNumberTexts)
{
    TWexEnergyProjectAnalysis& p = g->ProjectAnalysis;
    p.SetSystemCount(7);
    EXPECT_EQ(SystemNameText(p, 7), QStringLiteral("<No Name>: 007"));
    EXPECT_EQ(SystemNameText(p, 1), QStringLiteral("Supply fan"));
    // Types 0 to 2 have a wording. The values just outside on both sides, 3 and -1, give N/A.
    const std::pair<int, const char*> types[] = {{0, "Fan System"}, {1, "Pump System"}, {2, "Cooling Tower System"},
                                                 {3, "N/A"}, {-1, "N/A"}};
    for (const auto& [type, text] : types) {
        System(7).SetApplication_Type(type);
        EXPECT_EQ(SystemTypeText(p, 7).toStdString(), text) << type;
    }
    System(7).SetCatalog_Number("TQ5000-2400-0200");
    EXPECT_EQ(SystemCatalogNumberText(p, 7), QStringLiteral("TQ5000-2400-0200"));
    // System 6 is in use but has no catalog number, so it gives the same N/A as an index beyond
    // the count.
    EXPECT_EQ(SystemCatalogNumberText(p, 6), QStringLiteral("N/A"));
    // Indexes outside the systems in use.
    EXPECT_EQ(SystemTypeText(p, 8), QStringLiteral("N/A"));
    EXPECT_EQ(SystemCatalogNumberText(p, 8), QStringLiteral("N/A"));
    EXPECT_EQ(SystemTypeText(p, 0), QStringLiteral("N/A"));
}

TEST_P(ResultSummaryTest, FlowPointRowsAndRebatePanel)
{
    ASSERT_TRUE(Show());
    // The row arrays are indexed by flow point from 1. Point 5 was marked for the alternate rate
    // in the setup, point 6 was not.
    EXPECT_EQ(summary.FlowRows.RateType[5], QStringLiteral("Off-Peak/Alternate"));
    EXPECT_EQ(summary.FlowRows.RateType[6], QStringLiteral("Normal"));
    EXPECT_EQ(summary.FlowRows.FlowPercent[1], QStringLiteral("100"));
    // Flow falls by ten per point from 100 at point 1, so point 5 is 60 %. Half of the operating
    // time is spent there, which is the 50 below.
    EXPECT_EQ(summary.FlowRows.FlowPercent[5], QStringLiteral("60"));
    EXPECT_EQ(summary.FlowRows.FlowTime[5], QStringLiteral("50"));
    EXPECT_EQ(summary.FlowRows.FlowTime[1], QStringLiteral("0"));
    EXPECT_EQ(summary.FlowRows.FlowLabel[5], QStringLiteral("Low"));
    EXPECT_EQ(summary.FlowRows.FlowLabel[6], QString());
    EXPECT_EQ(TResultFlowRows::LabelArrayNames().first(), QStringLiteral("m_lblStp3_ProjMgmt_UtilRateType_Valu"));

    EXPECT_TRUE(summary.UtilityRebatePanelVisible); // a yearly motor-power rebate
    // The panel needs both a yearly motor-power rebate and switch 45 not being disabled. The
    // one-time interval removes the first condition.
    System(1).SetUtility_MotorPowerRebateInterval(1);
    ASSERT_TRUE(Show());
    EXPECT_FALSE(summary.UtilityRebatePanelVisible);
    // The yearly interval is restored first, so that the disabled switch alone explains why the
    // panel is hidden the second time.
    System(1).SetUtility_MotorPowerRebateInterval(0);
    disabled.insert(45);
    ASSERT_TRUE(Show());
    EXPECT_FALSE(summary.UtilityRebatePanelVisible);
}

// These requests come before any successful one, so a cell that differs from N/A must have been
// written by a calculation that was then refused.
TEST_P(ResultSummaryTest, RejectedRequestsChangeNothing)
{
    struct Case {
        int system, present;
    };
    // Systems 0 and 3 lie on either side of the two in use; 1 and 7 are present methods that are
    // not accepted. Any other present value used with these systems would leave it unclear which
    // argument caused the refusal.
    for (const Case c : {Case{0, 3}, Case{3, 3}, Case{1, 1}, Case{1, 7}}) {
        EXPECT_FALSE(Show(c.system, c.present)) << c.system << " " << c.present;
        for (int cell = 0; cell <= 99; ++cell)
            ASSERT_EQ(Cell(cell), "N/A") << cell;
        EXPECT_TRUE(summary.Charts.DutyChart3.Series[0].Points.empty());
    }
    // A system whose application the project cannot set up.
    System(2).SetApplication_Type(5);
    EXPECT_FALSE(Show(2));
    EXPECT_EQ(Cell(14), "N/A");
    EXPECT_TRUE(summary.Charts.PaybackChart1.Series[0].Points.empty());
}

TEST_P(ResultSummaryTest, ClearingAfterAShowLeavesNotAvailableEverywhere)
{
    // The reference system shows N/A for its catalog number even after a calculation, so a number
    // is set to let clearing have an effect on cell 2 as well.
    System(1).SetCatalog_Number("TQ5000-4160-0125");
    ASSERT_TRUE(Show());
    ASSERT_EQ(Cell(2), "TQ5000-4160-0125");
    summary.ClearResultCells();
    for (int cell = 0; cell <= 99; ++cell)
        EXPECT_EQ(Cell(cell), "N/A") << cell;
}

TEST_P(ResultSummaryTest, ValueLogHasTheSystemThenTheProject)
{
    std::ostringstream out;
    TWexDebugLog log(out);
    ASSERT_TRUE(Show(1, 3, &log));
    const std::string text = out.str();
    const auto systemStart = text.find("---sta---");
    const auto systemRows = text.find("Mtr_Hp: ");
    const auto systemEnd = text.find("---stp---");
    // The search resumes at the end of the first block, because the start marker is the same text
    // for both blocks. An absent marker gives npos and makes at least one of the checks below
    // fail.
    const auto projectStart = text.find("---sta---", systemEnd);
    const auto projectRows = text.find("Utility_IncentiveRebateInterval: ");
    ASSERT_EQ(systemStart, 0u);
    EXPECT_LT(systemRows, systemEnd);
    EXPECT_LT(systemEnd, projectStart);
    EXPECT_LT(projectStart, projectRows);
    EXPECT_NE(text.find("---stp---", projectRows), std::string::npos);
}

// ---- the one calculation path ----

TEST_P(ResultSummaryTest, TheCalculationIsOneValueOfFiguresCellsAndTexts)
{
    // The parameter table has to be set up before the calculation, since the editor texts take
    // their decimals from it through the context. False is the result expected here.
    ASSERT_FALSE(g->Prm.Setup()); // the editor's decimals
    const TSystemCalculationContext context = Context();
    // The present method is left to its default. The results are compared further down with those
    // of Show, which asks for method 3 explicitly.
    const std::optional<TSystemResults> r = CalculateSystem(g->ProjectAnalysis, {1, std::nullopt}, context);
    ASSERT_TRUE(r);

    // The engine's figures: the hand-calculated fan, two of them.
    const TSystemFigures& f = r->Figures;
    EXPECT_EQ(f.Systems, 2);
    EXPECT_NEAR(f.PresentEnergy.PerSystem, 622540.93, 0.01);
    EXPECT_NEAR(f.DriveEnergy.PerSystem, 121866.69, 0.01);
    EXPECT_NEAR(f.SavedEnergy.PerSystem, 500674.24, 0.01);
    // The allowed error doubles with the figure: the hand value is rounded to cents of a kWh, and
    // two units double that rounding too.
    EXPECT_NEAR(f.SavedEnergy.Total, 2 * 500674.24, 0.02);
    EXPECT_NEAR(f.PresentCo2.PerSystem, 456322.50, 0.01);
    EXPECT_NEAR(f.DriveCo2.Total, 2 * 89328.28, 0.02);
    EXPECT_NEAR(f.SavedCo2.PerSystem, 366994.22, 0.01);
    // The hand value is known to the whole dollar, so half a dollar is the closest bound it
    // supports.
    EXPECT_NEAR(f.SavedEnergyCost.PerSystem, 46374, 0.5);
    // The saved cost is made of two parts, the energy cost and the demand charge, and is not a
    // separate calculation.
    EXPECT_DOUBLE_EQ(f.SavedCost.Total, f.SavedEnergyCost.Total + f.SavedDemandCharge.Total);
    EXPECT_DOUBLE_EQ(f.EquipmentCost, 60000);
    EXPECT_DOUBLE_EQ(f.InstallationCost, 10000);
    EXPECT_TRUE(f.MotorPowerRebateYearly);
    EXPECT_GT(f.MotorPowerRebate, 0);
    EXPECT_DOUBLE_EQ(f.PaybackYears, System(1).GetFlowControl_PaybackTime(3));
    EXPECT_DOUBLE_EQ(f.OperatingHours.Total, 2 * 8760);
    EXPECT_EQ(r->Incentive.UtilityRebate, 5000);
    EXPECT_FALSE(r->Incentive.Yearly);

    // The screen shows the same cells, and every cell but the overview's two.
    ASSERT_TRUE(Show());
    for (int cell = 0; cell <= 99; ++cell) {
        // The set of written cells marks 2 to 99. Cells 0 and 1 are filled by
        // ShowApplicationTypeAggregates, so a calculation must not claim them.
        EXPECT_EQ(r->WrittenCells.test(static_cast<std::size_t>(cell)), cell >= 2) << cell;
        // Whole cells are compared, so a difference in the font colour fails as well as one in the
        // text.
        EXPECT_EQ(r->Shown.Cells.Cell(cell), summary.Cells.Cell(cell)) << cell;
    }
    EXPECT_EQ(r->Cell(TResultCellId::MotorVoltage).toStdString(), L("4,160 V"));
    EXPECT_EQ(r->Shown.FlowRows.FlowLabel, summary.FlowRows.FlowLabel);

    // What the editor shows of the system, with the table's decimals.
    EXPECT_EQ(r->EditorTexts.FlowPercent[5], QStringLiteral("60"));
    EXPECT_EQ(r->EditorTexts.FlowTime[5], QStringLiteral("50"));
    EXPECT_EQ(r->EditorTexts.FlowTime[1], QStringLiteral("0"));
    EXPECT_EQ(r->EditorTexts.HoursPerDay, QStringLiteral("24"));
    EXPECT_EQ(r->EditorTexts.WeeksPerYear, QStringLiteral("52"));
    EXPECT_TRUE(r->EditorTexts.AlternateRate[5]);
    EXPECT_FALSE(r->EditorTexts.AlternateRate[6]);
    EXPECT_TRUE(r->EditorTexts.MotorPowerRebateYearly);
    // The number of decimals depends on the parameter and not on the value: three for the utility
    // rate, four for the damper curve, so that 1.11 reads 1.1100, and none for the drive price.
    EXPECT_EQ(ParameterEditText(g->Prm, +TParameter::UtilityRate, 0.085).toStdString(), L("0.085"));
    EXPECT_EQ(ParameterEditText(g->Prm, +TParameter::OutletDamper1, 1.11).toStdString(), L("1.1100"));
    EXPECT_EQ(ParameterEditText(g->Prm, +TParameter::DrivePrice, 30000).toStdString(), L("30,000"));
}

TEST_P(ResultSummaryTest, Step2ValuesGoIntoTheCalculatedSystemAndTheProject)
{
    const TSystemCalculationContext context = Context();
    // These values are written into the project before it is calculated, so they outlast the call:
    // the rates go into the calculated system, the rebate and its interval into the project.
    const TStep2Values step2{.UtilityRate = 0.2f,
                             .AlternateRate = 0.15f,
                             .DemandCharge = 10,
                             .UtilityRebate = 1234.5f,
                             .DemandRebate = 0.5f,
                             .IncentiveRebateInterval = 0,
                             .KwKva = 1};
    // Read before the call, so that the later comparison can show that system 2 was left alone.
    const float otherRate = System(2).GetUtility_Rate();
    const std::optional<TSystemResults> r = CalculateSystem(g->ProjectAnalysis, {1, step2}, context);
    ASSERT_TRUE(r);
    EXPECT_EQ(System(1).GetUtility_Rate(), 0.2f);
    EXPECT_EQ(System(1).GetAlternate_Rate(), 0.15f);
    EXPECT_EQ(System(1).GetDemand_Charge(), 10.0f);
    EXPECT_EQ(System(1).GetDemand_Rebate(), 0.5f);
    EXPECT_EQ(System(1).GetKw_Kva(), 1);
    EXPECT_EQ(System(2).GetUtility_Rate(), otherRate); // only the calculated system
    EXPECT_EQ(g->ProjectAnalysis.GetUtility_Rebate(), 1234.5f);
    EXPECT_TRUE(r->Incentive.Yearly);
    // An amount with a fraction keeps one decimal here, unlike the money cells, which round to
    // whole dollars. An interval of 0 reads Yearly.
    EXPECT_EQ(r->Cell(TResultCellId::UtilityIncentive).toStdString(), L("$ 1,234.5 Yearly"));
    EXPECT_EQ(r->Cell(TResultCellId::UtilityRate).toStdString(), L("$ 0.20"));

    // A request the project refuses returns nothing; the values were given.
    TStep2Values other = step2;
    other.UtilityRate = 0.3f;
    // Present method 7 is refused after the step 2 values have gone in. A caller that gets no
    // result must therefore not assume that the project is unchanged.
    EXPECT_FALSE(CalculateSystem(g->ProjectAnalysis, {1, other, 0, 7}, context));
    EXPECT_EQ(System(1).GetUtility_Rate(), 0.3f);
    EXPECT_FALSE(CalculateSystem(g->ProjectAnalysis, {3, std::nullopt}, context));
}

TEST_P(ResultSummaryTest, TheChartsKeepTheLookTheUserChose)
{
    TResultCharts look;
    // Index 1 stands for showing the values, and index 2 in the next line for three years, as the
    // year list starts at 0.
    look.PaybackValuesChange(1); // "Show values" on the payback page
    look.YearsComboChange(2);    // three years
    TSystemCalculationContext context = Context();
    context.ChartLook = &look;
    const std::optional<TSystemResults> r = CalculateSystem(g->ProjectAnalysis, {1, std::nullopt}, context);
    ASSERT_TRUE(r);
    const TChartData& payback = r->Shown.Charts.PaybackChart1;
    EXPECT_TRUE(payback.Series[0].MarksVisible);
    EXPECT_EQ(payback.BottomAxis.Maximum, 3);
    // Three years shorten the axis and not the data: the start and all five years stay in the
    // series, so a longer span can be chosen later without calculating again.
    EXPECT_EQ(payback.Series[0].Points.size(), 6u);
    EXPECT_TRUE(look.PaybackChart1.Series[0].Points.empty()); // the look itself stays as it was

    // Without a look the charts start from their designed state. Marks are hidden again, while the
    // points are the same, which shows that the look has no influence on the figures.
    context.ChartLook = nullptr;
    const std::optional<TSystemResults> designed = CalculateSystem(g->ProjectAnalysis, {1, std::nullopt}, context);
    ASSERT_TRUE(designed);
    EXPECT_FALSE(designed->Shown.Charts.PaybackChart1.Series[0].MarksVisible);
    EXPECT_EQ(designed->Shown.Charts.PaybackChart1.Series[0].Points, payback.Series[0].Points);
}

// ---- charts ----

std::vector<double> Xs(const TChartSeries& s)
{
    std::vector<double> x;
    for (const TChartPoint& p : s.Points)
        x.push_back(p.X);
    return x;
}

TEST_P(ResultSummaryTest, SystemChartData)
{
    ASSERT_TRUE(Show());
    const TResultCharts& c = summary.Charts;
    // The trailing space is part of the series title, and the entry in the selector list repeats
    // it, so both comparisons need it.
    const QString compared = QStringLiteral("Outlet Damper (Ride the Fan Curve) ");

    // Only the points used for some time are drawn, at their flow percentage.
    for (const TChartData* chart : {&c.DutyChart3, &c.chtDutyCycle, &c.Co2Chart, &c.SaveChart, &c.PowerChart1,
                                    &c.PowerChart2})
        for (const TChartSeries& s : chart->Series) {
            // Points keep the order of the flow-point numbers, so point 5 at 60 % comes before
            // point 6 at 50 %.
            EXPECT_EQ(Xs(s), (std::vector<double>{60, 50})) << s.Name.toStdString();
            EXPECT_EQ(s.BarWidthPercent, 9) << s.Name.toStdString();
            EXPECT_EQ(chart->BottomAxis.Title, QStringLiteral("Flow (%)"));
        }
    EXPECT_EQ(c.DutyChart3.Title, QStringLiteral("Duty Cycle: Supply fan"));
    EXPECT_EQ(c.DutyChart3.Series[0].Points[0].Y, 50);
    EXPECT_EQ(c.DutyChart3.Series[0].Points[0].Mark, QStringLiteral("50"));
    // This chart's axis ends at 105 and that of its counterpart at 100, although both draw the
    // same bars.
    EXPECT_EQ(c.chtDutyCycle.BottomAxis.Maximum, 105);
    EXPECT_EQ(c.DutyChart3.BottomAxis.Maximum, 100);

    // CO2 per point for both units: 473,970 lbs present at 60 % is above a ton.
    EXPECT_EQ(c.Co2Chart.Title, QStringLiteral("CO2 Emissions: Supply fan"));
    EXPECT_EQ(c.Co2Chart.LeftAxis.Title, QStringLiteral("CO2 Emissions ( Ton(s)/US)"));
    const TChartSeries& co2Present = c.Co2Chart.Series[0];
    const TChartSeries& co2Drive = c.Co2Chart.Series[1];
    EXPECT_EQ(co2Present.Title, compared);
    EXPECT_EQ(co2Drive.Title, QStringLiteral("Drive"));
    // The chart shows all units of the system: 73.8147 kW x 4380 h x 0.733 x 2 = 473,970 lbs,
    // divided by 2000 this is 236.99 tons, and the mark rounds it to 237.
    EXPECT_NEAR(co2Present.Points[0].Y, PresentKw5 * HoursAtPoint * Coal * 2 / 2000, 1e-3);
    EXPECT_NEAR(co2Drive.Points[0].Y, DriveKw5 * HoursAtPoint * Coal * 2 / 2000, 1e-3);
    EXPECT_EQ(co2Present.Points[0].Mark.toStdString(), "237");
    // The list runs None, Drive, compared method, while the series hold the compared method first
    // and the drive second. An item index can therefore not be used as a series index.
    EXPECT_EQ(c.AnnualCo2Values.Items, (QStringList{QStringLiteral("None"), QStringLiteral("Drive"), compared}));
    EXPECT_EQ(c.AnnualCo2Values.ItemIndex, 0);

    // Energy without automatic units: kWh.
    EXPECT_EQ(c.SaveChart.Title, QStringLiteral("Annual Energy Savings: Supply fan"));
    EXPECT_EQ(c.SaveChart.LeftAxis.Title, QStringLiteral("Power (kWh)"));
    EXPECT_EQ(c.SaveChart.Series[0].Title, QStringLiteral("Savings "));
    // Two units save 2 x 56.2170 kW x 4380 h = 492,461 kWh at the 60 % point, which is the mark
    // checked below.
    EXPECT_NEAR(c.SaveChart.Series[0].Points[0].Y, (PresentKw5 - DriveKw5) * HoursAtPoint * 2, 0.1);
    EXPECT_EQ(c.SaveChart.Series[0].Points[0].Mark.toStdString(), L("492,461"));
    EXPECT_EQ(c.PowerChart2.Title, QStringLiteral("Annual Energy Usage: Supply fan"));
    EXPECT_EQ(c.PowerChart2.LeftAxis.Title, QStringLiteral("Power (kWh)"));
    EXPECT_NEAR(c.PowerChart2.Series[0].Points[1].Y, PresentKw6 * HoursAtPoint * 2, 0.1);
    EXPECT_EQ(c.PowerChart1.Title, QStringLiteral("Power Required: Supply fan"));
    EXPECT_EQ(c.PowerChart1.LeftAxis.Title, QStringLiteral("Power (kW)"));
    // Power is not multiplied by hours: 2 x 73.8147 kW = 147.63 kW, and the mark shows 148.
    EXPECT_NEAR(c.PowerChart1.Series[0].Points[0].Y, PresentKw5 * 2, 1e-4);
    EXPECT_EQ(c.PowerChart1.Series[0].Points[0].Mark.toStdString(), "148");
    EXPECT_EQ(c.PowerChart1.LeftAxis.LabelFormat.Text(1234.56).toStdString(), L("1,234.6"));

    // System payback: the start and years 1..5 of the engine's table.
    TPaybackYearArray_Single table{};
    // The engine fills the table from index 1: the start, then years 1 to 5 at 2 to 6. The series
    // is counted from 0, so table entry k belongs to point k - 1 and to year k - 1.
    System(1).PaybackPerYear_PaybackTotal_AsArray(3, table);
    const TChartSeries& line = c.PaybackChart1.Series[0];
    ASSERT_EQ(line.Points.size(), 6u);
    ASSERT_EQ(c.PaybackChart1.Series[1].Points.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(line.Points[k - 1].X, k - 1);
        EXPECT_EQ(line.Points[k - 1].Y, table[k]);
        // The second series is a flat line at zero over the same years, against which the
        // break-even crossing can be read.
        EXPECT_EQ(c.PaybackChart1.Series[1].Points[k - 1].Y, 0);
    }
    EXPECT_EQ(line.MarkFormat.Pattern, QStringLiteral("$ #,##0"));
    EXPECT_EQ(line.Points[0].Mark.toStdString(), "$ " + FloatToText(0, 0, false, table[1]));
    ASSERT_LT(table[1], 0); // the drives are bought at the start
    EXPECT_FALSE(c.PaybackChart1.LeftAxis.AutomaticMinimum);
    // A negative start fixes the lower end of the axis a tenth further down, so that the lowest
    // point does not sit on the border.
    EXPECT_DOUBLE_EQ(c.PaybackChart1.LeftAxis.Minimum, table[1] * 1.1);
    EXPECT_EQ(c.PaybackChart1.LeftAxis.Title, QStringLiteral("Savings ($)"));
    EXPECT_EQ(c.PaybackChart1.Title, QStringLiteral("Simple Payback: Supply fan"));
    EXPECT_EQ(c.PaybackChart1.Subtitle, QStringLiteral("Cumulative (Zero-crossing indicates break-even point)"));
}

TEST_P(ResultSummaryTest, ProjectPaybackChartData)
{
    // System 2 is asked for on purpose: its own charts change with the request, while the project
    // chart must still cover both systems.
    ASSERT_TRUE(Show(2));
    const TChartData& chart = summary.Charts.PaybackChart2;
    EXPECT_EQ(chart.Title, QStringLiteral("Simple Payback: Plant A"));
    EXPECT_EQ(chart.Subtitle, summary.Cells.Text(52));
    // The project's line adds both systems (system 1 counts twice) and the
    // one-time incentive of 5,000 at the start.
    TWexEnergyProjectAnalysis& p = g->ProjectAnalysis;
    const TChartSeries& line = chart.Series[0];
    ASSERT_EQ(line.Points.size(), 6u);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FLOAT_EQ(line.Points[k - 1].Y, static_cast<float>(p.GetPaybackPerYear_PaybackTotal(3, k))) << k;
    // The incentive of 5,000 is added at the start because it is paid once. The comparison is made
    // in float, the precision the chart points hold.
    EXPECT_FLOAT_EQ(line.Points[0].Y, static_cast<float>(System(1).GetPaybackPerYear_PaybackTotal(3, 1) +
                                                         System(2).GetPaybackPerYear_PaybackTotal(3, 1) + 5000));
    EXPECT_EQ(line.Points[5].Mark.toStdString(), "$ " + FloatToText(0, 0, false, line.Points[5].Y));
    // The system charts show system 2, which has no name.
    EXPECT_EQ(summary.Charts.DutyChart3.Title, QStringLiteral("Duty Cycle: <No Name>: 002"));
}

TEST_P(ResultSummaryTest, AutomaticAndMetricUnitsOfTheCharts)
{
    g->Options.AutoPowerUnit = true;
    g->Options.MetricUnits = true;
    ASSERT_TRUE(Show());
    // The reference is to the summary's own charts, so after the second call further down it reads
    // the new data.
    const TResultCharts& c = summary.Charts;
    EXPECT_EQ(c.SaveChart.LeftAxis.Title, QStringLiteral("Power (MWh)"));
    // The 492,461 kWh are above 1000 and so are shown as 492.46 MWh. Title and figure must switch
    // together, which is why both are checked.
    EXPECT_NEAR(c.SaveChart.Series[0].Points[0].Y, (PresentKw5 - DriveKw5) * HoursAtPoint * 2 / 1000, 1e-4);
    EXPECT_EQ(c.PowerChart2.LeftAxis.Title, QStringLiteral("Power (MWh)"));
    // 148 kW at most: power stays in kW.
    EXPECT_EQ(c.PowerChart1.LeftAxis.Title, QStringLiteral("Power (kW)"));
    EXPECT_EQ(c.Co2Chart.LeftAxis.Title, QStringLiteral("CO2 Emissions ( Ton(s)/Metric)"));
    // The metric option divides by 1000 in place of 2000 and does not convert the figure: 473,970
    // are read as kg and give 473.97 tons.
    EXPECT_NEAR(c.Co2Chart.Series[0].Points[0].Y, PresentKw5 * HoursAtPoint * Coal * 2 / 1000, 1e-3);

    // A small system stays in kg and kWh.
    System(1).SetHoursSelect(1);
    // Two hours a year leave one hour per point: 2 x 73.8147 kWh present, and times 0.733 about
    // 108 kg. Both are under the limit of 1000, so the small units return.
    System(1).SetHours_PerYear(2);
    ASSERT_TRUE(Show());
    EXPECT_EQ(c.Co2Chart.LeftAxis.Title, QStringLiteral("CO2 Emissions ( kg)"));
    EXPECT_EQ(c.SaveChart.LeftAxis.Title, QStringLiteral("Power (kWh)"));
}

TEST_P(ResultSummaryTest, ShowValuesSelectors)
{
    ASSERT_TRUE(Show());
    TResultCharts& c = summary.Charts;
    const TChartSeries& compared = c.Co2Chart.Series[0];
    const TChartSeries& drive = c.Co2Chart.Series[1];
    // Item 1 is the drive, which is the second series, and item 2 the compared method, which is
    // the first. Choosing one hides the marks of the other.
    c.AnnualCo2ValuesChange(1);
    EXPECT_TRUE(drive.MarksVisible);
    EXPECT_FALSE(compared.MarksVisible);
    c.AnnualCo2ValuesChange(2);
    EXPECT_FALSE(drive.MarksVisible);
    EXPECT_TRUE(compared.MarksVisible);
    // An index past the end of the list is ignored: neither the selection nor the marks change.
    c.AnnualCo2ValuesChange(3); // no such item
    EXPECT_EQ(c.AnnualCo2Values.ItemIndex, 2);
    EXPECT_TRUE(compared.MarksVisible);
    // The next system starts with the values hidden again.
    ASSERT_TRUE(Show(2));
    EXPECT_EQ(c.AnnualCo2Values.ItemIndex, 0);
    EXPECT_FALSE(compared.MarksVisible);

    c.PaybackValuesChange(1);
    EXPECT_TRUE(c.PaybackChart1.Series[0].MarksVisible);
    c.PaybackValuesChange(0);
    EXPECT_FALSE(c.PaybackChart1.Series[0].MarksVisible);
    c.DutyCycleValueChange(1);
    EXPECT_TRUE(c.DutyChart3.Series[0].MarksVisible);
    c.PowerRequiredValuesChange(1);
    EXPECT_TRUE(c.PowerChart1.Series[1].MarksVisible);

    EXPECT_EQ(c.YearsCombo.Items.size(), 5);
    EXPECT_EQ(c.YearsCombo.Items.first(), QStringLiteral("1 Year"));
    EXPECT_EQ(c.YearsCombo.Items.last(), QStringLiteral("5 Years"));
    // The index counts from 0, so index 2 is three years. The second selector below moves the
    // project chart alone, and the system chart keeps its 3.
    c.YearsComboChange(2);
    EXPECT_EQ(c.PaybackChart1.BottomAxis.Maximum, 3);
    c.YearsCombo2Change(0);
    EXPECT_EQ(c.PaybackChart2.BottomAxis.Maximum, 1);
    EXPECT_EQ(c.PaybackChart1.BottomAxis.Maximum, 3);
}

TEST_P(ResultSummaryTest, ApplicationTypeAggregates)
{
    g->ProjectAnalysis.SetSystemCount(3);
    // The power of a type is summed over its systems and not over their units: 100 + 250.5 =
    // 350.5, although system 1 stands for two fans. The count of 2 likewise counts systems.
    System(2).SetMtr_Hp(250.5f);
    System(3).SetApplication_Type(1);
    System(3).SetMtr_Hp(40);
    // The overview is built from the project's inputs, so it works without a calculation and fills
    // cells 0 and 1.
    summary.ShowApplicationTypeAggregates(g->ProjectAnalysis, 0, QStringLiteral("HP"));
    EXPECT_EQ(Cell(0), "2");
    EXPECT_EQ(Cell(1), L("350.5 HP"));
    summary.ShowApplicationTypeAggregates(g->ProjectAnalysis, 1, QStringLiteral("HP"));
    EXPECT_EQ(Cell(0), "1");
    EXPECT_EQ(Cell(1), "40 HP");
    // A type without systems shows a zero count and 0 HP instead of falling back to N/A.
    summary.ShowApplicationTypeAggregates(g->ProjectAnalysis, 2, QStringLiteral("HP"));
    EXPECT_EQ(Cell(0), "0");
    EXPECT_EQ(Cell(1), "0 HP");
}

// The last argument turns a locale case into the suffix of the test name. These suffixes have to
// be unique, or the test framework rejects the suite.
INSTANTIATE_TEST_SUITE_P(Locales, ResultSummaryTest,
                         ::testing::Values(LocaleCase{"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
                                           LocaleCase{"de_DE", QLocale(QLocale::German, QLocale::Germany)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the chart routines on their own ----

TEST(ResultChartRoutines, PaybackLineBelowZeroAtTheStart)
{
    // Without the fixture no format is in force for this test, so it sets its own before any mark
    // text is made.
    TWexScopedNumberFormat english(TWexNumberFormat::FromSymbols(".", ","));
    TResultCharts charts;
    TChartData& chart = charts.PaybackChart1;
    TPaybackYearArray_Single values{};
    // Seven figures: the start, five years and the five-year total. The loop moves them to indexes
    // 1 to 7, which is how the plotting routine counts.
    const float v[7] = {-10000, -4000, 2000, 8000, 14000, 20000, 20000};
    for (int k = 1; k <= 7; ++k)
        values[k] = v[k - 1];
    PlotPaybackYears(&chart, &chart.Series[0], &chart.Series[1], &values, QStringLiteral("€"));
    EXPECT_FALSE(chart.LeftAxis.AutomaticMinimum);
    EXPECT_TRUE(chart.LeftAxis.AutomaticMaximum);
    // The start of -10,000 is extended by a tenth. The upper end stays automatic, since it depends
    // on the later years.
    EXPECT_DOUBLE_EQ(chart.LeftAxis.Minimum, -11000);
    EXPECT_EQ(chart.LeftAxis.Title, QStringLiteral("Savings (€)"));
    ASSERT_EQ(chart.Series[0].Points.size(), 6u); // the five-year total is not drawn
    EXPECT_EQ(chart.Series[0].Points[5].Y, 20000);
    EXPECT_EQ(chart.Series[0].Points[0].Mark, QStringLiteral("€ -10,000"));

    // The fixed minimum of the first plot has to be taken back here, as the chart object is used
    // again.
    values[1] = 0; // a start at zero or above: the axis is automatic again
    PlotPaybackYears(&chart, &chart.Series[0], &chart.Series[1], &values, QStringLiteral("$"));
    EXPECT_TRUE(chart.LeftAxis.AutomaticMinimum);
    EXPECT_EQ(chart.Series[0].Points.size(), 6u);

    // A missing part changes nothing.
    PlotPaybackYears(&chart, &chart.Series[0], nullptr, &values, QStringLiteral("£"));
    PlotPaybackYears(&chart, &chart.Series[0], &chart.Series[1], nullptr, QStringLiteral("£"));
    // The pound sign of the two refused calls does not appear, so they stopped before touching
    // even the axis title.
    EXPECT_EQ(chart.LeftAxis.Title, QStringLiteral("Savings ($)"));
}

TEST(ResultChartRoutines, FlowPointBars)
{
    TResultCharts charts;
    TChartData& chart = charts.DutyChart3;
    TChartSeries& bars = chart.Series[0];
    TFlowPercentArray_Single flow{}, time{}, values{};
    for (int p = 1; p <= 10; ++p) {
        // Point 1 gets 100 % and point 10 gets 10 %, and the value of a point is 1000 times its
        // number, so a bar shows which point it came from.
        flow[p] = static_cast<float>(110 - 10 * p);
        values[p] = static_cast<float>(1000 * p);
    }
    time[4] = 40;
    time[5] = 60;
    // Points 6 and 7 have one half of the pair each: flow without time and time without flow. Both
    // have to be skipped, which leaves points 4 and 5.
    time[6] = 0; // a flow percentage without time is not drawn
    flow[7] = 0; // nor is time without a flow percentage
    time[7] = 10;
    // The query answers whether a switch is disabled. True for 5 therefore means a fixed axis from
    // 0 to 100, and false for everything lets the axis fit the bars.
    const TFeatureQuery shipped = [](int n) { return n == 5; };
    const TFeatureQuery fitted = [](int) { return false; };

    PlotFlowPointBars(&chart, &bars, flow, 1000, values, time, shipped);
    ASSERT_EQ(bars.Points.size(), 2u);
    EXPECT_EQ(bars.Points[0].X, 70);
    // The divisor scales the value alone: point 4 holds 4000, and 4000 / 1000 = 4, while its flow
    // of 70 stays a percentage.
    EXPECT_EQ(bars.Points[0].Y, 4);
    EXPECT_EQ(bars.Points[1].X, 60);
    EXPECT_EQ(bars.BarWidthPercent, 9);
    EXPECT_FALSE(bars.AutoBarSize);
    EXPECT_EQ(chart.BottomAxis.Minimum, 0);
    EXPECT_EQ(chart.BottomAxis.Maximum, 100);

    // With switch 5 the axis closes in on the points shown.
    PlotFlowPointBars(&chart, &bars, flow, 1, values, time, fitted);
    EXPECT_EQ(chart.BottomAxis.Minimum, 60);
    EXPECT_EQ(chart.BottomAxis.Maximum, 70);
    // The bars widen as the axis narrows: a span of 70 - 60 = 10 is a tenth of the full axis, so
    // the width of 9 grows to 90.
    EXPECT_EQ(bars.BarWidthPercent, 9 * (100 / 10));
    EXPECT_TRUE(bars.AutoBarSize);
    EXPECT_EQ(bars.Points[0].Y, 4000);
    time[5] = 0;
    PlotFlowPointBars(&chart, &bars, flow, 1, values, time, fitted);
    // One remaining bar leaves a span of zero, which cannot serve as a divisor, so the width
    // follows from the number of bars: (1 + 1) x 30 = 60.
    EXPECT_EQ(bars.BarWidthPercent, (1 + 1) * 30);

    // A divisor of 0 or a missing series leaves the chart as it was.
    PlotFlowPointBars(&chart, &bars, flow, 0, values, time, shipped);
    PlotFlowPointBars(&chart, nullptr, flow, 1, values, time, shipped);
    // One bar and a width of 60 are the state of the last accepted plot, so neither refused call
    // cleared the points first.
    EXPECT_EQ(bars.Points.size(), 1u);
    EXPECT_EQ(bars.BarWidthPercent, 60);
}

// The editor has its own chart, filled directly from the entered flow and time values. No
// calculated system is needed, so the colour can follow the entries as they stand.
TEST(ResultChartRoutines, EditorDutyCycleTurnsRedUnlessItAddsUpTo100)
{
    TResultSummary summary([](int n) { return n == 5; });
    TFlowPercentArray_Single flow{}, time{};
    for (int p = 1; p <= 10; ++p)
        flow[p] = static_cast<float>(110 - 10 * p);
    time[2] = 60;
    time[3] = 40;
    summary.PlotEditorDutyCycle(flow, time);
    EXPECT_EQ(summary.Charts.DutyChart.Series[0].Color, ChartLightBlue);
    EXPECT_EQ(summary.Charts.DutyChart.Series[0].Points.size(), 2u);
    // The times now add up to 60 + 30 = 90. The bars are still drawn, and the colour alone tells
    // that the entries do not make a full cycle.
    time[3] = 30;
    summary.PlotEditorDutyCycle(flow, time);
    EXPECT_EQ(summary.Charts.DutyChart.Series[0].Color, ChartRed);
}

TEST(ResultChartRoutines, FontsAndDesign)
{
    TWexScopedNumberFormat english(TWexNumberFormat::FromSymbols(".", ","));
    EXPECT_EQ(ChartFontSize(true, 192), 10);
    EXPECT_EQ(ChartFontSize(false, 96), 10);
    // Without the first flag the size shrinks as the resolution rises, from 10 at 96: 10 x 96 /
    // 192 = 5, and at 120 it is 8. With the flag it stays 10.
    EXPECT_EQ(ChartFontSize(false, 192), 5);
    TResultCharts charts;
    SetChartFonts(charts.Co2Chart, false, 120);
    EXPECT_EQ(charts.Co2Chart.FontPointSize, 8);
    // Resetting returns to the designed size of 10 whatever resolution was applied before.
    charts.ResetChartFonts();
    EXPECT_EQ(charts.Co2Chart.FontPointSize, 10);

    EXPECT_EQ(charts.DutyChart3.Series[0].Color, QColor(21, 180, 255));
    EXPECT_TRUE(charts.DutyChart3.Series[0].RoundedBars);
    EXPECT_EQ(charts.DutyChart3.BottomAxis.Increment, 10);
    EXPECT_EQ(charts.PaybackChart1.Series[0].LineWidth, 5);
    EXPECT_EQ(charts.PaybackChart1.Series[0].PointMarkerColor, ChartLime);
    EXPECT_EQ(charts.PaybackChart2.Series[1].Name, QStringLiteral("PaybackNull2"));
    EXPECT_TRUE(charts.SaveChart.LegendVisible);
    EXPECT_TRUE(charts.Co2Chart.LegendVisible);
    EXPECT_FALSE(charts.DutyChart3.LegendVisible);
    EXPECT_EQ(charts.Chart(QStringLiteral("PowerChart2"))->Page, QStringLiteral("Energy Usage"));
    // An unknown chart name gives a null pointer, so a name that is not fixed in the code has to
    // be checked before the result is used.
    EXPECT_EQ(charts.Chart(QStringLiteral("Nope")), nullptr);
    // The axis format rounds to one decimal with ties away from zero, so -1234567.25 ends in .3
    // and not in .2.
    EXPECT_EQ(charts.PowerChart2.LeftAxis.LabelFormat.Text(-1234567.25).toStdString(), "-1,234,567.3");
}

} // namespace
