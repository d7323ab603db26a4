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

// The cash flows of one figure at a time, in room kept for the next.
struct TOutcomes {
    explicit TOutcomes(const TWexEconomicInputs& inputs) : Inputs(inputs), Years(inputs) {}
    const TWexEconomicInputs& Inputs;
    TWexEconomicYears Years;
    std::vector<double> Flows;

    // Only the two figures asked for: no rate of return, no levelised costs.
    TWexSensitivityOutcome operator()(const TWexEconomicFigures& figures)
    {
        EconomicCashFlows(figures, Inputs, Years, Flows);
        return {DiscountedPayback(Flows, Years), NetPresentValue(Flows, Inputs.DiscountRate)};
    }
};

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
    const TWexEconomicYears years(inputs);
    for (const int32_t slot : slots) {
        if (!project.IsValidSystemIndex(slot))
            continue;
        TWexEnergySystemAnalysis& s = *project.Items(slot);
        TWexSystemEconomics& row = e.Systems.emplace_back();
        row.Slot = slot;
        row.Description = s.GetApplication_Description();
        row.Figures = EconomicFigures(s);
        row.Results = CalculateEconomics(row.Figures, inputs, years);
    }
    e.Project.Figures = ProjectEconomicFigures(project);
    e.Project.Results = CalculateEconomics(e.Project.Figures, inputs, years);
    return e;
}

void ShiftDutyCycle(TWexEnergySystem& system, bool towardFullFlow)
{
    std::array<int, FlowPercentHigh> order{}; // points from the highest flow to the lowest
    std::iota(order.begin(), order.end(), FlowPercentLow);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const auto flowA = system.GetFlow_Percent(a), flowB = system.GetFlow_Percent(b);
        return flowA > flowB || (flowA == flowB && a < b); // equal flows in point order
    });
    if (!towardFullFlow)
        std::reverse(order.begin(), order.end());
    // Now each point's time moves to the one before it in the order.
    std::array<uint16_t, FlowPercentHigh> shifted{};
    for (std::size_t i = 0; i < order.size(); ++i)
        shifted[i == 0 ? 0 : i - 1] += system.GetFlow_Time(order[i]);
    for (std::size_t i = 0; i < order.size(); ++i)
        system.SetFlow_Time(order[i], shifted[i]);
}

float ScaledSensitivityInput(float value, bool high)
{
    return static_cast<float>(value * (high ? 1 + SensitivityShare : 1 - SensitivityShare));
}

uint16_t ScaledOperatingHours(int32_t hoursPerYear, bool high)
{
    const double hours = std::round(hoursPerYear * (high ? 1 + SensitivityShare : 1 - SensitivityShare));
    return static_cast<uint16_t>(std::clamp(hours, 0.0, 8760.0));
}

void ApplySensitivity(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor, bool high)
{
    switch (factor) {
    case TWexSensitivityFactor::UtilityRate:
        // Energy prices move both tariffs; the demand charge is a different bill.
        system.SetUtility_Rate(ScaledSensitivityInput(system.GetUtility_Rate(), high));
        system.SetAlternate_Rate(ScaledSensitivityInput(system.GetAlternate_Rate(), high));
        break;
    case TWexSensitivityFactor::OperatingHours: {
        const uint16_t hours = ScaledOperatingHours(system.GetOperatingTimePerYear(), high);
        system.SetHoursSelect(1);
        system.SetHours_PerYear(hours);
        break;
    }
    case TWexSensitivityFactor::DriveCost:
        system.SetDrive_Sell_Price(ScaledSensitivityInput(system.GetDrive_Sell_Price(), high));
        break;
    case TWexSensitivityFactor::DutyCycle: ShiftDutyCycle(system, high); break;
    }
}

TWexEconomicFigures SensitivityFiguresByEngine(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor,
                                               bool high, TWexEnergySystemAnalysis& scratch)
{
    scratch.SetUnitSettings(system.UnitSettings());
    scratch.Clone(&system);
    scratch.Initialize(system.Settings());
    ApplySensitivity(scratch, factor, high);
    return EconomicFigures(scratch);
}

namespace {

// What a factor scales. The engine bills each point's energy at the tariff
// of that point, so the ratio is the one of the tariff it billed; 0 for a
// tariff of 0, whose energy costs nothing at any scale.
double ScaleOf(double value, double scaled)
{
    return value == 0 ? 0 : scaled / value;
}

// The first year's energy cost saved with both tariffs moved: each point's
// yearly cost (of the present method and of the drive) scaled by the ratio
// of the tariff the engine billed it at.
double EnergyCostSavedAtRates(TWexEnergySystemAnalysis& system, bool high)
{
    const float base = system.GetUtility_Rate();
    const float peak = system.GetAlternate_Rate();
    const double baseScale = ScaleOf(base, ScaledSensitivityInput(base, high));
    const double peakScale = ScaleOf(peak, ScaledSensitivityInput(peak, high));
    double saved = 0;
    for (const int c : {EconomicsCase, 1}) {
        double cost = 0;
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
            // The engine's cost an hour is the tariff times the power: equal
            // to the alternate tariff's product when that is the one billed.
            const bool atPeak = system.GetFlowPercent_OperatingCostPerHour(c, p) ==
                                static_cast<double>(peak) * system.GetFlowPercent_OperatingPowerRequired(c, p);
            cost += system.GetFlowPercent_OperatingCostPerYear(c, p) * (atPeak ? peakScale : baseScale);
        }
        saved += c == 1 ? -cost : cost;
    }
    return saved * system.GetSystems();
}


