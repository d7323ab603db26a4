// Printing a chart: the chart is laid out once more on the shape of a
// landscape page and drawn into the printer as lines, areas and text, so it
// stays sharp at any printer resolution.
#pragma once

class QChartView;
class QPrinter;

// Prints the chart of view on one landscape page of printer (whatever
// orientation it was set to), filling the page's printable area; the chart
// on screen keeps its size. False when the printer cannot be opened.
bool PrintChart(QChartView& view, QPrinter& printer);
