// The energy report's five template pages, the layout script on them, the page
// selection and the chart slots (see EnergyReportTemplate.h). Positions are
// given in millimetres from the paper's top-left corner: a US Letter page
// with 10 mm margins spans 10..205.9 across and 10..269.4 down.
#include "EnergyReportTemplate.h"

#include "Pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Builds the report as pages of named objects, then adjusts and selects them. The page functions
// add objects through TPageBuilder in millimetres, which are turned into report units as each
// object is stored. A text holds fixed words, nothing, or a variable name in brackets that
// FillReportVariables replaces through a callback. ApplyLayoutScript finds objects by name and
// acts on their Visible flags, so the names must match those used by the page functions and
// visibility must be settled before it runs. SelectReportPages works from the options alone and
// touches no page.
constexpr double Mm(double mm) { return mm * ReportUnitsPerMm; }

constexpr double Left = 10, Right = 205.9, Width = Right - Left;
constexpr double RowHeight = 3.8; // one line of 8 pt text
constexpr double PrintDpi = 300;

TReportFont BaseFont() { return {}; }
TReportFont BoldFont() { return {QStringLiteral("Arial"), 8, true, false}; }
TReportFont SectionFont() { return {QStringLiteral("Arial"), 10, true, true}; }
TReportFont HeaderFont() { return {QStringLiteral("Arial"), 12, true, false}; }
TReportFont TitleFont() { return {QStringLiteral("Arial"), 16, true, false}; }

