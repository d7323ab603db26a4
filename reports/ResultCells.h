// The numbered result cells 0..99: the display texts of the main window's
// result labels, with their font colour, and the number formats every result
// text is written in. The main window binds its labels to the cells by the
// label names below; the energy report reads the cell texts back.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

inline constexpr int ResultCellLow = 0, ResultCellHigh = 99;
inline constexpr bool IsResultCell(int cell) { return cell >= ResultCellLow && cell <= ResultCellHigh; }

// The result cells by name; the numbers are the cells' fixed numbers. "Total"
// counts the identical systems, "Project" covers every system; payback
// columns are the years 1..5 and the five-year sum.
enum class TResultCellId : int {
    ApplicationTypeSystems = 0, ApplicationTypePower = 1, CatalogNumber = 2, Co2Statement = 3,
    InstallationCost = 4, DriveMotorEfficiency = 5, DrivePrice = 6, MinimumHead = 7,
    PresentCo2 = 8, DriveCo2 = 9, PresentCo2Total = 10, ProjectPresentCo2 = 11, DriveCo2Total = 12,
    ProjectDriveCo2 = 13, PresentEnergy = 14, DriveEnergy = 15, PresentEnergyTotal = 16,
    ProjectPresentEnergy = 17, DriveEnergyTotal = 18, ProjectDriveEnergy = 19, PaybackTime = 20,
    ProjectPaybackTime = 21, SavedCo2 = 22, SavedCo2Total = 23, ProjectSavedCo2 = 24, SavedCost = 25,
    SavedCostTotal = 26, ProjectSavedCost = 27, SavedEnergyCost = 28, SavedEnergyCostTotal = 29,
    SavedEnergy = 30, SavedEnergyTotal = 31, ProjectSavedEnergy = 32, SavedDemandCharge = 33,
    SavedDemandChargeTotal = 34, FlowControlCaption = 35, FlowControl = 36, MotorEfficiency = 37,
    EfficiencyLostPerRewind = 38, MotorFla = 39, TimesRewound = 40, MotorPower = 41, MotorPrice = 42,
    MotorRpm = 43, MotorVoltage = 44, NumberOfSystems = 45, OperatingHours = 46, OperatingHoursTotal = 47,
    DaysPerWeek = 48, HoursCaption = 49, HoursPerDayOrYear = 50, WeeksPerYear = 51, PaybackMode = 52,
    EquipmentCost5Years = 53, ProjectEquipmentCost5Years = 54, EquipmentCostYear1 = 55, ExpensesYear1 = 56,
    ExpensesTotal5Years = 57, ExpensesTotalYear1 = 58, ProjectExpenses5Years = 59,
    InstallationCost5Years = 60, ProjectInstallationCost5Years = 61, InstallationCostYear1 = 62,
    Payback5Years = 63, PaybackYear1 = 64, PaybackYear2 = 65, PaybackYear3 = 66, PaybackYear4 = 67,
    PaybackYear5 = 68,
    SavedEnergyCost5Years = 69, SavedEnergyCostYear1 = 70, ProjectSavedEnergyCostYear1 = 71,
    SavedEnergyCostYear2 = 72, SavedEnergyCostYear3 = 73, SavedEnergyCostYear4 = 74, SavedEnergyCostYear5 = 75,
    SavedDemandCharge5Years = 76, ProjectSavedDemandCharge5Years = 77, SavedDemandChargeYear1 = 78,
    ProjectSavedDemandChargeYear1 = 79, SavedDemandChargeYear2 = 80, SavedDemandChargeYear3 = 81,
    SavedDemandChargeYear4 = 82, SavedDemandChargeYear5 = 83,
    UtilityRebate5Years = 84, ProjectUtilityRebate5Years = 85, UtilityRebateYear1 = 86, UtilityRebateYear2 = 87,
    UtilityRebateYear3 = 88, UtilityRebateYear4 = 89, UtilityRebateYear5 = 90,
    SystemName = 91, SystemType = 92, AlternateRate = 93, DemandCharge = 94, DemandRebate = 95,
    UtilityIncentive = 96, MotorPowerRebate = 97, UtilityRate = 98, WeightUnits = 99,
};
// The cell's number.
inline constexpr int operator+(TResultCellId cell) { return static_cast<int>(cell); }
// The cells of years 1..5 of a row of the payback analysis.
inline constexpr TResultCellId PaybackYearCell(int year)
{
    return TResultCellId(+TResultCellId::PaybackYear1 + year - 1);
}
inline constexpr TResultCellId SavedEnergyCostYearCell(int year)
{
    return year == 1 ? TResultCellId::SavedEnergyCostYear1
                     : TResultCellId(+TResultCellId::SavedEnergyCostYear2 + year - 2);
}
inline constexpr TResultCellId SavedDemandChargeYearCell(int year)
{
    return year == 1 ? TResultCellId::SavedDemandChargeYear1
                     : TResultCellId(+TResultCellId::SavedDemandChargeYear2 + year - 2);
}
inline constexpr TResultCellId UtilityRebateYearCell(int year)
{
    return TResultCellId(+TResultCellId::UtilityRebateYear1 + year - 1);
}

