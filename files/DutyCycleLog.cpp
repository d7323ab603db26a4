// Logs of measured flow, speed or power read into samples (see DutyCycleLog.h).
#include "DutyCycleLog.h"

#include "WexFileIo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Turns delimited text of timestamps and measured values into samples, first working out the
// layout and then reading row by row. Loading has a fixed order: the text is read and freed of its
// byte-order mark, the layout is guessed from the first rows, and the text is parsed again from
// its start with that layout. The line and field cursors hand out views instead of copies, so the
// text has to outlive them. Guess and parse share the same timestamp and number functions, so a
// column is judged by the rules that later read it.
constexpr std::size_t GuessRows = 50;

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The fields of a row one by one, without copying: a quoted field comes
// without its quotes (a doubled quote inside stays doubled).
class TFieldCursor {
public:
    TFieldCursor(std::string_view row, char separator) : m_rest(row), m_separator(separator) {}

    // Returns false once the last field has been given out. A row that ends in a separator still
    // has an empty field after it: "a;" gives "a" and then "", and an empty row gives one empty
    // field.
    bool Next(std::string_view& field)
    {
        if (m_done)
            return false;
        // Spaces before a quote, but never the separator itself (a tab).
        std::size_t start = 0;
        while (start < m_rest.size() && m_rest[start] == ' ')
            ++start;
        if (start < m_rest.size() && m_rest[start] == '"') {
            // Looks for a quote that is not followed by another one. A doubled quote is stepped
            // over as a pair, so in "a""b" the search passes both inner quotes and stops at the
            // last. Without a closing quote it runs to the end of the row, and the field takes the
            // rest.
            std::size_t close = start + 1;
            while (close < m_rest.size()) {
                if (m_rest[close] == '"' && (close + 1 >= m_rest.size() || m_rest[close + 1] != '"'))
                    break;
                close += m_rest[close] == '"' ? 2 : 1;
            }
            field = m_rest.substr(start + 1, std::min(close, m_rest.size()) - start - 1);
            // Searching from the closing quote on keeps separators inside the quotes from
            // splitting the field. Text between the closing quote and the separator is dropped.
            const std::size_t sep = m_rest.find(m_separator, std::min(close, m_rest.size()));
            Advance(sep);
            return true;
        }
        const std::size_t sep = m_rest.find(m_separator);
        field = Trimmed(m_rest.substr(0, sep));
        Advance(sep);
        return true;
    }

private:
    void Advance(std::size_t sep)
    {
        // A flag marks the end rather than an empty m_rest, because after a trailing separator
        // m_rest is empty while one more field is still due.
        if (sep == std::string_view::npos)
            m_done = true;
        else
            m_rest.remove_prefix(sep + 1);
    }
    std::string_view m_rest;
    char m_separator;
    bool m_done = false;
};

// Field number column (1-based) of a row; none when the row is shorter.
std::optional<std::string_view> FieldAt(std::string_view row, char separator, int column)
{
    TFieldCursor cursor(row, separator);
    std::string_view field;
    for (int c = 1; cursor.Next(field); ++c)
        if (c == column)
            return field;
    return std::nullopt;
}

// The lines of a text one by one, "\r\n" or "\n", blank ones left out.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view text) : m_rest(text) {}
    bool Next(std::string_view& line)
    {
        while (!m_rest.empty()) {
            const void* nl = std::memchr(m_rest.data(), '\n', m_rest.size());
            const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - m_rest.data())
                                       : m_rest.size();
            line = m_rest.substr(0, end);
            // The last line may lack a newline; end + 1 would then lie past the text, and the
            // minimum keeps remove_prefix within it.
            m_rest.remove_prefix(std::min(end + 1, m_rest.size()));
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!Trimmed(line).empty())
                return true;
        }
        return false;
    }

private:
    std::string_view m_rest;
};

// Digits at pos, at least minDigits and at most maxDigits; pos moves past them.
std::optional<int> Digits(std::string_view s, std::size_t& pos, int minDigits, int maxDigits)
{
    // Stops after maxDigits even when more digits follow, so a longer number fails at the caller's
    // next check: for "20245-" ParseIso is left at the 5, where it wants a "-". pos may have moved
    // even when nothing is returned.
    int value = 0, count = 0;
    while (pos < s.size() && count < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits)
        return std::nullopt;
    return value;
}

