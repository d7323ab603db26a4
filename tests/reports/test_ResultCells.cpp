// The result cells and the formats of the result texts, in the English and
// the German number format.
#include "ResultCells.h"

#include "WexShared.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

// The first symbol is the decimal separator and the second groups the thousands, so 1234.56 is
// expected as 1,234.6 in one format and as 1.234,6 in the other.
const TWexNumberFormat English = TWexNumberFormat::FromSymbols(".", ",");
const TWexNumberFormat German = TWexNumberFormat::FromSymbols(",", ".");
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

// Each named cell is the one whose labels carry its meaning, the numbered
// year rows included.
TEST(ResultCells, NamedCellsAreBoundToTheirLabels)
{
    using C = TResultCellId;
    // The pairs tie an enumerator or a year helper to one of its label names. Year 1 and the
    // project's year 1 are listed next to each other because their rows interrupt the run of
    // years, so a helper that simply adds the year to a base number would land on the project's
    // cell.
    const std::pair<C, const char*> named[] = {
        {C::ApplicationTypeSystems, "lblApplTypeAggr_NumbOfSyst_Valu"},
        {C::CatalogNumber, "lblStp3_ProjMgmt_CataNumb_Valu"},
        {C::Co2Statement, "Co2LabelMain"},
        {C::PresentCo2, "Present_Co2"},
        {C::DriveCo2Total, "Tot_Co2_System"},
        {C::ProjectSavedCo2, "Tot_Co2_Saved3"},
        {C::PresentEnergy, "Present_Kw"},
        {C::ProjectDriveEnergy, "Tot_Kw_System3"},
        {C::PaybackTime, "PaybackLabel02"},
        {C::ProjectPaybackTime, "PaybackLabel023"},
        {C::ProjectSavedCost, "Tot_Multi3"},
        {C::SavedDemandChargeTotal, "Tot_Demand_Saved"},
        {C::FlowControl, "FlowType"},
        {C::NumberOfSystems, "lblStp3_ProjMgmt_NumbOfSyst_Valu"},
        {C::HoursCaption, "lblStp3_ProjMgmt_HorsPerDayOrYear"},
        {C::PaybackMode, "CmLabel"},
        {C::ExpensesYear1, "lblStp5_PaybPerYear_Expn_FlowCtrl_Year1"},
        {C::ProjectExpenses5Years, "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"},
        {C::InstallationCostYear1, "Tot_Install_Cost"},
        {C::Payback5Years, "Net_Cash_Flow_Total_5Year"},
        {PaybackYearCell(1), "Net_Cash_Flow_Year1"},
        {PaybackYearCell(5), "Net_Cash_Flow_Year5"},
        {C::SavedEnergyCost5Years, "Tot_Energy_Saved_After_5Years"},
        {SavedEnergyCostYearCell(1), "Tot_Energy_Saved_Year1"},
        {C::ProjectSavedEnergyCostYear1, "Tot_Energy_Saved3"},
        {SavedEnergyCostYearCell(2), "Tot_Energy_Saved_Year2"},
        {SavedEnergyCostYearCell(5), "Tot_Energy_Saved_Year5"},
        {SavedDemandChargeYearCell(1), "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1"},
        {C::ProjectSavedDemandChargeYear1, "Tot_Demand_Saved3"},
        {SavedDemandChargeYearCell(2), "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer2"},
        {SavedDemandChargeYearCell(5), "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer5"},
        {C::ProjectUtilityRebate5Years, "Tot_Util_Rebate3"},
        {UtilityRebateYearCell(1), "Tot_Util_Rebate"},
        {UtilityRebateYearCell(2), "Tot_Util_Rebate_Year2"},
        {UtilityRebateYearCell(5), "Tot_Util_Rebate_Year5"},
        {C::SystemName, "SystemIdLabel"},
        {C::UtilityRate, "lblStp3_ProjMgmt_UtilRate_Valu"},
        {C::WeightUnits, "WeightLabelMain"},
    };
    // The lookup goes from label to cell, and unary plus turns the identifier into its number. A
    // misspelt label gives no value, which is unequal to any number, so it fails here as well as a
    // shifted enumerator does.
    for (const auto& [cell, label] : named)
        EXPECT_EQ(ResultCellOfLabel(QString::fromLatin1(label)), +cell) << label;
}

