// Built-in tables of the program and their start-up adjustments.
#include "VarG5.h"

#include "WexEnergyFeatures.h"
#include "WexShared.h"

namespace {

struct TRowInit {
    TParameter n;
    float d, lo, hi, step;
};

// Duty cycles: flow percent and share of time per application, points 1..10.
constexpr int FlowPercentTable[3][10] = {
    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
    {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
};
// Each row adds up to 100. The third row is the first one reversed because its flow percentages
// ascend: 90 % flow has share 3 in both, at point 2 in the first row and point 9 in the third.
constexpr int FlowTimeTable[3][10] = {
    {0, 3, 9, 21, 23, 23, 16, 5, 0, 0},
    {2, 9, 21, 24, 21, 14, 6, 3, 0, 0},
    {0, 0, 5, 16, 23, 23, 21, 9, 3, 0},
};

// Kept as double, unlike the float curves below, since it is handed out through
// BuiltInDriveEfficiency and never stored in a parameter row. Values may exceed 1, as at point 1.
constexpr double DriveCurve[10] = {1.0327, 0.7552, 0.5275, 0.3545, 0.2241, 0.13022, 0.0673, 0.02876, 0.0089, 0.0011};

// Curves, 100 % .. 10 % flow.
constexpr float DamperCurve[10] = {1.11f, 1.07f, 1.04f, 0.99f, 0.94f, 0.87f, 0.80f, 0.72f, 0.64f, 0.56f};
constexpr float InletVaneCurve[10] = {1.09f, 0.93f, 0.82f, 0.75f, 0.69f, 0.65f, 0.63f, 0.60f, 0.51f, 0.42f};
constexpr float ValveCurve[10] = {1.00f, 0.94f, 0.89f, 0.83f, 0.79f, 0.74f, 0.71f, 0.69f, 0.68f, 0.64f};

// Applications and points count from 1, so the lookups below check both before subtracting 1 for
// the array index.
bool IsApplication(int a) { return a >= 1 && a <= 3; }
bool IsPoint(int p) { return p >= 1 && p <= 10; }

} // namespace

TVarg5Defaults TVarg5Defaults::BuiltIn()
{
    TVarg5Defaults t;
    const TRowInit singles[] = {
        {TParameter::HoursPerDay, 24, 1, 24, 1},
        {TParameter::DaysPerWeek, 7, 1, 7, 1},
        {TParameter::WeeksPerYear, 52, 1, 52, 1},
        {TParameter::UtilityRate, 0.1f, 0, 1, 1000},
        {TParameter::AlternateRate, 0.1f, 0, 1, 1000},
        {TParameter::DemandCharge, 0.1f, 0, 100, 100},
        {TParameter::UtilityRebate, 0, 0, 99999, 10},
        {TParameter::MotorPower, 200, 0.2f, 10000, 1},
        {TParameter::MotorFla, 0, 0, 21638.2f, 10},
        {TParameter::MotorEfficiency, 87.9f, 50, 100, 10},
        {TParameter::DriveEfficiency, 97, 50, 100, 10},
        {TParameter::DrivePrice, 0, 0, 5000000, 1},
        {TParameter::DemandRebate, 0.1f, 0, 999, 100},
        {TParameter::InstallationCost, 0, 0, 1000000, 1},
        {TParameter::Systems, 1, 1, 100, 1},
        {TParameter::MinimumHead, 10, 0, 1000, 10},
        {TParameter::HoursPerYear, 8760, 0, 8760, 1},
        {TParameter::CarbonCustom, 0.5f, 0, 2, 1000},
        {TParameter::CarbonCoal, 0.733f, 0, 2, 1000},
        {TParameter::CarbonNaturalGas, 0.399f, 0, 2, 1000},
        {TParameter::CarbonOil, 0.561f, 0, 2, 1000},
        {TParameter::MotorPowerRebate, 0, 0, 50000, 1},
        {TParameter::DriveMotorEfficiency, 0, 0, 1, 10},
        {TParameter::TimesRewound, 0, 0, 10, 1},
        {TParameter::MotorPrice, 0, 0, 1000000, 1},
        {TParameter::MotorRpm, 0, 0, 3600, 1},
        {TParameter::EfficiencyLostPerRewind, 0, 0, 5, 1},
    };
    for (const TRowInit& r : singles)
        t.m_rows[static_cast<std::size_t>(+r.n)] = {r.d, r.lo, r.hi, r.step, {}};

    const auto group = [&t](TParameter first, float lo, float hi, float step, auto defaultOf) {
        for (int i = 0; i < 10; ++i)
            t.m_rows[static_cast<std::size_t>(+first + i)] = {defaultOf(i), lo, hi, step, {}};
    };
    group(TParameter::FlowTime1, 0, 100, 1, [](int i) { return static_cast<float>(FlowTimeTable[0][i]); });
    group(TParameter::FlowPercent1, 0, 100, 1, [](int i) { return static_cast<float>(FlowPercentTable[0][i]); });
    group(TParameter::OutletDamper1, 0, 1.5f, 10000, [](int i) { return DamperCurve[i]; });
    group(TParameter::InletVane1, 0, 1.5f, 10000, [](int i) { return InletVaneCurve[i]; });
    group(TParameter::ThrottlingValve1, 0, 1, 10000, [](int i) { return ValveCurve[i]; });
    group(TParameter::CustomCurve1First, 0, 1, 10000, [](int) { return 1.0f; });
    group(TParameter::CustomCurve2First, 0, 1, 10000, [](int) { return 1.0f; });
    return t;
}

TVarg5Defaults TVarg5Defaults::Startup()
{
    TVarg5Defaults t = BuiltIn();
    t.ApplyStartupOverrides();
    return t;
}

void TVarg5Defaults::ApplyStartupOverrides()
{
    // The titles the editor shows beside its inputs.
    SetPrmTitle(+TParameter::UtilityRate, QStringLiteral("Base Rate"));
    SetPrmTitle(+TParameter::UtilityRebate, QStringLiteral("Utility Rebate"));
    SetPrmTitle(+TParameter::MotorEfficiency, QStringLiteral("Efficiency"));
    SetPrmTitle(+TParameter::DrivePrice, QStringLiteral("Drive Cost"));
    SetPrmTitle(+TParameter::DemandRebate, QStringLiteral("Dem. Rebate"));
    SetPrmTitle(+TParameter::MotorPowerRebate, QStringLiteral("Utility Rebate"));
    SetPrmTitle(+TParameter::DriveMotorEfficiency, QStringLiteral("New Motor Eff."));
    SetPrmTitle(+TParameter::MotorPrice, QStringLiteral("Rewind Cost"));
}

namespace {

// Stores one field of row n; says so on the debugger when the value was already there.
template <typename T>
void SetRowField(std::array<TVarg5PrmValue, PrmCount + 1>& rows, int n, T TVarg5PrmValue::*field, const T& value,
                 const char* alreadySet)
{
    // Numbers outside 1 to 97 are dropped silently, which also keeps the shared empty row 0 from
    // being overwritten.
    if (!TVarg5Defaults::IsRow(n))
        return;
    T& stored = rows[static_cast<std::size_t>(n)].*field;
    // The comparison must come before the assignment, or it would always match. Floats are
    // compared exactly.
    if (stored == value)
        DebugMessage(alreadySet);
    stored = value;
}

} // namespace

void TVarg5Defaults::SetPrmDefault(int n, float value)
{
    SetRowField(m_rows, n, &TVarg5PrmValue::DefaultValue, value, "*** prm default was already set.");
}

void TVarg5Defaults::SetPrmMaximum(int n, float value)
{
    SetRowField(m_rows, n, &TVarg5PrmValue::RangeMaximum, value, "*** prm maximum was already set.");
}

void TVarg5Defaults::SetPrmStepSize(int n, float value)
{
    SetRowField(m_rows, n, &TVarg5PrmValue::StepSize, value, "*** prm divisor was already set.");
}

void TVarg5Defaults::SetPrmTitle(int n, const QString& value)
{
    SetRowField(m_rows, n, &TVarg5PrmValue::Title, value, "*** prm title was already set.");
}

const TVarg5PrmValue& TVarg5Defaults::Row(int n) const
{
    return m_rows[static_cast<std::size_t>(IsRow(n) ? n : 0)];
}

TVarg5PrmValue& TVarg5Defaults::Row(int n)
{
    return m_rows[static_cast<std::size_t>(IsRow(n) ? n : 0)];
}

// The step size acts as a divisor: 10 gives one decimal, 1000 gives three, and anything above 1000
// gives four. The empty row's 0 gives no decimals.
int DecimalsFromStepSize(float s)
{
    if (s <= 1)
        return 0;
    if (s <= 10)
        return 1;
    if (s <= 100)
        return 2;
    if (s <= 1000)
        return 3;
    return 4;
}

int DefaultFlowPercent(int a, int p)
{
    return IsApplication(a) && IsPoint(p) ? FlowPercentTable[a - 1][p - 1] : 0;
}

int DefaultFlowTime(int a, int p)
{
    return IsApplication(a) && IsPoint(p) ? FlowTimeTable[a - 1][p - 1] : 0;
}

double BuiltInDriveEfficiency(int p)
{
    return IsPoint(p) ? DriveCurve[p - 1] : 0;
}

QString NoneMethodName(int a)
{
    switch (a) {
    case 1: return QStringLiteral("Bypass Damper");
    case 2: return QStringLiteral("Bypass Valve");
    case 3: return QStringLiteral("Bypass Damper");
    default: return {};
    }
}

bool FeatureDisabledBy(const TFeatureQuery& query, TWexFeature feature)
{
    // An empty std::function tests false and would throw if called, so the program's own switch is
    // asked instead. The query takes the feature's number, not the enum value.
    return query ? query(FeatureNumber(feature)) : FeatureDisabled(feature);
}

double DefaultMotorEfficiency(double powerHp)
{
    // The empty braces build an empty query, so the program's switches decide.
    return DefaultMotorEfficiency(powerHp, {});
}

double DefaultMotorEfficiency(double hp, const TFeatureQuery& featureDisabled)
{
    if (FeatureDisabledBy(featureDisabled, TWexFeature::AutomaticMotorEfficiency))
        return 0;
    // Each limit belongs to the lower band: 5 hp gives 87.9, 5.5 hp gives 91.5, and anything above
    // 200 hp gives 95.8. Zero and negative powers also end here.
    if (hp <= 5)
        return 87.9;
    if (hp <= 15)
        return 91.5;
    if (hp <= 40)
        return 93.6;
    if (hp <= 100)
        return 94.5;
    if (hp <= 200)
        return 95.2;
    return 95.8;
}

QString FileDialogFilter(const QString& description, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << QStringLiteral("*.") + e;
    // The joined patterns are used twice, first in the visible description and then as the part
    // that selects files. Extensions are passed without a dot, since the loop adds "*." to each.
    const QString list = patterns.join(u';');
    return description + QStringLiteral(" (") + list + QStringLiteral(")|") + list + u'|';
}

QString OpenProjectFilter()
{
    return FileDialogFilter(QStringLiteral("Enervisor File"), {ProjectFileExtension});
}

QString SaveProjectFilter()
{
    return FileDialogFilter(QStringLiteral("%1 Files").arg(QStringLiteral("Enervisor")), {ProjectFileExtension});
}

bool CheckFileResult(bool succeeded, const std::function<void(const QString&)>& showWarning)
{
    // Without a sink the failure is not shown, but the caller still gets false.
    if (!succeeded && showWarning)
        showWarning(FileErrorText);
    return succeeded;
}
