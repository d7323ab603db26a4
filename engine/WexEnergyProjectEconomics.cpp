// Life-cycle economics of the project's systems (see WexEnergyProjectEconomics.h).
#include "WexEnergyProjectEconomics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The figures read the same from a system analysis and from the project
// analysis: their Total getters count identical systems (and, for the
// project, the incentive).
template <typename Analysis>
TWexEconomicFigures FiguresOf(Analysis& a)
{
    constexpr int c = EconomicsCase;
    TWexEconomicFigures f;
    // Column 1 of the payback table is the purchase, column 2 the first year.
    f.InstalledCost = a.GetPaybackPerYear_ExpensesTotal(c, 1);
    // The first year holds every rebate once (the one-time ones and the
    // first of the yearly ones); the third column holds the yearly ones alone.
    f.YearlyRebates = a.GetPaybackPerYear_UtilityRebateTotal(c, 3);
    f.OneTimeRebates = a.GetPaybackPerYear_UtilityRebateTotal(c, 2) - f.YearlyRebates;
    f.EnergyCostSaved = a.GetFlowControl_SavedOperatingCostPerYearTotal(c);
    f.DemandCostSaved = a.GetPaybackPerYear_SavedUtilityDemandChargeTotal(c, 2);
    f.EnergySavedKwh = a.GetFlowControl_SavedOperatingPowerPerYearTotal(c);
    f.Co2Avoided = a.GetFlowControl_SavedCo2WeightPerYearTotal(c);
    return f;
}

TWexSensitivityOutcome OutcomeOf(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs)
{
    // Only the two figures asked for: no rate of return, no levelised costs.
    const std::vector<double> flows = EconomicCashFlows(figures, inputs);
    return {DiscountedPayback(flows, inputs.DiscountRate), NetPresentValue(flows, inputs.DiscountRate)};
}

std::vector<int32_t> SlotsInUse(const TWexEnergyProjectAnalysis& project)
{
    std::vector<int32_t> slots(static_cast<std::size_t>(std::max(project.GetSystemCount(), 0)));
    std::iota(slots.begin(), slots.end(), 1);
    return slots;
}

} // namespace

TWexEconomicFigures EconomicFigures(TWexEnergySystemAnalysis& system)
{
    return FiguresOf(system);
}

TWexEconomicFigures IncentiveFigures(TWexEnergyProjectAnalysis& project)
{
    constexpr int c = EconomicsCase;
    TWexEconomicFigures f;
    f.YearlyRebates = project.GetPaybackPerYear_UtilityIncentiveTotal(c, 3);
    f.OneTimeRebates = project.GetPaybackPerYear_UtilityIncentiveTotal(c, 2) - f.YearlyRebates;
    return f;
}

TWexEconomicFigures ProjectEconomicFigures(TWexEnergyProjectAnalysis& project)
{
    return FiguresOf(project);
}

TWexProjectEconomics CalculateProjectEconomics(TWexEnergyProjectAnalysis& project, const std::vector<int32_t>& slots,
                                               const TWexEconomicInputs& inputs)
{
    TWexProjectEconomics e;
    e.Inputs = inputs;
    for (const int32_t slot : slots) {
        if (!project.IsValidSystemIndex(slot))
            continue;
        TWexEnergySystemAnalysis& s = *project.Items(slot);
        TWexSystemEconomics& row = e.Systems.emplace_back();
        row.Slot = slot;
        row.Description = s.GetApplication_Description();
        row.Figures = EconomicFigures(s);
        row.Results = CalculateEconomics(row.Figures, inputs);
    }
    e.Project.Figures = ProjectEconomicFigures(project);
    e.Project.Results = CalculateEconomics(e.Project.Figures, inputs);
    return e;
}

