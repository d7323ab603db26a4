// The program as the main window holds it for the editor's views: the real
// program model after its first display, the step pages, and the utility page
// in the pages' Step 2 container. Shared by the tests and the screenshot tool.
#pragma once

#include "StepPages.h"
#include "TestProgram.h"
#include "UtilityPage.h"

#include <memory>

struct TEditorProgram : TTestProgram {
    TNoAppSelect appSelect;
    std::unique_ptr<TStepPages> pages;
    TUtilityPage* utility = nullptr; // kept by the pages' container

    TEditorProgram()
    {
        Start(appSelect);
        pages = std::make_unique<TStepPages>(*model);
        utility = new TUtilityPage(*model, pages->UtilityPage());
        // Every view shows the session anew after a change, as in the main window.
        QObject::connect(utility, &TUtilityPage::Changed, pages.get(), &TStepPages::Refresh);
        QObject::connect(utility, &TUtilityPage::Changed, utility, &TUtilityPage::Refresh);
        QObject::connect(pages.get(), &TStepPages::Changed, utility, &TUtilityPage::Refresh);
    }

    bool Open(const QString& file)
    {
        const bool opened = model->Session().OpenProjectFile(file, false);
        pages->Refresh();
        utility->Refresh();
        return opened;
    }
};
