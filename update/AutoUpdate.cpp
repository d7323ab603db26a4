// The automatic update's rules: settings, start-up check, dialog pages.
#include "AutoUpdate.h"

#include "uReg.h"

#include <QFileInfo>

namespace {

// Holds the state behind the update dialog and drives a TUpdateClient through checking,
// downloading and handing over to the updater. initializeAU has to succeed before a check can
// start. StartCheck notes the kind of check in m_check and makes a new client, whose signals
// return to OnCheckFinished or OnCheckEnded; the kind decides what is shown. From a found update,
// UpdateNow, Next, OnDownloadFinished and RestartNow move m_page forward, and Changed tells the
// display to read the state again. TUpdateNotice stands apart: a timer that alternates two texts.
const QString NotInitializedText = QStringLiteral("Automatic Update Not Initialized!");
const QString NoUpdateText =
    QStringLiteral("No update available, you are currently using the most recent version of this software.");
const QString AbortQuestion = QStringLiteral("Abort update process?");
const QString MightBeAvailable = QStringLiteral("Updates might be available for this software.");
const QString SessionOnlyText = QStringLiteral(
    "No keychain (Secret Service) is running: the proxy password is kept for this session only and has to be "
    "entered again after the program is restarted.");
const QString ProxyNotStoredText =
    QStringLiteral("The proxy settings could not be stored; the previous settings are kept.");

// Blanks around the number are allowed and 0 counts as a port: " 8080 " gives 8080, while an empty
// text, "-1" and "65536" give nothing.
std::optional<uint16_t> PortNumber(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return std::nullopt;
    return uint16_t(port);
}

} // namespace

// The download and data folders are not set here and keep the defaults of TAutoUpdateConfig. An
// empty address, user or password is passed on as it is and makes initializeAU fail.
TAutoUpdateConfig ReadUpdateServerConfig(const IOptionsStore& store, const QString& programTitle)
{
    TAutoUpdateConfig config;
    config.RegistryPath = SetupRegistryPath;
    config.ProgramTitle = programTitle;
    config.StartKey = UpdateStartKey;
    config.InfoUrl = store.Read(Setting::UpdateServerUrl);
    config.User = store.Read(Setting::UpdateServerUser);
    config.Password = store.Read(Setting::UpdateServerPassword);
    config.CaFile = store.Read(Setting::UpdateServerCaFile);
    return config;
}

TAutoUpdate::TAutoUpdate(IOptionsStore& store, IProxyPasswordStore& passwords, IUpdateMessages& messages,
                         QObject* parent)
    : QObject(parent), m_store(store), m_passwords(passwords), m_messages(messages),
      m_running(*TUpdateVersion::FromText(u"0"))
{
}

TAutoUpdate::~TAutoUpdate()
{
    // The client is destroyed after this body has run. Cutting its signals first keeps a late one
    // from reaching an object that is already being taken apart.
    if (m_client)
        m_client->disconnect(this);
}

// ---------------------------------------------------------------------------
// Configuration and settings

