// The program's pictures as the windows get them: every built-in picture is
// a plain SVG that Qt's renderer draws without a complaint, at the size its
// place in the windows is laid out for, and it draws something there.
#include "Pictures.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// How a picture sits in its window.
enum class TPlacing {
    OnLightWindow, // an icon or a picture on the light windows: no words in it
    Splash,        // a whole window of its own, with its own words on it
    UnderCaptions, // the main menu's background, with dark captions over it
    DocumentCover, // a picture of a printed document: a whole page, its title on it
};

struct TPictureUse {
    const char* Name;
    QSize Size;
    TPlacing Placing = TPlacing::OnLightWindow;
};

// Where each picture goes: the splash window, the main menu's background and
// hot spots, the application-select dialog, the systems tree, the company logo
// box, the window icon, the ribbon, the quick-access bar, the status bar's
// update notice and the documentation panel's document covers.
const TPictureUse Uses[] = {
    {"splash", {480, 300}, TPlacing::Splash},
    {"mainmenu-background", {1200, 700}, TPlacing::UnderCaptions},
    {"hotspot-new-project", {128, 128}},
    {"hotspot-open-project", {128, 128}},
    {"hotspot-active-project", {128, 128}},
    {"app-fan", {200, 160}},
    {"app-pump", {200, 160}},
    {"app-cooling-tower", {200, 160}},
    {"app-multi-system", {200, 160}},
    {"tree-root", {16, 16}},
    {"tree-fan", {16, 16}},
    {"tree-pump", {16, 16}},
    {"tree-cooling-tower", {16, 16}},
    {"tree-system", {16, 16}},
    {"logo-placeholder", {250, 100}},
    {"program-icon", {256, 256}},
    {"ribbon-new-project", {32, 32}},
    {"ribbon-open-project", {32, 32}},
    {"ribbon-active-project", {32, 32}},
    {"ribbon-project-information", {32, 32}},
    {"ribbon-help", {32, 32}},
    {"ribbon-check-update", {32, 32}},
    {"qa-open-project", {16, 16}},
    {"qa-save-project", {16, 16}},
    {"update-arrow", {16, 16}},
    {"literature-catalog", {150, 212}, TPlacing::DocumentCover},
    {"literature-nema1", {150, 212}, TPlacing::DocumentCover},
    {"literature-nema3r", {150, 212}, TPlacing::DocumentCover},
};

QImage Render(QSvgRenderer& renderer, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// The share of the picture's pixels that carry paint.
double Coverage(const QImage& image)
{
    qsizetype painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return double(painted) / double(image.width() * image.height());
}

bool AllOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// The lightest and darkest grey level among the painted pixels.
std::pair<int, int> LightnessRange(const QImage& image)
{
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 255)
                continue;
            lightest = std::max(lightest, qGray(pixel));
            darkest = std::min(darkest, qGray(pixel));
        }
    return {lightest, darkest};
}

// Parts of SVG that the Qt 6.4 renderer skips (filters, masks, clipping,
// patterns, markers, symbols, foreign objects: a picture using them looks
// different in the program than in the editor it was drawn in), and what the
// pictures keep out to stay plain drawings (style sheets, embedded images,
// scripts).
const QSet<QString> UnsupportedElements = {
    QStringLiteral("filter"),        QStringLiteral("mask"),  QStringLiteral("clipPath"), QStringLiteral("pattern"),
    QStringLiteral("marker"),        QStringLiteral("symbol"), QStringLiteral("foreignObject"),
    QStringLiteral("style"),         QStringLiteral("image"), QStringLiteral("script"),
};

// What a picture's XML holds, read without Qt's SVG renderer.
struct TSvgScan {
    QString Root; // namespace and name of the first element
    QStringList Elements;
    QStringList StyledElements; // elements styled by CSS instead of attributes
    QStringList Texts;
    QString Error;
};

TSvgScan Scan(const QString& path)
{
    TSvgScan scan;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        scan.Error = file.errorString();
        return scan;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        if (scan.Root.isEmpty())
            scan.Root = xml.namespaceUri().toString() + QLatin1Char(' ') + element;
        scan.Elements << element;
        if (xml.attributes().hasAttribute(QStringLiteral("class")) ||
            xml.attributes().hasAttribute(QStringLiteral("style")))
            scan.StyledElements << element;
        if (element == QLatin1String("text"))
            scan.Texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.hasError())
        scan.Error = xml.errorString();
    return scan;
}

} // namespace