// A picture of data/pictures drawn at print resolution for a place of w × h mm,
// keeping its shape.
QImage DrawnPicture(const QString& name, double wMm, double hMm)
{
    QSvgRenderer renderer(PicturePath(name));
    // A picture that cannot be loaded gives a null image, and the page is still built with it.
    if (!renderer.isValid())
        return {};
    // Millimetres become inches, then pixels: a place of 60 × 18 mm gives a box of 709 × 213
    // pixels.
    const QSize box(qRound(wMm / 25.4 * PrintDpi), qRound(hMm / 25.4 * PrintDpi));
    // The picture is fitted inside the box, so one side may come out shorter: a square drawing in
    // the 709 × 213 box becomes 213 × 213.
    const QSize size = renderer.defaultSize().scaled(box, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before the drawing is laid over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Adds objects to one page; each call's object is changed through the
// reference it returns before the next one is added.
class TPageBuilder {
public:
    // The builder keeps a reference, so the page must outlive it. Objects go straight into that
    // page, which is why the page functions can also reach them through page.Objects or page.Find
    // between two builder calls.
    explicit TPageBuilder(TReportPage& page) : m_page(page) {}

    TReportObject& Text(const QString& name, const QString& text, double x, double y, double w,
                        double h = RowHeight, const TReportFont& font = BaseFont(),
                        TReportAlign align = TReportAlign::Left)
    {
        TReportObject& o = Add(name, TReportObjectKind::Text, x, y, w, h);
        o.Text = text;
        o.Font = font;
        o.Align = align;
        return o;
    }
    TReportObject& Frame(const QString& name, double x, double y, double w, double h)
    {
        TReportObject& o = Add(name, TReportObjectKind::Frame, x, y, w, h);
        o.Border = true;
        return o;
    }
    TReportObject& Rule(const QString& name, double x, double y, double w)
    {
        // A rule is an object of zero height; its rectangle gives only the start and the length.
        return Add(name, TReportObjectKind::Line, x, y, w, 0);
    }
    TReportObject& Picture(const QString& name, double x, double y, double w, double h)
    {
        return Add(name, TReportObjectKind::Picture, x, y, w, h);
    }
    // A caption and its value on one line, the value right-aligned.
    void Pair(const QString& caption, const QString& value, double x, double y, double captionWidth,
              double valueWidth, bool visible = true, const TReportFont& font = BaseFont())
    {
        // One string serves as both object name and variable name: the caption "Label_MotrPowr" is
        // stored under that name with the text "[Label_MotrPowr]". Renaming it here would
        // therefore change the lookup by the layout script and the variable asked for when the
        // text is filled.
        Text(caption, QLatin1Char('[') + caption + QLatin1Char(']'), x, y, captionWidth, RowHeight, font).Visible =
            visible;
        // The value starts where the caption's width ends, so a pair at 12 with a 26 mm caption
        // has its value at 38. Both get the same visibility, because the layout script looks only
        // at the caption to decide whether a pair is hidden.
        Text(value, QLatin1Char('[') + value + QLatin1Char(']'), x + captionWidth, y, valueWidth, RowHeight, font,
             TReportAlign::Right)
            .Visible = visible;
    }
    // The disclaimer and the footer every page ends with.
    void Footer()
    {
        Text(QStringLiteral("Memo_Disclaimer"), ReportDisclaimerText, Left, 257.5, Width);
        // The footer and the page number share one row, split in the middle: the first covers 10
        // to 107.95 and the second the rest up to 205.9.
        Text(QStringLiteral("Memo_Footer"), ReportFooterText, Left, 262.5, Width / 2, 4.5, BoldFont());
        Text(QStringLiteral("Memo_PageNumber"), ReportPageNumberText, Left + Width / 2, 262.5, Width / 2, 4.5,
             BoldFont(), TReportAlign::Right);
    }

private:
    TReportObject& Add(const QString& name, TReportObjectKind kind, double x, double y, double w, double h)
    {
        TReportObject o;
        o.Name = name;
        o.Kind = kind;
        // This is the one place where a new object's millimetres become report units. Callers pass
        // plain millimetres; a value already passed through Mm would be scaled twice.
        o.Rect = QRectF(Mm(x), Mm(y), Mm(w), Mm(h));
        // Objects stay in the order in which they were added, and SystemDataPage relies on that
        // when it renames the last two. The returned reference is to the stored object, not to the
        // local one that was moved from.
        m_page.Objects.push_back(std::move(o));
        return m_page.Objects.back();
    }
    TReportPage& m_page;
};

// Puts a name into the bracket form that FillReportVariables looks for; tableRow also strips these
// brackets again to name its cells.
QString Var(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// Builds the first page. Many value cells are added with an empty text: they hold no bracketed
// variable, so FillReportVariables finds nothing to replace in them and their content has to be
// set through the object's name.
TReportPage SummaryPage(const QImage& makerLogo, const QImage& emblem)
{
    TReportPage page;
    page.Name = QStringLiteral("Page1");
    TPageBuilder b(page);

    // Hidden at first, the logo takes 10 to 28 mm down, the same corner where the company
    // information starts. Once it is made visible, the layout script moves that information below
    // it.
    b.Picture(QStringLiteral("Company_Logo_Field"), Left, 10, 60, 18).Visible = false;
    b.Picture(QStringLiteral("Maker_Logo"), Right - 60, 10, 60, 18).Image = makerLogo;
    // Without a logo the company information starts at the top.
    b.Text(QStringLiteral("Company_Info_Field"), {}, Left, 10, 95, 39).WordWrap = true;
    b.Text(QStringLiteral("Report_Title"), QStringLiteral("Enervisor Report"), 110, 29, Right - 110, 7, TitleFont(),
           TReportAlign::Right);
    b.Text(QStringLiteral("Report_Subtitle"), QStringLiteral("MV Edition"), 110, 36, Right - 110, 7, TitleFont(),
           TReportAlign::Right);

    b.Text(QStringLiteral("Date_Caption"), QStringLiteral("Date:"), 110, 44, 21, RowHeight, BoldFont());
    b.Text(QStringLiteral("Report_Date_Field"), {}, 131, 44, Right - 131);
    b.Text(QStringLiteral("TO_Field"), QStringLiteral("To:"), Left, 50, 12, RowHeight, BoldFont());
    // The top of this block limits the company information. As built, that text ends at 10 + 39 =
    // 49 mm, 1 mm above this one; with a logo, the layout script sets its bottom from this top
    // again.
    b.Text(QStringLiteral("Customer_Info_Field"), {}, 22, 50, 85, 20).WordWrap = true;
    b.Text(QStringLiteral("PrepBy_Caption"), QStringLiteral("Prepared by:"), 110, 50, 21, RowHeight, BoldFont());
    b.Text(QStringLiteral("PrepBy_Info_Field"), {}, 131, 50, Right - 131, 20).WordWrap = true;

    b.Text(QStringLiteral("Project_Caption"), QStringLiteral("Project:"), Left, 72, 14, RowHeight, BoldFont());
    b.Text(QStringLiteral("Project_Name_Field"), {}, 24, 72, Right - 24);

    // Utility box: the rate and demand charge on the first row, the incentive
    // and the alternate rate below them.
    b.Frame(QStringLiteral("Utility_Box"), Left, 78, Width, 19);
    b.Text(QStringLiteral("Utility_Caption"), QStringLiteral("Utility:"), 12, 80, 14, RowHeight, BoldFont());
    b.Text(QStringLiteral("Summary_Page_Utility_Label"), {}, 26, 80, 150);
    // The caption carries a variable but the value starts empty. With 38 mm for the caption and 50
    // mm for the value, a pair at 12 ends at 100 and one at 110 ends at 198, so two fit side by
    // side.
    const auto utilityPair = [&](const QString& caption, const QString& value, double x, double y, bool visible) {
        b.Text(caption, Var(caption), x, y, 38).Visible = visible;
        b.Text(value, {}, x + 38, y, 50, RowHeight, BaseFont(), TReportAlign::Right).Visible = visible;
    };
    utilityPair(QStringLiteral("Label_UtilRate"), QStringLiteral("fmvPge1_UtilRate_Valu"), 12, 86, true);
    utilityPair(QStringLiteral("Label_UtilDmndChrg"), QStringLiteral("fmvPge1_UtilDmndChrg_Valu"), 110, 86, true);
    // The incentive starts hidden. Unless it is shown, the layout script gives its place, at the
    // left of the second row, to the alternate rate.
    utilityPair(QStringLiteral("Label_UtilInctRebt"), QStringLiteral("fmvPge1_UtilInctRebt_Value"), 12, 91, false);
    utilityPair(QStringLiteral("Label_UtilAltrRate"), QStringLiteral("fmvPge1_UtilAltrRate_Valu"), 110, 91, true);
    // The incentive's figure has no result cell of its own on this page.
    page.Find(QStringLiteral("fmvPge1_UtilInctRebt_Value"))->Text = Var(QStringLiteral("Field_UtilInctRebt"));

    // Results box, left half: energy.
    b.Frame(QStringLiteral("Results_Box"), Left, 100, Width, 58);
    b.Text(QStringLiteral("Energy_Title"), QStringLiteral("Estimated Energy Savings"), 12, 102, 90, 5.5,
           SectionFont());
    // The plain name belongs to the value cell and the caption gets the suffix "_Caption". So
    // "Summary_Page_Yearly_Savings_Label" is the figure, despite its ending, and
    // "Summary_Page_Yearly_Savings_Label_Caption" is the words beside it.
    const auto row = [&](const QString& name, const QString& caption, const QString& value, double x, double y,
                         double captionWidth, double valueWidth, const TReportFont& font) {
        b.Text(name + QStringLiteral("_Caption"), caption, x, y, captionWidth, RowHeight, font);
        b.Text(name, value, x + captionWidth, y, valueWidth, RowHeight, font, TReportAlign::Right);
    };
    row(QStringLiteral("Energy_Header"), QStringLiteral("System"), QStringLiteral("Energy Usage"), 12, 109, 50, 42,
        BoldFont());
    // Here the caption is itself a variable, while the value stays empty until it is set by name.
    row(QStringLiteral("Summary_Page_Present_System_Label"), Var(QStringLiteral("Label_PresentSystem")), {}, 12, 114,
        50, 42, BaseFont());
    row(QStringLiteral("Summary_Page_Drive_System_Label"), Var(QStringLiteral("Label_DriveSystem")), {}, 12, 119, 50,
        42, BaseFont());
    row(QStringLiteral("Summary_Page_Energy_Saved_Label"), QStringLiteral("Energy Saved:"), {}, 12, 124, 50, 42,
        BoldFont());
    row(QStringLiteral("Predicted_Header"), QStringLiteral("Predicted Savings:"), QStringLiteral("Total"), 12, 133,
        50, 42, BoldFont());
    row(QStringLiteral("Summary_Page_Energy_Saved_Per_Year_Label"), QStringLiteral("Energy Saved/Year:"), {}, 12, 138,
        50, 42, BaseFont());
    row(QStringLiteral("Summary_Page_Yearly_Savings_Label"), QStringLiteral("Yearly Savings:"), {}, 12, 143, 50, 42,
        BoldFont());

    // Results box, right half: carbon dioxide, the emblem and the project's cost.
    b.Text(QStringLiteral("Co2_Title"), QStringLiteral("Carbon Dioxide Emissions"), 110, 102, 75, 5.5,
           SectionFont());
    row(QStringLiteral("Co2_Header"), QStringLiteral("System"), QStringLiteral("Carbon Footprint"), 110, 109, 40, 36,
        BoldFont());
    row(QStringLiteral("Summary_Page_Present_System_Co2_Label"), Var(QStringLiteral("Label_PresentSystem")), {}, 110,
        114, 40, 36, BaseFont());
    row(QStringLiteral("Summary_Page_Drive_System_Co2_Label"), Var(QStringLiteral("Label_DriveSystem")), {}, 110, 119,
        40, 36, BaseFont());
    row(QStringLiteral("Summary_Page_Energy_Saved_Co2_Label"), QStringLiteral("Carbon Dioxide Savings:"), {}, 110,
        124, 40, 36, BoldFont());
    b.Picture(QStringLiteral("Co2_Emblem"), 189, 109, 15, 15).Image = emblem;
    // The box spans 109 to 204 mm. Its rows start at 111 with 45 mm for the caption, so the values
    // run from 156 to 202 and end 2 mm inside the border.
    b.Frame(QStringLiteral("Cost_Box"), 109, 131, 95, 24);
    row(QStringLiteral("Summary_Page_Total_Project_Cost_Label"), QStringLiteral("Total Project Cost:"), {}, 111, 134,
        45, 46, BoldFont());
    row(QStringLiteral("fmvSummary_TotalProjectRebates"), QStringLiteral("Total Project Rebates:"), {}, 111, 141, 45,
        46, BoldFont());
    row(QStringLiteral("Summary_Page_Simple_Payback_Label"), QStringLiteral("Simple Project Payback/ROI:"), {}, 111,
        148, 45, 46, BoldFont());

    // This wide chart starts hidden but has its space reserved: it ends at 161 + 76 = 237 mm, 2 mm
    // above the CO2LABEL text, so showing it moves nothing else.
    b.Picture(QStringLiteral("fpvSummary_PaybackPerYear"), Left, 161, Width, 76).Visible = false;

    b.Text(QStringLiteral("CO2LABEL"), {}, Left, 239, Width, 8).WordWrap = true;
    b.Text(QStringLiteral("WEIGHTLABEL"), {}, Left, 248, Width);
    b.Footer();
    return page;
}

// Builds the second page, where most values are bracketed variables. The rows of the system-data
// box are placed as if each entry were shown; ApplyLayoutScript closes the gaps of hidden entries,
// so the vertical positions given there are only a starting point.
TReportPage SystemDataPage(const QImage& emblem)
{
    TReportPage page;
    page.Name = QStringLiteral("Page2");
    TPageBuilder b(page);

    b.Text(QStringLiteral("Application_Name_Header"), Var(QStringLiteral("Application_Name")), Left, 10, Width, 6,
           HeaderFont());
    b.Text(QStringLiteral("System_Data_Title"), QStringLiteral("System Data"), Left, 18, 60, 5.5, SectionFont());
    b.Text(QStringLiteral("Application_Field01"), Var(QStringLiteral("Application_Field01")), 105.9, 18, 100, 5.5,
           BaseFont(), TReportAlign::Right);
    // Object and variable share the name, as in Pair, but the value is left-aligned and the
    // caption has fixed words under the name with "_Caption".
    const auto idRow = [&](const QString& name, const QString& caption, double y) {
        b.Text(name + QStringLiteral("_Caption"), caption, Left, y, 35, RowHeight, BoldFont());
        b.Text(name, Var(name), 45, y, 75);
    };
    idRow(QStringLiteral("System_ID01"), QStringLiteral("System Identification:"), 25);
    idRow(QStringLiteral("System_ID02"), QStringLiteral("Type:"), 30);
    idRow(QStringLiteral("System_ID03"), QStringLiteral("Flow Control:"), 35);
    // Shares the line at 35 mm with the flow control entry, which ends at 120; this pair covers
    // the last 60 mm, from 145.9 to the right margin.
    b.Pair(QStringLiteral("Label_FlowMiniHead"), QStringLiteral("Field_FlowMiniHead"), Right - 60, 35, 30, 30);

    // The system-data box: motor data and hours of operation in the first
    // column, drive data, incentive and drive selection in the second. The
    // duty-cycle box beside it begins with the (hidden) flow-label column.
    constexpr double boxTop = 42, boxHeight = 62, dutyLeft = 125.9;
    // The width leaves 1 mm before the duty-cycle box: this one runs from 10 to 124.9 and the
    // other starts at 125.9. The layout script keeps that gap by moving both edges by the same
    // amount.
    b.Frame(QStringLiteral("SystemData_Box"), Left, boxTop, dutyLeft - 1 - Left, boxHeight);
    b.Text(QStringLiteral("Motor_Data_Title"), QStringLiteral("Motor Data"), 12, 44, 50, 5.5, SectionFont());
    const double c1 = 12, c1Caption = 26, c1Value = 24;
    double y = 51;
    // Hidden entries take a row too, so eight rows of 4.8 mm carry y from 51 to 89.4. The
    // total-hours row then starts at 110.3, below the box's bottom at 104, so this column depends
    // on the layout script to pull its rows together. The order here must match the chain in that
    // script.
    for (const auto& [name, visible] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("MotrEffc"), true}, {QStringLiteral("DrivMotrEffc"), false},
             {QStringLiteral("MotrPowr"), true}, {QStringLiteral("MotrVltg"), true},
             {QStringLiteral("MotrFla"), true}, {QStringLiteral("MotrRpm"), false},
             {QStringLiteral("MotrNumbOfTimeRwnd"), false}, {QStringLiteral("MotrEffcLostPerRwnd"), false}}) {
        b.Pair(QStringLiteral("Label_") + name, QStringLiteral("Field_") + name, c1, y, c1Caption, c1Value, visible);
        y += RowHeight + 1;
    }
    b.Text(QStringLiteral("Hours_Title"), QStringLiteral("Hours of Operation"), c1, y, 50, 5.5, SectionFont());
    y += 6.5;
    for (const auto& [caption, value] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("Field_Opr_Label1"), QStringLiteral("Field_Operation01")},
             {QStringLiteral("Field_Opr_Label2"), QStringLiteral("Field_Operation02")},
             {QStringLiteral("Field_Opr_Label3"), QStringLiteral("Field_Operation03")}}) {
        b.Pair(caption, value, c1, y, c1Caption, c1Value);
        y += RowHeight + 1;
    }
    b.Pair(QStringLiteral("Field_TotHours_Label"), QStringLiteral("Field_TotalHours"), c1, y, c1Caption, c1Value,
           true, BoldFont());

    // The rebate's figure carries its unit and interval ("$ 15,000 per
    // system; One-time"): the second column's values are the wider ones.
    const double c2 = 64, c2Caption = 22, c2Value = 38;
    b.Text(QStringLiteral("Label_DrivData"), Var(QStringLiteral("Label_DrivData")), c2, 45, 54, RowHeight,
           BoldFont());
    // The second column begins again level with the first.
    y = 51;
    // Five rows of 4.8 mm, the hidden one included, bring y to 75. It is not advanced after the
    // loop: the entries that follow are set at fixed distances from it, so the CataNumb pair lands
    // at 92.
    for (const auto& [name, visible] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("DrivPric"), true}, {QStringLiteral("DrivInstCost"), true},
             {QStringLiteral("UtilDmndChrgRebt"), true}, {QStringLiteral("NumbOfSyst"), true},
             {QStringLiteral("MotrPric"), false}}) {
        b.Pair(QStringLiteral("Label_") + name, QStringLiteral("Field_") + name, c2, y, c2Caption, c2Value, visible);
        y += RowHeight + 1;
    }
    b.Text(QStringLiteral("Incentive_Title"), QStringLiteral("Incentive"), c2, y, 50, 5.5, SectionFont());
    b.Pair(QStringLiteral("Label_UtilMotrPowrRebt"), QStringLiteral("Field_UtilMotrPowrRebt"), c2, y + 6.5,
           c2Caption, c2Value);
    b.Text(QStringLiteral("Label_DrivSele"), Var(QStringLiteral("Label_DrivSele")), c2, y + 12, 54, RowHeight,
           BoldFont());
    b.Pair(QStringLiteral("Label_CataNumb"), QStringLiteral("Field_CataNumb"), c2, y + 17, c2Caption, c2Value);

    // Duty cycle: flow label (hidden), rate, flow, time and hours columns.
    const double labelW = 24, rateW = 10, flowW = 14, timeW = 14, hoursW = Right - dutyLeft - 24 - 10 - 14 - 14;
    // Each column starts where the one before it ends: 125.9, 149.9, 159.9, 173.9 and 187.9. The
    // box can lose the first column, or the first two, by moving only its left edge, since the
    // columns to the right keep their places.
    const double xLabel = dutyLeft, xRate = xLabel + labelW, xFlow = xRate + rateW, xTime = xFlow + flowW,
                 xHours = xTime + timeW;
    b.Frame(QStringLiteral("DutyCycle_Box"), dutyLeft, boxTop, Right - dutyLeft, boxHeight);
    b.Text(QStringLiteral("DutyCycle_Title"), QStringLiteral("Duty Cycle"), dutyLeft + 2, 44, Right - dutyLeft - 4,
           5.5, SectionFont());
    constexpr double head1 = 50, head2 = head1 + RowHeight - 0.5;
    // The 23 mm width of this heading matters beyond its text: the layout script reads it as the
    // amount the box gives up when the column is hidden. Because it is 1 mm less than the column,
    // the box's new edge falls 1 mm before the rate column.
    b.Text(QStringLiteral("FlowPercentLabel"), Var(QStringLiteral("FlowPercentLabel")), xLabel + 1, head1, labelW - 1,
           RowHeight, BoldFont())
        .Visible = false;
    b.Text(QStringLiteral("Rate_Heading"), QStringLiteral("Rate"), xRate, head1, rateW, RowHeight, BoldFont(),
           TReportAlign::Center);
    // Makes a heading of two lines, the lower one named with the suffix "_Unit". Both are
    // right-aligned so that they stand over right-aligned figures.
    const auto heading = [&](const QString& name, const QString& top, const QString& bottom, double x, double w) {
        b.Text(name, top, x, head1, w, RowHeight, BoldFont(), TReportAlign::Right);
        b.Text(name + QStringLiteral("_Unit"), bottom, x, head2, w, RowHeight, BoldFont(), TReportAlign::Right);
    };
    heading(QStringLiteral("Flow_Heading"), QStringLiteral("Flow"), QStringLiteral("(%)"), xFlow, flowW);
    heading(QStringLiteral("Time_Heading"), QStringLiteral("Time"), QStringLiteral("(%)"), xTime, timeW);
    // Taking 2 mm off the width ends the figures at 203.9, clear of the box's border at 205.9. The
    // rows below use the same reduction, which keeps them under the heading.
    heading(QStringLiteral("Hours_Heading"), QStringLiteral("Time"), QStringLiteral("(Hours)"), xHours, hoursW - 2);
    for (int n = 1; n <= 10; ++n) {
        // Counts down as n goes up: n = 1 gives "100" and n = 10 gives "10". The first row
        // therefore holds Field_Rate100 and Field_Flow100, while its label is numbered by n, as
        // FlowPercentLabel1_Value.
        const QString k = QString::number(110 - 10 * n);
        // The first row is at 57.4 mm and the tenth at 91.6, so the table ends at 95.4 and leaves
        // room for the legend.
        const double rowY = head2 + RowHeight + 0.3 + (n - 1) * RowHeight;
        const QString label = QStringLiteral("FlowPercentLabel%1_Value").arg(n);
        b.Text(label, Var(label), xLabel + 1, rowY, labelW - 1).Visible = false;
        b.Text(QStringLiteral("Field_Rate") + k, Var(QStringLiteral("Field_Rate") + k), xRate, rowY, rateW,
               RowHeight, BaseFont(), TReportAlign::Center);
        b.Text(QStringLiteral("Field_Flow") + k, Var(QStringLiteral("Field_Flow") + k), xFlow, rowY, flowW,
               RowHeight, BaseFont(), TReportAlign::Right);
        b.Text(QStringLiteral("Field_TimeFlow") + k, Var(QStringLiteral("Field_TimeFlow") + k), xTime, rowY, timeW,
               RowHeight, BaseFont(), TReportAlign::Right);
        b.Text(QStringLiteral("Field_TimeHFlow") + k, Var(QStringLiteral("Field_TimeHFlow") + k), xHours, rowY,
               hoursW - 2, RowHeight, BaseFont(), TReportAlign::Right);
    }
    // Measured up from the bottom of the box, at 99.4 mm, so the legend follows a change of the
    // box's height while the rows above do not.
    const double legendY = boxTop + boxHeight - RowHeight - 0.8;
    b.Text(QStringLiteral("Legend_B"), QStringLiteral("B"), xRate, legendY, rateW, RowHeight, BoldFont(),
           TReportAlign::Center);
    b.Text(QStringLiteral("Legend_Base"), QStringLiteral("= Base Rate"), xFlow, legendY, 20);
    b.Text(QStringLiteral("Legend_A"), QStringLiteral("A"), xTime + 4, legendY, 4, RowHeight, BoldFont(),
           TReportAlign::Center);
    b.Text(QStringLiteral("Legend_Alternate"), QStringLiteral("= Alternate Rate"), xTime + 9, legendY,
           Right - 1 - (xTime + 9));

    // Carbon dioxide emissions.
    const auto tableRow = [&](const QString& caption, const QStringList& values, double x, double y,
                              double captionWidth, const std::vector<double>& columns, double columnWidth,
                              const TReportFont& font, const QString& captionName) {
        // The caption's object name is passed in separately because its text will not do as a
        // name: "[Label_PresentSystem]" is the caption of a row in the carbon dioxide box and
        // again in the savings box.
        b.Text(captionName, caption, x, y, captionWidth, RowHeight, font);
        // The index picks the column too, so columns needs at least as many entries as values. An
        // empty value adds no object but still uses up its column, which keeps a total in the
        // sixth column when years 2 to 5 are blank. Cells are named from their text:
        // "[Field_Savings01]" becomes Field_Savings01, and plain "Year 1" becomes "Year
        // 1_Heading".
        for (int i = 0; i < values.size(); ++i)
            if (!values[i].isEmpty())
                b.Text(values[i].startsWith(QLatin1Char('[')) ? values[i].mid(1, values[i].size() - 2)
                                                              : values[i] + QStringLiteral("_Heading"),
                       values[i], columns[i], y, columnWidth, RowHeight, font, TReportAlign::Right);
    };
    b.Frame(QStringLiteral("Co2_Box"), Left, 107, Width, 27);
    b.Text(QStringLiteral("Co2_Title"), QStringLiteral("Carbon Dioxide Emissions"), 12, 109, 80, 5.5, SectionFont());
    const std::vector<double> co2Columns{72, 122};
    tableRow(QStringLiteral("System"), {QStringLiteral("Carbon Footprint Single"), QStringLiteral("Carbon Footprint Total")},
             12, 115, 50, co2Columns, 45, BoldFont(), QStringLiteral("Co2_System_Heading"));
    tableRow(Var(QStringLiteral("Label_PresentSystem")),
             {Var(QStringLiteral("Field_Single_CFP01")), Var(QStringLiteral("Field_Total_CFP01"))}, 12, 120, 50,
             co2Columns, 45, BaseFont(), QStringLiteral("Co2_Present_Caption"));
    tableRow(Var(QStringLiteral("Label_DriveSystem")),
             {Var(QStringLiteral("Field_Single_CFP02")), Var(QStringLiteral("Field_Total_CFP02"))}, 12, 124.5, 50,
             co2Columns, 45, BaseFont(), QStringLiteral("Co2_Drive_Caption"));
    tableRow(QStringLiteral("Savings:"),
             {Var(QStringLiteral("Field_Single_CFP03")), Var(QStringLiteral("Field_Total_CFP03"))}, 12, 129, 50,
             co2Columns, 45, BoldFont(), QStringLiteral("Co2_Savings_Caption"));
    b.Picture(QStringLiteral("Co2_Emblem"), 184, 111, 19, 19).Image = emblem;

    // Payback analysis: years 1..5 and the total.
    b.Frame(QStringLiteral("Payback_Box"), Left, 137, Width, 44);
    b.Text(QStringLiteral("Payback_Title"), QStringLiteral("Payback Analysis"), 12, 139, 80, 5.5, SectionFont());
    std::vector<double> yearColumns;
    // Gives left edges of 52, 77.4, 102.8, 128.2, 153.6 and 179 mm. With cells 24 mm wide, that
    // leaves 1.4 mm between columns and ends the total at 203, inside the box.
    for (int i = 0; i < 6; ++i)
        yearColumns.push_back(52 + i * 25.4);
    const double yearWidth = 24;
    // The empty caption still adds an object, Payback_Corner, because tableRow leaves out only
    // empty values.
    tableRow({}, {QStringLiteral("Year 1"), QStringLiteral("Year 2"), QStringLiteral("Year 3"),
                  QStringLiteral("Year 4"), QStringLiteral("Year 5"), QStringLiteral("Total")},
             12, 145, 40, yearColumns, yearWidth, BoldFont(), QStringLiteral("Payback_Corner"));
    // Builds the variable names from stem, year and row number: with row "03", year 1 is
    // Field_TotalPaybackY103 and the total is Field_TotalPaybackYT03. The row number also goes
    // into the caption's object name.
    const auto yearRow = [&](const QString& caption, const QString& stem, const QString& row, double y) {
        QStringList values;
        for (int year = 1; year <= 5; ++year)
            values << Var(QStringLiteral("%1Y%2%3").arg(stem).arg(year).arg(row));
        values << Var(QStringLiteral("%1YT%2").arg(stem, row));
        tableRow(caption, values, 12, y, 40, yearColumns, yearWidth, BaseFont(),
                 QStringLiteral("Payback_Row") + row + QStringLiteral("_Caption"));
    };
    const QString payback = QStringLiteral("Field_TotalPayback");
    // Equipment and installation cost fall in year 1 alone.
    tableRow(QStringLiteral("Equipment Cost:"),
             {Var(payback + QStringLiteral("Y101")), {}, {}, {}, {}, Var(payback + QStringLiteral("YT01"))}, 12, 150,
             40, yearColumns, yearWidth, BaseFont(), QStringLiteral("Payback_Row01_Caption"));
    tableRow(QStringLiteral("Installation Cost:"),
             {Var(payback + QStringLiteral("Y102")), {}, {}, {}, {}, Var(payback + QStringLiteral("YT02"))}, 12,
             154.5, 40, yearColumns, yearWidth, BaseFont(), QStringLiteral("Payback_Row02_Caption"));
    yearRow(QStringLiteral("Utility Rebate:"), payback, QStringLiteral("03"), 159);
    // The demand row's variables follow another pattern, with the year at the end and "Totl" for
    // the total, so yearRow cannot build them. The row stands between rows 03 and 04 without a
    // number of its own.
    QStringList demand;
    for (int year = 1; year <= 5; ++year)
        demand << Var(QStringLiteral("Field_SavdUtilDmndChrg_Yer%1").arg(year));
    demand << Var(QStringLiteral("Field_SavdUtilDmndChrg_Totl"));
    tableRow(QStringLiteral("Demand Savings:"), demand, 12, 163.5, 40, yearColumns, yearWidth, BaseFont(),
             QStringLiteral("Payback_Demand_Caption"));
    yearRow(QStringLiteral("Energy Saved:"), payback, QStringLiteral("04"), 168);
    // Drawn between the last row, which ends at 171.8, and the totals at 174. Its length takes it
    // from 12 to 203.9, the same 2 mm inside both borders.
    b.Rule(QStringLiteral("Payback_Rule"), 12, 172.7, Right - 2 - 12);
    QStringList totals;
    // The number at the end is the year here, from Field_TotalPaybackTotal01 to
    // Field_TotalPaybackTotal05. The figure for all years has a second T instead:
    // Field_TotalPaybackTTotal01.
    for (int year = 1; year <= 5; ++year)
        totals << Var(QStringLiteral("Field_TotalPaybackTotal0%1").arg(year));
    totals << Var(QStringLiteral("Field_TotalPaybackTTotal01"));
    tableRow(QStringLiteral("Total:"), totals, 12, 174, 40, yearColumns, yearWidth, BoldFont(),
             QStringLiteral("Payback_Total_Caption"));

    // Estimated energy savings in FRAME1 (left out of RTF).
    b.Frame(QStringLiteral("FRAME1"), Left, 184, Width, 33);
    b.Text(QStringLiteral("Savings_Title"), QStringLiteral("Estimated Energy Savings"), 12, 186, 80, 5.5,
           SectionFont());
    // The two tables share the frame: cells of 24 mm end the left one at 101, and cells of 26 mm
    // take the right one from its captions at 108 to 204.
    const std::vector<double> leftColumns{52, 77}, rightColumns{150, 178};
    tableRow(QStringLiteral("Operating Info:"), {QStringLiteral("Single"), QStringLiteral("Total")}, 12, 192, 40,
             leftColumns, 24, BoldFont(), QStringLiteral("Operating_Heading"));
    tableRow(QStringLiteral("Operating Hours:"),
             {Var(QStringLiteral("Field_Savings01")), Var(QStringLiteral("Field_SavingsTotal01"))}, 12, 197, 40,
             leftColumns, 24, BaseFont(), QStringLiteral("Savings_Hours_Caption"));
    tableRow(Var(QStringLiteral("Label_PresentSystem")),
             {Var(QStringLiteral("Field_Savings02")), Var(QStringLiteral("Field_SavingsTotal02"))}, 12, 201.5, 40,
             leftColumns, 24, BaseFont(), QStringLiteral("Savings_Present_Caption"));
    tableRow(Var(QStringLiteral("Label_DriveSystem")),
             {Var(QStringLiteral("Field_Savings03")), Var(QStringLiteral("Field_SavingsTotal03"))}, 12, 206, 40,
             leftColumns, 24, BaseFont(), QStringLiteral("Savings_Drive_Caption"));
    tableRow(QStringLiteral("Energy Saved:"),
             {Var(QStringLiteral("Field_SavingsTotal")), Var(QStringLiteral("Field_SavingsTotalTotal"))}, 12, 210.5,
             40, leftColumns, 24, BoldFont(), QStringLiteral("Savings_Saved_Caption"));
    tableRow(QStringLiteral("Predicted Savings:"), {QStringLiteral("Single"), QStringLiteral("Total")}, 108, 192, 42,
             rightColumns, 26, BoldFont(), QStringLiteral("Predicted_Heading"));
    // tableRow named these headings from their texts, as Single_Heading and Total_Heading, which
    // the Operating Info row already uses. They are renamed so that a search by name can tell them
    // apart. The last object is the total and the one before it the single, which holds only
    // directly after that call; nothing may be added in between.
    page.Objects.back().Name = QStringLiteral("Predicted_Total_Heading");
    page.Objects[page.Objects.size() - 2].Name = QStringLiteral("Predicted_Single_Heading");
    tableRow(QStringLiteral("Energy Saved/Year:"),
             {Var(QStringLiteral("Field_EstimationSingle01")), Var(QStringLiteral("Field_EstimationTotal01"))}, 108,
             197, 42, rightColumns, 26, BaseFont(), QStringLiteral("Estimation_Energy_Caption"));
    tableRow(QStringLiteral("Demand Savings/Year:"),
             {Var(QStringLiteral("Field_EstimationSingle02")), Var(QStringLiteral("Field_EstimationTotal02"))}, 108,
             201.5, 42, rightColumns, 26, BaseFont(), QStringLiteral("Estimation_Demand_Caption"));
    tableRow(QStringLiteral("Yearly Savings:"),
             {Var(QStringLiteral("Field_EstimationSingle03")), Var(QStringLiteral("Field_EstimationTotal03"))}, 108,
             206, 42, rightColumns, 26, BoldFont(), QStringLiteral("Estimation_Yearly_Caption"));
    // Added without tableRow because the payback time is one value for both columns: its cell
    // covers 150 to 204, the full width of the two above it.
    b.Text(QStringLiteral("Payback_Time_Caption"), QStringLiteral("Simple Payback Time:"), 108, 210.5, 42);
    b.Text(QStringLiteral("Field_SimplePaybackTime"), Var(QStringLiteral("Field_SimplePaybackTime")), 150, 210.5, 54,
           RowHeight, BaseFont(), TReportAlign::Right);

    // The object has the same name as on the summary page, but here the text is a variable,
    // spelled Co2Label. WEIGHTLABEL and WeightLabel differ in the same way, so names and variables
    // cannot be swapped.
    b.Text(QStringLiteral("CO2LABEL"), Var(QStringLiteral("Co2Label")), Left, 220, Width, 8).WordWrap = true;
    b.Text(QStringLiteral("WEIGHTLABEL"), Var(QStringLiteral("WeightLabel")), Left, 229, Width);
    b.Footer();
    return page;
}

