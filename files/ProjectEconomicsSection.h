// The project's own economic assumptions in its project file: a section
// "[ECONOMICS]" after the last system item, where readers that do not know
// it ignore every line (the end of an item is followed by nothing they read).
// A project that keeps the program's assumptions writes no section, so its
// file is what it always was.
#pragma once

#include "FileG5.h"
#include "WexEnergyEconomics.h"

#include <QByteArray>

#include <optional>

// What a section may hold; the program's options keep to the same ranges.
inline constexpr int32_t EconomicsLifetimeMin = 1, EconomicsLifetimeMax = 100;
inline constexpr double EconomicsRateMin = -0.5, EconomicsRateMax = 1.0; // discount rate and escalation, fractions
// Whether the inputs lie in those ranges (a maintenance difference is any finite amount).
bool EconomicInputsValid(const TWexEconomicInputs& inputs);

// The section's lines (CR LF): lifetime in years, the two rates in percent,
// the maintenance difference in money.
QByteArray EconomicsSectionBytes(const TWexEconomicInputs& inputs);

// Reads the section from a project file's bytes: nullopt without one. A
// value that is not a number or lies outside its range fails the read with
// the reader's message for a line ("Economics Error: Line 412."); keys it
// does not know are skipped, as a later program may write more.
bool ReadEconomicsSection(const QByteArray& bytes, std::optional<TWexEconomicInputs>& inputs,
                          std::optional<TProjectFileMessage>& message);
