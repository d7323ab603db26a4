// The energy report over the open project (see EnergyReport.h): the value
// table, the fills before output, pictures and chart slots, page selection
// and the run that prepares every system's pages.
#include "EnergyReport.h"

#include "CompanyLogo.h"
#include "EnergyReportTemplate.h"
#include "ProgramModel.h"
#include "ResultCells.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace {

// Variables that are the text of one result cell.
const QHash<QString, int>& CellVariables()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const auto add = [&t](const char* name, int cell) { t.insert(QString::fromLatin1(name).toLower(), cell); };
        for (const char* name : {"Application_Name", "Application_Name2", "Application_Name3", "Application_Name4",
                                 "Application_Name5", "Application_Name6", "System_Id01"})
            add(name, 91);
        add("Application_Field01", 92);
        add("System_Id02", 92);
        add("System_Id03", 36);
        add("Co2Label", 3);
        add("WeightLabel", 99);
        add("Field_CataNumb", 2);
        add("Field_DrivInstCost", 4);
        add("Field_DrivMotrEffc", 5);
        add("Field_DrivPric", 6);
        add("Field_MotrEffc", 37);
        add("Field_MotrEffcLostPerRwnd", 38);
        add("Field_MotrFla", 39);
        add("Field_MotrNumbOfTimeRwnd", 40);
        add("Field_MotrPowr", 41);
        add("Field_MotrPric", 42);
        add("Field_MotrRpm", 43);
        add("Field_MotrVltg", 44);
        add("Field_NumbOfSyst", 45);
        add("Field_UtilAltrRate", 93);
        add("Field_UtilDmndChrg", 94);
        add("Field_UtilDmndChrgRebt", 95);
        add("Field_UtilInctRebt", 96);
        add("Field_UtilMotrPowrRebt", 97);
        add("Field_UtilRate", 98);
        add("Field_Savings01", 46);
        add("Field_Savings02", 14);
        add("Field_Savings03", 15);
        add("Field_SavingsTotal01", 47);
        add("Field_SavingsTotal02", 16);
        add("Field_SavingsTotal03", 18);
        add("Field_SavingsTotal", 30);
        add("Field_SavingsTotalTotal", 31);
        add("Field_EstimationSingle01", 28);
        add("Field_EstimationSingle02", 33);
        add("Field_EstimationSingle03", 25);
        add("Field_EstimationTotal01", 29);
        add("Field_EstimationTotal02", 34);
        add("Field_EstimationTotal03", 26);
        add("Field_SimplePaybackTime", 20);
        add("Field_Single_Cfp01", 8);
        add("Field_Single_Cfp02", 9);
        add("Field_Single_Cfp03", 22);
        add("Field_Total_Cfp01", 10);
        add("Field_Total_Cfp02", 12);
        add("Field_Total_Cfp03", 23);
        add("Field_TotalPaybackY101", 55);
        add("Field_TotalPaybackY102", 62);
        add("Field_TotalPaybackY103", 86);
        add("Field_TotalPaybackY104", 70);
        add("Field_TotalPaybackY204", 72);
        add("Field_TotalPaybackY304", 73);
        add("Field_TotalPaybackY404", 74);
        add("Field_TotalPaybackY504", 75);
        add("Field_TotalPaybackYT01", 53);
        add("Field_TotalPaybackYT02", 60);
        add("Field_TotalPaybackYT03", 84);
        add("Field_TotalPaybackYT04", 69);
        for (int year = 1; year <= 5; ++year)
            t.insert(QStringLiteral("field_totalpaybacktotal0%1").arg(year), 63 + year);
        add("Field_TotalPaybackTTotal01", 63);
        add("Field_SavdUtilDmndChrg_Yer1", 78);
        add("Field_SavdUtilDmndChrg_Yer2", 80);
        add("Field_SavdUtilDmndChrg_Yer3", 81);
        add("Field_SavdUtilDmndChrg_Yer4", 82);
        add("Field_SavdUtilDmndChrg_Yer5", 83);
        add("Field_SavdUtilDmndChrg_Totl", 76);
        add("PaybPerYear_Expn_FlowCtrl_Year1", 56);
        add("PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", 57);
        add("PaybPerYear_ExpnTotl_FlowCtrl_Year1", 58);
        return t;
    }();
    return table;
}

