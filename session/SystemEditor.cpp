// The system editor's rules over its fields, the parameter table and the
// project analysis.
#include "SystemEditor.h"

#include "DriveInformation.h"
#include "WexEnergyFeatures.h"
#include "WexShared.h"
#include "WexUnitConversion.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A rounded parameter value as a 16-bit count: a value the range check never
// saw (typed and stored without leaving the edit) must not wrap around.
uint16_t Word(int32_t value)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

} // namespace

TEditorFieldGroup EditorFieldGroup(int n)
{
    switch (n) {
    case 8: return TEditorFieldGroup::MotorPower;
    case 9: case 94: case 96: case 97: return TEditorFieldGroup::Fla;
    case 10: case 93: return TEditorFieldGroup::Efficiency;
    case 12: case 92: case 95: return TEditorFieldGroup::Price;
    default: break;
    }
    if (n >= 16 && n <= 35)
        return TEditorFieldGroup::DutyCycle;
    if ((n >= 1 && n <= 7) || (n >= 13 && n <= 15) || n == 36 || n == 37)
        return TEditorFieldGroup::RangeOnly;
    return TEditorFieldGroup::None;
}

TSystemEditor::TSystemEditor(TVarG5Globals& g, TEditorFields& fields, const TMultipModel& setup,
                             const Inv_Array& catalog, ISessionDialogs& dialogs, TResultSummary& results,
                             TFeatureQuery featureDisabled)
    : m_g(g)
    , m_f(fields)
    , m_catalog(catalog)
    , m_dialogs(dialogs)
    , m_results(results)
    , m_featureDisabled(featureDisabled ? std::move(featureDisabled)
                                        : TFeatureQuery([](int n) { return FeatureDisabled(n); }))
    , m_lookUp(g, fields, catalog, dialogs, m_featureDisabled)
    , m_utility(g, fields)
{
    m_f.AppType.Clear();
    if (!Disabled(TWexFeature::Fan))
        m_f.AppType.AddItem(QStringLiteral("Fan"), 0);
    if (!Disabled(TWexFeature::Pump))
        m_f.AppType.AddItem(QStringLiteral("Pump"), 1);
    if (!Disabled(TWexFeature::CoolingTower))
        m_f.AppType.AddItem(QStringLiteral("Cooling Tower"), 2);

    m_f.FanFlowControl.Clear();
    m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetNone, 1), 4);
    if (!Disabled(TWexFeature::InletGuideVane))
        m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetInletVane, 1), 0);
    if (!Disabled(TWexFeature::OutletDamper))
        m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetOutletDamper, 1), 1);
    m_f.PumpFlowControl.Clear();
    m_f.PumpFlowControl.AddItem(setup.GetEfficiencyName(vetNone, 2), 4);
    m_f.PumpFlowControl.AddItem(setup.GetEfficiencyName(vetThrottlingValve, 2), 0);
    if (!Disabled(TWexFeature::CustomCurves))
        for (TIdList* list : {&m_f.FanFlowControl, &m_f.PumpFlowControl}) {
            list->AddItem(setup.GetEfficiencyName(vetCustom1, 1), 2);
            list->AddItem(setup.GetEfficiencyName(vetCustom2, 1), 3);
        }

    m_f.DriveSeries.Clear();
    m_f.DriveSeries.AddItem(QStringLiteral("TQ5000"), 0);
    m_f.VoltageClass.Clear();
    m_f.VoltageClass.AddItem(QStringLiteral("2400"), 0);
    m_f.VoltageClass.AddItem(QStringLiteral("4160"), 1);
    m_f.KvaKw.Clear();
    m_f.KvaKw.AddItem(QStringLiteral("kW"), 0);
    m_f.KvaKw.AddItem(QStringLiteral("kVA"), 1);
    // Demand charges are billed per kW until the user or a project says
    // otherwise, as the utility page's "Restore" has it: a system stored
    // before any choice would otherwise carry no kW/kVA value at all.
    m_f.KvaKw.SetItemIndex(0);

    // The rebate units as the setup dialog's power-unit update names them.
    m_f.CurrencyLabel = m_g.CurrencySymbol;
    m_f.PowerUnitLabel = GetPowerUnits();
    m_f.HeadUnitLabel = GetPressureUnits();
    if (!Disabled(TWexFeature::RebatePerMotorPower))
        m_f.SetRebateUnitItem(0, m_g.CurrencySymbol + QStringLiteral("/") + GetPowerUnits());
    if (!Disabled(TWexFeature::RebatePerSystem))
        m_f.SetRebateUnitItem(1, m_g.CurrencySymbol + QStringLiteral("/") + QStringLiteral("system"));

    ApplyFeatureSwitches();
    const bool haveDrives = !m_catalog.Drives.empty();
    m_f.AutoSearch.Visible = haveDrives;
    m_f.Not_Found2.Visible = !haveDrives;
    m_f.Not_Found.Visible = false;
    m_f.DriveDimInfoVisible = false;
    m_f.DriveInformationBoxVisible = false;
    m_f.CatNumber.Enabled = !haveDrives || !m_f.AutoSearch.Checked;
    ShowApplicationFields(m_f.AppType.SelectedId(0));
}

