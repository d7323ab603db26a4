// The batch tool as a user runs it: the real program, real files, its output
// and exit codes.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};

struct CliTest : ::testing::Test {
    QTemporaryDir home;

    CliRun Cli(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config")); // a user without stored options
        env.insert("LANG", "C.UTF-8");
        env.remove("LC_ALL");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_PROGRAM), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    QString Example(const char* name) { return QStringLiteral(EXAMPLES_DIR "/") + name; }
    QString Write(const char* name, const QByteArray& text)
    {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray crlf = text;
        f.write(crlf.replace("\n", "\r\n"));
        return f.fileName();
    }
};

} // namespace

TEST_F(CliTest, CheckAcceptsTheExamplesAndNamesTheFaultOfABadFile)
{
    for (const char* name : {"single-fan.DRLX5KProj", "plant.DRLX5KProj"}) {
        const CliRun r = Cli({"check", Example(name)});
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.out, "OK\n");
    }
    const QString bad = Write("bad.DRLX5KProj", "[POWER]\nHP\n[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n"
                                                "[SYSTEM ITEM START]\nDTC=50,50,1,0,0,0,0,0,0,0;\n[SYSTEM ITEM END]\n");
    CliRun r = Cli({"check", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Flow Time Error: Line 8.\n");
    EXPECT_TRUE(r.out.isEmpty());

    // Rejected without a message of the reader's own: the tool says why.
    const QString odd = Write("odd.DRLX5KProj", "[POWER]\nHP\n[DIMENSION MODE]\n0\n");
    r = Cli({"check", odd});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("not a project this program can open"));

    r = Cli({"check", home.filePath("missing.DRLX5KProj")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "File Error.\n");
}

TEST_F(CliTest, WrongUsage)
{
    const QStringList cases[] = {{}, {"check"}, {"frobnicate", "x"}, {"calc", "x", "--json", "--csv"},
                                 {"calc", "x", "--bogus"}, {"check", "x", "--json"}, {"calc", "x", "--value-log"}};
    for (const QStringList& args : cases) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage:"));
    }
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("dorlix5kz-cli calc FILE"));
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
    const QJsonArray systems = root["systems"].toArray();
    ASSERT_EQ(systems.size(), 1);
    const QJsonObject s = systems[0].toObject();
    EXPECT_EQ(s["inputs"].toObject()["Mtr_Hp"].toDouble(), 900);

    const double drive[10] = {1.0327, 0.7552, 0.5275, 0.3545, 0.2241, 0.13022, 0.0673, 0.02876, 0.0089, 0.0011};
    const double damper[10] = {1.11, 1.07, 1.04, 0.99, 0.94, 0.87, 0.80, 0.72, 0.64, 0.56};
    const double time[10] = {0, 3, 9, 21, 23, 23, 16, 5, 0, 0};
    const double m = static_cast<double>(95.8f) / 100, rate = 0.085f;
    double driveKwh = 0, damperKwh = 0;
    for (int p = 0; p < 10; ++p) {
        driveKwh += time[p] / 100 * 8760 * drive[p] * 900 * 0.746 / m;
        damperKwh += time[p] / 100 * 8760 * damper[p] * 900 * 0.746 / m;
    }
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
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("---sta---\nCarbon_Foot_Print_Selection: 0\n"));

    r = Cli({"calc", Example("plant.DRLX5KProj"), "--csv", "--locale", "de_DE"});
    ASSERT_EQ(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.split('\n');
    EXPECT_TRUE(rows[0].startsWith("System;Description;"));
    EXPECT_TRUE(rows[1].startsWith("1;Boiler ID fan;0;1;1;900,0;8760;")) << rows[1].toStdString();
    EXPECT_TRUE(rows[6].startsWith("Project;Mill utilities energy study;"));

    r = Cli({"calc", Example("plant.DRLX5KProj"), "--locale", "en_US"}); // CSV by default
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.split('\n')[1].startsWith("1,Boiler ID fan,0,1,1,900.0,8760,"));
}

TEST_F(CliTest, AFileThatChecksButCannotBeCalculated)
{
    // No systems: the check passes, the load has nothing to calculate.
    const QString empty = Write("empty.DRLX5KProj", "[POWER]\nHP\n[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n");
    EXPECT_EQ(Cli({"check", empty}).exitCode, 0);
    const CliRun r = Cli({"calc", empty});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
}
