// The value log: line layout, file handling, and the order of a full log.
#include "EngineFixtures.h"
#include "WexDebugLog.h"
#include "WexShared.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Checks the value log at three levels: single lines written to a string stream, files written
// under different append settings, and the full log of a system and its project. The file tests
// get an empty folder of their own and read the result back with ReadLines, which returns no lines
// if the file cannot be opened. Integers follow the program-wide number format, so tests that
// check them set that format first.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct LogFileTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("dorlix-valuelog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, because appending to an old file would add
        // to its lines and spoil the comparisons.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

} // namespace

TEST(DebugLog, LineLayout)
{
    TWexScopedNumberFormat english(TWexNumberFormat::FromSymbols(".", ","));
    std::ostringstream out;
    TWexDebugLog log(out);
    log.LogValue(2.5, "Mtr_Eff");
    log.LogValue(int32_t{8760}, "OperatingTimePerYear");
    log.LogValue(1.25, "PaybackPerYear_Payback", 2, 7);
    log.LogValue(true, "Peak_Select", 3);
    log.LogValue(false, "L3s", -1, 7); // index 2 is ignored without index 1
    // Text needs an overload that takes a literal directly: a pointer converts to bool more
    // readily than to std::string and would be logged as "True". With an empty name the colon is
    // left out too.
    log.LogValue("---sta---", "");
    // Index 0 is a real index and is printed; -1 is the value that means none.
    log.LogValue(std::string("text"), "Name", 0);
    log.LogValue(-3.0, "Neg");
    EXPECT_EQ(out.str(), "Mtr_Eff: 2.5000000000\n"
                         "OperatingTimePerYear: 8,760\n"
                         "PaybackPerYear_Payback[2, 7]: 1.2500000000\n"
                         "Peak_Select[3]: True\n"
                         "L3s: False\n"
                         "---sta---\n"
                         "Name[0]: text\n"
                         "Neg: -3.0000000000\n");
}

TEST(DebugLog, RealsArePlainInEveryLocale)
{
    TWexScopedNumberFormat german(TWexNumberFormat::FromSymbols(",", "."));
    std::ostringstream out;
    TWexDebugLog log(out);
    log.LogValue(1234.5, "x");
    // Unlike reals, integers are grouped by the program-wide format, which gives "1.234" here.
    log.LogValue(int32_t{1234}, "n");
    EXPECT_EQ(out.str(), "x: 1234.5000000000\nn: 1.234\n");
}

