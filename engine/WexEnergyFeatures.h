// The product's fixed feature switches, numbers 0..55. A number in the set is
// a disabled feature. One build is one choice of switches: the built-in set,
// changed once by the start-up sequence and read-only afterwards.
#pragma once

#include <bitset>
#include <initializer_list>

inline constexpr int FeatureCount = 56;

class TWexFeatureSwitches {
public:
    // The built-in set, before the start-up sequence.
    static TWexFeatureSwitches BuiltIn();
    // A set holding exactly the given numbers (for checking the rules).
    static TWexFeatureSwitches WithDisabled(std::initializer_list<int> numbers);

    // True when the feature is in the set or one it depends on says so;
    // numbers above 55 are never disabled.
    bool FeatureDisabled(int number) const;
    bool FeatureEnabled(int number) const { return !FeatureDisabled(number); }

    // The product's start-up changes. A step that changes nothing writes a
    // debug message.
    void RunStartupSequence();

    bool InSet(int number) const { return number >= 0 && number < FeatureCount && m_set.test(number); }
    bool operator==(const TWexFeatureSwitches&) const = default;

private:
    void Enable(int number);
    void Disable(int number);
    std::bitset<FeatureCount> m_set;
};

// The program's switches: the built-in set with the start-up sequence applied.
const TWexFeatureSwitches& FeatureSwitches();
bool FeatureDisabled(int number);
bool FeatureEnabled(int number);
