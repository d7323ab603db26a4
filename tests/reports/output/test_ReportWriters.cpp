// A two-page report (texts in every alignment, bold and underlined, a frame,
// a line, a logo and a bar chart) written in every format and read back with
// the real readers of that format; cancelling; write faults.
#include "ChartDrawing.h"
#include "DiskFaults.h"
#include "GifWriter.h"
#include "ReportWriters.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <unistd.h>

namespace {

// Qt Charts draws on a QApplication; one lives for the whole program.
class TQtEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_report_output";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
const testing::Environment* const g_qt = testing::AddGlobalTestEnvironment(new TQtEnvironment);

const QColor FrameBlue{0, 0, 255};
const QColor LogoGreen{0, 160, 0};
const QColor BarRed{255, 0, 0};
const QRectF FrameRect{40, 300, 400, 200};
const QRectF LogoRect{600, 30, 160, 80};
const QRectF ChartRect{40, 100, 736, 460};
// A right-aligned figure wider than its box: it is shown whole, reaching left
// of the box.
const QRectF NarrowFigureRect{700, 200, 60, 16};
const QRectF LeftOfNarrowFigure{560, 200, 140, 16};

TReportObject Text(const QString& text, QRectF rect, TReportAlign align = TReportAlign::Left)
{
    TReportObject o;
    o.Name = text.section(u' ', 0, 0);
    o.Text = text;
    o.Rect = rect;
    o.Align = align;
    o.Font.PointSize = 10;
    return o;
}

TChartData BarChart()
{
    TChartData chart;
    chart.Name = QStringLiteral("SaveChart");
    chart.Title = QStringLiteral("Annual Energy Use");
    chart.LeftAxis.Title = QStringLiteral("Energy kWh");
    chart.BottomAxis.Title = QStringLiteral("Flow %");
    chart.BottomAxis.AutomaticMaximum = false;
    chart.BottomAxis.Maximum = 100;
    TChartSeries bars;
    bars.Title = QStringLiteral("Drive");
    bars.Color = BarRed;
    bars.BarWidthPercent = 60;
    bars.MarksVisible = true;
    bars.Points = {{50, 100, QStringLiteral("100")}, {75, 200, QStringLiteral("200")}, {100, 300, QStringLiteral("300")}};
    chart.Series.push_back(bars);
    return chart;
}

// Two Letter pages; a third, hidden page is never drawn.
TReportDocument Fixture()
{
    TReportPage first;
    TReportObject title = Text(QStringLiteral("Energy Savings Report"), {40, 40, 300, 24});
    title.Font.Bold = true;
    title.Font.PointSize = 14;
    TReportObject centred = Text(QStringLiteral("Estimated Annual Savings"), {208, 80, 400, 20}, TReportAlign::Center);
    centred.Font.Underline = true;
    TReportObject right = Text(QStringLiteral("Total 1,234,567 kWh"), {476, 110, 300, 20}, TReportAlign::Right);
    right.Color = QColor(128, 0, 0);
    TReportObject wrapped = Text(QStringLiteral("This paragraph wraps over several lines <inside> & its box"), {40, 150, 200, 100});
    wrapped.WordWrap = true;
    const TReportObject narrow = Text(QStringLiteral("$ 1,234,567,890 per year"), NarrowFigureRect, TReportAlign::Right);
    TReportObject frame;
    frame.Name = QStringLiteral("FRAME1");
    frame.Kind = TReportObjectKind::Frame;
    frame.Rect = FrameRect;
    frame.Color = FrameBlue;
    frame.LineWidth = 4;
    TReportObject rule;
    rule.Kind = TReportObjectKind::Line;
    rule.Rect = {40, 540, 736, 0};
    rule.LineWidth = 2;
    TReportObject logo;
    logo.Name = QStringLiteral("Logo");
    logo.Kind = TReportObjectKind::Picture;
    logo.Rect = LogoRect;
    logo.Image = QImage(160, 80, QImage::Format_RGB32);
    logo.Image.fill(LogoGreen);
    TReportObject hidden = Text(QStringLiteral("Hidden remark"), {40, 600, 300, 20});
    hidden.Visible = false;
    first.Objects = {title, centred, right, wrapped, narrow, frame, rule, logo, hidden,
                     Text(QStringLiteral("Page 1 of 2"), {40, 1000, 736, 20}, TReportAlign::Right)};

    TReportPage second;
    TReportObject chart;
    chart.Name = QStringLiteral("Chart");
    chart.Kind = TReportObjectKind::Picture;
    chart.Rect = ChartRect;
    chart.Chart = BarChart();
    second.Objects = {Text(QStringLiteral("Charts of the system"), {40, 40, 736, 24}), chart,
                      Text(QStringLiteral("Page 2 of 2"), {40, 1000, 736, 20}, TReportAlign::Right)};

    TReportPage unused;
    unused.Visible = false;
    unused.Objects = {Text(QStringLiteral("Unused page"), {40, 40, 300, 20})};
    return TReportDocument{{first, second, unused}};
}

const QStringList TextsInOrder{QStringLiteral("Energy Savings Report"),  QStringLiteral("Estimated Annual Savings"),
                               QStringLiteral("Total 1,234,567 kWh"),    QStringLiteral("paragraph wraps"),
                               QStringLiteral("Page 1 of 2"),            QStringLiteral("Charts of the system"),
                               QStringLiteral("Page 2 of 2")};

struct TRun {
    int Exit = -1;
    QString Out;
};

TRun RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    // unrtf writes an RTF's pictures into its current folder: a folder of
    // the run's own keeps them out of wherever the test was started.
    QTemporaryDir scratch;
    QProcess process;
    process.setWorkingDirectory(scratch.path());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// Each text found after the one before it.
void ExpectInOrder(const QString& text, const QStringList& texts)
{
    qsizetype at = 0;
    for (const QString& t : texts) {
        const qsizetype found = text.indexOf(t, at);
        EXPECT_GE(found, 0) << t.toStdString() << " not found in order in:\n" << text.toStdString();
        if (found >= 0)
            at = found + t.size();
    }
}

bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of about that colour inside the area (in report units) of a page
// image drawn at dpi.
int CountNear(const QImage& image, const QRectF& area, double dpi, QColor colour, int tolerance)
{
    const QRect pixels = QRectF(area.topLeft() * dpi / 96, area.size() * dpi / 96).toRect() & image.rect();
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += Near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// What a drawn page must show: the frame's blue edge, the green logo, the
// chart's red bars inside the chart and nowhere else.
void ExpectPagePixels(const QImage& first, const QImage& second, double dpi, int tolerance, const std::string& what)
{
    ASSERT_FALSE(first.isNull()) << what;
    ASSERT_FALSE(second.isNull()) << what;
    const double s = dpi / 96;
    EXPECT_TRUE(Near(first.pixelColor(QPointF(FrameRect.left() * s, FrameRect.center().y() * s).toPoint()), FrameBlue,
                     tolerance))
        << what << " frame edge";
    EXPECT_TRUE(Near(first.pixelColor(QPointF(FrameRect.center() * s).toPoint()), Qt::white, tolerance))
        << what << " inside the frame";
    EXPECT_TRUE(Near(first.pixelColor(QPointF(LogoRect.center() * s).toPoint()), LogoGreen, tolerance)) << what << " logo";
    // The figure wider than its box is drawn smaller, on two lines, inside
    // its box: nothing of it runs over the caption at its left.
    EXPECT_GT(CountNear(first, NarrowFigureRect, dpi, Qt::black, 100), 20) << what << " figure in its box";
    EXPECT_EQ(CountNear(first, LeftOfNarrowFigure, dpi, Qt::black, 100), 0) << what << " figure past its box";
    const int bars = CountNear(second, ChartRect, dpi, BarRed, tolerance);
    EXPECT_GT(bars, static_cast<int>(0.03 * ChartRect.width() * ChartRect.height() * s * s)) << what << " bars";
    EXPECT_EQ(CountNear(second, {0, ChartRect.bottom() + 4, 816, 400}, dpi, BarRed, tolerance), 0) << what;
}

QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportOutputTest : public testing::Test {
protected:
    QTemporaryDir dir;
    const TReportDocument report = Fixture();
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST(ReportFormatTest, NamesSuffixesAndTheFilesOfAnExport)
{
    const struct {
        QString Name;
        TReportFormat Format;
        QString Suffix;
    } formats[] = {{"pdf", TReportFormat::Pdf, ".pdf"},   {"RTF", TReportFormat::Rtf, ".rtf"},
                   {"html", TReportFormat::Html, ".html"}, {"gif", TReportFormat::Gif, ".gif"},
                   {"bmp", TReportFormat::Bmp, ".bmp"},    {"jpg", TReportFormat::Jpeg, ".jpg"},
                   {"tiff", TReportFormat::Tiff, ".tif"}};
    for (const auto& f : formats) {
        EXPECT_EQ(ReportFormatOfName(f.Name), f.Format) << f.Name.toStdString();
        EXPECT_EQ(ReportFormatSuffix(f.Format), f.Suffix) << f.Name.toStdString();
        EXPECT_EQ(static_cast<int>(f.Format), &f - formats); // the export selector's positions
    }
    for (const QString& other : {QString(), QStringLiteral("jpeg"), QStringLiteral("htm"), QStringLiteral("pdf ")})
        EXPECT_FALSE(ReportFormatOfName(other)) << other.toStdString();

    const struct {
        TReportFormat Format;
        QString Path;
        int Pages;
        QStringList Files;
    } exports[] = {
        {TReportFormat::Pdf, "/r/Plant.pdf", 3, {"/r/Plant.pdf"}},
        {TReportFormat::Html, "/r/Plant.html", 3, {"/r/Plant.html"}},
        {TReportFormat::Bmp, "/r/Plant.bmp", 1, {"/r/Plant.bmp"}},
        {TReportFormat::Bmp, "/r/Plant.bmp", 2, {"/r/Plant_1.bmp", "/r/Plant_2.bmp"}},
        {TReportFormat::Tiff, "/r/my.plant.tiff", 2, {"/r/my.plant_1.tiff", "/r/my.plant_2.tiff"}},
        {TReportFormat::Gif, "/r/Plant", 2, {"/r/Plant_1.gif", "/r/Plant_2.gif"}},
    };
    for (const auto& e : exports)
        EXPECT_EQ(ReportOutputFiles(e.Format, e.Path, e.Pages), e.Files) << e.Path.toStdString();
}

TEST(GifWriterTest, KeepsTheMostFrequentColoursAndDrawsTheRestInTheNearest)
{
    // A first row of 400 colours of one pixel each, then three large areas
    // of a colour each: more colours than a GIF holds, and the frequent ones
    // come last.
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    const std::vector<std::pair<QRect, QColor>> areas{{{0, 1, 400, 20}, QColor(21, 180, 255)},
                                                      {{0, 21, 400, 20}, QColor(255, 0, 0)},
                                                      {{0, 41, 200, 19}, QColor(0, 160, 0)}};
    for (const auto& [rect, colour] : areas)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixelColor(x, y, colour);
    for (int x = 0; x < 400; ++x)
        image.setPixelColor(x, 0, QColor::fromRgb(x % 256, x / 2 % 256, 255 - x % 256));

    QString error;
    const std::optional<QByteArray> gif = GifBytes(image, error);
    ASSERT_TRUE(gif) << error.toStdString();
    QImage read;
    ASSERT_TRUE(read.loadFromData(*gif, "GIF"));
    ASSERT_EQ(read.size(), image.size());
    for (const auto& [rect, colour] : areas)
        EXPECT_EQ(read.pixelColor(rect.center()), colour);
    EXPECT_EQ(read.pixelColor(300, 50), QColor(250, 250, 250));
    int changed = 0;
    for (int x = 0; x < 400; ++x) {
        const QColor was = image.pixelColor(x, 0), is = read.pixelColor(x, 0);
        changed += was != is ? 1 : 0;
        // The nearest colour kept is never farther than the one area colour
        // that is always there.
        const auto distance = [](QColor a, QColor b) {
            return std::pow(a.red() - b.red(), 2) + std::pow(a.green() - b.green(), 2) + std::pow(a.blue() - b.blue(), 2);
        };
        EXPECT_LE(distance(was, is), distance(was, QColor(250, 250, 250))) << x;
    }
    EXPECT_GE(changed, 400 + 4 - 256); // at most 256 colours survive
}

TEST_F(ReportOutputTest, PdfHasLetterPagesWithTextAndVectorCharts)
{
    const QString pdf = Path("Report.pdf");
    const TReportWriteResult result = WriteReport(report, TReportFormat::Pdf, pdf, QLocale::c());
    ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
    EXPECT_EQ(result.Files, QStringList{pdf});

    const TRun info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.Out.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QRegularExpression("Page size:\\s+612 x 792 pts"))) << info.Out.toStdString();

    const TRun text = RunTool("pdftotext", {pdf, "-"});
    ExpectInOrder(text.Out, TextsInOrder);
    // The chart's own texts are text too, not pixels.
    for (const char* chartText : {"Annual Energy Use", "Energy kWh", "Flow %", "300"})
        EXPECT_TRUE(text.Out.contains(QLatin1String(chartText))) << chartText;
    EXPECT_TRUE(text.Out.contains(QLatin1String("<inside> & its box")));
    EXPECT_FALSE(text.Out.contains(QLatin1String("Hidden remark")));
    EXPECT_FALSE(text.Out.contains(QLatin1String("Unused page")));

    // One image in the whole file: the logo on page 1; the chart is vectors.
    const TRun images = RunTool("pdfimages", {"-list", pdf});
    const QStringList rows = images.Out.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 1) << images.Out.toStdString();
    EXPECT_TRUE(rows.front().simplified().startsWith(QLatin1String("1 "))) << rows.front().toStdString();

    ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", pdf, Path("page")}).Exit, 0);
    ExpectPagePixels(QImage(Path("page-1.png")), QImage(Path("page-2.png")), 96, 24, "pdf");
}

