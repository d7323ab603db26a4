// Logs of measured flow, speed or power (CSV or TSV text) read into samples
// for the duty-cycle import: the file read once through the safe whole-file
// read, and the guesses of its layout (separator, decimal mark, header row,
// timestamp format, timestamp and value columns) from its first rows.
//
// The timestamp formats a log may use (a small set, each unambiguous):
// - ISO 8601 "yyyy-MM-dd HH:mm", with "T" in place of the space, with ":ss"
//   and a fraction of a second, and with "Z" or an offset "+hh:mm" (then the
//   times are UTC, and a daylight-saving change makes no jump);
// - "dd.MM.yyyy HH:mm" and "MM/dd/yyyy HH:mm" (day, month and hour may have
//   one digit), each with an optional ":ss";
// - Unix seconds (a number from 1980 to 2100).
// Times without an offset are read as the clock showed them: a clock set back
// gives a step backwards, which the import counts and bridges.
// Numbers take "." or "," as their decimal mark and no thousands separators.
// Standard C++ only.
#pragma once

#include "WexDutyCycleImport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TLogTimeFormat { Iso, DayMonthYear, MonthDayYear, UnixSeconds };

struct TDutyCycleLogLayout {
    char Separator = ',';
    char DecimalMark = '.';
    bool Header = false;
    int TimeColumn = 1;  // 1-based
    int ValueColumn = 2; // 1-based
    TLogTimeFormat TimeFormat = TLogTimeFormat::Iso;
};

// How a format is named to the user: "ISO 8601", "dd.MM.yyyy HH:mm", ...
std::string LogTimeFormatName(TLogTimeFormat format);

// Seconds of a timestamp on one scale for all formats (days since 1970 times
// 86400 plus the time of day, less an offset when one is given).
std::optional<double> ParseLogTimestamp(std::string_view field, TLogTimeFormat format);
// A number with the decimal mark; none for anything else (text, an empty
// field, "nan", "inf", digits followed by text).
std::optional<double> ParseLogNumber(std::string_view field, char decimalMark);
// The fields of a row: split at the separator, a field in double quotes may
// hold the separator ("" is a quote), spaces around a field dropped.
std::vector<std::string> SplitLogRow(std::string_view row, char separator);

// The layout of a log's text (after its byte-order mark) from its first rows.
// A column given (1-based) is taken as it is; the other is guessed. None
// with the reason when no layout fits.
std::optional<TDutyCycleLogLayout> GuessLogLayout(std::string_view text, std::optional<int> timeColumn,
                                                  std::optional<int> valueColumn, std::string& reason);

struct TDutyCycleLog {
    TDutyCycleLogLayout Layout;
    std::vector<TDutyCycleSample> Samples; // value NaN where the row held no number
    int64_t Rows = 0;                      // rows after the header, blank lines not counted
    int64_t RowsWithoutTime = 0;           // skipped: no timestamp of the format, or no value column
};

// Every row of a log's text in the layout.
void ParseDutyCycleLog(std::string_view text, const TDutyCycleLogLayout& layout, TDutyCycleLog& log);

// The text without a UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// The largest log read: a year of one-second samples and some.
inline constexpr std::size_t DutyCycleLogMaxBytes = std::size_t{1} << 30;

// Reads a log file once as LoadDutyCycleLog does, keeping its text (without
// the byte-order mark) for a preview that parses it again in another layout.
bool ReadDutyCycleLogText(const std::string& path, std::string& text, std::string& reason);

// Reads a log file once (a regular file only: a FIFO, a device or a folder is
// refused at once), guesses its layout and parses every row. False with the
// reason in words ("Is a directory", "not a regular file", "the file is
// empty", "no timestamp column found", ...).
bool LoadDutyCycleLog(const std::string& path, std::optional<int> timeColumn, std::optional<int> valueColumn,
                      TDutyCycleLog& log, std::string& reason);
