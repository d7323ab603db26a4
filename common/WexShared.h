// Number text in the program-wide number format, string splitting and joining,
// small array helpers, code-page conversion and the developer's debug message.
//
// "Plain" text has a dot as decimal separator and no grouping (files, logs);
// "locale" text uses the program-wide number format (the screen).
#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TWexStringArray = std::vector<std::string>;

// Decimal separator, thousands separator and minus sign of the screen's numbers
// (UTF-8; a separator may be more than one byte, e.g. a narrow no-break space).
struct TWexNumberFormat {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string MinusSign = "-";

    // Builds a format from a locale's symbols. When both separators are the same
    // character the numbers could not be read back, so "." and "," are used.
    static TWexNumberFormat FromSymbols(std::string decimalSeparator, std::string thousandSeparator,
                                        std::string minusSign = "-");
    bool operator==(const TWexNumberFormat&) const = default;
};

// The program-wide format: set once at start-up from the user's locale.
const TWexNumberFormat& NumberFormat();
void SetNumberFormat(const TWexNumberFormat& format);

// Installs a number format for the life of the object and restores the previous
// one afterwards (tests and the batch tool's --locale).
class TWexScopedNumberFormat {
public:
    explicit TWexScopedNumberFormat(const TWexNumberFormat& format);
    ~TWexScopedNumberFormat();
    TWexScopedNumberFormat(const TWexScopedNumberFormat&) = delete;
    TWexScopedNumberFormat& operator=(const TWexScopedNumberFormat&) = delete;

private:
    TWexNumberFormat m_saved;
};

// Number to text. Values are rounded half away from zero on their shortest
// exact decimal form, so 2.5 shows as 3 and 1.005 as 1.01 at two decimals.
// Infinity and NaN give "INF", "-INF" and "NAN".
std::string FloatToText(int width, int decimals, bool plain, double x);
std::string FloatToText(int width, int decimals, bool plain, double x, const TWexNumberFormat& format);
std::string IntToText(int64_t x, int width = 0, bool plain = false);
// A 32-bit input as the decimal it stands for: its shortest decimal form read
// back as a 64-bit float (0.085f gives 0.085, not 0.08500000089406967), so
// texts round the figure the user entered.
double SingleToReal(float x);
std::string ByteToText(uint8_t x, int width = 0, bool plain = false);
std::string WordToText(uint16_t x, int width = 0, bool plain = false);

// Text to number: the whole text (surrounding blanks allowed) must be a number,
// otherwise the default comes back.
double TextToFloat(std::string_view text, bool plain, double defaultValue);
double TextToFloat(std::string_view text, bool plain, double defaultValue, const TWexNumberFormat& format);
double TextToReal(std::string_view text, bool plain, double defaultValue);
float TextToSingle(std::string_view text, bool plain, float defaultValue);
int32_t TextToInt(std::string_view text, int32_t defaultValue, bool plain);
int64_t TextToInt64(std::string_view text, int64_t defaultValue, bool plain);
uint16_t TextToWord(std::string_view text, uint16_t defaultValue, bool plain);

std::string RemoveThousandsSeparators(std::string_view text);
std::string ToDotDecimal(std::string_view text);

inline uint16_t BoolToWord(bool b) { return b ? 1 : 0; }
inline bool WordToBool(uint16_t w) { return w != 0; }
inline bool HasBits(uint32_t a, uint32_t b) { return (a & b) != 0; }

// |value| raised to the next multiple of step (step > 0), then at most |limit|.
double RoundUpToMultiple(double value, double step, double limit);
// |value| lowered to the previous multiple of step (step > 0), then at least |floor|.
double RoundDownToMultiple(double value, double step, double floor);

using TWexByteSet = std::bitset<256>;
bool CharInSet(char32_t c, const TWexByteSet& set);

void AppendWithSeparator(std::string& dest, std::string_view text, std::string_view separator);
// Moves the first count characters (UTF-8 code points) of text into head.
void CutLeft(std::string& text, int count, std::string& head);
bool SplitFirst(std::string_view separator, std::string& text, std::string& part, bool trim);

enum TWexSplitOption : unsigned { wsoKeepRemainder = 1, wsoSkipEmpty = 2, wsoTrim = 4 };
bool SplitText(std::string_view separator, std::string& text, TWexStringArray& items, unsigned options);

std::string TrimText(std::string_view text);
// The same without a copy: a view into text.
std::string_view TrimView(std::string_view text);
std::string TrimLeftText(std::string_view text);
std::string TrimRightText(std::string_view text);

// Reverses elements 0..high in place; nothing when high < 1.
template <typename T>
void ReverseItems(std::vector<T>& items, int high)
{
    if (high < 1 || items.empty())
        return;
    const auto last = std::min<std::size_t>(static_cast<std::size_t>(high), items.size() - 1);
    std::reverse(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}
inline void ReverseChars(std::vector<char>& a, int high) { ReverseItems(a, high); }
inline void ReverseIntegers(std::vector<int32_t>& a, int high) { ReverseItems(a, high); }
inline void ReverseStrings(TWexStringArray& a, int high) { ReverseItems(a, high); }

// Swaps two elements when both lie within 0..high (and the array) and differ.
template <typename T>
void SwapItems(std::vector<T>& items, int high, int i, int j)
{
    const int last = std::min(high, static_cast<int>(items.size()) - 1);
    if (i == j || i < 0 || j < 0 || i > last || j > last)
        return;
    std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
}

// The file name without its extension (folders may contain dots).
std::string RemoveExtension(std::string_view fileName);

// UTF-8 <-> Windows-1252, the code page of the program's text files. Characters
// the code page lacks become '?', and their number is reported.
std::string Utf8ToWindows1252(std::string_view utf8, std::size_t* replaced = nullptr);
std::string Windows1252ToUtf8(std::string_view cp1252);

// The developer's debug output. Silent unless a sink is installed (the program
// routes it to a logging category that is off by default).
using TWexDebugSink = std::function<void(std::string_view)>;
void DebugMessage(std::string_view text);
TWexDebugSink SetDebugMessageSink(TWexDebugSink sink); // returns the previous sink
