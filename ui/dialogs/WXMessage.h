// The busy-message window: a small white borderless window on top of the
// main window with one bold line, shown while the program works without
// returning to its event loop (the update check, for one).
#pragma once

#include <QWidget>

class QLabel;

inline const QString DefaultBusyText = QStringLiteral("Initializing, please wait...");

class TWXMsg : public QWidget {
    Q_OBJECT
public:
    // mainWindow: the window the message stays on top of.
    explicit TWXMsg(QWidget* mainWindow = nullptr);

    // Shows the message centred on the screen and paints it at once.
    void DisplayMessage(const QString& strMsg);
    void HideMessage();
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
};