TEST_F(ReportOutputTest, PageImagesInEveryImageFormat)
{
    const struct {
        TReportFormat Format;
        const char* FileSays;
        int Tolerance;
    } formats[] = {{TReportFormat::Gif, "GIF image data", 24},
                   {TReportFormat::Bmp, "PC bitmap", 0},
                   {TReportFormat::Jpeg, "JPEG image data", 48},
                   {TReportFormat::Tiff, "TIFF image data", 0}};
    for (const auto& f : formats) {
        const std::string what = ReportFormatSuffix(f.Format).toStdString();
        const QString path = Path("Report" + ReportFormatSuffix(f.Format));
        std::vector<int> told;
        const TReportWriteResult result = WriteReport(report, f.Format, path, QLocale::c(), [&](int done, int count) {
            EXPECT_EQ(count, 2);
            told.push_back(done);
            return true;
        });
        ASSERT_TRUE(result.Ok()) << what << result.Error.toStdString();
        EXPECT_EQ(told, (std::vector<int>{1, 2})) << what;
        ASSERT_EQ(result.Files, ReportOutputFiles(f.Format, path, 2)) << what;
        EXPECT_FALSE(QFileInfo::exists(path)) << what;
        std::vector<QImage> pages;
        for (const QString& file : result.Files) {
            EXPECT_TRUE(RunTool("file", {file}).Out.contains(QLatin1String(f.FileSays))) << what;
            QImageReader reader(file);
            pages.push_back(reader.read());
            EXPECT_EQ(pages.back().size(), QSize(1275, 1650)) << what << reader.errorString().toStdString();
        }
        ExpectPagePixels(pages[0], pages[1], 150, f.Tolerance, what);
    }
}