// The utility rebate of years 2..5: shown only for a yearly rebate.
const QHash<QString, int>& YearlyRebateVariables()
{
    static const QHash<QString, int> table{{QStringLiteral("field_totalpaybacky203"), 87},
                                           {QStringLiteral("field_totalpaybacky303"), 88},
                                           {QStringLiteral("field_totalpaybacky403"), 89},
                                           {QStringLiteral("field_totalpaybacky503"), 90}};
    return table;
}

// Fixed captions.
const QHash<QString, QString>& CaptionVariables()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("label_presentsystem"), QStringLiteral("Present System:")},
        {QStringLiteral("label_drivesystem"), QStringLiteral("Drive System:")},
        {QStringLiteral("label_drivdata"), QStringLiteral("Drive and Installation Data:")},
        {QStringLiteral("label_drivsele"), QStringLiteral("Drive Selection:")},
        {QStringLiteral("label_catanumb"), QStringLiteral("Catalog #:")},
        {QStringLiteral("label_drivinstcost"), QStringLiteral("Install Cost:")},
        {QStringLiteral("label_motreffclostperrwnd"), QStringLiteral("Eff. Lost/Rewind:")},
        {QStringLiteral("label_motrfla"), QStringLiteral("FLA:")},
        {QStringLiteral("label_motrnumboftimerwnd"), QStringLiteral("Times Rewound:")},
        {QStringLiteral("label_motrpowr"), QStringLiteral("Power:")},
        {QStringLiteral("label_motrrpm"), QStringLiteral("RPM:")},
        {QStringLiteral("label_motrvltg"), QStringLiteral("Voltage:")},
        {QStringLiteral("label_numbofsyst"), QStringLiteral("# Systems:")},
        {QStringLiteral("label_utilaltrrate"), QStringLiteral("Alternate Rate:")},
        {QStringLiteral("label_utildmndchrg"), QStringLiteral("Demand Charge:")},
        {QStringLiteral("label_utilinctrebt"), QStringLiteral("Utility Rebate:")},
        {QStringLiteral("field_tothours_label"), TotalHoursCaption},
        // The caption of the flow-label column heading of the systems overview.
        {QStringLiteral("flowpercentlabel"), QStringLiteral("Label")}};
    return table;
}

// Captions that are a parameter's title.
const QHash<QString, int>& ParameterCaptionVariables()
{
    static const QHash<QString, int> table{{QStringLiteral("label_drivmotreffc"), 93},
                                           {QStringLiteral("label_drivpric"), 12},
                                           {QStringLiteral("label_motreffc"), 10},
                                           {QStringLiteral("label_motrpric"), 95},
                                           {QStringLiteral("label_utildmndchrgrebt"), 13},
                                           {QStringLiteral("label_utilmotrpowrrebt"), 92},
                                           {QStringLiteral("label_utilrate"), 4}};
    return table;
}

// Text objects of page 1 filled by name before output, from a result cell.
const QHash<QString, int>& CellObjects()
{
    static const QHash<QString, int> table{
        {QStringLiteral("co2label"), 3},
        {QStringLiteral("weightlabel"), 99},
        {QStringLiteral("fmvpge1_utilrate_valu"), 98},
        {QStringLiteral("fmvpge1_utildmndchrg_valu"), 94},
        {QStringLiteral("fmvpge1_utilaltrrate_valu"), 93},
        {QStringLiteral("summary_page_present_system_label"), 17},
        {QStringLiteral("summary_page_drive_system_label"), 19},
        {QStringLiteral("summary_page_energy_saved_label"), 32},
        {QStringLiteral("summary_page_energy_saved_per_year_label"), 71},
        {QStringLiteral("summary_page_yearly_savings_label"), 27},
        {QStringLiteral("summary_page_present_system_co2_label"), 11},
        {QStringLiteral("summary_page_drive_system_co2_label"), 13},
        {QStringLiteral("summary_page_energy_saved_co2_label"), 24},
        {QStringLiteral("summary_page_total_project_cost_label"), 59},
        {QStringLiteral("fmvsummary_totalprojectrebates"), 85},
        {QStringLiteral("summary_page_simple_payback_label"), 21}};
    return table;
}