// Writes and clearing are checked through the callback as well as through the stored text, since a
// view that follows OnCellChanged would otherwise miss a change that the store has made.
TEST(ResultCells, EveryCellIsClearedToNotAvailableAndWritesReachTheView)
{
    TResultCells cells;
    std::vector<int> told;
    // The callback records the cell numbers in call order, so the comparison further down shows
    // both that a write is reported once and that the order is kept.
    cells.OnCellChanged = [&](int cell) { told.push_back(cell); };
    ASSERT_TRUE(cells.SetResultCell(2, QStringLiteral("TQ5000-4160-500")));
    ASSERT_TRUE(cells.SetResultCell(92, QStringLiteral("Fan System")));
    ASSERT_TRUE(cells.SetResultCell(20, QStringLiteral("Never"), ResultRed));
    EXPECT_EQ(told, (std::vector<int>{2, 92, 20}));
    // Valid cells run from 0 to 99. A number just past either end returns false and reports
    // nothing, so the count of reports stays at three.
    EXPECT_FALSE(cells.SetResultCell(100, QStringLiteral("x")));
    EXPECT_FALSE(cells.SetResultCell(-1, QStringLiteral("x")));
    EXPECT_EQ(told.size(), 3u);

    // The three earlier reports are dropped so that the next count belongs to clearing alone: one
    // report for each of the 100 cells, including those already reading N/A.
    told.clear();
    cells.ClearResultCells();
    EXPECT_EQ(told.size(), 100u);
    for (int cell = 0; cell <= 99; ++cell)
        EXPECT_EQ(cells.Text(cell), QStringLiteral("N/A")) << cell;
    // The default colour leaves a label's font colour as it was.
    EXPECT_EQ(cells.Cell(20).FontColor, TResultColor(ResultRed));
    // Cell 2 was written without a colour, so it still has none after clearing, while cell 20
    // keeps the red it got before. A colour therefore has to be replaced by a later write that
    // names one, as the blue below does.
    EXPECT_EQ(cells.Cell(2).FontColor, std::nullopt);
    cells.SetResultCell(20, QStringLiteral("2.500 Years"), ResultBlue);
    EXPECT_EQ(cells.Cell(20).FontColor, TResultColor(ResultBlue));
    // Reading outside the range gives an empty text rather than N/A, which keeps a missing cell
    // distinct from a cleared one.
    EXPECT_EQ(cells.Cell(100).Text, QString());
}

