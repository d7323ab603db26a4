// The session's way to the user: message boxes with their kind and buttons,
// and the default beep. The program answers them with real dialogs; the
// batch tool and the tests answer them with an object of their own and read
// what was asked (text, kind and buttons exactly as shown).
#pragma once

#include <QString>

#include <vector>

// Plain: a message without icon and with OK alone, as a plain "show message"
// gives it.
enum class TSessionMessageKind { Information, Warning, Error, Confirmation, Plain };

enum class TSessionButton { None, Ok, Cancel, Yes, No, Abort };

// The buttons of a box in the order they are offered.
using TSessionButtons = std::vector<TSessionButton>;

class ISessionDialogs {
public:
    virtual ~ISessionDialogs() = default;
    // Shows a modal box and returns the button pressed (None when the box was
    // closed without one).
    virtual TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) = 0;
    virtual void Beep() = 0;
};
