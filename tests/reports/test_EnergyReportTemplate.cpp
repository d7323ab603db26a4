// The energy report's template without a project: its pages and named
// objects with their fonts, the layout script's operations on small
// fixtures and its steps on the template, the page selection of the layout
// choices and the [Variable] filling.
#include "EnergyReportTemplate.h"


#include <gtest/gtest.h>

#include <cmath>

// Lets GoogleTest print a QString readably in failure messages. It is found by argument-dependent
// lookup in the namespace of QString, so it has to stand outside the unnamed namespace below;
// moved in there, the lookup from inside GoogleTest would miss it.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Builds a fixture from the parts the layout operations work with, a name, a rectangle and the
// visibility. Everything else keeps the defaults of TReportObject.
TReportObject Box(const QString& name, double x, double y, double w, double h, bool visible = true)
{
    TReportObject o;
    o.Name = name;
    o.Rect = QRectF(x, y, w, h);
    o.Visible = visible;
    return o;
}

// Looks an object up by name and hands back a reference into the page, so the page has to outlive
// its use. A missing name is recorded as a failure but does not end the test: the caller gets the
// shared empty object and its comparisons go on without a null pointer.
const TReportObject& Object(const TReportPage& page, const QString& name)
{
    static const TReportObject none;
    const TReportObject* o = page.Find(name);
    EXPECT_NE(o, nullptr) << name.toStdString();
    return o ? *o : none;
}

// ---------------------------------------------------------------------------
// Pages and objects

