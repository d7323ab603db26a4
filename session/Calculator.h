// The calculator window's arithmetic as a plain object: the keys of a
// standard pocket calculator (digits, decimal point, the four operations
// chained left to right, equals with repeat, percent, sign, square root,
// reciprocal, backspace, clear entry, clear and the memory keys) and the
// display text with as many decimals as the value needs. The window only
// forwards its buttons and the keyboard to it.
#pragma once

#include <optional>
#include <string>

enum class TCalcKey {
    D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    Point,
    Add, Subtract, Multiply, Divide,
    Equals,
    Percent,     // of the first operand for + and -, a hundredth otherwise
    Sign,
    SquareRoot,
    Reciprocal,
    Back,        // drops the last typed character
    ClearEntry,  // CE: the number being entered only
    Clear,       // C: everything but the memory
    MemoryClear, MemoryRecall, MemoryStore, MemoryAdd, MemorySubtract
};

// Messages the display shows instead of a number; the next digit starts afresh.
inline constexpr const char* CalcDivideByZeroText = "Cannot divide by zero";
inline constexpr const char* CalcInvalidInputText = "Invalid input";
inline constexpr const char* CalcOverflowText = "Overflow";

class TCalculator {
public:
    // decimalPoint: the character the display uses (the user's locale).
    explicit TCalculator(char decimalPoint = '.') : m_point(decimalPoint) {}

    void Press(TCalcKey key);

    const std::string& Display() const { return m_error.empty() ? m_entry : m_error; }
    bool Error() const { return !m_error.empty(); }
    // Something is kept in the memory (the window shows "M").
    bool MemoryUsed() const { return m_memoryUsed; }
    // The number on the display (0 while it shows an error).
    double Value() const;

    // The key a typed character stands for: digits, either decimal
    // separator, + - * / = and %.
    std::optional<TCalcKey> KeyOfChar(char c) const;

private:
    enum class TOp { Add, Subtract, Multiply, Divide };
    void Digit(char digit);
    void Point();
    void Operator(TOp op);
    void Equals();
    void Unary(TCalcKey key);
    void Back();
    void ClearAll();
    // Applies an operation; an error leaves the calculator in its error state.
    std::optional<double> Apply(double left, TOp op, double right);
    void ShowValue(double value);
    void SetError(const char* text);
    std::string Format(double value) const;

    char m_point;
    std::string m_entry = "0"; // the number shown (typed, or a result written out)
    std::string m_error;
    double m_value = 0;        // the number shown while it is not being typed
    bool m_typing = false;     // digits are appended to the entry
    bool m_fresh = false;      // the display holds an operand given since the last operator
    double m_acc = 0;          // the left operand of the pending operation
    std::optional<TOp> m_pending;
    std::optional<TOp> m_lastOp; // "=" again repeats the last operation
    double m_lastOperand = 0;
    double m_memory = 0;
    bool m_memoryUsed = false;
};
