// Opening a project into the program's model: the load pass applies the file
// to the options, parameters and systems; a rejected file changes nothing.
#include "FileG5Program.h"
#include "ProjectEconomicsSection.h"
#include "RegOptionsStore.h"
#include "WexDebugLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct OpenTest : ::testing::Test {
    QTemporaryDir config;
    QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    std::unique_ptr<TVarG5Globals> g;
    std::unique_ptr<TRegOptionsStore> store;
    std::unique_ptr<TMultipModel> setup;

    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); // the real store, in a folder of the test's own
        g = std::make_unique<TVarG5Globals>(QLocale::c());
        store = std::make_unique<TRegOptionsStore>();
        setup = std::make_unique<TMultipModel>(*g, *store);
        ASSERT_EQ(g->Prm.Setup(), std::nullopt);
        setup->Load_Opt();
    }
    void TearDown() override
    {
        setup.reset();
        if (savedXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg);
    }
    QString Write(const char* name, QByteArray text)
    {
        QFile f(config.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.replace("\n", "\r\n"));
        return f.fileName();
    }
    bool Open(const QString& file, std::optional<TProjectFileMessage>& message)
    {
        return OpenProjectFile(file, *g, *setup, message);
    }
};

const QByteArray PlantText = "[FILE INFO]\nFILE TYPE  : QJW V3 ENERGY FILE 2.2.0.8\n[PROJECT]\nNorth plant\n"
                             "[POWER]\nKW\n[CURRENCY MODE]\n3\n[CUSTOM CURRENCY]\nCHF\n[DIMENSION MODE]\n1\n"
                             "[CARBON FOOTPRINT MODE]\n1\n[CFP02]\n0.420\n[PROJECT-TYPE]\n1\n[COMPANY]\nNorth AG\n"
                             "[SYSTEM ITEM START]\nAPP=Fan A\nATP=0\nFLW=1\nMHP=400\nMEF=95.5\nHPD=24\nDPW=7\nWPY=52\n"
                             "URT=0.110\nUNM=Stadtwerk\n[SYSTEM ITEM END]\n"
                             "[SYSTEM ITEM START]\nAPP=Pump B\nATP=1\nFLW=0\nMHP=250\nMEF=95.0\nHSL=1\nHPY=6000\n"
                             "NSY=2\nURT=0.110\nUNM=Stadtwerk\n[SYSTEM ITEM END]\n";

} // namespace

