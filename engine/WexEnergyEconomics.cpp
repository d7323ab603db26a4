// Life-cycle economics (see WexEnergyEconomics.h).
#include "WexEnergyEconomics.h"

#include <algorithm>
#include <cmath>

namespace {

// The rates searched for a return: from -99 % to 1,000 % a year; flows with
// several changes of sign are searched in steps even on the growth factor's
// logarithm, fine enough that two roots of real cash flows do not share one.
constexpr double LowestRate = -0.99;
constexpr double HighestRate = 10.0;
constexpr int RateSteps = 4000;

// The sum of value discounted over the years of the life.
double PresentValueOfYears(double value, const TWexEconomicYears& years)
{
    double sum = 0;
    for (const double discount : years.Discount)
        sum += value / discount;
    return sum;
}

double Bisect(const std::vector<double>& flows, double low, double high)
{
    double lowValue = NetPresentValue(flows, low);
    for (int i = 0; i < 200 && high - low > 1e-13 * std::max(1.0, std::abs(low)); ++i) {
        const double middle = (low + high) / 2;
        const double value = NetPresentValue(flows, middle);
        if (value == 0)
            return middle;
        if ((value < 0) == (lowValue < 0)) {
            low = middle;
            lowValue = value;
        } else
            high = middle;
    }
    return (low + high) / 2;
}

} // namespace

TWexEconomicFigures& TWexEconomicFigures::operator+=(const TWexEconomicFigures& other)
{
    InstalledCost += other.InstalledCost;
    OneTimeRebates += other.OneTimeRebates;
    YearlyRebates += other.YearlyRebates;
    EnergyCostSaved += other.EnergyCostSaved;
    DemandCostSaved += other.DemandCostSaved;
    EnergySavedKwh += other.EnergySavedKwh;
    Co2Avoided += other.Co2Avoided;
    return *this;
}

TWexEconomicYears::TWexEconomicYears(const TWexEconomicInputs& inputs)
    : TWexEconomicYears(inputs.DiscountRate, inputs.LifetimeYears, inputs.EnergyEscalation)
{
}

TWexEconomicYears::TWexEconomicYears(double discountRate, int years, double escalation)
{
    for (int t = 1; t <= years; ++t) {
        PriceGrowth.push_back(std::pow(1 + escalation, t - 1));
        Discount.push_back(std::pow(1 + discountRate, t));
    }
}

std::vector<double> EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs)
{
    return EconomicCashFlows(figures, inputs, TWexEconomicYears(inputs));
}

std::vector<double> EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                                      const TWexEconomicYears& years)
{
    std::vector<double> flows;
    EconomicCashFlows(figures, inputs, years, flows);
    return flows;
}

void EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                       const TWexEconomicYears& years, std::vector<double>& flows)
{
    flows.clear();
    flows.reserve(years.PriceGrowth.size() + 1);
    flows.push_back(figures.OneTimeRebates - figures.InstalledCost);
    const double savings = figures.EnergyCostSaved + figures.DemandCostSaved;
    for (const double growth : years.PriceGrowth)
        flows.push_back(savings * growth + figures.YearlyRebates - inputs.MaintenanceDifference);
}

double NetPresentValue(const std::vector<double>& cashFlows, double rate)
{
    // Horner's scheme in the discount factor: no power per year.
    const double factor = 1 / (1 + rate);
    double sum = 0;
    for (auto it = cashFlows.rbegin(); it != cashFlows.rend(); ++it)
        sum = sum * factor + *it;
    return sum;
}