void TSystemEditor::ApplyFeatureSwitches()
{
    TEditorFields& f = m_f;
    f.ApplicationTypeRowVisible = !Disabled(TWexFeature::ApplicationType);
    f.Bypass_Option.Visible = !Disabled(TWexFeature::Bypass);
    f.DriveSelectionPanelVisible = !Disabled(TWexFeature::DriveSelection);
    f.DriveMotorEfficiencyRowVisible = !Disabled(TWexFeature::NewMotorEfficiency);
    f.DutyCyclePanelVisible = !Disabled(TWexFeature::DutyCycle);
    f.FlowPercentLabelsVisible = !Disabled(TWexFeature::DutyPointLabels);
    // Read-only duty-cycle texts sit 4 pixels lower, level with the labels.
    f.TimeEditsReadOnly = Disabled(TWexFeature::FlowTimes);
    f.FlowEditsReadOnly = Disabled(TWexFeature::FlowPercents);
    for (int i = 0; i < 10; ++i) {
        if (f.TimeEditsReadOnly)
            m_g.Prm.ShiftPrmEdit(16 + i);
        if (f.FlowEditsReadOnly)
            m_g.Prm.ShiftPrmEdit(26 + i);
    }
    f.EfficiencyLostPerRewindRowVisible = !Disabled(TWexFeature::EfficiencyLostPerRewind);
    f.TimesRewoundRowVisible = !Disabled(TWexFeature::TimesRewound);
    f.MotorPriceRowVisible = !Disabled(TWexFeature::RewindCost);
    f.RpmRowVisible = !Disabled(TWexFeature::MotorSpeed);
    f.FlaRowVisible = !Disabled(TWexFeature::MotorFla);
    f.VoltageRowVisible = !Disabled(TWexFeature::MotorVoltage);
    f.SystemsRowVisible = !Disabled(TWexFeature::NumberOfSystems);
    f.AlternateRateVisible = !Disabled(TWexFeature::AlternateRate);
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        f.PeakSelect[i].Visible = f.AlternateRateVisible;
    f.DemandChargePanelVisible = !Disabled(TWexFeature::DemandCharge);
    f.DemandRebateRowVisible = !Disabled(TWexFeature::DemandChargeRebate);
    f.KvaKwVisible = !(Disabled(TWexFeature::DemandCharge) && Disabled(TWexFeature::DemandChargeRebate));
    f.UtilityRebatePanelVisible = !Disabled(TWexFeature::UtilityIncentive);
    f.IncentiveIntervalVisible = !Disabled(TWexFeature::IncentiveInterval);
    if (Disabled(TWexFeature::IncentiveInterval))
        f.UtilityRebateDescription =
            QStringLiteral("Some utilities offer a one-time incentive for customers that install a drive system.");
    f.MotorRebatePanelVisible = !Disabled(TWexFeature::MotorPowerRebate);
    f.MotorRebateIntervalVisible = !Disabled(TWexFeature::MotorPowerRebateInterval);
}

// ---- moving values ----

