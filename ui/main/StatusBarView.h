// The status bar of the main menu (pnlStatus): whether a project is active
// (a click returns to it), its type, its name, and the update indicator.
#pragma once

#include "StatusTexts.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TStatusBarView : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBarView(QWidget* parent = nullptr);
    void Show(const TStatusTexts& texts);

signals:
    void ActiveClicked();

private:
    QPushButton* m_active;
    QLabel* m_type;
    QLabel* m_name;
    QLabel* m_update;
};
