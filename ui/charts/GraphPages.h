// The charts of the graph view: the six pages of a system's charts ("Duty
// Cycle", "Payback", "Power Required", "Energy Usage", "Energy Savings",
// "CO2 Emissions") and the project's "Payback" page. Each page is a chart
// drawn from the session's chart data with its "Show values:" selector, and
// the payback pages an "X-axis Max:" selector; a choice goes to the chart
// model, which changes the data the page then shows. "&Print Page" on every
// page prints its chart after the printer-setup dialog.
#pragma once

#include "ResultCharts.h"

#include <QWidget>

#include <memory>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QPrinter;
class QStackedWidget;
class TProgramModel;

class TGraphPages : public QWidget {
    Q_OBJECT
public:
    // Placed into parent's layout when it has one (the graph view's charts
    // container). The model outlives the pages.
    explicit TGraphPages(TProgramModel& model, QWidget* parent = nullptr);
    ~TGraphPages() override;

    // The page shown: its chart's object name ("DutyChart3", ...,
    // "PaybackChart2"), or empty while the session shows no graph.
    QString ShownChart() const;

public slots:
    // Shows the page the session names, drawn from the chart data; nothing
    // here changes the session.
    void Refresh();

private:
    using TSelectorChange = void (TResultCharts::*)(int);
    struct TSelectorControl {
        QComboBox* Combo = nullptr;
        TChartSelector TResultCharts::*Selector = nullptr;
        TSelectorChange Change = nullptr;
    };
    struct TPage {
        QWidget* Widget = nullptr;
        TChartData TResultCharts::*Data = nullptr;
        QChart* Chart = nullptr;
        std::vector<TSelectorControl> Selectors;
    };

    void AddPage(const QString& pageName, TChartData TResultCharts::*data, TChartSelector TResultCharts::*values,
                 TSelectorChange valuesChange, TChartSelector TResultCharts::*years = nullptr,
                 TSelectorChange yearsChange = nullptr);
    void Draw(TPage& page);
    void PrintPage(QChartView& view, const QString& title);
    TResultCharts& Charts();

    TProgramModel& m_model;
    bool m_refreshing = false;
    QStackedWidget* m_stack = nullptr;
    std::vector<TPage> m_pages;
    // Made on the first print, then kept so the printer and paper chosen
    // stay chosen for the next page printed.
    std::unique_ptr<QPrinter> m_printer;
};
