// Speed of the energy model on a full 250-system project:
//  (a) cold: every value family of every case of every system, plus every project total;
//  (b) the same read again from the caches;
//  (c) one input change in one system, then the project totals;
//  (d) the life-cycle economics of every system and of the project, and
//      with them the sensitivities (each system copied and recalculated
//      with each factor moved), against the cold recalculation of (a).
#include "WexEnergy.h"
#include "WexEnergyProjectEconomics.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The four curves hold one factor per flow point. Points count from 1 and arrays from 0, so
// MakePlant reads point p at index p - 1, and a curve needs ten entries to match its loop.
constexpr double DriveCurve[10] = {1.0327, 0.7552, 0.5275, 0.3545, 0.2241, 0.13022, 0.0673, 0.02876, 0.0089, 0.0011};
constexpr double DamperCurve[10] = {1.11, 1.07, 1.04, 0.99, 0.94, 0.87, 0.80, 0.72, 0.64, 0.56};
constexpr double VaneCurve[10] = {1.09, 0.93, 0.82, 0.75, 0.69, 0.65, 0.63, 0.60, 0.51, 0.42};
constexpr double ValveCurve[10] = {1.00, 0.94, 0.89, 0.83, 0.79, 0.74, 0.71, 0.69, 0.68, 0.64};

// A plant of 250 different systems: fans and pumps, all flow-control methods,
// motor sizes from 200 to 10 000 hp, several duty cycles and tariffs.
std::unique_ptr<TWexEnergyProjectAnalysis> MakePlant()
{
    // The caller owns the plant, so each benchmark works on one of its own and changes made by one
    // never reach the next.
    auto project = std::make_unique<TWexEnergyProjectAnalysis>();
    project->Create();
    // Every slot gets the startup defaults first; the loop further down then overwrites only the
    // inputs it names, so the rest stay at their defaults.
    for (int i = 1; i <= SystemSlotCount; ++i)
        SetSystemStartupDefaults(*project->Items(i));
    SetProjectStartupValues(*project);
    // EmptyCaches relies on this starting value: its first call writes 0.734, which differs from
    // 0.733 and so is a real change.
    project->SetCfp_Lbs1(0.733);
    // Fills the efficiency table for three applications at ten points each. Second index 2 is not
    // written here and keeps what the setup above left in it.
    for (int app = 1; app <= 3; ++app)
        for (int p = 1; p <= 10; ++p) {
            project->SetEfficiency(app, 1, p, DriveCurve[p - 1]);
            // Only application 2 takes the valve curve here; applications 1 and 3 both take the
            // vane curve.
            project->SetEfficiency(app, 3, p, app == 2 ? ValveCurve[p - 1] : VaneCurve[p - 1]);
            project->SetEfficiency(app, 4, p, DamperCurve[p - 1]);
            // Indexes 5 and 6 are flat: the same factor at all ten points.
            project->SetEfficiency(app, 5, p, 1.0);
            project->SetEfficiency(app, 6, p, 0.9);
        }
    project->SetUtility_Rebate(5000);
    project->SetSystemCount(SystemSlotCount);
    for (int i = 1; i <= SystemSlotCount; ++i) {
        TWexEnergySystemAnalysis& s = *project->Items(i);
        s.SetApplication_Type(i % 2);
        // Odd systems get 0 when i divides by 3, else 2; even systems run through 0 to 4. So
        // system 3 gets 0, system 5 gets 2, system 6 gets 1 and system 8 gets 3.
        s.SetFlow_Control(i % 2 == 1 ? (i % 3 == 0 ? 0 : 2) : i % 5);
        // Reads back the flow control just stored, so it must come after that line. Only even
        // systems can hold 4, which makes this true for systems 4, 14, 24 and so on.
        s.SetFlow_IsAcrossTheLine(s.GetFlow_Control() == 4);
        // With 250 systems i * 37 peaks at 9250, so the remainder never wraps and every system has
        // its own size, from 237 hp to 9450 hp.
        s.SetMtr_Hp(static_cast<float>(200 + (i * 37) % 9800));
        s.SetMtr_Eff(94.5f + static_cast<float>(i % 10) / 10);
        // Ranges from 16 to 24 hours, so the sum never exceeds a day; system 8 gets 24 and system
        // 9 is back at 16.
        s.SetHours_PerDay(static_cast<uint16_t>(16 + i % 9));
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(static_cast<uint16_t>(48 + i % 5));
        // Gives rates from 0.06 to 0.12, all below the alternate rate of 0.15 set next.
        s.SetUtility_Rate(0.06f + static_cast<float>(i % 7) / 100);
        s.SetAlternate_Rate(0.15f);
        // Marks one of the points 1 to 10: system 9 marks point 10, system 10 marks point 1.
        s.SetPeak_Select(1 + i % 10, true);
        s.SetDemand_Charge(8.5f);
        s.SetDemand_Rebate(2);
        s.SetKw_Kva(i % 4 == 0 ? 1 : 0);
        s.SetDrive_Sell_Price(static_cast<float>(150000 + i * 1000));
        s.SetInstallation_Cost(25000);
        s.SetUtility_MotorPowerRebate(10);
        s.SetUtility_MotorPowerRebatePer(i % 2);
        s.SetUtility_MotorPowerRebateInterval(static_cast<uint16_t>(i % 3 == 0 ? 0 : 1));
        // One to three units per entry: system 1 has two, system 2 has three, system 3 has one.
        s.SetSystems(static_cast<uint16_t>(1 + i % 3));
    }
    // Comes after all the inputs are stored, so the plant is handed over with nothing left to set.
    project->InitializeAll();
    return project;
}

