// The result summary: cells, flow-point rows and charts of one system.
#include "ResultSummary.h"

#include "VarG5Globals.h"
#include "WexEnergyFeatures.h"
#include "WexShared.h"

#include <utility>
#include <vector>

namespace {

constexpr int DriveCase = 1;
using C = TResultCellId;
QString IntervalText(uint16_t interval)
{
    // Only 0 means yearly; any other interval reads as one-time.
    return interval == 0 ? QStringLiteral("Yearly") : QStringLiteral("One-time");
}

bool IsShown(const TFlowPercentArray_Single& flow, const TFlowPercentArray_Single& time, int p)
{
    // The same condition by which PlotFlowPointBars draws a point. If the two differed, a bar that
    // is not drawn could decide the unit of the chart.
    return flow[p] > 0 && time[p] > 0;
}

// True when a shown point of any of the series is above the limit.
bool AnyShownAbove(double limit, const TFlowPercentArray_Single& flow, const TFlowPercentArray_Single& time,
                   std::initializer_list<const TFlowPercentArray_Single*> series)
{
    // The comparison is strict, so a point of exactly the limit does not count. A large value at a
    // hidden point is ignored.
    for (const TFlowPercentArray_Single* values : series)
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            if (IsShown(flow, time, p) && (*values)[p] > limit)
                return true;
    return false;
}

} // namespace

TResultOptions ResultOptions(const TVarG5Globals& g)
{
    // Gathers the settings the texts depend on, so that the main ShowSystemResults works from its
    // arguments without reading the globals.
    TResultOptions o;
    o.CurrencySymbol = g.CurrencySymbol;
    o.MetricUnits = g.Options.MetricUnits;
    o.AutoPowerUnit = g.Options.AutoPowerUnit;
    o.CarbonFootprintTitle = g.Options.CarbonFootprintTitle;
    o.PowerUnits = GetPowerUnits(g);
    o.PressureUnits = GetPressureUnits(g);
    o.ProjectName = g.CustomerInfo.Project;
    return o;
}

QString SystemNameText(const TWexEnergyProjectAnalysis& project, int systemIndex)
{
    // Items may give null here, so a missing system is treated like one without a description.
    const TWexEnergySystemAnalysis* sys = project.Items(systemIndex);
    const QString description = sys ? QString::fromStdString(sys->GetApplication_Description()) : QString();
    if (!description.isEmpty())
        return description;
    // The index is padded with zeros to three digits: system 7 reads "<No Name>: 007".
    return QStringLiteral("<No Name>: ") + QStringLiteral("%1").arg(systemIndex, 3, 10, QLatin1Char('0'));
}

QString SystemTypeText(const TWexEnergyProjectAnalysis& project, int systemIndex)
{
    // The index must be checked first, because the pointer from Items is used below without a null
    // test.
    if (!project.IsValidSystemIndex(systemIndex))
        return NotAvailableText;
    switch (project.Items(systemIndex)->GetApplication_Type()) {
    case 0: return QStringLiteral("Fan System");
    case 1: return QStringLiteral("Pump System");
    case 2: return QStringLiteral("Cooling Tower System");
    default: return NotAvailableText;
    }
}

QString SystemCatalogNumberText(const TWexEnergyProjectAnalysis& project, int systemIndex)
{
    if (!project.IsValidSystemIndex(systemIndex))
        return NotAvailableText;
    const std::string number = project.Items(systemIndex)->GetCatalog_Number();
    // An empty catalog number reads "N/A", the same as an invalid index.
    return number.empty() ? NotAvailableText : QString::fromStdString(number);
}

QString CarbonSourceText(int32_t carbonFootPrintSelection, const QString& userTitle)
{
    // The user's title counts only for selection 3. Selection 0 and unknown values fall to "Coal".
    switch (carbonFootPrintSelection) {
    case 1: return QStringLiteral("Natural Gas");
    case 2: return QStringLiteral("Oil");
    case 3: return userTitle.isEmpty() ? QStringLiteral("User Defined") : userTitle;
    default: return QStringLiteral("Coal");
    }
}

