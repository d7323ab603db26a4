// The calculator window (see Calcu.h).
#include "Calcu.h"
#include "DialogParts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts a keypad and a display around a TCalculator. Clicked buttons and typed keys both become a
// TCalcKey and meet in TCalculatorForm::Press, which passes the key on and then redraws the number
// and the memory mark from the calculator. The window does no arithmetic itself. The Keys table
// gives each button its key, caption and place in the grid.
constexpr QSize WindowSize(248, 253);

// The display follows the user's decimal separator when it is a plain character.
char LocaleDecimalPoint()
{
    // A comma comes back as ',', while a separator outside ASCII or longer than one character
    // falls back to '.', because the calculator takes a single char.
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.front().unicode() < 0x80 ? point.front().toLatin1() : '.';
}

// One button and its cells in the grid, counted from 0. The spans let "0" cover columns 0 and 1 of
// row 5, and "=" rows 4 and 5 of column 4. Captions are UTF-8, as some are not ASCII.
struct TKeyButton {
    TCalcKey Key;
    const char* Caption;
    const char* Name;
    int Row, Column, RowSpan, ColumnSpan;
};

// The keys in the order of a desk calculator: memory, editing, digits with operations.
constexpr TKeyButton Keys[] = {
    {TCalcKey::MemoryClear, "MC", "btnMC", 0, 0, 1, 1},
    {TCalcKey::MemoryRecall, "MR", "btnMR", 0, 1, 1, 1},
    {TCalcKey::MemoryStore, "MS", "btnMS", 0, 2, 1, 1},
    {TCalcKey::MemoryAdd, "M+", "btnMPlus", 0, 3, 1, 1},
    {TCalcKey::MemorySubtract, "M-", "btnMMinus", 0, 4, 1, 1},
    {TCalcKey::Back, "\u2190", "btnBack", 1, 0, 1, 1},
    {TCalcKey::ClearEntry, "CE", "btnCE", 1, 1, 1, 1},
    {TCalcKey::Clear, "C", "btnC", 1, 2, 1, 1},
    {TCalcKey::Sign, "\u00b1", "btnSign", 1, 3, 1, 1},
    {TCalcKey::SquareRoot, "\u221a", "btnSqrt", 1, 4, 1, 1},
    {TCalcKey::D7, "7", "btn7", 2, 0, 1, 1},
    {TCalcKey::D8, "8", "btn8", 2, 1, 1, 1},
    {TCalcKey::D9, "9", "btn9", 2, 2, 1, 1},
    {TCalcKey::Divide, "/", "btnDivide", 2, 3, 1, 1},
    {TCalcKey::Percent, "%", "btnPercent", 2, 4, 1, 1},
    {TCalcKey::D4, "4", "btn4", 3, 0, 1, 1},
    {TCalcKey::D5, "5", "btn5", 3, 1, 1, 1},
    {TCalcKey::D6, "6", "btn6", 3, 2, 1, 1},
    {TCalcKey::Multiply, "*", "btnMultiply", 3, 3, 1, 1},
    {TCalcKey::Reciprocal, "1/x", "btnReciprocal", 3, 4, 1, 1},
    {TCalcKey::D1, "1", "btn1", 4, 0, 1, 1},
    {TCalcKey::D2, "2", "btn2", 4, 1, 1, 1},
    {TCalcKey::D3, "3", "btn3", 4, 2, 1, 1},
    {TCalcKey::Subtract, "-", "btnSubtract", 4, 3, 1, 1},
    {TCalcKey::Equals, "=", "btnEquals", 4, 4, 2, 1},
    {TCalcKey::D0, "0", "btn0", 5, 0, 1, 2},
    {TCalcKey::Point, ".", "btnPoint", 5, 2, 1, 1},
    {TCalcKey::Add, "+", "btnAdd", 5, 3, 1, 1},
};

} // namespace

