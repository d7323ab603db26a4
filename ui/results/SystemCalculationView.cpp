// The calculation view of one system (see SystemCalculationView.h).
#include "SystemCalculationView.h"

#include "ProgramModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

namespace {

// Shows one system's results from top to bottom: a strip that identifies it, energy beside carbon
// dioxide, the yearly savings, and the five-year payback table. In the first three boxes a plain
// row for a single system stands above a bold row of totals, with these two words as captions. The
// Build methods create the cell labels through the base class, which fills them on each Refresh.
// RefreshPanels then shows or hides the type entry and the rebate row, so both must have been
// built before the constructor calls Refresh.
const QString Single = QStringLiteral("Single");
const QString Total = QStringLiteral("Total");

// A caption and its value side by side.
QWidget* Pair(const QString& caption, QLabel* value, const QString& objectName = {})
{
    // Unlike TableRow, this does not enter the panel in the view's row list, so a value placed
    // here is refreshed but never copied with a table.
    auto* pair = new QWidget;
    pair->setObjectName(objectName);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    layout->addWidget(value);
    // Keeps the value next to its caption when the panel is wider than both.
    layout->addStretch();
    return pair;
}

} // namespace

TSystemCalculationView::TSystemCalculationView(TProgramModel& model, QWidget* container)
    : TResultLabelsView(model, container)
{
    // Must come before BuildIdentification, which asks for the trace button and so fixes that
    // button's name from this one.
    setObjectName(QStringLiteral("pnlStp4_SystCalc_View"));
    // The calculation container lies bare on the page: the view keeps the
    // page's margins itself.
    auto* grid = new QGridLayout(this);
    // Spans both columns, as the savings and payback boxes do; only energy and carbon dioxide
    // share a row.
    grid->addWidget(BuildIdentification(), 0, 0, 1, 2);
    grid->addWidget(BuildEnergy(), 1, 0);
    grid->addWidget(BuildCarbon(), 1, 1);
    grid->addWidget(BuildSavings(), 2, 0, 1, 2);
    grid->addWidget(BuildPayback(), 3, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, which keeps the boxes together at the top.
    grid->setRowStretch(4, 1);
    AddCopyActions();
    // Last, because RefreshPanels uses m_applicationType and m_utilityRebate, set in
    // BuildIdentification and BuildPayback.
    Refresh();
}

// A plain panel and not a group box, so AddCopyActions passes it over and its texts do not appear
// in the copied tables.
QWidget* TSystemCalculationView::BuildIdentification()
{
    using enum TResultCellId;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlStp4_SystCalc_Iden"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pair(QStringLiteral("System Identification:"), Bolded(CellLabel(SystemName, 0))));
    layout->addSpacing(24);
    // The whole pair is kept, so that hiding it takes the caption away together with the value.
    m_applicationType
        = Pair(QStringLiteral("Type:"), CellLabel(SystemType, 0), QStringLiteral("pnlStp4_SystCalc_ApplType"));
    layout->addWidget(m_applicationType);
    layout->addSpacing(24);
    // The caption is a cell of its own: empty when the system has no flow control.
    auto* flowControl = new QWidget;
    flowControl->setObjectName(QStringLiteral("pnlStp4_SystCalc_FlowCtrl"));
    auto* flowLayout = new QHBoxLayout(flowControl);
    flowLayout->setContentsMargins(0, 0, 0, 0);
    flowLayout->addWidget(CellLabel(FlowControlCaption));
    flowLayout->addWidget(CellLabel(FlowControl, 0));
    layout->addWidget(flowControl);
    // Pushes the trace button to the right edge. The button is made before most of the figures,
    // which works because it looks up the first traced cell when clicked.
    layout->addStretch();
    layout->addWidget(TraceButton());
    return panel;
}

QWidget* TSystemCalculationView::BuildEnergy()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Estimated Energy Savings"), QStringLiteral("grpStp4_SystCalc_Enrg"));
    const QString hours = QStringLiteral("Operating Hours:");
    const QString saved = QStringLiteral("Energy Saved:");
    // All four value columns share one width, the widest of the sample figure and the headings, so
    // a long heading widens the figures' columns as well.
    const TColumns columns =
        Columns(Single, {QStringLiteral("99,999,999 MWh"), hours, PresentSystemCaption, DriveSystemCaption, saved});
    auto* layout = group->layout();
    layout->addWidget(TableHeading(columns, {hours, PresentSystemCaption, DriveSystemCaption, saved}));
    layout->addWidget(TableRow(
        columns, Single,
        {CellLabel(OperatingHours), CellLabel(PresentEnergy), CellLabel(DriveEnergy), CellLabel(SavedEnergy)}));
    // The same four columns as the row above, filled from the cells for the totals, in bold.
    layout->addWidget(TableRow(columns, Total,
                               {CellLabel(OperatingHoursTotal), CellLabel(PresentEnergyTotal),
                                CellLabel(DriveEnergyTotal), CellLabel(SavedEnergyTotal)},
                               true));
    return group;
}

