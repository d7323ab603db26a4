// Feature switches: the state after start-up, dependencies, messages.
#include "WexEnergyFeatures.h"
#include "WexShared.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(Features, StateAfterStartup)
{
    // Start-up takes twelve features out of the built-in disabled set and puts two in. Features 8
    // and 44 are listed too, though neither is a member: their state is worked out from other
    // features at query time.
    const std::set<int> disabled = {0, 3, 5, 7, 8, 10, 13, 19, 20, 21, 22, 35, 36, 37, 43, 44};
    for (int n = 0; n < 56; ++n)
        EXPECT_EQ(FeatureDisabled(n), disabled.count(n) == 1) << n;
    EXPECT_FALSE(FeatureSwitches().InSet(8));  // disabled only because 9 is enabled
    EXPECT_FALSE(FeatureSwitches().InSet(44)); // disabled only because 43 is disabled
    // Feature numbers end at 55, and a number beyond the range reads as enabled instead of
    // failing.
    EXPECT_FALSE(FeatureDisabled(56));
    EXPECT_FALSE(FeatureDisabled(255));
    EXPECT_TRUE(FeatureEnabled(28));
}

TEST(Features, BuiltInSetMatchesItsBytes)
{
    const unsigned char bytes[7] = {0x79, 0x26, 0xF9, 0x03, 0x32, 0x0F, 0x01};
    const TWexFeatureSwitches builtIn = TWexFeatureSwitches::BuiltIn();
    // Feature n is bit n % 8 of byte n / 8, lowest bit first, so feature 13 is bit 5 of byte 1. A
    // set bit means the feature is in the disabled set.
    for (int n = 0; n < 56; ++n)
        EXPECT_EQ(builtIn.InSet(n), ((bytes[n / 8] >> (n % 8)) & 1) == 1) << n;
}

TEST(Features, Dependencies)
{
    struct Case { std::initializer_list<int> set; int feature; bool disabled; };
    // Each row gives the features put in the disabled set, the feature asked about and the
    // expected answer. Where a feature has two rows with different causes, as 29 and 39 do, either
    // cause alone is enough.
    const Case cases[] = {
        {{}, 7, false}, {{15}, 7, true},
        {{9}, 8, false}, {{}, 8, true},          // 8 follows 9 the other way round
        {{11}, 13, true}, {{11}, 14, true}, {{11}, 17, true}, {{}, 14, false},
        {{12}, 18, true}, {{15}, 29, true}, {{12}, 29, true}, {{}, 18, false},
        {{32}, 39, true}, {{15}, 39, true}, {{}, 39, false},
        {{43}, 44, true}, {{}, 44, false},
        {{45}, 46, true}, {{}, 46, false},
        {{7}, 15, false},                       // dependencies run one way only
    };
    for (const auto& c : cases) {
        const TWexFeatureSwitches s = TWexFeatureSwitches::WithDisabled(c.set);
        EXPECT_EQ(s.FeatureDisabled(c.feature), c.disabled) << c.feature;
    }
}

TEST(Features, StartupWritesMessagesOnlyWhenAStepChangesNothing)
{
    std::vector<std::string> messages;
    // The sink writes to a local vector by reference, so the previous sink has to be restored
    // before this test returns.
    auto previous = SetDebugMessageSink([&](std::string_view m) { messages.emplace_back(m); });
    TWexFeatureSwitches s = TWexFeatureSwitches::BuiltIn();
    s.RunStartupSequence();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(s, FeatureSwitches());
    s.RunStartupSequence(); // a second run changes nothing and says so for every step
    SetDebugMessageSink(previous);
    const std::string enabled = "*** feature was already enabled.";
    const std::string disabledMsg = "*** feature was already disabled.";
    // One message per step, in step order: two enabling, one disabling, six enabling, one
    // disabling, four enabling, fourteen in all. Reordering the start-up steps breaks this
    // comparison.
    std::vector<std::string> expected(2, enabled);
    expected.push_back(disabledMsg);
    expected.insert(expected.end(), 6, enabled);
    expected.push_back(disabledMsg);
    expected.insert(expected.end(), 4, enabled);
    EXPECT_EQ(messages, expected);
}
