// The program setup dialog as the session shows it: modally, over the setup
// options model, on a chosen page. The program answers it with the real
// dialog; tests answer it themselves and read what it was shown. The dialog
// runs its own events (edit checks, resets, the logo) on the model; loading
// the options before and saving them after "&OK" is the session's part.
#pragma once

#include "Mult.h"

class ISetupDialog {
public:
    virtual ~ISetupDialog() = default;
    // Shows the dialog modally on model.ActivePage until "&OK" (true) or
    // "&Cancel" or closing it (false).
    virtual bool Execute(TMultipModel& model) = 0;
};