void TSystemEditor::Initialize_Edit_ByIndex(int n, TFieldsMode mode)
{
    TPlainPrmEdit* edit = m_f.ParameterEdit(n);
    if (edit == nullptr || m_g.Prm.PrmControl(n) != edit)
        return; // not an edit of this window, or not bound
    if (mode == TFieldsMode::Show) {
        edit->SetEnabled(true);
        m_g.Prm.ShowPrmValue(n);
    } else {
        m_g.Prm.SetPrmValue(n, false, m_g.Prm.ReadPrmEditSingle(n, 0));
    }
}

void TSystemEditor::Set_Fields(TFieldsMode mode)
{
    for (int n = 1; n <= PrmCount; ++n)
        Initialize_Edit_ByIndex(n, mode);
    if (mode == TFieldsMode::Store)
        for (int i = 1; i <= m_g.GetSystemCount(); ++i)
            if (TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(i))
                sys->SetUtility_Name(Std(m_f.UtilityName.Text));
}

void TSystemEditor::ShowApplicationFields(int32_t type)
{
    m_f.FanFlowControlVisible = type == 0;
    m_f.PumpFlowControlVisible = type == 1;
    m_f.FlowControlRowVisible = (type == 0 || type == 1) && !Disabled(TWexFeature::PresentFlowControl);
    m_f.MinimumHeadVisible = type == 1 && !Disabled(TWexFeature::MinimumHead);
    m_f.WetBulbColumnVisible = type == 2;
}

void TSystemEditor::Set_Application_Type(int32_t applicationType)
{
    m_f.AppType.SelectId(applicationType);
    ShowApplicationFields(applicationType);
}

void TSystemEditor::SetHoursSelection(bool hoursPerYear)
{
    m_f.YearSelect1.Checked = !hoursPerYear;
    m_f.YearSelect2.Checked = hoursPerYear;
    m_f.HoursPerDayRowsVisible = !hoursPerYear;
    m_f.HoursPerYearRowVisible = hoursPerYear;
}

TIdList& TSystemEditor::FlowControlList(int32_t applicationType)
{
    return applicationType == 1 ? m_f.PumpFlowControl : m_f.FanFlowControl;
}

const TIdList* TSystemEditor::FlowControlList(int32_t applicationType) const
{
    if (applicationType == 0)
        return &m_f.FanFlowControl;
    if (applicationType == 1)
        return &m_f.PumpFlowControl;
    return nullptr;
}