TEST(ResultCells, LabelNamesFollowTheCellTable)
{
    // Some cells feed two labels, such as 36, 52 and 91. The lists are compared as a whole, so the
    // order of the names within a cell counts too.
    const std::pair<int, QStringList> rows[] = {
        {0, {"lblApplTypeAggr_NumbOfSyst_Valu"}},
        {8, {"Present_Co2"}},
        {10, {"Tot_Present_Co2"}},
        {11, {"Tot_Present_Co23"}},
        {36, {"FlowType", "lblStp3_ProjMgmt_FlowType_Valu"}},
        {52, {"CmLabel", "CmLabel2"}},
        {55, {"Tot_Equipment_Cost"}},
        {58, {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1"}},
        {68, {"Net_Cash_Flow_Year5"}},
        {71, {"Tot_Energy_Saved3"}},
        {72, {"Tot_Energy_Saved_Year2"}},
        {79, {"Tot_Demand_Saved3"}},
        {83, {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer5"}},
        {86, {"Tot_Util_Rebate"}},
        {91, {"SystemIdLabel", "lblStp3_ProjMgmt_SystIden_Valu"}},
        {99, {"WeightLabelMain"}},
    };
    for (const auto& [cell, names] : rows)
        EXPECT_EQ(ResultCellLabels(cell), names) << cell;
    EXPECT_TRUE(ResultCellLabels(100).isEmpty());

    // Every label belongs to exactly one cell.
    std::set<QString> seen;
    // The insertion reports false when a name was seen before, which catches a label claimed by
    // two cells. The reverse lookup must then lead back to the cell the name came from.
    for (int cell = 0; cell <= 99; ++cell)
        for (const QString& name : ResultCellLabels(cell)) {
            EXPECT_TRUE(seen.insert(name).second) << name.toStdString();
            EXPECT_EQ(ResultCellOfLabel(name), cell);
        }
    EXPECT_EQ(ResultCellOfLabel(QStringLiteral("NoSuchLabel")), std::nullopt);
}

// The text is made by a stored function and not held as a string, because the same case has to be
// formatted again under each number format.
struct FormatCase {
    const char* what;
    std::function<std::optional<QString>()> format;
    const char* english;
    const char* german;
};

TEST(ResultFormats, NumbersInBothNumberFormats)
{
    // The functions below capture this by reference, so it has to live as long as the table that
    // holds them.
    const QString dollar = QStringLiteral("$");
    // Plain texts drop the decimals of whole numbers and otherwise show one. Money is rounded to
    // whole units with ties away from zero, so -37400.5 becomes -37,401. With the rate flag set,
    // an amount between 0 and 1 gets two decimals: 0.085 reads 0.09, yet 12.25 reads 12. The float
    // 0.145f lies slightly below 0.145 and would round to 0.14 if merely widened; SingleToReal
    // brings it back to 0.145, hence 0.15.
    const FormatCase cases[] = {
        {"plain whole", [] { return PlainText(100, {}, QStringLiteral("HP")); }, "100 HP", "100 HP"},
        {"plain fraction", [] { return PlainText(95.5, {}, QStringLiteral("%")); }, "95.5 %", "95,5 %"},
        {"plain fraction rounds to one decimal", [] { return PlainText(12.96); }, "13.0", "13,0"},
        {"plain grouped", [] { return PlainText(1234.56); }, "1,234.6", "1.234,6"},
        {"plain prefix and unit", [&] { return PlainText(5000, dollar, QStringLiteral("One-time")); },
         "$ 5,000 One-time", "$ 5.000 One-time"},
        {"money", [&] { return MoneyText(50067.4248, dollar); }, "$ 50,067", "$ 50.067"},
        {"money tie away from zero", [&] { return MoneyText(12.5, dollar); }, "$ 13", "$ 13"},
        {"negative money", [&] { return MoneyText(-37400.5, dollar); }, "$ -37,401", "$ -37.401"},
        {"money below one is no rate", [&] { return MoneyText(0.4, dollar); }, "$ 0", "$ 0"},
        {"rate below one", [&] { return MoneyText(0.085, dollar, 1, true); }, "$ 0.09", "$ 0,09"},
        {"rate tie", [&] { return MoneyText(0.125, dollar, 1, true); }, "$ 0.13", "$ 0,13"},
        {"rate entered as a float", [&] { return MoneyText(SingleToReal(0.145f), dollar, 1, true); }, "$ 0.15",
         "$ 0,15"},
        {"rate of one or more", [&] { return MoneyText(12.25, dollar, 1, true); }, "$ 12", "$ 12"},
        {"rate of zero", [&] { return MoneyText(0, dollar, 1, true); }, "$ 0", "$ 0"},
        {"money divisor", [&] { return MoneyText(5000, QStringLiteral("€"), 1000); }, "€ 5", "€ 5"},
        {"scaled", [] { return ScaledText(622540.93, 1, QStringLiteral(" kWh")); }, "622,541 kWh", "622.541 kWh"},
        {"scaled by 1000", [] { return ScaledText(250000, 1000, QStringLiteral(" MWh")); }, "250 MWh", "250 MWh"},
        {"weight", [] { return WeightText(1500, 1, QStringLiteral(" lbs")); }, "1,500.00 lbs", "1.500,00 lbs"},
        {"weight in tons", [] { return WeightText(4500, 2000, QStringLiteral(" Ton(s)")); }, "2.25 Ton(s)",
         "2,25 Ton(s)"},
    };
    for (const auto& [format, name] : {std::pair{English, "English"}, std::pair{German, "German"}}) {
        // The formatting functions take no format argument and read the one in force, so this
        // object must exist before a case is run and stay alive until its text has been made.
        TWexScopedNumberFormat scoped(format);
        for (const FormatCase& c : cases) {
            const std::optional<QString> text = c.format();
            // A missing text has to stop the test here, because the next line dereferences the
            // optional.
            ASSERT_TRUE(text.has_value()) << c.what;
            EXPECT_EQ(text->toStdString(), std::string(name) == "English" ? c.english : c.german) << c.what << ", " << name;
        }
    }
}

// A zero divisor yields no value at all instead of an empty text, so a caller can tell that there
// is nothing to write.
TEST(ResultFormats, DivisorZeroWritesNothing)
{
    EXPECT_EQ(MoneyText(10, QStringLiteral("$"), 0), std::nullopt);
    EXPECT_EQ(ScaledText(10, 0, QStringLiteral(" kWh")), std::nullopt);
    EXPECT_EQ(WeightText(10, 0, QStringLiteral(" lbs")), std::nullopt);
}

TEST(ResultFormats, PaybackWording)
{
    struct Case {
        double years;
        const char* english;
        const char* german;
        QColor color;
    };
    // The wording is chosen from the unrounded years: 5.9999 is below 6 and so is shown as a
    // number, although it rounds to 6.000, while 6 itself turns into "> 5 Years". In the same way
    // 0.0005 is not zero and reads 0.001 instead of "Immediately".
    const Case cases[] = {
        {Inf, "Never", "Never", ResultRed},
        {6, "> 5 Years", "> 5 Years", ResultBlue},
        {0, "Immediately", "Immediately", ResultBlue},
        {2.5, "2.500 Years", "2,500 Years", ResultBlue},
        {0.0005, "0.001 Years", "0,001 Years", ResultBlue},
        {5.9999, "6.000 Years", "6,000 Years", ResultBlue},
    };
    for (const Case& c : cases) {
        {
            // The inner block ends the English format before the German one begins, so the two do
            // not overlap within a pass.
            TWexScopedNumberFormat scoped(English);
            const TPaybackText t = PaybackText(c.years);
            EXPECT_EQ(t.Text.toStdString(), c.english);
            EXPECT_EQ(t.Color, c.color) << c.english;
        }
        TWexScopedNumberFormat scoped(German);
        EXPECT_EQ(PaybackText(c.years).Text.toStdString(), c.german);
    }
}

TEST(ResultFormats, UnitStatesAreChosenFromThePresentFigure)
{
    // A state pairs the suffix with the divisor that belongs to it. The suffix brings its own
    // leading space, since the scaling functions put it directly after the number.
    const TResultUnitState kWh{QStringLiteral(" kWh"), 1}, MWh{QStringLiteral(" MWh"), 1000};
    EXPECT_EQ(EnergyUnitState(250000, false), kWh); // automatic units off
    EXPECT_EQ(EnergyUnitState(250000, true), MWh);
    EXPECT_EQ(EnergyUnitState(1000, true), kWh); // exactly 1000 stays in kWh
    EXPECT_EQ(EnergyUnitState(1000.01, true), MWh);

    const TResultUnitState lbs{QStringLiteral(" lbs"), 1}, kg{QStringLiteral(" kg"), 1};
    // Both ton states show the same suffix and differ just in the divisor, so a mix-up would be
    // invisible in the unit and appear in the figure alone.
    const TResultUnitState shortTons{QStringLiteral(" Ton(s)"), 2000}, metricTons{QStringLiteral(" Ton(s)"), 1000};
    EXPECT_EQ(WeightUnitState(1500, false), lbs);
    // The limits are exclusive: 2000 lbs and 1000 kg stay in the small unit. The flag selects the
    // metric limit, which is why 1500 remains in lbs without it and becomes tons with it.
    EXPECT_EQ(WeightUnitState(2000, false), lbs);
    EXPECT_EQ(WeightUnitState(4500, false), shortTons);
    EXPECT_EQ(WeightUnitState(1000, true), kg);
    EXPECT_EQ(WeightUnitState(1500, true), metricTons);
}
