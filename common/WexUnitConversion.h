// Conversions between the units the program works in (motor power, lengths,
// weights) and recognition of the unit words written in the drive catalog.
#pragma once

#include <cstdint>
#include <string_view>

// How the energy model calculates. The program always runs in bcmTorveld; the
// older bcmOstrand rules are kept because the engine must still compute them.
enum TWexCompatibilityMode : int32_t { bcmOstrand = 0, bcmTorveld = 1 };

// kW per hp: the program's own figure and the exact mechanical horsepower.
inline constexpr double KwPerHpTorveld = 0.746;
inline constexpr double KwPerHpOstrand = 0.7457;

double HpToKw(double hp, TWexCompatibilityMode mode = bcmTorveld);
double KwToHp(double kw, TWexCompatibilityMode mode = bcmTorveld);

double InchToMm(double inch);
double MmToInch(double mm);
double PoundToKg(double pound);
double KgToPound(double kg);

// Numerator / Denominator, or NaN when the denominator is 0 (argument order as
// the callers have always written it: the divisor first).
double SafeDivide(double denominator, double numerator);

// Unit words, compared without regard to case.
bool IsHorsepowerUnit(std::string_view text);
bool IsKilowattUnit(std::string_view text);
bool IsInchUnit(std::string_view text);
bool IsMillimeterUnit(std::string_view text);
bool IsPoundUnit(std::string_view text);
bool IsKilogramUnit(std::string_view text);
