// The Step 3 overview's system values: the "Main System Data" tab's system,
// hours, motor, drive and utility figures (result cells written when the
// selected system is calculated) and the "Duty Cycle Data" tab's duty-cycle
// chart. Rows follow the selected system (minimum head, flow control, days
// and weeks) and the feature switches that hide the editor's same rows.
#pragma once

#include "ResultLabels.h"

class QLabel;
class TChartPreview;

class TSystemOverview : public TResultLabelsView {
    Q_OBJECT
public:
    // The values go into systemData, the chart into dutyCycleData; both
    // containers have layouts. The model outlives the view.
    TSystemOverview(TProgramModel& model, QWidget* systemData, QWidget* dutyCycleData);

protected:
    void RefreshPanels() override;

private:
    // A caption and a cell's label; the caption may itself be a cell's label.
    QWidget* Row(QLabel* caption, TResultCellId cell);
    QWidget* Row(const QString& caption, TResultCellId cell);
    QWidget* Group(const QString& title, const QString& objectName, std::initializer_list<QWidget*> rows);

    int m_captionWidth = 0;
    QWidget *m_typeRow = nullptr, *m_flowControlRow = nullptr, *m_minimumHeadRow = nullptr, *m_systemsRow = nullptr;
    QWidget *m_daysRow = nullptr, *m_weeksRow = nullptr;
    QWidget *m_driveMotorEfficiencyRow = nullptr, *m_voltageRow = nullptr, *m_flaRow = nullptr,
            *m_timesRewoundRow = nullptr, *m_rpmRow = nullptr, *m_efficiencyLostRow = nullptr,
            *m_motorPriceRow = nullptr;
    QWidget *m_driveSelection = nullptr, *m_demandRebateRow = nullptr, *m_alternateRateRow = nullptr,
            *m_demandChargeRow = nullptr, *m_utilityRebateRow = nullptr, *m_motorRebateRow = nullptr;
    TChartPreview* m_dutyChart = nullptr;
};