// Builds one of the chart pages for a number from 3 to 5, with two picture places each. The
// pictures have no image yet; their slot names are the handle for setting one.
TReportPage ChartPage(int number)
{
    TReportPage page;
    page.Name = QStringLiteral("Page%1").arg(number);
    TPageBuilder b(page);
    // The variable's number is one ahead of the page's: page 3 shows Application_Name4 and page 5
    // shows Application_Name6.
    const QString name = QStringLiteral("Application_Name%1").arg(number + 1);
    b.Text(name, Var(name), Left, 10, Width, 6, HeaderFont());
    b.Text(QStringLiteral("Charts_Title"), QStringLiteral("Chart(s)"), Left, 18, 60, 5.5, SectionFont());
    // Gives the first slot of the page: 1, 3 and 5 for pages 3, 4 and 5. The slots run on across
    // the pages without a gap, which SelectReportPages relies on when it drops pages by the number
    // of charts.
    const int first = 2 * (number - 3) + 1;
    b.Picture(ReportChartSlotName(first), Left, 26, Width, 114);
    // The second place runs from 142 to 256 mm, 2 mm below the first and just above the disclaimer
    // at 257.5.
    b.Picture(ReportChartSlotName(first + 1), Left, 142, Width, 114);
    b.Footer();
    return page;
}

} // namespace

