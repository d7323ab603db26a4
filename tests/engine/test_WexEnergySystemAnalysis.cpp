// One system's energy model: per-point values, yearly totals, demand charges,
// rebates, the payback table and time, and the cache with its invalidation.
#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// A payback time of infinity means that nothing is saved per year. It is kept apart from 6, the
// answer for a purchase not recovered within five years, and from 0, the answer when there is
// nothing to pay back.
constexpr double Inf = std::numeric_limits<double>::infinity();

// gtest builds this fixture anew for each test, so inputs, curves and settings changed in one test
// do not reach the next. The tests rely on this and change project and s freely without restoring
// them.
struct AnalysisTest : ::testing::Test {
    std::unique_ptr<TWexEnergyProjectAnalysis> project = MakeProject(1);
    // Members are initialised in declaration order: project has to stay above s, which is bound to
    // an object reached through it.
    TWexEnergySystemAnalysis& s = *project->Items(1);
};

// A system whose drive takes no power (drive curve all 0) against a 100 kW
// bypass running 1000 h a year at 0.25 per kWh: it saves exactly 25 000 a year.
struct PaybackTest : AnalysisTest {
    // Picks inputs that make the results round numbers. The cost is 50 000 + 10 000 = 60 000, and
    // the yearly saving is 100 kW x 1000 h x 0.25 = 25 000, so the expected rows can be worked out
    // in the head.
    void SetUp() override
    {
        for (int p = 1; p <= 10; ++p)
            project->SetEfficiency(1, 1, p, 0);
        // Motor power is entered in hp and converted at 0.746 kW per hp, so 100 / 0.746 hp at 100
        // % efficiency is 100 kW. The value is rounded to a float, which is why the checks on
        // money allow a small tolerance.
        s.SetMtr_Hp(static_cast<float>(100 / 0.746));
        s.SetMtr_Eff(100);
        s.SetFlow_Control(4);
        s.SetFlow_IsAcrossTheLine(true);
        s.SetHoursSelect(1);
        s.SetHours_PerYear(1000);
        s.SetUtility_Rate(0.25f);
        s.SetDrive_Sell_Price(50000);
        s.SetInstallation_Cost(10000);
    }
    // Checks one row of the payback table for case c through a pointer to the getter. Column 1 is
    // the purchase before anything is saved, columns 2 to 6 are the first to fifth year, and
    // column 7 is the figure for the whole period. The vector needs all seven values, since it is
    // indexed without a bounds check.
    void ExpectRow(double (TWexEnergySystemAnalysis::*get)(int, int), int c, std::vector<double> expected)
    {
        TWexEnergySystemAnalysis& system = s;
        for (int y = 1; y <= 7; ++y) {
            const double value = (system.*get)(c, y);
            EXPECT_NEAR(value, expected[static_cast<std::size_t>(y - 1)], 0.05) << "column " << y;
        }
    }
};

} // namespace

TEST_F(AnalysisTest, EfficiencyInterpolatesBetweenTenPercentPoints)
{
    s.SetFlow_Control(1); // outlet damper curve 1.11 .. 0.56
    // Between two curve points the value is linear: 95 lies halfway between 1.11 and 1.07, so
    // 1.09, and 55 halfway between 0.94 and 0.87, so 0.905. Below 10 % the expected values are not
    // simply held at 0.56: 5 gives 0.52 and 1 gives 0.552.
    const std::pair<uint16_t, double> cases[] = {
        {100, 1.11}, {95, 1.09}, {90, 1.07}, {55, 0.905}, {10, 0.56}, {5, 0.52}, {1, 0.552}, {0, 0.56}};
    for (const auto& [flow, expected] : cases) {
        s.SetFlow_Percent(2, flow);
        EXPECT_NEAR(s.GetFlowPercent_Efficiency(3, 2), expected, 1e-12) << flow;
    }
    s.SetFlow_Percent(2, 0); // no flow, no shaft power, whatever the curve says
    EXPECT_EQ(s.GetFlowPercent_ShaftPower(3, 2), 0);
}

