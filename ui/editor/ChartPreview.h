// A small chart that shows chart data of the session (the duty-cycle
// previews of the editor and of the Step 3 overview), drawn anew only when
// the bars or their colour changed: the main window refreshes every view
// after each command.
#pragma once

#include "ResultCharts.h"

#include <QChartView>

#include <optional>
#include <vector>

class QLocale;

class TChartPreview : public QChartView {
    Q_OBJECT
public:
    TChartPreview(const QString& objectName, QWidget* parent);

    void Show(const TChartData& data, const QLocale& locale);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A small preview has no room for a flow label every 10 %: Qt Charts
    // would cut "100" to "1..."; the labels then stand every 20 %.
    void FitFlowLabels();
    double m_flowStep = 0; // the step the chart data gives the flow labels

    struct TDrawn {
        QString Title;
        std::vector<std::vector<TChartPoint>> Points;
        std::vector<QColor> Colors;
        bool operator==(const TDrawn&) const = default;
    };
    std::optional<TDrawn> m_drawn;
};
