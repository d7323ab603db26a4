// Number text in plain and locale form, splitting, array helpers, code page.
#include "WexShared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Checks the number, text, array and code page helpers against fixed expected results, several of
// them through tables that pair an input with its answer. The number table tests pass a format
// with every call, while the integer test relies on the program-wide format that a scope object
// swaps in. That format and the debug message sink are state shared between tests, so a test that
// changes one puts the old value back before it ends.
const TWexNumberFormat English = TWexNumberFormat::FromSymbols(".", ",");
// Swaps the two separators of English, so code that mixes them up gives a wrong value: "1.5" reads
// as 1.5 in one format and as 15 in the other.
const TWexNumberFormat German = TWexNumberFormat::FromSymbols(",", ".");
} // namespace

TEST(WexShared, EqualSeparatorsFallBackToDotAndComma)
{
    const auto f = TWexNumberFormat::FromSymbols(".", ".");
    EXPECT_EQ(f.DecimalSeparator, ".");
    EXPECT_EQ(f.ThousandSeparator, ",");
    // Both separators are replaced, not just the second: with "," given twice the decimal
    // separator turns into ".".
    EXPECT_EQ(TWexNumberFormat::FromSymbols(",", ","), English);
}

TEST(WexShared, FloatToTextTable)
{
    // width is a minimum that pads on the left, and 0 means no padding. With plain set, fmt has no
    // effect: 1234.5 under German still gives "1234.50".
    struct Case { int width, decimals; bool plain; double x; const TWexNumberFormat* fmt; const char* text; };
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
    // "1.00"; working from the digits 1.005 gives "1.01".
    const Case cases[] = {
        {0, 1, false, 1234.5, &English, "1,234.5"},
        {0, 1, false, 1234.5, &German, "1.234,5"},
        {0, 2, true, 1234.5, &German, "1234.50"},
        {10, 10, true, 2.5, &English, "2.5000000000"},
        {12, 2, true, 3.25, &English, "        3.25"},
        {0, 0, false, 8760, &English, "8,760"},
        {0, 0, false, 1234567, &German, "1.234.567"},
        {0, 0, false, 999.5, &English, "1,000"},      // carry into a new group
        {0, 0, true, 2.5, &English, "3"},             // halves away from zero
        {0, 0, true, -2.5, &English, "-3"},
        {0, 2, true, 1.005, &English, "1.01"},        // rounds the shortest decimal form
        {0, 2, true, 0.125, &English, "0.13"},
        {0, 3, true, 0.0004, &English, "0.000"},
        {0, 2, true, -0.001, &English, "0.00"},       // no "-0.00"
        {0, 2, false, -1234.567, &German, "-1.234,57"},
        {0, 4, true, 1e-7, &English, "0.0000"},
        {0, 0, true, 1e20, &English, "100000000000000000000"},
        {0, 2, true, 0, &English, "0.00"},
        {5, 0, true, std::numeric_limits<double>::infinity(), &English, "  INF"},
        {0, 2, true, -std::numeric_limits<double>::infinity(), &English, "-INF"},
        {0, 2, true, std::nan(""), &English, "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.width, c.decimals, c.plain, c.x, *c.fmt), c.text) << c.x;
}

TEST(WexShared, LocaleMinusSignAndMultiByteSeparators)
{
    const auto f = TWexNumberFormat::FromSymbols(",", "\u202F", "\u2212");
    EXPECT_EQ(FloatToText(0, 1, false, -1234.5, f), "\u22121\u202F234,5");
    // The number has 7 characters but takes 9 bytes in UTF-8, as U+202F needs three. Padding by
    // bytes would add nothing; padding by characters adds two spaces.
    EXPECT_EQ(FloatToText(9, 1, false, 1234.5, f), "  1\u202F234,5"); // width counts characters
    EXPECT_DOUBLE_EQ(TextToFloat("\u22121\u202F234,5", false, 0, f), -1234.5);
}

TEST(WexShared, TextToFloatTable)
{
    struct Case { const char* text; bool plain; double def; const TWexNumberFormat* fmt; double expected; };
    // The whole text must be a finite decimal number, or def comes back: "12x" does not yield 12,
    // and "1e999" overflows. The failing rows use 7 or 9 as def, so a default cannot be mistaken
    // for a parsed 0.
    const Case cases[] = {
        {"1,234.5", false, 0, &English, 1234.5},
        {"12x", false, 7, &English, 7},
        {"1.5", true, 0, &German, 1.5},
        {"1.234,5", false, 0, &German, 1234.5},
        {"1.5", false, 0, &German, 15},     // "." is grouping in German
        {"  42  ", true, 0, &English, 42},
        {"+3", true, 0, &English, 3},
        {"-0.25", true, 0, &English, -0.25},
        {"1e3", true, 0, &English, 1000},
        {".5", true, 0, &English, 0.5},
        {"", true, 9, &English, 9},
        {"-", true, 9, &English, 9},
        {"inf", true, 9, &English, 9},
        {"nan", true, 9, &English, 9},
        {"0x10", true, 9, &English, 9},
        {"1e999", true, 9, &English, 9},
        {"1 2", true, 9, &English, 9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextToFloat(c.text, c.plain, c.def, *c.fmt), c.expected) << c.text;
}

TEST(WexShared, IntegersAndTheProgramWideFormat)
{
    // The calls below that take no format read the program-wide one, which is German until this
    // object goes out of scope.
    TWexScopedNumberFormat scope(German);
    EXPECT_EQ(TextToInt("1.234", 0, false), 1234);
    EXPECT_EQ(TextToInt("1.234", 5, true), 5);
    EXPECT_EQ(TextToInt("12.5", -1, true), -1);
    // The value is above the 32-bit maximum of 2147483647, so the default is returned instead of a
    // wrapped number. The 64-bit version on the next line holds it.
    EXPECT_EQ(TextToInt("99999999999", -1, true), -1);
    EXPECT_EQ(TextToInt64("99999999999", -1, true), 99999999999);
    EXPECT_EQ(TextToWord("65535", 1, true), 65535);
    EXPECT_EQ(TextToWord("65536", 1, true), 1);
    EXPECT_EQ(TextToWord("-1", 1, true), 1);
    EXPECT_EQ(IntToText(8760), "8.760");
    EXPECT_EQ(IntToText(8760, 6, true), "  8760");
    EXPECT_EQ(RemoveThousandsSeparators("1.234.567,5"), "1234567,5");
    EXPECT_EQ(ToDotDecimal("1.234.567,5"), "1234567.5");
    EXPECT_FLOAT_EQ(TextToSingle("0,1", false, 0), 0.1f);
    // 1e300 fits a double but not a float, whose maximum is about 3.4e38, so the default 2 is
    // returned and not infinity.
    EXPECT_FLOAT_EQ(TextToSingle("1e300", true, 2), 2);
}

TEST(WexShared, ScopedFormatRestoresThePrevious)
{
    // Held as a copy, so the last check compares against the old value even if the program-wide
    // format has changed in place.
    const TWexNumberFormat before = NumberFormat();
    {
        TWexScopedNumberFormat scope(German);
        EXPECT_EQ(NumberFormat(), German);
    }
    EXPECT_EQ(NumberFormat(), before);
}

TEST(WexShared, RoundToMultiples)
{
    EXPECT_DOUBLE_EQ(RoundUpToMultiple(23, 10, 100), 30);
    EXPECT_DOUBLE_EQ(RoundUpToMultiple(95, 10, 90), 90);
    EXPECT_DOUBLE_EQ(RoundUpToMultiple(30, 10, 100), 30);
    // The signs of value and limit are both dropped: -23 with limit -100 gives 30, the same as 23
    // with limit 100.
    EXPECT_DOUBLE_EQ(RoundUpToMultiple(-23, 10, -100), 30);
    // A step of 0 returns the value as it is, so there is no division by zero.
    EXPECT_DOUBLE_EQ(RoundUpToMultiple(23, 0, 100), 23);
    EXPECT_DOUBLE_EQ(RoundDownToMultiple(23, 10, 0), 20);
    // 3 rounds down to 0, which is below the lower limit, so the limit 5 wins.
    EXPECT_DOUBLE_EQ(RoundDownToMultiple(3, 10, 5), 5);
}

TEST(WexShared, SplitText)
{
    struct Case { const char* text; unsigned options; TWexStringArray items; const char* rest; bool result; };
    // Without wsoKeepRemainder the piece after the last separator stays in the text and is not an
    // item: "a;;b" leaves "b" behind. With it that piece becomes the last item and the text ends
    // up empty.
    const Case cases[] = {
        {"a;;b", wsoSkipEmpty, {"a"}, "b", true},
        {"a;;b", wsoSkipEmpty | wsoKeepRemainder, {"a", "b"}, "", true},
        {"a;;b", wsoKeepRemainder, {"a", "", "b"}, "", true},
        {" a ; b ;c ", wsoTrim | wsoKeepRemainder, {"a", "b", "c"}, "", true},
        {"abc", 0, {}, "abc", false},
        {"abc", wsoKeepRemainder, {"abc"}, "", true},
        {"", wsoKeepRemainder | wsoSkipEmpty, {}, "", false},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // The old entry must be gone even when the split returns false, so callers never see items
        // from an earlier call.
        TWexStringArray items{"stale"};
        EXPECT_EQ(SplitText(";", text, items, c.options), c.result) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(WexShared, SplitFirstAndCutLeft)
{
    std::string text = "Key = Value = More", part;
    // Only the first "=" splits. The trim flag cleans the part cut off, not the rest, which keeps
    // its leading space.
    EXPECT_TRUE(SplitFirst("=", text, part, true));
    EXPECT_EQ(part, "Key");
    EXPECT_EQ(text, " Value = More");
    EXPECT_FALSE(SplitFirst(";", text, part, false));
    EXPECT_EQ(text, " Value = More");

    std::string s = "€uro", head;
    // Counts characters, not bytes: the euro sign takes three bytes and is cut off whole.
    CutLeft(s, 1, head);
    EXPECT_EQ(head, "€");
    EXPECT_EQ(s, "uro");
    head = "unchanged";
    // A count of 0 leaves head as it was and does not empty it.
    CutLeft(s, 0, head);
    EXPECT_EQ(head, "unchanged");
    CutLeft(s, 10, head);
    EXPECT_EQ(head, "uro");
    EXPECT_EQ(s, "");
}

TEST(WexShared, ArrayHelpers)
{
    std::vector<int32_t> v{1, 2, 3, 4};
    // The second argument is the last index to include, not a count: 2 reverses the three items at
    // 0 to 2.
    ReverseIntegers(v, 2);
    EXPECT_EQ(v, (std::vector<int32_t>{3, 2, 1, 4}));
    ReverseIntegers(v, 0);
    EXPECT_EQ(v, (std::vector<int32_t>{3, 2, 1, 4}));
    ReverseIntegers(v, 99); // limited to the array
    EXPECT_EQ(v, (std::vector<int32_t>{4, 1, 2, 3}));
    SwapItems(v, 3, 0, 3);
    EXPECT_EQ(v, (std::vector<int32_t>{3, 1, 2, 4}));
    SwapItems(v, 2, 0, 3); // 3 lies beyond high
    EXPECT_EQ(v, (std::vector<int32_t>{3, 1, 2, 4}));

    std::string dest;
    AppendWithSeparator(dest, "a", ", ");
    AppendWithSeparator(dest, "b", ", ");
    EXPECT_EQ(dest, "a, b");

    TWexByteSet set;
    set.set('A');
    EXPECT_TRUE(CharInSet(U'A', set));
    EXPECT_FALSE(CharInSet(U'B', set));
    // 0x141 has the low byte 0x41, which is 'A', so a character cut down to one byte would be
    // found in the set by mistake.
    EXPECT_FALSE(CharInSet(0x141, set));

    EXPECT_EQ(RemoveExtension("/a.b/c.DRLX5KProj"), "/a.b/c");
    // The dot belongs to a folder name, so only dots after the last slash count.
    EXPECT_EQ(RemoveExtension("/a.b/c"), "/a.b/c");
    EXPECT_EQ(RemoveExtension("x.tar.gz"), "x.tar");
}

TEST(WexShared, Windows1252RoundTrip)
{
    const std::string utf8 = "Größe 5 € – “quoted” Œ";
    // Starts at 99 so that the check for 0 proves the call writes the count even when nothing is
    // replaced.
    std::size_t replaced = 99;
    const std::string cp = Utf8ToWindows1252(utf8, &replaced);
    EXPECT_EQ(replaced, 0u);
    // The literal is split after \xDF because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(cp, "Gr\xF6\xDF" "e 5 \x80 \x96 \x93quoted\x94 \x8C");
    EXPECT_EQ(Windows1252ToUtf8(cp), utf8);

    // One "?" stands for each character, not each byte: the two characters take six bytes in
    // UTF-8.
    EXPECT_EQ(Utf8ToWindows1252("日本 ok", &replaced), "?? ok");
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(Utf8ToWindows1252("\xFF" "a\xC3", &replaced), "?a?"); // malformed input
    EXPECT_EQ(replaced, 2u);
    for (int b = 0; b < 256; ++b) { // every byte survives the trip through UTF-8
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(one)), one) << b;
    }
}

TEST(WexShared, DebugMessageGoesToTheSinkWhenNotEmpty)
{
    std::vector<std::string> seen;
    auto previous = SetDebugMessageSink([&](std::string_view t) { seen.emplace_back(t); });
    DebugMessage("");
    DebugMessage("*** hello");
    // The sink holds a reference to seen, so it has to be taken out before seen is destroyed.
    SetDebugMessageSink(previous);
    DebugMessage("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"*** hello"}));
}
