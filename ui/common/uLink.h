// TLink: a label that behaves like a hyperlink. It is underlined and blue,
// shows its hover colour and the hand cursor while the mouse is over it, and
// a click opens its URL with the desktop's opener or, without a URL, emits
// clicked for its owner to act on.
#pragma once

#include <QColor>
#include <QLabel>

class TLink : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE SetHoverColor)
public:
    explicit TLink(QWidget* parent = nullptr);
    TLink(const QString& text, QWidget* parent = nullptr);

    QString URL() const { return m_link; }
    void SetURL(const QString& url) { m_link = url; }
    QColor HoverColor() const { return m_hoverColor; }
    void SetHoverColor(const QColor& color) { m_hoverColor = color; }
    // The colour of the text (the palette's window text).
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_link;
    QColor m_hoverColor{Qt::red};
    QColor m_prevColor;
    QCursor m_prevCursor;
    bool m_hovered = false;
};