QWidget* TSystemCalculationView::BuildCarbon()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Carbon Dioxide Emissions"), QStringLiteral("grpStp4_SystCalc_Co2"));
    const QString saved = QStringLiteral("Savings:");
    // The widths are worked out for this box alone, so its columns need not line up with those of
    // the energy box beside it.
    const TColumns columns = Columns(
        Single, {QStringLiteral("9,999,999.99 Ton(s)"), PresentSystemCaption, DriveSystemCaption, saved});
    auto* layout = group->layout();
    layout->addWidget(TableHeading(columns, {PresentSystemCaption, DriveSystemCaption, saved}));
    layout->addWidget(TableRow(columns, Single, {CellLabel(PresentCo2), CellLabel(DriveCo2), CellLabel(SavedCo2)}));
    layout->addWidget(TableRow(columns, Total,
                               {CellLabel(PresentCo2Total), CellLabel(DriveCo2Total), CellLabel(SavedCo2Total)}, true));
    return group;
}

QWidget* TSystemCalculationView::BuildSavings()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Predicted Savings"), QStringLiteral("grpStp4_SystCalc_PredSavn"));
    const QString energy = QStringLiteral("Energy Saved/Year:");
    const QString demand = QStringLiteral("Demand Savings/Year:");
    const QString yearly = QStringLiteral("Yearly Savings:");
    // The headings are given to Columns along with the sample amount, since any of them may be
    // wider than the figure.
    const TColumns columns = Columns(Single, {QStringLiteral("$ 999,999,999"), energy, demand, yearly});
    auto* layout = group->layout();
    layout->addWidget(TableHeading(columns, {energy, demand, yearly}));
    layout->addWidget(
        TableRow(columns, Single, {CellLabel(SavedEnergyCost), CellLabel(SavedDemandCharge), CellLabel(SavedCost)}));
    layout->addWidget(TableRow(
        columns, Total, {CellLabel(SavedEnergyCostTotal), CellLabel(SavedDemandChargeTotal), CellLabel(SavedCostTotal)},
        true));
    // Built with Pair and so outside the table's columns: the payback time shows in the box, but
    // Copy Table leaves it out.
    layout->addWidget(Pair(QStringLiteral("Simple Payback Time:"), Bolded(CellLabel(PaybackTime))));
    return group;
}

