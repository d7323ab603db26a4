// Drawing and writing a prepared report: one painter for every page (preview,
// printer, PDF and page images all draw through it) and the writers of the
// export formats. Every file is made in memory first and then written through
// the safe file layer, so a failed write keeps the previous file.
#pragma once

#include "ReportPage.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;

// Positions of the export selector.
enum class TReportFormat { Pdf = 0, Rtf, Html, Gif, Bmp, Jpeg, Tiff };

// ".pdf" ".rtf" ".html" ".gif" ".bmp" ".jpg" ".tif"
QString ReportFormatSuffix(TReportFormat format);
// The format of a name as the batch tool takes it: "pdf" "rtf" "html" "gif"
// "bmp" "jpg" "tiff" (without regard to case); nullopt for any other.
std::optional<TReportFormat> ReportFormatOfName(const QString& name);

// The files an export writes: path itself for a one-page report or a
// non-image format; for images of several pages stem + "_1" + suffix, stem +
// "_2" + suffix, ... where the suffix is path's own (or the format's when path
// has none). Used for the overwrite question.
QStringList ReportOutputFiles(TReportFormat format, const QString& path, int pageCount);

// The pages an output draws: the visible ones, in order.
int ReportPageCount(const TReportDocument& document);

struct TReportWriteResult {
    QStringList Files; // the files written
    QString Error;     // "Cannot write <file>: <reason>" when a write failed
    QString FailedFile, Reason; // the two parts of Error
    bool Cancelled = false;
    bool Ok() const { return Error.isEmpty() && !Cancelled; }
};

// Told after each page is drawn; answering false cancels the export.
using TReportPageProgress = std::function<bool(int pagesDone, int pageCount)>;

// Writes the visible pages of document to path in format (the files are those
// of ReportOutputFiles with ReportPageCount); a report without visible pages
// is an error.
//
// A cancelled or failed export writes nothing: every file of the previous
// export stays byte for byte and no temporary file is left. An image export
// writes each page to a temporary file beside its page file as soon as it is
// drawn (a report of hundreds of pages never lies in memory as images), and
// renames them over the page files only when every page is written and
// synced. Those renames are the one step that is not atomic as a whole: if
// one of them fails (rarely: an I/O error, a folder that cannot grow on a
// full disk, a folder put at a page's name meanwhile), the pages before it
// are new (listed in Files), it and the rest old. A program killed while
// writing leaves its hidden temporary files (".NAME_2.EXT.XXXXXX"), as every
// atomic write does.
//
// Page files of an earlier export beyond this export's page count (its
// "_22" when this one has 21 pages, or every "_N" when this one is a single
// file) are left as they are: nothing records which files an earlier export
// wrote, so the program cannot tell them from files of the user's own, and
// they are not among the files the overwrite question names.
//
// The page files of a report of several pages are names made from path: a
// symbolic link found at one of them is replaced by the page, never followed.
// A single file (any one-file format, or an image report of one page) is the
// path the user chose, and a link there is followed as by every other save.
TReportWriteResult WriteReport(const TReportDocument& document, TReportFormat format, const QString& path,
                               const QLocale& locale, const TReportPageProgress& progress = {});

// Draws one page; the painter's coordinates are report units of the page's
// paper (its top-left corner at 0, 0).
void PaintReportPage(QPainter& painter, const TReportPage& page, const QLocale& locale);

// Prints every visible page on the printer, each on paper of its own size
// (also what a QPrintPreviewDialog's paintRequested calls). False when the
// printer cannot be opened.
bool PrintReport(const TReportDocument& document, QPrinter& printer, const QLocale& locale);
