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
    // Out-of-range values stop at the nearest limit: -3 becomes 0 and 70000 becomes 65535, where a
    // plain cast would turn 70000 into 4464. The template argument is spelled out because value
    // and max() have different types.
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

} // namespace

// The group decides what LeaveField does after the range check. TEditorFieldGroup::None also takes
// a parameter out of range checking altogether, both in LeaveField and in CheckAllRanges, so a new
// editable parameter needs an entry here.
TEditorFieldGroup EditorFieldGroup(int n)
{
    using P = TParameter;
    switch (static_cast<P>(n)) {
    case P::MotorPower: return TEditorFieldGroup::MotorPower;
    case P::MotorFla: case P::TimesRewound: case P::MotorRpm: case P::EfficiencyLostPerRewind:
        return TEditorFieldGroup::Fla;
    case P::MotorEfficiency: case P::DriveMotorEfficiency: return TEditorFieldGroup::Efficiency;
    case P::DrivePrice: case P::MotorPowerRebate: case P::MotorPrice: return TEditorFieldGroup::Price;
    case P::HoursPerDay: case P::DaysPerWeek: case P::WeeksPerYear: case P::UtilityRate: case P::AlternateRate:
    case P::DemandCharge: case P::UtilityRebate: case P::DemandRebate: case P::InstallationCost: case P::Systems:
    case P::MinimumHead: case P::HoursPerYear:
        return TEditorFieldGroup::RangeOnly;
    default: break;
    }
    // One comparison covers all duty-cycle edits because the flow times are numbered before the
    // flow percents. A parameter numbered between the two blocks would be treated as a duty-cycle
    // field too; RestoreDutyCycle walks the same span.
    if (n >= FlowTimeParameter(FlowPercentLow) && n <= FlowPercentParameter(FlowPercentHigh))
        return TEditorFieldGroup::DutyCycle;
    return TEditorFieldGroup::None;
}

// An empty featureDisabled falls back to the global FeatureDisabled. The look-up receives the
// member, as the parameter has been moved from by then; members initialise in declaration order,
// so m_featureDisabled must stay declared before m_lookUp in the class.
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

    // The second argument is the id a system stores, not the position in the list: "none" comes
    // first but has id 4, which Update_Record_System reads as across the line. Id 0 means the
    // inlet vane for a fan and the throttling valve for a pump, so an id is only meaningful
    // together with the application type.
    m_f.FanFlowControl.Clear();
    m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetNone, 1), 4);
    if (!Disabled(TWexFeature::InletGuideVane))
        m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetInletVane, 1), 0);
    if (!Disabled(TWexFeature::OutletDamper))
        m_f.FanFlowControl.AddItem(setup.GetEfficiencyName(vetOutletDamper, 1), 1);
    m_f.PumpFlowControl.Clear();
    m_f.PumpFlowControl.AddItem(setup.GetEfficiencyName(vetNone, 2), 4);
    m_f.PumpFlowControl.AddItem(setup.GetEfficiencyName(vetThrottlingValve, 2), 0);
    // The custom curves carry the same ids, 2 and 3, in both lists.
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
    // Without catalog drives there is nothing to search, so the search option gives way to the
    // Not_Found2 note and the catalog number can be typed even while AutoSearch is checked. With
    // drives, the number can be typed only when AutoSearch is unchecked.
    const bool haveDrives = !m_catalog.Drives.empty();
    m_f.AutoSearch.Visible = haveDrives;
    m_f.Not_Found2.Visible = !haveDrives;
    m_f.Not_Found.Visible = false;
    m_f.DriveDimInfoVisible = false;
    m_f.DriveInformationBoxVisible = false;
    m_f.CatNumber.Enabled = !haveDrives || !m_f.AutoSearch.Checked;
    ShowApplicationFields(m_f.AppType.SelectedId(0));
}

