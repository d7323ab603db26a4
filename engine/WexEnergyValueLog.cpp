// The DebugLog methods of the system and project analyses: every input and
// every computed value, in a fixed order, through the value log. Reading each
// value computes and caches it.
#include "WexDebugLog.h"
#include "WexEnergyProjectAnalysis.h"

#include <initializer_list>
#include <utility>

namespace {

// Writes a system's or a project's analysis as one flat run of LogValue calls, each call giving a
// value, its label and, where it has them, its indexes. The overloads taking a file name open a
// log and pass it to the overloads taking a log, which do the writing. Single values are logged by
// direct calls, while families of getters go through LogCases and LogIndexed as tables of label
// and member pointer. No call depends on a value read, so two runs make the same calls in the same
// order and their logs can be set side by side.
constexpr int LoggedCases = 3; // the drive, across the line, the present method

using Sys = TWexEnergySystemAnalysis;
using Proj = TWexEnergyProjectAnalysis;

// Fits only non-const members that take one int and return double. A getter with another return
// type, or a const one, does not convert to this pointer type and needs a direct LogValue call.
template <typename Object>
using CaseGetter = double (Object::*)(int);
// The first int is the case and the second the duty-cycle point or payback year. Both are plain
// ints, so swapping them would still compile.
template <typename Object>
using IndexedGetter = double (Object::*)(int, int);

// Calls each getter for cases 1 to 3 before moving to the next, so the values of one label stay
// together. Two getters A and B give A1, A2, A3, B1, B2, B3. The object is not const because the
// getters may store what they compute.
template <typename Object>
void LogCases(TWexDebugLog& log, Object& o, std::initializer_list<std::pair<const char*, CaseGetter<Object>>> getters)
{
    for (const auto& [name, get] : getters)
        for (int c = 1; c <= LoggedCases; ++c)
            log.LogValue((o.*get)(c), name, c);
}

// The last index runs fastest: with high at 7, a getter gives (1,1) to (1,7), then (2,1) to (2,7),
// then (3,1) to (3,7), 21 values in all. Counting starts at 1, which matches both FlowPercentLow
// and PaybackYearLow; a range with another low bound would need its own parameter.
template <typename Object>
void LogIndexed(TWexDebugLog& log, Object& o, int high,
                std::initializer_list<std::pair<const char*, IndexedGetter<Object>>> getters)
{
    for (const auto& [name, get] : getters)
        for (int c = 1; c <= LoggedCases; ++c)
            for (int i = 1; i <= high; ++i)
                log.LogValue((o.*get)(c, i), name, c, i);
}

// The log is set up by Create before it is handed back by value, so the caller owns it and it ends
// with the caller's scope.
TWexDebugLog OpenValueLog(const std::string& fileName)
{
    TWexDebugLog log;
    log.Create({true, fileName});
    return log;
}

} // namespace

void TWexEnergySystemAnalysis::DebugLog(const std::string& fileName)
{
    TWexDebugLog log = OpenValueLog(fileName);
    // The argument is a TWexDebugLog, so this picks the overload below and does not call itself
    // again.
    DebugLog(log);
}

