// The program as its start-up leaves it, for the backstage tests: the real
// program model over the program's default settings (kept in memory), the
// program's message boxes and file dialogs with answers queued by the test,
// and the example projects copied into a temporary folder.
#pragma once

#include "../../session/ExampleFolder.h"
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"

// The application-select dialog as a user answers it for a new fan project.
class TNewFanProject : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel& model) override
    {
        model.TypePictureClick(0);
        model.StartClick();
    }
};

struct TBackstageProgram : TExampleFolder {
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNewFanProject appSelect;
    TProgramModel program{QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect}};

    TBackstageProgram() { program.Session().LifeCycle().FirstDisplay({}); }

    TProjectSession& Session() { return program.Session(); }
};