// One variant from the system's own figures.
TWexEconomicFigures LinearVariant(TWexEnergySystemAnalysis& system, const TWexEconomicFigures& base,
                                  TWexSensitivityFactor factor, bool high)
{
    TWexEconomicFigures f = base;
    switch (factor) {
    case TWexSensitivityFactor::UtilityRate:
        // Only the energy bill follows the tariffs.
        f.EnergyCostSaved = EnergyCostSavedAtRates(system, high);
        break;
    case TWexSensitivityFactor::OperatingHours: {
        // Each point's energy is its share of the hours times its power: the
        // energy, its cost and its CO2 follow the hours; the demand saved and
        // the rebates do not.
        const int32_t hours = system.GetOperatingTimePerYear();
        const double scale = ScaleOf(hours, ScaledOperatingHours(hours, high));
        f.EnergyCostSaved *= scale;
        f.EnergySavedKwh *= scale;
        f.Co2Avoided *= scale;
        break;
    }
    case TWexSensitivityFactor::DriveCost:
        // The drive's price is part of the equipment cost of every identical system.
        f.InstalledCost += (static_cast<double>(ScaledSensitivityInput(system.GetDrive_Sell_Price(), high)) -
                            system.GetDrive_Sell_Price()) *
                           system.GetSystems();
        break;
    case TWexSensitivityFactor::DutyCycle: break;
    }
    return f;
}

} // namespace

std::array<TWexEconomicFigures, 2> SensitivityFigures(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor,
                                                      TWexEnergySystemAnalysis& scratch)
{
    if (factor != TWexSensitivityFactor::DutyCycle) {
        const TWexEconomicFigures base = EconomicFigures(system);
        return {LinearVariant(system, base, factor, false), LinearVariant(system, base, factor, true)};
    }
    std::array<TWexEconomicFigures, 2> figures;
    figures[0] = SensitivityFiguresByEngine(system, factor, false, scratch);
    // The copy differs from the system in its times alone: with them given
    // back it is the system's copy again, without a second copy.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        scratch.SetFlow_Time(p, system.GetFlow_Time(p));
    ApplySensitivity(scratch, factor, true);
    figures[1] = EconomicFigures(scratch);
    return figures;
}

TWexProjectSensitivities CalculateSensitivities(TWexEnergyProjectAnalysis& project, const std::vector<int32_t>& slots,
                                                const TWexEconomicInputs& inputs)
{
    constexpr std::size_t factors = SensitivityFactors.size();
    TOutcomes outcome(inputs);
    const std::vector<int32_t> inUse = SlotsInUse(project);
    // Per slot its outcomes; per variant the project's figures, summed.
    std::vector<TWexSystemSensitivity> bySlot(inUse.size() + 1);
    std::array<std::array<TWexEconomicFigures, 2>, factors> projectFigures{};
    const TWexEconomicFigures incentive = IncentiveFigures(project);
    for (auto& variant : projectFigures)
        variant = {incentive, incentive};

    // One scratch system, given each system's inputs and settings in turn.
    TWexEnergySystemAnalysis scratch;
    scratch.Create();
    for (const int32_t slot : inUse) {
        TWexEnergySystemAnalysis& original = *project.Items(slot);
        TWexSystemSensitivity& s = bySlot[static_cast<std::size_t>(slot)];
        s.Slot = slot;
        s.Base = outcome(EconomicFigures(original));
        for (std::size_t f = 0; f < factors; ++f) {
            s.Factors[f].Factor = SensitivityFactors[f];
            const std::array<TWexEconomicFigures, 2> figures = SensitivityFigures(original, SensitivityFactors[f], scratch);
            s.Factors[f].Low = outcome(figures[0]);
            s.Factors[f].High = outcome(figures[1]);
            projectFigures[f][0] += figures[0];
            projectFigures[f][1] += figures[1];
        }
    }

    TWexProjectSensitivities result;
    for (const int32_t slot : slots)
        if (project.IsValidSystemIndex(slot))
            result.Systems.push_back(bySlot[static_cast<std::size_t>(slot)]);
    result.Project.Base = outcome(ProjectEconomicFigures(project));
    for (std::size_t f = 0; f < factors; ++f) {
        result.Project.Factors[f].Factor = SensitivityFactors[f];
        result.Project.Factors[f].Low = outcome(projectFigures[f][0]);
        result.Project.Factors[f].High = outcome(projectFigures[f][1]);
    }
    return result;
}
