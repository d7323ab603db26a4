// The result charts as data: their design, the bar and payback routines and
// the handlers of the chart pages' selectors.
#include "ResultCharts.h"

#include "ResultCells.h"
#include "WexShared.h"

#include <algorithm>
#include <cmath>

// Builds the result charts as plain data and changes them on request. The TResultCharts
// constructor lays out axes and series through small builder functions; PlotFlowPointBars and
// PlotPaybackYears later replace the points, writing each mark text from the series' number
// pattern at that moment. The selector handlers check the chosen item, store it, and then switch
// mark visibility or the end of the years axis without touching the points. Series are reached by
// position, so the order set in the constructor is binding: payback line before zero line,
// compared method before drive.
QString TChartValueFormat::Text(double value) const
{
    // Everything before the first # or 0 is literal text: in "$ #,##0" the scan stops at 2, which
    // makes the prefix "$ ". An empty pattern gives just the number without decimals.
    qsizetype digits = 0;
    while (digits < Pattern.size() && Pattern[digits] != u'#' && Pattern[digits] != u'0')
        ++digits;
    const QString prefix = Pattern.left(digits);
    // The search starts at the digits, so a dot inside a currency symbol is not taken for the
    // decimal point.
    const qsizetype point = Pattern.indexOf(u'.', digits);
    const int decimals = point < 0 ? 0 : static_cast<int>(Pattern.mid(point + 1).count(u'0'));
    return prefix + NumberText(decimals, value);
}

TChartSeries* TChartData::FindSeries(const QString& name)
{
    // The first match wins. The pointer leads into the Series vector, so it is valid only until
    // series are added, removed or replaced.
    const auto it = std::find_if(Series.begin(), Series.end(), [&](const TChartSeries& s) { return s.Name == name; });
    return it == Series.end() ? nullptr : &*it;
}

const TChartSeries* TChartData::FindSeries(const QString& name) const
{
    return const_cast<TChartData*>(this)->FindSeries(name);
}

double ChartFontSize(bool reset, double pixelsPerInch)
{
    // The guard on the resolution also prevents a division by zero below.
    if (reset || pixelsPerInch <= 0)
        return 10;
    // 10 points times 96 pixels per inch: 96 gives 10 points, 120 gives 8, 192 gives 5.
    return 960 / pixelsPerInch;
}

void SetChartFonts(TChartData& chart, bool reset, double pixelsPerInch)
{
    chart.FontPointSize = ChartFontSize(reset, pixelsPerInch);
}

void PlotFlowPointBars(TChartData* chart, TChartSeries* series, const TFlowPercentArray_Single& flowPercent,
                       double divisor, const TFlowPercentArray_Single& values,
                       const TFlowPercentArray_Single& timePercent, const TFeatureQuery& featureDisabled)
{
    // Returning before the clear keeps the bars of the previous plot.
    if (!chart || !series || divisor == 0)
        return;
    // Switch 5 fits the bottom axis to the points shown; the shipped program
    // keeps the axis fixed.
    const bool fitAxis = !featureDisabled(5);
    series->Points.clear();
    chart->BottomAxis.Title = QStringLiteral("Flow (%)");

    int shown = 0;
    // The extremes start reversed so that shown points pull them to their real values.
    double largestFlow = 1, smallestFlow = 100;
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        // Written as a negated "both above 0" so that a NaN is skipped too. IsShown in the result
        // summary uses the same condition to choose units; change both together.
        if (!(flowPercent[p] > 0 && timePercent[p] > 0))
            continue;
        const double y = divisor == 1 ? values[p] : values[p] / divisor;
        // The mark is formatted from the divided value and stored as text, so a later change of
        // MarkFormat needs a new plot. A y of 1.5 with "#,##0" is drawn 1.5 high and marked "2".
        series->Points.push_back({flowPercent[p], y, series->MarkFormat.Text(y)});
        ++shown;
        if (fitAxis) {
            // The explicit double is needed because the array holds single-precision values, and
            // std::max cannot deduce one type from two.
            largestFlow = std::max<double>(largestFlow, flowPercent[p]);
            smallestFlow = std::min<double>(smallestFlow, flowPercent[p]);
        }
    }

    // More bars give a larger percentage: 5 shown points give 18.
    double width = (shown + 1) * 3;
    if (fitAxis) {
        // Integer rounding here is the usual round half to even.
        const double inc = std::nearbyint(chart->BottomAxis.Increment);
        const double high = RoundUpToMultiple(std::nearbyint(largestFlow), inc, 100);
        const double low = RoundDownToMultiple(std::nearbyint(smallestFlow), inc, 0);
        if (high >= low) {
            chart->BottomAxis.AutomaticMinimum = chart->BottomAxis.AutomaticMaximum = false;
            chart->BottomAxis.Minimum = low;
            chart->BottomAxis.Maximum = high;
        }
        // A range of 0 gets its own width, because the next branch divides by the range.
        if (high == low)
            width = (shown + 1) * 30;
        else if (high > low)
            width *= 100 / static_cast<int>(high - low);
        series->AutoBarSize = true;
    }
    series->BarWidthPercent = width;
}