TEST_F(AnalysisTest, OlderModeTakesTheNextTenPercentStep)
{
    project->SetCompatibilityMode(bcmOstrand);
    s.SetFlow_Control(1);
    // In this mode a flow between two steps reads the step above it without interpolating: 95
    // takes the 100 % value 1.11 and 55 the 60 % value 0.94, where the test above has 1.09 and
    // 0.905. The results are curve values as they stand.
    const std::pair<uint16_t, double> cases[] = {{100, 1.11}, {95, 1.11}, {55, 0.94}, {50, 0.87}, {5, 0.56}, {0, 0.56}};
    for (const auto& [flow, expected] : cases) {
        s.SetFlow_Percent(2, flow);
        EXPECT_DOUBLE_EQ(s.GetFlowPercent_Efficiency(3, 2), expected) << flow;
    }
    // Cube law: 100 hp at 50 % flow on a 0.87 curve point; the drive itself uses e = 1.
    s.SetMtr_Hp(100);
    s.SetFlow_Percent(2, 50);
    EXPECT_NEAR(s.GetFlowPercent_ShaftPower(3, 2), 100 * 0.125 / 0.87, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_ShaftPower(1, 2), 12.5, 1e-9);
    s.SetMtr_Eff(95);
    // This mode converts hp at 0.7457, not at the 0.746 used in the other tests: 100 x 0.125 /
    // 0.87 is 14.37 hp, which at 95 % efficiency takes 11.28 kW. The two factors must not be
    // merged.
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(3, 2), 100 * 0.125 / 0.87 * 0.7457 / 0.95, 1e-9);
}

TEST_F(AnalysisTest, OperatingHours)
{
    struct Case { uint16_t perDay, perWeek, weeks, select, perYear; int32_t expected; };
    // 24 x 7 x 52 is only 8736, so the schedule path lifts that one case to 8760, which is 365 x
    // 24. Fifty weeks stay at the plain product 8400. With select 1 the schedule is ignored, and
    // an entered 8736 is not lifted.
    const Case cases[] = {
        {24, 7, 52, 0, 0, 8760},   // a full year of continuous running
        {24, 7, 50, 0, 0, 8400},
        {8, 5, 52, 0, 0, 2080},
        {24, 7, 52, 1, 8736, 8736}, // given directly: kept as entered
        {24, 7, 52, 1, 500, 500},
    };
    for (const auto& c : cases) {
        s.SetHours_PerDay(c.perDay);
        s.SetDays_PerWeek(c.perWeek);
        s.SetWeeks_PerYear(c.weeks);
        s.SetHoursSelect(c.select);
        s.SetHours_PerYear(c.perYear);
        EXPECT_EQ(s.GetOperatingTimePerYear(), c.expected);
    }
    // Uses what the last case left behind: 500 hours entered directly, times 3 systems, is 1500.
    s.SetSystems(3);
    EXPECT_EQ(s.GetOperatingTimePerYearTotal(), 1500);
}

TEST_F(AnalysisTest, AcrossTheLineCaseRunsTheWholeYearAtFullFlow)
{
    MakeReferenceSystem(s);
    // Case 2 does not use the entered flow profile. All its time sits on point 1 and each point
    // reads 100 % flow, while case 3 keeps the entered times and case 1 the entered flows. Point 1
    // of case 2 thus runs 8760 h, and point 5 of case 3 half of that, 4380 h.
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(s.GetFlowPercent_FlowTime(2, p), p == 1 ? 100 : 0);
        EXPECT_EQ(s.GetFlowPercent_FlowPercent(2, p), 100);
        EXPECT_EQ(s.GetFlowPercent_FlowTime(3, p), s.GetFlow_Time(p));
        EXPECT_EQ(s.GetFlowPercent_FlowPercent(1, p), s.GetFlow_Percent(p));
    }
    EXPECT_NEAR(s.GetFlowPercent_OperatingTimePerYear(2, 1), 8760, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingTimePerYear(3, 5), 4380, 1e-9);
}

TEST_F(AnalysisTest, MotorPowerRequiredWithRewinds)
{
    s.SetMtr_Hp(100);
    s.SetMtr_Eff(95);
    s.SetFlow_Control(1);
    s.SetFlow_Percent(4, 50);
    for (int p = 1; p <= 10; ++p)
        project->SetEfficiency(1, 4, p, 0.5);
    // In the default mode the curve value is already the share of motor power, with no cube law
    // applied: 100 hp x 0.5 = 50 hp. Electrical power follows as 50 x 0.746 / 0.95 = 39.26 kW.
    EXPECT_NEAR(s.GetFlowPercent_ShaftPower(3, 4), 50, 1e-12);
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(3, 4), 39.263157894736842, 1e-9);
    s.SetMotor_EfficiencyLostPerRewind(1);
    s.SetMotor_NumberOfTimesRewound(2); // 95 % becomes 93 %
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(3, 4), 50 * 0.746 / 0.93, 1e-9);
    // The rewinds go back to 0 first, so that the efficiency after rewind losses is exactly 0 in
    // the next check and not below it.
    s.SetMotor_NumberOfTimesRewound(0);
    s.SetMtr_Eff(0); // no efficiency: the point stays 0 instead of dividing by zero
    EXPECT_EQ(s.GetFlowPercent_OperatingPowerRequired(3, 4), 0);
}

