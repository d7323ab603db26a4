// A plant of 250 systems of every application and flow control, made and
// saved by the program itself, for the benchmarks.
#pragma once

#include "FileG5Program.h"
#include "RegOptionsStore.h"

#include <QString>
#include <QTemporaryDir>

// The program's model with the real settings store (the caller points
// XDG_CONFIG_HOME at a folder of its own).
struct TBenchProgram {
    TVarG5Globals g{QLocale::c()};
    TRegOptionsStore store;
    TMultipModel setup{g, store};
    TBenchProgram();
};

// The plant in a program's model.
void MakePlant(TBenchProgram& p);
// The plant saved to "plant.DRLX5KProj" in dir; the file's path.
QString WritePlant(const QTemporaryDir& dir);
