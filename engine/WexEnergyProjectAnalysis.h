// TWexEnergyProjectAnalysis: the project's 250 system slots and everything they
// share (efficiency curves per application, CO2 factors, modes, power unit, the
// project-wide utility incentive), pushed into each slot, and the project
// totals: sums over the slots in use plus the incentive, cached like the slots'
// own values.
#pragma once

#include "WexEnergySystemAnalysis.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

class TWexEnergyProjectAnalysis;
using TWexEnergyProjectAnalysisResetEvent = TWexEvent<TWexEnergyProjectAnalysis&>;

struct TWexEnergyProjectAnalysisSettings {
    int32_t Mode = 0;        // kept for callers; not read by the analysis
    int32_t SystemIndex = 0; // 1-based slot
};

enum TWexEnergyProjectAnalysisValue : int32_t {
    pavFlowControl_OperatingPowerPerYearTotal, pavFlowControl_SavedOperatingPowerPerYearTotal,
    pavFlowControl_SavedCostPerYearTotal, pavPaybackPerYear_SavedOperatingCostTotal,
    pavPaybackPerYear_SavedUtilityDemandChargeTotal, pavPaybackPerYear_EquipmentCostTotal,
    pavPaybackPerYear_InstallationCostTotal, pavPaybackPerYear_UtilityIncentiveTotal,
    pavPaybackPerYear_UtilityRebateTotal, pavPaybackPerYear_ExpensesTotal, pavPaybackPerYear_PaybackTotal,
    pavFlowControl_SavedOperatingCostPerYearTotal, pavFlowControl_PaybackTime, pavFlowControl_Co2WeightPerYearTotal,
    pavFlowControl_SavedCo2WeightPerYearTotal, pavPaybackPerYear_SavedCostTotal,
    pavPaybackPerYear_CumulativePaybackTotal,
    pavValueCount
};

class TWexEnergyProjectAnalysis {
public:
    TWexEnergyProjectAnalysis();
    ~TWexEnergyProjectAnalysis();
    TWexEnergyProjectAnalysis(const TWexEnergyProjectAnalysis&) = delete;
    TWexEnergyProjectAnalysis& operator=(const TWexEnergyProjectAnalysis&) = delete;

    bool Create();
    void Destroy();
    TWexClassState ClassState() const { return m_bcsClassState; }

    // Slots 1..250 always exist; nullptr outside that range.
    TWexEnergySystemAnalysis* Items(int index);
    const TWexEnergySystemAnalysis* Items(int index) const;

    // Systems in use (0..250). A change empties the project totals, which
    // would otherwise go on counting a dropped slot.
    int32_t GetSystemCount() const { return m_intSystemCount; }
    void SetSystemCount(int32_t count);
    bool IsValidSystemIndex(int index) const;

    static void Clear(TWexEnergyProjectAnalysisSettings& settings);
    bool Initialize(const TWexEnergyProjectAnalysisSettings& settings);
    bool InitializeAll();

    // Efficiency curves [application 1..3, curve 1..7, point 1..10].
    double GetEfficiency(int application, int curve, int point) const;
    void SetEfficiency(int application, int curve, int point, double value);
    bool CloneEfficiency(int applicationTo, int flowControlIndex, int applicationFrom);

    int32_t GetCarbon_Foot_Print_Selection() const;
    void SetCarbon_Foot_Print_Selection(int32_t value);
    double GetCfp_Lbs() const;
    void SetCfp_Lbs(double value);
    double GetCfp_Lbs1() const;
    void SetCfp_Lbs1(double value);
    double GetCfp_Lbs2() const;
    void SetCfp_Lbs2(double value);
    double GetCfp_Lbs3() const;
    void SetCfp_Lbs3(double value);
    TWexCompatibilityMode GetCompatibilityMode() const;
    void SetCompatibilityMode(TWexCompatibilityMode value);
    double GetKva_Conversion() const;
    void SetKva_Conversion(double value);
    bool GetL3s() const;
    void SetL3s(bool value);
    bool GetPower_Kw_Selected() const;
    void SetPower_Kw_Selected(bool value);
    float GetUtility_Rebate() const;
    void SetUtility_Rebate(float value);
    uint16_t GetUtility_IncentiveRebateInterval() const;
    void SetUtility_IncentiveRebateInterval(uint16_t value);

    // The power unit and mode every system of the program reads (slots and the
    // stand-alone scratch systems point here).
    const TWexEnergyUnitSettings& UnitSettings() const { return m_unitSettings; }

    bool IsCalculated(TWexEnergyProjectAnalysisValue value) const { return m_pavCalculatedValues.test(value); }
    // Fired whenever the totals are emptied: a system's results, a shared
    // setting, the incentive or the number of systems changed. What is
    // derived from the project's figures is stale from then on.
    bool AddResetEventHandler(const TWexEnergyProjectAnalysisResetEvent& handler);
    bool RemoveResetEventHandler(const TWexEnergyProjectAnalysisResetEvent& handler);

    // Totals per case (1..7).
    double GetFlowControl_Co2WeightPerYearTotal(int c);
    double GetFlowControl_OperatingPowerPerYearTotal(int c);
    double GetFlowControl_PaybackTime(int c);
    double GetFlowControl_SavedCo2WeightPerYearTotal(int c);
    double GetFlowControl_SavedCostPerYearTotal(int c);
    double GetFlowControl_SavedOperatingCostPerYearTotal(int c);
    double GetFlowControl_SavedOperatingPowerPerYearTotal(int c);

