// Life-cycle economics of a drive retrofit: the yearly cash flows over the
// equipment's life from a system's (or the project's) first-year figures,
// and what a finance department asks of them: net present value, internal
// rate of return, discounted payback, the levelised cost of the energy saved
// and the cost of the CO2 avoided. Computed beside the five-year payback,
// never in place of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The economic assumptions: program options, overridden per project.
struct TWexEconomicInputs {
    int32_t LifetimeYears = 15;
    double DiscountRate = 0.07;     // a year, 0.07 = 7 %
    double EnergyEscalation = 0.02; // yearly rise of the utility's prices
    // The drive's yearly maintenance cost less the present control's: more
    // than 0 when the drive costs more to keep. Not escalated.
    double MaintenanceDifference = 0;
    bool operator==(const TWexEconomicInputs&) const = default;
};

// First-year figures of a system or of the project, in its currency.
struct TWexEconomicFigures {
    double InstalledCost = 0;   // drives and installation, all units
    double OneTimeRebates = 0;  // paid once, with the purchase
    double YearlyRebates = 0;   // paid every year of the life
    double EnergyCostSaved = 0; // the first year's, at today's prices
    double DemandCostSaved = 0; // the first year's, at today's prices
    double EnergySavedKwh = 0;  // every year
    double Co2Avoided = 0;      // every year, in the program's weight unit
    TWexEconomicFigures& operator+=(const TWexEconomicFigures& other);
};

// The rates at which the net present value of the cash flows is zero. One
// rate is the internal rate of return; flows that never change sign have
// none, and flows that change sign more than once may have several, of
// which none is "the" rate.
struct TWexRatesOfReturn {
    std::vector<double> Roots; // ascending, each above -99 %
    std::optional<double> Unique() const
    {
        return Roots.size() == 1 ? std::optional<double>(Roots.front()) : std::nullopt;
    }
};

struct TWexEconomicResults {
    std::vector<double> CashFlows; // year 0 (the purchase) to the last year of the life
    double NetPresentValue = 0;
    TWexRatesOfReturn RatesOfReturn;
    std::optional<double> DiscountedPayback;          // years; none when never paid back
    std::optional<double> LevelisedCostOfSavedEnergy; // money per kWh; none without energy saved
    std::optional<double> CostOfCo2Avoided;           // money per weight unit; below 0 it earns
};

// The growth of prices and the discount of each year of the life: the same
// for every system under the same inputs, so worked out once for all.
struct TWexEconomicYears {
    explicit TWexEconomicYears(const TWexEconomicInputs& inputs);
    TWexEconomicYears(double discountRate, int years, double escalation = 0);
    std::vector<double> PriceGrowth; // [t - 1]: prices risen t - 1 times, t = 1 .. the life
    std::vector<double> Discount;    // [t - 1]: what money of year t is divided by
};

// Year 0: the installed cost less the one-time rebates; year t: the
// savings at prices risen t - 1 times, the yearly rebates, less the
// maintenance difference. A lifetime below one year gives year 0 alone.
std::vector<double> EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs);
std::vector<double> EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                                      const TWexEconomicYears& years);
// The same into flows (its room kept from one system to the next).
void EconomicCashFlows(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                       const TWexEconomicYears& years, std::vector<double>& flows);

double NetPresentValue(const std::vector<double>& cashFlows, double rate);

// Every root of the net present value between -99 % and 1,000 % a year,
// each bracketed by a change of sign and refined by bisection.
TWexRatesOfReturn RatesOfReturn(const std::vector<double>& cashFlows);

// The time at which the discounted flows first add up to zero or more,
// linear within the year it happens in.
std::optional<double> DiscountedPayback(const std::vector<double>& cashFlows, double rate);
// The same with the discount of years that cover the flows.
std::optional<double> DiscountedPayback(const std::vector<double>& cashFlows, const TWexEconomicYears& years);

TWexEconomicResults CalculateEconomics(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs);
// The same with the years of the inputs worked out (for many figures at once).
TWexEconomicResults CalculateEconomics(const TWexEconomicFigures& figures, const TWexEconomicInputs& inputs,
                                       const TWexEconomicYears& years);
