// The calculator's arithmetic, key by key as a user presses them: chains,
// repeated equals, percent, memory, editing keys and the error states.
#include "Calculator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Presses the keys a typed line stands for; letters name the other keys:
// s sign, r square root, i reciprocal, b backspace, e CE, c C,
// m/R/S/P/N memory clear, recall, store, add, subtract.
std::string Press(TCalculator& calc, const std::string& keys)
{
    for (const char c : keys) {
        if (const auto key = calc.KeyOfChar(c)) {
            calc.Press(*key);
            continue;
        }
        switch (c) {
        case 's': calc.Press(TCalcKey::Sign); break;
        case 'r': calc.Press(TCalcKey::SquareRoot); break;
        case 'i': calc.Press(TCalcKey::Reciprocal); break;
        case 'b': calc.Press(TCalcKey::Back); break;
        case 'e': calc.Press(TCalcKey::ClearEntry); break;
        case 'c': calc.Press(TCalcKey::Clear); break;
        case 'm': calc.Press(TCalcKey::MemoryClear); break;
        case 'R': calc.Press(TCalcKey::MemoryRecall); break;
        case 'S': calc.Press(TCalcKey::MemoryStore); break;
        case 'P': calc.Press(TCalcKey::MemoryAdd); break;
        case 'N': calc.Press(TCalcKey::MemorySubtract); break;
        default: ADD_FAILURE() << "no key for '" << c << "'";
        }
    }
    return calc.Display();
}

std::string Press(const std::string& keys)
{
    TCalculator calc;
    return Press(calc, keys);
}

struct Case {
    const char* keys;
    const char* display;
};

// The case's keys name it in the test list (instead of its bytes).
void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.keys << "\" -> \"" << c.display << '"';
}

class CalculatorKeys : public ::testing::TestWithParam<Case> {};

TEST_P(CalculatorKeys, Display)
{
    EXPECT_EQ(Press(GetParam().keys), GetParam().display) << "keys " << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(Calculator, CalculatorKeys, ::testing::Values(
    // typing
    Case{"", "0"}, Case{"007", "7"}, Case{"1.2.3", "1.23"}, Case{".5", "0.5"},
    Case{"12345678901234567890", "1234567890123456"},
    // chains work left to right, equals repeats the last operation
    Case{"12.5*4=", "50"}, Case{"2+3*4=", "20"}, Case{"2+3*", "5"}, Case{"10-4==", "2"},
    Case{"3*=", "9"}, Case{"2+*5=", "10"}, Case{"5+3=7=", "10"},
    // results are shown with the decimals they need
    Case{"0.1+0.2=", "0.3"}, Case{"1/3=", "0.333333333333333"}, Case{"1/4=", "0.25"},
    Case{"99999999*99999999*99999999=", "9.9999997e+23"},
    // percent of the first operand for + and -, a hundredth for * and /
    Case{"200+10%=", "220"}, Case{"50*10%=", "5"}, Case{"50%", "0.5"},
    // sign, square root, reciprocal
    Case{"5s", "-5"}, Case{"5ss", "5"}, Case{"0.s", "-0."}, Case{"9-4=s", "-5"}, Case{"16r", "4"},
    Case{"4i", "0.25"}, Case{"9+16r=", "13"},
    // editing keys
    Case{"123b", "12"}, Case{"5bb", "0"}, Case{"5sb", "0"}, Case{"2+3=b", "5"}, Case{"5+3e4=", "9"},
    Case{"5+3c", "0"}, Case{"5+3c2=", "2"},
    // errors: the display says why; an operator is ignored, a digit starts afresh
    Case{"7/0=", CalcDivideByZeroText}, Case{"7/0=+", CalcDivideByZeroText}, Case{"7/0=2+3=", "5"},
    Case{"7/0*", CalcDivideByZeroText}, Case{"0i", CalcDivideByZeroText}, Case{"4sr", CalcInvalidInputText},
    Case{"7/0=e", "0"}, Case{"7/0=b", "0"},
    Case{"9999999999999999*=*=*=*=*=", CalcOverflowText}));

TEST(Calculator, MemoryKeepsItsValueAcrossClear)
{
    TCalculator calc;
    EXPECT_FALSE(calc.MemoryUsed());
    EXPECT_EQ(Press(calc, "6S"), "6");
    EXPECT_TRUE(calc.MemoryUsed());
    EXPECT_EQ(Press(calc, "4P"), "4");            // the next digit started a new number
    EXPECT_EQ(Press(calc, "1N"), "1");
    EXPECT_EQ(Press(calc, "c2*R="), "18");        // 2 * (6 + 4 - 1)
    EXPECT_EQ(Press(calc, "7/0=R"), "Cannot divide by zero");
    EXPECT_EQ(Press(calc, "cm"), "0");
    EXPECT_FALSE(calc.MemoryUsed());
    EXPECT_EQ(Press(calc, "R"), "0");
}

TEST(Calculator, DisplayAndTypingFollowTheDecimalPoint)
{
    TCalculator calc(',');
    EXPECT_EQ(Press(calc, "12,5*4="), "50");
    EXPECT_EQ(Press(calc, "c1.5+1="), "2,5");
    EXPECT_DOUBLE_EQ(calc.Value(), 2.5);
    EXPECT_EQ(Press(calc, "3,25"), "3,25");
    EXPECT_DOUBLE_EQ(calc.Value(), 3.25);
    EXPECT_EQ(calc.KeyOfChar('x'), std::nullopt);
}

TEST(Calculator, AnErrorReadsAsZero)
{
    TCalculator calc;
    Press(calc, "7/0=");
    EXPECT_TRUE(calc.Error());
    EXPECT_EQ(calc.Value(), 0);
}

} // namespace
