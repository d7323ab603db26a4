// Where a result figure comes from: for a result cell, the engine value it
// shows, and for any engine value its formula in words and the values it is
// computed from, each with its value and unit, down to what the user typed
// and the program setup holds. Values are read from the energy model's own
// getters, under the names and indexes the value log prints them with, so a
// customer can find every number of a trace in the system's value log.
#pragma once

#include "ResultSummary.h"
#include "WexEnergy.h"

#include <QString>

#include <compare>
#include <optional>
#include <string>
#include <vector>

// An engine value as the value log names it: its name and indexes (-1 when
// not written), and the slot of its system (0 for a total of the project).
struct TTraceKey {
    std::string Name;
    int Index1 = -1;
    int Index2 = -1;
    int System = 0;
    auto operator<=>(const TTraceKey&) const = default;
};

// What a value is: typed in the editor or on the utility page, taken from the
// program setup (curves, CO2 factors, the power factor), or computed.
enum class TTraceOrigin { Typed, Setup, Computed };

struct TTraceValue {
    TTraceKey Key;
    QString Caption; // in words: "Energy per year of the present method"
    double Value = 0;
    QString Prefix;  // the currency symbol of money, written in front
    QString Unit;    // "kWh/yr", "/yr" (after money), "%", ...; empty for counts and factors
    TTraceOrigin Origin = TTraceOrigin::Computed;
    // Printed by the value log under Key (system values in the system's log,
    // project totals in the project's log); the totals of a system's
    // identical systems are not, their two inputs are.
    bool Logged = true;
    // The value as the panel shows it: the number in the program's number
    // format with its unit ("12,345.67 kWh/yr", "Yes", "never").
    QString Text() const;
    // "FlowControl_OperatingPowerPerYear[3]", "... of system 2" for a system
    // other than the one shown.
    QString LogName(int shownSystem) const;
};

struct TTraceStep {
    TTraceValue Value;
    QString Formula;                 // in words; what the value is for a typed or setup value
    std::vector<TTraceValue> Inputs; // empty for a typed or setup value
};

class TFigureTracer {
public:
    // The project holds system `systemIndex` as shown (its results shown, so
    // its slot is initialised). The options give the currency and units.
    TFigureTracer(TWexEnergyProjectAnalysis& project, int systemIndex, const TResultOptions& options);

    int SystemIndex() const { return m_system; }

    // The engine value a result cell shows (the present method is case 3, the
    // drive case 1); none for a cell of text (names, captions, statements).
    static std::optional<TTraceKey> FigureOfCell(int cell, int systemIndex);
    std::optional<TTraceKey> FigureOfCell(int cell) const { return FigureOfCell(cell, m_system); }
    // The caption of a result cell's figure, as the views name it.
    static QString CellCaption(int cell);

    TTraceValue Value(const TTraceKey& key);
    TTraceStep Explain(const TTraceKey& key);

private:
    TWexEnergySystemAnalysis* System(const TTraceKey& key) const;
    double Read(const TTraceKey& key);
    TTraceValue Make(TTraceKey key);
    QString UnitOf(const std::string& name, const TTraceKey& key) const;
    void ExplainSystem(TWexEnergySystemAnalysis& sys, const TTraceKey& key, TTraceStep& step);
    void ExplainProject(const TTraceKey& key, TTraceStep& step);
    // The key of another value of the same system.
    TTraceKey Of(const TTraceKey& key, const char* name, int index1 = -1, int index2 = -1) const;

    TWexEnergyProjectAnalysis& m_project;
    int m_system;
    TResultOptions m_options;
};

// Every system value of a result cell on Step 4 and the calculation view in
// cell order: the figures the panel offers to explain.
std::vector<int> TraceableCells();
