// The report as an RTF document (see ReportFormats.h).
#include "ReportFormats.h"

#include "ReportRendering.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds a whole RTF document in memory from the pages it is given. RtfBytes first collects the
// fonts and colours of these pages into one TTables and writes them as the header, then opens a
// section for each page and turns its visible objects into paragraphs placed from the paper's
// corner. Those paragraphs name fonts and colours by their index in the tables, so the tables must
// come from the same pages and stay unchanged while the body is written. Text is sized and boxed
// by FitText and TextExtent, as the writers share them.
constexpr double TwipsPerUnit = 1440.0 / ReportUnitsPerInch;

// RTF measures in whole twips, 1440 to the inch, so a size is rounded to the nearest one.
int Twips(double units)
{
    return static_cast<int>(std::lround(units * TwipsPerUnit));
}

// RTF text: the control characters escaped, line breaks as \line and every
// character past ASCII as its UTF-16 code with "?" for readers without
// Unicode.
QByteArray RtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// The font and colour tables: every family and colour the pages use.
struct TTables {
    QStringList Fonts;
    QList<QRgb> Colours;

    int Font(const QString& family) const { return static_cast<int>(Fonts.indexOf(family)); }
    // Counts from 1, because the lone semicolon that opens the colour table makes entry 0 the
    // automatic colour.
    int Colour(const QColor& colour) const { return static_cast<int>(Colours.indexOf(colour.rgb())) + 1; }

    explicit TTables(const std::vector<const TReportPage*>& pages)
    {
        for (const TReportPage* page : pages)
            for (const TReportObject& o : page->Objects) {
                if (o.Kind == TReportObjectKind::Text && !Fonts.contains(o.Font.Family))
                    Fonts << o.Font.Family;
                if (!Colours.contains(o.Color.rgb()))
                    Colours << o.Color.rgb();
            }
        // The header's \deff0 names font 0, so the table needs an entry even when no page has
        // text.
        if (Fonts.isEmpty())
            Fonts << QStringLiteral("Arial");
    }

    QByteArray Rtf() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < Fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fswiss " + RtfText(Fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QRgb c : Colours)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n";
        return out;
    }
};

// A paragraph placed on the page at the rectangle: its box fixed in size
// (a negative height is an exact one).
QByteArray Placed(const QRectF& r)
{
    // Width and height are kept at 1 twip or more, since 0 would let the reader choose the size
    // itself.
    return "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(Twips(r.left())) + "\\posy" +
           QByteArray::number(Twips(r.top())) + "\\absw" + QByteArray::number(std::max(Twips(r.width()), 1)) +
           "\\absh-" + QByteArray::number(std::max(Twips(r.height()), 1)) + "\\nowrap";
}

QByteArray BorderWords(const char* side, const TReportObject& o, const TTables& tables)
{
    // The border width stays within RTF's limit of 75 twips: a wider line is drawn at 75, and a
    // hairline still gets 1.
    return QByteArray("\\brdr") + side + "\\brdrs\\brdrw" + QByteArray::number(std::clamp(Twips(o.LineWidth), 1, 75)) +
           "\\brdrcf" + QByteArray::number(tables.Colour(o.Color));
}

QByteArray BoxBorder(const TReportObject& o, const TTables& tables)
{
    return BorderWords("t", o, tables) + BorderWords("l", o, tables) + BorderWords("b", o, tables) +
           BorderWords("r", o, tables);
}

QByteArray TextParagraph(const TReportObject& o, const TReportPage& page, const TTables& tables)
{
    // The box is measured with the same fit the text is set with, so a figure split onto two lines
    // gets a box that holds both.
    const TTextFit fit = FitText(o);
    QByteArray out = Placed(TextExtent(o, page, fit));
    if (o.Border)
        out += BoxBorder(o, tables);
    out += o.Align == TReportAlign::Center ? "\\qc" : o.Align == TReportAlign::Right ? "\\qr" : "\\ql";
    // Half points, rounded down where the text was fitted to its box.
    const double halfPoints = o.Font.PointSize * fit.Scale * 2;
    // An 11 point text fitted at 0.8 comes to 17.6 half points and is written as 17; 18 could make
    // it wider than its box again.
    out += "\\f" + QByteArray::number(tables.Font(o.Font.Family)) + "\\fs" +
           QByteArray::number(static_cast<int>(fit.Scale < 1 ? std::floor(halfPoints) : std::lround(halfPoints))) +
           "\\cf" +
           QByteArray::number(tables.Colour(o.Color));
    if (o.Font.Bold)
        out += "\\b";
    if (o.Font.Underline)
        out += "\\ul";
    // The blank ends the last control word, so that a text starting with a letter or digit is not
    // read as part of it.
    out += ' ' + RtfText(fit.Text) + "\\par\n";
    return out;
}

