// TWexEnergySystem: validated setters, change notification, Clear/Clone/IsEqual.
#include "WexEnergySystem.h"

#include <algorithm>

// Keeps the inputs of one energy system and tells registered handlers which input changed. Create
// must come first: until then getters return zero or empty values and setters do nothing. Most
// setters pass through a few shared helpers that drop refused or unchanged values, store the new
// one and then notify, so a handler reads the new state. Motor power is stored in hp and kW
// together, converted in the mode of the shared unit settings. Clear, Clone and the start-up
// defaults go through the same setters, so they raise the same events.
TWexEnergySystem::TWexEnergySystem() = default;

// Destroy is reused so that teardown has one path; it can run after an explicit Destroy.
TWexEnergySystem::~TWexEnergySystem() { Destroy(); }

// Makes the system ready and drops earlier handlers, so handlers have to be added after this call.
// Inputs aren't reset here: a system that is destroyed and created again shows its old values
// until Clear.
bool TWexEnergySystem::Create()
{
    m_bcsClassState = Initializing;
    m_lstChangeEventHandlers.clear();
    m_bcsClassState = Initialized;
    return true;
}

// Handlers are dropped without being told. Input fields keep their contents, but the getters hide
// them while the state is Uninitialized.
void TWexEnergySystem::Destroy()
{
    m_lstChangeEventHandlers.clear();
    m_bcsClassState = Uninitialized;
}

// Registering the same handler twice succeeds and leaves one entry, so it is called once per
// change. False means that the system isn't ready or the handler is unassigned. Handlers run in
// the order they were added.
bool TWexEnergySystem::AddChangeEventHandler(const TWexEnergySystemChangeEvent& handler)
{
    if (!IsReady() || !handler.Assigned())
        return false;
    if (std::find(m_lstChangeEventHandlers.begin(), m_lstChangeEventHandlers.end(), handler) ==
        m_lstChangeEventHandlers.end())
        m_lstChangeEventHandlers.push_back(handler);
    return true;
}

// Removing a handler that was never added also returns true: the result says that the handler is
// absent afterwards, not that something was erased.
bool TWexEnergySystem::RemoveChangeEventHandler(const TWexEnergySystemChangeEvent& handler)
{
    if (!IsReady() || !handler.Assigned())
        return false;
    const auto it = std::find(m_lstChangeEventHandlers.begin(), m_lstChangeEventHandlers.end(), handler);
    if (it != m_lstChangeEventHandlers.end())
        m_lstChangeEventHandlers.erase(it);
    return true;
}

void TWexEnergySystem::NotifyChange(TWexEnergySystemValue value)
{
    // Handlers registered during the walk are not called; the count is taken first.
    const std::size_t count = m_lstChangeEventHandlers.size();
    // Positions are used instead of iterators because a handler may add entries, and growing the
    // vector would invalidate iterators. The second test stops the walk when a handler has
    // shortened the list.
    for (std::size_t i = 0; i < count && i < m_lstChangeEventHandlers.size(); ++i) {
        // A copy is called, not the list entry, since the entry may move or vanish while the
        // handler runs.
        const TWexEnergySystemChangeEvent handler = m_lstChangeEventHandlers[i];
        handler(*this, value);
    }
}

// A system without shared unit settings falls back to a fixed mode, so the hp and kW conversion
// works for it too.
TWexCompatibilityMode TWexEnergySystem::PairingMode() const
{
    return m_pUnitSettings ? m_pUnitSettings->CompatibilityMode : bcmTorveld;
}

// The value is stored before the event goes out, so a handler that reads the system sees the new
// input. Equal values end silently, which spares the listeners a recalculation and keeps a copy of
// identical inputs free of events.
template <typename T>
void TWexEnergySystem::SetNotified(T& field, const T& value, TWexEnergySystemValue changed)
{
    if (!IsReady() || field == value)
        return;
    field = value;
    NotifyChange(changed);
}

