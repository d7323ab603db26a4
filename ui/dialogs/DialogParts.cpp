// Pieces the small dialogs share (see DialogParts.h).
#include "DialogParts.h"
#include "Pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

void SetFontStyle(QWidget& widget, const TFontStyle& style)
{
    QFont font = widget.font();
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    font.setPointSizeF(font.pointSizeF() * style.Scale);
    widget.setFont(font);
}

QLabel* HeadingLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    SetFontStyle(*label, {.Bold = true, .Scale = 1.3});
    return label;
}

QPushButton* DialogButton(const QString& caption, const char* objectName, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    // Return belongs to the dialog's own buttons, not to whichever has focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* PictureLabel(const char* picture, const char* objectName, int size, const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setPixmap(QIcon(PicturePath(QLatin1String(picture))).pixmap(QSize(size, size)));
    label->setFixedSize(size, size);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void CentreOnScreen(QWidget& window)
{
    window.adjustSize();
    const QWidget* anchor = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void CentreOver(QWidget& window, const QWidget& over)
{
    QRect frame = window.frameGeometry();
    frame.moveCenter(over.frameGeometry().center());
    window.move(frame.topLeft());
}
