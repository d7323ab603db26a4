// The five step pages of the main window (the "MainPage" view): the page
// control with Step 1 to Step 5, the "&Help"/"&Calculator" panel, the button
// bars below the pages, Step 1's project and customer fields, the Step 3
// project overview, the Step 4 overview and the graph view over the pages.
//
// A thin view over the program's session: every click is handed to the
// session (or the systems tree it drives) and then told with Changed(), so
// the main window refreshes every view; Refresh() shows the session's state
// (captions, what is visible, the page and views selected). The utility
// page, the system editor, the Step 4 results, the report page and the charts
// of the graph view are containers other views are placed into.
#pragma once

#include "ProjectState.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TProgramModel;

class TStepPages : public QWidget {
    Q_OBJECT
public:
    // The model outlives the pages.
    explicit TStepPages(TProgramModel& model, QWidget* parent = nullptr);

    // The systems tree shown on the Step 3 overview; the pages take it into
    // their keeping (Qt parent) and delete a tree given before.
    void SetSystemsTree(QWidget* tree);
    QWidget* SystemsTree() const { return m_tree; }

    // The containers other views fill (each has a vertical layout).
    QWidget* UtilityPage() const { return m_utilityPage; }
    QWidget* SystemEditor() const { return m_systemEditor; }
    QWidget* Step4Results() const { return m_step4Results; }
    QWidget* SystemCalculationView() const { return m_systemCalculation; }
    QWidget* ReportPage() const { return m_reportPage; }
    QWidget* GraphCharts() const { return m_graphCharts; }
    // The Step 3 overview's system values (above the duty-cycle rows of the
    // "Main System Data" tab) and the "Duty Cycle Data" tab.
    QWidget* MainSystemData() const { return m_mainSystemData; }
    QWidget* DutyCycleData() const { return m_dutyCycleData; }

public slots:
    // Shows the session's state; nothing here changes it.
    void Refresh();

signals:
    // A click or an edit changed the session: every view shows it anew.
    void Changed();
    // The left panel's "&Help" (the help of the page shown) and "&Calculator".
    void HelpRequested();
    void CalculatorRequested();
    // The overview's "Print" after Step 5 was selected.
    void PrintReportRequested();

private:
    QWidget* BuildLeftPanel();
    QWidget* BuildButtonBars();
    QWidget* BuildStep1();
    QWidget* BuildStep3();
    QWidget* BuildOverviewTabs();
    QWidget* BuildStep4();
    QWidget* BuildGraphView();
    QLineEdit* AddStep1Field(TStep1Field field, const QString& objectName);
    // A button that hands its click to the session, then tells Changed().
    QPushButton* Button(const QString& caption, const QString& objectName, std::function<void()> action);
    void Act(const std::function<void()>& action);
    void RefreshStep1();
    void RefreshStep3();
    void RefreshStep4();

    TProgramModel& m_model;
    // Set while Refresh shows the state: the controls' own signals then are
    // no user's choice.
    bool m_refreshing = false;

    QStackedWidget* m_top = nullptr; // the step pages, or the graph view over them
    QTabWidget* m_pages = nullptr;   // PageControl1

    // Button bars.
    QStackedWidget* m_bars = nullptr;
    QWidget* m_stepBar = nullptr;
    QWidget* m_addBar = nullptr;
    QWidget* m_updateBar = nullptr;
    QWidget* m_overviewBar = nullptr;
    QPushButton* m_forward = nullptr;
    QPushButton* m_mainMenu = nullptr;

    // Step 1.
    QLabel* m_step1Title = nullptr;
    std::map<TStep1Field, QLineEdit*> m_step1Fields;
    QLabel* m_cityCaption = nullptr;
    QLabel* m_cityStateSeparator = nullptr;

    // Step 2 and 5.
    QWidget* m_utilityPage = nullptr;
    QWidget* m_reportPage = nullptr;

    // Step 3.
    QStackedWidget* m_step3 = nullptr;
    QWidget* m_overview = nullptr;
    QWidget* m_systemEditor = nullptr;
    QWidget* m_treePlace = nullptr;
    QWidget* m_tree = nullptr;
    QLabel* m_systemCounter = nullptr;
    QTabWidget* m_overviewTabs = nullptr;
    QLabel* m_applicationSystems = nullptr;
    QLabel* m_applicationPower = nullptr;
    QWidget* m_mainSystemData = nullptr;
    QWidget* m_dutyCycleData = nullptr;
    struct TFlowRow {
        QWidget* Panel = nullptr;
        QLabel* RateType = nullptr;
        QLabel* FlowPercent = nullptr;
        QLabel* FlowLabel = nullptr;
        QLabel* FlowTime = nullptr;
    };
    std::array<TFlowRow, 10> m_flowRows;
    QWidget* m_flowHeading = nullptr;
    QLabel* m_flowLabelHeading = nullptr;
    std::vector<QGridLayout*> m_flowGrids; // the heading's and the rows', sharing their columns' widths
    int m_flowLabelWidth = 0;               // the label column's, while the labels show

    // Step 4.
    QStackedWidget* m_step4 = nullptr;
    QWidget* m_step4Overview = nullptr;
    QWidget* m_systemCalculation = nullptr;
    QWidget* m_step4Results = nullptr;
    QComboBox* m_definedSystems = nullptr;
    QPushButton* m_projectPayback = nullptr;
    std::vector<QPushButton*> m_chartButtons;
    QPushButton* m_dutyCycleChart = nullptr;
    QLabel* m_step4ProjectLabel = nullptr;

    // Graph view.
    QWidget* m_graphView = nullptr;
    QLabel* m_graphTitle = nullptr;
    QWidget* m_graphCharts = nullptr;
};
