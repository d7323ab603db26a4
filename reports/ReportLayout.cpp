// The report-layout choices of Step 5.
#include "ReportLayout.h"

namespace {

// The second chart exists only while this feature is on.
constexpr int SecondChartFeature = 11;

} // namespace

// Both flags are written in each of these two handlers, as opposites, so a click leaves exactly
// one on. The system-data, chart and economics choices are left alone and return as they were when
// the full report is chosen again.
void TReportLayout::Page_R1Click()
{
    m_options.SummaryPage = true;
    m_options.FullReport = false;
}

void TReportLayout::Page_R2Click()
{
    m_options.SummaryPage = false;
    m_options.FullReport = true;
}

// The new state is stored first and then checked against the other section. With chart pages off,
// unchecking system data turns chart pages on and returns the message; with chart pages on,
// nothing else changes and no message comes back. Page_R2cClick mirrors this.
std::optional<QString> TReportLayout::Page_R2bClick(bool checked)
{
    m_options.SystemData = checked;
    if (checked || m_options.ChartPages)
        return std::nullopt;
    m_options.ChartPages = true;
    return AtLeastOneSectionText;
}

std::optional<QString> TReportLayout::Page_R2cClick(bool checked)
{
    m_options.ChartPages = checked;
    if (checked || m_options.SystemData)
        return std::nullopt;
    m_options.SystemData = true;
    return AtLeastOneSectionText;
}

void TReportLayout::SetChart(int n, bool checked)
{
    // Charts are numbered from 1 but stored from 0, and a number outside the array is ignored.
    if (n >= 1 && n <= static_cast<int>(m_options.Charts.size()))
        m_options.Charts[static_cast<std::size_t>(n - 1)] = checked;
}

void TReportLayout::Read(const IOptionsStore& store)
{
    // A query passed to the constructor takes precedence over the global FeatureDisabled.
    const bool secondChart = !(m_featureDisabled ? m_featureDisabled(SecondChartFeature) : FeatureDisabled(SecondChartFeature));
    // Index 1 is the second chart. With its feature off, the entry keeps the value it already
    // holds.
    for (std::size_t i = 0; i < m_options.Charts.size(); ++i)
        if (i != 1 || secondChart)
            m_options.Charts[i] = store.Read(Setting::ReportCharts[i]);
    m_options.SummaryPage = store.Read(Setting::ReportSummaryPage);
    m_options.FullReport = store.Read(Setting::ReportFullReport);
    m_options.SystemData = store.Read(Setting::ReportSystemData);
    m_options.ChartPages = store.Read(Setting::ReportChartPages);
    m_options.EconomicsPages = store.Read(Setting::ReportEconomicsPages);
}

bool TReportLayout::Write(IOptionsStore& store, bool showIntroScreen) const
{
    // The writes are bracketed so that they count as one save, whose outcome EndUpdate returns.
    store.BeginUpdate();
    for (std::size_t i = 0; i < m_options.Charts.size(); ++i)
        store.Write(Setting::ReportCharts[i], m_options.Charts[i]);
    store.Write(Setting::ReportSummaryPage, m_options.SummaryPage);
    store.Write(Setting::ReportFullReport, m_options.FullReport);
    store.Write(Setting::ReportSystemData, m_options.SystemData);
    store.Write(Setting::ReportChartPages, m_options.ChartPages);
    store.Write(Setting::ReportEconomicsPages, m_options.EconomicsPages);
    store.Write(Setting::ShowIntroScreen, showIntroScreen);
    return store.EndUpdate();
}
