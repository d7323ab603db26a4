// Drawing the chart data with Qt Charts (see ChartDrawing.h).
#include "ChartDrawing.h"

#include "ReportPage.h"
#include "ReportRendering.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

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

void LayOutChart(QChart& chart, const QSizeF& size)
{
    chart.resize(size);
    if (QGraphicsLayout* layout = chart.layout())
        layout->activate();
    PlaceMarks(chart);
}

namespace {

// The report's charts are drawn straight from the data with the painter, in
// the look of the chart pages on screen (the same ranges, steps, colours and
// placement): a chart scene per picture costs more than the rest of a page,
// and a painter alone may draw on any thread.

// The colours of the screen's chart theme.
const QColor AxisLineColour{0xd6, 0xd6, 0xd6};
const QColor GridLineColour{0xe2, 0xe2, 0xe2};
const QColor ChartTextColour{0x40, 0x40, 0x44};

// Room the chart leaves free round its content, and the gaps between its
// parts, in units of 1/96 inch.
constexpr double ChartMargin = 29;
constexpr double TitlePadding = 1;
constexpr double PlotGap = 7;
constexpr double LabelGap = 4;
constexpr double AxisTitleGap = 6;
constexpr double TickLength = 5;
constexpr double LegendHeight = 41;
constexpr double LegendMarkerSize = 8;
constexpr double LegendMarkerGap = 5;
constexpr double LegendItemGap = 10;
// The screen's legend stands a little left of the chart's centre.
constexpr double LegendShift = 8;

// A chart font in the report's family, sized in pixels of 1/96 inch: a
// pixel size scales with the painter's units on every device, so the text
// keeps its size and its place in the layout.
QFont ChartFont(double pointSize, bool bold = false)
{
    QFont font(TReportFont{}.Family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0))));
    font.setBold(bold);
    return font;
}

// An axis's range and steps as the screen's chart has them.
struct TAxisScale {
    double Min = 0, Max = 1;
    std::vector<double> Ticks;
    int Decimals = 0;
};

TAxisScale Scale(const QValueAxis& axis, int decimals)
{
    TAxisScale scale{axis.min(), axis.max(), {}, decimals};
    const double step = axis.tickInterval();
    if (step > 0 && scale.Max > scale.Min) {
        const double epsilon = step * 1e-9;
        const double first = axis.tickAnchor() + std::ceil((scale.Min - axis.tickAnchor()) / step - 1e-9) * step;
        for (double t = first; t <= scale.Max + epsilon; t += step)
            scale.Ticks.push_back(std::abs(t) < epsilon ? 0 : t);
    }
    return scale;
}

struct TLegendItem {
    QString Text;
    QColor Colour;
};

