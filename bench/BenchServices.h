// What the benchmarks that drive the whole program give it in place of a
// user: message boxes and dialogs nobody answers, and the shipped drive
// catalog. A box shown during a measured step means the step took a path a
// user would have had to answer, so the boxes are counted.
#pragma once

#include "AppSelect.h"
#include "DriveCatalog.h"
#include "FileDialogs.h"
#include "SessionDialogs.h"

class TUnansweredDialogs : public ISessionDialogs {
public:
    int Shown = 0;
    TSessionButton MessageBox(const QString&, TSessionMessageKind, const TSessionButtons&) override
    {
        ++Shown;
        return TSessionButton::None;
    }
    void Beep() override {}
};

class TNoFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return std::nullopt; }
};

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

// The drive catalog the program ships (DORLIX_DATA_DIR: the data folder).
inline Inv_Array ShippedCatalog()
{
    Inv_Array catalog;
    LoadDriveCatalog(DORLIX_DATA_DIR, catalog);
    return catalog;
}
