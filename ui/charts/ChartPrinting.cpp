// Printing a chart on one landscape page (see ChartPrinting.h).
#include "ChartPrinting.h"

#include "ChartDrawing.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// Screen pixels per inch the chart's fonts and pens are sized for.
constexpr double ScreenDpi = 96.0;
constexpr double PointsPerInch = 72.0;

} // namespace

bool PrintChart(QChartView& view, QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHints(view.renderHints());

    // The chart is laid out on the printable area measured in screen
    // pixels, so its fonts come out at their point size on paper and the
    // plot takes the page's shape instead of the window's.
    QChart& chart = *view.chart();
    const QSizeF shown = chart.size();
    const QSizeF printed = printer.pageLayout().paintRect(QPageLayout::Point).size() * (ScreenDpi / PointsPerInch);
    LayOutChart(chart, printed);
    chart.scene()->render(&painter, QRectF(0, 0, printer.width(), printer.height()),
                          QRectF(chart.pos(), printed), Qt::KeepAspectRatio);
    LayOutChart(chart, shown);
    return painter.end();
}
