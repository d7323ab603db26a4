// Speed of one field edit in a project of 250 systems, as a user makes it on
// Step 3: the selected system into the editor ("&Edit System"), its motor
// power typed over (entering and leaving the field runs the motor defaults
// and the drive look-up), "&Update System" storing and calculating it, until
// the result cells and the project's totals show the new figures; then the
// same with the Step 4 views showing them, and with their window painted.
// The motor power alternates between two values, and every iteration checks
// that the project's total moved. Last, the full recalculation of the
// plant without and with the life-cycle economics and sensitivities.
#include "BenchPlant.h"
#include "BenchServices.h"
#include "ProgramModel.h"
#include "SnapshotOptionsStore.h"
#include "Step4Results.h"
#include "SystemCalculationView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>

namespace {

constexpr int MotorPowerParameter = 8;
constexpr int EditedSystem = 125;
// The project's yearly energy with drives (Step 4's project total).
constexpr int ProjectDriveEnergyCell = 19;

// The program with the plant opened and one of its systems selected in the tree.
struct TPlantProgram {
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TUnansweredDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;

    TPlantProgram()
    {
        store.WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L2"), false); // no introduction
        model = std::make_unique<TProgramModel>(QLocale::c(), store, ShippedCatalog(),
                                                TProgramServices{dialogs, files, appSelect});
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
    }
    // Empty when the plant is open with the system selected, else what failed.
    const char* Open()
    {
        if (model->Catalog().Drives.empty())
            return "the drive catalog did not load";
        TProjectSession& session = model->Session();
        if (!session.LifeCycle().OpenProjectFile(WritePlant(dir), false) || session.ProjectStatus().SystemCount() != SystemSlotCount)
            return "the plant did not open";
        if (!model->Tree().SelectSystemNode(EditedSystem))
            return "the system could not be selected";
        model->Tree().SystemsTreeSelectionChanged();
        session.Systems().ShowSelectedSystem();
        if (session.ProjectStatus().CurrentSystemIndex() != EditedSystem)
            return "the system is not the selected one";
        return nullptr;
    }
    // The edit as the editor's field and buttons make it; empty when it went
    // through, else what failed.
    const char* EditMotorPower(const QString& typed)
    {
        TProjectSession& session = model->Session();
        TSystemEditor& editor = model->Editor();
        if (!session.Systems().EditSelectedSystem(false))
            return "the editor did not open";
        editor.EnterField(MotorPowerParameter);
        model->Fields().ParameterEdit(MotorPowerParameter)->SetText(typed);
        editor.LeaveField(MotorPowerParameter);
        if (!session.Systems().UpdateSelectedSystem())
            return "the system was not updated";
        if (dialogs.Shown != 0)
            return "a message box was shown";
        if (model->Globals().ProjectAnalysis.Items(EditedSystem)->GetMtr_Hp() != typed.toFloat())
            return "the system does not hold the typed motor power";
        return nullptr;
    }
    QString ProjectTotal() const { return model->Results().Cells.Text(ProjectDriveEnergyCell); }
};

const std::array<QString, 2> MotorPowers{QStringLiteral("1000"), QStringLiteral("1500")};

// Runs the edits, alternating the motor power, with after() once each edit is
// done (the views' refresh); skips with an error when an edit fails or leaves
// the project's total where it was.
template <typename After> void RunEdits(benchmark::State& state, TPlantProgram& program, After&& after)
{
    if (const char* failed = program.Open()) {
        state.SkipWithError(failed);
        return;
    }
    QString total = program.ProjectTotal(), before;
    size_t edits = 0;
    for (auto _ : state) {
        if (const char* failed = program.EditMotorPower(MotorPowers[edits++ % MotorPowers.size()])) {
            state.SkipWithError(failed);
            break;
        }
        if (const char* failed = after()) {
            state.SkipWithError(failed);
            break;
        }
        QString now = program.ProjectTotal();
        if (now == total) {
            state.SkipWithError("the project's total did not change");
            break;
        }
        before = std::exchange(total, std::move(now));
    }
    // The two totals the edits alternate between, for the reader.
    state.SetLabel(QStringLiteral("project total %1 / %2").arg(before, total).toStdString());
}

void BM_FieldEditInSession(benchmark::State& state)
{
    TPlantProgram program;
    RunEdits(state, program, []() -> const char* { return nullptr; });
}
BENCHMARK(BM_FieldEditInSession)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The views in containers as Step 4 holds them, in a window on the screen.
struct TStep4Window {
    const TResultCells& cells;
    QWidget window;
    TStep4Results* overview;
    TSystemCalculationView* calculation;
    QLabel* total = nullptr;

