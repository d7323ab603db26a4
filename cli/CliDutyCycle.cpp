// The batch tool's dutycycle command (see CliDutyCycle.h).
#include "CliDutyCycle.h"

#include "CliProject.h"
#include "DutyCycleLog.h"
#include "SnapshotOptionsStore.h"

#include <QFile>

#include <cstdio>

namespace {

// Turns a measured log into times for the ten flow points, prints the outcome and, if a project is
// given, enters it into one system and saves the file. RunDutyCycle loads the log, sets the
// options and opens the project before importing, because the project's flow percents decide where
// the hours go. One options object carries these choices into both the import and PrintResult. The
// project file is written last, so a rejection at an earlier step leaves it as it was. Failures go
// to standard error and return ExitRejected; the name lookups at the top serve the printout and
// the reading of arguments.
constexpr int ExitOk = 0, ExitRejected = 1;

// These words are both printed and compared by DutyCycleKindNamed, so changing one also changes
// the name the command accepts.
const char* KindName(TDutyCycleKind kind)
{
    switch (kind) {
    case TDutyCycleKind::Flow: return "flow";
    case TDutyCycleKind::Speed: return "speed";
    case TDutyCycleKind::Power: return "power";
    }
    return "";
}

const char* ApplicationName(int32_t type)
{
    static const char* const names[] = {"fan", "pump", "cooling tower"};
    // A number outside 0..2 is named as a fan, which keeps the index inside the array.
    return type >= 0 && type <= 2 ? names[type] : "fan";
}

std::string SeparatorName(char c)
{
    // A tab would be invisible between quotes, so it is named; a semicolon prints as ";" with its
    // quotes.
    return c == '\t' ? "tab" : std::string("\"") + c + "\"";
}

void PrintResult(const TDutyCycleLog& log, const TDutyCycleImportOptions& options, const TDutyCycleImportResult& r)
{
    const TDutyCycleLogLayout& l = log.Layout;
    std::printf("layout: separator %s, decimal mark \"%c\", %s, timestamps %s in column %d, values in column %d\n",
                SeparatorName(l.Separator).c_str(), l.DecimalMark, l.Header ? "a header row" : "no header row",
                LogTimeFormatName(l.TimeFormat).c_str(), l.TimeColumn, l.ValueColumn);
    std::printf("values: %s, full scale %g, %s%s\n", KindName(options.Kind), options.FullScale,
                ApplicationName(options.ApplicationType),
                options.Kind == TDutyCycleKind::Power ? " (flow = cube root of power)" : "");
    std::printf("point  flow %%  time %%  hours\n");
    // The arrays are indexed by the flow point itself, from FlowPercentLow to FlowPercentHigh. The
    // braces widen the stored words to the unsigned that %u expects and would not compile if a
    // value could be lost.
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        std::printf("%5d  %6u  %6u  %.2f\n", p, unsigned{r.FlowPercent[p]}, unsigned{r.Time[p]}, r.Hours[p]);
    std::printf("hours covered: %.2f\n", r.HoursCovered);
    std::printf("hours stopped (under 5 %% flow): %.2f\n", r.HoursStopped);
    std::printf("rows: %lld read, %lld without a timestamp (skipped)%s\n", static_cast<long long>(log.Rows),
                static_cast<long long>(log.RowsWithoutTime), r.Reversed ? ", read newest first" : "");
    std::printf("skipped: %lld gaps over %g min (%.2f h), %lld values without a number\n",
                static_cast<long long>(r.Gaps), options.GapLimitSeconds / 60, r.HoursInGaps,
                static_cast<long long>(r.NonNumeric));
    std::printf("counted: %lld steps back in time, %lld values outside 0..110 %% (clipped)\n",
                static_cast<long long>(r.BackwardSteps), static_cast<long long>(r.OutOfRange));
}

} // namespace

std::optional<TDutyCycleKind> DutyCycleKindNamed(const QString& name)
{
    for (const TDutyCycleKind k : {TDutyCycleKind::Flow, TDutyCycleKind::Speed, TDutyCycleKind::Power})
        if (name == QLatin1String(KindName(k)))
            return k;
    return std::nullopt;
}

