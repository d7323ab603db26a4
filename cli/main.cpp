// dorlix5kz-cli: checks, calculates, converts and reports project files without a screen.
#include "CliDutyCycle.h"
#include "CliProject.h"
#include "ProjectEconomicsSection.h"
#include "ReportActions.h"
#include "SnapshotOptionsStore.h"
#include "WexDebugLog.h"
#include "WexFileIo.h"
#include "WexProgramEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <numeric>
#include <sstream>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Scripts depend on these values and the last line of the usage text lists them, so the three
// constants and that line have to change together.
constexpr int ExitOk = 0, ExitRejected = 1, ExitUsage = 2;

// Printed with fputs, not as a printf format, which is why the percent signs inside stand single.
// The text repeats option names, defaults and limits that the code below decides for itself, so a
// change there needs the matching change here.
const char* const Usage =
    "usage: dorlix5kz-cli check FILE\n"
    "       dorlix5kz-cli calc FILE [--value-log PATH|-] [--json | --csv | --cells | --economics]\n"
    "                     [--lifetime YEARS] [--discount-rate PCT] [--escalation PCT] [--maintenance X]\n"
    "       dorlix5kz-cli convert FILE OUT\n"
    "       dorlix5kz-cli report FILE [--format pdf|rtf|html|gif|bmp|jpg|tiff] [--summary] [--out PATH]\n"
    "       dorlix5kz-cli dutycycle LOGFILE [--column N] [--time-column N] [--kind flow|speed|power]\n"
    "                     [--full-scale X] [--application fan|pump|tower] [--apply FILE [--system N]]\n"
    "options: --locale NAME   number format of this locale (default: the user's)\n"
    "         --defaults      the program's default options instead of the user's stored ones\n"
    "         --version       the program's version\n"
    "         --help          this text\n"
    "\n"
    "FILE is a project file, or - for standard input.\n"
    "check    reads and checks a project file: prints OK, or the reason on standard error.\n"
    "calc     opens a project file as the program's Open does (with the user's stored options,\n"
    "         or the defaults with --defaults), then calculates it as its \"Continue\" does, so\n"
    "         every figure is the one the program shows: a single-system project is its first\n"
    "         system as the editor holds it, and every system of a multi-system project takes\n"
    "         the utility values of Step 2. It writes the value log (to PATH, or to standard\n"
    "         output for -), a JSON document of every input and result (--json), a CSV table\n"
    "         of the main figures (--csv), or the result cells (--cells): for each calculated\n"
    "         system one line \"system N cell K: TEXT\" per cell the results write, K from 2\n"
    "         to 99. Without an output option it writes the CSV. The JSON document holds the\n"
    "         life-cycle economics under \"economics\": per system and for the project the\n"
    "         first-year figures, cash flows, NPV, IRR, discounted payback, levelised costs and\n"
    "         the sensitivities (utility rate, operating hours and drive cost 20 % lower and\n"
    "         higher, the duty cycle one point toward low and full flow). --economics prints\n"
    "         the ranking of the systems as CSV (system, discounted payback, yearly savings,\n"
    "         NPV, IRR, CO2 avoided a year, levelised cost of the saved energy per kWh, cost\n"
    "         of the CO2 avoided per ton or metric tonne), best NPV first. The CO2 is in the\n"
    "         unit Step 4 shows the project's in. The economics take the project's own\n"
    "         inputs, else the stored options (lifetime 15 years, discount rate 7 %, energy\n"
    "         price escalation 2 % a year, maintenance difference 0 by default); --lifetime,\n"
    "         --discount-rate and --escalation (both in percent) and --maintenance (money a\n"
    "         year, above 0 when the drive costs more to keep) override them for this run.\n"
    "convert  reads a project file (every system as the file holds it) and saves it to OUT as\n"
    "         the program saves (the current layout; OUT may be FILE itself).\n"
    "report   opens and calculates a project file as calc does and writes its energy report in\n"
    "         a format (default pdf): the full report with the sections and charts of the\n"
    "         stored report layout (all of them with --defaults), or the summary page alone\n"
    "         with --summary. It writes to PATH, or to the project file's name with the\n"
    "         format's extension in the current folder (\"Enervisor Project\" for standard\n"
    "         input). An image format writes one file per page, NAME_1.EXT, NAME_2.EXT, ...\n"
    "         when the report has more than one page. The files written are listed on\n"
    "         standard output; a report that takes longer than a second tells its progress\n"
    "         on standard error. No display is needed.\n"
    "dutycycle reads a log of measured flow, speed or power (CSV or TSV: a timestamp column\n"
    "         and a value column; the separator, decimal mark, header row, timestamp format and\n"
    "         columns are guessed, --time-column and --column name the columns, counted from 1)\n"
    "         and prints the duty cycle it gives: the hours at each of the ten flow points and\n"
    "         their times in whole percent adding up to 100, and what it skipped. A value is in\n"
    "         percent of --full-scale X (default 100); speed is flow, and power gives flow by\n"
    "         the affinity law (power ~ flow^3, for fans, pumps and cooling-tower fans alike).\n"
    "         Each sample holds until the next timestamp; intervals over an hour are skipped.\n"
    "         With --apply FILE the times go into system N (default 1, counted in the file's\n"
    "         order) of the project file, whose flow percents are the points, and the project\n"
    "         is saved as the program saves it (a failed save keeps the previous file).\n"
    "The settings store is only read, never written. A message the program would show goes\n"
    "to standard error.\n"
    "exit codes: 0 ok, 1 file rejected, unreadable or not written, 2 wrong usage\n";

