// TLink (see uLink.h).
#include "uLink.h"

#include "LinkActions.h"

#include <QMouseEvent>

// Turns a QLabel into underlined blue text that reacts to the mouse. Entering the label saves its
// text colour and cursor before the hover look goes on, and leaving puts the saved pair back. A
// left click goes to the desktop's opener or to the clicked signal.
TLink::TLink(QWidget* parent) : TLink(QString(), parent)
{
}

TLink::TLink(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetFontColor(Qt::blue);
    setTextFormat(Qt::PlainText);
    // Its width follows the caption; 50 is the least it takes.
    setMinimumWidth(50);
    resize(50, sizeHint().height());
}

QColor TLink::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLink::SetFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLink::enterEvent(QEnterEvent* event)
{
    // A second enter without a leave between must not save the hover colour as the one to restore.
    if (!m_hovered) {
        m_hovered = true;
        m_prevColor = FontColor();
        m_prevCursor = cursor();
    }
    SetFontColor(m_hoverColor);
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void TLink::leaveEvent(QEvent* event)
{
    if (m_hovered) {
        m_hovered = false;
        SetFontColor(m_prevColor);
        setCursor(m_prevCursor);
    }
    QLabel::leaveEvent(event);
}

void TLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The release reaches the label even when the pointer was dragged off it after the press, so
    // the position is tested too.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (!m_link.isEmpty())
        OpenWithDesktop(m_link);
    else
        emit clicked();
}
