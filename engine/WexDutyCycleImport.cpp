// A measured duty cycle from logged samples (see WexDutyCycleImport.h).
#include "WexDutyCycleImport.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Turns logged samples into hours at ten flow points and then into whole percents. ImportDutyCycle
// drives the work: it checks the options, settles the reading direction and the typical step, then
// walks the intervals once. Each usable reading is scaled to a percent, turned into a flow, and
// its held time is added to the nearest point. WholePercents runs last, on the finished hours. No
// state is kept between calls, and the counts gathered before a late failure stay in the result.
double DutyCycleFlowPercent(double valuePercent, TDutyCycleKind kind)
{
    // Clipping comes before the cube root, so 12.5 % power gives 50 % flow and power over the
    // limit ends at about 103 % flow.
    const double clipped = std::clamp(valuePercent, 0.0, DutyCycleClipPercent);
    if (kind == TDutyCycleKind::Power)
        return 100.0 * std::cbrt(clipped / 100.0);
    return clipped;
}

// Points are compared by their flow values, so they need not be in descending order. With points
// at 90 and 80, a flow of 85 goes to 90.
int NearestFlowPoint(double flow, const TFlowPercentArray_Word& points)
{
    int best = FlowPercentLow;
    for (int p = FlowPercentLow + 1; p <= FlowPercentHigh; ++p) {
        const double d = std::abs(flow - points[p]), bestD = std::abs(flow - points[best]);
        if (d < bestD || (d == bestD && points[p] > points[best]))
            best = p;
    }
    return best;
}

TFlowPercentArray_Word WholePercents(const TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh>& shares)
{
    TFlowPercentArray_Word whole{};
    const double total = std::accumulate(shares.Items.begin(), shares.Items.end(), 0.0);
    // Written as a negation so that a NaN total also returns all zeros instead of reaching the
    // division.
    if (!(total > 0))
        return whole;
    TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh> exact{};
    int given = 0;
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        exact[p] = 100.0 * shares[p] / total;
        whole[p] = static_cast<uint16_t>(std::floor(exact[p]));
        given += whole[p];
    }
    // Holds point numbers, not indexes. Starting in ascending order and sorting stably is what
    // leaves full ties with the lower point: three equal shares floor to 33 each, and the missing
    // percent makes the first one 34.
    std::array<int, FlowPercentHigh> order{};
    std::iota(order.begin(), order.end(), FlowPercentLow);
    // Remainders compared to a billionth of a percent: 94.6 % and 0.6 % have
    // the same remainder whatever the rounding of the division says.
    const auto remainder = [&](int p) { return std::round((exact[p] - whole[p]) * 1e9); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const double ra = remainder(a), rb = remainder(b);
        if (ra != rb)
            return ra > rb;
        return shares[a] > shares[b];
    });
    // The floors leave at most one percent per point to give.
    for (int i = 0; given < 100 && i < FlowPercentHigh; ++i, ++given)
        ++whole[order[static_cast<std::size_t>(i)]];
    return whole;
}

namespace {

// The log's typical step: the median of its forward steps (0 when none).
double TypicalStep(std::span<const TDutyCycleSample> samples, bool reversed)
{
    std::vector<double> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = reversed ? samples[i - 1].Seconds - samples[i].Seconds
                                     : samples[i].Seconds - samples[i - 1].Seconds;
        if (step > 0)
            steps.push_back(step);
    }
    if (steps.empty())
        return 0;
    // With an even number of steps this is the upper of the two middle ones: 1, 2, 10, 20 gives
    // 10. Repeated timestamps were left out above, so they cannot pull the median to zero.
    auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

} // namespace

bool DutyCycleFlowPointsUsable(const TFlowPercentArray_Word& points)
{
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        // The values are unsigned, so zero is the only one to refuse here. Of two equal points,
        // NearestFlowPoint would leave one without hours.
        if (points[p] == 0)
            return false;
        for (int q = p + 1; q <= FlowPercentHigh; ++q)
            if (points[p] == points[q])
                return false;
    }
    return true;
}

