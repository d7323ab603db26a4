// The open project's economics in the session: the program's options, the
// ranking's sort, its tab-separated copy and CSV export, on a real project.
#include "BenchPlant.h"
#include "BenchServices.h"
#include "DiskFaults.h"
#include "FileG5Program.h"
#include "ProjectEconomics.h"
#include "ProgramModel.h"
#include "ProjectEconomicsSection.h"
#include "SnapshotOptionsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Reading has to cope with three states of the store: nothing written, a full set written by the
// program, and single values that were spoiled afterwards.
TEST(EconomicOptionsTest, StoredOptionsReadBackAndBadOnesAreTheDefaults)
{
    // With nothing stored, the result equals default-constructed inputs, which is also where the
    // fallback values further down come from.
    TSnapshotOptionsStore store(false);
    EXPECT_EQ(ReadEconomicOptions(store), TWexEconomicInputs{});
    const TWexEconomicInputs mine{25, 0.0725, 0.015, -300};
    ASSERT_TRUE(WriteEconomicOptions(store, mine));
    EXPECT_EQ(ReadEconomicOptions(store), mine);
    // Each value on its own: a bad one falls back, the others stay.
    store.WriteInteger(QStringLiteral("Economics"), QStringLiteral("Lifetime"), 0);
    // "seven" is text that is no number, so the rate falls back to 0.07 rather than to 0 or to the
    // 0.0725 written before.
    store.WriteString(QStringLiteral("Economics"), QStringLiteral("DiscountRate"), QStringLiteral("seven"));
    // "500" does parse as a number, so it is its size that has it turned down; the escalation
    // comes back as 0.02.
    store.WriteString(QStringLiteral("Economics"), QStringLiteral("Escalation"), QStringLiteral("500"));
    const TWexEconomicInputs read = ReadEconomicOptions(store);
    // Lifetime 0 becomes 15, and the last value keeps the -300 written above, which shows that one
    // bad entry does not reset its neighbours.
    EXPECT_EQ(read, (TWexEconomicInputs{15, 0.07, 0.02, -300}));
}

// The rows are picked for their edge cases: slot 2 lacks four figures and has a lower-case name,
// and slot 4 has a comma in its name, which the CSV has to quote. Within each column the figures
// that are present differ, so no expected order depends on how ties fall.
std::vector<TRankingRow> Rows()
{
    return {{1, "Fan", 2.5, 1000, 5000, 0.20, 300, 0.0123, -0.05},
            {2, "pump", std::nullopt, 200, -800, std::nullopt, 90, std::nullopt, std::nullopt},
            {3, "Blower", 1.0, 3000, 9000, 0.45, 50, 0.0051, -0.10},
            {4, "Tower, east", 4.0, 500, 100, 0.08, 120, 0.0330, 0.02}};
}

// Reduces sorted rows to their slots, so that an expected order can be written as a short list of
// numbers.
std::vector<int32_t> SlotsOf(const std::vector<TRankingRow>& rows)
{
    std::vector<int32_t> order;
    for (const TRankingRow& r : rows)
        order.push_back(r.Slot);
    return order;
}

// Descending is not simply ascending turned round: slot 2 has no payback and comes last both ways,
// {3, 1, 4, 2} and {4, 1, 3, 2}. Where all figures are present, as for the yearly savings, the two
// orders do mirror each other.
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
        {TRankingColumn::LevelisedCost, {3, 1, 4, 2}, {4, 1, 3, 2}},
        {TRankingColumn::Co2Cost, {3, 1, 4, 2}, {4, 1, 3, 2}},
    };
    for (const auto& c : cases) {
        // Each column starts from the unsorted rows, so that the order left by the column before
        // cannot help. The descending sort then works on the rows already sorted ascending.
        std::vector<TRankingRow> rows = Rows();
        SortRanking(rows, c.Column, true);
        EXPECT_EQ(SlotsOf(rows), c.Ascending) << static_cast<int>(c.Column);
        SortRanking(rows, c.Column, false);
        EXPECT_EQ(SlotsOf(rows), c.Descending) << static_cast<int>(c.Column);
    }
}