// Hand-computed reference (100 hp, 95 %, 8760 h, half at 60 % and half at 50 % flow,
// drive curve 0.2241 / 0.13022, outlet damper 0.94 / 0.87, 0.10 per kWh, coal 0.733).
TEST_F(AnalysisTest, ReferenceSystemYearlyFigures)
{
    MakeReferenceSystem(s);
    // Kept as a float on purpose. 0.1f differs from 0.1 by about 1.5e-9, which on 622 540 kWh is
    // nearly 0.001 and far outside the tolerance of 1e-6 below.
    const double rate = 0.1f;
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(1, 5), 17.597747368421054, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(1, 6), 10.225696842105263, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(3, 5), 73.81473684210526, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequired(3, 6), 68.3178947368421, 1e-9);
    // Both used points run 4380 h, so the drive takes (17.598 + 10.226) x 4380 = 121 867 kWh.
    // Across the line it is 100 x 0.746 / 0.95 = 78.526 kW for 8760 h, and the damper takes
    // (73.815 + 68.318) x 4380 = 622 541 kWh. The saving for case 3 is the damper's figure less
    // the drive's.
    EXPECT_NEAR(s.GetFlowControl_OperatingPowerPerYear(1), 121866.6856421053, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_OperatingPowerPerYear(2), 687890.5263157894, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_OperatingPowerPerYear(3), 622540.9263157895, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_OperatingCostPerYear(3), 622540.9263157895 * rate, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_SavedOperatingPowerPerYear(3), 500674.2406736842, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_SavedOperatingCostPerYear(3), 500674.2406736842 * rate, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_SavedCo2WeightPerYear(3), 366994.2184138105, 1e-6);
    EXPECT_NEAR(s.GetFlowControl_Co2WeightPerYear(1), 121866.6856421053 * 0.733, 1e-6);
    EXPECT_NEAR(s.GetFlowPercent_SavedOperatingPowerPerYear(3, 5), (73.81473684210526 - 17.597747368421054) * 4380, 1e-6);
    // The smaller of the two reductions at the used points: 73.815 - 17.598 = 56.217 at point 5
    // against 68.318 - 10.226 = 58.092 at point 6.
    EXPECT_NEAR(s.GetFlowControl_SavedPowerRequiredMinimum(3), 56.2169894737, 1e-9);
    EXPECT_DOUBLE_EQ(s.GetCo2WeightPerPower(), 0.733);

    s.SetSystems(4); // the Total twins count identical systems
    EXPECT_NEAR(s.GetFlowControl_SavedOperatingPowerPerYearTotal(3), 4 * 500674.2406736842, 1e-5);
    EXPECT_NEAR(s.GetFlowPercent_OperatingPowerRequiredTotal(1, 5), 4 * 17.597747368421054, 1e-9);
    TFlowPercentArray_Single chart{};
    s.FlowPercent_OperatingPowerRequiredTotal_AsArray(1, chart);
    EXPECT_FLOAT_EQ(chart[5], static_cast<float>(4 * 17.597747368421054));
    EXPECT_FLOAT_EQ(chart[1], static_cast<float>(4 * 103.27 * 0.746 / 0.95)); // a point's power, used or not
    // Plants a value that the call with case 8 would overwrite if it wrote anything, even zeros.
    chart[1] = 7;
    s.FlowPercent_OperatingPowerRequiredTotal_AsArray(8, chart); // out of range: untouched
    EXPECT_EQ(chart[1], 7);
}

TEST_F(AnalysisTest, CaseOneKeepsZeroSavingsAndInfinitePayback)
{
    MakeReferenceSystem(s);
    // Gives the system a price, so that the zero expenses below show that case 1, the drive
    // itself, is never charged for the purchase, not merely that there was no cost.
    s.SetDrive_Sell_Price(1000);
    EXPECT_EQ(s.GetFlowControl_SavedCostPerYear(1), 0);
    EXPECT_EQ(s.GetFlowControl_SavedPowerRequiredMinimum(1), 0);
    EXPECT_EQ(s.GetFlowPercent_SavedOperatingPowerPerYear(1, 5), 0);
    for (int y = 1; y <= 7; ++y) {
        EXPECT_EQ(s.GetPaybackPerYear_CumulativePayback(1, y), 0);
        EXPECT_EQ(s.GetPaybackPerYear_Expenses(1, y), 0);
    }
    EXPECT_EQ(s.GetFlowControl_PaybackTime(1), Inf);
    // Indexes outside their ranges read 0.
    EXPECT_EQ(s.GetFlowControl_OperatingPowerPerYear(0), 0);
    // The limits tested are the values just outside: 0 and 8 for the case, 11 for a table of ten
    // points, and 8 for a table of seven payback columns.
    EXPECT_EQ(s.GetFlowControl_OperatingPowerPerYear(8), 0);
    EXPECT_EQ(s.GetFlowPercent_ShaftPower(3, 11), 0);
    EXPECT_EQ(s.GetPaybackPerYear_Savings(3, 8), 0);
}