bool ImportDutyCycle(std::span<const TDutyCycleSample> samples, const TDutyCycleImportOptions& options,
                     TDutyCycleImportResult& result, std::string& reason)
{
    result = {};
    result.FlowPercent = options.FlowPercent;
    result.Samples = static_cast<int64_t>(samples.size());
    // The negated comparison refuses NaN as well as zero and negatives; infinity needs its own
    // test.
    if (!(options.FullScale > 0) || !std::isfinite(options.FullScale)) {
        reason = "the full-scale value must be a number above 0";
        return false;
    }
    if (!DutyCycleFlowPointsUsable(options.FlowPercent)) {
        reason = "the ten flow percents must all differ and be above 0";
        return false;
    }

    std::size_t backward = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        backward += samples[i].Seconds < samples[i - 1].Seconds ? 1 : 0;
    const std::size_t steps = samples.empty() ? 0 : samples.size() - 1;
    // Needs a strict majority: with 1 backward step out of 2 the log is still read forward.
    // Repeated timestamps count as steps but not as backward ones.
    result.Reversed = backward * 2 > steps;
    // Capped at the limit so that an interval replaced by this value below is not then taken for a
    // gap.
    const double typical = std::min(TypicalStep(samples, result.Reversed), options.GapLimitSeconds);

    const std::size_t n = samples.size();
    const auto at = [&](std::size_t i) -> const TDutyCycleSample& {
        return samples[result.Reversed ? n - 1 - i : i];
    };
    // Sums in seconds, turned into hours once: timestamps are whole seconds
    // mostly, and their sums stay exact where hours would drift.
    TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh> seconds{};
    double stoppedSeconds = 0, gapSeconds = 0;
    // One interval per sample but the last: the sample and how long it held.
    const double scale = 100.0 / options.FullScale;
    for (std::size_t i = 0; i < n; ++i) {
        const TDutyCycleSample& s = at(i);
        const bool numeric = std::isfinite(s.Value);
        if (!numeric)
            ++result.NonNumeric;
        double percent = numeric ? s.Value * scale : 0;
        if (numeric && (percent < 0 || percent > DutyCycleClipPercent))
            ++result.OutOfRange;
        // Leaves only after the value was checked, so the last sample still enters the counts
        // although it adds no time.
        if (i + 1 == n)
            break;
        double held = at(i + 1).Seconds - s.Seconds;
        // Judged in reading order, so in a reversed log it is a step against the majority that
        // counts here.
        if (held < 0) {
            ++result.BackwardSteps;
            held = typical;
        }
        // Tested before the missing number, so a long interval after a non-numeric row still adds
        // to the gap hours. A shorter one adds to no total.
        if (held > options.GapLimitSeconds) {
            ++result.Gaps;
            gapSeconds += held;
            continue;
        }
        if (!numeric)
            continue;
        const double flow = DutyCycleFlowPercent(percent, options.Kind);
        // The limit applies to flow, not to the raw reading: a power reading of 1 % already means
        // about 21.5 % flow and counts as running.
        if (flow < DutyCycleStoppedPercent)
            stoppedSeconds += held;
        else
            seconds[NearestFlowPoint(flow, options.FlowPercent)] += held;
    }
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        result.Hours[p] = seconds[p] / 3600.0;
        result.HoursCovered += result.Hours[p];
    }
    result.HoursStopped = stoppedSeconds / 3600.0;
    result.HoursInGaps = gapSeconds / 3600.0;
    result.Time = WholePercents(result.Hours);
    // Also reached by an empty log, a single sample, or a machine that stood still throughout.
    if (!(result.HoursCovered > 0)) {
        reason = "the log holds no running time to sort into the flow points";
        return false;
    }
    return true;
}
