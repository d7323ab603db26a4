// The main window shell.
#include "FanForm.h"

#include "AppSelectDialog.h"
#include "Backstage.h"
#include "Calcu.h"
#include "ComputationTracePanel.h"
#include "DocumentationPanel.h"
#include "DriveInfo.h"
#include "DutyCycleImportDialog.h"
#include "EconomicsView.h"
#include "FinalReportPage.h"
#include "GraphPages.h"
#include "Help.h"
#include "IntroductionView.h"
#include "MainMenuView.h"
#include "Pictures.h"
#include "ProjInfo.h"
#include "Ribbon.h"
#include "StatusBarView.h"
#include "Step4Results.h"
#include "StepPages.h"
#include "SystemCalculationView.h"
#include "SystemEditorPage.h"
#include "SystemOverview.h"
#include "SystemsTreeWidget.h"
#include "SessionProxyPassword.h"
#include "UpdateAvailableDialog.h"
#include "WXMessage.h"
#include "UtilityPage.h"
#include "WexDebugLog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Makes the widgets of view that take the Tab key follow each other in the
// window's focus chain, in the order they had in it, those inside last (a
// column built before the others joined the page) after the rest.
void KeepFocusChainTogether(QWidget& view, const QWidget* last = nullptr)
{
    std::vector<QWidget*> first, then;
    QWidget* start = view.window();
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
        if (view.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            (last && last->isAncestorOf(w) ? then : first).push_back(w);
    first.insert(first.end(), then.begin(), then.end());
    for (std::size_t i = 1; i < first.size(); ++i)
        QWidget::setTabOrder(first[i - 1], first[i]);
}

// Enter presses the focused button, as Space does (outside a dialog a
// button answers Enter only when it is an auto-default one).
void AnswerEnter(QWidget& view)
{
    for (QPushButton* button : view.findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

} // namespace

TFanForm::TFanForm(const QLocale& locale, TFanFormParts parts, QWidget* parent)
    : QMainWindow(parent), m_parts(std::move(parts))
{
    setObjectName(QStringLiteral("FanForm"));
    setWindowIcon(QIcon(PicturePath(QStringLiteral("program-icon"))));
    TProgramServices services{m_parts.Dialogs, m_parts.FileDialogs, m_parts.AppSelectDialog, m_parts.SetupDialog};
    services.ProgramFolder = m_parts.ProgramFolder;
    m_model = std::make_unique<TProgramModel>(locale, m_parts.Store, std::move(m_parts.Catalog), services);
    m_parts.Catalog = {};
    if (!m_parts.TempFolder.isEmpty())
        m_model->Recent().LoadFromIniFile(TRecentDocumentsController::RecentFileName(m_parts.TempFolder));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ribbon = new TRibbon(central);
    layout->addWidget(m_ribbon);

    m_client = new QStackedWidget(central);
    m_views = new QStackedWidget(m_client);
    m_mainMenu = new TMainMenuView(m_views);
    m_documentation = new TDocumentationPanel(m_views);
    m_introduction = new TIntroductionView(m_views);
    m_stepPages = new TStepPages(*m_model, m_views);
    m_tree = new TSystemsTreeWidget(*m_model);
    m_stepPages->SetSystemsTree(m_tree);
    m_utilityPage = new TUtilityPage(*m_model, m_stepPages->UtilityPage());
    m_systemOverview = new TSystemOverview(*m_model, m_stepPages->MainSystemData(), m_stepPages->DutyCycleData());
    m_step4Results = new TStep4Results(*m_model, m_stepPages->Step4Results());
    m_economics = new TEconomicsView(*m_model, m_parts.Dialogs, m_parts.FileDialogs, m_stepPages->Step4Results());
    m_systemCalculation = new TSystemCalculationView(*m_model, m_stepPages->SystemCalculationView());
    m_graphPages = new TGraphPages(*m_model, m_stepPages->GraphCharts());
    m_reportPage = new TFinalReportPage(*m_model, m_parts.Dialogs, m_parts.FileDialogs, m_stepPages->ReportPage(), locale);
    m_views->addWidget(m_mainMenu);
    m_views->addWidget(m_documentation);
    m_views->addWidget(m_introduction);
    m_views->addWidget(m_stepPages);
    m_client->addWidget(m_views);
    layout->addWidget(m_client, 1);

    m_projectInfo = new TProjectInfo(this);
    m_calculator = new TCalculatorForm(this);
    m_driveInformation = new TDriveInformation(
        *m_model, m_parts.Dialogs, [this]() -> QPrinter& { return m_reportPage->Printer(); }, this);
    m_status = new TStatusBarView(central);
    layout->addWidget(m_status);
    if (!m_parts.ProxyPasswords)
        m_sessionPasswords = std::make_unique<TSessionProxyPassword>();
    m_updateMessages = std::make_unique<TUpdateMessageBoxes>(m_parts.Dialogs);
    m_autoUpdate = new TAutoUpdate(m_parts.Store, m_parts.ProxyPasswords ? *m_parts.ProxyPasswords : *m_sessionPasswords,
                                   *m_updateMessages, this);
    m_updateDialog = new TUpdateAvailableDialog(*m_autoUpdate, this);
    m_autoUpdate->SetShowDialog([this] { m_updateDialog->Execute(); });
    // While the updater is being started the user sees that the program works.
    m_autoUpdate->SetHandOver([this](const TUpdateHandOver& handOver) {
        if (!m_parts.UpdateHandOver)
            return false;
        auto* busy = new TWXMsg(this);
        busy->setAttribute(Qt::WA_DeleteOnClose);
        busy->DisplayMessage(QStringLiteral("Please wait..."));
        m_updateBusy = busy;
        const bool started = m_parts.UpdateHandOver(handOver);
        if (!started)
            m_updateBusy->close();
        return started;
    });
    m_updateNotice = new TUpdateNotice(this);
    setCentralWidget(central);
    // Its usual size, or the screen's where that is smaller (1024 x 768).
    const QSize usual(1180, 820);
    resize(screen() ? usual.boundedTo(screen()->availableGeometry().size()) : usual);

    m_help = new THelp(m_model->Globals().ProgramFolder, this);
    m_help->SetChmFile(QStringLiteral("DORLIX5K"));
    ConnectCommands();
    ConnectHelp();
    for (const char* page : {"Step1", "Step2", "Step3", "Step4", "Step5"})
        KeepPageFocusChain(QLatin1String(page));
    AnswerEnter(*this);
    RefreshFromSession();
}

TFanForm::~TFanForm()
{
    // The recent documents outlive the run; a failure to store them is of no
    // consequence to the user.
    if (!m_parts.TempFolder.isEmpty())
        m_model->Recent().SaveToIniFile(TRecentDocumentsController::RecentFileName(m_parts.TempFolder));
    // The views hold on to the program's model: they go before it does (the
    // window's children would otherwise outlive it until QWidget's own
    // destructor).
    delete takeCentralWidget();
}

template <typename Command> void TFanForm::Run(Command&& command)
{
    command();
    RefreshFromSession();
}

void TFanForm::ConnectCommands()
{
    TProjectSession& s = Session();
    connect(m_ribbon, &TRibbon::NewProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().NewProject(); }); });
    connect(m_ribbon, &TRibbon::OpenProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().OpenProject(); }); });
    connect(m_ribbon, &TRibbon::ActiveProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().ActiveProject(); }); });
    connect(m_ribbon, &TRibbon::ProjectInformationClicked, this, &TFanForm::ShowProjectInformation);
    connect(m_ribbon, &TRibbon::QuickOpenClicked, this, [this, &s] { Run([&] { s.LifeCycle().OpenProject(); }); });
    connect(m_ribbon, &TRibbon::QuickSaveClicked, this, [this, &s] { Run([&] { s.LifeCycle().SaveProject(); }); });
    // The keys a Linux desktop user expects, on every view of the window
    // (the ribbon's buttons are hidden over the step pages).
    const auto shortcut = [this](QKeySequence::StandardKey key, auto command) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, command] { Run(command); });
    };
    shortcut(QKeySequence::New, [&s] { s.LifeCycle().NewProject(); });
    shortcut(QKeySequence::Open, [&s] { s.LifeCycle().OpenProject(); });
    shortcut(QKeySequence::Save, [&s] { s.LifeCycle().SaveProject(); });
    connect(m_ribbon, &TRibbon::FileClicked, this, [this] { ShowBackstage(!BackstageVisible()); });
    connect(m_reportPage, &TFinalReportPage::Changed, this, &TFanForm::RefreshFromSession);
    connect(m_stepPages, &TStepPages::PrintReportRequested, m_reportPage, &TFinalReportPage::PrintReport);
    const TLinkActions& links = m_model->Links();
    connect(m_mainMenu, &TMainMenuView::FeedbackClicked, this, [&links] { links.SubmitFeedback(); });
    connect(m_mainMenu, &TMainMenuView::DocumentationClicked, this, [this, &s] { Run([&] { s.Views().ShowDocumentation(); }); });
    connect(m_ribbon, &TRibbon::ProductLiteratureClicked, this, [this, &s] { Run([&] { s.Views().ShowDocumentation(); }); });
    connect(m_documentation, &TDocumentationPanel::CloseClicked, this, [this, &s] { Run([&] { s.Views().CloseDocumentation(); }); });
    connect(m_documentation, &TDocumentationPanel::DocumentClicked, this, [&links](int i) { links.OpenDocument(i); });

    connect(m_mainMenu, &TMainMenuView::NewProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().NewProject(); }); });
    connect(m_mainMenu, &TMainMenuView::OpenProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().OpenProject(); }); });
    connect(m_mainMenu, &TMainMenuView::ActiveProjectClicked, this, [this, &s] { Run([&] { s.LifeCycle().ActiveProject(); }); });

    connect(m_introduction, &TIntroductionView::StartProjectClicked, this, [this, &s] { Run([&] { s.Steps().StartProject(); }); });
    connect(m_introduction, &TIntroductionView::MainMenuClicked, this, [this, &s] { Run([&] { s.Views().ShowMainMenu(); }); });
    connect(m_introduction, &TIntroductionView::ShowIntroductionToggled, this,
            [this](bool show) { m_model->Globals().Options.ShowIntroScreen = show; });

    connect(m_stepPages, &TStepPages::Changed, this, &TFanForm::RefreshFromSession);
    connect(m_tree, &TSystemsTreeWidget::Changed, this, &TFanForm::RefreshFromSession);
    connect(m_utilityPage, &TUtilityPage::Changed, this, &TFanForm::RefreshFromSession);
    connect(m_stepPages, &TStepPages::CalculatorRequested, this, &TFanForm::CalculatorClicked);
    for (TResultLabelsView* view : std::initializer_list<TResultLabelsView*>{m_step4Results, m_systemCalculation})
        connect(view, &TResultLabelsView::FigureTraceRequested, this, [this, view](int cell) {
            ShowComputationTrace(*m_model, m_parts.Dialogs, m_parts.FileDialogs, view->TracedCells(), cell, this);
        });

    connect(m_status, &TStatusBarView::ActiveClicked, this, [this, &s] { Run([&] { s.LifeCycle().ActiveProject(); }); });

    connect(m_ribbon, &TRibbon::CheckForUpdateClicked, this, &TFanForm::CheckForUpdateClicked);
    connect(m_status, &TStatusBarView::UpdateNoticeClicked, this, &TFanForm::CheckForUpdateClicked);
    connect(m_updateNotice, &TUpdateNotice::Changed, this, &TFanForm::ShowUpdateNotice);
    connect(m_autoUpdate, &TAutoUpdate::StartupCheckFinished, this, [this](bool available) {
        if (available)
            m_updateNotice->Start();
    });
    // The updater runs and waits for this program to end; a user who keeps
    // it open (cancels the question to save the project) is not left with
    // the busy message.
    connect(m_autoUpdate, &TAutoUpdate::ProgramEndRequested, this, [this] {
        if (!close() && m_updateBusy)
            m_updateBusy->close();
    });
}