bool TSystemEditor::Transfer_Record_To_System(int recNum)
{
    TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(recNum);
    if (sys == nullptr)
        return false;
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    Set_Fields(TFieldsMode::Store);
    const int32_t type = sys->GetApplication_Type();
    Set_Application_Type(type);
    m_f.AutoSearch.Checked = sys->GetAutoSearchDrive();
    if (!Disabled(TWexFeature::Bypass))
        m_f.Bypass_Option.Checked = sys->GetBypass_Required() != 0;
    m_f.DriveSeries.SetItemIndex(0);
    m_f.CatNumber.Text = Qs(sys->GetCatalog_Number());
    if (type == 0 || type == 1)
        FlowControlList(type).SelectId(sys->GetFlow_Control());
    else if (type == 2)
        sys->SetFlow_Control(4); // a cooling tower always runs across the line
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        m_f.FlowPercentLabel[i].Text = Qs(sys->GetFlow_PercentLabel(i));
    m_f.Incentive01.Checked = project.GetUtility_IncentiveRebateInterval() != 0;
    m_f.Incentive02.Checked = !m_f.Incentive01.Checked;
    m_f.RebateOneTime.Checked = sys->GetUtility_MotorPowerRebateInterval() != 0;
    m_f.RebateYearly.Checked = !m_f.RebateOneTime.Checked;
    m_f.RebateUnit.SelectId(sys->GetUtility_MotorPowerRebatePer());
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        m_f.PeakSelect[i].Checked = sys->GetPeak_Select(i);
    // Any value above 0 bills in kVA (as the engine reads it).
    m_f.KvaKw.SetItemIndex(sys->GetKw_Kva() > 0 ? 1 : 0);
    m_f.SystemIndentification.Text = Qs(sys->GetApplication_Description());
    m_f.UtilityName.Text = Qs(sys->GetUtility_Name());
    m_f.VoltageClass.SetItemIndex(sys->GetVoltage());
    SetHoursSelection(sys->GetHoursSelect() == 1);

    TPrmTable& prm = m_g.Prm;
    const auto set = [&prm](int n, double value) { prm.SetPrmValue(n, false, static_cast<float>(value)); };
    set(14, sys->GetInstallation_Cost());
    set(12, sys->GetDrive_Sell_Price());
    set(36, sys->GetHead());
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        set(25 + i, sys->GetFlow_Percent(i));
        set(15 + i, sys->GetFlow_Time(i));
    }
    set(93, sys->GetDrive_MotorEfficiency());
    set(10, sys->GetMtr_Eff());
    set(97, sys->GetMotor_EfficiencyLostPerRewind());
    set(9, sys->GetFla());
    set(94, sys->GetMotor_NumberOfTimesRewound());
    set(8, sys->GetMotor_Power());
    set(95, sys->GetMotor_Price());
    set(96, sys->GetMotor_Rpm());
    set(15, sys->GetSystems());
    set(2, sys->GetDays_PerWeek());
    set(1, sys->GetHours_PerDay());
    set(37, sys->GetHours_PerYear());
    set(3, sys->GetWeeks_PerYear());
    set(5, sys->GetAlternate_Rate());
    set(6, sys->GetDemand_Charge());
    set(13, sys->GetDemand_Rebate());
    set(7, project.GetUtility_Rebate());
    set(92, sys->GetUtility_MotorPowerRebate());
    set(4, sys->GetUtility_Rate());
    m_lookUp.SetAutoSearchChanged(sys->GetAutoSearchChanged());
    // The drive shown (identification, information, the not-found note) is
    // the loaded system's, never the one shown before.
    m_lookUp.FindDriveByCatalogNumber();
    return true;
}

bool TSystemEditor::Update_Record_System(int recNo)
{
    TWexEnergySystemAnalysis* stored = m_g.ProjectAnalysis.Items(recNo);
    if (stored == nullptr)
        return false;
    Set_Fields(TFieldsMode::Store);
    const TPrmTable& prm = m_g.Prm;
    const auto p = [&prm](int n) { return prm.PrmValue(n); };
    const auto round = [&prm](int n) { return prm.PrmValueRounded(n); };

    m_g.ProjectAnalysis.SetUtility_IncentiveRebateInterval(m_f.Incentive01.Checked ? 1 : 0);
    m_g.ProjectAnalysis.SetUtility_Rebate(p(7));
    const int32_t type = m_f.AppType.SelectedId(stored->GetApplication_Type());

    // EditSystem starts as the stored system: what the fields do not write
    // (the current while its row is switched off, the voltage likewise, an
    // amount a setter refuses) keeps the stored value instead of the value of
    // whichever system was assembled last.
    TWexEnergySystem& e = m_g.EditSystem;
    e.Clone(stored);
    e.SetAlternate_Rate(p(5));
    e.SetApplication_Description(Std(m_f.SystemIndentification.Text));
    e.SetApplication_Type(type);
    e.SetAutoSearchChanged(m_lookUp.AutoSearchChanged());
    e.SetAutoSearchDrive(m_f.AutoSearch.Checked);
    e.SetBypass_Required(0);
    if (m_f.Bypass_Option.Checked)
        e.SetBypass_Required(1);
    e.SetDriveSeries(0);
    e.SetCatalog_Number(Std(m_f.CatNumber.Text));
    e.SetDays_PerWeek(Word(round(2)));
    e.SetDemand_Charge(p(6));
    e.SetDemand_Rebate(p(13));
    e.SetDrive_MotorEfficiency(p(93));
    e.SetDrive_Sell_Price(static_cast<float>(round(12)));
    if (!Disabled(TWexFeature::MotorFla))
        e.SetFla(p(9));

    if (type == 0 || type == 1)
        e.SetFlow_Control(FlowControlList(type).SelectedId(3));
    else if (type == 2)
        e.SetFlow_Control(4);
    e.SetFlow_IsAcrossTheLine(false);
    if (e.GetFlow_Control() == 4)
        e.SetFlow_IsAcrossTheLine(true);

    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        e.SetFlow_Percent(i, Word(round(25 + i)));
        e.SetFlow_Time(i, Word(round(15 + i)));
        e.SetFlow_PercentLabel(i, Std(m_f.FlowPercentLabel[i].Text));
    }

    e.SetHead(p(36));
    e.SetHours_PerDay(Word(round(1)));
    e.SetHours_PerYear(Word(round(37)));
    e.SetHoursSelect(0);
    if (m_f.YearSelect2.Checked)
        e.SetHoursSelect(1);
    e.SetInstallation_Cost(static_cast<float>(round(14)));
    e.SetKw_Kva(m_f.KvaKw.ItemIndex());
    e.SetMotor_EfficiencyLostPerRewind(static_cast<float>(round(97)));
    e.SetMotor_NumberOfTimesRewound(static_cast<float>(round(94)));
    e.SetMotor_Power(p(8));
    e.SetMotor_Price(static_cast<float>(round(95)));
    e.SetMotor_Rpm(round(96));
    e.SetMtr_Eff(p(10));
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        e.SetPeak_Select(i, m_f.PeakSelect[i].Checked);
    e.SetSystems(Word(round(15)));
    e.SetUtility_MotorPowerRebate(p(92));
    e.SetUtility_MotorPowerRebateInterval(m_f.RebateOneTime.Checked ? 1 : 0);
    e.SetUtility_MotorPowerRebatePer(m_f.RebateUnit.SelectedId(0));
    e.SetUtility_Name(Std(m_f.UtilityName.Text));
    e.SetUtility_Rate(p(4));
    if (!Disabled(TWexFeature::MotorVoltage))
        e.SetVoltage(m_f.VoltageClass.ItemIndex());
    e.SetWeeks_PerYear(Word(round(3)));

    bool compared = false;
    const bool equal = stored->IsEqual(compared, &e);
    if ((!compared || !equal) && stored->Clone(&e))
        m_g.ProjectModified = true;
    return true;
}