void ShiftDutyCycle(TWexEnergySystem& system, bool towardFullFlow)
{
    std::array<int, FlowPercentHigh> order{}; // points from the highest flow to the lowest
    std::iota(order.begin(), order.end(), FlowPercentLow);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return system.GetFlow_Percent(a) > system.GetFlow_Percent(b); });
    if (!towardFullFlow)
        std::reverse(order.begin(), order.end());
    // Now each point's time moves to the one before it in the order.
    std::array<uint16_t, FlowPercentHigh> shifted{};
    for (std::size_t i = 0; i < order.size(); ++i)
        shifted[i == 0 ? 0 : i - 1] += system.GetFlow_Time(order[i]);
    for (std::size_t i = 0; i < order.size(); ++i)
        system.SetFlow_Time(order[i], shifted[i]);
}

void ApplySensitivity(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor, bool high)
{
    const double scale = high ? 1 + SensitivityShare : 1 - SensitivityShare;
    switch (factor) {
    case TWexSensitivityFactor::UtilityRate:
        // Energy prices move both tariffs; the demand charge is a different bill.
        system.SetUtility_Rate(static_cast<float>(system.GetUtility_Rate() * scale));
        system.SetAlternate_Rate(static_cast<float>(system.GetAlternate_Rate() * scale));
        break;
    case TWexSensitivityFactor::OperatingHours: {
        // No plant runs more than the hours of a year: a system that already
        // runs all year cannot run 20 % more.
        const double hours = std::round(system.GetOperatingTimePerYear() * scale);
        system.SetHoursSelect(1);
        system.SetHours_PerYear(static_cast<uint16_t>(std::clamp(hours, 0.0, 8760.0)));
        break;
    }
    case TWexSensitivityFactor::DriveCost:
        system.SetDrive_Sell_Price(static_cast<float>(system.GetDrive_Sell_Price() * scale));
        break;
    case TWexSensitivityFactor::DutyCycle: ShiftDutyCycle(system, high); break;
    }
}

TWexProjectSensitivities CalculateSensitivities(TWexEnergyProjectAnalysis& project, const std::vector<int32_t>& slots,
                                                const TWexEconomicInputs& inputs)
{
    constexpr std::size_t factors = SensitivityFactors.size();
    const std::vector<int32_t> inUse = SlotsInUse(project);
    // Per slot its outcomes; per variant the project's figures, summed.
    std::vector<TWexSystemSensitivity> bySlot(inUse.size() + 1);
    std::array<std::array<TWexEconomicFigures, 2>, factors> projectFigures{};
    const TWexEconomicFigures incentive = IncentiveFigures(project);
    for (auto& variant : projectFigures)
        variant = {incentive, incentive};

    // One scratch system, given each system's inputs and settings in turn.
    TWexEnergySystemAnalysis copy;
    copy.Create();
    for (const int32_t slot : inUse) {
        TWexEnergySystemAnalysis& original = *project.Items(slot);
        TWexSystemSensitivity& s = bySlot[static_cast<std::size_t>(slot)];
        s.Slot = slot;
        s.Base = OutcomeOf(EconomicFigures(original), inputs);
        copy.SetUnitSettings(original.UnitSettings());
        for (std::size_t f = 0; f < factors; ++f) {
            s.Factors[f].Factor = SensitivityFactors[f];
            for (const bool high : {false, true}) {
                copy.Clone(&original);
                copy.Initialize(original.Settings());
                ApplySensitivity(copy, SensitivityFactors[f], high);
                const TWexEconomicFigures figures = EconomicFigures(copy);
                (high ? s.Factors[f].High : s.Factors[f].Low) = OutcomeOf(figures, inputs);
                projectFigures[f][high ? 1 : 0] += figures;
            }
        }
    }

    TWexProjectSensitivities result;
    for (const int32_t slot : slots)
        if (project.IsValidSystemIndex(slot))
            result.Systems.push_back(bySlot[static_cast<std::size_t>(slot)]);
    result.Project.Base = OutcomeOf(ProjectEconomicFigures(project), inputs);
    for (std::size_t f = 0; f < factors; ++f) {
        result.Project.Factors[f].Factor = SensitivityFactors[f];
        result.Project.Factors[f].Low = OutcomeOf(projectFigures[f][0], inputs);
        result.Project.Factors[f].High = OutcomeOf(projectFigures[f][1], inputs);
    }
    return result;
}