// Python's parser reads an HTML report: the texts (unescaped again), the
// page blocks and, in the order they are placed, the pictures as PNG: an
// <img> of its own, or a reference to a picture written once in the file;
// and how many pictures the file holds.
const char* const HtmlReader = R"(
import sys, html.parser, base64, struct
def size(uri):
    data = base64.b64decode(uri.split(',', 1)[1])
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    return '%dx%d' % struct.unpack('>II', data[16:24])
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.text=[]; self.pages=0; self.placed=[]; self.held={}; self.inline=0
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'div' and a.get('class') == 'page': self.pages += 1
        if tag == 'img': self.placed.append(size(a['src'])); self.inline += 1
        if tag == 'image': self.held['#' + a['id']] = size(a['href'])
        if tag == 'use': self.placed.append(a['href'])
    def handle_startendtag(self, tag, attrs): self.handle_starttag(tag, attrs)
    def handle_data(self, d): self.text.append(d)
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())
print('pages', p.pages); print('pictures', ' '.join(p.held.get(x, x) for x in p.placed))
print('pictures held', p.inline + len(p.held)); print('\n'.join(p.text))
)";

QString WithoutSvgTagComplaints(const QString& lint)
{
    QStringList kept;
    const QStringList lines = lint.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (QRegularExpression(QStringLiteral("HTML parser error : Tag (svg|defs|image|use) invalid$")).match(lines[i]).hasMatch()) {
            i += 2; // the line quoted and the caret under it
            continue;
        }
        kept << lines[i];
    }
    return kept.join(u'\n').trimmed();
}