// One line that says what is wrong and where the help is, not the whole
// help after every typing slip.
int UsageError(const QString& why)
{
    // The reason is passed as an argument and never as the format, so a percent sign typed by the
    // user is printed as it stands. The returned code lets a caller leave main with a single
    // return statement.
    std::fprintf(stderr, "dorlix5kz-cli: %s\nTry 'dorlix5kz-cli --help' for more information.\n",
                 why.toLocal8Bit().constData());
    return ExitUsage;
}

// The locale of a name such as "de_DE", "en_US.UTF-8" or "C"; none for a name
// QLocale does not know (it would quietly answer "C", or another country's
// form of the language).
std::optional<QLocale> LocaleNamed(QString name)
{
    // These two names have to be accepted ahead of the test below, which takes the language C as
    // the sign of an unknown name.
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    // Encoding and modifier are cut off and a hyphen counts as an underscore: "en_US.UTF-8"
    // becomes "en_US", and "de-DE@euro" becomes "de_DE".
    name = name.section(u'.', 0, 0).section(u'@', 0, 0).replace(u'-', u'_');
    const QLocale locale(name);
    const QStringList parts = name.split(u'_');
    // QLocale never fails, so the name is checked by turning its answer back into a code. An
    // unknown language comes back as C, and a replaced one no longer matches the first part of the
    // name.
    if (locale.language() == QLocale::C || QLocale::languageToCode(locale.language()) != parts[0])
        return std::nullopt;
    // With more than one part the last must be the territory QLocale settled on. A name like
    // "en_XX" gets the language right but falls back to another territory, and so is refused here.
    // A bare "de" has one part and skips this test.
    if (parts.size() > 1 && QLocale::territoryToCode(locale.territory()) != parts.back())
        return std::nullopt;
    return locale;
}

bool Write(const QByteArray& bytes)
{
    // A short count means the stream took only part of the bytes. An empty array writes nothing
    // and counts as success, because 0 equals 0.
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
           static_cast<std::size_t>(bytes.size());
}

// The options that take a value.
bool TakesValue(const char* option)
{
    // Both CommandOf and the loop in main use this list to step over values, so they agree on
    // which argument is the command. An option added here that main's loop does not handle by name
    // is collected as a dutycycle option.
    for (const char* o : {"--locale", "--value-log", "--format", "--out", "--column", "--time-column", "--kind",
                          "--full-scale", "--application", "--apply", "--system", "--lifetime", "--discount-rate",
                          "--escalation", "--maintenance"})
        if (std::strcmp(option, o) == 0)
            return true;
    return false;
}

// The command of a command line (its first argument that is neither an
// option nor an option's value), before the application is made.
std::string CommandOf(int argc, char* argv[])
{
    // For "--locale de_DE report FILE" the first two arguments are stepped over and "report" is
    // returned. If the last option lacks its value, the extra step runs past argc and ends the
    // loop; main reports that mistake later.
    for (int i = 1; i < argc; ++i) {
        if (TakesValue(argv[i]))
            ++i;
        else if (argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0)
            return argv[i];
    }
    return {};
}

