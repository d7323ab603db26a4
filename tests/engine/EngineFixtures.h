// Shared test set-up for the energy model: an event recorder and a project
// with the program's start-up values and the fan curves.
#pragma once

#include "WexEnergy.h"

#include <memory>
#include <vector>

struct EventRecorder {
    std::vector<TWexEnergySystemValue> values;
    int resets = 0;
    void Changed(TWexEnergySystem&, TWexEnergySystemValue v) { values.push_back(v); }
    void Reset(TWexEnergySystemAnalysis&) { ++resets; }
    TWexEnergySystemChangeEvent Handler() { return TWexEnergySystemChangeEvent::Bind<&EventRecorder::Changed>(this); }
    TWexEnergySystemAnalysisResetEvent ResetHandler()
    {
        return TWexEnergySystemAnalysisResetEvent::Bind<&EventRecorder::Reset>(this);
    }
};

inline constexpr double DriveCurve[10] = {1.0327, 0.7552, 0.5275, 0.3545, 0.2241, 0.13022, 0.0673, 0.02876, 0.0089, 0.0011};
inline constexpr double OutletDamperCurve[10] = {1.11, 1.07, 1.04, 0.99, 0.94, 0.87, 0.80, 0.72, 0.64, 0.56};
inline constexpr double InletVaneCurve[10] = {1.09, 0.93, 0.82, 0.75, 0.69, 0.65, 0.63, 0.60, 0.51, 0.42};

// A project as the program sets it up, with `systems` slots in use, each with
// the start-up defaults, fan curves loaded and every slot initialised.
inline std::unique_ptr<TWexEnergyProjectAnalysis> MakeProject(int systems)
{
    auto project = std::make_unique<TWexEnergyProjectAnalysis>();
    project->Create();
    for (int i = 1; i <= SystemSlotCount; ++i)
        SetSystemStartupDefaults(*project->Items(i));
    SetProjectStartupValues(*project);
    project->SetCfp_Lbs1(0.733);
    for (int app = 1; app <= 3; ++app)
        for (int p = 1; p <= 10; ++p) {
            project->SetEfficiency(app, 1, p, DriveCurve[p - 1]);
            project->SetEfficiency(app, 3, p, InletVaneCurve[p - 1]);
            project->SetEfficiency(app, 4, p, OutletDamperCurve[p - 1]);
        }
    project->SetSystemCount(systems);
    project->InitializeAll();
    return project;
}

// A 100 hp, 95 % motor running all year (24 x 7 x 52) on an outlet damper,
// half the time at 60 % flow and half at 50 %, at 0.10 per kWh.
inline void MakeReferenceSystem(TWexEnergySystem& s)
{
    s.SetMtr_Hp(100);
    s.SetMtr_Eff(95);
    s.SetHours_PerDay(24);
    s.SetDays_PerWeek(7);
    s.SetWeeks_PerYear(52);
    s.SetFlow_Control(1);
    s.SetUtility_Rate(0.1f);
    for (int p = 1; p <= 10; ++p)
        s.SetFlow_Time(p, p == 5 || p == 6 ? 50 : 0);
}