bool TSystemEditor::Calculate_Single_System(int numSys, int mode, int presentIndex, TWexDebugLog* valueLog)
{
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    if (MultiSystemProject()) {
        TPrmTable& prm = m_g.Prm;
        for (int n : {5, 6, 13, 7, 4})
            Initialize_Edit_ByIndex(n, TFieldsMode::Store);
        project.SetUtility_IncentiveRebateInterval(m_f.Incentive01.Checked ? 1 : 0);
        project.SetUtility_Rebate(prm.PrmValue(7));
        if (TWexEnergySystemAnalysis* sys = project.Items(numSys)) {
            sys->SetAlternate_Rate(prm.PrmValue(5));
            sys->SetDemand_Charge(prm.PrmValue(6));
            sys->SetDemand_Rebate(prm.PrmValue(13));
            sys->SetKw_Kva(m_f.KvaKw.ItemIndex());
            sys->SetUtility_Rate(prm.PrmValue(4));
        }
    }
    TWexEnergyProjectAnalysisSettings settings;
    settings.Mode = mode;
    settings.SystemIndex = numSys;
    return m_results.ShowSystemResults(m_g, settings, presentIndex, SystemTexts(numSys), valueLog);
}

// ---- checks ----

double TSystemEditor::UpperBound(int n) const
{
    if (n == 92 && m_f.RebateUnit.SelectedId(-1) == 0)
        return 250; // a rebate per unit of motor power
    const double maximum = SingleToReal(m_g.Prm.PrmMaximum(n));
    if (n == 8 && m_g.ProjectAnalysis.GetPower_Kw_Selected())
        return HpToKw(maximum, m_g.ProjectAnalysis.GetCompatibilityMode());
    return maximum;
}

double TSystemEditor::LowerBound(int n) const
{
    return SingleToReal(m_g.Prm.PrmMinimum(n));
}

double TSystemEditor::CheckRange(int n)
{
    if (m_f.ParameterEdit(n) == nullptr)
        return 0;
    // Bounds are compared as the decimals they stand for: a typed 0.2 is not
    // below a float minimum of 0.2.
    const double upper = UpperBound(n), lower = LowerBound(n);
    double value = EditNumber(n);
    if (value > upper) {
        m_dialogs.Beep();
        value = upper;
    } else if (value < lower) {
        m_dialogs.Beep();
        value = lower;
    }
    ShowParameter(n, value);
    return value;
}

