// Logs read for the duty-cycle import: refused files, the guesses of their
// layout, and generated logs of the kinds engineers bring, imported whole.
#include "DutyCycleLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

struct DutyCycleLogTest : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override
    {
        std::string name = (std::filesystem::temp_directory_path() / "dutylog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    TDutyCycleLog Load(const std::string& path, std::optional<int> time = {}, std::optional<int> value = {})
    {
        TDutyCycleLog log;
        std::string reason;
        EXPECT_TRUE(LoadDutyCycleLog(path, time, value, log, reason)) << reason;
        return log;
    }
    std::string Refusal(const std::string& path)
    {
        TDutyCycleLog log;
        std::string reason;
        EXPECT_FALSE(LoadDutyCycleLog(path, {}, {}, log, reason));
        return reason;
    }
};

// A log of `rows` rows, one each `step` seconds from 2024-03-01 00:00, the
// timestamp written by `time` and the value by `value`.
std::string Generated(int rows, int step, const std::function<std::string(int64_t)>& time,
                      const std::function<std::string(int)>& value, const std::string& head, char sep)
{
    std::string text = head;
    for (int i = 0; i < rows; ++i)
        text += time(1709251200 + int64_t{i} * step) + sep + value(i) + "\r\n";
    return text;
}

// A Unix time as a logger writes it, in strftime's pattern.
std::string Formatted(int64_t unix, const char* pattern)
{
    const std::time_t t = unix;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}
std::string IsoMinutes(int64_t unix) { return Formatted(unix, "%Y-%m-%d %H:%M"); }
std::string DottedDate(int64_t unix) { return Formatted(unix, "%d.%m.%Y %H:%M"); }

} // namespace