TEST_F(AnalysisTest, PeakRateBilling)
{
    MakeReferenceSystem(s);
    s.SetAlternate_Rate(0.3f);
    s.SetPeak_Select(5, true);
    // A flagged point is billed at the alternate rate, 0.3 x 17.598 = 5.28 per hour, while point 6
    // without the flag stays at the utility rate.
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(1, 5), 0.3f * 17.597747368421054, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(1, 6), 0.1f * 10.225696842105263, 1e-9);
    // Across the line, the flag of the first 100 % point bills every point.
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(2, 1), 0.1f * 78.52631578947368, 1e-9);
    // The flag on point 5 left case 2 at the utility rate. Flagging point 1 moves its cost to 0.3
    // x 78.526 = 23.56 per hour, also read at point 3, and leaves point 6 of the drive alone,
    // since flags act there point by point.
    s.SetPeak_Select(1, true);
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(2, 1), 0.3f * 78.52631578947368, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(2, 3), 0.3f * 78.52631578947368, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerHour(1, 6), 0.1f * 10.225696842105263, 1e-9);
    EXPECT_NEAR(s.GetFlowPercent_OperatingCostPerYear(1, 5), 0.3f * 17.597747368421054 * 4380, 1e-6);
}

TEST_F(AnalysisTest, DemandChargeFromTheSmallestReliableReduction)
{
    // Present method and drive curves chosen so the reductions at the used points
    // are 12.5, 7.2 and 30 kW, with a smaller 2 kW one at a point used 0.5 % of the time.
    s.SetMtr_Hp(static_cast<float>(100 / 0.746));
    // With 100 / 0.746 hp at 100 % efficiency a curve value of 1 is 100 kW, so a gap of 0.072
    // between the two curves is a reduction of 7.2 kW.
    s.SetMtr_Eff(100);
    s.SetFlow_Control(1);
    const double reduction[10] = {0, 12.5, 7.2, 30, 2, 0, 0, 0, 0, 0};
    const uint16_t time[10] = {0, 40, 30, 29, 0, 1, 0, 0, 0, 0};
    for (int p = 1; p <= 10; ++p) {
        project->SetEfficiency(1, 1, p, 0.1);
        project->SetEfficiency(1, 4, p, 0.1 + reduction[p - 1] / 100);
        s.SetFlow_Time(p, time[p - 1]);
    }
    s.SetFlow_Time(5, 0); // the 2 kW point: unused
    // The least of 12.5, 7.2 and 30 is taken. Neither the unused 2 kW point nor point 6, used 1 %
    // of the time with no reduction, pulls it lower.
    EXPECT_NEAR(s.GetFlowControl_SavedPowerRequiredMinimum(3), 7.2, 1e-4);
    s.SetDemand_Charge(10);
    s.SetDemand_Rebate(3);
    // The charge is monthly and the rebate is paid once: 7.2 kW x 10 x 12 months = 864 a year, but
    // 7.2 x 3 = 21.6 in all.
    EXPECT_NEAR(s.GetFlowControl_SavedUtilityDemandChargePerYear(3), 864, 0.01);
    EXPECT_NEAR(s.GetFlowControl_EarnedUtilityDemandChargeRebate(3), 21.6, 0.001);
    s.SetKw_Kva(1); // billed in kVA at power factor 0.98
    // Converting to kVA divides by the power factor: 864 / 0.98 = 881.63.
    EXPECT_NEAR(s.GetFlowControl_SavedUtilityDemandChargePerYear(3), 881.63, 0.01);
    EXPECT_NEAR(s.GetFlowControl_SavedCostPerYear(3),
                s.GetFlowControl_SavedOperatingCostPerYear(3) + s.GetFlowControl_SavedUtilityDemandChargePerYear(3),
                1e-9);
}

