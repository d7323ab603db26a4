// The busy-message window (see WXMessage.h).
#include "WXMessage.h"
#include "DialogParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QSize WindowSize(374, 52);
constexpr int FrameWidth = 2;
const QColor FrameColor(0x00, 0x56, 0xB9);

} // namespace

TWXMsg::TWXMsg(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_label(new QLabel(DefaultBusyText, this))
{
    setObjectName(QStringLiteral("WXMsg"));
    setFixedSize(WindowSize);
    m_label->setObjectName(QStringLiteral("lblMessage"));
    m_label->setAlignment(Qt::AlignCenter);
    SetFontStyle(*m_label, {.Bold = true});
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(FrameWidth + 4, FrameWidth, FrameWidth + 4, FrameWidth);
    layout->addWidget(m_label);
}

void TWXMsg::DisplayMessage(const QString& strMsg)
{
    if (m_label->text() != strMsg)
        m_label->setText(strMsg);
    CentreOnScreen(*this);
    show();
    raise();
    // The caller keeps working without returning to the event loop: paint now.
    repaint();
    QCoreApplication::processEvents();
}

void TWXMsg::HideMessage()
{
    hide();
    QCoreApplication::processEvents();
}

QString TWXMsg::Text() const
{
    return m_label->text();
}

void TWXMsg::paintEvent(QPaintEvent*)
{
    // Two fills instead of a pen: a wide pen leaves the corner pixels out.
    QPainter painter(this);
    painter.fillRect(rect(), FrameColor);
    painter.fillRect(rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth), Qt::white);
}
