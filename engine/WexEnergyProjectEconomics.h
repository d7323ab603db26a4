// The life-cycle economics of a project's systems and of the project: the
// first-year figures each system analysis (and the project analysis) already
// holds turned into cash flows and their results, and the sensitivity of
// payback and net present value to the utility rate, the operating hours,
// the drive's cost and the duty cycle. The figures are only read: the
// sensitivities work on copies of the systems, so the open project and its
// caches stay as they are.
#pragma once

#include "WexEnergyEconomics.h"
#include "WexEnergyProjectAnalysis.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The case the economics compare: the drive against the present method.
inline constexpr int EconomicsCase = 3;

// A system's first-year figures, for all its identical systems.
TWexEconomicFigures EconomicFigures(TWexEnergySystemAnalysis& system);
// The project-wide utility incentive alone (one-time or yearly).
TWexEconomicFigures IncentiveFigures(TWexEnergyProjectAnalysis& project);
// The project's first-year figures from its totals: the systems in use and
// the incentive.
TWexEconomicFigures ProjectEconomicFigures(TWexEnergyProjectAnalysis& project);

struct TWexSystemEconomics {
    int32_t Slot = 0; // 1-based; 0 for the project
    std::string Description;
    TWexEconomicFigures Figures;
    TWexEconomicResults Results;
};

struct TWexProjectEconomics {
    TWexEconomicInputs Inputs;
    std::vector<TWexSystemEconomics> Systems; // in the order asked for
    TWexSystemEconomics Project;
};

// The economics of the given slots (each must be a system in use) and of the
// whole project.
TWexProjectEconomics CalculateProjectEconomics(TWexEnergyProjectAnalysis& project, const std::vector<int32_t>& slots,
                                               const TWexEconomicInputs& inputs);

// What each sensitivity moves, by the share SensitivityShare or by one duty
// point.
enum class TWexSensitivityFactor { UtilityRate, OperatingHours, DriveCost, DutyCycle };
inline constexpr std::array<TWexSensitivityFactor, 4> SensitivityFactors = {
    TWexSensitivityFactor::UtilityRate, TWexSensitivityFactor::OperatingHours, TWexSensitivityFactor::DriveCost,
    TWexSensitivityFactor::DutyCycle};
inline constexpr double SensitivityShare = 0.20;

struct TWexSensitivityOutcome {
    std::optional<double> Payback; // discounted, years; none when never paid back
    double NetPresentValue = 0;
    bool operator==(const TWexSensitivityOutcome&) const = default;
};

struct TWexSensitivity {
    TWexSensitivityFactor Factor{};
    TWexSensitivityOutcome Low;  // the factor 20 % lower, or the duty cycle toward low flow
    TWexSensitivityOutcome High; // 20 % higher, or toward full flow
};

struct TWexSystemSensitivity {
    int32_t Slot = 0; // 0 for the project
    TWexSensitivityOutcome Base;
    std::array<TWexSensitivity, SensitivityFactors.size()> Factors{};
};

struct TWexProjectSensitivities {
    std::vector<TWexSystemSensitivity> Systems; // in the order asked for
    TWexSystemSensitivity Project;
};

// The duty cycle moved one point. Points are taken in the order of their
// flow percentages (equal flows in point order). Toward full flow, each
// point's share of the time moves to the point of the next higher flow; the
// point of the highest flow keeps its own share and takes that of the point
// below it. Toward low flow the same the other way. Times of 10, 20, 30, 40 %
// at 100, 90, 80, 70 % flow become 30, 30, 40, 0 toward full and 0, 10, 20,
// 70 toward low.
void ShiftDutyCycle(TWexEnergySystem& system, bool towardFullFlow);

// The inputs a factor sets, moved low or high.
float ScaledSensitivityInput(float value, bool high);
// Hours a year: none above the hours of a year, so a system that already runs
// all year cannot run 20 % more.
uint16_t ScaledOperatingHours(int32_t hoursPerYear, bool high);

// One system with one factor moved.
void ApplySensitivity(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor, bool high);

// The first-year figures of a system with one factor moved, calculated by the
// engine on the scratch system given (it takes the system's inputs and
// settings; the system itself stays as it is).
TWexEconomicFigures SensitivityFiguresByEngine(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor,
                                               bool high, TWexEnergySystemAnalysis& scratch);
// The same for the factor low and high (in that order), taken from the
// system's own figures where the engine is linear in the factor (the utility
// rate, the hours and the drive's cost); the duty cycle, which is not, on the
// scratch system.
std::array<TWexEconomicFigures, 2> SensitivityFigures(TWexEnergySystemAnalysis& system, TWexSensitivityFactor factor,
                                                      TWexEnergySystemAnalysis& scratch);

// Payback and net present value of every given slot and of the project with
// each factor moved down and up. The project's variant moves the factor in
// all its systems at once.
TWexProjectSensitivities CalculateSensitivities(TWexEnergyProjectAnalysis& project, const std::vector<int32_t>& slots,
                                                const TWexEconomicInputs& inputs);
