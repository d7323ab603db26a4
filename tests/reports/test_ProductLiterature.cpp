// The product literature the build writes into the program folder, read back
// with poppler's tools: the catalog lists every drive of the catalog file
// with its notes, the brochures are a page or two about their enclosure; the
// build tool refuses what is no source file.
#include "DriveCatalog.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The macro has to expand to a string literal, since QStringLiteral takes nothing else. The PDFs
// must already be built into this folder when the tests run.
const QString ProgramDir = QStringLiteral(DORLIX_BUILD_PROGRAM_DIR);

// The "-" makes pdftotext write to standard output instead of a file beside the PDF.
QString PdfText(const QString& name)
{
    return QString::fromUtf8(ToolOutput("pdftotext", {ProgramDir + "/" + name, "-"}));
}

// Takes the number after "Pages:", six characters that mid(6) cuts off. Without such a line the
// result is 0, which fails the lower page limit in both callers.
int PdfPages(const QString& name)
{
    const QString info = QString::fromUtf8(ToolOutput("pdfinfo", {ProgramDir + "/" + name}));
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

TEST(ProductLiterature, TheCatalogListsEveryDriveAndNote)
{
    Inv_Array catalog;
    ASSERT_TRUE(ReadDriveCatalogFile(DORLIX_DATA_DIR "/TQ5000.DRLDX5KZ", TDriveCatalogReadMode::Load, catalog).Success);
    // A floor for the catalog size, so that the loop below cannot pass on an empty or nearly empty
    // list.
    ASSERT_GT(catalog.Drives.size(), 40u);
    const QString text = PdfText("BL.TQ5000.01.pdf");
    ASSERT_FALSE(text.isEmpty());
    for (const Inverter_Rec& drive : catalog.Drives)
        EXPECT_TRUE(text.contains(QString::fromStdString(drive.CatalogNumber))) << drive.CatalogNumber;
    // A drive's row: its power, current, price and weight as printed.
    const QString row = text.simplified();
    EXPECT_TRUE(text.contains("913,400")) << "the 10000 hp drive's price";
    EXPECT_TRUE(text.contains("68,000")) << "its weight";
    // Phrases of several words are looked up in row, where line breaks and column gaps have become
    // single spaces.
    EXPECT_TRUE(row.contains("2400 V drives") && row.contains("4160 V drives"));
    // The note is simplified as well, because both sides need the same spacing to match.
    for (const std::string& note : catalog.Notes)
        EXPECT_TRUE(row.contains(QString::fromStdString(note).simplified())) << note;
    EXPECT_GE(PdfPages("BL.TQ5000.01.pdf"), 2); // the tables go on over pages
}

TEST(ProductLiterature, TheBrochuresAreAPageOrTwoOnTheirEnclosure)
{
    const struct {
        const char* file;
        const char* enclosure;
        const char* setting;
    } brochures[] = {{"BL.TQ5000.02.pdf", "NEMA 1 Enclosure", "Indoor"}, {"BL.TQ5000.03.pdf", "NEMA 3R Enclosure", "Outdoor"}};
    for (const auto& b : brochures) {
        const QString text = PdfText(b.file).simplified();
        EXPECT_TRUE(text.contains(b.enclosure)) << b.file;
        EXPECT_TRUE(text.contains(b.setting)) << b.file;
        EXPECT_TRUE(text.contains("200 to 10,000 hp")) << b.file;
        const int pages = PdfPages(b.file);
        EXPECT_TRUE(pages >= 1 && pages <= 2) << b.file << " has " << pages << " pages";
    }
}

TEST(ProductLiterature, TheToolRefusesWhatIsNoSource)
{
    QTemporaryDir dir;
    // Opening a FIFO for reading blocks until a writer comes, so a tool that merely opened its
    // source would hang here. The .md ending keeps the name itself from being the reason for the
    // refusal.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.md")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.md"));
    // Each call with an output path names a different PDF, and the last call lacks its paths
    // altogether.
    for (const QStringList& args : {QStringList{"brochure", dir.filePath("fifo.md"), "T", dir.filePath("a.pdf")},
                                    QStringList{"brochure", dir.filePath("folder.md"), "T", dir.filePath("b.pdf")},
                                    QStringList{"catalog", dir.filePath("folder.md"), dir.filePath("c.pdf")},
                                    QStringList{"catalog"}}) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets a Qt program with a GUI start on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tool.setProcessEnvironment(env);
        tool.start(DORLIX_MAKE_LITERATURE, args);
        // The limit of 30 seconds turns a hanging tool into a failed test.
        ASSERT_TRUE(tool.waitForFinished(30000)) << args.join(' ').toStdString();
        EXPECT_EQ(tool.exitCode(), 1) << args.join(' ').toStdString();
        EXPECT_TRUE(tool.readAllStandardError().contains("dorlix_make_literature: "));
    }
    // Checked once after all calls: none of the refusals may leave an output file behind.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}).isEmpty());
}

} // namespace
