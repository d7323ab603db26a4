// The Step 3 overview's system values and duty-cycle chart (see SystemOverview.h).
#include "SystemOverview.h"

#include "ChartPreview.h"
#include "ProgramModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

// Builds rows of a caption and a value label, gathers them into titled groups in two columns, and
// puts a duty-cycle chart into a second container. Each row is tied to a result cell by number,
// and the rows that can be switched off are kept as pointers. RefreshPanels creates nothing: it
// shows or hides those kept rows from flags in the model and hands the chart its current data. The
// caption width must be measured before the first row is made, and the rows and the chart must
// exist before the closing Refresh.
TSystemOverview::TSystemOverview(TProgramModel& model, QWidget* systemData, QWidget* dutyCycleData)
    : TResultLabelsView(model, systemData)
{
    setObjectName(QStringLiteral("pnlStp3_ProjMgmt_SystValu"));
    // Takes a caption from the parameter titles. The parameter number and the cell number are
    // separate: Row(title(93), 5) puts parameter 93's title beside the value of cell 5.
    const auto title = [&model](int n) { return model.Globals().Prm.PrmTitle(n) + QStringLiteral(":"); };
    // Row fixes its captions to this width, so it is measured before the first Row call; until
    // then it is 0 and the captions would have no width.
    m_captionWidth = Columns(QStringLiteral("Demand Charge Rebate:"), {}).Caption;

    // The assignments inside the list keep a row for RefreshPanels and pass it on to Group at
    // once. Rows without an assignment, such as the name, are never switched.
    QWidget* system = Group(QStringLiteral("System Data"), QStringLiteral("grpStp3_ProjMgmt_SystData"),
                            {Row(QStringLiteral("Name:"), 91), m_typeRow = Row(QStringLiteral("Type:"), 92),
                             m_flowControlRow = Row(QStringLiteral("Flow Control:"), 36),
                             m_minimumHeadRow = Row(QStringLiteral("Minimum Head:"), 7),
                             m_systemsRow = Row(QStringLiteral("# Systems:"), 45)});
    // The first caption is itself the label of cell 49, so its text comes from the results and not
    // from here.
    QWidget* hours = Group(QStringLiteral("Hours of Operation"), QStringLiteral("grpStp3_ProjMgmt_HorsOfOper"),
                           {Row(CellLabel(49), 50), m_daysRow = Row(QStringLiteral("Days per Week:"), 48),
                            m_weeksRow = Row(QStringLiteral("Weeks per Year:"), 51)});
    QWidget* motor = Group(QStringLiteral("Motor Data"), QStringLiteral("grpStp3_ProjMgmt_MotrData"),
                           {m_driveMotorEfficiencyRow = Row(title(93), 5), Row(QStringLiteral("Power:"), 41),
                            Row(title(10), 37), m_voltageRow = Row(QStringLiteral("Voltage:"), 44),
                            m_flaRow = Row(QStringLiteral("FLA:"), 39),
                            m_timesRewoundRow = Row(QStringLiteral("Times Rewound:"), 40),
                            m_rpmRow = Row(QStringLiteral("RPM:"), 43),
                            m_efficiencyLostRow = Row(QStringLiteral("Eff. Lost/Rewind:"), 38),
                            m_motorPriceRow = Row(title(95), 42)});
    // The whole group is kept here, not its row, so that its title and frame disappear together
    // with the row.
    m_driveSelection = Group(QStringLiteral("Drive Selection"), QStringLiteral("grpStp3_ProjMgmt_DrivSele"),
                             {Row(QStringLiteral("Catalog #:"), 2)});
    QWidget* drive = Group(QStringLiteral("Drive and Installation Data"), QStringLiteral("grpStp3_ProjMgmt_DrivData"),
                           {Row(title(12), 6), Row(QStringLiteral("Install Cost:"), 4)});
    QWidget* utility = Group(QStringLiteral("Utility Information"), QStringLiteral("grpStp3_ProjMgmt_Util"),
                             {Row(title(4), 98), m_alternateRateRow = Row(QStringLiteral("Alternate Rate:"), 93),
                              m_demandChargeRow = Row(QStringLiteral("Demand Charge:"), 94),
                              m_demandRebateRow = Row(title(13), 95),
                              m_utilityRebateRow = Row(QStringLiteral("Utility Rebate:"), 96),
                              m_motorRebateRow = Row(title(92), 97)});

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The stretch below the last group keeps the groups at the top when the other column is
    // taller.
    const auto column = [grid](int c, std::initializer_list<QWidget*> groups) {
        auto* box = new QVBoxLayout;
        for (QWidget* group : groups)
            box->addWidget(group);
        box->addStretch();
        grid->addLayout(box, 0, c);
    };
    column(0, {system, hours, utility});
    column(1, {motor, m_driveSelection, drive});

    m_dutyChart = new TChartPreview(QStringLiteral("chtDutyCycle"), dutyCycleData);
    dutyCycleData->layout()->addWidget(m_dutyChart);
    // Must stay last: refreshing the panels uses the kept row pointers and the chart.
    Refresh();
}