TEST_F(AnalysisTest, NoReductionMeansNoDemandSaving)
{
    s.SetMtr_Hp(100);
    s.SetMtr_Eff(90);
    s.SetDemand_Charge(10);
    s.SetFlow_Control(1);
    for (int p = 1; p <= 10; ++p)
        project->SetEfficiency(1, 4, p, DriveCurve[p - 1]); // the present method never uses more than the drive
    EXPECT_EQ(s.GetFlowControl_SavedPowerRequiredMinimum(3), 0);
    EXPECT_EQ(s.GetFlowControl_SavedUtilityDemandChargePerYear(3), 0);
}

TEST(Analysis, KvaWithoutPowerFactorGivesNaN)
{
    // This system belongs to no project, so the test has to fill in the settings itself and hand
    // them over through Initialize before reading any result.
    TWexEnergySystemAnalysis s;
    ASSERT_TRUE(s.Create());
    SetSystemStartupDefaults(s);
    TWexEnergySystemAnalysisSettings settings;
    TWexEnergySystemAnalysis::Clear(settings);
    settings.CompatibilityMode = bcmTorveld;
    for (int p = 1; p <= 10; ++p) {
        // The first index of the settings' table is the case, 1 for the drive and 3 for the
        // present method. It is not the curve number that SetEfficiency takes, where the outlet
        // damper curve read by case 3 is number 4.
        settings.Efficiency[1][p] = 0.2;
        settings.Efficiency[3][p] = 0.9;
    }
    ASSERT_TRUE(s.Initialize(settings));
    s.SetMtr_Hp(100);
    s.SetMtr_Eff(95);
    s.SetKw_Kva(1);
    s.SetDemand_Charge(10);
    // Shows first that there is a reduction to bill, so the NaN that follows comes from the kVA
    // conversion and not from a missing saving.
    EXPECT_GT(s.GetFlowControl_SavedPowerRequiredMinimum(3), 0);
    EXPECT_TRUE(std::isnan(s.GetFlowControl_SavedUtilityDemandChargePerYear(3)));
    EXPECT_EQ(s.GetFlowControl_PaybackTime(3), Inf); // a NaN saving is not a positive one
}

TEST_F(PaybackTest, CumulativeTableAndPaybackTime)
{
    EXPECT_NEAR(s.GetFlowControl_SavedCostPerYear(3), 25000, 0.01);
    // Each year adds 25 000 to the opening -60 000, so the balance after five years is 65 000, and
    // column 7 repeats it.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_CumulativePayback, 3,
              {-60000, -35000, -10000, 15000, 40000, 65000, 65000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_Payback, 3,
              {-60000, -35000, -10000, 15000, 40000, 65000, 65000});
    // The purchase stands in column 1 and again in column 2, the first year, but column 7 counts
    // it once. Adding up the columns would therefore double it.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_Expenses, 3, {60000, 60000, 0, 0, 0, 0, 60000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_EquipmentCost, 3, {50000, 50000, 0, 0, 0, 0, 50000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_InstallationCost, 3, {10000, 10000, 0, 0, 0, 0, 10000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_SavedCost, 3, {0, 25000, 25000, 25000, 25000, 25000, 125000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_SavedOperatingCost, 3,
              {0, 25000, 25000, 25000, 25000, 25000, 125000});
    // The balance is -10 000 after two years and the third brings 25 000, so 10 000 / 25 000 = 0.4
    // of that year is still needed.
    EXPECT_NEAR(s.GetFlowControl_PaybackTime(3), 2.4, 1e-6);

    s.SetSystems(2); // Totals double; the payback time does not change
    EXPECT_NEAR(s.GetPaybackPerYear_CumulativePaybackTotal(3, 1), -120000, 0.1);
    EXPECT_NEAR(s.GetFlowControl_PaybackTime(3), 2.4, 1e-6);
    TPaybackYearArray_Single chart{};
    s.PaybackPerYear_PaybackTotal_AsArray(3, chart);
    EXPECT_NEAR(chart[4], 30000, 0.1);
}

TEST_F(PaybackTest, YearlyDisplayShowsEachYearsNet)
{
    project->SetL3s(false);
    // With this setting off, the payback row shows each year alone. The first year still carries
    // the purchase, 25 000 - 60 000 = -35 000, and column 7 remains the net of the whole period,
    // 125 000 - 60 000. The cumulative row does not depend on the setting.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_Payback, 3,
              {-60000, -35000, 25000, 25000, 25000, 25000, 65000});
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_CumulativePayback, 3,
              {-60000, -35000, -10000, 15000, 40000, 65000, 65000});
}

