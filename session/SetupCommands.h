// The program setup dialog as the open project's session shows it: the
// options reloaded before it opens, applied and stored after "&OK" (a failed
// store is told), and the page the user came from selected again.
#pragma once

#include "ProjectStatus.h"
#include "SessionParts.h"
#include "StepNavigation.h"

#include <QString>

inline const QString OptionsNotStoredText = QStringLiteral(
    "The program options could not be stored. They apply until the program ends; the stored options keep their "
    "previous values.");

class TSetupCommands {
public:
    TSetupCommands(const TProjectSessionParts& parts, TProjectStatus& status, TStepNavigation& steps);

    // "Setup": the options reloaded, the dialog shown on its "Preferences"
    // page, the options applied and stored after "&OK" (a failed store is
    // told), and the status bar refreshed either way. True after "&OK".
    bool ProgramSetup();
    // Step 1's "Edit contact information": the setup on its "Report Layout"
    // page, then the current page selected again (the project calculated and
    // the report's prepared-for lines made anew).
    bool EditContactInformation();

private:
    bool ShowSetup(TMultipModel::TPage page);

    TMultipModel& m_setup;
    ISessionDialogs& m_dialogs;
    ISetupDialog* m_setupDialog;
    TProjectStatus& m_projectStatus;
    TStepNavigation& m_steps;
};
