// The batch tool as a user runs it: the real program, real files, its output
// and exit codes; files it must refuse, a settings store it must never write,
// and saves onto a full disk.
#include "DiskFaults.h"
#include "ToolOutput.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CliRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
};

struct CliTest : ::testing::Test {
    QTemporaryDir home;

    // Runs the tool; a run that outlasts the timeout is killed and reported unfinished.
    CliRun Cli(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 60000,
               const QString& workingFolder = {})
    {
        QProcess p;
        if (!workingFolder.isEmpty())
            p.setWorkingDirectory(workingFolder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", ConfigHome()); // a user of the test's own
        env.insert("LANG", "C.UTF-8");
        env.remove("LC_ALL");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_PROGRAM), args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        CliRun r;
        r.finished = p.waitForFinished(timeoutMs);
        EXPECT_TRUE(r.finished) << args.join(' ').toStdString() << " did not end within " << timeoutMs << " ms";
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    // Standard error without the report's progress lines: how long a report
    // takes (and so whether it tells its progress) depends on the machine.
    static QByteArray WithoutProgress(const QByteArray& err)
    {
        QByteArray kept;
        for (const QByteArray& line : err.split('\n'))
            if (!line.startsWith("dorlix5kz-cli: preparing the report: ")
                && !line.startsWith("dorlix5kz-cli: writing the report: ") && !line.isEmpty())
                kept += line + '\n';
        return kept;
    }
    // Exit code 2 and one line of what is wrong, then where the help is.
    void ExpectUsageError(const QStringList& args)
    {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith("\nTry 'dorlix5kz-cli --help' for more information.\n")) << args.join(' ').toStdString();
    }
    QString ConfigHome() const { return home.filePath("config"); }
    QString StoreFolder() const { return home.filePath("config/DORLIX5KZ"); }
    QString Example(const char* name) const { return QStringLiteral(EXAMPLES_DIR "/") + name; }
    QByteArray ExampleBytes(const char* name) const
    {
        QFile f(Example(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Writes text with CR LF line ends.
    QString Write(const QString& name, QByteArray text, bool crlf = true)
    {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(crlf ? text.replace("\n", "\r\n") : text);
        return f.fileName();
    }
};

const QByteArray ProjectHead = "[POWER]\nHP\n[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n";
const QByteArray MultiSystem = "[PROJECT-TYPE]\n1\n";
const QByteArray FanItem = "[SYSTEM ITEM START]\nAPP=Fan\nATP=0\nFLW=1\nMHP=500\nMEF=95\nHPD=24\nDPW=7\nWPY=52\n"
                           "URT=0.1\n[SYSTEM ITEM END]\n";

// A system item of the tests below: a fan (type 0) or cooling tower (type 2)
// at 95 % motor efficiency, all year round, with the present flow control
// flw, its duty cycle by falling flow and the utility rate; no demand
// charges and no alternate rate.
QByteArray Item(const QByteArray& name, int type, int flw, const QByteArray& hp, const QByteArray& rate)
{
    const QByteArray duty = type == 2 ? "FTC=10,20,30,40,50,60,70,80,90,100;\nDTC=0,0,5,16,23,23,21,9,3,0;\n"
                                      : "FTC=100,90,80,70,60,50,40,30,20,10;\nDTC=0,3,9,21,23,23,16,5,0,0;\n";
    return "[SYSTEM ITEM START]\nAPP=" + name + "\nATP=" + QByteArray::number(type) + "\nFLW=" +
           QByteArray::number(flw) + "\nMHP=" + hp + "\nMEF=95\nHPD=24\nDPW=7\nWPY=52\n" + duty +
           "CHU=0\nART=0\nDCH=0\nDMR=0\nURT=" + rate + "\n[SYSTEM ITEM END]\n";
}

// The built-in curves by falling flow (100 % ... 10 %): the drive, the fan's
// outlet damper, and a system run across the line.
using TCurve = std::array<double, 10>;
const TCurve DriveCurve{1.0327, 0.7552, 0.5275, 0.3545, 0.2241, 0.13022, 0.0673, 0.02876, 0.0089, 0.0011};
const TCurve DamperCurve{1.11, 1.07, 1.04, 0.99, 0.94, 0.87, 0.80, 0.72, 0.64, 0.56};
const TCurve AcrossTheLine{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// The fan's duty cycle (time percents by falling flow); the cooling tower
// items above spend the same times at the same flows.
const TCurve FanTime{0, 3, 9, 21, 23, 23, 16, 5, 0, 0};

// A year's energy in kWh worked out by hand: at each flow point the shaft
// power (motor kW times the curve) for its share of 8760 hours, through the
// motor's efficiency.
double YearlyKwh(double motorKw, double efficiencyPercent, const TCurve& curve, const TCurve& time = FanTime)
{
    double kwh = 0;
    for (std::size_t p = 0; p < curve.size(); ++p)
        kwh += time[p] / 100 * 8760 * curve[p] * motorKw / (efficiencyPercent / 100);
    return kwh;
}
double SavedKwh(double motorKw, double efficiencyPercent)
{
    return YearlyKwh(motorKw, efficiencyPercent, DamperCurve) - YearlyKwh(motorKw, efficiencyPercent, DriveCurve);
}

QJsonObject JsonOf(const CliRun& r)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.err.toStdString();
    return doc.object();
}
QJsonObject Case(const QJsonValue& system, int c)
{
    return system["results"]["cases"][c - 1].toObject();
}

} // namespace

TEST_F(CliTest, CheckAcceptsTheExamplesAndNamesTheFaultOfABadFile)
{
    for (const char* name : {"single-fan.DRLX5KProj", "plant.DRLX5KProj"}) {
        const CliRun r = Cli({"check", Example(name)});
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.out, "OK\n");
    }
    const QString bad = Write("bad.DRLX5KProj", ProjectHead + "[SYSTEM ITEM START]\nDTC=50,50,1,0,0,0,0,0,0,0;\n"
                                                              "[SYSTEM ITEM END]\n");
    const CliRun r = Cli({"check", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Flow Time Error: Line 8.\n");
    EXPECT_TRUE(r.out.isEmpty());
}

// Every file the tool cannot use is refused by check, calc and convert alike,
// at once, with its real reason.
TEST_F(CliTest, RefusedFilesNameTheirRealReason)
{
    const QString fifo = home.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = home.filePath("large.DRLX5KProj");
    {
        QFile f(large); // sparse: 32 MB and one byte that claim nothing about themselves
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64{32} << 20) + 1));
    }
    std::mt19937 rng(11);
    QByteArray random(4096, '\0');
    for (char& ch : random)
        ch = static_cast<char>(rng());
    const QString text = QString::fromLatin1(ExampleBytes("single-fan.DRLX5KProj"));
    const QByteArray utf16 = QByteArray("\xff\xfe", 2) +
                             QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray many = ProjectHead;
    for (int i = 0; i < 251; ++i)
        many += FanItem;

