// The report as one HTML file (see ReportFormats.h).
#include "ReportFormats.h"

#include "ReportRendering.h"

#include <QLineF>

namespace {

QString Px(double units)
{
    return QString::number(units, 'f', 1) + QStringLiteral("px");
}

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
    return QStringLiteral("<div style=\"%1border:%2 solid %3;box-sizing:border-box;\"></div>\n")
        .arg(Box(o.Rect), Px(o.LineWidth), CssColour(o.Color));
}

QString TextBlock(const TReportObject& o, const TReportPage& page)
{
    const char* align = o.Align == TReportAlign::Center ? "center" : o.Align == TReportAlign::Right ? "right" : "left";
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
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, fit.Text.toHtmlEscaped()) +
           (o.Border ? FrameBlock(o) : QString());
}

QByteArray PictureBlock(const TReportObject& o, TPicturePngs& pngs)
{
    QSize pixels;
    const QByteArray png = pngs.Png(o, pixels);
    const QByteArray border = o.Border ? FrameBlock(o).toUtf8() : QByteArray();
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
    const QLineF line(o.Rect.topLeft(), o.Rect.bottomRight());
    return QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;background:%5;"
                          "transform-origin:0 50%;transform:translateY(-50%) rotate(%6deg);\"></div>\n")
        .arg(Px(line.p1().x()), Px(line.p1().y()), Px(line.length()), Px(o.LineWidth), CssColour(o.Color),
             QString::number(-line.angle(), 'f', 3));
}

// One page's block.
QByteArray PageBlock(const TReportPage& page, int number, TPicturePngs& pngs)
{
    QByteArray block = QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;\">\n")
                           .arg(QString::number(number), Px(page.PaperSize.width()), Px(page.PaperSize.height()))
                           .toUtf8();
    for (const TReportObject& o : page.Objects) {
        if (!o.Visible)
            continue;
        switch (o.Kind) {
        case TReportObjectKind::Text: block += TextBlock(o, page).toUtf8(); break;
        case TReportObjectKind::Picture: block += PictureBlock(o, pngs); break;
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
                          ".page>div,.page>img{position:absolute;margin:0;padding:0;}\n"
                          ".t{overflow:visible;line-height:1.15;}\n"
                          "</style>\n</head>\n<body>\n")
                          .arg(title.toHtmlEscaped())
                          .toUtf8();
    const int count = static_cast<int>(pages.size());
    TPicturePngs pngs(locale);
    // The page blocks are made on the workers and joined in page order.
    if (!JoinInPageOrder(count, [&](int i) { return PageBlock(*pages[i], i + 1, pngs); }, html, progress, cancelled))
        return std::nullopt;
    html += "</body>\n</html>\n";
    return html;
}