TEST_F(OpenTest, TheLoadPassAppliesTheFileToTheProgram)
{
    std::optional<TProjectFileMessage> message;
    ASSERT_TRUE(Open(Write("plant.DRLX5KProj", PlantText), message));
    EXPECT_EQ(g->CustomerInfo.Project, QStringLiteral("North plant"));
    EXPECT_EQ(g->CustomerInfo.Company, QStringLiteral("North AG"));
    EXPECT_EQ(g->CustomerInfo.Utility_Name, QStringLiteral("Stadtwerk"));
    EXPECT_TRUE(g->ProjectAnalysis.GetPower_Kw_Selected());
    EXPECT_EQ(g->Options.CurrencyMode, 3);
    EXPECT_EQ(g->Options.CustomCurrency, QStringLiteral("CHF"));
    EXPECT_TRUE(g->Options.MetricUnits);
    EXPECT_EQ(g->ProjectAnalysis.GetCarbon_Foot_Print_Selection(), 1);
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetCfp_Lbs2(), 0.42);
    EXPECT_TRUE(g->ProjectSettingsMode);

    ASSERT_EQ(g->GetSystemCount(), 2);
    TWexEnergySystemAnalysis& fan = *g->ProjectAnalysis.Items(1);
    TWexEnergySystemAnalysis& pump = *g->ProjectAnalysis.Items(2);
    EXPECT_EQ(fan.GetApplication_Description(), "Fan A");
    EXPECT_EQ(fan.GetMtr_Hp(), 400);
    EXPECT_EQ(pump.GetSystems(), 2);
    EXPECT_EQ(pump.GetOperatingTimePerYear(), 6000);
    // Every system is initialised with its application's curves and calculates.
    EXPECT_EQ(fan.AnalysisState(), Initialized);
    EXPECT_EQ(fan.Settings().Efficiency[3][1], g->ProjectAnalysis.GetEfficiency(1, 4, 1));
    EXPECT_EQ(pump.Settings().Efficiency[3][1], g->ProjectAnalysis.GetEfficiency(2, 3, 1));
    EXPECT_GT(g->ProjectAnalysis.GetFlowControl_SavedCostPerYearTotal(3), 0);
    EXPECT_DOUBLE_EQ(fan.Settings().Cfp_Lbs2, 0.42);

    // The options the file brought belong to the project: the user's stored
    // defaults for new projects are as they were.
    EXPECT_EQ(store->Registry().ReadString(QStringLiteral("PROGRAM"), QStringLiteral("CS"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Saving what was opened writes the same project again.
    TProjectFileContent reread;
    ASSERT_TRUE(ParseProjectBytes(ProjectFileBytes(ProjectFileDataFromProgram(*g), ProjectFileSystems(*g),
                                                   {g->Prm, QLocale::c()}),
                                  ProjectFileContext(*g), reread, message));
    ASSERT_EQ(reread.Systems.size(), 2u);
    bool success = false;
    EXPECT_TRUE(reread.Systems[1]->IsEqual(success, &pump));
    EXPECT_EQ(reread.Data.CustomCurrency, QStringLiteral("CHF"));
}

TEST_F(OpenTest, ARejectedFileLeavesTheOpenProjectAsItWas)
{
    std::optional<TProjectFileMessage> message;
    ASSERT_TRUE(Open(Write("plant.DRLX5KProj", PlantText), message));
    QByteArray bad = PlantText;
    bad.replace("MHP=250", "MHP=250\nDTC=60,60,0,0,0,0,0,0,0,0;"); // the last item breaks
    bad.replace("North plant", "Other plant");
    bad.replace("[POWER]\nKW", "[POWER]\nHP");
    EXPECT_FALSE(Open(Write("bad.DRLX5KProj", bad), message));
    EXPECT_EQ(message->Text, QStringLiteral("Flow Time Error: Line 38."));
    EXPECT_EQ(g->CustomerInfo.Project, QStringLiteral("North plant"));
    EXPECT_TRUE(g->ProjectAnalysis.GetPower_Kw_Selected());
    EXPECT_EQ(g->GetSystemCount(), 2);
    EXPECT_EQ(g->ProjectAnalysis.Items(2)->GetMtr_Hp(), 250);

    // Ten thousand items: refused at the 251st, quickly, without a message.
    QByteArray many = "[POWER]\nHP\n[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n";
    for (int i = 0; i < 10000; ++i)
        many += "[SYSTEM ITEM START]\nMHP=100\n[SYSTEM ITEM END]\n";
    EXPECT_FALSE(Open(Write("many.DRLX5KProj", many), message));
    EXPECT_FALSE(message);
    EXPECT_EQ(g->GetSystemCount(), 2);
}

TEST_F(OpenTest, AFileWithoutSystemsDoesNotLoad)
{
    std::optional<TProjectFileMessage> message;
    const QString empty = Write("empty.DRLX5KProj", "[POWER]\nKW\n[CURRENCY MODE]\n3\n[CUSTOM CURRENCY]\nCHF\n"
                                                    "[DIMENSION MODE]\n1\n");
    EXPECT_TRUE(ReadProjectFile(empty, pfmCheck, *g, *setup, message));
    EXPECT_FALSE(ReadProjectFile(empty, pfmLoad, *g, *setup, message));
    EXPECT_EQ(g->GetSystemCount(), 0);

    // The Open reads the options back from the store after a failed load: the
    // file's currency and units do not stay behind.
    setup.reset();
    g = std::make_unique<TVarG5Globals>(QLocale::c());
    setup = std::make_unique<TMultipModel>(*g, *store);
    ASSERT_EQ(g->Prm.Setup(), std::nullopt);
    setup->Load_Opt();
    EXPECT_FALSE(Open(empty, message));
    EXPECT_FALSE(message);
    EXPECT_EQ(g->GetSystemCount(), 0);
    EXPECT_FALSE(g->ProjectSettingsMode);
    EXPECT_EQ(g->Options.CurrencyMode, 1);
    EXPECT_FALSE(g->Options.MetricUnits);
}

// The Open reads the file once: a FIFO is refused at once (even with a writer
// behind it, the load pass could otherwise wait for ever), and so is a device.
TEST_F(OpenTest, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    const QString fifo = config.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        std::optional<TProjectFileMessage> message;
        EXPECT_FALSE(Open(file, message));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Text, QStringLiteral("File Error."));
        EXPECT_EQ(message->Reason, QStringLiteral("not a regular file"));
    }
}