// These switches change what is visible, editable or worded, not what is stored: a hidden row's
// parameter still goes through Set_Fields. When storing a system, Update_Record_System leaves out
// just the motor current and the voltage when they are switched off.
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
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        if (f.TimeEditsReadOnly)
            m_g.Prm.ShiftPrmEdit(FlowTimeParameter(i));
        if (f.FlowEditsReadOnly)
            m_g.Prm.ShiftPrmEdit(FlowPercentParameter(i));
    }
    f.EfficiencyLostPerRewindRowVisible = !Disabled(TWexFeature::EfficiencyLostPerRewind);
    f.TimesRewoundRowVisible = !Disabled(TWexFeature::TimesRewound);
    f.MotorPriceRowVisible = !Disabled(TWexFeature::RewindCost);
    f.RpmRowVisible = !Disabled(TWexFeature::MotorSpeed);
    f.FlaRowVisible = !Disabled(TWexFeature::MotorFla);
    f.VoltageRowVisible = !Disabled(TWexFeature::MotorVoltage);
    f.SystemsRowVisible = !Disabled(TWexFeature::NumberOfSystems);
    f.AlternateRateVisible = !Disabled(TWexFeature::AlternateRate);
    // Marking a duty point for the alternate rate makes sense only when that rate can be entered,
    // so the boxes follow its visibility.
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        f.PeakSelect[i].Visible = f.AlternateRateVisible;
    f.DemandChargePanelVisible = !Disabled(TWexFeature::DemandCharge);
    f.DemandRebateRowVisible = !Disabled(TWexFeature::DemandChargeRebate);
    // The kW/kVA choice serves both the demand charge and its rebate, so it disappears only when
    // both are switched off.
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
        // CheckRange is not called on this path, so a value typed and stored without leaving the
        // edit is taken as it was read. This is why Update_Record_System passes its counts through
        // Word.
        m_g.Prm.SetPrmValue(n, false, m_g.Prm.ReadPrmEditSingle(n, 0));
    }
}

void TSystemEditor::Set_Fields(TFieldsMode mode)
{
    for (int n = 1; n <= PrmCount; ++n)
        Initialize_Edit_ByIndex(n, mode);
    // One utility name serves the whole project: storing writes the text of the single field into
    // each system, so that the systems agree whichever of them is loaded next.
    if (mode == TFieldsMode::Store)
        for (int i = 1; i <= m_g.GetSystemCount(); ++i)
            if (TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(i))
                sys->SetUtility_Name(Std(m_f.UtilityName.Text));
}

// Type 0 is a fan, 1 a pump and 2 a cooling tower. For type 1 the pump list and the minimum head
// can appear; for type 2 the flow-control row is hidden and the wet-bulb column shown, as a
// cooling tower has no choice of flow control.
void TSystemEditor::ShowApplicationFields(int32_t type)
{
    m_f.FanFlowControlVisible = type == 0;
    m_f.PumpFlowControlVisible = type == 1;
    m_f.FlowControlRowVisible = (type == 0 || type == 1) && !Disabled(TWexFeature::PresentFlowControl);
    m_f.MinimumHeadVisible = type == 1 && !Disabled(TWexFeature::MinimumHead);
    m_f.WetBulbColumnVisible = type == 2;
}

// Leaves the duty cycle alone, so loading a system does not replace its points with defaults.
// AppTypeChanged adds the defaults when the user makes the choice.
void TSystemEditor::Set_Application_Type(int32_t applicationType)
{
    m_f.AppType.SelectId(applicationType);
    ShowApplicationFields(applicationType);
}

// Keeps the two radio buttons and their rows opposite to each other. YearSelect2 is the one
// Update_Record_System reads back, storing 1 for hours per year and 0 otherwise.
void TSystemEditor::SetHoursSelection(bool hoursPerYear)
{
    m_f.YearSelect1.Checked = !hoursPerYear;
    m_f.YearSelect2.Checked = hoursPerYear;
    m_f.HoursPerDayRowsVisible = !hoursPerYear;
    m_f.HoursPerYearRowVisible = hoursPerYear;
}

// This overload returns the fan list for every type except 1, so callers must first check that the
// type is 0 or 1. The const overload returns null for other types instead.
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

