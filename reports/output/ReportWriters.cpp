// The export formats and the writing of their files (see ReportWriters.h).
#include "ReportWriters.h"

#include "GifWriter.h"
#include "ReportFormats.h"
#include "ReportRendering.h"
#include "WexFileIo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

struct TFormatInfo {
    TReportFormat Format;
    const char* Name;   // as the batch tool takes it
    const char* Suffix; // of the files written
};

constexpr std::array<TFormatInfo, 7> Formats{{
    {TReportFormat::Pdf, "pdf", ".pdf"},
    {TReportFormat::Rtf, "rtf", ".rtf"},
    {TReportFormat::Html, "html", ".html"},
    {TReportFormat::Gif, "gif", ".gif"},
    {TReportFormat::Bmp, "bmp", ".bmp"},
    {TReportFormat::Jpeg, "jpg", ".jpg"},
    {TReportFormat::Tiff, "tiff", ".tif"},
}};

bool IsImage(TReportFormat format)
{
    return format == TReportFormat::Gif || format == TReportFormat::Bmp || format == TReportFormat::Jpeg ||
           format == TReportFormat::Tiff;
}

void Fail(TReportWriteResult& result, const QString& path, const QString& reason)
{
    result.FailedFile = path;
    result.Reason = reason;
    result.Error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

// Writes bytes over path through the safe file layer; false with the
// failure in result.
bool WriteBytes(TReportWriteResult& result, const QString& path, const QByteArray& bytes)
{
    std::string reason;
    if (WexFileIo::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                       reason))
        return true;
    Fail(result, path, QString::fromStdString(reason));
    return false;
}

std::optional<QByteArray> PdfBytes(const std::vector<const TReportPage*>& pages, const QLocale& locale,
                                   const TReportPageProgress& progress, bool& cancelled)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Energy report"));
        if (!PaintReportPages(pages, writer, locale, progress, cancelled))
            return std::nullopt;
    }
    return bytes;
}

// One page image in the format's bytes.
std::optional<QByteArray> ImageBytes(const QImage& image, TReportFormat format, QString& reason)
{
    if (format == TReportFormat::Gif)
        return GifBytes(image, reason);
    const char* kind = format == TReportFormat::Bmp ? "bmp" : format == TReportFormat::Jpeg ? "jpeg" : "tiff";
    QByteArray bytes;
    // A bitmap is as large as its pixels (three bytes each, rows padded to
    // four): made in one piece instead of growing through copies of it.
    if (format == TReportFormat::Bmp)
        bytes.reserve(54 + static_cast<qsizetype>((image.width() * 3 + 3) / 4 * 4) * image.height());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, kind);
    if (format == TReportFormat::Jpeg)
        writer.setQuality(90);
    if (format == TReportFormat::Tiff)
        writer.setCompression(1); // LZW: a page is mostly white
    if (!writer.write(image)) {
        reason = writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

// A page image in its format's bytes, or why it could not be made.
struct TEncodedPage {
    std::optional<QByteArray> Bytes;
    QString Reason;
};

// The pages of an image export, drawn and encoded on the workers and each
// written to a temporary file beside its page file in page order as soon as
// it is made (so only the few pages being made lie in memory as images), and
// all of them put in place only when every page is written: a failed or
// cancelled export keeps every file of the previous one.
TReportWriteResult WriteImages(const std::vector<const TReportPage*>& pages, TReportFormat format,
                               const QString& path, const QLocale& locale, const TReportPageProgress& progress)
{
    TReportWriteResult result;
    const int count = static_cast<int>(pages.size());
    const QStringList files = ReportOutputFiles(format, path, count);
    // The page files of a report of several pages are names the program made
    // from the one the user chose: a symbolic link found at such a name is
    // replaced by the page, never followed into a file the user did not name.
    // A one-page report writes the very file the user chose, link or not.
    WexFileIo::TWriteOptions options;
    options.ReplaceLink = count > 1;
    // Removed again, whatever ends the export early, unless put in place.
    std::vector<WexFileIo::TStagedFile> staged(static_cast<std::size_t>(count));
    const auto make = [&](int i) {
        TEncodedPage page;
        page.Bytes = ImageBytes(RenderPageImage(*pages[i], locale), format, page.Reason);
        return page;
    };
    const auto take = [&](int i, TEncodedPage page) {
        if (!page.Bytes) {
            Fail(result, files[i], page.Reason);
            return false;
        }
        std::string why;
        if (!WexFileIo::StageFile(QFile::encodeName(files[i]).toStdString(),
                                  std::string_view(page.Bytes->constData(), static_cast<std::size_t>(page.Bytes->size())),
                                  staged[static_cast<std::size_t>(i)], why, options)) {
            Fail(result, files[i], QString::fromStdString(why));
            return false;
        }
        if (progress && !progress(i + 1, count)) {
            result.Cancelled = true;
            return false;
        }
        return true;
    };
    // A bitmap page is 6 MB to write and quickly encoded: writing it is
    // what takes the time, and a few workers keep the disk busy while more
    // would only hold more pages in memory.
    constexpr int BitmapPagesInFlight = 3;
    if (!InPageOrder<TEncodedPage>(count, make, take, format == TReportFormat::Bmp ? BitmapPagesInFlight : 0))
        return result;
    // Every page is written and synced: only the renames are left.
    std::size_t committed = 0;
    std::string why;
    const bool ok = WexFileIo::CommitStagedFiles(staged, committed, why);
    result.Files = files.mid(0, static_cast<qsizetype>(committed));
    if (!ok)
        Fail(result, files[static_cast<qsizetype>(std::min<std::size_t>(committed, count - 1))],
             QString::fromStdString(why));
    return result;
}

} // namespace

