// Speed of the project file with 250 systems: the check and load passes of an
// Open (reading the file from disk, applying it to the program's model), and
// a save (which syncs the file and its folder).
#include "BenchPlant.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

using Program = TBenchProgram;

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
