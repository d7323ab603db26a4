// The open project's economics in the session: the program's options, the
// ranking's sort, its tab-separated copy and CSV export, on a real project.
#include "DiskFaults.h"
#include "FileG5Program.h"
#include "ProjectEconomics.h"
#include "ProjectEconomicsSection.h"
#include "SnapshotOptionsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EconomicOptionsTest, StoredOptionsReadBackAndBadOnesAreTheDefaults)
{
    TSnapshotOptionsStore store(false);
    EXPECT_EQ(ReadEconomicOptions(store), TWexEconomicInputs{});
    const TWexEconomicInputs mine{25, 0.0725, 0.015, -300};
    ASSERT_TRUE(WriteEconomicOptions(store, mine));
    EXPECT_EQ(ReadEconomicOptions(store), mine);
    // Each value on its own: a bad one falls back, the others stay.
    store.WriteInteger(QStringLiteral("Economics"), QStringLiteral("Lifetime"), 0);
    store.WriteString(QStringLiteral("Economics"), QStringLiteral("DiscountRate"), QStringLiteral("seven"));
    store.WriteString(QStringLiteral("Economics"), QStringLiteral("Escalation"), QStringLiteral("500"));
    const TWexEconomicInputs read = ReadEconomicOptions(store);
    EXPECT_EQ(read, (TWexEconomicInputs{15, 0.07, 0.02, -300}));
}

std::vector<TRankingRow> Rows()
{
    return {{1, "Fan", 2.5, 1000, 5000, 0.20, 300},
            {2, "pump", std::nullopt, 200, -800, std::nullopt, 90},
            {3, "Blower", 1.0, 3000, 9000, 0.45, 50},
            {4, "Tower, east", 4.0, 500, 100, 0.08, 120}};
}

std::vector<int32_t> SlotsOf(const std::vector<TRankingRow>& rows)
{
    std::vector<int32_t> order;
    for (const TRankingRow& r : rows)
        order.push_back(r.Slot);
    return order;
}

TEST(RankingTest, SortsByEveryColumnWithMissingFiguresLast)
{
    const struct {
        TRankingColumn Column;
        std::vector<int32_t> Ascending, Descending;
    } cases[] = {
        {TRankingColumn::System, {3, 1, 2, 4}, {4, 2, 1, 3}}, // case does not count
        {TRankingColumn::Payback, {3, 1, 4, 2}, {4, 1, 3, 2}},
        {TRankingColumn::YearlySavings, {2, 4, 1, 3}, {3, 1, 4, 2}},
        {TRankingColumn::NetPresentValue, {2, 4, 1, 3}, {3, 1, 4, 2}},
        {TRankingColumn::RateOfReturn, {4, 1, 3, 2}, {3, 1, 4, 2}},
        {TRankingColumn::Co2Avoided, {3, 2, 4, 1}, {1, 4, 2, 3}},
    };
    for (const auto& c : cases) {
        std::vector<TRankingRow> rows = Rows();
        SortRanking(rows, c.Column, true);
        EXPECT_EQ(SlotsOf(rows), c.Ascending) << static_cast<int>(c.Column);
        SortRanking(rows, c.Column, false);
        EXPECT_EQ(SlotsOf(rows), c.Descending) << static_cast<int>(c.Column);
    }
}

TEST(RankingTest, CopiedAsColumnsAndExportedAsCsv)
{
    TTextTable t = RankingTable(Rows(), QStringLiteral(" $ "), TWexNumberFormat{}, false);
    ASSERT_EQ(t.Rows.size(), 4);
    EXPECT_EQ(t.Header[2], QStringLiteral("Yearly savings ($)"));
    EXPECT_EQ(t.Rows[0], (QStringList{"Fan", "2.50", "1,000.00", "5,000.00", "20.00", "300"}));
    EXPECT_EQ(t.Rows[1], (QStringList{"pump", "none", "200.00", "-800.00", "none", "90"}));
    t.Rows[2][0] = QStringLiteral("Blower\tnorth\nline");
    const QString tsv = TableTsv(t);
    const QStringList lines = tsv.split(u'\n');
    ASSERT_EQ(lines.size(), 6); // header, four rows, the end
    for (const QString& line : lines.mid(0, 5))
        EXPECT_EQ(line.count(u'\t'), 5) << line.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Blower north line\t")));

    const TTextTable plain = RankingTable(Rows(), QStringLiteral("$"), TWexNumberFormat{}, true);
    const QByteArray csv = TableCsv(plain, ',');
    EXPECT_TRUE(csv.startsWith("System,Discounted payback (years),Yearly savings ($),NPV ($),IRR (%),"
                               "CO2 avoided (lbs/yr)\r\n"));
    EXPECT_TRUE(csv.contains("\r\nFan,2.50,1000.00,5000.00,20.00,300\r\n"));
    EXPECT_TRUE(csv.endsWith("\r\n\"Tower, east\",4.00,500.00,100.00,8.00,120\r\n"));
    // A comma for the decimals: ";" between the fields.
    const TWexNumberFormat german = TWexNumberFormat::FromSymbols(",", ".", "-");
    EXPECT_EQ(CsvSeparator(german), ';');
    const QByteArray germanCsv = TableCsv(RankingTable(Rows(), QStringLiteral("€"), german, true), ';');
    EXPECT_TRUE(germanCsv.contains("\r\nFan;2,50;1000,00;")) << germanCsv.toStdString();
}

