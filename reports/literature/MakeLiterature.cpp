// The build's literature tool:
//   dorlix_make_literature catalog CATALOG.DRLDX5KZ OUT.pdf
//   dorlix_make_literature brochure SOURCE.md "TITLE" OUT.pdf
// The catalog is read with the program's own catalog reader, so the PDF
// lists exactly what the program looks drives up in.
#include "ProductLiterature.h"

#include "WexFileIo.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <filesystem>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "dorlix_make_literature: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the PDF's text
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("catalog")) {
        Inv_Array catalog;
        const TDriveCatalogReadResult read =
            ReadDriveCatalogFile(std::filesystem::path(QFile::encodeName(args[2]).toStdString()),
                                 TDriveCatalogReadMode::Load, catalog);
        if (!read.Success || catalog.Drives.empty())
            return Fail(QStringLiteral("%1: %2 %3")
                            .arg(args[2], QString::fromStdString(read.Message), QString::fromStdString(read.Reason))
                            .trimmed());
        if (const auto error = WriteLiteraturePdf(CatalogHtml(catalog), {QStringLiteral("TQ5000 Catalog"), true}, args[3]))
            return Fail(args[3] + QStringLiteral(": ") + *error);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("brochure")) {
        // A brochure is a page or two of text; a FIFO or a folder is refused.
        std::string bytes;
        WexFileIo::TReadFailure failure;
        if (!WexFileIo::ReadRegularFile(QFile::encodeName(args[2]).toStdString(), 1024 * 1024, bytes, failure))
            return Fail(args[2] + QStringLiteral(": ") + QString::fromStdString(failure.Reason()));
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (const auto error = WriteLiteraturePdf(text, {args[3], false, true}, args[4]))
            return Fail(args[4] + QStringLiteral(": ") + *error);
        return 0;
    }
    return Fail(QStringLiteral("usage: catalog CATALOG OUT.pdf | brochure SOURCE.md TITLE OUT.pdf"));
}
