// The maker's web addresses that the program's links open. The hosts are
// settings (Setting::HomePage, ProductHost and FeedbackHost; README.md lists
// them) so that a company network or a new web site needs no new program; the
// paths and the feedback form's query are the program's own.
#pragma once

#include "OptionsStore.h"

#include <QString>

inline const QString ProgramVersion = QStringLiteral("2.2.0.8");

struct TWebAddresses {
    QString HomePage = Setting::HomePage.Default();
    QString ProductHost = Setting::ProductHost.Default();
    QString FeedbackHost = Setting::FeedbackHost.Default();

    // The settings, each empty or missing one as its default.
    static TWebAddresses Read(const IOptionsStore& store);

    // "Torveld MV Products" and "Torveld Software Tools".
    QString MvProductsPage() const;
    QString SoftwareToolsPage() const;
    // The feedback web form, its query written as the form expects it: the
    // blanks of the program type stay blanks.
    QString FeedbackForm() const;
};
