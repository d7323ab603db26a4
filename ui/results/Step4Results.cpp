// The Step 4 overview's results (see Step4Results.h).
#include "Step4Results.h"

#include "ProgramModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>

namespace {

// Lays out the project's totals as two columns of boxes, energy above carbon dioxide on the left
// and cost above savings on the right, with the trace button below. Each Build method measures its
// columns once, then fills a box with rows of cell labels, which the base class records for
// refreshing and copying. The constructor runs them all before AddCopyActions and Refresh, because
// the first needs the boxes and the second reaches RefreshPanels, which uses the note made in
// BuildCost.
const QString TotalProject = QStringLiteral("Total Project:");

} // namespace

TStep4Results::TStep4Results(TProgramModel& model, QWidget* container) : TResultLabelsView(model, container)
{
    // Set before TraceButton is called, which builds its own name from it:
    // pnlStp4_Over_ResultsView_Trace.
    setObjectName(QStringLiteral("pnlStp4_Over_ResultsView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(BuildEnergy(), 0, 0);
    grid->addWidget(BuildCarbon(), 1, 0);
    grid->addWidget(BuildCost(), 0, 1);
    grid->addWidget(BuildSavings(), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(TraceButton(), 2, 1, Qt::AlignRight | Qt::AlignTop);
    // The button's row takes the spare height, so the boxes above are not stretched.
    grid->setRowStretch(2, 1);
    AddCopyActions();
    Refresh();
}

QWidget* TStep4Results::BuildEnergy()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Estimated Energy Savings"), QStringLiteral("grpStp4_Over_Enrg"));
    const QString saved = QStringLiteral("Energy Saved:");
    // The long sample figure sets the least width of a value column, and the headings are passed
    // too so that the widest of them fits. The widths are fixed here: a refresh with longer texts
    // does not widen them.
    const TColumns columns = Columns(TotalProject, {QStringLiteral("999,999,999 MWh"), PresentSystemCaption, DriveSystemCaption, saved});
    group->layout()->addWidget(TableHeading(columns, {PresentSystemCaption, DriveSystemCaption, saved}));
    group->layout()->addWidget(
        TableRow(columns, TotalProject,
                 {CellLabel(ProjectPresentEnergy), CellLabel(ProjectDriveEnergy), CellLabel(ProjectSavedEnergy)}));
    return group;
}

QWidget* TStep4Results::BuildCarbon()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Carbon Dioxide Emissions"), QStringLiteral("grpStp4_Over_Co2"));
    const QString saved = QStringLiteral("CO2 Savings:");
    const TColumns columns = Columns(TotalProject, {QStringLiteral("99,999,999.99 Ton(s)"), PresentSystemCaption, DriveSystemCaption, saved});
    group->layout()->addWidget(TableHeading(columns, {PresentSystemCaption, DriveSystemCaption, saved}));
    group->layout()->addWidget(TableRow(
        columns, TotalProject, {CellLabel(ProjectPresentCo2), CellLabel(ProjectDriveCo2), CellLabel(ProjectSavedCo2)}));
    // The basis of the figures above: the CO2 source and the weight units.
    QLabel* statement = CellLabel(Co2Statement);
    statement->setWordWrap(true);
    // Added to the box directly and not through TableRow, so the statement and the units below are
    // refreshed like the figures but are not part of a copied table.
    group->layout()->addWidget(statement);
    group->layout()->addWidget(CellLabel(WeightUnits));
    return group;
}

QWidget* TStep4Results::BuildCost()
{
    using enum TResultCellId;
    QWidget* group =
        ResultGroup(QStringLiteral("Project Cost and Rebates"), QStringLiteral("pnlStp4_Over_ProjCostAndRebt"));
    // This table has no heading row, so only the sample figure decides the value width, and
    // ShownRows returns it with an empty header.
    const TColumns columns = Columns(QStringLiteral("Demand Savings (5 Years):"), {QStringLiteral("$ 999,999,999")});
    auto* layout = group->layout();
    layout->addWidget(TableRow(columns, QStringLiteral("Equipment Cost:"), {CellLabel(ProjectEquipmentCost5Years)}));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Installation Cost:"), {CellLabel(ProjectInstallationCost5Years)}));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Total Project Cost:"), {CellLabel(ProjectExpenses5Years)}, true));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Demand Savings (5 Years):"), {CellLabel(ProjectSavedDemandCharge5Years)}));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Total Project Rebates:"), {CellLabel(ProjectUtilityRebate5Years)}, true));
    auto* note = new QLabel(QStringLiteral("Note: Does not include total project utility incentive."));
    note->setObjectName(QStringLiteral("lblStp4_Over_ProjCostAndRebt_Note"));
    note->setWordWrap(true);
    // Kept for RefreshPanels, which shows or hides the note. It is a plain label with a fixed
    // text, bound to no cell.
    m_incentiveNote = note;
    layout->addWidget(note);
    return group;
}

QWidget* TStep4Results::BuildSavings()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Predicted Savings"), QStringLiteral("grpStp4_Over_PredSavn"));
    const TColumns columns = Columns(QStringLiteral("Simple Project Payback/ROI:"), {QStringLiteral("$ 999,999,999")});
    auto* layout = group->layout();
    layout->addWidget(
        TableRow(columns, QStringLiteral("Energy Saved/Year:"), {CellLabel(ProjectSavedEnergyCostYear1)}));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Demand Savings/Year:"), {CellLabel(ProjectSavedDemandChargeYear1)}));
    layout->addWidget(TableRow(columns, QStringLiteral("Yearly Savings:"), {CellLabel(ProjectSavedCost)}, true));
    // The caption matches the one measured above; it is the longest here, and Columns measures in
    // bold, as this row is drawn.
    layout->addWidget(
        TableRow(columns, QStringLiteral("Simple Project Payback/ROI:"), {CellLabel(ProjectPaybackTime)}, true));
    // How the payback is counted: cumulative or per year.
    QLabel* counting = CellLabel(PaybackMode, 0);
    counting->setWordWrap(true);
    layout->addWidget(counting);
    return group;
}

// Reached at the end of each Refresh. Only the note depends on the flag; the rebate row in the
// same box stays. The flag is read from Fields(), whereas the system view takes the one for its
// rebate row from Results().
void TStep4Results::RefreshPanels()
{
    m_incentiveNote->setVisible(Model().Fields().UtilityRebatePanelVisible);
}
