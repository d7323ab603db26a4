// The report as one HTML file (see ReportFormats.h).
#include "ReportFormats.h"

#include "ReportRendering.h"

#include <QHash>
#include <QLineF>

namespace {

// Builds the page as a string of absolutely positioned blocks, with styles written inline from the
// report objects' geometry, fonts and colours. HtmlBytes writes the head and one container per
// report page, then sends each visible object to the block function for its kind; these share the
// small helpers that format lengths, colours and boxes as CSS. Lengths always get a decimal point
// whatever the locale, as CSS requires: 12.34 becomes 12.3px.
QString Px(double units)
{
    return QString::number(units, 'f', 1) + QStringLiteral("px");
}

// Gives the #rrggbb form, so alpha is not carried over.
QString CssColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString Box(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height()));
}

// A frame, or the border round a text or picture: on the object's own box.
QString FrameBlock(const TReportObject& o)
{
    // With border-box the border is drawn inside the rectangle: a box 100 wide with a 2 px line
    // stays 100 wide.
    return QStringLiteral("<div style=\"%1border:%2 solid %3;box-sizing:border-box;\"></div>\n")
        .arg(Box(o.Rect), Px(o.LineWidth), CssColour(o.Color));
}

QString TextBlock(const TReportObject& o, const TReportPage& page)
{
    const char* align = o.Align == TReportAlign::Center ? "center" : o.Align == TReportAlign::Right ? "right" : "left";
    // The fit supplies both the text to show and a font scale: 10 pt at a scale of 0.8 is written
    // as 8.00pt. The block takes its box from TextExtent, while a border keeps to the object's own
    // Rect.
    const TTextFit fit = FitText(o);
    QString style = Box(TextExtent(o, page, fit)) +
                    QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;text-align:%3;color:%4;white-space:%5;")
                        .arg(o.Font.Family.toHtmlEscaped(), QString::number(o.Font.PointSize * fit.Scale, 'f', 2),
                             QLatin1String(align),
                             CssColour(o.Color), QLatin1String(o.WordWrap ? "pre-wrap" : "pre"));
    if (o.Font.Bold)
        style += QStringLiteral("font-weight:bold;");
    if (o.Font.Underline)
        style += QStringLiteral("text-decoration:underline;");
    // Both values go into one arg call, so a %1 inside the report's text is left as it is. The
    // border follows as a sibling, since the style sheet positions only direct children of the
    // page.
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, fit.Text.toHtmlEscaped()) +
           (o.Border ? FrameBlock(o) : QString());
}

// The loaded pictures of the pages (a logo, an emblem on every system's
// page), each written once at the top of the file and placed by reference
// wherever it is shown, by its image's cache key. A placed reference is drawn
// and printed as the picture itself, unlike a CSS background, which browsers
// leave out of print.
class TSharedPictures {
public:
    TSharedPictures(const std::vector<const TReportPage*>& pages, TPicturePngs& pngs)
    {
        for (const TReportPage* page : pages)
            for (const TReportObject& o : page->Objects) {
                if (!o.Visible || o.Kind != TReportObjectKind::Picture || o.Chart || o.Image.isNull() ||
                    m_pictures.contains(o.Image.cacheKey()))
                    continue;
                TShared shared{QStringLiteral("pic%1").arg(m_pictures.size() + 1), {}};
                const QByteArray png = pngs.Png(o, shared.Pixels);
                m_defined += QStringLiteral("<image id=\"%1\" width=\"%2\" height=\"%3\" href=\"data:image/png;base64,")
                                 .arg(shared.Id, QString::number(shared.Pixels.width()),
                                      QString::number(shared.Pixels.height()))
                                 .toUtf8() +
                             png.toBase64() + "\"/>\n";
                m_pictures.insert(o.Image.cacheKey(), shared);
            }
    }

    // The block that holds every picture once, out of sight.
    QByteArray Definitions() const
    {
        if (m_defined.isEmpty())
            return {};
        return "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>\n" +
               m_defined + "</defs></svg>\n";
    }

    // The picture placed in the object's box, kept in its shape and centred
    // as on paper; empty when the object's image is not one of them.
    QByteArray Placed(const TReportObject& o) const
    {
        const auto found = m_pictures.constFind(o.Image.cacheKey());
        if (o.Image.isNull() || found == m_pictures.cend())
            return {};
        return QStringLiteral("<svg style=\"%1\" viewBox=\"0 0 %2 %3\" role=\"img\" aria-label=\"%4\">"
                              "<use href=\"#%5\"/></svg>\n")
            .arg(Box(o.Rect), QString::number(found->Pixels.width()), QString::number(found->Pixels.height()),
                 o.Name.toHtmlEscaped(), found->Id)
            .toUtf8();
    }

private:
    struct TShared {
        QString Id;
        QSize Pixels;
    };
    QHash<qint64, TShared> m_pictures;
    QByteArray m_defined;
};

