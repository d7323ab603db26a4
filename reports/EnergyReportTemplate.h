// The energy report's template: its five pages of named objects as designed
// (summary, system data, three chart pages), the layout script that closes
// the gaps of hidden rows once per run, the page selection of Step 5's
// layout choices and the walk of the checked charts into the picture slots.
// A run starts from a fresh copy, so nothing a run changes carries over.
#pragma once

#include "ReportLayout.h"
#include "ReportPage.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

// Pages of the template, in order.
enum TEnergyReportPage { SummaryReportPage = 0, SystemDataReportPage, ChartReportPage1, ChartReportPage2,
                         ChartReportPage3, EnergyReportPageCount };

// The layout script's two spacings, in report units: 1 mm and 6 mm.
inline constexpr double ReportMinimumSpacing = 3.77953;
inline constexpr double ReportGroupSpacing = 22.67718;

inline const QString ReportDisclaimerText = QStringLiteral(
    "Calculations are based on available data. Torveld assumes no responsibility for the accuracy of the supplied "
    "data or of this report.");
inline const QString ReportFooterText = QStringLiteral("Torveld Enervisor (MV Edition)");
inline const QString ReportPageNumberText = QStringLiteral("Page [Page#] of [TotalPages#] ");

// Picture names of the maker's logo and the carbon-dioxide emblem (data/pictures).
inline const QString MakerLogoPicture = QStringLiteral("report-maker-logo");
inline const QString Co2EmblemPicture = QStringLiteral("report-co2-emblem");

// The five pages as designed, with the maker's logo and the emblems drawn.
std::vector<TReportPage> EnergyReportTemplate();

// ---- the layout script ----
// The moving object's top goes below the fixed one: by its height and the
// spacing when the fixed one is visible; when it is hidden, onto its top
// (overlap) or by the spacing less the minimum spacing.
void PlaceBelow(const TReportObject& fixed, TReportObject& moving, double spacing = ReportMinimumSpacing,
                bool overlap = true);
// The moving object takes the left and top of a hidden fixed one.
void TakePlace(const TReportObject& fixed, TReportObject& moving);
void Shift(TReportObject& object, double amount);
void ResizeAndShift(TReportObject& object, double amount);

// A caption and its value, moved together (by the caption's position).
struct TReportPair {
    QString Caption;
    QString Value;
};
// Pair operations on a page's objects; a missing name does nothing.
void PlacePairBelow(TReportPage& page, const TReportPair& fixed, const TReportPair& moving,
                    double spacing = ReportMinimumSpacing, bool overlap = true);
void TakePairPlace(TReportPage& page, const TReportPair& fixed, const TReportPair& moving);

// The script's eight steps, run once on a fresh template.
void ApplyLayoutScript(std::vector<TReportPage>& pages);

// ---- page selection and charts ----
// Which template pages each system gives, and whether page 1 comes first.
struct TReportPageSelection {
    bool SummaryOnly = false; // page 1 alone, once
    std::array<bool, EnergyReportPageCount> Pages{}; // per system; page 1 is given once, before the first
};
TReportPageSelection SelectReportPages(const TReportLayoutOptions& options);

// The chart numbers (1..6) of the checked charts in order: the n-th goes into
// ENERGY_PICTUREn.
std::vector<int> ReportChartSlots(const TReportLayoutOptions& options);
// "ENERGY_PICTURE1" .. "ENERGY_PICTURE6".
QString ReportChartSlotName(int slot);

// A text's [Variable] parts replaced by their values ("[Page#]" included when
// the caller answers it); a "[" without "]" stays as it is.
QString FillReportVariables(const QString& text, const std::function<QString(const QString&)>& value);