TEST(EnergyReportTemplate, PagesPaperAndTheirNamedObjects)
{
    const std::vector<TReportPage> pages = EnergyReportTemplate();
    // An assertion that ends the test, because the loop below uses the page number as an index
    // into onPage, which has five rows. With another page count the index could run past the
    // table.
    ASSERT_EQ(pages.size(), size_t(EnergyReportPageCount));
    // A selection of names in page order: the summary, the system data, then three chart pages.
    // The six picture slots are spread over the chart pages in pairs, so slots 3 and 4 are on the
    // second of them.
    const QStringList onPage[] = {
        {"Company_Logo_Field", "Company_Info_Field", "TO_Field", "Customer_Info_Field", "PrepBy_Info_Field",
         "Project_Name_Field", "Summary_Page_Utility_Label", "fmvPge1_UtilRate_Valu", "fmvPge1_UtilDmndChrg_Valu",
         "fmvPge1_UtilInctRebt_Value", "fmvPge1_UtilAltrRate_Valu", "Summary_Page_Present_System_Label",
         "Summary_Page_Drive_System_Label", "Summary_Page_Energy_Saved_Label",
         "Summary_Page_Energy_Saved_Per_Year_Label", "Summary_Page_Yearly_Savings_Label",
         "Summary_Page_Present_System_Co2_Label", "Summary_Page_Drive_System_Co2_Label",
         "Summary_Page_Energy_Saved_Co2_Label", "Summary_Page_Total_Project_Cost_Label",
         "fmvSummary_TotalProjectRebates", "Summary_Page_Simple_Payback_Label", "fpvSummary_PaybackPerYear",
         "CO2LABEL", "WEIGHTLABEL"},
        {"Application_Field01", "Label_FlowMiniHead", "Field_FlowMiniHead", "FRAME1", "Field_TotalHours",
         "Field_Rate100", "Field_TimeHFlow10", "FlowPercentLabel10_Value", "Field_TotalPaybackY503",
         "Field_SavdUtilDmndChrg_Totl", "Field_TotalPaybackTTotal01", "Field_SimplePaybackTime", "CO2LABEL"},
        {"Application_Name4", "ENERGY_PICTURE1", "ENERGY_PICTURE2"},
        {"Application_Name5", "ENERGY_PICTURE3", "ENERGY_PICTURE4"},
        {"Application_Name6", "ENERGY_PICTURE5", "ENERGY_PICTURE6"},
    };
    // US Letter in millimetres, converted to the report's own units because paper size, margins
    // and rectangles are all kept in those.
    const QSizeF letter(215.9 * ReportUnitsPerMm, 279.4 * ReportUnitsPerMm);
    for (size_t p = 0; p < pages.size(); ++p) {
        // Adds the page number to any failure inside the loop, counted from 1 as on the printed
        // page. Without it, a name such as Memo_Footer that occurs on all pages would not tell
        // which page failed.
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const TReportPage& page = pages[p];
        EXPECT_NEAR(page.PaperSize.width(), letter.width(), 0.01);
        EXPECT_NEAR(page.PaperSize.height(), letter.height(), 0.01);
        EXPECT_NEAR(page.Margins.left(), 10 * ReportUnitsPerMm, 0.01);
        for (const QString& name : onPage[p])
            EXPECT_NE(page.Find(name), nullptr) << name.toStdString();
        EXPECT_EQ(Object(page, "Memo_Disclaimer").Text, ReportDisclaimerText);
        EXPECT_EQ(Object(page, "Memo_Footer").Text, "Torveld Enervisor (MV Edition)");
        EXPECT_TRUE(Object(page, "Memo_Footer").Font.Bold);
        // The text is compared exactly, including the blank at its end. The filling test at the
        // end runs the same string through the replacement.
        EXPECT_EQ(Object(page, "Memo_PageNumber").Text, "Page [Page#] of [TotalPages#] ");
        // Everything lies inside the margins and no text is smaller than 8 pt.
        const QRectF printable =
            QRectF(QPointF(0, 0), page.PaperSize).marginsRemoved(page.Margins).adjusted(-0.01, -0.01, 0.01, 0.01);
        // QRectF::contains gives false for a rectangle without height, which is why two corners
        // are tested instead. The printable area was widened by 0.01 on all sides so that an
        // object lying exactly on a margin is not rejected by rounding.
        for (const TReportObject& o : page.Objects) {
            // By the corners: a rule has no height.
            EXPECT_TRUE(printable.contains(o.Rect.topLeft()) && printable.contains(o.Rect.bottomRight()))
                << o.Name.toStdString();
            if (o.Kind == TReportObjectKind::Text) {
                EXPECT_GE(o.Font.PointSize, 8) << o.Name.toStdString();
            }
        }
    }
    // Page headers bold 12 pt, section titles bold underlined 10 pt.
    for (const auto& [p, name] : std::initializer_list<std::pair<int, const char*>>{
             {1, "Application_Name_Header"}, {2, "Application_Name4"}, {4, "Application_Name6"}})
        EXPECT_EQ(Object(pages[size_t(p)], name).Font, (TReportFont{"Arial", 12, true, false})) << name;
    // The parentheses around the TReportFont value in these comparisons are needed: the
    // preprocessor would otherwise take the commas inside the braces as separators of macro
    // arguments.
    for (const char* name : {"Motor_Data_Title", "Hours_Title", "DutyCycle_Title", "Payback_Title"})
        EXPECT_EQ(Object(pages[1], name).Font, (TReportFont{"Arial", 10, true, true})) << name;
    EXPECT_EQ(Object(pages[1], "Field_MotrEffc").Font, TReportFont{});
    // The text of a value or label object is its own name in brackets, the form that
    // FillReportVariables replaces. Renaming an object therefore also means changing its text.
    EXPECT_EQ(Object(pages[1], "Field_MotrEffc").Text, "[Field_MotrEffc]");
    EXPECT_EQ(Object(pages[1], "Label_MotrEffc").Text, "[Label_MotrEffc]");
    // Hidden in the template.
    for (const char* name : {"Label_DrivMotrEffc", "Field_MotrRpm", "Field_MotrNumbOfTimeRwnd",
                             "Field_MotrEffcLostPerRwnd", "Field_MotrPric", "FlowPercentLabel",
                             "FlowPercentLabel1_Value"})
        EXPECT_FALSE(Object(pages[1], name).Visible) << name;
    // The layout test depends on this one being hidden: there the alternate rate moves up into the
    // place of the incentive pair.
    EXPECT_FALSE(Object(pages[0], "fmvPge1_UtilInctRebt_Value").Visible);
    // The drawn pictures: the maker's logo and the emblem.
    EXPECT_FALSE(Object(pages[0], "Maker_Logo").Image.isNull());
    EXPECT_FALSE(Object(pages[1], "Co2_Emblem").Image.isNull());
    // Two charts of full width and 114 mm on each chart page.
    const TReportObject& chart = Object(pages[ChartReportPage2], "ENERGY_PICTURE3");
    EXPECT_NEAR(chart.Rect.height(), 114 * ReportUnitsPerMm, 0.01);
    // 195.9 mm is the 215.9 mm paper width less 10 mm on either side.
    EXPECT_NEAR(chart.Rect.width(), 195.9 * ReportUnitsPerMm, 0.01);
}

