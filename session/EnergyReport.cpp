// The energy report over the open project (see EnergyReport.h): the value
// table, the fills before output, pictures and chart slots, page selection
// and the run that prepares every system's pages.
#include "EnergyReport.h"

#include "CompanyLogo.h"
#include "EnergyReportTemplate.h"
#include "ResultCells.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace {

using C = TResultCellId;

// Variables that are the text of one result cell.
const QHash<QString, TResultCellId>& CellVariables()
{
    // The lambda runs on the first call and the filled table then serves the rest of the program's
    // run, so the returned reference stays valid and lookups cost one hash search.
    static const QHash<QString, TResultCellId> table = [] {
        QHash<QString, TResultCellId> t;
        const auto add = [&t](const char* name, TResultCellId cell) {
            // Keys are stored in lower case because EnergyReportGetValue lowers the asked name
            // before it searches; the names below can therefore keep their mixed case.
            t.insert(QString::fromLatin1(name).toLower(), cell);
        };
        for (const char* name : {"Application_Name", "Application_Name2", "Application_Name3", "Application_Name4",
                                 "Application_Name5", "Application_Name6", "System_Id01"})
            add(name, C::SystemName);
        add("Application_Field01", C::SystemType);
        add("System_Id02", C::SystemType);
        add("System_Id03", C::FlowControl);
        add("Co2Label", C::Co2Statement);
        add("WeightLabel", C::WeightUnits);
        add("Field_CataNumb", C::CatalogNumber);
        add("Field_DrivInstCost", C::InstallationCost);
        add("Field_DrivMotrEffc", C::DriveMotorEfficiency);
        add("Field_DrivPric", C::DrivePrice);
        add("Field_MotrEffc", C::MotorEfficiency);
        add("Field_MotrEffcLostPerRwnd", C::EfficiencyLostPerRewind);
        add("Field_MotrFla", C::MotorFla);
        add("Field_MotrNumbOfTimeRwnd", C::TimesRewound);
        add("Field_MotrPowr", C::MotorPower);
        add("Field_MotrPric", C::MotorPrice);
        add("Field_MotrRpm", C::MotorRpm);
        add("Field_MotrVltg", C::MotorVoltage);
        add("Field_NumbOfSyst", C::NumberOfSystems);
        add("Field_UtilAltrRate", C::AlternateRate);
        add("Field_UtilDmndChrg", C::DemandCharge);
        add("Field_UtilDmndChrgRebt", C::DemandRebate);
        add("Field_UtilInctRebt", C::UtilityIncentive);
        add("Field_UtilMotrPowrRebt", C::MotorPowerRebate);
        add("Field_UtilRate", C::UtilityRate);
        add("Field_Savings01", C::OperatingHours);
        add("Field_Savings02", C::PresentEnergy);
        add("Field_Savings03", C::DriveEnergy);
        add("Field_SavingsTotal01", C::OperatingHoursTotal);
        add("Field_SavingsTotal02", C::PresentEnergyTotal);
        add("Field_SavingsTotal03", C::DriveEnergyTotal);
        add("Field_SavingsTotal", C::SavedEnergy);
        add("Field_SavingsTotalTotal", C::SavedEnergyTotal);
        add("Field_EstimationSingle01", C::SavedEnergyCost);
        add("Field_EstimationSingle02", C::SavedDemandCharge);
        add("Field_EstimationSingle03", C::SavedCost);
        add("Field_EstimationTotal01", C::SavedEnergyCostTotal);
        add("Field_EstimationTotal02", C::SavedDemandChargeTotal);
        add("Field_EstimationTotal03", C::SavedCostTotal);
        add("Field_SimplePaybackTime", C::PaybackTime);
        add("Field_Single_Cfp01", C::PresentCo2);
        add("Field_Single_Cfp02", C::DriveCo2);
        add("Field_Single_Cfp03", C::SavedCo2);
        add("Field_Total_Cfp01", C::PresentCo2Total);
        add("Field_Total_Cfp02", C::DriveCo2Total);
        add("Field_Total_Cfp03", C::SavedCo2Total);
        add("Field_TotalPaybackY101", C::EquipmentCostYear1);
        add("Field_TotalPaybackY102", C::InstallationCostYear1);
        add("Field_TotalPaybackY103", C::UtilityRebateYear1);
        add("Field_TotalPaybackY104", C::SavedEnergyCostYear1);
        add("Field_TotalPaybackY204", C::SavedEnergyCostYear2);
        add("Field_TotalPaybackY304", C::SavedEnergyCostYear3);
        add("Field_TotalPaybackY404", C::SavedEnergyCostYear4);
        add("Field_TotalPaybackY504", C::SavedEnergyCostYear5);
        add("Field_TotalPaybackYT01", C::EquipmentCost5Years);
        add("Field_TotalPaybackYT02", C::InstallationCost5Years);
        add("Field_TotalPaybackYT03", C::UtilityRebate5Years);
        add("Field_TotalPaybackYT04", C::SavedEnergyCost5Years);
        // These keys bypass add and so must be written in lower case already; year 3 gives
        // "field_totalpaybacktotal03" with the cell of PaybackYearCell(3).
        for (int year = 1; year <= 5; ++year)
            t.insert(QStringLiteral("field_totalpaybacktotal0%1").arg(year), PaybackYearCell(year));
        add("Field_TotalPaybackTTotal01", C::Payback5Years);
        add("Field_SavdUtilDmndChrg_Yer1", C::SavedDemandChargeYear1);
        add("Field_SavdUtilDmndChrg_Yer2", C::SavedDemandChargeYear2);
        add("Field_SavdUtilDmndChrg_Yer3", C::SavedDemandChargeYear3);
        add("Field_SavdUtilDmndChrg_Yer4", C::SavedDemandChargeYear4);
        add("Field_SavdUtilDmndChrg_Yer5", C::SavedDemandChargeYear5);
        add("Field_SavdUtilDmndChrg_Totl", C::SavedDemandCharge5Years);
        add("PaybPerYear_Expn_FlowCtrl_Year1", C::ExpensesYear1);
        add("PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", C::ExpensesTotal5Years);
        add("PaybPerYear_ExpnTotl_FlowCtrl_Year1", C::ExpensesTotalYear1);
        return t;
    }();
    return table;
}

