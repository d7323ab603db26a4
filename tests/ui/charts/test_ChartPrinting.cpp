// Printing the chart pages of the calculated example single-fan project into
// PDF files, read back with the poppler tools: one landscape page holding the
// chart's title as text, drawn without pictures and over the whole page; and
// "&Print Page", which prints only what the printer-setup dialog accepts.
#include "ChartPrinting.h"
#include "GraphProgram.h"
#include "ModalClicks.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

// What a poppler tool wrote on its standard output; nothing when it failed.
std::optional<QString> Poppler(const QString& tool, QStringList arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct TPdfPages {
    int Count = 0;
    QSizeF Size; // points
};

std::optional<TPdfPages> PdfPages(const QString& pdf)
{
    const std::optional<QString> info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return std::nullopt;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(*info);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                                            QRegularExpression::MultilineOption)
                                             .match(*info);
    if (!pages.hasMatch() || !size.hasMatch())
        return std::nullopt;
    return TPdfPages{pages.captured(1).toInt(), QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())};
}

// The text of the PDF with every run of blanks and line breaks as one blank
// and ligatures ("ﬁ") as their letters.
QString PdfText(const QString& pdf)
{
    return Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
        .value_or(QString())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// The box around every word on the first page, in points.
QRectF TextBounds(const QString& pdf)
{
    const QString words = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                              .value_or(QString());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"));
    QRectF bounds;
    for (const QRegularExpressionMatch& m : word.globalMatch(words))
        bounds |= QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    return bounds;
}

// Checks that pdf is one landscape page whose text holds title.
void CheckPrintedChart(const QString& pdf, const QString& title)
{
    const std::optional<TPdfPages> pages = PdfPages(pdf);
    QVERIFY2(pages, qPrintable(pdf));
    QCOMPARE(pages->Count, 1);
    QVERIFY2(pages->Size.width() > pages->Size.height(), qPrintable(QString::number(pages->Size.width())));
    QVERIFY(!title.isEmpty());
    QVERIFY2(PdfText(pdf).contains(title.simplified()), qPrintable(PdfText(pdf)));
}

// In the printer-setup dialog: print to a PDF file named path.
void ChooseFile(QDialog& dialog, const QString& path)
{
    QVERIFY(qobject_cast<QPrintDialog*>(&dialog));
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printers && fileName);
    const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
    QVERIFY(toFile >= 0);
    printers->setCurrentIndex(toFile);
    fileName->setText(path);
}

// Clicks a page's "&Print Page" and prints to the file path through the
// dialog it shows.
void PrintToFile(QPushButton& button, const QString& path)
{
    WhenModal([path](QDialog& dialog) {
        ChooseFile(dialog, path);
        if (!QTest::currentTestFailed())
            dialog.accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
}

QPushButton* PrintPageButton(TGraphProgram& p, const QString& pageWidget)
{
    auto* page = p.pages->findChild<QWidget*>(pageWidget);
    return page ? page->findChild<QPushButton*>(QStringLiteral("btnGraph_PrintPage")) : nullptr;
}

} // namespace

class TestChartPrinting : public QObject {
    Q_OBJECT
private slots:
    void PrintsTheChartOnOneLandscapePage_data();
    void PrintsTheChartOnOneLandscapePage();
    void PrintPagePrintsWhatTheDialogAccepts();
};

void TestChartPrinting::PrintsTheChartOnOneLandscapePage_data()
{
    QTest::addColumn<QString>("page"); // empty: the project's payback
    QTest::addColumn<QString>("chart");
    QTest::newRow("power required, two bar series") << QStringLiteral("Power Required") << QStringLiteral("PowerChart1");
    QTest::newRow("system payback line") << QStringLiteral("Payback") << QStringLiteral("PaybackChart1");
    QTest::newRow("project payback line") << QString() << QStringLiteral("PaybackChart2");
}

void TestChartPrinting::PrintsTheChartOnOneLandscapePage()
{
    QFETCH(QString, page);
    QFETCH(QString, chart);
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    p.ShowPage(page);
    p.container->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.container.get()));
    auto* view = p.pages->findChild<QChartView*>(chart);
    QVERIFY(view && view->isVisible());
    const QRectF shown = view->chart()->geometry();
    const QRectF shownPlot = view->chart()->plotArea();

    // The printer is left upright: the chart turns the page itself.
    const QString pdf = p.dir.filePath(chart + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(PrintChart(*view, printer));
    CheckPrintedChart(pdf, p.Charts().Chart(chart)->Title);
    if (QTest::currentTestFailed())
        return;

    // Lines and text, no picture of the screen.
    const QStringList images = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .value_or(QStringLiteral("failed"))
                                   .split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 2); // the table's two heading lines
    // The chart is scaled to the page: its texts (titles, axis labels) reach
    // from the left margin to the right one and down to the bottom one.
    const std::optional<TPdfPages> pages = PdfPages(pdf);
    QVERIFY(pages);
    const QRectF text = TextBounds(pdf);
    QVERIFY2(text.left() < 0.15 * pages->Size.width() && text.right() > 0.85 * pages->Size.width() &&
                 text.bottom() > 0.85 * pages->Size.height(),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));

    // The chart on screen is as it was.
    QCOMPARE(view->chart()->geometry(), shown);
    QCOMPARE(view->chart()->plotArea(), shownPlot);
}

void TestChartPrinting::PrintPagePrintsWhatTheDialogAccepts()
{
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    p.ShowPage(QStringLiteral("Energy Savings"));
    p.container->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.container.get()));
    QPushButton* savings = PrintPageButton(p, QStringLiteral("tabEnergySavings"));
    QVERIFY(savings && savings->isVisible());
    QCOMPARE(savings->text(), QStringLiteral("&Print Page"));

    const QString cancelled = p.dir.filePath(QStringLiteral("cancelled.pdf"));
    bool asked = false;
    WhenModal([&](QDialog& dialog) {
        asked = true;
        ChooseFile(dialog, cancelled);
        dialog.reject();
    });
    QTest::mouseClick(savings, Qt::LeftButton);
    QVERIFY(asked);
    QVERIFY(!QFile::exists(cancelled));

    const QString accepted = p.dir.filePath(QStringLiteral("savings.pdf"));
    PrintToFile(*savings, accepted);
    CheckPrintedChart(accepted, p.Charts().SaveChart.Title);
    if (QTest::currentTestFailed())
        return;

    // Each page's button prints its own chart.
    p.ShowPage(QStringLiteral("CO2 Emissions"));
    QPushButton* co2 = PrintPageButton(p, QStringLiteral("tabCo2Emissions"));
    QVERIFY(co2 && co2->isVisible() && !savings->isVisible());
    const QString co2Pdf = p.dir.filePath(QStringLiteral("co2.pdf"));
    PrintToFile(*co2, co2Pdf);
    CheckPrintedChart(co2Pdf, p.Charts().Co2Chart.Title);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!PdfText(co2Pdf).contains(p.Charts().SaveChart.Title));
}

QTEST_MAIN(TestChartPrinting)
#include "test_ChartPrinting.moc"
