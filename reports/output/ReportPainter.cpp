// The one painter of prepared report pages, for every output (see
// ReportWriters.h), and printing.
#include "ReportWriters.h"

#include "ChartDrawing.h"
#include "ReportRendering.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Text of a report font at its point size on paper whatever the resolution
// of the device: the painter's units are 1/96 inch, while a font's point
// size is resolved against the device's own resolution.
QFont PaintFont(const TReportFont& f, double deviceDpi)
{
    QFont font(f.Family);
    font.setPointSizeF(f.PointSize * ReportUnitsPerInch / deviceDpi);
    font.setBold(f.Bold);
    font.setUnderline(f.Underline);
    // Laid out the same on screen, paper and in images.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Qt::Alignment Alignment(TReportAlign align)
{
    switch (align) {
    case TReportAlign::Center: return Qt::AlignHCenter;
    case TReportAlign::Right: return Qt::AlignRight;
    case TReportAlign::Left: break;
    }
    return Qt::AlignLeft;
}

QPen LinePen(const TReportObject& o)
{
    QPen pen(o.Color);
    pen.setWidthF(o.LineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void PaintBorder(QPainter& painter, const TReportObject& o)
{
    if (!o.Border)
        return;
    painter.setPen(LinePen(o));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(o.Rect);
}

// A text that still reaches past its box (a paragraph with more lines than
// its box holds) is shown whole rather than cut at the box.
int TextFlags(const TReportObject& o)
{
    return static_cast<int>(Alignment(o.Align) | Qt::AlignTop) | Qt::TextDontClip | (o.WordWrap ? Qt::TextWordWrap : 0);
}

// The smallest a name or caption wider than its box is drawn, against its
// own size.
constexpr double SmallestFit = 0.6;
// The size below which a figure goes onto two lines: two lines of half the
// size take the height of one.
constexpr double TwoLineFit = 0.5;
// What is left free of the box's width, so that a text fitted on the 96-dot
// measure also fits on a device whose glyphs come out a little wider.
constexpr double FitMargin = 0.98;

QFont Scaled(QFont font, double scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

// The figure split at the blank that leaves the narrower of its two lines
// widest, as that break lets the pair be drawn largest; nothing for a
// figure without a blank.
std::optional<QString> TwoLines(const QString& text, const QFontMetricsF& metrics, double& wider)
{
    std::optional<QString> best;
    for (qsizetype at = text.indexOf(u' '); at > 0; at = text.indexOf(u' ', at + 1)) {
        const double line = std::max(metrics.horizontalAdvance(text.left(at)),
                                     metrics.horizontalAdvance(text.mid(at + 1)));
        if (!best || line < wider) {
            wider = line;
            best = text.left(at) + u'\n' + text.mid(at + 1);
        }
    }
    return best;
}

// The lines a block of text takes at a font: each paragraph wrapped at its
// blanks where the block wraps, a word or line still wider than the room
// shortened with an ellipsis.
QStringList BlockLines(const QString& text, bool wrap, const QFontMetricsF& metrics, double room)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        if (!wrap) {
            lines << metrics.elidedText(paragraph, Qt::ElideRight, room);
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room)
                line = longer;
            else {
                lines << metrics.elidedText(line, Qt::ElideRight, room);
                line = word;
            }
        }
        lines << metrics.elidedText(line, Qt::ElideRight, room);
    }
    return lines;
}

// A block of lines (an address, a note) set to stay inside its box: drawn
// smaller, down to the smallest size, until its lines fit the box's width
// and height; what still does not fit is cut after the last line the box
// holds, which ends in an ellipsis. A box of one line's height or less only
// has its lines' width fitted.
TTextFit FitBlock(const TReportObject& o, const QFont& font, double room)
{
    const auto height = [&](const QFontMetricsF& metrics, const QString& text) {
        return metrics.boundingRect(QRectF(0, 0, room, 1e6), TextFlags(o), text).height();
    };
    const auto fitsWidth = [&](const QFontMetricsF& metrics, const QString& text) {
        const QStringList lines = text.split(u'\n');
        return o.WordWrap || std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
                   return metrics.horizontalAdvance(line) <= room;
               });
    };
    const QFontMetricsF full = ReportMetrics(font);
    const double limit = std::max(o.Rect.height(), full.lineSpacing()) + 0.5;
    if (fitsWidth(full, o.Text) && height(full, o.Text) <= limit)
        return {o.Text};
    for (double scale = 0.95; scale >= SmallestFit - 1e-9; scale -= 0.05) {
        const QFontMetricsF metrics = ReportMetrics(Scaled(font, scale));
        if (fitsWidth(metrics, o.Text) && height(metrics, o.Text) <= limit)
            return {o.Text, scale};
    }
    const QFontMetricsF smallest = ReportMetrics(Scaled(font, SmallestFit));
    QStringList lines = BlockLines(o.Text, o.WordWrap, smallest, room);
    const auto held = static_cast<qsizetype>(std::max(1.0, std::floor((limit - 0.5) / smallest.lineSpacing())));
    if (lines.size() > held) {
        const QString cut = lines.mid(held - 1).join(u' ');
        lines = lines.mid(0, held - 1);
        lines << smallest.elidedText(cut + QStringLiteral(" \u2026"), Qt::ElideRight, room);
    }
    return {lines.join(u'\n'), SmallestFit};
}