void PlotPaybackYears(TChartData* chart, TChartSeries* line, TChartSeries* zeroLine,
                      const TPaybackYearArray_Single* values, const QString& currencySymbol)
{
    if (!chart || !line || !zeroLine || !values)
        return;
    const TPaybackYearArray_Single& v = *values;
    // Must come before the points are added, since their mark texts are made from this pattern.
    line->MarkFormat.Pattern = currencySymbol + QStringLiteral(" #,##0");

    TChartAxis& left = chart->LeftAxis;
    left.AutomaticMaximum = true;
    // Column 1 is the position at the start, before any savings; only its sign decides the axis
    // minimum.
    if (v[1] >= 0) {
        left.AutomaticMinimum = true;
    } else {
        // A start below zero: keep the whole dip in view with a tenth to spare.
        left.AutomaticMinimum = false;
        // A start of -5000 puts the minimum at -5500.
        left.Minimum = static_cast<double>(v[1]) * 1.1;
    }
    left.Title = QStringLiteral("Savings (") + currencySymbol + u')';

    line->Points.clear();
    zeroLine->Points.clear();
    // Column k lies at year k - 1, so column 1 is drawn at 0 and column 6 at 5, matching the
    // bottom axis of PaybackChart.
    for (int k = 1; k <= 6; ++k) {
        const double x = k - 1;
        line->Points.push_back({x, v[k], line->MarkFormat.Text(v[k])});
        zeroLine->Points.push_back({x, 0, zeroLine->MarkFormat.Text(0)});
    }
}

namespace {

TChartSeries BarSeries(const QString& name, const QColor& color, const QString& title = {})
{
    TChartSeries s;
    s.Name = name;
    s.Title = title;
    s.Kind = TChartSeriesKind::Bar;
    s.Color = color;
    s.MarkFormat.Pattern = QStringLiteral("#,##0");
    return s;
}

TChartSeries LineSeries(const QString& name, const QColor& color, int width)
{
    // The mark pattern stays empty: PlotPaybackYears sets it for the payback line, while the zero
    // line's marks read plain "0".
    TChartSeries s;
    s.Name = name;
    s.Kind = TChartSeriesKind::Line;
    s.Color = color;
    s.LineWidth = width;
    return s;
}

// A bar chart over the flow percentages 0 .. flowMaximum.
TChartData BarChart(const QString& name, const QString& page, const QString& leftFormat, double flowMaximum,
                    std::vector<TChartSeries> series)
{
    TChartData c;
    c.Name = name;
    c.Page = page;
    c.LeftAxis.LabelFormat.Pattern = leftFormat;
    c.BottomAxis.AutomaticMinimum = c.BottomAxis.AutomaticMaximum = false;
    c.BottomAxis.Minimum = 0;
    c.BottomAxis.Maximum = flowMaximum;
    c.BottomAxis.StartPercent = 5;
    c.BottomAxis.EndPercent = 95;
    c.Series = std::move(series);
    // Counts c.Series because the parameter has just been moved from. One series needs no legend
    // unless the caller turns it on, as the constructor does for SaveChart.
    c.LegendVisible = c.Series.size() > 1;
    return c;
}

// A payback chart over the years 0 .. 5: the payback line and its zero line.
TChartData PaybackChart(const QString& name, const QString& page, const QString& lineName,
                        const QString& zeroName)
{
    TChartData c;
    c.Name = name;
    c.Page = page;
    c.LeftAxis.LabelFormat.Pattern = QStringLiteral("#,###,###0");
    c.BottomAxis.Title = QStringLiteral("Years");
    c.BottomAxis.AutomaticMinimum = c.BottomAxis.AutomaticMaximum = false;
    c.BottomAxis.Minimum = 0;
    c.BottomAxis.Maximum = 5;
    // The squares of years 0 and 5 and of the lowest and highest sums show
    // whole, not cut at the plot's edge.
    c.BottomAxis.StartPercent = 3;
    c.BottomAxis.EndPercent = 97;
    c.LeftAxis.StartPercent = 4;
    c.LeftAxis.EndPercent = 96;
    TChartSeries line = LineSeries(lineName, ChartBlue, 5);
    line.SquarePointMarkers = true;
    line.PointMarkerColor = ChartLime;
    // The order matters: the summary passes Series[0] as the payback line and Series[1] as the
    // zero line, and the payback selectors switch the marks of Series[0].
    c.Series = {line, LineSeries(zeroName, ChartRed, 2)};
    return c;
}

TChartData DutyCycleChart(const QString& name, const QString& page, const QString& seriesName,
                          double flowMaximum)
{
    // The empty left format gives axis labels without decimals.
    TChartData c = BarChart(name, page, {}, flowMaximum, {BarSeries(seriesName, ChartLightBlue)});
    c.LeftAxis.Title = QStringLiteral("Time (%)");
    // Only the lower end is fixed at 0; the upper end still follows the bars.
    c.LeftAxis.AutomaticMinimum = false;
    c.LeftAxis.Minimum = 0;
    return c;
}

TChartSelector Selector(const QString& name, QStringList items, int itemIndex = 0)
{
    return {name, std::move(items), itemIndex};
}

} // namespace