void TSystemEditor::CheckAllRanges()
{
    for (int n = 1; n <= PrmCount; ++n) {
        const TPlainPrmEdit* edit = m_f.ParameterEdit(n);
        if (edit != nullptr && m_g.Prm.PrmControl(n) == edit && EditorFieldGroup(n) != TEditorFieldGroup::None) {
            const double value = EditNumber(n);
            if (value > UpperBound(n) || value < LowerBound(n))
                CheckRange(n);
        }
    }
}

bool TSystemEditor::ValidateDutyCycle(bool withMessages)
{
    TFlowPercentArray_Single flow{}, time{};
    bool valid = true;
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        flow[i] = static_cast<float>(m_g.Prm.ReadPrmEditInteger(25 + i, 0));
        time[i] = static_cast<float>(m_g.Prm.ReadPrmEditInteger(15 + i, 0));
    }

    // A flow percent may appear twice when one point is at the alternate rate
    // and the other is not.
    bool duplicate = false;
    for (int i = FlowPercentLow; i <= FlowPercentHigh && !duplicate; ++i) {
        if (flow[i] <= 0)
            continue;
        for (int j = FlowPercentLow; j <= FlowPercentHigh; ++j)
            if (j != i && flow[j] == flow[i] && m_f.PeakSelect[j].Checked == m_f.PeakSelect[i].Checked) {
                duplicate = true;
                break;
            }
    }
    if (duplicate) {
        if (withMessages)
            m_dialogs.MessageBox(DuplicateFlowMessage, TSessionMessageKind::Error, {TSessionButton::Ok});
        valid = false;
        m_f.DuplicateLabel.Text = QStringLiteral("Duplicate");
    } else {
        m_f.DuplicateLabel.Text.clear();
    }

    int64_t total = 0;
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        total += m_g.Prm.ReadPrmEditInteger(15 + i, 0);
    const QString totalText = Qs(IntToText(total)) + QStringLiteral("%");
    m_f.TotalDutyCycle.Text = totalText;
    if (total != 100) {
        if (withMessages && !duplicate)
            m_dialogs.MessageBox(TotalDutyCycleMessage + totalText, TSessionMessageKind::Error,
                                 {TSessionButton::Ok});
        valid = false;
        m_f.TotalDutyCycle.Color = EditorColorRed;
    } else {
        m_f.TotalDutyCycle.Color = EditorColorBlack;
    }

    if (!Disabled(TWexFeature::DutyCycle))
        m_results.PlotEditorDutyCycle(flow, time);
    return valid;
}

void TSystemEditor::RestoreDutyCycle()
{
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        m_f.FlowPercentLabel[i].Text.clear();
    if (const std::optional<int32_t> type = m_f.AppType.ItemId(m_f.AppType.ItemIndex()))
        for (int n = 16; n <= 35; ++n)
            m_g.Prm.ShowDutyCycleDefault(n, *type + 1);
    ValidateDutyCycle(false);
}

void TSystemEditor::ShowDutyCycleTimes(const TFlowPercentArray_Word& time)
{
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        ShowParameter(15 + i, time[i]);
    ValidateDutyCycle(false);
}

// ---- field events ----

void TSystemEditor::ParameterEdited(int n, const QString& text)
{
    TPlainPrmEdit* edit = m_f.ParameterEdit(n);
    if (edit == nullptr || edit->Text() == text)
        return;
    edit->SetText(text);
    if (TUtilityForm::IsUtilityPageParameter(n))
        m_g.ProjectModified = true;
}

void TSystemEditor::EnterField(int n)
{
    m_entered = EditNumber(n);
}

