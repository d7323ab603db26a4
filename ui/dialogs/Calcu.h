// The calculator window the step pages open beside the main window: a small
// pocket calculator of our own, its arithmetic in the session's TCalculator;
// the window forwards its buttons and the keyboard and shows the display.
#pragma once

#include "Calculator.h"

#include <QDialog>

class QLabel;

class TCalculatorForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalculatorForm(QWidget* parent = nullptr);

    // Shows the window centred on the main window without blocking it.
    void ShowOver(const QWidget& mainWindow);
    QString Display() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Press(TCalcKey key);

    TCalculator m_calc;
    QLabel* m_display = nullptr;
    QLabel* m_memory = nullptr;
    qreal m_displayPoints = 0; // the display's font size for short numbers
};