    explicit TStep4Window(TProgramModel& model) : cells(model.Results().Cells)
    {
        auto* layout = new QVBoxLayout(&window);
        const auto container = [layout] {
            auto* c = new QWidget;
            new QVBoxLayout(c);
            layout->addWidget(c);
            return c;
        };
        overview = new TStep4Results(model, container());
        calculation = new TSystemCalculationView(model, container());
        total = window.findChild<QLabel*>(ResultCellLabels(ProjectDriveEnergyCell).value(0));
        window.resize(1200, 900);
        window.show();
    }
    // The views show the cells (painted: their layouts settled and the window
    // painted as well); empty when the project's total on screen is the
    // session's.
    const char* Show(bool painted)
    {
        overview->Refresh();
        calculation->Refresh();
        if (painted) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            window.repaint();
        }
        if (total == nullptr || total->text() != cells.Text(ProjectDriveEnergyCell))
            return "the project's total on screen is not the session's";
        return nullptr;
    }
};

void BM_FieldEditToStep4Views(benchmark::State& state)
{
    TPlantProgram program;
    TStep4Window step4(*program.model);
    RunEdits(state, program, [&] { return step4.Show(false); });
}
BENCHMARK(BM_FieldEditToStep4Views)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same to the painted frame.
void BM_FieldEditToPaintedStep4(benchmark::State& state)
{
    TPlantProgram program;
    TStep4Window step4(*program.model);
    RunEdits(state, program, [&] { return step4.Show(true); });
}
BENCHMARK(BM_FieldEditToPaintedStep4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The full recalculation of the plant as Step 4 makes it (every system
// calculated as the step change does, its result cells written), then the
// same with the life-cycle economics and their sensitivities after it: the
// difference is what the economics add to a recalculation.
template <bool WithEconomics>
void BM_FullRecalculation(benchmark::State& state)
{
    TPlantProgram program;
    if (const char* failed = program.Open()) {
        state.SkipWithError(failed);
        return;
    }
    TWexEnergyProjectAnalysis& project = program.model->Globals().ProjectAnalysis;
    bool toggle = false;
    std::size_t systems = 0;
    double npv = 0;
    for (auto _ : state) {
        // A changed CO2 factor empties every cache, as a change of the options does.
        toggle = !toggle;
        project.SetCfp_Lbs1(toggle ? 0.734 : 0.733);
        program.model->Session().Calculation().PrepareCalculation();
        if constexpr (WithEconomics) {
            TProjectEconomicsModel& economics = program.model->Economics();
            const TWexProjectEconomics e = economics.Economics();
            systems = economics.Sensitivities().Systems.size();
            npv = e.Project.Results.NetPresentValue;
        }
    }
    if (WithEconomics && systems != SystemSlotCount)
        state.SkipWithError("the sensitivities do not cover every system");
    if (WithEconomics)
        state.SetLabel(QStringLiteral("project NPV %1").arg(npv, 0, 'f', 0).toStdString());
}
BENCHMARK(BM_FullRecalculation<false>)
    ->Name("BM_FullRecalculationOf250Systems")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRecalculation<true>)
    ->Name("BM_FullRecalculationOf250SystemsWithEconomics")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