// For inputs whose changes aren't announced. A listener that needs one of these has to read it
// itself.
template <typename T>
void TWexEnergySystem::SetDirect(T& field, const T& value)
{
    if (IsReady())
        field = value;
}

// A negative value is ignored without a message and the old one stays, while zero is accepted.
// Efficiencies and rewind counts also pass through here, so the rule isn't limited to amounts of
// money.
void TWexEnergySystem::SetMoney(float& field, float value, TWexEnergySystemValue changed)
{
    if (value < 0)
        return;
    SetNotified(field, value, changed);
}

namespace {
// Returns a copy, so text obtained from a getter stays valid after the system changes. When not
// ready, the result is the type's blank value: 0, false or an empty string.
template <typename T>
T ReadyOr(bool ready, const T& value)
{
    return ready ? value : T{};
}
} // namespace

// Plain getters: zero unless initialised.
float TWexEnergySystem::GetAlternate_Rate() const { return ReadyOr(IsReady(), m_sngUtility_AlternateRate); }
std::string TWexEnergySystem::GetApplication_Description() const { return ReadyOr(IsReady(), m_strApplication_Description); }
int32_t TWexEnergySystem::GetApplication_Type() const { return ReadyOr(IsReady(), m_intApplication_Type); }
bool TWexEnergySystem::GetAutoSearchChanged() const { return ReadyOr(IsReady(), m_blnAutoSearch_Changed); }
bool TWexEnergySystem::GetAutoSearchDrive() const { return ReadyOr(IsReady(), m_blnAutoSearch_Drive); }
uint16_t TWexEnergySystem::GetBypass_Required() const { return ReadyOr(IsReady(), m_wrdBypassRequired); }
std::string TWexEnergySystem::GetCatalog_Number() const { return ReadyOr(IsReady(), m_strCatalogNumber); }
uint16_t TWexEnergySystem::GetDays_PerWeek() const { return ReadyOr(IsReady(), m_wrdOperation_DaysPerWeek); }
float TWexEnergySystem::GetDemand_Charge() const { return ReadyOr(IsReady(), m_sngUtility_DemandCharge); }
float TWexEnergySystem::GetDemand_Rebate() const { return ReadyOr(IsReady(), m_sngUtility_DemandChargeRebate); }
uint16_t TWexEnergySystem::GetDriveSeries() const { return ReadyOr(IsReady(), m_wrdDriveSeries); }
float TWexEnergySystem::GetDrive_MotorEfficiency() const { return ReadyOr(IsReady(), m_sngDrive_MotorEfficiency); }
float TWexEnergySystem::GetDrive_Sell_Price() const { return ReadyOr(IsReady(), m_sngDrive_Price); }
float TWexEnergySystem::GetFla() const { return ReadyOr(IsReady(), m_sngMotor_Fla); }
int32_t TWexEnergySystem::GetFlow_Control() const { return ReadyOr(IsReady(), m_intFlow_Type); }
bool TWexEnergySystem::GetFlow_IsAcrossTheLine() const { return ReadyOr(IsReady(), m_blnFlow_IsAcrossTheLine); }
float TWexEnergySystem::GetHead() const { return ReadyOr(IsReady(), m_sngFlow_MinimumHead); }
uint16_t TWexEnergySystem::GetHours_PerDay() const { return ReadyOr(IsReady(), m_wrdOperation_HoursPerDay); }
uint16_t TWexEnergySystem::GetHours_PerYear() const { return ReadyOr(IsReady(), m_wrdOperation_HoursPerYear); }
uint16_t TWexEnergySystem::GetHoursSelect() const { return ReadyOr(IsReady(), m_wrdOperation_HoursSelection); }
float TWexEnergySystem::GetInstallation_Cost() const { return ReadyOr(IsReady(), m_sngDrive_InstallationCost); }
int32_t TWexEnergySystem::GetKw_Kva() const { return ReadyOr(IsReady(), m_intKwKva); }
float TWexEnergySystem::GetMotor_EfficiencyLostPerRewind() const { return ReadyOr(IsReady(), m_sngMotor_EfficiencyLostPerRewind); }
float TWexEnergySystem::GetMotor_NumberOfTimesRewound() const { return ReadyOr(IsReady(), m_sngMotor_NumberOfTimesRewound); }
float TWexEnergySystem::GetMotor_Price() const { return ReadyOr(IsReady(), m_sngMotor_Price); }
int32_t TWexEnergySystem::GetMotor_Rpm() const { return ReadyOr(IsReady(), m_intMotor_Rpm); }
float TWexEnergySystem::GetMtr_Eff() const { return ReadyOr(IsReady(), m_sngMotor_Efficiency); }
float TWexEnergySystem::GetMtr_Hp() const { return ReadyOr(IsReady(), m_sngMotor_PowerHp); }
float TWexEnergySystem::GetMtr_Kw() const { return ReadyOr(IsReady(), m_sngMotor_PowerKw); }
uint16_t TWexEnergySystem::GetSystems() const { return ReadyOr(IsReady(), m_wrdNumberOfSystems); }
float TWexEnergySystem::GetUtility_MotorPowerRebate() const { return ReadyOr(IsReady(), m_sngUtility_MotorPowerRebate); }
uint16_t TWexEnergySystem::GetUtility_MotorPowerRebateInterval() const { return ReadyOr(IsReady(), m_wrdUtility_MotorPowerRebateInterval); }
int32_t TWexEnergySystem::GetUtility_MotorPowerRebatePer() const { return ReadyOr(IsReady(), m_intUtility_MotorPowerRebatePer); }
std::string TWexEnergySystem::GetUtility_Name() const { return ReadyOr(IsReady(), m_strUtility_Name); }
float TWexEnergySystem::GetUtility_Rate() const { return ReadyOr(IsReady(), m_sngUtility_Rate); }
int32_t TWexEnergySystem::GetVoltage() const { return ReadyOr(IsReady(), m_intMotor_Voltage); }
uint16_t TWexEnergySystem::GetWeeks_PerYear() const { return ReadyOr(IsReady(), m_wrdOperation_WeeksPerYear); }

