// The energy report over the real program model and the example projects:
// which pages a layout gives and in what order, every figure against its
// result cell, hours of operation, rebates, the customer block, the logo and
// the page numbers; the PDF written from it read back with poppler: its pages,
// every text on its page, the charts inside their slots.
#include "EnergyReport.h"
#include "EnergyReportTemplate.h"
#include "ExampleReports.h"
#include "ProgramModel.h"
#include "ReportWriters.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "ToolOutput.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

// Opens example projects in a fresh program model, sets layout, options or system inputs, prepares
// the report and compares its named page objects with the result cells. Preparing gives a document
// in memory; the tests of PDF and RTF output write it to a temporary folder and read it back,
// mostly with command-line tools. Preparing leaves the cells on the last system of the report
// order, so a test that wants another system's figures must show that system first. The
// prepared-for lines are made by a separate call after opening a project, and again after editing
// what they contain. PrintTo stands outside the unnamed namespace so that GoogleTest finds it by
// argument-dependent look-up and prints readable texts when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The build supplies the data folder as a string literal, which the compiler joins with the rest
// of the path.
const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

class EnergyReportTest : public ::testing::Test {
protected:
    // Removes the folder and everything the test wrote into it when the fixture is destroyed.
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    // Declared last and therefore destroyed first, while the store, dialogs and other services
    // handed to it still exist. Keep it below them.
    std::unique_ptr<TProgramModel> model;

    // Builds a new model for each test, with the program folder pointed at the temporary folder
    // before the first display.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect});
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
    }

    void Open(const QString& file)
    {
        ASSERT_TRUE(model->Session().LifeCycle().OpenProjectFile(file, false));
        // A step change makes the prepared-for lines, as the user's way to Step 5 does.
        model->Session().Calculation().PrepareCalculation();
    }
    // Gives the path of the example plant with n systems, placed with the help of the temporary
    // folder. The check is non-fatal because GoogleTest's fatal assertions cannot be used in a
    // function that returns a value.
    QString PlantOf(int n)
    {
        const QString path = ExamplePlantOf(QStringLiteral(DORLIX_DATA_DIR), dir.path(), n);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    TReportLayout& Layout() { return model->Session().Steps().ReportLayout(); }
    // Sets all six switches, so charts left out of the list are turned off and an empty list turns
    // off every chart.
    void ChooseCharts(std::initializer_list<int> charts)
    {
        for (int n = 1; n <= 6; ++n)
            Layout().SetChart(n, std::find(charts.begin(), charts.end(), n) != charts.end());
    }
    // A failed preparation is recorded and an empty document returned, so callers check the page
    // count or use at() before reading a page.
    TReportDocument Prepare(bool rtf = false)
    {
        std::optional<TReportDocument> document = model->Report().PrepareReport(rtf);
        EXPECT_TRUE(document.has_value());
        return document.value_or(TReportDocument{});
    }
    static QStringList PageNames(const TReportDocument& document)
    {
        QStringList names;
        for (const TReportPage& page : document.Pages)
            names << page.Name;
        return names;
    }
    // A missing object is recorded as a failure and read as an empty text. A test expecting ""
    // therefore cannot pass just because the name is wrong.
    static QString Text(const TReportPage& page, const QString& name)
    {
        const TReportObject* o = page.Find(name);
        EXPECT_NE(o, nullptr) << name.toStdString();
        return o ? o->Text : QString();
    }
    // As with Text, a missing object fails the test by itself and does not pass for a hidden one.
    static bool Visible(const TReportPage& page, const QString& name)
    {
        const TReportObject* o = page.Find(name);
        EXPECT_NE(o, nullptr) << name.toStdString();
        return o && o->Visible;
    }
    QString Cell(int n) const { return model->Results().Cells.Text(n); }
    // Systems are numbered from 1. The reference leads into the live project, so a setter called
    // on it changes what the next report calculates.
    TWexEnergySystemAnalysis& Slot(int i) { return *model->Globals().ProjectAnalysis.Items(i); }
    // The system's cells as the editor shows them.
    void Show(int i)
    {
        // The record comes first, then the fields, then the calculation; afterwards the cells hold
        // system i's figures instead of those of the last system prepared.
        model->Editor().Transfer_Record_To_System(i);
        model->Editor().Set_Fields(TFieldsMode::Show);
        model->Editor().Calculate_Single_System(i, 0, 3);
    }
};

// ---------------------------------------------------------------------------
// Pages by the layout choices

TEST_F(EnergyReportTest, PagesFollowTheLayoutInTreeOrder)
{
    // perSystem lists the pages repeated for each system after Page1. With three systems,
    // {"Page2", "Page3"} makes 1 + 3 * 2 = 7 pages.
    struct Case {
        const char* what;
        std::function<void(TReportLayout&)> choose;
        std::initializer_list<int> charts;
        QStringList perSystem;
    };
    // Two charts share a page, so five charts take three pages, the last with one chart. Page2 is
    // the system data; chart pages start at Page3 even when the system data is off.
    const Case cases[] = {
        {"summary page", [](TReportLayout& l) { l.Page_R1Click(); }, {1, 2, 3, 4, 5, 6}, {}},
        {"system data and two charts", [](TReportLayout&) {}, {1, 2}, {"Page2", "Page3"}},
        {"three charts", [](TReportLayout&) {}, {2, 3, 5}, {"Page2", "Page3", "Page4"}},
        {"five charts", [](TReportLayout&) {}, {1, 2, 3, 4, 5}, {"Page2", "Page3", "Page4", "Page5"}},
        {"charts only", [](TReportLayout& l) { l.Page_R2bClick(false); }, {4}, {"Page3"}},
        {"chart pages but no chart", [](TReportLayout&) {}, {}, {"Page2"}},
        {"no chart pages", [](TReportLayout& l) { l.Page_R2cClick(false); }, {1, 2}, {"Page2"}},
    };
    Open(PlantOf(3));
    model->Report().BuildReportOrder();
    const std::vector<int> order = model->Report().ReportOrder();
    // Fatal, because the expected page lists below are built from this order.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order, std::vector<int>(model->Tree().BuildReportOrder().begin(), model->Tree().BuildReportOrder().end()));
    QStringList names;
    for (int i : order)
        names << SystemNameText(model->Globals().ProjectAnalysis, i);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the same layout for each case, systems with both data and chart pages, since
        // the choices of the case before are still set. The case's own choice must come after
        // this.
        Layout().Page_R2Click();
        Layout().Page_R2bClick(true);
        Layout().Page_R2cClick(true);
        c.choose(Layout());
        ChooseCharts(c.charts);
        const TReportDocument document = Prepare();
        // The first page appears once in every layout; the summary case adds nothing to it.
        QStringList expected{"Page1"};
        for (size_t s = 0; s < (c.perSystem.isEmpty() ? 0 : order.size()); ++s)
            expected << c.perSystem;
        EXPECT_EQ(PageNames(document), expected);
        // Each system's pages carry its name, in tree order.
        for (size_t p = 1; p < document.Pages.size(); ++p) {
            // Maps a page to its system: with two pages each, pages 1 and 2 give names[0] and
            // pages 3 and 4 give names[1]. Integer division does the grouping.
            const QString system = names[int((p - 1) / c.perSystem.size())];
            const TReportPage& page = document.Pages[p];
            // The header object of a chart page is numbered one above its page: Page3 carries
            // Application_Name4.
            const QString header = page.Name == "Page2" ? QStringLiteral("Application_Name_Header")
                                                         : QStringLiteral("Application_Name%1").arg(page.Name.back().digitValue() + 1);
            EXPECT_EQ(Text(page, header), system) << page.Name.toStdString();
        }
        // Pages are counted over the whole document, not per system. The blank at the end belongs
        // to the printed text.
        const QString count = QString::number(document.Pages.size());
        EXPECT_EQ(Text(document.Pages.back(), "Memo_PageNumber"), "Page " + count + " of " + count + " ");
    }
}