TEST_F(LogFileTest, AppendAndOverwrite)
{
    TWexDebugLog log;
    // Only the empty name makes Create fail here; a path in a folder that does not exist is
    // accepted further down.
    EXPECT_FALSE(log.Create({true, ""}));
    ASSERT_TRUE(log.Create({true, (dir / "a.log").string()}));
    log.LogValue(1.0, "one");
    log.LogValue(2.0, "two");
    EXPECT_EQ(ReadLines(dir / "a.log"), (std::vector<std::string>{"one: 1.0000000000", "two: 2.0000000000"}));

    ASSERT_TRUE(log.Create({false, (dir / "b.log").string()}));
    log.LogValue(1.0, "one");
    log.LogValue(2.0, "two"); // without Append every line replaces the file
    EXPECT_EQ(ReadLines(dir / "b.log"), (std::vector<std::string>{"two: 2.0000000000"}));

    ASSERT_TRUE(log.Create({true, (dir / "missing" / "c.log").string()}));
    log.LogValue(1.0, "silently dropped"); // no folder: nothing written, nothing thrown
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(LogFileTest, SystemAndProjectLogs)
{
    TWexScopedNumberFormat english(TWexNumberFormat::FromSymbols(".", ","));
    auto project = MakeProject(1);
    auto& s = *project->Items(1);
    MakeReferenceSystem(s);
    const auto file = (dir / "values.log").string();
    s.DebugLog(file);
    // Goes to the same file and must add to it: the project's lines are expected right after those
    // of the system.
    project->DebugLog(file);
    const auto lines = ReadLines(file);

    // 10 settings + 30 curve values + 52 inputs + 1 + 8 x 30 + 8 x 3 + 3 + 12 x 21 + 3 + 1 + 6, framed.
    const std::size_t systemLines = 1 + 8 + 30 + 9 + 20 + 12 + 10 + 6 + 1 + 240 + 24 + 3 + 252 + 3 + 1 + 6 + 1;
    const std::size_t projectLines = 1 + 2 + 9 + 9 * 21 + 12 + 1;
    // 627 system lines and 214 project lines make 841, so the project log starts at index 627. A
    // value added to either log shifts the fixed indexes below and changes these sums.
    ASSERT_EQ(lines.size(), systemLines + projectLines);
    EXPECT_EQ(lines.front(), "---sta---");
    EXPECT_EQ(lines[1], "Carbon_Foot_Print_Selection: 0");
    EXPECT_EQ(lines[3], "Cfp_Lbs1: 0.7330000000");
    EXPECT_EQ(lines[9], "FlowPercent_Efficiency[1, 1]: 1.0327000000");
    EXPECT_EQ(lines[19], "FlowPercent_Efficiency[2, 1]: 1.0000000000");
    EXPECT_EQ(lines[39], "Alternate_Rate: 0.0000000000");
    EXPECT_EQ(lines[48], "Flow_Percent[1]: 100");
    EXPECT_EQ(lines[systemLines - 1], "---stp---");
    EXPECT_EQ(lines[systemLines], "---sta---");
    EXPECT_EQ(lines[systemLines + 1], "Utility_IncentiveRebateInterval: 1");
    EXPECT_EQ(lines.back(), "---stp---");

    // Returns the first line that starts with prefix, or an empty text, which then fails the
    // comparison. The callers include ": " so that a longer name with the same beginning does not
    // match.
    const auto find = [&](const std::string& prefix) {
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return line;
        return std::string();
    };
    // The expected 8,760 is 24 x 365, while the inputs 24 x 7 x 52 multiply to 8,736, so the hours
    // are not the bare product.
    EXPECT_EQ(find("OperatingTimePerYear: "), "OperatingTimePerYear: 8,760");
    // Full power is 100 x 0.746 / 0.95 = 78.5263 kW. At 60 % flow the damper and drive curves
    // differ by 0.94 - 0.2241 = 0.7159, which saves 56.217 kW; at 50 % they differ by 0.73978,
    // which saves 58.092 kW. The smaller one is the minimum.
    EXPECT_EQ(find("FlowControl_SavedPowerRequiredMinimum[3]: "),
              "FlowControl_SavedPowerRequiredMinimum[3]: 56.2169894737");
    // Infinity is padded to a width of 10, hence seven spaces before INF besides the one after the
    // colon.
    EXPECT_EQ(find("FlowControl_PaybackTime[1]: "), "FlowControl_PaybackTime[1]:        INF");
    EXPECT_EQ(find("PaybackPerYear_CumulativePaybackTotal[3, 7]: "),
              "PaybackPerYear_CumulativePaybackTotal[3, 7]: " + FloatToText(10, 10, true, s.GetPaybackPerYear_CumulativePaybackTotal(3, 7)));
    // Writing the log computed and cached the values.
    EXPECT_TRUE(s.IsCalculated(savFlowControl_SavedCo2WeightPerYear));
    EXPECT_TRUE(project->IsCalculated(pavFlowControl_SavedCo2WeightPerYearTotal));
}

TEST(DebugLog, DefaultFileNameFollowsTheProgramName)
{
    const std::filesystem::path name = ValueLogFileName();
    EXPECT_EQ(name.parent_path(), std::filesystem::temp_directory_path());
    // The name contains test_engine, so renaming the test program would make this check fail.
    EXPECT_EQ(name.filename().string(), "WexEnergy_test_engine.log");
}