QStringList TResultFlowRows::LabelArrayNames()
{
    return {QStringLiteral("m_lblStp3_ProjMgmt_UtilRateType_Valu"), QStringLiteral("m_lblStp3_ProjMgmt_FlowPerc_Valu"),
            QStringLiteral("m_lblStp3_ProjMgmt_FlowTime_Valu"), QStringLiteral("m_lblStp3_ProjMgmt_FlowPercLabl_Valu")};
}

TResultSummary::TResultSummary(TFeatureQuery featureDisabled)
    : m_featureDisabled(featureDisabled ? std::move(featureDisabled) : TFeatureQuery([](int n) { return FeatureDisabled(n); }))
{
}

void TResultSummary::SetOptional(TResultCellId cell, const std::optional<QString>& text)
{
    // A format without a text (divisor 0) leaves the cell as it is.
    if (text)
        Cells.SetResultCell(cell, *text);
}

bool TResultSummary::WriteSystemResults(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project,
                                        int systemIndex, int presentIndex, const TResultOptions& options,
                                        const TResultSystemTexts& texts)
{
    UtilityRebatePanelVisible = !FeatureDisabledBy(m_featureDisabled, TWexFeature::MotorPowerRebate) &&
                                sys.GetUtility_MotorPowerRebateInterval() == 0;

    ShowTexts(sys, project, systemIndex, presentIndex, options, texts);
    ShowSystemData(sys, project, options, texts);
    Cells.SetResultCell(TResultCellId::CatalogNumber, SystemCatalogNumberText(project, systemIndex));
    ShowFlowRows(sys);
    ShowHours(sys);
    ShowEnergyAndWeight(sys, project, presentIndex, options);
    ShowMoney(sys, project, presentIndex, options);
    TWexEnergyProjectAnalysisSettings settings;
    settings.SystemIndex = systemIndex;
    return FillResultCharts(project, settings, presentIndex, options);
}

void TResultSummary::ShowTexts(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int systemIndex,
                               int present, const TResultOptions& options, const TResultSystemTexts& texts)
{
    const QString weightUnit = WeightUnitCaption(options.MetricUnits);
    Cells.SetResultCell(C::Co2Statement, QStringLiteral("Carbon Dioxide (CO2) savings estimation based on "
                                                        "electricity produced from %1 at %2 %3 of CO2 per kWh")
                                             .arg(CarbonSourceText(project.GetCarbon_Foot_Print_Selection(),
                                                                   options.CarbonFootprintTitle),
                                                  NumberText(3, sys.GetCo2WeightPerPower()), weightUnit));
    const QString units = options.MetricUnits ? QStringLiteral("Metric") : QStringLiteral("English");
    Cells.SetResultCell(C::WeightUnits, QStringLiteral("Weight Units: ") + units);
    Cells.SetResultCell(C::SystemName, SystemNameText(project, systemIndex));
    Cells.SetResultCell(C::SystemType, SystemTypeText(project, systemIndex));
    Cells.SetResultCell(C::FlowControl, texts.FlowControl);
    Cells.SetResultCell(C::FlowControlCaption,
                        texts.FlowControl.isEmpty() ? QString() : QStringLiteral("Flow Control:"));
    Cells.SetResultCell(C::PaybackMode, project.GetL3s()
                                ? QStringLiteral("Cumulative (Zero-crossing indicates break-even point)")
                                : QStringLiteral("Non-Cumulative (Break-even point is total cost divided by the "
                                                 "savings per year)"));
    const TPaybackText system = PaybackText(sys.GetFlowControl_PaybackTime(present));
    Cells.SetResultCell(C::PaybackTime, system.Text, system.Color);
    const TPaybackText whole = PaybackText(project.GetFlowControl_PaybackTime(present));
    Cells.SetResultCell(C::ProjectPaybackTime, whole.Text, whole.Color);
}