// The utility rebate of years 2..5: shown only for a yearly rebate.
const QHash<QString, TResultCellId>& YearlyRebateVariables()
{
    static const QHash<QString, TResultCellId> table = [] {
        QHash<QString, TResultCellId> t;
        // Year 2 gives the key "field_totalpaybacky203". Year 1 is left out because
        // Field_TotalPaybackY103 stands in CellVariables and is shown whether or not the rebate is
        // yearly.
        for (int year = 2; year <= 5; ++year)
            t.insert(QStringLiteral("field_totalpaybacky") + QString::number(year) + QStringLiteral("03"),
                     UtilityRebateYearCell(year));
        return t;
    }();
    return table;
}

// Fixed captions.
const QHash<QString, QString>& CaptionVariables()
{
    // Nothing lowers these keys on the way in, so a new entry must be typed in lower case or the
    // lookup with the lowered name will miss it.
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
const QHash<QString, TParameter>& ParameterCaptionVariables()
{
    using P = TParameter;
    // The table holds the parameter, not its title: EnergyReportGetValue asks for the title at
    // each use and adds the colon, so a title that changes between runs is not frozen here.
    static const QHash<QString, P> table{{QStringLiteral("label_drivmotreffc"), P::DriveMotorEfficiency},
                                         {QStringLiteral("label_drivpric"), P::DrivePrice},
                                         {QStringLiteral("label_motreffc"), P::MotorEfficiency},
                                         {QStringLiteral("label_motrpric"), P::MotorPrice},
                                         {QStringLiteral("label_utildmndchrgrebt"), P::DemandRebate},
                                         {QStringLiteral("label_utilmotrpowrrebt"), P::MotorPowerRebate},
                                         {QStringLiteral("label_utilrate"), P::UtilityRate}};
    return table;
}

// Text objects of page 1 filled by name before output, from a result cell.
const QHash<QString, TResultCellId>& CellObjects()
{
    // The keys are names of objects on the page, not of variables. FillPage replaces the whole
    // text of a matching object with the cell's text and does not look for [Variable] parts in it.
    // "co2label" and "weightlabel" also occur in CellVariables, where they serve as variable
    // names.
    static const QHash<QString, TResultCellId> table{
        {QStringLiteral("co2label"), C::Co2Statement},
        {QStringLiteral("weightlabel"), C::WeightUnits},
        {QStringLiteral("fmvpge1_utilrate_valu"), C::UtilityRate},
        {QStringLiteral("fmvpge1_utildmndchrg_valu"), C::DemandCharge},
        {QStringLiteral("fmvpge1_utilaltrrate_valu"), C::AlternateRate},
        {QStringLiteral("summary_page_present_system_label"), C::ProjectPresentEnergy},
        {QStringLiteral("summary_page_drive_system_label"), C::ProjectDriveEnergy},
        {QStringLiteral("summary_page_energy_saved_label"), C::ProjectSavedEnergy},
        {QStringLiteral("summary_page_energy_saved_per_year_label"), C::ProjectSavedEnergyCostYear1},
        {QStringLiteral("summary_page_yearly_savings_label"), C::ProjectSavedCost},
        {QStringLiteral("summary_page_present_system_co2_label"), C::ProjectPresentCo2},
        {QStringLiteral("summary_page_drive_system_co2_label"), C::ProjectDriveCo2},
        {QStringLiteral("summary_page_energy_saved_co2_label"), C::ProjectSavedCo2},
        {QStringLiteral("summary_page_total_project_cost_label"), C::ProjectExpenses5Years},
        {QStringLiteral("fmvsummary_totalprojectrebates"), C::ProjectUtilityRebate5Years},
        {QStringLiteral("summary_page_simple_payback_label"), C::ProjectPaybackTime}};
    return table;
}

// "100" for flow point 1 .. "10" for point 10, and back.
int FlowPointOfSuffix(const QString& suffix)
{
    bool ok = false;
    const int k = suffix.toInt(&ok);
    // Text that is not a number, a value outside 10 to 100 or one between the tens gives 0, which
    // is no flow point, so callers can use the result directly as a condition.
    if (!ok || k < 10 || k > 100 || k % 10 != 0)
        return 0;
    // The suffix falls while the point number rises: "100" gives 11 - 10 = 1, "70" gives 11 - 7 =
    // 4 and "10" gives 11 - 1 = 10.
    return 11 - k / 10;
}

// The n-th of "name1_value" .. "name10_value" (lower case), or 0.
int NumberedName(const QString& key, const QString& stem, const QString& tail = {})
{
    // With the default empty tail the second test holds for any key, so the name then needs just
    // the stem followed by the number.
    if (!key.startsWith(stem) || !key.endsWith(tail))
        return 0;
    bool ok = false;
    // What lies between stem and tail must be the number alone: "flowpercentlabel3_value" has 23
    // characters, less 16 for the stem and 6 for the tail leaves one, "3".
    const int n = key.mid(stem.size(), key.size() - stem.size() - tail.size()).toInt(&ok);
    return ok && n >= 1 && n <= 10 ? n : 0;
}

// Series without points count as no data, so one series with a point is enough; FillPage hides a
// chart slot when this returns false.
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
    // The fonts are set on a copy because the chart belongs to the results of the system shown,
    // which are handed to Prepared after the run and must keep their own fonts.
    TChartData copy = chart;
    SetChartFonts(copy, false, ReportUnitsPerInch);
    return copy;
}

} // namespace

