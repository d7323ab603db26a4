// The splash window TLoading, shown at once while the program starts.
#pragma once

#include <QSplashScreen>

class TLoading : public QSplashScreen {
    Q_OBJECT
public:
    TLoading();
    // Shows the window and lets it be drawn before the slow work starts.
    void ShowNow();
};
