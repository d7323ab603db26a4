// The report as an HTML page and as an RTF document, made in memory from the
// same prepared pages the painter draws (see ReportHtml.cpp, ReportRtf.cpp).
#pragma once

#include "ReportWriters.h"

#include <QByteArray>

#include <optional>
#include <vector>

// One fixed-width block per page with every object placed where it is on
// paper, and printed one page to a sheet; pictures (logos and drawn charts)
// are PNG images inside the file as data: addresses, so the page is one file
// that is written or kept whole. A loaded picture is held once however many
// pages show it, and placed by reference.
std::optional<QByteArray> HtmlBytes(const std::vector<const TReportPage*>& pages, const QString& title,
                                    const QLocale& locale, const TReportPageProgress& progress, bool& cancelled);

// Texts in reading order as paragraphs placed on the page, frames and
// straight lines as borders, pictures as PNG; one RTF page per report page.
std::optional<QByteArray> RtfBytes(const std::vector<const TReportPage*>& pages, const QLocale& locale,
                                   const TReportPageProgress& progress, bool& cancelled);
