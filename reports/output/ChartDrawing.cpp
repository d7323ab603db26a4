// Drawing the chart data with Qt Charts (see ChartDrawing.h).
#include "ChartDrawing.h"

#include "ReportPage.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Keys of the data a value mark keeps: where it belongs in the plot.
constexpr int MarkKey = 0;
constexpr int MarkPointKey = 1;
constexpr int MarkSeriesKey = 2;

int Decimals(const TChartValueFormat& format)
{
    const qsizetype point = format.Pattern.indexOf(u'.');
    return point < 0 ? 0 : static_cast<int>(format.Pattern.mid(point + 1).count(u'0'));
}

QString AxisLabelFormat(const TChartValueFormat& format)
{
    return QStringLiteral("%.%1f").arg(Decimals(format));
}

void SetFontSize(QFont& font, double pointSize)
{
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
}

// A readable step between labels (1, 2 or 5 times a power of ten) giving
// about the number of intervals wanted; whole numbers for labels without
// decimals.
double LabelStep(double range, int intervals, int decimals)
{
    const double rough = range / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power) {
            step = factor * power;
            break;
        }
    return decimals == 0 ? std::max(step, 1.0) : step;
}

// The axis as the data says: a fixed end where it is not automatic, the
// other end from the values shown, rounded to readable numbers.
void SetRange(QValueAxis& axis, const TChartAxis& data, double lowest, double highest, int intervals)
{
    if (highest <= lowest)
        highest = lowest + 1;
    axis.setRange(lowest, highest);
    if (data.AutomaticMinimum || data.AutomaticMaximum)
        axis.applyNiceNumbers();
    if (!data.AutomaticMinimum)
        axis.setMin(data.Minimum);
    if (!data.AutomaticMaximum)
        axis.setMax(data.Maximum);
    // Labels at whole steps, so a label never rounds to a number beside it.
    const double step = data.Increment > 0 ? data.Increment
                                           : LabelStep(axis.max() - axis.min(), intervals, Decimals(data.LabelFormat));
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(std::ceil(axis.min() / step) * step);
    axis.setTickInterval(step);
}

// Widens the axis so its data range takes only the part of the plot the data
// gives it (the flow axis runs from 5 % to 95 % of the width): the bars and
// squares at either end then show whole instead of being cut in half at the
// plot's edge.
// The labels keep their places on the data's steps.
void PadAxis(QValueAxis& axis, const TChartAxis& data)
{
    const double inner = data.EndPercent - data.StartPercent;
    if (inner <= 0 || (data.StartPercent <= 0 && data.EndPercent >= 100))
        return;
    const double span = axis.max() - axis.min();
    axis.setRange(axis.min() - span * data.StartPercent / inner, axis.max() + span * (100 - data.EndPercent) / inner);
}

QValueAxis* Axis(QChart& chart, const TChartAxis& data, Qt::Alignment side, double pointSize)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(data.Title);
    axis->setLabelFormat(AxisLabelFormat(data.LabelFormat));
    QFont labels = axis->labelsFont();
    SetFontSize(labels, pointSize);
    axis->setLabelsFont(labels);
    QFont title = axis->titleFont();
    SetFontSize(title, pointSize);
    title.setBold(true);
    axis->setTitleFont(title);
    chart.addAxis(axis, side);
    return axis;
}

// The small squares the payback line marks its years with: a series of
// their own, drawn over the line as shapes (a marker picture would print as
// a blurred bitmap), and left out of the legend.
constexpr int SquareMarkerSize = 11;

void AddSquareMarkers(QChart& chart, const TChartSeries& s, QValueAxis& bottom, QValueAxis& left)
{
    auto* squares = new QScatterSeries;
    squares->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    squares->setMarkerSize(SquareMarkerSize);
    squares->setColor(s.PointMarkerColor);
    squares->setBorderColor(s.PointMarkerColor.darker(160));
    for (const TChartPoint& p : s.Points)
        squares->append(p.X, p.Y);
    chart.addSeries(squares);
    squares->attachAxis(&bottom);
    squares->attachAxis(&left);
    for (QLegendMarker* marker : chart.legend()->markers(squares))
        marker->setVisible(false);
}

struct TExtent {
    double Low = 0, High = 0;
};