// A chart is drawn for its page and placed as an image of its own; a loaded
// picture by reference.
QByteArray PictureBlock(const TReportObject& o, TPicturePngs& pngs, const TSharedPictures& shared)
{
    const QByteArray border = o.Border ? FrameBlock(o).toUtf8() : QByteArray();
    if (!o.Chart)
        return shared.Placed(o) + border;
    QSize pixels;
    const QByteArray png = pngs.Png(o, pixels);
    if (png.isEmpty())
        return border;
    return QStringLiteral("<img style=\"%1\" alt=\"%2\" src=\"data:image/png;base64,")
               .arg(Box(o.Rect), o.Name.toHtmlEscaped())
               .toUtf8() +
           png.toBase64() + "\">\n" + border;
}

// A line as a thin block turned to its direction.
QString LineBlock(const TReportObject& o)
{
    // The block starts at the first point, is centred on it by half its thickness, and turns about
    // its left end. QLineF counts angles counter-clockwise and CSS clockwise, hence the minus
    // sign: from (0,0) to (10,10) the length is 14.1 and the angle 315, and rotating by -315
    // points down to the right.
    const QLineF line(o.Rect.topLeft(), o.Rect.bottomRight());
    return QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;background:%5;"
                          "transform-origin:0 50%;transform:translateY(-50%) rotate(%6deg);\"></div>\n")
        .arg(Px(line.p1().x()), Px(line.p1().y()), Px(line.length()), Px(o.LineWidth), CssColour(o.Color),
             QString::number(-line.angle(), 'f', 3));
}

// The paper of a page when the file is printed, named after its size.
QString PaperName(const QSizeF& paper)
{
    return QStringLiteral("paper%1x%2").arg(qRound(paper.width())).arg(qRound(paper.height()));
}

// Printed, each page block is a sheet of its own paper without margins, so
// the sheets are the report's pages.
QString PrintRules(const std::vector<const TReportPage*>& pages)
{
    QString rules;
    QStringList named;
    for (const TReportPage* page : pages) {
        const QString name = PaperName(page->PaperSize);
        if (named.contains(name))
            continue;
        named << name;
        rules += QStringLiteral("@page %1{size:%2 %3;margin:0;}\n")
                     .arg(name, Px(page->PaperSize.width()), Px(page->PaperSize.height()));
    }
    return rules + QStringLiteral("@media print{body{background:none;padding:0;}.page{margin:0;}"
                                  ".page+.page{break-before:page;}}\n");
}

// One page's block.
QByteArray PageBlock(const TReportPage& page, int number, TPicturePngs& pngs, const TSharedPictures& shared)
{
    QByteArray block = QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;page:%4;\">\n")
                           .arg(QString::number(number), Px(page.PaperSize.width()), Px(page.PaperSize.height()),
                                PaperName(page.PaperSize))
                           .toUtf8();
    for (const TReportObject& o : page.Objects) {
        if (!o.Visible)
            continue;
        switch (o.Kind) {
        case TReportObjectKind::Text: block += TextBlock(o, page).toUtf8(); break;
        case TReportObjectKind::Picture: block += PictureBlock(o, pngs, shared); break;
        case TReportObjectKind::Frame: block += FrameBlock(o).toUtf8(); break;
        case TReportObjectKind::Line: block += LineBlock(o).toUtf8(); break;
        }
    }
    return block + "</div>\n";
}

} // namespace

std::optional<QByteArray> HtmlBytes(const std::vector<const TReportPage*>& pages, const QString& title,
                                    const QLocale& locale, const TReportPageProgress& progress, bool& cancelled)
{
    cancelled = false;
    QByteArray html = QStringLiteral(
                          "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                          "body{background:#808080;margin:0;padding:12px 0;}\n"
                          ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 12px auto;}\n"
                          ".page>div,.page>img,.page>svg{position:absolute;margin:0;padding:0;}\n"
                          ".t{overflow:visible;line-height:1.15;}\n%2"
                          "</style>\n</head>\n<body>\n")
                          .arg(title.toHtmlEscaped(), PrintRules(pages))
                          .toUtf8();
    const int count = static_cast<int>(pages.size());
    TPicturePngs pngs(locale);
    const TSharedPictures shared(pages, pngs);
    html += shared.Definitions();
    // The page blocks are made on the workers and joined in page order.
    if (!JoinInPageOrder(count, [&](int i) { return PageBlock(*pages[i], i + 1, pngs, shared); }, html, progress,
                         cancelled))
        return std::nullopt;
    html += "</body>\n</html>\n";
    return html;
}
