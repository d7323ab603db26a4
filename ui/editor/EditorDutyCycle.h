// The system editor's duty cycle: ten flow points, each with its flow and
// time percentages, its label box, its "Alt." (alternate rate) box and, for
// cooling towers, its wet-bulb temperature; the total of the time
// percentages with the duplicate mark, the preview chart drawn from the
// session's chart data, "Restore" and "Graph".
#pragma once


#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TChartPreview;
class TParameterEdits;
class TProgramModel;

class TEditorDutyCycle : public QGroupBox {
    Q_OBJECT
public:
    // The percentage edits are made by edits, which the editor page refreshes.
    TEditorDutyCycle(TProgramModel& model, TParameterEdits& edits, QWidget* parent);

    // Shows the fields' state and draws the preview when its data changed.
    void Refresh();

signals:
    void Changed();
    // "Import..." of a measured duty cycle.
    void ImportRequested();

private:
    struct TPoint {
        QLineEdit* Flow = nullptr;
        QLineEdit* Time = nullptr;
        QComboBox* Label = nullptr;
        QCheckBox* Alternate = nullptr;
        QLabel* WetBulb = nullptr;
    };
    TProgramModel& m_model;
    TParameterEdits& m_edits;
    bool m_refreshing = false;
    std::array<TPoint, 10> m_points;
    QLabel* m_labelHeading = nullptr;
    QLabel* m_alternateHeading = nullptr;
    QLabel* m_wetBulbHeading = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_duplicate = nullptr;
    TChartPreview* m_chart = nullptr;
    QPushButton* m_graph = nullptr;
    QPushButton* m_import = nullptr;
};
