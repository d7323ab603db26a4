// The session's dialogs answered by a test: every box shown is recorded with
// its text, kind and buttons, answers are taken from a queue (the first
// button offered when the queue is empty) and beeps are counted.
#pragma once

#include "SessionDialogs.h"

#include <deque>
#include <ostream>
#include <vector>

struct TShownMessage {
    QString Text;
    TSessionMessageKind Kind = TSessionMessageKind::Information;
    TSessionButtons Buttons;
    bool operator==(const TShownMessage&) const = default;
};

inline void PrintTo(const TShownMessage& m, std::ostream* os)
{
    *os << "{\"" << m.Text.toStdString() << "\", kind " << static_cast<int>(m.Kind) << ", " << m.Buttons.size()
        << " buttons}";
}

class TScriptedDialogs : public ISessionDialogs {
public:
    std::vector<TShownMessage> Shown;
    std::deque<TSessionButton> Answers;
    int Beeps = 0;

    TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) override
    {
        Shown.push_back({text, kind, buttons});
        if (!Answers.empty()) {
            const TSessionButton answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        return buttons.empty() ? TSessionButton::None : buttons.front();
    }
    void Beep() override { ++Beeps; }
};