// A bad point number reads as 0, the same as a point set to 0 percent. The range test comes before
// the array access, and the other point getters follow this pattern.
uint16_t TWexEnergySystem::GetFlow_Percent(int point) const
{
    return IsReady() && IsFlowPercentIndex(point) ? m_wrdFlow_Percent[point] : 0;
}
std::string TWexEnergySystem::GetFlow_PercentLabel(int point) const
{
    return IsReady() && IsFlowPercentIndex(point) ? m_strFlow_PercentLabel[point] : std::string();
}
uint16_t TWexEnergySystem::GetFlow_Time(int point) const
{
    return IsReady() && IsFlowPercentIndex(point) ? m_wrdFlow_Time[point] : 0;
}
bool TWexEnergySystem::GetPeak_Select(int point) const
{
    return IsReady() && IsFlowPercentIndex(point) && m_blnFlow_IsPeak[point];
}

// Returns the stored figure in the unit the shared settings select; nothing is converted at this
// moment. Without shared settings the answer is in hp.
float TWexEnergySystem::GetMotor_Power() const
{
    return m_pUnitSettings && m_pUnitSettings->Power_Kw_Selected ? GetMtr_Kw() : GetMtr_Hp();
}

// Setters that announce their change.
void TWexEnergySystem::SetAlternate_Rate(float v) { SetMoney(m_sngUtility_AlternateRate, v, esvUtility_AlternateRate); }
// This event makes the project choose other efficiency curves for the slot. The number isn't
// limited here; the project checks it when it pushes settings.
void TWexEnergySystem::SetApplication_Type(int32_t v) { SetNotified(m_intApplication_Type, v, esvApplication_Type); }
void TWexEnergySystem::SetBypass_Required(uint16_t v) { SetNotified(m_wrdBypassRequired, v, esvBypassRequired); }
void TWexEnergySystem::SetDays_PerWeek(uint16_t v) { SetNotified(m_wrdOperation_DaysPerWeek, v, esvOperation_DaysPerWeek); }
void TWexEnergySystem::SetDemand_Charge(float v) { SetMoney(m_sngUtility_DemandCharge, v, esvUtility_DemandCharge); }
void TWexEnergySystem::SetDemand_Rebate(float v) { SetMoney(m_sngUtility_DemandChargeRebate, v, esvUtility_DemandChargeRebate); }
void TWexEnergySystem::SetDriveSeries(uint16_t v) { SetNotified(m_wrdDriveSeries, v, esvDriveSeries); }
void TWexEnergySystem::SetDrive_MotorEfficiency(float v) { SetMoney(m_sngDrive_MotorEfficiency, v, esvDrive_MotorEfficiency); }
void TWexEnergySystem::SetDrive_Sell_Price(float v) { SetMoney(m_sngDrive_Price, v, esvDrive_Price); }
// Like the application type, this selects a curve in the project. A value such as 9 is stored and
// announced, but the project then refuses to configure the slot, because 9 + 3 lies beyond curve
// 7.
void TWexEnergySystem::SetFlow_Control(int32_t v) { SetNotified(m_intFlow_Type, v, esvFlow_Type); }
void TWexEnergySystem::SetFlow_IsAcrossTheLine(bool v) { SetNotified(m_blnFlow_IsAcrossTheLine, v, esvFlow_IsAcrossTheLine); }
void TWexEnergySystem::SetHours_PerDay(uint16_t v) { SetNotified(m_wrdOperation_HoursPerDay, v, esvOperation_HoursPerDay); }
void TWexEnergySystem::SetHours_PerYear(uint16_t v) { SetNotified(m_wrdOperation_HoursPerYear, v, esvOperation_HoursPerYear); }
void TWexEnergySystem::SetHoursSelect(uint16_t v) { SetNotified(m_wrdOperation_HoursSelection, v, esvOperation_HoursSelection); }
void TWexEnergySystem::SetInstallation_Cost(float v) { SetMoney(m_sngDrive_InstallationCost, v, esvDrive_InstallationCost); }
void TWexEnergySystem::SetKw_Kva(int32_t v) { SetNotified(m_intKwKva, v, esvKwKva); }
void TWexEnergySystem::SetMotor_EfficiencyLostPerRewind(float v) { SetMoney(m_sngMotor_EfficiencyLostPerRewind, v, esvMotor_EfficiencyLostPerRewind); }
void TWexEnergySystem::SetMotor_NumberOfTimesRewound(float v) { SetMoney(m_sngMotor_NumberOfTimesRewound, v, esvMotor_NumberOfTimesRewound); }
void TWexEnergySystem::SetMotor_Price(float v) { SetMoney(m_sngMotor_Price, v, esvMotor_Price); }
void TWexEnergySystem::SetMtr_Eff(float v) { SetMoney(m_sngMotor_Efficiency, v, esvMotor_Efficiency); }
// Zero is accepted.
void TWexEnergySystem::SetSystems(uint16_t v) { SetNotified(m_wrdNumberOfSystems, v, esvNumberOfSystems); }
void TWexEnergySystem::SetUtility_MotorPowerRebate(float v) { SetMoney(m_sngUtility_MotorPowerRebate, v, esvUtility_MotorPowerRebate); }
void TWexEnergySystem::SetUtility_MotorPowerRebateInterval(uint16_t v) { SetNotified(m_wrdUtility_MotorPowerRebateInterval, v, esvUtility_MotorPowerRebateInterval); }
void TWexEnergySystem::SetUtility_MotorPowerRebatePer(int32_t v) { SetNotified(m_intUtility_MotorPowerRebatePer, v, esvUtility_MotorPowerRebatePer); }
void TWexEnergySystem::SetUtility_Rate(float v) { SetMoney(m_sngUtility_Rate, v, esvUtility_Rate); }
void TWexEnergySystem::SetWeeks_PerYear(uint16_t v) { SetNotified(m_wrdOperation_WeeksPerYear, v, esvOperation_WeeksPerYear); }