// Loads a stored system into the fields and the parameter table; Update_Record_System is the way
// back, and a value added to one usually needs its counterpart in the other. A record number
// without a system returns false before anything is touched.
bool TSystemEditor::Transfer_Record_To_System(int recNum)
{
    TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(recNum);
    if (sys == nullptr)
        return false;
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    // Must run before the fields are overwritten. It saves the utility name on screen into all
    // systems, including the one being loaded, so the name read back further down is the one just
    // typed; without this step the typed name would be lost.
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
    // The incentive interval and the utility rebate belong to the project and are read from there,
    // while the motor power rebate and its interval come from the system. In each pair the second
    // button is derived from the first, so exactly one is checked.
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
    using P = TParameter;
    // The generic parameter lets the same helper take a TParameter as well as the plain number
    // returned by FlowPercentParameter and FlowTimeParameter; the unary plus turns either into a
    // number.
    const auto set = [&prm](auto n, double value) { prm.SetPrmValue(+n, false, static_cast<float>(value)); };
    set(P::InstallationCost, sys->GetInstallation_Cost());
    set(P::DrivePrice, sys->GetDrive_Sell_Price());
    set(P::MinimumHead, sys->GetHead());
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        set(FlowPercentParameter(i), sys->GetFlow_Percent(i));
        set(FlowTimeParameter(i), sys->GetFlow_Time(i));
    }
    set(P::DriveMotorEfficiency, sys->GetDrive_MotorEfficiency());
    set(P::MotorEfficiency, sys->GetMtr_Eff());
    set(P::EfficiencyLostPerRewind, sys->GetMotor_EfficiencyLostPerRewind());
    set(P::MotorFla, sys->GetFla());
    set(P::TimesRewound, sys->GetMotor_NumberOfTimesRewound());
    set(P::MotorPower, sys->GetMotor_Power());
    set(P::MotorPrice, sys->GetMotor_Price());
    set(P::MotorRpm, sys->GetMotor_Rpm());
    set(P::Systems, sys->GetSystems());
    set(P::DaysPerWeek, sys->GetDays_PerWeek());
    set(P::HoursPerDay, sys->GetHours_PerDay());
    set(P::HoursPerYear, sys->GetHours_PerYear());
    set(P::WeeksPerYear, sys->GetWeeks_PerYear());
    set(P::AlternateRate, sys->GetAlternate_Rate());
    set(P::DemandCharge, sys->GetDemand_Charge());
    set(P::DemandRebate, sys->GetDemand_Rebate());
    set(P::UtilityRebate, project.GetUtility_Rebate());
    set(P::MotorPowerRebate, sys->GetUtility_MotorPowerRebate());
    set(P::UtilityRate, sys->GetUtility_Rate());
    // The flag that says the user overrode the look-up is stored with each system and saved again
    // from the look-up. Without this line the previous system's flag would be saved into this one.
    m_lookUp.SetAutoSearchChanged(sys->GetAutoSearchChanged());
    // The drive shown (identification, information, the not-found note) is
    // the loaded system's, never the one shown before.
    m_lookUp.FindDriveByCatalogNumber();
    return true;
}

