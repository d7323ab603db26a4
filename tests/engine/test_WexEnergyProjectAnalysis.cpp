// The project: slots, shared settings pushed into them, totals with the
// utility incentive, and when totals are emptied.
#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Two systems that save a known amount each: the drive takes no power, the
// present method runs a 100 kW bypass for the given hours at 0.10 per kWh.
void MakeSaver(TWexEnergySystem& s, uint16_t hours)
{
    // The motor is sized backwards from the wanted power: 100 / 0.746 hp is 100 kW, and 100 %
    // efficiency adds no loss. With 100 hours at 0.10 per kWh that gives 100 * 100 * 0.1 = 1000 a
    // year.
    s.SetMtr_Hp(static_cast<float>(100 / 0.746));
    s.SetMtr_Eff(100);
    s.SetFlow_Control(4);
    s.SetFlow_IsAcrossTheLine(true);
    s.SetHoursSelect(1);
    s.SetHours_PerYear(hours);
    s.SetUtility_Rate(0.1f);
}

// The expected totals in the tests on this fixture follow from these two slots: 1000 + 3000 = 4000
// a year saved, and 10,000 + 30,000 = 40,000 kWh. Changing the hours or the rate means reworking
// those tables.
struct ProjectTest : ::testing::Test {
    std::unique_ptr<TWexEnergyProjectAnalysis> project = MakeProject(2);
    void SetUp() override
    {
        // Zeroing all ten points of curve 1 for application 1 makes the drive's own consumption
        // nothing, so the whole bypass cost counts as saving.
        for (int p = 1; p <= 10; ++p)
            project->SetEfficiency(1, 1, p, 0);
        MakeSaver(*project->Items(1), 100);  // saves ~1000 a year
        MakeSaver(*project->Items(2), 300);  // saves ~3000 a year
    }
};

} // namespace

TEST(Project, SlotsAndIndexes)
{
    auto project = MakeProject(2);
    // All 250 slots exist from the start, whatever the system count, and indexes begin at 1. An
    // index outside 1 to 250 gives null, while IsValidSystemIndex is stricter and accepts just the
    // slots in use.
    EXPECT_NE(project->Items(1), nullptr);
    EXPECT_NE(project->Items(250), nullptr);
    EXPECT_EQ(project->Items(0), nullptr);
    EXPECT_EQ(project->Items(251), nullptr);
    EXPECT_TRUE(project->IsValidSystemIndex(2));
    EXPECT_FALSE(project->IsValidSystemIndex(3)); // the slot exists but is not in use
    EXPECT_FALSE(project->IsValidSystemIndex(0));
    TWexEnergyProjectAnalysisSettings settings;
    TWexEnergyProjectAnalysis::Clear(settings);
    settings.SystemIndex = 3;
    EXPECT_FALSE(project->Initialize(settings));

    project->SetSystemCount(0);
    EXPECT_FALSE(project->InitializeAll());
    // A count above the number of slots is cut to 250, not refused.
    project->SetSystemCount(400);
    EXPECT_EQ(project->GetSystemCount(), 250);
}

TEST(Project, StartupValues)
{
    auto project = MakeProject(1);
    EXPECT_EQ(project->GetCompatibilityMode(), bcmTorveld);
    EXPECT_DOUBLE_EQ(project->GetKva_Conversion(), 0.98);
    EXPECT_TRUE(project->GetL3s());
    EXPECT_FALSE(project->GetPower_Kw_Selected());
    EXPECT_EQ(project->GetUtility_IncentiveRebateInterval(), 1);
    EXPECT_DOUBLE_EQ(project->GetCfp_Lbs(), 1.0);
    for (int app = 1; app <= 3; ++app)
        EXPECT_EQ(project->GetEfficiency(app, 7, 4), 1.0);
}