// The sources hold references to the globals and the setup, and moving the struct does not copy
// what they refer to; both objects must outlive the report.
TEnergyReport::TEnergyReport(TEnergyReportSources sources, TFeatureQuery featureDisabled)
    : m_sources(std::move(sources)), m_featureDisabled(std::move(featureDisabled))
{
}

void TEnergyReport::BuildReportOrder()
{
    const std::vector<int32_t> order = m_sources.ReportOrder();
    // The earlier order is replaced, not extended. PrepareReport does this before its checks, so
    // ReportOrder gives the new order even when the run then returns nothing.
    m_order.assign(order.begin(), order.end());
}

QString TEnergyReport::CustomerBlock() const
{
    return m_sources.PreparedFor().join(QLatin1Char('\n'));
}

double TEnergyReport::HoursPerYear() const
{
    // No system has been prepared yet, or the last run began and none could be calculated; 0
    // stands for no hours.
    if (!m_shown)
        return 0;
    const TSystemHours& hours = m_shown->Hours;
    // As the calculation counts it: 8,736 typed as hours per year stays
    // 8,736; only 24 h x 7 days x 52 weeks counts as a full year.
    if (hours.PerYear)
        return hours.HoursPerYear;
    const double h = hours.HoursPerDay * hours.DaysPerWeek * hours.WeeksPerYear;
    // The exact comparison works because whole numbers of this size multiply without rounding: 24
    // x 7 x 52 is 8736 and becomes 8760, while 24 x 7 x 51 gives 8568 and is returned unchanged.
    // With the feature disabled 8736 stays too.
    return !Disabled(TWexFeature::Hours8736As8760) && h == 8736 ? 8760 : h;
}

