// The updater's window and the timer that starts the run once it is shown.
#include "Mainform.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "Ulog.h"

// Shows a small notice and runs the update from it. Showing the window starts a timer; its tick
// stops the timer, runs the updater on the window's own thread with the stored arguments, records
// any error text and closes the window. The text can still be read through RunError afterwards.
TMainForm1::TMainForm1(std::vector<std::string> args, TRefitterSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_lstArgs(std::move(args)),
      m_refitter(std::move(settings))
{
    setObjectName("TMainForm1");
    setWindowTitle("Automatic Updater");
    setFixedSize(374, 52);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto* Shape1 = new QFrame(this);
    // The style sheet below selects by this object name; renaming one without the other loses the
    // border.
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(rect());
    Shape1->setStyleSheet("QFrame#Shape1 { border: 2px solid rgb(0, 86, 185); }");

    lblMessage = new QLabel("Please wait updating files....", this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setGeometry(rect());
    lblMessage->setAlignment(Qt::AlignCenter);
    QFont font("Arial");
    font.setBold(true);
    font.setPixelSize(13);
    lblMessage->setFont(font);

    // The centre of the 374 by 52 window is (186, 25), so on a 1920 by 1080 screen at the origin
    // it moves to (773, 514).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(settings.Pause);
    connect(Timer1, &QTimer::timeout, this, &TMainForm1::Timer1Timer);
}

void TMainForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

void TMainForm1::Timer1Timer()
{
    // QTimer repeats until stopped; stopping it first keeps a second tick from starting another
    // run.
    Timer1->stop();
    try {
        m_refitter.StartUpdate(m_lstArgs);
        m_strRunError = m_refitter.RunError();
    } catch (const std::exception& error) {
        m_strRunError = error.what();
    }
    close();
}
