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

// Builds the overview as titled groups of caption-and-value rows in two columns, and puts the
// duty-cycle chart into a container of its own. Row takes the value labels from the result cells
// and Group stacks the rows, while the constructor keeps pointers to the rows that can disappear.
// RefreshPanels then switches those rows from the selected system's overview and the editor
// fields, and hands the chart its data. The caption width has to be set before the first Row call,
// and the rows and chart have to exist before the first Refresh.
TSystemOverview::TSystemOverview(TProgramModel& model, QWidget* systemData, QWidget* dutyCycleData)
    : TResultLabelsView(model, systemData)
{
    setObjectName(QStringLiteral("pnlStp3_ProjMgmt_SystValu"));
    // Captions made here use the program's own parameter titles, so they follow the title table;
    // the other captions are fixed texts.
    const auto title = [&model](TParameter n) { return model.Globals().Prm.PrmTitle(+n) + QStringLiteral(":"); };
    using enum TResultCellId;
    // Row gives each caption this fixed width, so it must be known before the first row is made;
    // at its initial 0 the captions would have no width at all.
    m_captionWidth = Columns(QStringLiteral("Demand Charge Rebate:"), {}).Caption;

    // An assignment inside the list hands the row to Group and keeps its pointer for RefreshPanels
    // in one step. The Name row keeps none because nothing hides it.
    QWidget* system
        = Group(QStringLiteral("System Data"), QStringLiteral("grpStp3_ProjMgmt_SystData"),
                {Row(QStringLiteral("Name:"), SystemName), m_typeRow = Row(QStringLiteral("Type:"), SystemType),
                 m_flowControlRow = Row(QStringLiteral("Flow Control:"), FlowControl),
                 m_minimumHeadRow = Row(QStringLiteral("Minimum Head:"), MinimumHead),
                 m_systemsRow = Row(QStringLiteral("# Systems:"), NumberOfSystems)});
    // The first caption is itself a result cell, so its wording can change along with the value
    // beside it, while the days and weeks rows come and go.
    QWidget* hours = Group(QStringLiteral("Hours of Operation"), QStringLiteral("grpStp3_ProjMgmt_HorsOfOper"),
                           {Row(CellLabel(HoursCaption), HoursPerDayOrYear),
                            m_daysRow = Row(QStringLiteral("Days per Week:"), DaysPerWeek),
                            m_weeksRow = Row(QStringLiteral("Weeks per Year:"), WeeksPerYear)});
    QWidget* motor = Group(
        QStringLiteral("Motor Data"), QStringLiteral("grpStp3_ProjMgmt_MotrData"),
        {m_driveMotorEfficiencyRow = Row(title(TParameter::DriveMotorEfficiency), DriveMotorEfficiency),
         Row(QStringLiteral("Power:"), MotorPower), Row(title(TParameter::MotorEfficiency), MotorEfficiency),
         m_voltageRow = Row(QStringLiteral("Voltage:"), MotorVoltage), m_flaRow = Row(QStringLiteral("FLA:"), MotorFla),
         m_timesRewoundRow = Row(QStringLiteral("Times Rewound:"), TimesRewound),
         m_rpmRow = Row(QStringLiteral("RPM:"), MotorRpm),
         m_efficiencyLostRow = Row(QStringLiteral("Eff. Lost/Rewind:"), EfficiencyLostPerRewind),
         m_motorPriceRow = Row(title(TParameter::MotorPrice), MotorPrice)});
    // The group is kept instead of its row: hiding only the single row would leave an empty titled
    // box.
    m_driveSelection = Group(QStringLiteral("Drive Selection"), QStringLiteral("grpStp3_ProjMgmt_DrivSele"),
                             {Row(QStringLiteral("Catalog #:"), CatalogNumber)});
    QWidget* drive = Group(
        QStringLiteral("Drive and Installation Data"), QStringLiteral("grpStp3_ProjMgmt_DrivData"),
        {Row(title(TParameter::DrivePrice), DrivePrice), Row(QStringLiteral("Install Cost:"), InstallationCost)});
    QWidget* utility = Group(QStringLiteral("Utility Information"), QStringLiteral("grpStp3_ProjMgmt_Util"),
                             {Row(title(TParameter::UtilityRate), UtilityRate),
                              m_alternateRateRow = Row(QStringLiteral("Alternate Rate:"), AlternateRate),
                              m_demandChargeRow = Row(QStringLiteral("Demand Charge:"), DemandCharge),
                              m_demandRebateRow = Row(title(TParameter::DemandRebate), DemandRebate),
                              m_utilityRebateRow = Row(QStringLiteral("Utility Rebate:"), UtilityIncentive),
                              m_motorRebateRow = Row(title(TParameter::MotorPowerRebate), MotorPowerRebate)});

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto column = [grid](int c, std::initializer_list<QWidget*> groups) {
        auto* box = new QVBoxLayout;
        for (QWidget* group : groups)
            box->addWidget(group);
        // The stretch takes the spare height, so the groups stay at the top when rows below or
        // inside them are hidden.
        box->addStretch();
        grid->addLayout(box, 0, c);
    };
    column(0, {system, hours, utility});
    column(1, {motor, m_driveSelection, drive});

    m_dutyChart = new TChartPreview(QStringLiteral("chtDutyCycle"), dutyCycleData);
    dutyCycleData->layout()->addWidget(m_dutyChart);
    // RefreshPanels uses the row pointers and the chart without null checks, so the first showing
    // has to wait until all of them are set.
    Refresh();
}

// The row has no parent until Group adds it to a layout, which then owns it. The caption keeps the
// common width and the value label takes the rest, so values line up across the groups.
QWidget* TSystemOverview::Row(QLabel* caption, TResultCellId cell)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    caption->setFixedWidth(m_captionWidth);
    layout->addWidget(caption);
    // The overview's own label where the cell also has one on Step 4.
    const QStringList names = ResultCellLabels(+cell);
    // The search and the index below use the same local list, since iterators can only be compared
    // and subtracted within one list.
    const auto own = std::find_if(names.begin(), names.end(),
                                  [](const QString& name) { return name.startsWith(QStringLiteral("lblStp3_ProjMgmt")); });
    // The distance from the start is the label's index: if the second name is the first with the
    // prefix, the index is 1. Without a match the index falls back to 0, because the end iterator
    // would give a position past the last name.
    QLabel* value = CellLabel(cell, own == names.end() ? 0 : static_cast<int>(own - names.begin()));
    layout->addWidget(value, 1);
    return row;
}

QWidget* TSystemOverview::Row(const QString& caption, TResultCellId cell)
{
    return Row(new QLabel(caption), cell);
}

QWidget* TSystemOverview::Group(const QString& title, const QString& objectName,
                                std::initializer_list<QWidget*> rows)
{
    QWidget* group = ResultGroup(title, objectName);
    for (QWidget* row : rows)
        group->layout()->addWidget(row);
    return group;
}

// Each kept row is set to shown or hidden on every call, so a row hidden for one system comes back
// for the next. A new optional row needs its pointer kept in the constructor and a line here.
void TSystemOverview::RefreshPanels()
{
    TProgramModel& model = Model();
    const TSystemsOverview& overview = model.Tree().Overview();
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

    // The chart is passed on each refresh too, so it follows the current results just as the rows
    // follow their flags.
    m_dutyChart->Show(model.Results().Charts.chtDutyCycle, model.Globals().Locale);
}