// Has its own sign check because the shared helper for non-negative values works on float fields.
void TWexEnergySystem::SetMotor_Rpm(int32_t v)
{
    if (v >= 0)
        SetNotified(m_intMotor_Rpm, v, esvMotor_Rpm);
}

// The range test must come before the call, since passing the array element already needs a valid
// position. The event names the kind of input but not the point, so a handler has to read the
// points again.
void TWexEnergySystem::SetFlow_Percent(int point, uint16_t v)
{
    if (IsFlowPercentIndex(point))
        SetNotified(m_wrdFlow_Percent[point], v, esvFlow_Percent);
}
// Labels are announced like the numbers beside them, unlike the free texts further down, which
// change silently.
void TWexEnergySystem::SetFlow_PercentLabel(int point, const std::string& v)
{
    if (IsFlowPercentIndex(point))
        SetNotified(m_strFlow_PercentLabel[point], v, esvFlow_PercentLabel);
}
void TWexEnergySystem::SetFlow_Time(int point, uint16_t v)
{
    if (IsFlowPercentIndex(point))
        SetNotified(m_wrdFlow_Time[point], v, esvFlow_Time);
}
void TWexEnergySystem::SetPeak_Select(int point, bool v)
{
    if (IsFlowPercentIndex(point))
        SetNotified(m_blnFlow_IsPeak[point], v, esvFlow_IsPeak);
}

