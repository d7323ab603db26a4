// TWexEnergySystemAnalysis: the lazy, cached energy model of one system.
#include "WexEnergySystemAnalysis.h"

#include "WexDebugLog.h"
#include "WexEnergyFeatures.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace {

// Marks a payback that never comes. PaybackTime returns it when nothing is saved, and
// CalcCasePaybackTime stores it for case 1, which has nothing to pay back against.
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int Points = FlowPercentHigh;

// Flag sets: which input changes empty the cache.
bool ResetsCache(TWexEnergySystemValue value)
{
    // An input that one of the Calc methods reads belongs in this list. If it were left out, a
    // change to it would leave the old figures in the cache and the getters would go on returning
    // them. Inputs that fall to the default keep the cache, so editing them costs no recalculation
    // and raises no reset event.
    switch (value) {
    case esvBypassRequired: case esvDriveSeries: case esvDrive_InstallationCost: case esvDrive_MotorEfficiency:
    case esvDrive_Price: case esvFlow_IsAcrossTheLine: case esvFlow_IsPeak: case esvFlow_Percent:
    case esvFlow_Time: case esvKwKva: case esvMotor_Efficiency: case esvMotor_EfficiencyLostPerRewind:
    case esvMotor_NumberOfTimesRewound: case esvMotor_PowerHp: case esvMotor_Price: case esvNumberOfSystems:
    case esvOperation_DaysPerWeek: case esvOperation_HoursPerDay: case esvOperation_HoursPerYear:
    case esvOperation_HoursSelection: case esvOperation_WeeksPerYear: case esvUtility_AlternateRate:
    case esvUtility_DemandCharge: case esvUtility_DemandChargeRebate: case esvUtility_IncentiveRebate:
    case esvUtility_IncentiveRebateInterval: case esvUtility_MotorPowerRebate:
    case esvUtility_MotorPowerRebateInterval: case esvUtility_MotorPowerRebatePer: case esvUtility_Rate:
        return true;
    default:
        return false;
    }
}

} // namespace

// Years until the investment is recovered, on a straight line between the balance at the start and
// the balance after five years. With a start of -10000 and 10000 after five years the balance
// gains 20000 / 5 = 4000 a year, so payback is 10000 / 4000 = 2.5 years. Because the line runs
// through the five-year balance, rebates received on the way shorten the time too.
double PaybackTime(double savedCostPerYear, double start, double afterFiveYears)
{
    // Written as a negated comparison so that NaN lands here as well: NaN > 0 is false, and the
    // result is then Infinity instead of NaN.
    if (!(savedCostPerYear > 0))
        return Infinity;
    // Nothing is left to recover, for example when a one-time rebate covers the whole purchase.
    if (start >= 0)
        return 0;
    // Still negative after five years. The value 6 stands for "longer than five years" and cannot
    // be mistaken for a calculated time, since the formula below yields at most 5 (exactly 5 when
    // the balance after five years is 0).
    if (afterFiveYears < 0)
        return 6;
    return std::fabs(start) / ((afterFiveYears - start) / 5);
}

// Prepares the object in two steps: the base class first, then the handler that empties the cache
// on input changes. The state becomes Initialized only when both succeed; on failure it goes back
// to Uninitialized, in which the value getters return 0.
bool TWexEnergySystemAnalysis::Create()
{
    m_bcsClassState = Initializing;
    if (!TWexEnergySystem::Create() ||
        !AddChangeEventHandler(TWexEnergySystemChangeEvent::Bind<&TWexEnergySystemAnalysis::SystemChanged>(this))) {
        m_bcsClassState = Uninitialized;
        return false;
    }
    // No family counts as calculated yet, so the first read of each has to work it out from the
    // inputs.
    m_savCalculatedValues.reset();
    m_bcsClassState = Initialized;
    return true;
}

void TWexEnergySystemAnalysis::Clear(TWexEnergySystemAnalysisSettings& settings) { settings = {}; }

// Tells Initialize whether new settings would change any result. It compares field by field
// against the settings in use, so a field added to the settings needs a comparison here, or
// Initialize would ignore a change to it.
bool TWexEnergySystemAnalysis::SettingsDiffer(const TWexEnergySystemAnalysisSettings& s) const
{
    const TWexEnergySystemAnalysisSettings& own = m_bepParameters.Settings;
    if (s.Carbon_Foot_Print_Selection != own.Carbon_Foot_Print_Selection || s.Cfp_Lbs != own.Cfp_Lbs ||
        s.Cfp_Lbs1 != own.Cfp_Lbs1 || s.Cfp_Lbs2 != own.Cfp_Lbs2 || s.Cfp_Lbs3 != own.Cfp_Lbs3 ||
        s.CompatibilityMode != own.CompatibilityMode || s.Kva_Conversion != own.Kva_Conversion ||
        s.L3s != own.L3s || s.Power_Kw_Selected != own.Power_Kw_Selected)
        return true;
    // Curves of across-the-line cases are left out of the comparison. Initialize overwrites the
    // stored ones with 1.0, so they would differ from the caller's curves on every call and the
    // cache would be emptied for nothing. The negated equality makes a curve that does not compare
    // equal to itself count as different.
    for (int c = FlowControlLow; c <= FlowControlHigh; ++c)
        if (!FlowControl_IsAcrossTheLine(c) && !(s.Efficiency[c] == own.Efficiency[c]))
            return true;
    return false;
}

// Takes over the settings and derives from them what the per-point calculations need: the curves
// with across-the-line cases forced to 1.0, the slopes between curve entries, and the set of
// all-zero curves. Calling it again with equal settings is cheap and keeps the cache.
bool TWexEnergySystemAnalysis::Initialize(const TWexEnergySystemAnalysisSettings& settings)
{
    // The old state has to be read before it is overwritten, because the shortcut below applies
    // only to an object that was already initialised. The Initializing state also keeps DoReset
    // from raising its event.
    const TWexClassState previous = m_bcsClassState;
    m_bcsClassState = Initializing;
    if (previous == Initialized && !SettingsDiffer(settings)) {
        m_bcsClassState = Initialized;
        return true;
    }
    m_savCalculatedValues.reset();
    DoReset(); // silent while initialising: the project clears its own totals
    m_bepParameters.Settings = settings;
    for (int c = FlowControlLow; c <= FlowControlHigh; ++c) {
        const bool acrossTheLine = FlowControl_IsAcrossTheLine(c);
        // The reference is to the stored copy, not to the caller's settings, so forcing an
        // across-the-line curve to 1.0 leaves the caller's curve as it was.
        TWexEfficiencyCurve& e = m_bepParameters.Settings.Efficiency[c];
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            e[p] = acrossTheLine ? 1.0 : settings.Efficiency[c][p];
        // Change of the curve per percent of flow, stored at the lower entry of each pair. With
        // 0.90 at 80 % (entry 3) and 0.80 at 70 % (entry 4), slope entry 4 is (0.90 - 0.80) / 10 =
        // 0.01. The loop starts at the second entry because the first, at 100 %, has no higher
        // neighbour.
        for (int p = FlowPercentLow + 1; p <= FlowPercentHigh; ++p)
            m_baaEfficiencySlope[c][p] = (e[p - 1] - e[p]) / 10;
        // The test looks at the bits so that only +0.0 qualifies. A comparison with 0 would also
        // accept -0.0, whose sign could carry into the products, and the shortcut in
        // CalcShaftPower must give the same result as the full calculation.
        m_bitsZeroCurve[static_cast<std::size_t>(c)] =
            std::all_of(e.Items.begin(), e.Items.end(), [](double v) { return std::bit_cast<std::uint64_t>(v) == 0; });
    }
    m_bcsClassState = Initialized;
    return true;
}