TEST_F(ReportOutputTest, HtmlIsOnePageBlockPerPageWithEmbeddedPictures)
{
    const QString html = Path("Report.html");
    ASSERT_TRUE(WriteReport(report, TReportFormat::Html, html, QLocale::c()).Ok());

    // xmllint reads HTML 4, which has no inline SVG (the pictures placed by
    // reference): only its complaints about those tags are let pass.
    const TRun lint = RunTool("xmllint", {"--html", "--noout", html});
    EXPECT_EQ(lint.Exit, 0);
    EXPECT_EQ(WithoutSvgTagComplaints(lint.Out), QString()) << lint.Out.toStdString();

    const TRun parsed = RunTool("python3", {"-c", HtmlReader, html});
    ASSERT_EQ(parsed.Exit, 0) << parsed.Out.toStdString();
    EXPECT_TRUE(parsed.Out.startsWith(QLatin1String("pages 2\npictures 160x80 1150x719\npictures held 2\n")))
        << parsed.Out.toStdString();
    ExpectInOrder(parsed.Out, TextsInOrder);
    EXPECT_TRUE(parsed.Out.contains(QLatin1String("<inside> & its box")));
    EXPECT_FALSE(parsed.Out.contains(QLatin1String("Hidden remark")));

    // The figure wider than its box keeps its box, set smaller on two lines
    // with every digit.
    const QRegularExpressionMatch figure =
        QRegularExpression(
            R"re(left:700.0px;top:200.0px;width:60.0px;[^"]*font-size:([\d.]+)pt;[^"]*">\$ 1,234,567,890\nper year<)re")
            .match(QString::fromUtf8(FileContent(html)));
    ASSERT_TRUE(figure.hasMatch());
    EXPECT_LE(figure.captured(1).toDouble(), 5.0);
    EXPECT_GT(figure.captured(1).toDouble(), 3.0);
}