// ---------------------------------------------------------------------------
// Layout script

TEST(ReportLayoutScript, PlaceBelowAndTakePlace)
{
    // One placement per row. The overlap flag matters when the fixed object is hidden: it decides
    // whether the moving object may take over its top or has to keep a group distance.
    struct Case {
        const char* what;
        bool fixedVisible;
        double spacing;
        bool overlap;
        double top;
    };
    // The fixed object spans 100..120.
    const Case cases[] = {
        {"visible", true, ReportMinimumSpacing, true, 120 + ReportMinimumSpacing},
        {"visible, group spacing", true, ReportGroupSpacing, false, 120 + ReportGroupSpacing},
        {"hidden, overlapping", false, ReportGroupSpacing, true, 100},
        {"hidden, not overlapping", false, ReportGroupSpacing, false,
         100 + ReportGroupSpacing - ReportMinimumSpacing},
    };
    // A visible object pushes the other to its bottom, 120, plus the spacing. A hidden one with
    // overlap gives its top, 100, and the spacing is ignored. Without overlap the result is 100
    // plus the spacing less the minimum spacing, since a hidden object normally already sits one
    // minimum spacing below its predecessor. If that predecessor ends at 60, the hidden top is 60
    // + minimum, and the next object lands at 60 + group spacing exactly.
    for (const Case& c : cases) {
        const TReportObject fixed = Box("fixed", 10, 100, 50, 20, c.fixedVisible);
        TReportObject moving = Box("moving", 70, 5, 30, 8);
        PlaceBelow(fixed, moving, c.spacing, c.overlap);
        EXPECT_NEAR(moving.Rect.top(), c.top, 1e-9) << c.what;
        // Placing below is purely vertical: the left edge and the size have to survive it, or the
        // columns of the page would drift.
        EXPECT_EQ(moving.Rect.left(), 70) << c.what;
        EXPECT_EQ(moving.Rect.size(), QSizeF(30, 8)) << c.what;
    }

    TReportObject moving = Box("moving", 70, 5, 30, 8);
    // A visible object keeps its place, so nothing moves here. The hidden one in the next call
    // gives up its top left corner, 10 and 100, while the moving object keeps its own size of 30
    // by 8.
    TakePlace(Box("fixed", 10, 100, 50, 20, true), moving);
    EXPECT_EQ(moving.Rect, QRectF(70, 5, 30, 8));
    TakePlace(Box("fixed", 10, 100, 50, 20, false), moving);
    EXPECT_EQ(moving.Rect, QRectF(10, 100, 30, 8));

    // Shift moves the whole rectangle, left 10 to 15 with the width still 30. ResizeAndShift then
    // moves just the left edge, 15 to 20, and takes the same 5 off the width, 30 to 25, so the
    // right edge stays at 45.
    Shift(moving, 5);
    EXPECT_EQ(moving.Rect, QRectF(15, 100, 30, 8));
    ResizeAndShift(moving, 5);
    EXPECT_EQ(moving.Rect, QRectF(20, 100, 25, 8));
}