// Case 1, the drive, is never across the line and case 2 always is; the remaining cases follow the
// system's own flag. The check is against Uninitialized rather than for Initialized because
// Initialize calls this method while the state is still Initializing.
bool TWexEnergySystemAnalysis::FlowControl_IsAcrossTheLine(int c) const
{
    if (m_bcsClassState == Uninitialized || !IsFlowControlIndex(c))
        return false;
    if (c == 1)
        return false;
    if (c == 2)
        return true;
    return GetFlow_IsAcrossTheLine();
}

// Handler for input changes of the base class. The cache is emptied before the event is raised, so
// a listener that reads figures back from inside the event gets new ones.
void TWexEnergySystemAnalysis::SystemChanged(TWexEnergySystem&, TWexEnergySystemValue value)
{
    if (!ResetsCache(value))
        return;
    m_savCalculatedValues.reset();
    DoReset();
}

// Raises the reset event, which lets an owner drop totals built from this system. It stays silent
// unless the object is fully initialised, so neither Create nor Initialize triggers it.
void TWexEnergySystemAnalysis::DoReset()
{
    if (m_evtReset.Assigned() && m_bcsClassState == Initialized)
        m_evtReset(*this);
}

// ---------------------------------------------------------------------------
// Efficiency factor at a flow, read from the case's stored curve
// (entry 1 at 100 % flow ... entry 10 at 10 %). Read at every point of every
// case; left out of line, the call costs more than the reading.

[[gnu::always_inline]] inline double TWexEnergySystemAnalysis::Efficiency(int c, double flow) const
{
    // Entries are numbered downward in flow, so a tens digit k maps to entry |k - 10| + 1: 10
    // gives entry 1, 7 gives entry 4, 1 gives entry 10.
    const TWexEfficiencyCurve& e = m_bepParameters.Settings.Efficiency[c];
    // This mode does not interpolate: it takes the entry of the next higher full ten. A flow of 75
    // % gives ceil(7.5) = 8 and so entry 3, the 80 % entry. The clamp keeps a flow of 0 at entry
    // 10 and a flow above 100 at entry 1.
    if (m_bepParameters.Settings.CompatibilityMode == bcmOstrand) {
        const int k = std::clamp(static_cast<int>(std::ceil(flow / 10)), 1, 10);
        return e[std::abs(k - 10) + 1];
    }
    if (flow >= 100) { // flows above 100 % cannot be entered; they are held at the 100 % entry
        // With a bypass, the drive at full flow counts with a factor of 1.0 instead of its curve
        // entry, provided the feature is switched on. This is also why case 1 may not use the
        // zero-curve shortcut in CalcShaftPower.
        if (c == 1 && GetBypass_Required() != 0 && FeatureEnabled(TWexFeature::BypassAtFullSpeed))
            return 1.0;
        return e[1];
    }
    if (flow <= 0) // only used with zero flow, where the shaft power is 0 anyway
        return e[10];
    const TWexEfficiencyCurve& slope = m_baaEfficiencySlope[c];
    if (flow < 10)
        return e[10] - slope[10] * flow;
    // Interpolates upward from the lower entry. For 75 %, k is 7 and i is 4, so the result is the
    // 70 % entry plus 5 times its slope: 0.80 + 0.01 x 5 = 0.85 with the entries 0.80 at 70 % and
    // 0.90 at 80 %. A flow of exactly 70 adds nothing and returns the entry itself.
    const int k = static_cast<int>(flow / 10); // the conversion truncates, as the tens digit needs
    const int i = std::abs(k - 10) + 1;
    return e[i] + slope[i] * (flow - 10 * k);
}

// ---------------------------------------------------------------------------
// Cache access.

void TWexEnergySystemAnalysis::Calculate(TWexEnergySystemAnalysisValue value)
{
    switch (value) {
    case savOperatingTimePerYear: CalcOperatingTimePerYear(); break;
    case savFlowPercent_FlowTime: CalcFlowTime(); break;
    case savFlowPercent_OperatingTimePerYear: CalcOperatingTimePerYearAtPoint(); break;
    case savFlowPercent_FlowPercent: CalcFlowPercent(); break;
    case savFlowPercent_ShaftPower: CalcShaftPower(); break;
    case savFlowPercent_OperatingPowerRequired: CalcOperatingPowerRequired(); break;
    case savFlowPercent_OperatingCostPerHour: CalcOperatingCostPerHour(); break;
    case savFlowPercent_OperatingCostPerYear: CalcOperatingCostPerYear(); break;
    case savFlowPercent_OperatingPowerPerYear: CalcOperatingPowerPerYear(); break;
    case savFlowPercent_Co2WeightPerYear: CalcCo2WeightPerYear(); break;
    case savFlowPercent_SavedOperatingPowerPerYear: CalcSavedOperatingPowerPerYear(); break;
    case savCo2WeightPerPower: CalcCo2WeightPerPower(); break;
    case savFlowControl_OperatingCostPerYear: CalcCaseOperatingCostPerYear(); break;
    case savFlowControl_OperatingPowerPerYear: CalcCaseOperatingPowerPerYear(); break;
    case savFlowControl_Co2WeightPerYear: CalcCaseCo2WeightPerYear(); break;
    case savFlowControl_SavedOperatingCostPerYear: CalcCaseSavedOperatingCostPerYear(); break;
    case savFlowControl_SavedOperatingPowerPerYear: CalcCaseSavedOperatingPowerPerYear(); break;
    case savFlowControl_SavedCo2WeightPerYear: CalcCaseSavedCo2WeightPerYear(); break;
    case savFlowControl_SavedPowerRequiredMinimum: CalcCaseSavedPowerRequiredMinimum(); break;
    case savFlowControl_SavedUtilityDemandChargePerYear:
    case savFlowControl_EarnedUtilityDemandChargeRebate: CalcCaseDemand(value); break;
    case savFlowControl_SavedCostPerYear: CalcCaseSavedCostPerYear(); break;
    case savFlowControl_PaybackTime: CalcCasePaybackTime(); break;
    case savEquipmentCost: CalcEquipmentCost(); break;
    case savInstallationCost: CalcInstallationCost(); break;
    case savUtilityMotorPowerRebate: CalcUtilityMotorPowerRebate(); break;
    case savPaybackPerYear_SavedOperatingCost:
    case savPaybackPerYear_SavedUtilityDemandCharge:
    case savPaybackPerYear_SavedCost:
    case savPaybackPerYear_EquipmentCost:
    case savPaybackPerYear_InstallationCost:
    case savPaybackPerYear_Expenses: CalcYearMoney(value); break;
    case savPaybackPerYear_UtilityRebate: CalcYearUtilityRebate(); break;
    case savPaybackPerYear_Savings: CalcYearSavings(); break;
    case savPaybackPerYear_CumulativePayback: CalcYearCumulativePayback(); break;
    case savPaybackPerYear_Payback: CalcYearPayback(); break;
    case savValueCount: break;
    }
}