// A picture placed on many pages (the logo on the first and the last) is
// held once in the file, and a browser shows and prints it on every page:
// Chromium prints the file, and each printed sheet is one report page with
// what the page images show.
TEST_F(ReportOutputTest, HtmlHoldsAPictureOnceAndPrintsItOnEveryPage)
{
    TReportDocument logoTwice = report;
    logoTwice.Pages.insert(logoTwice.Pages.begin() + 2, report.Pages[0]);
    const QString html = Path("Report.html");
    ASSERT_TRUE(WriteReport(logoTwice, TReportFormat::Html, html, QLocale::c()).Ok());
    const TRun parsed = RunTool("python3", {"-c", HtmlReader, html});
    ASSERT_EQ(parsed.Exit, 0) << parsed.Out.toStdString();
    EXPECT_TRUE(parsed.Out.startsWith(QLatin1String("pages 3\npictures 160x80 1150x719 160x80\npictures held 2\n")))
        << parsed.Out.toStdString();
    EXPECT_EQ(FileContent(html).count("data:image/png"), 2);

    const QString pdf = Path("Printed.pdf");
    QStringList chromium{"--headless", "--disable-gpu", "--no-pdf-header-footer", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--disable-quic", "--user-data-dir=" + Path("chromium"), "--print-to-pdf=" + pdf,
                         QUrl::fromLocalFile(html).toString()};
    // Chromium will not start as root with its sandbox; a user keeps it.
    if (geteuid() == 0)
        chromium.prepend(QStringLiteral("--no-sandbox"));
    const TRun printed = RunTool("chromium", chromium);
    ASSERT_EQ(printed.Exit, 0) << printed.Out.toStdString();
    const TRun info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.Out.contains(QRegularExpression(QStringLiteral("Pages: +3\n")))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QLatin1String("612 x 792 pts"))) << info.Out.toStdString(); // Letter, as the pages
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", pdf, Path("sheet")}).Exit, 0);
    const QImage sheets[] = {QImage(Path("sheet-1.png")), QImage(Path("sheet-2.png")), QImage(Path("sheet-3.png"))};
    for (const QImage& sheet : {sheets[0], sheets[2]}) {
        ASSERT_FALSE(sheet.isNull());
        const int logo = CountNear(sheet, LogoRect, 96, LogoGreen, 24);
        EXPECT_GT(logo, static_cast<int>(0.9 * LogoRect.width() * LogoRect.height()));
        EXPECT_TRUE(Near(sheet.pixelColor(QPointF(FrameRect.left() + 1, FrameRect.center().y()).toPoint()), FrameBlue, 24));
    }
    EXPECT_EQ(CountNear(sheets[1], LogoRect, 96, LogoGreen, 24), 0);
    EXPECT_GT(CountNear(sheets[1], ChartRect, 96, BarRed, 24), static_cast<int>(0.03 * ChartRect.width() * ChartRect.height()));
}

TEST_F(ReportOutputTest, RtfHasTheTextsAndBothPicturesAsPng)
{
    const QString rtf = Path("Report.rtf");
    ASSERT_TRUE(WriteReport(report, TReportFormat::Rtf, rtf, QLocale::c()).Ok());
    const TRun text = RunTool("unrtf", {"--text", rtf});
    EXPECT_EQ(text.Exit, 0);
    ExpectInOrder(text.Out, TextsInOrder);
    EXPECT_TRUE(text.Out.contains(QLatin1String("<inside> & its box"))) << text.Out.toStdString();
    EXPECT_FALSE(text.Out.contains(QLatin1String("Hidden remark")));

    const QByteArray bytes = FileContent(rtf);
    EXPECT_EQ(bytes.count("\\pngblip"), 2);
    // The figure wider than its box keeps its frame, set smaller on two
    // lines with every digit.
    const QRegularExpressionMatch figure =
        QRegularExpression(
            R"re(\\posx10500\\posy3000\\absw900\\[^ ]*\\qr[^ ]*\\fs(\d+)[^ ]* \$ 1,234,567,890\\line per year)re")
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(figure.hasMatch());
    EXPECT_LE(figure.captured(1).toInt(), 10);
    EXPECT_EQ(bytes.count("\\sectd"), 2); // a section of its own for each page
}

