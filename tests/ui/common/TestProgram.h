// For tests of the windows: the program as its start-up leaves it, without
// its windows: the real program model over a settings store of defaults
// (kept in memory), message boxes and file dialogs that tests answer, in a
// temporary program folder. The caller gives the application-select dialog
// (one that answers nothing, or one a test clicks).
#pragma once

#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// No application is chosen: programs that open example projects instead.
class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

// The application-select dialog as a user answers it: a type's picture, then
// "&Start" (or the multi-system "S&tart").
class TClickedAppSelect : public IAppSelectDialog {
public:
    std::function<void(TAppSelectModel&)> Clicks;
    void Execute(TAppSelectModel& model) override
    {
        if (Clicks)
            Clicks(model);
    }
};

struct TTestProgram {
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    std::unique_ptr<TProgramModel> model;

    // The model after the main window's first display; appSelect outlives it.
    // catalog: the drives the editor's look-up searches.
    void Start(IAppSelectDialog& appSelect, TFeatureQuery featureDisabled = {}, Inv_Array catalog = {})
    {
        model = std::make_unique<TProgramModel>(
            QLocale::c(), store, std::move(catalog),
            TProgramServices{dialogs, files, appSelect, nullptr, std::move(featureDisabled)});
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
    }
};