// Leaves pos alone when c is not there, so callers can use it for required characters and, by
// ignoring the result, for optional ones.
bool Take(std::string_view s, std::size_t& pos, char c)
{
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // The year is counted from March, so that a leap day falls at its very end; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds towards zero, so a negative year is lowered by 399 first to reach
    // the 400-year era below it: year -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With months counted from March as 0, (153 * month + 2) / 5 is the number of days before the
    // month: 0 for March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

bool ValidDate(int y, int m, int d)
{
    // February has 29 days in the table, and the leap-year test below refuses the 29th in other
    // years. The month is checked before it becomes an index.
    static constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > days[static_cast<std::size_t>(m - 1)])
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

// "HH:mm[:ss[.fff]]" at pos (hour of one or two digits); seconds of the day.
std::optional<double> TimeOfDay(std::string_view s, std::size_t& pos, bool fraction)
{
    const auto h = Digits(s, pos, 1, 2);
    if (!h || !Take(s, pos, ':'))
        return std::nullopt;
    const auto mi = Digits(s, pos, 2, 2);
    if (!mi)
        return std::nullopt;
    double sec = 0;
    if (Take(s, pos, ':')) {
        const auto ss = Digits(s, pos, 2, 2);
        if (!ss)
            return std::nullopt;
        sec = *ss;
        // When fraction is false the mark stays unread at pos, and ParseNumericDate then refuses
        // the field because it was not used up.
        if (fraction && pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
            ++pos;
            double scale = 0.1;
            const std::size_t first = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                sec += (s[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == first)
                return std::nullopt;
        }
    }
    // Seconds below 61 pass so that a leap second can be read: 23:59:60 gives 86400, the same as
    // midnight of the next day.
    if (*h > 23 || *mi > 59 || sec >= 61)
        return std::nullopt;
    return *h * 3600.0 + *mi * 60.0 + sec;
}

// Takes the time just as TimeOfDay returned it, so a failed time and an impossible date end in the
// same empty result.
std::optional<double> DateTime(int y, int m, int d, std::optional<double> time)
{
    if (!time || !ValidDate(y, m, d))
        return std::nullopt;
    return static_cast<double>(DaysFromCivil(y, m, d)) * 86400.0 + *time;
}

std::optional<double> ParseIso(std::string_view s)
{
    std::size_t pos = 0;
    const auto y = Digits(s, pos, 4, 4);
    if (!y || !Take(s, pos, '-'))
        return std::nullopt;
    const auto m = Digits(s, pos, 2, 2);
    if (!m || !Take(s, pos, '-'))
        return std::nullopt;
    const auto d = Digits(s, pos, 2, 2);
    if (!d || !(Take(s, pos, 'T') || Take(s, pos, ' ')))
        return std::nullopt;
    const auto t = TimeOfDay(s, pos, true);
    std::optional<double> at = DateTime(*y, *m, *d, t);
    if (!at)
        return std::nullopt;
    if (pos == s.size())
        return at;
    if (Take(s, pos, 'Z'))
        return pos == s.size() ? at : std::nullopt;
    // pos is still inside s here, because a text that ends after the time has already returned
    // above.
    const bool plus = s[pos] == '+';
    if (!plus && s[pos] != '-')
        return std::nullopt;
    ++pos;
    const auto oh = Digits(s, pos, 2, 2);
    // The result is ignored because the colon is optional: +0200 and +02:00 read alike.
    Take(s, pos, ':');
    const auto om = Digits(s, pos, 2, 2);
    if (!oh || !om || pos != s.size() || *oh > 14 || *om > 59)
        return std::nullopt;
    const double offset = *oh * 3600.0 + *om * 60.0;
    // An offset ahead of UTC is taken off and one behind is added: 12:00+02:00 becomes 10:00, and
    // 12:00-05:00 becomes 17:00.
    return *at - (plus ? offset : -offset);
}

// "dd.MM.yyyy HH:mm" or "MM/dd/yyyy HH:mm" (each with ":ss").
std::optional<double> ParseNumericDate(std::string_view s, char mark, bool dayFirst)
{
    std::size_t pos = 0;
    const auto a = Digits(s, pos, 1, 2);
    if (!a || !Take(s, pos, mark))
        return std::nullopt;
    const auto b = Digits(s, pos, 1, 2);
    if (!b || !Take(s, pos, mark))
        return std::nullopt;
    const auto y = Digits(s, pos, 4, 4);
    if (!y || !Take(s, pos, ' '))
        return std::nullopt;
    while (Take(s, pos, ' ')) {
    }
    const auto t = TimeOfDay(s, pos, false);
    if (pos != s.size())
        return std::nullopt;
    // The order of the first two numbers depends on dayFirst: 03.04.2024 is 3 April, while
    // 03/04/2024 is 4 March.
    return dayFirst ? DateTime(*y, *b, *a, t) : DateTime(*y, *a, *b, t);
}

// Unix seconds from 1980 to 2100: a wider range would take plain values
// (a counter, a flow in litres) for times.
constexpr double UnixLow = 315532800, UnixHigh = 4102444800;

// The order in which TimeFormatOf tries the formats. Their marks exclude one another, so a field
// fits one of them at most.
constexpr std::array<TLogTimeFormat, 4> TimeFormats{TLogTimeFormat::Iso, TLogTimeFormat::DayMonthYear,
                                                    TLogTimeFormat::MonthDayYear, TLogTimeFormat::UnixSeconds};

// The rows a guess looks at.
std::vector<std::string_view> FirstRows(std::string_view text)
{
    std::vector<std::string_view> rows;
    TLineCursor lines(text);
    std::string_view line;
    while (rows.size() < GuessRows && lines.Next(line))
        rows.push_back(line);
    return rows;
}

std::size_t Count(std::string_view row, char c)
{
    return static_cast<std::size_t>(std::count(row.begin(), row.end(), c));
}

// The separator every data row holds as often: tab first, then ";" (so a
// decimal comma is not taken for one), then ",".
std::optional<char> GuessSeparator(const std::vector<std::string_view>& rows)
{
    // The first row may be a header with other counts, so it is left out of the comparison when
    // more rows follow. The rows must not be empty, which GuessLogLayout checks beforehand.
    const std::size_t first = rows.size() > 1 ? 1 : 0;
    for (const char c : {'\t', ';', ','}) {
        const std::size_t n = Count(rows[first], c);
        // A candidate missing from the compared rows would make one single column, so it is passed
        // over. For "2024-01-01 00:00;1,5" the tab counts 0 and ";" counts 1, so ";" is chosen
        // before "," is looked at.
        if (n == 0)
            continue;
        bool same = true;
        for (std::size_t i = first; i < rows.size() && same; ++i)
            same = Count(rows[i], c) == n;
        if (same)
            return c;
    }
    return std::nullopt;
}

// A column's fields in the rows from first on; rows too short give nothing.
std::vector<std::string_view> Column(const std::vector<std::string_view>& rows, char separator, int column,
                                     std::size_t first)
{
    std::vector<std::string_view> fields;
    for (std::size_t i = first; i < rows.size(); ++i)
        if (const auto f = FieldAt(rows[i], separator, column))
            fields.push_back(*f);
    return fields;
}

std::optional<TLogTimeFormat> TimeFormatOf(const std::vector<std::string_view>& fields)
{
    if (fields.empty())
        return std::nullopt;
    // One field that does not parse, an empty one included, rules a format out for the whole
    // column.
    for (const TLogTimeFormat format : TimeFormats)
        if (std::all_of(fields.begin(), fields.end(),
                        [&](std::string_view f) { return ParseLogTimestamp(f, format).has_value(); }))
            return format;
    return std::nullopt;
}

// "," when a column's numbers use it and none uses ".".
char DecimalMarkOf(const std::vector<std::string_view>& fields)
{
    bool comma = false;
    for (const std::string_view f : fields) {
        if (f.find('.') != std::string_view::npos)
            return '.';
        comma = comma || f.find(',') != std::string_view::npos;
    }
    return comma ? ',' : '.';
}

bool MostlyNumbers(const std::vector<std::string_view>& fields, char mark)
{
    const auto n = std::count_if(fields.begin(), fields.end(),
                                 [&](std::string_view f) { return ParseLogNumber(f, mark).has_value(); });
    // More than half of the fields must be numbers, so some gaps or texts do not disqualify a
    // column: of 49 fields 25 are enough and 24 are not.
    return n > 0 && static_cast<std::size_t>(n) * 2 > fields.size();
}

} // namespace

std::string LogTimeFormatName(TLogTimeFormat format)
{
    switch (format) {
    case TLogTimeFormat::Iso: return "ISO 8601";
    case TLogTimeFormat::DayMonthYear: return "dd.MM.yyyy HH:mm";
    case TLogTimeFormat::MonthDayYear: return "MM/dd/yyyy HH:mm";
    case TLogTimeFormat::UnixSeconds: return "Unix seconds";
    }
    return {};
}

std::optional<double> ParseLogTimestamp(std::string_view field, TLogTimeFormat format)
{
    field = Trimmed(field);
    switch (format) {
    case TLogTimeFormat::Iso: return ParseIso(field);
    case TLogTimeFormat::DayMonthYear: return ParseNumericDate(field, '.', true);
    case TLogTimeFormat::MonthDayYear: return ParseNumericDate(field, '/', false);
    case TLogTimeFormat::UnixSeconds: {
        const auto v = ParseLogNumber(field, '.');
        if (v && *v >= UnixLow && *v <= UnixHigh)
            return v;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::optional<double> ParseLogNumber(std::string_view field, char decimalMark)
{
    field = Trimmed(field);
    // from_chars accepts a minus sign but no plus, so a leading plus is removed first.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    // The field is copied into a fixed buffer of 64 characters, so a longer one has to be refused
    // before the copy.
    if (field.empty() || field.size() > 64)
        return std::nullopt;
    std::array<char, 64> buf{};
    std::copy(field.begin(), field.end(), buf.begin());
    const auto end = buf.begin() + static_cast<std::ptrdiff_t>(field.size());
    if (decimalMark != '.') {
        // The other mark is no decimal mark here: "1.5" with a decimal comma is not 1.5.
        if (std::find(buf.begin(), end, '.') != end)
            return std::nullopt;
        std::replace(buf.begin(), end, decimalMark, '.');
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(buf.data(), &*end, value);
    // The number must use up the whole field: "1,5" with a decimal point stops at the comma and
    // gives nothing. from_chars reads "inf" and "nan" as values, which isfinite then refuses.
    if (ec != std::errc() || ptr != &*end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string> SplitLogRow(std::string_view row, char separator)
{
    std::vector<std::string> fields;
    TFieldCursor cursor(row, separator);
    std::string_view field;
    while (cursor.Next(field)) {
        std::string& f = fields.emplace_back(field);
        // Going on at p + 1 steps past the quote that is kept, so four quotes become two and not
        // one.
        for (std::size_t p = f.find("\"\""); p != std::string::npos; p = f.find("\"\"", p + 1))
            f.erase(p, 1);
    }
    return fields;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

std::optional<TDutyCycleLogLayout> GuessLogLayout(std::string_view text, std::optional<int> timeColumn,
                                                  std::optional<int> valueColumn, std::string& reason)
{
    const std::vector<std::string_view> rows = FirstRows(text);
    if (rows.empty()) {
        reason = "the file holds no rows";
        return std::nullopt;
    }
    TDutyCycleLogLayout layout;
    const std::optional<char> separator = GuessSeparator(rows);
    if (!separator) {
        reason = "no separator (tab, \";\" or \",\") divides every row into the same columns";
        return std::nullopt;
    }
    layout.Separator = *separator;
    // Counted on the last row looked at, since the first may be a header of another width.
    const int columns = static_cast<int>(SplitLogRow(rows.back(), layout.Separator).size());
    for (const auto given : {timeColumn, valueColumn})
        if (given && (*given < 1 || *given > columns)) {
            reason = "the log has " + std::to_string(columns) + " columns, not column " + std::to_string(*given);
            return std::nullopt;
        }

    std::optional<TLogTimeFormat> format;
    // With a time column given the loop visits that column alone; otherwise the leftmost column
    // that fits wins.
    for (int c = timeColumn.value_or(1); c <= (timeColumn ? *timeColumn : columns) && !format; ++c) {
        if (valueColumn && c == *valueColumn)
            continue;
        // The first row may be a header: the rows after it show the format.
        if ((format = TimeFormatOf(Column(rows, layout.Separator, c, rows.size() > 1 ? 1 : 0))))
            layout.TimeColumn = c;
    }
    if (!format) {
        reason = timeColumn ? "column " + std::to_string(*timeColumn) + " holds no timestamps of a known format"
                            : "no column holds timestamps of a known format";
        return std::nullopt;
    }
    layout.TimeFormat = *format;
    const std::optional<std::string_view> firstTime = FieldAt(rows[0], layout.Separator, layout.TimeColumn);
    // A single row is taken as data. With more rows, the first is a header when its time field is
    // missing or does not parse in the format found.
    layout.Header = rows.size() > 1 && !(firstTime && ParseLogTimestamp(*firstTime, *format));

    bool found = false;
    for (int c = valueColumn.value_or(1); c <= (valueColumn ? *valueColumn : columns) && !found; ++c) {
        if (c == layout.TimeColumn)
            continue;
        const std::vector<std::string_view> fields = Column(rows, layout.Separator, c, layout.Header ? 1 : 0);
        // Where the comma separates the columns it cannot also be the decimal mark; otherwise the
        // column's own fields decide.
        const char mark = layout.Separator == ',' ? '.' : DecimalMarkOf(fields);
        // A column the caller chose is taken without the number test; rows without a number then
        // give NaN samples.
        if (valueColumn || MostlyNumbers(fields, mark)) {
            layout.ValueColumn = c;
            layout.DecimalMark = mark;
            found = true;
        }
    }
    if (!found) {
        reason = valueColumn ? "column " + std::to_string(*valueColumn) + " is the timestamp column"
                             : "no column beside the timestamps holds numbers";
        return std::nullopt;
    }
    return layout;
}

void ParseDutyCycleLog(std::string_view text, const TDutyCycleLogLayout& layout, TDutyCycleLog& log)
{
    log.Layout = layout;
    log.Samples.clear();
    log.Rows = log.RowsWithoutTime = 0;
    // A log of short rows: a sample per 20 bytes is a fair first size.
    log.Samples.reserve(text.size() / 20);
    TLineCursor lines(text);
    std::string_view line;
    if (layout.Header)
        lines.Next(line);
    const int last = std::max(layout.TimeColumn, layout.ValueColumn);
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    while (lines.Next(line)) {
        ++log.Rows;
        std::string_view time, value;
        bool haveTime = false, haveValue = false;
        TFieldCursor cursor(line, layout.Separator);
        std::string_view field;
        // Fields beyond the later of the two columns are not read. A row that ends sooner leaves
        // haveTime or haveValue false.
        for (int c = 1; c <= last && cursor.Next(field); ++c) {
            if (c == layout.TimeColumn) {
                time = field;
                haveTime = true;
            } else if (c == layout.ValueColumn) {
                value = field;
                haveValue = true;
            }
        }
        const std::optional<double> seconds = haveTime ? ParseLogTimestamp(time, layout.TimeFormat) : std::nullopt;
        // haveValue tells whether the column is there, not whether it holds a number: a row ending
        // in an empty value field gives a NaN sample, while one that stops before the value column
        // is skipped and counted.
        if (!seconds || !haveValue) {
            ++log.RowsWithoutTime;
            continue;
        }
        log.Samples.push_back({*seconds, ParseLogNumber(value, layout.DecimalMark).value_or(NaN)});
    }
}

bool ReadDutyCycleLogText(const std::string& path, std::string& text, std::string& reason)
{
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(path, DutyCycleLogMaxBytes, bytes, failure)) {
        reason = failure.Reason();
        return false;
    }
    const std::string_view body = WithoutByteOrderMark(bytes);
    // Tested after the byte-order mark is gone, so a file that holds the mark alone also counts as
    // empty.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        reason = "the file is empty";
        return false;
    }
    // body is a view into bytes, which ends with this function, so the caller gets a copy.
    text.assign(body);
    return true;
}

bool LoadDutyCycleLog(const std::string& path, std::optional<int> timeColumn, std::optional<int> valueColumn,
                      TDutyCycleLog& log, std::string& reason)
{
    std::string text;
    if (!ReadDutyCycleLogText(path, text, reason))
        return false;
    const std::optional<TDutyCycleLogLayout> layout = GuessLogLayout(text, timeColumn, valueColumn, reason);
    if (!layout)
        return false;
    // log is first written here, so a failed read or guess leaves the caller's previous log as it
    // was.
    ParseDutyCycleLog(text, *layout, log);
    return true;
}