TEST_F(EnergyReportTest, SummaryOfAManySystemProjectIsOnePageOfProjectFigures)
{
    Open(Examples + "plant.DRLX5KProj");
    Layout().Page_R1Click();
    // Counts the progress calls. A summary is a single step of work however many systems the
    // project has, so one call with 1 of 1 is expected.
    int calls = 0;
    const std::optional<TReportDocument> document = model->Report().PrepareReport(false, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(done, 1);
        EXPECT_EQ(total, 1);
        return true;
    });
    ASSERT_TRUE(document);
    ASSERT_EQ(document->Pages.size(), 1u);
    EXPECT_EQ(calls, 1);
    const TReportPage& page = document->Pages[0];
    EXPECT_EQ(Text(page, "Memo_PageNumber"), "Page 1 of 1 ");
    // Pairs each object on the page with the result cell whose text it must show.
    const std::pair<const char*, int> figures[] = {
        {"fmvPge1_UtilRate_Valu", 98},
        {"fmvPge1_UtilDmndChrg_Valu", 94},
        {"fmvPge1_UtilAltrRate_Valu", 93},
        {"Summary_Page_Present_System_Label", 17},
        {"Summary_Page_Drive_System_Label", 19},
        {"Summary_Page_Energy_Saved_Label", 32},
        {"Summary_Page_Energy_Saved_Per_Year_Label", 71},
        {"Summary_Page_Yearly_Savings_Label", 27},
        {"Summary_Page_Present_System_Co2_Label", 11},
        {"Summary_Page_Drive_System_Co2_Label", 13},
        {"Summary_Page_Energy_Saved_Co2_Label", 24},
        {"Summary_Page_Total_Project_Cost_Label", 59},
        {"fmvSummary_TotalProjectRebates", 85},
        {"Summary_Page_Simple_Payback_Label", 21},
        {"CO2LABEL", 3},
        {"WEIGHTLABEL", 99},
    };
    for (const auto& [name, cell] : figures) {
        // Two empty texts would compare equal, so the cell must hold something before the
        // comparison means anything.
        EXPECT_FALSE(Cell(cell).isEmpty()) << name;
        EXPECT_EQ(Text(page, name), Cell(cell)) << name;
    }
    EXPECT_EQ(Text(page, "Project_Name_Field"), "Mill utilities energy study");
    EXPECT_EQ(Text(page, "Summary_Page_Utility_Label"), "Valley Electric");
    EXPECT_EQ(Text(page, "Label_UtilRate"), model->Globals().Prm.PrmTitle(4) + ":");
    EXPECT_EQ(Text(page, "Label_UtilAltrRate"), "Alternate Rate:");
    // The project payback chart is there, with its data.
    const TReportObject* chart = page.Find("fpvSummary_PaybackPerYear");
    // All three are checked at once because the lines below read through the pointer and the chart
    // in it.
    ASSERT_TRUE(chart && chart->Visible && chart->Chart);
    EXPECT_EQ(chart->Chart->Name, model->Results().Charts.PaybackChart2.Name);
    EXPECT_EQ(chart->Chart->Series.size(), model->Results().Charts.PaybackChart2.Series.size());
}

// ---------------------------------------------------------------------------
// Figures of the system-data page

