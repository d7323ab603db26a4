// TWexEnergySystemAnalysis: one system with its energy model. For seven
// flow-control cases (1 the drive, 2 across the line, 3 the present method,
// 4..7 spare) and ten duty points it derives power, energy, cost and CO2, the
// yearly totals, demand charges, rebates, the five-year payback table and the
// payback time. Each value family is computed for every case at once on its
// first request and cached until an input or the settings change.
#pragma once

#include "WexEnergySystem.h"

#include <array>
#include <bitset>
#include <string>

// The log and the project appear below only as a reference parameter and a friend, so their names
// are enough here. The class itself is named early because the event alias uses it before its
// definition.
class TWexDebugLog;
class TWexEnergyProjectAnalysis;
class TWexEnergySystemAnalysis;

using TWexEfficiencyCurve = TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh>; // point 1 = 100 % flow
using TWexCaseEfficiencies = TWexIndexedArray<TWexEfficiencyCurve, FlowControlLow, FlowControlHigh>;

// What the project hands every system: CO2 factors, modes and efficiency curves.
struct TWexEnergySystemAnalysisSettings {
    // The selection number is not the suffix of the factor it picks: 0 pairs with Cfp_Lbs1, 1 with
    // Cfp_Lbs2, 2 with Cfp_Lbs3, and 3 with the unsuffixed Cfp_Lbs.
    int32_t Carbon_Foot_Print_Selection = 0; // 0 coal, 1 natural gas, 2 oil, 3 custom
    double Cfp_Lbs = 0;                      // CO2 per kWh: custom
    double Cfp_Lbs1 = 0;                     // coal
    double Cfp_Lbs2 = 0;                     // natural gas
    double Cfp_Lbs3 = 0;                     // oil
    TWexCompatibilityMode CompatibilityMode = bcmOstrand;
    TWexCaseEfficiencies Efficiency{};       // [case][point]
    double Kva_Conversion = 0;               // power factor, kW -> kVA
    bool L3s = false;                        // payback per year shown cumulative
    bool Power_Kw_Selected = false;          // project works in kW
};

// One flag per cached value family.
enum TWexEnergySystemAnalysisValue : int32_t {
    // The values run from 0 without gaps and serve as bit positions in m_savCalculatedValues.
    // savValueCount sizes that bitset, so it must stay last and new families go before it.
    savOperatingTimePerYear, savFlowPercent_FlowTime, savFlowPercent_OperatingTimePerYear,
    savFlowPercent_FlowPercent, savFlowPercent_ShaftPower, savFlowPercent_OperatingPowerRequired,
    savFlowPercent_OperatingCostPerHour, savFlowPercent_OperatingCostPerYear, savFlowPercent_OperatingPowerPerYear,
    savFlowControl_OperatingCostPerYear, savFlowControl_OperatingPowerPerYear,
    savFlowControl_SavedPowerRequiredMinimum, savFlowControl_SavedUtilityDemandChargePerYear,
    savFlowControl_EarnedUtilityDemandChargeRebate, savFlowControl_SavedOperatingCostPerYear,
    savFlowControl_SavedOperatingPowerPerYear, savFlowControl_SavedCostPerYear, savEquipmentCost,
    savInstallationCost, savUtilityMotorPowerRebate, savPaybackPerYear_SavedOperatingCost,
    savPaybackPerYear_EquipmentCost, savPaybackPerYear_InstallationCost, savPaybackPerYear_SavedUtilityDemandCharge,
    savPaybackPerYear_UtilityRebate, savPaybackPerYear_Expenses, savPaybackPerYear_Savings,
    savPaybackPerYear_Payback, savFlowControl_PaybackTime, savCo2WeightPerPower, savFlowControl_Co2WeightPerYear,
    savFlowControl_SavedCo2WeightPerYear, savFlowPercent_Co2WeightPerYear, savFlowPercent_SavedOperatingPowerPerYear,
    savPaybackPerYear_SavedCost, savPaybackPerYear_CumulativePayback,
    savValueCount
};

// Payback time in years from the saved cost per year and the cumulative
// positions at the start and after five years: where the straight line through
// the two positions crosses zero; 0 when the start is already paid, 6 when not
// paid within five years, +infinity when nothing is saved.
double PaybackTime(double savedCostPerYear, double start, double afterFiveYears);

using TWexEnergySystemAnalysisResetEvent = TWexEvent<TWexEnergySystemAnalysis&>;

