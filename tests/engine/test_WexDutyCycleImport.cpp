// The duty cycle made from logged samples: the weighting by duration, the
// binning into the flow points, the whole percents and what is skipped.
#include "WexDutyCycleImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

using THours = TWexIndexedArray<double, FlowPercentLow, FlowPercentHigh>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TDutyCycleImportResult Import(const std::vector<TDutyCycleSample>& samples, const TDutyCycleImportOptions& options = {})
{
    TDutyCycleImportResult r;
    std::string reason;
    EXPECT_TRUE(ImportDutyCycle(samples, options, r, reason)) << reason;
    return r;
}

int Sum(const TFlowPercentArray_Word& w)
{
    return std::accumulate(w.Items.begin(), w.Items.end(), 0);
}

} // namespace

// Worked by hand: 100 % for 10 min, 52 % for 20 min (point 50), 95 % for
// 10 min (halfway: the higher point, 100), 3 % for 10 min (stopped), 44 % for
// 5 min (point 40); the last sample holds for no time. Running 45 min:
// 20/45 = 44.44 % at 100 and at 50, 5/45 = 11.11 % at 40; the floors give 99
// and the equal remainders give the last percent to the lower point, 100 %.
TEST(DutyCycleImport, AHandWorkedLog)
{
    const TDutyCycleImportResult r =
        Import({{0, 100}, {600, 52}, {1800, 95}, {2400, 3}, {3000, 44}, {3300, 0}});
    EXPECT_DOUBLE_EQ(r.Hours[1], 1200.0 / 3600);
    EXPECT_DOUBLE_EQ(r.Hours[6], 1200.0 / 3600);
    EXPECT_DOUBLE_EQ(r.Hours[7], 300.0 / 3600);
    EXPECT_DOUBLE_EQ(r.HoursCovered, 0.75);
    EXPECT_DOUBLE_EQ(r.HoursStopped, 600.0 / 3600);
    const TFlowPercentArray_Word expected{{45, 0, 0, 0, 0, 44, 11, 0, 0, 0}};
    EXPECT_EQ(r.Time, expected);
    EXPECT_EQ(r.Samples, 6);
    EXPECT_EQ(r.Gaps + r.BackwardSteps + r.OutOfRange + r.NonNumeric, 0);
}

// Speed is flow; power is flow cubed (fan, pump and cooling-tower fan alike);
// the full scale turns values into percents.
TEST(DutyCycleImport, KindsAndFullScale)
{
    EXPECT_DOUBLE_EQ(DutyCycleFlowPercent(12.5, TDutyCycleKind::Power), 50);
    EXPECT_DOUBLE_EQ(DutyCycleFlowPercent(12.5, TDutyCycleKind::Speed), 12.5);
    EXPECT_NEAR(DutyCycleFlowPercent(110, TDutyCycleKind::Power), 103.2280, 1e-4);
    for (const int32_t application : {0, 1, 2}) {
        TDutyCycleImportOptions o;
        o.Kind = TDutyCycleKind::Power;
        o.FullScale = 400; // kW: 50 kW is 12.5 %, so 50 % flow
        o.ApplicationType = application;
        const TDutyCycleImportResult r = Import({{0, 50}, {60, 50}}, o);
        EXPECT_EQ(r.Time[6], 100) << application;
    }
    TDutyCycleImportOptions speed;
    speed.Kind = TDutyCycleKind::Speed;
    speed.FullScale = 1800; // rpm
    EXPECT_EQ(Import({{0, 1260}, {60, 0}}, speed).Time[4], 100); // 70 %
}

// A sample holds until the next timestamp, so a 1-minute stretch counts a
// fifteenth of a 15-minute one.
TEST(DutyCycleImport, IrregularIntervalsAreWeightedByDuration)
{
    const TDutyCycleImportResult r = Import({{0, 80}, {60, 30}, {960, 30}});
    EXPECT_DOUBLE_EQ(r.Hours[3], 1.0 / 60);
    EXPECT_DOUBLE_EQ(r.Hours[8], 15.0 / 60);
    EXPECT_EQ(r.Time[3], 6); // 1/16 = 6.25 %
    EXPECT_EQ(r.Time[8], 94);
}

// Gaps over the limit are skipped and counted; values outside 0..110 % are
// clipped and counted; a value without a number skips its interval.
TEST(DutyCycleImport, WhatIsSkippedAndClipped)
{
    const TDutyCycleImportResult r = Import({{0, 50},
                                             {600, 130},     // clipped to 110: point 100
                                             {1200, -5},     // clipped to 0: stopped
                                             {1800, NaN},    // no number: 10 min skipped
                                             {2400, 50},     // held across a gap of 2 h
                                             {9600, 20},
                                             {10200, 0}});
    EXPECT_EQ(r.OutOfRange, 2);
    EXPECT_EQ(r.NonNumeric, 1);
    EXPECT_EQ(r.Gaps, 1);
    EXPECT_DOUBLE_EQ(r.HoursInGaps, 2);
    EXPECT_DOUBLE_EQ(r.Hours[6], 600.0 / 3600);
    EXPECT_DOUBLE_EQ(r.Hours[1], 600.0 / 3600);
    EXPECT_DOUBLE_EQ(r.Hours[9], 600.0 / 3600);
    EXPECT_DOUBLE_EQ(r.HoursStopped, 600.0 / 3600);
    EXPECT_DOUBLE_EQ(r.HoursCovered, 1800.0 / 3600);

    TDutyCycleImportOptions longer;
    longer.GapLimitSeconds = 3 * 3600;
    EXPECT_EQ(Import({{0, 50}, {7200, 50}, {7260, 0}}, longer).Gaps, 0);
}