// A progress line on standard error, only for work that lasts longer than a
// second: rewritten in place on a terminal, a line at most each second elsewhere.
class TProgressLine {
public:
    // The second of silence counts from construction, so the object has to be made right before
    // the work it measures.
    TProgressLine() { m_clock.start(); }
    ~TProgressLine()
    {
        // The line on a terminal has no line end of its own. Without this one, the next message or
        // the shell prompt would continue on it; if nothing was shown, nothing is added.
        if (m_shown && m_terminal)
            std::fputc('\n', stderr);
    }
    // A copy would run the destructor a second time and end the line twice.
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    void Tell(const char* what, int done, int total)
    {
        const qint64 now = m_clock.elapsed();
        // Nothing is printed in the first second, not even the last step. After that a terminal
        // gets a new line at most every 200 ms: shown at 1100, a call at 1250 is dropped and one
        // at 1300 is printed. The step where done reaches total skips this interval, so the final
        // count is seen.
        if (now < 1000 || (m_shown && now - m_last < (m_terminal ? 200 : 1000) && done < total))
            return;
        m_last = now;
        m_shown = true;
        std::fprintf(stderr, m_terminal ? "\rdorlix5kz-cli: %s %d of %d" : "dorlix5kz-cli: %s %d of %d\n", what, done,
                     total);
        std::fflush(stderr);
    }

private:
    QElapsedTimer m_clock;
    // Read only once m_shown is true, so the starting 0 never holds back the first line.
    qint64 m_last = 0;
    bool m_shown = false;
    // Asked once, when the object is made; it decides the interval, the line format and the
    // closing line end together.
    bool m_terminal = ::isatty(STDERR_FILENO) == 1;
};

// The energy report of the opened and calculated project, written in a format.
int WriteProjectReport(TCliProgram& program, TReportFormat format, bool summary, const QString& out,
                       const QLocale& locale)
{
    // Tested before the report is prepared, so a wrong target is told at once and not after all
    // the work.
    if (QFileInfo(out).isDir()) {
        PrintWriteError(out, QStringLiteral("it is a folder"));
        return ExitRejected;
    }
    // The choice of pages is made on the session's own layout and has to stand before
    // BuildReportOrder is called below. It takes effect in memory for this run.
    TReportLayout& layout = program.Session().Steps().ReportLayout();
    if (summary)
        layout.Page_R1Click();
    else
        layout.Page_R2Click();
    std::optional<TReportDocument> report;
    TReportWriteResult written;
    {
        // One object covers both preparing and writing, so the second of silence counts over the
        // two together. The block around it ends the progress line before an error message or the
        // file list is printed.
        TProgressLine progress;
        program.Report().BuildReportOrder();
        // An RTF report leaves out the framed savings box, as Step 5's export does.
        report = program.Report().PrepareReport(format == TReportFormat::Rtf, [&](int done, int total) {
            progress.Tell("preparing the report: system", done, total);
            return true;
        });
        // An empty optional is the only sign of failure here, and WriteReport below needs a
        // document to work on, so the function leaves first.
        if (!report) {
            PrintError(QStringLiteral("dorlix5kz-cli: the report could not be prepared"));
            return ExitRejected;
        }
        // The tests make a report last longer than a second on any machine:
        // a pause after its first page.
        const int pauseAfterFirstPage = qEnvironmentVariableIntValue("DORLIX5KZ_CLI_PAUSE_AFTER_FIRST_PAGE_MS");
        written = WriteReport(*report, format, out, locale, [&](int done, int total) {
            // An unset or non-numeric variable reads as 0 and gives no pause. The test for a
            // positive value also keeps a negative one from turning into a huge unsigned sleep.
            if (done == 1 && pauseAfterFirstPage > 0)
                QThread::msleep(static_cast<unsigned long>(pauseAfterFirstPage));
            progress.Tell("writing the report: page", done, total);
            return true;
        });
    }
    // A failed export put none of its files in place (WriteReport): the
    // previous files are as they were.
    if (!written.Ok()) {
        PrintWriteError(written.FailedFile, written.Reason);
        return ExitRejected;
    }
    // The names are printed in the encoding the file system uses, one to a line, so that a script
    // can pass them on as paths.
    for (const QString& file : written.Files)
        std::puts(QFile::encodeName(file).constData());
    // The list may still sit in the buffer, so it is flushed here, where a failure can still
    // change the exit code.
    return std::fflush(stdout) == 0 ? ExitOk : ExitRejected;
}

} // namespace

