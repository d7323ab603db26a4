// The print confirmation box (see PrintSetup2.h).
#include "PrintSetup2.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for confirmation before printing and reports the answer as a number kept in m_result.
// Execute shows the box and returns that number once "&Abort", "&Print" or closing ends it, while
// "&Setup" leaves it open. The number is reset whenever the box is shown, so one box can be used
// repeatedly.
TPrinterBox::TPrinterBox(QPrinter& printer, QWidget* parent, std::function<void()> setup)
    : QDialog(parent), m_printer(printer), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("PrinterBox"));
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    auto* text = new QLabel(QStringLiteral("Print Report?"), this);
    text->setObjectName(QStringLiteral("lblPrintReport"));
    QFont font = text->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    text->setFont(font);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, const QString& name, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setMinimumWidth(89);
        buttons->addWidget(b);
        return b;
    };
    m_abort = button(QStringLiteral("&Abort"), QStringLiteral("btnAbort"), {});
    QPushButton* setupButton = button(QStringLiteral("&Setup"), QStringLiteral("btnSetup"),
                                      QStringLiteral("Setup printer and papersize"));
    QPushButton* print = button(QStringLiteral("&Print"), QStringLiteral("btnPrint"), QStringLiteral("Print now"));
    print->setDefault(true);
    print->setDefault(true);
    layout->addLayout(buttons);
    // Fixes the size to what the finished layout needs, so it must follow the last widget added.
    setFixedSize(sizeHint());

    connect(m_abort, &QPushButton::clicked, this, [this] {
        m_result = -1;
        reject();
    });
    connect(setupButton, &QPushButton::clicked, this, [this] {
        // Neither accept nor reject is called, so the box stays open for a later "&Print" or
        // "&Abort". The given function replaces the printer dialog entirely.
        m_result = 0;
        if (m_setup) {
            m_setup();
            return;
        }
        QPrintDialog dialog(&m_printer, this);
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        dialog.exec();
    });
    connect(print, &QPushButton::clicked, this, [this] {
        m_result = 1;
        accept();
    });
}

int TPrinterBox::Execute()
{
    exec();
    return m_result;
}

void TPrinterBox::showEvent(QShowEvent* event)
{
    // Clears the answer of an earlier showing; otherwise closing the box after a former "&Print"
    // would still return 1.
    m_result = 0;
    QDialog::showEvent(event);
}

void TPrinterBox::keyPressEvent(QKeyEvent* event)
{
    // Escape is the cancel button's key, as "&Abort" is the box's cancel button.
    if (event->key() == Qt::Key_Escape) {
        // Clicking the button sets -1 before the box closes. QDialog's own handling of Escape
        // would only reject and leave the result at 0.
        m_abort->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
