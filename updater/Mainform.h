// The updater's window: a small frameless notice shown while the run goes on.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "RefitterRun.h"

class QLabel;
class QTimer;

class TMainForm1 : public QWidget {
public:
    TMainForm1(std::vector<std::string> args, TRefitterSettings settings, QWidget* parent = nullptr);

    // What went wrong in the run besides single files (empty after a clean run).
    const std::string& RunError() const { return m_strRunError; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1Timer();

    std::vector<std::string> m_lstArgs;
    TRefitter m_refitter;
    QLabel* lblMessage = nullptr;
    QTimer* Timer1 = nullptr;
    std::string m_strRunError;
};
