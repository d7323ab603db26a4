// Number text, splitting, code-page conversion and the debug message.
#include "WexShared.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Built on the first call, so code that runs during static initialisation already finds a complete
// format. The reference lets SetNumberFormat assign to the one shared object that NumberFormat
// hands out.
TWexNumberFormat& ProgramNumberFormat()
{
    static TWexNumberFormat format;
    return format;
}

// Starts as an empty std::function. DebugMessage has to test it first, because calling an empty
// one throws std::bad_function_call.
TWexDebugSink& DebugSink()
{
    static TWexDebugSink sink;
    return sink;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so the three bytes E2
// 82 AC count as one character. The text is not validated.
std::size_t CodePointCount(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// The width is in code points, not bytes, so a multi-byte separator or minus sign does not cost
// padding. Text that is already wide enough comes back whole, never cut, and a width of 0 or less
// means no padding.
std::string PadLeft(std::string text, int width)
{
    const std::size_t len = CodePointCount(text);
    if (width > 0 && len < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - len, ' ');
    return text;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // An empty search text matches at every position, so the loop below would never end. A format
    // without a thousands separator gets here with exactly that.
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Digits of |x| (shortest form that reads back exactly) rounded half away from
// zero to the given decimals: returns the integer digits and the fraction digits.
std::pair<std::string, std::string> RoundedDigits(double x, int decimals)
{
    std::array<char, 64> buf{};
    // Without a precision argument to_chars writes the shortest digits that read back as x.
    // Rounding then works on those decimal digits: 1.005 arrives as "1.005e+00", although its
    // binary value lies slightly below 1.005.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so the '+' of an exponent such as "e+01" has to
    // be stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    int pointPos = exponent + 1; // digits before the decimal point
    if (digits == "0")
        pointPos = 1;
    // The number of leading digits that survive. For 1.005 at two decimals the digits are "1005",
    // pointPos is 1 and keep is 3; the digit at index 3 is '5', so "100" is raised to "101" and
    // the result is 1.01.
    const int keep = pointPos + decimals;
    // The first digit lies beyond the one that decides the rounding, so the result is zero: 0.0004
    // at two decimals has pointPos -3 and keep -1. With keep 0 the first digit still decides:
    // 0.006 becomes 0.01 through the carry below.
    if (keep < 0) {
        digits.clear();
    } else if (static_cast<std::size_t>(keep) < digits.size()) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            // The carry ran past the first digit, so the number gains one in front. 9.996 at two
            // decimals: "999" turns into "000", then "1000", and pointPos moves from 1 to 2,
            // giving 10.00.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // Lay the digits out around the decimal point.
    std::string intPart, fracPart;
    if (pointPos <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        // The shortest form carries no trailing zeros, so they are put back up to the point: 1500
        // has the digits "15" and pointPos 4.
        intPart = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
        fracPart = digits.substr(static_cast<std::size_t>(pointPos));
    }
    if (intPart.empty())
        intPart = "0";
    // Fills up short fractions, so 2.5 at three decimals gives "500". It also cuts the surplus
    // zeros left when all digits were dropped: 0.0004 at two decimals arrives here as "000".
    fracPart.resize(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return {intPart, fracPart};
}

// A separator goes in wherever the number of digits still to come is a multiple of three:
// "1234567" gets one before index 1 and one before index 4. The test i > 0 keeps "123" from
// starting with one.
std::string GroupThousands(const std::string& intPart, const std::string& separator)
{
    std::string out;
    const std::size_t n = intPart.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += intPart[i];
    }
    return out;
}

// Brings locale text into the plain form: no grouping, "." and "-".
std::string ToPlain(std::string_view text, const TWexNumberFormat& format)
{
    std::string s(text);
    // Grouping has to go before the decimal separator is translated. With "." for thousands and
    // "," for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order both dots
    // would be removed and 12345 would come out.
    ReplaceAll(s, format.ThousandSeparator, "");
    if (format.DecimalSeparator != ".")
        ReplaceAll(s, format.DecimalSeparator, ".");
    if (format.MinusSign != "-")
        ReplaceAll(s, format.MinusSign, "-");
    return s;
}

// Leaves out untouched on failure, so callers choose their own default. Blanks and a leading plus
// are removed here because std::from_chars accepts neither.
bool ParsePlainDouble(std::string_view text, double& out)
{
    std::string_view s = TrimView(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    // Serves only to look at the first character behind the sign. The number is parsed from s,
    // which still has its minus.
    std::string_view body = s;
    if (!body.empty() && body.front() == '-')
        body.remove_prefix(1);
    // Only decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return false;
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The parse must reach the end of the text, which rejects "12abc" and also "0x10", where it
    // stops at the 'x'. A number too large for a double, such as 1e999, is reported through ec.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Follows the same rules as ParsePlainDouble for blanks, plus sign and leftover characters, so
// "12.0" is not an integer. A value outside the range of Int fails instead of wrapping around.
template <typename Int>
bool ParsePlainInt(std::string_view text, Int& out)
{
    std::string_view s = TrimView(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || (s.front() == '-' && std::is_unsigned_v<Int>))
        return false;
    Int v{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    out = v;
    return true;
}

// With the default format the locale text "1,234" gives 1234. The same text read as plain keeps
// its comma, fails to parse and gives the default.
template <typename Int>
Int TextToIntegral(std::string_view text, Int defaultValue, bool plain)
{
    Int v{};
    const std::string s = plain ? std::string(text) : ToPlain(text, NumberFormat());
    return ParsePlainInt(s, v) ? v : defaultValue;
}

// Entry i is the code point of byte 0x80 + i; both conversion directions use this one table. The
// entries are not in ascending order, so looking up a code point needs a linear search.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes, which covers code points up to 0xFFFF. The caller passes either a
// single byte or a 16-bit table entry, so no four-byte form is needed. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns false (and advances one byte) on
// a malformed sequence.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte give the length; 0 marks a byte that cannot start a
    // sequence. i must be inside s on entry, and the length is checked against the end before
    // further bytes are read.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the first byte is skipped, so the bytes after it get their own chance to
            // decode. In E2 41 42 the E2 is malformed, but "AB" survives.
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point that needs this many bytes. It rejects overlong forms such as C0 80,
    // which would otherwise decode to 0. Surrogates and values above 0x10FFFF are refused as well.
    const char32_t minimum = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(len);
    return true;
}

} // namespace

TWexNumberFormat TWexNumberFormat::FromSymbols(std::string decimalSeparator, std::string thousandSeparator,
                                               std::string minusSign)
{
    TWexNumberFormat f;
    // Both separators are replaced together: filling in "." alone could collide with a "." used
    // for thousands. An empty thousands separator is allowed and means no grouping.
    if (decimalSeparator.empty() || decimalSeparator == thousandSeparator) {
        decimalSeparator = ".";
        thousandSeparator = ",";
    }
    f.DecimalSeparator = std::move(decimalSeparator);
    f.ThousandSeparator = std::move(thousandSeparator);
    f.MinusSign = minusSign.empty() ? "-" : std::move(minusSign);
    return f;
}

const TWexNumberFormat& NumberFormat() { return ProgramNumberFormat(); }
void SetNumberFormat(const TWexNumberFormat& format) { ProgramNumberFormat() = format; }

// m_saved is a copy taken before the body installs the new format. Nested objects must end in
// reverse order of creation, as local variables do, or an older format would be put back too
// early.
TWexScopedNumberFormat::TWexScopedNumberFormat(const TWexNumberFormat& format) : m_saved(NumberFormat())
{
    SetNumberFormat(format);
}
TWexScopedNumberFormat::~TWexScopedNumberFormat() { SetNumberFormat(m_saved); }

std::string FloatToText(int width, int decimals, bool plain, double x, const TWexNumberFormat& format)
{
    // NaN and infinity are dealt with first because their to_chars text has no exponent, which
    // RoundedDigits relies on.
    if (std::isnan(x))
        return PadLeft("NAN", width);
    if (std::isinf(x))
        return PadLeft(x > 0 ? "INF" : "-INF", width);
    decimals = std::clamp(decimals, 0, 18);
    auto [intPart, fracPart] = RoundedDigits(x, decimals);
    // Tested on the rounded digits, so a negative value that rounds to zero loses its sign: -0.004
    // at two decimals gives "0.00".
    const bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                        fracPart.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (x < 0 && !isZero)
        text = plain ? "-" : format.MinusSign;
    // With the default format and two decimals, -1234.567 yields "1234" and "57" from
    // RoundedDigits and ends up as "-1,234.57".
    text += plain ? intPart : GroupThousands(intPart, format.ThousandSeparator);
    if (decimals > 0) {
        text += plain ? "." : format.DecimalSeparator;
        text += fracPart;
    }
    return PadLeft(std::move(text), width);
}

std::string FloatToText(int width, int decimals, bool plain, double x)
{
    return FloatToText(width, decimals, plain, x, NumberFormat());
}

double SingleToReal(float x)
{
    if (!std::isfinite(x))
        return x;
    // The shortest form of a float has at most nine significant digits, so sign, point and
    // exponent fit easily.
    std::array<char, 32> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), x).ptr;
    double d = 0;
    std::from_chars(buf.data(), end, d);
    return d;
}

std::string IntToText(int64_t x, int width, bool plain)
{
    return FloatToText(width, 0, plain, static_cast<double>(x));
}
std::string ByteToText(uint8_t x, int width, bool plain) { return IntToText(x, width, plain); }
std::string WordToText(uint16_t x, int width, bool plain) { return IntToText(x, width, plain); }

double TextToFloat(std::string_view text, bool plain, double defaultValue, const TWexNumberFormat& format)
{
    double v = 0;
    const std::string s = plain ? std::string(text) : ToPlain(text, format);
    return ParsePlainDouble(s, v) ? v : defaultValue;
}

double TextToFloat(std::string_view text, bool plain, double defaultValue)
{
    return TextToFloat(text, plain, defaultValue, NumberFormat());
}

double TextToReal(std::string_view text, bool plain, double defaultValue)
{
    return TextToFloat(text, plain, defaultValue);
}

float TextToSingle(std::string_view text, bool plain, float defaultValue)
{
    // NaN marks a failed parse. It cannot be mistaken for input, because ParsePlainDouble accepts
    // only finite numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double v = TextToFloat(text, plain, nan);
    // A number a double can hold may still be too large for a float: "1e39" gives the default
    // instead of an out-of-range conversion.
    if (std::isnan(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return defaultValue;
    return static_cast<float>(v);
}

int32_t TextToInt(std::string_view text, int32_t defaultValue, bool plain)
{
    return TextToIntegral<int32_t>(text, defaultValue, plain);
}
int64_t TextToInt64(std::string_view text, int64_t defaultValue, bool plain)
{
    return TextToIntegral<int64_t>(text, defaultValue, plain);
}
// Text such as "70000" or "-1" does not fit and gives the default.
uint16_t TextToWord(std::string_view text, uint16_t defaultValue, bool plain)
{
    return TextToIntegral<uint16_t>(text, defaultValue, plain);
}

std::string RemoveThousandsSeparators(std::string_view text)
{
    std::string s(text);
    ReplaceAll(s, NumberFormat().ThousandSeparator, "");
    return s;
}

// Removes grouping before it translates the decimal separator, for the same reason as ToPlain. A
// locale minus sign stays as it is.
std::string ToDotDecimal(std::string_view text)
{
    std::string s = RemoveThousandsSeparators(text);
    if (NumberFormat().DecimalSeparator != ".")
        ReplaceAll(s, NumberFormat().DecimalSeparator, ".");
    return s;
}

double RoundUpToMultiple(double value, double step, double limit)
{
    double v = std::fabs(value);
    if (step > 0) {
        const double rest = std::fmod(v, step);
        // An exact multiple must stay put; without this test 10 with step 5 would rise to 15. For
        // 7 the rest is 2, so 3 is added. The limit comes last, so a limit of 8 turns that 10 into
        // 8, which is no multiple.
        if (rest != 0)
            v += step - rest;
    }
    return std::min(v, std::fabs(limit));
}

double RoundDownToMultiple(double value, double step, double floor)
{
    double v = std::fabs(value);
    if (step > 0)
        v -= std::fmod(v, step);
    return std::max(v, std::fabs(floor));
}

// The range test has to come first, because std::bitset::test throws for a position beyond 255.
bool CharInSet(char32_t c, const TWexByteSet& set) { return c <= 255 && set.test(c); }

void AppendWithSeparator(std::string& dest, std::string_view text, std::string_view separator)
{
    // An empty dest means nothing was joined yet, so no separator leads the text. An empty text
    // added to a filled dest still gets its separator.
    if (!dest.empty())
        dest += separator;
    dest += text;
}

void CutLeft(std::string& text, int count, std::string& head)
{
    // Here head keeps its old content; it is not cleared.
    if (text.empty() || count <= 0)
        return;
    std::size_t i = 0;
    for (int n = 0; i < text.size() && n < count; ++n) {
        // Takes one byte and then all continuation bytes behind it, so a multi-byte character is
        // never split. A count beyond the end moves the whole text.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    head = text.substr(0, i);
    text.erase(0, i);
}

// The result points into the caller's characters, so they must outlive it and stay unchanged while
// it is used.
std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimLeftText(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return std::string(text);
}

std::string TrimRightText(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool SplitFirst(std::string_view separator, std::string& text, std::string& part, bool trim)
{
    // An empty separator counts as not found. In that case text and part both stay as they were,
    // which SplitText relies on for its remainder.
    const std::size_t pos = separator.empty() ? std::string::npos : text.find(separator);
    if (pos == std::string::npos)
        return false;
    part = text.substr(0, pos);
    text.erase(0, pos + separator.size());
    if (trim)
        part = TrimText(part);
    return true;
}

// Consumes text. Splitting "a,b,c" at "," gives "a" and "b" and leaves "c" in text; with
// wsoKeepRemainder "c" becomes the last item and text ends up empty.
bool SplitText(std::string_view separator, std::string& text, TWexStringArray& items, unsigned options)
{
    const bool keepRemainder = HasBits(options, wsoKeepRemainder);
    const bool skipEmpty = HasBits(options, wsoSkipEmpty);
    const bool trim = HasBits(options, wsoTrim);
    const auto trimRemaining = [&] {
        if (!trim || separator.empty())
            return;
        // The separator may itself be a blank, such as a tab. Trimming "\ta" would then swallow
        // the separator and lose the empty first field, so an end where the separator stands is
        // left alone.
        if (!std::string_view(text).starts_with(separator))
            text = TrimLeftText(text);
        if (!std::string_view(text).ends_with(separator))
            text = TrimRightText(text);
    };
    const auto add = [&](std::string part) {
        if (!(part.empty() && skipEmpty))
            items.push_back(std::move(part));
    };

    items.clear();
    trimRemaining();
    std::string part;
    while (!text.empty() && SplitFirst(separator, text, part, trim)) {
        add(part);
        trimRemaining();
    }
    // Also runs when text is empty: "a," gives "a" and "", and an empty input gives one empty
    // item, unless wsoSkipEmpty is set.
    if (keepRemainder) {
        add(trim ? TrimText(text) : text);
        text.clear();
    }
    return !items.empty();
}

std::string RemoveExtension(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" stays whole. Only the last
    // extension goes: "x.tar.gz" becomes "x.tar".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(fileName);
    return std::string(fileName.substr(0, dot));
}

std::string Utf8ToWindows1252(std::string_view utf8, std::size_t* replaced)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t bad = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        // DecodeUtf8 has already moved i forward by one byte, so the loop advances on bad input
        // too, and each rejected byte yields one '?'.
        if (!DecodeUtf8(utf8, i, cp)) {
            out += '?';
            ++bad;
            continue;
        }
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = std::find(Cp1252High.begin(), Cp1252High.end(), static_cast<char16_t>(cp));
        // The search above used cp cut to 16 bits, so this range test is essential: 0x120AC would
        // otherwise match the entry 0x20AC.
        if (cp <= 0xFFFF && it != Cp1252High.end()) {
            out += static_cast<char>(0x80 + (it - Cp1252High.begin()));
        } else {
            out += '?';
            ++bad;
        }
    }
    if (replaced)
        *replaced = bad;
    return out;
}

std::string Windows1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        // Only bytes 0x80 to 0x9F need the table; all others equal their code point. Every byte
        // has a result, so this direction reports no failures.
        if (b >= 0x80 && b < 0xA0)
            AppendUtf8(out, Cp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

void DebugMessage(std::string_view text)
{
    if (!text.empty() && DebugSink())
        DebugSink()(text);
}

TWexDebugSink SetDebugMessageSink(TWexDebugSink sink)
{
    // The swap leaves the previous sink in the parameter, which is then returned so the caller can
    // put it back later. Passing an empty sink turns the output off.
    std::swap(DebugSink(), sink);
    return sink;
}