bool TAutoUpdate::initializeAU(const TAutoUpdateConfig& config)
{
    // Cleared first, so a failed second call leaves the update switched off and not running on the
    // earlier configuration. The certificate file and the two folders may be empty; the six items
    // below may not.
    m_initialized = false;
    for (const QString* item : {&config.RegistryPath, &config.ProgramTitle, &config.User, &config.Password,
                                &config.InfoUrl, &config.StartKey})
        if (item->isEmpty())
            return false;
    m_config = config;
    m_settings.InfoUrl = QUrl(config.InfoUrl);
    m_settings.User = config.User;
    m_settings.Password = config.Password;
    m_settings.CaFile = config.CaFile;
    m_settings.DownloadFolder = config.DownloadFolder;
    m_settings.DataFolder = config.DataFolder;
    m_settings.ReceiveTimeout = std::chrono::milliseconds(20'000);
    m_proxyReturnPage = 0;
    Load_Proxy_settings();
    Load_AutoUpdate_Check_Setting();
    // CloseFirstStart stores the start key, so the first start page comes up again when the
    // configured key differs from the stored one.
    m_firstStart = m_store.Read(Setting::FirstTimeStartID) != config.StartKey;
    m_initialized = true;
    emit Changed();
    return true;
}

// Returns true when the caller has to stop, after telling the user why.
bool TAutoUpdate::NotInitialized()
{
    if (m_initialized)
        return false;
    m_messages.Error(NotInitializedText);
    return true;
}

void TAutoUpdate::Load_AutoUpdate_Check_Setting()
{
    m_notification = m_store.Read(Setting::UpdateNotification);
    m_notificationChoice = m_notification;
    emit Changed();
}

void TAutoUpdate::Save_AutoUpdate_Check_Setting()
{
    m_store.Write(Setting::UpdateNotification, m_notification);
}

void TAutoUpdate::SetAUU_CheckForUpdateFlag(bool enabled)
{
    m_notification = enabled;
    Save_AutoUpdate_Check_Setting();
    emit Changed();
}

// Serves as undo too: it overwrites the public proxy fields with the stored values, which is how
// Cancel drops what was typed on the proxy page.
void TAutoUpdate::Load_Proxy_settings()
{
    ProxyUse = m_store.Read(Setting::ProxyUse);
    ProxyAddress = m_store.Read(Setting::ProxyAddress);
    ProxyPort = QString::number(m_store.Read(Setting::ProxyPort));
    ProxyUser = m_store.Read(Setting::ProxyUser);
    // A password stored in clear by an older release is still used; the next
    // save moves it into the password store.
    const QString plain = m_store.Read(Setting::ProxyPassword);
    m_plainPassword = !plain.isEmpty();
    ProxyPassword = m_plainPassword ? plain : m_passwords.Read().value_or(QString());
    Transfer_Settings();
    emit Changed();
}

bool TAutoUpdate::Save_Proxy_settings()
{
    // Tested before anything is stored, so a bad port leaves both the password store and the
    // settings untouched. It is tested even when the proxy is switched off.
    const std::optional<uint16_t> port = PortNumber(ProxyPort);
    if (!port) {
        m_messages.Error(u"'"_qs + ProxyPort + u"' is not a valid integer value."_qs);
        return false;
    }
    // The password store first: a clear value is removed from the settings
    // only once the password is kept elsewhere.
    if (ProxyPassword.isEmpty())
        m_passwords.Remove();
    else if (!m_passwords.Write(ProxyPassword) && !m_toldSessionOnly) {
        // The user is told once in this object's life, not at each save.
        m_toldSessionOnly = true;
        m_messages.Information(SessionOnlyText);
    }
    m_store.BeginUpdate();
    m_store.Write(Setting::ProxyUse, ProxyUse);
    m_store.Write(Setting::ProxyAddress, ProxyAddress);
    m_store.Write(Setting::ProxyPort, *port);
    m_store.Write(Setting::ProxyUser, ProxyUser);
    if (m_plainPassword)
        m_store.Write(Setting::ProxyPassword, {});
    // The flag is dropped only when the store took the whole batch. After a failure it stays set,
    // so the next save tries again to remove the clear password.
    if (m_store.EndUpdate())
        m_plainPassword = false;
    else
        m_messages.Error(ProxyNotStoredText);
    return Transfer_Settings();
}

bool TAutoUpdate::Transfer_Settings()
{
    if (!ProxyUse) {
        // Without a proxy the component's port is reset to the one it was
        // always given; it is not used.
        m_settings.Proxy = TUpdateProxy{false, {}, 21, {}, {}};
        return true;
    }
    const std::optional<uint16_t> port = PortNumber(ProxyPort);
    // A bad port leaves the proxy in m_settings as it was.
    if (!port)
        return false;
    m_settings.Proxy = TUpdateProxy{true, ProxyAddress, *port, ProxyUser, ProxyPassword};
    return true;
}

// ---------------------------------------------------------------------------
// Checks

bool TAutoUpdate::CheckForUpdateAuto(bool force)
{
    if (NotInitialized())
        return false;
    // If m_showDialog returns only once the dialog is closed, the choice made there already counts
    // in the test of m_notification below.
    if (m_firstStart) {
        m_page = pgFirstStart;
        OpenDialog();
    }
    if (!force && !m_notification)
        return false;
    StartCheck(TCheckKind::Startup);
    return true;
}

bool TAutoUpdate::CheckForUpdate(bool showMessage)
{
    if (NotInitialized())
        return false;
    // Without the message the check runs as CheckNow, so a found update also moves the dialog to
    // the available page.
    StartCheck(showMessage ? TCheckKind::Explicit : TCheckKind::CheckNow);
    return true;
}

void TAutoUpdate::CheckNow()
{
    if (NotInitialized())
        return;
    m_statusLine = QStringLiteral("Checking for updates...");
    StartCheck(TCheckKind::CheckNow);
}

TUpdateClient& TAutoUpdate::NewClient()
{
    if (m_client) {
        // A check still running (the start-up one) is no longer wanted.
        m_client->disconnect(this);
        // Disconnected before it is cancelled: StartCheck has already set m_check for the new
        // check, and a Cancelled signal from the old client would end that one.
        m_client->Cancel();
        // Deleted later, not at once, because a listener may start a new check while a signal of
        // this client is still being delivered.
        m_client.release()->deleteLater();
    }
    m_client = std::make_unique<TUpdateClient>(m_settings);
    connect(m_client.get(), &TUpdateClient::CheckFinished, this, &TAutoUpdate::OnCheckFinished);
    // Status has to come before OnCheckEnded, which lifts m_suppressErrors; the other way round, a
    // failed start-up check would show its message. m_check is tested only afterwards, since
    // Status may cancel the client and so end the check itself.
    connect(m_client.get(), &TUpdateClient::Failed, this, [this](int code, const QString& detail) {
        Status(code, detail);
        if (m_check)
            OnCheckEnded();
        else
            m_cancelEnabled = true;
    });
    connect(m_client.get(), &TUpdateClient::Cancelled, this, [this] {
        if (m_check)
            OnCheckEnded();
    });
    connect(m_client.get(), &TUpdateClient::FileStarted, this, &TAutoUpdate::OnFileStarted);
    connect(m_client.get(), &TUpdateClient::FileProgress, this, &TAutoUpdate::OnFileProgress);
    connect(m_client.get(), &TUpdateClient::DownloadFinished, this, &TAutoUpdate::OnDownloadFinished);
    return *m_client;
}

void TAutoUpdate::StartCheck(TCheckKind kind)
{
    // Each check starts from the stored proxy settings, so values typed but not saved do not take
    // part.
    Load_Proxy_settings();
    m_suppressDialogs = true;
    m_suppressErrors = kind == TCheckKind::Startup;
    m_aborted = false;
    m_check = kind;
    emit Changed();
    NewClient().Check(m_running);
}

void TAutoUpdate::OnCheckFinished(bool available)
{
    // Needs a check under way, as m_check is read without a test. It is copied and reset before
    // the signals go out, so that a listener can start the next check.
    const TCheckKind kind = *m_check;
    m_check.reset();
    m_suppressDialogs = false;
    switch (kind) {
    case TCheckKind::Startup:
        m_suppressErrors = false;
        // The user may have switched the notification off while the check ran; an update found
        // then is not announced.
        m_updateAvailable = available && m_notification;
        emit Changed();
        emit StartupCheckFinished(m_updateAvailable);
        return;
    case TCheckKind::Explicit:
        if (!available)
            m_messages.Information(NoUpdateText);
        emit CheckFinished(available);
        return;
    case TCheckKind::CheckNow:
        if (available) {
            m_statusLine = QStringLiteral("Update Available");
            m_page = pgAvailable;
            m_updateAvailable = true;
        } else if (!m_aborted) {
            m_updateAvailable = false;
            m_statusLine = MightBeAvailable;
            // Sent before the message box opens, so that the dialog behind it no longer says a
            // check is running.
            emit Changed();
            m_messages.Information(NoUpdateText);
        }
        emit Changed();
        emit CheckFinished(available);
        return;
    }
}

// A check that failed or was cancelled: no update known.
void TAutoUpdate::OnCheckEnded()
{
    const TCheckKind kind = *m_check;
    m_check.reset();
    m_suppressDialogs = false;
    m_suppressErrors = false;
    if (kind == TCheckKind::Startup) {
        m_updateAvailable = false;
        emit StartupCheckFinished(false);
    } else {
        // After an error that was shown, m_aborted is set and the status line stays as it is.
        if (kind == TCheckKind::CheckNow && !m_aborted)
            m_statusLine = MightBeAvailable;
        emit CheckFinished(false);
    }
    emit Changed();
}

// ---------------------------------------------------------------------------
// The dialog

void TAutoUpdate::OpenDialog()
{
    // Views read the new page before the dialog comes up. Without m_showDialog the state still
    // changes, but no window opens.
    emit Changed();
    if (m_showDialog)
        m_showDialog();
}

void TAutoUpdate::CloseDialog()
{
    // UpdateNow switches Cancel off; closing switches it on again for the next time the dialog
    // opens.
    m_cancelEnabled = true;
    emit Changed();
    emit CloseRequested();
}

void TAutoUpdate::ShowUpdateDialog(const QString& caption)
{
    // The setup dialog may have changed the notification since.
    Load_AutoUpdate_Check_Setting();
    // The first start page goes before a known update, and that before the plain check page.
    m_page = m_firstStart ? pgFirstStart : m_updateAvailable ? pgAvailable : pgCheck;
    m_statusLine = MightBeAvailable;
    m_caption = caption.isEmpty() ? QStringLiteral("Check for Update") : caption + u" - Check for Update"_qs;
    OpenDialog();
}

void TAutoUpdate::ShowProxySettingDialog()
{
    Load_AutoUpdate_Check_Setting();
    // -1 marks a proxy page opened on its own: LeaveProxyPage then closes the dialog, as there is
    // no page to go back to.
    m_proxyReturnPage = -1;
    m_page = pgProxy;
    OpenDialog();
}

void TAutoUpdate::FirstStartChoice(bool yes)
{
    m_notificationChoice = yes;
    SetStartupCheck(yes);
}

void TAutoUpdate::SetStartupCheck(bool checked)
{
    SetAUU_CheckForUpdateFlag(checked);
}

void TAutoUpdate::CloseFirstStart()
{
    m_store.BeginUpdate();
    // The answer given on the first start page wins over a change made through SetStartupCheck
    // since. Leaving the page by Cancel or SystemClose skips this method, so the page comes back
    // at the next start.
    m_notification = m_notificationChoice;
    Save_AutoUpdate_Check_Setting();
    m_store.Write(Setting::FirstTimeStartID, m_config.StartKey);
    m_store.EndUpdate();
    m_firstStart = false;
    CloseDialog();
}

void TAutoUpdate::ProxySettings()
{
    m_proxyReturnPage = m_page;
    m_page = pgProxy;
    emit Changed();
}

void TAutoUpdate::AcceptProxy()
{
    // With a bad port the page stays open for the user to correct it.
    if (Save_Proxy_settings())
        LeaveProxyPage();
}

void TAutoUpdate::LeaveProxyPage()
{
    if (m_proxyReturnPage < 0) {
        CloseDialog();
        return;
    }
    m_page = static_cast<TPage>(m_proxyReturnPage);
    emit Changed();
}

void TAutoUpdate::UpdateNow()
{
    // Needs a client that has read the update's information and is idle; otherwise the command
    // does nothing.
    if (!m_client || !m_client->Info() || m_client->IsBusy())
        return;
    m_cancelEnabled = false;
    m_suppressDialogs = false;
    m_suppressErrors = false;
    m_aborted = false;
    m_status = usWaiting;
    m_whatsNew = m_client->Info()->WhatsNew;
    m_page = pgWhatsNew;
    emit Changed();
}

void TAutoUpdate::ShowFileList()
{
    // m_files runs parallel to the client's file list, and Next and RestartNow pair the two by
    // index, so its entries must keep this order.
    m_files.clear();
    for (const TUpdateFile& file : m_client->Info()->Files)
        m_files.push_back({file.Name, true});
    m_status = usWaiting;
    m_page = pgFiles;
    emit Changed();
}

int TAutoUpdate::CheckedFileCount() const
{
    return int(std::count_if(m_files.begin(), m_files.end(), [](const TFileEntry& f) { return f.Checked; }));
}

void TAutoUpdate::SetFileChecked(int index, bool checked)
{
    if (index < 0 || std::size_t(index) >= m_files.size())
        return;
    m_files[std::size_t(index)].Checked = checked;
    emit Changed();
}

void TAutoUpdate::Next()
{
    m_status = usNext;
    if (m_page == pgWhatsNew) {
        ShowFileList();
        return;
    }
    if (m_page != pgFiles || !FilesNextEnabled())
        return;
    // Files whose box is cleared are not downloaded.
    std::vector<TUpdateFile> chosen;
    const std::vector<TUpdateFile>& listed = m_client->Info()->Files;
    // With three files listed and the second box cleared, the first and third are passed on and
    // the count shows 2.
    for (std::size_t i = 0; i < m_files.size() && i < listed.size(); ++i)
        if (m_files[i].Checked)
            chosen.push_back(listed[i]);
    m_progressMaximum = m_progressPosition = 0;
    m_activeFile.clear();
    m_fileCountText = QString::number(chosen.size());
    m_page = pgDownload;
    emit Changed();
    // Started last, so that signals the client sends at once find the download page already set
    // up.
    m_client->Download(std::move(chosen));
}

void TAutoUpdate::CancelClient()
{
    if (m_client && m_client->IsBusy())
        m_client->Cancel();
}

void TAutoUpdate::Cancel()
{
    switch (m_page) {
    case pgProxy:
        Load_Proxy_settings(); // what was typed is dropped
        LeaveProxyPage();
        return;
    case pgFiles:
        // With m_aborted set, Status stays silent about errors that arrive after the user has
        // left.
        m_aborted = true;
        [[fallthrough]];
    case pgWhatsNew:
    case pgRestart:
        m_status = usCancel;
        CancelClient();
        CloseDialog();
        return;
    default:
        CloseDialog();
        return;
    }
}

void TAutoUpdate::AbortUpdate()
{
    if (!m_messages.Confirm(AbortQuestion))
        return;
    // Set before the client is cancelled, so that a failure caused by the cancelling shows no
    // message. UpdateNow or the next check resets it.
    m_suppressErrors = true;
    m_status = usCancel;
    CancelClient();
    CloseDialog();
}

void TAutoUpdate::SystemClose()
{
    // Closes from whatever page is showing, without the question AbortUpdate asks.
    m_status = usCancel;
    CancelClient();
    CloseDialog();
}

void TAutoUpdate::OnFileStarted(const QString& name, int, int count, qint64 size)
{
    // The flag is set while a check runs, so file signals sent then do not touch the download
    // display. Only the last part of the name is shown: "sub/app.dat" becomes "Downloading
    // app.dat".
    if (m_suppressDialogs)
        return;
    m_activeFile = u"Downloading "_qs + QFileInfo(name).fileName();
    m_fileCountText = QString::number(count);
    m_progressMaximum = size;
    m_progressPosition = 0;
    emit Changed();
}

void TAutoUpdate::OnFileProgress(const QString& name, qint64 received, qint64 total)
{
    if (m_suppressDialogs)
        return;
    m_activeFile = u"Downloading "_qs + QFileInfo(name).fileName();
    m_progressMaximum = total;
    m_progressPosition = received;
    emit Changed();
}

void TAutoUpdate::OnDownloadFinished(const QStringList&)
{
    m_status = usWaiting;
    m_page = pgRestart;
    emit Changed();
}

void TAutoUpdate::RestartNow()
{
    if (m_page != pgRestart || !m_client || !m_client->Info())
        return;
    const TUpdateInfo& info = *m_client->Info();
    TUpdateHandOver handOver;
    handOver.DownloadFolder = m_client->DownloadFolder();
    handOver.Application = info.Application;
    handOver.Parameter = info.Parameter;
    // Only files that are still ticked and marked for the updater are handed over.
    for (std::size_t i = 0; i < info.Files.size() && i < m_files.size(); ++i)
        if (m_files[i].Checked && info.Files[i].Installer == TUpdateInstaller::Updater)
            handOver.UpdaterFiles << info.Files[i].Name;
    m_status = usNext;
    // A missing m_handOver counts as a failed start. The program is asked to end only after the
    // updater has taken over.
    if (!m_handOver || !m_handOver(handOver)) {
        Status(int(TUpdateStatusCode::SpawningError), QStringLiteral("The updater could not be started."));
        return;
    }
    CloseDialog();
    emit ProgramEndRequested();
}

void TAutoUpdate::Status(int code, const QString& detail)
{
    if (m_suppressErrors)
        return;
    if (UpdateStatusText(code).isEmpty() || m_aborted)
        return;
    // Set before cancelling and before the message, so that follow-up errors are dropped and the
    // user sees one message for each run. Codes without a text do not get this far.
    m_aborted = true;
    CancelClient();
    m_messages.Error(UpdateAbortedMessage(code, detail));
    CloseDialog();
}

// ---------------------------------------------------------------------------
// The notice

TUpdateNotice::TUpdateNotice(QObject* parent, std::chrono::milliseconds interval) : QObject(parent)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &TUpdateNotice::Tick);
}

void TUpdateNotice::Start()
{
    m_visible = true;
    m_arrow = false;
    m_timer.start();
    emit Changed();
}

void TUpdateNotice::Stop()
{
    // The text comes to rest at "Update Available". m_visible is left alone, so stopping ends the
    // blinking but does not hide the notice.
    m_arrow = false;
    m_timer.stop();
    emit Changed();
}

void TUpdateNotice::Tick()
{
    m_arrow = !m_arrow;
    emit Changed();
}

QString TUpdateNotice::Text() const
{
    // Start shows "Update Available"; the first tick changes it to "Click here to update", the
    // second changes it back, and so on.
    return m_arrow ? QStringLiteral("Click here to update") : QStringLiteral("Update Available");
}