// The name is tried against the tables first, then the pump texts, the numbered flow names and the
// hours texts; the first match returns. A name that fits no branch falls through to the empty text
// at the end, so a new branch must not return for names it does not know.
QString TEnergyReport::EnergyReportGetValue(const QString& name) const
{
    const TSystemResults& shown = Shown();
    const QString key = name.toLower();
    const TResultCells& cells = shown.Shown.Cells;
    const TSystemEditorTexts& edits = shown.EditorTexts;

    if (const auto it = CellVariables().find(key); it != CellVariables().end())
        return cells.Text(*it);
    if (const auto it = YearlyRebateVariables().find(key); it != YearlyRebateVariables().end())
        return edits.MotorPowerRebateYearly ? cells.Text(*it) : QString();
    if (const auto it = CaptionVariables().find(key); it != CaptionVariables().end())
        return *it;
    // The title comes from the parameter table at the moment of asking; the colon is added here
    // because the fixed captions carry theirs in their own text.
    if (const auto it = ParameterCaptionVariables().find(key); it != ParameterCaptionVariables().end())
        return m_sources.Globals.Prm.PrmTitle(+*it) + QLatin1Char(':');

    // Caption and value of the minimum head depend on the same flag, so they appear or vanish
    // together; before any system is prepared both are empty.
    const bool pump = m_shown && shown.Hours.ApplicationType == 1;
    if (key == QLatin1String("field_flowminihead"))
        return pump ? cells.Text(C::MinimumHead) : QString();
    if (key == QLatin1String("label_flowminihead"))
        return pump ? QStringLiteral("Minimum Head:") : QString();

    // The bare "flowpercentlabel" was answered as a caption above; this takes the numbered names,
    // whose n from 1 to 10 is used unshifted as the index of the flow row.
    if (const int n = NumberedName(key, QStringLiteral("flowpercentlabel"), QStringLiteral("_value")))
        return shown.Shown.FlowRows.FlowLabel[n];
    if (key.startsWith(QLatin1String("field_"))) {
        // Six is the length of "field_". Names such as "field_operation01" also enter this block,
        // match none of the stems and go on to the hours texts below.
        const QString rest = key.mid(6);
        const auto point = [&](const char* stem) {
            const QString s = QString::fromLatin1(stem);
            // For "field_rate70" the rest after the stem is "70", which is point 4. The stems
            // cannot be confused, since "timehflow70" does not begin with "timeflow", and a suffix
            // that is no flow point gives 0.
            return rest.startsWith(s) ? FlowPointOfSuffix(rest.mid(s.size())) : 0;
        };
        if (const int n = point("rate"))
            return edits.AlternateRate[n] ? QStringLiteral("A") : QStringLiteral("B");
        // This and the time share below take the editor's text as it stands, so the page shows the
        // share as the editor does instead of formatting a number again.
        if (const int n = point("flow"))
            return edits.FlowPercent[n] + QStringLiteral(" %");
        if (const int n = point("timeflow"))
            return edits.FlowTime[n] + QStringLiteral(" %");
        // The hours at a flow point are its share of the yearly hours: 25 % of 8,760 gives 2,190.
        // The calculation's numbers are used here, not the editor's texts, and HoursPerYear brings
        // in the full-year rule.
        if (const int n = point("timehflow"))
            return m_shown ? NumberText(0, shown.Hours.FlowTime[n] / 100.0 * HoursPerYear()) : QString();
    }

    // Hours of operation.
    const bool perYear = m_shown && shown.Hours.PerYear;
    // When the hours are given per year, the days and weeks rows have nothing to state and get one
    // space, which differs from the empty text an unknown name gives.
    const QString blank = QStringLiteral(" ");
    if (key == QLatin1String("field_opr_label1"))
        return cells.Text(C::HoursCaption);
    if (key == QLatin1String("field_opr_label2"))
        return perYear ? blank : QStringLiteral("Days per Week:");
    if (key == QLatin1String("field_opr_label3"))
        return perYear ? blank : QStringLiteral("Weeks per Year:");
    // The first row serves both ways of entry: hours per year or hours per day, with the unit text
    // the same, so its caption comes from a result cell instead of a fixed text.
    if (key == QLatin1String("field_operation01"))
        return perYear ? edits.HoursPerYear + QStringLiteral(" Hours") : edits.HoursPerDay + QStringLiteral(" Hours");
    if (key == QLatin1String("field_operation02"))
        return perYear ? blank : edits.DaysPerWeek + QStringLiteral(" Days");
    if (key == QLatin1String("field_operation03"))
        return perYear ? blank : edits.WeeksPerYear + QStringLiteral(" Weeks");
    // Hours given per year are shown as the editor has them; otherwise the product is worked out
    // by HoursPerYear, so 24 x 7 x 52 reads as 8760 hours while that feature is on.
    if (key == QLatin1String("field_totalhours"))
        return perYear ? edits.HoursPerYear + QStringLiteral(" Hours")
                       : NumberText(0, HoursPerYear()) + QStringLiteral(" Hours/Year");
    return {};
}

