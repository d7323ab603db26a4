// The economics of a project's systems: first-year figures read from the
// analyses, the project's own figures, and the sensitivities computed on
// copies of the systems.
#include "EngineFixtures.h"
#include "WexEnergyProjectEconomics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two systems: the reference system at 50 000 + 10 000 with a one-time flat
// motor rebate of 5000, and the same system twice over (NSY 2) at 4000 hours
// a year with a yearly flat rebate of 1000; demand charges of 10 a month with
// a rebate of 2 per kW; a one-time project incentive of 2000.
std::unique_ptr<TWexEnergyProjectAnalysis> MakeTwoSystems(uint16_t incentiveInterval = 1)
{
    auto project = MakeProject(2);
    for (int i = 1; i <= 2; ++i) {
        TWexEnergySystemAnalysis& s = *project->Items(i);
        MakeReferenceSystem(s);
        s.SetDrive_Sell_Price(50000);
        s.SetInstallation_Cost(10000);
        s.SetDemand_Charge(10);
        s.SetDemand_Rebate(2);
        s.SetAlternate_Rate(0.1f);
        s.SetUtility_MotorPowerRebatePer(1);
    }
    TWexEnergySystemAnalysis& first = *project->Items(1);
    first.SetApplication_Description("Boiler fan");
    first.SetUtility_MotorPowerRebate(5000);
    first.SetUtility_MotorPowerRebateInterval(1);
    TWexEnergySystemAnalysis& second = *project->Items(2);
    second.SetApplication_Description("Cooling pump");
    second.SetSystems(2);
    second.SetHoursSelect(1);
    second.SetHours_PerYear(4000);
    second.SetUtility_MotorPowerRebate(1000);
    second.SetUtility_MotorPowerRebateInterval(0);
    project->SetUtility_Rebate(2000);
    project->SetUtility_IncentiveRebateInterval(incentiveInterval);
    return project;
}

TEST(ProjectEconomicsTest, FiguresAreTheAnalysisFirstYear)
{
    auto project = MakeTwoSystems();
    TWexEnergySystemAnalysis& first = *project->Items(1);
    TWexEnergySystemAnalysis& second = *project->Items(2);
    const double demand1 = first.GetFlowControl_EarnedUtilityDemandChargeRebate(3);
    const double demand2 = second.GetFlowControl_EarnedUtilityDemandChargeRebate(3);
    ASSERT_GT(demand1, 0); // the fixture earns a demand rebate, or the test proves less

    const TWexEconomicFigures f1 = EconomicFigures(first);
    EXPECT_DOUBLE_EQ(f1.InstalledCost, 60000);
    EXPECT_DOUBLE_EQ(f1.OneTimeRebates, 5000 + demand1);
    EXPECT_DOUBLE_EQ(f1.YearlyRebates, 0);
    EXPECT_DOUBLE_EQ(f1.EnergyCostSaved, first.GetFlowControl_SavedOperatingCostPerYear(3));
    EXPECT_DOUBLE_EQ(f1.DemandCostSaved, first.GetFlowControl_SavedUtilityDemandChargePerYear(3));
    EXPECT_DOUBLE_EQ(f1.EnergyCostSaved + f1.DemandCostSaved, first.GetFlowControl_SavedCostPerYear(3));
    EXPECT_DOUBLE_EQ(f1.EnergySavedKwh, first.GetFlowControl_SavedOperatingPowerPerYear(3));
    EXPECT_DOUBLE_EQ(f1.Co2Avoided, first.GetFlowControl_SavedCo2WeightPerYear(3));

    // Twice over: every figure twice, the yearly rebate every year.
    const TWexEconomicFigures f2 = EconomicFigures(second);
    EXPECT_DOUBLE_EQ(f2.InstalledCost, 120000);
    EXPECT_DOUBLE_EQ(f2.OneTimeRebates, 2 * demand2);
    EXPECT_DOUBLE_EQ(f2.YearlyRebates, 2000);
    EXPECT_DOUBLE_EQ(f2.EnergyCostSaved, 2 * second.GetFlowControl_SavedOperatingCostPerYear(3));
    EXPECT_DOUBLE_EQ(f2.Co2Avoided, 2 * second.GetFlowControl_SavedCo2WeightPerYear(3));

    // The project's own totals are the two systems and the incentive.
    for (const uint16_t interval : {uint16_t{1}, uint16_t{0}}) {
        project->SetUtility_IncentiveRebateInterval(interval);
        TWexEconomicFigures sum = f1;
        sum += f2;
        sum += IncentiveFigures(*project);
        const TWexEconomicFigures p = ProjectEconomicFigures(*project);
        EXPECT_DOUBLE_EQ(p.InstalledCost, sum.InstalledCost);
        EXPECT_NEAR(p.OneTimeRebates, sum.OneTimeRebates, 1e-9);
        EXPECT_NEAR(p.YearlyRebates, sum.YearlyRebates, 1e-9);
        EXPECT_NEAR(p.EnergyCostSaved, sum.EnergyCostSaved, 1e-9);
        EXPECT_NEAR(p.DemandCostSaved, sum.DemandCostSaved, 1e-9);
        EXPECT_NEAR(p.EnergySavedKwh, sum.EnergySavedKwh, 1e-6);
        EXPECT_NEAR(p.Co2Avoided, sum.Co2Avoided, 1e-6);
        EXPECT_DOUBLE_EQ(IncentiveFigures(*project).OneTimeRebates, interval == 1 ? 2000 : 0);
        EXPECT_DOUBLE_EQ(IncentiveFigures(*project).YearlyRebates, interval == 1 ? 0 : 2000);
    }
}

