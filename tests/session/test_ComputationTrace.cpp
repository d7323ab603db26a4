// "How is this computed?" and the import of a measured duty cycle, on the
// real program model with the example plant: traces checked against the
// value log the program saves, the value log's save against a full disk and
// a write error, and the import's reading, refusals and acceptance into the
// editor's fields.
#include "ComputationTrace.h"
#include "DiskFaults.h"
#include "DutyCycleImportPreview.h"
#include "ExampleReports.h"
#include "ProgramModel.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

class TQueuedFileDialogs : public IFileDialogs {
public:
    std::deque<std::optional<QString>> Answers;
    std::vector<TFileDialogRequest> Requests;
    std::optional<QString> OpenFile(const TFileDialogRequest& r) override { return Next(r); }
    std::optional<QString> SaveFile(const TFileDialogRequest& r) override { return Next(r); }

private:
    std::optional<QString> Next(const TFileDialogRequest& r)
    {
        Requests.push_back(r);
        std::optional<QString> a;
        if (!Answers.empty()) {
            a = Answers.front();
            Answers.pop_front();
        }
        return a;
    }
};

// The value log's lines by "Name[i, j]", the system's part and the project's
// part apart; a value that is no number (True/False aside) is NaN.
struct TValueLog {
    std::map<std::string, double> System, Project;
};

double LoggedNumber(std::string text)
{
    if (text == "True")
        return 1;
    if (text == "False")
        return 0;
    std::erase(text, ','); // the thousands of the integers
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nan("");
    return v;
}

TValueLog ParseValueLog(const std::string& text)
{
    TValueLog log;
    int section = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line == "---sta---") {
            ++section;
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        (section == 1 ? log.System : log.Project)[line.substr(0, colon)] = LoggedNumber(line.substr(colon + 2));
    }
    return log;
}

std::string LogKey(const TTraceKey& k)
{
    std::string s = k.Name;
    if (k.Index1 >= 0) {
        s += "[" + std::to_string(k.Index1);
        if (k.Index2 >= 0)
            s += ", " + std::to_string(k.Index2);
        s += "]";
    }
    return s;
}

class TraceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TQueuedFileDialogs files;
    TNoAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect});
        model->Session().LifeCycle().FirstDisplay({});
    }
    void OpenPlant(int system)
    {
        ASSERT_TRUE(model->Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false));
        model->Session().Calculation().PrepareCalculation();
        model->Globals().CurrentSystemIndex = system;
        ASSERT_TRUE(model->Editor().Calculate_Single_System(system, 0));
    }
    TComputationTrace Trace() { return {model->Globals(), model->Results().Cells, dialogs, files}; }
    // The value log as the panel's "Save Value Log..." writes it.
    TValueLog SavedValueLog(TComputationTrace& trace)
    {
        const QString path = dir.filePath("saved.log");
        files.Answers = {path};
        EXPECT_TRUE(trace.SaveValueLog(dir.path()));
        const std::optional<std::string> bytes = TestDisk::FileBytes(path.toStdString());
        EXPECT_TRUE(bytes);
        return ParseValueLog(bytes.value_or(""));
    }
};

void ExpectLogged(const TValueLog& log, const TTraceValue& v, int shownSystem)
{
    if (!v.Logged)
        return;
    const auto& part = v.Key.System == 0 ? log.Project : log.System;
    // The value log of the shown system holds the shown system's values.
    if (v.Key.System != 0 && v.Key.System != shownSystem)
        return;
    const auto it = part.find(LogKey(v.Key));
    ASSERT_NE(it, part.end()) << LogKey(v.Key) << " is not in the value log";
    if (std::isinf(v.Value)) {
        EXPECT_TRUE(std::isnan(it->second)) << LogKey(v.Key);
        return;
    }
    // The log prints ten decimals.
    EXPECT_NEAR(it->second, v.Value, 1e-9 * std::max(1.0, std::fabs(v.Value)) + 1e-9) << LogKey(v.Key);
}

