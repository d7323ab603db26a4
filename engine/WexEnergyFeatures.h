// The product's fixed feature switches, numbers 0..55. A number in the set is
// a disabled feature. One build is one choice of switches: the built-in set,
// changed once by the start-up sequence and read-only afterwards.
#pragma once

#include <bitset>
#include <initializer_list>

inline constexpr int FeatureCount = 56;

// The switches by name; the numbers are the product's own, kept in its
// files and settings. Numbers without a name switch nothing in this product.
enum class TWexFeature : int {
    LegacyFlowControlRemap = 0,
    ApplicationType = 1,
    UpdateCheck = 2,
    Bypass = 3,
    DriveSelection = 4,
    DutyCycleAxisFit = 5,
    CoolingTower = 6,
    CustomCurves = 7,
    DriveCurveSetup = 8,
    BuiltInDriveCurve = 9,
    NewMotorEfficiency = 10,
    DutyCycle = 11,
    Fan = 12,
    DutyPointLabels = 13,
    FlowTimes = 14,
    PresentFlowControl = 15,
    MinimumHead = 16,
    FlowPercents = 17,
    InletGuideVane = 18,
    EfficiencyLostPerRewind = 19,
    TimesRewound = 20,
    RewindCost = 21,
    MotorSpeed = 22,
    AutomaticMotorEfficiency = 23,
    MotorFla = 24,
    MotorVoltage = 25,
    MultiSystemProjects = 26,
    NumberOfSystems = 27,
    Hours8736As8760 = 28,
    OutletDamper = 29,
    CumulativePaybackOption = 30,
    Pump = 32,
    CompanyLogo = 33,
    EditableCurves = 35,
    BypassAtFullSpeed = 36,
    RewindCostCredit = 37,
    CombinedCityStateZip = 38,
    ThrottlingValve = 39,
    AlternateRate = 40,
    DemandCharge = 41,
    DemandChargeRebate = 42,
    UtilityIncentive = 43,
    IncentiveInterval = 44,
    MotorPowerRebate = 45,
    MotorPowerRebateInterval = 46,
    RebatePerMotorPower = 47,
    RebatePerSystem = 48,
};

constexpr int FeatureNumber(TWexFeature feature) { return static_cast<int>(feature); }


class TWexFeatureSwitches {
public:
    // The built-in set, before the start-up sequence.
    static TWexFeatureSwitches BuiltIn();
    // A set holding exactly the given numbers (for checking the rules).
    static TWexFeatureSwitches WithDisabled(std::initializer_list<int> numbers);
    static TWexFeatureSwitches WithDisabled(std::initializer_list<TWexFeature> features);

    // True when the feature is in the set or one it depends on says so;
    // numbers above 55 are never disabled.
    bool FeatureDisabled(int number) const;
    bool FeatureEnabled(int number) const { return !FeatureDisabled(number); }
    bool FeatureDisabled(TWexFeature feature) const { return FeatureDisabled(FeatureNumber(feature)); }
    bool FeatureEnabled(TWexFeature feature) const { return FeatureEnabled(FeatureNumber(feature)); }

    // The product's start-up changes. A step that changes nothing writes a
    // debug message.
    void RunStartupSequence();

    bool InSet(int number) const { return number >= 0 && number < FeatureCount && m_set.test(number); }
    bool operator==(const TWexFeatureSwitches&) const = default;

private:
    void Enable(TWexFeature feature);
    void Disable(TWexFeature feature);
    std::bitset<FeatureCount> m_set;
};

// The program's switches: the built-in set with the start-up sequence applied.
const TWexFeatureSwitches& FeatureSwitches();
bool FeatureDisabled(int number);
bool FeatureEnabled(int number);
bool FeatureDisabled(TWexFeature feature);
bool FeatureEnabled(TWexFeature feature);
