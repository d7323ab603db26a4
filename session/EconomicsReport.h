// The life-cycle economics as pages of the energy report, after the systems'
// pages when Step 5's layout asks for them: the economic inputs, the ranking
// of every system with the project's line, and a tornado of how far the
// project's NPV moves with each factor. The figures are those of the
// Step 4 economics view, from the same session functions.
#pragma once

#include "ProjectEconomics.h"
#include "ReportPage.h"

#include <vector>

// Rows of the ranking on the first page (under the inputs and the tornado)
// and on each page after it.
inline constexpr int EconomicsFirstPageRows = 30;
inline constexpr int EconomicsNextPageRows = 60;

// The pages; their page-number texts hold [Page#] and [TotalPages#] for the
// report to fill.
std::vector<TReportPage> EconomicsReportPages(TProjectEconomicsModel& economics, const QString& projectName,
                                              const QString& currency, const TWexNumberFormat& format);
