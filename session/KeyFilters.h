// The key filters of the main window's fields, as functions: each answers
// whether a typed character is kept (true) or discarded (false).
#pragma once

#include "WexShared.h"

#include <QChar>

// Parameter edits: backspace, "-", the digits and the number format's decimal
// and thousands separators. The program-wide format already holds "." and ","
// when the locale gives one character for both.
bool KeyLock(QChar key, const TWexNumberFormat& format = NumberFormat());
// Drop-down lists: backspace is discarded, every other key kept.
bool ComboLock(QChar key);
// Names and other free texts written to the project file (project name,
// state, city, country, address, company, title, contact, e-mail, utility
// name, system name, catalog number): "=", "[" and "]" would break the file's
// section and key syntax and are discarded.
bool NameKeyFilter(QChar key);
// The zip field: backspace and digits only.
bool ZipKeyFilter(QChar key);