void TResultSummary::ShowSystemData(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project,
                                    const TResultOptions& options, const TResultSystemTexts& texts)
{
    const std::pair<C, QString> plain[] = {
        {C::MinimumHead, PlainText(SingleToReal(sys.GetHead()), {}, options.PressureUnits)},
        {C::MotorPower, PlainText(SingleToReal(sys.GetMotor_Power()), {}, options.PowerUnits)},
        {C::MotorVoltage, PlainText(texts.Voltage, {}, QStringLiteral("V"))},
        {C::MotorFla, PlainText(SingleToReal(sys.GetFla()), {}, QStringLiteral("A"))},
        {C::MotorEfficiency, PlainText(SingleToReal(sys.GetMtr_Eff()), {}, QStringLiteral("%"))},
        {C::EfficiencyLostPerRewind,
         PlainText(SingleToReal(sys.GetMotor_EfficiencyLostPerRewind()), {}, QStringLiteral("%"))},
        {C::TimesRewound, PlainText(SingleToReal(sys.GetMotor_NumberOfTimesRewound()))},
        {C::MotorRpm, PlainText(sys.GetMotor_Rpm())},
        {C::DriveMotorEfficiency, PlainText(SingleToReal(sys.GetDrive_MotorEfficiency()), {}, QStringLiteral("%"))},
        {C::NumberOfSystems, PlainText(sys.GetSystems())},
        {C::UtilityIncentive, PlainText(SingleToReal(project.GetUtility_Rebate()), options.CurrencySymbol,
                       IntervalText(project.GetUtility_IncentiveRebateInterval()))},
        {C::MotorPowerRebate, PlainText(SingleToReal(sys.GetUtility_MotorPowerRebate()), options.CurrencySymbol,
                       QStringLiteral("per ") +
                           (sys.GetUtility_MotorPowerRebatePer() == 0 ? options.PowerUnits : QStringLiteral("system")) +
                           QStringLiteral("; ") + IntervalText(sys.GetUtility_MotorPowerRebateInterval()))},
    };
    for (const auto& [cell, text] : plain)
        Cells.SetResultCell(cell, text);
}

void TResultSummary::ShowFlowRows(const TWexEnergySystemAnalysis& sys)
{
    // Fills the rows for the whole range of flow points, including those the charts leave out
    // because their flow or time is 0.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        FlowRows.RateType[p] = sys.GetPeak_Select(p) ? QStringLiteral("Off-Peak/Alternate") : QStringLiteral("Normal");
        // Rounded for display only, so 62.5 reads "63"; the charts use the unrounded values.
        FlowRows.FlowPercent[p] = NumberText(0, sys.GetFlow_Percent(p));
        FlowRows.FlowTime[p] = NumberText(0, sys.GetFlow_Time(p));
        FlowRows.FlowLabel[p] = QString::fromStdString(sys.GetFlow_PercentLabel(p));
    }
}

void TResultSummary::ShowHours(TWexEnergySystemAnalysis& sys)
{
    const bool perYear = sys.GetHoursSelect() == 1;
    const QString hours = QStringLiteral("Hours");
    Cells.SetResultCell(C::HoursCaption,
                        perYear ? QStringLiteral("Hours per Year:") : QStringLiteral("Hours per Day:"));
    Cells.SetResultCell(C::HoursPerDayOrYear,
                        PlainText(perYear ? sys.GetHours_PerYear() : sys.GetHours_PerDay(), {}, hours));
    Cells.SetResultCell(C::DaysPerWeek, PlainText(sys.GetDays_PerWeek(), {}, QStringLiteral("Days")));
    Cells.SetResultCell(C::WeeksPerYear, PlainText(sys.GetWeeks_PerYear(), {}, QStringLiteral("Weeks")));
    SetOptional(C::OperatingHours, ScaledText(sys.GetOperatingTimePerYear(), 1, u' ' + hours));
    SetOptional(C::OperatingHoursTotal, ScaledText(sys.GetOperatingTimePerYearTotal(), 1, u' ' + hours));
}