// The same rows pass through RankingTable three times with different units and number styles, and
// the text is then joined by TableTsv or TableCsv. Figures are formatted in the table; separators
// and quoting belong to the joining step.
TEST(RankingTest, CopiedAsColumnsAndExportedAsCsv)
{
    // The weight is divided by the unit's number, here 1, so the 300 of the first row stays
    // 300.00.
    const TRankingUnits pounds{false, {QStringLiteral(" lbs"), 1}};
    // The currency is given with blanks around it, and the header must still read "($)" without
    // them.
    TTextTable t = RankingTable(Rows(), QStringLiteral(" $ "), TWexNumberFormat{}, false, pounds);
    ASSERT_EQ(t.Rows.size(), 4);
    // The unit stands in the header, so the cells below hold bare numbers.
    EXPECT_EQ(t.Header[2], QStringLiteral("Yearly savings ($)"));
    // The cost of the CO2 is per ton of 2000 lbs.
    EXPECT_EQ(t.Rows[0], (QStringList{"Fan", "2.50", "1,000.00", "5,000.00", "20.00", "300.00", "0.0123", "-100.00"}));
    // A missing figure is written as "none", which keeps it apart from a real zero and keeps the
    // number of cells per row the same.
    EXPECT_EQ(t.Rows[1], (QStringList{"pump", "none", "200.00", "-800.00", "none", "90.00", "none", "none"}));
    // Metric tons as Step 4 shows a project's CO2 above a tonne: the weight
    // in tonnes, its cost per tonne.
    const TTextTable tonnes =
        RankingTable(Rows(), QStringLiteral("$"), TWexNumberFormat{}, false, {true, {QStringLiteral(" Ton(s)"), 1000}});
    // Columns 5 to 7 are the ones compared, since the weight unit shows in 5 and 7.
    EXPECT_EQ(tonnes.Header.mid(5), (QStringList{"CO2 avoided (Ton(s)/yr)", "Saved energy cost ($/kWh)",
                                                 "CO2 avoided cost ($/tonne)"}));
    // For "Blower" the weight is 50 / 1000 = 0.05 and the cost -0.10 * 1000 = -100.00. The saved
    // energy cost between them does not depend on the weight unit.
    EXPECT_EQ(tonnes.Rows[2].mid(5), (QStringList{"0.05", "0.0051", "-100.00"}));
    // A tab or line break inside a name would add a cell or a row when pasted, so the copy has to
    // turn each into a blank.
    t.Rows[2][0] = QStringLiteral("Blower\tnorth\nline");
    const QString tsv = TableTsv(t);
    const QStringList lines = tsv.split(u'\n');
    // The text ends with a line break, so splitting yields one empty piece after the five real
    // lines.
    ASSERT_EQ(lines.size(), 6); // header, four rows, the end
    // Eight columns need seven tabs, in the header as well as in the rows.
    for (const QString& line : lines.mid(0, 5))
        EXPECT_EQ(line.count(u'\t'), RankingColumnCount - 1) << line.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Blower north line\t")));

    // The plain style drops the thousands separators: 1,000.00 in the copied table becomes 1000.00
    // here, which leaves no commas inside the numbers.
    const TTextTable plain = RankingTable(Rows(), QStringLiteral("$"), TWexNumberFormat{}, true, pounds);
    const QByteArray csv = TableCsv(plain, ',');
    EXPECT_TRUE(csv.startsWith("System,Discounted payback (years),Yearly savings ($),NPV ($),IRR (%),"
                               "CO2 avoided (lbs/yr),Saved energy cost ($/kWh),CO2 avoided cost ($/ton)\r\n"));
    // The rate of return is kept as a fraction and written in percent, 0.20 as 20.00.
    EXPECT_TRUE(csv.contains("\r\nFan,2.50,1000.00,5000.00,20.00,300.00,0.0123,-100.00\r\n"));
    // The comma in the name forces the quotes. The last figure is 0.02 * 2000 = 40.00, and the
    // final row too ends with CR LF.
    EXPECT_TRUE(csv.endsWith("\r\n\"Tower, east\",4.00,500.00,100.00,8.00,120.00,0.0330,40.00\r\n"));
    // A comma for the decimals: ";" between the fields.
    const TWexNumberFormat german = TWexNumberFormat::FromSymbols(",", ".", "-");
    // With a comma as the decimal sign, "2,50" would fall apart into two fields if commas also
    // separated them.
    EXPECT_EQ(CsvSeparator(german), ';');
    const QByteArray germanCsv = TableCsv(RankingTable(Rows(), QStringLiteral("€"), german, true, pounds), ';');
    EXPECT_TRUE(germanCsv.contains("\r\nFan;2,50;1000,00;")) << germanCsv.toStdString();
}