TEST(Project, ChangingFlowControlReinitialisesThatSlotOnly)
{
    auto project = MakeProject(2);
    auto& a = *project->Items(1);
    auto& b = *project->Items(2);
    MakeReferenceSystem(a);
    MakeReferenceSystem(b);
    a.SetFlow_Control(0);
    // The slot keeps the curve of its present method in row 3, with points counted from 1, while
    // the reference curve is a plain array counted from 0. Point 5 is therefore element 4.
    EXPECT_DOUBLE_EQ(a.Settings().Efficiency[3][5], InletVaneCurve[4]);
    // These results are thrown away: the calls are made so that the values are calculated and
    // stored, which gives the change below something to empty.
    a.GetFlowControl_SavedCostPerYear(3);
    b.GetFlowControl_SavedCostPerYear(3);
    project->GetFlowControl_SavedCostPerYearTotal(3);

    a.SetFlow_Control(1);
    EXPECT_DOUBLE_EQ(a.Settings().Efficiency[3][5], OutletDamperCurve[4]);
    EXPECT_FALSE(a.IsCalculated(savFlowControl_SavedCostPerYear));
    EXPECT_TRUE(b.IsCalculated(savFlowControl_SavedCostPerYear));
    // The total is emptied although just one of its slots changed, because it was summed from that
    // slot's old value.
    EXPECT_FALSE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));

    a.SetFlow_Control(9); // no such method: the slot keeps what it had
    EXPECT_DOUBLE_EQ(a.Settings().Efficiency[3][5], OutletDamperCurve[4]);
}

TEST(Project, ApplicationChangeTakesThatApplicationsCurves)
{
    auto project = MakeProject(1);
    // The project counts applications from 1 and the system's type counts from 0, so type 1 below
    // picks up application 2. The curve number is likewise the flow control plus 3: control 0
    // reads curve 3.
    project->SetEfficiency(2, 3, 5, 0.79); // pump: throttling valve
    auto& s = *project->Items(1);
    s.SetFlow_Control(0);
    s.SetApplication_Type(1);
    EXPECT_DOUBLE_EQ(s.Settings().Efficiency[3][5], 0.79);
}

TEST(Project, EfficiencyWritesAndCopies)
{
    auto project = MakeProject(2);
    auto& vane = *project->Items(1);   // inlet guide vane (start-up choice)
    auto& damper = *project->Items(2); // outlet damper
    damper.SetFlow_Control(1);
    // Both slots are calculated first, so the flags checked after the curve change show which of
    // them lost its results.
    vane.GetFlowControl_OperatingPowerPerYear(1);
    damper.GetFlowControl_OperatingPowerPerYear(1);
    project->SetEfficiency(2, 2, 5, 0.5); // curve 2 is never stored
    EXPECT_EQ(project->GetEfficiency(2, 2, 5), 0);

    project->SetEfficiency(1, 4, 5, 0.5); // every system is re-initialised; only the damper's curves changed
    EXPECT_EQ(project->GetEfficiency(1, 4, 5), 0.5);
    EXPECT_EQ(damper.Settings().Efficiency[3][5], 0.5);
    EXPECT_FALSE(damper.IsCalculated(savFlowControl_OperatingPowerPerYear));
    // Initialising a slot again with settings equal to those it holds keeps its results. Curve 4
    // belongs to flow control 1, so the vane's slot sees no difference.
    EXPECT_TRUE(vane.IsCalculated(savFlowControl_OperatingPowerPerYear));

    // The arguments are target application, curve and source application: the 0.5 set for
    // application 1 arrives in application 3. Copying an application onto itself succeeds, while
    // application 4 and curve 8 are refused.
    EXPECT_TRUE(project->CloneEfficiency(3, 4, 1));
    EXPECT_EQ(project->GetEfficiency(3, 4, 5), 0.5);
    EXPECT_TRUE(project->CloneEfficiency(1, 4, 1));
    EXPECT_FALSE(project->CloneEfficiency(4, 4, 1));
    EXPECT_FALSE(project->CloneEfficiency(1, 8, 2));
}

