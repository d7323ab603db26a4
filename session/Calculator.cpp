// The calculator's arithmetic (see Calculator.h).
#include "Calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// More digits than a double holds would only show noise.
constexpr int MaxDigits = 16;
// Results are rounded to what a double carries reliably, so 0.1 + 0.2 shows 0.3.
constexpr int ShownPrecision = 15;

} // namespace

// Parses the entry only while a number is being typed. Otherwise it returns m_value, which keeps
// digits the display text has dropped: 1 / 3 shows 0.333333333333333, yet a following * 3 works on
// the full quotient.
double TCalculator::Value() const
{
    if (Error())
        return 0;
    if (!m_typing)
        return m_value;
    std::string text = m_entry;
    // from_chars accepts only '.' as decimal point, whatever the locale. It stops at a trailing
    // point, so a half-typed "5." reads as 5.
    std::replace(text.begin(), text.end(), m_point, '.');
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<TCalcKey> TCalculator::KeyOfChar(char c) const
{
    if (c >= '0' && c <= '9')
        return static_cast<TCalcKey>(static_cast<int>(TCalcKey::D0) + (c - '0'));
    if (c == '.' || c == ',' || c == m_point)
        return TCalcKey::Point;
    switch (c) {
    case '+': return TCalcKey::Add;
    case '-': return TCalcKey::Subtract;
    case '*': return TCalcKey::Multiply;
    case '/': return TCalcKey::Divide;
    case '=': return TCalcKey::Equals;
    case '%': return TCalcKey::Percent;
    default: return std::nullopt;
    }
}

void TCalculator::Press(TCalcKey key)
{
    if (key >= TCalcKey::D0 && key <= TCalcKey::D9) {
        Digit(static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(TCalcKey::D0))));
        return;
    }
    switch (key) {
    case TCalcKey::Point: Point(); return;
    case TCalcKey::Add: Operator(TOp::Add); return;
    case TCalcKey::Subtract: Operator(TOp::Subtract); return;
    case TCalcKey::Multiply: Operator(TOp::Multiply); return;
    case TCalcKey::Divide: Operator(TOp::Divide); return;
    case TCalcKey::Equals: Equals(); return;
    case TCalcKey::Percent:
    case TCalcKey::Sign:
    case TCalcKey::SquareRoot:
    case TCalcKey::Reciprocal: Unary(key); return;
    case TCalcKey::Back: Back(); return;
    case TCalcKey::ClearEntry:
        // m_pending and m_acc stay, so 2 + 3 CE 4 = still gives 6. After an error there is nothing
        // left to keep, as SetError has already dropped them.
        m_error.clear();
        m_entry = "0";
        m_typing = m_fresh = true;
        return;
    case TCalcKey::Clear: ClearAll(); return;
    case TCalcKey::MemoryClear:
        m_memory = 0;
        m_memoryUsed = false;
        return;
    default: break;
    }
    // The other memory keys work on a number, not on an error.
    if (Error())
        return;
    const double v = Value();
    switch (key) {
    case TCalcKey::MemoryRecall:
        ShowValue(m_memory);
        m_fresh = true;
        return;
    case TCalcKey::MemoryStore: m_memory = v; break;
    case TCalcKey::MemoryAdd: m_memory += v; break;
    case TCalcKey::MemorySubtract: m_memory -= v; break;
    default: return;
    }
    m_memoryUsed = true;
    // The display keeps its text; the next digit starts a new number.
    m_value = v;
    // Value() reads m_value from here on, hence the copy above. m_fresh is left alone, so a stored
    // operand still counts: 2 + 3 followed by memory store and = gives 5.
    m_typing = false;
}

void TCalculator::Digit(char digit)
{
    if (Error())
        ClearAll();
    if (!m_typing) {
        m_entry = "0";
        m_typing = m_fresh = true;
    }
    // Counts digits only, so sign and decimal point are free, but the leading zero of "0.5" uses
    // one of the sixteen places.
    if (std::count_if(m_entry.begin(), m_entry.end(), [](char c) { return c >= '0' && c <= '9'; }) >= MaxDigits)
        return;
    if (m_entry == "0")
        m_entry = digit;
    else if (m_entry == "-0")
        m_entry = std::string("-") + digit;
    else
        m_entry += digit;
}

void TCalculator::Point()
{
    if (Error())
        ClearAll();
    if (!m_typing) {
        m_entry = "0";
        m_typing = m_fresh = true;
    }
    if (m_entry.find(m_point) == std::string::npos)
        m_entry += m_point;
}