void TResultSummary::ShowEnergyAndWeight(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project,
                                         int present, const TResultOptions& options)
{
    // Each group takes its unit from the present method's figure, so the
    // drive and saved figures beside it read in the same unit.
    const auto write = [this](const TResultUnitState& state, bool weight,
                              std::initializer_list<std::pair<C, double>> cells) {
        for (const auto& [cell, value] : cells)
            SetOptional(cell, weight ? WeightText(value, state.Divisor, state.Unit)
                                     : ScaledText(value, state.Divisor, state.Unit));
    };
    const TResultUnitState systemEnergy =
        EnergyUnitState(sys.GetFlowControl_OperatingPowerPerYear(present), options.AutoPowerUnit);
    write(systemEnergy, false,
          {{C::PresentEnergy, sys.GetFlowControl_OperatingPowerPerYear(present)},
           {C::PresentEnergyTotal, sys.GetFlowControl_OperatingPowerPerYearTotal(present)},
           {C::DriveEnergy, sys.GetFlowControl_OperatingPowerPerYear(DriveCase)},
           {C::DriveEnergyTotal, sys.GetFlowControl_OperatingPowerPerYearTotal(DriveCase)},
           {C::SavedEnergy, sys.GetFlowControl_SavedOperatingPowerPerYear(present)},
           {C::SavedEnergyTotal, sys.GetFlowControl_SavedOperatingPowerPerYearTotal(present)}});
    const TResultUnitState projectEnergy =
        EnergyUnitState(project.GetFlowControl_OperatingPowerPerYearTotal(present), options.AutoPowerUnit);
    write(projectEnergy, false,
          {{C::ProjectPresentEnergy, project.GetFlowControl_OperatingPowerPerYearTotal(present)},
           {C::ProjectDriveEnergy, project.GetFlowControl_OperatingPowerPerYearTotal(DriveCase)},
           {C::ProjectSavedEnergy, project.GetFlowControl_SavedOperatingPowerPerYearTotal(present)}});

    const TResultUnitState systemWeight =
        WeightUnitState(sys.GetFlowControl_Co2WeightPerYear(present), options.MetricUnits);
    write(systemWeight, true,
          {{C::PresentCo2, sys.GetFlowControl_Co2WeightPerYear(present)},
           {C::PresentCo2Total, sys.GetFlowControl_Co2WeightPerYearTotal(present)},
           {C::DriveCo2, sys.GetFlowControl_Co2WeightPerYear(DriveCase)},
           {C::DriveCo2Total, sys.GetFlowControl_Co2WeightPerYearTotal(DriveCase)},
           {C::SavedCo2, sys.GetFlowControl_SavedCo2WeightPerYear(present)},
           {C::SavedCo2Total, sys.GetFlowControl_SavedCo2WeightPerYearTotal(present)}});
    const TResultUnitState projectWeight =
        WeightUnitState(project.GetFlowControl_Co2WeightPerYearTotal(present), options.MetricUnits);
    write(projectWeight, true,
          {{C::ProjectPresentCo2, project.GetFlowControl_Co2WeightPerYearTotal(present)},
           {C::ProjectDriveCo2, project.GetFlowControl_Co2WeightPerYearTotal(DriveCase)},
           {C::ProjectSavedCo2, project.GetFlowControl_SavedCo2WeightPerYearTotal(present)}});
}