Q_DECLARE_METATYPE(TPlacing)

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt's SVG reader warns about references it cannot resolve and values
        // it cannot read; a picture draws without a word.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void EveryBuiltInPictureHasAPlace()
    {
        QStringList builtIn;
        for (QDirIterator it(QStringLiteral(":/pictures")); it.hasNext();)
            builtIn << it.next();
        QStringList placed;
        for (const TPictureUse& use : Uses)
            placed << PicturePath(QLatin1String(use.Name));
        builtIn.sort();
        placed.sort();
        QCOMPARE(builtIn, placed);
    }

    void PictureIsPlainSvg_data() { AddPictures(); }
    void PictureIsPlainSvg()
    {
        QFETCH(QString, name);
        QFETCH(TPlacing, placing);
        const TSvgScan scan = Scan(PicturePath(name));
        QVERIFY2(scan.Error.isEmpty(), qPrintable(scan.Error));
        QCOMPARE(scan.Root, QStringLiteral("http://www.w3.org/2000/svg svg"));
        for (const QString& element : scan.Elements)
            QVERIFY2(!UnsupportedElements.contains(element), qPrintable(element));
        QVERIFY2(scan.StyledElements.isEmpty(), qPrintable(scan.StyledElements.join(QLatin1Char(' '))));
        if (placing == TPlacing::OnLightWindow)
            QVERIFY2(scan.Texts.isEmpty(), qPrintable(scan.Texts.join(QLatin1Char('|'))));
    }

    void PictureDrawsAtItsSize_data() { AddPictures(); }
    void PictureDrawsAtItsSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(TPlacing, placing);
        QSvgRenderer renderer(PicturePath(name));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), size);
        // A view box of another shape would be squeezed into the place.
        QCOMPARE(renderer.viewBoxF().size().toSize(), size);
        const QImage image = Render(renderer, size);
        const auto [lightest, darkest] = LightnessRange(image);
        switch (placing) {
        case TPlacing::OnLightWindow:
            QVERIFY2(Coverage(image) > 0.15, qPrintable(QString::number(Coverage(image))));
            QVERIFY2(darkest < 140, "too pale to stand out on a light window");
            break;
        case TPlacing::Splash:
            QVERIFY2(AllOpaque(image), "a window's picture must cover the whole window");
            QVERIFY2(lightest - darkest > 80, "too little contrast for its words");
            break;
        case TPlacing::UnderCaptions:
            QVERIFY2(AllOpaque(image), "a window's picture must cover the whole window");
            QVERIFY2(darkest > 170, "too dark for the captions over it");
            break;
        case TPlacing::DocumentCover:
            QVERIFY2(lightest - darkest > 80, "too little contrast for its words");
            QVERIFY2(Coverage(image) > 0.9, "a page is covered to its edges");
            break;
        }
    }

    void SplashNamesTheProgramAndItsLoading()
    {
        QCOMPARE(Scan(PicturePath(QStringLiteral("splash"))).Texts,
                 (QStringList{QStringLiteral("Torveld Enervisor - Medium Voltage"), QStringLiteral("Loading...")}));
    }

    // The window icon stands for the program in task bars and menus from
    // 16 px up: its light figure stays apart from its dark tile at each size.
    void ProgramIconReadsAtEverySize_data()
    {
        QTest::addColumn<int>("side");
        for (int side : {16, 32, 48, 256})
            QTest::addRow("%d px", side) << side;
    }
    void ProgramIconReadsAtEverySize()
    {
        QFETCH(int, side);
        QSvgRenderer renderer(PicturePath(QStringLiteral("program-icon")));
        const QImage image = Render(renderer, QSize(side, side));
        QVERIFY(Coverage(image) > 0.8);
        const auto [lightest, darkest] = LightnessRange(image);
        QVERIFY2(lightest > 200 && darkest < 90,
                 qPrintable(QStringLiteral("grey levels %1..%2").arg(darkest).arg(lightest)));
    }

private:
    static void AddPictures()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<TPlacing>("placing");
        for (const TPictureUse& use : Uses)
            QTest::newRow(use.Name) << QString::fromLatin1(use.Name) << use.Size << use.Placing;
    }
};

QTEST_MAIN(TestPictures)
#include "test_Pictures.moc"