TEST(Project, SettingsReachEverySlot)
{
    auto project = MakeProject(3);
    // Zero and negative factors leave the earlier value in place without any error.
    project->SetKva_Conversion(0); // ignored
    project->SetKva_Conversion(-1);
    EXPECT_DOUBLE_EQ(project->GetKva_Conversion(), 0.98);
    project->SetKva_Conversion(0.9);
    project->SetL3s(false);
    project->SetPower_Kw_Selected(true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(project->Items(i)->Settings().Kva_Conversion, 0.9);
        EXPECT_FALSE(project->Items(i)->Settings().L3s);
        EXPECT_TRUE(project->Items(i)->Settings().Power_Kw_Selected);
    }
    EXPECT_FALSE(project->Items(4)->Settings().Power_Kw_Selected); // beyond the systems in use
}

TEST_F(ProjectTest, TotalsAddTheSlots)
{
    EXPECT_NEAR(project->Items(1)->GetFlowControl_SavedCostPerYear(3), 1000, 0.001);
    EXPECT_NEAR(project->GetFlowControl_SavedCostPerYearTotal(3), 4000, 0.001);
    EXPECT_NEAR(project->GetFlowControl_OperatingPowerPerYearTotal(3), 40000, 0.01);
    EXPECT_NEAR(project->GetFlowControl_SavedOperatingPowerPerYearTotal(3), 40000, 0.01);
    // The CO2 weight is the energy times 0.733 per kWh. The drive uses nothing, so the weight of
    // the present method and the weight saved are equal.
    EXPECT_NEAR(project->GetFlowControl_Co2WeightPerYearTotal(3), 40000 * 0.733, 0.01);
    EXPECT_NEAR(project->GetFlowControl_SavedCo2WeightPerYearTotal(3), 40000 * 0.733, 0.01);
    EXPECT_EQ(project->GetFlowControl_SavedCostPerYearTotal(1), 0);

    // The second slot now counts twice: 1000 + 2 * 3000 = 7000.
    project->Items(2)->SetSystems(2); // identical systems count in the totals
    EXPECT_NEAR(project->GetFlowControl_SavedCostPerYearTotal(3), 7000, 0.001);
    EXPECT_NEAR(project->GetFlowControl_SavedOperatingCostPerYearTotal(3), 7000, 0.001);

    project->SetSystemCount(1); // a dropped slot no longer counts
    EXPECT_NEAR(project->GetFlowControl_SavedCostPerYearTotal(3), 1000, 0.001);
}

TEST_F(ProjectTest, PaybackTotalsAndTime)
{
    project->Items(1)->SetDrive_Sell_Price(3000);
    project->Items(2)->SetInstallation_Cost(5000);
    // Column 1 is the start, columns 2 to 6 are the five years and column 7 is the total. The 8000
    // of expenses shows in columns 1, 2 and 7 but is one expense, not three.
    for (int y = 1; y <= 7; ++y) {
        const double expenses = (y <= 2 || y == 7) ? 8000 : 0;
        EXPECT_NEAR(project->GetPaybackPerYear_ExpensesTotal(3, y), expenses, 1e-6);
        EXPECT_NEAR(project->GetPaybackPerYear_EquipmentCostTotal(3, y), expenses ? 3000 : 0, 1e-6);
        EXPECT_NEAR(project->GetPaybackPerYear_InstallationCostTotal(3, y), expenses ? 5000 : 0, 1e-6);
    }
    // The expense is subtracted once, at the start, and each year adds 4000: -8000, then -4000,
    // reaching 0 in column 4. The last column repeats the end value, 20,000 - 8000 = 12,000.
    const double cumulative[] = {-8000, -4000, 0, 4000, 8000, 12000, 12000};
    for (int y = 1; y <= 7; ++y) {
        EXPECT_NEAR(project->GetPaybackPerYear_CumulativePaybackTotal(3, y), cumulative[y - 1], 0.01);
        EXPECT_NEAR(project->GetPaybackPerYear_PaybackTotal(3, y), cumulative[y - 1], 0.01);
        EXPECT_NEAR(project->GetPaybackPerYear_SavedCostTotal(3, y), y == 1 ? 0 : y == 7 ? 20000 : 4000, 0.01);
        EXPECT_NEAR(project->GetPaybackPerYear_SavedOperatingCostTotal(3, y), y == 1 ? 0 : y == 7 ? 20000 : 4000,
                    0.01);
        EXPECT_EQ(project->GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, y), 0);
    }
    // 8000 / ((12000 + 8000) / 5) = 2 years for the project; each slot alone differs.
    EXPECT_NEAR(project->GetFlowControl_PaybackTime(3), 2, 1e-6);
    // Slot 1 alone takes 3000 / 1000 = 3 years, so the project's time comes from the summed costs
    // and savings and is not an average of the slots.
    EXPECT_NEAR(project->Items(1)->GetFlowControl_PaybackTime(3), 3, 1e-6);
    // Method 1 saves nothing here, so its payback time is infinity. Callers that display or
    // compare the time must expect that value.
    EXPECT_EQ(project->GetFlowControl_PaybackTime(1), std::numeric_limits<double>::infinity());
}