TCalculatorForm::TCalculatorForm(QWidget* parent) : QDialog(parent), m_calc(LocaleDecimalPoint())
{
    setObjectName(QStringLiteral("CalculatorForm"));
    setWindowTitle(QStringLiteral("Calculator"));
    // The fixed size also gives width() its final value at once, which Press relies on when the
    // constructor calls it before the window is shown.
    setFixedSize(WindowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* display = new QHBoxLayout;
    display->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlDisplay"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    panel->setLayout(display);
    display->setContentsMargins(6, 2, 6, 2);
    m_memory = new QLabel(panel);
    m_memory->setObjectName(QStringLiteral("lblMemory"));
    m_display = new QLabel(panel);
    m_display->setObjectName(QStringLiteral("lblDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_displayPoints = m_display->font().pointSizeF() * 1.5; // set with the first key below
    display->addWidget(m_memory);
    display->addWidget(m_display, 1);
    layout->addWidget(panel);

    auto* keys = new QGridLayout;
    keys->setSpacing(4);
    for (const TKeyButton& k : Keys) {
        // The point key shows the same separator the calculator was constructed with, so the
        // table's "." serves only as a placeholder.
        const QString caption = k.Key == TCalcKey::Point ? QString(QLatin1Char(LocaleDecimalPoint()))
                                                         : QString::fromUtf8(k.Caption);
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(k.Name));
        // The keyboard goes to the window, never to a key that was clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog can otherwise become its default button, while Enter means "="
        // here.
        button->setAutoDefault(false);
        // Ignoring the size hints lets the grid share out the space evenly rather than by the
        // width of the captions.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        keys->addWidget(button, k.Row, k.Column, k.RowSpan, k.ColumnSpan);
        connect(button, &QPushButton::clicked, this, [this, key = k.Key] { Press(key); });
    }
    layout->addLayout(keys, 1);
    // Fills the display for the first time. It has to stay below the creation of both labels and
    // the setting of m_displayPoints, all of which Press uses.
    Press(TCalcKey::Clear);
}

// Can be called again while the window is open: it is then centred anew and brought to the front.
void TCalculatorForm::ShowOver(const QWidget& mainWindow)
{
    CentreOver(*this, mainWindow);
    show();
    raise();
    activateWindow();
}

QString TCalculatorForm::Display() const
{
    return m_display->text();
}

// Translates the keyboard into calculator keys. Escape clears the calculation and so does not
// close the window, as it would in a plain QDialog. Keys without a meaning here go on to the base
// class.
void TCalculatorForm::keyPressEvent(QKeyEvent* event)
{
    std::optional<TCalcKey> key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = TCalcKey::Equals; break;
    case Qt::Key_Escape: key = TCalcKey::Clear; break;
    case Qt::Key_Backspace: key = TCalcKey::Back; break;
    case Qt::Key_Delete: key = TCalcKey::ClearEntry; break;
    default:
        // Keys such as the arrows carry no text and leave key unset; characters outside ASCII are
        // skipped because KeyOfChar is given a char.
        if (event->text().size() == 1 && event->text().front().unicode() < 0x80)
            key = m_calc.KeyOfChar(event->text().front().toLatin1());
    }
    if (!key) {
        QDialog::keyPressEvent(event);
        return;
    }
    Press(*key);
}

void TCalculatorForm::Press(TCalcKey key)
{
    m_calc.Press(key);
    const QString text = QString::fromStdString(m_calc.Display());
    // Long numbers and the messages get a smaller font rather than being cut.
    QFont font = m_display->font();
    // Each press starts again from the full size, so the display grows back when a long number
    // gives way to a short one.
    font.setPointSizeF(m_displayPoints);
    // With the fixed width of 248 this leaves 208 pixels for the text.
    const int room = width() - 40;
    // Shrinks in steps of half a point until the text fits, but not below half the full size: from
    // 18 points it goes 17.5, 17 and so on, and stops at 9 even if the text is still too wide.
    while (font.pointSizeF() > m_displayPoints / 2 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    m_display->setFont(font);
    m_display->setText(text);
    m_memory->setText(m_calc.MemoryUsed() ? QStringLiteral("M") : QString());
}