// Stands in for the save dialog: every request is recorded and gets the same Answer until the test
// changes it. An empty Answer acts as a cancelled dialog, which is also how it starts out.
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

// The order of the members matters, since they are built from top to bottom: the number format
// before anything that may format a figure, and the globals and the store before the two models
// that take them by reference. Destruction runs the other way, so the models go first.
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
    // The parameters are set up and the options loaded before the project is read, because the
    // reader works on both the globals and the setup model. ASSERT ends the preparation at the
    // first step that fails.
    void SetUp() override
    {
        ASSERT_EQ(g.Prm.Setup(), std::nullopt);
        setup.Load_Opt();
        QFile f(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::optional<TProjectFileMessage> message;
        TProjectFileContent checked;
        // The whole file is handed over as bytes; a message or the checked content comes back
        // through the last two arguments.
        ASSERT_TRUE(OpenProjectBytes(f.readAll(), g, setup, message, checked));
        // Ranking and its order mean little with one system, so the example must bring several.
        ASSERT_GE(g.GetSystemCount(), 3);
    }
};

// Two levels of inputs are at work: the program's apply until the project has its own, and come
// back when the project's are removed.
TEST_F(EconomicsModelTest, TheProjectsInputsOverTheProgramsAndTheRankingOfItsSystems)
{
    ASSERT_TRUE(model.SetProgramInputs({20, 0.05, 0.0, 0}));
    EXPECT_EQ(model.Inputs(), (TWexEconomicInputs{20, 0.05, 0.0, 0}));
    // A lifetime of 0 years is refused and the 20 set before stays, as the last check of the
    // inputs shows.
    EXPECT_FALSE(model.SetProgramInputs({0, 0.05, 0.0, 0}));
    EXPECT_FALSE(model.SetProjectInputs(TWexEconomicInputs{10, 2.0, 0, 0})); // 200 %
    // Neither the program's inputs nor a refused project input may mark the project as modified,
    // since nothing in the project changed.
    EXPECT_FALSE(g.ProjectModified);
    ASSERT_TRUE(model.SetProjectInputs(TWexEconomicInputs{10, 0.08, 0.01, 0}));
    EXPECT_TRUE(g.ProjectModified);
    EXPECT_EQ(model.Inputs().LifetimeYears, 10);
    // Cleared by hand, so that the flag seen after the next call can only come from that call.
    g.ProjectModified = false;
    // An empty value takes the project's own inputs away. That is a change to the project as well,
    // and the lifetime goes from 10 back to the program's 20.
    ASSERT_TRUE(model.SetProjectInputs(std::nullopt));
    EXPECT_TRUE(g.ProjectModified);
    EXPECT_EQ(model.Inputs().LifetimeYears, 20);

    // The ranking is filled by Refresh, which therefore has to come before the rows are read.
    model.Refresh();
    const std::vector<TRankingRow>& rows = model.Ranking();
    ASSERT_EQ(static_cast<int>(rows.size()), g.GetSystemCount());
    const TWexProjectEconomics e = model.Economics();
    for (const TRankingRow& r : rows) {
        // The ranking is sorted by value, so a row is matched to its economics by slot and not by
        // position.
        const auto& s = *std::find_if(e.Systems.begin(), e.Systems.end(),
                                      [&](const TWexSystemEconomics& x) { return x.Slot == r.Slot; });
        EXPECT_EQ(r.NetPresentValue, s.Results.NetPresentValue);
        // Exact equality is meant: the ranking has to carry the system's own figure, not one
        // worked out again with other rounding.
        EXPECT_EQ(r.YearlySavings, g.ProjectAnalysis.Items(r.Slot)->GetFlowControl_SavedCostPerYearTotal(3));
    }
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].NetPresentValue, rows[i].NetPresentValue); // best first
    // Sorting by name ignores case, so the check below compares case-folded names. It allows
    // equality because two systems may share a name.
    model.Sort(TRankingColumn::System, true);
    EXPECT_EQ(model.RankingTexts(false).Rows.size(), static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(model.Ranking()[i - 1].System.toCaseFolded(), model.Ranking()[i].System.toCaseFolded());
}

