// The main window TFanForm: a shell that owns the program without its windows
// (TProgramModel) and the views that show it: the ribbon with its
// quick-access bar, the "FILE" backstage view, the main menu, the
// introduction, the step pages and the status bar. After every command it
// shows the session's state again; no rule of the workflow lives here.
#pragma once

#include "AutoUpdate.h"
#include "ProgramModel.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QStackedWidget;
class TBackstage;
class TCalculatorForm;
class TDriveInformation;
class TFinalReportPage;
class THelp;
class TGraphPages;
class TStepPages;
class TStep4Results;
class TEconomicsView;
class TSystemCalculationView;
class TUtilityPage;
class TSystemEditorPage;
class TSystemOverview;
class TSystemsTreeWidget;
class TProjectInfo;
class TIntroductionView;
class TMainMenuView;
class TDocumentationPanel;
class TRibbon;
class TStatusBarView;
class TUpdateAvailableDialog;

// What the program gives its main window: the settings store, the user's
// dialogs, the drive catalog and the program's folders.
struct TFanFormParts {
    IOptionsStore& Store;
    ISessionDialogs& Dialogs;
    IFileDialogs& FileDialogs;
    IAppSelectDialog& AppSelectDialog;
    ISetupDialog* SetupDialog = nullptr;
    Inv_Array Catalog{};
    QString ProgramFolder{};
    QString TempFolder{}; // the recent-documents file lives here: the program's private folder
    // Where the proxy password is kept; none: for this session only.
    IProxyPasswordStore* ProxyPasswords = nullptr;
    // Starts the updater after a download (none: the update cannot finish).
    TAutoUpdate::THandOver UpdateHandOver{};
};

class TFanForm : public QMainWindow {
    Q_OBJECT
public:
    TFanForm(const QLocale& locale, TFanFormParts parts, QWidget* parent = nullptr);
    ~TFanForm() override;

    TProgramModel& Model() { return *m_model; }
    TProjectSession& Session() { return m_model->Session(); }

    // The window's first display: the caption, the "HOME" tab, the
    // settings written and read, a project named on the command line, the
    // window's reset. Runs once, when the window is first shown.
    void FirstDisplay(const QString& commandLineFile);

    // Every view shows the session's state again.
    void RefreshFromSession();

    TRibbon& Ribbon() { return *m_ribbon; }
    TProjectInfo& ProjectInfo() { return *m_projectInfo; }
    TCalculatorForm& Calculator() { return *m_calculator; }
    TDriveInformation& DriveInformation() { return *m_driveInformation; }
    TStepPages& StepPages() { return *m_stepPages; }
    // Made on first use.
    TSystemEditorPage& SystemEditor();
    TSystemsTreeWidget& SystemsTree() { return *m_tree; }
    // Made on first use.
    TBackstage& Backstage();
    TAutoUpdate& AutoUpdate() { return *m_autoUpdate; }
    TUpdateAvailableDialog& UpdateDialog() { return *m_updateDialog; }
    const TUpdateNotice& UpdateNotice() const { return *m_updateNotice; }
    // The setup's "Use Proxy Server": the dialog's "Check for updates" state
    // goes to the update settings, the proxy page opens; answers the
    // notification setting afterwards.
    bool ProxySettings(bool checkForUpdates);
    bool BackstageVisible() const;
    void ShowBackstage(bool show);
    THelp& Help() { return *m_help; }

    // Shows a topic of the program's help ("Step_1"); nothing without the
    // help file.
    void GetHelp(const QString& HelpStr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A command of the session, then the views refreshed.
    template <typename Command> void Run(Command&& command);
    void ConnectCommands();
    void KeepPageFocusChain(const QString& page);
    void ConnectHelp();
    void ShowProjectInformation();
    void CalculatorClicked();
    void OnClose();
    void CheckForUpdateClicked();
    void ShowUpdateNotice();
    void StartUpdateCheck(const TBackstageInfo& about);

    TFanFormParts m_parts;
    std::unique_ptr<TProgramModel> m_model;
    TRibbon* m_ribbon = nullptr;
    QStackedWidget* m_client = nullptr; // the backstage over the views
    TBackstage* m_backstage = nullptr; // until first shown
    QStackedWidget* m_views = nullptr;
    TMainMenuView* m_mainMenu = nullptr;
    TDocumentationPanel* m_documentation = nullptr; // over the main menu while the session shows it
    TIntroductionView* m_introduction = nullptr;
    TStepPages* m_stepPages = nullptr;
    TSystemsTreeWidget* m_tree = nullptr;
    TUtilityPage* m_utilityPage = nullptr;
    TSystemEditorPage* m_systemEditor = nullptr; // until Step 3 first shows it
    TSystemOverview* m_systemOverview = nullptr;
    TStep4Results* m_step4Results = nullptr;
    TEconomicsView* m_economics = nullptr;
    TSystemCalculationView* m_systemCalculation = nullptr;
    TGraphPages* m_graphPages = nullptr;
    TFinalReportPage* m_reportPage = nullptr;
    TStatusBarView* m_status = nullptr;
    TProjectInfo* m_projectInfo = nullptr;
    TCalculatorForm* m_calculator = nullptr;
    TDriveInformation* m_driveInformation = nullptr; // one window, reused at every showing
    THelp* m_help = nullptr;
    std::unique_ptr<IProxyPasswordStore> m_sessionPasswords; // when no store was given
    std::unique_ptr<IUpdateMessages> m_updateMessages;
    TAutoUpdate* m_autoUpdate = nullptr;
    TUpdateAvailableDialog* m_updateDialog = nullptr;
    TUpdateNotice* m_updateNotice = nullptr;
    QPointer<QWidget> m_updateBusy; // the busy message while the updater starts
    bool m_firstDisplayDone = false;
    int m_focusSerial = 0; // the session's last focus request taken
};