void TFanForm::CheckForUpdateClicked()
{
    m_updateNotice->Stop();
    if (BackstageVisible())
        m_backstage->CloseBackstage();
    Run([this] { Session().Views().CloseDocumentation(); });
    m_autoUpdate->ShowUpdateDialog();
    RefreshFromSession();
}

void TFanForm::ShowUpdateNotice()
{
    const TUpdateNotice& n = *m_updateNotice;
    m_status->ShowUpdateNotice(n.Visible(), n.Text(), n.ArrowVisible(), n.Hint());
}

bool TFanForm::ProxySettings(bool checkForUpdates)
{
    m_autoUpdate->SetAUU_CheckForUpdateFlag(checkForUpdates);
    m_autoUpdate->ShowProxySettingDialog();
    return m_autoUpdate->AUU_CheckForUpdateFlag();
}

void TFanForm::ConnectHelp()
{
    const auto topic = [this](const QString& name) { return [this, name] { GetHelp(name); }; };
    connect(m_ribbon, &TRibbon::HelpClicked, this, topic(HelpTopics::HelpContents));
    connect(m_introduction, &TIntroductionView::HelpClicked, this, topic(HelpTopics::NewProject));
    connect(m_stepPages, &TStepPages::HelpRequested, this,
            [this] { GetHelp(HelpTopics::ForStepPage(Session().Steps().Page())); });
    connect(m_projectInfo, &TProjectInfo::HelpRequested, this, &TFanForm::GetHelp);
    // The program's own application-select dialog has a "&Help" of its own.
    if (auto* appSelect = dynamic_cast<TAppSel2*>(&m_parts.AppSelectDialog))
        connect(appSelect, &TAppSel2::HelpRequested, this, &TFanForm::GetHelp);
    // F1: the topic of the view in front (a dialog in front answers F1 itself).
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        GetHelp(BackstageVisible() ? HelpTopics::HelpContents
                                   : HelpTopics::ForView(Session().Views().MainView(), Session().Steps().Page()));
    });
}

