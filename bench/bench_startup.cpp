// Start-up of the interactive program as a user meets it: from the process
// start to a usable main window (its first display done and painted), with
// no project and with the plant of 250 systems named on the command line.
// The program runs offscreen in a settings folder of its own and ends itself
// when its window is usable. Files planted where the program reads at
// start-up (a recent list of 16 MB, a skin of 1 MB) must not slow it.
#include "BenchPlant.h"
#include "RecentDocumentsController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

// A recent list of 16 MB that claims 1000 entries and holds none of them.
QByteArray PlantedRecentList()
{
    QByteArray text = "[RecentDocuments]\nCount=1000\n[RecentPaths]\nCount=1000\n";
    const QByteArray filler = "; not a list entry\n";
    while (text.size() + filler.size() <= 16 * 1024 * 1024)
        text += filler;
    return text;
}

bool PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The program's start with the planted list in its temporary folder; the
// program replaces the list when it ends, so it is planted again (untimed)
// before each start.
void BM_StartWith16MBRecentList(benchmark::State& state)
{
    const QString list = TRecentDocumentsController::RecentFileName(QDir::tempPath());
    const QByteArray planted = PlantedRecentList();
    for (auto _ : state) {
        state.PauseTiming();
        if (!PutFile(list, planted))
            state.SkipWithError("the list could not be planted");
        state.ResumeTiming();
        if (!RunProgram({DORLIX5KZ_PROGRAM}))
            state.SkipWithError("the program did not start and end");
    }
    QFile::remove(list);
}
BENCHMARK(BM_StartWith16MBRecentList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reading the planted list alone, in this process.
void BM_LoadPlanted16MBRecentList(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString list = TRecentDocumentsController::RecentFileName(dir.path());
    if (!PutFile(list, PlantedRecentList()))
        state.SkipWithError("the list could not be planted");
    TBackstageGalleryModel documents, folder, paths;
    TRecentDocumentsController controller(documents, folder, paths);
    for (auto _ : state)
        controller.LoadFromIniFile(list);
}
BENCHMARK(BM_LoadPlanted16MBRecentList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's start with a skin of 1 MB in its data folder: the data
// folder's own files beside it, and a sheet that says the same few rules for
// every widget thousands of times over (a valid sheet; Qt alone took minutes
// and gigabytes on it).
void BM_StartWith1MBSkin(benchmark::State& state)
{
    QTemporaryDir data;
    const QDir source(QStringLiteral(DORLIX_DATA_DIR));
    for (const QString& entry : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFile::link(source.filePath(entry), data.filePath(entry));
    QByteArray sheet;
    for (int i = 0; sheet.size() < 1000 * 1024; ++i) {
        const QByteArray colour = QByteArray::number(0x100000 + i, 16);
        sheet += "QWidget { color: #" + colour + "; border: 1px solid #" + colour + "; }\n* { padding: 1px }\n"
                 "QAbstractButton:hover { background: #" + colour + "; }\nQFrame { margin: 0px }\n";
    }
    if (!PutFile(data.filePath(QStringLiteral("Torveld.bsk")), sheet))
        state.SkipWithError("the skin could not be written");
    qputenv("DORLIX5KZ_DATA_DIR", QFile::encodeName(data.path()));
    for (auto _ : state)
        if (!RunProgram({DORLIX5KZ_PROGRAM}))
            state.SkipWithError("the program did not start and end");
    qunsetenv("DORLIX5KZ_DATA_DIR");
}
BENCHMARK(BM_StartWith1MBSkin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