// One request per family computes that family for every case.
double EveryFamily(TWexEnergySystemAnalysis& s)
{
    // The values that take no case or point. Everything is added into one returned sum so that the
    // caller can keep the reads from being optimized away.
    double sum = s.GetOperatingTimePerYear() + s.GetCo2WeightPerPower() + s.GetEquipmentCost() +
                 s.GetInstallationCost() + s.GetUtilityMotorPowerRebate();
    // Case 1, point 1 stands for its whole family; the saved power is asked for case 3 instead.
    sum += s.GetFlowPercent_FlowPercent(1, 1) + s.GetFlowPercent_FlowTime(1, 1) +
           s.GetFlowPercent_OperatingTimePerYear(1, 1) + s.GetFlowPercent_ShaftPower(1, 1) +
           s.GetFlowPercent_OperatingPowerRequired(1, 1) + s.GetFlowPercent_OperatingCostPerHour(1, 1) +
           s.GetFlowPercent_OperatingCostPerYear(1, 1) + s.GetFlowPercent_OperatingPowerPerYear(1, 1) +
           s.GetFlowPercent_Co2WeightPerYear(1, 1) + s.GetFlowPercent_SavedOperatingPowerPerYear(3, 1);
    sum += s.GetFlowControl_OperatingCostPerYear(3) + s.GetFlowControl_OperatingPowerPerYear(3) +
           s.GetFlowControl_Co2WeightPerYear(3) + s.GetFlowControl_SavedOperatingCostPerYear(3) +
           s.GetFlowControl_SavedOperatingPowerPerYear(3) + s.GetFlowControl_SavedCo2WeightPerYear(3) +
           s.GetFlowControl_SavedPowerRequiredMinimum(3) + s.GetFlowControl_SavedUtilityDemandChargePerYear(3) +
           s.GetFlowControl_EarnedUtilityDemandChargeRebate(3) + s.GetFlowControl_SavedCostPerYear(3) +
           s.GetFlowControl_PaybackTime(3);
    // Column 7 is the last one that EveryValue reads.
    sum += s.GetPaybackPerYear_CumulativePayback(3, 7) + s.GetPaybackPerYear_EquipmentCost(3, 7) +
           s.GetPaybackPerYear_Expenses(3, 7) + s.GetPaybackPerYear_InstallationCost(3, 7) +
           s.GetPaybackPerYear_Payback(3, 7) + s.GetPaybackPerYear_SavedCost(3, 7) +
           s.GetPaybackPerYear_SavedOperatingCost(3, 7) + s.GetPaybackPerYear_SavedUtilityDemandCharge(3, 7) +
           s.GetPaybackPerYear_Savings(3, 7) + s.GetPaybackPerYear_UtilityRebate(3, 7);
    return sum;
}

