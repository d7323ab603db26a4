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

#include <cmath>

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

// A text longer than its box is shown whole rather than cut at the box: a
// figure must never lose its leading digits.
int TextFlags(const TReportObject& o)
{
    return static_cast<int>(Alignment(o.Align) | Qt::AlignTop) | Qt::TextDontClip | (o.WordWrap ? Qt::TextWordWrap : 0);
}

// The smallest a text wider than its box is drawn, against its own size.
constexpr double SmallestFit = 0.6;

void PaintText(QPainter& painter, const TReportObject& o)
{
    const QPaintDevice* device = painter.device();
    QFont font = PaintFont(o.Font, device ? device->logicalDpiY() : ReportUnitsPerInch);
    QString text = o.Text;
    // A name or caption wider than its box (a 300-character system name or
    // city) is drawn smaller until it fits, and what still does not fit at
    // the smallest size is shortened with an ellipsis: it never runs into its
    // neighbour or past the page's edge. Figures, set right-aligned, are
    // shown whole (see TextFlags).
    if (!o.WordWrap && o.Align != TReportAlign::Right && o.Rect.width() > 0 && !text.contains(u'\n')) {
        const double wide = QFontMetricsF(font, device).horizontalAdvance(text);
        if (wide > o.Rect.width()) {
            font.setPointSizeF(font.pointSizeF() * std::max(SmallestFit, o.Rect.width() / wide));
            text = QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, o.Rect.width());
        }
    }
    painter.setFont(font);
    painter.setPen(o.Color);
    painter.drawText(o.Rect, TextFlags(o), text);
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

QRectF TextExtent(const TReportObject& text, const TReportPage& page)
{
    // Measured on a device of 96 dots per inch, where a report unit is a dot.
    static const QImage measure = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(ReportUnitsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    const QFontMetricsF metrics(PaintFont(text.Font, ReportUnitsPerInch), &measure);
    QRectF extent = text.Rect.united(metrics.boundingRect(text.Rect, TextFlags(text), text.Text));
    // The box itself stays where the layout put it; only the growth is kept
    // inside the margins.
    extent.setLeft(std::max(extent.left(), std::min(text.Rect.left(), page.Margins.left())));
    extent.setRight(std::min(extent.right(), std::max(text.Rect.right(), page.PaperSize.width() - page.Margins.right())));
    return extent;
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
