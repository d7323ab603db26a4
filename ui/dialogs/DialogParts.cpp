// Pieces the small dialogs share (see DialogParts.h).
#include "DialogParts.h"
#include "Pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

// Creates the styled labels, buttons and pictures the dialogs are put together from, and places
// finished windows. The widgets made here belong to the parent passed in, so the caller does not
// delete them. CentreOnScreen first fits the window to its contents, while CentreOver takes its
// size as it stands.
void SetFontStyle(QWidget& widget, const TFontStyle& style)
{
    QFont font = widget.font();
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    // The scale applies to the size the widget has now, so calls add up: 10 points at 1.3 become
    // 13, and a second call makes 16.9.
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
    // Enter presses the focused button (else the dialog's default one).
    return button;
}

QLabel* PictureLabel(const char* picture, const char* objectName, int size, const QString& hint, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // The label takes the picture's own shape, so a frame around it hugs the picture.
    QSvgRenderer svg(PicturePath(QLatin1String(picture)));
    // A drawing of 200 x 100 with size 96 gives 96 x 48. One without a usable size, such as a file
    // that did not load, gets the full square.
    const QSize shape = svg.defaultSize().isEmpty() ? QSize(size, size)
                                                    : svg.defaultSize().scaled(size, size, Qt::KeepAspectRatio);
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    // The pixmap is made in device pixels, 192 x 96 for that shape at a ratio of 2, and is told
    // the ratio below so that it still shows at 96 x 48.
    QPixmap pixmap(shape * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    // Painting has to end before the pixmap is changed and handed to the label.
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setFixedSize(shape);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void CentreOnScreen(QWidget& window)
{
    // The size must be final before the centre is worked out, or the window would end up off
    // centre.
    window.adjustSize();
    const QWidget* anchor = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    // With no screen to measure, the window stays where it is.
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