// Every value of every case, point and column, as the result screens read them.
double EveryValue(TWexEnergySystemAnalysis& s)
{
    double sum = 0;
    // Each case gives 11 values at 10 points, 10 single values and 10 values in 7 columns: 190
    // reads, so 1330 for a system and 332,500 for 250 systems.
    for (int c = 1; c <= 7; ++c) {
        for (int p = 1; p <= 10; ++p)
            sum += s.GetFlowPercent_FlowPercent(c, p) + s.GetFlowPercent_FlowTime(c, p) +
                   s.GetFlowPercent_OperatingTimePerYear(c, p) + s.GetFlowPercent_Efficiency(c, p) +
                   s.GetFlowPercent_ShaftPower(c, p) + s.GetFlowPercent_OperatingPowerRequiredTotal(c, p) +
                   s.GetFlowPercent_OperatingCostPerHour(c, p) + s.GetFlowPercent_OperatingCostPerYear(c, p) +
                   s.GetFlowPercent_OperatingPowerPerYearTotal(c, p) + s.GetFlowPercent_Co2WeightPerYearTotal(c, p) +
                   s.GetFlowPercent_SavedOperatingPowerPerYearTotal(c, p);
        sum += s.GetFlowControl_OperatingCostPerYear(c) + s.GetFlowControl_OperatingPowerPerYearTotal(c) +
               s.GetFlowControl_Co2WeightPerYearTotal(c) + s.GetFlowControl_SavedOperatingCostPerYearTotal(c) +
               s.GetFlowControl_SavedOperatingPowerPerYearTotal(c) + s.GetFlowControl_SavedCo2WeightPerYearTotal(c) +
               s.GetFlowControl_SavedPowerRequiredMinimum(c) +
               s.GetFlowControl_SavedUtilityDemandChargePerYearTotal(c) +
               s.GetFlowControl_EarnedUtilityDemandChargeRebate(c) + s.GetFlowControl_SavedCostPerYearTotal(c);
        for (int y = 1; y <= 7; ++y)
            sum += s.GetPaybackPerYear_CumulativePaybackTotal(c, y) + s.GetPaybackPerYear_EquipmentCostTotal(c, y) +
                   s.GetPaybackPerYear_ExpensesTotal(c, y) + s.GetPaybackPerYear_InstallationCostTotal(c, y) +
                   s.GetPaybackPerYear_PaybackTotal(c, y) + s.GetPaybackPerYear_SavedCostTotal(c, y) +
                   s.GetPaybackPerYear_SavedOperatingCostTotal(c, y) +
                   s.GetPaybackPerYear_SavedUtilityDemandChargeTotal(c, y) + s.GetPaybackPerYear_Savings(c, y) +
                   s.GetPaybackPerYear_UtilityRebateTotal(c, y);
    }
    return sum;
}

// Reads 76 totals for each of seven cases plus six payback times, 538 in all. The systems are not
// read here directly.
double ProjectTotals(TWexEnergyProjectAnalysis& project)
{
    double sum = 0;
    for (int c = 1; c <= 7; ++c) {
        sum += project.GetFlowControl_Co2WeightPerYearTotal(c) + project.GetFlowControl_OperatingPowerPerYearTotal(c) +
               project.GetFlowControl_SavedCo2WeightPerYearTotal(c) + project.GetFlowControl_SavedCostPerYearTotal(c) +
               project.GetFlowControl_SavedOperatingCostPerYearTotal(c) +
               project.GetFlowControl_SavedOperatingPowerPerYearTotal(c);
        // Case 1 is left out, so the payback time is read for cases 2 to 7.
        if (c > 1)
            sum += project.GetFlowControl_PaybackTime(c);
        for (int y = 1; y <= 7; ++y)
            sum += project.GetPaybackPerYear_CumulativePaybackTotal(c, y) +
                   project.GetPaybackPerYear_EquipmentCostTotal(c, y) + project.GetPaybackPerYear_ExpensesTotal(c, y) +
                   project.GetPaybackPerYear_InstallationCostTotal(c, y) +
                   project.GetPaybackPerYear_PaybackTotal(c, y) + project.GetPaybackPerYear_SavedCostTotal(c, y) +
                   project.GetPaybackPerYear_SavedOperatingCostTotal(c, y) +
                   project.GetPaybackPerYear_SavedUtilityDemandChargeTotal(c, y) +
                   project.GetPaybackPerYear_UtilityIncentiveTotal(c, y) +
                   project.GetPaybackPerYear_UtilityRebateTotal(c, y);
    }
    return sum;
}