TExtent ValueExtent(const TChartData& data)
{
    TExtent e;
    bool any = false;
    for (const TChartSeries& s : data.Series)
        for (const TChartPoint& p : s.Points) {
            e.Low = any ? std::min(e.Low, p.Y) : p.Y;
            e.High = any ? std::max(e.High, p.Y) : p.Y;
            any = true;
        }
    // Bars stand on zero, so zero is always in view.
    if (data.Series.empty() || data.Series.front().Kind == TChartSeriesKind::Bar) {
        e.Low = std::min(e.Low, 0.0);
        e.High = std::max(e.High, 0.0);
    }
    return e;
}

TExtent FlowExtent(const TChartData& data)
{
    TExtent e{0, 0};
    for (const TChartSeries& s : data.Series)
        for (const TChartPoint& p : s.Points)
            e.High = std::max(e.High, p.X);
    return e;
}

// Keys of how far above its point a mark stands (past a point marker).
constexpr int MarkLiftKey = 3;

void AddMark(QChart& chart, const QString& text, QPointF at, int seriesIndex, double pointSize, double lift = 3)
{
    auto* mark = new QGraphicsSimpleTextItem(text, &chart);
    QFont font = mark->font();
    SetFontSize(font, pointSize);
    mark->setFont(font);
    mark->setZValue(100);
    mark->setData(MarkKey, true);
    mark->setData(MarkPointKey, at);
    mark->setData(MarkSeriesKey, seriesIndex);
    mark->setData(MarkLiftKey, lift);
}

void DrawBars(QChart& chart, const TChartData& data, QValueAxis& bottom, QValueAxis& left)
{
    auto* bars = new QBarSeries;
    // Bars sit at their flow percentage: the bar set's index is the flow.
    const int last = static_cast<int>(std::ceil(std::max(bottom.max(), FlowExtent(data).High)));
    double widthPercent = 0;
    qsizetype points = 0;
    for (const TChartSeries& s : data.Series) {
        auto* set = new QBarSet(s.Title);
        QList<qreal> values(last + 1, 0.0);
        for (const TChartPoint& p : s.Points) {
            const int index = static_cast<int>(std::lround(p.X));
            if (index >= 0 && index <= last)
                values[index] = p.Y;
        }
        set->append(values);
        set->setColor(s.Color);
        set->setBorderColor(s.Color.darker(130));
        bars->append(set);
        widthPercent = std::max(widthPercent, s.BarWidthPercent);
        points = std::max(points, static_cast<qsizetype>(s.Points.size()));
    }
    // A bar is its width percentage of the room each shown point has on the
    // axis; the series of one point stand side by side in that width.
    const double room = points > 0 ? (bottom.max() - bottom.min()) / static_cast<double>(points) : 1;
    bars->setBarWidth(std::max(room * widthPercent / 100, 0.1));
    chart.addSeries(bars);
    bars->attachAxis(&bottom);
    bars->attachAxis(&left);

    const int count = static_cast<int>(data.Series.size());
    for (int k = 0; k < count; ++k) {
        const TChartSeries& s = data.Series[k];
        if (!s.MarksVisible)
            continue;
        // The centre of series k's bar inside the group of bars of a point.
        const double offset = bars->barWidth() * ((k + 0.5) / count - 0.5);
        for (const TChartPoint& p : s.Points)
            AddMark(chart, p.Mark, {p.X + offset, p.Y}, 0, data.FontPointSize);
    }
}

void DrawLines(QChart& chart, const TChartData& data, QValueAxis& bottom, QValueAxis& left)
{
    int index = 0;
    for (const TChartSeries& s : data.Series) {
        double lift = 3;
        auto* line = new QLineSeries;
        line->setName(s.Title);
        QPen pen(s.Color);
        pen.setWidth(std::max(s.LineWidth, 1));
        line->setPen(pen);
        for (const TChartPoint& p : s.Points)
            line->append(p.X, p.Y);
        chart.addSeries(line);
        line->attachAxis(&bottom);
        line->attachAxis(&left);
        if (s.SquarePointMarkers)
            lift = SquareMarkerSize / 2.0 + 3;
        if (s.MarksVisible)
            for (const TChartPoint& p : s.Points)
                AddMark(chart, p.Mark, {p.X, p.Y}, index, data.FontPointSize, lift);
        ++index;
    }
    // After every line, so the chart's series keep the data's order (the
    // value marks find their series by it) and the squares lie on top.
    for (const TChartSeries& s : data.Series)
        if (s.SquarePointMarkers)
            AddSquareMarkers(chart, s, bottom, left);
}

} // namespace