// "100" for flow point 1 .. "10" for point 10, and back.
int FlowPointOfSuffix(const QString& suffix)
{
    bool ok = false;
    const int k = suffix.toInt(&ok);
    if (!ok || k < 10 || k > 100 || k % 10 != 0)
        return 0;
    return 11 - k / 10;
}

// The n-th of "name1_value" .. "name10_value" (lower case), or 0.
int NumberedName(const QString& key, const QString& stem, const QString& tail = {})
{
    if (!key.startsWith(stem) || !key.endsWith(tail))
        return 0;
    bool ok = false;
    const int n = key.mid(stem.size(), key.size() - stem.size() - tail.size()).toInt(&ok);
    return ok && n >= 1 && n <= 10 ? n : 0;
}

bool ChartHasPoints(const TChartData& chart)
{
    for (const TChartSeries& series : chart.Series)
        if (!series.Points.empty())
            return true;
    return false;
}

// A chart as a picture slot shows it: fonts set for the report's 96 units
// per inch.
TChartData ReportChart(const TChartData& chart)
{
    TChartData copy = chart;
    SetChartFonts(copy, false, ReportUnitsPerInch);
    return copy;
}

} // namespace

TEnergyReport::TEnergyReport(TProgramModel& program, TFeatureQuery featureDisabled)
    : m_program(program), m_featureDisabled(std::move(featureDisabled))
{
}

void TEnergyReport::BuildReportOrder()
{
    const std::vector<int32_t>& order = m_program.Tree().BuildReportOrder();
    m_order.assign(order.begin(), order.end());
}

QString TEnergyReport::CustomerBlock() const
{
    return m_program.Session().Calculation().PreparedFor().join(QLatin1Char('\n'));
}

int TEnergyReport::ShownSystem() const
{
    return m_lastPrepared > 0 ? m_lastPrepared : std::max(1, m_program.Globals().CurrentSystemIndex);
}

double TEnergyReport::HoursPerYear() const
{
    const TWexEnergySystemAnalysis* sys = m_program.Globals().ProjectAnalysis.Items(ShownSystem());
    if (!sys)
        return 0;
    // As the calculation counts it: 8,736 typed as hours per year stays
    // 8,736; only 24 h x 7 days x 52 weeks counts as a full year.
    if (sys->GetHoursSelect() == 1)
        return sys->GetHours_PerYear();
    const double h = double(sys->GetHours_PerDay()) * sys->GetDays_PerWeek() * sys->GetWeeks_PerYear();
    return !Disabled(TWexFeature::Hours8736As8760) && h == 8736 ? 8760 : h;
}