// The motor power is held in both units. A kW change also changes the hp value
// the calculation uses, so it announces that too: otherwise a slot whose kW was
// set directly would keep results computed for the old power.
void TWexEnergySystem::SetMtr_Hp(float v)
{
    // Compares with the stored hp, so repeating a power doesn't convert again or raise an event.
    if (!IsReady() || v < 0 || v == m_sngMotor_PowerHp)
        return;
    m_sngMotor_PowerHp = v;
    // Both units are written before the event, so a handler can't see a new hp beside an old kW.
    // The conversion uses the mode in force at this moment.
    m_sngMotor_PowerKw = static_cast<float>(HpToKw(v, PairingMode()));
    NotifyChange(esvMotor_PowerHp);
}

void TWexEnergySystem::SetMtr_Kw(float v)
{
    if (!IsReady() || v < 0 || v == m_sngMotor_PowerKw)
        return;
    // The hp value is worked out first because the comparison on the next line needs the old one;
    // after the assignment below the two would be equal and the hp event would be lost.
    const float hp = static_cast<float>(KwToHp(v, PairingMode()));
    const bool hpChanged = hp != m_sngMotor_PowerHp;
    m_sngMotor_PowerKw = v;
    m_sngMotor_PowerHp = hp;
    // The kW event goes first and the hp event follows when hp really moved. Both fields are
    // already updated, so the order affects the handlers' sequence, not what they read.
    NotifyChange(esvMotor_PowerKw);
    if (hpChanged)
        NotifyChange(esvMotor_PowerHp);
}

// Reads and writes follow the same unit switch as GetMotor_Power, so a value written here comes
// back in the same unit as long as the switch stays put.
void TWexEnergySystem::SetMotor_Power(float v)
{
    if (m_pUnitSettings && m_pUnitSettings->Power_Kw_Selected)
        SetMtr_Kw(v);
    else
        SetMtr_Hp(v);
}