QString ReportFormatSuffix(TReportFormat format)
{
    for (const TFormatInfo& info : Formats)
        if (info.Format == format)
            return QString::fromLatin1(info.Suffix);
    return {};
}

std::optional<TReportFormat> ReportFormatOfName(const QString& name)
{
    for (const TFormatInfo& info : Formats)
        if (name.compare(QLatin1String(info.Name), Qt::CaseInsensitive) == 0)
            return info.Format;
    return std::nullopt;
}

QStringList ReportOutputFiles(TReportFormat format, const QString& path, int pageCount)
{
    if (!IsImage(format) || pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    const QString ownSuffix = info.suffix();
    const QString suffix = ownSuffix.isEmpty() ? ReportFormatSuffix(format) : u'.' + ownSuffix;
    const QString stem = ownSuffix.isEmpty() ? path : path.left(path.size() - suffix.size());
    QStringList files;
    for (int page = 1; page <= pageCount; ++page)
        files << stem + u'_' + QString::number(page) + suffix;
    return files;
}

TReportWriteResult WriteReport(const TReportDocument& document, TReportFormat format, const QString& path,
                               const QLocale& locale, const TReportPageProgress& progress)
{
    const std::vector<const TReportPage*> pages = VisiblePages(document);
    if (pages.empty()) {
        TReportWriteResult result;
        Fail(result, path, QStringLiteral("the report has no pages"));
        return result;
    }
    if (IsImage(format))
        return WriteImages(pages, format, path, locale, progress);

    TReportWriteResult result;
    std::optional<QByteArray> bytes;
    switch (format) {
    case TReportFormat::Pdf: bytes = PdfBytes(pages, locale, progress, result.Cancelled); break;
    case TReportFormat::Html: bytes = HtmlBytes(pages, QFileInfo(path).completeBaseName(), locale, progress, result.Cancelled); break;
    case TReportFormat::Rtf: bytes = RtfBytes(pages, locale, progress, result.Cancelled); break;
    default: break;
    }
    if (result.Cancelled)
        return result;
    if (!bytes) {
        Fail(result, path, QStringLiteral("the report could not be drawn"));
        return result;
    }
    if (WriteBytes(result, path, *bytes))
        result.Files << path;
    return result;
}
