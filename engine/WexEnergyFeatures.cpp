// The feature switches: the built-in set, the start-up sequence and the query
// with its dependencies.
#include "WexEnergyFeatures.h"

#include "WexShared.h"


TWexFeatureSwitches TWexFeatureSwitches::BuiltIn()
{
    return WithDisabled({0, 3, 4, 5, 6, 9, 10, 13, 16, 19, 20, 21, 22, 23, 24, 25, 33, 36, 37, 40, 41, 42, 43, 48});
}

TWexFeatureSwitches TWexFeatureSwitches::WithDisabled(std::initializer_list<int> numbers)
{
    TWexFeatureSwitches s;
    for (int n : numbers)
        if (n >= 0 && n < FeatureCount)
            s.m_set.set(static_cast<std::size_t>(n));
    return s;
}

bool TWexFeatureSwitches::FeatureDisabled(int n) const
{
    if (n < 0 || n >= FeatureCount)
        return false;
    if (InSet(n))
        return true;
    switch (n) {
    case 7: return InSet(15);
    case 8: return !InSet(9); // the single drive-efficiency setup goes when the drive curve is built in
    case 13: case 14: case 17: return InSet(11);
    case 18: case 29: return InSet(12) || InSet(15);
    case 39: return InSet(32) || InSet(15);
    case 44: return InSet(43);
    case 46: return InSet(45);
    default: return false;
    }
}

void TWexFeatureSwitches::Enable(int n)
{
    if (FeatureEnabled(n))
        DebugMessage("*** feature was already enabled.");
    m_set.reset(static_cast<std::size_t>(n));
}

void TWexFeatureSwitches::Disable(int n)
{
    if (FeatureDisabled(n))
        DebugMessage("*** feature was already disabled.");
    m_set.set(static_cast<std::size_t>(n));
}

void TWexFeatureSwitches::RunStartupSequence()
{
    for (int n : {4, 6})
        Enable(n);
    Disable(7);
    for (int n : {9, 16, 23, 24, 25, 33})
        Enable(n);
    Disable(35);
    for (int n : {40, 41, 42, 48})
        Enable(n);
}

const TWexFeatureSwitches& FeatureSwitches()
{
    static const TWexFeatureSwitches switches = [] {
        TWexFeatureSwitches s = TWexFeatureSwitches::BuiltIn();
        s.RunStartupSequence();
        return s;
    }();
    return switches;
}

bool FeatureDisabled(int number) { return FeatureSwitches().FeatureDisabled(number); }
bool FeatureEnabled(int number) { return FeatureSwitches().FeatureEnabled(number); }