QString TEnergyReport::EnergyReportGetValue(const QString& name) const
{
    const QString key = name.toLower();
    const TResultCells& cells = m_program.Results().Cells;
    const TEditorFields& fields = m_program.Fields();
    const auto editText = [&](int n) {
        const TPlainPrmEdit* edit = fields.ParameterEdit(n);
        return edit ? edit->Text() : QString();
    };

    if (const auto it = CellVariables().find(key); it != CellVariables().end())
        return cells.Text(*it);
    if (const auto it = YearlyRebateVariables().find(key); it != YearlyRebateVariables().end())
        return fields.RebateYearly.Checked ? cells.Text(*it) : QString();
    if (const auto it = CaptionVariables().find(key); it != CaptionVariables().end())
        return *it;
    if (const auto it = ParameterCaptionVariables().find(key); it != ParameterCaptionVariables().end())
        return m_program.Globals().Prm.PrmTitle(*it) + QLatin1Char(':');

    const TWexEnergySystemAnalysis* sys = m_program.Globals().ProjectAnalysis.Items(ShownSystem());
    const bool pump = sys && sys->GetApplication_Type() == 1;
    if (key == QLatin1String("field_flowminihead"))
        return pump ? cells.Text(7) : QString();
    if (key == QLatin1String("label_flowminihead"))
        return pump ? QStringLiteral("Minimum Head:") : QString();

    if (const int n = NumberedName(key, QStringLiteral("flowpercentlabel"), QStringLiteral("_value")))
        return m_program.Results().FlowRows.FlowLabel[n];
    if (key.startsWith(QLatin1String("field_"))) {
        const QString rest = key.mid(6);
        const auto point = [&](const char* stem) {
            const QString s = QString::fromLatin1(stem);
            return rest.startsWith(s) ? FlowPointOfSuffix(rest.mid(s.size())) : 0;
        };
        if (const int n = point("rate"))
            return fields.PeakSelect[n].Checked ? QStringLiteral("A") : QStringLiteral("B");
        if (const int n = point("flow"))
            return editText(25 + n) + QStringLiteral(" %");
        if (const int n = point("timeflow"))
            return editText(15 + n) + QStringLiteral(" %");
        if (const int n = point("timehflow"))
            return sys ? NumberText(0, sys->GetFlow_Time(n) / 100.0 * HoursPerYear()) : QString();
    }

    // Hours of operation.
    const bool perYear = sys && sys->GetHoursSelect() == 1;
    const QString blank = QStringLiteral(" ");
    if (key == QLatin1String("field_opr_label1"))
        return cells.Text(49);
    if (key == QLatin1String("field_opr_label2"))
        return perYear ? blank : QStringLiteral("Days per Week:");
    if (key == QLatin1String("field_opr_label3"))
        return perYear ? blank : QStringLiteral("Weeks per Year:");
    if (key == QLatin1String("field_operation01"))
        return perYear ? editText(37) + QStringLiteral(" Hours") : editText(1) + QStringLiteral(" Hours");
    if (key == QLatin1String("field_operation02"))
        return perYear ? blank : editText(2) + QStringLiteral(" Days");
    if (key == QLatin1String("field_operation03"))
        return perYear ? blank : editText(3) + QStringLiteral(" Weeks");
    if (key == QLatin1String("field_totalhours"))
        return perYear ? editText(37) + QStringLiteral(" Hours")
                       : NumberText(0, HoursPerYear()) + QStringLiteral(" Hours/Year");
    return {};
}

void TEnergyReport::LoadSystem(int index)
{
    m_lastPrepared = index;
    TSystemEditor& editor = m_program.Editor();
    editor.Transfer_Record_To_System(index);
    editor.Set_Fields(TFieldsMode::Show);
    editor.Calculate_Single_System(index, 0, 3);
}

