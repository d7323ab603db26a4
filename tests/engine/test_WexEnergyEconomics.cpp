// Life-cycle economics against textbook cases and figures checked by hand.
#include "WexEnergyEconomics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EconomicsTest, TextbookNetPresentValuesAndRatesOfReturn)
{
    const struct {
        const char* What;
        std::vector<double> Flows;
        double Rate;
        double Npv;
        std::vector<double> Roots;
    } cases[] = {
        // -1000 + 300/1.1 + 400/1.1^2 + 500/1.1^3
        {"three years", {-1000, 300, 400, 500}, 0.10, -21.0368144252443, {0.08896339469335}},
        // at 0 % the value is the plain sum
        {"zero rate", {-1000, 300, 400, 500}, 0.0, 200, {0.08896339469335}},
        // one year: 1100 back for 1000 is 10 %
        {"one year", {-1000, 1100}, 0.07, 28.037383177570064, {0.10}},
        // thirty years of 100 for 1000: the annuity factor at 7 % is 12.409
        {"thirty years", [] {
             std::vector<double> f(31, 100.0);
             f[0] = -1000;
             return f;
         }(),
         0.07, 240.90411835058515, {0.09307339771758537}},
        // -100 + 230x - 132x^2 with x = 1/(1+r) is zero at 10 % and at 20 %
        {"two sign changes", {-100, 230, -132}, 0.15, -100 + 230 / 1.15 - 132 / (1.15 * 1.15), {0.10, 0.20}},
        // never a change of sign: no rate of return
        {"all savings", {100, 50, 50}, 0.07, 100 + 50 / 1.07 + 50 / (1.07 * 1.07), {}},
        {"all costs", {-100, -50}, 0.07, -100 - 50 / 1.07, {}},
        {"nothing", {0, 0, 0}, 0.07, 0, {}},
        // near the ends of the rates searched: 10 back for 1 is 900 %, 5 back
        // for 100 is -95 %, 14 back for 1 over two years is 200 %
        {"nine hundred percent", {-1, 10}, 0.07, -1 + 10 / 1.07, {9.0}},
        {"almost all lost", {-100, 5}, 0.07, -100 + 5 / 1.07, {-0.95}},
        {"two years at two hundred percent", {-1, 1.5, 4.5}, 0.0, 5, {2.0}},
        // 1 back for 1000 is -99.9 %, below any rate a return is sought at
        {"nearly everything lost", {-1000, 1}, 0.07, -1000 + 1 / 1.07, {}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(NetPresentValue(c.Flows, c.Rate), c.Npv, 1e-9) << c.What;
        const TWexRatesOfReturn rates = RatesOfReturn(c.Flows);
        ASSERT_EQ(rates.Roots.size(), c.Roots.size()) << c.What;
        for (std::size_t i = 0; i < c.Roots.size(); ++i)
            EXPECT_NEAR(rates.Roots[i], c.Roots[i], 1e-10) << c.What;
        EXPECT_EQ(rates.Unique().has_value(), c.Roots.size() == 1) << c.What;
    }
}

TEST(EconomicsTest, DiscountedPaybackIsLinearWithinItsYear)
{
    // At 0 %: 400 still to recover after year 1, 600 in year 2.
    EXPECT_NEAR(*DiscountedPayback({-1000, 600, 600}, 0.0), 1 + 400.0 / 600, 1e-12);
    // At 10 %: 1000 - 600/1.1 left, 600/1.21 come in year 2.
    EXPECT_NEAR(*DiscountedPayback({-1000, 600, 600}, 0.10), 1.9166666666666667, 1e-12);
    EXPECT_EQ(DiscountedPayback({50, 10}, 0.10), 0.0); // paid back at the purchase
    EXPECT_FALSE(DiscountedPayback({-1000, 100, 100}, 0.10).has_value());
    EXPECT_FALSE(DiscountedPayback({}, 0.10).has_value());
}

TEST(EconomicsTest, CashFlowsFromFirstYearFigures)
{
    TWexEconomicFigures f{
        .InstalledCost = 100000, .OneTimeRebates = 10000, .EnergyCostSaved = 20000, .DemandCostSaved = 5000};
    TWexEconomicInputs in{.LifetimeYears = 3, .EnergyEscalation = 0.02, .MaintenanceDifference = 1000};
    // The one-time rebate lowers the purchase; prices rise from year 2 on;
    // the maintenance difference is paid every year at its own value.
    const std::vector<double> oneTime = EconomicCashFlows(f, in);
    ASSERT_EQ(oneTime.size(), 4u);
    EXPECT_DOUBLE_EQ(oneTime[0], -90000);
    EXPECT_DOUBLE_EQ(oneTime[1], 24000);
    EXPECT_DOUBLE_EQ(oneTime[2], 24500);
    EXPECT_DOUBLE_EQ(oneTime[3], 25000 * 1.02 * 1.02 - 1000);

    // The same rebate paid yearly instead: the purchase is paid whole, the
    // rebate comes with every year's savings.
    f.OneTimeRebates = 0;
    f.YearlyRebates = 10000;
    const std::vector<double> yearly = EconomicCashFlows(f, in);
    EXPECT_DOUBLE_EQ(yearly[0], -100000);
    EXPECT_DOUBLE_EQ(yearly[1], 34000);
    EXPECT_DOUBLE_EQ(yearly[3], 25000 * 1.02 * 1.02 + 10000 - 1000);

    in.LifetimeYears = 0;
    EXPECT_EQ(EconomicCashFlows(f, in), std::vector<double>{-100000});
}

TEST(EconomicsTest, LevelisedCostsOfTheEnergyAndTheCo2)
{
    TWexEconomicFigures f{.InstalledCost = 1000, .EnergyCostSaved = 150, .EnergySavedKwh = 1000, .Co2Avoided = 2};
    TWexEconomicInputs in{.LifetimeYears = 10, .DiscountRate = 0, .EnergyEscalation = 0};
    const TWexEconomicResults flat = CalculateEconomics(f, in);
    // 1000 paid for 10,000 kWh over the life: 0.10 a kWh.
    EXPECT_NEAR(*flat.LevelisedCostOfSavedEnergy, 0.10, 1e-12);
    // It earns 500 net while 20 units of CO2 are avoided: -25 a unit.
    EXPECT_NEAR(flat.NetPresentValue, 500, 1e-9);
    EXPECT_NEAR(*flat.CostOfCo2Avoided, -25, 1e-12);
    EXPECT_NEAR(*flat.DiscountedPayback, 1000.0 / 150, 1e-12);
    EXPECT_NEAR(*flat.RatesOfReturn.Unique(), 0.0814416, 1e-6); // ten years of 150 for 1000

    // Discounted at 7 %: the kWh of later years count for less.
    in.DiscountRate = 0.07;
    const double annuity = (1 - std::pow(1.07, -10)) / 0.07;
    const TWexEconomicResults discounted = CalculateEconomics(f, in);
    EXPECT_NEAR(*discounted.LevelisedCostOfSavedEnergy, 1000 / (1000 * annuity), 1e-12);
    EXPECT_NEAR(discounted.NetPresentValue, 150 * annuity - 1000, 1e-9);

    // Nothing saved: no cost per unit to give.
    f.EnergySavedKwh = 0;
    f.Co2Avoided = 0;
    const TWexEconomicResults none = CalculateEconomics(f, in);
    EXPECT_FALSE(none.LevelisedCostOfSavedEnergy.has_value());
    EXPECT_FALSE(none.CostOfCo2Avoided.has_value());
}

TEST(EconomicsTest, TheProjectAddsItsSystemsFigures)
{
    TWexEconomicFigures a, b;
    a.InstalledCost = 1000;
    a.EnergyCostSaved = 300;
    a.EnergySavedKwh = 5000;
    b.InstalledCost = 2000;
    b.YearlyRebates = 50;
    b.DemandCostSaved = 100;
    b.Co2Avoided = 3;
    TWexEconomicFigures project;
    project += a;
    project += b;
    const TWexEconomicInputs in;
    const std::vector<double> flows = EconomicCashFlows(project, in);
    ASSERT_EQ(flows.size(), 16u); // the default life of 15 years
    EXPECT_DOUBLE_EQ(flows[0], -3000);
    EXPECT_DOUBLE_EQ(flows[1], 450);
    // The project's value is the sum of its systems' values.
    EXPECT_NEAR(CalculateEconomics(project, in).NetPresentValue,
                CalculateEconomics(a, in).NetPresentValue + CalculateEconomics(b, in).NetPresentValue, 1e-9);
}

} // namespace