// Assembles the fields in EditSystem, compares the result with the stored system and copies it
// over only when they differ. It returns true whenever the record exists, so the result does not
// tell whether something changed.
bool TSystemEditor::Update_Record_System(int recNo)
{
    TWexEnergySystemAnalysis* stored = m_g.ProjectAnalysis.Items(recNo);
    if (stored == nullptr)
        return false;
    Set_Fields(TFieldsMode::Store);
    const TPrmTable& prm = m_g.Prm;
    using P = TParameter;
    const auto p = [&prm](auto n) { return prm.PrmValue(+n); };
    const auto round = [&prm](auto n) { return prm.PrmValueRounded(+n); };

    // These two are project values and go straight to the project, outside the comparison at the
    // end that decides about ProjectModified. For edits of the utility page, ParameterEdited sets
    // that flag instead.
    m_g.ProjectAnalysis.SetUtility_IncentiveRebateInterval(m_f.Incentive01.Checked ? 1 : 0);
    m_g.ProjectAnalysis.SetUtility_Rebate(p(P::UtilityRebate));
    const int32_t type = m_f.AppType.SelectedId(stored->GetApplication_Type());

    // EditSystem starts as the stored system: what the fields do not write
    // (the current while its row is switched off, the voltage likewise, an
    // amount a setter refuses) keeps the stored value instead of the value of
    // whichever system was assembled last.
    TWexEnergySystem& e = m_g.EditSystem;
    e.Clone(stored);
    e.SetAlternate_Rate(p(P::AlternateRate));
    e.SetApplication_Description(Std(m_f.SystemIndentification.Text));
    e.SetApplication_Type(type);
    e.SetAutoSearchChanged(m_lookUp.AutoSearchChanged());
    e.SetAutoSearchDrive(m_f.AutoSearch.Checked);
    e.SetBypass_Required(0);
    if (m_f.Bypass_Option.Checked)
        e.SetBypass_Required(1);
    e.SetDriveSeries(0);
    e.SetCatalog_Number(Std(m_f.CatNumber.Text));
    e.SetDays_PerWeek(Word(round(P::DaysPerWeek)));
    e.SetDemand_Charge(p(P::DemandCharge));
    e.SetDemand_Rebate(p(P::DemandRebate));
    e.SetDrive_MotorEfficiency(p(P::DriveMotorEfficiency));
    // Prices and costs are stored as whole amounts, so 1250.4 is kept as 1250. Rates, demand
    // charges, rebates and efficiencies go through p and keep their fraction.
    e.SetDrive_Sell_Price(static_cast<float>(round(P::DrivePrice)));
    if (!Disabled(TWexFeature::MotorFla))
        e.SetFla(p(P::MotorFla));

    if (type == 0 || type == 1)
        e.SetFlow_Control(FlowControlList(type).SelectedId(3));
    else if (type == 2)
        e.SetFlow_Control(4);
    // The flag is derived from the flow control just set, so the two cannot disagree: a pump with
    // id 4 selected gets true, one with the throttling valve, id 0, gets false, and a cooling
    // tower gets true because its flow control is fixed at 4.
    e.SetFlow_IsAcrossTheLine(false);
    if (e.GetFlow_Control() == 4)
        e.SetFlow_IsAcrossTheLine(true);

    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        e.SetFlow_Percent(i, Word(round(FlowPercentParameter(i))));
        e.SetFlow_Time(i, Word(round(FlowTimeParameter(i))));
        e.SetFlow_PercentLabel(i, Std(m_f.FlowPercentLabel[i].Text));
    }

    e.SetHead(p(P::MinimumHead));
    e.SetHours_PerDay(Word(round(P::HoursPerDay)));
    e.SetHours_PerYear(Word(round(P::HoursPerYear)));
    e.SetHoursSelect(0);
    if (m_f.YearSelect2.Checked)
        e.SetHoursSelect(1);
    e.SetInstallation_Cost(static_cast<float>(round(P::InstallationCost)));
    // Position 0 is kW and 1 is kVA, matching the way Transfer_Record_To_System reads any value
    // above 0 as kVA.
    e.SetKw_Kva(m_f.KvaKw.ItemIndex());
    e.SetMotor_EfficiencyLostPerRewind(static_cast<float>(round(P::EfficiencyLostPerRewind)));
    e.SetMotor_NumberOfTimesRewound(static_cast<float>(round(P::TimesRewound)));
    e.SetMotor_Power(p(P::MotorPower));
    e.SetMotor_Price(static_cast<float>(round(P::MotorPrice)));
    e.SetMotor_Rpm(round(P::MotorRpm));
    e.SetMtr_Eff(p(P::MotorEfficiency));
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        e.SetPeak_Select(i, m_f.PeakSelect[i].Checked);
    e.SetSystems(Word(round(P::Systems)));
    e.SetUtility_MotorPowerRebate(p(P::MotorPowerRebate));
    e.SetUtility_MotorPowerRebateInterval(m_f.RebateOneTime.Checked ? 1 : 0);
    e.SetUtility_MotorPowerRebatePer(m_f.RebateUnit.SelectedId(0));
    e.SetUtility_Name(Std(m_f.UtilityName.Text));
    e.SetUtility_Rate(p(P::UtilityRate));
    if (!Disabled(TWexFeature::MotorVoltage))
        e.SetVoltage(m_f.VoltageClass.ItemIndex());
    e.SetWeeks_PerYear(Word(round(P::WeeksPerYear)));

    // The equality result counts only if a comparison took place, which IsEqual reports through
    // its first argument; otherwise the system is copied as if it differed. Storing an unchanged
    // system therefore neither writes it nor marks the project as modified.
    bool compared = false;
    const bool equal = stored->IsEqual(compared, &e);
    if ((!compared || !equal) && stored->Clone(&e))
        m_g.ProjectModified = true;
    return true;
}