TEST(ReportLayoutScript, PairsMoveTogetherAndHiddenRowsCloseUp)
{
    // Three pairs, the middle one hidden: the third closes up under the first.
    TReportPage page;
    // The rows start at 10, 40 and 70 and are 10 high, so the first one ends at 20. Labels are in
    // a column at 10 and fields in one at 55.
    for (int i = 0; i < 3; ++i) {
        page.Objects.push_back(Box(QStringLiteral("Label_%1").arg(i), 10, 10 + 30 * i, 40, 10, i != 1));
        page.Objects.push_back(Box(QStringLiteral("Field_%1").arg(i), 55, 10 + 30 * i, 30, 10, i != 1));
    }
    const TReportPair a{"Label_0", "Field_0"}, b{"Label_1", "Field_1"}, c{"Label_2", "Field_2"};
    // The order of the two calls matters. The hidden middle pair first moves to 20 plus the
    // minimum spacing, and the third then takes over that top. The other way round, the third pair
    // would take the middle one's old top of 40 and a gap would remain.
    PlacePairBelow(page, a, b);
    PlacePairBelow(page, b, c);
    EXPECT_NEAR(page.Find("Label_1")->Rect.top(), 20 + ReportMinimumSpacing, 1e-9);
    EXPECT_NEAR(page.Find("Label_2")->Rect.top(), 20 + ReportMinimumSpacing, 1e-9);
    EXPECT_EQ(page.Find("Field_2")->Rect.top(), page.Find("Label_2")->Rect.top());
    EXPECT_EQ(page.Find("Field_2")->Rect.left(), 55);

    // A hidden pair's place is taken with its left and top.
    TakePairPlace(page, b, c);
    EXPECT_EQ(page.Find("Label_2")->Rect.topLeft(), page.Find("Label_1")->Rect.topLeft());
    // 45 is the distance between the two columns, 55 less 10: the field goes to the place of the
    // hidden field, not to that of the label.
    EXPECT_EQ(page.Find("Field_2")->Rect.left(), page.Find("Label_1")->Rect.left() + 45);
    // Missing names change nothing.
    const QRectF before = page.Find("Label_2")->Rect;
    PlacePairBelow(page, {"nothing", "nothing"}, c);
    TakePairPlace(page, b, {"Label_2", "nothing"});
    EXPECT_EQ(page.Find("Label_2")->Rect, before);
}

