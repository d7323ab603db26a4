// Speed of the energy report: the full report (summary, system data and all
// chart pages) of a project of n systems prepared and written as a PDF file,
// for n from 1 to the 250 of the plant, and in every other export format for
// 10 and for 250 systems; with the process's peak resident memory (run one benchmark
// alone with --benchmark_filter for its own peak). Every iteration checks the
// page count the report must have.
#include "BenchPlant.h"
#include "BenchServices.h"
#include "ProgramModel.h"
#include "ReportWriters.h"
#include "SnapshotOptionsStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <sys/resource.h>

namespace {


// The plant's first n systems saved as a project of their own.
QString WritePlantOf(const QTemporaryDir& dir, int n)
{
    TBenchProgram source;
    MakePlant(source);
    source.g.SetSystemCount(n);
    const QString file = dir.filePath(QStringLiteral("plant%1.DRLX5KProj").arg(n));
    std::optional<TProjectFileMessage> message;
    WriteProjectFile(file, ProjectFileDataFromProgram(source.g), ProjectFileSystems(source.g),
                     {source.g.Prm, QLocale::c()}, message);
    return file;
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

void BM_FullReport(benchmark::State& state)
{
    const auto format = static_cast<TReportFormat>(state.range(0));
    const int systems = static_cast<int>(state.range(1));
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TUnansweredDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model(QLocale::c(), store, ShippedCatalog(), TProgramServices{dialogs, files, appSelect});
    model.Globals().ProgramFolder = dir.path();
    model.Session().LifeCycle().FirstDisplay({});
    if (!model.Session().LifeCycle().OpenProjectFile(WritePlantOf(dir, systems), false) ||
        model.Session().ProjectStatus().SystemCount() != systems) {
        state.SkipWithError("the plant did not open");
        return;
    }
    model.Session().Calculation().PrepareCalculation();

    const QString path = dir.filePath(QStringLiteral("report") + ReportFormatSuffix(format));
    int pages = 0;
    for (auto _ : state) {
        const std::optional<TReportDocument> report = model.Report().PrepareReport();
        if (!report) {
            state.SkipWithError("no report");
            break;
        }
        const TReportWriteResult written = WriteReport(*report, format, path, QLocale::c());
        if (!written.Ok()) {
            state.SkipWithError(written.Error.toStdString().c_str());
            break;
        }
        pages = ReportPageCount(*report);
        // The summary page, then per system its data page and three chart
        // pages of two charts each.
        if (pages != 1 + 4 * systems) {
            state.SkipWithError("the report does not have its pages");
            break;
        }
    }
    state.counters["pages"] = pages;
    state.counters["first_file_kB"] = static_cast<double>(QFileInfo(ReportOutputFiles(format, path, pages).front()).size()) / 1024.0;
    state.counters["peak_rss_MB"] = PeakResidentMb();
}
constexpr auto Pdf = static_cast<int64_t>(TReportFormat::Pdf);
BENCHMARK(BM_FullReport)
    ->ArgNames({"format", "systems"})
    ->Args({Pdf, 1})
    ->Args({Pdf, 10})
    ->Args({Pdf, 50})
    ->Args({Pdf, 250})
    ->Args({static_cast<int64_t>(TReportFormat::Rtf), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Html), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Gif), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Bmp), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Jpeg), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Tiff), 10})
    ->Args({static_cast<int64_t>(TReportFormat::Rtf), 250})
    ->Args({static_cast<int64_t>(TReportFormat::Html), 250})
    ->Args({static_cast<int64_t>(TReportFormat::Gif), 250})
    ->Args({static_cast<int64_t>(TReportFormat::Bmp), 250})
    ->Args({static_cast<int64_t>(TReportFormat::Jpeg), 250})
    ->Args({static_cast<int64_t>(TReportFormat::Tiff), 250})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