const TSystemResults& TEnergyReport::Shown() const
{
    // Before any system is prepared every cell reads "N/A".
    static const TSystemResults none;
    // The reference points into m_shown and is good until LoadSystem or PrepareReport replaces it,
    // so FillPage asks for it anew on each page instead of keeping it.
    return m_shown ? *m_shown : none;
}

// The caller must have reset m_shown before the first system of a run. If that first one cannot be
// calculated, m_shown stays empty and Shown falls back to the default results.
void TEnergyReport::LoadSystem(int index)
{
    // A system that cannot be calculated keeps the figures shown before, as
    // the screen does.
    if (std::optional<TSystemResults> results = m_sources.Calculate(index))
        m_shown = std::move(results);
}

void TEnergyReport::TellPrepared() const
{
    // Both tests are needed: there may be no calculated system to tell about, and calling an empty
    // std::function would throw.
    if (m_shown && m_sources.Prepared)
        m_sources.Prepared(*m_shown);
}

// Changes the page it is given and nothing in the report, so the caller passes a copy of the
// template page. Visibility by name comes first, then the fill by kind; objects that are neither
// text nor picture keep their content.
void TEnergyReport::FillPage(TReportPage& page, bool rtfExport) const
{
    const TSystemResults& shown = Shown();
    const TResultCells& cells = shown.Shown.Cells;
    const TVarG5Globals& g = m_sources.Globals;
    const bool customerBlock = g.Options.ReportCustomerBlock;
    // The page number names are put back in their brackets, so "[Page#]" comes through this pass
    // unchanged and PrepareReport can fill it once the total is known. They are compared with
    // exact case here and in that later pass, so the two must agree.
    const auto value = [this](const QString& name) {
        // The page numbers are known only once every page is prepared.
        if (name == QLatin1String("Page#") || name == QLatin1String("TotalPages#"))
            return QLatin1Char('[') + name + QLatin1Char(']');
        return EnergyReportGetValue(name);
    };
    // Entry n - 1 is the number of the chart for "energy_picture" n, counted from 1 in the order
    // of slotCharts below.
    const std::vector<int> chartSlots = ReportChartSlots(m_sources.Layout());
    const TResultCharts& charts = shown.Shown.Charts;
    // The order is a contract with ReportChartSlots, whose numbers must lie between 1 and 6. With
    // slots 2 and 5, the first picture shows DutyChart3, the second Co2Chart, and a third is
    // hidden.
    const TChartData* slotCharts[] = {&charts.PaybackChart1, &charts.DutyChart3, &charts.PowerChart1,
                                      &charts.PowerChart2,   &charts.Co2Chart,   &charts.SaveChart};

    for (TReportObject& o : page.Objects) {
        const QString key = o.Name.toLower();
        if (key == QLatin1String("frame1"))
            o.Visible = !rtfExport;
        else if (key == QLatin1String("to_field"))
            o.Visible = customerBlock;

        if (o.Kind == TReportObjectKind::Text) {
            // An object recognised by name loses its template text here or in the branches below;
            // the [Variable] parts are looked for just in the objects that no branch claims.
            if (const auto it = CellObjects().find(key); it != CellObjects().end())
                o.Text = cells.Text(*it);
            else if (key == QLatin1String("company_info_field"))
                o.Text = m_sources.Setup.CompanyInfo.Text;
            else if (key == QLatin1String("prepby_info_field"))
                o.Text = m_sources.Setup.PrBy.Text;
            else if (key == QLatin1String("customer_info_field"))
                o.Text = customerBlock ? CustomerBlock() : QString();
            else if (key == QLatin1String("project_name_field"))
                o.Text = g.CustomerInfo.Project;
            else if (key == QLatin1String("summary_page_utility_label"))
                o.Text = m_sources.UtilityName();
            else if (key == QLatin1String("report_date_field"))
                o.Text = g.Locale.toString(QDate::currentDate(), QLocale::LongFormat);
            else
                o.Text = FillReportVariables(o.Text, value);
        } else if (o.Kind == TReportObjectKind::Picture) {
            const TChartData* chart = nullptr;
            // Separates a chart slot without a chart from an ordinary picture. The first must be
            // hidden, while the second, such as the logo, keeps the image and visibility it
            // already has.
            bool slot = false;
            if (key == QLatin1String("fpvsummary_paybackperyear")) {
                chart = &charts.PaybackChart2;
                slot = true;
            } else if (const int n = NumberedName(key, QStringLiteral("energy_picture"))) {
                // Set before the chart is looked up, so a slot beyond the number of chosen charts
                // is still treated as a slot and hidden below.
                slot = true;
                if (n <= static_cast<int>(chartSlots.size()))
                    chart = slotCharts[chartSlots[n - 1] - 1];
            }
            if (slot) {
                o.Chart.reset();
                // The pointer is tested before the chart is read, because a slot beyond the chosen
                // charts has none; a chart without points hides the slot as well.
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
    // Clears the system of an earlier run, since LoadSystem keeps the old figures when a
    // calculation fails and they would otherwise reach this report.
    m_shown.reset();
    if (!m_sources.Globals.ProjectActive || m_order.empty())
        return std::nullopt;

    // A fresh template each run: nothing a run changes carries over.
    std::vector<TReportPage> pages = EnergyReportTemplate();
    // The logo is set once on the template, before any page is copied from it. Find gives null
    // when the page has no such object, and a file that yields no image hides the logo.
    if (TReportObject* logo = pages[SummaryReportPage].Find(QStringLiteral("Company_Logo_Field"))) {
        const QString file = m_sources.Globals.Options.LogoFileName;
        const QImage image = ReadPictureFile(file);
        logo->Image = image;
        logo->Visible = !image.isNull();
    }
    // Has to run before the loop, because the pages are copied from this set and later changes to
    // the template would not reach them.
    ApplyLayoutScript(pages);

    const TReportPageSelection selection = SelectReportPages(m_sources.Layout());
    // A summary alone needs one pass, so just the first system of the order is calculated and
    // progress is told a total of 1.
    const int total = selection.SummaryOnly ? 1 : static_cast<int>(m_order.size());
    TReportDocument document;
    for (int r = 0; r < total; ++r) {
        LoadSystem(m_order[static_cast<size_t>(r)]);
        for (int p = 0; p < EnergyReportPageCount; ++p) {
            // The summary page appears once, with the first system, whatever the selection says of
            // it; the other pages repeat for each system. Three systems with two selected pages
            // each give 1 + 3 x 2 = 7 pages.
            const bool wanted = p == SummaryReportPage ? r == 0 : selection.Pages[static_cast<size_t>(p)];
            if (!wanted)
                continue;
            // Each system needs its own copy: filling replaces the [Variable] parts, so a page
            // filled in place would show the first system's texts for the second one too.
            TReportPage page = pages[static_cast<size_t>(p)];
            FillPage(page, rtfExport);
            document.Pages.push_back(std::move(page));
        }
        // Asked after the system's pages are made, with r + 1 so the count starts at 1. A refusal
        // drops the whole document, even after the last system, but the screen is still told,
        // because the systems so far have been calculated.
        if (progress && !progress(r + 1, total)) {
            TellPrepared();
            return std::nullopt;
        }
    }
    // Told once after the loop and not per system, so the screen changes straight to the last
    // system calculated.
    TellPrepared();

    // These pages skip FillPage and must come with their texts and charts ready, but they are
    // added before the numbering, so they count in the total and their page number parts are
    // filled.
    if (m_sources.AppendixPages)
        for (TReportPage& page : m_sources.AppendixPages())
            document.Pages.push_back(std::move(page));

    // Taken after the last page is added; an earlier count would leave out pages that follow, and
    // each "of N" would be too low.
    const QString count = QString::number(document.Pages.size());
    for (size_t i = 0; i < document.Pages.size(); ++i) {
        const QString number = QString::number(i + 1);
        // Text without a bracket has nothing to replace and is skipped. On the first of seven
        // pages "[Page#]" becomes 1 and "[TotalPages#]" becomes 7.
        for (TReportObject& o : document.Pages[i].Objects)
            if (o.Kind == TReportObjectKind::Text && o.Text.contains(QLatin1Char('[')))
                o.Text = FillReportVariables(o.Text, [&](const QString& name) {
                    if (name == QLatin1String("Page#"))
                        return number;
                    if (name == QLatin1String("TotalPages#"))
                        return count;
                    // Other bracketed words are put back as they were. Fills by name can bring in
                    // such text, for example "[A]" in a company text or project name, and an empty
                    // answer here would erase it.
                    return QLatin1Char('[') + name + QLatin1Char(']');
                });
    }
    return document;
}