TEST_F(EnergyReportTest, EveryFigureOfASystemsPageIsTheTextOfItsCell)
{
    Open(Examples + "plant.DRLX5KProj");
    // Without charts each system has exactly one page, so page s + 1 belongs to the system at
    // order[s].
    ChooseCharts({});
    const TReportDocument document = Prepare();
    const std::vector<int> order = model->Report().ReportOrder();
    // Guards the page subscripts in the loop: one summary page plus one for each system.
    ASSERT_EQ(document.Pages.size(), order.size() + 1);
    // After the run the cells show the last system prepared.
    EXPECT_EQ(Cell(91), SystemNameText(model->Globals().ProjectAnalysis, order.back()));

    // Cells 91 and 92 each feed two objects, once in the heading and once in the system's own
    // block.
    const std::pair<const char*, int> figures[] = {
        {"Application_Name_Header", 91}, {"Application_Field01", 92}, {"System_ID01", 91}, {"System_ID02", 92},
        {"System_ID03", 36}, {"Field_CataNumb", 2}, {"Field_DrivInstCost", 4}, {"Field_DrivPric", 6},
        {"Field_MotrEffc", 37}, {"Field_MotrFla", 39}, {"Field_MotrPowr", 41}, {"Field_MotrVltg", 44},
        {"Field_NumbOfSyst", 45}, {"Field_UtilDmndChrgRebt", 95}, {"Field_UtilMotrPowrRebt", 97},
        {"Field_Savings01", 46}, {"Field_Savings02", 14}, {"Field_Savings03", 15}, {"Field_SavingsTotal01", 47},
        {"Field_SavingsTotal02", 16}, {"Field_SavingsTotal03", 18}, {"Field_SavingsTotal", 30},
        {"Field_SavingsTotalTotal", 31}, {"Field_EstimationSingle01", 28}, {"Field_EstimationSingle02", 33},
        {"Field_EstimationSingle03", 25}, {"Field_EstimationTotal01", 29}, {"Field_EstimationTotal02", 34},
        {"Field_EstimationTotal03", 26}, {"Field_SimplePaybackTime", 20}, {"Field_Single_CFP01", 8},
        {"Field_Single_CFP02", 9}, {"Field_Single_CFP03", 22}, {"Field_Total_CFP01", 10},
        {"Field_Total_CFP02", 12}, {"Field_Total_CFP03", 23}, {"Field_TotalPaybackY101", 55},
        {"Field_TotalPaybackY102", 62}, {"Field_TotalPaybackY103", 86}, {"Field_TotalPaybackY104", 70},
        {"Field_TotalPaybackY204", 72}, {"Field_TotalPaybackY304", 73}, {"Field_TotalPaybackY404", 74},
        {"Field_TotalPaybackY504", 75}, {"Field_TotalPaybackYT01", 53}, {"Field_TotalPaybackYT02", 60},
        {"Field_TotalPaybackYT03", 84}, {"Field_TotalPaybackYT04", 69}, {"Field_TotalPaybackTotal01", 64},
        {"Field_TotalPaybackTotal05", 68}, {"Field_TotalPaybackTTotal01", 63}, {"Field_SavdUtilDmndChrg_Yer1", 78},
        {"Field_SavdUtilDmndChrg_Yer2", 80}, {"Field_SavdUtilDmndChrg_Yer5", 83}, {"Field_SavdUtilDmndChrg_Totl", 76},
        {"CO2LABEL", 3}, {"WEIGHTLABEL", 99},
    };
    for (size_t s = 0; s < order.size(); ++s) {
        SCOPED_TRACE("system " + std::to_string(order[s]));
        const TReportPage& page = document.Pages[s + 1];
        // The document is already finished; this calculates the system again the editor's way, so
        // the texts of two separate runs are compared.
        Show(order[s]);
        // Calculated figures, not the cleared cells' "N/A".
        for (const int cell : {30, 41, 63})
            ASSERT_NE(Cell(cell), NotAvailableText) << cell;
        for (const auto& [name, cell] : figures)
            EXPECT_EQ(Text(page, name), Cell(cell)) << name;
        const TEditorFields& f = model->Fields();
        // The ten points run downwards: n = 1 is the object ending in 100, with edits 26 and 16,
        // and n = 10 the one ending in 10, with edits 35 and 25.
        for (int n = 1; n <= 10; ++n) {
            const QString k = QString::number(110 - 10 * n);
            EXPECT_EQ(Text(page, "Field_Flow" + k), f.ParameterEdit(25 + n)->Text() + " %");
            EXPECT_EQ(Text(page, "Field_TimeFlow" + k), f.ParameterEdit(15 + n)->Text() + " %");
            EXPECT_EQ(Text(page, "Field_Rate" + k), f.PeakSelect[n].Checked ? "A" : "B");
        }
        // A pump shows its minimum head, a fan nothing there.
        const bool pump = Slot(order[s]).GetApplication_Type() == 1;
        // For a fan both objects must still be on the page with an empty text, since Text fails on
        // a missing one.
        EXPECT_EQ(Text(page, "Label_FlowMiniHead"), pump ? "Minimum Head:" : "");
        EXPECT_EQ(Text(page, "Field_FlowMiniHead"), pump ? Cell(7) : "");
    }
}

// The report calculates every system without the editor: what the editor
// shows, and every system's inputs, are as they were before the run.
TEST_F(EnergyReportTest, TheReportLeavesTheEditorAndTheSystemsAsTheyWere)
{
    Open(Examples + "plant.DRLX5KProj");
    // Puts a known system into the editor. The report ends on a different one, so anything it left
    // behind would show in the snapshots.
    Show(1);
    // Takes a snapshot of the editor as a list of texts, so one comparison covers everything and a
    // failure prints what differs.
    const auto editor = [this] {
        const TEditorFields& f = model->Fields();
        QStringList texts{f.SystemIndentification.Text, f.UtilityName.Text, f.CatNumber.Text,
                          QString::number(f.RebateYearly.Checked), QString::number(f.AppType.SelectedId(-1))};
        // Records the value next to the text, so a changed value behind an unchanged text is
        // noticed too. Numbers without an edit are skipped.
        for (int n = 1; n <= PrmCount; ++n)
            if (const TPlainPrmEdit* edit = f.ParameterEdit(n))
                texts << edit->Text() + "=" + QString::number(model->Globals().Prm.PrmValue(n));
        for (int i = 1; i <= 10; ++i)
            texts << QString::number(f.PeakSelect[i].Checked);
        return texts;
    };
    // Takes texts and numbers from every system's record, so a calculation that wrote its working
    // values back would be noticed.
    const auto systems = [this] {
        QStringList inputs;
        for (int i = 1; i <= model->Session().ProjectStatus().SystemCount(); ++i)
            inputs << QString::fromStdString(Slot(i).GetUtility_Name() + Slot(i).GetApplication_Description()) +
                          QString::number(Slot(i).GetUtility_Rate()) + QString::number(Slot(i).GetFlow_Control());
        return inputs;
    };
    // Both snapshots must be taken before preparing, because they are the reference for the
    // comparison afterwards.
    const QStringList editorBefore = editor(), systemsBefore = systems();
    const TReportDocument document = Prepare();
    // More than five pages make sure that the report really went through the systems.
    ASSERT_GT(document.Pages.size(), 5u);
    ASSERT_NE(model->Report().ReportOrder().back(), 1); // the last system prepared is another
    EXPECT_EQ(editor(), editorBefore);
    EXPECT_EQ(systems(), systemsBefore);
}