std::optional<int32_t> ApplicationNamed(const QString& name)
{
    // The position in this list is the application type: "pump" gives 1. The order must stay that
    // of ApplicationName, although the third word differs there ("cooling tower"). The match is
    // exact, including case.
    const QStringList names{QStringLiteral("fan"), QStringLiteral("pump"), QStringLiteral("tower")};
    const auto i = names.indexOf(name);
    return i < 0 ? std::nullopt : std::optional<int32_t>(static_cast<int32_t>(i));
}

int RunDutyCycle(const TCliDutyCycleRequest& request, const QLocale& locale, bool defaults)
{
    TDutyCycleLog log;
    std::string reason;
    if (!LoadDutyCycleLog(QFile::encodeName(request.LogFile).toStdString(), request.TimeColumn,
                          request.ValueColumn, log, reason)) {
        PrintError(QStringLiteral("dorlix5kz-cli: %1: %2").arg(request.LogFile, QString::fromStdString(reason)));
        return ExitRejected;
    }

    TDutyCycleImportOptions options;
    options.Kind = request.Kind;
    options.FullScale = request.FullScale;
    // Fan (0) holds until a project is opened; the system's own type may replace it below.
    options.ApplicationType = request.ApplicationType.value_or(0);

    // The project is opened before the import: its system's flow percents
    // are the points the hours go to.
    std::optional<TCliProgram> program;
    TProjectFileContent checked;
    if (request.Project) {
        const QString& file = *request.Project;
        std::optional<TProjectFileMessage> message;
        QByteArray bytes;
        if (!ReadProjectInput(file, bytes, message)) {
            PrintError(RejectionText(file, false, message, {}));
            return ExitRejected;
        }
        program.emplace(locale, std::make_unique<TSnapshotOptionsStore>(!defaults));
        const bool ok = program->Open(file, bytes, message, checked);
        // Asked even when Open returned true: only an empty text lets the command go on.
        if (const QString rejected = RejectionText(file, ok, message, checked); !rejected.isEmpty()) {
            PrintError(rejected);
            return ExitRejected;
        }
        const std::optional<TFlowPercentArray_Word> flow = program->DutyCycleEntry().FlowPercents(request.System);
        if (!flow) {
            PrintError(QStringLiteral("dorlix5kz-cli: %1: the project has no system %2 (it has %3)")
                           .arg(file)
                           .arg(request.System)
                           .arg(program->DutyCycleEntry().SystemCount()));
            return ExitRejected;
        }
        // Tested before the import, since repeated or zero flow percents give the hours no
        // distinct point to go to.
        if (!DutyCycleFlowPointsUsable(*flow)) {
            PrintError(QStringLiteral("dorlix5kz-cli: %1: the flow percents of system %2 repeat or are 0, so they "
                                      "cannot take measured times")
                           .arg(file)
                           .arg(request.System));
            return ExitRejected;
        }
        options.FlowPercent = *flow;
        // A type named in the request wins over the one stored in the system.
        if (!request.ApplicationType)
            options.ApplicationType = program->DutyCycleEntry().ApplicationType(request.System).value_or(0);
    }

    TDutyCycleImportResult result;
    const bool imported = ImportDutyCycle(log.Samples, options, result, reason);
    // Printed before the import's success is tested, so a rejected log still shows the layout and
    // row counts that help to explain the rejection.
    PrintResult(log, options, result);
    // Flushed so that the table stands before the error text when both streams go to the same
    // place.
    std::fflush(stdout);
    if (!imported) {
        PrintError(QStringLiteral("dorlix5kz-cli: %1: %2").arg(request.LogFile, QString::fromStdString(reason)));
        return ExitRejected;
    }
    if (!program)
        return ExitOk;

    const QString& file = *request.Project;
    QString why;
    // Only the times are entered; the system keeps its flow percents, which were the import's
    // points.
    if (!program->DutyCycleEntry().Enter(request.System, result.Time, why)) {
        PrintError(QStringLiteral("dorlix5kz-cli: %1: %2").arg(file, why));
        return ExitRejected;
    }
    if (!SaveOpenedProject(*program, file, checked))
        return ExitRejected;
    std::printf("applied to system %d of %s\n", request.System, QFile::encodeName(file).constData());
    // The project is already saved here; a failed flush still returns 1, because the report did
    // not reach its reader.
    return std::fflush(stdout) == 0 ? ExitOk : ExitRejected;
}