// Covers the three ends of an export: cancelled, written, and failed on a disk that refuses the
// data.
TEST_F(EconomicsModelTest, TheExportWritesTheCsvWholeOrKeepsThePreviousFile)
{
    model.Refresh();
    TAnswerSave dialogs;
    QString reason;
    // Cancelling returns false just as a failure does; the reason left empty is what tells the two
    // apart.
    EXPECT_FALSE(model.ExportRankingCsv(dialogs, reason)); // cancelled
    EXPECT_TRUE(reason.isEmpty());
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    EXPECT_EQ(dialogs.Asked[0].Filter, QStringLiteral("CSV file (*.csv)|*.csv|"));

    QTemporaryDir dir;
    dialogs.Answer = dir.filePath("ranking.csv");
    ASSERT_TRUE(model.ExportRankingCsv(dialogs, reason)) << reason.toStdString();
    // The file must hold the same bytes as RankingCsv, with no line ends translated on the way.
    EXPECT_EQ(TestDisk::FileBytes(dialogs.Answer->toStdString()), model.RankingCsv().toStdString());

    std::string why;
    // The faults need a small disk of their own. Where it cannot be mounted the test is skipped
    // with the reason, after the checks above have already run.
    auto disk = TestDisk::TSmallDisk::Mount(64 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const std::string path = disk->Path() + "/ranking.csv";
    const std::string previous = "the previous export\r\n";
    {
        // The inner block closes the file, so its content is written out before a fault is
        // arranged.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(previous.data(), static_cast<qint64>(previous.size()));
    }
    dialogs.Answer = QString::fromStdString(path);
    // Each fault starts from the same previous file, so a fault that damaged it would show at once
    // and also upset the ones after it.
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, previous.size())) {
        {
            // The fault lasts as long as this object. The inner block ends it before the file and
            // the folder are looked at.
            const auto fault = f.Arrange();
            EXPECT_FALSE(model.ExportRankingCsv(dialogs, reason)) << f.Name;
        }
        EXPECT_EQ(reason, QLatin1String(f.Reason)) << f.Name;
        EXPECT_EQ(TestDisk::FileBytes(path), previous) << f.Name;
        // The listing holds the old file alone, so a half-written temporary file left behind would
        // fail here.
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "ranking.csv\n") << f.Name;
    }
}

// The program with a project opened and calculated as "Continue" calculates
// it (each system of a multi-system project with the utility page's values).
struct TProgramWithProject {
    // Declared before the model, the folder, store and dialogs outlive it; the model is handed
    // references to them. Open has to be called before Project, since the model does not exist
    // until then.
    QTemporaryDir folder;
    TSnapshotOptionsStore store{false};
    TUnansweredDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;

    // Empty when the file opened and calculated, else what failed.
    std::string Open(const QString& file)
    {
        store.WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L2"), false); // no introduction
        model = std::make_unique<TProgramModel>(QLocale::c(), store, ShippedCatalog(),
                                                TProgramServices{dialogs, files, appSelect});
        // The program folder is an empty temporary one, so nothing installed on the machine can
        // influence the result.
        model->Globals().ProgramFolder = folder.path();
        // The start without a file comes first, as when the program is launched, and the project
        // is opened after it.
        model->Session().LifeCycle().FirstDisplay({});
        if (!model->Session().LifeCycle().OpenProjectFile(file, false))
            return file.toStdString() + " did not open";
        model->Session().Calculation().PrepareCalculation();
        // Here Shown is a count. These dialogs have no scripted answer, so any box at all is
        // reported as a failure.
        return dialogs.Shown == 0 ? std::string() : file.toStdString() + " showed a message";
    }
    TWexEnergyProjectAnalysis& Project() { return model->Globals().ProjectAnalysis; }
};