TEST_F(ReportOutputTest, AReportWithoutVisiblePagesWritesNothing)
{
    TReportDocument hidden = report;
    for (TReportPage& page : hidden.Pages)
        page.Visible = false;
    for (const TReportDocument& empty : {TReportDocument{}, hidden})
        for (int f = 0; f <= static_cast<int>(TReportFormat::Tiff); ++f) {
            const QString path = Path("Empty" + ReportFormatSuffix(static_cast<TReportFormat>(f)));
            const TReportWriteResult result = WriteReport(empty, static_cast<TReportFormat>(f), path, QLocale::c());
            EXPECT_EQ(result.Error, "Cannot write " + path + ": the report has no pages");
            EXPECT_TRUE(result.Files.isEmpty());
        }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportOutputTest, CancellingStopsAfterThePageItWasToldOf)
{
    const auto stopAfterFirst = [](int done, int) { return done < 1; };
    for (const TReportFormat format : {TReportFormat::Pdf, TReportFormat::Html, TReportFormat::Rtf}) {
        const QString path = Path("Cancelled" + ReportFormatSuffix(format));
        const TReportWriteResult result = WriteReport(report, format, path, QLocale::c(), stopAfterFirst);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.Files.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    // Images are drawn page by page, and none is put in place before the last.
    const TReportWriteResult images = WriteReport(report, TReportFormat::Bmp, Path("Cancelled.bmp"), QLocale::c(), stopAfterFirst);
    EXPECT_TRUE(images.Cancelled);
    EXPECT_TRUE(images.Files.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ReportOutputTest, AFailedWriteKeepsThePreviousFileAndSaysWhy)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(2 * 1024 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString path = QString::fromStdString(disk->Path()) + "/Report.pdf";
    ASSERT_TRUE(WriteReport(report, TReportFormat::Pdf, path, QLocale::c()).Ok());
    const std::optional<std::string> previous = TestDisk::FileBytes(path.toStdString());
    ASSERT_TRUE(previous && previous->size() > 1024);

    TReportDocument longer = report;
    longer.Pages.push_back(longer.Pages[1]); // a new file larger than the old
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, 1024)) {
        // A one-file format over the previous file, and the first page of
        // an image export.
        for (const TReportFormat format : {TReportFormat::Pdf, TReportFormat::Html, TReportFormat::Gif}) {
            TReportWriteResult result;
            {
                const auto fault = f.Arrange();
                result = WriteReport(longer, format, path, QLocale::c());
            }
            const QString failed = ReportOutputFiles(format, path, ReportPageCount(longer)).front();
            EXPECT_EQ(result.Error, QStringLiteral("Cannot write %1: %2").arg(failed, QLatin1String(f.Reason))) << f.Name;
            EXPECT_TRUE(result.Files.isEmpty());
            EXPECT_EQ(TestDisk::FileBytes(path.toStdString()), previous) << f.Name;
            EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "Report.pdf\n") << f.Name;
        }
    }

    // A folder where the file should go.
    const QString folder = Path("Report.gif");
    ASSERT_TRUE(QDir().mkpath(folder));
    TReportDocument onePage;
    onePage.Pages = {report.Pages[0]};
    const TReportWriteResult result = WriteReport(onePage, TReportFormat::Gif, folder, QLocale::c());
    EXPECT_EQ(result.Error, QStringLiteral("Cannot write %1: Is a directory").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// ---------------------------------------------------------------------------
// Image exports of several pages: all pages or none.

// A page of one text line: a small GIF.
TReportPage TextPage(const QString& text)
{
    TReportPage page;
    page.Objects = {Text(text, {40, 40, 736, 24})};
    return page;
}

// A page with a picture of noise: a GIF far larger than a text page's.
TReportPage NoisePage(unsigned seed)
{
    QImage noise(300, 300, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(random() % 256, random() % 256, random() % 256));
    TReportPage page = TextPage(QStringLiteral("Noise %1").arg(seed));
    TReportObject picture;
    picture.Name = QStringLiteral("Noise");
    picture.Kind = TReportObjectKind::Picture;
    picture.Rect = {40, 100, 300, 300};
    picture.Image = noise;
    page.Objects.push_back(picture);
    return page;
}

// A report of four pages whose second page cannot be written (a full disk
// with room for the first page only, a file-size limit the first page fits
// in), or whose export is cancelled after its second page, leaves the four
// pages of the earlier export byte for byte and no temporary file. Then a
// re-export that succeeds replaces every page.
TEST_F(ReportOutputTest, AnImageExportThatFailsPartWayKeepsEveryPageOfThePreviousOne)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(4 * 1024 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const TReportDocument earlier{{report.Pages[0], report.Pages[1], report.Pages[0], report.Pages[1]}};
    const TReportDocument newer{{TextPage(QStringLiteral("New first page")), NoisePage(2), NoisePage(3),
                                 TextPage(QStringLiteral("New last page"))}};

    // The newer export's pages as they are when written whole elsewhere.
    const QString reference = Path("Reference.gif");
    ASSERT_TRUE(WriteReport(newer, TReportFormat::Gif, reference, QLocale::c()).Ok());
    const QStringList referenceFiles = ReportOutputFiles(TReportFormat::Gif, reference, 4);
    const std::size_t firstPage = static_cast<std::size_t>(QFileInfo(referenceFiles[0]).size());
    ASSERT_GT(QFileInfo(referenceFiles[1]).size(), static_cast<qint64>(firstPage + 8192));

    const QString folder = QString::fromStdString(disk->Path());
    const QString path = folder + "/Report.gif";
    const QStringList files = ReportOutputFiles(TReportFormat::Gif, path, 4);
    ASSERT_EQ(WriteReport(earlier, TReportFormat::Gif, path, QLocale::c()).Files, files);
    const TestDisk::TFolderFiles before = TestDisk::FolderFiles(disk->Path());
    ASSERT_EQ(before.size(), 4u);
    for (int page = 0; page < 4; ++page)
        ASSERT_TRUE(TestDisk::FileBytes(files[page].toStdString()) != TestDisk::FileBytes(referenceFiles[page].toStdString()))
            << page + 1;

    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, firstPage, firstPage)) {
        TReportWriteResult result;
        std::vector<int> told;
        {
            const auto fault = f.Arrange();
            result = WriteReport(newer, TReportFormat::Gif, path, QLocale::c(), [&](int done, int) {
                told.push_back(done);
                return true;
            });
        }
        EXPECT_EQ(told, std::vector<int>{1}) << f.Name; // the first page was written
        EXPECT_EQ(result.Error, QStringLiteral("Cannot write %1: %2").arg(files[1], QLatin1String(f.Reason))) << f.Name;
        EXPECT_TRUE(result.Files.isEmpty()) << f.Name;
        EXPECT_EQ(TestDisk::FolderChanges(before, TestDisk::FolderFiles(disk->Path())), "") << f.Name;
    }

    const TReportWriteResult cancelled =
        WriteReport(newer, TReportFormat::Gif, path, QLocale::c(), [](int done, int) { return done < 2; });
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_TRUE(cancelled.Files.isEmpty());
    EXPECT_EQ(TestDisk::FolderChanges(before, TestDisk::FolderFiles(disk->Path())), "");

    const TReportWriteResult replaced = WriteReport(newer, TReportFormat::Gif, path, QLocale::c());
    ASSERT_TRUE(replaced.Ok()) << replaced.Error.toStdString();
    EXPECT_EQ(replaced.Files, files);
    TestDisk::TFolderFiles expected;
    for (int page = 0; page < 4; ++page)
        expected[QFileInfo(files[page]).fileName().toStdString()] = TestDisk::FileBytes(referenceFiles[page].toStdString());
    EXPECT_EQ(TestDisk::FolderChanges(expected, TestDisk::FolderFiles(disk->Path())), "");
}