TResultCharts::TResultCharts()
{
    const QString none = QStringLiteral("None");
    const QString flowFormat = QStringLiteral("###,###,##0.0");

    DutyChart3 = DutyCycleChart(QStringLiteral("DutyChart3"), QStringLiteral("Duty Cycle"),
                                QStringLiteral("DutySeries2"), 100);
    // This is also the step to which PlotFlowPointBars rounds the axis ends when it fits the axis.
    DutyChart3.BottomAxis.Increment = 10;
    DutyChart3.Series[0].RoundedBars = true;
    chtDutyCycle = DutyCycleChart(QStringLiteral("chtDutyCycle"), {}, QStringLiteral("brsDutyCycle"), 105);
    DutyChart = DutyCycleChart(QStringLiteral("DutyChart"), {}, QStringLiteral("DutySeries"), 100);

    PaybackChart1 = PaybackChart(QStringLiteral("PaybackChart1"), QStringLiteral("Payback"),
                                 QStringLiteral("PaybackChart"), QStringLiteral("PaybackNull"));
    PaybackChart2 = PaybackChart(QStringLiteral("PaybackChart2"), QStringLiteral("Payback"),
                                 QStringLiteral("PaybackChart2Total"), QStringLiteral("PaybackNull2"));

    // The compared method is series 0 and the drive series 1 in each two-series chart. The "Show
    // values" handlers and the result summary index them this way.
    PowerChart1 = BarChart(QStringLiteral("PowerChart1"), QStringLiteral("Power Required"), QStringLiteral("#,##0.0"),
                           100,
                           {BarSeries(QStringLiteral("PowerRequired_Compare"), ChartRed),
                            BarSeries(QStringLiteral("PowerRequired_Drive"), ChartLightBlue)});
    PowerChart2 = BarChart(QStringLiteral("PowerChart2"), QStringLiteral("Energy Usage"), flowFormat, 100,
                           {BarSeries(QStringLiteral("PowerRequired_Anu_Compare"), ChartRed),
                            BarSeries(QStringLiteral("PowerRequired_Anu_Drive"), ChartLightBlue)});
    SaveChart = BarChart(QStringLiteral("SaveChart"), QStringLiteral("Energy Savings"), flowFormat, 100,
                         {BarSeries(QStringLiteral("SavingsChart"), ChartLime, QStringLiteral("Savings "))});
    SaveChart.LegendVisible = true;
    Co2Chart = BarChart(QStringLiteral("Co2Chart"), QStringLiteral("CO2 Emissions"), flowFormat, 100,
                        {BarSeries(QStringLiteral("Co2_Required_Anu_Compare"), ChartRed),
                         BarSeries(QStringLiteral("Co2_Required_Anu_Drive"), ChartLightBlue)});

    DutyCycleValue = Selector(QStringLiteral("DutyCycleValue"), {none, QStringLiteral("Duty Cycle")});
    PaybackValues = Selector(QStringLiteral("PaybackValues"), {none, QStringLiteral("Payback")});
    PaybackVal2 = Selector(QStringLiteral("PaybackVal2"), {none, QStringLiteral("Payback")});
    EnergySavingsValues = Selector(QStringLiteral("EnergySavingsValues"), {none, QStringLiteral("Energy Savings")});
    // These three lists stay empty until FillResultCharts supplies the items, because one item
    // names the compared method. Until then IsItem rejects each choice.
    PowerRequiredValues = Selector(QStringLiteral("PowerRequiredValues"), {});
    AnnualEnergyValues = Selector(QStringLiteral("AnnualEnergyValues"), {});
    AnnualCo2Values = Selector(QStringLiteral("AnnualCo2Values"), {});
    const QStringList years{QStringLiteral("1 Year"), QStringLiteral("2 Years"), QStringLiteral("3 Years"),
                            QStringLiteral("4 Years"), QStringLiteral("5 Years")};
    // The charts open on five years, the last item.
    YearsCombo = Selector(QStringLiteral("YearsCombo"), years, 4);
    YearsCombo2 = Selector(QStringLiteral("YearsCombo2"), years, 4);
}

