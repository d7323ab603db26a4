// The report's page model: pages of named objects (text, picture, frame,
// line) placed in report units. The energy report's template is a set of such
// pages; a prepared report is a list of pages whose texts are final. Every
// output (preview, printer, PDF, page images, HTML, RTF) draws or writes the
// same prepared pages, so they cannot disagree on a figure.
#pragma once

#include "ResultCharts.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// Report units are screen pixels of 96 per inch: 3.77953 units to the mm.
inline constexpr double ReportUnitsPerMm = 96.0 / 25.4;
inline constexpr double ReportUnitsPerInch = 96.0;

enum class TReportObjectKind { Text, Picture, Frame, Line };

enum class TReportAlign { Left, Center, Right };

struct TReportFont {
    QString Family = QStringLiteral("Arial");
    double PointSize = 8;
    bool Bold = false;
    bool Underline = false;
    bool operator==(const TReportFont&) const = default;
};

struct TReportObject {
    QString Name; // compared without regard to case
    TReportObjectKind Kind = TReportObjectKind::Text;
    // Position and size on the paper, in report units from its top-left
    // corner. A line runs from the top-left to the bottom-right corner (a
    // height of 0 gives a horizontal rule).
    QRectF Rect;
    bool Visible = true;

    // Text objects. Before preparation the text may hold [Variable] parts
    // that the report fills; after preparation it is final.
    QString Text;
    TReportFont Font;
    TReportAlign Align = TReportAlign::Left;
    bool WordWrap = false;
    QColor Color = Qt::black;

    // Frames, lines, and a border round a text or picture.
    bool Border = false;
    double LineWidth = 1; // report units

    // Picture objects: either a loaded image (a logo, an emblem) drawn
    // scaled into Rect keeping its shape, or a chart drawn from its data as
    // lines, areas and text.
    QImage Image;
    std::optional<TChartData> Chart;
};

struct TReportPage {
    QString Name;
    QSizeF PaperSize{215.9 * ReportUnitsPerMm, 279.4 * ReportUnitsPerMm}; // US Letter portrait
    QMarginsF Margins{10 * ReportUnitsPerMm, 10 * ReportUnitsPerMm, 10 * ReportUnitsPerMm, 10 * ReportUnitsPerMm};
    bool Visible = true;
    std::vector<TReportObject> Objects; // drawn in this order

    // The object of that name (without regard to case), or null.
    TReportObject* Find(const QString& name);
    const TReportObject* Find(const QString& name) const;
};

// A prepared report: the pages in print order, texts final ("Page 2 of 7"
// included).
struct TReportDocument {
    std::vector<TReportPage> Pages;
};