// Three figures of Step 4's calculation view, each with every input of its
// formula, against the value log the program writes for the same system.
TEST_F(TraceTest, TheInputsOfThreeFiguresAreTheValueLogsNumbers)
{
    OpenPlant(2);
    TComputationTrace trace = Trace();
    ASSERT_EQ(trace.ShownSystem(), 2);
    const TValueLog log = SavedValueLog(trace);
    ASSERT_GT(log.System.size(), 500u);
    ASSERT_GT(log.Project.size(), 50u);
    const double systems = log.System.at("Systems");
    ASSERT_GT(systems, 1) << "the plant's system 2 has identical systems";

    // Energy of the present method of all identical systems (cell 16): not
    // logged itself, its two inputs are, and it is their product.
    const std::optional<TTraceKey> energy = trace.FigureOfCell(16);
    ASSERT_TRUE(energy);
    const TTraceStep e = trace.Explain(*energy);
    EXPECT_FALSE(e.Value.Logged);
    ASSERT_EQ(e.Inputs.size(), 2u);
    EXPECT_EQ(LogKey(e.Inputs[0].Key), "FlowControl_OperatingPowerPerYear[3]");
    EXPECT_EQ(LogKey(e.Inputs[1].Key), "Systems");
    EXPECT_EQ(e.Inputs[1].Origin, TTraceOrigin::Typed);
    EXPECT_DOUBLE_EQ(e.Value.Value, log.System.at("FlowControl_OperatingPowerPerYear[3]") * systems);
    EXPECT_EQ(e.Value.Unit, QStringLiteral("kWh/yr"));

    // The demand charge saved per year of one system (cell 33).
    const TTraceStep d = trace.Explain(*trace.FigureOfCell(33));
    EXPECT_EQ(LogKey(d.Value.Key), "FlowControl_SavedUtilityDemandChargePerYear[3]");
    ExpectLogged(log, d.Value, 2);
    std::set<std::string> demandInputs;
    for (const TTraceValue& v : d.Inputs) {
        ExpectLogged(log, v, 2);
        demandInputs.insert(LogKey(v.Key));
    }
    EXPECT_TRUE(demandInputs.count("FlowControl_SavedPowerRequiredMinimum[3]"));
    EXPECT_TRUE(demandInputs.count("Demand_Charge"));

    // The project's payback time (cell 21, Step 4's overview).
    const TTraceStep p = trace.Explain(*trace.FigureOfCell(21));
    EXPECT_EQ(p.Value.Key.System, 0);
    ExpectLogged(log, p.Value, 2);
    ASSERT_EQ(p.Inputs.size(), 3u);
    for (const TTraceValue& v : p.Inputs) {
        EXPECT_EQ(v.Key.System, 0);
        ExpectLogged(log, v, 2);
    }
}

// Every system's cost saved and the project's payback, opened all the way
// down: every value on the way is the value log's, what a formula says of
// its inputs holds for their values (sums, differences, products), and the
// walk ends at typed inputs and the program setup's values only.
TEST_F(TraceTest, AFigureOpensDownToTheTypedInputs)
{
    OpenPlant(1);
    const int count = model->Globals().ProjectAnalysis.GetSystemCount();
    ASSERT_GT(count, 2);
    std::set<std::string> leaves;
    for (int system = 1; system <= count; ++system) {
        SCOPED_TRACE(system);
        model->Globals().CurrentSystemIndex = system;
        ASSERT_TRUE(model->Editor().Calculate_Single_System(system, 0));
        TComputationTrace trace = Trace();
        const TValueLog log = SavedValueLog(trace);
        std::set<TTraceKey> seen;
        std::vector<TTraceKey> open{*trace.FigureOfCell(25), *trace.FigureOfCell(21)};
        while (!open.empty()) {
            const TTraceKey key = open.back();
            open.pop_back();
            if (!seen.insert(key).second)
                continue;
            const TTraceStep step = trace.Explain(key);
            EXPECT_FALSE(step.Formula.isEmpty()) << LogKey(key);
            ExpectLogged(log, step.Value, system);
            if (step.Inputs.empty()) {
                leaves.insert(key.Name);
                // A computed value without inputs is a column the rule leaves empty.
                EXPECT_TRUE(step.Value.Origin != TTraceOrigin::Computed || step.Value.Value == 0)
                    << LogKey(key) << " has no inputs";
                continue;
            }
            const double v = step.Value.Value;
            const double tolerance = 1e-6 * std::max(1.0, std::fabs(v));
            const auto in = [&](std::size_t i) { return step.Inputs.at(i).Value; };
            if (step.Formula.startsWith(QStringLiteral("The sum of"))) {
                double sum = 0;
                for (const TTraceValue& input : step.Inputs)
                    sum += input.Value;
                EXPECT_NEAR(sum, v, tolerance) << LogKey(key);
            } else if (step.Formula.contains(QStringLiteral("less that of the drive"))) {
                EXPECT_NEAR(in(0) - in(1), v, tolerance) << LogKey(key);
            } else if (step.Formula.startsWith(QStringLiteral("The value of one system times")) ||
                       step.Formula.startsWith(QStringLiteral("Hours per year at the point ×")) ||
                       step.Formula.startsWith(QStringLiteral("Energy saved per year × CO2"))) {
                EXPECT_NEAR(in(0) * in(1), v, tolerance) << LogKey(key);
            } else if (step.Formula.startsWith(QStringLiteral("Energy cost saved per year + demand"))) {
                EXPECT_NEAR(in(0) + in(1), v, tolerance) << LogKey(key);
            }
            for (const TTraceValue& input : step.Inputs)
                open.push_back(input.Key);
        }
        EXPECT_GT(seen.size(), 60u);
    }
    for (const char* typed : {"Mtr_Hp", "Mtr_Eff", "Flow_Time", "Flow_Percent", "Utility_Rate",
                              "Motor_NumberOfTimesRewound", "Demand_Charge", "Drive_Sell_Price",
                              "Installation_Cost", "Systems", "Utility_Rebate"})
        EXPECT_TRUE(leaves.count(typed)) << typed;
}

