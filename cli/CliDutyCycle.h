// The batch tool's dutycycle command: a log of measured flow, speed or power
// turned into the ten flow points' times, printed, and with --apply entered
// into a system of a project file and saved as the program saves.
#pragma once

#include "WexDutyCycleImport.h"

#include <QLocale>
#include <QString>

#include <optional>

struct TCliDutyCycleRequest {
    QString LogFile;
    std::optional<int> ValueColumn, TimeColumn; // 1-based
    TDutyCycleKind Kind = TDutyCycleKind::Flow;
    double FullScale = 100;
    std::optional<int32_t> ApplicationType; // the system's when applied, else fan
    std::optional<QString> Project;         // --apply
    int System = 1;
};

// "flow", "speed", "power"; "fan", "pump", "tower".
std::optional<TDutyCycleKind> DutyCycleKindNamed(const QString& name);
std::optional<int32_t> ApplicationNamed(const QString& name);

// Runs the command: 0 done, 1 the log or the project rejected or not written.
// What it made goes to standard output, what went wrong to standard error.
int RunDutyCycle(const TCliDutyCycleRequest& request, const QLocale& locale, bool defaults);