// Inputs written straight into their field, without an event.
void TWexEnergySystem::SetApplication_Description(const std::string& v) { SetDirect(m_strApplication_Description, v); }
void TWexEnergySystem::SetCatalog_Number(const std::string& v) { SetDirect(m_strCatalogNumber, v); }
void TWexEnergySystem::SetUtility_Name(const std::string& v) { SetDirect(m_strUtility_Name, v); }
void TWexEnergySystem::SetAutoSearchDrive(bool v) { SetDirect(m_blnAutoSearch_Drive, v); }
void TWexEnergySystem::SetAutoSearchChanged(bool v) { SetDirect(m_blnAutoSearch_Changed, v); }
// This number and the two after it skip the sign check as well as the event, so a negative value
// is stored.
void TWexEnergySystem::SetFla(float v) { SetDirect(m_sngMotor_Fla, v); }
void TWexEnergySystem::SetHead(float v) { SetDirect(m_sngFlow_MinimumHead, v); }
void TWexEnergySystem::SetVoltage(int32_t v) { SetDirect(m_intMotor_Voltage, v); }

// Fills the array by point number through the getter, so a system that isn't ready gives zeros.
// The whole percentages fit a float exactly.
void TWexEnergySystem::Flow_Percent_AsArray(TFlowPercentArray_Single& values) const
{
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        values[p] = GetFlow_Percent(p);
}

// Works like the percentage version: one entry per point number, and zeros when not ready.
void TWexEnergySystem::Flow_Time_AsArray(TFlowPercentArray_Single& values) const
{
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        values[p] = GetFlow_Time(p);
}

namespace {

// Copies every input from source into target in one fixed order, through the
// setters, so only real changes are announced. Clear is a copy from a blank
// system: one list of inputs serves both.
void CopyInputs(TWexEnergySystem& t, const TWexEnergySystem& s)
{
    // Reads go through the getters, so a source that isn't ready supplies blank values. Handlers
    // of the target run in the middle of the list and may see earlier inputs already new and later
    // ones still old.
    t.SetAlternate_Rate(s.GetAlternate_Rate());
    t.SetApplication_Description(s.GetApplication_Description());
    t.SetApplication_Type(s.GetApplication_Type());
    t.SetAutoSearchChanged(s.GetAutoSearchChanged());
    t.SetAutoSearchDrive(s.GetAutoSearchDrive());
    t.SetBypass_Required(s.GetBypass_Required());
    t.SetCatalog_Number(s.GetCatalog_Number());
    t.SetDays_PerWeek(s.GetDays_PerWeek());
    t.SetDemand_Charge(s.GetDemand_Charge());
    t.SetDemand_Rebate(s.GetDemand_Rebate());
    t.SetDrive_MotorEfficiency(s.GetDrive_MotorEfficiency());
    t.SetDrive_Sell_Price(s.GetDrive_Sell_Price());
    t.SetFla(s.GetFla());
    t.SetFlow_Control(s.GetFlow_Control());
    t.SetFlow_IsAcrossTheLine(s.GetFlow_IsAcrossTheLine());
    t.SetHead(s.GetHead());
    t.SetHours_PerDay(s.GetHours_PerDay());
    t.SetHours_PerYear(s.GetHours_PerYear());
    t.SetHoursSelect(s.GetHoursSelect());
    t.SetInstallation_Cost(s.GetInstallation_Cost());
    t.SetKw_Kva(s.GetKw_Kva());
    t.SetMotor_EfficiencyLostPerRewind(s.GetMotor_EfficiencyLostPerRewind());
    t.SetMotor_NumberOfTimesRewound(s.GetMotor_NumberOfTimesRewound());
    t.SetMotor_Price(s.GetMotor_Price());
    t.SetMotor_Rpm(s.GetMotor_Rpm());
    t.SetMtr_Eff(s.GetMtr_Eff());
    // Hp goes before kW on purpose. Setting hp derives a kW figure that may differ from the
    // source's by rounding or by mode; the kW line then restores the source's kW and derives hp
    // from it. When the derived kW already matches, the second line does nothing and the copied hp
    // stays.
    t.SetMtr_Hp(s.GetMtr_Hp());
    t.SetMtr_Kw(s.GetMtr_Kw());
    t.SetSystems(s.GetSystems());
    t.SetUtility_MotorPowerRebate(s.GetUtility_MotorPowerRebate());
    t.SetUtility_MotorPowerRebateInterval(s.GetUtility_MotorPowerRebateInterval());
    t.SetUtility_MotorPowerRebatePer(s.GetUtility_MotorPowerRebatePer());
    t.SetUtility_Name(s.GetUtility_Name());
    t.SetUtility_Rate(s.GetUtility_Rate());
    t.SetVoltage(s.GetVoltage());
    t.SetWeeks_PerYear(s.GetWeeks_PerYear());
    t.SetDriveSeries(s.GetDriveSeries());
    // The four inputs of one point are copied together, so a change in several points raises
    // events point by point.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        t.SetFlow_Percent(p, s.GetFlow_Percent(p));
        t.SetFlow_PercentLabel(p, s.GetFlow_PercentLabel(p));
        t.SetFlow_Time(p, s.GetFlow_Time(p));
        t.SetPeak_Select(p, s.GetPeak_Select(p));
    }
}

} // namespace