// The clock set back an hour in a 1-minute log (a daylight-saving change
// written in local time): the step is counted and the sample before it holds
// for the log's usual minute. A log written newest first gives the same.
TEST(DutyCycleImport, ClockSetBackAndNewestFirst)
{
    const std::vector<TDutyCycleSample> log{{0, 100}, {60, 100}, {120, 100}, {180, 60}, {180 - 3600 + 60, 60},
                                            {300 - 3600, 60}, {360 - 3600, 60}};
    const TDutyCycleImportResult r = Import(log);
    EXPECT_EQ(r.BackwardSteps, 1);
    EXPECT_FALSE(r.Reversed);
    EXPECT_DOUBLE_EQ(r.Hours[1], 180.0 / 3600);
    EXPECT_DOUBLE_EQ(r.Hours[5], 180.0 / 3600);
    EXPECT_EQ(r.Time[1], 50);

    const std::vector<TDutyCycleSample> newestFirst{{3000, 20}, {2400, 20}, {1800, 90}, {0, 90}};
    const TDutyCycleImportResult n = Import(newestFirst);
    EXPECT_TRUE(n.Reversed);
    EXPECT_EQ(n.BackwardSteps, 0);
    EXPECT_DOUBLE_EQ(n.Hours[2], 2400.0 / 3600);
    EXPECT_DOUBLE_EQ(n.Hours[9], 600.0 / 3600);
}

// The points are the system's own: a cooling tower lists them rising.
TEST(DutyCycleImport, TheSystemsFlowPercentsAreThePoints)
{
    TDutyCycleImportOptions tower;
    tower.FlowPercent = {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}};
    const TDutyCycleImportResult r = Import({{0, 100}, {60, 22}, {180, 0}}, tower);
    EXPECT_EQ(r.Time[10], 33);
    EXPECT_EQ(r.Time[2], 67);
    EXPECT_EQ(NearestFlowPoint(15, tower.FlowPercent), 2); // halfway: the higher flow
}

TEST(DutyCycleImport, RefusedInputsSayWhy)
{
    TDutyCycleImportResult r;
    std::string reason;
    TDutyCycleImportOptions zero;
    zero.FullScale = 0;
    EXPECT_FALSE(ImportDutyCycle(std::vector<TDutyCycleSample>{{0, 1}, {60, 1}}, zero, r, reason));
    EXPECT_EQ(reason, "the full-scale value must be a number above 0");
    TDutyCycleImportOptions repeated;
    repeated.FlowPercent[2] = 100;
    EXPECT_FALSE(ImportDutyCycle(std::vector<TDutyCycleSample>{{0, 1}, {60, 1}}, repeated, r, reason));
    EXPECT_EQ(reason, "the ten flow percents must all differ and be above 0");
    for (const std::vector<TDutyCycleSample>& nothing :
         {std::vector<TDutyCycleSample>{}, {{0, 50}}, {{0, 2}, {60, 2}}, {{0, NaN}, {60, 50}}}) {
        EXPECT_FALSE(ImportDutyCycle(nothing, {}, r, reason));
        EXPECT_EQ(reason, "the log holds no running time to sort into the flow points");
        EXPECT_EQ(Sum(r.Time), 0);
    }
}

// Whole percents by largest remainder: awkward shares still add up to 100,
// and no percent is a whole point off its exact share.
TEST(DutyCycleImport, WholePercentsAlwaysAddUpTo100)
{
    const struct {
        THours Shares;
        TFlowPercentArray_Word Expected;
    } cases[] = {
        {{{1, 1, 1}}, {{34, 33, 33}}},
        {{{1, 1, 1, 1, 1, 1, 1}}, {{15, 15, 14, 14, 14, 14, 14}}},
        {{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}}},
        {{{0.004, 99.996}}, {{0, 100}}},
        {{{0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 94.6}}, {{1, 1, 1, 1, 1, 0, 0, 0, 0, 95}}},
        {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-9}}, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 100}}},
        {{{2, 1, 1}}, {{50, 25, 25}}},
        {{{1, 2}}, {{33, 67}}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholePercents(c.Shares), c.Expected) << c.Shares[1] << " " << c.Shares[2];

    std::mt19937 random(24);
    std::uniform_real_distribution<double> share(0, 1000);
    std::bernoulli_distribution empty(0.4);
    for (int trial = 0; trial < 2000; ++trial) {
        THours shares{};
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            shares[p] = empty(random) ? 0 : share(random) * (trial % 3 == 0 ? 1e-6 : 1);
        const double total = std::accumulate(shares.Items.begin(), shares.Items.end(), 0.0);
        const TFlowPercentArray_Word whole = WholePercents(shares);
        EXPECT_EQ(Sum(whole), total > 0 ? 100 : 0);
        for (int p = FlowPercentLow; p <= FlowPercentHigh && total > 0; ++p)
            EXPECT_LT(std::abs(whole[p] - 100 * shares[p] / total), 1.0);
    }
}
