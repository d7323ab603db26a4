// Unit conversions and unit-word recognition.
#include "WexUnitConversion.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

constexpr double MetresPerInch = 0.0254;
constexpr double MetresPerMm = 0.001;
constexpr double GramsPerPound = 453.59237;
constexpr double GramsPerKg = 1000.0;

// Changes only A to Z and ignores the C locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The whole text must equal a word; blanks are not trimmed, so " kw" does not match "kw".
bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return EqualsNoCase(text, w); });
}

} // namespace

double HpToKw(double hp, TWexCompatibilityMode mode)
{
    // 10 hp gives 7.46 kW with bcmTorveld and 7.457 kW with any other mode. Converting back with
    // KwToHp needs the same mode.
    return hp * (mode == bcmTorveld ? KwPerHpTorveld : KwPerHpOstrand);
}

double KwToHp(double kw, TWexCompatibilityMode mode)
{
    return kw / (mode == bcmTorveld ? KwPerHpTorveld : KwPerHpOstrand);
}

// Goes through metres: 1 inch is 0.0254 m, divided by 0.001 that is 25.4 mm. The weights go
// through grams in the same way.
double InchToMm(double inch) { return inch * MetresPerInch / MetresPerMm; }
double MmToInch(double mm) { return mm * MetresPerMm / MetresPerInch; }
double PoundToKg(double pound) { return pound * GramsPerPound / GramsPerKg; }
double KgToPound(double kg) { return kg * GramsPerKg / GramsPerPound; }

double SafeDivide(double denominator, double numerator)
{
    // The divisor is the first argument: SafeDivide(4, 10) is 2.5. Negative zero compares equal to
    // 0.0 and gives NaN too.
    if (denominator == 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    return numerator / denominator;
}

bool IsHorsepowerUnit(std::string_view text) { return IsOneOf(text, {"hp", "horsepower"}); }
bool IsKilowattUnit(std::string_view text) { return IsOneOf(text, {"kw", "kilowatt", "kilowatts"}); }
bool IsInchUnit(std::string_view text) { return IsOneOf(text, {"\"", "in", "inch", "inches"}); }
bool IsMillimeterUnit(std::string_view text) { return IsOneOf(text, {"mm", "millimeter", "millimeters"}); }
bool IsPoundUnit(std::string_view text) { return IsOneOf(text, {"lb", "lbs", "pound", "pounds"}); }
bool IsKilogramUnit(std::string_view text) { return IsOneOf(text, {"kg", "kilogram", "kilograms"}); }
