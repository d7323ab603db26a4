// The print confirmation box ("Print Report?"): "&Abort", "&Setup" and
// "&Print". Its result tells the window that showed it whether to print:
// 0 while shown (and after "&Setup" or closing the box), -1 after "&Abort",
// 1 after "&Print".
#pragma once

#include <QDialog>

#include <functional>

class QPrinter;
class QPushButton;

class TPrinterBox : public QDialog {
    Q_OBJECT
public:
    // "&Setup" opens the printer-setup dialog on printer (the main window's
    // printer, which outlives the box); setup replaces that dialog when given.
    explicit TPrinterBox(QPrinter& printer, QWidget* parent = nullptr, std::function<void()> setup = {});

    int Result() const { return m_result; }
    // Shows the box modally; the result.
    int Execute();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPrinter& m_printer;
    std::function<void()> m_setup;
    int m_result = 0;
    QPushButton* m_abort = nullptr;
};
