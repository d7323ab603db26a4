// dorlix5kz-cli: checks and calculates project files without a screen.
#include "CliProject.h"
#include "RegOptionsStore.h"
#include "WexProgramEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

constexpr int ExitOk = 0, ExitRejected = 1, ExitUsage = 2;

const char* const Usage =
    "usage: dorlix5kz-cli check FILE\n"
    "       dorlix5kz-cli calc FILE [--value-log PATH|-] [--json] [--csv]\n"
    "options: --locale NAME   number format of this locale (default: the user's)\n"
    "         --help          this text\n"
    "\n"
    "check  reads and checks a project file: prints OK, or the reason on standard error.\n"
    "calc   opens a project file as the program does (with the options of the settings store),\n"
    "       calculates every system in file order and writes the value log (to PATH, or to\n"
    "       standard output for -), a JSON document of every input and result (--json), or a\n"
    "       CSV table of the main figures (--csv). Without an output option it writes the CSV.\n"
    "exit codes: 0 ok, 1 file rejected or unreadable, 2 wrong usage\n";

int UsageError(const QString& why)
{
    std::fprintf(stderr, "dorlix5kz-cli: %s\n%s", why.toLocal8Bit().constData(), Usage);
    return ExitUsage;
}

int Rejected(const QString& fileName, const std::optional<TProjectFileMessage>& message)
{
    // The reader stays silent for a few rejections (too many systems, a
    // combination of sections no program version wrote); say something all the same.
    const QString text = message ? message->Text
                                 : QStringLiteral("%1: not a project this program can open (more than 250 "
                                                  "systems, or its currency, units and power sections do not "
                                                  "belong together)")
                                       .arg(fileName);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return ExitRejected;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Qt switched the C library to the user's locale; numbers in files never follow it.
    std::setlocale(LC_NUMERIC, "C");

    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    QLocale locale = QLocale::system();
    std::optional<QString> valueLog;
    bool json = false, csv = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--locale") || a == QLatin1String("--value-log")) {
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("%1 needs a value").arg(a));
            if (a == QLatin1String("--locale"))
                locale = QLocale(args[++i]);
            else
                valueLog = args[++i];
        } else if (a == QLatin1String("--json")) {
            json = true;
        } else if (a == QLatin1String("--csv")) {
            csv = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return UsageError(QStringLiteral("unknown option %1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2 || (positional[0] != QLatin1String("check") && positional[0] != QLatin1String("calc")))
        return UsageError(QStringLiteral("give a command (check or calc) and one project file"));
    const bool check = positional[0] == QLatin1String("check");
    if (check && (valueLog || json || csv))
        return UsageError(QStringLiteral("check takes no output options"));
    if (!check && !valueLog && !json && !csv)
        csv = true;
    if ((json || csv) && valueLog && *valueLog == QLatin1String("-"))
        return UsageError(QStringLiteral("standard output can take one kind of output only"));
    if (json && csv)
        return UsageError(QStringLiteral("choose --json or --csv"));

    InstallDebugMessageRouting();
    const QString fileName = positional[1];
    TCliProgram program(locale, std::make_unique<TRegOptionsStore>());
    std::optional<TProjectFileMessage> message;
    if (check) {
        if (!program.Check(fileName, message))
            return Rejected(fileName, message);
        std::puts("OK");
        return ExitOk;
    }
    if (!program.Open(fileName, message))
        return Rejected(fileName, message);

    TVarG5Globals& g = program.Globals();
    if (valueLog) {
        if (*valueLog == QLatin1String("-")) {
            WriteValueLog(g, std::cout);
        } else {
            std::ofstream out(QFile::encodeName(*valueLog).toStdString(), std::ios::trunc);
            if (!out) {
                std::fprintf(stderr, "dorlix5kz-cli: cannot write %s\n", valueLog->toLocal8Bit().constData());
                return ExitRejected;
            }
            WriteValueLog(g, out);
        }
    }
    if (json) {
        const QByteArray document = ProjectJson(g, QFileInfo(fileName).fileName()).toJson();
        std::fwrite(document.constData(), 1, static_cast<std::size_t>(document.size()), stdout);
    }
    if (csv) {
        const QByteArray table = ProjectCsv(g);
        std::fwrite(table.constData(), 1, static_cast<std::size_t>(table.size()), stdout);
    }
    std::fflush(stdout);
    return ExitOk;
}
