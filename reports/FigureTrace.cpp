// Where a result figure comes from (see FigureTrace.h).
#include "FigureTrace.h"

#include "ResultCells.h"
#include "WexShared.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using Sys = TWexEnergySystemAnalysis;
using Proj = TWexEnergyProjectAnalysis;

constexpr int Drive = 1;
constexpr int Present = 3;
constexpr int StartColumn = 1, FirstYear = 2, LastYear = 6, FiveYears = 7;

// What a value is measured in; the texts follow the project's currency,
// power and weight units.
enum class TUnit { None, Flag, Percent, Hours, HoursPerYear, Hp, Kw, KwhPerYear, Money, MoneyPerYear, MoneyPerHour,
                   RatePerKwh, DemandCharge, DemandRebate, WeightPerKwh, WeightPerYear, Years };

struct TValueInfo {
    const char* Caption;
    TUnit Unit;
    TTraceOrigin Origin;
};

// Every value a trace may reach, by the name the value log gives it.
const std::map<std::string, TValueInfo, std::less<>>& Infos()
{
    using O = TTraceOrigin;
    static const std::map<std::string, TValueInfo, std::less<>> infos{
        // Typed in the editor or on the utility page.
        {"Mtr_Hp", {"Motor power (hp)", TUnit::Hp, O::Typed}},
        {"Mtr_Kw", {"Motor power (kW)", TUnit::Kw, O::Typed}},
        {"Mtr_Eff", {"Motor efficiency", TUnit::Percent, O::Typed}},
        {"Motor_NumberOfTimesRewound", {"Times rewound", TUnit::None, O::Typed}},
        {"Motor_EfficiencyLostPerRewind", {"Efficiency lost per rewind", TUnit::Percent, O::Typed}},
        {"Flow_Percent", {"Flow", TUnit::Percent, O::Typed}},
        {"Flow_Time", {"Share of the operating time", TUnit::Percent, O::Typed}},
        {"Peak_Select", {"Billed at the alternate rate", TUnit::Flag, O::Typed}},
        {"Flow_IsAcrossTheLine", {"Present system runs across the line (bypass)", TUnit::Flag, O::Typed}},
        {"Hours_PerDay", {"Hours per day", TUnit::Hours, O::Typed}},
        {"Days_PerWeek", {"Days per week", TUnit::None, O::Typed}},
        {"Weeks_PerYear", {"Weeks per year", TUnit::None, O::Typed}},
        {"Hours_PerYear", {"Hours per year (typed)", TUnit::HoursPerYear, O::Typed}},
        {"HoursSelect", {"Hours entered per year (1) or per day, week and year (0)", TUnit::None, O::Typed}},
        {"Utility_Rate", {"Utility rate", TUnit::RatePerKwh, O::Typed}},
        {"Alternate_Rate", {"Alternate rate", TUnit::RatePerKwh, O::Typed}},
        {"Demand_Charge", {"Demand charge", TUnit::DemandCharge, O::Typed}},
        {"Demand_Rebate", {"Demand-charge rebate", TUnit::DemandRebate, O::Typed}},
        {"Kw_Kva", {"Demand billed per kW (0) or kVA (1)", TUnit::None, O::Typed}},
        {"Drive_Sell_Price", {"Drive price", TUnit::Money, O::Typed}},
        {"Installation_Cost", {"Install cost", TUnit::Money, O::Typed}},
        {"Utility_MotorPowerRebate", {"Motor power rebate", TUnit::Money, O::Typed}},
        {"Utility_MotorPowerRebatePer", {"Rebate per power unit (0) or per system (1)", TUnit::None, O::Typed}},
        {"Utility_MotorPowerRebateInterval", {"Motor power rebate one-time (1) or yearly (0)", TUnit::None, O::Typed}},
        {"Systems", {"Number of identical systems", TUnit::None, O::Typed}},
        {"Utility_Rebate", {"Project utility incentive", TUnit::Money, O::Typed}},
        {"Utility_IncentiveRebateInterval", {"Utility incentive one-time (1) or yearly (0)", TUnit::None, O::Typed}},
        // The program setup.
        {"FlowPercent_Efficiency", {"Efficiency factor of the curve", TUnit::None, O::Setup}},
        {"Carbon_Foot_Print_Selection", {"CO2 source (0 coal, 1 natural gas, 2 oil, 3 user defined)", TUnit::None, O::Setup}},
        {"Cfp_Lbs", {"CO2 per kWh, user defined", TUnit::WeightPerKwh, O::Setup}},
        {"Cfp_Lbs1", {"CO2 per kWh, coal", TUnit::WeightPerKwh, O::Setup}},
        {"Cfp_Lbs2", {"CO2 per kWh, natural gas", TUnit::WeightPerKwh, O::Setup}},
        {"Cfp_Lbs3", {"CO2 per kWh, oil", TUnit::WeightPerKwh, O::Setup}},
        {"Kva_Conversion", {"Power factor from kW to kVA", TUnit::None, O::Setup}},
        {"L3s", {"Payback per year shown cumulative", TUnit::Flag, O::Setup}},
        // Computed by the energy model.
        {"OperatingTimePerYear", {"Operating hours per year", TUnit::HoursPerYear, O::Computed}},
        {"OperatingTimePerYearTotal", {"Operating hours per year of all identical systems", TUnit::HoursPerYear, O::Computed}},
        {"FlowPercent_FlowPercent", {"Flow", TUnit::Percent, O::Computed}},
        {"FlowPercent_FlowTime", {"Share of the operating time", TUnit::Percent, O::Computed}},
        {"FlowPercent_OperatingTimePerYear", {"Hours per year", TUnit::HoursPerYear, O::Computed}},
        {"FlowPercent_ShaftPower", {"Shaft power", TUnit::Hp, O::Computed}},
        {"FlowPercent_OperatingPowerRequired", {"Electrical power", TUnit::Kw, O::Computed}},
        {"FlowPercent_OperatingCostPerHour", {"Cost per hour", TUnit::MoneyPerHour, O::Computed}},
        {"FlowPercent_OperatingCostPerYear", {"Cost per year", TUnit::MoneyPerYear, O::Computed}},
        {"FlowPercent_OperatingPowerPerYear", {"Energy per year", TUnit::KwhPerYear, O::Computed}},
        {"FlowControl_OperatingCostPerYear", {"Energy cost per year", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_OperatingPowerPerYear", {"Energy per year", TUnit::KwhPerYear, O::Computed}},
        {"FlowControl_OperatingPowerPerYearTotal", {"Energy per year of all identical systems", TUnit::KwhPerYear, O::Computed}},
        {"Co2WeightPerPower", {"CO2 per kWh of the chosen source", TUnit::WeightPerKwh, O::Computed}},
        {"FlowControl_Co2WeightPerYear", {"CO2 per year", TUnit::WeightPerYear, O::Computed}},
        {"FlowControl_Co2WeightPerYearTotal", {"CO2 per year of all identical systems", TUnit::WeightPerYear, O::Computed}},
        {"FlowControl_SavedOperatingCostPerYear", {"Energy cost saved per year", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_SavedOperatingCostPerYearTotal", {"Energy cost saved per year of all identical systems", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_SavedOperatingPowerPerYear", {"Energy saved per year", TUnit::KwhPerYear, O::Computed}},
        {"FlowControl_SavedOperatingPowerPerYearTotal", {"Energy saved per year of all identical systems", TUnit::KwhPerYear, O::Computed}},
        {"FlowControl_SavedCo2WeightPerYear", {"CO2 saved per year", TUnit::WeightPerYear, O::Computed}},
        {"FlowControl_SavedCo2WeightPerYearTotal", {"CO2 saved per year of all identical systems", TUnit::WeightPerYear, O::Computed}},
        {"FlowControl_SavedPowerRequiredMinimum", {"Demand the drive reliably takes off the peak", TUnit::Kw, O::Computed}},
        {"FlowControl_SavedUtilityDemandChargePerYear", {"Demand charge saved per year", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_SavedUtilityDemandChargePerYearTotal", {"Demand charge saved per year of all identical systems", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_EarnedUtilityDemandChargeRebate", {"Demand-charge rebate earned", TUnit::Money, O::Computed}},
        {"FlowControl_SavedCostPerYear", {"Cost saved per year incl. demand charge", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_SavedCostPerYearTotal", {"Cost saved per year of all identical systems", TUnit::MoneyPerYear, O::Computed}},
        {"FlowControl_PaybackTime", {"Payback time", TUnit::Years, O::Computed}},
        {"EquipmentCost", {"Equipment cost", TUnit::Money, O::Computed}},
        {"InstallationCost", {"Installation cost", TUnit::Money, O::Computed}},
        {"UtilityMotorPowerRebate", {"Motor power rebate amount", TUnit::Money, O::Computed}},
        {"PaybackPerYear_EquipmentCost", {"Equipment cost", TUnit::Money, O::Computed}},
        {"PaybackPerYear_InstallationCost", {"Installation cost", TUnit::Money, O::Computed}},
        {"PaybackPerYear_Expenses", {"Expenses", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedOperatingCost", {"Energy cost saved", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedUtilityDemandCharge", {"Demand charge saved", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedCost", {"Cost saved", TUnit::Money, O::Computed}},
        {"PaybackPerYear_UtilityRebate", {"Rebates", TUnit::Money, O::Computed}},
        {"PaybackPerYear_Savings", {"Savings and rebates", TUnit::Money, O::Computed}},
        {"PaybackPerYear_CumulativePayback", {"Cash position", TUnit::Money, O::Computed}},
        {"PaybackPerYear_Payback", {"Payback shown", TUnit::Money, O::Computed}},
        {"PaybackPerYear_EquipmentCostTotal", {"Equipment cost, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_InstallationCostTotal", {"Installation cost, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_ExpensesTotal", {"Expenses, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedOperatingCostTotal", {"Energy cost saved, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedUtilityDemandChargeTotal", {"Demand charge saved, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_SavedCostTotal", {"Cost saved, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_UtilityRebateTotal", {"Rebates, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_CumulativePaybackTotal", {"Cash position of all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_PaybackTotal", {"Net cash flow, all identical systems", TUnit::Money, O::Computed}},
        {"PaybackPerYear_UtilityIncentiveTotal", {"Project utility incentive", TUnit::Money, O::Computed}},
    };
    return infos;
}

const TValueInfo* InfoOf(std::string_view name)
{
    const auto& infos = Infos();
    const auto it = infos.find(name);
    return it == infos.end() ? nullptr : &it->second;
}

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The name of a system's value without its "Total": what one system gives.
std::string WithoutTotal(const std::string& name) { return name.substr(0, name.size() - 5); }

// Getters of a system's values by their logged names.
double ReadSystem(Sys& s, const TTraceKey& k)
{
    using CaseGetter = double (Sys::*)(int);
    using IndexedGetter = double (Sys::*)(int, int);
    static const std::map<std::string, CaseGetter, std::less<>> cases{
        {"FlowControl_OperatingCostPerYear", &Sys::GetFlowControl_OperatingCostPerYear},
        {"FlowControl_OperatingPowerPerYear", &Sys::GetFlowControl_OperatingPowerPerYear},
        {"FlowControl_OperatingPowerPerYearTotal", &Sys::GetFlowControl_OperatingPowerPerYearTotal},
        {"FlowControl_Co2WeightPerYear", &Sys::GetFlowControl_Co2WeightPerYear},
        {"FlowControl_Co2WeightPerYearTotal", &Sys::GetFlowControl_Co2WeightPerYearTotal},
        {"FlowControl_SavedOperatingCostPerYear", &Sys::GetFlowControl_SavedOperatingCostPerYear},
        {"FlowControl_SavedOperatingCostPerYearTotal", &Sys::GetFlowControl_SavedOperatingCostPerYearTotal},
        {"FlowControl_SavedOperatingPowerPerYear", &Sys::GetFlowControl_SavedOperatingPowerPerYear},
        {"FlowControl_SavedOperatingPowerPerYearTotal", &Sys::GetFlowControl_SavedOperatingPowerPerYearTotal},
        {"FlowControl_SavedCo2WeightPerYear", &Sys::GetFlowControl_SavedCo2WeightPerYear},
        {"FlowControl_SavedCo2WeightPerYearTotal", &Sys::GetFlowControl_SavedCo2WeightPerYearTotal},
        {"FlowControl_SavedPowerRequiredMinimum", &Sys::GetFlowControl_SavedPowerRequiredMinimum},
        {"FlowControl_SavedUtilityDemandChargePerYear", &Sys::GetFlowControl_SavedUtilityDemandChargePerYear},
        {"FlowControl_SavedUtilityDemandChargePerYearTotal", &Sys::GetFlowControl_SavedUtilityDemandChargePerYearTotal},
        {"FlowControl_EarnedUtilityDemandChargeRebate", &Sys::GetFlowControl_EarnedUtilityDemandChargeRebate},
        {"FlowControl_SavedCostPerYear", &Sys::GetFlowControl_SavedCostPerYear},
        {"FlowControl_SavedCostPerYearTotal", &Sys::GetFlowControl_SavedCostPerYearTotal},
        {"FlowControl_PaybackTime", &Sys::GetFlowControl_PaybackTime},
    };
    static const std::map<std::string, IndexedGetter, std::less<>> indexed{
        {"FlowPercent_Efficiency", &Sys::GetFlowPercent_Efficiency},
        {"FlowPercent_FlowPercent", &Sys::GetFlowPercent_FlowPercent},
        {"FlowPercent_FlowTime", &Sys::GetFlowPercent_FlowTime},
        {"FlowPercent_OperatingTimePerYear", &Sys::GetFlowPercent_OperatingTimePerYear},
        {"FlowPercent_ShaftPower", &Sys::GetFlowPercent_ShaftPower},
        {"FlowPercent_OperatingPowerRequired", &Sys::GetFlowPercent_OperatingPowerRequired},
        {"FlowPercent_OperatingCostPerHour", &Sys::GetFlowPercent_OperatingCostPerHour},
        {"FlowPercent_OperatingCostPerYear", &Sys::GetFlowPercent_OperatingCostPerYear},
        {"FlowPercent_OperatingPowerPerYear", &Sys::GetFlowPercent_OperatingPowerPerYear},
        {"PaybackPerYear_EquipmentCost", &Sys::GetPaybackPerYear_EquipmentCost},
        {"PaybackPerYear_EquipmentCostTotal", &Sys::GetPaybackPerYear_EquipmentCostTotal},
        {"PaybackPerYear_InstallationCost", &Sys::GetPaybackPerYear_InstallationCost},
        {"PaybackPerYear_InstallationCostTotal", &Sys::GetPaybackPerYear_InstallationCostTotal},
        {"PaybackPerYear_Expenses", &Sys::GetPaybackPerYear_Expenses},
        {"PaybackPerYear_ExpensesTotal", &Sys::GetPaybackPerYear_ExpensesTotal},
        {"PaybackPerYear_SavedOperatingCost", &Sys::GetPaybackPerYear_SavedOperatingCost},
        {"PaybackPerYear_SavedOperatingCostTotal", &Sys::GetPaybackPerYear_SavedOperatingCostTotal},
        {"PaybackPerYear_SavedUtilityDemandCharge", &Sys::GetPaybackPerYear_SavedUtilityDemandCharge},
        {"PaybackPerYear_SavedUtilityDemandChargeTotal", &Sys::GetPaybackPerYear_SavedUtilityDemandChargeTotal},
        {"PaybackPerYear_SavedCost", &Sys::GetPaybackPerYear_SavedCost},
        {"PaybackPerYear_SavedCostTotal", &Sys::GetPaybackPerYear_SavedCostTotal},
        {"PaybackPerYear_UtilityRebate", &Sys::GetPaybackPerYear_UtilityRebate},
        {"PaybackPerYear_UtilityRebateTotal", &Sys::GetPaybackPerYear_UtilityRebateTotal},
        {"PaybackPerYear_Savings", &Sys::GetPaybackPerYear_Savings},
        {"PaybackPerYear_CumulativePayback", &Sys::GetPaybackPerYear_CumulativePayback},
        {"PaybackPerYear_CumulativePaybackTotal", &Sys::GetPaybackPerYear_CumulativePaybackTotal},
        {"PaybackPerYear_Payback", &Sys::GetPaybackPerYear_Payback},
        {"PaybackPerYear_PaybackTotal", &Sys::GetPaybackPerYear_PaybackTotal},
    };
    static const std::map<std::string, std::function<double(Sys&, int)>, std::less<>> inputs{
        {"Mtr_Hp", [](Sys& s, int) { return double(s.GetMtr_Hp()); }},
        {"Mtr_Kw", [](Sys& s, int) { return double(s.GetMtr_Kw()); }},
        {"Mtr_Eff", [](Sys& s, int) { return double(s.GetMtr_Eff()); }},
        {"Motor_NumberOfTimesRewound", [](Sys& s, int) { return double(s.GetMotor_NumberOfTimesRewound()); }},
        {"Motor_EfficiencyLostPerRewind", [](Sys& s, int) { return double(s.GetMotor_EfficiencyLostPerRewind()); }},
        {"Flow_Percent", [](Sys& s, int p) { return double(s.GetFlow_Percent(p)); }},
        {"Flow_Time", [](Sys& s, int p) { return double(s.GetFlow_Time(p)); }},
        {"Peak_Select", [](Sys& s, int p) { return s.GetPeak_Select(p) ? 1.0 : 0.0; }},
        {"Flow_IsAcrossTheLine", [](Sys& s, int) { return s.GetFlow_IsAcrossTheLine() ? 1.0 : 0.0; }},
        {"Hours_PerDay", [](Sys& s, int) { return double(s.GetHours_PerDay()); }},
        {"Days_PerWeek", [](Sys& s, int) { return double(s.GetDays_PerWeek()); }},
        {"Weeks_PerYear", [](Sys& s, int) { return double(s.GetWeeks_PerYear()); }},
        {"Hours_PerYear", [](Sys& s, int) { return double(s.GetHours_PerYear()); }},
        {"HoursSelect", [](Sys& s, int) { return double(s.GetHoursSelect()); }},
        {"Utility_Rate", [](Sys& s, int) { return double(s.GetUtility_Rate()); }},
        {"Alternate_Rate", [](Sys& s, int) { return double(s.GetAlternate_Rate()); }},
        {"Demand_Charge", [](Sys& s, int) { return double(s.GetDemand_Charge()); }},
        {"Demand_Rebate", [](Sys& s, int) { return double(s.GetDemand_Rebate()); }},
        {"Kw_Kva", [](Sys& s, int) { return double(s.GetKw_Kva()); }},
        {"Drive_Sell_Price", [](Sys& s, int) { return double(s.GetDrive_Sell_Price()); }},
        {"Installation_Cost", [](Sys& s, int) { return double(s.GetInstallation_Cost()); }},
        {"Utility_MotorPowerRebate", [](Sys& s, int) { return double(s.GetUtility_MotorPowerRebate()); }},
        {"Utility_MotorPowerRebatePer", [](Sys& s, int) { return double(s.GetUtility_MotorPowerRebatePer()); }},
        {"Utility_MotorPowerRebateInterval", [](Sys& s, int) { return double(s.GetUtility_MotorPowerRebateInterval()); }},
        {"Systems", [](Sys& s, int) { return double(s.GetSystems()); }},
        {"Carbon_Foot_Print_Selection", [](Sys& s, int) { return double(s.Settings().Carbon_Foot_Print_Selection); }},
        {"Cfp_Lbs", [](Sys& s, int) { return s.Settings().Cfp_Lbs; }},
        {"Cfp_Lbs1", [](Sys& s, int) { return s.Settings().Cfp_Lbs1; }},
        {"Cfp_Lbs2", [](Sys& s, int) { return s.Settings().Cfp_Lbs2; }},
        {"Cfp_Lbs3", [](Sys& s, int) { return s.Settings().Cfp_Lbs3; }},
        {"Kva_Conversion", [](Sys& s, int) { return s.Settings().Kva_Conversion; }},
        {"L3s", [](Sys& s, int) { return s.Settings().L3s ? 1.0 : 0.0; }},
        {"OperatingTimePerYear", [](Sys& s, int) { return double(s.GetOperatingTimePerYear()); }},
        {"OperatingTimePerYearTotal", [](Sys& s, int) { return double(s.GetOperatingTimePerYearTotal()); }},
        {"Co2WeightPerPower", [](Sys& s, int) { return s.GetCo2WeightPerPower(); }},
        {"EquipmentCost", [](Sys& s, int) { return s.GetEquipmentCost(); }},
        {"InstallationCost", [](Sys& s, int) { return s.GetInstallationCost(); }},
        {"UtilityMotorPowerRebate", [](Sys& s, int) { return s.GetUtilityMotorPowerRebate(); }},
    };
    if (const auto it = cases.find(k.Name); it != cases.end())
        return (s.*(it->second))(k.Index1);
    if (const auto it = indexed.find(k.Name); it != indexed.end())
        return (s.*(it->second))(k.Index1, k.Index2);
    if (const auto it = inputs.find(k.Name); it != inputs.end())
        return it->second(s, k.Index1);
    return 0;
}

double ReadProject(Proj& p, const TTraceKey& k)
{
    using CaseGetter = double (Proj::*)(int);
    using IndexedGetter = double (Proj::*)(int, int);
    static const std::map<std::string, CaseGetter, std::less<>> cases{
        {"FlowControl_OperatingPowerPerYearTotal", &Proj::GetFlowControl_OperatingPowerPerYearTotal},
        {"FlowControl_SavedOperatingPowerPerYearTotal", &Proj::GetFlowControl_SavedOperatingPowerPerYearTotal},
        {"FlowControl_SavedCostPerYearTotal", &Proj::GetFlowControl_SavedCostPerYearTotal},
        {"FlowControl_SavedOperatingCostPerYearTotal", &Proj::GetFlowControl_SavedOperatingCostPerYearTotal},
        {"FlowControl_PaybackTime", &Proj::GetFlowControl_PaybackTime},
        {"FlowControl_Co2WeightPerYearTotal", &Proj::GetFlowControl_Co2WeightPerYearTotal},
        {"FlowControl_SavedCo2WeightPerYearTotal", &Proj::GetFlowControl_SavedCo2WeightPerYearTotal},
    };
    static const std::map<std::string, IndexedGetter, std::less<>> indexed{
        {"PaybackPerYear_SavedOperatingCostTotal", &Proj::GetPaybackPerYear_SavedOperatingCostTotal},
        {"PaybackPerYear_SavedCostTotal", &Proj::GetPaybackPerYear_SavedCostTotal},
        {"PaybackPerYear_SavedUtilityDemandChargeTotal", &Proj::GetPaybackPerYear_SavedUtilityDemandChargeTotal},
        {"PaybackPerYear_EquipmentCostTotal", &Proj::GetPaybackPerYear_EquipmentCostTotal},
        {"PaybackPerYear_InstallationCostTotal", &Proj::GetPaybackPerYear_InstallationCostTotal},
        {"PaybackPerYear_ExpensesTotal", &Proj::GetPaybackPerYear_ExpensesTotal},
        {"PaybackPerYear_UtilityIncentiveTotal", &Proj::GetPaybackPerYear_UtilityIncentiveTotal},
        {"PaybackPerYear_UtilityRebateTotal", &Proj::GetPaybackPerYear_UtilityRebateTotal},
        {"PaybackPerYear_PaybackTotal", &Proj::GetPaybackPerYear_PaybackTotal},
        {"PaybackPerYear_CumulativePaybackTotal", &Proj::GetPaybackPerYear_CumulativePaybackTotal},
    };
    if (const auto it = cases.find(k.Name); it != cases.end())
        return (p.*(it->second))(k.Index1);
    if (const auto it = indexed.find(k.Name); it != indexed.end())
        return (p.*(it->second))(k.Index1, k.Index2);
    if (k.Name == "Utility_Rebate")
        return p.GetUtility_Rebate();
    if (k.Name == "Utility_IncentiveRebateInterval")
        return p.GetUtility_IncentiveRebateInterval();
    return 0;
}

// The project's values its value log does not print.
bool LoggedInProject(std::string_view name) { return name != "PaybackPerYear_ExpensesTotal"; }

QString Words(const char* text) { return QString::fromUtf8(text); }

QString CaseWords(int c)
{
    switch (c) {
    case Drive: return QStringLiteral("the drive");
    case 2: return QStringLiteral("across the line");
    case Present: return QStringLiteral("the present method");
    default: return QStringLiteral("case %1").arg(c);
    }
}

// A column of the payback table: a position is after a year, money is in it.
QString ColumnWords(int y, bool position)
{
    if (y == StartColumn)
        return QStringLiteral("at the start");
    if (y == FiveYears)
        return position ? QStringLiteral("five-year total") : QStringLiteral("over five years");
    return (position ? QStringLiteral("after year %1") : QStringLiteral("in year %1")).arg(y - 1);
}

} // namespace

// ---- values ----

QString TTraceValue::Text() const
{
    if (std::isinf(Value))
        return QStringLiteral("never");
    if (Unit == QLatin1String("yes/no"))
        return Value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    const double fraction = Value - std::trunc(Value);
    const bool factor = (Unit.isEmpty() && Prefix.isEmpty()) || Unit.contains(QLatin1String("/kWh")) ||
                        Unit == QLatin1String("years");
    const int decimals = fraction == 0 ? 0 : factor ? 4 : 2;
    QString text = NumberText(decimals, Value);
    if (!Prefix.isEmpty())
        text = Prefix + QLatin1Char(' ') + text;
    if (!Unit.isEmpty())
        text += (Unit.startsWith(u'/') ? QString() : QStringLiteral(" ")) + Unit;
    return text;
}

QString TTraceValue::LogName(int shownSystem) const
{
    QString name = QString::fromStdString(Key.Name);
    if (Key.Index1 >= 0) {
        name += QStringLiteral("[%1").arg(Key.Index1);
        if (Key.Index2 >= 0)
            name += QStringLiteral(", %1").arg(Key.Index2);
        name += QLatin1Char(']');
    }
    if (Key.System == 0)
        name += QStringLiteral(" (project)");
    else if (Key.System != shownSystem)
        name += QStringLiteral(" of system %1").arg(Key.System);
    return name;
}

TFigureTracer::TFigureTracer(TWexEnergyProjectAnalysis& project, int systemIndex, const TResultOptions& options)
    : m_project(project), m_system(systemIndex), m_options(options)
{
}

TWexEnergySystemAnalysis* TFigureTracer::System(const TTraceKey& key) const
{
    return key.System > 0 ? m_project.Items(key.System) : nullptr;
}

double TFigureTracer::Read(const TTraceKey& key)
{
    if (key.System == 0)
        return ReadProject(m_project, key);
    TWexEnergySystemAnalysis* sys = System(key);
    return sys ? ReadSystem(*sys, key) : 0;
}

QString TFigureTracer::UnitOf(const std::string& name, const TTraceKey& key) const
{
    const TValueInfo* info = InfoOf(name);
    const QString& currency = m_options.CurrencySymbol;
    const QString weight = WeightUnitCaption(m_options.MetricUnits);
    TWexEnergySystemAnalysis* sys = System(key.System ? key : TTraceKey{{}, -1, -1, m_system});
    const QString demandUnit = sys && sys->GetKw_Kva() > 0 ? QStringLiteral("kVA") : QStringLiteral("kW");
    // A motor power rebate is a rate per hp or kW, or a flat amount.
    if (name == "Utility_MotorPowerRebate" && sys && sys->GetUtility_MotorPowerRebatePer() == 0)
        return currency + QStringLiteral("/") + m_options.PowerUnits;
    switch (info ? info->Unit : TUnit::None) {
    case TUnit::None: return {};
    case TUnit::Flag: return QStringLiteral("yes/no");
    case TUnit::Percent: return QStringLiteral("%");
    case TUnit::Hours: return QStringLiteral("h");
    case TUnit::HoursPerYear: return QStringLiteral("h/yr");
    case TUnit::Hp: return QStringLiteral("hp");
    case TUnit::Kw: return QStringLiteral("kW");
    case TUnit::KwhPerYear: return QStringLiteral("kWh/yr");
    case TUnit::Money: return currency;
    case TUnit::MoneyPerYear: return currency + QStringLiteral("/yr");
    case TUnit::MoneyPerHour: return currency + QStringLiteral("/h");
    case TUnit::RatePerKwh: return currency + QStringLiteral("/kWh");
    case TUnit::DemandCharge: return currency + QStringLiteral("/%1 per month").arg(demandUnit);
    case TUnit::DemandRebate: return currency + QStringLiteral("/%1").arg(demandUnit);
    case TUnit::WeightPerKwh: return weight + QStringLiteral("/kWh");
    case TUnit::WeightPerYear: return weight + QStringLiteral("/yr");
    case TUnit::Years: return QStringLiteral("years");
    }
    return {};
}

TTraceValue TFigureTracer::Make(TTraceKey key)
{
    TTraceValue v;
    const TValueInfo* info = InfoOf(key.Name);
    QString caption = info ? Words(info->Caption) : QString::fromStdString(key.Name);
    const bool perPoint = key.Name.starts_with("FlowPercent_");
    const bool perYear = key.Name.starts_with("PaybackPerYear_");
    const bool caseIndexed = perPoint || perYear || key.Name.starts_with("FlowControl_");
    TWexEnergySystemAnalysis* sys = System(key);
    if (perPoint && key.Index2 > 0) {
        caption += QStringLiteral(" at point %1").arg(key.Index2);
        // A point is named by its duty-cycle flow, the drive's: across the
        // line the present method's own flow is 100 % at every point, which
        // would make all ten points read alike.
        if (sys)
            caption += QStringLiteral(" (%1 % flow)").arg(sys->GetFlowPercent_FlowPercent(1, key.Index2));
    }
    if (perYear && key.Index2 > 0) {
        // The payback columns are positions: where the money stands after a year.
        const bool position = key.Name.find("CumulativePayback") != std::string::npos ||
                              key.Name.starts_with("PaybackPerYear_Payback");
        caption += QLatin1Char(' ') + ColumnWords(key.Index2, position);
    }
    if (caseIndexed && key.Index1 > 0)
        caption += QStringLiteral(", ") + CaseWords(key.Index1);
    else if (key.Index1 > 0)
        caption += QStringLiteral(", point %1").arg(key.Index1);
    if (key.System == 0)
        caption = QStringLiteral("Project: ") + caption;
    v.Caption = caption;
    v.Unit = UnitOf(key.Name, key);
    // Money reads as the results show it: "$ 1,234" and "$ 1,234/yr".
    if (!m_options.CurrencySymbol.isEmpty() && v.Unit.startsWith(m_options.CurrencySymbol)) {
        v.Prefix = m_options.CurrencySymbol;
        v.Unit.remove(0, m_options.CurrencySymbol.size());
    }
    v.Origin = info ? info->Origin : TTraceOrigin::Computed;
    v.Logged = key.System == 0 ? LoggedInProject(key.Name)
                               : !(EndsWith(key.Name, "Total") && key.Name != "OperatingTimePerYearTotal");
    // The value log prints the operating hours of one system only.
    if (key.Name == "OperatingTimePerYearTotal")
        v.Logged = false;
    v.Value = Read(key);
    v.Key = std::move(key);
    return v;
}

TTraceValue TFigureTracer::Value(const TTraceKey& key) { return Make(key); }

TTraceKey TFigureTracer::Of(const TTraceKey& key, const char* name, int index1, int index2) const
{
    return {name, index1, index2, key.System};
}

// ---- cells ----

std::optional<TTraceKey> TFigureTracer::FigureOfCell(int cell, int systemIndex)
{
    using enum TResultCellId;
    struct TCellFigure {
        TResultCellId Cell;
        const char* Name;
        int Case;
        int Column; // -1: none
        bool Project;
    };
    static const TCellFigure figures[] = {
        {PresentCo2, "FlowControl_Co2WeightPerYear", Present, -1, false},
        {DriveCo2, "FlowControl_Co2WeightPerYear", Drive, -1, false},
        {PresentCo2Total, "FlowControl_Co2WeightPerYearTotal", Present, -1, false},
        {DriveCo2Total, "FlowControl_Co2WeightPerYearTotal", Drive, -1, false},
        {ProjectPresentCo2, "FlowControl_Co2WeightPerYearTotal", Present, -1, true},
        {ProjectDriveCo2, "FlowControl_Co2WeightPerYearTotal", Drive, -1, true},
        {SavedCo2, "FlowControl_SavedCo2WeightPerYear", Present, -1, false},
        {SavedCo2Total, "FlowControl_SavedCo2WeightPerYearTotal", Present, -1, false},
        {ProjectSavedCo2, "FlowControl_SavedCo2WeightPerYearTotal", Present, -1, true},
        {PresentEnergy, "FlowControl_OperatingPowerPerYear", Present, -1, false},
        {DriveEnergy, "FlowControl_OperatingPowerPerYear", Drive, -1, false},
        {PresentEnergyTotal, "FlowControl_OperatingPowerPerYearTotal", Present, -1, false},
        {DriveEnergyTotal, "FlowControl_OperatingPowerPerYearTotal", Drive, -1, false},
        {ProjectPresentEnergy, "FlowControl_OperatingPowerPerYearTotal", Present, -1, true},
        {ProjectDriveEnergy, "FlowControl_OperatingPowerPerYearTotal", Drive, -1, true},
        {SavedEnergy, "FlowControl_SavedOperatingPowerPerYear", Present, -1, false},
        {SavedEnergyTotal, "FlowControl_SavedOperatingPowerPerYearTotal", Present, -1, false},
        {ProjectSavedEnergy, "FlowControl_SavedOperatingPowerPerYearTotal", Present, -1, true},
        {PaybackTime, "FlowControl_PaybackTime", Present, -1, false},
        {ProjectPaybackTime, "FlowControl_PaybackTime", Present, -1, true},
        {SavedCost, "FlowControl_SavedCostPerYear", Present, -1, false},
        {SavedCostTotal, "FlowControl_SavedCostPerYearTotal", Present, -1, false},
        {ProjectSavedCost, "FlowControl_SavedCostPerYearTotal", Present, -1, true},
        {SavedEnergyCost, "FlowControl_SavedOperatingCostPerYear", Present, -1, false},
        {SavedEnergyCostTotal, "FlowControl_SavedOperatingCostPerYearTotal", Present, -1, false},
        {SavedDemandCharge, "FlowControl_SavedUtilityDemandChargePerYear", Present, -1, false},
        {SavedDemandChargeTotal, "FlowControl_SavedUtilityDemandChargePerYearTotal", Present, -1, false},
        {OperatingHours, "OperatingTimePerYear", -1, -1, false},
        {OperatingHoursTotal, "OperatingTimePerYearTotal", -1, -1, false},
        {EquipmentCost5Years, "PaybackPerYear_EquipmentCostTotal", Present, FiveYears, false},
        {EquipmentCostYear1, "PaybackPerYear_EquipmentCostTotal", Present, FirstYear, false},
        {ProjectEquipmentCost5Years, "PaybackPerYear_EquipmentCostTotal", Present, FiveYears, true},
        {ExpensesYear1, "PaybackPerYear_Expenses", Present, FirstYear, false},
        {ExpensesTotal5Years, "PaybackPerYear_ExpensesTotal", Present, FiveYears, false},
        {ExpensesTotalYear1, "PaybackPerYear_ExpensesTotal", Present, FirstYear, false},
        {ProjectExpenses5Years, "PaybackPerYear_ExpensesTotal", Present, FiveYears, true},
        {InstallationCost5Years, "PaybackPerYear_InstallationCostTotal", Present, FiveYears, false},
        {InstallationCostYear1, "PaybackPerYear_InstallationCostTotal", Present, FirstYear, false},
        {ProjectInstallationCost5Years, "PaybackPerYear_InstallationCostTotal", Present, FiveYears, true},
        {Payback5Years, "PaybackPerYear_PaybackTotal", Present, FiveYears, false},
        {SavedEnergyCost5Years, "PaybackPerYear_SavedOperatingCostTotal", Present, FiveYears, false},
        {ProjectSavedEnergyCostYear1, "PaybackPerYear_SavedOperatingCostTotal", Present, FirstYear, true},
        {SavedDemandCharge5Years, "PaybackPerYear_SavedUtilityDemandChargeTotal", Present, FiveYears, false},
        {ProjectSavedDemandCharge5Years, "PaybackPerYear_SavedUtilityDemandChargeTotal", Present, FiveYears, true},
        {ProjectSavedDemandChargeYear1, "PaybackPerYear_SavedUtilityDemandChargeTotal", Present, FirstYear, true},
        {UtilityRebate5Years, "PaybackPerYear_UtilityRebateTotal", Present, FiveYears, false},
        {ProjectUtilityRebate5Years, "PaybackPerYear_UtilityRebateTotal", Present, FiveYears, true},
    };
    for (const TCellFigure& f : figures)
        if (+f.Cell == cell)
            return TTraceKey{f.Name, f.Case, f.Column, f.Project ? 0 : systemIndex};
    // The five years of the payback analysis, one cell per year.
    const auto year = [&](int first, const char* name) -> std::optional<TTraceKey> {
        return TTraceKey{name, Present, FirstYear + (cell - first), systemIndex};
    };
    if (cell >= +PaybackYear1 && cell <= +PaybackYear5)
        return year(+PaybackYear1, "PaybackPerYear_PaybackTotal");
    if (cell == +SavedEnergyCostYear1)
        return TTraceKey{"PaybackPerYear_SavedOperatingCostTotal", Present, FirstYear, systemIndex};
    if (cell >= +SavedEnergyCostYear2 && cell <= +SavedEnergyCostYear5)
        return year(+SavedEnergyCostYear2 - 1, "PaybackPerYear_SavedOperatingCostTotal");
    if (cell == +SavedDemandChargeYear1)
        return TTraceKey{"PaybackPerYear_SavedUtilityDemandChargeTotal", Present, FirstYear, systemIndex};
    if (cell >= +SavedDemandChargeYear2 && cell <= +SavedDemandChargeYear5)
        return year(+SavedDemandChargeYear2 - 1, "PaybackPerYear_SavedUtilityDemandChargeTotal");
    if (cell >= +UtilityRebateYear1 && cell <= +UtilityRebateYear5)
        return year(+UtilityRebateYear1, "PaybackPerYear_UtilityRebateTotal");
    return std::nullopt;
}

std::vector<int> TraceableCells()
{
    std::vector<int> cells;
    for (int cell = ResultCellLow; cell <= ResultCellHigh; ++cell)
        if (TFigureTracer::FigureOfCell(cell, 1))
            cells.push_back(cell);
    return cells;
}

QString TFigureTracer::CellCaption(int cell)
{
    static const std::map<int, const char*> captions{
        {8, "CO2 per year, present system"}, {9, "CO2 per year, drive system"},
        {10, "CO2 per year of all identical systems, present system"},
        {12, "CO2 per year of all identical systems, drive system"},
        {11, "Project CO2 per year, present system"}, {13, "Project CO2 per year, drive system"},
        {22, "CO2 savings per year"}, {23, "CO2 savings per year of all identical systems"},
        {24, "Project CO2 savings per year"},
        {14, "Energy per year, present system"}, {15, "Energy per year, drive system"},
        {16, "Energy per year of all identical systems, present system"},
        {18, "Energy per year of all identical systems, drive system"},
        {17, "Project energy per year, present system"}, {19, "Project energy per year, drive system"},
        {30, "Energy saved per year"}, {31, "Energy saved per year of all identical systems"},
        {32, "Project energy saved per year"},
        {20, "Payback time"}, {21, "Project payback time"},
        {25, "Cost saved per year incl. demand charge"},
        {26, "Cost saved per year incl. demand charge, all identical systems"},
        {27, "Project cost saved per year incl. demand charge"},
        {28, "Energy cost saved per year"}, {29, "Energy cost saved per year, all identical systems"},
        {33, "Demand charge saved per year"}, {34, "Demand charge saved per year, all identical systems"},
        {46, "Operating hours per year"}, {47, "Operating hours per year, all identical systems"},
        {53, "Equipment cost, five years"}, {55, "Equipment cost, year 1"}, {54, "Project equipment cost"},
        {56, "Expenses of one system, year 1"}, {57, "Expenses, five years"}, {58, "Expenses, year 1"},
        {59, "Project expenses"}, {60, "Installation cost, five years"}, {62, "Installation cost, year 1"},
        {61, "Project installation cost"}, {63, "Net cash flow, five years"},
        {69, "Energy cost saved, five years"}, {70, "Energy cost saved, year 1"},
        {71, "Project energy cost saved, year 1"}, {76, "Demand charge saved, five years"},
        {77, "Project demand charge saved, five years"}, {78, "Demand charge saved, year 1"},
        {79, "Project demand charge saved, year 1"}, {84, "Rebates, five years"}, {85, "Project rebates"},
    };
    if (const auto it = captions.find(cell); it != captions.end())
        return Words(it->second);
    if (cell >= 64 && cell <= 68)
        return QStringLiteral("Net cash flow, year %1").arg(cell - 63);
    if (cell >= 72 && cell <= 75)
        return QStringLiteral("Energy cost saved, year %1").arg(cell - 70);
    if (cell >= 80 && cell <= 83)
        return QStringLiteral("Demand charge saved, year %1").arg(cell - 78);
    if (cell >= 86 && cell <= 90)
        return QStringLiteral("Rebates, year %1").arg(cell - 85);
    return {};
}

// ---- formulas ----

TTraceStep TFigureTracer::Explain(const TTraceKey& key)
{
    TTraceStep step;
    step.Value = Make(key);
    if (step.Value.Origin == TTraceOrigin::Typed) {
        step.Formula = QStringLiteral("Typed in the system editor or on the utility page.");
        return step;
    }
    if (step.Value.Origin == TTraceOrigin::Setup && key.Name != "FlowPercent_Efficiency") {
        step.Formula = QStringLiteral("Set in the program setup.");
        return step;
    }
    if (key.System == 0)
        ExplainProject(key, step);
    else if (TWexEnergySystemAnalysis* sys = System(key))
        ExplainSystem(*sys, key, step);
    return step;
}

void TFigureTracer::ExplainSystem(TWexEnergySystemAnalysis& sys, const TTraceKey& key, TTraceStep& step)
{
    const std::string& n = key.Name;
    const int c = key.Index1;
    const int i = key.Index2;
    auto add = [&](const char* name, int i1 = -1, int i2 = -1) { step.Inputs.push_back(Make(Of(key, name, i1, i2))); };
    auto formula = [&](const QString& text) { step.Formula = text; };
    const bool torveld = sys.Settings().CompatibilityMode == bcmTorveld;

    if (EndsWith(n, "Total") && n != "OperatingTimePerYearTotal") {
        formula(QStringLiteral("The value of one system times the number of identical systems."));
        const std::string one = WithoutTotal(n);
        step.Inputs.push_back(Make(Of(key, one.c_str(), c, i)));
        add("Systems");
        return;
    }
    if (n == "OperatingTimePerYearTotal") {
        formula(QStringLiteral("The operating hours of one system times the number of identical systems."));
        add("OperatingTimePerYear");
        add("Systems");
        return;
    }
    if (n == "OperatingTimePerYear") {
        if (sys.GetHoursSelect() == 1) {
            formula(QStringLiteral("The hours per year as typed."));
            add("HoursSelect");
            add("Hours_PerYear");
        } else {
            formula(QStringLiteral("Hours per day × days per week × weeks per year; 24 × 7 × 52 = 8,736 counts "
                                   "as a full year of 8,760 hours."));
            add("HoursSelect");
            add("Hours_PerDay");
            add("Days_PerWeek");
            add("Weeks_PerYear");
        }
        return;
    }
    if (n == "FlowPercent_FlowPercent") {
        if (sys.FlowControl_IsAcrossTheLine(c)) {
            formula(QStringLiteral("Across the line the motor runs at full speed: 100 % flow at every point."));
            if (c != 2)
                add("Flow_IsAcrossTheLine");
        } else {
            formula(QStringLiteral("The flow typed for the point."));
            add("Flow_Percent", i);
        }
        return;
    }
    if (n == "FlowPercent_FlowTime") {
        if (c == 2) {
            formula(QStringLiteral("Across the line the whole year counts at point 1 (100 %), none at the others."));
        } else {
            formula(QStringLiteral("The share of time typed for the point."));
            add("Flow_Time", i);
        }
        return;
    }
    if (n == "FlowPercent_Efficiency") {
        formula(QStringLiteral("The efficiency curve of the method (program setup), read at the point's flow "
                               "between its two neighbouring 10 % points; 1.0 across the line."));
        add("FlowPercent_FlowPercent", c, i);
        return;
    }
    if (n == "FlowPercent_OperatingTimePerYear") {
        formula(QStringLiteral("Share of the time at the point / 100 × operating hours per year."));
        add("FlowPercent_FlowTime", c, i);
        add("OperatingTimePerYear");
        return;
    }
    if (n == "FlowPercent_ShaftPower") {
        if (torveld)
            formula(QStringLiteral("Efficiency factor × motor power in hp; 0 when the point's flow is 0."));
        else
            formula(QStringLiteral("Motor power in hp × (flow / 100)³ / efficiency factor (cube law)."));
        add("FlowPercent_Efficiency", c, i);
        add("Mtr_Hp");
        add("FlowPercent_FlowPercent", c, i);
        return;
    }
    if (n == "FlowPercent_OperatingPowerRequired") {
        formula(QStringLiteral("Shaft power × 0.746 kW/hp / motor efficiency, the efficiency less the efficiency "
                               "lost per rewind for every rewind."));
        add("FlowPercent_ShaftPower", c, i);
        add("Mtr_Eff");
        add("Motor_EfficiencyLostPerRewind");
        add("Motor_NumberOfTimesRewound");
        return;
    }
    if (n == "FlowPercent_OperatingCostPerHour") {
        // Across the line the flag of the first 100 % point bills every point.
        std::optional<int> firstFullFlow;
        for (int p = FlowPercentLow; p <= FlowPercentHigh && !firstFullFlow; ++p)
            if (sys.GetFlow_Percent(p) == 100)
                firstFullFlow = p;
        const bool byFirstFullFlow = sys.FlowControl_IsAcrossTheLine(c) && firstFullFlow && *firstFullFlow != i;
        const bool peak = sys.GetPeak_Select(i) || (byFirstFullFlow && sys.GetPeak_Select(*firstFullFlow));
        formula(peak ? QStringLiteral("Electrical power × the alternate rate (the point is billed at it).")
                     : QStringLiteral("Electrical power × the utility rate."));
        add("FlowPercent_OperatingPowerRequired", c, i);
        add("Peak_Select", i);
        if (byFirstFullFlow)
            add("Peak_Select", *firstFullFlow);
        add(peak ? "Alternate_Rate" : "Utility_Rate");
        return;
    }
    if (n == "FlowPercent_OperatingCostPerYear") {
        formula(QStringLiteral("Hours per year at the point × cost per hour at the point."));
        add("FlowPercent_OperatingTimePerYear", c, i);
        add("FlowPercent_OperatingCostPerHour", c, i);
        return;
    }
    if (n == "FlowPercent_OperatingPowerPerYear") {
        formula(QStringLiteral("Hours per year at the point × electrical power at the point."));
        add("FlowPercent_OperatingTimePerYear", c, i);
        add("FlowPercent_OperatingPowerRequired", c, i);
        return;
    }
    if (n == "FlowControl_OperatingCostPerYear" || n == "FlowControl_OperatingPowerPerYear") {
        const bool cost = n == "FlowControl_OperatingCostPerYear";
        formula(cost ? QStringLiteral("The sum of the cost per year at the ten points.")
                     : QStringLiteral("The sum of the energy per year at the ten points."));
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            add(cost ? "FlowPercent_OperatingCostPerYear" : "FlowPercent_OperatingPowerPerYear", c, p);
        return;
    }
    if (n == "Co2WeightPerPower") {
        formula(QStringLiteral("The CO2 factor of the source chosen in the program setup."));
        add("Carbon_Foot_Print_Selection");
        switch (sys.Settings().Carbon_Foot_Print_Selection) {
        case 1: add("Cfp_Lbs2"); break;
        case 2: add("Cfp_Lbs3"); break;
        case 3: add("Cfp_Lbs"); break;
        default: add("Cfp_Lbs1"); break;
        }
        return;
    }
    if (n == "FlowControl_Co2WeightPerYear") {
        formula(QStringLiteral("CO2 per kWh × energy per year."));
        add("Co2WeightPerPower");
        add("FlowControl_OperatingPowerPerYear", c);
        return;
    }
    const auto saved = [&](const char* value, const QString& what) {
        formula(QStringLiteral("%1 of %2 less that of the drive.").arg(what, CaseWords(c)));
        add(value, c);
        add(value, Drive);
    };
    if (n == "FlowControl_SavedOperatingCostPerYear")
        return saved("FlowControl_OperatingCostPerYear", QStringLiteral("The energy cost per year"));
    if (n == "FlowControl_SavedOperatingPowerPerYear")
        return saved("FlowControl_OperatingPowerPerYear", QStringLiteral("The energy per year"));
    if (n == "FlowControl_SavedCo2WeightPerYear") {
        if (torveld) {
            formula(QStringLiteral("Energy saved per year × CO2 per kWh."));
            add("FlowControl_SavedOperatingPowerPerYear", c);
            add("Co2WeightPerPower");
        } else {
            saved("FlowControl_Co2WeightPerYear", QStringLiteral("The CO2 per year"));
        }
        return;
    }
    if (n == "FlowControl_SavedPowerRequiredMinimum") {
        formula(QStringLiteral("The smallest positive drop of the electrical power from %1 to the drive over the "
                               "points used at least 1 % of the time: the demand the drive takes off every "
                               "monthly peak.")
                    .arg(CaseWords(c)));
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
            if (sys.GetFlowPercent_FlowTime(c, p) < 1)
                continue;
            add("FlowPercent_OperatingPowerRequired", c, p);
            add("FlowPercent_OperatingPowerRequired", Drive, p);
        }
        return;
    }
    if (n == "FlowControl_SavedUtilityDemandChargePerYear" || n == "FlowControl_EarnedUtilityDemandChargeRebate") {
        const bool charge = n == "FlowControl_SavedUtilityDemandChargePerYear";
        const QString base = sys.GetKw_Kva() > 0
                                 ? QStringLiteral("The demand the drive takes off the peak / the power factor (billed per kVA)")
                                 : QStringLiteral("The demand the drive takes off the peak (billed per kW)");
        formula(base + (charge ? QStringLiteral(" × 12 months × the demand charge.")
                               : QStringLiteral(" × the demand-charge rebate, once.")));
        add("FlowControl_SavedPowerRequiredMinimum", c);
        add("Kw_Kva");
        if (sys.GetKw_Kva() > 0)
            add("Kva_Conversion");
        add(charge ? "Demand_Charge" : "Demand_Rebate");
        return;
    }
    if (n == "FlowControl_SavedCostPerYear") {
        formula(QStringLiteral("Energy cost saved per year + demand charge saved per year."));
        add("FlowControl_SavedOperatingCostPerYear", c);
        add("FlowControl_SavedUtilityDemandChargePerYear", c);
        return;
    }
    if (n == "FlowControl_PaybackTime") {
        formula(QStringLiteral("Never when nothing is saved; 0 when the rebates cover the investment at the start; "
                               "\"> 5 Years\" (6) when the cash position is still negative after five years; else "
                               "where the straight line from the position at the start to the one after five years "
                               "crosses zero: |start| / ((after five years - start) / 5)."));
        add("FlowControl_SavedCostPerYearTotal", c);
        add("PaybackPerYear_CumulativePaybackTotal", c, StartColumn);
        add("PaybackPerYear_CumulativePaybackTotal", c, LastYear);
        return;
    }
    if (n == "EquipmentCost") {
        formula(QStringLiteral("The drive price."));
        add("Drive_Sell_Price");
        return;
    }
    if (n == "InstallationCost") {
        formula(QStringLiteral("The install cost."));
        add("Installation_Cost");
        return;
    }
    if (n == "UtilityMotorPowerRebate") {
        add("Utility_MotorPowerRebatePer");
        add("Utility_MotorPowerRebate");
        if (sys.GetUtility_MotorPowerRebatePer() == 0) {
            formula(QStringLiteral("The motor power rebate per power unit × the motor power."));
            add(sys.Settings().Power_Kw_Selected ? "Mtr_Kw" : "Mtr_Hp");
        } else {
            formula(QStringLiteral("The motor power rebate, a flat amount per system."));
        }
        return;
    }
    if (n == "PaybackPerYear_EquipmentCost" || n == "PaybackPerYear_InstallationCost") {
        const bool equipment = n == "PaybackPerYear_EquipmentCost";
        if (i == StartColumn || i == FirstYear || i == FiveYears) {
            formula(equipment ? QStringLiteral("The equipment cost, paid at the start (shown again in year 1 and "
                                               "in the five-year total).")
                              : QStringLiteral("The installation cost, paid at the start (shown again in year 1 "
                                               "and in the five-year total)."));
            add(equipment ? "EquipmentCost" : "InstallationCost");
        } else {
            formula(QStringLiteral("Nothing is paid after the first year."));
        }
        return;
    }
    if (n == "PaybackPerYear_Expenses") {
        if (i == FiveYears) {
            formula(QStringLiteral("The expenses of years 1 to 5."));
            for (int y = FirstYear; y <= LastYear; ++y)
                add("PaybackPerYear_Expenses", c, y);
        } else if (i <= FirstYear) {
            formula(QStringLiteral("Equipment cost + installation cost of the column."));
            add("PaybackPerYear_EquipmentCost", c, i);
            add("PaybackPerYear_InstallationCost", c, i);
        } else {
            formula(QStringLiteral("Nothing is paid after the first year."));
        }
        return;
    }
    const auto yearly = [&](const char* perYear, const QString& what) {
        if (i == StartColumn)
            formula(QStringLiteral("Nothing is saved before the first year."));
        else if (i == FiveYears)
            formula(QStringLiteral("%1 × 5 years.").arg(what));
        else
            formula(QStringLiteral("%1, every year.").arg(what));
        if (i != StartColumn)
            add(perYear, c);
    };
    if (n == "PaybackPerYear_SavedOperatingCost")
        return yearly("FlowControl_SavedOperatingCostPerYear", QStringLiteral("The energy cost saved per year"));
    if (n == "PaybackPerYear_SavedUtilityDemandCharge")
        return yearly("FlowControl_SavedUtilityDemandChargePerYear", QStringLiteral("The demand charge saved per year"));
    if (n == "PaybackPerYear_SavedCost")
        return yearly("FlowControl_SavedCostPerYear", QStringLiteral("The cost saved per year"));
    if (n == "PaybackPerYear_UtilityRebate") {
        const bool once = sys.GetUtility_MotorPowerRebateInterval() == 1;
        if (i == FiveYears) {
            formula(QStringLiteral("The rebates of years 1 to 5."));
            for (int y = FirstYear; y <= LastYear; ++y)
                add("PaybackPerYear_UtilityRebate", c, y);
            return;
        }
        add("Utility_MotorPowerRebateInterval");
        if (i == StartColumn) {
            formula(once ? QStringLiteral("The one-time motor power rebate, at the start.")
                         : QStringLiteral("A yearly motor power rebate is paid from year 1 on: nothing at the start."));
            if (once)
                add("UtilityMotorPowerRebate");
        } else if (i == FirstYear) {
            formula(once ? QStringLiteral("The demand-charge rebate + the rebate of the start column.")
                         : QStringLiteral("The demand-charge rebate + the yearly motor power rebate."));
            add("FlowControl_EarnedUtilityDemandChargeRebate", c);
            if (once)
                add("PaybackPerYear_UtilityRebate", c, StartColumn);
            else
                add("UtilityMotorPowerRebate");
        } else {
            formula(once ? QStringLiteral("A one-time rebate is paid once: nothing in later years.")
                         : QStringLiteral("The yearly motor power rebate."));
            if (!once)
                add("UtilityMotorPowerRebate");
        }
        return;
    }
    if (n == "PaybackPerYear_Savings") {
        if (i == FiveYears) {
            formula(QStringLiteral("The savings of the start column and of years 1 to 5."));
            for (int y = StartColumn; y <= LastYear; ++y)
                add("PaybackPerYear_Savings", c, y);
        } else {
            formula(QStringLiteral("Cost saved + rebates of the column."));
            add("PaybackPerYear_SavedCost", c, i);
            add("PaybackPerYear_UtilityRebate", c, i);
        }
        return;
    }
    if (n == "PaybackPerYear_CumulativePayback" || n == "PaybackPerYear_Payback") {
        const bool shownNet = n == "PaybackPerYear_Payback" && !sys.Settings().L3s && i > FirstYear && i < FiveYears;
        if (n == "PaybackPerYear_Payback")
            add("L3s");
        if (i == FiveYears) {
            formula(QStringLiteral("Savings less expenses of years 1 to 5."));
            for (int y = FirstYear; y <= LastYear; ++y) {
                add("PaybackPerYear_Savings", c, y);
                add("PaybackPerYear_Expenses", c, y);
            }
            return;
        }
        add("PaybackPerYear_Savings", c, i);
        add("PaybackPerYear_Expenses", c, i);
        if (i <= FirstYear || shownNet) {
            formula(QStringLiteral("Savings less expenses of the column."));
        } else {
            formula(QStringLiteral("Savings less expenses of the column + the cash position after the year before."));
            add("PaybackPerYear_CumulativePayback", c, i - 1);
        }
        return;
    }
}

void TFigureTracer::ExplainProject(const TTraceKey& key, TTraceStep& step)
{
    const std::string& n = key.Name;
    const int c = key.Index1;
    const int y = key.Index2;
    auto addProject = [&](const char* name, int i1 = -1, int i2 = -1) {
        step.Inputs.push_back(Make({name, i1, i2, 0}));
    };
    const auto overSystems = [&](const std::string& name) {
        for (int s = 1; s <= m_project.GetSystemCount(); ++s)
            step.Inputs.push_back(Make({name, c, y, s}));
    };
    if (n == "FlowControl_PaybackTime") {
        step.Formula = QStringLiteral("As for one system, over the project's totals: never when nothing is saved; 0 "
                                      "when the rebates and the incentive cover the investment at the start; \"> 5 "
                                      "Years\" (6) when the position is still negative after five years; else "
                                      "|start| / ((after five years - start) / 5).");
        addProject("FlowControl_SavedCostPerYearTotal", c);
        addProject("PaybackPerYear_CumulativePaybackTotal", c, StartColumn);
        addProject("PaybackPerYear_CumulativePaybackTotal", c, LastYear);
        return;
    }
    if (n == "PaybackPerYear_UtilityIncentiveTotal") {
        step.Formula = QStringLiteral("The project's utility incentive: a one-time one at the start, in year 1 and "
                                      "in the total; a yearly one in years 1 to 5 and five times in the total.");
        addProject("Utility_Rebate");
        addProject("Utility_IncentiveRebateInterval");
        return;
    }
    if (n == "PaybackPerYear_UtilityRebateTotal") {
        step.Formula = QStringLiteral("The sum over the project's systems + the project's utility incentive in the column.");
        overSystems(n);
        addProject("PaybackPerYear_UtilityIncentiveTotal", c, y);
        return;
    }
    if (n == "PaybackPerYear_PaybackTotal" || n == "PaybackPerYear_CumulativePaybackTotal") {
        step.Formula = QStringLiteral("The sum over the project's systems + the incentive paid up to the column (a "
                                      "one-time incentive once, a yearly one once per year so far).");
        overSystems(n);
        addProject("Utility_Rebate");
        addProject("Utility_IncentiveRebateInterval");
        return;
    }
    step.Formula = QStringLiteral("The sum over the project's systems (each with its identical systems).");
    overSystems(n);
}