void DrawChart(QChart& chart, const TChartData& data, const QLocale& locale)
{
    for (QGraphicsItem* item : chart.childItems())
        if (item->data(MarkKey).toBool())
            delete item;
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }

    chart.setAnimationOptions(QChart::NoAnimation);
    // Axis labels group their thousands as the marks' texts do.
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    chart.setLocale(grouped);
    chart.setLocalizeNumbers(true);
    chart.setTitle(data.Subtitle.isEmpty()
                       ? data.Title.toHtmlEscaped()
                       : data.Title.toHtmlEscaped() + QStringLiteral("<br><small>") +
                             data.Subtitle.toHtmlEscaped() + QStringLiteral("</small>"));
    QFont titleFont = chart.titleFont();
    SetFontSize(titleFont, data.FontPointSize + 2);
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.legend()->setVisible(data.LegendVisible);
    chart.legend()->setAlignment(Qt::AlignBottom);
    QFont legendFont = chart.legend()->font();
    SetFontSize(legendFont, data.FontPointSize);
    chart.legend()->setFont(legendFont);

    QValueAxis* bottom = Axis(chart, data.BottomAxis, Qt::AlignBottom, data.FontPointSize);
    QValueAxis* left = Axis(chart, data.LeftAxis, Qt::AlignLeft, data.FontPointSize);
    const TExtent flows = FlowExtent(data);
    SetRange(*bottom, data.BottomAxis, 0, flows.High, 10);
    const TExtent values = ValueExtent(data);
    SetRange(*left, data.LeftAxis, values.Low, values.High, 6);

    const bool bars = !data.Series.empty() && data.Series.front().Kind == TChartSeriesKind::Bar;
    if (bars)
        DrawBars(chart, data, *bottom, *left);
    else
        DrawLines(chart, data, *bottom, *left);
    PadAxis(*bottom, data.BottomAxis);
    PadAxis(*left, data.LeftAxis);
    PlaceMarks(chart);
}

void PlaceMarks(QChart& chart)
{
    const QList<QAbstractSeries*> series = chart.series();
    for (QGraphicsItem* item : chart.childItems()) {
        if (!item->data(MarkKey).toBool())
            continue;
        const int index = item->data(MarkSeriesKey).toInt();
        if (index < 0 || index >= series.size())
            continue;
        const QPointF value = item->data(MarkPointKey).toPointF();
        const QPointF at = chart.mapToPosition(value, series[index]);
        const QRectF box = item->boundingRect();
        // Above the point, centred on it, and never outside the plot or
        // past the chart's sides.
        QPointF topLeft(at.x() - box.width() / 2, at.y() - box.height() - item->data(MarkLiftKey).toDouble());
        topLeft.setY(std::max(topLeft.y(), chart.plotArea().top()));
        const QRectF frame = chart.rect();
        topLeft.setX(std::clamp(topLeft.x(), frame.left() + 2, std::max(frame.left() + 2, frame.right() - box.width() - 2)));
        item->setPos(topLeft);
        item->setVisible(chart.plotArea().adjusted(-box.width(), -box.height(), box.width(), box.height())
                             .contains(at));
    }
}

namespace {

// Every font of the chart in the report's family and sized in pixels of 1/96
// inch instead of points. A painter resolves a point size against its own
// device's resolution (a PDF, a printer, a page image), while the chart was
// laid out with the screen's; a pixel size scales with the painter's units,
// so the text keeps its size and its place in the layout.
void UseReportFonts(QChart& chart)
{
    const auto inPixels = [](QFont font) {
        font.setFamily(TReportFont{}.Family);
        if (font.pointSizeF() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
        return font;
    };
    chart.setTitleFont(inPixels(chart.titleFont()));
    chart.legend()->setFont(inPixels(chart.legend()->font()));
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(inPixels(axis->labelsFont()));
        axis->setTitleFont(inPixels(axis->titleFont()));
    }
    for (QGraphicsItem* item : chart.childItems())
        if (item->data(MarkKey).toBool()) {
            auto* mark = static_cast<QGraphicsSimpleTextItem*>(item);
            mark->setFont(inPixels(mark->font()));
        }
}

} // namespace

void LayOutChart(QChart& chart, const QSizeF& size)
{
    chart.resize(size);
    if (QGraphicsLayout* layout = chart.layout())
        layout->activate();
    PlaceMarks(chart);
}

void PaintChart(QPainter& painter, const QRectF& target, const TChartData& data, const QLocale& locale)
{
    QGraphicsScene scene;
    auto* chart = new QChart; // the scene owns it
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    scene.addItem(chart);
    DrawChart(*chart, data, locale);
    UseReportFonts(*chart);
    LayOutChart(*chart, target.size());
    scene.render(&painter, target, QRectF(chart->pos(), target.size()));
}
