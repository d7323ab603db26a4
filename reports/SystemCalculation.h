// The one calculation of a system: a system of the project and, in a
// multi-system project, the utility page's values it takes, in; the engine's
// first-year figures, the result cells, the flow-point rows, the chart data
// and the editor's texts of the system out, as one value. The screen, the
// energy report and the batch tool all calculate through it; none of them
// needs a window, the editor's fields or the session for it.
#pragma once

#include "Default.h"
#include "ResultSummary.h"
#include "WexEnergy.h"

#include <QString>

#include <bitset>
#include <functional>
#include <optional>

class TWexDebugLog;

// The utility page's values a multi-system project's calculation gives the
// calculated system (and the project, for its incentive). The demand-charge
// rebate is the editor's, typed once for every system.
struct TStep2Values {
    float UtilityRate = 0;                // parameter 4
    float AlternateRate = 0;              // parameter 5
    float DemandCharge = 0;               // parameter 6
    float UtilityRebate = 0;              // parameter 7: the project's incentive
    float DemandRebate = 0;               // parameter 13
    uint16_t IncentiveRebateInterval = 1; // 1 one-time, 0 yearly
    int32_t KwKva = 0;                    // 0 per kW, 1 per kVA
};

struct TSystemCalculationInput {
    int32_t SystemIndex = 0;
    std::optional<TStep2Values> Step2; // none: the system as it stands
    int32_t Mode = 0;                  // 1 after a system was added or removed
    int PresentIndex = 3;              // the compared flow-control case, 2..6
};

// What the texts of a calculation depend on besides the project.
struct TSystemCalculationContext {
    TResultOptions Options;
    // The system's flow-control name and voltage as the program names them.
    std::function<TResultSystemTexts(int32_t systemIndex)> SystemTexts;
    // The decimals the editor shows each parameter with.
    const TPrmTable* Prm = nullptr;
    TFeatureQuery FeatureDisabled; // empty: the program's switches
    // The charts as the user last set them up (shown values, years): the
    // calculation fills their data and keeps the rest; none: as designed.
    const TResultCharts* ChartLook = nullptr;
    TWexDebugLog* ValueLog = nullptr; // the system's and the project's values
};

// A figure for one system of its kind and for all its identical systems.
struct TSystemFigure {
    double PerSystem = 0;
    double Total = 0;
};

// The engine's first-year figures of the drive (case 1) against the present
// method (the compared case). Energy in kWh per year, CO2 in the project's
// weight unit (lbs or kg) per year, money in the project's currency.
struct TSystemFigures {
    int32_t Systems = 0; // identical systems counted in the totals
    TSystemFigure OperatingHours;
    TSystemFigure DriveEnergy, PresentEnergy, SavedEnergy;
    TSystemFigure DriveCo2, PresentCo2, SavedCo2;
    TSystemFigure SavedEnergyCost;   // energy cost saved per year
    TSystemFigure SavedDemandCharge; // demand charge saved per year
    TSystemFigure SavedCost;         // both together
    double EquipmentCost = 0;        // all identical systems, paid in year 1
    double InstallationCost = 0;
    double MotorPowerRebate = 0;     // the utility's motor-power rebate of year 1
    bool MotorPowerRebateYearly = false;
    double DemandChargeRebate = 0;   // demand-charge rebate earned per year and system
    double PaybackYears = 0;         // +infinity when the drive saves nothing
};

// The project's incentive as the calculation left it.
struct TProjectIncentive {
    double UtilityRebate = 0;
    bool Yearly = false;
};

using TFlowPointTexts = TWexIndexedArray<QString, FlowPercentLow, FlowPercentHigh>;

// What the system editor shows of the system once loaded: the texts of its
// parameter edits, formatted with the parameter table's decimals, and its
// check boxes.
struct TSystemEditorTexts {
    TFlowPointTexts FlowPercent;  // parameters 26..35
    TFlowPointTexts FlowTime;     // parameters 16..25
    QString HoursPerDay, DaysPerWeek, WeeksPerYear, HoursPerYear; // parameters 1, 2, 3, 37
    TFlowPercentArray_Boolean AlternateRate{}; // "Alt."
    bool MotorPowerRebateYearly = false;       // the yearly motor-power-rebate choice
};

// The inputs of the system the report's texts depend on.
struct TSystemHours {
    int32_t ApplicationType = 0;
    bool PerYear = false; // hours per year typed, not per day, days and weeks
    double HoursPerDay = 0, DaysPerWeek = 0, WeeksPerYear = 0, HoursPerYear = 0;
    TFlowPercentArray_Single FlowTime{};
};

struct TSystemResults {
    int32_t SystemIndex = 0;
    TSystemFigures Figures;
    TProjectIncentive Incentive;
    // Cells, flow-point rows, charts and the utility-rebate row as shown.
    TResultSummary Shown;
    std::bitset<ResultCellHigh + 1> WrittenCells; // the cells the calculation wrote
    TSystemEditorTexts EditorTexts;
    TSystemHours Hours;

    QString Cell(TResultCellId cell) const { return Shown.Cells.Text(cell); }
};

// Calculates one system. With Step 2 values, they go into the project and the
// system first (as every calculation of a multi-system project does). Nothing
// is returned, and only those values changed, for a system not in use, a
// compared case outside 2..6 or a project that cannot initialise the system.
std::optional<TSystemResults> CalculateSystem(TWexEnergyProjectAnalysis& project, const TSystemCalculationInput& input,
                                              const TSystemCalculationContext& context);

// The results on screen: the cells the calculation wrote, the flow-point
// rows, the charts and the utility-rebate row.
void ShowResults(TResultSummary& screen, const TSystemResults& results);

// The text the editor's edit of parameter n shows for a value of the system.
QString ParameterEditText(const TPrmTable& prm, int n, double value);