QWidget* TSystemOverview::Row(QLabel* caption, int cell)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    caption->setFixedWidth(m_captionWidth);
    layout->addWidget(caption);
    // The overview's own label where the cell also has one on Step 4.
    const QStringList names = ResultCellLabels(cell);
    // Searches the cell's label names for one belonging to this overview and passes its position
    // on. If the third name is the first to match, the position is 2; if none matches, position 0
    // is used.
    const auto own = std::find_if(names.begin(), names.end(),
                                  [](const QString& name) { return name.startsWith(QStringLiteral("lblStp3_ProjMgmt")); });
    QLabel* value = CellLabel(cell, own == names.end() ? 0 : static_cast<int>(own - names.begin()));
    // The value takes the width left over, so values in a group start at the same place after the
    // fixed captions.
    layout->addWidget(value, 1);
    return row;
}

QWidget* TSystemOverview::Row(const QString& caption, int cell)
{
    // The new label has no parent yet; adding it to the row's layout gives it one, and with it an
    // owner.
    return Row(new QLabel(caption), cell);
}

QWidget* TSystemOverview::Group(const QString& title, const QString& objectName,
                                std::initializer_list<QWidget*> rows)
{
    QWidget* group = ResultGroup(title, objectName);
    // Rows arrive without a parent and are taken over by the group's layout, in the order of the
    // list.
    for (QWidget* row : rows)
        group->layout()->addWidget(row);
    return group;
}

void TSystemOverview::RefreshPanels()
{
    // Each kept pointer is used unchecked, so a row added here must also be assigned in the
    // constructor.
    TProgramModel& model = Model();
    const TSystemsOverview& overview = model.Tree().Overview();
    // These flags come from the tree's overview; days and weeks share one flag and so appear or
    // vanish together.
    m_flowControlRow->setVisible(overview.FlowControlVisible);
    m_minimumHeadRow->setVisible(overview.MinimumHeadVisible);
    m_daysRow->setVisible(overview.DaysAndWeeksVisible);
    m_weeksRow->setVisible(overview.DaysAndWeeksVisible);

    // The switches that hide the editor's rows hide the overview's too.
    const TEditorFields& fields = model.Fields();
    m_typeRow->setVisible(fields.ApplicationTypeRowVisible);
    m_systemsRow->setVisible(fields.SystemsRowVisible);
    m_driveMotorEfficiencyRow->setVisible(fields.DriveMotorEfficiencyRowVisible);
    m_voltageRow->setVisible(fields.VoltageRowVisible);
    m_flaRow->setVisible(fields.FlaRowVisible);
    m_timesRewoundRow->setVisible(fields.TimesRewoundRowVisible);
    m_rpmRow->setVisible(fields.RpmRowVisible);
    m_efficiencyLostRow->setVisible(fields.EfficiencyLostPerRewindRowVisible);
    m_motorPriceRow->setVisible(fields.MotorPriceRowVisible);
    m_driveSelection->setVisible(fields.DriveSelectionPanelVisible);
    m_alternateRateRow->setVisible(fields.AlternateRateVisible);
    m_demandChargeRow->setVisible(fields.DemandChargePanelVisible);
    m_demandRebateRow->setVisible(fields.DemandRebateRowVisible);
    m_utilityRebateRow->setVisible(fields.UtilityRebatePanelVisible);
    m_motorRebateRow->setVisible(fields.MotorRebatePanelVisible);

    // The locale goes along with the chart data on every refresh, so a changed locale reaches the
    // chart the next time it is shown.
    m_dutyChart->Show(model.Results().Charts.chtDutyCycle, model.Globals().Locale);
}
