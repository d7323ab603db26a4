// The program's ties to its surroundings: the screen's number format from a
// locale, and where the developer's debug messages go.
#pragma once

#include "WexShared.h"

#include <QLocale>
#include <QLoggingCategory>

// Off unless enabled, e.g. QT_LOGGING_RULES="dorlix.debugger=true".
Q_DECLARE_LOGGING_CATEGORY(lcDorlixDebug)

// The locale's decimal and thousands separators and minus sign; when the two
// separators are the same, "." and "," (numbers could not be read back).
TWexNumberFormat NumberFormatFromLocale(const QLocale& locale);

// Routes DebugMessage to the logging category "dorlix.debugger".
void InstallDebugMessageRouting();