TEST_F(ProjectTest, OneTimeIncentive)
{
    project->SetUtility_Rebate(2000);
    // Interval 1 pays the incentive once and interval 0 pays it every year.
    project->SetUtility_IncentiveRebateInterval(1);
    // Like the expenses, the single payment shows at the start, in the first year and in the
    // total, yet counts once. With no costs entered, the cumulative figures start at 2000 and grow
    // by 4000 a year to 22,000.
    const double incentive[] = {2000, 2000, 0, 0, 0, 0, 2000};
    const double cumulative[] = {2000, 6000, 10000, 14000, 18000, 22000, 22000};
    for (int y = 1; y <= 7; ++y) {
        EXPECT_EQ(project->GetPaybackPerYear_UtilityIncentiveTotal(3, y), incentive[y - 1]);
        EXPECT_EQ(project->GetPaybackPerYear_UtilityIncentiveTotal(1, y), 0);
        EXPECT_NEAR(project->GetPaybackPerYear_UtilityRebateTotal(3, y), incentive[y - 1], 1e-9);
        EXPECT_NEAR(project->GetPaybackPerYear_CumulativePaybackTotal(3, y), cumulative[y - 1], 0.01);
    }
    EXPECT_EQ(project->GetFlowControl_PaybackTime(3), 0); // the incentive covers the start
}

TEST_F(ProjectTest, YearlyIncentiveRunsUp)
{
    project->SetUtility_Rebate(2000);
    project->SetUtility_IncentiveRebateInterval(0);
    // A yearly incentive pays nothing at the start, so the total column holds five payments,
    // 10,000.
    const double incentive[] = {0, 2000, 2000, 2000, 2000, 2000, 10000};
    const double running[] = {0, 2000, 4000, 6000, 8000, 10000, 10000};
    // With this switch off, the payback display is the column's own saving plus the incentive paid
    // so far, not the cumulative payback. Column 3 gives 4000 + 4000 = 8000, and column 7 gives
    // 20,000 + 10,000 = 30,000.
    project->SetL3s(false); // the same running incentive goes into the yearly display
    for (int y = 1; y <= 7; ++y) {
        EXPECT_EQ(project->GetPaybackPerYear_UtilityIncentiveTotal(3, y), incentive[y - 1]);
        const double base = y == 1 ? 0 : y == 7 ? 20000 : (y == 2 ? 4000 : 4000);
        EXPECT_NEAR(project->GetPaybackPerYear_PaybackTotal(3, y), base + running[y - 1], 0.01) << y;
    }
    // The array form has to agree with the single-value getter, here on the total column.
    TPaybackYearArray_Single chart{};
    project->PaybackPerYear_PaybackTotal_AsArray(3, chart);
    EXPECT_NEAR(chart[7], 30000, 0.01);
}