TEST_F(PaybackTest, PaybackTimeLimits)
{
    // The cost is now 210 000, which at 25 000 a year would take 8.4 years. Anything beyond the
    // five years of the table is reported as 6.
    s.SetDrive_Sell_Price(200000); // never paid back within five years
    EXPECT_EQ(s.GetFlowControl_PaybackTime(3), 6);
    s.SetDrive_Sell_Price(0);
    s.SetInstallation_Cost(0); // nothing to pay back
    EXPECT_EQ(s.GetFlowControl_PaybackTime(3), 0);
    // The cost is still 0 from the step before, so this also fixes the order of the tests inside:
    // no saving gives infinity even when there is nothing to pay back.
    s.SetUtility_Rate(0); // nothing saved
    EXPECT_EQ(s.GetFlowControl_PaybackTime(3), Inf);
    // The expected 2 is where a straight line from -10 000 at the start to 15 000 after five years
    // crosses zero: 5 x 10 000 / 25 000. The fixture's -60 000 and 65 000 give 2.4 in the same
    // way. A balance still at -1 after five years gives 6, and a first argument of 0 gives
    // infinity.
    EXPECT_EQ(PaybackTime(1, -10000, 15000), 2);
    EXPECT_EQ(PaybackTime(1, -10000, -1), 6);
    EXPECT_EQ(PaybackTime(1, 0, 5), 0);
    EXPECT_EQ(PaybackTime(0, -10000, 15000), Inf);
}

TEST_F(PaybackTest, OneTimeAndYearlyMotorRebates)
{
    s.SetDemand_Rebate(2); // 100 kW off the peak: 200 once
    s.SetUtility_MotorPowerRebate(5000);
    s.SetUtility_MotorPowerRebatePer(1); // flat amount
    s.SetUtility_MotorPowerRebateInterval(1);
    // The one-time motor rebate shows in columns 1 and 2, like the purchase, while the demand
    // rebate of 200 appears from the first year on. Column 7 has each of them once.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_UtilityRebate, 3, {5000, 5200, 0, 0, 0, 0, 5200});
    // Column 7 of the savings counts the one-time rebate from columns 1 and 2.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_Savings, 3,
              {5000, 30200, 25000, 25000, 25000, 25000, 135200});
    // Here the rebate counts once: -60 000 + 5000 = -55 000 at the start, then -60 000 + 25 000 +
    // 5200 = -29 800 after the first year.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_CumulativePayback, 3,
              {-55000, -29800, -4800, 20200, 45200, 70200, 70200});

    s.SetUtility_MotorPowerRebate(1000);
    s.SetUtility_MotorPowerRebateInterval(0); // every year
    // A yearly rebate has nothing in column 1. The first year is 1000 + 200, and the total is 5 x
    // 1000 + 200 = 5200.
    ExpectRow(&TWexEnergySystemAnalysis::GetPaybackPerYear_UtilityRebate, 3, {0, 1200, 1000, 1000, 1000, 1000, 5200});

    s.SetUtility_MotorPowerRebate(20);
    s.SetUtility_MotorPowerRebatePer(0); // per unit of motor power
    s.SetMtr_Hp(200);
    // Per unit of power, the rebate follows the unit selected in the project: 20 x 200 hp = 4000,
    // or 20 x 149.2 kW = 2984 once kW is chosen.
    EXPECT_NEAR(s.GetUtilityMotorPowerRebate(), 4000, 1e-9);
    project->SetPower_Kw_Selected(true);
    EXPECT_NEAR(s.GetUtilityMotorPowerRebate(), 20 * 149.2, 1e-3);
}