QWidget* TSystemCalculationView::BuildPayback()
{
    using enum TResultCellId;
    QWidget* group = ResultGroup(QStringLiteral("Payback Estimation for Selected %1").arg(QStringLiteral("Drive System")),
                                 QStringLiteral("pnlStp4_SystCalc_PaybAnly"));
    // Five years and a total make six value columns, and each row below must pass six values in
    // this order, or its figures would stand under the wrong heading.
    const QStringList years = {QStringLiteral("Year 1"), QStringLiteral("Year 2"), QStringLiteral("Year 3"),
                               QStringLiteral("Year 4"), QStringLiteral("Year 5"), Total};
    // The sample amount has a minus sign, so that a negative figure of that length fits too.
    const TColumns columns = Columns(QStringLiteral("Expenses per System:"), {QStringLiteral("$ -99,999,999")});
    auto* layout = group->layout();
    layout->addWidget(TableHeading(columns, years));
    // Equipment and installation are paid in year 1 only.
    layout->addWidget(
        TableRow(columns, QStringLiteral("Equipment Cost:"),
                 {CellLabel(EquipmentCostYear1), nullptr, nullptr, nullptr, nullptr, CellLabel(EquipmentCost5Years)}));
    layout->addWidget(TableRow(
        columns, QStringLiteral("Installation Cost:"),
        {CellLabel(InstallationCostYear1), nullptr, nullptr, nullptr, nullptr, CellLabel(InstallationCost5Years)}));
    // Has no five-year figure, so the last place is empty as well. Copied, the row still has seven
    // cells: the caption, the amount of year 1 and five empty ones.
    layout->addWidget(TableRow(columns, QStringLiteral("Expenses per System:"),
                               {CellLabel(ExpensesYear1), nullptr, nullptr, nullptr, nullptr, nullptr}));
    // Takes the ExpensesTotal cells, while the row above takes the amount per system.
    layout->addWidget(
        TableRow(columns, QStringLiteral("Expenses:"),
                 {CellLabel(ExpensesTotalYear1), nullptr, nullptr, nullptr, nullptr, CellLabel(ExpensesTotal5Years)}));
    // The row is kept and named because it is hidden as a whole. ShownRows then skips it, so a
    // copied table has no rebate line either.
    m_utilityRebate
        = TableRow(columns, QStringLiteral("Utility Rebate:"),
                   {CellLabel(UtilityRebateYear1), CellLabel(UtilityRebateYear2), CellLabel(UtilityRebateYear3),
                    CellLabel(UtilityRebateYear4), CellLabel(UtilityRebateYear5), CellLabel(UtilityRebate5Years)},
                   false, QStringLiteral("pnlStp4_SystCalc_UtilRebt"));
    layout->addWidget(m_utilityRebate);
    layout->addWidget(TableRow(columns, QStringLiteral("Demand Savings:"),
                               {CellLabel(SavedDemandChargeYear1), CellLabel(SavedDemandChargeYear2),
                                CellLabel(SavedDemandChargeYear3), CellLabel(SavedDemandChargeYear4),
                                CellLabel(SavedDemandChargeYear5), CellLabel(SavedDemandCharge5Years)}));
    layout->addWidget(
        TableRow(columns, QStringLiteral("Energy Saved:"),
                 {CellLabel(SavedEnergyCostYear1), CellLabel(SavedEnergyCostYear2), CellLabel(SavedEnergyCostYear3),
                  CellLabel(SavedEnergyCostYear4), CellLabel(SavedEnergyCostYear5), CellLabel(SavedEnergyCost5Years)}));
    // Filled from cells of its own like the other rows; nothing is added up in the view.
    layout->addWidget(TableRow(columns, QStringLiteral("Total:"),
                               {CellLabel(PaybackYear1), CellLabel(PaybackYear2), CellLabel(PaybackYear3),
                                CellLabel(PaybackYear4), CellLabel(PaybackYear5), CellLabel(Payback5Years)},
                               true));
    // How the totals are counted: cumulative or per year.
    QLabel* counting = CellLabel(PaybackMode, 1);
    // Lets a long text break into lines instead of widening the box. The label shows the same cell
    // as the one on the project overview, but bears the cell's second label name.
    counting->setWordWrap(true);
    layout->addWidget(counting);
    return group;
}

// Runs after the labels have their new texts. Hidden panels give up their place in the layout, so
// the entries after them close up. The two flags come from different parts of the model, Fields()
// for the type and Results() for the rebate.
void TSystemCalculationView::RefreshPanels()
{
    m_applicationType->setVisible(Model().Fields().ApplicationTypeRowVisible);
    m_utilityRebate->setVisible(Model().Results().UtilityRebatePanelVisible);
}