void TEnergyReport::FillPage(TReportPage& page, bool rtfExport) const
{
    const TResultCells& cells = m_program.Results().Cells;
    TVarG5Globals& g = m_program.Globals();
    const bool customerBlock = g.Options.ReportCustomerBlock;
    const auto value = [this](const QString& name) {
        // The page numbers are known only once every page is prepared.
        if (name == QLatin1String("Page#") || name == QLatin1String("TotalPages#"))
            return QLatin1Char('[') + name + QLatin1Char(']');
        return EnergyReportGetValue(name);
    };
    const std::vector<int> chartSlots = ReportChartSlots(m_program.Session().Steps().ReportLayout().Options());
    TResultCharts& charts = m_program.Results().Charts;
    const TChartData* slotCharts[] = {&charts.PaybackChart1, &charts.DutyChart3, &charts.PowerChart1,
                                      &charts.PowerChart2,   &charts.Co2Chart,   &charts.SaveChart};

    for (TReportObject& o : page.Objects) {
        const QString key = o.Name.toLower();
        if (key == QLatin1String("frame1"))
            o.Visible = !rtfExport;
        else if (key == QLatin1String("to_field"))
            o.Visible = customerBlock;

        if (o.Kind == TReportObjectKind::Text) {
            if (const auto it = CellObjects().find(key); it != CellObjects().end())
                o.Text = cells.Text(*it);
            else if (key == QLatin1String("company_info_field"))
                o.Text = m_program.Setup().CompanyInfo.Text;
            else if (key == QLatin1String("prepby_info_field"))
                o.Text = m_program.Setup().PrBy.Text;
            else if (key == QLatin1String("customer_info_field"))
                o.Text = customerBlock ? CustomerBlock() : QString();
            else if (key == QLatin1String("project_name_field"))
                o.Text = g.CustomerInfo.Project;
            else if (key == QLatin1String("summary_page_utility_label"))
                o.Text = m_program.Fields().UtilityName.Text;
            else if (key == QLatin1String("report_date_field"))
                o.Text = g.Locale.toString(QDate::currentDate(), QLocale::LongFormat);
            else
                o.Text = FillReportVariables(o.Text, value);
        } else if (o.Kind == TReportObjectKind::Picture) {
            const TChartData* chart = nullptr;
            bool slot = false;
            if (key == QLatin1String("fpvsummary_paybackperyear")) {
                chart = &charts.PaybackChart2;
                slot = true;
            } else if (const int n = NumberedName(key, QStringLiteral("energy_picture"))) {
                slot = true;
                if (n <= static_cast<int>(chartSlots.size()))
                    chart = slotCharts[chartSlots[n - 1] - 1];
            }
            if (slot) {
                o.Chart.reset();
                o.Visible = chart && ChartHasPoints(*chart);
                if (o.Visible)
                    o.Chart = ReportChart(*chart);
            }
        }
    }
}

std::optional<TReportDocument> TEnergyReport::PrepareReport(bool rtfExport,
                                                            const std::function<bool(int, int)>& progress)
{
    BuildReportOrder();
    m_lastPrepared = -1;
    if (!m_program.Globals().ProjectActive || m_order.empty())
        return std::nullopt;

    // A fresh template each run: nothing a run changes carries over.
    std::vector<TReportPage> pages = EnergyReportTemplate();
    if (TReportObject* logo = pages[SummaryReportPage].Find(QStringLiteral("Company_Logo_Field"))) {
        const QString file = m_program.Globals().Options.LogoFileName;
        const QImage image = ReadPictureFile(file);
        logo->Image = image;
        logo->Visible = !image.isNull();
    }
    ApplyLayoutScript(pages);

    const TReportPageSelection selection = SelectReportPages(m_program.Session().Steps().ReportLayout().Options());
    const int total = selection.SummaryOnly ? 1 : static_cast<int>(m_order.size());
    TReportDocument document;
    for (int r = 0; r < total; ++r) {
        LoadSystem(m_order[static_cast<size_t>(r)]);
        for (int p = 0; p < EnergyReportPageCount; ++p) {
            const bool wanted = p == SummaryReportPage ? r == 0 : selection.Pages[static_cast<size_t>(p)];
            if (!wanted)
                continue;
            TReportPage page = pages[static_cast<size_t>(p)];
            FillPage(page, rtfExport);
            document.Pages.push_back(std::move(page));
        }
        if (progress && !progress(r + 1, total))
            return std::nullopt;
    }

    const QString count = QString::number(document.Pages.size());
    for (size_t i = 0; i < document.Pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        for (TReportObject& o : document.Pages[i].Objects)
            if (o.Kind == TReportObjectKind::Text && o.Text.contains(QLatin1Char('[')))
                o.Text = FillReportVariables(o.Text, [&](const QString& name) {
                    if (name == QLatin1String("Page#"))
                        return number;
                    if (name == QLatin1String("TotalPages#"))
                        return count;
                    return QLatin1Char('[') + name + QLatin1Char(']');
                });
    }
    return document;
}