    const struct {
        QString file;
        QByteArray err; // without the line end
    } cases[] = {
        {Write("empty.DRLX5KProj", ""), "%1: not a project file"},
        {QStringLiteral("/etc/passwd"), "%1: not a project file"},
        {Write("random.DRLX5KProj", random, false), "%1: not a project file"},
        {Write("utf16.DRLX5KProj", utf16, false), "%1: not a project file"},
        {Write("nosystem.DRLX5KProj", "[PROJECT]\nNorth plant\n" + ProjectHead), "%1: the project has no system"},
        {Write("many.DRLX5KProj", many), "%1: more than 250 systems"},
        {Write("odd.DRLX5KProj", "[POWER]\nHP\n[DIMENSION MODE]\n0\n" + FanItem),
         "%1: its CURRENCY MODE, DIMENSION MODE and POWER sections do not belong together "
         "(it has DIMENSION MODE and POWER but no CURRENCY MODE)"},
        {Write("line.DRLX5KProj", "[PROJECT]\n" + QByteArray(2 << 20, 'x')), "File Error. %1: a line longer than 1 MB"},
        {home.filePath("missing.DRLX5KProj"), "File Error. %1: No such file or directory"},
        {home.path(), "File Error. %1: Is a directory"},
        {fifo, "File Error. %1: not a regular file"}, // no writer: not waited for
        {QStringLiteral("/dev/zero"), "File Error. %1: not a regular file"},
        {QStringLiteral("/dev/urandom"), "File Error. %1: not a regular file"},
        {large, "File Error. %1: larger than 32 MB"},
    };
    const QString out = home.filePath("out.DRLX5KProj");
    for (const auto& c : cases) {
        const QByteArray expected = QString::fromLatin1(c.err).arg(c.file).toUtf8() + "\n";
        for (const QStringList& args : {QStringList{"check", c.file}, QStringList{"calc", c.file},
                                        QStringList{"convert", c.file, out}}) {
            const CliRun r = Cli(args, {}, 20000);
            EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_EQ(r.err, expected) << args.join(' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
    EXPECT_FALSE(QFile::exists(out));
}

// Whatever file the reader accepts, from every value at its largest to every
// value at zero, gives figures: no "INF" or "NAN" in the report and no null in
// the JSON but the payback time of a case that never pays back. A negative
// value, however large, is refused on its line instead of reaching them.
TEST_F(CliTest, NoAcceptedFileGivesAnEndlessOrUndefinedFigure)
{
    const QByteArray largest = ProjectHead + MultiSystem +
                               "[CFP01]\n3\n[CFP02]\n3\n[CFP03]\n3\n[CFPC1]\n3\n[DRIVE EFFICIENCY]\n100\n"
                               "[SYSTEM ITEM START]\nAPP=Largest\nATP=0\nFLW=1\nINC=1000000\nDME=1\nSPR=5000000\n"
                               "MHR=1000\nMEF=100\nMEL=5\nMFL=21638.2\nMNR=10\nMHP=10000\nMPR=1000000\nMRM=3600\n"
                               "NSY=250\nDPW=7\nHPD=24\nHPY=8760\nWPY=52\nART=1\nDCH=100\nDMR=999\nURB=99999\n"
                               "UMR=50000\nURT=1\nCHU=1\nFTC=100,100,100,100,100,100,100,100,100,100;\n"
                               "DTC=10,10,10,10,10,10,10,10,10,10;\n[SYSTEM ITEM END]\n";
    const QByteArray zero =
        QString::fromLatin1(largest)
            .replace(QRegularExpression(QStringLiteral("(INC|SPR|MHR|MEL|MFL|MNR|MPR|ART|DCH|DMR|URB|UMR|URT)=[0-9.]+")),
                     QStringLiteral("\\1=0"))
            .replace(QStringLiteral("\n3\n"), QStringLiteral("\n0\n"))
            .toLatin1();
    // largest with one line replaced, and the message that names that line.
    const auto with = [&](const QByteArray& from, const QByteArray& to, const char* field) {
        const qsizetype at = largest.indexOf(from);
        EXPECT_GE(at, 0) << from.toStdString();
        const QByteArray line = QByteArray::number(largest.left(at).count('\n') + 1);
        return std::pair{QByteArray(largest).replace(from, to), field + QByteArray(" Error: Line ") + line + ".\n"};
    };
    const auto [co2, co2Refused] = with("3\n[CFP02]", "-1e308\n[CFP02]", "CFP Ratio");
    const auto [rate, rateRefused] = with("URT=1", "URT=-1e308", "Utility Rate");
    const auto [power, powerRefused] = with("MHP=10000", "MHP=-10000", "Motor: Power");
    const struct {
        const char* name;
        QByteArray text;
        QByteArray refused; // standard error of a refused file, else empty
    } cases[] = {
        {"largest", largest, {}},
        {"zero", zero, {}},
        {"negative-co2", co2, co2Refused},
        {"negative-rate", rate, rateRefused},
        {"negative-power", power, powerRefused},
        // The oldest layout skips the keys' ranges: a rate the program cannot hold.
        {"oldest-layout", "[POWER]\nHP\n[CURRENCY MODE]\n1\n[DATA ENERGY SAVER]\nP004=A1-00=" + QByteArray(39, '9') + "\n",
         "Data Energy Saver Error: Line 6.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Write(QStringLiteral("%1.DRLX5KProj").arg(c.name), c.text);
        const CliRun calc = Cli({"calc", file, "--json"});
        const QString html = home.filePath(QStringLiteral("%1.html").arg(c.name));
        const CliRun report = Cli({"report", file, "--format", "html", "--out", html});
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(calc.exitCode, 1);
            EXPECT_EQ(calc.err, c.refused);
            EXPECT_EQ(report.exitCode, 1);
            EXPECT_EQ(WithoutProgress(report.err), c.refused);
            EXPECT_FALSE(QFile::exists(html));
            continue;
        }
        ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();
        EXPECT_FALSE(QString::fromUtf8(calc.out).contains(QRegularExpression(QStringLiteral("(?i)\\b(inf|nan)"))));
        QStringList nulls;
        const std::function<void(const QJsonValue&, const QString&)> walk = [&](const QJsonValue& v, const QString& at) {
            if (v.isNull())
                nulls << at;
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(it.value(), at + "." + it.key());
            const QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                walk(a.at(i), QStringLiteral("%1[%2]").arg(at).arg(i));
        };
        walk(JsonOf(calc), {});
        // Null only where a figure does not exist: a payback never reached,
        // a rate of return of flows without one, a cost per nothing saved.
        static const QRegularExpression none(QStringLiteral(
            "(\\.PaybackTime|^\\.economics\\..*\\.(internalRateOfReturn|discountedPayback|"
            "levelisedCostOfSavedEnergy|costOfCo2Avoided))$"));
        for (const QString& at : nulls)
            EXPECT_TRUE(none.match(at).hasMatch()) << at.toStdString();

        ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_GT(text.size(), 1000);
        const QRegularExpressionMatch endless =
            QRegularExpression(QStringLiteral(">[^<]*\\b(INF|NAN|inf|nan)\\b[^<]*<")).match(text);
        EXPECT_FALSE(endless.hasMatch()) << endless.captured().toStdString();
    }
}

// The file is read once: a FIFO with a writer behind it is refused, not read
// by the check pass and then waited on by the load pass.
TEST_F(CliTest, CalcOnAFifoWithAWriterEndsAtOnce)
{
    const QString fifo = home.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    writer.start("sh", {"-c", QStringLiteral("exec cat '%1' > '%2'").arg(Example("single-fan.DRLX5KProj"), fifo)});
    ASSERT_TRUE(writer.waitForStarted());
    const CliRun r = Cli({"calc", fifo}, {}, 20000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("File Error. %1: not a regular file\n").arg(fifo).toUtf8());
    writer.kill();
    writer.waitForFinished();
}

TEST_F(CliTest, StandardInputIsReadOnceAsAFile)
{
    const QByteArray plant = ExampleBytes("plant.DRLX5KProj");
    CliRun fromFile = Cli({"calc", Example("plant.DRLX5KProj")});
    CliRun fromInput = Cli({"calc", "-"}, plant);
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.out, fromFile.out);
    EXPECT_EQ(Cli({"check", "-"}, plant).out, "OK\n");

    fromInput = Cli({"calc", "-", "--json"}, plant);
    ASSERT_EQ(fromInput.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(fromInput.out)["project"]["file"].toString(), "-");

    CliRun r = Cli({"check", "-"}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "standard input: not a project file\n");
    r = Cli({"check", "-"}, ProjectHead + "[SYSTEM ITEM START]\r\nFLW=9\r\n[SYSTEM ITEM END]\r\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Flow Type Error: Line 8.\n");
    // The same 32 MB limit as for a file.
    r = Cli({"check", "-"}, QByteArray((32 << 20) + 1, '\n'));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "File Error. standard input: larger than 32 MB\n");
}

TEST_F(CliTest, WrongUsage)
{
    const QStringList cases[] = {{},
                                 {"check"},
                                 {"frobnicate", "x"},
                                 {"calc", "x", "--json", "--csv"},
                                 {"calc", "x", "--cells", "--json"},
                                 {"calc", "x", "--cells", "--value-log", "-"},
                                 {"check", "x", "--cells"},
                                 {"calc", "x", "--bogus"},
                                 {"check", "x", "--json"},
                                 {"calc", "x", "--value-log"},
                                 {"calc", "x", "y"},
                                 {"convert", "x"},
                                 {"convert", "x", "-"},
                                 {"convert", "x", "y", "--csv"},
                                 {"calc", "x", "--locale", "xx_YY"},
                                 {"calc", "x", "--locale", "de_XX"},
                                 {"calc", "x", "--locale", "deutsch"}};
    for (const QStringList& args : cases)
        ExpectUsageError(args);
    EXPECT_TRUE(Cli({"calc", "x", "--locale", "xx_YY"}).err.startsWith("dorlix5kz-cli: unknown locale xx_YY\n"));
    EXPECT_TRUE(Cli({"frobnicate", "x"})
                    .err.startsWith("dorlix5kz-cli: unknown command frobnicate (the commands are check, calc, "
                                    "convert, report and dutycycle)\n"));
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("dorlix5kz-cli convert FILE OUT"));
    EXPECT_TRUE(help.out.contains("\"system N cell K: TEXT\""));
    const CliRun version = Cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "dorlix5kz-cli " DORLIX_VERSION "\n");
    for (const char* locale : {"de_DE", "de", "en_US.UTF-8", "C", "fr_FR@euro"})
        EXPECT_EQ(Cli({"check", Example("single-fan.DRLX5KProj"), "--locale", locale}).exitCode, 0) << locale;
}