TWexRatesOfReturn RatesOfReturn(const std::vector<double>& cashFlows)
{
    // The value is a polynomial in the discount factor 1 / (1 + rate), which
    // has as many positive roots as its coefficients change sign, or fewer by
    // an even number (Descartes): none without a change, exactly one with one
    // change (a purchase, then savings), which a bisection over the whole
    // range finds; only flows changing sign more often are searched step by
    // step for every root.
    int changes = 0;
    double lastSign = 0;
    for (const double flow : cashFlows)
        if (flow != 0) {
            const double sign = flow < 0 ? -1 : 1;
            changes += lastSign != 0 && sign != lastSign;
            lastSign = sign;
        }
    TWexRatesOfReturn rates;
    if (changes == 0)
        return rates;
    if (changes == 1) {
        const double low = NetPresentValue(cashFlows, LowestRate), high = NetPresentValue(cashFlows, HighestRate);
        if (low == 0 || high == 0)
            rates.Roots.push_back(low == 0 ? LowestRate : HighestRate);
        else if ((low < 0) != (high < 0))
            rates.Roots.push_back(Bisect(cashFlows, LowestRate, HighestRate));
        return rates;
    }

    const double lowLog = std::log(1 + LowestRate), highLog = std::log(1 + HighestRate);
    const auto rateAt = [&](int step) {
        return std::exp(lowLog + (highLog - lowLog) * step / RateSteps) - 1;
    };
    double previousRate = rateAt(0);
    double previousValue = NetPresentValue(cashFlows, previousRate);
    if (previousValue == 0)
        rates.Roots.push_back(previousRate);
    for (int step = 1; step <= RateSteps; ++step) {
        const double rate = rateAt(step);
        const double value = NetPresentValue(cashFlows, rate);
        if (value == 0)
            rates.Roots.push_back(rate);
        else if (previousValue != 0 && (value < 0) != (previousValue < 0))
            rates.Roots.push_back(Bisect(cashFlows, previousRate, rate));
        previousRate = rate;
        previousValue = value;
    }
    return rates;
}

std::optional<double> DiscountedPayback(const std::vector<double>& cashFlows, double rate)
{
    return DiscountedPayback(cashFlows, TWexEconomicYears(rate, static_cast<int>(cashFlows.size()) - 1));
}

std::optional<double> DiscountedPayback(const std::vector<double>& cashFlows, const TWexEconomicYears& years)
{
    if (cashFlows.empty())
        return std::nullopt;
    double total = cashFlows[0];
    if (total >= 0)
        return 0.0;
    for (std::size_t t = 1; t < cashFlows.size() && t <= years.Discount.size(); ++t) {
        const double flow = cashFlows[t] / years.Discount[t - 1];
        if (total + flow >= 0)
            return static_cast<double>(t - 1) + (-total / flow);
        total += flow;
    }
    return std::nullopt;
}

TWexEconomicResults CalculateEconomics(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs)
{
    return CalculateEconomics(figures, inputs, TWexEconomicYears(inputs));
}

TWexEconomicResults CalculateEconomics(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                                       const TWexEconomicYears& years)
{
    TWexEconomicResults r;
    r.CashFlows = EconomicCashFlows(figures, inputs, years);
    r.NetPresentValue = NetPresentValue(r.CashFlows, inputs.DiscountRate);
    r.RatesOfReturn = RatesOfReturn(r.CashFlows);
    r.DiscountedPayback = DiscountedPayback(r.CashFlows, years);

    // The cost of the saving alone: what is paid (net of rebates, with the
    // maintenance difference) over what is saved, both in today's money.
    const double netCost = figures.InstalledCost - figures.OneTimeRebates +
                           PresentValueOfYears(inputs.MaintenanceDifference - figures.YearlyRebates, years);
    const double energy = PresentValueOfYears(figures.EnergySavedKwh, years);
    if (energy > 0)
        r.LevelisedCostOfSavedEnergy = netCost / energy;
    // What each unit of CO2 avoided costs once the savings are counted
    // against the cost: below zero the retrofit earns money while it cuts.
    const double co2 = PresentValueOfYears(figures.Co2Avoided, years);
    if (co2 > 0)
        r.CostOfCo2Avoided = -r.NetPresentValue / co2;
    return r;
}
