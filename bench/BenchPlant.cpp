// A plant of 250 systems for the benchmarks.
#include "BenchPlant.h"

#include <string>

// Fills a program model with inputs computed from the slot number, so every run works on the same
// plant. The constructor runs the parameter setup before the options are loaded into the model;
// MakePlant then writes the slots, and WritePlant saves a model it builds and drops.
TBenchProgram::TBenchProgram()
{
    g.Prm.Setup();
    setup.Load_Opt();
}

void MakePlant(TBenchProgram& p)
{
    for (int i = 1; i <= SystemSlotCount; ++i) {
        TWexEnergySystemAnalysis& s = *p.g.ProjectAnalysis.Items(i);
        s.SetApplication_Description("System " + std::to_string(i));
        s.SetApplication_Type(i % 2);
        s.SetFlow_Control(i % 5);
        s.SetFlow_IsAcrossTheLine(i % 5 == 4);
        s.SetMtr_Hp(static_cast<float>(200 + i * 37 % 9800));
        s.SetMtr_Eff(95.4f);
        s.SetHours_PerDay(24);
        s.SetDays_PerWeek(7);
        s.SetWeeks_PerYear(52);
        s.SetHours_PerYear(8760);
        s.SetUtility_Rate(0.085f);
        s.SetDrive_Sell_Price(static_cast<float>(150000 + i * 100));
        s.SetInstallation_Cost(25000);
        s.SetCatalog_Number("TQ5-" + std::to_string(i));
    }
    p.g.SetSystemCount(SystemSlotCount);
    p.g.CustomerInfo.Project = QStringLiteral("Benchmark plant");
    p.g.CustomerInfo.Project_Type = 1;
    // The utility page's rate: the file keeps the project's rate for every
    // system, so without it the plant would bill nothing once opened.
    p.g.CustomerInfo.Utility_Rate = 0.085f;
}

QString WritePlant(const QTemporaryDir& dir)
{
    TBenchProgram source;
    MakePlant(source);
    const QString file = dir.filePath("plant.DRLX5KProj");
    std::optional<TProjectFileMessage> message;
    WriteProjectFile(file, ProjectFileDataFromProgram(source.g), ProjectFileSystems(source.g),
                     {source.g.Prm, QLocale::c()}, message);
    return file;
}