    // Totals per case (1..7) and payback column (1..7).
    double GetPaybackPerYear_CumulativePaybackTotal(int c, int y);
    double GetPaybackPerYear_EquipmentCostTotal(int c, int y);
    double GetPaybackPerYear_ExpensesTotal(int c, int y);
    double GetPaybackPerYear_InstallationCostTotal(int c, int y);
    double GetPaybackPerYear_PaybackTotal(int c, int y);
    double GetPaybackPerYear_SavedCostTotal(int c, int y);
    double GetPaybackPerYear_SavedOperatingCostTotal(int c, int y);
    double GetPaybackPerYear_SavedUtilityDemandChargeTotal(int c, int y);
    double GetPaybackPerYear_UtilityIncentiveTotal(int c, int y);
    double GetPaybackPerYear_UtilityRebateTotal(int c, int y);
    void PaybackPerYear_PaybackTotal_AsArray(int c, TPaybackYearArray_Single& values);

    void DebugLog(TWexDebugLog& log);
    void DebugLog(const std::string& fileName);

private:
    static constexpr int Cases = FlowControlHigh;
    static constexpr int RowWidth = 6 * Cases + 9 * Cases * PaybackYearHigh; // see m_slotRows
    using SlotRow = std::array<double, RowWidth>;
    using RowMask = std::array<bool, RowWidth>;
    using CaseValues = TWexEnergySystemAnalysis::CaseValues;
    using CaseYearValues = TWexEnergySystemAnalysis::CaseYearValues;
    using SlotCaseValues = TWexEnergySystemAnalysis::CaseValues TWexEnergySystemAnalysis::Parameters::*;
    using SlotYearValues = TWexEnergySystemAnalysis::CaseYearValues TWexEnergySystemAnalysis::Parameters::*;

    struct Totals {
        CaseValues OperatingPowerPerYear{}, SavedOperatingPowerPerYear{}, SavedCostPerYear{},
            SavedOperatingCostPerYear{}, PaybackTime{}, Co2WeightPerYear{}, SavedCo2WeightPerYear{};
        CaseYearValues SavedOperatingCost{}, SavedUtilityDemandCharge{}, EquipmentCost{}, InstallationCost{},
            UtilityIncentive{}, UtilityRebate{}, Expenses{}, Payback{}, SavedCost{}, CumulativePayback{};
    };

    void SystemChanged(TWexEnergySystem& sender, TWexEnergySystemValue value);
    void SystemReset(TWexEnergySystemAnalysis& sender);
    void ClearTotals();
    // The totals are stale: the handlers of the reset event are told.
    void TotalsEmptied();
    void Ensure(TWexEnergyProjectAnalysisValue value);
    void CalculateTotals();
    void AddSlots(Totals& totals);
    void CalcUtilityIncentive(Totals& totals) const;
    void AddRunningIncentive(const Totals& totals, CaseYearValues& target) const;
    double CaseTotal(TWexEnergyProjectAnalysisValue value, const CaseValues Totals::*member, int c);
    double YearTotal(TWexEnergyProjectAnalysisValue value, const CaseYearValues Totals::*member, int c, int y);
    template <typename Setter>
    void ChangeSetting(Setter&& apply);

    TWexCaseEfficiencies m_baaApplication[ApplicationHigh]{}; // [app - 1][curve][point]
    TWexClassState m_bcsClassState = Uninitialized;
    Totals m_bepParameters;
    bool m_blnPaybackPerYear_Cumulative = false;
    std::unique_ptr<TWexEnergySystemAnalysis[]> m_bsaSystemAnalysis;
    int32_t m_intCo2Emissions_Selection = 0;
    std::bitset<pavValueCount> m_pavCalculatedValues;
    std::vector<TWexEnergyProjectAnalysisResetEvent> m_lstResetEventHandlers;
    double m_relCo2Emissions_Coal = 0;
    double m_relCo2Emissions_Custom = 0;
    double m_relCo2Emissions_NaturalGas = 0;
    double m_relCo2Emissions_Oil = 0;
    double m_relKvaPowerFactor = 0;
    float m_sngUtility_IncentiveRebate = 0;
    uint16_t m_wrdUtility_IncentiveRebateInterval = 0;
    int32_t m_intSystemCount = 0;
    TWexEnergyUnitSettings m_unitSettings{false, bcmOstrand}; // power unit and calculation mode

    // What each slot adds to the totals (its summed families side by side in
    // one row, each value x the slot's number of systems), kept until the slot
    // changes. The totals are the running sum of these rows in slot order;
    // the running sum is kept after every CheckpointSlots slots. After a
    // change in one slot only the values of its row that differ are summed
    // again, and only from the checkpoint before it: the same additions in
    // the same order as a sum from the first slot, so the same bits.
    static constexpr int CheckpointSlots = 8;
    std::unique_ptr<SlotRow[]> m_slotRows;
    std::bitset<SystemSlotCount> m_slotRowCurrent;
    std::unique_ptr<SlotRow[]> m_checkpoints; // [j]: the sum of slots 1 .. (j + 1) x CheckpointSlots
    SlotRow m_rowSum{};                        // the sum of the rows of every slot in use
    bool m_rowSumCurrent = false;
};

// The values the program gives the project analysis at start-up: coal, custom
// CO2 factor 1.0, the program's calculation mode, 1.0 curves for the bypass
// method, power factor 0.98, cumulative payback, hp, incentive paid once.
void SetProjectStartupValues(TWexEnergyProjectAnalysis& project);
