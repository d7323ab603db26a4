// The result charts as plain data: every chart's titles, axes, series with
// their points and value marks, and the "Show values" and "X-axis Max"
// selectors of the chart pages. Chart widgets and report images only draw
// what is here; the bar and payback routines and the selector handlers fill
// and change it.
#pragma once

#include "Default.h"
#include "WexEnergyTypes.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

inline const QColor ChartLightBlue{21, 180, 255};
inline const QColor ChartRed{255, 0, 0};
inline const QColor ChartBlue{0, 0, 255};
inline const QColor ChartLime{0, 255, 0};

// A number pattern in the "#,##0.0" form: an optional text in front, grouped
// digits, and as many decimals as zeros after the point. Texts use the
// program-wide number format.
struct TChartValueFormat {
    QString Pattern;
    QString Text(double value) const;
    bool operator==(const TChartValueFormat&) const = default;
};

struct TChartPoint {
    double X = 0;
    double Y = 0;
    QString Mark; // the value mark's text, in the series' format
    bool operator==(const TChartPoint&) const = default;
};

enum class TChartSeriesKind { Bar, Line };

struct TChartSeries {
    QString Name; // the series' object name
    QString Title;
    TChartSeriesKind Kind = TChartSeriesKind::Bar;
    QColor Color;
    bool RoundedBars = false;
    int LineWidth = 0;
    bool SquarePointMarkers = false;
    QColor PointMarkerColor;
    TChartValueFormat MarkFormat;
    bool MarksVisible = false;
    double BarWidthPercent = 0;
    bool AutoBarSize = false;
    std::vector<TChartPoint> Points;
};

struct TChartAxis {
    QString Title;
    TChartValueFormat LabelFormat;
    bool AutomaticMinimum = true;
    bool AutomaticMaximum = true;
    double Minimum = 0;
    double Maximum = 0;
    double Increment = 0; // 0: chosen by the chart
    // Where the axis starts and ends, in percent of the chart's width.
    double StartPercent = 0;
    double EndPercent = 100;
};

struct TChartData {
    QString Name; // the chart's object name
    QString Page; // the caption of its page
    QString Title;
    QString Subtitle;
    TChartAxis LeftAxis;
    TChartAxis BottomAxis;
    std::vector<TChartSeries> Series;
    bool LegendVisible = false;
    double FontPointSize = 10; // marks, legend, axes, title and subtitle

    TChartSeries* FindSeries(const QString& name);
    const TChartSeries* FindSeries(const QString& name) const;
};

// A drop-down list of a chart page.
struct TChartSelector {
    QString Name;
    QStringList Items;
    int ItemIndex = 0;
};

// The point size of every chart font: 10 points when resetting, else 10
// points at 96 pixels per inch scaled to the screen (used while charts are
// drawn into report images).
double ChartFontSize(bool reset, double pixelsPerInch);
void SetChartFonts(TChartData& chart, bool reset, double pixelsPerInch);

// Plots the shown flow points (flow and time both above 0) as bars at their
// flow percentage, dividing the values by the divisor, and sizes the bars.
// Nothing happens without a chart or series or with a divisor of 0.
void PlotFlowPointBars(TChartData* chart, TChartSeries* series, const TFlowPercentArray_Single& flowPercent,
                       double divisor, const TFlowPercentArray_Single& values,
                       const TFlowPercentArray_Single& timePercent, const TFeatureQuery& featureDisabled);

// Plots the payback position at the start and after years 1..5 (columns 1..6
// of the payback table; column 7, the five-year total, is not drawn) with a
// zero line beside it.
void PlotPaybackYears(TChartData* chart, TChartSeries* line, TChartSeries* zeroLine,
                      const TPaybackYearArray_Single* values, const QString& currencySymbol);

// Every result chart and chart-page selector of the main window.
class TResultCharts {
public:
    // The charts as designed: names, pages, series, colours, axes and formats,
    // no points yet.
    TResultCharts();

    TChartData DutyChart3, PaybackChart1, PowerChart1, PowerChart2, SaveChart, Co2Chart, chtDutyCycle,
        PaybackChart2;
    // The system editor's duty-cycle preview (the editor fills it).
    TChartData DutyChart;

    TChartSelector DutyCycleValue, PaybackValues, PaybackVal2, EnergySavingsValues, PowerRequiredValues,
        AnnualEnergyValues, AnnualCo2Values, YearsCombo, YearsCombo2;

    // The chart of that name, or null.
    TChartData* Chart(const QString& name);
    // Every chart, the editor's preview last.
    std::vector<TChartData*> AllCharts();

    // "Show values": a one-series page shows its marks with item 1; a
    // two-series page shows the drive's marks with item 1 and the present
    // method's with item 2; item 0 hides them.
    void DutyCycleValueChange(int itemIndex);
    void PaybackValuesChange(int itemIndex);
    void PaybackVal2Change(int itemIndex);
    void EnergySavingsValuesChange(int itemIndex);
    void PowerRequiredValuesChange(int itemIndex);
    void AnnualEnergyValuesChange(int itemIndex);
    void AnnualCo2ValuesChange(int itemIndex);
    // "X-axis Max": the payback chart ends after item index + 1 years.
    void YearsComboChange(int itemIndex);
    void YearsCombo2Change(int itemIndex);

    // Fonts of every chart back to 10 points (when the main window is shown).
    void ResetChartFonts();

private:
    static void ShowMarks(TChartSelector& selector, int itemIndex, TChartSeries* series);
    static void ShowMarks(TChartSelector& selector, int itemIndex, TChartSeries* drive, TChartSeries* compared);
    static void SetYearsShown(TChartSelector& selector, int itemIndex, TChartData& chart);
};