// Empties every cache of every system (and the totals) by switching the CO2
// factor, as a change in the program options does.
void EmptyCaches(TWexEnergyProjectAnalysis& project, bool& toggle)
{
    // The caller keeps the toggle between calls, so the factor alternates and no call repeats the
    // value before it. It must start as false, or the first call would write the 0.733 already in
    // place.
    toggle = !toggle;
    project.SetCfp_Lbs1(toggle ? 0.734 : 0.733);
}

// Empties every cache, then reads each system through `read` and every total.
template <double (*Read)(TWexEnergySystemAnalysis&)>
void BM_Cold(benchmark::State& state)
{
    auto project = MakePlant();
    bool toggle = false;
    for (auto _ : state) {
        // Emptying the caches is kept out of the measured time; only the refilling counts.
        state.PauseTiming();
        EmptyCaches(*project, toggle);
        state.ResumeTiming();
        double sum = 0;
        for (int i = 1; i <= SystemSlotCount; ++i)
            sum += Read(*project->Items(i));
        // Runs after the systems, so their own values have already been requested when the totals
        // are asked for.
        sum += ProjectTotals(*project);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Cold<EveryFamily>)->Name("BM_ColdEveryFamilyAndProjectTotals")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cold<EveryValue>)->Name("BM_ColdEveryValueAndProjectTotals")->Unit(benchmark::kMicrosecond);

void BM_CachedEveryValueAndProjectTotals(benchmark::State& state)
{
    auto project = MakePlant();
    // One unmeasured pass fills the caches; without it the first iteration would include the cold
    // calculation.
    for (int i = 1; i <= SystemSlotCount; ++i)
        EveryValue(*project->Items(i));
    ProjectTotals(*project);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= SystemSlotCount; ++i)
            sum += EveryValue(*project->Items(i));
        sum += ProjectTotals(*project);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CachedEveryValueAndProjectTotals)->Unit(benchmark::kMicrosecond);

void BM_OneInputChangeThenProjectTotals(benchmark::State& state)
{
    auto project = MakePlant();
    for (int i = 1; i <= SystemSlotCount; ++i)
        EveryFamily(*project->Items(i));
    ProjectTotals(*project);
    TWexEnergySystemAnalysis& changed = *project->Items(125);
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        // System 125 starts at 0.12 (125 % 7 is 6), so the first write of 0.11 is already a
        // change, and each later one differs from the last.
        changed.SetUtility_Rate(toggle ? 0.11f : 0.10f);
        benchmark::DoNotOptimize(ProjectTotals(*project));
    }
}
BENCHMARK(BM_OneInputChangeThenProjectTotals)->Unit(benchmark::kMicrosecond);

// The project calculated (its caches full, as the result screens leave
// it); then what the economics add on top.
template <bool WithSensitivities>
void BM_Economics(benchmark::State& state)
{
    auto project = MakePlant();
    for (int i = 1; i <= SystemSlotCount; ++i)
        EveryValue(*project->Items(i));
    ProjectTotals(*project);
    // The list of systems to include, by slot number: slots count from 1, so order[0] is 1 and the
    // last entry is SystemSlotCount.
    std::vector<int32_t> order(SystemSlotCount);
    for (int i = 0; i < SystemSlotCount; ++i)
        order[static_cast<std::size_t>(i)] = i + 1;
    const TWexEconomicInputs inputs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculateProjectEconomics(*project, order, inputs));
        // Decided at compile time, so the false variant contains no trace of this call and the
        // difference between the two benchmarks is the cost of the sensitivities.
        if constexpr (WithSensitivities)
            benchmark::DoNotOptimize(CalculateSensitivities(*project, order, inputs));
    }
}
BENCHMARK(BM_Economics<false>)->Name("BM_EconomicsOf250Systems")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Economics<true>)->Name("BM_EconomicsAndSensitivitiesOf250Systems")->Unit(benchmark::kMicrosecond);

} // namespace
