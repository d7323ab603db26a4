// The report-layout choices of Step 5: the summary page or the full report,
// and under the full report its system-data pages, chart pages and the six
// charts. The choices are the user's, kept in the settings store: read when
// the main window resets, written when it closes.
#pragma once

#include "OptionsStore.h"
#include "VarG5.h"
#include "WexEnergyFeatures.h"

#include <QString>

#include <array>
#include <iterator>
#include <optional>

struct TReportLayoutOptions {
    bool SummaryPage = Setting::ReportSummaryPage.Default; // the summary page alone
    bool FullReport = Setting::ReportFullReport.Default;
    bool SystemData = Setting::ReportSystemData.Default;
    bool ChartPages = Setting::ReportChartPages.Default;
    std::array<bool, std::size(Setting::ReportCharts)> Charts = [] {
        decltype(Charts) charts{};
        for (std::size_t i = 0; i < charts.size(); ++i)
            charts[i] = Setting::ReportCharts[i].Default;
        return charts;
    }();
    bool EconomicsPages = Setting::ReportEconomicsPages.Default; // the life-cycle economics after the systems
    bool operator==(const TReportLayoutOptions&) const = default;
};

inline const QString AtLeastOneSectionText = QStringLiteral("At least one report section has to be selected.");

class TReportLayout {
public:
    explicit TReportLayout(TFeatureQuery featureDisabled = {}) : m_featureDisabled(std::move(featureDisabled)) {}

    const TReportLayoutOptions& Options() const { return m_options; }
    // The charts, "System Data" and "Chart Page(s)" can be chosen only under
    // the full report.
    bool DetailsEnabled() const { return m_options.FullReport; }

    // "Enervisor Summary Page" and "Full Enervisor Report": one of the two.
    void Page_R1Click();
    void Page_R2Click();
    // "System Data" and "Chart Page(s)": at least one of them stays checked;
    // unchecking the last one checks the other again and answers the message
    // to show.
    std::optional<QString> Page_R2bClick(bool checked);
    std::optional<QString> Page_R2cClick(bool checked);
    // Chart n (1..6) of the chart pages.
    void SetChart(int n, bool checked);
    // The life-cycle economics pages, in the summary and the full report alike.
    void SetEconomicsPages(bool checked) { m_options.EconomicsPages = checked; }

    // The stored choices; the second chart's only while its feature is on.
    void Read(const IOptionsStore& store);
    // The choices and the introduction-screen option, as one save of the
    // store; false when that save failed.
    bool Write(IOptionsStore& store, bool showIntroScreen) const;

private:
    TReportLayoutOptions m_options;
    TFeatureQuery m_featureDisabled;
};
