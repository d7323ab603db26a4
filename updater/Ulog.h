// The updater's own log: one line per call, appended to the log file and
// closed again, each line stamped with the local date and time.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <QDateTime>

// An error after which the run cannot go on (the log file can be neither
// appended to nor created). The run stops at that point.
class TRefitterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The separators of the user's regional settings: the date separator of the
// short date form and the time separator of the short time form. Locales whose
// short forms carry none (the C locale) give "/" and ":".
struct TLogSeparators {
    std::string Date = "/";
    std::string Time = ":";
};
TLogSeparators RegionalSeparators();

// "dd/mm/yyyy hh:nn:ss", and with milliseconds "dd/mm/yyyy hh:nn:ss:zzz".
std::string FormatLogTime(const QDateTime& time, bool withMilliseconds,
                          const TLogSeparators& separators = RegionalSeparators());

// One finished log line: stamp, " : [000] ", the message, CR LF.
std::string LogLine(const QDateTime& time, std::string_view message,
                    const TLogSeparators& separators = RegionalSeparators());

// Appends one line (message in UTF-8, written in Windows-1252) to the file;
// creates the file when it does not exist. Throws TRefitterError when the file
// can be neither appended to nor created.
void Log(const std::string& logfilename, std::string_view message);
