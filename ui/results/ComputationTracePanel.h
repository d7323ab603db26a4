// "How is this computed?": a figure of the results with its formula in words
// and a tree of the values it is computed from (value, unit, the name the
// value log gives it), each opened down to what was typed; the value log of
// the shown system can be saved from here. A thin view over the session's
// TComputationTrace, which holds every rule and value.
#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TComputationTrace;
struct TTraceValue;

class TComputationTracePanel : public QDialog {
    Q_OBJECT
public:
    // figures: the cells the panel offers (those of the view it was opened
    // from); cell: the one shown first. The trace outlives the panel.
    TComputationTracePanel(TComputationTrace& trace, const std::vector<int>& figures, int cell,
                           const QString& saveFolder, QWidget* parent = nullptr);

    // Shows a figure and its inputs.
    void ShowFigure(int cell);

private:
    QTreeWidgetItem* Item(const TTraceValue& value);
    // The inputs of an item, made when it is first opened.
    void Expand(QTreeWidgetItem* item);
    void ShowFormulaOf(QTreeWidgetItem* item);

    TComputationTrace& m_trace;
    std::vector<int> m_figures;
    QString m_saveFolder;
    QComboBox* m_figure = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_formula = nullptr;
    QTreeWidget* m_inputs = nullptr;
    QLabel* m_selectedFormula = nullptr;
    QLabel* m_saved = nullptr;
};

class TProgramModel;
class ISessionDialogs;
class IFileDialogs;
// Opens the panel over the program's results (modal).
void ShowComputationTrace(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs,
                          const std::vector<int>& figures, int cell, QWidget* parent);