void TFanForm::GetHelp(const QString& HelpStr)
{
    m_help->HelpTopic(HelpStr);
}

void TFanForm::ShowProjectInformation()
{
    // Without a project the session says so instead.
    const TResultCells& cells = m_model->Results().Cells;
    if (const std::optional<TProjectInformation> info =
            Session().ProjectStatus().ProjectInformationDialog(cells, cells.Text(TResultCellId::WeightUnits)))
        m_projectInfo->Execute(*info);
    RefreshFromSession();
}

void TFanForm::CalculatorClicked()
{
    // With Shift held the button is the developer's way to the value log:
    // the project is calculated with every value logged, and no calculator.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        TWexDebugLog log;
        if (log.Create({.Append = true, .FileName = ValueLogFileName()}))
            Session().Calculation().PrepareCalculation(&log);
        RefreshFromSession();
        return;
    }
    m_calculator->ShowOver(*this);
}

void TFanForm::FirstDisplay(const QString& commandLineFile)
{
    if (m_firstDisplayDone)
        return;
    m_firstDisplayDone = true;
    m_ribbon->SetActiveTab(0);
    TBackstageInfo about;
    m_model->Recent().SetLinks(about, m_model->Links().Addresses());
    m_mainMenu->SetWebAddress(about.Links[0].Url);
    std::array<QString, TDocumentationPanel::DocumentCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = LiteratureDocuments()[i].LinkText;
    m_documentation->SetDocumentTexts(texts);
    m_model->WriteProgramValues();
    StartUpdateCheck(about);
    Session().LifeCycle().FirstDisplay(commandLineFile);
    RefreshFromSession();
}