// Common path of the single-figure getters: 0 unless initialised, otherwise the field after its
// family has been brought up to date. The member pointer and the value must belong together; a
// mismatched pair would update one family and return a field of another.
double TWexEnergySystemAnalysis::ScalarValue(TWexEnergySystemAnalysisValue value, const double Parameters::*member)
{
    if (m_bcsClassState != Initialized)
        return 0;
    Ensure(value);
    return m_bepParameters.*member;
}

// Reads one figure per case. Callers count cases from 1 while the arrays count from 0, hence the c
// - 1. The cache holds figures for a single system, and the multiplication for identical systems
// happens here on the way out, so it must not be done in the Calc methods as well.
double TWexEnergySystemAnalysis::CaseValue(TWexEnergySystemAnalysisValue value, const CaseValues Parameters::*member,
                                           int c, bool total)
{
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c))
        return 0;
    Ensure(value);
    const double v = (m_bepParameters.*member)[static_cast<std::size_t>(c - 1)];
    return total ? v * Multiplicity() : v;
}

// Same pattern for one case at one duty point, both counted from 1. An index out of range returns
// 0 before anything is calculated or any array is touched.
double TWexEnergySystemAnalysis::PointValue(TWexEnergySystemAnalysisValue value,
                                            const CasePointValues Parameters::*member, int c, int p, bool total)
{
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c) || !IsFlowPercentIndex(p))
        return 0;
    Ensure(value);
    const double v = (m_bepParameters.*member)[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(p - 1)];
    return total ? v * Multiplicity() : v;
}

// Same pattern for the payback table, where y is the column counted from 1: column 1 is the start,
// columns 2 to 6 are the years and column 7 is the five-year total.
double TWexEnergySystemAnalysis::YearValue(TWexEnergySystemAnalysisValue value,
                                           const CaseYearValues Parameters::*member, int c, int y, bool total)
{
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c) || !IsPaybackYearIndex(y))
        return 0;
    Ensure(value);
    const double v = (m_bepParameters.*member)[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(y - 1)];
    return total ? v * Multiplicity() : v;
}

// Fills an array with the totals over the identical systems, narrowed to float. An invalid case
// leaves the caller's array as it was, whereas an object that is not initialised fills it with
// zeros.
void TWexEnergySystemAnalysis::PointArray(TWexEnergySystemAnalysisValue value,
                                          const CasePointValues Parameters::*member, int c,
                                          TFlowPercentArray_Single& values)
{
    if (!IsFlowControlIndex(c))
        return;
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        values[p] = static_cast<float>(PointValue(value, member, c, p, true));
}

// ---------------------------------------------------------------------------
// Per-point families.

void TWexEnergySystemAnalysis::CalcOperatingTimePerYear()
{
    int32_t hours = 0;
    if (GetHoursSelect() == 1) {
        hours = GetHours_PerYear();
    } else {
        hours = static_cast<int32_t>(GetHours_PerDay()) * GetDays_PerWeek() * GetWeeks_PerYear();
        // 24 h x 7 d x 52 weeks is a full year of continuous operation.
        if (hours == 8736 && FeatureEnabled(TWexFeature::Hours8736As8760))
            hours = 8760;
    }
    m_bepParameters.OperatingTimePerYear = hours;
}

// Share of the time in percent at each duty point. Case 2 spends all of its time at the first
// point, since it has no duty cycle to follow; together with its flow of 100 % from
// CalcFlowPercent this makes it run constantly at full flow.
void TWexEnergySystemAnalysis::CalcFlowTime()
{
    std::array<double, Points> time{};
    for (int p = 1; p <= Points; ++p)
        time[p - 1] = GetFlow_Time(p);
    for (int c = 1; c <= Cases; ++c)
        for (int p = 1; p <= Points; ++p)
            m_bepParameters.FlowTime[c - 1][p - 1] = c == 2 ? (p == 1 ? 100.0 : 0.0) : time[p - 1];
}

// Turns shares into hours: 30 % of 4000 hours is 30 / 100 x 4000 = 1200. The shares are not
// normalised, so the hours of a case add up to the yearly hours only if its shares add up to 100.
void TWexEnergySystemAnalysis::CalcOperatingTimePerYearAtPoint()
{
    Ensure(savFlowPercent_FlowTime);
    Ensure(savOperatingTimePerYear);
    auto& P = m_bepParameters;
    // Most cases share one duty cycle (whole hours from the inputs): those
    // take the first case's figures instead of dividing again.
    for (int c = 0; c < Cases; ++c) {
        // Comparing the whole row is what makes the copy valid: equal shares and the same yearly
        // hours give equal results. Case 2 normally fails the test and is calculated on its own.
        if (c > 0 && P.FlowTime[c] == P.FlowTime[0]) {
            P.OperatingTimePerYearAtPoint[c] = P.OperatingTimePerYearAtPoint[0];
            continue;
        }
        for (int p = 0; p < Points; ++p)
            P.OperatingTimePerYearAtPoint[c][p] = P.FlowTime[c][p] / 100 * P.OperatingTimePerYear;
    }
}

// Flow in percent at each point. An across-the-line case moves full flow at every point whatever
// was entered, and the later steps read this array instead of the inputs so that they follow that
// rule.
void TWexEnergySystemAnalysis::CalcFlowPercent()
{
    std::array<double, Points> flow{};
    for (int p = 1; p <= Points; ++p)
        flow[p - 1] = GetFlow_Percent(p);
    for (int c = 1; c <= Cases; ++c) {
        const bool acrossTheLine = FlowControl_IsAcrossTheLine(c);
        for (int p = 1; p <= Points; ++p)
            m_bepParameters.FlowPercent[c - 1][p - 1] = acrossTheLine ? 100.0 : flow[p - 1];
    }
}

