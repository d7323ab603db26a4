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
    // "N/A" with the default colour in every cell.
    void ClearResultCells();

    // The cell, or an empty one outside 0..99.
    const TResultCell& Cell(int cell) const;
    QString Text(int cell) const { return Cell(cell).Text; }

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
// " lbs" / " kg", or " Ton(s)" by 2000 lbs (English) or 1000 kg (metric) when
// the weight exceeds one ton.
TResultUnitState WeightUnitState(double presentWeight, bool metricUnits);