// Pages are made on several workers at once: every format still writes them
// in page order and tells its progress page by page. Each page of the
// report names its number and carries a frame whose top is set by it.
TEST_F(ReportOutputTest, ManyPagesKeepTheirOrderInEveryFormat)
{
    constexpr int Pages = 30;
    TReportDocument many;
    for (int n = 1; n <= Pages; ++n) {
        TReportPage page = TextPage(QStringLiteral("Numbered page %1 end").arg(n));
        TReportObject frame;
        frame.Kind = TReportObjectKind::Frame;
        frame.Rect = {400, 100.0 + 20 * n, 100, 10};
        frame.LineWidth = 2;
        page.Objects.push_back(frame);
        many.Pages.push_back(page);
    }
    QStringList inOrder;
    for (int n = 1; n <= Pages; ++n)
        inOrder << QStringLiteral("Numbered page %1 end").arg(n);

    for (int f = 0; f <= static_cast<int>(TReportFormat::Tiff); ++f) {
        const auto format = static_cast<TReportFormat>(f);
        const std::string what = ReportFormatSuffix(format).toStdString();
        const QString path = Path("Many" + ReportFormatSuffix(format));
        std::vector<int> told, expected;
        for (int n = 1; n <= Pages; ++n)
            expected.push_back(n);
        const TReportWriteResult result = WriteReport(many, format, path, QLocale::c(), [&](int done, int count) {
            EXPECT_EQ(count, Pages) << what;
            told.push_back(done);
            return true;
        });
        ASSERT_TRUE(result.Ok()) << what << result.Error.toStdString();
        EXPECT_EQ(told, expected) << what;
        switch (format) {
        case TReportFormat::Pdf: ExpectInOrder(RunTool("pdftotext", {path, "-"}).Out, inOrder); break;
        case TReportFormat::Html: ExpectInOrder(QString::fromUtf8(FileContent(path)), inOrder); break;
        case TReportFormat::Rtf: ExpectInOrder(RunTool("unrtf", {"--text", path}).Out, inOrder); break;
        default:
            // The n-th file shows the frame of page n: its top edge at
            // 100 + 20 n report units.
            ASSERT_EQ(result.Files.size(), Pages) << what;
            for (int n = 1; n <= Pages; ++n) {
                const QImage page(result.Files[n - 1]);
                ASSERT_FALSE(page.isNull()) << what << n;
                const double s = page.width() / 816.0; // pixels per report unit
                int top = -1;
                for (int y = 0; y < page.height() && top < 0; ++y)
                    if (Near(page.pixelColor(static_cast<int>(450 * s), y), Qt::black, 100))
                        top = y;
                EXPECT_NEAR(top / s, 100.0 + 20 * n, 3) << what << " page " << n;
            }
        }
    }
}