TEST_F(EnergyReportTest, HoursOfOperation)
{
    struct Case {
        int hoursPerDay, daysPerWeek, weeksPerYear;
        bool switch28Off;
        QString total;
        QString hoursAt10Percent; // a point with 10 % of the time
    };
    // 8 * 7 * 52 = 2,912. Round-the-clock entries give 24 * 7 * 52 = 8,736, which is raised to the
    // 8,760 hours of 365 days unless switch 28 is off. A tenth is rounded: 873.6 becomes 874.
    const Case cases[] = {
        {8, 7, 52, false, "2,912 Hours/Year", "291"},
        {24, 7, 52, false, "8,760 Hours/Year", "876"},
        {24, 7, 52, true, "8,736 Hours/Year", "874"},
        {10, 5, 50, false, "2,500 Hours/Year", "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        // Each case needs a model of its own, because the feature query is handed over when the
        // model is made. The services of the fixture are used again.
        model = std::make_unique<TProgramModel>(
            QLocale::c(), store, Inv_Array{},
            TProgramServices{dialogs, files, appSelect, nullptr,
                             c.switch28Off ? TFeatureQuery([](int n) { return n == 28 || FeatureDisabled(n); })
                                           : TFeatureQuery{}});
        // Repeats the fixture's own start-up, since this model did not go through SetUp.
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
        Open(Examples + "single-fan.DRLX5KProj");
        Slot(1).SetHours_PerDay(c.hoursPerDay);
        Slot(1).SetDays_PerWeek(c.daysPerWeek);
        Slot(1).SetWeeks_PerYear(c.weeksPerYear);
        // Points 7, 8 and 9 from 16, 5, 0 % to 11, 0, 10 %: still 100 % in all.
        Slot(1).SetFlow_Time(7, 11);
        Slot(1).SetFlow_Time(8, 0);
        Slot(1).SetFlow_Time(9, 10);
        const TReportDocument document = Prepare();
        ASSERT_GE(document.Pages.size(), 2u);
        const TReportPage& page = document.Pages[1];
        EXPECT_EQ(Text(page, "Field_TotalHours"), c.total);
        // Point 9 is the 20 % flow point (110 - 10 * 9), the one given 10 % of the time above.
        EXPECT_EQ(Text(page, "Field_TimeHFlow20"), c.hoursAt10Percent);
        EXPECT_EQ(Text(page, "Field_Opr_Label1"), "Hours per Day:");
        EXPECT_EQ(Text(page, "Field_Opr_Label2"), "Days per Week:");
        EXPECT_EQ(Text(page, "Field_Opr_Label3"), "Weeks per Year:");
        EXPECT_EQ(Text(page, "Field_Operation01"), QString::number(c.hoursPerDay) + " Hours");
        EXPECT_EQ(Text(page, "Field_Operation03"), QString::number(c.weeksPerYear) + " Weeks");
        EXPECT_EQ(Text(page, "Field_TotHours_Label"), "Total Hours:");
    }

    // Hours per year: one row, the other two a blank.
    Slot(1).SetHoursSelect(1);
    // The model is still that of the last case, whose hours per day, days and weeks stay in the
    // record but no longer count.
    Slot(1).SetHours_PerYear(6000);
    // Copies the page, because the document is a temporary that ends with this statement; at()
    // throws if the page is missing.
    const TReportPage page = Prepare().Pages.at(1);
    EXPECT_EQ(Text(page, "Field_Opr_Label1"), "Hours per Year:");
    // The text the editor shows for the system's 6000 hours.
    EXPECT_EQ(Text(page, "Field_Operation01"), "6,000 Hours");
    EXPECT_EQ(Text(page, "Field_TotalHours"), "6,000 Hours");
    // The unused rows carry a single blank, which is not the same as an empty text here.
    for (const char* blank : {"Field_Opr_Label2", "Field_Opr_Label3", "Field_Operation02", "Field_Operation03"})
        EXPECT_EQ(Text(page, blank), " ") << blank;
    // 10 % of 6,000 hours.
    EXPECT_EQ(Text(page, "Field_TimeHFlow20"), "600");

    // 8,736 typed as hours per year is what the calculation uses: the
    // duty-cycle hours follow it, as the total beside them does.
    Slot(1).SetHours_PerYear(8736);
    // The total stays at 8,736, whereas the same number reached through 24 hours, 7 days and 52
    // weeks became 8,760 above.
    const TReportPage typed = Prepare().Pages.at(1);
    EXPECT_EQ(Text(typed, "Field_TotalHours"), "8,736 Hours");
    EXPECT_EQ(Text(typed, "Field_TimeHFlow20"), "874");
}

TEST_F(EnergyReportTest, AOneTimeRebateShowsOnlyInYearOneAndTheTotal)
{
    Open(Examples + "single-fan.DRLX5KProj");
    // The one-time round comes first, and both rounds write the interval themselves, so neither
    // depends on the project file.
    for (const bool yearly : {false, true}) {
        SCOPED_TRACE(yearly ? "yearly" : "one-time");
        Slot(1).SetUtility_MotorPowerRebate(20);
        // Interval 0 repeats the rebate every year, 1 pays it once.
        Slot(1).SetUtility_MotorPowerRebateInterval(yearly ? 0 : 1);
        const TReportPage page = Prepare().Pages.at(1);
        EXPECT_EQ(Text(page, "Field_TotalPaybackY103"), Cell(86));
        EXPECT_EQ(Text(page, "Field_TotalPaybackYT03"), Cell(84));
        // Without this check, an uncalculated "N/A" on both sides would pass the comparison with
        // the page.
        EXPECT_NE(Cell(86), "N/A");
        // Cells 87 to 90 hold years 2 to 5, so year 2 reads cell 85 + 2. For a one-time rebate the
        // page must be empty there.
        for (int year = 2; year <= 5; ++year)
            EXPECT_EQ(Text(page, "Field_TotalPaybackY" + QString::number(year) + "03"), yearly ? Cell(85 + year) : "")
                << year;
    }
}

// ---------------------------------------------------------------------------
// Objects filled before output

TEST_F(EnergyReportTest, CustomerBlockSetupTextsAndRtfFrame)
{
    Open(Examples + "plant.DRLX5KProj");
    // The ampersand and the line break must reach the page unchanged.
    model->Setup().CompanyInfo.Text = "Torque & Sons\nService dept.";
    model->Setup().PrBy.Text = "J. Smith";
    ChooseCharts({});
    // Goes through all four combinations on one model, so something hidden in one run and not
    // restored would show in the next.
    for (const bool customerBlock : {true, false}) {
        for (const bool rtf : {true, false}) {
            SCOPED_TRACE(std::string(customerBlock ? "block" : "no block") + (rtf ? ", rtf" : ""));
            model->Globals().Options.ReportCustomerBlock = customerBlock;
            const TReportDocument document = Prepare(rtf);
            const TReportPage& first = document.Pages.at(0);
            EXPECT_EQ(Visible(first, "TO_Field"), customerBlock);
            // Without the block, the text itself is emptied as well as its heading hidden.
            EXPECT_EQ(Text(first, "Customer_Info_Field"),
                      customerBlock ? model->Session().Calculation().PreparedFor().join('\n') : QString());
            EXPECT_EQ(Text(first, "Company_Info_Field"), "Torque & Sons\nService dept.");
            EXPECT_EQ(Text(first, "PrepBy_Info_Field"), "J. Smith");
            // Every run starts from the stored template: FRAME1 comes back.
            EXPECT_EQ(Visible(document.Pages.at(1), "FRAME1"), !rtf);
        }
    }
    // The lines do hold the project's contact, so the comparison above was not between two empty
    // texts.
    EXPECT_TRUE(model->Session().Calculation().PreparedFor().contains("Dana Whitfield"));
}

TEST_F(EnergyReportTest, ALogoShowsOnlyWhenItsFileLoads)
{
    Open(Examples + "single-fan.DRLX5KProj");
    const QString good = dir.filePath("logo.png");
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(good));
    const QString corrupt = dir.filePath("corrupt.png");
    QFile bad(corrupt);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Begins with the PNG signature but holds no image, so recognising the signature alone is not
    // enough to count as a picture.
    bad.write("\x89PNG\r\n\x1a\n not a picture");
    // Closing flushes the bytes to disk before the report reads the file.
    bad.close();

    // A PNG named as a JPEG is still a picture; a FIFO, a device and a folder
    // are none and must not hold the report up.
    const QString misnamed = dir.filePath("logo.jpg");
    ASSERT_TRUE(QFile::copy(good, misnamed));
    const QString fifo = dir.filePath("logo.fifo");
    // Makes a named pipe that nobody writes to.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that simply opened and read them would hang. The empty name stands for no logo
    // chosen.
    const std::pair<QString, bool> cases[] = {
        {good, true},  {misnamed, true},       {corrupt, false},   {dir.filePath("missing.png"), false},
        {fifo, false}, {"/dev/zero", false},   {dir.path(), false}, {QString(), false}};
    for (const auto& [file, shown] : cases) {
        SCOPED_TRACE(file.toStdString());
        model->Globals().Options.LogoFileName = file;
        // Copied out of the temporary document, so the object pointers below stay valid for the
        // rest of this round.
        const TReportPage page = Prepare().Pages.at(0);
        const TReportObject* picture = page.Find("Company_Logo_Field");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Visible, shown);
        // Hiding the object is not enough: it must carry no image either.
        EXPECT_EQ(picture->Image.isNull(), !shown);
        // With a logo the company information starts 1 mm below it.
        const TReportObject* info = page.Find("Company_Info_Field");
        // Without a picture the company information moves up to where the logo would start,
        // leaving no gap.
        if (shown)
            EXPECT_NEAR(info->Rect.top(), picture->Rect.bottom() + ReportMinimumSpacing, 0.01);
        else
            EXPECT_NEAR(info->Rect.top(), picture->Rect.top(), 0.01);
    }
}