namespace {

// What an opened project is: its value log (every input and figure of every
// system and the totals) and the file a save would write, date aside.
struct TOpenedProject {
    std::string ValueLog;
    QByteArray Saved;
};

TOpenedProject Opened(TVarG5Globals& g)
{
    std::ostringstream log;
    TWexDebugLog debugLog(log);
    g.ProjectAnalysis.DebugLog(debugLog);
    TProjectFileData data = ProjectFileDataFromProgram(g);
    data.Economics.reset();
    return {log.str(), ProjectFileBytes(data, ProjectFileSystems(g), {g.Prm, QLocale::c()})};
}

QByteArray ExampleBytes(const char* name)
{
    QFile f(QStringLiteral(DORLIX_DATA_DIR "/examples/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

const TWexEconomicInputs ProjectInputs{20, 0.0525, 0.031, 1500.5};

} // namespace

TEST_F(OpenTest, TheEconomicsSectionLeavesTheReadersPathAsItWas)
{
    for (const char* example : {"plant.DRLX5KProj", "single-fan.DRLX5KProj"}) {
        const QByteArray without = ExampleBytes(example);
        ASSERT_FALSE(without.contains("[ECONOMICS]")) << example;
        const QByteArray with = without + EconomicsSectionBytes(ProjectInputs);

        // The parser on its own: the same fields and systems.
        std::optional<TProjectFileMessage> message;
        TProjectFileContent plain, sectioned;
        ASSERT_TRUE(ParseProjectBytes(without, ProjectFileContext(*g), plain, message)) << example;
        ASSERT_TRUE(ParseProjectBytes(with, ProjectFileContext(*g), sectioned, message)) << example;
        EXPECT_EQ(sectioned.Headers, plain.Headers) << example;
        ASSERT_EQ(sectioned.Systems.size(), plain.Systems.size()) << example;
        for (std::size_t i = 0; i < plain.Systems.size(); ++i) {
            bool equal = false;
            EXPECT_TRUE(sectioned.Systems[i]->IsEqual(equal, plain.Systems[i].get()) && equal) << example << i;
        }
        EXPECT_EQ(sectioned.Data.Customer.Project, plain.Data.Customer.Project) << example;
        EXPECT_EQ(sectioned.Data.Efficiency, plain.Data.Efficiency) << example;

        // The whole open: the same figures, and the section's inputs beside them.
        TProjectFileContent checked;
        ASSERT_TRUE(OpenProjectBytes(without, *g, *setup, message, checked)) << example;
        EXPECT_FALSE(g->EconomicsOverride) << example;
        const TOpenedProject before = Opened(*g);
        ASSERT_GT(before.ValueLog.size(), 1000u) << example;
        ASSERT_TRUE(OpenProjectBytes(with, *g, *setup, message, checked)) << example;
        ASSERT_TRUE(g->EconomicsOverride) << example;
        EXPECT_EQ(*g->EconomicsOverride, ProjectInputs) << example;
        const TOpenedProject after = Opened(*g);
        EXPECT_EQ(after.ValueLog, before.ValueLog) << example;
        EXPECT_EQ(after.Saved, before.Saved) << example;
    }
}

TEST_F(OpenTest, ASaveKeepsTheProjectsEconomicsAndWritesNoneWithout)
{
    std::optional<TProjectFileMessage> message;
    TProjectFileContent checked;
    const QString file = config.filePath("plant.DRLX5KProj");
    for (const bool own : {false, true}) {
        ASSERT_TRUE(OpenProjectBytes(ExampleBytes("plant.DRLX5KProj"), *g, *setup, message, checked));
        if (own)
            g->EconomicsOverride = ProjectInputs;
        ASSERT_TRUE(WriteProjectFile(file, ProjectFileDataFromProgram(*g), ProjectFileSystems(*g),
                                     {g->Prm, QLocale::c()}, message));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray first = f.readAll();
        EXPECT_EQ(first.count("[ECONOMICS]"), own ? 1 : 0);
        EXPECT_EQ(first.endsWith(EconomicsSectionBytes(ProjectInputs)), own);

        // Open what was saved and save it again: the same bytes.
        g->EconomicsOverride.reset();
        ASSERT_TRUE(OpenProjectBytes(first, *g, *setup, message, checked));
        EXPECT_EQ(g->EconomicsOverride, own ? std::optional(ProjectInputs) : std::nullopt);
        EXPECT_EQ(ProjectFileBytes(ProjectFileDataFromProgram(*g), ProjectFileSystems(*g), {g->Prm, QLocale::c()}),
                  first);
    }
}

TEST_F(OpenTest, ABadEconomicsSectionRejectsTheFileAndKeepsTheProject)
{
    std::optional<TProjectFileMessage> message;
    TProjectFileContent checked;
    const QByteArray plant = ExampleBytes("plant.DRLX5KProj");
    const int lines = static_cast<int>(plant.count('\n'));
    ASSERT_TRUE(OpenProjectBytes(plant + EconomicsSectionBytes(ProjectInputs), *g, *setup, message, checked));
    const TOpenedProject open = Opened(*g);

    const struct {
        QByteArray Line;
        int Offset; // of the failing line after the section's header
    } bad[] = {
        {"LIFETIME=abc", 1},      {"LIFETIME=0", 1},          {"LIFETIME=101", 1}, {"LIFETIME=2.5", 1},
        {"DISCOUNT RATE=x", 1},   {"DISCOUNT RATE=150", 1},   {"ESCALATION=-60", 1}, {"MAINTENANCE=", 1},
        {"MAINTENANCE=nan", 1},   {"LIFETIME=10\r\nESCALATION=", 2},
    };
    for (const auto& b : bad) {
        const QByteArray file = plant + "[ECONOMICS]\r\n" + b.Line + "\r\n";
        EXPECT_FALSE(OpenProjectBytes(file, *g, *setup, message, checked)) << b.Line.constData();
        ASSERT_TRUE(message) << b.Line.constData();
        EXPECT_EQ(message->Text, QStringLiteral("Economics Error: Line %1.").arg(lines + 1 + b.Offset))
            << b.Line.constData();
        // Rejected in the check pass: the open project is as it was.
        EXPECT_EQ(g->EconomicsOverride, std::optional(ProjectInputs)) << b.Line.constData();
        EXPECT_EQ(Opened(*g).ValueLog, open.ValueLog) << b.Line.constData();
    }

    // Keys a later program may add are skipped; the last value of a key wins.
    ASSERT_TRUE(OpenProjectBytes(plant + "[ECONOMICS]\r\nRESIDUAL VALUE=5\r\nLIFETIME=12\r\n lifetime = 30 \r\n",
                                 *g, *setup, message, checked));
    EXPECT_EQ(g->EconomicsOverride, std::optional(TWexEconomicInputs{30, 0.07, 0.02, 0}));

    // Before the systems the same line is another section's value (here the
    // project's name), never the economics.
    QByteArray named = plant;
    named.replace("[PROJECT]\r\n", "[PROJECT]\r\n[ECONOMICS]\r\n");
    ASSERT_NE(named, plant);
    ASSERT_TRUE(OpenProjectBytes(named, *g, *setup, message, checked));
    EXPECT_FALSE(g->EconomicsOverride);
}
