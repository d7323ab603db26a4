// The automatic update without its window: the configuration, the user's
// update and proxy settings, the start-up check, and the pages of the update
// dialog with their state and texts, driven by the update client. The dialog
// (TUpdateAvailableDialog) and the status-bar notice are thin views over it;
// tests drive it without a screen.
#pragma once

#include "OptionsStore.h"
#include "ProxyPassword.h"
#include "UpdateClient.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How the update speaks to the user: message boxes of the program's kinds.
class IUpdateMessages {
public:
    virtual ~IUpdateMessages() = default;
    virtual void Error(const QString& text) = 0;
    virtual void Information(const QString& text) = 0;
    // A question with "Yes" and "Cancel": true for "Yes".
    virtual bool Confirm(const QString& text) = 0;
};

// What initializeAU is given: the program's configuration.
struct TAutoUpdateConfig {
    QString RegistryPath;
    QString ProgramTitle;
    QString User;      // the update server's credentials
    QString Password;
    QString InfoUrl;   // the HTTPS address of "DORLIX5KZ.INF"
    QString StartKey;  // identifies the installed release for the first-start page
    // Not part of the shipped configuration: where files are downloaded to
    // (absolute; the client makes it private) and a PEM file of extra
    // certificate authorities (a test server's).
    QString DownloadFolder;
    QString CaFile;
    // The program's data folder, the only place the files the program
    // installs itself go (absolute; empty: none).
    QString DataFolder;
};

// What the updater needs once the download is complete.
struct TUpdateHandOver {
    QString DownloadFolder;     // absolute, where the downloaded files lie
    QStringList UpdaterFiles;   // the downloaded files the updater installs, in download order
    QString Application;        // the information file's program to restart
    QString Parameter;          // and its parameter (empty for none)
};

// The program's start key: the first start is over once the store holds it
// (Setting::FirstTimeStartID).
inline const QString UpdateStartKey = QStringLiteral("DORLIX5KZ_01");

// The configuration of the update server as the settings store keeps it
// (Setting::UpdateServerUrl, ...User, ...Password, ...CaFile); the registry
// path, title and start key are the program's own.
TAutoUpdateConfig ReadUpdateServerConfig(const IOptionsStore& store, const QString& programTitle);

class TAutoUpdate : public QObject {
    Q_OBJECT
public:
    // The dialog's pages by their number (4 is not used).
    enum TPage { pgFirstStart = 0, pgCheck = 1, pgAvailable = 2, pgWhatsNew = 3, pgFiles = 5, pgDownload = 6,
                 pgRestart = 7, pgProxy = 8 };
    // Update status: what the user answered on the page that waits.
    enum TStatus { usWaiting = 0, usNext = 1, usCancel = 2 };

    struct TFileEntry {
        QString Name;
        bool Checked = true;
    };

    // Shows the dialog modally on the current page and returns when it is
    // closed (tests may leave it empty and drive the pages themselves).
    using TShowDialog = std::function<void()>;
    // Starts the updater; true when it runs and the program is to end.
    using THandOver = std::function<bool(const TUpdateHandOver&)>;

    TAutoUpdate(IOptionsStore& store, IProxyPasswordStore& passwords, IUpdateMessages& messages,
                QObject* parent = nullptr);
    ~TAutoUpdate() override;

    void SetShowDialog(TShowDialog show) { m_showDialog = std::move(show); }
    void SetHandOver(THandOver handOver) { m_handOver = std::move(handOver); }
    // The running program's version the server's is compared with.
    void SetRunningVersion(const TUpdateVersion& version) { m_running = version; }

    // ---- interfaces of the program ----
    // Stores the configuration, loads the proxy and notification settings;
    // false (and uninitialised) when an item is missing.
    bool initializeAU(const TAutoUpdateConfig& config);
    bool Initialized() const { return m_initialized; }
    bool FirstStart() const { return m_firstStart; }
    // The start-up check: page 0 first on a first start, then a silent check.
    // False when no check was started; the outcome comes as StartupCheckFinished.
    bool CheckForUpdateAuto(bool force);
    // An explicit check; the outcome comes as CheckFinished.
    bool CheckForUpdate(bool showMessage);
    void ShowUpdateDialog(const QString& caption = {});
    void ShowProxySettingDialog();
    bool AUU_CheckForUpdateFlag() const { return m_notification; }
    void SetAUU_CheckForUpdateFlag(bool enabled);
    void Load_AutoUpdate_Check_Setting();
    void Save_AutoUpdate_Check_Setting();
    void Load_Proxy_settings();
    // False (and nothing applied) when the port is not a whole number.
    bool Save_Proxy_settings();
    bool Transfer_Settings();
    bool UpdateAvailable() const { return m_updateAvailable; }
    // The client's settings as the last transfer made them.
    const TUpdateSettings& ClientSettings() const { return m_settings; }