TEST_F(ProjectTest, TotalsAreEmptiedByEveryRelevantChange)
{
    // Asking for the total calculates and stores it again, so every check below starts from a
    // filled total. Without that, a flag left empty by the step before would make the next check
    // pass for nothing.
    const auto filled = [&] {
        project->GetFlowControl_SavedCostPerYearTotal(3);
        return project->IsCalculated(pavFlowControl_SavedCostPerYearTotal);
    };
    ASSERT_TRUE(filled());
    // The description enters no calculation, so changing it must not cost a recalculation.
    project->Items(1)->SetApplication_Description("renamed");
    EXPECT_TRUE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));
    project->Items(2)->SetUtility_Rate(0.2f);
    EXPECT_FALSE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));
    // Doubling the second slot's rate doubles its saving: 1000 + 6000 = 7000. This shows that the
    // total is really rebuilt, not just marked as empty.
    EXPECT_NEAR(project->GetFlowControl_SavedCostPerYearTotal(3), 7000, 0.001);

    ASSERT_TRUE(filled());
    project->SetUtility_Rebate(-5); // ignored
    EXPECT_TRUE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));
    project->SetUtility_Rebate(5);
    EXPECT_FALSE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));

    ASSERT_TRUE(filled());
    project->SetUtility_IncentiveRebateInterval(0);
    EXPECT_FALSE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));

    ASSERT_TRUE(filled());
    project->SetCfp_Lbs2(0.4);
    EXPECT_FALSE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));

    ASSERT_TRUE(filled());
    TWexEnergyProjectAnalysisSettings settings;
    settings.SystemIndex = 1;
    project->Initialize(settings); // one slot's Initialize leaves the totals alone
    EXPECT_TRUE(project->IsCalculated(pavFlowControl_SavedCostPerYearTotal));
}

