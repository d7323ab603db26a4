// The program without its windows, put together in the order of its start-up:
// the project model and its number format, the setup options with the main
// window's parameter edits bound to the table, the user's options, the system
// editor, the systems tree, the result summary, the recent documents and the
// workflow. The interactive program shows it through its windows; the batch
// tool drives it without a screen. What talks to the user (message boxes,
// file dialogs, the application-select and setup dialogs) is given by the
// caller.
#pragma once

#include "DriveCatalog.h"
#include "EnergyReport.h"
#include "LinkActions.h"
#include "Mult.h"
#include "OptionsStore.h"
#include "ProjectEconomics.h"
#include "ProjectSession.h"
#include "RecentDocumentsController.h"
#include "VarG5Globals.h"

#include <QLocale>

#include <functional>
#include <memory>

struct TProgramServices {
    ISessionDialogs& Dialogs;
    IFileDialogs& FileDialogs;
    IAppSelectDialog& AppSelectDialog;
    ISetupDialog* SetupDialog = nullptr; // none: the setup cannot be shown
    TFeatureQuery FeatureDisabled{};     // empty: the program's switches
    // The folder of the program's data (drive catalog, help, drawings, skin);
    // empty for a program without one (the batch tool).
    QString ProgramFolder{};
};

class TProgramModel {
public:
    // catalog: the drives the editor's look-up searches (empty when the
    // program has none). The store and the services outlive the model.
    TProgramModel(const QLocale& locale, IOptionsStore& store, Inv_Array catalog, const TProgramServices& services);
    ~TProgramModel();
    TProgramModel(const TProgramModel&) = delete;
    TProgramModel& operator=(const TProgramModel&) = delete;

    TVarG5Globals& Globals() { return *m_g; }
    TMultipModel& Setup() { return *m_setup; }
    IOptionsStore& Store() { return m_store; }
    TEditorFields& Fields() { return *m_fields; }
    const TEditorFields& Fields() const { return *m_fields; }
    TSystemEditor& Editor() { return *m_editor; }
    const TSystemEditor& Editor() const { return *m_editor; }
    TSystemsTree& Tree() { return *m_tree; }
    TResultSummary& Results() { return *m_results; }
    const Inv_Array& Catalog() const { return m_catalog; }
    // The backstage's three galleries and their controller.
    TBackstageGalleryModel& RecentDocuments() { return *m_recentDocuments; }
    TBackstageGalleryModel& CurrentFolder() { return *m_currentFolder; }
    TBackstageGalleryModel& RecentPaths() { return *m_recentPaths; }
    TRecentDocumentsController& Recent() { return *m_recent; }
    TProjectSession& Session() { return *m_session; }
    // The energy report over the open project, shared by every report action.
    TEnergyReport& Report() { return *m_report; }
    // The links: the maker's web pages, the feedback form, the literature.
    const TLinkActions& Links() const { return *m_links; }
    // The life-cycle economics of the open project.
    TProjectEconomicsModel& Economics() { return *m_economics; }

    // The main window's first display: the program's folder and version into
    // the store, where other programs of the maker look for them.
    void WriteProgramValues();

private:
    std::unique_ptr<TVarG5Globals> m_g;
    IOptionsStore& m_store;
    std::unique_ptr<TEditorFields> m_fields;
    std::unique_ptr<TMultipModel> m_setup;
    Inv_Array m_catalog;
    std::unique_ptr<TResultSummary> m_results;
    std::unique_ptr<TSystemEditor> m_editor;
    std::unique_ptr<TSystemsTree> m_tree;
    std::unique_ptr<TBackstageGalleryModel> m_recentDocuments, m_currentFolder, m_recentPaths;
    std::unique_ptr<TRecentDocumentsController> m_recent;
    std::unique_ptr<TProjectSession> m_session;
    std::unique_ptr<TEnergyReport> m_report;
    std::unique_ptr<TLinkActions> m_links;
    std::unique_ptr<TProjectEconomicsModel> m_economics;
};