// Every figure the same to 1e-9 of its size (of 1 where it is smaller).
void ExpectSameFigures(const TWexEconomicFigures& a, const TWexEconomicFigures& engine, const std::string& where)
{
    // The allowance follows the engine's figure: for 2,000,000 it is 0.002, for 0.3 it is 1e-9.
    // Without the lower limit of 1, an engine figure of 0 would demand exact equality.
    const auto same = [&](double x, double y, const char* name) {
        EXPECT_LE(std::abs(x - y), 1e-9 * std::max(std::abs(y), 1.0))
            << where << " " << name << ": " << x << " vs " << y;
    };
    same(a.InstalledCost, engine.InstalledCost, "installed cost");
    same(a.OneTimeRebates, engine.OneTimeRebates, "one-time rebates");
    same(a.YearlyRebates, engine.YearlyRebates, "yearly rebates");
    same(a.EnergyCostSaved, engine.EnergyCostSaved, "energy cost saved");
    same(a.DemandCostSaved, engine.DemandCostSaved, "demand cost saved");
    same(a.EnergySavedKwh, engine.EnergySavedKwh, "energy saved");
    same(a.Co2Avoided, engine.Co2Avoided, "CO2 avoided");
}

// The rate, hours and drive-cost variants are taken from a system's own
// figures; the engine, given the moved input on a copy, must agree for every
// system of the examples and of the 250-system plant, and with a peak tariff
// billed at some points (across the line, at the first full-flow point's).
TEST(SensitivityTest, LinearFactorsFromTheSystemsFiguresAreTheEnginesOwn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plant = WritePlant(folder);
    // The plant files run twice, without and with a peak tariff, because the demand for linear
    // factors must also hold when some flow points are billed at another rate.
    const struct {
        QString File;
        bool PeakTariff;
    } projects[] = {
        {QStringLiteral(DORLIX_DATA_DIR "/examples/single-fan.DRLX5KProj"), false},
        {QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false},
        {QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), true},
        {plant, false},
        {plant, true},
    };
    for (const auto& project : projects) {
        // A new program for each entry, so that tariffs changed for one run do not carry over into
        // the next.
        TProgramWithProject program;
        ASSERT_EQ(program.Open(project.File), "");
        TWexEnergyProjectAnalysis& analysis = program.Project();
        if (project.File == plant) {
            ASSERT_EQ(analysis.GetSystemCount(), SystemSlotCount);
        }
        // One scratch system serves every slot and variant, so each use has to overwrite whatever
        // the one before left in it.
        TWexEnergySystemAnalysis scratch;
        ASSERT_TRUE(scratch.Create());
        int saving = 0;
        for (int slot = 1; slot <= analysis.GetSystemCount(); ++slot) {
            TWexEnergySystemAnalysis& system = *analysis.Items(slot);
            if (project.PeakTariff) {
                // A rate of 0.10 gives a peak rate of 0.183. The added 0.013 keeps the peak rate
                // from being a plain multiple of the normal one.
                system.SetAlternate_Rate(system.GetUtility_Rate() * 1.7f + 0.013f);
                // Every third flow point is billed at the peak rate, shifted by the slot, so that
                // neighbouring systems have different points selected.
                for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
                    system.SetPeak_Select(p, (p + slot) % 3 == 0);
            }
            // The plant's utility page bills nothing: its systems get a tariff.
            if (system.GetUtility_Rate() == 0)
                system.SetUtility_Rate(0.085f);
            // Some of the plant's pumps save nothing against their method.
            if (system.GetFlowControl_SavedOperatingCostPerYear(EconomicsCase) <= 0)
                continue;
            // Counted so that the check after the loop can tell whether enough systems really went
            // through the comparison.
            ++saving;
            // Taken before any variant, to show afterwards that the engine's figures have moved
            // away from it.
            const TWexEconomicFigures base = EconomicFigures(system);
            for (const TWexSensitivityFactor factor : {TWexSensitivityFactor::UtilityRate,
                                                       TWexSensitivityFactor::OperatingHours,
                                                       TWexSensitivityFactor::DriveCost})
                for (const bool high : {false, true}) {
                    const std::string where = project.File.toStdString() + " slot " + std::to_string(slot) +
                                              " factor " + std::to_string(static_cast<int>(factor)) +
                                              (high ? " high" : " low");
                    // The slow way, with the moved input run through the engine, serves as the
                    // reference for the quick one below.
                    const TWexEconomicFigures engine = SensitivityFiguresByEngine(system, factor, high, scratch);
                    // The variant moves what the factor moves (a system that
                    // runs all year cannot run longer).
                    const int32_t hours = system.GetOperatingTimePerYear();
                    // The drive cost moves what is paid at the start, while rate and hours move
                    // the yearly energy cost, so each is checked on its own figure.
                    if (factor == TWexSensitivityFactor::DriveCost) {
                        EXPECT_NE(engine.InstalledCost, base.InstalledCost) << where;
                    } else if (factor == TWexSensitivityFactor::UtilityRate ||
                               ScaledOperatingHours(hours, high) != hours) {
                        // Without this, a factor that changed nothing would let both ways agree on
                        // the base figures and pass.
                        EXPECT_NE(engine.EnergyCostSaved, base.EnergyCostSaved) << where;
                    }
                    // The quick way returns both variants at once, the low one at index 0 and the
                    // high one at index 1.
                    ExpectSameFigures(SensitivityFigures(system, factor, scratch)[high ? 1 : 0], engine, where);
                }
        }
        // At least four fifths must have been compared: 200 of 250 systems, 4 of 5. Multiplying
        // before dividing keeps the integer result from dropping to 0.
        EXPECT_GE(saving, analysis.GetSystemCount() * 4 / 5) << project.File.toStdString();
    }
}