class TChartPainter {
public:
    TChartPainter(QPainter& painter, const QRectF& target, const TChartData& data, const QLocale& locale)
        : m_painter(painter), m_target(target), m_data(data), m_locale(locale)
    {
        // Axis labels group their thousands as the marks' texts do.
        m_locale.setNumberOptions(m_locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    }

    void Paint()
    {
        m_bars = !m_data.Series.empty() && m_data.Series.front().Kind == TChartSeriesKind::Bar;
        ScaleAxes();
        const QRectF content = m_target.adjusted(ChartMargin, ChartMargin, -ChartMargin, -ChartMargin);
        if (content.width() <= 0 || content.height() <= 0)
            return;
        const double titleBottom = PaintTitle(content);
        const double legendTop = m_data.LegendVisible ? content.bottom() - LegendHeight : content.bottom();
        const QFont labels = ChartFont(m_data.FontPointSize);
        const QFont titles = ChartFont(m_data.FontPointSize, true);
        const QFontMetricsF labelMetrics = ReportMetrics(labels), titleMetrics = ReportMetrics(titles);

        double widest = 0;
        for (double t : m_left.Ticks)
            widest = std::max(widest, labelMetrics.horizontalAdvance(Label(m_left, t)));
        const double lastHalf = m_bottom.Ticks.empty()
                                    ? 0
                                    : labelMetrics.horizontalAdvance(Label(m_bottom, m_bottom.Ticks.back())) / 2;
        const double leftTitle = m_data.LeftAxis.Title.isEmpty() ? 0 : titleMetrics.height() + AxisTitleGap;
        const double bottomTitle = m_data.BottomAxis.Title.isEmpty() ? 0 : titleMetrics.height();
        m_plot = QRectF(QPointF(content.left() + 3 + leftTitle + widest + LabelGap, titleBottom + PlotGap),
                        QPointF(content.right() - std::max(lastHalf, 2.0) - 2,
                                legendTop - bottomTitle - labelMetrics.height() - 14));
        if (m_plot.width() <= 0 || m_plot.height() <= 0)
            return;

        PaintGridAndAxes(labels, labelMetrics);
        PaintAxisTitles(titles, titleMetrics, content);
        m_painter.save();
        m_painter.setClipRect(m_plot);
        if (m_bars)
            PaintBars();
        else
            PaintLines();
        m_painter.restore();
        PaintMarks();
        if (m_data.LegendVisible)
            PaintLegend(QRectF(content.left(), legendTop, content.width(), LegendHeight));
    }

private:
    QPainter& m_painter;
    QRectF m_target;
    const TChartData& m_data;
    QLocale m_locale;
    bool m_bars = false;
    TAxisScale m_bottom, m_left;
    double m_barWidth = 0;
    QRectF m_plot;

    // The ranges as the screen's chart sets them, on axes of its own kind.
    void ScaleAxes()
    {
        QValueAxis bottom, left;
        SetRange(bottom, m_data.BottomAxis, 0, FlowExtent(m_data).High, 10);
        const TExtent values = ValueExtent(m_data);
        SetRange(left, m_data.LeftAxis, values.Low, values.High, 6);
        if (m_bars) {
            qsizetype points = 0;
            double widthPercent = 0;
            for (const TChartSeries& s : m_data.Series) {
                widthPercent = std::max(widthPercent, s.BarWidthPercent);
                points = std::max(points, static_cast<qsizetype>(s.Points.size()));
            }
            const double room = points > 0 ? (bottom.max() - bottom.min()) / static_cast<double>(points) : 1;
            m_barWidth = std::max(room * widthPercent / 100, 0.1);
        }
        PadAxis(bottom, m_data.BottomAxis);
        PadAxis(left, m_data.LeftAxis);
        m_bottom = Scale(bottom, Decimals(m_data.BottomAxis.LabelFormat));
        m_left = Scale(left, Decimals(m_data.LeftAxis.LabelFormat));
    }

    QString Label(const TAxisScale& axis, double value) const { return m_locale.toString(value, 'f', axis.Decimals); }

    QPointF At(double x, double y) const
    {
        const double px = m_plot.left() + (x - m_bottom.Min) / (m_bottom.Max - m_bottom.Min) * m_plot.width();
        const double py = m_plot.bottom() - (y - m_left.Min) / (m_left.Max - m_left.Min) * m_plot.height();
        return {px, py};
    }

    // The title and the subtitle below it, lines set left inside a block
    // centred over the chart; where the block ends.
    double PaintTitle(const QRectF& content)
    {
        const QFont title = ChartFont(m_data.FontPointSize + 2, true);
        const QFont subtitle = ChartFont(m_data.FontPointSize, true);
        const QFontMetricsF titleMetrics = ReportMetrics(title), subtitleMetrics = ReportMetrics(subtitle);
        double width = titleMetrics.horizontalAdvance(m_data.Title);
        if (!m_data.Subtitle.isEmpty())
            width = std::max(width, subtitleMetrics.horizontalAdvance(m_data.Subtitle));
        width = std::min(width, content.width());
        const double left = content.center().x() - width / 2;
        double y = content.top() + TitlePadding;
        m_painter.setPen(ChartTextColour);
        if (!m_data.Title.isEmpty()) {
            m_painter.setFont(title);
            m_painter.drawText(QRectF(left, y, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                               titleMetrics.elidedText(m_data.Title, Qt::ElideRight, content.width()));
            y += titleMetrics.lineSpacing();
        }
        if (!m_data.Subtitle.isEmpty()) {
            m_painter.setFont(subtitle);
            m_painter.drawText(QRectF(left, y, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                               subtitleMetrics.elidedText(m_data.Subtitle, Qt::ElideRight, content.width()));
            y += subtitleMetrics.lineSpacing();
        }
        return y + TitlePadding;
    }

    void PaintGridAndAxes(const QFont& labels, const QFontMetricsF& metrics)
    {
        QPen grid(GridLineColour);
        grid.setWidthF(1);
        QPen axisLine(AxisLineColour);
        axisLine.setWidthF(1);
        m_painter.setFont(labels);
        for (double t : m_bottom.Ticks) {
            const double x = At(t, m_left.Min).x();
            m_painter.setPen(grid);
            m_painter.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
            m_painter.setPen(axisLine);
            m_painter.drawLine(QPointF(x, m_plot.bottom()), QPointF(x, m_plot.bottom() + TickLength));
            const QString text = Label(m_bottom, t);
            const double w = metrics.horizontalAdvance(text);
            m_painter.setPen(ChartTextColour);
            m_painter.drawText(QRectF(x - w / 2, m_plot.bottom() + TickLength - 1, w, metrics.height()),
                               Qt::AlignCenter | Qt::TextDontClip, text);
        }
        for (double t : m_left.Ticks) {
            const double y = At(m_bottom.Min, t).y();
            m_painter.setPen(grid);
            m_painter.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
            const QString text = Label(m_left, t);
            const double w = metrics.horizontalAdvance(text);
            m_painter.setPen(ChartTextColour);
            m_painter.drawText(QRectF(m_plot.left() - LabelGap - w, y - metrics.height() / 2, w, metrics.height()),
                               Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
        }
        m_painter.setPen(axisLine);
        m_painter.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
        m_painter.drawLine(m_plot.topLeft(), m_plot.bottomLeft());
    }

    void PaintAxisTitles(const QFont& font, const QFontMetricsF& metrics, const QRectF& content)
    {
        m_painter.setFont(font);
        m_painter.setPen(ChartTextColour);
        if (!m_data.BottomAxis.Title.isEmpty()) {
            const double top = m_plot.bottom() + TickLength - 1 + ReportMetrics(ChartFont(m_data.FontPointSize)).height() + 7;
            m_painter.drawText(QRectF(m_plot.left(), top, m_plot.width(), metrics.height()),
                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                               metrics.elidedText(m_data.BottomAxis.Title, Qt::ElideRight, m_plot.width()));
        }
        if (!m_data.LeftAxis.Title.isEmpty()) {
            m_painter.save();
            m_painter.translate(content.left() + 3, m_plot.bottom());
            m_painter.rotate(-90);
            m_painter.drawText(QRectF(0, 0, m_plot.height(), metrics.height()),
                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                               metrics.elidedText(m_data.LeftAxis.Title, Qt::ElideRight, m_plot.height()));
            m_painter.restore();
        }
    }

    // Series k of n stands in its share of the bar width at each point.
    double BarOffset(int k, int n) const { return m_barWidth * ((k + 0.5) / n - 0.5); }

    void PaintBars()
    {
        const int n = static_cast<int>(m_data.Series.size());
        for (int k = 0; k < n; ++k) {
            const TChartSeries& s = m_data.Series[k];
            QPen border(s.Color.darker(130));
            border.setWidthF(1);
            m_painter.setPen(border);
            m_painter.setBrush(s.Color);
            for (const TChartPoint& p : s.Points) {
                // A bar stands at its flow rounded to a whole percent.
                const double x = std::lround(p.X) + BarOffset(k, n);
                if (p.Y == 0)
                    continue;
                const QPointF top = At(x - m_barWidth / n / 2, p.Y), bottom = At(x + m_barWidth / n / 2, 0);
                m_painter.drawRect(QRectF(top, bottom).normalized());
            }
        }
    }

    void PaintLines()
    {
        m_painter.setRenderHint(QPainter::Antialiasing);
        for (const TChartSeries& s : m_data.Series) {
            if (s.Points.empty())
                continue;
            QPen pen(s.Color);
            pen.setWidth(std::max(s.LineWidth, 1));
            m_painter.setPen(pen);
            m_painter.setBrush(Qt::NoBrush);
            QPolygonF line;
            for (const TChartPoint& p : s.Points)
                line << At(p.X, p.Y);
            m_painter.drawPolyline(line);
        }
        // After every line, so the squares lie on top.
        for (const TChartSeries& s : m_data.Series) {
            if (!s.SquarePointMarkers)
                continue;
            QPen border(s.PointMarkerColor.darker(160));
            border.setWidthF(1);
            m_painter.setPen(border);
            m_painter.setBrush(s.PointMarkerColor);
            constexpr double half = SquareMarkerSize / 2.0;
            for (const TChartPoint& p : s.Points)
                m_painter.drawRect(QRectF(At(p.X, p.Y) - QPointF(half, half), QSizeF(2 * half, 2 * half)));
        }
    }

    // Each value mark above its point, centred on it, never above the plot
    // or past the chart's sides; a point outside the plot shows none.
    void PaintMarks()
    {
        const QFont font = ChartFont(m_data.FontPointSize);
        const QFontMetricsF metrics = ReportMetrics(font);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const int n = static_cast<int>(m_data.Series.size());
        for (int k = 0; k < n; ++k) {
            const TChartSeries& s = m_data.Series[k];
            if (!s.MarksVisible)
                continue;
            const double lift = !m_bars && s.SquarePointMarkers ? SquareMarkerSize / 2.0 + 3 : 3;
            for (const TChartPoint& p : s.Points) {
                const QPointF at = At(m_bars ? p.X + BarOffset(k, n) : p.X, p.Y);
                const QSizeF box(metrics.horizontalAdvance(p.Mark), metrics.height());
                if (!m_plot.adjusted(-box.width(), -box.height(), box.width(), box.height()).contains(at))
                    continue;
                QPointF topLeft(at.x() - box.width() / 2, std::max(at.y() - box.height() - lift, m_plot.top()));
                topLeft.setX(std::clamp(topLeft.x(), m_target.left() + 2,
                                        std::max(m_target.left() + 2, m_target.right() - box.width() - 2)));
                m_painter.drawText(QRectF(topLeft, box), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, p.Mark);
            }
        }
    }

    // The series' titles in a row centred under the chart, each after a
    // square of its colour (the squares of the payback years have none).
    void PaintLegend(const QRectF& area)
    {
        std::vector<TLegendItem> items;
        for (const TChartSeries& s : m_data.Series)
            items.push_back({s.Title, s.Color});
        const QFont font = ChartFont(m_data.FontPointSize);
        const QFontMetricsF metrics = ReportMetrics(font);
        double width = 0;
        for (const TLegendItem& item : items)
            width += LegendMarkerSize + LegendMarkerGap + metrics.horizontalAdvance(item.Text);
        width += LegendItemGap * static_cast<double>(std::max<std::size_t>(items.size(), 1) - 1);
        double x = std::max(area.left(), area.center().x() - std::min(width, area.width()) / 2 - LegendShift);
        const double centre = area.bottom() - 22;
        m_painter.setFont(font);
        for (const TLegendItem& item : items) {
            QPen border(item.Colour.darker(130));
            border.setWidthF(1);
            m_painter.setPen(border);
            m_painter.setBrush(item.Colour);
            m_painter.drawRect(QRectF(x, centre - LegendMarkerSize / 2, LegendMarkerSize, LegendMarkerSize));
            x += LegendMarkerSize + LegendMarkerGap;
            const double w = metrics.horizontalAdvance(item.Text);
            m_painter.setPen(ChartTextColour);
            m_painter.drawText(QRectF(x, centre - metrics.height() / 2, w, metrics.height()),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, item.Text);
            x += w + LegendItemGap;
        }
    }
};

} // namespace

void PaintChart(QPainter& painter, const QRectF& target, const TChartData& data, const QLocale& locale)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);
    TChartPainter(painter, target, data, locale).Paint();
    painter.restore();
}
