// The program without its windows, put together in the order of its start-up.
#include "ProgramModel.h"

#include "EconomicsReport.h"

#include "WexShared.h"

// Builds the program's parts in dependency order: each one takes references to objects made above
// it, so moving a statement up can dereference a pointer that is still null. The globals carry the
// project's state and are shared by the setup, editor, tree, session, report and economics. The
// report and the economics get their inputs through lambdas that look at the model only when
// called, so they see its present state.
TProgramModel::TProgramModel(const QLocale& locale, IOptionsStore& store, Inv_Array catalog,
                             const TProgramServices& services)
    : m_g(std::make_unique<TVarG5Globals>(locale)), m_store(store), m_fields(std::make_unique<TEditorFields>()),
      m_catalog(std::move(catalog))
{
    m_g->ProgramFolder = services.ProgramFolder;
    // The number format first: the table's set-up shows values through it.
    SetNumberFormat(m_g->NumberFormat);
    // The lambda binds the dialogs object itself, not the services struct, so the struct may be
    // gone by the time it beeps.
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
    // The parts are handed over as references, which is why the session comes after the editor,
    // the tree and the recent documents.
    TProjectSessionParts parts{*m_g, *m_setup, m_store, *m_fields, *m_editor, *m_tree, *m_results, *m_recent,
                               services.Dialogs, services.FileDialogs, services.AppSelectDialog};
    parts.FeatureDisabled = services.FeatureDisabled;
    parts.SetupDialog = services.SetupDialog;
    m_session = std::make_unique<TProjectSession>(parts);
    // The lambdas keep this model's address, which stays good because the model can be neither
    // copied nor moved.
    m_report = std::make_unique<TEnergyReport>(
        TEnergyReportSources{
            .Globals = *m_g,
            .Setup = *m_setup,
            .ReportOrder = [this] { return m_tree->BuildReportOrder(); },
            .PreparedFor = [this] { return m_session->Calculation().PreparedFor(); },
            .UtilityName = [this] { return m_fields->UtilityName.Text; },
            .Layout = [this]() -> const TReportLayoutOptions& { return m_session->Steps().ReportLayout().Options(); },
            // Every system already carries the utility page's values: the
            // step change on the way to the report calculated it with them.
            .Calculate = [this](int32_t index) {
                return CalculateSystem(m_g->ProjectAnalysis, {index, std::nullopt}, m_editor->CalculationContext());
            },
            .Prepared = [this](const TSystemResults& results) { ShowResults(*m_results, results); },
            .AppendixPages =
                [this] {
                    // The economics model is created after the report, so this may run only once
                    // the constructor is through.
                    if (!m_session->Steps().ReportLayout().Options().EconomicsPages)
                        return std::vector<TReportPage>{};
                    return EconomicsReportPages(*m_economics, m_g->CustomerInfo.Project,
                                                m_g->CurrencySymbol.trimmed(), m_g->NumberFormat);
                }},
        services.FeatureDisabled);
    m_links = std::make_unique<TLinkActions>(m_store, services.Dialogs, m_g->ProgramFolder);
    m_economics = std::make_unique<TProjectEconomicsModel>(*m_g, m_store, [this] {
        // The systems in the order the project shows them: a single-system
        // project is its first system.
        if (m_g->CustomerInfo.Project_Type == 1)
            return m_tree->BuildReportOrder();
        // System numbers start at 1; a project without systems gives an empty list instead of
        // naming a system that does not exist.
        return m_g->GetSystemCount() > 0 ? std::vector<int32_t>{1} : std::vector<int32_t>{};
    });
}

// Members go in reverse order of declaration: the economics model first, while the globals it must
// take its reset handler from still exist. Keep the globals declared first.
TProgramModel::~TProgramModel() = default;

void TProgramModel::WriteProgramValues()
{
    m_store.Write(Setting::ProgramPath, m_g->ProgramFolder);
    m_store.Write(Setting::ProgramVersion, ProgramVersion);
}