// Step 4 asks for the sensitivities at every refresh: they are kept until
// the project's figures, the economic inputs or the systems change.
TEST(SensitivityTest, KeptUntilTheProjectChanges)
{
    // The kept result is held against one calculated anew after every kind of change, so a change
    // the model does not notice shows up as a difference.
    TProgramWithProject program;
    ASSERT_EQ(program.Open(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj")), "");
    TWexEnergyProjectAnalysis& analysis = program.Project();
    TProjectEconomicsModel& economics = program.model->Economics();
    // Goes round the kept copy and calculates from the current systems and inputs.
    const auto fresh = [&] { return CalculateSensitivities(analysis, economics.Systems(), economics.Inputs()); };
    const auto projectNpv = [](const TWexProjectSensitivities& s) { return s.Project.Base.NetPresentValue; };

    // Held by value, so later calls on the model cannot alter what is compared.
    const TWexProjectSensitivities first = economics.Sensitivities();
    EXPECT_EQ(projectNpv(first), projectNpv(fresh()));
    // Each change must reach what the view is given next.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a system's input", [&] { analysis.Items(2)->SetInstallation_Cost(analysis.Items(2)->GetInstallation_Cost() + 5000); }},
        {"a project setting", [&] { analysis.SetEfficiency(analysis.Items(1)->GetApplication_Type() + 1, 1, 3, 0.9); }},
        {"the project's incentive", [&] { analysis.SetUtility_Rebate(analysis.GetUtility_Rebate() + 1000); }},
        {"the economic inputs", [&] { ASSERT_TRUE(economics.SetProjectInputs(TWexEconomicInputs{12, 0.09, 0.03, 0})); }},
        {"the number of systems", [&] { program.model->Globals().SetSystemCount(analysis.GetSystemCount() - 1); }},
    };
    double before = projectNpv(first);
    // The changes add up: each starts from the project as the one before left it, and is compared
    // with that state's value.
    for (const auto& [what, change] : changes) {
        change();
        // The model is asked before the fresh calculation runs, so it has to notice the change by
        // itself.
        const TWexProjectSensitivities kept = economics.Sensitivities();
        const TWexProjectSensitivities expected = fresh();
        // If the change did not move the project's value, an outdated result would equal the fresh
        // one and the next check would prove nothing.
        EXPECT_NE(projectNpv(kept), before) << what;
        EXPECT_EQ(projectNpv(kept), projectNpv(expected)) << what;
        ASSERT_EQ(kept.Systems.size(), expected.Systems.size()) << what;
        // The systems' own variants are compared as well, since a correct total could hide
        // outdated entries. The sizes were asserted equal because both lists are indexed together.
        for (std::size_t i = 0; i < kept.Systems.size(); ++i)
            EXPECT_EQ(kept.Systems[i].Factors[3].High, expected.Systems[i].Factors[3].High) << what;
        before = projectNpv(kept);
    }
}

} // namespace