// The single-fan example computed independently: 900 hp, 95.8 %, outlet
// damper, the fan duty cycle, 24 x 7 x 52 hours, 0.085 per kWh, the built-in
// drive curve.
TEST_F(CliTest, JsonCarriesEveryResultAndMatchesAHandCalculation)
{
    const CliRun r = Cli({"calc", Example("single-fan.DRLX5KProj"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root["format"].toString(), "dorlix5kz-results-1");
    EXPECT_EQ(root["project"]["file"].toString(), "single-fan.DRLX5KProj");
    const QJsonArray systems = root["systems"].toArray();
    ASSERT_EQ(systems.size(), 1);
    const QJsonObject s = systems[0].toObject();
    EXPECT_EQ(s["inputs"].toObject()["Mtr_Hp"].toDouble(), 900);

    const double m = static_cast<double>(95.8f), rate = 0.085f;
    const double driveKwh = YearlyKwh(900 * 0.746, m, DriveCurve), damperKwh = YearlyKwh(900 * 0.746, m, DamperCurve);
    const QJsonArray cases = s["results"].toObject()["cases"].toArray();
    EXPECT_NEAR(cases[0].toObject()["OperatingPowerPerYear"].toDouble(), driveKwh, 1e-6 * driveKwh);
    EXPECT_NEAR(cases[2].toObject()["OperatingPowerPerYear"].toDouble(), damperKwh, 1e-6 * damperKwh);
    EXPECT_NEAR(cases[2].toObject()["SavedOperatingCostPerYear"].toDouble(), (damperKwh - driveKwh) * rate, 1e-3);
    EXPECT_TRUE(cases[0].toObject()["PaybackTime"].isNull()); // the drive itself never "pays back"
    const QJsonObject totals = root["project"].toObject()["totals"].toObject();
    EXPECT_NEAR(totals["cases"].toArray()[2].toObject()["SavedOperatingPowerPerYearTotal"].toDouble(),
                damperKwh - driveKwh, 1e-6 * damperKwh);
    EXPECT_EQ(root["project"].toObject()["customer"].toObject()["Company"].toString(), "Riverside Paper Mill");
}

TEST_F(CliTest, ValueLogAndCsvFollowTheLocale)
{
    CliRun r = Cli({"calc", Example("plant.DRLX5KProj"), "--value-log", "-", "--locale", "de_DE"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.split('\n');
    EXPECT_EQ(lines.front(), "---sta---");
    EXPECT_EQ(r.out.count("---sta---\n"), 10); // five systems, each followed by the project
    EXPECT_TRUE(r.out.contains("\nOperatingTimePerYear: 8.760\n"));   // integers in the locale's form
    EXPECT_TRUE(r.out.contains("\nMtr_Hp: 900.0000000000\n"));        // reals always plain

    const QString log = home.filePath("values.log");
    r = Cli({"calc", Example("single-fan.DRLX5KProj"), "--value-log", log});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(TestDisk::FileBytes(log.toStdString())->starts_with("---sta---\nCarbon_Foot_Print_Selection: 0\n"));

    // The application and the present flow control in the words the program shows.
    r = Cli({"calc", Example("plant.DRLX5KProj"), "--csv", "--locale", "de_DE"});
    ASSERT_EQ(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.split('\n');
    ASSERT_EQ(rows.size(), 8);
    EXPECT_TRUE(rows[0].startsWith("System;Description;Application;Flow control;"));
    EXPECT_TRUE(rows[1].startsWith("1;Boiler ID fan;Fan;Outlet Damper (Ride the Fan Curve);1;900,0;8760;"))
        << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("2;FD fan 1;Fan;Inlet Guide Vane;2;")) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith("3;Feed-water pump;Pump;Discharge Valve;1;")) << rows[3].toStdString();
    EXPECT_TRUE(rows[4].startsWith("4;Cooling water pump;Pump;Bypass Valve;1;")) << rows[4].toStdString();
    EXPECT_TRUE(rows[5].startsWith("5;Cooling tower fan;Cooling Tower;Bypass;1;")) << rows[5].toStdString();
    EXPECT_TRUE(rows[6].startsWith("Project;Mill utilities energy study;"));

    r = Cli({"calc", Example("plant.DRLX5KProj"), "--locale", "en_US"}); // CSV by default
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.split('\n')[1].startsWith("1,Boiler ID fan,Fan,Outlet Damper (Ride the Fan Curve),1,900.0,8760,"));
}

// The tool computes the options the program would have after its start-up in
// memory: the store (or its absence) stays as it was, and a store locked by
// another program does not hold it up.
TEST_F(CliTest, TheSettingsStoreIsNeverWritten)
{
    const QString plant = Example("plant.DRLX5KProj");
    const QList<QStringList> runs = {{"check", plant},
                                     {"calc", plant},
                                     {"calc", plant, "--json"},
                                     {"calc", plant, "--defaults"},
                                     {"convert", plant, home.filePath("copy.DRLX5KProj")}};
    // A user without a store: none is made, nor its folder.
    for (const QStringList& args : runs)
        EXPECT_EQ(Cli(args).exitCode, 0) << args.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ConfigHome()));

    // A user with a store that lacks most values (the program's start-up
    // would store them): it stays as it was.
    ASSERT_TRUE(QDir().mkpath(StoreFolder()));
    const QString store = Write("config/DORLIX5KZ/registry.ini",
                                "[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nCS=\"CHF\"\nL3=\"0\"\n");
    const std::optional<std::string> stored = TestDisk::FileBytes(store.toStdString());
    for (const QStringList& args : runs)
        EXPECT_EQ(Cli(args).exitCode, 0) << args.join(' ').toStdString();
    EXPECT_EQ(TestDisk::FileBytes(store.toStdString()), stored);
    EXPECT_EQ(TestDisk::FolderListing(StoreFolder().toStdString()), "registry.ini\n");

    // The same store, locked by a program that was stopped while holding it.
    const std::string lockFile = (store + ".lock").toStdString();
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::optional<std::string> before = TestDisk::FileBytes(store.toStdString());
    const std::string listing = TestDisk::FolderListing(StoreFolder().toStdString());
    for (const QStringList& args : runs) {
        const CliRun r = Cli(args, {}, 20000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << r.err.toStdString();
    }
    EXPECT_EQ(TestDisk::FileBytes(store.toStdString()), before);
    EXPECT_EQ(TestDisk::FolderListing(StoreFolder().toStdString()), listing);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, &status, 0);
}

// --defaults calculates with the program's default options, whatever the
// user has stored: here the payback table per year, cumulative by default.
TEST_F(CliTest, DefaultsLeaveTheUsersStoredOptionsAside)
{
    const QString fan = Example("single-fan.DRLX5KProj");
    const auto secondYear = [&](const QStringList& extra) {
        const CliRun r = Cli(QStringList{"calc", fan, "--json"} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out)["systems"][0]["results"]["cases"][2]["paybackPerYear"]["Payback"][2]
            .toDouble();
    };
    const double asShipped = secondYear({});
    ASSERT_GT(asShipped, 0);

    ASSERT_TRUE(QDir().mkpath(StoreFolder()));
    Write("config/DORLIX5KZ/registry.ini", "[SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\PROGRAM]\nL3=\"0\"\n");
    EXPECT_LT(secondYear({}), asShipped); // the user's choice: each year on its own, not added up
    EXPECT_DOUBLE_EQ(secondYear({"--defaults"}), asShipped);
}

