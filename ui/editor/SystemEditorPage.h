// The system editor of Step 3 ("System Information"): the system's name,
// application type and flow control, the hours of operation, the motor-power
// rebate, the drive selection with its look-up notes and "Information", the
// drive, installation and motor data, and the duty cycle (TEditorDutyCycle).
//
// A thin view over the program model's editor fields: typing goes into the
// fields' texts through the key filters, leaving an edit hands it to the
// system editor (range check with its beep, motor defaults, drive look-up),
// choices go to the editor's or the workflow's handlers, and every change is
// told with Changed(); Refresh() shows the fields.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TEditorDutyCycle;
class TParameterEdits;
class TProgramModel;

class TSystemEditorPage : public QWidget {
    Q_OBJECT
public:
    // The model outlives the page. A container with a layout takes the page
    // into it.
    explicit TSystemEditorPage(TProgramModel& model, QWidget* container = nullptr);

public slots:
    // Shows the fields' state; nothing here changes it.
    void Refresh();

signals:
    // An edit, a choice or a button changed the session.
    void Changed();
    // "Information" found a drive to show in the drive information window.
    void DriveInformationRequested();
    // The duty cycle's "Import...".
    void DutyCycleImportRequested();

private:
    // The widgets of one row of a group, shown or hidden together.
    struct TRow {
        std::vector<QWidget*> Widgets;
        void SetVisible(bool visible) const;
    };
    // A row of a group's grid: caption, a text in front of the field (the
    // currency), the field, and its unit; a field may take the unit's
    // column too (fieldColumns 2).
    TRow AddRow(QGridLayout* grid, const QString& caption, QWidget* field, QLabel* prefix = nullptr,
                QWidget* unit = nullptr, int fieldColumns = 1);
    TRow AddParameterRow(QGridLayout* grid, int n, const QString& caption, QLabel* prefix = nullptr,
                         QWidget* unit = nullptr);
    QLabel* CurrencyLabel();
    QComboBox* List(const QString& objectName);
    // A handler of the session or editor, then the fields shown and told.
    void Act(const std::function<void()>& action);

    QGroupBox* BuildSystemData();
    QGroupBox* BuildHours();
    QGroupBox* BuildIncentive();
    QGroupBox* BuildDriveSelection();
    QGroupBox* BuildDriveData();
    QGroupBox* BuildMotorData();

    TProgramModel& m_model;
    // Set while Refresh shows the state: the controls' own signals then are
    // no user's choice.
    bool m_refreshing = false;
    TParameterEdits* m_edits = nullptr;

    // System data.
    QLineEdit* m_name = nullptr;
    QComboBox* m_appType = nullptr;
    QComboBox* m_fanFlowControl = nullptr;
    QComboBox* m_pumpFlowControl = nullptr;
    TRow m_appTypeRow, m_flowControlRow, m_minimumHeadRow;
    QLabel* m_headUnit = nullptr;

    // Hours of operation.
    QRadioButton* m_yearSelect1 = nullptr;
    QRadioButton* m_yearSelect2 = nullptr;
    std::vector<TRow> m_hoursPerDayRows;
    TRow m_hoursPerYearRow;

    // Incentive.
    QGroupBox* m_incentive = nullptr;
    QComboBox* m_rebateUnit = nullptr;
    QRadioButton* m_rebateOneTime = nullptr;
    QRadioButton* m_rebateYearly = nullptr;

    // Drive selection.
    QGroupBox* m_driveSelection = nullptr;
    QComboBox* m_driveSeries = nullptr;
    QCheckBox* m_autoSearch = nullptr;
    QLineEdit* m_catNumber = nullptr;
    QPushButton* m_driveDimInfo = nullptr;
    QCheckBox* m_bypass = nullptr;
    QLabel* m_notFound = nullptr;
    QLabel* m_notFound2 = nullptr;
    QWidget* m_driveInformationBox = nullptr;
    QFormLayout* m_driveInformationRows = nullptr;
    QLabel* m_driveIdentification = nullptr;
    QLabel* m_driveInformation = nullptr;

    // Drive, installation and motor data.
    TRow m_demandRebateRow, m_systemsRow, m_motorPriceRow;
    TRow m_driveMotorEfficiencyRow, m_voltageRow, m_flaRow, m_timesRewoundRow, m_rpmRow, m_efficiencyLostRow;
    QComboBox* m_voltage = nullptr;
    QLabel* m_powerUnit = nullptr;
    std::vector<QLabel*> m_currencyLabels;

    TEditorDutyCycle* m_dutyCycle = nullptr;
};