// Writes into a log the caller owns, so several analyses can share one log, each block set off by
// its own start and stop markers. The labels are string literals not tied to the getters by the
// compiler; renaming a getter leaves its label as it was.
void TWexEnergySystemAnalysis::DebugLog(TWexDebugLog& log)
{
    // A reference, not a copy: the settings logged are the ones the analysis holds at this moment.
    const TWexEnergySystemAnalysisSettings& s = m_bepParameters.Settings;
    log.LogValue("---sta---", "");
    log.LogValue(s.Carbon_Foot_Print_Selection, "Carbon_Foot_Print_Selection");
    log.LogValue(s.Cfp_Lbs, "Cfp_Lbs");
    log.LogValue(s.Cfp_Lbs1, "Cfp_Lbs1");
    log.LogValue(s.Cfp_Lbs2, "Cfp_Lbs2");
    log.LogValue(s.Cfp_Lbs3, "Cfp_Lbs3");
    log.LogValue(s.Kva_Conversion, "Kva_Conversion");
    log.LogValue(s.L3s, "L3s");
    log.LogValue(s.Power_Kw_Selected, "Power_Kw_Selected");
    // This computed table stands ahead of the inputs, right after the settings. It gives 3 cases
    // times 10 points, 30 values.
    LogIndexed<Sys>(log, *this, FlowPercentHigh, {{"FlowPercent_Efficiency", &Sys::GetFlowPercent_Efficiency}});

    // The inputs follow in alphabetical order of their labels, so a new one has a natural place.
    // The casts fix the argument type, and with it the LogValue overload, whatever width the
    // getter returns.
    log.LogValue(static_cast<double>(GetAlternate_Rate()), "Alternate_Rate");
    log.LogValue(GetApplication_Type(), "Application_Type");
    log.LogValue(static_cast<int32_t>(GetDays_PerWeek()), "Days_PerWeek");
    log.LogValue(static_cast<double>(GetDemand_Charge()), "Demand_Charge");
    log.LogValue(static_cast<double>(GetDemand_Rebate()), "Demand_Rebate");
    log.LogValue(static_cast<double>(GetDrive_MotorEfficiency()), "Drive_MotorEfficiency");
    log.LogValue(static_cast<double>(GetDrive_Sell_Price()), "Drive_Sell_Price");
    log.LogValue(GetFlow_Control(), "Flow_Control");
    log.LogValue(GetFlow_IsAcrossTheLine(), "Flow_IsAcrossTheLine");
    // These getters take the point alone, without a case, so they do not fit LogIndexed and are
    // looped here with a single index.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        log.LogValue(static_cast<int32_t>(GetFlow_Percent(p)), "Flow_Percent", p);
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        log.LogValue(static_cast<int32_t>(GetFlow_Time(p)), "Flow_Time", p);
    log.LogValue(static_cast<int32_t>(GetHours_PerDay()), "Hours_PerDay");
    log.LogValue(static_cast<int32_t>(GetHours_PerYear()), "Hours_PerYear");
    log.LogValue(static_cast<int32_t>(GetHoursSelect()), "HoursSelect");
    log.LogValue(static_cast<double>(GetInstallation_Cost()), "Installation_Cost");
    log.LogValue(GetKw_Kva(), "Kw_Kva");
    log.LogValue(static_cast<double>(GetMotor_EfficiencyLostPerRewind()), "Motor_EfficiencyLostPerRewind");
    log.LogValue(static_cast<double>(GetMotor_NumberOfTimesRewound()), "Motor_NumberOfTimesRewound");
    log.LogValue(static_cast<double>(GetMotor_Price()), "Motor_Price");
    log.LogValue(GetMotor_Rpm(), "Motor_Rpm");
    log.LogValue(static_cast<double>(GetMtr_Eff()), "Mtr_Eff");
    log.LogValue(static_cast<double>(GetMtr_Hp()), "Mtr_Hp");
    log.LogValue(static_cast<double>(GetMtr_Kw()), "Mtr_Kw");
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        log.LogValue(GetPeak_Select(p), "Peak_Select", p);
    log.LogValue(static_cast<int32_t>(GetSystems()), "Systems");
    log.LogValue(static_cast<double>(GetUtility_MotorPowerRebate()), "Utility_MotorPowerRebate");
    log.LogValue(static_cast<int32_t>(GetUtility_MotorPowerRebateInterval()), "Utility_MotorPowerRebateInterval");
    log.LogValue(GetUtility_MotorPowerRebatePer(), "Utility_MotorPowerRebatePer");
    log.LogValue(static_cast<double>(GetUtility_Rate()), "Utility_Rate");
    log.LogValue(static_cast<int32_t>(GetWeeks_PerYear()), "Weeks_PerYear");

    log.LogValue(GetOperatingTimePerYear(), "OperatingTimePerYear");
    // Computed values start here. Eight getters over 3 cases and 10 points give 240 values, with
    // all points of a case together.
    LogIndexed<Sys>(log, *this, FlowPercentHigh,
                    {{"FlowPercent_FlowTime", &Sys::GetFlowPercent_FlowTime},
                     {"FlowPercent_OperatingTimePerYear", &Sys::GetFlowPercent_OperatingTimePerYear},
                     {"FlowPercent_FlowPercent", &Sys::GetFlowPercent_FlowPercent},
                     {"FlowPercent_ShaftPower", &Sys::GetFlowPercent_ShaftPower},
                     {"FlowPercent_OperatingPowerRequired", &Sys::GetFlowPercent_OperatingPowerRequired},
                     {"FlowPercent_OperatingCostPerHour", &Sys::GetFlowPercent_OperatingCostPerHour},
                     {"FlowPercent_OperatingCostPerYear", &Sys::GetFlowPercent_OperatingCostPerYear},
                     {"FlowPercent_OperatingPowerPerYear", &Sys::GetFlowPercent_OperatingPowerPerYear}});
    // Yearly figures per case, without a point index: eight getters times 3 cases, 24 values.
    LogCases<Sys>(log, *this,
                  {{"FlowControl_OperatingCostPerYear", &Sys::GetFlowControl_OperatingCostPerYear},
                   {"FlowControl_OperatingPowerPerYear", &Sys::GetFlowControl_OperatingPowerPerYear},
                   {"FlowControl_SavedPowerRequiredMinimum", &Sys::GetFlowControl_SavedPowerRequiredMinimum},
                   {"FlowControl_SavedUtilityDemandChargePerYear",
                    &Sys::GetFlowControl_SavedUtilityDemandChargePerYear},
                   {"FlowControl_EarnedUtilityDemandChargeRebate",
                    &Sys::GetFlowControl_EarnedUtilityDemandChargeRebate},
                   {"FlowControl_SavedOperatingCostPerYear", &Sys::GetFlowControl_SavedOperatingCostPerYear},
                   {"FlowControl_SavedOperatingPowerPerYear", &Sys::GetFlowControl_SavedOperatingPowerPerYear},
                   {"FlowControl_SavedCostPerYear", &Sys::GetFlowControl_SavedCostPerYear}});
    // These three take no case, so each is logged once and without an index.
    log.LogValue(GetEquipmentCost(), "EquipmentCost");
    log.LogValue(GetInstallationCost(), "InstallationCost");
    log.LogValue(GetUtilityMotorPowerRebate(), "UtilityMotorPowerRebate");
    // The bound changes from the 10 points to the 7 payback years here. Passing FlowPercentHigh
    // would ask the getters for years 8 to 10, outside the range IsPaybackYearIndex accepts.
    // Twelve getters over 3 cases and 7 years give 252 values.
    LogIndexed<Sys>(log, *this, PaybackYearHigh,
                    {{"PaybackPerYear_SavedOperatingCost", &Sys::GetPaybackPerYear_SavedOperatingCost},
                     {"PaybackPerYear_SavedCost", &Sys::GetPaybackPerYear_SavedCost},
                     {"PaybackPerYear_EquipmentCost", &Sys::GetPaybackPerYear_EquipmentCost},
                     {"PaybackPerYear_InstallationCost", &Sys::GetPaybackPerYear_InstallationCost},
                     {"PaybackPerYear_SavedUtilityDemandCharge", &Sys::GetPaybackPerYear_SavedUtilityDemandCharge},
                     {"PaybackPerYear_UtilityRebate", &Sys::GetPaybackPerYear_UtilityRebate},
                     {"PaybackPerYear_Expenses", &Sys::GetPaybackPerYear_Expenses},
                     {"PaybackPerYear_Savings", &Sys::GetPaybackPerYear_Savings},
                     {"PaybackPerYear_Payback", &Sys::GetPaybackPerYear_Payback},
                     {"PaybackPerYear_PaybackTotal", &Sys::GetPaybackPerYear_PaybackTotal},
                     {"PaybackPerYear_CumulativePayback", &Sys::GetPaybackPerYear_CumulativePayback},
                     {"PaybackPerYear_CumulativePaybackTotal", &Sys::GetPaybackPerYear_CumulativePaybackTotal}});
    LogCases<Sys>(log, *this, {{"FlowControl_PaybackTime", &Sys::GetFlowControl_PaybackTime}});
    log.LogValue(GetCo2WeightPerPower(), "Co2WeightPerPower");
    LogCases<Sys>(log, *this,
                  {{"FlowControl_Co2WeightPerYear", &Sys::GetFlowControl_Co2WeightPerYear},
                   {"FlowControl_SavedCo2WeightPerYear", &Sys::GetFlowControl_SavedCo2WeightPerYear}});
    // Closes the block opened by the start marker; a block without this line was cut short.
    log.LogValue("---stp---", "");
}