TEST_F(CliTest, ConvertSavesAsTheProgramDoes)
{
    const QString plant = Example("plant.DRLX5KProj");
    const QString copy = home.filePath("copy.DRLX5KProj");
    CliRun r = Cli({"convert", plant, copy});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(Cli({"calc", copy, "--json"}).out.replace("copy.DRLX5KProj", "plant.DRLX5KProj"),
              Cli({"calc", plant, "--json"}).out);

    // An older layout comes out in the current one, written over itself.
    const QString old = Write("old.DRLX5KProj", "[FILE INFO]\nFile Type : QJW Energy File 1.0\n" + ProjectHead +
                                                    "[SYSTEM ITEM START]\nAPP=Old fan\nMEF=0.95\n"
                                                    "FTC=10,20,30,40,50,60,70,80,90,100;\n[SYSTEM ITEM END]\n");
    r = Cli({"convert", old, old});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::string converted = *TestDisk::FileBytes(old.toStdString());
    EXPECT_NE(converted.find("FILE TYPE  : QJW V3 ENERGY FILE 2.2.0.8\r\n"), std::string::npos);
    EXPECT_NE(converted.find("FTC=100,90,80,70,60,50,40,30,20,10;\r\n"), std::string::npos);
    EXPECT_NE(converted.find("MEF=95.0\r\n"), std::string::npos);
    r = Cli({"convert", old, home.filePath("again.DRLX5KProj")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(TestDisk::FileBytes(home.filePath("again.DRLX5KProj").toStdString()), converted); // stable

    r = Cli({"convert", plant, home.filePath("no/such/folder/x.DRLX5KProj")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("dorlix5kz-cli: cannot write %1: No such file or directory\n")
                         .arg(home.filePath("no/such/folder/x.DRLX5KProj"))
                         .toUtf8());
}

// A save or a value log that cannot be written whole fails with its reason and
// leaves the previous file as it was: a full disk, and a file-size limit (which
// the tool inherits, with SIGXFSZ ignored).
TEST_F(CliTest, WritesThatCannotCompleteKeepThePreviousFile)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(256 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString out = QString::fromStdString(disk->Path() + "/plant.DRLX5KProj");
    const QString log = QString::fromStdString(disk->Path() + "/values.log");
    ASSERT_EQ(Cli({"convert", Example("single-fan.DRLX5KProj"), out}).exitCode, 0);
    ASSERT_EQ(Cli({"calc", Example("single-fan.DRLX5KProj"), "--value-log", log}).exitCode, 0);
    const std::optional<std::string> savedProject = TestDisk::FileBytes(out.toStdString());
    const std::optional<std::string> savedLog = TestDisk::FileBytes(log.toStdString());

    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, 1024)) {
        CliRun convert, calc;
        {
            const auto fault = f.Arrange();
            convert = Cli({"convert", Example("plant.DRLX5KProj"), out});
            calc = Cli({"calc", Example("plant.DRLX5KProj"), "--value-log", log});
        }
        EXPECT_EQ(convert.exitCode, 1) << f.Name;
        EXPECT_EQ(convert.err, QStringLiteral("dorlix5kz-cli: cannot write %1: %2\n").arg(out, f.Reason).toUtf8()) << f.Name;
        EXPECT_EQ(TestDisk::FileBytes(out.toStdString()), savedProject) << f.Name;
        EXPECT_EQ(calc.exitCode, 1) << f.Name;
        EXPECT_EQ(calc.err, QStringLiteral("dorlix5kz-cli: cannot write %1: %2\n").arg(log, f.Reason).toUtf8())
            << f.Name;
        EXPECT_EQ(TestDisk::FileBytes(log.toStdString()), savedLog) << f.Name;
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "plant.DRLX5KProj\nvalues.log\n") << f.Name;
    }
}

// Under a file-size limit with SIGXFSZ at its default (as a shell's ulimit
// leaves it), the tool reports "File too large" like any other write error
// instead of being ended by the signal with a temporary file left behind.
TEST_F(CliTest, AFileSizeLimitIsAWriteErrorNotTheEnd)
{
    const QString out = home.filePath("plant.DRLX5KProj");
    const QString pdf = home.filePath("plant.pdf");
    ASSERT_EQ(Cli({"convert", Example("single-fan.DRLX5KProj"), out}).exitCode, 0);
    const std::optional<std::string> saved = TestDisk::FileBytes(out.toStdString());
    const QString listing = QString::fromStdString(TestDisk::FolderListing(home.path().toStdString()));

    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    const auto limited = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", ConfigHome());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/usr/bin/prlimit"), QStringList{QStringLiteral("--fsize=2048"), QStringLiteral(CLI_PROGRAM)} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
        return CliRun{true, p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    };
    const CliRun convert = limited({"convert", Example("plant.DRLX5KProj"), out});
    const CliRun report = limited({"report", Example("plant.DRLX5KProj"), "--out", pdf});
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_EQ(convert.err, QStringLiteral("dorlix5kz-cli: cannot write %1: File too large\n").arg(out).toUtf8());
    EXPECT_EQ(TestDisk::FileBytes(out.toStdString()), saved);
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_TRUE(report.err.contains("File too large")) << report.err.toStdString();
    EXPECT_EQ(QString::fromStdString(TestDisk::FolderListing(home.path().toStdString())), listing);
}

// A target that is not a regular file the user may write keeps what it is:
// convert refuses it with the reason and exits 1.
TEST_F(CliTest, ConvertRefusesTargetsThatAreNotWritableRegularFiles)
{
    const QString fifo = home.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toStdout = home.filePath("to-stdout");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fd/1"), toStdout));
    const QString readOnly = Write("kept.DRLX5KProj", "as it was");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const struct {
        QString Target;
        const char* Reason;
    } cases[] = {{fifo, "not a regular file"},
                 {toStdout, "not a regular file"},
                 {QStringLiteral("/dev/null"), "not a regular file"},
                 {readOnly, "Permission denied"}};
    for (const auto& c : cases) {
        const CliRun r = Cli({"convert", Example("single-fan.DRLX5KProj"), c.Target});
        EXPECT_EQ(r.exitCode, 1) << c.Target.toStdString();
        EXPECT_EQ(r.err, QStringLiteral("dorlix5kz-cli: cannot write %1: %2\n").arg(c.Target, QLatin1String(c.Reason)).toUtf8());
    }
    EXPECT_TRUE(QFileInfo(toStdout).isSymLink());
    EXPECT_EQ(TestDisk::FileBytes(readOnly.toStdString()), "as it was");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// ---------------------------------------------------------------------------
// calc follows the program: its Open, then "Continue". Each file below is one
// the program calculates differently from a plain load of its items.

// "Continue" copies the utility values of Step 2 into every system of a
// multi-system project; after Open, Step 2 shows those of the file's last item.
TEST_F(CliTest, EverySystemOfAMultiSystemProjectTakesTheUtilityValuesOfStep2)
{
    const QString file = Write("rates.DRLX5KProj", MultiSystem + ProjectHead + Item("Fan A", 0, 1, "500", "0.05") +
                                                       Item("Fan B", 0, 1, "300", "0.11") +
                                                       Item("Fan C", 0, 1, "200", "0.2"));
    const double hp[] = {500, 300, 200};
    const double rate = 0.2f;

    const QJsonObject root = JsonOf(Cli({"calc", file, "--json"}));
    const QJsonArray systems = root["systems"].toArray();
    ASSERT_EQ(systems.size(), 3);
    double projectSaved = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(systems[i]["inputs"]["Utility_Rate"].toDouble(), 0.2);
        const double saved = SavedKwh(hp[i] * 0.746, 95) * rate;
        EXPECT_NEAR(Case(systems[i], 3)["SavedOperatingCostPerYear"].toDouble(), saved, 1e-6 * saved);
        projectSaved += saved;
    }
    EXPECT_NEAR(root["project"]["totals"]["cases"][2]["SavedOperatingCostPerYearTotal"].toDouble(), projectSaved,
                1e-6 * projectSaved);

    // The value log and the CSV carry the same figures.
    const CliRun log = Cli({"calc", file, "--value-log", "-"});
    ASSERT_EQ(log.exitCode, 0) << log.err.toStdString();
    EXPECT_EQ(log.out.count("---sta---\n"), 6);
    EXPECT_EQ(log.out.count("\nUtility_Rate: 0.2000000030\n"), 3);
    const QList<QByteArray> rows = Cli({"calc", file, "--csv", "--locale", "en_US"}).out.split('\n');
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1].split(',')[10], QByteArray::number(SavedKwh(500 * 0.746, 95) * rate, 'f', 2));
    EXPECT_EQ(rows[4].split(',')[10], QByteArray::number(projectSaved, 'f', 2));
}

// The CSV names every figure's unit, and its figures are what the names
// say: the cost saved is the energy saved at the rate plus the demand
// charge saved, the CO2 the energy saved at the factor in pounds.
TEST_F(CliTest, TheCsvNamesItsUnitsAndMeansThem)
{
    const QList<QByteArray> rows = Cli({"calc", Example("plant.DRLX5KProj"), "--defaults", "--locale", "C"}).out.split('\n');
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].trimmed(),
              "System,Description,Application,Flow control,Systems,Motor power (hp),Operating hours (h/yr),"
              "Drive energy (kWh/yr),Present energy (kWh/yr),Energy saved (kWh/yr),"
              "Cost saved incl. demand charge ($/yr),Demand charge saved ($/yr),CO2 saved (lbs/yr),"
              "Equipment cost ($),Installation cost ($),Payback (years)");
    const QList<QByteArray> first = rows[1].trimmed().split(',');
    const double saved = first[9].toDouble();
    EXPECT_NEAR(first[10].toDouble(), saved * 0.085 + first[11].toDouble(), 0.02); // the plant's base rate
    EXPECT_NEAR(first[12].toDouble(), saved * 0.733, 1.0);                         // its CO2 factor, lbs per kWh
}