// Only a multi-system project hands these values to the calculation separately; a single-system
// project yields nothing here. The method is not const because it first moves the page's edits
// into the parameter table, so that the calculation uses what is on screen.
std::optional<TStep2Values> TSystemEditor::UtilityPageValues()
{
    if (!MultiSystemProject())
        return std::nullopt;
    for (const int n : UtilityPageParameters)
        Initialize_Edit_ByIndex(n, TFieldsMode::Store);
    using P = TParameter;
    const TPrmTable& prm = m_g.Prm;
    TStep2Values v;
    v.UtilityRate = prm.PrmValue(+P::UtilityRate);
    v.AlternateRate = prm.PrmValue(+P::AlternateRate);
    v.DemandCharge = prm.PrmValue(+P::DemandCharge);
    v.UtilityRebate = prm.PrmValue(+P::UtilityRebate);
    v.DemandRebate = prm.PrmValue(+P::DemandRebate);
    v.IncentiveRebateInterval = m_f.Incentive01.Checked ? 1 : 0;
    v.KwKva = m_f.KvaKw.ItemIndex();
    return v;
}

// The context refers to this editor, its parameter table and the result charts by pointer and
// captured this, so it must not outlive the editor.
TSystemCalculationContext TSystemEditor::CalculationContext(TWexDebugLog* valueLog) const
{
    return {.Options = ResultOptions(m_g),
            .SystemTexts = [this](int32_t systemIndex) { return SystemTexts(systemIndex); },
            .Prm = &m_g.Prm,
            .FeatureDisabled = m_featureDisabled,
            .ChartLook = &m_results.Charts,
            .ValueLog = valueLog};
}

// Results are shown only when the calculation produced some; after a failure ShowResults is not
// called and the method returns false.
bool TSystemEditor::Calculate_Single_System(int numSys, int mode, int presentIndex, TWexDebugLog* valueLog)
{
    const std::optional<TSystemResults> results = CalculateSystem(
        m_g.ProjectAnalysis, {numSys, UtilityPageValues(), mode, presentIndex}, CalculationContext(valueLog));
    if (results)
        ShowResults(m_results, *results);
    return results.has_value();
}

// ---- checks ----

double TSystemEditor::UpperBound(int n) const
{
    // The fallback of -1 keeps a missing selection from being taken for id 0, the rebate per unit
    // of motor power.
    if (n == +TParameter::MotorPowerRebate && m_f.RebateUnit.SelectedId(-1) == 0)
        return 250; // a rebate per unit of motor power
    const double maximum = SingleToReal(m_g.Prm.PrmMaximum(n));
    // The table holds the motor power limit in horsepower, so a project in kilowatts needs it
    // converted before comparing: 1000 hp becomes roughly 746 kW.
    if (n == +TParameter::MotorPower && m_g.ProjectAnalysis.GetPower_Kw_Selected())
        return HpToKw(maximum, m_g.ProjectAnalysis.GetCompatibilityMode());
    return maximum;
}