TEST(ReportLayoutScript, StepsOnTheTemplate)
{
    std::vector<TReportPage> pages = EnergyReportTemplate();
    // A copy made before the script runs, because ApplyLayoutScript changes the pages in place.
    // The comparisons further down measure the movements against it.
    const TReportPage stored = pages[SystemDataReportPage];
    ApplyLayoutScript(pages);
    const TReportPage& summary = pages[SummaryReportPage];
    const TReportPage& data = pages[SystemDataReportPage];

    // The hidden incentive pair's place goes to the alternate rate; the rate stays.
    EXPECT_EQ(Object(summary, "Label_UtilAltrRate").Rect.topLeft(),
              Object(summary, "Label_UtilInctRebt").Rect.topLeft());
    EXPECT_EQ(Object(summary, "fmvPge1_UtilAltrRate_Valu").Rect.top(), Object(summary, "Label_UtilInctRebt").Rect.top());
    // The copy above holds just the system data page, so a fresh template supplies the unmoved
    // positions of the summary. That temporary lives until the comparison is done, so the
    // reference from Object is still valid in it.
    EXPECT_EQ(Object(summary, "Label_UtilRate").Rect, Object(EnergyReportTemplate()[0], "Label_UtilRate").Rect);
    // Without a logo the company information stays where it was.
    EXPECT_EQ(Object(summary, "Company_Info_Field").Rect,
              Object(EnergyReportTemplate()[0], "Company_Info_Field").Rect);

    // Motor data: power right below the efficiency (the drive's motor
    // efficiency is hidden); the hours heading 6 mm below the last visible
    // pair's row.
    const auto below = [&](const char* upper, const char* lower, double spacing = ReportMinimumSpacing) {
        // Holds for steps whose upper object is visible, since it measures from the bottom edge.
        // Steps below a hidden object are compared by tops instead.
        EXPECT_NEAR(Object(data, lower).Rect.top(), Object(data, upper).Rect.bottom() + spacing, 1e-6)
            << lower << " below " << upper;
    };
    below("Label_MotrEffc", "Label_MotrPowr");
    below("Field_MotrEffc", "Field_MotrPowr");
    below("Label_MotrPowr", "Label_MotrVltg");
    below("Label_MotrVltg", "Label_MotrFla");
    // Both rows are hidden and fall together on one top, however many of them follow each other.
    // The heading after them adds the group spacing to that top and takes off the minimum spacing
    // already contained in it.
    EXPECT_EQ(Object(data, "Label_MotrEffcLostPerRwnd").Rect.top(), Object(data, "Label_MotrRpm").Rect.top());
    EXPECT_NEAR(Object(data, "Hours_Title").Rect.top(),
                Object(data, "Label_MotrRpm").Rect.top() + ReportGroupSpacing - ReportMinimumSpacing, 1e-6);
    below("Hours_Title", "Field_Opr_Label1");
    below("Field_Opr_Label3", "Field_TotHours_Label");
    // Drive data, incentive and drive selection.
    below("Label_NumbOfSyst", "Label_MotrPric");
    // The same rule as for the hours heading: the row above is hidden and already stands one
    // minimum spacing below the number of systems.
    EXPECT_NEAR(Object(data, "Incentive_Title").Rect.top(),
                Object(data, "Label_MotrPric").Rect.top() + ReportGroupSpacing - ReportMinimumSpacing, 1e-6);
    below("Incentive_Title", "Label_UtilMotrPowrRebt");
    // The rebate row is visible, so the full group spacing counts from its bottom edge and sets
    // the drive selection apart as a new group.
    below("Label_UtilMotrPowrRebt", "Label_DrivSele", ReportGroupSpacing);
    below("Label_DrivSele", "Field_CataNumb");

    // Duty cycle: the hidden flow-label column goes to the system-data box
    // and its second column.
    const double a = Object(stored, "FlowPercentLabel").Rect.width();
    // The left edge moves right by the width of the hidden column while the right edge stays, so
    // the box gets narrower by that amount. With a column of 20, a box from 300 to 700 would end
    // up from 320 to 700, and the system-data box would grow by 20.
    EXPECT_NEAR(Object(data, "DutyCycle_Box").Rect.left(), Object(stored, "DutyCycle_Box").Rect.left() + a, 1e-6);
    EXPECT_NEAR(Object(data, "DutyCycle_Box").Rect.right(), Object(stored, "DutyCycle_Box").Rect.right(), 1e-6);
    EXPECT_NEAR(Object(data, "DutyCycle_Title").Rect.left(), Object(stored, "DutyCycle_Title").Rect.left() + a, 1e-6);
    EXPECT_NEAR(Object(data, "SystemData_Box").Rect.width(), Object(stored, "SystemData_Box").Rect.width() + a, 1e-6);
    for (const char* name : {"Label_DrivData", "Field_DrivPric", "Incentive_Title", "Field_CataNumb"})
        EXPECT_NEAR(Object(data, name).Rect.left(), Object(stored, name).Rect.left() + a, 1e-6) << name;
    // The first column stays put; the width gained goes between it and the second column.
    EXPECT_EQ(Object(data, "Field_MotrEffc").Rect.left(), Object(stored, "Field_MotrEffc").Rect.left());
    // The moved second column still ends inside the grown box, left of the duty cycle.
    EXPECT_LE(Object(data, "Field_CataNumb").Rect.right(), Object(data, "DutyCycle_Box").Rect.left());

    // A hidden duty-cycle box gives all of its width.
    std::vector<TReportPage> hidden = EnergyReportTemplate();
    // Has to be set before the script runs, as the script decides by the visibility it finds at
    // that time.
    hidden[SystemDataReportPage].Find("DutyCycle_Box")->Visible = false;
    ApplyLayoutScript(hidden);
    // The gain is the stored width of the whole box and not that width plus the label column, so
    // the two cases exclude each other.
    EXPECT_NEAR(Object(hidden[1], "SystemData_Box").Rect.width(),
                Object(stored, "SystemData_Box").Rect.width() + Object(stored, "DutyCycle_Box").Rect.width(), 1e-6);
}

