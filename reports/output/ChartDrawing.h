// A Qt chart drawn from the chart data of the results: titles, both axes
// with their ranges, the bar and line series with their colours, and the
// value marks with the texts the data gives them. The chart only shows the
// data; it is drawn anew whenever the data changes. The chart pages on screen
// and the report's pictures share this one drawing.
#pragma once

#include "ResultCharts.h"

#include <QChart>
#include <QLocale>
#include <QRectF>
#include <QSizeF>

class QPainter;

// Replaces everything in chart with what data describes.
void DrawChart(QChart& chart, const TChartData& data, const QLocale& locale);

// Puts the value marks of a drawn chart over their points again; the plot
// area moves when the chart is resized.
void PlaceMarks(QChart& chart);

// Resizes a chart and lays it out at once, its value marks included, so what
// is drawn next has axes, legend and marks placed for the new size.
void LayOutChart(QChart& chart, const QSizeF& size);

// Draws data as a chart filling target (in units of 1/96 inch, as the
// report's pages are), laid out for the target's shape and drawn as lines,
// areas and text, so it stays sharp in a PDF or on a printer. Needs a
// QApplication.
void PaintChart(QPainter& painter, const QRectF& target, const TChartData& data, const QLocale& locale);
