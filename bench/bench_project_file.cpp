// Speed of the project file with 250 systems: the check and load passes of an
// Open (reading the file from disk, applying it to the program's model), and
// a save (which syncs the file and its folder).
#include "FileG5Program.h"
#include "RegOptionsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

// The real settings store, in a folder of the benchmark's own.
struct Program {
    TVarG5Globals g{QLocale::c()};
    TRegOptionsStore store;
    TMultipModel setup{g, store};
    Program()
    {
        g.Prm.Setup();
        setup.Load_Opt();
    }
};

// A plant of 250 systems, saved by the program itself.
void MakePlant(Program& p)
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
}

// The plant saved to a file in dir.
QString WritePlant(const QTemporaryDir& dir)
{
    Program source;
    MakePlant(source);
    const QString file = dir.filePath("plant.DRLX5KProj");
    std::optional<TProjectFileMessage> message;
    WriteProjectFile(file, ProjectFileDataFromProgram(source.g), ProjectFileSystems(source.g),
                     {source.g.Prm, QLocale::c()}, message);
    return file;
}

void BM_OpenCheckAndLoad250Systems(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = WritePlant(dir);
    std::optional<TProjectFileMessage> message;
    Program target;
    for (auto _ : state) {
        // The file read once, the check pass and the load pass over its bytes.
        const bool ok = OpenProjectFile(file, target.g, target.setup, message);
        if (!ok || target.g.GetSystemCount() != SystemSlotCount)
            state.SkipWithError("the plant did not load");
    }
}
BENCHMARK(BM_OpenCheckAndLoad250Systems)->Unit(benchmark::kMillisecond);

// The check pass alone: reading and checking the file, nothing applied.
void BM_CheckPass250Systems(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = WritePlant(dir);
    std::optional<TProjectFileMessage> message;
    Program target;
    for (auto _ : state) {
        if (!ReadProjectFile(file, pfmCheck, target.g, target.setup, message))
            state.SkipWithError("the plant did not check");
    }
}
BENCHMARK(BM_CheckPass250Systems)->Unit(benchmark::kMillisecond);

void BM_Save250Systems(benchmark::State& state)
{
    QTemporaryDir dir;
    Program p;
    MakePlant(p);
    const QString file = dir.filePath("plant.DRLX5KProj");
    std::optional<TProjectFileMessage> message;
    for (auto _ : state) {
        if (!WriteProjectFile(file, ProjectFileDataFromProgram(p.g), ProjectFileSystems(p.g), {p.g.Prm, QLocale::c()},
                              message))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_Save250Systems)->Unit(benchmark::kMillisecond);

// The save's text alone, without the file: what the save costs besides
// writing and syncing the file and its folder.
void BM_SaveText250Systems(benchmark::State& state)
{
    Program p;
    MakePlant(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ProjectFileBytes(ProjectFileDataFromProgram(p.g), ProjectFileSystems(p.g), {p.g.Prm, QLocale::c()}));
}
BENCHMARK(BM_SaveText250Systems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
