// Unit conversions and unit words.
#include "WexUnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the unit conversions in both directions with fixed numbers, and the functions that
// recognise unit words. Power has two factors: 100 hp is 74.6 kW by default and 74.57 kW with
// bcmOstrand, so both directions must use the same mode.
TEST(WexUnitConversion, PowerBothModes)
{
    EXPECT_DOUBLE_EQ(HpToKw(100), 74.6);
    EXPECT_DOUBLE_EQ(KwToHp(74.6), 100);
    EXPECT_DOUBLE_EQ(HpToKw(100, bcmOstrand), 74.57);
    EXPECT_DOUBLE_EQ(KwToHp(74.57, bcmOstrand), 100);
}

TEST(WexUnitConversion, LengthAndWeight)
{
    EXPECT_DOUBLE_EQ(InchToMm(1), 25.4);
    EXPECT_DOUBLE_EQ(MmToInch(25.4), 1);
    EXPECT_DOUBLE_EQ(PoundToKg(1), 0.45359237);
    EXPECT_DOUBLE_EQ(KgToPound(0.45359237), 1);
}

TEST(WexUnitConversion, SafeDivideTakesTheDivisorFirst)
{
    EXPECT_TRUE(std::isnan(SafeDivide(0, 5)));
    // The divisor comes first: this is 9.8 / 0.98 = 10. A zero divisor gives NaN.
    EXPECT_DOUBLE_EQ(SafeDivide(0.98, 9.8), 10);
}

TEST(WexUnitConversion, UnitWords)
{
    struct Case { bool (*test)(std::string_view); const char* text; bool expected; };
    // Case is ignored, but the whole text must match: "kwh" is not a kilowatt unit although it
    // starts with "kw".
    const Case cases[] = {
        {IsInchUnit, "INCHES", true},  {IsInchUnit, "\"", true},        {IsInchUnit, "''", false},
        {IsKilowattUnit, "kW", true},  {IsKilowattUnit, "Kilowatts", true}, {IsKilowattUnit, "kwh", false},
        {IsHorsepowerUnit, "h.p.", false}, {IsHorsepowerUnit, "HP", true}, {IsHorsepowerUnit, "Horsepower", true},
        {IsMillimeterUnit, "Millimeters", true}, {IsMillimeterUnit, "m", false},
        {IsPoundUnit, "LBS", true}, {IsPoundUnit, "pound", true}, {IsPoundUnit, "lbf", false},
        {IsKilogramUnit, "KG", true}, {IsKilogramUnit, "kilograms", true}, {IsKilogramUnit, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(c.text), c.expected) << c.text;
}