// An export of fewer pages replaces the pages it has and leaves the earlier
// export's later pages as they were: nothing tells them from files of the
// user's own of those names.
TEST_F(ReportOutputTest, AShorterExportLeavesTheEarlierExportsLaterPages)
{
    const TReportDocument three{{TextPage("One"), TextPage("Two"), TextPage("Three")}};
    const TReportDocument two{{TextPage("First"), TextPage("Second")}};
    const QString path = Path("Pages.bmp");
    ASSERT_TRUE(WriteReport(three, TReportFormat::Bmp, path, QLocale::c()).Ok());
    const QStringList files = ReportOutputFiles(TReportFormat::Bmp, path, 3);
    const std::optional<std::string> third = TestDisk::FileBytes(files[2].toStdString());
    const std::optional<std::string> first = TestDisk::FileBytes(files[0].toStdString());

    const TReportWriteResult result = WriteReport(two, TReportFormat::Bmp, path, QLocale::c());
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.Files, files.mid(0, 2));
    EXPECT_NE(TestDisk::FileBytes(files[0].toStdString()), first);
    EXPECT_EQ(TestDisk::FileBytes(files[2].toStdString()), third);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Pages_1.bmp", "Pages_2.bmp", "Pages_3.bmp"}));
}

// A symbolic link planted at the name of a page of a report of several pages
// is replaced by the page; the file it points to, which the user never named,
// keeps its bytes. A one-page report is written to the file the user chose,
// through a link there as every save is.
TEST_F(ReportOutputTest, APageFileNeverWritesThroughALinkAtItsName)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    const QString victim = Path("notes.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's notes\n");
    }
    const QString path = Path("out/Report.gif");
    const QStringList files = ReportOutputFiles(TReportFormat::Gif, path, 2);
    for (const QString& page : files) {
        QFile::remove(page);
        ASSERT_TRUE(QFile::link(victim, page)) << page.toStdString();
        const TReportWriteResult result = WriteReport(report, TReportFormat::Gif, path, QLocale::c());
        ASSERT_TRUE(result.Ok()) << result.Error.toStdString();
        EXPECT_EQ(FileContent(victim), "the user's notes\n") << page.toStdString();
        EXPECT_FALSE(QFileInfo(page).isSymLink()) << page.toStdString();
        EXPECT_TRUE(FileContent(page).startsWith("GIF8")) << page.toStdString();
    }
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList({"Report_1.gif", "Report_2.gif"}));

    const QString chosen = Path("out/Chosen.gif");
    const QString linked = Path("Linked.gif");
    ASSERT_TRUE(QFile(linked).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(linked, chosen));
    const TReportDocument onePage{{report.Pages[0]}};
    ASSERT_TRUE(WriteReport(onePage, TReportFormat::Gif, chosen, QLocale::c()).Ok());
    EXPECT_TRUE(QFileInfo(chosen).isSymLink());
    EXPECT_TRUE(FileContent(linked).startsWith("GIF8"));
}

TEST_F(ReportOutputTest, PrintingAndAPainterDrawTheSamePages)
{
    // A printer set to PDF at its own high resolution gets the same pages:
    // fonts at their point size, charts as vectors.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = Path("Printed.pdf");
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(PrintReport(report, printer, QLocale::c()));
    const TRun info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.Out.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QRegularExpression("Page size:\\s+612 x 792 pts"))) << info.Out.toStdString();
    ExpectInOrder(RunTool("pdftotext", {pdf, "-"}).Out, TextsInOrder);
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", pdf, Path("printed")}).Exit, 0);
    ExpectPagePixels(QImage(Path("printed-1.png")), QImage(Path("printed-2.png")), 96, 24, "printed");

    // The same text is as wide in the printed PDF as in the written one.
    ASSERT_TRUE(WriteReport(report, TReportFormat::Pdf, Path("Written.pdf"), QLocale::c()).Ok());
    const auto titleBox = [&](const QString& file) {
        const TRun box = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
        const QRegularExpressionMatch m =
            QRegularExpression(R"re(xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">Savings</word>)re")
                .match(box.Out);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    const double written = titleBox(Path("Written.pdf"));
    EXPECT_GT(written, 30);
    EXPECT_NEAR(titleBox(pdf), written, 1.0);
}

} // namespace