void TResultSummary::ShowMoney(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int present,
                               const TResultOptions& options)
{
    const int p = present;
    std::vector<std::pair<C, double>> money = {
        {C::InstallationCost, SingleToReal(sys.GetInstallation_Cost())},
        {C::DrivePrice, SingleToReal(sys.GetDrive_Sell_Price())},
        {C::MotorPrice, SingleToReal(sys.GetMotor_Price())},
        {C::SavedCost, sys.GetFlowControl_SavedCostPerYear(p)},
        {C::SavedCostTotal, sys.GetFlowControl_SavedCostPerYearTotal(p)},
        {C::ProjectSavedCost, project.GetFlowControl_SavedCostPerYearTotal(p)},
        {C::SavedEnergyCost, sys.GetFlowControl_SavedOperatingCostPerYear(p)},
        {C::SavedEnergyCostTotal, sys.GetFlowControl_SavedOperatingCostPerYearTotal(p)},
        {C::SavedDemandCharge, sys.GetFlowControl_SavedUtilityDemandChargePerYear(p)},
        {C::SavedDemandChargeTotal, sys.GetFlowControl_SavedUtilityDemandChargePerYearTotal(p)},
        {C::EquipmentCost5Years, sys.GetPaybackPerYear_EquipmentCostTotal(p, 7)},
        {C::EquipmentCostYear1, sys.GetPaybackPerYear_EquipmentCostTotal(p, 2)},
        {C::ProjectEquipmentCost5Years, project.GetPaybackPerYear_EquipmentCostTotal(p, 7)},
        {C::ExpensesYear1, sys.GetPaybackPerYear_Expenses(p, 2)},
        {C::ExpensesTotal5Years, sys.GetPaybackPerYear_ExpensesTotal(p, 7)},
        {C::ExpensesTotalYear1, sys.GetPaybackPerYear_ExpensesTotal(p, 2)},
        {C::ProjectExpenses5Years, project.GetPaybackPerYear_ExpensesTotal(p, 7)},
        {C::InstallationCost5Years, sys.GetPaybackPerYear_InstallationCostTotal(p, 7)},
        {C::InstallationCostYear1, sys.GetPaybackPerYear_InstallationCostTotal(p, 2)},
        {C::ProjectInstallationCost5Years, project.GetPaybackPerYear_InstallationCostTotal(p, 7)},
        {C::Payback5Years, sys.GetPaybackPerYear_PaybackTotal(p, 7)},
        {C::SavedEnergyCost5Years, sys.GetPaybackPerYear_SavedOperatingCostTotal(p, 7)},
        {C::SavedEnergyCostYear1, sys.GetPaybackPerYear_SavedOperatingCostTotal(p, 2)},
        {C::ProjectSavedEnergyCostYear1, project.GetPaybackPerYear_SavedOperatingCostTotal(p, 2)},
        {C::SavedDemandCharge5Years, sys.GetPaybackPerYear_SavedUtilityDemandChargeTotal(p, 7)},
        {C::ProjectSavedDemandCharge5Years, project.GetPaybackPerYear_SavedUtilityDemandChargeTotal(p, 7)},
        {C::SavedDemandChargeYear1, sys.GetPaybackPerYear_SavedUtilityDemandChargeTotal(p, 2)},
        {C::ProjectSavedDemandChargeYear1, project.GetPaybackPerYear_SavedUtilityDemandChargeTotal(p, 2)},
        {C::UtilityRebate5Years, sys.GetPaybackPerYear_UtilityRebateTotal(p, 7)},
        {C::ProjectUtilityRebate5Years, project.GetPaybackPerYear_UtilityRebateTotal(p, 7)},
    };
    // Years 1..5 are payback columns 2..6.
    for (int year = 1; year <= 5; ++year) {
        money.push_back({PaybackYearCell(year), sys.GetPaybackPerYear_PaybackTotal(p, year + 1)});
        money.push_back({UtilityRebateYearCell(year), sys.GetPaybackPerYear_UtilityRebateTotal(p, year + 1)});
        if (year > 1) {
            money.push_back(
                {SavedEnergyCostYearCell(year), sys.GetPaybackPerYear_SavedOperatingCostTotal(p, year + 1)});
            money.push_back(
                {SavedDemandChargeYearCell(year), sys.GetPaybackPerYear_SavedUtilityDemandChargeTotal(p, year + 1)});
        }
    }
    for (const auto& [cell, value] : money)
        SetOptional(cell, MoneyText(value, options.CurrencySymbol));

    const std::pair<C, float> rates[] = {{C::AlternateRate, sys.GetAlternate_Rate()},
                                           {C::DemandCharge, sys.GetDemand_Charge()},
                                           {C::DemandRebate, sys.GetDemand_Rebate()},
                                           {C::UtilityRate, sys.GetUtility_Rate()}};
    for (const auto& [cell, value] : rates)
        SetOptional(cell, MoneyText(SingleToReal(value), options.CurrencySymbol, 1, true));
}