// Works in stages whose order matters. The arguments are first only collected, then checked
// against the command, and only then is a file read, so wrong usage ends with code 2 before any
// input is touched. After that the project is checked, and convert and check finish early. calc
// and report go on through OpenAndContinue, report leaves with its own writer, and calc prints
// what was asked for. The dutycycle command branches off before the project file is read and hands
// its request to RunDutyCycle.
int main(int argc, char* argv[])
{
    WexFileIo::IgnoreFileSizeSignal();
    // The report draws its charts with Qt Charts, which needs a widget
    // application; it never needs a display.
    const bool reportCommand = CommandOf(argc, argv) == "report";
    if (reportCommand) {
        // Qt picks its platform plugin while the QApplication is constructed, so this has to be
        // set before that. It replaces a value the user may have in the environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Outside a desktop session there is no runtime folder: the tool's
        // own private one, where Qt would otherwise complain and take it.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QByteArray runtime = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
            if (::mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
                qputenv("XDG_RUNTIME_DIR", runtime);
        }
    }
    // Only report pays for a widget application; the other commands need no more than the core
    // one. Declared ahead of the program and its models, it is destroyed after them.
    const std::unique_ptr<QCoreApplication> app =
        reportCommand ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Qt switched the C library to the user's locale; numbers in files never follow it.
    std::setlocale(LC_NUMERIC, "C");

    QStringList args = app->arguments().mid(1);
    // Help and version are looked for before the rest is parsed, so they answer with code 0 even
    // when other arguments are wrong or no command is given.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::puts("dorlix5kz-cli " DORLIX_VERSION);
        return ExitOk;
    }
    QLocale locale = QLocale::system();
    // Optionals keep "not given" apart from "given but empty", which the test for an empty --out
    // below relies on.
    std::optional<QString> valueLog, formatName, out;
    // The dutycycle command's options, checked once the command is known.
    std::vector<std::pair<QString, QString>> dutyOptions;
    bool json = false, csv = false, cells = false, defaults = false, summary = false, economics = false;
    // The economic inputs given for this run.
    std::vector<std::pair<QString, QString>> economicOptions;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The argument after such an option is taken as its value whatever it looks like. That is
        // what lets "--maintenance -50" pass a negative number and "--value-log -" name standard
        // output.
        if (TakesValue(a.toLatin1().constData())) {
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("%1 needs a value").arg(a));
            const QString& value = args[++i];
            if (a == QLatin1String("--value-log")) {
                valueLog = value;
                continue;
            }
            if (a == QLatin1String("--format")) {
                formatName = value;
                continue;
            }
            if (a == QLatin1String("--out")) {
                out = value;
                continue;
            }
            if (a == QLatin1String("--lifetime") || a == QLatin1String("--discount-rate") ||
                a == QLatin1String("--escalation") || a == QLatin1String("--maintenance")) {
                economicOptions.emplace_back(a, value);
                continue;
            }
            // Every value option not picked out above, except --locale, belongs to dutycycle. They
            // are kept as pairs because the command may come later on the line.
            if (a != QLatin1String("--locale")) {
                dutyOptions.emplace_back(a, value);
                continue;
            }
            const std::optional<QLocale> named = LocaleNamed(value);
            if (!named)
                return UsageError(QStringLiteral("unknown locale %1").arg(value));
            locale = *named;
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a == QLatin1String("--csv")) {
            csv = true;
        } else if (a == QLatin1String("--cells")) {
            cells = true;
        } else if (a == QLatin1String("--economics")) {
            economics = true;
        } else if (a == QLatin1String("--defaults")) {
            defaults = true;
        } else if (a == QLatin1String("--summary")) {
            summary = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return UsageError(QStringLiteral("unknown option %1").arg(a));
        } else {
            // The command comes first, then its files. A lone "-" arrives here too, as it does not
            // start with two dashes.
            positional << a;
        }
    }
    // value(0) gives an empty string when there is no argument at all, where an index would be out
    // of range.
    const QString command = positional.value(0);
    const bool check = command == QLatin1String("check"), calc = command == QLatin1String("calc"),
               convert = command == QLatin1String("convert"), report = command == QLatin1String("report"),
               dutycycle = command == QLatin1String("dutycycle");
    if (command.isEmpty())
        return UsageError(QStringLiteral("give a command: check, calc, convert, report or dutycycle"));
    if (!check && !calc && !convert && !report && !dutycycle)
        return UsageError(
            QStringLiteral("unknown command %1 (the commands are check, calc, convert, report and dutycycle)").arg(command));
    if (!dutycycle && !dutyOptions.empty())
        return UsageError(QStringLiteral("%1 takes no option %2").arg(command, dutyOptions.front().first));
    // The count includes the command itself: three for convert, two for the others. The later uses
    // of positional[1] and positional[2] rely on it.
    if (positional.size() != (convert ? 3 : 2))
        return UsageError(convert     ? QStringLiteral("convert takes a project file and the file to write")
                          : dutycycle ? QStringLiteral("dutycycle takes one log file")
                                      : QStringLiteral("%1 takes one project file").arg(command));
    // From here on these options can be set only for calc, and after the next test the report
    // options only for report, so the later code need not ask for the command again.
    if (!calc && (valueLog || json || csv || cells || economics || !economicOptions.empty()))
        return UsageError(QStringLiteral("%1 takes no output options").arg(command));
    if (!report && (formatName || out || summary))
        return UsageError(QStringLiteral("%1 takes no report options").arg(command));
    // Pdf stands unless a name is given. The optional can be empty only after a name that
    // ReportFormatOfName does not know, so the message below may read formatName, and the report
    // branch may read format.
    std::optional<TReportFormat> format = TReportFormat::Pdf;
    if (formatName)
        format = ReportFormatOfName(*formatName);
    if (!format)
        return UsageError(QStringLiteral("unknown report format %1").arg(*formatName));
    if (out && out->isEmpty())
        return UsageError(QStringLiteral("--out needs a file name"));
    if (convert && positional[2] == QLatin1String("-"))
        return UsageError(QStringLiteral("convert writes to a file"));
    // A value log counts as an output of its own, so "--value-log" alone adds no CSV.
    if (calc && !valueLog && !json && !csv && !cells && !economics)
        csv = true;
    // Only a log sent to standard output clashes with the results; a log written to a file can go
    // with any of them.
    if ((json || csv || cells || economics) && valueLog && *valueLog == QLatin1String("-"))
        return UsageError(QStringLiteral("standard output can take one kind of output only"));
    // The flags are added as numbers: --json with --csv gives 2 and is refused.
    if (int{json} + int{csv} + int{cells} + int{economics} > 1)
        return UsageError(QStringLiteral("choose one of --json, --csv, --cells and --economics"));
    // CSV and cells show no economic figures. Since the default CSV is already chosen above, "calc
    // FILE --lifetime 10" ends here too and does not quietly ignore the option.
    if (!economicOptions.empty() && !json && !economics)
        return UsageError(QStringLiteral("the economic inputs need --json or --economics"));
    // Checked here, before anything is read; put over the project's (or the
    // stored) inputs once the project is open.
    std::vector<std::function<void(TWexEconomicInputs&)>> economicChanges;
    for (const auto& [option, value] : economicOptions) {
        bool number = false;
        // Read with the C locale, so the decimal mark is a point whatever --locale says.
        const double v = QLocale::c().toDouble(value, &number);
        const bool lifetime = option == QLatin1String("--lifetime"), rate = option == QLatin1String("--discount-rate"),
                   escalation = option == QLatin1String("--escalation");
        // Captures copies, because it is kept in economicChanges and called again after this
        // loop's variables are gone. Each call sets exactly one field and leaves the others alone.
        const auto change = [=](TWexEconomicInputs& in) {
            if (lifetime)
                in.LifetimeYears = std::abs(v) < 1e6 ? static_cast<int32_t>(v) : 0;
            else if (rate)
                in.DiscountRate = v / 100;
            else if (escalation)
                in.EnergyEscalation = v / 100;
            else
                in.MaintenanceDifference = v;
        };
        // Tried on freshly made inputs first, so the verdict concerns this one option and not what
        // the project holds.
        TWexEconomicInputs probe;
        change(probe);
        // The cast in the change would cut 12.5 years to 12 and hide the mistake, so a lifetime is
        // compared with its floor as well. The limits in the message are multiplied by 100 to
        // match the percent the user typed.
        if (!number || (lifetime && v != std::floor(v)) || !EconomicInputsValid(probe))
            return UsageError(lifetime ? QStringLiteral("--lifetime needs whole years from %1 to %2, not %3")
                                             .arg(EconomicsLifetimeMin).arg(EconomicsLifetimeMax).arg(value)
                              : rate || escalation
                                  ? QStringLiteral("%1 needs a percentage from %2 to %3, not %4")
                                        .arg(option).arg(EconomicsRateMin * 100).arg(EconomicsRateMax * 100).arg(value)
                                  : QStringLiteral("--maintenance needs a number, not %1").arg(value));
        economicChanges.push_back(change);
    }

    if (dutycycle) {
        if (valueLog || json || csv || cells || formatName || out || summary)
            return UsageError(QStringLiteral("dutycycle takes no output or report options"));
        TCliDutyCycleRequest request;
        request.LogFile = positional[1];
        bool systemGiven = false;
        for (const auto& [option, value] : dutyOptions) {
            bool number = false;
            if (option == QLatin1String("--column") || option == QLatin1String("--time-column") ||
                option == QLatin1String("--system")) {
                const int n = value.toInt(&number);
                // Columns and systems are counted from 1, so 0 and negative numbers are refused
                // along with text.
                if (!number || n < 1)
                    return UsageError(QStringLiteral("%1 needs a number from 1, not %2").arg(option, value));
                if (option == QLatin1String("--column"))
                    request.ValueColumn = n;
                else if (option == QLatin1String("--time-column"))
                    request.TimeColumn = n;
                else
                    request.System = n, systemGiven = true;
            } else if (option == QLatin1String("--full-scale")) {
                request.FullScale = value.toDouble(&number);
                // Written as a negated comparison so that a value that is not a number fails as
                // well; infinity passes the comparison and is caught by isfinite.
                if (!number || !(request.FullScale > 0) || !std::isfinite(request.FullScale))
                    return UsageError(QStringLiteral("--full-scale needs a number above 0, not %1").arg(value));
            } else if (option == QLatin1String("--kind")) {
                const std::optional<TDutyCycleKind> kind = DutyCycleKindNamed(value);
                if (!kind)
                    return UsageError(QStringLiteral("unknown kind %1 (flow, speed or power)").arg(value));
                request.Kind = *kind;
            } else if (option == QLatin1String("--application")) {
                request.ApplicationType = ApplicationNamed(value);
                if (!request.ApplicationType)
                    return UsageError(QStringLiteral("unknown application %1 (fan, pump or tower)").arg(value));
            } else if (value.isEmpty() || value == QLatin1String("-")) {
                // Only --apply is left at this point. The project is saved back to the file it
                // came from, so standard input cannot stand in for it.
                return UsageError(QStringLiteral("--apply needs a project file"));
            } else {
                request.Project = value;
            }
        }
        // Tested after the loop because --system may come before --apply on the line.
        if (systemGiven && !request.Project)
            return UsageError(QStringLiteral("--system needs --apply"));
        if (request.TimeColumn && request.TimeColumn == request.ValueColumn)
            return UsageError(QStringLiteral("--column and --time-column name the same column"));
        InstallDebugMessageRouting();
        return RunDutyCycle(request, locale, defaults);
    }

    InstallDebugMessageRouting();
    const QString fileName = positional[1];
    std::optional<TProjectFileMessage> message;
    QByteArray bytes;
    // The bytes are read once and used for both the check and the open, since standard input
    // cannot be read a second time.
    if (!ReadProjectInput(fileName, bytes, message)) {
        PrintError(RejectionText(fileName, false, message, {}));
        return ExitRejected;
    }
    // The user's store read once (or nothing read, for --defaults); the
    // options the start-up would repair or store stay in memory.
    TCliProgram program(locale, std::make_unique<TSnapshotOptionsStore>(!defaults));
    TProjectFileContent checked;
    // convert needs the project open for the save that follows, so it opens at once. The others
    // only run the check pass here; calc and report open the same bytes again in OpenAndContinue.
    const bool ok = convert ? program.Open(fileName, bytes, message, checked) : program.Check(bytes, message, checked);
    // The text decides, not ok alone: it is also filled for a file with more systems than the
    // program holds, where the program gives no message.
    if (const QString rejected = RejectionText(fileName, ok, message, checked); !rejected.isEmpty()) {
        PrintError(rejected);
        return ExitRejected;
    }
    if (check) {
        std::puts("OK");
        return ExitOk;
    }

    if (convert)
        return SaveOpenedProject(program, positional[2], checked) ? ExitOk : ExitRejected;

    // The value log is written while the systems are calculated: to standard
    // output at once, or kept to replace PATH whole when everything is there.
    std::ostringstream logText;
    std::optional<TWexDebugLog> log;
    // The cast gives both branches one type, as std::cout and a string stream differ. The log
    // writes into logText while the systems are calculated, so logText is declared first and
    // outlives it.
    if (valueLog)
        log.emplace(*valueLog == QLatin1String("-") ? static_cast<std::ostream&>(std::cout) : logText);
    std::vector<TCliSystemCells> shownCells;
    if (!program.OpenAndContinue(fileName, bytes, log ? &*log : nullptr, cells ? &shownCells : nullptr)) {
        // The check passed, so the program's own message (already on
        // standard error) says why; without one, say that it failed.
        if (program.MessagesShown() == 0)
            PrintError(RejectionText(fileName, false, std::nullopt, checked));
        return ExitRejected;
    }
    if (report) {
        const QString name = ReportProjectName(fileName == QLatin1String("-") ? QString() : fileName);
        return WriteProjectReport(program, *format, summary,
                                  out ? *out : QDir::current().filePath(name + ReportFormatSuffix(*format)), locale);
    }
    // Comes before any result is printed, so when the log cannot be written the run ends with code
    // 1 and no results on standard output.
    if (valueLog && *valueLog != QLatin1String("-")) {
        // Written whole or not at all: a full disk keeps the previous log.
        std::string reason;
        if (!WexFileIo::WriteFileAtomically(QFile::encodeName(*valueLog).toStdString(), logText.str(), reason)) {
            PrintWriteError(*valueLog, QString::fromStdString(reason));
            return ExitRejected;
        }
    }
    TVarG5Globals& g = program.Globals();
    TProjectEconomicsModel& economicsModel = program.Economics();
    if (!economicChanges.empty()) {
        // Starts from the inputs in force, so what was not given on the command line keeps its
        // value. The changes run in the order typed, and a repeated option therefore ends with its
        // last value.
        TWexEconomicInputs inputs = economicsModel.Inputs();
        for (const auto& change : economicChanges)
            change(inputs);
        economicsModel.SetProjectInputs(inputs);
    }
    if (json) {
        QJsonObject root =
            ProjectJson(g, fileName == QLatin1String("-") ? fileName : QFileInfo(fileName).fileName()).object();
        // The JSON's systems count slots 1..N; so do its economics.
        std::vector<int32_t> systemSlots(static_cast<std::size_t>(g.GetSystemCount()));
        // Three systems give the slots 1, 2 and 3.
        std::iota(systemSlots.begin(), systemSlots.end(), 1);
        // Read after the run's changes are set, and used for both calculations, so the figures and
        // their sensitivities rest on the same inputs.
        const TWexEconomicInputs inputs = economicsModel.Inputs();
        root["economics"] = EconomicsJson(CalculateProjectEconomics(g.ProjectAnalysis, systemSlots, inputs),
                                          CalculateSensitivities(g.ProjectAnalysis, systemSlots, inputs));
        Write(QJsonDocument(root).toJson());
    }
    if (economics) {
        // Called after any new inputs are set and before the ranking is taken from the model.
        economicsModel.Refresh();
        Write(economicsModel.RankingCsv());
    }
    if (csv)
        Write(ProjectCsv(g, program.Fields(), program.Editor()));
    if (cells)
        Write(CellLines(shownCells));
    // The value log goes through std::cout and the results through stdout, so both are flushed. A
    // failure that shows only when buffered bytes go out, such as a full disk, becomes exit code 1
    // here.
    std::cout.flush();
    if (std::fflush(stdout) != 0) {
        PrintError(QStringLiteral("dorlix5kz-cli: cannot write standard output"));
        return ExitRejected;
    }
    return ExitOk;
}