void PaintText(QPainter& painter, const TReportObject& o)
{
    const QPaintDevice* device = painter.device();
    const TTextFit fit = FitText(o);
    painter.setFont(Scaled(PaintFont(o.Font, device ? device->logicalDpiY() : ReportUnitsPerInch), fit.Scale));
    painter.setPen(o.Color);
    painter.drawText(o.Rect, TextFlags(o), fit.Text);
    PaintBorder(painter, o);
}

// The image scaled into the rectangle keeping its shape, centred.
QRectF FittedRect(const QSizeF& image, const QRectF& box)
{
    if (image.isEmpty())
        return box;
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void PaintPicture(QPainter& painter, const TReportObject& o, const QLocale& locale)
{
    if (o.Chart)
        PaintChart(painter, o.Rect, *o.Chart, locale);
    else if (!o.Image.isNull())
        painter.drawImage(FittedRect(o.Image.size(), o.Rect), o.Image);
    PaintBorder(painter, o);
}

void PaintObject(QPainter& painter, const TReportObject& o, const QLocale& locale)
{
    painter.save();
    switch (o.Kind) {
    case TReportObjectKind::Text: PaintText(painter, o); break;
    case TReportObjectKind::Picture: PaintPicture(painter, o, locale); break;
    case TReportObjectKind::Frame:
        painter.setPen(LinePen(o));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(o.Rect);
        break;
    case TReportObjectKind::Line:
        painter.setPen(LinePen(o));
        painter.drawLine(o.Rect.topLeft(), o.Rect.bottomRight());
        break;
    }
    painter.restore();
}

// A paper of the page's size, portrait or landscape by its shape, without
// margins: the page's objects are placed from the paper's corner.
QPageLayout PaperLayout(const TReportPage& page)
{
    const double toPoints = 72.0 / ReportUnitsPerInch;
    const QSizeF points = page.PaperSize * toPoints;
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

QFontMetricsF ReportMetrics(const QFont& font)
{
    static const QImage measure = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(ReportUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetricsF(font, &measure);
}

std::vector<const TReportPage*> VisiblePages(const TReportDocument& document)
{
    std::vector<const TReportPage*> pages;
    for (const TReportPage& page : document.Pages)
        if (page.Visible)
            pages.push_back(&page);
    return pages;
}

int ReportPageCount(const TReportDocument& document)
{
    return static_cast<int>(VisiblePages(document).size());
}

void PaintReportPage(QPainter& painter, const TReportPage& page, const QLocale& locale)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const TReportObject& o : page.Objects)
        if (o.Visible)
            PaintObject(painter, o, locale);
    painter.restore();
}

bool PaintReportPages(const std::vector<const TReportPage*>& pages, QPagedPaintDevice& device, const QLocale& locale,
                      const TReportPageProgress& progress, bool& cancelled)
{
    cancelled = false;
    if (pages.empty())
        return true;
    device.setPageLayout(PaperLayout(*pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // A printer refuses a new layout while it prints (and says so on
            // every page); pages of the same paper need none.
            const QPageLayout layout = PaperLayout(*pages[i]);
            if (!device.pageLayout().isEquivalentTo(layout))
                device.setPageLayout(layout);
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / ReportUnitsPerInch, device.logicalDpiY() / ReportUnitsPerInch);
        PaintReportPage(painter, *pages[i], locale);
        painter.restore();
        if (progress && !progress(i + 1, count)) {
            cancelled = true;
            break;
        }
    }
    return painter.end();
}

bool PrintReport(const TReportDocument& document, QPrinter& printer, const QLocale& locale)
{
    printer.setFullPage(true);
    bool cancelled = false;
    return PaintReportPages(VisiblePages(document), printer, locale, {}, cancelled);
}

QImage RenderPageImage(const TReportPage& page, const QLocale& locale, double dpi)
{
    const double scale = dpi / ReportUnitsPerInch;
    QImage image((page.PaperSize * scale).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintReportPage(painter, page, locale);
    return image;
}

QImage PictureImage(const TReportObject& picture, const QLocale& locale)
{
    if (!picture.Chart)
        return picture.Image;
    constexpr double scale = ReportImageDpi / ReportUnitsPerInch;
    QImage image((picture.Rect.size() * scale).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(scale * ReportUnitsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    PaintChart(painter, QRectF(QPointF(0, 0), picture.Rect.size()), *picture.Chart, locale);
    return image;
}

TTextFit FitText(const TReportObject& o)
{
    TTextFit fit{o.Text};
    const double room = o.Rect.width() * FitMargin;
    if (room <= 0)
        return fit;
    const QFont font = PaintFont(o.Font, ReportUnitsPerInch);
    if (o.WordWrap || o.Text.contains(u'\n'))
        return o.Align == TReportAlign::Right ? fit : FitBlock(o, font, room);
    const double wide = ReportMetrics(font).horizontalAdvance(o.Text);
    if (wide <= o.Rect.width())
        return fit;
    if (o.Align != TReportAlign::Right) {
        fit.Scale = std::max(SmallestFit, room / wide);
        fit.Text = ReportMetrics(Scaled(font, fit.Scale)).elidedText(o.Text, Qt::ElideRight, room);
        return fit;
    }
    fit.Scale = room / wide;
    double wider = 0;
    if (const std::optional<QString> split = fit.Scale < TwoLineFit ? TwoLines(o.Text, ReportMetrics(font), wider)
                                                                    : std::nullopt) {
        const double twoLineScale = std::min(TwoLineFit, room / wider);
        if (twoLineScale > fit.Scale) {
            fit.Scale = twoLineScale;
            fit.Text = *split;
        }
    }
    return fit;
}

QRectF TextExtent(const TReportObject& text, const TReportPage& page, const TTextFit& fit)
{
    const QFontMetricsF metrics = ReportMetrics(Scaled(PaintFont(text.Font, ReportUnitsPerInch), fit.Scale));
    QRectF extent = text.Rect.united(metrics.boundingRect(text.Rect, TextFlags(text), fit.Text));
    // The box itself stays where the layout put it; only the growth is kept
    // inside the margins.
    extent.setLeft(std::max(extent.left(), std::min(text.Rect.left(), page.Margins.left())));
    extent.setRight(std::min(extent.right(), std::max(text.Rect.right(), page.PaperSize.width() - page.Margins.right())));
    return extent;
}

QByteArray TPicturePngs::Png(const TReportObject& picture, QSize& pixels)
{
    if (picture.Chart) {
        const QImage image = PictureImage(picture, m_locale);
        pixels = image.size();
        return PngBytes(image);
    }
    if (picture.Image.isNull()) {
        pixels = {};
        return {};
    }
    const qint64 key = picture.Image.cacheKey();
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto found = m_loaded.constFind(key); found != m_loaded.cend()) {
            pixels = found->Pixels;
            return found->Png;
        }
    }
    // Two workers may meet the same picture first at once; both encode it,
    // which gives the same bytes.
    TEncoded encoded{PngBytes(picture.Image), picture.Image.size()};
    const QMutexLocker lock(&m_mutex);
    pixels = encoded.Pixels;
    return m_loaded.insert(key, encoded)->Png;
}

QThreadPool& ReportWorkers()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 8));
        return true;
    }();
    (void)sized;
    return pool;
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