    // ---- the dialog's buttons and controls ----
    void FirstStartChoice(bool yes);        // page 0 "Yes" / "No"
    void SetStartupCheck(bool checked);     // either start-up check box
    void CloseFirstStart();                 // page 0 "&Close"
    void ProxySettings();                   // "&Proxy Settings"
    void CheckNow();                        // page 1 "&Check Now"
    void UpdateNow();                       // page 2 "&Update Now"
    void Next();                            // pages 3 and 5 "&Next"
    void Cancel();                          // "&Cancel" of every page
    void SetFileChecked(int index, bool checked);
    void AbortUpdate();                     // page 6 "&Abort Update"
    void RestartNow();                      // page 7 "&Restart Now"
    void AcceptProxy();                     // page 8 "&Accept"
    void SystemClose();                     // the window's close command
    // A status report of the update (the client's failures come here).
    void Status(int code, const QString& detail = {});

    // ---- the dialog's state ----
    TPage Page() const { return m_page; }
    QString Caption() const { return m_caption; }
    QString StatusLine() const { return m_statusLine; }
    bool FirstStartYes() const { return m_notificationChoice; }
    bool StartupCheckBox() const { return m_notification; }
    bool CancelEnabled() const { return m_cancelEnabled; }
    bool CheckNowEnabled() const { return !m_client || !m_client->IsBusy(); }
    QString WhatsNew() const { return m_whatsNew; }
    const std::vector<TFileEntry>& Files() const { return m_files; }
    int CheckedFileCount() const;
    bool FilesNextEnabled() const { return CheckedFileCount() > 0; }
    QString ActiveFile() const { return m_activeFile; }
    QString FileCountText() const { return m_fileCountText; }
    qint64 ProgressMaximum() const { return m_progressMaximum; }
    qint64 ProgressPosition() const { return m_progressPosition; }
    int UpdateStatus() const { return m_status; }
    bool Aborted() const { return m_aborted; }

    // Page 8, as edited.
    bool ProxyUse = false;
    QString ProxyAddress;
    QString ProxyPort = QStringLiteral("8100");
    QString ProxyUser;
    QString ProxyPassword;

    static constexpr int ProxyPortLength = 5;
    static constexpr int ProxyTextLength = 60;

signals:
    // Any state of the dialog changed.
    void Changed();
    // The dialog is to close.
    void CloseRequested();
    void StartupCheckFinished(bool updateAvailable);
    void CheckFinished(bool updateAvailable);
    // The updater runs: the program is to end now.
    void ProgramEndRequested();

private:
    enum class TCheckKind { Startup, Explicit, CheckNow };
    void StartCheck(TCheckKind kind);
    void OnCheckFinished(bool available);
    void OnCheckEnded();
    void OnFileStarted(const QString& name, int number, int count, qint64 size);
    void OnFileProgress(const QString& name, qint64 received, qint64 total);
    void OnDownloadFinished(const QStringList& names);
    void OpenDialog();
    void CloseDialog();
    void ShowFileList();
    void LeaveProxyPage();
    void CancelClient();
    TUpdateClient& NewClient();
    bool NotInitialized();

    IOptionsStore& m_store;
    IProxyPasswordStore& m_passwords;
    IUpdateMessages& m_messages;
    TShowDialog m_showDialog;
    THandOver m_handOver;
    TUpdateVersion m_running;
    std::unique_ptr<TUpdateClient> m_client;
    TUpdateSettings m_settings;
    TAutoUpdateConfig m_config;

    bool m_initialized = false;
    bool m_firstStart = false;
    bool m_notification = true;
    bool m_notificationChoice = true; // page 0's "Yes"
    bool m_updateAvailable = false;
    bool m_suppressDialogs = false;
    bool m_suppressErrors = false;
    int m_status = usWaiting;
    bool m_aborted = false;
    int m_proxyReturnPage = 0; // -1: leaving the proxy page closes the dialog
    bool m_plainPassword = false; // the store held "PW" in clear
    bool m_toldSessionOnly = false;
    std::optional<TCheckKind> m_check;

    TPage m_page = pgCheck;
    QString m_caption = QStringLiteral("Automatic Update");
    QString m_statusLine = QStringLiteral("An update might be available for this program.");
    bool m_cancelEnabled = true;
    QString m_whatsNew;
    std::vector<TFileEntry> m_files;
    QString m_activeFile;
    QString m_fileCountText;
    qint64 m_progressMaximum = 0;
    qint64 m_progressPosition = 0;
};

// The blinking "Update Available" notice of the status bar.
class TUpdateNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 750;

    // The blinking's pace is the program's unless a test asks for a quicker one.
    explicit TUpdateNotice(QObject* parent = nullptr,
                           std::chrono::milliseconds interval = std::chrono::milliseconds(IntervalMs));
    // Shows the notice and starts its blinking.
    void Start();
    // The notice was clicked (or the update dialog opened): no more blinking.
    void Stop();
    void Tick();

    bool Visible() const { return m_visible; }
    bool Blinking() const { return m_timer.isActive(); }
    bool ArrowVisible() const { return m_arrow; }
    QString Text() const;
    static QString Hint() { return QStringLiteral("Click here to update software"); }

signals:
    void Changed();

private:
    QTimer m_timer;
    bool m_visible = false;
    bool m_arrow = false;
};