double TSystemEditor::LowerBound(int n) const
{
    return SingleToReal(m_g.Prm.PrmMinimum(n));
}

// Returns the value that ends up in the edit, not the one typed: with an upper bound of 250,
// typing 300 beeps, shows 250 and returns 250. LeaveField relies on this to judge whether the
// value really changed. A parameter without an edit gives 0.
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
    // Runs for values within range as well, so the edit's text is rewritten from the number each
    // time.
    ShowParameter(n, value);
    return value;
}

void TSystemEditor::CheckAllRanges()
{
    for (int n = 1; n <= PrmCount; ++n) {
        const TPlainPrmEdit* edit = m_f.ParameterEdit(n);
        if (edit != nullptr && m_g.Prm.PrmControl(n) == edit && EditorFieldGroup(n) != TEditorFieldGroup::None) {
            // The bounds are tested here first so that CheckRange, which rewrites the text,
            // touches only the edits that are out of range.
            const double value = EditNumber(n);
            if (value > UpperBound(n) || value < LowerBound(n))
                CheckRange(n);
        }
    }
}

// Works on the edits, not on the stored parameter values, so it judges what the user sees now.
// Besides the result it updates the duplicate note, the total with its colour and the duty-cycle
// chart, which is why callers run it with withMessages false just to refresh them.
bool TSystemEditor::ValidateDutyCycle(bool withMessages)
{
    TFlowPercentArray_Single flow{}, time{};
    bool valid = true;
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        flow[i] = static_cast<float>(m_g.Prm.ReadPrmEditInteger(FlowPercentParameter(i), 0));
        time[i] = static_cast<float>(m_g.Prm.ReadPrmEditInteger(FlowTimeParameter(i), 0));
    }

    // A flow percent may appear twice when one point is at the alternate rate
    // and the other is not.
    bool duplicate = false;
    for (int i = FlowPercentLow; i <= FlowPercentHigh && !duplicate; ++i) {
        // Points at 0 percent flow are left out, so several of them may stay at 0 without counting
        // as duplicates.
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

    // The times must add up to exactly 100: 50, 30 and 10 give 90, which is shown as "90%" in red
    // and fails. The time of a point at 0 percent flow counts too. The sum is 64 bits wide because
    // the edits may hold large values not yet range-checked.
    int64_t total = 0;
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        total += m_g.Prm.ReadPrmEditInteger(FlowTimeParameter(i), 0);
    const QString totalText = Qs(IntToText(total)) + QStringLiteral("%");
    m_f.TotalDutyCycle.Text = totalText;
    if (total != 100) {
        // A duplicate has already been reported at this point, so the user gets at most one
        // message per check; the total still turns red.
        if (withMessages && !duplicate)
            m_dialogs.MessageBox(TotalDutyCycleMessage + totalText, TSessionMessageKind::Error,
                                 {TSessionButton::Ok});
        valid = false;
        m_f.TotalDutyCycle.Color = EditorColorRed;
    } else {
        m_f.TotalDutyCycle.Color = EditorColorBlack;
    }

    // Plotted even when the duty cycle is not valid, so the chart keeps following the edits while
    // they are being corrected.
    if (!Disabled(TWexFeature::DutyCycle))
        m_results.PlotEditorDutyCycle(flow, time);
    return valid;
}

void TSystemEditor::RestoreDutyCycle()
{
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        m_f.FlowPercentLabel[i].Text.clear();
    // The defaults are chosen by the id of the application, not its list position: with the fan
    // switched off, the pump is at position 0 but still has id 1 and gets default set 2. The sets
    // count from 1, hence the added one. Without a selected application the values stay as they
    // are.
    if (const std::optional<int32_t> type = m_f.AppType.ItemId(m_f.AppType.ItemIndex()))
        for (int n = FlowTimeParameter(FlowPercentLow); n <= FlowPercentParameter(FlowPercentHigh); ++n)
            m_g.Prm.ShowDutyCycleDefault(n, *type + 1);
    ValidateDutyCycle(false);
}