TEST_F(EnergyReportTest, CheckedChartsFillTheSlotsInOrder)
{
    Open(Examples + "single-fan.DRLX5KProj");
    // The gaps between the numbers matter: charts 2, 3 and 6 must move up into slots 1, 2 and 3.
    ChooseCharts({2, 3, 6});
    const TReportDocument document = Prepare();
    ASSERT_EQ(PageNames(document), QStringList({"Page1", "Page2", "Page3", "Page4"}));
    const TResultCharts& charts = model->Results().Charts;
    // Expected slot and source: chart 2 is DutyChart3, chart 3 is PowerChart1 and chart 6 is
    // SaveChart.
    const std::pair<int, const TChartData*> filled[] = {
        {1, &charts.DutyChart3}, {2, &charts.PowerChart1}, {3, &charts.SaveChart}};
    for (const auto& [slot, chart] : filled) {
        // Slots 1 and 2 are on Page3, at index 2, and slot 3 is on Page4, at index 3.
        const TReportPage& page = document.Pages[slot <= 2 ? 2 : 3];
        const TReportObject* picture = page.Find(ReportChartSlotName(slot));
        ASSERT_TRUE(picture && picture->Chart) << slot;
        EXPECT_TRUE(picture->Visible);
        EXPECT_EQ(picture->Chart->Name, chart->Name);
        ASSERT_EQ(picture->Chart->Series.size(), chart->Series.size());
        // Comparing the points shows that the slot got this chart's data and not just its name;
        // the next check rules out two empty series.
        EXPECT_EQ(picture->Chart->Series[0].Points, chart->Series[0].Points);
        EXPECT_FALSE(picture->Chart->Series[0].Points.empty());
    }
    // The unused half of the last chart page keeps its object, but empty and hidden.
    const TReportObject* fourth = document.Pages[3].Find("ENERGY_PICTURE4");
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->Chart);
    EXPECT_FALSE(fourth->Visible);
}

TEST_F(EnergyReportTest, ProgressCanCancelAndNothingWithoutAProject)
{
    // Before a project is opened there is nothing to report, and the result is empty.
    EXPECT_FALSE(model->Report().PrepareReport());
    Open(Examples + "plant.DRLX5KProj");
    std::vector<std::pair<int, int>> told;
    // Returning false asks for the run to stop. The calls are recorded first, so the refused one
    // is in the list too.
    const auto cancelAtTwo = [&](int done, int total) {
        told.emplace_back(done, total);
        return done < 2;
    };
    EXPECT_FALSE(model->Report().PrepareReport(false, cancelAtTwo));
    const int systems = model->Session().ProjectStatus().SystemCount();
    // The total is the number of systems, and no call may follow the refusal at 2.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, systems}, {2, systems}}));
}