std::vector<TReportPage> EnergyReportTemplate()
{
    // The pictures live in a static library: registered by hand.
    static const bool registered = [] {
        // Has to run before the pictures below are drawn. Function statics are initialised in the
        // order in which control reaches them, so this one must stay first.
        Q_INIT_RESOURCE(reportpictures);
        return true;
    }();
    (void)registered;
    // The drawn pictures are the same for every run: drawn once.
    static const QImage makerLogo = DrawnPicture(MakerLogoPicture, 60, 18);
    // The emblem is drawn once for each of its two sizes, in boxes of 177 and 224 pixels, so
    // neither page has to scale the other's image.
    static const QImage summaryEmblem = DrawnPicture(Co2EmblemPicture, 15, 15);
    static const QImage dataEmblem = DrawnPicture(Co2EmblemPicture, 19, 19);
    std::vector<TReportPage> pages;
    // The order of the pages is their index, which ApplyLayoutScript uses to find the summary and
    // the system data. Each call returns new pages with the starting layout.
    pages.push_back(SummaryPage(makerLogo, summaryEmblem));
    pages.push_back(SystemDataPage(dataEmblem));
    for (int n = 3; n <= 5; ++n)
        pages.push_back(ChartPage(n));
    return pages;
}

// ---------------------------------------------------------------------------
// Layout script