TEST(DutyCycleLogParse, Timestamps)
{
    const double day = 19783 * 86400.0; // 2024-03-01
    const struct {
        const char* Text;
        TLogTimeFormat Format;
        std::optional<double> Seconds;
    } cases[] = {
        {"2024-03-01 06:30", TLogTimeFormat::Iso, day + 6.5 * 3600},
        {"2024-03-01T06:30:15", TLogTimeFormat::Iso, day + 6.5 * 3600 + 15},
        {"2024-03-01T06:30:15.5Z", TLogTimeFormat::Iso, day + 6.5 * 3600 + 15.5},
        {"2024-03-01T06:30+01:00", TLogTimeFormat::Iso, day + 5.5 * 3600},
        {"2024-02-29 00:00", TLogTimeFormat::Iso, day - 86400},
        {"2023-02-29 00:00", TLogTimeFormat::Iso, std::nullopt},
        {"2024-03-01 24:00", TLogTimeFormat::Iso, std::nullopt},
        {"2024-03-01", TLogTimeFormat::Iso, std::nullopt},
        {"2024-03-01 06:30 x", TLogTimeFormat::Iso, std::nullopt},
        {"01.03.2024 06:30", TLogTimeFormat::DayMonthYear, day + 6.5 * 3600},
        {"1.3.2024 6:30:15", TLogTimeFormat::DayMonthYear, day + 6.5 * 3600 + 15},
        {"13.13.2024 06:30", TLogTimeFormat::DayMonthYear, std::nullopt},
        {"03/01/2024 06:30", TLogTimeFormat::MonthDayYear, day + 6.5 * 3600},
        {"3/1/2024 6:30", TLogTimeFormat::MonthDayYear, day + 6.5 * 3600},
        {"13/01/2024 06:30", TLogTimeFormat::MonthDayYear, std::nullopt},
        {"1709274600", TLogTimeFormat::UnixSeconds, day + 6.5 * 3600},
        {"42", TLogTimeFormat::UnixSeconds, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLogTimestamp(c.Text, c.Format), c.Seconds) << c.Text;
}

TEST(DutyCycleLogParse, NumbersAndFields)
{
    EXPECT_EQ(ParseLogNumber(" 12.5 ", '.'), 12.5);
    EXPECT_EQ(ParseLogNumber("12,5", ','), 12.5);
    EXPECT_EQ(ParseLogNumber("+3", '.'), 3);
    EXPECT_EQ(ParseLogNumber("-1e2", '.'), -100);
    for (const char* bad : {"", "n/a", "12.5 kW", "nan", "inf", "1.234,5"})
        EXPECT_EQ(ParseLogNumber(bad, ','), std::nullopt) << bad;
    EXPECT_EQ(ParseLogNumber("12,5", '.'), std::nullopt);
    EXPECT_EQ(SplitLogRow(R"( "a;b" ; "say ""hi""";3)", ';'), (std::vector<std::string>{"a;b", "say \"hi\"", "3"}));
    EXPECT_EQ(SplitLogRow("x\t\t2", '\t'), (std::vector<std::string>{"x", "", "2"}));
}

// The layouts engineers' loggers write, each guessed from the text.
TEST(DutyCycleLogParse, LayoutGuesses)
{
    const struct {
        const char* Name;
        std::string Text;
        char Separator, DecimalMark;
        bool Header;
        int TimeColumn, ValueColumn;
        TLogTimeFormat Format;
    } cases[] = {
        {"ISO, comma", "time,flow\n2024-03-01 00:00,50.5\n2024-03-01 00:01,51\n", ',', '.', true, 1, 2,
         TLogTimeFormat::Iso},
        {"decimal comma, semicolons", "Zeit;Drehzahl\n01.03.2024 00:00;1480,5\n01.03.2024 00:15;1475\n", ';', ',', true,
         1, 2, TLogTimeFormat::DayMonthYear},
        {"TSV, US dates, value first", "kW\tstamp\n410.2\t3/1/2024 0:00\n398\t3/1/2024 0:15\n", '\t', '.', true, 2, 1,
         TLogTimeFormat::MonthDayYear},
        {"Unix seconds, no header, tag column", "1709251200,pump 1,77\n1709251260,pump 1,78\n", ',', '.', false, 1, 3,
         TLogTimeFormat::UnixSeconds},
        {"ISO with T and Z, quoted", "\"2024-03-01T00:00:00Z\";\"3,5\"\n\"2024-03-01T00:01:00Z\";\"4\"\n", ';', ',',
         false, 1, 2, TLogTimeFormat::Iso},
    };
    for (const auto& c : cases) {
        std::string reason;
        const auto layout = GuessLogLayout(c.Text, {}, {}, reason);
        ASSERT_TRUE(layout) << c.Name << ": " << reason;
        EXPECT_EQ(layout->Separator, c.Separator) << c.Name;
        EXPECT_EQ(layout->DecimalMark, c.DecimalMark) << c.Name;
        EXPECT_EQ(layout->Header, c.Header) << c.Name;
        EXPECT_EQ(layout->TimeColumn, c.TimeColumn) << c.Name;
        EXPECT_EQ(layout->ValueColumn, c.ValueColumn) << c.Name;
        EXPECT_EQ(layout->TimeFormat, c.Format) << c.Name;
    }
    // Columns the user names win over the guess; impossible ones say why.
    const std::string twoValues = "t,a,b\n2024-03-01 00:00,1,2\n2024-03-01 00:01,3,4\n";
    std::string reason;
    EXPECT_EQ(GuessLogLayout(twoValues, {}, 3, reason)->ValueColumn, 3);
    EXPECT_FALSE(GuessLogLayout(twoValues, {}, 4, reason));
    EXPECT_EQ(reason, "the log has 3 columns, not column 4");
    EXPECT_FALSE(GuessLogLayout(twoValues, 2, {}, reason));
    EXPECT_EQ(reason, "column 2 holds no timestamps of a known format");
    EXPECT_FALSE(GuessLogLayout("a,b\n1,2\n", {}, {}, reason));
    EXPECT_EQ(reason, "no column holds timestamps of a known format");
    EXPECT_FALSE(GuessLogLayout("2024-03-01 00:00\n2024-03-01 00:01\n", {}, {}, reason));
    EXPECT_EQ(reason, "no separator (tab, \";\" or \",\") divides every row into the same columns");
}

// A FIFO (even one with a writer), a folder, a device and an empty file are
// refused at once with the reason; nothing waits.
TEST_F(DutyCycleLogTest, FilesThatAreNoLogsAreRefused)
{
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(fifo), "not a regular file");
    EXPECT_EQ(Refusal(folder.string()), "Is a directory");
    EXPECT_EQ(Refusal("/dev/zero"), "not a regular file");
    EXPECT_EQ(Refusal((folder / "missing.csv").string()), "No such file or directory");
    EXPECT_EQ(Refusal(Write("empty.csv", "")), "the file is empty");
    EXPECT_EQ(Refusal(Write("bom.csv", "\xEF\xBB\xBF\r\n\r\n")), "the file is empty");
}

// A day of 1-minute ISO data with a UTF-8 byte-order mark and a header:
// the flow steps 100, 70, 40 % each 8 hours, so a third of the day each.
TEST_F(DutyCycleLogTest, OneMinuteDataWithAByteOrderMark)
{
    const std::string path = Write(
        "day.csv", Generated(24 * 60 + 1, 60, IsoMinutes, [](int i) { return std::to_string(100 - 30 * (i / 480)); },
                             "\xEF\xBB\xBFtimestamp,flow m3/h\r\n", ','));
    const TDutyCycleLog log = Load(path);
    EXPECT_TRUE(log.Layout.Header);
    EXPECT_EQ(log.Rows, 24 * 60 + 1);
    ASSERT_EQ(log.Samples.size(), 24u * 60 + 1);
    TDutyCycleImportResult r;
    std::string reason;
    ASSERT_TRUE(ImportDutyCycle(log.Samples, {}, r, reason)) << reason;
    EXPECT_DOUBLE_EQ(r.HoursCovered, 24);
    EXPECT_DOUBLE_EQ(r.Hours[1], 8);
    EXPECT_DOUBLE_EQ(r.Hours[4], 8);
    EXPECT_DOUBLE_EQ(r.Hours[7], 8);
    EXPECT_EQ(r.Time[1] + r.Time[4] + r.Time[7], 100);
    EXPECT_EQ(r.Time[1], 34);
}

// A week of 15-minute power readings with a decimal comma and ";" (a
// German logger), with a gap of three hours, a reading "Störung" and
// readings beyond the full scale.
TEST_F(DutyCycleLogTest, FifteenMinutePowerWithDecimalCommaGapsAndFaults)
{
    std::string text = "Zeitstempel;Leistung kW\r\n";
    int64_t t = 1709251200;
    for (int i = 0; i < 7 * 96; ++i, t += 900) {
        if (i == 100)
            t += 3 * 3600; // the logger was off
        std::string value = i % 2 == 0 ? "54,0" : "128,0"; // 12.5 % and 29.6 % of 432 kW
        if (i == 200)
            value = "Störung";
        if (i == 300)
            value = "500,5";
        text += DottedDate(t) + ";" + value + "\r\n";
    }
    const TDutyCycleLog log = Load(Write("week.csv", text));
    EXPECT_EQ(log.Layout.DecimalMark, ',');
    EXPECT_EQ(log.Layout.TimeFormat, TLogTimeFormat::DayMonthYear);
    TDutyCycleImportOptions o;
    o.Kind = TDutyCycleKind::Power;
    o.FullScale = 432;
    o.ApplicationType = 1;
    TDutyCycleImportResult r;
    std::string reason;
    ASSERT_TRUE(ImportDutyCycle(log.Samples, o, r, reason)) << reason;
    EXPECT_EQ(r.Gaps, 1);
    EXPECT_DOUBLE_EQ(r.HoursInGaps, 3.25);
    EXPECT_EQ(r.NonNumeric, 1);
    EXPECT_EQ(r.OutOfRange, 1);
    // 54 kW is 50 % flow, 128 kW is 66.7 %: point 70. Of the 671 intervals,
    // one is a gap, one has no number, and the clipped one is at point 100.
    EXPECT_DOUBLE_EQ(r.Hours[1], 0.25);
    EXPECT_DOUBLE_EQ(r.Hours[6] + r.Hours[4], (671 - 3) * 0.25);
    EXPECT_EQ(r.Time[1] + r.Time[4] + r.Time[6], 100);
}

// A log written in local time across the autumn clock change: 02:59 is
// followed by 02:00 again. The step back is counted and bridged, and rows
// whose timestamp is not one are skipped and counted.
TEST_F(DutyCycleLogTest, DaylightSavingJumpAndRowsWithoutATimestamp)
{
    std::string text = "time\tspeed\n";
    const auto row = [&](int hour, int minute, const char* rpm) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "2024-10-27 %02d:%02d\t%s\n", hour, minute, rpm);
        text += buf;
    };
    for (int m = 0; m < 60; ++m)
        row(2, m, "1350");
    text += "-- logger restarted --\t\n";
    for (int m = 0; m < 60; ++m)
        row(2, m, "900");
    row(3, 0, "900");
    const TDutyCycleLog log = Load(Write("dst.tsv", text));
    EXPECT_EQ(log.RowsWithoutTime, 1);
    EXPECT_EQ(log.Samples.size(), 121u);
    TDutyCycleImportOptions o;
    o.Kind = TDutyCycleKind::Speed;
    o.FullScale = 1800;
    TDutyCycleImportResult r;
    std::string reason;
    ASSERT_TRUE(ImportDutyCycle(log.Samples, o, r, reason)) << reason;
    EXPECT_EQ(r.BackwardSteps, 1);
    EXPECT_DOUBLE_EQ(r.Hours[3], 1); // 75 % goes to 80 (nearest)
    EXPECT_DOUBLE_EQ(r.Hours[6], 1); // 50 %
    EXPECT_EQ(r.Time[3], 50);
}