QByteArray PictureParagraph(const TReportObject& o, TPicturePngs& pngs)
{
    QSize pixels;
    const QByteArray png = pngs.Png(o, pixels);
    if (png.isEmpty())
        return {};
    QByteArray out = Placed(o.Rect) + "\\qc{\\pict\\pngblip\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
                     QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(Twips(o.Rect.width())) +
                     "\\pichgoal" + QByteArray::number(Twips(o.Rect.height())) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128)
        out += hex.mid(at, 128) + '\n';
    out += "}\\par\n";
    return out;
}

// Frames as a bordered empty box; straight lines as one border of a box as
// thin as the line. RTF places no slanted lines, so those are left out.
QByteArray ShapeParagraph(const TReportObject& o, const TTables& tables)
{
    // A line may run leftwards or upwards. Without this its negative height would pass the test
    // for a horizontal line below.
    const QRectF r = o.Rect.normalized();
    QByteArray borders;
    QRectF box = r;
    if (o.Kind == TReportObjectKind::Frame)
        borders = BoxBorder(o, tables);
    else if (r.height() < 0.5) {
        borders = BorderWords("t", o, tables);
        box.setHeight(o.LineWidth);
    } else if (r.width() < 0.5) {
        borders = BorderWords("l", o, tables);
        box.setWidth(o.LineWidth);
    } else
        return {};
    // The 1 point font keeps the empty paragraph's own line from needing more height than a thin
    // box has.
    return Placed(box) + borders + "\\fs2 \\par\n";
}

// One page's section: its paper, then its objects in reading order.
QByteArray PageSection(const TReportPage& page, bool first, const TTables& tables, TPicturePngs& pngs)
{
    QByteArray rtf = first ? "" : "\\sect";
    rtf += "\\sectd\\pgwsxn" + QByteArray::number(Twips(page.PaperSize.width())) + "\\pghsxn" +
           QByteArray::number(Twips(page.PaperSize.height())) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    // Texts in reading order: by their top, then left to right.
    std::vector<const TReportObject*> objects;
    for (const TReportObject& o : page.Objects)
        if (o.Visible)
            objects.push_back(&o);
    std::stable_sort(objects.begin(), objects.end(), [](const TReportObject* a, const TReportObject* b) {
        return a->Rect.top() != b->Rect.top() ? a->Rect.top() < b->Rect.top() : a->Rect.left() < b->Rect.left();
    });
    for (const TReportObject* o : objects) {
        switch (o->Kind) {
        case TReportObjectKind::Text: rtf += TextParagraph(*o, page, tables); break;
        case TReportObjectKind::Picture: rtf += PictureParagraph(*o, pngs); break;
        case TReportObjectKind::Frame:
        case TReportObjectKind::Line: rtf += ShapeParagraph(*o, tables); break;
        }
    }
    // The flow of the section that the placed paragraphs hang from.
    return rtf + "\\pard\\plain\\par\n";
}

} // namespace

std::optional<QByteArray> RtfBytes(const std::vector<const TReportPage*>& pages, const QLocale& locale,
                                   const TReportPageProgress& progress, bool& cancelled)
{
    cancelled = false;
    const TTables tables(pages);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + tables.Rtf();
    const int count = static_cast<int>(pages.size());
    TPicturePngs pngs(locale);
    // The sections are made on the workers and joined in page order.
    if (!JoinInPageOrder(count, [&](int i) { return PageSection(*pages[i], i == 0, tables, pngs); }, rtf, progress,
                         cancelled))
        return std::nullopt;
    rtf += "}\n";
    return rtf;
}