// Blanks the inputs by copying from an empty system, so listeners hear about each announced input
// that wasn't blank before. Handlers, ready state and the link to the unit settings stay. Clearing
// a system that is already blank raises no events.
bool TWexEnergySystem::Clear()
{
    if (!IsReady())
        return false;
    // Negative-value guards mean a blank system's zeros are always accepted.
    TWexEnergySystem blank;
    blank.Create();
    // The blank system shares the unit settings, so both sides of the copy work in the same mode.
    blank.SetUnitSettings(m_pUnitSettings);
    CopyInputs(*this, blank);
    return true;
}

// Takes over inputs and nothing else: handlers and the unit settings link of this system stay its
// own. A null source is refused, but a source that isn't ready isn't, and it blanks this system.
// Cloning from itself changes nothing and returns true.
bool TWexEnergySystem::Clone(const TWexEnergySystem* source)
{
    if (!IsReady() || source == nullptr)
        return false;
    CopyInputs(*this, *source);
    return true;
}

// The success flag separates two kinds of false: with success false the systems couldn't be
// compared, with success true they differ. Unlike Clone, it demands that the source is ready too.
bool TWexEnergySystem::IsEqual(bool& success, const TWexEnergySystem* source) const
{
    success = false;
    if (!IsReady() || source == nullptr || !source->IsReady())
        return false;
    success = true;
    const TWexEnergySystem& s = *source;
    // Compares stored fields exactly, with no tolerance. Two systems with the same hp differ when
    // their kW came from different conversion modes. Handlers and unit settings aren't part of the
    // comparison. A new input has to be added here and in CopyInputs, or copies and comparisons
    // will miss it.
    return m_blnFlow_IsAcrossTheLine == s.m_blnFlow_IsAcrossTheLine &&
           m_blnAutoSearch_Changed == s.m_blnAutoSearch_Changed && m_blnAutoSearch_Drive == s.m_blnAutoSearch_Drive &&
           m_intApplication_Type == s.m_intApplication_Type && m_intFlow_Type == s.m_intFlow_Type &&
           m_intKwKva == s.m_intKwKva && m_intMotor_Rpm == s.m_intMotor_Rpm &&
           m_intMotor_Voltage == s.m_intMotor_Voltage &&
           m_intUtility_MotorPowerRebatePer == s.m_intUtility_MotorPowerRebatePer &&
           m_sngDrive_InstallationCost == s.m_sngDrive_InstallationCost &&
           m_sngDrive_MotorEfficiency == s.m_sngDrive_MotorEfficiency && m_sngDrive_Price == s.m_sngDrive_Price &&
           m_sngFlow_MinimumHead == s.m_sngFlow_MinimumHead && m_sngMotor_Efficiency == s.m_sngMotor_Efficiency &&
           m_sngMotor_EfficiencyLostPerRewind == s.m_sngMotor_EfficiencyLostPerRewind &&
           m_sngMotor_Fla == s.m_sngMotor_Fla && m_sngMotor_NumberOfTimesRewound == s.m_sngMotor_NumberOfTimesRewound &&
           m_sngMotor_PowerHp == s.m_sngMotor_PowerHp && m_sngMotor_PowerKw == s.m_sngMotor_PowerKw &&
           m_sngMotor_Price == s.m_sngMotor_Price && m_sngUtility_AlternateRate == s.m_sngUtility_AlternateRate &&
           m_sngUtility_DemandCharge == s.m_sngUtility_DemandCharge &&
           m_sngUtility_DemandChargeRebate == s.m_sngUtility_DemandChargeRebate &&
           m_sngUtility_MotorPowerRebate == s.m_sngUtility_MotorPowerRebate &&
           m_sngUtility_Rate == s.m_sngUtility_Rate && m_strApplication_Description == s.m_strApplication_Description &&
           m_strCatalogNumber == s.m_strCatalogNumber && m_strUtility_Name == s.m_strUtility_Name &&
           m_wrdBypassRequired == s.m_wrdBypassRequired && m_wrdDriveSeries == s.m_wrdDriveSeries &&
           m_wrdNumberOfSystems == s.m_wrdNumberOfSystems &&
           m_wrdUtility_MotorPowerRebateInterval == s.m_wrdUtility_MotorPowerRebateInterval &&
           m_wrdOperation_DaysPerWeek == s.m_wrdOperation_DaysPerWeek &&
           m_wrdOperation_HoursPerDay == s.m_wrdOperation_HoursPerDay &&
           m_wrdOperation_HoursPerYear == s.m_wrdOperation_HoursPerYear &&
           m_wrdOperation_HoursSelection == s.m_wrdOperation_HoursSelection &&
           m_wrdOperation_WeeksPerYear == s.m_wrdOperation_WeeksPerYear &&
           m_wrdFlow_Percent == s.m_wrdFlow_Percent && m_strFlow_PercentLabel == s.m_strFlow_PercentLabel &&
           m_wrdFlow_Time == s.m_wrdFlow_Time && m_blnFlow_IsPeak == s.m_blnFlow_IsPeak;
}

