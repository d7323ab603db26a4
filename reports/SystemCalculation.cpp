// The one calculation of a system (see SystemCalculation.h).
#include "SystemCalculation.h"

#include "WexDebugLog.h"
#include "WexShared.h"

namespace {

// Drive's index in the engine's per-case getters; the compared method uses 2 to 6 in the same
// getters, so the two never coincide.
constexpr int DriveCase = 1;

// The incentive interval and rebate belong to the project and are written even when systemIndex
// yields no system; the rates and demand values go only to a system that Items returns.
void ApplyStep2Values(TWexEnergyProjectAnalysis& project, int32_t systemIndex, const TStep2Values& v)
{
    project.SetUtility_IncentiveRebateInterval(v.IncentiveRebateInterval);
    project.SetUtility_Rebate(v.UtilityRebate);
    if (TWexEnergySystemAnalysis* sys = project.Items(systemIndex)) {
        sys->SetAlternate_Rate(v.AlternateRate);
        sys->SetDemand_Charge(v.DemandCharge);
        sys->SetDemand_Rebate(v.DemandRebate);
        sys->SetKw_Kva(v.KwKva);
        sys->SetUtility_Rate(v.UtilityRate);
    }
}

// Only reads the engine, so it relies on CalculateSystem having initialised the project for this
// system first. The present argument selects the compared case for the present, saved and payback
// figures.
TSystemFigures Figures(TWexEnergySystemAnalysis& sys, int present)
{
    using A = TWexEnergySystemAnalysis;
    // Takes two member-function pointers, the per-system getter and its total, and calls both with
    // the same case, so the two halves of a figure cannot come from different cases.
    const auto pair = [&sys](double (A::*unit)(int), double (A::*total)(int), int c) {
        return TSystemFigure{(sys.*unit)(c), (sys.*total)(c)};
    };
    TSystemFigures f;
    f.Systems = sys.GetSystems();
    f.OperatingHours = {double(sys.GetOperatingTimePerYear()), double(sys.GetOperatingTimePerYearTotal())};
    f.DriveEnergy = pair(&A::GetFlowControl_OperatingPowerPerYear, &A::GetFlowControl_OperatingPowerPerYearTotal,
                         DriveCase);
    f.PresentEnergy = pair(&A::GetFlowControl_OperatingPowerPerYear, &A::GetFlowControl_OperatingPowerPerYearTotal,
                           present);
    f.SavedEnergy = pair(&A::GetFlowControl_SavedOperatingPowerPerYear,
                         &A::GetFlowControl_SavedOperatingPowerPerYearTotal, present);
    f.DriveCo2 = pair(&A::GetFlowControl_Co2WeightPerYear, &A::GetFlowControl_Co2WeightPerYearTotal, DriveCase);
    f.PresentCo2 = pair(&A::GetFlowControl_Co2WeightPerYear, &A::GetFlowControl_Co2WeightPerYearTotal, present);
    f.SavedCo2 = pair(&A::GetFlowControl_SavedCo2WeightPerYear, &A::GetFlowControl_SavedCo2WeightPerYearTotal,
                      present);
    f.SavedEnergyCost = pair(&A::GetFlowControl_SavedOperatingCostPerYear,
                             &A::GetFlowControl_SavedOperatingCostPerYearTotal, present);
    f.SavedDemandCharge = pair(&A::GetFlowControl_SavedUtilityDemandChargePerYear,
                               &A::GetFlowControl_SavedUtilityDemandChargePerYearTotal, present);
    f.SavedCost = pair(&A::GetFlowControl_SavedCostPerYear, &A::GetFlowControl_SavedCostPerYearTotal, present);
    // Payback column 2 is year 1.
    f.EquipmentCost = sys.GetPaybackPerYear_EquipmentCostTotal(present, 2);
    f.InstallationCost = sys.GetPaybackPerYear_InstallationCostTotal(present, 2);
    f.MotorPowerRebate = sys.GetPaybackPerYear_UtilityRebateTotal(present, 2);
    // Interval 0 stands for yearly, as it does for the project's incentive.
    f.MotorPowerRebateYearly = sys.GetUtility_MotorPowerRebateInterval() == 0;
    f.DemandChargeRebate = sys.GetFlowControl_EarnedUtilityDemandChargeRebate(present);
    f.PaybackYears = sys.GetFlowControl_PaybackTime(present);
    return f;
}

// The editor loads a value into the parameter as a float and shows it with
// the parameter's decimals.
TSystemEditorTexts EditorTexts(TWexEnergySystemAnalysis& sys, const TPrmTable& prm)
{
    TSystemEditorTexts t;
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        t.FlowPercent[i] = ParameterEditText(prm, FlowPercentParameter(i), sys.GetFlow_Percent(i));
        t.FlowTime[i] = ParameterEditText(prm, FlowTimeParameter(i), sys.GetFlow_Time(i));
        t.AlternateRate[i] = sys.GetPeak_Select(i);
    }
    t.HoursPerDay = ParameterEditText(prm, +TParameter::HoursPerDay, sys.GetHours_PerDay());
    t.DaysPerWeek = ParameterEditText(prm, +TParameter::DaysPerWeek, sys.GetDays_PerWeek());
    t.WeeksPerYear = ParameterEditText(prm, +TParameter::WeeksPerYear, sys.GetWeeks_PerYear());
    t.HoursPerYear = ParameterEditText(prm, +TParameter::HoursPerYear, sys.GetHours_PerYear());
    t.MotorPowerRebateYearly = sys.GetUtility_MotorPowerRebateInterval() == 0;
    return t;
}

