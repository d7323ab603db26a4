// A chart preview drawn from the session's chart data (see ChartPreview.h).
#include "ChartPreview.h"

#include "ChartDrawing.h"

#include <QLocale>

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
    if (m_drawn == shown)
        return;
    DrawChart(*chart(), data, locale);
    m_drawn = std::move(shown);
}