void TWexEnergyProjectAnalysis::DebugLog(const std::string& fileName)
{
    TWexDebugLog log = OpenValueLog(fileName);
    DebugLog(log);
}

// Logs the project's own two settings and its totals. It does not go through the systems behind
// them; their values are logged by the system overload.
void TWexEnergyProjectAnalysis::DebugLog(TWexDebugLog& log)
{
    log.LogValue("---sta---", "");
    log.LogValue(static_cast<int32_t>(GetUtility_IncentiveRebateInterval()), "Utility_IncentiveRebateInterval");
    log.LogValue(static_cast<double>(GetUtility_Rebate()), "Utility_Rebate");
    LogCases<Proj>(log, *this,
                   {{"FlowControl_OperatingPowerPerYearTotal", &Proj::GetFlowControl_OperatingPowerPerYearTotal},
                    {"FlowControl_SavedOperatingPowerPerYearTotal",
                     &Proj::GetFlowControl_SavedOperatingPowerPerYearTotal},
                    {"FlowControl_SavedCostPerYearTotal", &Proj::GetFlowControl_SavedCostPerYearTotal}});
    // Nine getters over 3 cases and 7 years, 189 values. PaybackPerYear_PaybackTotal and
    // PaybackPerYear_CumulativePaybackTotal are also labels in the system block, so only the
    // surrounding block tells which analysis a value belongs to.
    LogIndexed<Proj>(
        log, *this, PaybackYearHigh,
        {{"PaybackPerYear_SavedOperatingCostTotal", &Proj::GetPaybackPerYear_SavedOperatingCostTotal},
         {"PaybackPerYear_SavedCostTotal", &Proj::GetPaybackPerYear_SavedCostTotal},
         {"PaybackPerYear_SavedUtilityDemandChargeTotal", &Proj::GetPaybackPerYear_SavedUtilityDemandChargeTotal},
         {"PaybackPerYear_EquipmentCostTotal", &Proj::GetPaybackPerYear_EquipmentCostTotal},
         {"PaybackPerYear_InstallationCostTotal", &Proj::GetPaybackPerYear_InstallationCostTotal},
         {"PaybackPerYear_UtilityIncentiveTotal", &Proj::GetPaybackPerYear_UtilityIncentiveTotal},
         {"PaybackPerYear_UtilityRebateTotal", &Proj::GetPaybackPerYear_UtilityRebateTotal},
         {"PaybackPerYear_PaybackTotal", &Proj::GetPaybackPerYear_PaybackTotal},
         {"PaybackPerYear_CumulativePaybackTotal", &Proj::GetPaybackPerYear_CumulativePaybackTotal}});
    // FlowControl_PaybackTime is likewise a label in both blocks; here it is the project's figure.
    LogCases<Proj>(log, *this,
                   {{"FlowControl_SavedOperatingCostPerYearTotal", &Proj::GetFlowControl_SavedOperatingCostPerYearTotal},
                    {"FlowControl_PaybackTime", &Proj::GetFlowControl_PaybackTime},
                    {"FlowControl_Co2WeightPerYearTotal", &Proj::GetFlowControl_Co2WeightPerYearTotal},
                    {"FlowControl_SavedCo2WeightPerYearTotal", &Proj::GetFlowControl_SavedCo2WeightPerYearTotal}});
    log.LogValue("---stp---", "");
}
