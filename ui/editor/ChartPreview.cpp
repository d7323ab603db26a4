// A chart preview drawn from the session's chart data (see ChartPreview.h).
#include "ChartPreview.h"

#include "ChartDrawing.h"

#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLocale>
#include <QValueAxis>

// Removes the rounded corners and most of the margin to leave the small view to the plot.
TChartPreview::TChartPreview(const QString& objectName, QWidget* parent) : QChartView(parent)
{
    setObjectName(objectName);
    setRenderHint(QPainter::Antialiasing);
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(2, 2, 2, 2));
}

void TChartPreview::Show(const TChartData& data, const QLocale& locale)
{
    TDrawn shown{data.Title, {}, {}};
    for (const TChartSeries& series : data.Series) {
        shown.Points.push_back(series.Points);
        shown.Colors.push_back(series.Color);
    }
    // Equal title, points and colours mean the chart on screen is still right.
    if (m_drawn == shown)
        return;
    DrawChart(*chart(), data, locale);
    m_drawn = std::move(shown);
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Horizontal);
    const auto* flow = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
    // Remembered straight after drawing, before FitFlowLabels may change the axis.
    m_flowStep = flow ? flow->tickInterval() : 0;
    FitFlowLabels();
}

void TChartPreview::resizeEvent(QResizeEvent* event)
{
    // The base class resizes the chart first, so the plot is measured at its new width.
    QChartView::resizeEvent(event);
    FitFlowLabels();
}

void TChartPreview::FitFlowLabels()
{
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Horizontal);
    auto* flow = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
    if (!flow || m_flowStep <= 0)
        return;
    // The chart lays itself out later on its own; the plot's width is
    // wanted now.
    if (QGraphicsLayout* layout = chart()->layout())
        layout->activate();
    // Pixels per label: a plot 300 wide with step 10 over 0 to 100 gives 30. If "100" needs 22,
    // then 33 with spacing, the step becomes 20.
    const double room = chart()->plotArea().width() * m_flowStep / (flow->max() - flow->min());
    const double widest = QFontMetricsF(flow->labelsFont()).horizontalAdvance(QStringLiteral("100")) * 1.5;
    // Worked out from the remembered step, so a widened preview returns to it.
    const double step = room < widest ? 2 * m_flowStep : m_flowStep;
    if (flow->tickInterval() != step)
        flow->setTickInterval(step);
}
