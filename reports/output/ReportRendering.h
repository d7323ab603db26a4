// What the report's writers share inside the library: page images, chart
// pictures and PNG bytes, all drawn by the one page painter.
#pragma once

#include "ReportPage.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>

#include "ReportWriters.h"

#include <vector>

class QPagedPaintDevice;

// Page images are drawn at this resolution.
inline constexpr double ReportImageDpi = 150;

// Text metrics on a device of 96 dots per inch, where a report unit is a dot
// (every thread may measure at once).
QFontMetricsF ReportMetrics(const QFont& font);

// The visible pages of a document, in order.
std::vector<const TReportPage*> VisiblePages(const TReportDocument& document);

// Draws the pages on a PDF writer or a printer, each on paper of its own
// size; false when the device cannot be painted on. cancelled tells whether
// progress stopped it.
bool PaintReportPages(const std::vector<const TReportPage*>& pages, QPagedPaintDevice& device, const QLocale& locale,
                      const TReportPageProgress& progress, bool& cancelled);

// The page drawn on white at dpi pixels per inch.
QImage RenderPageImage(const TReportPage& page, const QLocale& locale, double dpi = ReportImageDpi);

// A picture object as an image of its own: the loaded image as it is, or the
// chart drawn on white at the resolution of the page images.
QImage PictureImage(const TReportObject& picture, const QLocale& locale);

QByteArray PngBytes(const QImage& image);

// How a text object's text is set so that it stays inside its box: a name
// or caption wider than its box is drawn smaller (down to 60 % of its size)
// and what still does not fit is shortened with an ellipsis; a figure (set
// right-aligned) never loses a character: it is drawn smaller until it fits,
// and where that would make it smaller than half its size it is set on two
// lines at half its size or less, which take no more height than one line.
// Every writer sets the text this way, so the formats agree.
struct TTextFit {
    QString Text;      // the text to set, a line break where a figure was split
    double Scale = 1; // of the font's point size
};
TTextFit FitText(const TReportObject& text);

// Where a text object's text lies on the page: its box, grown where the text
// is longer or has more lines than the box holds (the painter shows such a
// text whole, reaching past the box on the side its alignment leaves open),
// but never past the page's printable width (a 300-character name would
// make a box three pages wide, which a word processor then moves about).
// Writers that place text in boxes of their own use this box.
// fit is FitText(text), which the writer sets the text with.
QRectF TextExtent(const TReportObject& text, const TReportPage& page, const TTextFit& fit);