struct TAnswerSave : IFileDialogs {
    std::optional<QString> Answer;
    std::vector<TFileDialogRequest> Asked;
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override
    {
        Asked.push_back(request);
        return Answer;
    }
};

struct EconomicsModelTest : ::testing::Test {
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    TVarG5Globals g{QLocale::c()};
    TSnapshotOptionsStore store{false};
    TMultipModel setup{g, store};
    TProjectEconomicsModel model{g, store, [this] {
                                     std::vector<int32_t> order;
                                     for (int i = g.GetSystemCount(); i >= 1; --i)
                                         order.push_back(i); // not slot order: the order is the caller's
                                     return order;
                                 }};
    void SetUp() override
    {
        ASSERT_EQ(g.Prm.Setup(), std::nullopt);
        setup.Load_Opt();
        QFile f(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::optional<TProjectFileMessage> message;
        TProjectFileContent checked;
        ASSERT_TRUE(OpenProjectBytes(f.readAll(), g, setup, message, checked));
        ASSERT_GE(g.GetSystemCount(), 3);
    }
};

TEST_F(EconomicsModelTest, TheProjectsInputsOverTheProgramsAndTheRankingOfItsSystems)
{
    ASSERT_TRUE(model.SetProgramInputs({20, 0.05, 0.0, 0}));
    EXPECT_EQ(model.Inputs(), (TWexEconomicInputs{20, 0.05, 0.0, 0}));
    EXPECT_FALSE(model.SetProgramInputs({0, 0.05, 0.0, 0}));
    EXPECT_FALSE(model.SetProjectInputs(TWexEconomicInputs{10, 2.0, 0, 0})); // 200 %
    EXPECT_FALSE(g.ProjectModified);
    ASSERT_TRUE(model.SetProjectInputs(TWexEconomicInputs{10, 0.08, 0.01, 0}));
    EXPECT_TRUE(g.ProjectModified);
    EXPECT_EQ(model.Inputs().LifetimeYears, 10);
    g.ProjectModified = false;
    ASSERT_TRUE(model.SetProjectInputs(std::nullopt));
    EXPECT_TRUE(g.ProjectModified);
    EXPECT_EQ(model.Inputs().LifetimeYears, 20);

    model.Refresh();
    const std::vector<TRankingRow>& rows = model.Ranking();
    ASSERT_EQ(static_cast<int>(rows.size()), g.GetSystemCount());
    const TWexProjectEconomics e = model.Economics();
    for (const TRankingRow& r : rows) {
        const auto& s = *std::find_if(e.Systems.begin(), e.Systems.end(),
                                      [&](const TWexSystemEconomics& x) { return x.Slot == r.Slot; });
        EXPECT_EQ(r.NetPresentValue, s.Results.NetPresentValue);
        EXPECT_EQ(r.YearlySavings, g.ProjectAnalysis.Items(r.Slot)->GetFlowControl_SavedCostPerYearTotal(3));
    }
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].NetPresentValue, rows[i].NetPresentValue); // best first
    model.Sort(TRankingColumn::System, true);
    EXPECT_EQ(model.RankingTexts(false).Rows.size(), static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(model.Ranking()[i - 1].System.toCaseFolded(), model.Ranking()[i].System.toCaseFolded());
}

TEST_F(EconomicsModelTest, TheExportWritesTheCsvWholeOrKeepsThePreviousFile)
{
    model.Refresh();
    TAnswerSave dialogs;
    QString reason;
    EXPECT_FALSE(model.ExportRankingCsv(dialogs, reason)); // cancelled
    EXPECT_TRUE(reason.isEmpty());
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    EXPECT_EQ(dialogs.Asked[0].Filter, QStringLiteral("CSV file (*.csv)|*.csv|"));

    QTemporaryDir dir;
    dialogs.Answer = dir.filePath("ranking.csv");
    ASSERT_TRUE(model.ExportRankingCsv(dialogs, reason)) << reason.toStdString();
    EXPECT_EQ(TestDisk::FileBytes(dialogs.Answer->toStdString()), model.RankingCsv().toStdString());

    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(64 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const std::string path = disk->Path() + "/ranking.csv";
    const std::string previous = "the previous export\r\n";
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(previous.data(), static_cast<qint64>(previous.size()));
    }
    dialogs.Answer = QString::fromStdString(path);
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, previous.size())) {
        {
            const auto fault = f.Arrange();
            EXPECT_FALSE(model.ExportRankingCsv(dialogs, reason)) << f.Name;
        }
        EXPECT_EQ(reason, QLatin1String(f.Reason)) << f.Name;
        EXPECT_EQ(TestDisk::FileBytes(path), previous) << f.Name;
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "ranking.csv\n") << f.Name;
    }
}

} // namespace