// Only a fresh operand triggers the pending operation. In 2 + 3 * 4 = the times key computes 5 and
// stores it as left operand, and equals gives 20. In 2 + * 4 = the times key finds m_fresh false
// and merely replaces the plus, so the result is 8.
void TCalculator::Operator(TOp op)
{
    if (Error())
        return;
    if (!m_pending) {
        m_acc = Value();
        ShowValue(m_acc);
    } else if (m_fresh) {
        // A chain works left to right: 2 + 3 * 4 is 20.
        const std::optional<double> result = Apply(m_acc, *m_pending, Value());
        // Apply has already set the error and cleared everything; going on would read an empty
        // result and leave an operator pending beside the message.
        if (!result)
            return;
        m_acc = *result;
        ShowValue(m_acc);
    }
    // An operator right after another one replaces it.
    m_pending = op;
    m_fresh = false;
}

// Takes the right operand from the display even if none was given after the operator: 5 + = gives
// 10. Operation and operand are remembered, so another = gives 15, and typing 7 = after that
// applies them to the new number, giving 12.
void TCalculator::Equals()
{
    if (Error())
        return;
    std::optional<double> result;
    if (m_pending) {
        m_lastOp = m_pending;
        m_lastOperand = Value();
        result = Apply(m_acc, *m_pending, m_lastOperand);
        m_pending.reset();
    } else if (m_lastOp) {
        result = Apply(Value(), *m_lastOp, m_lastOperand);
    } else {
        result = Value();
    }
    if (!result)
        return;
    m_acc = *result;
    ShowValue(*result);
    m_fresh = false;
}

void TCalculator::Unary(TCalcKey key)
{
    if (Error())
        return;
    const double v = Value();
    if (key == TCalcKey::Sign && m_typing) {
        // The number being typed keeps its digits (and trailing decimal point).
        if (m_entry.front() == '-')
            m_entry.erase(0, 1);
        else
            m_entry.insert(0, 1, '-');
        return;
    }
    double result = 0;
    switch (key) {
    case TCalcKey::Percent:
        // For + and - the percentage is taken of the left operand: 200 + 10 % shows 20, and = then
        // gives 220. With * pending, 10 % is simply 0.1.
        result = m_pending && (*m_pending == TOp::Add || *m_pending == TOp::Subtract) ? m_acc * v / 100 : v / 100;
        break;
    case TCalcKey::Sign: result = -v; break;
    case TCalcKey::SquareRoot:
        if (v < 0) {
            SetError(CalcInvalidInputText);
            return;
        }
        result = std::sqrt(v);
        break;
    case TCalcKey::Reciprocal:
        if (v == 0) {
            SetError(CalcDivideByZeroText);
            return;
        }
        result = 1 / v;
        break;
    default: return;
    }
    ShowValue(result);
    // Makes the result count as a given operand: after 9 + and square root, the next operator
    // computes 9 + 3 instead of replacing the plus.
    m_fresh = true;
}

void TCalculator::Back()
{
    if (Error()) {
        m_error.clear();
        m_entry = "0";
        m_typing = m_fresh = true;
        return;
    }
    // A result is not edited character by character.
    if (!m_typing)
        return;
    m_entry.pop_back();
    if (m_entry.empty() || m_entry == "-")
        m_entry = "0";
}

void TCalculator::ClearAll()
{
    m_error.clear();
    m_entry = "0";
    m_value = m_acc = m_lastOperand = 0;
    m_typing = m_fresh = false;
    m_pending.reset();
    m_lastOp.reset();
}

std::optional<double> TCalculator::Apply(double left, TOp op, double right)
{
    double result = 0;
    switch (op) {
    case TOp::Add: result = left + right; break;
    case TOp::Subtract: result = left - right; break;
    case TOp::Multiply: result = left * right; break;
    case TOp::Divide:
        if (right == 0) {
            SetError(CalcDivideByZeroText);
            return std::nullopt;
        }
        result = left / right;
        break;
    }
    if (!std::isfinite(result)) {
        SetError(CalcOverflowText);
        return std::nullopt;
    }
    return result;
}

void TCalculator::ShowValue(double value)
{
    if (!std::isfinite(value)) {
        SetError(CalcOverflowText);
        return;
    }
    m_value = value;
    m_entry = Format(value);
    m_typing = false;
}

void TCalculator::SetError(const char* text)
{
    // Has to come first because ClearAll empties m_error as well. An error thus ends the pending
    // chain and the repeat operation, while the memory survives.
    ClearAll();
    m_error = text;
}

std::string TCalculator::Format(double value) const
{
    if (value == 0)
        return "0"; // never "-0"
    char buffer[64];
    // General format drops trailing zeros and uses an exponent for large values, 1e15 showing as
    // 1e+15. Fifteen digits with sign, point and exponent fit the buffer, so the error code is not
    // tested.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, ShownPrecision).ptr;
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), '.', m_point);
    return text;
}
