// The feature switches: the built-in set, the start-up sequence and the query
// with its dependencies.
#include "WexEnergyFeatures.h"

#include "WexShared.h"


// Keeps the disabled features as a set of bits and answers whether a feature is off, either by its
// own bit or through one it depends on. The program's switches start from the built-in set, go
// through the start-up sequence once on first use, and are then shared read-only by the free
// functions at the end. Dependencies are worked out at each query and never stored, so changing
// one bit can switch several features.
TWexFeatureSwitches TWexFeatureSwitches::BuiltIn()
{
    using enum TWexFeature;
    return WithDisabled({LegacyFlowControlRemap, Bypass, DriveSelection, DutyCycleAxisFit, CoolingTower, BuiltInDriveCurve, NewMotorEfficiency, DutyPointLabels, MinimumHead, EfficiencyLostPerRewind, TimesRewound, RewindCost, MotorSpeed, AutomaticMotorEfficiency, MotorFla, MotorVoltage, CompanyLogo, BypassAtFullSpeed, RewindCostCredit, AlternateRate, DemandCharge, DemandChargeRebate, UtilityIncentive, RebatePerSystem});
}

TWexFeatureSwitches TWexFeatureSwitches::WithDisabled(std::initializer_list<int> numbers)
{
    // Starts with no bit set. Numbers outside the range are dropped silently, and duplicates do no
    // harm.
    TWexFeatureSwitches s;
    for (int n : numbers)
        if (n >= 0 && n < FeatureCount)
            s.m_set.set(static_cast<std::size_t>(n));
    return s;
}

TWexFeatureSwitches TWexFeatureSwitches::WithDisabled(std::initializer_list<TWexFeature> features)
{
    TWexFeatureSwitches s;
    for (TWexFeature f : features)
        s.m_set.set(static_cast<std::size_t>(FeatureNumber(f)));
    return s;
}

bool TWexFeatureSwitches::FeatureDisabled(int n) const
{
    // Unknown numbers, negative ones included, count as enabled.
    if (n < 0 || n >= FeatureCount)
        return false;
    if (InSet(n))
        return true;
    using enum TWexFeature;
    // Looks at the bit alone, not at the other feature's own dependencies. One level is enough
    // because no feature asked about here has a case of its own below.
    const auto off = [this](TWexFeature f) { return InSet(FeatureNumber(f)); };
    switch (static_cast<TWexFeature>(n)) {
    case CustomCurves: return off(PresentFlowControl);
    // The single drive-efficiency setup goes when the drive curve is built in.
    case DriveCurveSetup: return !off(BuiltInDriveCurve);
    case DutyPointLabels: case FlowTimes: case FlowPercents: return off(DutyCycle);
    case InletGuideVane: case OutletDamper: return off(Fan) || off(PresentFlowControl);
    case ThrottlingValve: return off(Pump) || off(PresentFlowControl);
    case IncentiveInterval: return off(UtilityIncentive);
    case MotorPowerRebateInterval: return off(MotorPowerRebate);
    default: return false;
    }
}

void TWexFeatureSwitches::Enable(TWexFeature f)
{
    if (FeatureEnabled(f))
        DebugMessage("*** feature was already enabled.");
    // Clears only this feature's bit; it stays disabled while one it depends on is off.
    m_set.reset(static_cast<std::size_t>(FeatureNumber(f)));
}

void TWexFeatureSwitches::Disable(TWexFeature f)
{
    if (FeatureDisabled(f))
        DebugMessage("*** feature was already disabled.");
    m_set.set(static_cast<std::size_t>(FeatureNumber(f)));
}

// Afterwards the built-in drive curve is on, which in turn makes DriveCurveSetup report disabled.
// UtilityIncentive is not touched and stays off, and IncentiveInterval with it.
void TWexFeatureSwitches::RunStartupSequence()
{
    using enum TWexFeature;
    for (TWexFeature f : {DriveSelection, CoolingTower})
        Enable(f);
    Disable(CustomCurves);
    for (TWexFeature f : {BuiltInDriveCurve, MinimumHead, AutomaticMotorEfficiency, MotorFla, MotorVoltage, CompanyLogo})
        Enable(f);
    Disable(EditableCurves);
    for (TWexFeature f : {AlternateRate, DemandCharge, DemandChargeRebate, RebatePerSystem})
        Enable(f);
}

const TWexFeatureSwitches& FeatureSwitches()
{
    // Built on the first call, so any debug messages from the sequence appear then and not again.
    static const TWexFeatureSwitches switches = [] {
        TWexFeatureSwitches s = TWexFeatureSwitches::BuiltIn();
        s.RunStartupSequence();
        return s;
    }();
    return switches;
}

bool FeatureDisabled(int number) { return FeatureSwitches().FeatureDisabled(number); }
bool FeatureEnabled(int number) { return FeatureSwitches().FeatureEnabled(number); }
bool FeatureDisabled(TWexFeature feature) { return FeatureDisabled(FeatureNumber(feature)); }
bool FeatureEnabled(TWexFeature feature) { return FeatureEnabled(FeatureNumber(feature)); }