// A colour written with a text: a fixed colour, or nothing for the labels'
// own window-text colour.
using TResultColor = std::optional<QColor>;
inline const QColor ResultRed{255, 0, 0};
inline const QColor ResultBlue{0, 0, 255};

struct TResultCell {
    QString Text;
    // The font colour of the bound labels: the last fixed colour written, or
    // nothing while only the default colour has been written. Writing with the
    // default colour leaves it as it is.
    TResultColor FontColor;
    bool operator==(const TResultCell&) const = default;
};

// The label names bound to a cell (one or two); empty outside 0..99.
QStringList ResultCellLabels(int cell);
// The cell a label belongs to, or nothing.
std::optional<int> ResultCellOfLabel(const QString& labelName);

class TResultCells {
public:
    // Every cell starts as ClearResultCells leaves it.
    TResultCells();

    // Writes one cell; false (and nothing written) outside 0..99.
    bool SetResultCell(int cell, const QString& text, const TResultColor& color = std::nullopt);
    bool SetResultCell(TResultCellId cell, const QString& text, const TResultColor& color = std::nullopt)
    {
        return SetResultCell(+cell, text, color);
    }
    // "N/A" with the default colour in every cell.
    void ClearResultCells();

    // The cell, or an empty one outside 0..99.
    const TResultCell& Cell(int cell) const;
    QString Text(int cell) const { return Cell(cell).Text; }
    const TResultCell& Cell(TResultCellId cell) const { return Cell(+cell); }
    QString Text(TResultCellId cell) const { return Cell(+cell).Text; }

    // Told after every write, with the cell number (the labels' view listens).
    std::function<void(int cell)> OnCellChanged;

private:
    std::array<TResultCell, ResultCellHigh + 1> m_cells;
};

// ---- formats of the result texts ----
// Numbers are in the program-wide number format (grouped thousands), rounded
// half away from zero. A format returns nothing where the cell is to be left
// unchanged (a divisor of 0).

inline const QString NotAvailableText = QStringLiteral("N/A");
// The number with the given decimals.
QString NumberText(int decimals, double value);
// "kg" with metric units, else "lbs".
QString WeightUnitCaption(bool metricUnits);

// The number with 1 decimal when it has a fraction, else none; "prefix " in
// front and " unit" after when given.
QString PlainText(double value, const QString& prefix = {}, const QString& unit = {});
// "$ 1,234": the currency symbol, a blank, value / divisor without decimals;
// a rate shows 2 decimals when 0 < value / divisor < 1.
std::optional<QString> MoneyText(double value, const QString& currencySymbol, double divisor = 1,
                                 bool rate = false);
// value / divisor without decimals, followed directly by the unit (which
// begins with its own blank: " kWh").
std::optional<QString> ScaledText(double value, double divisor, const QString& unit);
// As ScaledText with 2 decimals (carbon-dioxide weights).
std::optional<QString> WeightText(double value, double divisor, const QString& unit);

// The payback time in words and its colour: "Never" (red) for a time that
// never comes, "> 5 Years" for 6 (not within five years), "Immediately" for 0,
// else the years with 3 decimals (all blue).
struct TPaybackText {
    QString Text;
    QColor Color;
};
TPaybackText PaybackText(double years);

// The unit and divisor a group of cells shares, decided once from one figure.
struct TResultUnitState {
    QString Unit; // with its leading blank
    double Divisor = 1;
    bool operator==(const TResultUnitState&) const = default;
};
// " kWh", or " MWh" by 1000 when automatic power units are on and the energy
// exceeds 1000 kWh.
TResultUnitState EnergyUnitState(double presentEnergyKwh, bool autoPowerUnit);
// One ton in the weight unit: 2000 lbs (English) or 1000 kg (metric).
double TonWeight(bool metricUnits);
// " lbs" / " kg", or " Ton(s)" by one ton when the weight exceeds one ton.
TResultUnitState WeightUnitState(double presentWeight, bool metricUnits);