// A single-system project passes through the editor's fields: in a kW project
// the motor power shows as whole kW, so 900 hp (671.4 kW) comes back as 671 kW.
TEST_F(CliTest, ASingleSystemKwProjectTakesTheMotorPowerTheEditorShows)
{
    const QString file =
        Write("kw.DRLX5KProj", "[POWER]\nKW\n[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n" + Item("Fan", 0, 1, "900", "0.1"));
    const QJsonObject root = JsonOf(Cli({"calc", file, "--json"}));
    EXPECT_EQ(root["project"]["powerUnit"].toString(), "kW");
    const QJsonValue system = root["systems"][0];
    EXPECT_EQ(system["inputs"]["Mtr_Kw"].toDouble(), 671);
    EXPECT_NEAR(system["inputs"]["Mtr_Hp"].toDouble(), 671 / 0.746, 1e-4);
    for (const auto& [c, curve] : {std::pair{1, DriveCurve}, std::pair{3, DamperCurve}}) {
        const double kwh = YearlyKwh(671, 95, curve);
        EXPECT_NEAR(Case(system, c)["OperatingPowerPerYear"].toDouble(), kwh, 1e-6 * kwh) << "case " << c;
    }
    const QList<QByteArray> rows = Cli({"calc", file, "--locale", "en_US"}).out.split('\n');
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[1].startsWith("1,Fan,Fan,Outlet Damper (Ride the Fan Curve),1,899.5,8760,")) << rows[1].toStdString();
}

// A cooling tower always runs across the line, whatever flow control its
// item names: the present method draws the motor's full power all year.
TEST_F(CliTest, ASingleSystemCoolingTowerRunsAcrossTheLine)
{
    const QString file = Write("tower.DRLX5KProj", ProjectHead + Item("Tower", 2, 1, "200", "0.1"));
    const QJsonValue system = JsonOf(Cli({"calc", file, "--json"}))["systems"][0];
    EXPECT_EQ(system["inputs"]["Flow_Control"].toInt(), 4);
    EXPECT_TRUE(system["inputs"]["Flow_IsAcrossTheLine"].toBool());
    const double present = YearlyKwh(200 * 0.746, 95, AcrossTheLine);
    EXPECT_NEAR(present, 8760 * 200 * 0.746 / 0.95, 1e-6);
    EXPECT_NEAR(Case(system, 3)["OperatingPowerPerYear"].toDouble(), present, 1e-6 * present);
    const double saved = present - YearlyKwh(200 * 0.746, 95, DriveCurve);
    EXPECT_NEAR(Case(system, 3)["SavedOperatingPowerPerYear"].toDouble(), saved, 1e-6 * present);
}

// A single-system project is its first system: further items in the file are
// neither calculated nor totalled.
TEST_F(CliTest, ASingleSystemFileWithThreeItemsIsOneSystem)
{
    const QString file = Write("three.DRLX5KProj", ProjectHead + Item("Fan A", 0, 1, "500", "0.1") +
                                                       Item("Fan B", 0, 1, "300", "0.1") + Item("Fan C", 0, 1, "200", "0.1"));
    const QJsonObject root = JsonOf(Cli({"calc", file, "--json"}));
    const QJsonArray systems = root["systems"].toArray();
    ASSERT_EQ(systems.size(), 1);
    EXPECT_EQ(systems[0]["inputs"]["Application_Description"].toString(), "Fan A");
    const double saved = SavedKwh(500 * 0.746, 95);
    EXPECT_NEAR(root["project"]["totals"]["cases"][2]["SavedOperatingPowerPerYearTotal"].toDouble(), saved,
                1e-6 * saved);
    const QList<QByteArray> rows = Cli({"calc", file}).out.split('\n');
    ASSERT_EQ(rows.size(), 4); // the header, the system, the project and the last line end
    EXPECT_TRUE(rows[2].startsWith("Project,")) << rows[2].toStdString();
}

// --cells: each calculated system's result cells 2..99 in number order, with
// the texts in the locale's number form, UTF-8.
TEST_F(CliTest, CellsListEveryCalculatedSystemsResultTexts)
{
    const QString file = Write("euro.DRLX5KProj", MultiSystem + "[POWER]\nHP\n[CURRENCY MODE]\n0\n[DIMENSION MODE]\n0\n" +
                                                      Item("Fan A", 0, 1, "500", "0.05") +
                                                      Item("F\xe4n B", 0, 1, "300", "0.11") +
                                                      Item("Fan C", 0, 1, "200", "0.2"));
    // Thousands grouped by hand.
    const auto grouped = [](long long v, char separator) {
        QByteArray digits = QByteArray::number(v);
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, separator);
        return digits;
    };
    const long long present = std::llround(YearlyKwh(500 * 0.746, 95, DamperCurve));
    const QByteArray euro = "\xe2\x82\xac";
    const struct {
        const char* locale;
        QByteArray energy, rate;
    } cases[] = {{"en_US", grouped(present, ',') + " kWh", euro + " 0.20"},
                 {"de_DE", grouped(present, '.') + " kWh", euro + " 0,20"}};
    const QRegularExpression line(QStringLiteral("^system (\\d+) cell (\\d+): (.*)$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const CliRun r = Cli({"calc", file, "--cells", "--locale", c.locale});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_TRUE(r.out.endsWith('\n'));
        std::map<int, std::map<int, QByteArray>> shown; // system, cell, text
        int lastSystem = 1, lastCell = 1;
        for (const QByteArray& text : r.out.chopped(1).split('\n')) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(text));
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            const int system = m.captured(1).toInt(), cell = m.captured(2).toInt();
            if (system != lastSystem) {
                EXPECT_EQ(system, lastSystem + 1);
                lastCell = 1;
            }
            EXPECT_GT(cell, lastCell) << text.toStdString(); // number order, from 2
            EXPECT_LE(cell, 99);
            lastSystem = system;
            lastCell = cell;
            shown[system][cell] = m.captured(3).toUtf8();
        }
        ASSERT_EQ(shown.size(), 3u);
        const QByteArray names[] = {"Fan A", "F\xc3\xa4n B", "Fan C"};
        for (int system = 1; system <= 3; ++system) {
            EXPECT_EQ(shown[system][91], names[system - 1]);
            EXPECT_EQ(shown[system][98], c.rate) << "system " << system << ": the rate of Step 2";
        }
        EXPECT_EQ(shown[1][14], c.energy);
        EXPECT_EQ(shown[1][41], "500 HP");
    }
}

// ---------------------------------------------------------------------------
// report: the energy report written without a display.