// "Save Value Log..." writes the log whole; a full disk and a write error
// keep the previous file byte for byte and say why.
// Each point of the present method is named by the flow the user typed for
// it, also across the line, where that method's own flow is 100 % at every
// point.
TEST_F(TraceTest, ThePointsAreNamedByTheirDutyCycleFlow)
{
    OpenPlant(1);
    const int count = model->Globals().ProjectAnalysis.GetSystemCount();
    bool acrossTheLine = false;
    for (int system = 1; system <= count; ++system) {
        SCOPED_TRACE(system);
        model->Globals().CurrentSystemIndex = system;
        ASSERT_TRUE(model->Editor().Calculate_Single_System(system, 0));
        const TWexEnergySystemAnalysis* sys = model->Globals().ProjectAnalysis.Items(system);
        ASSERT_TRUE(sys);
        acrossTheLine = acrossTheLine || sys->GetFlow_Control() == 4;
        TComputationTrace trace = Trace();
        const TTraceStep step = trace.Explain({"FlowControl_OperatingPowerPerYear", 3, -1, system});
        ASSERT_EQ(step.Inputs.size(), 10u);
        for (int point = 1; point <= 10; ++point)
            EXPECT_TRUE(step.Inputs[static_cast<size_t>(point - 1)].Caption.contains(
                QStringLiteral("point %1 (%2 % flow)").arg(point).arg(sys->GetFlow_Percent(point))))
                << step.Inputs[static_cast<size_t>(point - 1)].Caption.toStdString();
    }
    EXPECT_TRUE(acrossTheLine) << "the plant has a system across the line";
}

TEST_F(TraceTest, AFailedValueLogSaveKeepsThePreviousFile)
{
    std::string why;
    auto disk = TestDisk::TSmallDisk::Mount(512 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    OpenPlant(1);
    TComputationTrace trace = Trace();
    const QString file = QString::fromStdString(disk->Path()) + "/plant.log";
    files.Answers = {file};
    ASSERT_TRUE(trace.SaveValueLog(dir.path()));
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].Title, QStringLiteral("Save Value Log"));
    EXPECT_EQ(files.Requests[0].InitialFolder, dir.path());
    EXPECT_TRUE(files.Requests[0].FileName.startsWith(QStringLiteral("WexEnergy_")));
    EXPECT_EQ(trace.SavedTo(), file);
    const std::optional<std::string> previous = TestDisk::FileBytes(file.toStdString());
    ASSERT_EQ(previous, trace.ValueLogText());

    // The limit lies below the first log's size, so no second log fits.
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, previous->size() / 2)) {
        SCOPED_TRACE(f.Name);
        dialogs.Shown.clear();
        model->Globals().ProjectAnalysis.Items(1)->SetMtr_Hp(model->Globals().ProjectAnalysis.Items(1)->GetMtr_Hp() + 1000);
        {
            const auto fault = f.Arrange();
            files.Answers = {file};
            EXPECT_FALSE(trace.SaveValueLog(dir.path()));
        }
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_EQ(dialogs.Shown[0].Text, ValueLogNotSavedText.arg(file, QString::fromStdString(f.Reason)));
        EXPECT_EQ(dialogs.Shown[0].Kind, TSessionMessageKind::Error);
        EXPECT_EQ(TestDisk::FileBytes(file.toStdString()), previous);
        EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "plant.log\n");
    }
    // Cancelled: nothing written, nothing said.
    dialogs.Shown.clear();
    files.Answers = {std::nullopt};
    EXPECT_FALSE(trace.SaveValueLog(dir.path()));
    EXPECT_TRUE(dialogs.Shown.empty());
}