// Runs a command-line tool and decodes what it prints as UTF-8. Some callers ignore the text and
// look for the file the tool writes instead.
QString Tool(const QString& program, const QStringList& arguments)
{
    return QString::fromUtf8(ToolOutput(program, arguments));
}

// Line breaks and spacing in extracted text follow the layout of the page, so both sides are
// stripped of white space before they are compared.
QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The example plant's first three systems' full report written as PDF, to be
// read back with poppler's tools.
class EnergyReportPdfTest : public EnergyReportTest {
protected:
    // Kept from SetUp, so the tests hold the file against the very document it was written from.
    TReportDocument document;
    QString pdf;

    void SetUp() override
    {
        // Must come first: it makes the model that Open works on.
        EnergyReportTest::SetUp();
        Open(PlantOf(3));
        document = Prepare();
        pdf = dir.filePath(QStringLiteral("plant.pdf"));
        const TReportWriteResult written = WriteReport(document, TReportFormat::Pdf, pdf, QLocale::c());
        ASSERT_TRUE(written.Ok()) << written.Error.toStdString();
    }
};

TEST_F(EnergyReportPdfTest, EveryTextOfEveryPageIsOnThatPageOfTheFile)
{
    // The full report of three systems with every section: the summary, then
    // system data and three chart pages for each system.
    ASSERT_EQ(document.Pages.size(), 13u);
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+13\\n")))) << info.toStdString();

    int compared = 0;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        // The first and last page options name the same page, so a text that landed on a
        // neighbouring page is not accepted. The closing "-" sends the text to standard output.
        const QString page = WithoutBlanks(
            Tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
                                              QStringLiteral("-")}));
        ASSERT_FALSE(page.isEmpty()) << "page " << i + 1;
        for (const TReportObject& object : document.Pages[i].Objects) {
            const QString text = WithoutBlanks(object.Text);
            // Hidden objects, pictures and lines, and texts made of blanks alone leave nothing to
            // look for in the file.
            if (!object.Visible || object.Kind != TReportObjectKind::Text || text.isEmpty())
                continue;
            EXPECT_TRUE(page.contains(text)) << "page " << i + 1 << ", " << object.Name.toStdString() << ": "
                                             << object.Text.toStdString();
            ++compared;
        }
    }
    // Hundreds of figures and captions, not a handful.
    EXPECT_GT(compared, 500);
    // The last system prepared is on screen: its yearly savings is the one
    // its system-data page printed.
    const QString yearly = model->Results().Cells.Text(25);
    // Makes sure that the figure compared next was calculated.
    EXPECT_NE(yearly, QStringLiteral("N/A"));
    // Index 9 is the third system's data page: one summary page plus two systems of four pages.
    EXPECT_EQ(document.Pages[9].Find(QStringLiteral("Field_EstimationSingle03"))->Text, yearly);
}

// A 300-character system name and city stay on the page: every word poppler
// finds in the PDF lies inside the paper, none cut at its edge.
TEST_F(EnergyReportTest, LongNamesStayOnThePage)
{
    Open(PlantOf(1));
    // "Mill " has five characters, and 60 of them make 300.
    const QString longText = QStringLiteral("Mill ").repeated(60);
    Slot(1).SetApplication_Description(longText.toStdString());
    model->Session().Step1Form().Step1Edited(TStep1Field::City, longText);
    // Runs again after the edits, because Open made the prepared-for lines before the long texts
    // were set.
    model->Session().Calculation().PrepareCalculation();
    const TReportDocument document = Prepare();
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    const TReportWriteResult written = WriteReport(document, TReportFormat::Pdf, pdf, QLocale::c());
    ASSERT_TRUE(written.Ok()) << written.Error.toStdString();
    // With this option pdftotext lists each word with its box, in points, as marked-up text.
    const QString boxes = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
    const double width = page.match(boxes).captured(1).toDouble();
    // Also stops the test when no page was found, since a missing match reads as 0.
    ASSERT_GT(width, 600);
    int words = 0, mills = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"[\\d.-]+\" xMax=\"([\\d.-]+)\"[^>]*>([^<]*)<"))
             .globalMatch(boxes)) {
        ++words;
        // The comparison counts as 1 or 0, so this tallies the words of the long texts.
        mills += m.captured(3) == QStringLiteral("Mill");
        EXPECT_GE(m.captured(1).toDouble(), 0) << m.captured(3).toStdString();
        EXPECT_LE(m.captured(2).toDouble(), width) << m.captured(3).toStdString();
    }
    EXPECT_GT(words, 100);
    EXPECT_GT(mills, 2); // the long texts are there, shortened

    // The RTF's text frames stay within the page's width too (a frame three
    // pages wide made a word processor move the customer block about).
    const QString rtf = dir.filePath(QStringLiteral("long.rtf"));
    // The document is prepared again for RTF, because the layout differs: FRAME1 is hidden there.
    ASSERT_TRUE(WriteReport(Prepare(true), TReportFormat::Rtf, rtf, QLocale::c()).Ok());
    QFile rtfFile(rtf);
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
    const QString rtfText = QString::fromLatin1(rtfFile.readAll());
    // RTF measures in twips, 1440 to the inch; 15 for each paper unit means 96 units to the inch.
    const int pageTwips = static_cast<int>(std::lround(document.Pages[0].PaperSize.width() * 15));
    int frames = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("\\\\posx(\\d+)\\\\posy\\d+\\\\absw(\\d+)")).globalMatch(rtfText)) {
        ++frames;
        // The left position plus the width is the frame's right edge.
        EXPECT_LE(m.captured(1).toInt() + m.captured(2).toInt(), pageTwips) << m.captured(0).toStdString();
    }
    // Without a minimum, a pattern that matched nothing would pass the loop unnoticed.
    EXPECT_GT(frames, 100);
}

// Each word poppler finds in a PDF, with its page and box (in points).
struct TWordBox {
    // Counted from 1 in WordBoxes; 0 means not set.
    int Page = 0;
    QRectF Box;
    QString Text;
};

