// The maker's web addresses that the program's links open. The hosts are
// settings (section "LINKS" of the settings store) so that a company network
// or a new web site needs no new program; the paths and the feedback form's
// query are the program's own.
#pragma once

#include "OptionsStore.h"

#include <QString>

inline const QString WebLinksSection = QStringLiteral("LINKS");
// Setting names and their defaults (README.md lists them).
inline const QString HomePageSetting = QStringLiteral("HOMEPAGE");
inline const QString ProductHostSetting = QStringLiteral("PRODUCTHOST");
inline const QString FeedbackHostSetting = QStringLiteral("FEEDBACKHOST");
inline const QString DefaultHomePage = QStringLiteral("https://www.torveld.example");
inline const QString DefaultProductHost = QStringLiteral("https://www.torveld.example");
inline const QString DefaultFeedbackHost = QStringLiteral("https://feedback.torveld.example");

inline const QString ProgramVersion = QStringLiteral("2.2.0.8");

struct TWebAddresses {
    QString HomePage = DefaultHomePage;
    QString ProductHost = DefaultProductHost;
    QString FeedbackHost = DefaultFeedbackHost;

    // The settings, each empty or missing one as its default.
    static TWebAddresses Read(const IOptionsStore& store);

    // "Torveld MV Products" and "Torveld Software Tools".
    QString MvProductsPage() const;
    QString SoftwareToolsPage() const;
    // The feedback web form, its query written as the form expects it: the
    // blanks of the program type stay blanks.
    QString FeedbackForm() const;
};