TEST_F(AnalysisTest, CacheSurvivesIrrelevantChangesAndEmptiesOnRelevantOnes)
{
    EventRecorder rec;
    s.SetOnReset(rec.ResetHandler());
    MakeReferenceSystem(s);
    // Building the reference system goes through the same setters and may fire the event, so
    // counting starts after it.
    rec.resets = 0;

    struct Change { const char* name; std::function<void()> apply; bool resets; };
    // The changes pile up on one system in this order. HoursSelect is already 1 when the hours per
    // day, days and weeks change, so they are no longer used for the operating time, yet each
    // still empties the cache: a reset depends on which field changes, not on whether the result
    // would.
    const Change changes[] = {
        {"Catalog_Number", [&] { s.SetCatalog_Number("TQ5-X"); }, false},
        {"Application_Description", [&] { s.SetApplication_Description("Fan 9"); }, false},
        {"Flow_PercentLabel", [&] { s.SetFlow_PercentLabel(2, "Low"); }, false},
        {"Fla", [&] { s.SetFla(99); }, false},
        {"Motor_Rpm", [&] { s.SetMotor_Rpm(1780); }, false},
        {"Head", [&] { s.SetHead(5); }, false},
        {"Flow_Time[3]", [&] { s.SetFlow_Time(3, 7); }, true},
        {"Flow_Percent", [&] { s.SetFlow_Percent(4, 65); }, true},
        {"Peak_Select", [&] { s.SetPeak_Select(4, true); }, true},
        {"Mtr_Hp", [&] { s.SetMtr_Hp(150); }, true},
        {"Mtr_Kw", [&] { s.SetMtr_Kw(75); }, true},
        {"Mtr_Eff", [&] { s.SetMtr_Eff(93); }, true},
        {"Systems", [&] { s.SetSystems(2); }, true},
        {"Utility_Rate", [&] { s.SetUtility_Rate(0.2f); }, true},
        {"Alternate_Rate", [&] { s.SetAlternate_Rate(0.2f); }, true},
        {"Demand_Charge", [&] { s.SetDemand_Charge(3); }, true},
        {"Demand_Rebate", [&] { s.SetDemand_Rebate(3); }, true},
        {"Kw_Kva", [&] { s.SetKw_Kva(1); }, true},
        {"Drive_Sell_Price", [&] { s.SetDrive_Sell_Price(9); }, true},
        {"Installation_Cost", [&] { s.SetInstallation_Cost(9); }, true},
        {"Drive_MotorEfficiency", [&] { s.SetDrive_MotorEfficiency(96); }, true},
        {"Motor_Price", [&] { s.SetMotor_Price(9); }, true},
        {"Bypass_Required", [&] { s.SetBypass_Required(1); }, true},
        {"DriveSeries", [&] { s.SetDriveSeries(1); }, true},
        {"HoursSelect", [&] { s.SetHoursSelect(1); }, true},
        {"Hours_PerYear", [&] { s.SetHours_PerYear(4000); }, true},
        {"Hours_PerDay", [&] { s.SetHours_PerDay(12); }, true},
        {"Days_PerWeek", [&] { s.SetDays_PerWeek(5); }, true},
        {"Weeks_PerYear", [&] { s.SetWeeks_PerYear(50); }, true},
        {"Motor_NumberOfTimesRewound", [&] { s.SetMotor_NumberOfTimesRewound(1); }, true},
        {"Motor_EfficiencyLostPerRewind", [&] { s.SetMotor_EfficiencyLostPerRewind(1); }, true},
        {"Utility_MotorPowerRebate", [&] { s.SetUtility_MotorPowerRebate(9); }, true},
        {"Utility_MotorPowerRebateInterval", [&] { s.SetUtility_MotorPowerRebateInterval(0); }, true},
        {"Utility_MotorPowerRebatePer", [&] { s.SetUtility_MotorPowerRebatePer(0); }, true},
        {"Flow_IsAcrossTheLine", [&] { s.SetFlow_IsAcrossTheLine(true); }, true},
    };
    for (const auto& change : changes) {
        // Values are calculated when first read and then kept. Without this read in each round,
        // the cache would still be empty from the previous change and the check below would prove
        // nothing.
        const double before = s.GetFlowControl_PaybackTime(3); // fills every family it needs
        (void)before;
        ASSERT_TRUE(s.IsCalculated(savPaybackPerYear_CumulativePayback));
        const int resetsBefore = rec.resets;
        change.apply();
        // The cumulative payback is at the end of the calculation and the flow percent at its
        // start, so a reset has to clear both, and an unrelated change has to leave both.
        EXPECT_EQ(!s.IsCalculated(savPaybackPerYear_CumulativePayback), change.resets) << change.name;
        EXPECT_EQ(!s.IsCalculated(savFlowPercent_FlowPercent), change.resets) << change.name;
        EXPECT_EQ(rec.resets - resetsBefore, change.resets ? 1 : 0) << change.name;
    }
}

TEST_F(AnalysisTest, ResultsFollowAChangedInput)
{
    MakeReferenceSystem(s);
    // This read puts the value in the cache, so the next check fails if the setter does not clear
    // it. Power is proportional to motor size, hence exactly twice the energy at 200 hp.
    const double before = s.GetFlowControl_OperatingPowerPerYear(3);
    s.SetMtr_Hp(200); // the cached value must not be served again
    EXPECT_NEAR(s.GetFlowControl_OperatingPowerPerYear(3), 2 * before, 1e-6);
    s.SetMtr_Kw(74.6f); // kW straight on the slot: back to 100 hp
    EXPECT_NEAR(s.GetFlowControl_OperatingPowerPerYear(3), before, 1e-3);
}