// ---- the import of a measured duty cycle ----

class ImportTest : public TraceTest {
protected:
    void SetUp() override
    {
        TraceTest::SetUp();
        // A new fan project: the editor shows 100, 90, ..., 10 %.
        ASSERT_TRUE(model->Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false));
        ASSERT_TRUE(model->Session().Systems().EditSelectedSystem(false));
    }
    TDutyCycleImportPreview Preview()
    {
        return {TDutyCycleEntry(model->Globals(), model->Editor(), model->Tree()),
                model->Fields().AppType.SelectedId(0), files, dialogs};
    }
    QString Write(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

// What cannot be a log is refused with the reader's reason, and the editor's
// fields stay as they were.
TEST_F(ImportTest, AFifoAFolderAndAnEmptyFileAreRefusedWithTheReadersMessage)
{
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString empty = Write("empty.csv", "\r\n  \n");
    QStringList before;
    for (int n = 16; n <= 35; ++n)
        before << model->Globals().Prm.ReadPrmEditText(n, {});
    const struct {
        QString Path;
        QString Reason;
    } cases[] = {{fifo, QStringLiteral("not a regular file")},
                 {folder, QStringLiteral("Is a directory")},
                 {empty, QStringLiteral("the file is empty")},
                 {QStringLiteral("/dev/zero"), QStringLiteral("not a regular file")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        dialogs.Shown.clear();
        TDutyCycleImportPreview preview = Preview();
        files.Answers = {c.Path};
        EXPECT_FALSE(preview.ChooseLog(dir.path()));
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_EQ(dialogs.Shown[0].Text, DutyCycleLogNotReadText.arg(c.Path, c.Reason));
        QString reason;
        EXPECT_FALSE(preview.Accept(reason));
    }
    QStringList after;
    for (int n = 16; n <= 35; ++n)
        after << model->Globals().Prm.ReadPrmEditText(n, {});
    EXPECT_EQ(after, before);
}

// A hand-made 15-minute log: 6 quarters at 80 % and 4 at 40 % flow, a gap of
// three hours, one value out of range and one without a number. Accepted, the
// editor holds 60 % at 80 % flow and 40 % at 40 %.
TEST_F(ImportTest, AnAcceptedLogFillsTheEditorsTimes)
{
    const QString log = Write("quarter.csv", "time,flow %\n"
                                             "2026-03-02 00:00,80\n2026-03-02 00:15,80\n2026-03-02 00:30,80\n"
                                             "2026-03-02 00:45,80\n2026-03-02 01:00,80\n2026-03-02 01:15,80\n"
                                             "2026-03-02 01:30,40\n2026-03-02 01:45,40\n2026-03-02 02:00,40\n"
                                             "2026-03-02 02:15,40\n2026-03-02 02:30,n/a\n2026-03-02 05:30,250\n"
                                             "2026-03-02 05:31,40\n");
    TDutyCycleImportPreview preview = Preview();
    files.Answers = {log};
    ASSERT_TRUE(preview.ChooseLog(dir.path()));
    EXPECT_EQ(files.Requests.back().Title, QStringLiteral("Import Duty Cycle"));
    EXPECT_TRUE(preview.Layout().Header);
    EXPECT_EQ(preview.Options().Kind, TDutyCycleKind::Flow);
    EXPECT_EQ(preview.Options().FullScale, 100); // 250 is out of range, not the scale of a percent log
    ASSERT_TRUE(preview.Imported()) << preview.Reason().toStdString();
    const TDutyCycleImportResult& r = preview.Result();
    EXPECT_EQ(r.Gaps, 1);
    EXPECT_EQ(r.NonNumeric, 1);
    EXPECT_EQ(r.OutOfRange, 1);
    EXPECT_NEAR(r.HoursCovered, 2.5 + 1.0 / 60, 1e-9); // the clipped 110 % minute counts at 100 %
    QString reason;
    ASSERT_TRUE(preview.Accept(reason)) << reason.toStdString();
    std::map<int, int> times;
    for (int i = 1; i <= 10; ++i)
        times[model->Globals().Prm.ReadPrmEditInteger(25 + i, 0)] = model->Globals().Prm.ReadPrmEditInteger(15 + i, 0);
    EXPECT_EQ(times, (std::map<int, int>{{100, 1}, {90, 0}, {80, 59}, {70, 0}, {60, 0}, {50, 0}, {40, 40},
                                         {30, 0}, {20, 0}, {10, 0}}));
    EXPECT_TRUE(model->Editor().ValidateDutyCycle(false));
}

} // namespace
