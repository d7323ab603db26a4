// The product literature (see ProductLiterature.h).
#include "ProductLiterature.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Reads the bytes as UTF-8 and escapes them for HTML, so a catalog text such as "A<B" becomes
// "A&lt;B" and cannot open a tag. Apply it once only: a second pass would print the entities
// themselves.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// Whole numbers without decimals, others with the one the catalog gives.
QString Number(double value, int decimals = 0)
{
    // Fixed notation without a thousands separator, so 4160 gives "4160" for the voltage headings;
    // amounts that need commas go through Grouped.
    return QString::number(value, 'f', decimals);
}

// Rounds to a whole number and puts in commas from the right: 1234567 becomes "1234,567" at i = 4,
// then "1,234,567" at i = 1.
QString Grouped(double value)
{
    QString digits = QString::number(std::llround(value));
    // Going right to left keeps the remaining positions valid after each insertion. Stopping at i
    // > 0 keeps a comma from leading the number: "100" starts at i = 0 and is left alone.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

// Returns ready HTML with entities, so the result must not go through Escaped.
QString Dimensions(float h, float w, float d)
{
    // The dash appears only when all three sizes are absent. With just one of them zero the cell
    // still shows the triple, for example 100 × 0 × 40.
    if (h <= 0 && w <= 0 && d <= 0)
        return QStringLiteral("&ndash;");
    return Number(h) + QStringLiteral(" &times; ") + Number(w) + QStringLiteral(" &times; ") + Number(d);
}

// Bit n stands for note n, the number CatalogHtml prints beside the note, so bit 0 is skipped.
// Bits 2 and 5 give "2, 5"; no bits give an empty cell.
QString NoteList(const TWexByteSet& notes)
{
    QStringList numbers;
    for (std::size_t n = 1; n < notes.size(); ++n)
        if (notes.test(n))
            numbers << QString::number(n);
    return numbers.join(QStringLiteral(", "));
}

// Only the catalog's own unit is escaped. The fallback goes into the page as it is, so it has to
// be valid HTML already.
QString Unit(const std::string& unit, const char* fallback)
{
    return unit.empty() ? QLatin1String(fallback) : QString::fromStdString(unit).toHtmlEscaped();
}

} // namespace

// Builds the page by appending pieces. Each arg() works on its own literal before the piece is
// appended, so a percent sign in catalog text already in the page is never taken for a place
// marker.
QString CatalogHtml(const Inv_Array& catalog)
{
    const QString dim = Unit(catalog.Units_Dimensions, "in");
    const QString wgt = Unit(catalog.Units_Weight, "lb");
    const QString pwr = Unit(catalog.Units_Power, "hp");
    const QString cur = Unit(catalog.Units_Currency, "$");

    // Drives by voltage class, each class in catalog order.
    std::map<float, std::vector<const Inverter_Rec*>> classes;
    // The map sorts the classes by ascending voltage and compares the keys exactly, so two
    // slightly different values make two tables. The pointers refer into catalog.Drives, which
    // stays unchanged while they are used.
    for (const Inverter_Rec& drive : catalog.Drives)
        classes[drive.Motor_Voltage].push_back(&drive);

    QString html;
    html += QStringLiteral("<h1>TQ5000 Medium-Voltage Drives</h1>"
                           "<p class=\"lead\">Product catalog: variable-frequency drives for 2400 V and 4160 V "
                           "induction motors driving fans, pumps and cooling towers.</p>"
                           "<p>The TQ5000 is an air- or liquid-cooled multi-level drive with an integral "
                           "phase-shifting input transformer. Each line below is one catalog rating. Motor power "
                           "and full-load current (FLA) are the largest motor the drive serves in variable-torque "
                           "duty; efficiency is the drive's own at rated load. Dimensions (H &times; W &times; D) "
                           "are those of the whole lineup in %1; the section columns give its largest shipping "
                           "section. Weights are in %2, prices are list prices in %3. Numbers in the last column "
                           "refer to the notes at the end of the catalog.</p>")
                .arg(dim, wgt, cur);
    html += QStringLiteral("<p>%1 drives in this catalog.</p>").arg(catalog.Drives.size());

    for (const auto& [voltage, drives] : classes) {
        html += QStringLiteral("<h2>%1 V drives</h2>").arg(Number(voltage));
        // The thead marks the header row that is repeated when a table runs over a page. The
        // percent signs in the width and under Efficiency have no digit after them, so arg()
        // leaves them alone.
        html += QStringLiteral("<table class=\"drives\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                               "border=\"1\"><thead><tr>"
                               "<th>Catalog number</th><th>Motor<br>%1</th><th>FLA<br>A</th>"
                               "<th>Efficiency<br>%</th><th>List price<br>%2</th>"
                               "<th>Lineup H &times; W &times; D<br>%3</th>"
                               "<th>Section H1 &times; W1 &times; D1<br>%3</th><th>Weight<br>%4</th>"
                               "<th>NEMA<br>frame</th><th>Notes</th></tr></thead>")
                    .arg(pwr, cur, dim, wgt);
        // Starts again for each voltage class, so the first row of every table is plain and the
        // second shaded.
        bool shaded = false;
        for (const Inverter_Rec* d : drives) {
            html += shaded ? QStringLiteral("<tr bgcolor=\"#eef3f8\">") : QStringLiteral("<tr>");
            shaded = !shaded;
            html += QStringLiteral("<td>%1</td>").arg(Escaped(d->CatalogNumber));
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Grouped(d->Motor_Power));
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Grouped(d->Motor_Fla));
            // Printed unscaled under a percent heading, so the catalog value has to be a
            // percentage: 96.5 shows as "96.5", while 0.965 would show as "1.0".
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Number(d->Drive_MotorEfficiency, 1));
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Grouped(d->Drive_Price));
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(Dimensions(d->Height1, d->Width1, d->Depth1));
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(Dimensions(d->Height2, d->Width2, d->Depth2));
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(Grouped(d->Weight));
            html += QStringLiteral("<td align=\"center\">%1</td>")
                        .arg(d->NemaFrame.empty() ? QStringLiteral("&ndash;") : Escaped(d->NemaFrame));
            html += QStringLiteral("<td>%1</td></tr>").arg(NoteList(d->SelectedNotes));
        }
        html += QStringLiteral("</table>");
    }

    if (!catalog.Notes.empty()) {
        html += QStringLiteral("<h2>Notes</h2><table cellspacing=\"0\" cellpadding=\"2\">");
        // The index is shifted by one to match the numbers from NoteList. The note text is filled
        // in last, so a "%1" inside a note stays as written.
        for (std::size_t n = 0; n < catalog.Notes.size(); ++n)
            html += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td>%2</td></tr>")
                        .arg(n + 1)
                        .arg(Escaped(catalog.Notes[n]));
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<p class=\"small\">Torveld reserves the right to change ratings, dimensions and prices "
                           "without notice. Drawings of each frame are shown in the program's drive information "
                           "window.</p>");
    return html;
}