TEST_F(AnalysisTest, InitializeKeepsTheCacheUnlessSettingsDiffer)
{
    EventRecorder rec;
    s.SetOnReset(rec.ResetHandler());
    MakeReferenceSystem(s);
    rec.resets = 0;
    // Read only to fill the cache, since the checks below ask whether that value is still held.
    s.GetFlowControl_SavedCo2WeightPerYear(3);
    TWexEnergySystemAnalysisSettings same = s.Settings();
    ASSERT_TRUE(s.Initialize(same));
    EXPECT_TRUE(s.IsCalculated(savFlowControl_SavedCo2WeightPerYear));

    TWexEnergySystemAnalysisSettings other = same;
    other.Efficiency[2][4] = 0.3; // across the line: not compared, the slot uses 1.0 there
    ASSERT_TRUE(s.Initialize(other));
    EXPECT_TRUE(s.IsCalculated(savFlowControl_SavedCo2WeightPerYear));
    // The slot stores 1.0 for case 2 whatever it is handed, so the 0.3 neither shows up here nor
    // counts as a difference.
    EXPECT_EQ(s.Settings().Efficiency[2][4], 1.0);

    // This factor is the one in use, so the kept CO2 weight would be wrong by 0.9 against 0.733
    // and has to go.
    other.Cfp_Lbs1 = 0.9;
    ASSERT_TRUE(s.Initialize(other));
    EXPECT_FALSE(s.IsCalculated(savFlowControl_SavedCo2WeightPerYear));
    EXPECT_NEAR(s.GetCo2WeightPerPower(), 0.9, 1e-12);
    // Unlike a setter, which fires the event once when it empties the cache, Initialize empties it
    // silently.
    EXPECT_EQ(rec.resets, 0); // neither Initialize fires OnReset
}

TEST(Analysis, CarbonFactorSelection)
{
    auto project = MakeProject(1);
    project->SetCfp_Lbs(0.5);
    project->SetCfp_Lbs1(0.733);
    project->SetCfp_Lbs2(0.399);
    project->SetCfp_Lbs3(0.561);
    // The selection is not the number in the field's name: 0, 1 and 2 pick Cfp_Lbs1, Cfp_Lbs2 and
    // Cfp_Lbs3, and 3 picks Cfp_Lbs. An unknown selection such as 7 falls back to the factor of
    // selection 0.
    const std::pair<int, double> cases[] = {{0, 0.733}, {1, 0.399}, {2, 0.561}, {3, 0.5}, {7, 0.733}};
    for (const auto& [selection, factor] : cases) {
        project->SetCarbon_Foot_Print_Selection(selection);
        EXPECT_DOUBLE_EQ(project->Items(1)->GetCo2WeightPerPower(), factor) << selection;
    }
}

// A spare case with no curve (all 0) takes no shaft power; given a curve it
// reads it, and back without one it takes none again.
TEST_F(AnalysisTest, ASpareCaseReadsTheCurveItIsGiven)
{
    MakeReferenceSystem(s); // 100 hp, half the time at 60 % and half at 50 %
    TWexEnergySystemAnalysisSettings settings = s.Settings();
    // A lambda and not a stored value, because the result has to be read again after each
    // Initialize.
    const auto shaftAt50 = [&] { return s.GetFlowPercent_ShaftPower(5, 6); };
    // Makes sure that case 5 follows the entered flow profile, with 50 % at point 6. A zero flow
    // would give zero shaft power whatever the curve, and the next check would mean nothing.
    ASSERT_EQ(s.GetFlowPercent_FlowPercent(5, 6), 50);
    EXPECT_EQ(shaftAt50(), 0);
    for (int p = 1; p <= 10; ++p)
        settings.Efficiency[5][p] = 0.25;
    ASSERT_TRUE(s.Initialize(settings));
    // 100 hp x 0.25 = 25. The 0 read before was already cached, so Initialize must have noticed
    // the changed curve and dropped it.
    EXPECT_DOUBLE_EQ(shaftAt50(), 25);
    for (int p = 1; p <= 10; ++p)
        settings.Efficiency[5][p] = 0;
    ASSERT_TRUE(s.Initialize(settings));
    // The way back matters too: neither the cached 25 nor the earlier curve may outlast the return
    // to zeros.
    EXPECT_EQ(shaftAt50(), 0);
}