TChartData* TResultCharts::Chart(const QString& name)
{
    // Compares chart names, not series names; "PaybackChart", for example, is a series and gives
    // null here.
    for (TChartData* c : AllCharts())
        if (c->Name == name)
            return c;
    return nullptr;
}

std::vector<TChartData*> TResultCharts::AllCharts()
{
    // The pointers lead to members of this object and end with it. A new chart must be added here,
    // or Chart and ResetChartFonts will miss it.
    return {&DutyChart3, &PaybackChart1, &PowerChart1, &PowerChart2, &SaveChart,
            &Co2Chart,   &chtDutyCycle,  &PaybackChart2, &DutyChart};
}

namespace {
bool IsItem(const TChartSelector& selector, int itemIndex)
{
    // Also turns away -1, which a Qt combo box reports when nothing is selected.
    return itemIndex >= 0 && itemIndex < selector.Items.size();
}
} // namespace

void TResultCharts::ShowMarks(TChartSelector& selector, int itemIndex, TChartSeries* series)
{
    if (!IsItem(selector, itemIndex))
        return;
    selector.ItemIndex = itemIndex;
    // Item 0 hides the marks. The choice has been stored even if there is no series.
    if (series)
        series->MarksVisible = itemIndex == 1;
}

void TResultCharts::ShowMarks(TChartSelector& selector, int itemIndex, TChartSeries* drive, TChartSeries* compared)
{
    if (!IsItem(selector, itemIndex))
        return;
    // The two marks exclude each other: item 1 shows only the drive's, item 2 only the compared
    // method's, item 0 neither.
    selector.ItemIndex = itemIndex;
    if (drive)
        drive->MarksVisible = itemIndex == 1;
    if (compared)
        compared->MarksVisible = itemIndex == 2;
}

void TResultCharts::SetYearsShown(TChartSelector& selector, int itemIndex, TChartData& chart)
{
    if (!IsItem(selector, itemIndex))
        return;
    selector.ItemIndex = itemIndex;
    chart.BottomAxis.AutomaticMaximum = false;
    // Item 0 ends the axis at year 1 and item 4 at year 5. The points beyond the end stay in the
    // series, so a longer span needs no new plot.
    chart.BottomAxis.Maximum = itemIndex + 1;
}

void TResultCharts::DutyCycleValueChange(int i) { ShowMarks(DutyCycleValue, i, &DutyChart3.Series[0]); }
void TResultCharts::PaybackValuesChange(int i) { ShowMarks(PaybackValues, i, &PaybackChart1.Series[0]); }
void TResultCharts::PaybackVal2Change(int i) { ShowMarks(PaybackVal2, i, &PaybackChart2.Series[0]); }
void TResultCharts::EnergySavingsValuesChange(int i) { ShowMarks(EnergySavingsValues, i, &SaveChart.Series[0]); }
void TResultCharts::PowerRequiredValuesChange(int i)
{
    // The drive is passed first although it is the second series, as ShowMarks expects.
    ShowMarks(PowerRequiredValues, i, &PowerChart1.Series[1], &PowerChart1.Series[0]);
}
void TResultCharts::AnnualEnergyValuesChange(int i)
{
    ShowMarks(AnnualEnergyValues, i, &PowerChart2.Series[1], &PowerChart2.Series[0]);
}
void TResultCharts::AnnualCo2ValuesChange(int i)
{
    ShowMarks(AnnualCo2Values, i, &Co2Chart.Series[1], &Co2Chart.Series[0]);
}
void TResultCharts::YearsComboChange(int i) { SetYearsShown(YearsCombo, i, PaybackChart1); }
void TResultCharts::YearsCombo2Change(int i) { SetYearsShown(YearsCombo2, i, PaybackChart2); }

void TResultCharts::ResetChartFonts()
{
    for (TChartData* c : AllCharts())
        if (c != &chtDutyCycle)
            SetChartFonts(*c, true, 96);
}
