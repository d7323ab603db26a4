// The economics of the project on Step 4: the economic inputs (the
// program's, or the project's own), the ranking of every system by payback,
// yearly savings, NPV, IRR, CO2 avoided, the levelised cost of the saved
// energy and the cost of the CO2 avoided (sorted by a click on a column
// heading), copied as tab-separated text and exported as CSV, and a tornado
// chart of how far each system's (or the project's) NPV moves with the
// utility rate, the operating hours, the drive's cost and the duty cycle.
#pragma once

#include "ProgramModel.h"

#include <QWidget>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QTableWidget;

class TEconomicsView : public QWidget {
    Q_OBJECT
public:
    // Placed in the container's layout; the model and the dialogs outlive it.
    TEconomicsView(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs, QWidget* container);

    QTableWidget* Ranking() const { return m_ranking; }
    QChart* Tornado() const { return m_chart; }
    QComboBox* TornadoSystem() const { return m_tornadoSystem; }

public slots:
    // Shows the open project's economics as they are now.
    void Refresh();

private:
    QWidget* BuildInputs();
    void ShowInputs();
    void ApplyInputs();
    void HeadingClicked(int column);
    void FillRanking();
    void FillTornado();
    void CopyRanking();
    void ExportRanking();

    TProgramModel& m_model;
    ISessionDialogs& m_dialogs;
    IFileDialogs& m_fileDialogs;
    TWexProjectSensitivities m_sensitivities;
    QSpinBox* m_lifetime = nullptr;
    QDoubleSpinBox* m_discountRate = nullptr;
    QDoubleSpinBox* m_escalation = nullptr;
    QDoubleSpinBox* m_maintenance = nullptr;
    QCheckBox* m_projectOwn = nullptr;
    QTableWidget* m_ranking = nullptr;
    QComboBox* m_tornadoSystem = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
};
