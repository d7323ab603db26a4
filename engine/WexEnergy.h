// The energy model: one system's inputs, its analysis, and the project.
#pragma once

#include "WexEnergyProjectAnalysis.h"
#include "WexEnergySystem.h"
#include "WexEnergySystemAnalysis.h"
