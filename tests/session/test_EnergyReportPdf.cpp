// The energy report of the example plant written as PDF and read back with
// the poppler tools: as many pages as the prepared report, every text of a
// page (each figure a result cell's text) on that page of the file, and the
// charts drawn where their slots are.
#include "EnergyReport.h"
#include "ExampleReports.h"
#include "ProgramModel.h"
#include "ReportWriters.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

class EnergyReportPdfTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;
    TReportDocument document;
    QString pdf;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect});
        model->Globals().ProgramFolder = dir.path();
        model->Session().FirstDisplay({});
        const QString plant = ExamplePlantOf(QStringLiteral(DORLIX_DATA_DIR), dir.path(), 3);
        ASSERT_FALSE(plant.isEmpty());
        ASSERT_TRUE(model->Session().OpenProjectFile(plant, false));
        model->Session().PrepareCalculation();
        std::optional<TReportDocument> prepared = model->Report().PrepareReport();
        ASSERT_TRUE(prepared.has_value());
        document = std::move(*prepared);
        pdf = dir.filePath(QStringLiteral("plant.pdf"));
        const TReportWriteResult written = WriteReport(document, TReportFormat::Pdf, pdf, QLocale::c());
        ASSERT_TRUE(written.Ok()) << written.Error.toStdString();
    }
};

TEST_F(EnergyReportPdfTest, EveryTextOfEveryPageIsOnThatPageOfTheFile)
{
    // The full report of three systems with every section: the summary, then
    // system data and three chart pages for each system.
    ASSERT_EQ(document.Pages.size(), 13u);
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+13\\n")))) << info.toStdString();

    int compared = 0;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        const QString page = WithoutBlanks(
            Tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
                                              QStringLiteral("-")}));
        ASSERT_FALSE(page.isEmpty()) << "page " << i + 1;
        for (const TReportObject& object : document.Pages[i].Objects) {
            const QString text = WithoutBlanks(object.Text);
            if (!object.Visible || object.Kind != TReportObjectKind::Text || text.isEmpty())
                continue;
            EXPECT_TRUE(page.contains(text)) << "page " << i + 1 << ", " << object.Name.toStdString() << ": "
                                             << object.Text.toStdString();
            ++compared;
        }
    }
    // Hundreds of figures and captions, not a handful.
    EXPECT_GT(compared, 500);
    // The last system prepared is on screen: its yearly savings is the one
    // its system-data page printed.
    const QString yearly = model->Results().Cells.Text(25);
    EXPECT_NE(yearly, QStringLiteral("N/A"));
    EXPECT_EQ(document.Pages[9].Find(QStringLiteral("Field_EstimationSingle03"))->Text, yearly);
}

TEST_F(EnergyReportPdfTest, ChartsAreDrawnInTheirSlots)
{
    // Page 3 carries the payback chart (a blue line) over the duty cycle
    // (light blue bars); the page rendered by poppler shows each colour inside
    // its slot and nowhere else on the page.
    const TReportPage& page = document.Pages[2];
    const TReportObject* payback = page.Find(QStringLiteral("ENERGY_PICTURE1"));
    const TReportObject* duty = page.Find(QStringLiteral("ENERGY_PICTURE2"));
    ASSERT_TRUE(payback && duty && payback->Visible && duty->Visible);
    const QString base = dir.filePath(QStringLiteral("page"));
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"),
                                     QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
    const QImage image(base + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    const double scale = image.width() / page.PaperSize.width();
    auto inside = [&](const TReportObject& slot, int x, int y) {
        const QRectF r(slot.Rect.topLeft() * scale, slot.Rect.size() * scale);
        return r.contains(x + 0.5, y + 0.5);
    };
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    int lineInPayback = 0, barsInDuty = 0, strays = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (near(c, ChartBlue)) {
                inside(*payback, x, y) ? ++lineInPayback : ++strays;
            } else if (near(c, ChartLightBlue)) {
                inside(*duty, x, y) ? ++barsInDuty : ++strays;
            }
        }
    EXPECT_GT(lineInPayback, 50);
    EXPECT_GT(barsInDuty, 200);
    EXPECT_EQ(strays, 0);
}

} // namespace