// Returns nothing on success and otherwise the reason as text. page.Markdown decides whether the
// text is read as Markdown or as HTML.
std::optional<QString> WriteLiteraturePdf(const QString& text, const TLiteraturePage& page, const QString& pdfPath)
{
    QPdfWriter writer(pdfPath);
    writer.setTitle(page.Title);
    writer.setCreator(QStringLiteral("Torveld Enervisor - Medium Voltage"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                     page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(page.Landscape ? 8 : 9.5);
    document.setDefaultFont(font);
    // Has to be set before setHtml, which applies the style sheet while it parses. It has no
    // effect on Markdown, so that branch formats its headings and tables itself.
    document.setDefaultStyleSheet(QStringLiteral(
        "h1 { color: #1f4e79; font-size: 20pt; }"
        "h2 { color: #1f4e79; font-size: 13pt; margin-top: 14px; }"
        "h3 { color: #1f3b5c; font-size: 11pt; }"
        "th { background-color: #1f4e79; color: #ffffff; font-weight: bold; }"
        "p.lead { font-size: 11pt; color: #3d4f66; }"
        "p.small { font-size: 7pt; color: #5a6878; }"));
    if (page.Markdown) {
        document.setMarkdown(text);
        // Markdown carries no colours: headings get the house blue here.
        QTextCharFormat heading;
        heading.setForeground(QColor(0x1f, 0x4e, 0x79));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) {
                QTextCursor cursor(block);
                cursor.select(QTextCursor::BlockUnderCursor);
                // Merging changes the colour alone; the size and weight the Markdown reader gave
                // the heading stay.
                cursor.mergeCharFormat(heading);
            }
        }
        // Tables get room in their cells and a shaded header row.
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            // Child frames need not be tables, and the cast gives null for those that are not.
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                continue;
            // This is a copy, so the changes count only once setFormat hands it back.
            QTextTableFormat format = table->format();
            format.setCellPadding(4);
            format.setCellSpacing(0);
            format.setBorderCollapse(true);
            format.setBorderBrush(QColor(0x9a, 0xa7, 0xb4));
            // Makes the first row a header, which printing repeats on each page the table reaches.
            format.setHeaderRowCount(1);
            table->setFormat(format);
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                // Starts from the cell's present format so that only the background changes.
                QTextCharFormat header = cell.format();
                header.setBackground(QColor(0xdc, 0xe6, 0xf2));
                cell.setFormat(header);
            }
        }
    } else {
        document.setHtml(text);
    }
    // Checked before printing, so empty input ends here with nothing painted.
    if (document.isEmpty())
        return QStringLiteral("nothing to write");
    // QTextDocument::print paginates (repeating table headers) and numbers
    // the pages; its margins are the document's own.
    document.print(&writer);
    if (!QFile::exists(pdfPath))
        return QStringLiteral("the PDF file could not be written");
    return std::nullopt;
}