TSystemHours Hours(TWexEnergySystemAnalysis& sys)
{
    TSystemHours h;
    h.ApplicationType = sys.GetApplication_Type();
    // A selector of 1 means the yearly hours were typed; any other value means hours per day, days
    // and weeks. All four numbers are copied either way, so a reader must check PerYear to know
    // which apply.
    h.PerYear = sys.GetHoursSelect() == 1;
    h.HoursPerDay = sys.GetHours_PerDay();
    h.DaysPerWeek = sys.GetDays_PerWeek();
    h.WeeksPerYear = sys.GetWeeks_PerYear();
    h.HoursPerYear = sys.GetHours_PerYear();
    sys.Flow_Time_AsArray(h.FlowTime);
    return h;
}

} // namespace

QString ParameterEditText(const TPrmTable& prm, int n, double value)
{
    // The cast to float comes before formatting and drops digits beyond about seven significant
    // ones, so the text matches what the editor shows for the same value.
    return prm.FormatPrmValue(n, false, SingleToReal(static_cast<float>(value)));
}

std::optional<TSystemResults> CalculateSystem(TWexEnergyProjectAnalysis& project, const TSystemCalculationInput& input,
                                              const TSystemCalculationContext& context)
{
    // Must come before Initialize, so that the engine calculates with the new rates. It also comes
    // before the checks below, so a refused call still leaves these values in the project.
    if (input.Step2)
        ApplyStep2Values(project, input.SystemIndex, *input.Step2);
    TWexEnergyProjectAnalysisSettings settings;
    settings.Mode = input.Mode;
    settings.SystemIndex = input.SystemIndex;
    // The tests run left to right and stop at the first failure, so Initialize is not reached with
    // a bad index or case. A PresentIndex of 1 is refused because it would compare the drive with
    // itself; 7 is past the last case.
    if (!project.IsValidSystemIndex(input.SystemIndex) || input.PresentIndex < 2 || input.PresentIndex > 6 ||
        !project.Initialize(settings))
        return std::nullopt;
    TWexEnergySystemAnalysis& sys = *project.Items(input.SystemIndex);
    if (context.ValueLog) {
        sys.DebugLog(*context.ValueLog);
        project.DebugLog(*context.ValueLog);
    }

    TSystemResults r;
    r.SystemIndex = input.SystemIndex;
    r.Shown = TResultSummary(context.FeatureDisabled);
    // Copied in before the results are written, because the write fills the chart data into
    // whatever settings are already there.
    if (context.ChartLook)
        r.Shown.Charts = *context.ChartLook;
    // Records the index of each cell reported during the write, which lets ShowResults tell
    // written cells from untouched ones.
    r.Shown.Cells.OnCellChanged = [&r](int cell) { r.WrittenCells.set(static_cast<std::size_t>(cell)); };
    // Without a callback the texts are an empty flow-control name and a voltage of 0.
    const TResultSystemTexts texts =
        context.SystemTexts ? context.SystemTexts(input.SystemIndex) : TResultSystemTexts{};
    const bool written = r.Shown.WriteSystemResults(sys, project, input.SystemIndex, input.PresentIndex,
                                                    context.Options, texts);
    // The callback holds a reference to the local r. It is removed before either return, since a
    // copy of the results would otherwise carry a reference to an object that no longer exists.
    r.Shown.Cells.OnCellChanged = nullptr;
    if (!written)
        return std::nullopt;
    r.Figures = Figures(sys, input.PresentIndex);
    r.Incentive = {SingleToReal(project.GetUtility_Rebate()), project.GetUtility_IncentiveRebateInterval() == 0};
    // Without a parameter table the editor texts stay empty and the alternate-rate flags stay
    // false.
    if (context.Prm)
        r.EditorTexts = EditorTexts(sys, *context.Prm);
    r.Hours = Hours(sys);
    return r;
}

void ShowResults(TResultSummary& screen, const TSystemResults& results)
{
    // Cells whose bit is not set keep the text and colour already on screen.
    for (int cell = ResultCellLow; cell <= ResultCellHigh; ++cell)
        if (results.WrittenCells.test(static_cast<std::size_t>(cell))) {
            const TResultCell& c = results.Shown.Cells.Cell(cell);
            screen.Cells.SetResultCell(cell, c.Text, c.FontColor);
        }
    screen.FlowRows = results.Shown.FlowRows;
    // Replaces the screen's charts whole, including the user's settings, which survive only if
    // they were passed in as ChartLook.
    screen.Charts = results.Shown.Charts;
    screen.UtilityRebatePanelVisible = results.Shown.UtilityRebatePanelVisible;
}