TEST(ProjectEconomicsTest, ResultsPerSystemAndProject)
{
    auto project = MakeTwoSystems();
    const TWexEconomicInputs inputs{10, 0.05, 0.0, 500};
    const TWexProjectEconomics e = CalculateProjectEconomics(*project, {2, 1, 3}, inputs);
    ASSERT_EQ(e.Systems.size(), 2u); // slot 3 is not in use
    EXPECT_EQ(e.Systems[0].Slot, 2);
    EXPECT_EQ(e.Systems[0].Description, "Cooling pump");
    EXPECT_EQ(e.Systems[1].Description, "Boiler fan");

    // By hand: year 0 is the net purchase, every later year the saving,
    // the yearly rebate and the maintenance difference, at 5 % for 10 years.
    const TWexEconomicFigures f = e.Systems[0].Figures;
    const double yearly = f.EnergyCostSaved + f.DemandCostSaved + f.YearlyRebates - 500;
    double npv = f.OneTimeRebates - f.InstalledCost;
    for (int t = 1; t <= 10; ++t)
        npv += yearly / std::pow(1.05, t);
    EXPECT_NEAR(e.Systems[0].Results.NetPresentValue, npv, 1e-6);
    EXPECT_EQ(e.Systems[0].Results.CashFlows.size(), 11u);
    EXPECT_NEAR(e.Project.Results.NetPresentValue,
                NetPresentValue(EconomicCashFlows(ProjectEconomicFigures(*project), inputs), 0.05), 1e-9);
    EXPECT_EQ(e.Project.Slot, 0);
}