namespace {

int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(ToolOutput("pdfinfo", {pdf})));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Each format gives a file its readers accept; the files written are listed.
TEST_F(CliTest, ReportWritesEveryFormat)
{
    const struct {
        const char* format;
        const char* file; // what file(1) says of it
    } cases[] = {{"pdf", "PDF document"}, {"rtf", "Rich Text Format"}, {"html", "HTML document"},
                 {"gif", "GIF image"},    {"bmp", "PC bitmap"},         {"jpg", "JPEG image"},
                 {"tiff", "TIFF image"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString out = home.filePath(QStringLiteral("summary.%1").arg(c.format));
        const CliRun r = Cli({"report", Example("single-fan.DRLX5KProj"), "--format", c.format, "--summary", "--out", out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QFile::encodeName(out) + "\n");
        EXPECT_TRUE(WithoutProgress(r.err).isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(ToolOutput("file", {"-b", out}).contains(c.file)) << ToolOutput("file", {"-b", out}).toStdString();
    }
    EXPECT_EQ(PdfPages(home.filePath("summary.pdf")), 1);
    EXPECT_TRUE(ToolOutput("pdftotext", {home.filePath("summary.pdf"), "-"}).contains("Enervisor Report"));

    // Images of a report of several pages: one file per page.
    const CliRun r = Cli({"report", Example("plant.DRLX5KProj"), "--format", "jpg", "--out", home.filePath("pages/plant.jpg")},
                         {}, 60000);
    EXPECT_EQ(r.exitCode, 1); // no such folder yet
    ASSERT_TRUE(QDir(home.path()).mkpath("pages"));
    const CliRun images = Cli({"report", Example("plant.DRLX5KProj"), "--format", "jpg", "--out", home.filePath("pages/plant.jpg")});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    const CliRun pdf = Cli({"report", Example("plant.DRLX5KProj"), "--out", home.filePath("plant.pdf")});
    ASSERT_EQ(pdf.exitCode, 0);
    const int pages = PdfPages(home.filePath("plant.pdf"));
    ASSERT_GT(pages, 1);
    QStringList expected;
    for (int n = 1; n <= pages; ++n)
        expected << QStringLiteral("plant_%1.jpg").arg(n);
    QStringList listed = QString::fromUtf8(images.out).split('\n', Qt::SkipEmptyParts);
    for (QString& file : listed)
        file = QFileInfo(file).fileName();
    EXPECT_EQ(listed, expected);
    QStringList written = QDir(home.filePath("pages")).entryList(QDir::Files);
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

// Without --out: the project file's name and the format's extension, in the
// current folder; standard input is the unsaved project's name.
TEST_F(CliTest, ReportNamesItsFileAfterTheProjectInTheCurrentFolder)
{
    const QString work = home.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    CliRun r = Cli({"report", Example("single-fan.DRLX5KProj")}, {}, 60000, work);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GT(PdfPages(work + "/single-fan.pdf"), 1);
    r = Cli({"report", "-", "--format", "html"}, ExampleBytes("single-fan.DRLX5KProj"), 60000, work);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList({"Enervisor Project.html", "single-fan.pdf"}));
}

// A file that cannot be written, or a project that cannot be read, fails
// with its reason and leaves nothing behind.
TEST_F(CliTest, ReportFailuresNameTheirReason)
{
    const QString folder = home.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    const struct {
        QStringList args;
        QByteArray err;
    } cases[] = {
        {{"report", Example("single-fan.DRLX5KProj"), "--out", folder},
         "dorlix5kz-cli: cannot write " + QFile::encodeName(folder) + ": it is a folder\n"},
        {{"report", Example("single-fan.DRLX5KProj"), "--out", folder + "/missing/r.pdf"},
         "dorlix5kz-cli: cannot write " + QFile::encodeName(folder) + "/missing/r.pdf: No such file or directory\n"},
        {{"report", Example("plant.DRLX5KProj"), "--format", "gif", "--out", folder + "/missing/r.gif"},
         "dorlix5kz-cli: cannot write " + QFile::encodeName(folder) + "/missing/r_1.gif: No such file or directory\n"},
        {{"report", home.filePath("missing.DRLX5KProj"), "--out", folder + "/r.pdf"},
         "File Error. " + QFile::encodeName(home.filePath("missing.DRLX5KProj")) + ": No such file or directory\n"},
        {{"report", Write("nosystem.DRLX5KProj", "[PROJECT]\nNorth plant\n" + ProjectHead), "--out", folder + "/r.pdf"},
         QFile::encodeName(home.filePath("nosystem.DRLX5KProj")) + ": the project has no system\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(WithoutProgress(r.err), c.err) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
    EXPECT_TRUE(QDir(folder + "/inside").isEmpty());

    const QStringList usage[] = {{"report", "x", "--format", "docx"}, {"report", "x", "--json"},
                                 {"calc", "x", "--summary"},          {"check", "x", "--out", "y"},
                                 {"report", "x", "--format"},         {"report", "x", "y"}};
    for (const QStringList& args : usage) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        // One line of what is wrong, then where the help is.
        EXPECT_EQ(r.err.count('\n'), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith("\nTry 'dorlix5kz-cli --help' for more information.\n")) << args.join(' ').toStdString();
    }
    const CliRun help = Cli({"--help"});
    EXPECT_TRUE(help.out.contains("dorlix5kz-cli report FILE [--format pdf|rtf|html|gif|bmp|jpg|tiff] [--summary] [--out PATH]"));
}

// The plant's report as GIF images is 21 pages. Exported again over them
// onto a disk with room for one new page only, or under a file-size limit
// its first page fits in, the export fails at page 2 and the earlier 21
// pages are there byte for byte, with no temporary file beside them; a
// re-export that succeeds replaces every page.
TEST_F(CliTest, AGifReportThatFailsAtPageTwoKeepsEveryPageOfTheEarlierExport)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(16 * 1024 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    // The same plant under other names and at another rate: every page differs.
    QString revisedText = QString::fromUtf8(ExampleBytes("plant.DRLX5KProj"));
    ASSERT_EQ(revisedText.count(QStringLiteral("URT=0.085")), 5);
    revisedText.replace(QStringLiteral("Mill utilities energy study"), QStringLiteral("Mill utilities study, revised"))
        .replace(QStringLiteral("URT=0.085"), QStringLiteral("URT=0.095"))
        .replace(QRegularExpression(QStringLiteral("(APP=[^\r\n]*)")), QStringLiteral("\\1 B"));
    const QString revised = Write("revised.DRLX5KProj", revisedText.toUtf8(), false);

    // The revised report written whole elsewhere: the pages a re-export must leave.
    ASSERT_TRUE(QDir(home.path()).mkpath("reference"));
    const CliRun reference = Cli({"report", revised, "--format", "gif", "--out", home.filePath("reference/plant.gif")});
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
    const TestDisk::TFolderFiles referencePages = TestDisk::FolderFiles(home.filePath("reference").toStdString());
    ASSERT_EQ(referencePages.size(), 21u);
    const std::size_t firstPage = referencePages.at("plant_1.gif")->size();
    ASSERT_GT(referencePages.at("plant_2.gif")->size(), firstPage + 4096); // page 2 cannot fit where page 1 just did

    const QString folder = QString::fromStdString(disk->Path());
    const QString out = folder + "/plant.gif";
    const CliRun earlier = Cli({"report", Example("plant.DRLX5KProj"), "--format", "gif", "--out", out});
    ASSERT_EQ(earlier.exitCode, 0) << earlier.err.toStdString();
    EXPECT_EQ(earlier.out.count('\n'), 21);
    const TestDisk::TFolderFiles before = TestDisk::FolderFiles(disk->Path());
    ASSERT_EQ(before.size(), 21u);
    for (const auto& [name, bytes] : before)
        ASSERT_TRUE(bytes != referencePages.at(name)) << name;

    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, firstPage, firstPage)) {
        CliRun failed;
        {
            const auto fault = f.Arrange();
            failed = Cli({"report", revised, "--format", "gif", "--out", out});
        }
        EXPECT_EQ(failed.exitCode, 1) << f.Name;
        EXPECT_EQ(WithoutProgress(failed.err),
                  QStringLiteral("dorlix5kz-cli: cannot write %1/plant_2.gif: %2\n").arg(folder, f.Reason).toUtf8())
            << f.Name;
        EXPECT_TRUE(failed.out.isEmpty()) << f.Name;
        // Every page byte for byte, and nothing else.
        EXPECT_EQ(TestDisk::FolderChanges(before, TestDisk::FolderFiles(disk->Path())), "") << f.Name;
    }

    const CliRun replaced = Cli({"report", revised, "--format", "gif", "--out", out});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.out.count('\n'), 21);
    EXPECT_EQ(TestDisk::FolderChanges(referencePages, TestDisk::FolderFiles(disk->Path())), "");
}

// A report that takes longer than a second tells its progress on standard
// error, a line at most each second when that is no terminal; a quick one
// says nothing.
TEST_F(CliTest, ALongReportTellsItsProgress)
{
    QByteArray items;
    for (int i = 0; i < 12; ++i)
        items += Item("Fan " + QByteArray::number(i), 0, 1, "500", "0.1");
    const QString big = Write("big.DRLX5KProj", MultiSystem + ProjectHead + items);
    // Page images of a few systems are written within a second on a fast
    // machine: the program pauses after the first page, so the report takes
    // longer than a second however fast the machine is.
    struct TPause {
        TPause() { qputenv("DORLIX5KZ_CLI_PAUSE_AFTER_FIRST_PAGE_MS", "1200"); }
        ~TPause() { qunsetenv("DORLIX5KZ_CLI_PAUSE_AFTER_FIRST_PAGE_MS"); }
    } pause;
    const CliRun r = Cli({"report", big, "--format", "gif", "--out", home.filePath("big.gif")}, {}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto pages = static_cast<int>(QDir(home.path()).entryList({QStringLiteral("big_*.gif")}, QDir::Files).size());
    ASSERT_EQ(pages, 1 + 4 * 12);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2); // the first page after the pause, and the last
    const QRegularExpression line(QStringLiteral(
        "^dorlix5kz-cli: (preparing the report: system \\d+ of 12|writing the report: page \\d+ of \\d+)$"));
    for (const QByteArray& l : lines)
        EXPECT_TRUE(line.match(QString::fromUtf8(l)).hasMatch()) << l.toStdString();
    EXPECT_EQ(lines.back(), QStringLiteral("dorlix5kz-cli: writing the report: page %1 of %1").arg(pages).toUtf8());
}

// ---------------------------------------------------------------------------
// dutycycle: a measured duty cycle printed, and entered into a project.

namespace {

// A log of 15-minute flow readings (m3/h, full scale 2000) with a header:
// 8 hours at 1800 (90 %), 4 at 1000 (50 %), 12 at 620 (31 %: point 30), and a
// reading "n/a" held for 15 minutes that is skipped.
QByteArray FlowLog()
{
    QByteArray text = "time,flow m3/h\n";
    QDateTime t(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::utc());
    const auto add = [&](int quarters, const QByteArray& value) {
        for (int i = 0; i < quarters; ++i, t = t.addSecs(900))
            text += t.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toLatin1() + "," + value + "\n";
    };
    add(32, "1800");
    add(16, "1000");
    add(1, "n/a");
    add(48, "620");
    add(1, "620"); // the end of the last quarter
    return text;
}

// The times a run printed, points 1 to 10.
QList<int> PrintedTimes(const QByteArray& out)
{
    QList<int> times;
    const QRegularExpression row(QStringLiteral("^\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+[\\d.]+$"),
                                 QRegularExpression::MultilineOption);
    for (auto m = row.globalMatch(QString::fromUtf8(out)); m.hasNext();)
        times << m.next().captured(3).toInt();
    return times;
}

QList<int> JsonTimes(const QJsonObject& json, int system)
{
    QList<int> times;
    for (const QJsonValue v : json["systems"][system - 1]["inputs"]["Flow_Time"].toArray())
        times << v.toInt();
    return times;
}

} // namespace

TEST_F(CliTest, DutyCyclePrintsTheTimesAndApplyWritesThemForCalc)
{
    const QString log = Write("flow.csv", FlowLog(), false);
    const CliRun printed = Cli({"dutycycle", log, "--full-scale", "2000"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // 24 hours covered: 8/24, 4/24, 12/24 give 33.3, 16.7 and 50: 33 + 17 + 50.
    EXPECT_EQ(PrintedTimes(printed.out), (QList<int>{0, 33, 0, 0, 0, 17, 0, 50, 0, 0}));
    EXPECT_TRUE(printed.out.contains("layout: separator \",\", decimal mark \".\", a header row, timestamps ISO 8601 "
                                     "in column 1, values in column 2\n"));
    EXPECT_TRUE(printed.out.contains("hours covered: 24.00\n"));
    EXPECT_TRUE(printed.out.contains("skipped: 0 gaps over 60 min (0.00 h), 1 values without a number\n"));
    EXPECT_EQ(printed.err, "");

    // System 2 of the plant takes the times; the others keep theirs, and
    // calc reads the saved file with them.
    const QString project = home.filePath("plant.DRLX5KProj");
    ASSERT_TRUE(QFile::copy(Example("plant.DRLX5KProj"), project));
    const QJsonObject before = JsonOf(Cli({"calc", project, "--json", "--defaults"}));
    const CliRun applied = Cli({"dutycycle", log, "--full-scale", "2000", "--apply", project, "--system", "2"});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_TRUE(applied.out.endsWith(QStringLiteral("applied to system 2 of %1\n").arg(project).toUtf8()));
    const QJsonObject after = JsonOf(Cli({"calc", project, "--json", "--defaults"}));
    EXPECT_EQ(JsonTimes(after, 2), (QList<int>{0, 33, 0, 0, 0, 17, 0, 50, 0, 0}));
    EXPECT_NE(JsonTimes(before, 2), JsonTimes(after, 2));
    const int systems = static_cast<int>(before["systems"].toArray().size());
    ASSERT_GT(systems, 2);
    for (int s = 1; s <= systems; ++s) {
        if (s != 2) {
            EXPECT_EQ(JsonTimes(after, s), JsonTimes(before, s)) << s;
        }
    }
    EXPECT_NE(before["systems"][1]["results"], after["systems"][1]["results"]);

    // A single-system project: its one system, the editor's.
    const QString single = home.filePath("single.DRLX5KProj");
    ASSERT_TRUE(QFile::copy(Example("single-fan.DRLX5KProj"), single));
    ASSERT_TRUE(QFile::setPermissions(single, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(Cli({"dutycycle", log, "--full-scale", "2000", "--apply", single}).exitCode, 0);
    EXPECT_EQ(JsonTimes(JsonOf(Cli({"calc", single, "--json", "--defaults"})), 1),
              (QList<int>{0, 33, 0, 0, 0, 17, 0, 50, 0, 0}));
}

// Logs that are no logs, and systems that are not there, are refused with the
// reason; the project is left as it was.
TEST_F(CliTest, DutyCycleRefusalsNameTheirReason)
{
    const QString fifo = home.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = Write("empty.csv", "");
    const QString noTimes = Write("values.csv", "a,b\n1,2\n3,4\n");
    const struct {
        QString Log;
        const char* Reason;
    } cases[] = {{fifo, "not a regular file"},
                 {home.path(), "Is a directory"},
                 {empty, "the file is empty"},
                 {noTimes, "no column holds timestamps of a known format"}};
    for (const auto& c : cases) {
        const CliRun r = Cli({"dutycycle", c.Log}, {}, 20000);
        EXPECT_EQ(r.exitCode, 1) << c.Log.toStdString();
        EXPECT_EQ(r.err, QStringLiteral("dorlix5kz-cli: %1: %2\n").arg(c.Log, QLatin1String(c.Reason)).toUtf8());
        EXPECT_EQ(r.out, "");
    }
    const QString log = Write("flow.csv", FlowLog(), false);
    const QString project = home.filePath("plant.DRLX5KProj");
    ASSERT_TRUE(QFile::copy(Example("plant.DRLX5KProj"), project));
    const std::optional<std::string> saved = TestDisk::FileBytes(project.toStdString());
    const CliRun r = Cli({"dutycycle", log, "--apply", project, "--system", "99"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("dorlix5kz-cli: %1: the project has no system 99 (it has ").arg(project).toUtf8()))
        << r.err.toStdString();
    EXPECT_EQ(TestDisk::FileBytes(project.toStdString()), saved);

    // Two points at 100 % (one at the alternate rate): no point to give the hours to.
    QByteArray item = Item("Peaks", 0, 1, "500", "0.1");
    item.replace("FTC=100,90,", "FTC=100,100,");
    const QString peaks = Write("peaks.DRLX5KProj", ProjectHead + item);
    const std::optional<std::string> peaksBefore = TestDisk::FileBytes(peaks.toStdString());
    const CliRun repeated = Cli({"dutycycle", log, "--apply", peaks});
    EXPECT_EQ(repeated.exitCode, 1);
    EXPECT_EQ(repeated.err, QStringLiteral("dorlix5kz-cli: %1: the flow percents of system 1 repeat or are 0, so they "
                                           "cannot take measured times\n").arg(peaks).toUtf8());
    EXPECT_EQ(TestDisk::FileBytes(peaks.toStdString()), peaksBefore);
}

TEST_F(CliTest, DutyCycleWrongUsage)
{
    const QStringList cases[] = {{"dutycycle"},
                                 {"dutycycle", "a.csv", "b.csv"},
                                 {"dutycycle", "a.csv", "--kind", "heat"},
                                 {"dutycycle", "a.csv", "--column", "0"},
                                 {"dutycycle", "a.csv", "--column", "2", "--time-column", "2"},
                                 {"dutycycle", "a.csv", "--full-scale", "-1"},
                                 {"dutycycle", "a.csv", "--full-scale", "1,5"},
                                 {"dutycycle", "a.csv", "--application", "compressor"},
                                 {"dutycycle", "a.csv", "--system", "2"},
                                 {"dutycycle", "a.csv", "--apply", "-"},
                                 {"dutycycle", "a.csv", "--json"},
                                 {"calc", "x", "--kind", "flow"}};
    for (const QStringList& args : cases)
        ExpectUsageError(args);
    EXPECT_TRUE(Cli({"dutycycle", "a.csv", "--kind", "heat"}).err.startsWith("dorlix5kz-cli: unknown kind heat (flow, speed or power)\n"));
    EXPECT_TRUE(Cli({"--help"}).out.contains("dorlix5kz-cli dutycycle LOGFILE [--column N]"));
}

// --apply saves as the program saves: onto a full disk, under a file-size
// limit or into a folder the user may not write, the save fails with its
// reason and the previous project stays byte for byte.
TEST_F(CliTest, DutyCycleApplyThatCannotSaveKeepsThePreviousProject)
{
    const QString log = Write("flow.csv", FlowLog(), false);
    const QString locked = home.filePath("locked");
    ASSERT_TRUE(QDir(home.path()).mkdir("locked"));
    const QString inLocked = locked + "/plant.DRLX5KProj";
    ASSERT_TRUE(QFile::copy(Example("plant.DRLX5KProj"), inLocked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const std::optional<std::string> lockedBytes = TestDisk::FileBytes(inLocked.toStdString());
    const CliRun r = Cli({"dutycycle", log, "--apply", inLocked, "--system", "2"});
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    if (::geteuid() != 0) { // root writes into any folder
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, QStringLiteral("dorlix5kz-cli: cannot write %1: Permission denied\n").arg(inLocked).toUtf8());
        EXPECT_EQ(TestDisk::FileBytes(inLocked.toStdString()), lockedBytes);
        EXPECT_EQ(TestDisk::FolderListing(locked.toStdString()), "plant.DRLX5KProj\n");
    }

    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(256 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const QString project = QString::fromStdString(disk->Path() + "/plant.DRLX5KProj");
    ASSERT_TRUE(QFile::copy(Example("plant.DRLX5KProj"), project));
    const std::optional<std::string> saved = TestDisk::FileBytes(project.toStdString());
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, 1024)) {
        CliRun applied;
        {
            const auto fault = f.Arrange();
            applied = Cli({"dutycycle", log, "--apply", project, "--system", "2"});
        }
        EXPECT_EQ(applied.exitCode, 1) << f.Name;
        EXPECT_EQ(applied.err, QStringLiteral("dorlix5kz-cli: cannot write %1: %2\n").arg(project, f.Reason).toUtf8())
            << f.Name;
        EXPECT_EQ(TestDisk::FileBytes(project.toStdString()), saved) << f.Name;
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "plant.DRLX5KProj\n") << f.Name;
    }

    // A read-only file system refuses root too.
    ASSERT_EQ(::mount(nullptr, disk->Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    const CliRun readOnly = Cli({"dutycycle", log, "--apply", project, "--system", "2"});
    ::mount(nullptr, disk->Path().c_str(), nullptr, MS_REMOUNT, nullptr);
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_EQ(readOnly.err, QStringLiteral("dorlix5kz-cli: cannot write %1: Read-only file system\n").arg(project).toUtf8());
    EXPECT_EQ(TestDisk::FileBytes(project.toStdString()), saved);
}

// The points are the system's own flow percents: a cooling tower lists them
// rising, so its times come in the other order.
TEST_F(CliTest, DutyCycleApplyTakesTheSystemsOwnFlowPoints)
{
    const QString log = Write("flow.csv", FlowLog(), false);
    const QString project = Write("towers.DRLX5KProj", MultiSystem + ProjectHead + Item("Fan", 0, 1, "500", "0.1") +
                                                           Item("Tower", 2, 4, "300", "0.1"));
    const CliRun r = Cli({"dutycycle", log, "--full-scale", "2000", "--apply", project, "--system", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("values: flow, full scale 2000, cooling tower\n")) << r.out.toStdString();
    const QJsonObject json = JsonOf(Cli({"calc", project, "--json", "--defaults"}));
    EXPECT_EQ(JsonTimes(json, 2), (QList<int>{0, 0, 50, 0, 17, 0, 0, 0, 33, 0}));
    EXPECT_EQ(JsonTimes(json, 1), (QList<int>{0, 3, 9, 21, 23, 23, 16, 5, 0, 0}));
}

TEST_F(CliTest, EconomicsGoBesideTheResultsAndRankTheSystems)
{
    // Two fans on outlet dampers at 0.10 per kWh, 120 000 and 60 000 installed.
    const auto priced = [](QByteArray item, const QByteArray& price) {
        return item.replace("[SYSTEM ITEM END]", "SPR=" + price + "\nINC=20000\n[SYSTEM ITEM END]");
    };
    const QString file = Write("two.DRLX5KProj", ProjectHead + MultiSystem + priced(Item("Big fan", 0, 1, "500", "0.1"), "100000") +
                                                     priced(Item("Small fan", 0, 1, "200", "0.1"), "40000"));
    const double rate = 0.1f; // the tool's inputs are floats
    const double saved[] = {SavedKwh(500 * 0.746, 95) * rate, SavedKwh(200 * 0.746, 95) * rate};
    const double cost[] = {120000, 60000};
    // By hand: 15 years at 7 %, the savings rising 2 % a year.
    const auto npv = [](double yearly, double invested, int years, double rate, double escalation) {
        double v = -invested;
        for (int t = 1; t <= years; ++t)
            v += yearly * std::pow(1 + escalation, t - 1) / std::pow(1 + rate, t);
        return v;
    };

    const CliRun json = Cli({"calc", file, "--json", "--defaults"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject root = JsonOf(json);
    EXPECT_EQ(root.keys(), (QStringList{"economics", "format", "project", "systems"}));
    EXPECT_EQ(root["systems"].toArray().size(), 2);
    const QJsonObject e = root["economics"].toObject();
    EXPECT_EQ(e["inputs"]["lifetimeYears"].toInt(), 15);
    EXPECT_DOUBLE_EQ(e["inputs"]["discountRate"].toDouble(), 0.07);
    const QJsonArray systems = e["systems"].toArray();
    ASSERT_EQ(systems.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject s = systems[i].toObject();
        EXPECT_EQ(s["index"].toInt(), i + 1);
        EXPECT_NEAR(s["firstYear"]["energyCostSaved"].toDouble(), saved[i], 1e-3);
        EXPECT_EQ(s["firstYear"]["installedCost"].toDouble(), cost[i]);
        EXPECT_NEAR(s["netPresentValue"].toDouble(), npv(saved[i], cost[i], 15, 0.07, 0.02), 1e-2);
        EXPECT_EQ(s["cashFlows"].toArray().size(), 16);
        EXPECT_TRUE(s["internalRateOfReturn"].isDouble());
        // 20 % more on the rate is 20 % more saved, at the same cost.
        EXPECT_NEAR(s["sensitivity"]["utilityRate"]["high"]["netPresentValue"].toDouble(),
                    npv(saved[i] * 1.2, cost[i], 15, 0.07, 0.02), 1.0);
        EXPECT_NEAR(s["sensitivity"]["driveCost"]["low"]["netPresentValue"].toDouble(),
                    npv(saved[i], cost[i] - 0.2 * (cost[i] - 20000), 15, 0.07, 0.02), 1e-2);
    }
    EXPECT_NEAR(e["project"]["netPresentValue"].toDouble(),
                npv(saved[0] + saved[1], cost[0] + cost[1], 15, 0.07, 0.02), 2e-2);

    // The ranking, best NPV first, with the inputs given for the run: one
    // year at 0 % is the first year's saving less the cost.
    const CliRun csv = Cli({"calc", file, "--economics", "--defaults", "--lifetime", "1", "--discount-rate", "0",
                            "--escalation", "3", "--maintenance", "1000"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QList<QByteArray> lines = csv.out.split('\n');
    ASSERT_EQ(lines.size(), 4) << csv.out.toStdString(); // header, two systems, the end
    // The CO2 in tons as Step 4 shows the project's (above a ton); its cost per ton of 2000 lbs.
    EXPECT_EQ(lines[0], "System,Discounted payback (years),Yearly savings ($),NPV ($),IRR (%),CO2 avoided (Ton(s)/yr),"
                        "Saved energy cost ($/kWh),CO2 avoided cost ($/ton)\r");
    const int best = saved[0] - cost[0] > saved[1] - cost[1] ? 0 : 1;
    for (int row = 0; row < 2; ++row) {
        const int i = row == 0 ? best : 1 - best;
        const QList<QByteArray> f = lines[row + 1].trimmed().split(',');
        ASSERT_EQ(f.size(), 8) << lines[row + 1].toStdString();
        EXPECT_EQ(f[0], i == 0 ? "Big fan" : "Small fan");
        EXPECT_NEAR(f[2].toDouble(), saved[i], 0.006);
        EXPECT_NEAR(f[3].toDouble(), saved[i] - 1000 - cost[i], 0.006);
        EXPECT_NEAR(f[4].toDouble(), ((saved[i] - 1000) / cost[i] - 1) * 100, 0.006);
        const double co2 = systems[i]["firstYear"]["co2Avoided"].toDouble();
        EXPECT_NEAR(f[5].toDouble(), co2 / 2000, 0.006);
        // One year undiscounted: what is paid over the kWh and the lbs saved.
        EXPECT_NEAR(f[6].toDouble(), (cost[i] + 1000) / (saved[i] / rate), 0.00006);
        EXPECT_NEAR(f[7].toDouble(), (cost[i] + 1000 - saved[i]) / co2 * 2000, 0.006);
    }
}

TEST_F(CliTest, EconomicInputsOutsideTheirRangesAreUsageErrors)
{
    const QString file = Example("single-fan.DRLX5KProj");
    for (const QStringList& args : {
             QStringList{"calc", file, "--economics", "--lifetime", "0"},
             QStringList{"calc", file, "--economics", "--lifetime", "2.5"},
             QStringList{"calc", file, "--economics", "--lifetime", "101"},
             QStringList{"calc", file, "--json", "--discount-rate", "abc"},
             QStringList{"calc", file, "--json", "--escalation", "-60"},
             QStringList{"calc", file, "--economics", "--maintenance", "nan"},
             QStringList{"calc", file, "--csv", "--lifetime", "10"},
             QStringList{"calc", file, "--json", "--economics"},
             QStringList{"check", file, "--economics"},
             QStringList{"report", file, "--lifetime", "10"},
         })
        ExpectUsageError(args);
}
