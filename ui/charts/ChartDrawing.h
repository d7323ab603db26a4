// A Qt chart drawn from the chart data of the results: titles, both axes
// with their ranges, the bar and line series with their colours, and the
// value marks with the texts the data gives them. The chart only shows the
// data; it is drawn anew whenever the data changes.
#pragma once

#include "ResultCharts.h"

#include <QChart>
#include <QLocale>

// Replaces everything in chart with what data describes.
void DrawChart(QChart& chart, const TChartData& data, const QLocale& locale);

// Puts the value marks of a drawn chart over their points again; the plot
// area moves when the chart is resized.
void PlaceMarks(QChart& chart);
