// The economics pages of the energy report (see EconomicsReport.h).
#include "EconomicsReport.h"

#include "WexShared.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Left = 10 * ReportUnitsPerMm;
constexpr double Right = 205.9 * ReportUnitsPerMm;
// The height of one line of text, in report units; the vertical steps below build on it.
constexpr double Row = 14;
// The ranking's columns: left edges and widths, the system's name first;
// the header's texts wrap over up to three lines.
constexpr double ColumnX[] = {Left, 165, 245, 335, 430, 485, 580, 680};
// The last width is what remains up to the right margin, so the ranking ends where its rule does.
// Both arrays need an entry for each of the RankingColumnCount columns, since the rows index them
// by column.
constexpr double ColumnW[] = {125, 76, 86, 91, 51, 91, 96, Right - 680};
constexpr double HeaderLines = 3;
const QColor LowColour(0x1f, 0x77, 0xb4);
const QColor HighColour(0x6a, 0xb0, 0x2e);

class TPage {
public:
    explicit TPage(TReportPage& page) : m_page(page) {}
    TReportObject& Add(const QString& name, TReportObjectKind kind, QRectF rect)
    {
        // Finish with the returned reference before adding another object, as a growing list may
        // move those it holds.
        TReportObject& o = m_page.Objects.emplace_back();
        o.Name = name;
        o.Kind = kind;
        o.Rect = rect;
        return o;
    }
    TReportObject& Text(const QString& name, const QString& text, QRectF rect, double points = 8, bool bold = false,
                        TReportAlign align = TReportAlign::Left)
    {
        TReportObject& o = Add(name, TReportObjectKind::Text, rect);
        o.Text = text;
        o.Font.PointSize = points;
        o.Font.Bold = bold;
        o.Align = align;
        return o;
    }
    // A horizontal bar from x0 to x1 drawn as a line of its height; the
    // line's square ends add half its width, which the ends leave out.
    void Bar(const QString& name, double x0, double x1, double y, double height, const QColor& colour)
    {
        // Swings to the left arrive with x1 below x0, so the ends are sorted first. A bar from 100
        // to 160 of height 6 becomes a line from 103 to 157, and its square ends fill the rest.
        const double from = std::min(x0, x1) + height / 2, to = std::max(x0, x1) - height / 2;
        // A swing no longer than the bar is high leaves no line between the ends and is not drawn.
        if (to <= from)
            return;
        TReportObject& o = Add(name, TReportObjectKind::Line, QRectF(from, y, to - from, 0));
        o.LineWidth = height;
        o.Color = colour;
    }

private:
    // Refers to a page inside the report's vector, so this wrapper holds only until the next page
    // is added.
    TReportPage& m_page;
};

QString Money(double v, const QString& currency, const TWexNumberFormat& format)
{
    return currency + u' ' + QString::fromStdString(FloatToText(0, 0, false, v, format));
}

// The ranking's header and rows from y on; the y after them.
double RankingRows(TPage& page, const TTextTable& table, qsizetype first, qsizetype count, double y)
{
    // Draws one row at y and moves y on by its height. Cells beyond the known columns are dropped,
    // and only a row of several lines, the header, wraps its text.
    const auto row = [&](const QStringList& cells, const QString& name, bool bold, double lines) {
        for (int c = 0; c < cells.size() && c < RankingColumnCount; ++c)
            page.Text(QStringLiteral("%1_Col%2").arg(name).arg(c + 1), cells[c],
                      QRectF(ColumnX[c], y, ColumnW[c], Row * lines), 8, bold,
                      c == 0 ? TReportAlign::Left : TReportAlign::Right)
                .WordWrap = lines > 1;
        y += Row * lines;
    };
    // The header is drawn on each call, so continued pages carry it too.
    row(table.Header, QStringLiteral("Econ_Head"), true, HeaderLines);
    page.Add(QStringLiteral("Econ_HeadRule"), TReportObjectKind::Line, QRectF(Left, y, Right - Left, 0));
    y += 2;
    // Names count rows through the whole table, so the first row on the second page is Econ_Row31.
    // The bold row is the table's last, where the caller has put the project's line.
    for (qsizetype r = first; r < first + count && r < table.Rows.size(); ++r)
        row(table.Rows[r], QStringLiteral("Econ_Row%1").arg(r + 1), r == table.Rows.size() - 1, 1);
    return y;
}

} // namespace