class TWexEnergySystemAnalysis : public TWexEnergySystem {
public:
    // The member initialisers leave a new object Uninitialized, with no flag set and every cached
    // number zero.
    TWexEnergySystemAnalysis() = default;

    bool Create();
    // Static, so it works on a settings record without needing a system. Declaring Clear here
    // hides the inherited overloads of that name, which is why the using declaration follows.
    static void Clear(TWexEnergySystemAnalysisSettings& settings);
    using TWexEnergySystem::Clear;
    bool Initialize(const TWexEnergySystemAnalysisSettings& settings);
    TWexClassState AnalysisState() const { return m_bcsClassState; }
    // Refers to the copy held inside this object, so the reference must not outlive the object.
    const TWexEnergySystemAnalysisSettings& Settings() const { return m_bepParameters.Settings; }

    TWexEnergySystemAnalysisResetEvent GetOnReset() const { return m_evtReset; }
    // Assignment replaces the previous handler. To keep both, fetch the old one with GetOnReset
    // first and call it from the new one.
    void SetOnReset(const TWexEnergySystemAnalysisResetEvent& handler) { m_evtReset = handler; }

    // Only looks at the flag and never starts a calculation, unlike the getters. Passing
    // savValueCount makes the bitset throw std::out_of_range.
    bool IsCalculated(TWexEnergySystemAnalysisValue value) const { return m_savCalculatedValues.test(value); }
    bool FlowControl_IsAcrossTheLine(int flowControl) const;

    // Scalars.
    int32_t GetOperatingTimePerYear();
    int32_t GetOperatingTimePerYearTotal();
    double GetCo2WeightPerPower();
    double GetEquipmentCost();
    double GetInstallationCost();
    double GetUtilityMotorPowerRebate();

    // Per case (1..7) and point (1..10).
    double GetFlowPercent_FlowPercent(int c, int p);
    // The getters are not const because a first read may fill the cache. Even pure readers
    // therefore need a non-const object, and threads that share one need a lock.
    double GetFlowPercent_FlowTime(int c, int p);
    double GetFlowPercent_OperatingTimePerYear(int c, int p);
    // Efficiency has no flag in the enum and no array in Parameters; its source is the curves in
    // the settings.
    double GetFlowPercent_Efficiency(int c, int p);
    double GetFlowPercent_ShaftPower(int c, int p);
    double GetFlowPercent_OperatingPowerRequired(int c, int p);
    double GetFlowPercent_OperatingPowerRequiredTotal(int c, int p);
    double GetFlowPercent_OperatingCostPerHour(int c, int p);
    double GetFlowPercent_OperatingCostPerYear(int c, int p);
    double GetFlowPercent_OperatingPowerPerYear(int c, int p);
    double GetFlowPercent_OperatingPowerPerYearTotal(int c, int p);
    double GetFlowPercent_Co2WeightPerYear(int c, int p);
    double GetFlowPercent_Co2WeightPerYearTotal(int c, int p);
    double GetFlowPercent_SavedOperatingPowerPerYear(int c, int p);
    double GetFlowPercent_SavedOperatingPowerPerYearTotal(int c, int p);