bool TResultSummary::FillResultCharts(TWexEnergyProjectAnalysis& project,
                                      const TWexEnergyProjectAnalysisSettings& settings, int presentIndex,
                                      const TResultOptions& options)
{
    TWexEnergySystemAnalysis* sys =
        project.IsValidSystemIndex(settings.SystemIndex) ? project.Items(settings.SystemIndex) : nullptr;
    if (!sys || presentIndex < 2 || presentIndex > 6)
        return false;
    const int present = presentIndex;
    TResultCharts& c = Charts;

    const QString name = Cells.Text(C::SystemName);
    const QString flowControl = Cells.Text(C::FlowControl);
    const QString compared = (flowControl.isEmpty() ? Cells.Text(C::SystemType) : flowControl) + u' ';
    const QStringList selectorItems{QStringLiteral("None"), QStringLiteral("Drive"), compared};

    TFlowPercentArray_Single flow{}, time{};
    sys->Flow_Percent_AsArray(flow);
    sys->Flow_Time_AsArray(time);
    const auto plot = [&](TChartData& chart, TChartSeries& series, double divisor,
                          const TFlowPercentArray_Single& values) {
        PlotFlowPointBars(&chart, &series, flow, divisor, values, time, m_featureDisabled);
    };
    // A chart comparing the present method (series 0) with the drive (series 1).
    const auto plotPair = [&](TChartData& chart, const QString& title, const QString& axisTitle, double divisor,
                              const TFlowPercentArray_Single& presentValues,
                              const TFlowPercentArray_Single& driveValues) {
        chart.Title = title + name;
        chart.LeftAxis.Title = axisTitle;
        chart.Series[0].Title = compared;
        chart.Series[1].Title = QStringLiteral("Drive");
        plot(chart, chart.Series[0], divisor, presentValues);
        plot(chart, chart.Series[1], divisor, driveValues);
    };
    const auto fillSelector = [&](TChartSelector& selector, void (TResultCharts::*change)(int)) {
        selector.Items = selectorItems;
        (c.*change)(0);
    };
    // kWh or kW, or MWh or MW by 1000 when automatic power units are on and a
    // shown point is above 1000.
    const auto powerUnit = [&](const QString& kilo, const QString& mega,
                               std::initializer_list<const TFlowPercentArray_Single*> series) {
        const bool scaled = options.AutoPowerUnit && AnyShownAbove(1000, flow, time, series);
        return std::pair{scaled ? mega : kilo, scaled ? 1000.0 : 1.0};
    };

    // Carbon dioxide.
    TFlowPercentArray_Single co2Present{}, co2Drive{};
    sys->FlowPercent_Co2WeightPerYearTotal_AsArray(present, co2Present);
    sys->FlowPercent_Co2WeightPerYearTotal_AsArray(DriveCase, co2Drive);
    const double ton = TonWeight(options.MetricUnits);
    const bool inTons = AnyShownAbove(ton, flow, time, {&co2Present, &co2Drive});
    const QString co2Unit = inTons ? QStringLiteral(" Ton(s)/") + (options.MetricUnits ? QStringLiteral("Metric")
                                                                                       : QStringLiteral("US"))
                                   : u' ' + WeightUnitCaption(options.MetricUnits);
    plotPair(c.Co2Chart, QStringLiteral("CO2 Emissions: "), QStringLiteral("CO2 Emissions (") + co2Unit + u')',
             inTons ? ton : 1, co2Present, co2Drive);
    fillSelector(c.AnnualCo2Values, &TResultCharts::AnnualCo2ValuesChange);

    // Duty cycle.
    c.DutyChart3.Title = QStringLiteral("Duty Cycle") + QStringLiteral(": ") + name;
    plot(c.DutyChart3, c.DutyChart3.Series[0], 1, time);
    plot(c.chtDutyCycle, c.chtDutyCycle.Series[0], 1, time);

    // Energy savings.
    TFlowPercentArray_Single saved{};
    sys->FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(present, saved);
    const auto [savedUnit, savedDivisor] = powerUnit(QStringLiteral("kWh"), QStringLiteral("MWh"), {&saved});
    c.SaveChart.Title = QStringLiteral("Annual Energy Savings: ") + name;
    c.SaveChart.LeftAxis.Title = QStringLiteral("Power (") + savedUnit + u')';
    plot(c.SaveChart, c.SaveChart.Series[0], savedDivisor, saved);

    // Energy usage.
    TFlowPercentArray_Single energyPresent{}, energyDrive{};
    sys->FlowPercent_OperatingPowerPerYearTotal_AsArray(present, energyPresent);
    sys->FlowPercent_OperatingPowerPerYearTotal_AsArray(DriveCase, energyDrive);
    const auto [energyUnit, energyDivisor] =
        powerUnit(QStringLiteral("kWh"), QStringLiteral("MWh"), {&energyPresent, &energyDrive});
    plotPair(c.PowerChart2, QStringLiteral("Annual Energy Usage: "), QStringLiteral("Power (") + energyUnit + u')',
             energyDivisor, energyPresent, energyDrive);
    fillSelector(c.AnnualEnergyValues, &TResultCharts::AnnualEnergyValuesChange);

    // System payback.
    TPaybackYearArray_Single payback{};
    sys->PaybackPerYear_PaybackTotal_AsArray(present, payback);
    c.PaybackChart1.Subtitle = Cells.Text(C::PaybackMode);
    c.PaybackChart1.Title = QStringLiteral("Simple Payback: ") + name;
    PlotPaybackYears(&c.PaybackChart1, &c.PaybackChart1.Series[0], &c.PaybackChart1.Series[1], &payback,
                     options.CurrencySymbol);

    // Power required.
    TFlowPercentArray_Single powerPresent{}, powerDrive{};
    sys->FlowPercent_OperatingPowerRequiredTotal_AsArray(present, powerPresent);
    sys->FlowPercent_OperatingPowerRequiredTotal_AsArray(DriveCase, powerDrive);
    const auto [powerUnitText, powerDivisor] =
        powerUnit(QStringLiteral("kW"), QStringLiteral("MW"), {&powerPresent, &powerDrive});
    plotPair(c.PowerChart1, QStringLiteral("Power Required: "), QStringLiteral("Power (") + powerUnitText + u')',
             powerDivisor, powerPresent, powerDrive);
    fillSelector(c.PowerRequiredValues, &TResultCharts::PowerRequiredValuesChange);

    // Project payback.
    TPaybackYearArray_Single projectPayback{};
    project.PaybackPerYear_PaybackTotal_AsArray(present, projectPayback);
    c.PaybackChart2.Subtitle = Cells.Text(C::PaybackMode);
    c.PaybackChart2.Title = QStringLiteral("Simple Payback: ") + options.ProjectName;
    PlotPaybackYears(&c.PaybackChart2, &c.PaybackChart2.Series[0], &c.PaybackChart2.Series[1], &projectPayback,
                     options.CurrencySymbol);
    return true;
}