std::vector<TReportPage> EconomicsReportPages(TProjectEconomicsModel& economics, const QString& projectName,
                                              const QString& currency, const TWexNumberFormat& format)
{
    // The refresh comes before the reads, so that the inputs, the ranking and the tornado rest on
    // the same calculation.
    economics.Refresh();
    const TWexProjectEconomics e = economics.Economics();
    const TWexProjectSensitivities s = economics.Sensitivities();
    // Every system, then the project's own line (its rates and payback are
    // the project's, not sums).
    std::vector<TRankingRow> rows = economics.Ranking();
    // The project is wrapped as the only system of an otherwise empty set, so its line comes from
    // the same function as the systems' lines. It is appended after the ranking and thus takes no
    // place among the ranked systems.
    TWexProjectEconomics projectOnly;
    projectOnly.Systems.push_back(e.Project);
    TRankingRow project = RankingRows(projectOnly).front();
    project.System = QStringLiteral("Project");
    rows.push_back(project);
    const TTextTable table = RankingTable(rows, currency, format, false, economics.Units());

    std::vector<TReportPage> pages;
    const auto newPage = [&] {
        TReportPage& p = pages.emplace_back();
        // The size already includes the page just added, so names start at EconomicsPage1.
        p.Name = QStringLiteral("EconomicsPage%1").arg(pages.size());
        TPage page(p);
        page.Text(QStringLiteral("Econ_Title"), QStringLiteral("Life-Cycle Economics"),
                  QRectF(Left, Left, Right - Left, 24), 14, true);
        page.Text(QStringLiteral("Econ_Project"), projectName, QRectF(Left, Left + 26, Right - Left, Row), 9);
        page.Text(QStringLiteral("Econ_PageNumber"), QStringLiteral("Page [Page#] of [TotalPages#]"),
                  QRectF(Left, 268 * ReportUnitsPerMm, Right - Left, Row), 8, false, TReportAlign::Right);
        return page;
    };

    TPage first = newPage();
    // Title and project name take 26 and one row, then comes a gap of 8. Continued pages start
    // their ranking at the same height.
    double y = Left + 26 + Row + 8;
    const TWexEconomicInputs& in = e.Inputs;
    // Rates are held as fractions: 0.05 is shown as 5.
    const auto percent = [&](double v) { return QString::fromStdString(FloatToText(0, 2, false, v * 100, format)); };
    first.Text(QStringLiteral("Econ_Inputs"),
               QStringLiteral("Lifetime %1 years, discount rate %2 %, energy price escalation %3 % a year, yearly "
                              "maintenance difference %4.")
                   .arg(in.LifetimeYears)
                   .arg(percent(in.DiscountRate), percent(in.EnergyEscalation),
                        Money(in.MaintenanceDifference, currency, format)),
               QRectF(Left, y, Right - Left, Row * 2), 8);
    first.Text(QStringLiteral("Econ_Note"),
               QStringLiteral("Cash flows from the first year's savings, costs and rebates; savings rise with the "
                              "energy prices. Payback discounted."),
               QRectF(Left, y + Row, Right - Left, Row), 8);
    y += Row * 2 + 10;

    // The tornado of the project: the widest swing on top.
    first.Text(QStringLiteral("Econ_TornadoTitle"),
               QStringLiteral("Sensitivity of the project's NPV (%1)").arg(Money(s.Project.Base.NetPresentValue,
                                                                                  currency, format)),
               QRectF(Left, y, Right - Left, Row), 9, true);
    y += Row + 4;
    const std::vector<TTornadoBar> bars = TornadoBars(s.Project);
    double extent = 0;
    // The largest move in either direction sets the scale for both sides, which keeps zero in the
    // middle. With moves of -20000 and 15000 the first fills its half and the second three
    // quarters of the other.
    for (const TTornadoBar& b : bars)
        extent = std::max({extent, std::abs(b.Low), std::abs(b.High)});
    // The chart spans from the second column to the right margin, which leaves the first column to
    // the captions.
    const double centre = (ColumnX[1] + Right) / 2, half = (Right - ColumnX[1]) / 2;
    // Without bars, or with moves that are all zero, the scale is 0 instead of a division by zero,
    // and no bar is drawn.
    const double scale = extent > 0 ? half / extent : 0;
    // Kept so that the axis can be drawn once the loop has found where the bars end.
    const double top = y;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const TTornadoBar& b = bars[i];
        const QString name = QStringLiteral("Econ_Bar%1").arg(i + 1);
        first.Text(name + QStringLiteral("_Caption"), b.Caption, QRectF(Left, y, ColumnW[0], Row * 1.5), 8);
        // Low and High are distances from the base NPV, and either may fall on either side of the
        // centre. Lines are centred on their y, so the two cover y + 1 to y + 7 and y + 9 to y +
        // 15 within a step of 25 and do not overlap.
        first.Bar(name + QStringLiteral("_Low"), centre, centre + b.Low * scale, y + 4, 6, LowColour);
        first.Bar(name + QStringLiteral("_High"), centre, centre + b.High * scale, y + 12, 6, HighColour);
        y += Row * 1.5 + 4;
    }
    first.Add(QStringLiteral("Econ_Axis"), TReportObjectKind::Line, QRectF(centre, top, 0, y - top));
    first.Text(QStringLiteral("Econ_AxisLow"), Money(-extent, currency, format),
               QRectF(centre - half, y, 120, Row), 7);
    first.Text(QStringLiteral("Econ_AxisZero"), QStringLiteral("0"), QRectF(centre - 30, y, 60, Row), 7, false,
               TReportAlign::Center);
    // The box ends at the right margin, where the scale reaches the extent, and its text is
    // aligned to that end.
    first.Text(QStringLiteral("Econ_AxisHigh"), Money(extent, currency, format),
               QRectF(centre + half - 120, y, 120, Row), 7, false, TReportAlign::Right);
    y += Row;
    TReportObject& legendLow = first.Text(QStringLiteral("Econ_LegendLow"),
                                          QStringLiteral("20 % lower / toward low flow"),
                                          QRectF(ColumnX[1], y, half, Row), 7);
    // Coloured before the second legend is added, since adding may move this object and leave the
    // reference stale.
    legendLow.Color = LowColour;
    TReportObject& legendHigh = first.Text(QStringLiteral("Econ_LegendHigh"),
                                           QStringLiteral("20 % higher / toward full flow"),
                                           QRectF(centre, y, half, Row), 7);
    legendHigh.Color = HighColour;
    y += Row + 12;

    // The ranking, continued on pages of its own.
    y = RankingRows(first, table, 0, EconomicsFirstPageRows, y);
    // A table of 100 rows puts 30 on the first page, then 60 and 10 on two more; up to 30 rows add
    // no page. The first page's wrapper must not be used from here on, because adding pages may
    // move them.
    for (qsizetype next = EconomicsFirstPageRows; next < table.Rows.size(); next += EconomicsNextPageRows) {
        TPage more = newPage();
        // Without inputs and tornado the ranking starts right under the heading, which is what
        // makes room for the larger row count.
        RankingRows(more, table, next, EconomicsNextPageRows, Left + 26 + Row + 8);
    }
    return pages;
}