// Starts from a cleared system and sets what differs from blank, so earlier inputs don't survive.
// On a system that isn't ready the calls do nothing. Values that repeat the blank state, such as
// flow control 0, raise no event.
void SetSystemStartupDefaults(TWexEnergySystem& system)
{
    static constexpr uint16_t Percent[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    // Share of running time per flow level, in percent, position by position with the list above.
    // The entries add up to 100: 3 + 9 + 21 + 23 + 23 + 16 + 5. At 60 percent flow, for example,
    // the share is 23.
    static constexpr uint16_t Time[] = {0, 3, 9, 21, 23, 23, 16, 5, 0, 0};
    system.Clear();
    system.SetAutoSearchDrive(true);
    system.SetBypass_Required(0);
    system.SetDriveSeries(0);
    system.SetFlow_Control(0);
    // Must follow the flow control line because it reads that value back. With flow control 0 the
    // result is false; a start-up value of 4 would turn it on without another edit.
    system.SetFlow_IsAcrossTheLine(system.GetFlow_Control() == 4);
    // Clear leaves this at 0, so it is set to one system explicitly.
    system.SetSystems(1);
    system.SetUtility_MotorPowerRebateInterval(1);
    system.SetUtility_MotorPowerRebatePer(1);
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        // Points count from 1 and the lists from 0, so point 1 gets 100 percent flow with time 0
        // and point 10 gets 10 percent with time 0.
        system.SetFlow_Percent(p, Percent[p - 1]);
        system.SetFlow_Time(p, Time[p - 1]);
    }
}