// Shaft power in hp for each case and point. Outside the Ostrand mode the curve is a factor on the
// motor's rated power: a factor of 0.6 on 50 hp gives 30 hp. In the Ostrand mode the power follows
// the cube of the flow and is divided by the efficiency: 50 hp at 80 % flow and an efficiency of
// 0.8 gives 50 x 0.512 / 0.8 = 32 hp.
void TWexEnergySystemAnalysis::CalcShaftPower()
{
    Ensure(savFlowPercent_FlowPercent);
    auto& P = m_bepParameters;
    const double power = GetMtr_Hp(); // always hp, whatever unit the project shows
    const bool ostrand = P.Settings.CompatibilityMode == bcmOstrand;
    for (int c = 1; c <= Cases; ++c) {
        // A curve of +0.0 throughout (a spare case) reads +0.0 at every flow:
        // its shaft power is 0 x the motor's at every point that has flow.
        if (c != 1 && m_bitsZeroCurve.test(static_cast<std::size_t>(c))) {
            // Multiplies by the motor power instead of writing a plain 0 so that the result is the
            // one the full calculation would give, even for an unusual value of the power. The
            // points without flow, and the Ostrand mode with its check against an efficiency of 0,
            // give a plain 0 there too.
            for (int p = 0; p < Points; ++p)
                P.ShaftPower[c - 1][p] = !ostrand && P.FlowPercent[c - 1][p] != 0 ? 0 * power : 0;
            continue;
        }
        for (int p = 1; p <= Points; ++p) {
            const double flow = P.FlowPercent[c - 1][p - 1];
            double shaft = 0;
            if (ostrand) {
                // For case 1 the curve is left out here because CalcOperatingPowerRequired applies
                // it in this mode, together with the motor's efficiency. Using it in both places
                // would count the drive's losses twice.
                const double e = c == 1 ? 1.0 : Efficiency(c, flow);
                if (e != 0)
                    shaft = power * std::pow(flow / 100, 3) / e;
            } else if (flow != 0) {
                shaft = Efficiency(c, flow) * power;
            }
            P.ShaftPower[c - 1][p - 1] = shaft;
        }
    }
}

// Electrical power drawn from the line: shaft power converted to kW and divided by the motor's
// efficiency. The conversion factor depends on the compatibility mode, so results of two modes can
// differ slightly even for the same shaft power.
void TWexEnergySystemAnalysis::CalcOperatingPowerRequired()
{
    Ensure(savFlowPercent_ShaftPower);
    auto& P = m_bepParameters;
    const TWexCompatibilityMode mode = P.Settings.CompatibilityMode;
    // Efficiencies are entered in percent and used here as fractions. Each rewind takes off a
    // fixed number of points: 93 % with two rewinds at 1 point each becomes 0.93 - 0.01 x 2 =
    // 0.91.
    double motor = static_cast<double>(GetMtr_Eff()) / 100;
    if (GetMotor_NumberOfTimesRewound() > 0)
        motor -= static_cast<double>(GetMotor_EfficiencyLostPerRewind()) / 100 * GetMotor_NumberOfTimesRewound();
    const double kwPerHp = HpToKw(1, mode);
    // An entered drive motor efficiency of 0 means none was given, and the motor's own value,
    // already reduced by its rewinds, takes its place. Only case 1 in the Ostrand mode uses this
    // figure.
    const double driveMotor =
        GetDrive_MotorEfficiency() != 0 ? static_cast<double>(GetDrive_MotorEfficiency()) / 100 : motor;
    // An efficiency of 0 yields a power of 0 rather than a division by zero, so an empty input
    // does not spread infinities through the costs and savings.
    const auto required = [kwPerHp](double shaft, double m) { return m == 0 ? 0 : shaft * kwPerHp / m; };
    for (int c = 1; c <= Cases; ++c) {
        auto& row = P.OperatingPowerRequired[c - 1];
        const auto& shaft = P.ShaftPower[c - 1];
        if (mode == bcmOstrand && c == 1) {
            // Here the drive's curve counts in percent, hence the division by 100: a motor at 0.93
            // and a curve entry of 97 give 0.93 x 97 / 100 = 0.9021.
            for (int p = 0; p < Points; ++p)
                row[p] = required(shaft[p], driveMotor * Efficiency(1, P.FlowPercent[0][p]) / 100);
        } else {
            for (int p = 0; p < Points; ++p) // one motor efficiency for the whole case
                row[p] = required(shaft[p], motor);
        }
    }
}

// Cost of an hour at each point: the tariff in force times the power drawn. EnergyCostSavedAtRates
// in WexEnergyProjectEconomics.cpp recognises the tariff billed by repeating this product and
// comparing for exact equality, so the cost has to stay one plain double multiplication of tariff
// and power; an extra factor or a rounding step here would break that test.
void TWexEnergySystemAnalysis::CalcOperatingCostPerHour()
{
    Ensure(savFlowPercent_OperatingPowerRequired);
    auto& P = m_bepParameters;
    // Across the line, the flag of the first 100 % point bills every point.
    const double baseRate = GetUtility_Rate();
    const double peakRate = GetAlternate_Rate();
    std::array<double, Points> rateAt{};
    for (int p = 1; p <= Points; ++p)
        rateAt[p - 1] = GetPeak_Select(p) ? peakRate : baseRate;
    // Looks at the entered flows, not at the FlowPercent array, where an across-the-line case
    // shows 100 at every point. The search stops at the first match, so of two points at 100 % the
    // earlier decides. Without a point at exactly 100 % the flag stays false.
    bool firstFullFlowPeak = false;
    for (int p = 1; p <= Points; ++p) {
        if (GetFlow_Percent(p) == 100) {
            firstFullFlowPeak = GetPeak_Select(p);
            break;
        }
    }
    std::array<double, Points> peakEverywhere{};
    peakEverywhere.fill(peakRate);
    for (int c = 1; c <= Cases; ++c) {
        // An across-the-line case is billed at the peak tariff throughout when that flag is set;
        // otherwise it uses the point-by-point tariffs like the other cases.
        const auto& rate = FlowControl_IsAcrossTheLine(c) && firstFullFlowPeak ? peakEverywhere : rateAt;
        for (int p = 0; p < Points; ++p)
            P.OperatingCostPerHour[c - 1][p] = rate[p] * P.OperatingPowerRequired[c - 1][p];
    }
}

// Hours at the point times the cost of an hour there: 1200 hours at 3.50 an hour cost 4200 a year.
void TWexEnergySystemAnalysis::CalcOperatingCostPerYear()
{
    Ensure(savFlowPercent_OperatingTimePerYear);
    Ensure(savFlowPercent_OperatingCostPerHour);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c)
        for (int p = 0; p < Points; ++p)
            P.OperatingCostPerYear[c][p] = P.OperatingTimePerYearAtPoint[c][p] * P.OperatingCostPerHour[c][p];
}

void TWexEnergySystemAnalysis::CalcOperatingPowerPerYear()
{
    Ensure(savFlowPercent_OperatingTimePerYear);
    Ensure(savFlowPercent_OperatingPowerRequired);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c)
        for (int p = 0; p < Points; ++p)
            P.OperatingPowerPerYear[c][p] = P.OperatingTimePerYearAtPoint[c][p] * P.OperatingPowerRequired[c][p];
}

