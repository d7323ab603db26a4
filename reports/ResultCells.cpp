// The result cells, their label names and the formats of the result texts.
#include "ResultCells.h"

#include "WexShared.h"

#include <cmath>
#include <limits>

namespace {

// Label names of cells 0..99, in cell order; a second name where two labels
// show the same cell.
struct TCellLabels {
    const char* First;
    // Stays null for a cell shown by one label, which ResultCellLabels tests before adding a
    // second name.
    const char* Second = nullptr;
};
// An entry's position is its cell number; the trailing numbers are only a reading aid. Inserting
// or removing a line in the middle shifts each later cell to another label. Too many entries fail
// to compile, but too few still compile and leave null names at the end, so count them after a
// change.
constexpr std::array<TCellLabels, ResultCellHigh + 1> CellLabels{{
    {"lblApplTypeAggr_NumbOfSyst_Valu"},                     // 0
    {"lblApplTypeAggr_TotlPowr_Valu"},                       // 1
    {"lblStp3_ProjMgmt_CataNumb_Valu"},                      // 2
    {"Co2LabelMain"},                                        // 3
    {"lblStp3_ProjMgmt_DrivInstCost_Valu"},                  // 4
    {"lblStp3_ProjMgmt_DrivMotrEffc_Valu"},                  // 5
    {"lblStp3_ProjMgmt_DrivPric_Valu"},                      // 6
    {"lblStp3_ProjMgmt_FlowMiniHead_Valu"},                  // 7
    {"Present_Co2"},                                         // 8
    {"Co2_System"},                                          // 9
    {"Tot_Present_Co2"},                                     // 10
    {"Tot_Present_Co23"},                                    // 11
    {"Tot_Co2_System"},                                      // 12
    {"Tot_Co2_System3"},                                     // 13
    {"Present_Kw"},                                          // 14
    {"Kw_System"},                                           // 15
    {"Tot_Present_Kw"},                                      // 16
    {"Tot_Present_Kw3"},                                     // 17
    {"Tot_Kw_System"},                                       // 18
    {"Tot_Kw_System3"},                                      // 19
    {"PaybackLabel02"},                                      // 20
    {"PaybackLabel023"},                                     // 21
    {"Co2_Saved"},                                           // 22
    {"Tot_Co2_Saved"},                                       // 23
    {"Tot_Co2_Saved3"},                                      // 24
    {"Tot_Single"},                                          // 25
    {"Tot_Multi"},                                           // 26
    {"Tot_Multi3"},                                          // 27
    {"Energy_Saved"},                                        // 28
    {"Tot_Energy_Saved"},                                    // 29
    {"Kw_Saved"},                                            // 30
    {"Tot_Kw_Saved"},                                        // 31
    {"Tot_Kw_Saved3"},                                       // 32
    {"Demand_Saved"},                                        // 33
    {"Tot_Demand_Saved"},                                    // 34
    {"FlowControlLabel2"},                                   // 35
    {"FlowType", "lblStp3_ProjMgmt_FlowType_Valu"},          // 36
    {"lblStp3_ProjMgmt_MotrEffc_Valu"},                      // 37
    {"lblStp3_ProjMgmt_MotrEffcLostPerRwnd_Valu"},           // 38
    {"lblStp3_ProjMgmt_MotrFla_Valu"},                       // 39
    {"lblStp3_ProjMgmt_MotrNumbOfTimeRwnd_Valu"},            // 40
    {"lblStp3_ProjMgmt_MotrPowr_Valu"},                      // 41
    {"lblStp3_ProjMgmt_MotrPric_Valu"},                      // 42
    {"lblStp3_ProjMgmt_MotrRpm_Valu"},                       // 43
    {"lblStp3_ProjMgmt_MotrVltg_Valu"},                      // 44
    {"lblStp3_ProjMgmt_NumbOfSyst_Valu"},                    // 45
    {"Opr_Hours"},                                           // 46
    {"Tot_Opr_Hours"},                                       // 47
    {"lblStp3_ProjMgmt_DaysPerWeek_Valu"},                   // 48
    {"lblStp3_ProjMgmt_HorsPerDayOrYear"},                   // 49
    {"lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"},              // 50
    {"lblStp3_ProjMgmt_WeekPerYear_Valu"},                   // 51
    {"CmLabel", "CmLabel2"},                                 // 52
    {"Tot_Equipment_Cost_5Years"},                           // 53
    {"Tot_Equipment_Cost3"},                                 // 54
    {"Tot_Equipment_Cost"},                                  // 55
    {"lblStp5_PaybPerYear_Expn_FlowCtrl_Year1"},             // 56
    {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum"},      // 57
    {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1"},         // 58
    {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"}, // 59
    {"Tot_Install_Cost_5Years"},                             // 60
    {"Tot_Install_Cost3"},                                   // 61
    {"Tot_Install_Cost"},                                    // 62
    {"Net_Cash_Flow_Total_5Year"},                           // 63
    {"Net_Cash_Flow_Year1"},                                 // 64
    {"Net_Cash_Flow_Year2"},                                 // 65
    {"Net_Cash_Flow_Year3"},                                 // 66
    {"Net_Cash_Flow_Year4"},                                 // 67
    {"Net_Cash_Flow_Year5"},                                 // 68
    {"Tot_Energy_Saved_After_5Years"},                       // 69
    {"Tot_Energy_Saved_Year1"},                              // 70
    {"Tot_Energy_Saved3"},                                   // 71
    {"Tot_Energy_Saved_Year2"},                              // 72
    {"Tot_Energy_Saved_Year3"},                              // 73
    {"Tot_Energy_Saved_Year4"},                              // 74
    {"Tot_Energy_Saved_Year5"},                              // 75
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Totl"},     // 76
    {"lblStp4_Over_ProjCostAndRebt_SavdUtilDmndChrgTotl_Valu"}, // 77
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1"},     // 78
    {"Tot_Demand_Saved3"},                                   // 79
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer2"},     // 80
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer3"},     // 81
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer4"},     // 82
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer5"},     // 83
    {"Tot_Util_Rebate_5Years"},                              // 84
    {"Tot_Util_Rebate3"},                                    // 85
    {"Tot_Util_Rebate"},                                     // 86
    {"Tot_Util_Rebate_Year2"},                               // 87
    {"Tot_Util_Rebate_Year3"},                               // 88
    {"Tot_Util_Rebate_Year4"},                               // 89
    {"Tot_Util_Rebate_Year5"},                               // 90
    {"SystemIdLabel", "lblStp3_ProjMgmt_SystIden_Valu"},     // 91
    {"SystemType", "lblStp3_ProjMgmt_ApplType_Valu"},        // 92
    {"lblStp3_ProjMgmt_UtilAltrRate_Valu"},                  // 93
    {"lblStp3_ProjMgmt_UtilDmndChrg_Valu"},                  // 94
    {"lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu"},              // 95
    {"lblStp3_ProjMgmt_UtilInctRebt_Valu"},                  // 96
    {"lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"},              // 97
    {"lblStp3_ProjMgmt_UtilRate_Valu"},                      // 98
    {"WeightLabelMain"},                                     // 99
}};

} // namespace

// The other formatters here get their digits from this function, so a change to the number format
// is made in one place. The decimals are the caller's choice.
QString NumberText(int decimals, double value)
{
    return QString::fromStdString(FloatToText(0, decimals, false, value));
}

QString WeightUnitCaption(bool metricUnits) { return metricUnits ? QStringLiteral("kg") : QStringLiteral("lbs"); }

QStringList ResultCellLabels(int cell)
{
    // The check has to come before the cast below: a negative cell would become a huge unsigned
    // index. A number outside the range gives an empty list, so callers can loop over the result
    // without testing it.
    if (!IsResultCell(cell))
        return {};
    const TCellLabels& l = CellLabels[static_cast<std::size_t>(cell)];
    QStringList names{QString::fromLatin1(l.First)};
    if (l.Second)
        names << QString::fromLatin1(l.Second);
    return names;
}

// The inverse of ResultCellLabels, found by searching the cells in ascending order. Either name of
// a pair leads to the same cell: "CmLabel" and "CmLabel2" both give 52. The comparison is
// case-sensitive, and if a name were entered twice the lowest cell would win.
std::optional<int> ResultCellOfLabel(const QString& labelName)
{
    for (int cell = ResultCellLow; cell <= ResultCellHigh; ++cell)
        if (ResultCellLabels(cell).contains(labelName))
            return cell;
    return std::nullopt;
}

TResultCells::TResultCells() { ClearResultCells(); }

// Returns false, with nothing stored and no notification, when the cell number is out of range.
bool TResultCells::SetResultCell(int cell, const QString& text, const TResultColor& color)
{
    if (!IsResultCell(cell))
        return false;
    TResultCell& c = m_cells[static_cast<std::size_t>(cell)];
    c.Text = text;
    // An unset colour means "leave it as it is", so a text can be replaced without losing the
    // colour set earlier.
    if (color)
        c.FontColor = color;
    // Called after text and colour are stored, so a listener that reads Cell(cell) gets the new
    // content. It is also called when the text is the same as before.
    if (OnCellChanged)
        OnCellChanged(cell);
    return true;
}

void TResultCells::ClearResultCells()
{
    // Goes through SetResultCell instead of writing the array directly, so that a listener hears
    // of each cleared cell.
    for (int cell = ResultCellLow; cell <= ResultCellHigh; ++cell)
        SetResultCell(cell, NotAvailableText);
}

const TResultCell& TResultCells::Cell(int cell) const
{
    // Static because the function returns a reference: an unknown cell number yields this one
    // shared empty cell, which outlives the call.
    static const TResultCell none;
    return IsResultCell(cell) ? m_cells[static_cast<std::size_t>(cell)] : none;
}

QString PlainText(double value, const QString& prefix, const QString& unit)
{
    // Whole numbers get no decimals and others get one: 12 is formatted with 0, 12.5 with 1. The
    // finite test matters for NaN, which is unequal to itself and would otherwise count as a
    // fraction.
    const bool fraction = std::isfinite(value) && value != std::trunc(value);
    QString text = NumberText(fraction ? 1 : 0, value);
    // The separating spaces are added here, so prefix and unit come without them, unlike the units
    // given to ScaledText and WeightText.
    if (!prefix.isEmpty())
        text = prefix + u' ' + text;
    if (!unit.isEmpty())
        text += u' ' + unit;
    return text;
}

std::optional<QString> MoneyText(double value, const QString& currencySymbol, double divisor, bool rate)
{
    if (divisor == 0)
        return std::nullopt;
    const double v = value / divisor;
    // The decimals depend on the divided amount, not on the value passed in. A rate of 0.08 with
    // divisor 1 gets two decimals, as it would otherwise round to 0; a rate of 1.5, a negative
    // one, or an amount that is not a rate gets none.
    return currencySymbol + u' ' + NumberText(rate && v > 0 && v < 1 ? 2 : 0, v);
}

// The unit is appended as it stands and must bring its own leading space, as the suffixes of
// EnergyUnitState do. For example, 2500000 with divisor 1000 and " MWh" formats 2500 before the
// suffix. A zero divisor gives no text instead of an infinite figure.
std::optional<QString> ScaledText(double value, double divisor, const QString& unit)
{
    if (divisor == 0)
        return std::nullopt;
    return NumberText(0, value / divisor) + unit;
}

std::optional<QString> WeightText(double value, double divisor, const QString& unit)
{
    if (divisor == 0)
        return std::nullopt;
    // Two decimals, because a weight divided into tons can be small: 4500 lbs over 2000 is 2.25,
    // which whole numbers would show as 2.
    return NumberText(2, value / divisor) + unit;
}

// Three exact values have a wording of their own and are tested before the general case. Infinity
// gives "Never", the only red result; exactly 6 stands for anything beyond five years; 0 is
// "Immediately". Other values are printed with three decimals, so 2.5 is formatted as 2.500 years.
// As the tests are for equality, a value such as 5.999 is printed as a number.
TPaybackText PaybackText(double years)
{
    if (years == std::numeric_limits<double>::infinity())
        return {QStringLiteral("Never"), ResultRed};
    if (years == 6)
        return {QStringLiteral("> 5 Years"), ResultBlue};
    if (years == 0)
        return {QStringLiteral("Immediately"), ResultBlue};
    return {NumberText(3, years) + QStringLiteral(" Years"), ResultBlue};
}

// Suffix and divisor belong together and are meant to be passed on as a pair. The limit is
// exclusive: 1000 kWh stays in kWh, 1001 switches to MWh with divisor 1000. Without autoPowerUnit
// the unit is kWh at any size.
TResultUnitState EnergyUnitState(double presentEnergyKwh, bool autoPowerUnit)
{
    if (autoPowerUnit && presentEnergyKwh > 1000)
        return {QStringLiteral(" MWh"), 1000};
    return {QStringLiteral(" kWh"), 1};
}

// Counted in the unit WeightUnitCaption names: 1000 kg to the metric ton, 2000 lbs to the short
// ton.
double TonWeight(bool metricUnits) { return metricUnits ? 1000 : 2000; }

// The weight must already be in kg or lbs to match metricUnits, since nothing is converted here. A
// present weight of 1500 becomes tons with divisor 1000 in metric units but stays in lbs
// otherwise, being below 2000. A weight of exactly one ton keeps the small unit.
TResultUnitState WeightUnitState(double presentWeight, bool metricUnits)
{
    const double ton = TonWeight(metricUnits);
    if (presentWeight > ton)
        return {QStringLiteral(" Ton(s)"), ton};
    // The caption has no leading space, so it is added here for WeightText, which appends the unit
    // directly.
    return {u' ' + WeightUnitCaption(metricUnits), 1};
}
