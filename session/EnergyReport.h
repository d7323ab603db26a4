// The energy report over the open project: the report order, the value table
// the template's [Variable] parts and data fields ask, the fills before each
// object is output (customer block, setup texts, summary figures, pictures,
// chart slots), the page selection of Step 5's layout and the page numbers.
// Each system is calculated through the one calculation path before its
// pages are prepared, so every figure is the text of its result cell and
// every duty-cycle and hours text the one its editor shows.
#pragma once

#include "Mult.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "SystemCalculation.h"
#include "VarG5Globals.h"
#include "WexEnergyFeatures.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

inline const QString TotalHoursCaption = QStringLiteral("Total Hours:");

// What the report takes from the rest of the program, each through one call.
struct TEnergyReportSources {
    const TVarG5Globals& Globals;   // the project: active, its name, options, parameter titles, number format
    const TMultipModel& Setup;      // the company and prepared-by texts
    // The systems in tree order (multi-system project) or system 1 alone.
    std::function<std::vector<int32_t>()> ReportOrder;
    // The customer block's lines, as the workflow made them at the last step
    // change, and the utility page's utility name.
    std::function<QStringList()> PreparedFor;
    std::function<QString()> UtilityName;
    // Step 5's choices.
    std::function<const TReportLayoutOptions&()> Layout;
    // The calculation of one system, and the screen told the last system
    // the report prepared (the cells then show it, as after any calculation).
    std::function<std::optional<TSystemResults>(int32_t systemIndex)> Calculate;
    std::function<void(const TSystemResults&)> Prepared;
    // Pages added after the systems' pages (the life-cycle economics when
    // Step 5 asks for them); empty for none.
    std::function<std::vector<TReportPage>()> AppendixPages;
};

class TEnergyReport {
public:
    // featureDisabled: empty for the program's switches.
    explicit TEnergyReport(TEnergyReportSources sources, TFeatureQuery featureDisabled = {});
    TEnergyReport(const TEnergyReport&) = delete;
    TEnergyReport& operator=(const TEnergyReport&) = delete;

    // The systems in tree order (multi-system project) or system 1 alone.
    void BuildReportOrder();
    const std::vector<int>& ReportOrder() const { return m_order; }

    // The value table: a variable's text for the system prepared last (its
    // result cells and editor texts); the name is compared without regard to
    // case and an unknown name gives the empty text.
    QString EnergyReportGetValue(const QString& name) const;

    // Prepares the whole report in the layout chosen on Step 5: each system of
    // the report order calculated, its selected pages filled from the value
    // table, chart slots given its chart data, and every page numbered
    // "Page n of N". rtfExport leaves FRAME1 out. progress(systemsPrepared,
    // total) is told after each system; returning false cancels the run
    // (nothing is returned). Without an active project or without systems
    // nothing is returned. Afterwards the result cells show the last system
    // prepared.
    std::optional<TReportDocument> PrepareReport(bool rtfExport = false,
                                                 const std::function<bool(int, int)>& progress = {});

    // The customer block of page 1: the prepared-for lines the workflow makes
    // at every step change, one a line (a caller that changes no step, like
    // the batch tool, runs the session's PrepareCalculation first).
    QString CustomerBlock() const;
    // Hours of operation of the system prepared last: H per year (8736
    // becomes 8760 while that feature is on).
    double HoursPerYear() const;

private:
    const TSystemResults& Shown() const;
    // Calculates system index for its pages.
    void LoadSystem(int index);
    // The fills before output of one page of the system prepared last.
    void FillPage(TReportPage& page, bool rtfExport) const;
    // The screen shows the system prepared last.
    void TellPrepared() const;

    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }

    TEnergyReportSources m_sources;
    TFeatureQuery m_featureDisabled;
    std::vector<int> m_order;
    std::optional<TSystemResults> m_shown;
};