namespace {

// Every total of every case and payback column.
std::vector<double> EveryTotal(TWexEnergyProjectAnalysis& p)
{
    std::vector<double> all;
    for (int c = 1; c <= 7; ++c) {
        all.insert(all.end(), {p.GetFlowControl_Co2WeightPerYearTotal(c), p.GetFlowControl_OperatingPowerPerYearTotal(c),
                               p.GetFlowControl_SavedCo2WeightPerYearTotal(c), p.GetFlowControl_SavedCostPerYearTotal(c),
                               p.GetFlowControl_SavedOperatingCostPerYearTotal(c),
                               p.GetFlowControl_SavedOperatingPowerPerYearTotal(c), p.GetFlowControl_PaybackTime(c)});
        for (int y = 1; y <= 7; ++y)
            all.insert(all.end(), {p.GetPaybackPerYear_CumulativePaybackTotal(c, y), p.GetPaybackPerYear_EquipmentCostTotal(c, y),
                                   p.GetPaybackPerYear_ExpensesTotal(c, y), p.GetPaybackPerYear_InstallationCostTotal(c, y),
                                   p.GetPaybackPerYear_PaybackTotal(c, y), p.GetPaybackPerYear_SavedCostTotal(c, y),
                                   p.GetPaybackPerYear_SavedOperatingCostTotal(c, y),
                                   p.GetPaybackPerYear_SavedUtilityDemandChargeTotal(c, y),
                                   p.GetPaybackPerYear_UtilityIncentiveTotal(c, y), p.GetPaybackPerYear_UtilityRebateTotal(c, y)});
    }
    return all;
}

// The changes a user makes one after another, each applied to a project.
const std::vector<void (*)(TWexEnergyProjectAnalysis&)> Changes{
    [](TWexEnergyProjectAnalysis& p) { p.Items(3)->SetUtility_Rate(0.13f); },
    [](TWexEnergyProjectAnalysis& p) { p.Items(5)->SetSystems(3); },
    [](TWexEnergyProjectAnalysis& p) { p.Items(2)->SetApplication_Type(1); },
    [](TWexEnergyProjectAnalysis& p) { p.Items(1)->SetFlow_Control(2); },
    [](TWexEnergyProjectAnalysis& p) { p.SetSystemCount(4); },
    [](TWexEnergyProjectAnalysis& p) { p.SetSystemCount(6); },
    [](TWexEnergyProjectAnalysis& p) { p.SetEfficiency(1, 4, 5, 0.91); },
    [](TWexEnergyProjectAnalysis& p) { p.Items(6)->SetMtr_Hp(750); },
};

// Every value a slot gives the totals, read as the result screen reads them:
// the slot computes them before the totals ask.
void ReadSlot(TWexEnergySystemAnalysis& s)
{
    s.GetFlowControl_OperatingPowerPerYear(3);
    s.GetFlowControl_SavedOperatingPowerPerYear(3);
    s.GetFlowControl_SavedCostPerYear(3);
    s.GetFlowControl_SavedOperatingCostPerYear(3);
    s.GetFlowControl_Co2WeightPerYear(3);
    s.GetFlowControl_SavedCo2WeightPerYear(3);
    s.GetPaybackPerYear_SavedOperatingCost(3, 7);
    s.GetPaybackPerYear_SavedUtilityDemandCharge(3, 7);
    s.GetPaybackPerYear_EquipmentCost(3, 7);
    s.GetPaybackPerYear_InstallationCost(3, 7);
    s.GetPaybackPerYear_UtilityRebate(3, 7);
    s.GetPaybackPerYear_Expenses(3, 7);
    s.GetPaybackPerYear_Payback(3, 7);
    s.GetPaybackPerYear_SavedCost(3, 7);
    s.GetPaybackPerYear_CumulativePayback(3, 7);
}

// `systems` different systems: motor sizes and flow controls vary by slot.
std::unique_ptr<TWexEnergyProjectAnalysis> Plant(int systems)
{
    auto p = MakeProject(systems);
    for (int i = 1; i <= systems; ++i) {
        MakeReferenceSystem(*p->Items(i));
        p->Items(i)->SetMtr_Hp(static_cast<float>(100 * i + 37));
        p->Items(i)->SetFlow_Control(static_cast<uint16_t>(i % 4));
    }
    return p;
}

// The bits of each value: a total that differs in its last bit differs here.
std::vector<std::uint64_t> Bits(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

using Change = void (*)(TWexEnergyProjectAnalysis&);

// Applies the changes to one project one after another, reading its totals
// (and every other time its slots first) after each; after every change they
// are the totals of a project given the same inputs afresh, to the last bit.
void ExpectTotalsAsAfreshAfterEach(int systems, const std::vector<Change>& changes)
{
    auto kept = Plant(systems);
    EveryTotal(*kept);
    for (std::size_t step = 0; step < changes.size(); ++step) {
        changes[step](*kept);
        if (step % 2 == 0)
            for (int i = 1; i <= kept->GetSystemCount(); ++i)
                ReadSlot(*kept->Items(i));
        auto fresh = Plant(systems);
        for (std::size_t k = 0; k <= step; ++k)
            changes[k](*fresh);
        EXPECT_EQ(Bits(EveryTotal(*kept)), Bits(EveryTotal(*fresh))) << "after change " << step + 1;
    }
}

} // namespace

// The totals keep what each slot adds until that slot changes.
TEST(Project, TotalsAfterEachChangeAreThoseOfTheSameInputsAfresh) { ExpectTotalsAsAfreshAfterEach(6, Changes); }

// In a larger project a change sums again only from a kept running sum a few
// slots before the changed one, and only the values it changed: changes in
// the first and last slots, on both sides of where running sums are kept, in
// two slots at once, one that changes a single family, one that changes
// nothing, and fewer and more slots in use.
TEST(Project, TotalsAfterChangesAcrossALargeProjectAreThoseAfresh)
{
    ExpectTotalsAsAfreshAfterEach(
        40, {
                [](TWexEnergyProjectAnalysis& p) { p.Items(40)->SetUtility_Rate(0.13f); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(1)->SetMtr_Hp(420); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(8)->SetSystems(2); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(9)->SetDrive_Sell_Price(99000); },
                [](TWexEnergyProjectAnalysis& p) {
                    p.Items(33)->SetUtility_Rate(0.07f);
                    p.Items(17)->SetFlow_Control(3);
                },
                [](TWexEnergyProjectAnalysis& p) { p.Items(16)->SetUtility_Rate(p.Items(16)->GetUtility_Rate()); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(24)->SetInstallation_Cost(31000); },
                [](TWexEnergyProjectAnalysis& p) { p.SetSystemCount(21); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(21)->SetMtr_Hp(5000); },
                [](TWexEnergyProjectAnalysis& p) { p.SetSystemCount(40); },
                [](TWexEnergyProjectAnalysis& p) { p.Items(39)->SetFlow_IsAcrossTheLine(true); },
            });
}
