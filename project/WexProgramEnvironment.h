// The program's ties to its surroundings: the screen's number format from a
// locale, where the developer's debug messages go, and the private folder of
// the files the program writes for itself.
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

// The user's private folder for the files the program writes for itself
// (the recent-documents list, the e-mail's report): "dorlix5kz-UID" in base,
// made 0700, so no other user can read them or plant a link where they are
// written. A fresh folder when that name is taken by something else; empty
// when none can be made.
QString ProgramPrivateFolder(const QString& base);
// The same in the temporary folder, made once per process.
QString ProgramPrivateFolder();