TEST(ProjectEconomicsTest, DutyCycleShiftsOnePoint)
{
    TWexEnergySystem s;
    s.Create();
    SetSystemStartupDefaults(s);
    const struct {
        const char* What;
        std::array<uint16_t, 10> Percent, Time, TowardFull, TowardLow;
    } cases[] = {
        {"points in flow order",
         {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
         {10, 20, 30, 40, 0, 0, 0, 0, 0, 0},
         {30, 30, 40, 0, 0, 0, 0, 0, 0, 0},
         {0, 10, 20, 30, 40, 0, 0, 0, 0, 0}},
        {"the lowest point keeps its time",
         {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
         {0, 0, 0, 0, 0, 0, 0, 0, 50, 50},
         {0, 0, 0, 0, 0, 0, 0, 50, 50, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 100}},
        // Flows out of order: the neighbour is the next flow, not the next point.
        {"flows out of order",
         {50, 100, 70, 10, 90, 80, 60, 40, 30, 20},
         {40, 0, 60, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 60, 40, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 60, 40, 0, 0}},
    };
    for (const auto& c : cases)
        for (const bool full : {true, false}) {
            for (int p = 1; p <= 10; ++p) {
                s.SetFlow_Percent(p, c.Percent[static_cast<std::size_t>(p - 1)]);
                s.SetFlow_Time(p, c.Time[static_cast<std::size_t>(p - 1)]);
            }
            ShiftDutyCycle(s, full);
            for (int p = 1; p <= 10; ++p)
                EXPECT_EQ(s.GetFlow_Time(p), (full ? c.TowardFull : c.TowardLow)[static_cast<std::size_t>(p - 1)])
                    << c.What << (full ? " toward full" : " toward low") << ", point " << p;
        }
}

TEST(ProjectEconomicsTest, SensitivitiesMoveOneFactorOnACopy)
{
    auto project = MakeTwoSystems(0);
    const TWexEconomicInputs inputs{};
    const TWexProjectEconomics base = CalculateProjectEconomics(*project, {1, 2}, inputs);
    // What the open project holds before, to see that nothing of it moves.
    TWexEnergySystem before;
    before.Create();
    before.Clone(project->Items(2));

    const TWexProjectSensitivities s = CalculateSensitivities(*project, {1, 2}, inputs);
    bool equal = false;
    EXPECT_TRUE(project->Items(2)->IsEqual(equal, &before) && equal);
    const TWexProjectEconomics after = CalculateProjectEconomics(*project, {1, 2}, inputs);
    EXPECT_EQ(after.Project.Results.NetPresentValue, base.Project.Results.NetPresentValue);
    EXPECT_EQ(after.Systems[1].Results.NetPresentValue, base.Systems[1].Results.NetPresentValue);

    ASSERT_EQ(s.Systems.size(), 2u);
    const auto outcome = [&](TWexEconomicFigures f) {
        const TWexEconomicResults r = CalculateEconomics(f, inputs);
        return TWexSensitivityOutcome{r.DiscountedPayback, r.NetPresentValue};
    };
    const auto expectOutcome = [](const TWexSensitivityOutcome& got, const TWexSensitivityOutcome& want,
                                  const char* what) {
        // The inputs are floats: a rate of 0.1f x 1.2 is rounded to a float again.
        EXPECT_NEAR(got.NetPresentValue, want.NetPresentValue, std::abs(want.NetPresentValue) * 1e-7) << what;
        ASSERT_EQ(got.Payback.has_value(), want.Payback.has_value()) << what;
        if (want.Payback) {
            EXPECT_NEAR(*got.Payback, *want.Payback, 1e-6) << what;
        }
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const TWexSystemSensitivity& sys = s.Systems[i];
        for (std::size_t f = 0; f < SensitivityFactors.size(); ++f)
            EXPECT_EQ(sys.Factors[f].Factor, SensitivityFactors[f]);
        const TWexEconomicFigures f = base.Systems[i].Figures;
        expectOutcome(sys.Base, outcome(f), "base");
        // The energy bill is rate x energy: 20 % on both tariffs is 20 % on
        // the energy saved, the demand charges unchanged.
        for (const bool high : {false, true}) {
            const double scale = high ? 1.2 : 0.8;
            TWexEconomicFigures rate = f;
            rate.EnergyCostSaved *= scale;
            expectOutcome(high ? sys.Factors[0].High : sys.Factors[0].Low, outcome(rate), "utility rate");
            // The drive's price moves, the installation does not.
            TWexEconomicFigures price = f;
            price.InstalledCost += (scale - 1) * 50000 * (i == 0 ? 1 : 2);
            expectOutcome(high ? sys.Factors[2].High : sys.Factors[2].Low, outcome(price), "drive cost");
        }
    }
    // 4000 hours: 20 % more and less is 4800 and 3200 hours, energy with them.
    {
        const TWexEconomicFigures f = base.Systems[1].Figures;
        for (const bool high : {false, true}) {
            TWexEconomicFigures hours = f;
            hours.EnergyCostSaved *= high ? 1.2 : 0.8;
            expectOutcome(high ? s.Systems[1].Factors[1].High : s.Systems[1].Factors[1].Low, outcome(hours),
                          "hours of the pump");
        }
    }
    // The reference system runs all year: no more hours to add.
    EXPECT_NEAR(s.Systems[0].Factors[1].High.NetPresentValue, s.Systems[0].Base.NetPresentValue,
                std::abs(s.Systems[0].Base.NetPresentValue) * 0.01);
    EXPECT_LT(s.Systems[0].Factors[1].Low.NetPresentValue, s.Systems[0].Base.NetPresentValue);

    // Toward full flow the damper loses less against the drive (its curve is
    // flatter than the drive's at high flow): less saved.
    EXPECT_LT(s.Systems[0].Factors[3].High.NetPresentValue, s.Systems[0].Base.NetPresentValue);
    EXPECT_GT(s.Systems[0].Factors[3].Low.NetPresentValue, s.Systems[0].Base.NetPresentValue);

    // The project moves every system at once and keeps its incentive: its
    // change is the sum of the systems' changes.
    for (std::size_t f = 0; f < SensitivityFactors.size(); ++f)
        for (const bool high : {false, true}) {
            const auto pick = [&](const TWexSystemSensitivity& x) {
                return (high ? x.Factors[f].High : x.Factors[f].Low).NetPresentValue - x.Base.NetPresentValue;
            };
            EXPECT_NEAR(pick(s.Project), pick(s.Systems[0]) + pick(s.Systems[1]), 1e-6) << f << high;
        }
    expectOutcome(s.Project.Base, {base.Project.Results.DiscountedPayback, base.Project.Results.NetPresentValue},
                  "project");
}

} // namespace