    // Chart arrays of one case; an out-of-range case leaves values untouched.
    void FlowPercent_Co2WeightPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values);
    // Because a bad case number leaves the array as it was, a caller that reuses one array must
    // clear it or check the case first, or the previous case's figures remain.
    void FlowPercent_OperatingPowerPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values);
    void FlowPercent_OperatingPowerRequiredTotal_AsArray(int c, TFlowPercentArray_Single& values);
    void FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values);

    // Per case (1..7).
    double GetFlowControl_OperatingCostPerYear(int c);
    double GetFlowControl_OperatingPowerPerYear(int c);
    double GetFlowControl_OperatingPowerPerYearTotal(int c);
    double GetFlowControl_Co2WeightPerYear(int c);
    double GetFlowControl_Co2WeightPerYearTotal(int c);
    double GetFlowControl_SavedOperatingCostPerYear(int c);
    double GetFlowControl_SavedOperatingCostPerYearTotal(int c);
    double GetFlowControl_SavedOperatingPowerPerYear(int c);
    double GetFlowControl_SavedOperatingPowerPerYearTotal(int c);
    double GetFlowControl_SavedCo2WeightPerYear(int c);
    double GetFlowControl_SavedCo2WeightPerYearTotal(int c);
    double GetFlowControl_SavedPowerRequiredMinimum(int c);
    double GetFlowControl_SavedUtilityDemandChargePerYear(int c);
    double GetFlowControl_SavedUtilityDemandChargePerYearTotal(int c);
    double GetFlowControl_EarnedUtilityDemandChargeRebate(int c);
    double GetFlowControl_SavedCostPerYear(int c);
    double GetFlowControl_SavedCostPerYearTotal(int c);
    // There is no Total variant because the system count cancels out. Starting at -10000 and
    // standing at +10000 after five years gives 5 * 10000 / 20000 = 2.5 years; three such systems
    // give 5 * 30000 / 60000, again 2.5. Callers that format the result must expect infinity.
    double GetFlowControl_PaybackTime(int c);

    // Per case (1..7) and payback column (1 start, 2..6 years 1..5, 7 five-year total).
    double GetPaybackPerYear_CumulativePayback(int c, int y);
    double GetPaybackPerYear_CumulativePaybackTotal(int c, int y);
    double GetPaybackPerYear_EquipmentCost(int c, int y);
    double GetPaybackPerYear_EquipmentCostTotal(int c, int y);
    double GetPaybackPerYear_Expenses(int c, int y);
    double GetPaybackPerYear_ExpensesTotal(int c, int y);
    double GetPaybackPerYear_InstallationCost(int c, int y);
    double GetPaybackPerYear_InstallationCostTotal(int c, int y);
    double GetPaybackPerYear_Payback(int c, int y);
    double GetPaybackPerYear_PaybackTotal(int c, int y);
    double GetPaybackPerYear_SavedCost(int c, int y);
    double GetPaybackPerYear_SavedCostTotal(int c, int y);
    double GetPaybackPerYear_SavedOperatingCost(int c, int y);
    double GetPaybackPerYear_SavedOperatingCostTotal(int c, int y);
    double GetPaybackPerYear_SavedUtilityDemandCharge(int c, int y);
    double GetPaybackPerYear_SavedUtilityDemandChargeTotal(int c, int y);
    double GetPaybackPerYear_Savings(int c, int y);
    double GetPaybackPerYear_UtilityRebate(int c, int y);
    double GetPaybackPerYear_UtilityRebateTotal(int c, int y);
    void PaybackPerYear_PaybackTotal_AsArray(int c, TPaybackYearArray_Single& values);

    // Writes every input and computed value (and so computes them all).
    void DebugLog(TWexDebugLog& log);
    // Since logging computes every family, IsCalculated no longer shows afterwards what had been
    // requested before the call.
    void DebugLog(const std::string& fileName);

