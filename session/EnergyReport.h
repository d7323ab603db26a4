// The energy report over the open project: the report order, the value table
// the template's [Variable] parts and data fields ask, the fills before each
// object is output (customer block, setup texts, summary figures, pictures,
// chart slots), the page selection of Step 5's layout and the page numbers.
// Each system is loaded and calculated exactly as on screen before its pages
// are prepared, so every figure is the text of its result cell.
#pragma once

#include "ReportPage.h"
#include "VarG5.h"
#include "WexEnergyFeatures.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TProgramModel;

inline const QString TotalHoursCaption = QStringLiteral("Total Hours:");

class TEnergyReport {
public:
    // program outlives the report (it owns it: TProgramModel::Report());
    // featureDisabled: empty for the program's switches.
    explicit TEnergyReport(TProgramModel& program, TFeatureQuery featureDisabled = {});
    TEnergyReport(const TEnergyReport&) = delete;
    TEnergyReport& operator=(const TEnergyReport&) = delete;

    // The systems in tree order (multi-system project) or system 1 alone.
    void BuildReportOrder();
    const std::vector<int>& ReportOrder() const { return m_order; }

    // The value table: a variable's text for the system shown now (its result
    // cells and editor fields); the name is compared without regard to case
    // and an unknown name gives the empty text.
    QString EnergyReportGetValue(const QString& name) const;

    // Prepares the whole report in the layout chosen on Step 5: each system of
    // the report order loaded and calculated as on screen, its selected pages
    // filled from the value table, chart slots given the chart data of the
    // results, and every page numbered "Page n of N". rtfExport leaves FRAME1
    // out. progress(systemsPrepared, total) is told after each system;
    // returning false cancels the run (nothing is returned). Without an active
    // project or without systems nothing is returned. Afterwards the result
    // cells show the last system prepared.
    std::optional<TReportDocument> PrepareReport(bool rtfExport = false,
                                                 const std::function<bool(int, int)>& progress = {});

    // The customer block of page 1: the prepared-for lines the workflow makes
    // at every step change, one a line (a caller that changes no step, like
    // the batch tool, runs the session's PrepareCalculation first).
    QString CustomerBlock() const;
    // Hours of operation of the system shown: H per year (8736 becomes 8760
    // while that feature is on).
    double HoursPerYear() const;

private:
    // The system whose cells are shown: the one prepared last, else the
    // current one.
    int ShownSystem() const;
    // Loads and calculates system index as the editor does.
    void LoadSystem(int index);
    // The fills before output of one page of the system shown.
    void FillPage(TReportPage& page, bool rtfExport) const;

    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }

    TProgramModel& m_program;
    TFeatureQuery m_featureDisabled;
    std::vector<int> m_order;
    int m_lastPrepared = -1;
};
