// The project file and the running program: the load pass that applies a
// checked file to the program's model, the read as the Open command calls it,
// and the data a save writes, gathered from the model.
#pragma once

#include "FileG5.h"
#include "Mult.h"
#include "VarG5Globals.h"

// The reader's context for the program: its parameter table, feature
// switches, current curve titles and CO2 factors, power unit.
TProjectFileContext ProjectFileContext(const TVarG5Globals& g, const TFeatureQuery& featureDisabled = {});

// Applies a file that passed the check: the project's fields and options, the
// efficiency tables and CO2 settings into the setup dialog (taken over by
// Save_Opt, which leaves the user's stored defaults alone while a project is
// active), and the systems into the project analysis, every one initialised.
// False when the analysis cannot be initialised (no systems, or an
// application or flow-control value it cannot use); SystemCount is then 0.
bool ApplyProjectFile(const TProjectFileContent& content, TVarG5Globals& g, TMultipModel& setup,
                      const TFeatureQuery& featureDisabled = {});

// Check pass (read and check, nothing applied) or load pass (read, check and
// apply) over a file's bytes. message is what the user is shown, when
// anything; content holds what the pass read.
bool ReadProjectBytes(const QByteArray& bytes, TProjectFileMode mode, TVarG5Globals& g, TMultipModel& setup,
                      std::optional<TProjectFileMessage>& message, TProjectFileContent& content,
                      const TFeatureQuery& featureDisabled = {});
// The same over a file, read once.
bool ReadProjectFile(const QString& fileName, TProjectFileMode mode, TVarG5Globals& g, TMultipModel& setup,
                     std::optional<TProjectFileMessage>& message, const TFeatureQuery& featureDisabled = {});

// The Open command's reading of a file's bytes: the check pass, then the load
// pass over the same bytes; when the load fails the options are read back
// from the store, undoing what it applied. checked holds what the check pass
// read.
bool OpenProjectBytes(const QByteArray& bytes, TVarG5Globals& g, TMultipModel& setup,
                      std::optional<TProjectFileMessage>& message, TProjectFileContent& checked,
                      const TFeatureQuery& featureDisabled = {});
// The same over a file, read once: a file swapped or rewritten between the two
// passes changes nothing, and a FIFO or a device is refused, never waited on.
bool OpenProjectFile(const QString& fileName, TVarG5Globals& g, TMultipModel& setup,
                     std::optional<TProjectFileMessage>& message, const TFeatureQuery& featureDisabled = {});

// What a save writes: the model's customer and utility values, options,
// parameter values and project settings.
TProjectFileData ProjectFileDataFromProgram(const TVarG5Globals& g);
// The systems a save writes: those in use, in slot order (a single-system
// project: system 1 alone).
std::vector<const TWexEnergySystem*> ProjectFileSystems(const TVarG5Globals& g);