private:
    // The project class can reach the cache and its flags directly, so check it too when changing
    // private members.
    friend class TWexEnergyProjectAnalysis;

    // The highest case number doubles as the array length, which holds only while cases are
    // numbered from 1.
    static constexpr int Cases = FlowControlHigh;
    using CaseValues = std::array<double, Cases>;
    using CasePointValues = std::array<std::array<double, FlowPercentHigh>, Cases>;
    using CaseYearValues = std::array<std::array<double, PaybackYearHigh>, Cases>;

    // The cache: one array per family, [case - 1][point or column - 1].
    struct Parameters {
        // This is the only int32_t among the cached results, so ScalarValue, which takes a pointer
        // to a double member, cannot read it.
        int32_t OperatingTimePerYear = 0;
        double Co2WeightPerPower = 0, EquipmentCost = 0, InstallationCost = 0, UtilityMotorPowerRebate = 0;
        // The settings share the struct with the results, so assigning a fresh Parameters to drop
        // the cache would erase them as well.
        TWexEnergySystemAnalysisSettings Settings{};
        // Zero does not mean "not calculated", since it can be a genuine result; only the flag
        // tells the two apart.
        CasePointValues FlowTime{}, OperatingTimePerYearAtPoint{}, FlowPercent{}, ShaftPower{},
            OperatingPowerRequired{}, OperatingCostPerHour{}, OperatingCostPerYear{}, OperatingPowerPerYear{},
            Co2WeightPerYear{}, SavedOperatingPowerPerYear{};
        // The Case prefix separates a figure for the whole case from the one of the same name per
        // duty point above.
        CaseValues CaseOperatingCostPerYear{}, CaseOperatingPowerPerYear{}, CaseCo2WeightPerYear{},
            CaseSavedOperatingCostPerYear{}, CaseSavedOperatingPowerPerYear{}, CaseSavedCo2WeightPerYear{},
            CaseSavedPowerRequiredMinimum{}, CaseSavedUtilityDemandChargePerYear{},
            CaseEarnedUtilityDemandChargeRebate{}, CaseSavedCostPerYear{}, CasePaybackTime{};
        // Column numbers run one ahead of years: year 2 of case 3 is column 3 and is stored at
        // [2][2].
        CaseYearValues YearCumulativePayback{}, YearEquipmentCost{}, YearExpenses{}, YearInstallationCost{},
            YearPayback{}, YearSavedCost{}, YearSavedOperatingCost{}, YearSavedUtilityDemandCharge{}, YearSavings{},
            YearUtilityRebate{};
    };

    void SystemChanged(TWexEnergySystem& sender, TWexEnergySystemValue value);
    void DoReset();
    bool SettingsDiffer(const TWexEnergySystemAnalysisSettings& settings) const;
    void MarkCalculated(TWexEnergySystemAnalysisValue value) { m_savCalculatedValues.set(value); }
    // In the header: a family asks for the families it uses, which are
    // mostly there already, and the test costs less than a call.
    void Ensure(TWexEnergySystemAnalysisValue value)
    {
        if (!m_savCalculatedValues.test(value)) {
            Calculate(value);
            MarkCalculated(value);
        }
    }
    void Calculate(TWexEnergySystemAnalysisValue value);
    double Efficiency(int c, double flow) const;
    double Multiplicity() const { return GetSystems(); }

    double ScalarValue(TWexEnergySystemAnalysisValue value, const double Parameters::*member);
    // The pointer is to const data, so the helper can read the chosen array but not write it. By
    // default the result is for one system.
    double CaseValue(TWexEnergySystemAnalysisValue value, const CaseValues Parameters::*member, int c,
                     bool total = false);
    double PointValue(TWexEnergySystemAnalysisValue value, const CasePointValues Parameters::*member, int c, int p,
                      bool total = false);
    double YearValue(TWexEnergySystemAnalysisValue value, const CaseYearValues Parameters::*member, int c, int y,
                     bool total = false);
    void PointArray(TWexEnergySystemAnalysisValue value, const CasePointValues Parameters::*member, int c,
                    TFlowPercentArray_Single& values);

    // Whole-family calculations.
    void CalcOperatingTimePerYear();
    void CalcFlowTime();
    void CalcOperatingTimePerYearAtPoint();
    void CalcFlowPercent();
    void CalcShaftPower();
    void CalcOperatingPowerRequired();
    void CalcOperatingCostPerHour();
    void CalcOperatingCostPerYear();
    void CalcOperatingPowerPerYear();
    // Depends on the settings alone, through the selected CO2 factor.
    void CalcCo2WeightPerPower();
    void CalcCo2WeightPerYear();
    void CalcSavedOperatingPowerPerYear();
    void CalcCaseOperatingCostPerYear();
    void CalcCaseOperatingPowerPerYear();
    void CalcCaseCo2WeightPerYear();
    void CalcCaseSavedOperatingCostPerYear();
    void CalcCaseSavedOperatingPowerPerYear();
    void CalcCaseSavedCo2WeightPerYear();
    void CalcCaseSavedPowerRequiredMinimum();
    // Serves the two demand families, the saved yearly charge and the earned rebate; the argument
    // says which.
    void CalcCaseDemand(TWexEnergySystemAnalysisValue value);
    void CalcCaseSavedCostPerYear();
    void CalcCasePaybackTime();
    void CalcEquipmentCost();
    void CalcInstallationCost();
    void CalcUtilityMotorPowerRebate();
    // Covers the payback families without a method of their own: saved operating cost, equipment,
    // installation, saved demand charge, expenses and saved cost.
    void CalcYearMoney(TWexEnergySystemAnalysisValue value);
    void CalcYearUtilityRebate();
    void CalcYearSavings();
    void CalcYearCumulativePayback();
    void CalcYearPayback();

    std::bitset<savValueCount> m_savCalculatedValues;
    TWexClassState m_bcsClassState = Uninitialized;
    Parameters m_bepParameters;
    // [case][entry]: (curve[entry - 1] - curve[entry]) / 10, the change per 1 %
    // of flow between two entries, worked out once when the curves are set.
    TWexCaseEfficiencies m_baaEfficiencySlope{};
    std::bitset<FlowControlHigh + 1> m_bitsZeroCurve; // [case]: every entry of its curve is +0.0
    TWexEnergySystemAnalysisResetEvent m_evtReset;
};