void TSystemEditor::LeaveField(int n)
{
    const TEditorFieldGroup group = EditorFieldGroup(n);
    if (group == TEditorFieldGroup::None)
        return;
    const double value = CheckRange(n);
    const bool changed = m_entered && *m_entered != value;
    m_entered.reset();
    switch (group) {
    case TEditorFieldGroup::DutyCycle:
        ValidateDutyCycle(false);
        break;
    case TEditorFieldGroup::MotorPower:
        if (changed) {
            m_lookUp.SetAutoSearchChanged(false);
            m_lookUp.MotorDefaults(true);
            m_lookUp.DriveLookUp();
        }
        break;
    case TEditorFieldGroup::Fla:
        if (changed) {
            m_lookUp.SetAutoSearchChanged(false);
            m_lookUp.DriveLookUp();
        }
        break;
    case TEditorFieldGroup::Efficiency:
    case TEditorFieldGroup::Price:
        if (changed)
            m_lookUp.SetAutoSearchChanged(true); // the user overrode what the look-up fills
        break;
    case TEditorFieldGroup::RangeOnly:
    case TEditorFieldGroup::None:
        break;
    }
}

void TSystemEditor::AppTypeChanged(int32_t applicationType, bool byUser)
{
    Set_Application_Type(applicationType);
    if (byUser)
        RestoreDutyCycle();
}

void TSystemEditor::VoltageClassChanged(int position)
{
    m_f.VoltageClass.SetItemIndex(position);
    m_lookUp.MotorDefaults(true);
    m_lookUp.DriveLookUp();
}

void TSystemEditor::BypassClick(bool checked)
{
    m_f.Bypass_Option.Checked = checked;
    m_lookUp.EstimateMotorFla();
    m_lookUp.DriveLookUp();
}

void TSystemEditor::DriveSeriesChanged(int position)
{
    m_f.DriveSeries.SetItemIndex(position);
    m_lookUp.EstimateMotorFla();
    m_lookUp.DriveLookUp();
}

void TSystemEditor::RebateUnitChanged(int32_t id)
{
    EnterField(92);
    m_f.RebateUnit.SelectId(id);
    LeaveField(92);
}

bool TSystemEditor::GraphClick()
{
    return !MultiSystemProject() && ValidateDutyCycle(true);
}

// ---- texts ----

QString TSystemEditor::GetPowerUnits() const
{
    return ::GetPowerUnits(m_g);
}

QString TSystemEditor::GetPressureUnits() const
{
    return ::GetPressureUnits(m_g);
}

QString TSystemEditor::GetSystemType(int systemIndex) const
{
    return SystemTypeText(m_g.ProjectAnalysis, systemIndex);
}

QString TSystemEditor::GetSystemCatalogNumber(int systemIndex) const
{
    return SystemCatalogNumberText(m_g.ProjectAnalysis, systemIndex);
}

QString TSystemEditor::GetSystemFlowControl(int systemIndex) const
{
    const QString bypass = QStringLiteral("Bypass");
    if (!m_g.ProjectAnalysis.IsValidSystemIndex(systemIndex))
        return bypass;
    const TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(systemIndex);
    const TIdList* list = FlowControlList(sys->GetApplication_Type());
    return list ? list->ItemText(sys->GetFlow_Control(), QString()) : bypass;
}

QString TSystemEditor::GetSystemMotorPowerRebatePer(int systemIndex) const
{
    if (!m_g.ProjectAnalysis.IsValidSystemIndex(systemIndex))
        return {};
    return m_f.RebateUnit.ItemText(m_g.ProjectAnalysis.Items(systemIndex)->GetUtility_MotorPowerRebatePer(), {});
}

QString TSystemEditor::GetSystemVoltage(int systemIndex) const
{
    if (!m_g.ProjectAnalysis.IsValidSystemIndex(systemIndex))
        return {};
    const int position = m_g.ProjectAnalysis.Items(systemIndex)->GetVoltage();
    const auto& items = m_f.VoltageClass.Items();
    return position >= 0 && position < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(position)].Text
                                                                      : QString();
}

double TSystemEditor::GetSystemVoltageValue(int systemIndex) const
{
    return TextToFloat(Std(GetSystemVoltage(systemIndex)), false, 0);
}

TResultSystemTexts TSystemEditor::SystemTexts(int systemIndex) const
{
    return {GetSystemFlowControl(systemIndex), GetSystemVoltageValue(systemIndex)};
}