void PlaceBelow(const TReportObject& fixed, TReportObject& moving, double spacing, bool overlap)
{
    // There are three cases. Take a top of 100, a height of 10, a spacing of 8 and, for the
    // example, a minimum spacing of 3. A visible fixed object puts the moving one at 118. A hidden
    // one puts it at 100 with overlap, taking the place exactly, and at 105 without, so that the
    // extra distance between groups is kept. The left edge never changes.
    double top = fixed.Rect.top();
    if (fixed.Visible)
        top += fixed.Rect.height() + spacing;
    else if (!overlap)
        top += spacing - ReportMinimumSpacing;
    moving.Rect.moveTop(top);
}

// Moves both left and top, but only when the fixed object is hidden; otherwise the moving object
// stays where it is.
void TakePlace(const TReportObject& fixed, TReportObject& moving)
{
    if (!fixed.Visible)
        moving.Rect.moveTopLeft(fixed.Rect.topLeft());
}

void Shift(TReportObject& object, double amount)
{
    object.Rect.moveLeft(object.Rect.left() + amount);
}

// The width shrinks by the amount: a box from 125.9 to 205.9 mm moved by 23 mm then runs from
// 148.9 to 205.9.
void ResizeAndShift(TReportObject& object, double amount)
{
    object.Rect.setLeft(object.Rect.left() + amount); // the right edge stays
}