void TFanForm::StartUpdateCheck(const TBackstageInfo& about)
{
    TAutoUpdateConfig config = ReadUpdateServerConfig(m_model->Store(), about.ProgramName);
    if (!m_parts.TempFolder.isEmpty())
        config.DownloadFolder = m_parts.TempFolder + u"/update"_qs;
    config.DataFolder = m_parts.ProgramFolder;
    if (const std::optional<TUpdateVersion> running = TUpdateVersion::FromText(about.Version))
        m_autoUpdate->SetRunningVersion(*running);
    // A program without a configured update server has no automatic update:
    // it does not complain at every start, only when asked to check.
    if (m_autoUpdate->initializeAU(config))
        m_autoUpdate->CheckForUpdateAuto(false);
}

void TFanForm::RefreshFromSession()
{
    TProjectSession& s = Session();
    setWindowTitle(s.ProjectStatus().Caption());
    // The backstage view covers the ribbon's groups and the status bar too.
    const bool mainMenu = s.Views().MainView() == TMainView::MainMenu && !BackstageVisible();
    m_ribbon->SetGroupsVisible(mainMenu);
    m_status->setVisible(mainMenu);
    m_status->Show(s.ProjectStatus().Status());
    // The documentation panel lies over whichever view is shown.
    QWidget* view = m_mainMenu;
    if (s.Views().DocumentationVisible())
        view = m_documentation;
    else if (s.Views().MainView() == TMainView::Introduction)
        view = m_introduction;
    else if (s.Views().MainView() == TMainView::StepPages)
        view = m_stepPages;
    m_views->setCurrentWidget(view);
    std::array<QString, 5> titles;
    for (int page = Step1; page <= Step5; ++page) {
        // "  Step 3. Define System  " shows as "Define System".
        const QString caption = s.Steps().TabCaption(static_cast<TabSection>(page)).trimmed();
        titles[static_cast<std::size_t>(page)] = caption.mid(caption.indexOf(u'.') + 1).trimmed();
    }
    m_introduction->SetStepTitles(titles);
    m_introduction->SetShowIntroduction(m_model->Globals().Options.ShowIntroScreen);
    m_stepPages->Refresh();
    m_utilityPage->Refresh();
    // The editor is made when Step 3 first shows it.
    if (m_systemEditor || m_stepPages->SystemEditor()->isVisibleTo(this))
        SystemEditor().Refresh();
    m_systemOverview->Refresh();
    m_step4Results->Refresh();
    m_economics->Refresh();
    m_systemCalculation->Refresh();
    m_graphPages->Refresh();
    m_reportPage->Refresh();
    const TSessionViews::TFocusRequest& focus = s.Views().FocusRequest();
    if (focus.Serial != m_focusSerial) {
        m_focusSerial = focus.Serial;
        if (auto* field = findChild<QWidget*>(focus.Field); field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }
}

void TFanForm::KeepPageFocusChain(const QString& page)
{
    // Tab walks a page's own fields before it leaves the page: views built
    // into a page after the window's bars would otherwise come after them.
    if (auto* view = findChild<QWidget*>(page))
        KeepFocusChainTogether(*view, findChild<QWidget*>(QStringLiteral("pnlStp3_EditSyst_DutyCycl")));
}

TSystemEditorPage& TFanForm::SystemEditor()
{
    if (m_systemEditor)
        return *m_systemEditor;
    // Built when first asked for: a start shows the main menu, and a
    // project opened on the command line its first step.
    m_systemEditor = new TSystemEditorPage(*m_model, m_stepPages->SystemEditor());
    connect(m_systemEditor, &TSystemEditorPage::Changed, this, &TFanForm::RefreshFromSession);
    // Nothing shows without a drive selected; the editor has said why.
    connect(m_systemEditor, &TSystemEditorPage::DriveInformationRequested, this,
            [this] { m_driveInformation->ShowDriveInfo(); });
    connect(m_systemEditor, &TSystemEditorPage::DutyCycleImportRequested, this, [this] {
        if (RunDutyCycleImport(*m_model, m_parts.FileDialogs, m_parts.Dialogs, this))
            RefreshFromSession();
    });
    AnswerEnter(*m_systemEditor);
    KeepPageFocusChain(QStringLiteral("Step3"));
    m_systemEditor->show();
    return *m_systemEditor;
}

TBackstage& TFanForm::Backstage()
{
    if (m_backstage)
        return *m_backstage;
    // Built when first asked for: no start of the program shows it.
    m_backstage = new TBackstage(*m_model, m_client);
    m_client->addWidget(m_backstage);
    connect(m_backstage, &TBackstage::Shown, this, [this] {
        m_client->setCurrentWidget(m_backstage);
        RefreshFromSession();
    });
    connect(m_backstage, &TBackstage::Closed, this, [this] {
        m_client->setCurrentWidget(m_views);
        RefreshFromSession();
    });
    connect(m_backstage, &TBackstage::SessionChanged, this, &TFanForm::RefreshFromSession);
    connect(m_backstage, &TBackstage::ExitRequested, this, &QWidget::close);
    const TLinkActions& links = m_model->Links();
    connect(m_backstage, &TBackstage::LinkClicked, this, [&links](const QString& url) { links.OpenAddress(url); });
    connect(m_backstage, &TBackstage::FeedbackClicked, this, [&links] { links.SubmitFeedback(); });
    connect(m_backstage, &TBackstage::CheckForUpdateClicked, this, &TFanForm::CheckForUpdateClicked);
    connect(m_backstage, &TBackstage::ProgramHelpClicked, this, [this] { GetHelp(HelpTopics::HelpContents); });
    AnswerEnter(*m_backstage);
    return *m_backstage;
}

bool TFanForm::BackstageVisible() const
{
    return m_backstage && m_client->currentWidget() == m_backstage;
}

void TFanForm::ShowBackstage(bool show)
{
    if (show)
        Backstage().ShowBackstage();
    else if (BackstageVisible())
        m_backstage->CloseBackstage();
}

void TFanForm::closeEvent(QCloseEvent* event)
{
    ShowBackstage(false);
    const TCloseAnswer answer = Session().LifeCycle().CloseQuery();
    RefreshFromSession();
    if (answer != TCloseAnswer::Close) {
        event->ignore();
        return;
    }
    OnClose();
    event->accept();
}

void TFanForm::OnClose()
{
    Session().Steps().WindowClosed();
    m_calculator->close();
    RefreshFromSession();
}

void TFanForm::changeEvent(QEvent* event)
{
    // Leaving the window keeps what its edits hold in the parameter values.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && Session().State().FormReady)
        m_model->Editor().Set_Fields(TFieldsMode::Store);
    QMainWindow::changeEvent(event);
}