// Picks the one CO2 weight per unit of energy that all the CO2 figures use. The numbering of the
// selection does not match that of the fields: 1 reads Cfp_Lbs2, 2 reads Cfp_Lbs3 and 3 reads
// Cfp_Lbs. Any other selection falls back to Cfp_Lbs1.
void TWexEnergySystemAnalysis::CalcCo2WeightPerPower()
{
    const auto& s = m_bepParameters.Settings;
    switch (s.Carbon_Foot_Print_Selection) {
    case 1: m_bepParameters.Co2WeightPerPower = s.Cfp_Lbs2; break;
    case 2: m_bepParameters.Co2WeightPerPower = s.Cfp_Lbs3; break;
    case 3: m_bepParameters.Co2WeightPerPower = s.Cfp_Lbs; break;
    default: m_bepParameters.Co2WeightPerPower = s.Cfp_Lbs1; break;
    }
}

void TWexEnergySystemAnalysis::CalcCo2WeightPerYear()
{
    Ensure(savFlowPercent_OperatingPowerPerYear);
    Ensure(savCo2WeightPerPower);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c)
        for (int p = 0; p < Points; ++p)
            P.Co2WeightPerYear[c][p] = P.OperatingPowerPerYear[c][p] * P.Co2WeightPerPower;
}

// Energy saved by the drive at each point, as the case's own use minus that of case 1 at the same
// point. It is negative where the drive uses more. The loop starts at index 1, so the row of case
// 1 is not written.
void TWexEnergySystemAnalysis::CalcSavedOperatingPowerPerYear()
{
    Ensure(savFlowPercent_OperatingPowerPerYear);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c)
        for (int p = 0; p < Points; ++p)
            P.SavedOperatingPowerPerYear[c][p] = P.OperatingPowerPerYear[c][p] - P.OperatingPowerPerYear[0][p];
}

// ---------------------------------------------------------------------------
// Per-case families. The "saved" and demand values exist for cases 2..7 only;
// case 1 (the drive) keeps 0.

void TWexEnergySystemAnalysis::CalcCaseOperatingCostPerYear()
{
    Ensure(savFlowPercent_OperatingCostPerYear);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c) {
        double sum = 0;
        for (int p = 0; p < Points; ++p)
            sum += P.OperatingCostPerYear[c][p];
        P.CaseOperatingCostPerYear[c] = sum;
    }
}

void TWexEnergySystemAnalysis::CalcCaseOperatingPowerPerYear()
{
    Ensure(savFlowPercent_OperatingPowerPerYear);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c) {
        double sum = 0;
        for (int p = 0; p < Points; ++p)
            sum += P.OperatingPowerPerYear[c][p];
        P.CaseOperatingPowerPerYear[c] = sum;
    }
}

void TWexEnergySystemAnalysis::CalcCaseCo2WeightPerYear()
{
    Ensure(savFlowControl_OperatingPowerPerYear);
    Ensure(savCo2WeightPerPower);
    auto& P = m_bepParameters;
    for (int c = 0; c < Cases; ++c)
        P.CaseCo2WeightPerYear[c] = P.Co2WeightPerPower * P.CaseOperatingPowerPerYear[c];
}

// Case cost minus drive cost: 12000 a year against 8000 with the drive saves 4000. Nothing is cut
// off at 0, so a drive that costs more to run shows a negative saving, which PaybackTime then
// treats as never paid back unless the demand charge makes up for it.
void TWexEnergySystemAnalysis::CalcCaseSavedOperatingCostPerYear()
{
    Ensure(savFlowControl_OperatingCostPerYear);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c)
        P.CaseSavedOperatingCostPerYear[c] = P.CaseOperatingCostPerYear[c] - P.CaseOperatingCostPerYear[0];
}

void TWexEnergySystemAnalysis::CalcCaseSavedOperatingPowerPerYear()
{
    Ensure(savFlowControl_OperatingPowerPerYear);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c)
        P.CaseSavedOperatingPowerPerYear[c] = P.CaseOperatingPowerPerYear[c] - P.CaseOperatingPowerPerYear[0];
}

// Both branches give the same weight apart from rounding. One multiplies the energy saved by the
// CO2 weight, the other subtracts two weights already multiplied; keeping them apart preserves the
// last digits of each mode.
void TWexEnergySystemAnalysis::CalcCaseSavedCo2WeightPerYear()
{
    auto& P = m_bepParameters;
    Ensure(savCo2WeightPerPower);
    if (P.Settings.CompatibilityMode == bcmTorveld) {
        Ensure(savFlowControl_SavedOperatingPowerPerYear);
        for (int c = 1; c < Cases; ++c)
            P.CaseSavedCo2WeightPerYear[c] = P.CaseSavedOperatingPowerPerYear[c] * P.Co2WeightPerPower;
    } else {
        Ensure(savFlowControl_Co2WeightPerYear);
        for (int c = 1; c < Cases; ++c)
            P.CaseSavedCo2WeightPerYear[c] = P.CaseCo2WeightPerYear[c] - P.CaseCo2WeightPerYear[0];
    }
}

// The smallest positive power reduction over the points the system really
// uses (at least 1 % of the time): the demand the drive reliably takes off the
// monthly peak.
void TWexEnergySystemAnalysis::CalcCaseSavedPowerRequiredMinimum()
{
    Ensure(savFlowPercent_FlowTime);
    Ensure(savFlowPercent_OperatingPowerRequired);
    auto& P = m_bepParameters;
    // With reductions of 2, 9 and 15 kW at points in use the result is 2. A point where the drive
    // draws as much as the case or more is passed over, not counted as 0, and if no point shows a
    // reduction the result is 0. Case 2 has time at its first point alone, so that single point
    // decides for it.
    for (int c = 1; c < Cases; ++c) {
        double best = 1'000'000'000.0;
        bool found = false;
        for (int p = 0; p < Points; ++p) {
            if (P.FlowTime[c][p] < 1)
                continue;
            const double d = P.OperatingPowerRequired[c][p] - P.OperatingPowerRequired[0][p];
            if (d <= 0 || d >= best)
                continue;
            best = d;
            found = true;
        }
        P.CaseSavedPowerRequiredMinimum[c] = found ? best : 0;
    }
}

// Serves two cached values that start from the same demand figure, and fills only the one asked
// for; writing both would leave the other unmarked and be done twice. A reduction of 10 kW at a
// charge of 8 a month saves 10 x 12 x 8 = 960 a year, while a rebate of 50 per kW earns 10 x 50 =
// 500 once.
void TWexEnergySystemAnalysis::CalcCaseDemand(TWexEnergySystemAnalysisValue value)
{
    Ensure(savFlowControl_SavedPowerRequiredMinimum);
    auto& P = m_bepParameters;
    const bool kva = GetKw_Kva() > 0;
    for (int c = 1; c < Cases; ++c) {
        double demand = P.CaseSavedPowerRequiredMinimum[c];
        if (kva) // billed in kVA; a power factor of 0 gives NaN, not a division by zero
            demand = SafeDivide(P.Settings.Kva_Conversion, demand);
        if (value == savFlowControl_SavedUtilityDemandChargePerYear)
            P.CaseSavedUtilityDemandChargePerYear[c] = demand * 12 * GetDemand_Charge();
        else
            P.CaseEarnedUtilityDemandChargeRebate[c] = demand * GetDemand_Rebate();
    }
}

