// The report-layout choices of Step 5.
#include "ReportLayout.h"

namespace {

const QString SectionPrg = QStringLiteral("PRG");
const QString SectionProgram = QStringLiteral("PROGRAM");
// The second chart exists only while this feature is on.
constexpr int SecondChartFeature = 11;

QString ChartName(std::size_t index)
{
    return QStringLiteral("G%1").arg(index + 1);
}

} // namespace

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
    if (n >= 1 && n <= static_cast<int>(m_options.Charts.size()))
        m_options.Charts[static_cast<std::size_t>(n - 1)] = checked;
}

void TReportLayout::Read(const IOptionsStore& store)
{
    const bool secondChart = !(m_featureDisabled ? m_featureDisabled(SecondChartFeature) : FeatureDisabled(SecondChartFeature));
    for (std::size_t i = 0; i < m_options.Charts.size(); ++i)
        if (i != 1 || secondChart)
            m_options.Charts[i] = store.ReadBoolean(SectionPrg, ChartName(i), true);
    m_options.SummaryPage = store.ReadBoolean(SectionPrg, QStringLiteral("PR1"), false);
    m_options.FullReport = store.ReadBoolean(SectionPrg, QStringLiteral("PR2"), true);
    m_options.SystemData = store.ReadBoolean(SectionPrg, QStringLiteral("PR2B"), true);
    m_options.ChartPages = store.ReadBoolean(SectionPrg, QStringLiteral("PR2C"), true);
    m_options.EconomicsPages = store.ReadBoolean(SectionPrg, QStringLiteral("PR3"), false);
}

bool TReportLayout::Write(IOptionsStore& store, bool showIntroScreen) const
{
    store.BeginUpdate();
    for (std::size_t i = 0; i < m_options.Charts.size(); ++i)
        store.WriteBoolean(SectionPrg, ChartName(i), m_options.Charts[i]);
    store.WriteBoolean(SectionPrg, QStringLiteral("PR1"), m_options.SummaryPage);
    store.WriteBoolean(SectionPrg, QStringLiteral("PR2"), m_options.FullReport);
    store.WriteBoolean(SectionPrg, QStringLiteral("PR2B"), m_options.SystemData);
    store.WriteBoolean(SectionPrg, QStringLiteral("PR2C"), m_options.ChartPages);
    store.WriteBoolean(SectionPrg, QStringLiteral("PR3"), m_options.EconomicsPages);
    store.WriteBoolean(SectionProgram, QStringLiteral("L2"), showIntroScreen);
    return store.EndUpdate();
}
