// What the report's writers share inside the library: page images, chart
// pictures and PNG bytes, all drawn by the one page painter.
#pragma once

#include "ReportPage.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrentRun>

#include "ReportWriters.h"

#include <deque>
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

// The PNG bytes of the pictures of one export: a loaded picture (a logo, an
// emblem on every system's page) is encoded once however often it is placed,
// a drawn chart every time. Safe to use from every worker at once.
class TPicturePngs {
public:
    explicit TPicturePngs(const QLocale& locale) : m_locale(locale) {}
    // The picture's PNG bytes and its size in pixels; empty without a picture.
    QByteArray Png(const TReportObject& picture, QSize& pixels);

private:
    struct TEncoded {
        QByteArray Png;
        QSize Pixels;
    };
    QLocale m_locale;
    QMutex m_mutex;
    QHash<qint64, TEncoded> m_loaded; // by the image's cache key
};

// The workers that draw and encode the pages of an export. Each holds a page
// image of 8 MB while it draws, so there are no more than a few, whatever
// the number of cores.
QThreadPool& ReportWorkers();

// Makes the output of pages 0 .. count - 1 with make(i) on the workers, a
// few pages ahead of the one taken, and hands each to take(i, output) on the
// calling thread in page order, so files are written in order while the next
// pages are made. take answering false (cancelled, failed) stops the run;
// the pages still being made are waited for and dropped. False when stopped.
// At most inFlight pages are made at once (0: as many as there are workers,
// and one more).
template <class TOutput, class TMake, class TTake>
bool InPageOrder(int count, TMake make, TTake take, int inFlight = 0)
{
    QThreadPool& pool = ReportWorkers();
    const int ahead = (inFlight > 0 ? inFlight : pool.maxThreadCount() + 1) - 1;
    std::deque<QFuture<TOutput>> made;
    int next = 0;
    bool going = true;
    for (int i = 0; i < count && going; ++i) {
        for (; next < count && next <= i + ahead; ++next)
            made.push_back(QtConcurrent::run(&pool, make, next));
        TOutput output = made.front().takeResult();
        made.pop_front();
        going = take(i, std::move(output));
    }
    for (QFuture<TOutput>& f : made)
        f.waitForFinished();
    // The workers end with the export: each keeps the fonts it drew with in
    // caches of its own thread, which only a thread's end frees.
    pool.waitForDone();
    return going;
}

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

// The bytes of pages 0 .. count - 1 made with make(i) on the workers and
// appended to into in page order, progress told after each; false when the
// progress cancelled (cancelled is then set).
template <class TMake>
bool JoinInPageOrder(int count, TMake make, QByteArray& into, const TReportPageProgress& progress, bool& cancelled)
{
    cancelled = false;
    // Room for the whole file once the pages after the first tell how large
    // a page is (the first may carry a large logo of its own): grown by
    // doubling, a file of 100 MB would be copied whole, and lie in memory
    // twice, as it grew past each power of two.
    constexpr int PagesMeasured = 10;
    qsizetype afterFirst = 0;
    return InPageOrder<QByteArray>(count, make, [&](int i, const QByteArray& bytes) {
        into += bytes;
        if (i == 0)
            afterFirst = into.size();
        if (i == PagesMeasured && count > PagesMeasured + 1)
            into.reserve(afterFirst + (into.size() - afterFirst) / PagesMeasured * (count - 1) * 11 / 10);
        cancelled = progress && !progress(i + 1, count);
        return !cancelled;
    });
}
