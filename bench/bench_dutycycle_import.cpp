// Speed of the duty-cycle import of a log of 1,000,000 rows (two years of
// 1-minute readings): the file read from disk, its layout guessed, every row
// parsed and the samples sorted into the ten flow points. The goal is under
// 2 s; the two halves are measured apart to show where the time goes, and
// the system editor's preview (which also guesses what the values are and
// the gap limit) is measured as the user meets it: the log opened, then one
// choice changed.
#include "BenchServices.h"
#include "DutyCycleImportPreview.h"
#include "DutyCycleLog.h"
#include "ProgramModel.h"
#include "SnapshotOptionsStore.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int Rows = 1'000'000;

// A semicolon log with a decimal comma and dotted dates, the slowest of the
// layouts to read (every number has its mark replaced); flows wander over the
// whole range, with a few faults as real loggers write them.
const std::string& LogPath()
{
    static const std::string path = [] {
        std::string name = (std::filesystem::temp_directory_path() / "bench-dutylog-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            std::abort();
        const std::string file = name + "/log.csv";
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBFZeit;Durchfluss m3/h\r\n";
        std::time_t t = 1704067200; // 2024-01-01
        unsigned state = 1;
        char line[64];
        for (int i = 0; i < Rows; ++i, t += 60) {
            state = state * 1103515245u + 12345u;
            std::tm tm{};
            gmtime_r(&t, &tm);
            const std::size_t n = std::strftime(line, sizeof line, "%d.%m.%Y %H:%M;", &tm);
            out.write(line, static_cast<std::streamsize>(n));
            if (i % 10007 == 0)
                out << "n/a\r\n";
            else
                out << (state >> 16) % 2200 << ',' << (state >> 8) % 10 << "\r\n";
        }
        return file;
    }();
    return path;
}

void BM_ImportMillionRowLog(benchmark::State& state)
{
    const std::string& path = LogPath();
    TDutyCycleImportOptions options;
    options.FullScale = 2000;
    for (auto _ : state) {
        TDutyCycleLog log;
        std::string reason;
        TDutyCycleImportResult result;
        if (!LoadDutyCycleLog(path, {}, {}, log, reason) || log.Samples.size() != Rows ||
            !ImportDutyCycle(log.Samples, options, result, reason))
            state.SkipWithError(reason.empty() ? "the log did not import whole" : reason.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ImportMillionRowLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sorting into the points alone, over samples already parsed.
void BM_BinMillionSamples(benchmark::State& state)
{
    TDutyCycleLog log;
    std::string reason;
    if (!LoadDutyCycleLog(LogPath(), {}, {}, log, reason))
        state.SkipWithError(reason.c_str());
    TDutyCycleImportOptions options;
    options.FullScale = 2000;
    for (auto _ : state) {
        TDutyCycleImportResult result;
        ImportDutyCycle(log.Samples, options, result, reason);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_BinMillionSamples)->Unit(benchmark::kMillisecond);

void BM_PreviewMillionRowLog(benchmark::State& state)
{
    TSnapshotOptionsStore store{false};
    TUnansweredDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
    const QString path = QString::fromStdString(LogPath());
    for (auto _ : state) {
        TDutyCycleImportPreview preview({model.Globals(), model.Editor(), model.Tree()}, 0, files, dialogs);
        QString reason;
        if (!preview.Open(path, reason) || preview.Log().Samples.size() != Rows || !preview.Imported())
            state.SkipWithError("the log did not open whole");
        // The rated flow typed in.
        preview.SetOptions(preview.Options().Kind, 2000, preview.GapLimitHours());
        benchmark::DoNotOptimize(preview.Result());
    }
}
BENCHMARK(BM_PreviewMillionRowLog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(LogPath()).parent_path());
    return 0;
}
