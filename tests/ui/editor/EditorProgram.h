// The program as the main window holds it for the editor's views: the real
// program model after its first display, the step pages, and the utility page
// in the pages' Step 2 container. Shared by the tests and the screenshot tool.
#pragma once

#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StepPages.h"
#include "UtilityPage.h"

#include <QTemporaryDir>

#include <memory>

// No application is chosen: these programs open example projects instead.
class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

struct TEditorProgram {
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNoAppSelect appSelect;
    std::unique_ptr<TProgramModel> model;
    std::unique_ptr<TStepPages> pages;
    TUtilityPage* utility = nullptr; // kept by the pages' container

    TEditorProgram()
    {
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect});
        model->Globals().ProgramFolder = dir.path();
        model->Session().FirstDisplay({});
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