void TResultSummary::ShowApplicationTypeAggregates(const TWexEnergyProjectAnalysis& project, int32_t applicationType,
                                                   const QString& powerUnits)
{
    int count = 0;
    double power = 0;
    for (int i = 1; i <= project.GetSystemCount(); ++i) {
        const TWexEnergySystemAnalysis* sys = project.Items(i);
        if (sys && sys->GetApplication_Type() == applicationType) {
            ++count;
            power += SingleToReal(sys->GetMotor_Power());
        }
    }
    Cells.SetResultCell(C::ApplicationTypeSystems, PlainText(count));
    Cells.SetResultCell(C::ApplicationTypePower, PlainText(power, {}, powerUnits));
}

void TResultSummary::PlotEditorDutyCycle(const TFlowPercentArray_Single& flowPercent,
                                         const TFlowPercentArray_Single& timePercent)
{
    double total = 0;
    // Adds the times of the whole range, including a point with flow 0 that gets no bar.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        total += timePercent[p];
    TChartSeries& bars = Charts.DutyChart.Series[0];
    // Blue only when the times add up to exactly 100. Ten points of 10 are blue, while three of 33
    // make 99 and turn the bars red.
    bars.Color = total == 100 ? ChartLightBlue : ChartRed;
    // The divisor of 1 keeps the bars in percent. The editor's chart is separate from the result
    // charts, so plotting here leaves those unchanged.
    PlotFlowPointBars(&Charts.DutyChart, &bars, flowPercent, 1, timePercent, timePercent, m_featureDisabled);
}