// Returns the words page by page in the order of the file, which the overlap check relies on.
// paper receives the size of the last page read.
std::vector<TWordBox> WordBoxes(const QString& pdf, QSizeF& paper)
{
    std::vector<TWordBox> words;
    const QString boxes = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // One pattern finds either a page or a word, in file order. Groups 1 and 2 are the page's
    // size, groups 3 to 6 a word's box and group 7 its text.
    const QRegularExpression item(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"|"
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)<"));
    int page = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(boxes)) {
        // Group 1 is filled only for a page tag, so the words that follow belong to the page
        // counted here.
        if (!m.captured(1).isEmpty()) {
            ++page;
            paper = {m.captured(1).toDouble(), m.captured(2).toDouble()};
            continue;
        }
        words.push_back({page, QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                      QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                         m.captured(7)});
    }
    return words;
}

// Every word lies on its page, and no two words of a page cover each other.
// A word's box is its font's full height, taller than the pitch of tightly
// set lines, so boxes of neighbouring lines may share a sliver of height.
void ExpectWordsOnThePageAndApart(const QString& pdf, const std::string& what)
{
    QSizeF paper;
    const std::vector<TWordBox> words = WordBoxes(pdf, paper);
    // An empty or unreadable file would give no words and so no overlaps; this keeps it from
    // passing.
    ASSERT_GT(words.size(), 100u) << what;
    const QRectF page(QPointF(0, 0), paper);
    int overlaps = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TWordBox& a = words[i];
        EXPECT_TRUE(page.contains(a.Box)) << what << ": page " << a.Page << " \"" << a.Text.toStdString() << "\"";
        // Compares each pair once and stops at the first word of the next page, which is right
        // only while the words are in page order.
        for (std::size_t j = i + 1; j < words.size() && words[j].Page == a.Page; ++j) {
            const QRectF both = a.Box.intersected(words[j].Box);
            // Allows 30 % of the lower box: for heights of 10 and 12 points, up to 3 points
            // shared.
            const double sliver = 0.3 * std::min(a.Box.height(), words[j].Box.height());
            // The count goes up for every overlap because it is the last condition tested, but
            // only the first ten are reported one by one.
            if (both.width() > 1 && both.height() > sliver && overlaps++ < 10)
                ADD_FAILURE() << what << ": page " << a.Page << " \"" << a.Text.toStdString() << "\" over \""
                              << words[j].Text.toStdString() << "\"";
        }
    }
    // Fails on the full count, including overlaps past the ten reported.
    EXPECT_EQ(overlaps, 0) << what;
}

// The widest texts a user can make: a 300-character name and city, a
// three-letter currency and the largest amounts. In the PDF and in the RTF
// as a word processor lays it out (LibreOffice, converted to PDF), every word
// stays on its page and none runs over another.
TEST_F(EnergyReportTest, TheWidestTextsStayOnThePageAndApart)
{
    Open(PlantOf(1));
    const QString longText = QStringLiteral("Mill ").repeated(60);
    TWexEnergySystemAnalysis& system = Slot(1);
    system.SetApplication_Description(longText.toStdString());
    model->Session().Step1Form().Step1Edited(TStep1Field::City, longText);
    // These amounts and the currency code below are set on top of the long name and city, so that
    // wide figures and wide texts meet in one report.
    system.SetMotor_Power(99999);
    system.SetUtility_Rate(9.999F);
    system.SetDemand_Charge(999.99F);
    system.SetDrive_Sell_Price(99999999);
    system.SetInstallation_Cost(99999999);
    system.SetUtility_MotorPowerRebate(9999);
    model->Globals().CurrencySymbol = QStringLiteral("CHF");
    // Has to follow all the edits, so that the report is prepared from the widest values.
    model->Session().Calculation().PrepareCalculation();

    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    const TReportWriteResult written = WriteReport(Prepare(), TReportFormat::Pdf, pdf, QLocale::c());
    ASSERT_TRUE(written.Ok()) << written.Error.toStdString();
    ExpectWordsOnThePageAndApart(pdf, "pdf");

    const QString rtf = dir.filePath(QStringLiteral("wide.rtf"));
    ASSERT_TRUE(WriteReport(Prepare(true), TReportFormat::Rtf, rtf, QLocale::c()).Ok());
    const QString converted = dir.filePath(QStringLiteral("converted"));
    // A profile of its own, so the run neither needs nor touches the user's.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("office-profile"))).toString();
    // Converts without a window. The output folder is separate, and the PDF takes the name of the
    // RTF: wide.rtf becomes wide.pdf.
    Tool(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                     converted, rtf});
    const QString fromRtf = converted + QStringLiteral("/wide.pdf");
    // The output of the tool is not looked at, so the file itself tells whether the conversion
    // worked.
    ASSERT_TRUE(QFile::exists(fromRtf)) << "LibreOffice made no PDF of the RTF";
    ExpectWordsOnThePageAndApart(fromRtf, "rtf in LibreOffice");
}

TEST_F(EnergyReportPdfTest, ChartsAreDrawnInTheirSlots)
{
    // Page 3 carries the payback chart (a blue line) over the duty cycle
    // (light blue bars); the page rendered by poppler shows each colour inside
    // its slot and nowhere else on the page.
    const TReportPage& page = document.Pages[2];
    const TReportObject* payback = page.Find(QStringLiteral("ENERGY_PICTURE1"));
    const TReportObject* duty = page.Find(QStringLiteral("ENERGY_PICTURE2"));
    ASSERT_TRUE(payback && duty && payback->Visible && duty->Visible);
    // Has no extension: for a single file pdftoppm adds .png and no page number.
    const QString base = dir.filePath(QStringLiteral("page"));
    // Renders page 3 alone at 48 dots per inch, coarse enough to look at every pixel quickly.
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"),
                                     QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
    const QImage image(base + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // Pixels for each paper unit, about 0.5 with 96 units to the inch drawn at 48 dots. It turns
    // the slots' rectangles into image positions.
    const double scale = image.width() / page.PaperSize.width();
    auto inside = [&](const TReportObject& slot, int x, int y) {
        const QRectF r(slot.Rect.topLeft() * scale, slot.Rect.size() * scale);
        // Tests the middle of the pixel, so one on the border counts for the side where most of it
        // lies.
        return r.contains(x + 0.5, y + 0.5);
    };
    // Smoothed edges mix the line's colour with the background, so each channel may differ by less
    // than 40.
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    int lineInPayback = 0, barsInDuty = 0, strays = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Blue is tested first; a pixel near either colour counts as inside its own slot or as
            // a stray, never both.
            if (near(c, ChartBlue)) {
                inside(*payback, x, y) ? ++lineInPayback : ++strays;
            } else if (near(c, ChartLightBlue)) {
                inside(*duty, x, y) ? ++barsInDuty : ++strays;
            }
        }
    // The minimums show that something was drawn at all. Without them an empty page would have no
    // strays and pass.
    EXPECT_GT(lineInPayback, 50);
    EXPECT_GT(barsInDuty, 200);
    EXPECT_EQ(strays, 0);
}

} // namespace

