// The program without its windows, put together in the order of its start-up.
#include "ProgramModel.h"

#include "WexShared.h"

TProgramModel::TProgramModel(const QLocale& locale, IOptionsStore& store, Inv_Array catalog,
                             const TProgramServices& services)
    : m_g(std::make_unique<TVarG5Globals>(locale)), m_store(store), m_fields(std::make_unique<TEditorFields>()),
      m_catalog(std::move(catalog))
{
    m_g->ProgramFolder = services.ProgramFolder;
    // The number format first: the table's set-up shows values through it.
    SetNumberFormat(m_g->NumberFormat);
    m_setup = std::make_unique<TMultipModel>(*m_g, m_store, m_fields.get(), services.FeatureDisabled,
                                             [&dialogs = services.Dialogs] { dialogs.Beep(); });
    m_g->Prm.SetOwner(poMainWindow, m_fields.get());
    m_g->Prm.Setup();
    m_setup->Load_Opt2();
    m_results = std::make_unique<TResultSummary>(services.FeatureDisabled);
    m_editor = std::make_unique<TSystemEditor>(*m_g, *m_fields, *m_setup, m_catalog, services.Dialogs, *m_results,
                                               services.FeatureDisabled);
    m_editor->Set_Fields(TFieldsMode::Show);
    m_tree = std::make_unique<TSystemsTree>(*m_g, services.Dialogs, *m_results, services.FeatureDisabled);
    m_recentDocuments = std::make_unique<TBackstageGalleryModel>();
    m_currentFolder = std::make_unique<TBackstageGalleryModel>();
    m_recentPaths = std::make_unique<TBackstageGalleryModel>();
    m_recent = std::make_unique<TRecentDocumentsController>(*m_recentDocuments, *m_currentFolder, *m_recentPaths);
    TProjectSessionParts parts{*m_g, *m_setup, m_store, *m_fields, *m_editor, *m_tree, *m_results, *m_recent,
                               services.Dialogs, services.FileDialogs, services.AppSelectDialog};
    parts.FeatureDisabled = services.FeatureDisabled;
    parts.SetupDialog = services.SetupDialog;
    m_session = std::make_unique<TProjectSession>(parts);
    m_report = std::make_unique<TEnergyReport>(*this, services.FeatureDisabled);
    m_links = std::make_unique<TLinkActions>(m_store, services.Dialogs, m_g->ProgramFolder);
}

TProgramModel::~TProgramModel() = default;

void TProgramModel::WriteProgramValues()
{
    m_store.Write(Setting::ProgramPath, m_g->ProgramFolder);
    m_store.Write(Setting::ProgramVersion, ProgramVersion);
}