namespace {

// The moving pair keeps its caption-to-value distance; the value follows
// the caption's new top.
void MovePair(TReportPage& page, const TReportPair& moving, const std::function<void(TReportObject&)>& move)
{
    TReportObject* caption = page.Find(moving.Caption);
    TReportObject* value = page.Find(moving.Value);
    // If either half is missing, neither is moved, so a pair is never pulled apart.
    if (!caption || !value)
        return;
    // The distance is taken before the caption moves; afterwards it would include the move. For a
    // pair made by Single both pointers are the same object, the distance is zero and the last
    // step changes nothing.
    const QPointF offset = value->Rect.topLeft() - caption->Rect.topLeft();
    move(*caption);
    value->Rect.moveTopLeft(caption->Rect.topLeft() + offset);
}

} // namespace

// Only the caption of the fixed pair is looked up: its position, height and visibility stand for
// the whole pair. If it is missing, the moving pair stays where it is.
void PlacePairBelow(TReportPage& page, const TReportPair& fixed, const TReportPair& moving, double spacing,
                    bool overlap)
{
    const TReportObject* f = page.Find(fixed.Caption);
    if (!f)
        return;
    // A copy keeps the fixed object's place and visibility as they were before anything on the
    // page is moved.
    const TReportObject anchor = *f;
    MovePair(page, moving, [&](TReportObject& o) { PlaceBelow(anchor, o, spacing, overlap); });
}