void TSystemEditor::ShowDutyCycleTimes(const TFlowPercentArray_Word& time)
{
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        ShowParameter(FlowTimeParameter(i), time[i]);
    // Checked once after the last point, because the total is meaningless while only some of the
    // times have been replaced.
    ValidateDutyCycle(false);
}

// ---- field events ----

void TSystemEditor::ParameterEdited(int n, const QString& text)
{
    TPlainPrmEdit* edit = m_f.ParameterEdit(n);
    // Setting the same text again is not an edit, so it cannot mark the project as modified.
    if (edit == nullptr || edit->Text() == text)
        return;
    edit->SetText(text);
    // Utility page values apply to the whole project, so the change is recorded at once. For other
    // parameters the comparison in Update_Record_System decides.
    if (TUtilityForm::IsUtilityPageParameter(n))
        m_g.ProjectModified = true;
}

// Remembers the number, not the text, so LeaveField does not take a mere change of notation, such
// as 50 to 50.0, for a change of value.
void TSystemEditor::EnterField(int n)
{
    m_entered = EditNumber(n);
}

// Must be paired with EnterField: without a remembered value the range check still runs, but the
// field counts as unchanged and no look-up follows.
void TSystemEditor::LeaveField(int n)
{
    const TEditorFieldGroup group = EditorFieldGroup(n);
    if (group == TEditorFieldGroup::None)
        return;
    const double value = CheckRange(n);
    // Compares with the value after the range check. Where the limit is 250 and the field held
    // 250, typing 300 ends at 250 again, counts as unchanged and starts no new look-up.
    const bool changed = m_entered && *m_entered != value;
    m_entered.reset();
    switch (group) {
    case TEditorFieldGroup::DutyCycle:
        ValidateDutyCycle(false);
        break;
    case TEditorFieldGroup::MotorPower:
        if (changed) {
            // A new motor power drops the user's overrides and has the motor values filled anew.
            // MotorDefaults comes before DriveLookUp so that the drive is searched with the new
            // motor values.
            m_lookUp.SetAutoSearchChanged(false);
            m_lookUp.MotorDefaults(true);
            m_lookUp.DriveLookUp();
        }
        break;
    case TEditorFieldGroup::Fla:
        if (changed) {
            // Only the drive is searched again here; the motor defaults are renewed for a new
            // motor power or voltage class.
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

// Follows the same order as a changed motor power, motor defaults first and then the drive, but
// leaves the flag for user overrides as it was.
void TSystemEditor::VoltageClassChanged(int position)
{
    m_f.VoltageClass.SetItemIndex(position);
    m_lookUp.MotorDefaults(true);
    m_lookUp.DriveLookUp();
}

// Estimates the motor current again before the drive look-up, so the drive is searched with the
// new current. DriveSeriesChanged uses the same order.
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

// The value is remembered before the unit changes and checked after it, because the unit can alter
// an upper bound. If the new bound cuts the value, the leave step sees a change just as if the
// user had typed it.
void TSystemEditor::RebateUnitChanged(int32_t id)
{
    EnterField(92);
    m_f.RebateUnit.SelectId(id);
    LeaveField(92);
}

// A multi-system project is turned away first, so its duty cycle is not checked and no message
// appears.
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

// "Bypass" stands for an invalid index and for a type without a flow-control list, such as the
// cooling tower. For fans and pumps the text comes from the list, so an id whose item was left out
// by a feature switch yields the empty default.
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

// A system stores the voltage as a position in the list, not as volts: 0 gives "2400" and 1 gives
// "4160". A position outside the list gives an empty text instead of reading past its end.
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

// The calculation asks for these texts through the function in CalculationContext, which spares it
// any knowledge of the editor's lists.
TResultSystemTexts TSystemEditor::SystemTexts(int systemIndex) const
{
    return {GetSystemFlowControl(systemIndex), GetSystemVoltageValue(systemIndex)};
}