// The life-cycle economics: off by default and then nothing of the report
// changes; chosen, one page more after the systems, its figures those of the
// Step 4 ranking and its bars the project's sensitivities, read back from
// the PDF with poppler.
TEST_F(EnergyReportTest, TheEconomicsPageComesAfterTheSystemsWhenChosen)
{
    Open(PlantOf(3));
    // The page has to be asked for; the document prepared next is the reference for the one that
    // includes it.
    EXPECT_FALSE(Layout().Options().EconomicsPages);
    const TReportDocument plain = Prepare();
    ASSERT_EQ(plain.Pages.size(), 13u);

    Layout().SetEconomicsPages(true);
    const TReportDocument document = Prepare();
    ASSERT_EQ(document.Pages.size(), 14u);
    for (std::size_t i = 0; i < plain.Pages.size(); ++i) {
        // Fatal, because the loop below uses the same subscripts in both documents.
        ASSERT_EQ(document.Pages[i].Objects.size(), plain.Pages[i].Objects.size()) << i;
        for (std::size_t o = 0; o < plain.Pages[i].Objects.size(); ++o) {
            // Replacing the new total by the old one makes "Page 3 of 14" equal to "Page 3 of 13";
            // any other difference in a text remains and fails.
            const QString was = plain.Pages[i].Objects[o].Text, now = document.Pages[i].Objects[o].Text;
            // Only the page count grows by the page.
            EXPECT_EQ(QString(now).replace(QStringLiteral(" of 14"), QStringLiteral(" of 13")), was) << i << " " << o;
        }
    }
    const TReportPage& page = document.Pages.back();
    EXPECT_EQ(page.Name, QStringLiteral("EconomicsPage1"));
    EXPECT_EQ(Text(page, QStringLiteral("Econ_PageNumber")), QStringLiteral("Page 14 of 14"));

    // The rows are the ranking's texts, the project's last.
    TProjectEconomicsModel& economics = model->Economics();
    const TTextTable ranking = economics.RankingTexts(false);
    // One row for each system; the project's own row is on the page as a fourth.
    ASSERT_EQ(ranking.Rows.size(), 3);
    // Object names count rows and columns from 1, the table from 0.
    for (int c = 0; c < RankingColumnCount; ++c)
        EXPECT_EQ(Text(page, QStringLiteral("Econ_Head_Col%1").arg(c + 1)), ranking.Header[c]);
    EXPECT_EQ(ranking.Header[7], QStringLiteral("CO2 avoided cost ($/ton)")); // the levelised costs are there
    for (qsizetype r = 0; r < ranking.Rows.size(); ++r)
        for (int c = 0; c < RankingColumnCount; ++c)
            EXPECT_EQ(Text(page, QStringLiteral("Econ_Row%1_Col%2").arg(r + 1).arg(c + 1)), ranking.Rows[r][c]);
    EXPECT_EQ(Text(page, QStringLiteral("Econ_Row4_Col1")), QStringLiteral("Project"));

    // Each bar is as long as its change of the NPV, on one scale.
    const std::vector<TTornadoBar> bars = TornadoBars(economics.Sensitivities().Project);
    // Fatal, as the scale is taken from the first bar.
    ASSERT_EQ(bars.size(), 4u);
    // The outline adds half its width on either side of the rectangle, so the drawn length is both
    // together. A missing object has length 0, which is what an undrawn bar is expected to have.
    const auto length = [&](const QString& name) {
        const TReportObject* o = page.Find(name);
        return o ? o->Rect.width() + o->LineWidth : 0.0;
    };
    // The first bar's low side sets the length for one unit of NPV change; all the other sides are
    // then measured against it. A change half as large must be half as long.
    const double scale = length(QStringLiteral("Econ_Bar1_Low")) / std::abs(bars[0].Low);
    // Also proves that the first bar was drawn, since a scale of 0 would make every expected
    // length 0.
    ASSERT_GT(scale, 0);
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (const bool high : {false, true}) {
            const double change = high ? bars[i].High : bars[i].Low;
            const QString name = QStringLiteral("Econ_Bar%1_%2").arg(i + 1).arg(high ? "High" : "Low");
            // A bar shorter than its own height is not drawn.
            EXPECT_NEAR(length(name), std::abs(change) * scale > 6 ? std::abs(change) * scale : 0.0, 1e-6)
                << name.toStdString();
        }

    const QString pdf = dir.filePath(QStringLiteral("economics.pdf"));
    const TReportWriteResult written = WriteReport(document, TReportFormat::Pdf, pdf, QLocale::c());
    ASSERT_TRUE(written.Ok()) << written.Error.toStdString();
    EXPECT_TRUE(Tool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+14\\n"))));
    // Reads only the last page, so the figures cannot be found on a system's page instead.
    const QString last = WithoutBlanks(Tool(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-f"), QStringLiteral("14"), QStringLiteral("-l"),
                                             QStringLiteral("14"), pdf, QStringLiteral("-")}));
    EXPECT_TRUE(last.contains(QStringLiteral("Life-CycleEconomics")));
    // Checks the ranking in the file as well, since a text in the document could still be lost or
    // cut in writing.
    for (const QStringList& row : ranking.Rows)
        for (const QString& cell : row)
            EXPECT_TRUE(last.contains(WithoutBlanks(cell))) << cell.toStdString();
    for (const TTornadoBar& b : bars)
        EXPECT_TRUE(last.contains(WithoutBlanks(b.Caption))) << b.Caption.toStdString();
}