void TWexEnergySystemAnalysis::CalcCaseSavedCostPerYear()
{
    Ensure(savFlowControl_SavedOperatingCostPerYear);
    Ensure(savFlowControl_SavedUtilityDemandChargePerYear);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c)
        P.CaseSavedCostPerYear[c] = P.CaseSavedOperatingCostPerYear[c] + P.CaseSavedUtilityDemandChargePerYear[c];
}

// Feeds PaybackTime with the start balance (index 0) and the balance after year 5 (index 5). All
// three amounts are scaled by the number of identical systems, which cancels out in the time
// itself but makes a count of 0 come out as Infinity. The result is a time, so its getter must not
// multiply it again.
void TWexEnergySystemAnalysis::CalcCasePaybackTime()
{
    Ensure(savFlowControl_SavedCostPerYear);
    Ensure(savPaybackPerYear_CumulativePayback);
    auto& P = m_bepParameters;
    const double n = Multiplicity();
    P.CasePaybackTime[0] = Infinity;
    for (int c = 1; c < Cases; ++c)
        P.CasePaybackTime[c] = PaybackTime(P.CaseSavedCostPerYear[c] * n, P.YearCumulativePayback[c][0] * n,
                                           P.YearCumulativePayback[c][5] * n);
}

// Price of the drive, less the motor's price when the rewind credit is switched on. The credit is
// not limited, so the cost turns negative if the motor's price is the higher of the two.
void TWexEnergySystemAnalysis::CalcEquipmentCost()
{
    double cost = GetDrive_Sell_Price();
    if (FeatureEnabled(TWexFeature::RewindCostCredit))
        cost -= GetMotor_Price();
    m_bepParameters.EquipmentCost = cost;
}

void TWexEnergySystemAnalysis::CalcInstallationCost() { m_bepParameters.InstallationCost = GetInstallation_Cost(); }

void TWexEnergySystemAnalysis::CalcUtilityMotorPowerRebate()
{
    // A rate per hp (or per kW in a kW project), or a flat amount.
    const double rebate = GetUtility_MotorPowerRebate();
    // The unit follows the project setting, so the entered rate has to be in the same unit. A rate
    // of 40 per hp on a 50 hp motor gives 2000; with the other selection 40 would be the whole
    // rebate.
    const double power = m_bepParameters.Settings.Power_Kw_Selected ? GetMtr_Kw() : GetMtr_Hp();
    m_bepParameters.UtilityMotorPowerRebate = GetUtility_MotorPowerRebatePer() == 0 ? rebate * power : rebate;
}

// ---------------------------------------------------------------------------
// Payback per year: column 1 the start, 2..6 the years 1..5, 7 the five-year
// total. The investment (and a one-time rebate) appears in columns 1 and 2, so
// that running sums from column 2 on are complete.

void TWexEnergySystemAnalysis::CalcYearMoney(TWexEnergySystemAnalysisValue value)
{
    auto& P = m_bepParameters;
    CaseYearValues* target = nullptr;
    std::array<double, Cases> start{}, yearly{}; // column 1 and 2; yearly for 3..6; total rule below
    bool recurring = false;                      // true: yearly amount; false: one-time in columns 1, 2, 7
    switch (value) {
    case savPaybackPerYear_SavedOperatingCost:
        Ensure(savFlowControl_SavedOperatingCostPerYear);
        target = &P.YearSavedOperatingCost;
        yearly = P.CaseSavedOperatingCostPerYear;
        recurring = true;
        break;
    case savPaybackPerYear_SavedUtilityDemandCharge:
        Ensure(savFlowControl_SavedUtilityDemandChargePerYear);
        target = &P.YearSavedUtilityDemandCharge;
        yearly = P.CaseSavedUtilityDemandChargePerYear;
        recurring = true;
        break;
    case savPaybackPerYear_SavedCost:
        Ensure(savFlowControl_SavedCostPerYear);
        target = &P.YearSavedCost;
        yearly = P.CaseSavedCostPerYear;
        recurring = true;
        break;
    case savPaybackPerYear_EquipmentCost:
        Ensure(savEquipmentCost);
        target = &P.YearEquipmentCost;
        start.fill(P.EquipmentCost);
        break;
    case savPaybackPerYear_InstallationCost:
        Ensure(savInstallationCost);
        target = &P.YearInstallationCost;
        start.fill(P.InstallationCost);
        break;
    case savPaybackPerYear_Expenses:
        Ensure(savEquipmentCost);
        Ensure(savInstallationCost);
        target = &P.YearExpenses;
        start.fill(P.EquipmentCost + P.InstallationCost);
        break;
    default:
        return;
    }
    for (int c = 1; c < Cases; ++c) {
        auto& row = (*target)[c];
        if (recurring) {
            // A saving of 4000 a year becomes 0, then 4000 in each of the five years, then 20000.
            row = {0, yearly[c], yearly[c], yearly[c], yearly[c], yearly[c], 5 * yearly[c]};
        } else {
            // A purchase of 10000 becomes 10000, 10000, 0, 0, 0, 0 and a total of 10000. The total
            // adds columns 2 to 6 only, because column 1 repeats the same money.
            row = {start[c], start[c], 0, 0, 0, 0, 0};
            row[6] = row[1] + row[2] + row[3] + row[4] + row[5];
        }
    }
}

// Lays out the rebates by year. With a motor rebate of 2000 and a demand rebate of 500, a one-time
// motor rebate gives 2000, 2500, 0, 0, 0, 0 and a total of 2500; a yearly one gives 0, 2500, 2000,
// 2000, 2000, 2000 and 10500. FiguresOf in WexEnergyProjectEconomics.cpp relies on this layout
// when it takes column 3 as the yearly part and column 2 less column 3 as the one-time part.
void TWexEnergySystemAnalysis::CalcYearUtilityRebate()
{
    Ensure(savUtilityMotorPowerRebate);
    Ensure(savFlowControl_EarnedUtilityDemandChargeRebate);
    auto& P = m_bepParameters;
    const double m = P.UtilityMotorPowerRebate;
    const uint16_t interval = GetUtility_MotorPowerRebateInterval();
    // Interval 1 pays the motor rebate once and interval 0 pays it every year. Any other interval
    // pays none, which leaves only the demand rebate in the first year.
    const double once = interval == 1 ? m : 0;
    const double everyYear = interval == 0 ? m : 0;
    for (int c = 1; c < Cases; ++c) {
        auto& row = P.YearUtilityRebate[c];
        row[0] = once;
        row[1] = P.CaseEarnedUtilityDemandChargeRebate[c] + row[0] + everyYear;
        for (int y = 2; y <= 5; ++y)
            row[y] = everyYear;
        row[6] = row[1] + row[2] + row[3] + row[4] + row[5];
    }
}

void TWexEnergySystemAnalysis::CalcYearSavings()
{
    Ensure(savPaybackPerYear_SavedCost);
    Ensure(savPaybackPerYear_UtilityRebate);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c) {
        auto& row = P.YearSavings[c];
        double total = 0;
        for (int y = 0; y < 6; ++y) {
            row[y] = P.YearSavedCost[c][y] + P.YearUtilityRebate[c][y];
            total += row[y];
        }
        row[6] = total; // column 1 included
    }
}

