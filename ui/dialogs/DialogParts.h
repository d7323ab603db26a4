// Pieces the small dialogs share: a bold heading, a named button with its
// hint, a picture of the program by name, and placing a window on the
// screen or over another window.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// How a label's text stands out from the dialog's font.
struct TFontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    double Scale = 1;
};
void SetFontStyle(QWidget& widget, const TFontStyle& style);

QLabel* HeadingLabel(const QString& text, QWidget* parent);
QPushButton* DialogButton(const QString& caption, const char* objectName, const QString& hint, QWidget* parent);
// A picture of the program ("app-fan") that can be clicked, fitted into a
// square of size pixels.
QLabel* PictureLabel(const char* picture, const char* objectName, int size, const QString& hint, QWidget* parent);

// Moves a window (laid out at its final size) to the centre of the screen
// its parent is on, or of the primary screen.
void CentreOnScreen(QWidget& window);
// Moves a window to the centre of another window.
void CentreOver(QWidget& window, const QWidget& over);