TEST(ReportLayoutScript, ALogoPutsTheCompanyInformationBetweenItAndTheCustomerBlock)
{
    std::vector<TReportPage> pages = EnergyReportTemplate();
    // With the logo hidden, the steps test above expects the company information not to move;
    // showing it is what triggers this step.
    pages[0].Find("Company_Logo_Field")->Visible = true;
    ApplyLayoutScript(pages);
    const QRectF logo = Object(pages[0], "Company_Logo_Field").Rect;
    const QRectF info = Object(pages[0], "Company_Info_Field").Rect;
    // Both edges are fixed by their neighbours, so the block is resized and not merely moved: its
    // height is whatever remains between logo and customer block after one minimum spacing at
    // either end.
    EXPECT_NEAR(info.top(), logo.bottom() + ReportMinimumSpacing, 1e-6);
    EXPECT_NEAR(info.bottom(), Object(pages[0], "Customer_Info_Field").Rect.top() - ReportMinimumSpacing, 1e-6);
}

// ---------------------------------------------------------------------------
// Page selection and filling

TEST(ReportPageSelection, PagesOfEachSystem)
{
    // The expected flags follow the page order: summary, system data, then the three chart pages.
    struct Case {
        const char* what;
        bool summary, systemData, chartPages;
        std::array<bool, 6> charts;
        bool summaryOnly;
        std::array<bool, 5> pages;
    };
    const std::array<bool, 6> all{true, true, true, true, true, true}, none{};
    // The chosen charts are packed two to a page, so their number decides and not their position:
    // five need three pages, three need two, and chart 6 alone goes on the first chart page. For
    // the summary, all five page flags stay false and SummaryOnly alone carries the choice.
    const Case cases[] = {
        {"summary", true, true, true, all, true, {false, false, false, false, false}},
        {"all charts", false, true, true, all, false, {false, true, true, true, true}},
        {"five charts", false, true, true, {true, true, true, true, true, false}, false, {false, true, true, true, true}},
        {"four charts", false, true, true, {false, true, true, true, true, false}, false, {false, true, true, true, false}},
        {"three charts", false, true, true, {true, false, true, false, true, false}, false, {false, true, true, true, false}},
        {"two charts", false, true, true, {true, true, false, false, false, false}, false, {false, true, true, false, false}},
        {"one chart, no system data", false, false, true, {false, false, false, false, false, true}, false,
         {false, false, true, false, false}},
        {"no chart", false, true, true, none, false, {false, true, false, false, false}},
        {"no chart pages", false, true, false, all, false, {false, true, false, false, false}},
        // Both unchecked cannot be chosen; the system data stays then.
        {"neither", false, false, false, all, false, {false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        TReportLayoutOptions o;
        o.SummaryPage = c.summary;
        // Kept as the opposite of the summary flag, so that the options always name exactly one of
        // the two report kinds.
        o.FullReport = !c.summary;
        o.SystemData = c.systemData;
        o.ChartPages = c.chartPages;
        o.Charts = c.charts;
        const TReportPageSelection s = SelectReportPages(o);
        EXPECT_EQ(s.SummaryOnly, c.summaryOnly) << c.what;
        EXPECT_EQ(s.Pages, c.pages) << c.what;
    }
    TReportLayoutOptions o;
    o.Charts = {false, true, true, false, false, true};
    // Slot numbers count from 1 and come in ascending order: the flags set at indexes 1, 2 and 5
    // give 2, 3 and 6. The same numbering goes into the object names of the chart pictures.
    EXPECT_EQ(ReportChartSlots(o), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(ReportChartSlotName(4), "ENERGY_PICTURE4");
}

TEST(ReportVariables, PartsInBracketsAreReplaced)
{
    // Unknown names come back in angle brackets, so the expected text shows exactly which name was
    // passed in, including an empty one.
    const auto value = [](const QString& name) { return name == "A" ? QStringLiteral("1") : "<" + name + ">"; };
    // A bracket that is not closed stays as it is, while an empty pair still asks for a value,
    // with an empty name. Text outside the brackets, such as the blank at the end of the page
    // number, is kept unchanged.
    const std::pair<QString, QString> cases[] = {
        {"[A]", "1"},
        {"x [A] y [B]!", "x 1 y <B>!"},
        {"no parts", "no parts"},
        {"open [A", "open [A"},
        {"[]", "<>"},
        {"[A][A]", "11"},
        {"Page [Page#] of [TotalPages#] ", "Page <Page#> of <TotalPages#> "},
    };
    for (const auto& [text, filled] : cases)
        EXPECT_EQ(FillReportVariables(text, value), filled) << text.toStdString();
}

} // namespace