// Running balance of savings and rebates against the investment. With a purchase of 10000 and
// savings of 4000 a year the columns read -10000, -6000, -2000, 2000, 6000, 10000, and the total
// is 10000. CalcCasePaybackTime takes its start and end points from here.
void TWexEnergySystemAnalysis::CalcYearCumulativePayback()
{
    Ensure(savPaybackPerYear_Savings);
    Ensure(savPaybackPerYear_Expenses);
    auto& P = m_bepParameters;
    for (int c = 1; c < Cases; ++c) {
        auto& row = P.YearCumulativePayback[c];
        std::array<double, 6> net{};
        for (int y = 0; y < 6; ++y)
            net[static_cast<std::size_t>(y)] = P.YearSavings[c][y] - P.YearExpenses[c][y];
        row[0] = net[0];
        // The sum starts afresh in column 2 instead of adding column 1, since column 2 already
        // contains the investment and any one-time rebate. Adding column 1 would charge the
        // purchase twice, giving -16000 instead of -6000 in the example above.
        row[1] = net[1];
        for (int y = 2; y < 6; ++y)
            row[y] = net[static_cast<std::size_t>(y)] + row[y - 1];
        row[6] = net[1] + net[2] + net[3] + net[4] + net[5];
    }
}

// The table as displayed: running sums when L3s is set, otherwise each later year on its own. For
// the purchase of 10000 with 4000 saved a year the second form reads -10000, -6000, 4000, 4000,
// 4000, 4000 and 10000. Columns 1, 2 and 7 are the same in both.
void TWexEnergySystemAnalysis::CalcYearPayback()
{
    // Also covers YearSavings and YearExpenses, which are read below without an Ensure of their
    // own: the cumulative payback is built from them, and the cache is emptied as a whole.
    Ensure(savPaybackPerYear_CumulativePayback);
    auto& P = m_bepParameters;
    const bool cumulative = P.Settings.L3s;
    for (int c = 1; c < Cases; ++c) {
        auto& row = P.YearPayback[c];
        row = P.YearCumulativePayback[c];
        if (!cumulative) // years 2..5 show the net of the year alone
            for (int y = 2; y < 6; ++y)
                row[y] = P.YearSavings[c][y] - P.YearExpenses[c][y];
    }
}

// ---------------------------------------------------------------------------
// Public getters.

int32_t TWexEnergySystemAnalysis::GetOperatingTimePerYear()
{
    if (m_bcsClassState != Initialized)
        return 0;
    Ensure(savOperatingTimePerYear);
    return m_bepParameters.OperatingTimePerYear;
}

// Adds up the hours of all identical systems: three systems of 4000 hours give 12000, which can
// exceed the hours of a year.
int32_t TWexEnergySystemAnalysis::GetOperatingTimePerYearTotal() { return GetOperatingTimePerYear() * GetSystems(); }

double TWexEnergySystemAnalysis::GetCo2WeightPerPower() { return ScalarValue(savCo2WeightPerPower, &Parameters::Co2WeightPerPower); }
double TWexEnergySystemAnalysis::GetEquipmentCost() { return ScalarValue(savEquipmentCost, &Parameters::EquipmentCost); }
double TWexEnergySystemAnalysis::GetInstallationCost() { return ScalarValue(savInstallationCost, &Parameters::InstallationCost); }
double TWexEnergySystemAnalysis::GetUtilityMotorPowerRebate() { return ScalarValue(savUtilityMotorPowerRebate, &Parameters::UtilityMotorPowerRebate); }