// The moving caption lands on the hidden caption's corner and its value follows at its own
// distance, so the two pairs may have different caption widths.
void TakePairPlace(TReportPage& page, const TReportPair& fixed, const TReportPair& moving)
{
    const TReportObject* f = page.Find(fixed.Caption);
    if (!f)
        return;
    const TReportObject anchor = *f;
    MovePair(page, moving, [&](TReportObject& o) { TakePlace(anchor, o); });
}

namespace {

// Turns a stem into the two names that SystemDataPage used: "MotrPowr" gives Label_MotrPowr and
// Field_MotrPowr.
TReportPair Pair(const QString& stem) { return {QStringLiteral("Label_") + stem, QStringLiteral("Field_") + stem}; }
// Lets an object that stands alone, such as a title, take part in the pair functions by naming it
// as both halves.
TReportPair Single(const QString& name) { return {name, name}; }

// Places each entry below the one before it (the first stays).
void Chain(TReportPage& page, const std::vector<TReportPair>& pairs)
{
    // The order matters, because each step uses the place the entry before it has just been given.
    // Hidden entries are moved as well and pass their place on, so several hidden ones in a row
    // close up. A list with fewer than two entries does nothing.
    for (size_t i = 1; i < pairs.size(); ++i)
        PlacePairBelow(page, pairs[i - 1], pairs[i]);
}

} // namespace

