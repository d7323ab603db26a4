// Start-up of the interactive program as a user meets it: from the process
// start to a usable main window (its first display done and painted), with
// no project and with the plant of 250 systems named on the command line.
// The program runs offscreen in a settings folder of its own and ends itself
// when its window is usable.
#include "BenchPlant.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program once to its end; false when it did not end well.
bool RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToUsableWindow(benchmark::State& state)
{
    for (auto _ : state)
        if (!RunProgram({DORLIX5KZ_PROGRAM}))
            state.SkipWithError("the program did not start and end");
}
BENCHMARK(BM_StartToUsableWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartWith250SystemPlant(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString plant = WritePlant(dir);
    for (auto _ : state)
        if (!RunProgram({DORLIX5KZ_PROGRAM, plant.toStdString()}))
            state.SkipWithError("the program did not start and end");
}
BENCHMARK(BM_StartWith250SystemPlant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config, temp;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("TMPDIR", temp.path().toUtf8());
    qputenv("DORLIX5KZ_QUIT_WHEN_READY", "1");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
