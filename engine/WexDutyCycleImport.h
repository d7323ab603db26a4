// A measured duty cycle: logged samples of flow, speed or power turned into the
// ten flow points' times. Each sample holds from its timestamp until the next
// one, so irregular logs are weighted by duration; the hours at each flow point
// become whole percents that add up to exactly 100.
//
// The rules, for every log alike:
// - A value is a percent of the full-scale value; below 0 or above 110 % it is
//   counted and clipped to that range.
// - Speed is flow (flow is proportional to speed). Power gives flow by the
//   affinity law, power proportional to flow cubed: fans and pumps, and the
//   fans of cooling towers alike (a tower's fan is a fan).
// - A sample goes to the nearest flow point; a flow exactly halfway between two
//   points goes to the higher one (the drive then saves no more than measured).
//   Flows under 5 % are the machine standing still: their hours are counted
//   apart and take no share of the duty cycle.
// - An interval longer than the gap limit (a logger that was off) is skipped
//   and counted. So is the interval of a sample without a number.
// - A timestamp earlier than the one before it (the clock set back, as a
//   daylight-saving change written in local time does) is counted; the sample
//   before it holds for the log's typical interval (the median of the forward
//   steps), at most the gap limit. A log written newest first (most steps go
//   backwards) is read in the other direction.
// - The last sample holds for no time: nothing says how long it lasted.
//
// Standard C++ only.
#pragma once

#include "WexEnergyTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class TDutyCycleKind { Flow, Speed, Power };

// One row of a log: seconds on any fixed scale (only differences count) and
// the value, NaN when the row held no number.
struct TDutyCycleSample {
    double Seconds = 0;
    double Value = 0;
};

struct TDutyCycleImportOptions {
    TDutyCycleKind Kind = TDutyCycleKind::Flow;
    // The value that means 100 % (of flow, speed or power), in the log's unit.
    double FullScale = 100;
    // 0 fan, 1 pump, 2 cooling tower: all three follow the cube law for power.
    int32_t ApplicationType = 0;
    double GapLimitSeconds = 3600;
    // The flow percents of the ten points the samples are sorted into.
    TFlowPercentArray_Word FlowPercent{{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}};
};

inline constexpr double DutyCycleStoppedPercent = 5;
inline constexpr double DutyCycleClipPercent = 110;

struct TDutyCycleImportResult {
    // The flow points the hours were sorted into, and the histogram.
    TFlowPercentArray_Word FlowPercent{};
    TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh> Hours{};
    // Whole percents of the hours at the points; they add up to 100 when
    // HoursCovered > 0, else all are 0.
    TFlowPercentArray_Word Time{};
    double HoursCovered = 0;    // sorted into the points
    double HoursStopped = 0;    // under 5 % flow
    double HoursInGaps = 0;     // intervals longer than the gap limit
    int64_t Samples = 0;        // rows given
    int64_t Gaps = 0;
    int64_t BackwardSteps = 0;
    int64_t OutOfRange = 0;     // clipped to 0..110 %
    int64_t NonNumeric = 0;     // rows without a number, skipped
    bool Reversed = false;      // read newest first
};

// The duty cycle of samples given in the log's order. A full scale that is
// not positive, or flow percents not all different and above 0, give a
// result without hours and the reason in reason.
bool ImportDutyCycle(std::span<const TDutyCycleSample> samples, const TDutyCycleImportOptions& options,
                     TDutyCycleImportResult& result, std::string& reason);

// The flow (percent of full flow) of a value given in percent of full scale,
// after clipping to 0..110 %.
double DutyCycleFlowPercent(double valuePercent, TDutyCycleKind kind);

// Whole percents of shares that add up to exactly 100 (largest remainder: the
// floors first, then one more to the largest remainders; equal remainders go
// to the larger share, then to the lower point). All 0 when the shares sum to 0.
TFlowPercentArray_Word WholePercents(const TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh>& shares);

// Whether ten flow percents can take measured hours: all different and above 0.
bool DutyCycleFlowPointsUsable(const TFlowPercentArray_Word& points);

// The point (1..10) nearest to flow, halfway ties to the higher flow.
int NearestFlowPoint(double flow, const TFlowPercentArray_Word& points);