// Expects pages fresh from the template with their visibility already set, and is meant to run
// once on them: the last step adds to the width of the system-data box and shifts its second
// column, so a second run would move them again.
void ApplyLayoutScript(std::vector<TReportPage>& pages)
{
    if (pages.size() < 2)
        return;
    TReportPage& summary = pages[SummaryReportPage];
    TReportPage& data = pages[SystemDataReportPage];

    // 1. The company information between the logo and the customer block.
    const TReportObject* logo = summary.Find(QStringLiteral("Company_Logo_Field"));
    TReportObject* info = summary.Find(QStringLiteral("Company_Info_Field"));
    const TReportObject* customer = summary.Find(QStringLiteral("Customer_Info_Field"));
    if (logo && info && customer && logo->Visible) {
        // The top is moved first, which keeps the height; setting the bottom then resizes the text
        // to end just above the customer block. With the logo hidden, the information keeps its
        // place at the top of the page.
        info->Rect.moveTop(logo->Rect.bottom() + ReportMinimumSpacing);
        info->Rect.setBottom(customer->Rect.top() - ReportMinimumSpacing);
    }

    // 2. Utility box: each pair takes the place of a hidden one before it.
    const TReportPair rate{QStringLiteral("Label_UtilRate"), QStringLiteral("fmvPge1_UtilRate_Valu")};
    const TReportPair demand{QStringLiteral("Label_UtilDmndChrg"), QStringLiteral("fmvPge1_UtilDmndChrg_Valu")};
    const TReportPair incentive{QStringLiteral("Label_UtilInctRebt"), QStringLiteral("fmvPge1_UtilInctRebt_Value")};
    const TReportPair alternate{QStringLiteral("Label_UtilAltrRate"), QStringLiteral("fmvPge1_UtilAltrRate_Valu")};
    // The order hands places on. If demand and incentive are both hidden, the incentive first
    // takes the demand's place at (110, 86) and the alternate rate then takes it from there. If
    // only the incentive is hidden, the alternate rate moves to (12, 91).
    TakePairPlace(summary, demand, incentive);
    TakePairPlace(summary, incentive, alternate);
    TakePairPlace(summary, alternate, rate);

    // 3. Motor data.
    Chain(data, {Pair(QStringLiteral("MotrEffc")), Pair(QStringLiteral("DrivMotrEffc")), Pair(QStringLiteral("MotrPowr")),
                 Pair(QStringLiteral("MotrVltg")), Pair(QStringLiteral("MotrFla")), Pair(QStringLiteral("MotrRpm")),
                 Pair(QStringLiteral("MotrNumbOfTimeRwnd")), Pair(QStringLiteral("MotrEffcLostPerRwnd"))});
    // 4. Hours of operation.
    PlacePairBelow(data, Pair(QStringLiteral("MotrEffcLostPerRwnd")), Single(QStringLiteral("Hours_Title")),
                   ReportGroupSpacing, false);
    // Starts from the title that was just placed under the motor data, so the hours follow however
    // many motor rows are shown. Run earlier, the chain would hang from the title's old position.
    Chain(data, {Single(QStringLiteral("Hours_Title")),
                 {QStringLiteral("Field_Opr_Label1"), QStringLiteral("Field_Operation01")},
                 {QStringLiteral("Field_Opr_Label2"), QStringLiteral("Field_Operation02")},
                 {QStringLiteral("Field_Opr_Label3"), QStringLiteral("Field_Operation03")},
                 {QStringLiteral("Field_TotHours_Label"), QStringLiteral("Field_TotalHours")}});
    // 5. Drive data.
    Chain(data, {Pair(QStringLiteral("DrivPric")), Pair(QStringLiteral("DrivInstCost")),
                 Pair(QStringLiteral("UtilDmndChrgRebt")), Pair(QStringLiteral("NumbOfSyst")),
                 Pair(QStringLiteral("MotrPric"))});
    // 6. Incentive.
    PlacePairBelow(data, Pair(QStringLiteral("MotrPric")), Single(QStringLiteral("Incentive_Title")),
                   ReportGroupSpacing, false);
    // The title must be placed first, as this pair is measured from it.
    PlacePairBelow(data, Single(QStringLiteral("Incentive_Title")), Pair(QStringLiteral("UtilMotrPowrRebt")));
    // 7. Drive selection.
    PlacePairBelow(data, Pair(QStringLiteral("UtilMotrPowrRebt")), Single(QStringLiteral("Label_DrivSele")),
                   ReportGroupSpacing, true);
    // The heading above was placed with overlap, so when the rebate pair is hidden the heading
    // takes its exact top and this pair moves up with it.
    PlacePairBelow(data, Single(QStringLiteral("Label_DrivSele")), Pair(QStringLiteral("CataNumb")));

    // 8. The duty-cycle box gives up its hidden columns (or all of its width
    // when hidden) to the system-data box, whose second column moves along.
    TReportObject* dutyBox = data.Find(QStringLiteral("DutyCycle_Box"));
    TReportObject* dutyTitle = data.Find(QStringLiteral("DutyCycle_Title"));
    TReportObject* dataBox = data.Find(QStringLiteral("SystemData_Box"));
    const TReportObject* labelHeading = data.Find(QStringLiteral("FlowPercentLabel"));
    const TReportObject* rateHeading = data.Find(QStringLiteral("Rate_Heading"));
    // The step needs all five objects to work out the widths. If one is missing it is skipped as a
    // whole, while the moves made above remain.
    if (!dutyBox || !dutyTitle || !dataBox || !labelHeading || !rateHeading)
        return;
    double a = 0;
    if (dutyBox->Visible) {
        // The amount comes from the headings' widths: 23 mm for the label column and 10 mm for the
        // rate. With only the labels hidden, the box starts at 148.9, 1 mm before the rate column
        // at 149.9; with both hidden it starts at 158.9, 1 mm before the flow column.
        if (!labelHeading->Visible)
            a += labelHeading->Rect.width();
        if (!rateHeading->Visible)
            a += rateHeading->Rect.width();
        ResizeAndShift(*dutyTitle, a);
        ResizeAndShift(*dutyBox, a);
    } else {
        // A hidden box gives up its full 80 mm, which takes the system-data box from 124.9 to
        // 204.9.
        a = dutyBox->Rect.width();
    }
    // Widened by what the duty-cycle box gave up, so the 1 mm between them stays: with 23 mm, this
    // box ends at 147.9 and the other starts at 148.9.
    dataBox->Rect.setWidth(dataBox->Rect.width() + a);
    // These are the objects of the second column, hidden ones included; one added to that column
    // must be listed here too, or it stays behind when the box widens. The first column does not
    // move. A name that is not found is skipped.
    for (const QString& name :
         {QStringLiteral("Label_DrivData"), QStringLiteral("Label_DrivPric"), QStringLiteral("Field_DrivPric"),
          QStringLiteral("Label_DrivInstCost"), QStringLiteral("Field_DrivInstCost"),
          QStringLiteral("Label_UtilDmndChrgRebt"), QStringLiteral("Field_UtilDmndChrgRebt"),
          QStringLiteral("Label_NumbOfSyst"), QStringLiteral("Field_NumbOfSyst"), QStringLiteral("Label_MotrPric"),
          QStringLiteral("Field_MotrPric"), QStringLiteral("Incentive_Title"),
          QStringLiteral("Label_UtilMotrPowrRebt"), QStringLiteral("Field_UtilMotrPowrRebt"),
          QStringLiteral("Label_DrivSele"), QStringLiteral("Label_CataNumb"), QStringLiteral("Field_CataNumb")})
        if (TReportObject* o = data.Find(name))
            Shift(*o, a);
}

// ---------------------------------------------------------------------------
// Page selection and chart slots

TReportPageSelection SelectReportPages(const TReportLayoutOptions& options)
{
    TReportPageSelection s;
    // Starts with each page on and takes pages away, apart from the summary, which is off in a
    // full report.
    s.Pages.fill(true);
    s.Pages[SummaryReportPage] = false;
    // The summary option wins even when a full report is also asked for. The page flags are then
    // all false, the summary's own included, so a caller must look at SummaryOnly before it reads
    // Pages.
    if (options.SummaryPage || !options.FullReport) {
        s.SummaryOnly = true;
        s.Pages.fill(false);
        return s;
    }
    // The system data is left out only when chart pages are wanted; with both options off, that
    // page still stays.
    if (!options.SystemData && options.ChartPages)
        s.Pages[SystemDataReportPage] = false;
    const int j = static_cast<int>(ReportChartSlots(options).size());
    if (j > 0 && options.ChartPages) {
        // Each page has two slots, so up to 4 charts leave the third chart page empty and up to 2
        // leave the second empty as well. With 3 charts the first two pages stay; with 5 or 6 all
        // three do.
        if (j <= 4)
            s.Pages[ChartReportPage3] = false;
        if (j < 3)
            s.Pages[ChartReportPage2] = false;
    } else {
        s.Pages[ChartReportPage1] = s.Pages[ChartReportPage2] = s.Pages[ChartReportPage3] = false;
    }
    return s;
}

std::vector<int> ReportChartSlots(const TReportLayoutOptions& options)
{
    std::vector<int> charts;
    // Charts are numbered from 1 while the options are indexed from 0. The result has no gaps and
    // keeps the order: choosing charts 2 and 5 gives {2, 5}, whose size of 2 means a single chart
    // page in SelectReportPages.
    for (int n = 1; n <= 6; ++n)
        if (options.Charts[n - 1])
            charts.push_back(n);
    return charts;
}

QString ReportChartSlotName(int slot)
{
    // ChartPage names its pictures through this function, so using it for lookups as well keeps
    // both sides on the same names.
    return QStringLiteral("ENERGY_PICTURE%1").arg(slot);
}

QString FillReportVariables(const QString& text, const std::function<QString(const QString&)>& value)
{
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        // The search for the closing bracket starts after the opening one and takes the first it
        // finds, so brackets do not nest: "[a[b]" asks for the variable "a[b".
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        // With no complete bracket pair left, the rest is copied as it stands: "[A] of [B" becomes
        // the value of A followed by " of [B".
        if (close < 0) {
            out += text.mid(from);
            return out;
        }
        out += text.mid(from, open - from);
        // Values go straight to the output and the search continues in the original text, so
        // brackets inside a value are kept and never replaced in turn. An empty pair "[]" asks the
        // callback for an empty name.
        out += value(text.mid(open + 1, close - open - 1));
        from = close + 1;
    }
}