double TWexEnergySystemAnalysis::GetFlowPercent_FlowPercent(int c, int p)
{
    return PointValue(savFlowPercent_FlowPercent, &Parameters::FlowPercent, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_FlowTime(int c, int p)
{
    return PointValue(savFlowPercent_FlowTime, &Parameters::FlowTime, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingTimePerYear(int c, int p)
{
    return PointValue(savFlowPercent_OperatingTimePerYear, &Parameters::OperatingTimePerYearAtPoint, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_ShaftPower(int c, int p)
{
    return PointValue(savFlowPercent_ShaftPower, &Parameters::ShaftPower, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingPowerRequired(int c, int p)
{
    return PointValue(savFlowPercent_OperatingPowerRequired, &Parameters::OperatingPowerRequired, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingPowerRequiredTotal(int c, int p)
{
    return PointValue(savFlowPercent_OperatingPowerRequired, &Parameters::OperatingPowerRequired, c, p, true);
}
void TWexEnergySystemAnalysis::FlowPercent_OperatingPowerRequiredTotal_AsArray(int c, TFlowPercentArray_Single& values)
{
    PointArray(savFlowPercent_OperatingPowerRequired, &Parameters::OperatingPowerRequired, c, values);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingCostPerHour(int c, int p)
{
    return PointValue(savFlowPercent_OperatingCostPerHour, &Parameters::OperatingCostPerHour, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingCostPerYear(int c, int p)
{
    return PointValue(savFlowPercent_OperatingCostPerYear, &Parameters::OperatingCostPerYear, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingPowerPerYear(int c, int p)
{
    return PointValue(savFlowPercent_OperatingPowerPerYear, &Parameters::OperatingPowerPerYear, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_OperatingPowerPerYearTotal(int c, int p)
{
    return PointValue(savFlowPercent_OperatingPowerPerYear, &Parameters::OperatingPowerPerYear, c, p, true);
}
void TWexEnergySystemAnalysis::FlowPercent_OperatingPowerPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values)
{
    PointArray(savFlowPercent_OperatingPowerPerYear, &Parameters::OperatingPowerPerYear, c, values);
}
double TWexEnergySystemAnalysis::GetFlowPercent_Co2WeightPerYear(int c, int p)
{
    return PointValue(savFlowPercent_Co2WeightPerYear, &Parameters::Co2WeightPerYear, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_Co2WeightPerYearTotal(int c, int p)
{
    return PointValue(savFlowPercent_Co2WeightPerYear, &Parameters::Co2WeightPerYear, c, p, true);
}
void TWexEnergySystemAnalysis::FlowPercent_Co2WeightPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values)
{
    PointArray(savFlowPercent_Co2WeightPerYear, &Parameters::Co2WeightPerYear, c, values);
}
double TWexEnergySystemAnalysis::GetFlowPercent_SavedOperatingPowerPerYear(int c, int p)
{
    return PointValue(savFlowPercent_SavedOperatingPowerPerYear, &Parameters::SavedOperatingPowerPerYear, c, p);
}
double TWexEnergySystemAnalysis::GetFlowPercent_SavedOperatingPowerPerYearTotal(int c, int p)
{
    return PointValue(savFlowPercent_SavedOperatingPowerPerYear, &Parameters::SavedOperatingPowerPerYear, c, p, true);
}
void TWexEnergySystemAnalysis::FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(int c, TFlowPercentArray_Single& values)
{
    PointArray(savFlowPercent_SavedOperatingPowerPerYear, &Parameters::SavedOperatingPowerPerYear, c, values);
}

// The curve is read at the flow the case really runs at, so an across-the-line case is read at 100
// % and not at the flow entered. The range check has to come before Efficiency, which indexes its
// curve by case without checking.
double TWexEnergySystemAnalysis::GetFlowPercent_Efficiency(int c, int p)
{
    const double flow = GetFlowPercent_FlowPercent(c, p);
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c) || !IsFlowPercentIndex(p))
        return 0;
    return Efficiency(c, flow);
}

double TWexEnergySystemAnalysis::GetFlowControl_OperatingCostPerYear(int c)
{
    return CaseValue(savFlowControl_OperatingCostPerYear, &Parameters::CaseOperatingCostPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_OperatingPowerPerYear(int c)
{
    return CaseValue(savFlowControl_OperatingPowerPerYear, &Parameters::CaseOperatingPowerPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_OperatingPowerPerYearTotal(int c)
{
    return CaseValue(savFlowControl_OperatingPowerPerYear, &Parameters::CaseOperatingPowerPerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_Co2WeightPerYear(int c)
{
    return CaseValue(savFlowControl_Co2WeightPerYear, &Parameters::CaseCo2WeightPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_Co2WeightPerYearTotal(int c)
{
    return CaseValue(savFlowControl_Co2WeightPerYear, &Parameters::CaseCo2WeightPerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedOperatingCostPerYear(int c)
{
    return CaseValue(savFlowControl_SavedOperatingCostPerYear, &Parameters::CaseSavedOperatingCostPerYear, c);
}
// The energy part of the first-year figures in FiguresOf; the demand charge is kept separate
// there, so it must not be folded into this value.
double TWexEnergySystemAnalysis::GetFlowControl_SavedOperatingCostPerYearTotal(int c)
{
    return CaseValue(savFlowControl_SavedOperatingCostPerYear, &Parameters::CaseSavedOperatingCostPerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedOperatingPowerPerYear(int c)
{
    return CaseValue(savFlowControl_SavedOperatingPowerPerYear, &Parameters::CaseSavedOperatingPowerPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedOperatingPowerPerYearTotal(int c)
{
    return CaseValue(savFlowControl_SavedOperatingPowerPerYear, &Parameters::CaseSavedOperatingPowerPerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedCo2WeightPerYear(int c)
{
    return CaseValue(savFlowControl_SavedCo2WeightPerYear, &Parameters::CaseSavedCo2WeightPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedCo2WeightPerYearTotal(int c)
{
    return CaseValue(savFlowControl_SavedCo2WeightPerYear, &Parameters::CaseSavedCo2WeightPerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedPowerRequiredMinimum(int c)
{
    return CaseValue(savFlowControl_SavedPowerRequiredMinimum, &Parameters::CaseSavedPowerRequiredMinimum, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedUtilityDemandChargePerYear(int c)
{
    return CaseValue(savFlowControl_SavedUtilityDemandChargePerYear, &Parameters::CaseSavedUtilityDemandChargePerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedUtilityDemandChargePerYearTotal(int c)
{
    return CaseValue(savFlowControl_SavedUtilityDemandChargePerYear, &Parameters::CaseSavedUtilityDemandChargePerYear, c, true);
}
double TWexEnergySystemAnalysis::GetFlowControl_EarnedUtilityDemandChargeRebate(int c)
{
    return CaseValue(savFlowControl_EarnedUtilityDemandChargeRebate, &Parameters::CaseEarnedUtilityDemandChargeRebate, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedCostPerYear(int c)
{
    return CaseValue(savFlowControl_SavedCostPerYear, &Parameters::CaseSavedCostPerYear, c);
}
double TWexEnergySystemAnalysis::GetFlowControl_SavedCostPerYearTotal(int c)
{
    return CaseValue(savFlowControl_SavedCostPerYear, &Parameters::CaseSavedCostPerYear, c, true);
}
// Per system and total are the same for a time, so there is no Total variant as there is for the
// amounts.
double TWexEnergySystemAnalysis::GetFlowControl_PaybackTime(int c)
{
    return CaseValue(savFlowControl_PaybackTime, &Parameters::CasePaybackTime, c);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_CumulativePayback(int c, int y)
{
    return YearValue(savPaybackPerYear_CumulativePayback, &Parameters::YearCumulativePayback, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_CumulativePaybackTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_CumulativePayback, &Parameters::YearCumulativePayback, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_EquipmentCost(int c, int y)
{
    return YearValue(savPaybackPerYear_EquipmentCost, &Parameters::YearEquipmentCost, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_EquipmentCostTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_EquipmentCost, &Parameters::YearEquipmentCost, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_Expenses(int c, int y)
{
    return YearValue(savPaybackPerYear_Expenses, &Parameters::YearExpenses, c, y);
}
// Column 1 of this table is the purchase for all identical systems, which the life-cycle economics
// take as the installed cost.
double TWexEnergySystemAnalysis::GetPaybackPerYear_ExpensesTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_Expenses, &Parameters::YearExpenses, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_InstallationCost(int c, int y)
{
    return YearValue(savPaybackPerYear_InstallationCost, &Parameters::YearInstallationCost, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_InstallationCostTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_InstallationCost, &Parameters::YearInstallationCost, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_Payback(int c, int y)
{
    return YearValue(savPaybackPerYear_Payback, &Parameters::YearPayback, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_PaybackTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_Payback, &Parameters::YearPayback, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedCost(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedCost, &Parameters::YearSavedCost, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedCostTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedCost, &Parameters::YearSavedCost, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedOperatingCost(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedOperatingCost, &Parameters::YearSavedOperatingCost, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedOperatingCostTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedOperatingCost, &Parameters::YearSavedOperatingCost, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedUtilityDemandCharge(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedUtilityDemandCharge, &Parameters::YearSavedUtilityDemandCharge, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_SavedUtilityDemandChargeTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_SavedUtilityDemandCharge, &Parameters::YearSavedUtilityDemandCharge, c, y, true);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_Savings(int c, int y)
{
    return YearValue(savPaybackPerYear_Savings, &Parameters::YearSavings, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_UtilityRebate(int c, int y)
{
    return YearValue(savPaybackPerYear_UtilityRebate, &Parameters::YearUtilityRebate, c, y);
}
double TWexEnergySystemAnalysis::GetPaybackPerYear_UtilityRebateTotal(int c, int y)
{
    return YearValue(savPaybackPerYear_UtilityRebate, &Parameters::YearUtilityRebate, c, y, true);
}

// Copies one row of the displayed payback table, totals included, as float. An invalid case leaves
// the array untouched, so the caller has to give it a defined content beforehand.
void TWexEnergySystemAnalysis::PaybackPerYear_PaybackTotal_AsArray(int c, TPaybackYearArray_Single& values)
{
    if (!IsFlowControlIndex(c))
        return;
    for (int y = PaybackYearLow; y <= PaybackYearHigh; ++y)
        values[y] = static_cast<float>(GetPaybackPerYear_PaybackTotal(c, y));
}

