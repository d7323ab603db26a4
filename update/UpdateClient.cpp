// The update check and download (see UpdateClient.h).
#include "UpdateClient.h"

#include "PosixText.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include <cerrno>
#include <string>
#include <utility>

namespace {

// A CA file of a few certificates; anything larger is not one.
constexpr std::size_t MaxCaFileSize = 1024 * 1024;
// A longer chain makes Qt end the reply with an error, which TransferFailure reports through its
// default branch as an access error.
constexpr int MaxRedirects = 5;

QString Seconds(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0, 'g', 6) + u" s"_qs;
}

} // namespace

// Both handlers belong to the network manager, not to one reply, so they are connected once and
// read m_settings when a server asks. What they have already answered is forgotten in
// ResetTransfer, at the start of each transfer.
TUpdateClient::TUpdateClient(TUpdateSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_network(new QNetworkAccessManager(this))
{
    // Credentials are given once per transfer and server (a redirect may lead
    // to another port): answering again after the server refused them would
    // only repeat the refusal for ever.
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* auth) {
                // The authority includes an explicit port, so the same host on another port counts
                // as another server and gets its own answer.
                const QString server = reply->url().authority();
                // Leaving the authenticator untouched makes Qt end the reply with
                // AuthenticationRequiredError, which TransferFailure turns into the "refused"
                // text.
                if (reply != m_reply || m_authAnsweredFor.contains(server))
                    return;
                m_authAnsweredFor.insert(server);
                auth->setUser(m_settings.User);
                auth->setPassword(m_settings.Password);
            });
    connect(m_network, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy&, QAuthenticator* auth) {
                // The exchange marks the proxy as answered and tells whether it already was: the
                // first request gets the credentials, a second one in the same transfer nothing,
                // and the reply then fails.
                if (std::exchange(m_proxyAuthAnswered, true))
                    return;
                auth->setUser(m_settings.Proxy.User);
                auth->setPassword(m_settings.Proxy.Password);
            });
}

TUpdateClient::~TUpdateClient()
{
    if (IsBusy()) {
        // No signal from a client being destroyed; only its files go.
        m_cancelled = true;
        // Must come before Stop, which would otherwise emit Cancelled because m_cancelled is set.
        blockSignals(true);
        if (m_reply)
            m_reply->abort();
        // The aborted reply's queued OnFinished can no longer arrive once this object is gone, so
        // the clean-up is done here directly.
        Stop(std::nullopt);
    }
}

// True means that the check was accepted, not that it went well: even unusable settings return
// true and are reported later through Failed. False means that another operation is running, and
// no signal follows.
bool TUpdateClient::Check(const TUpdateVersion& running)
{
    if (IsBusy())
        return false;
    m_operation = TOperation::Check;
    m_info.reset(); // a failed check leaves no older answer behind
    m_running = running;
    m_cancelled = false;
    if (auto failure = Prepare()) {
        StopLater(std::move(*failure));
        return true;
    }
    // MaxInfoSize is only an upper bound here, since the size of the information file is not known
    // beforehand; for a download the limit is the exact size.
    StartTransfer(m_settings.InfoUrl, m_settings.InfoUrl.fileName(), MaxInfoSize);
    return true;
}

bool TUpdateClient::Download(std::vector<TUpdateFile> files)
{
    if (IsBusy() || files.empty())
        return false;
    m_operation = TOperation::Download;
    m_cancelled = false;
    m_steps.clear();
    m_step = 0;
    m_written.clear();
    m_fileNumber = 0;
    m_fileCount = int(files.size());
    for (const TUpdateFile& file : files) {
        m_steps.push_back({file, false});
        if (file.Installer == TUpdateInstaller::Updater)
            m_steps.push_back({file, true});
    }
    for (const TStep& step : m_steps) {
        if (!IsPlainUpdateFileName(step.File.Name)) {
            StopLater({TUpdateStatusCode::IncorrectSource,
                       u'"' + step.File.Name + u"\" is not a plain file name"_qs});
            return true;
        }
    }
    auto failure = Prepare();
    if (!failure) {
        QString error;
        m_folder = TUpdateFolder::Open(m_settings.DownloadFolder, error);
        if (!m_folder)
            failure = TFailure{TUpdateStatusCode::GeneralError, error};
    }
    // The targets are checked before anything is fetched: a refused one
    // costs no download, and their folders stay open for the install.
    m_install.emplace(m_settings.DataFolder);
    for (const TStep& step : m_steps) {
        if (failure)
            break;
        if (step.Signature || step.File.Installer != TUpdateInstaller::Client)
            continue;
        QString error;
        if (!m_install->Add(step.File, error))
            failure = TFailure{TUpdateStatusCode::FileReplaceError, error};
    }
    if (failure) {
        StopLater(std::move(*failure));
        return true;
    }
    StartStep();
    return true;
}

// Only asks for the end; Cancelled comes later from Stop. When a failure is still waiting in
// StopLater there is no reply to abort, and the flag alone turns that failure into Cancelled.
void TUpdateClient::Cancel()
{
    if (!IsBusy() || m_cancelled)
        return;
    // Set before the abort, so that OnReadyRead drops further data and OnFinished does not take
    // the aborted reply for a time-out.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort(); // its finished signal ends the operation
}

// Checks the settings and sets up certificates and proxy anew for each operation. Nothing returned
// means ready; a failure is left to the caller to report.
std::optional<TUpdateClient::TFailure> TUpdateClient::Prepare()
{
    // FileUrl derives the address of each downloaded file from this one, so the check covers those
    // too.
    const QUrl& url = m_settings.InfoUrl;
    if (url.scheme() != u"https"_qs || url.host().isEmpty())
        return TFailure{TUpdateStatusCode::IncorrectSource,
                        u"the update address \""_qs + url.toDisplayString() + u"\" is not an HTTPS address"_qs};

    m_extraCas.clear();
    if (!m_settings.CaFile.isEmpty()) {
        std::string bytes;
        WexFileIo::TReadFailure readFailure;
        if (!WexFileIo::ReadRegularFile(QFile::encodeName(m_settings.CaFile).toStdString(), MaxCaFileSize, bytes,
                                        readFailure))
            return TFailure{TUpdateStatusCode::GeneralError, u"the certificate file "_qs + m_settings.CaFile
                                                                 + u" cannot be read: "_qs
                                                                 + QString::fromStdString(readFailure.Reason())};
        m_extraCas = QSslCertificate::fromData(QByteArray::fromStdString(bytes), QSsl::Pem);
        if (m_extraCas.isEmpty())
            return TFailure{TUpdateStatusCode::GeneralError,
                            u"the certificate file "_qs + m_settings.CaFile + u" holds no PEM certificate"_qs};
    }

    const TUpdateProxy& proxy = m_settings.Proxy;
    if (proxy.Use && proxy.Address.isEmpty())
        return TFailure{TUpdateStatusCode::GeneralError, u"the proxy is switched on but has no address"_qs};
    // Never the environment's proxy: only the one the user set.
    m_network->setProxy(proxy.Use ? QNetworkProxy(QNetworkProxy::HttpProxy, proxy.Address, proxy.Port, proxy.User,
                                                  proxy.Password)
                                  : QNetworkProxy(QNetworkProxy::NoProxy));
    return std::nullopt;
}

// Puts the name in place of the last part of the information file's path: "/upd/DORLIX5KZ.INF" and
// "a.zip" give "/upd/a.zip".
QUrl TUpdateClient::FileUrl(const QString& name) const
{
    QUrl url = m_settings.InfoUrl;
    const QString path = url.path(QUrl::FullyDecoded);
    // The path is taken apart decoded and set in decoded mode, so a "%" in a name stands for
    // itself and is not read as an escape.
    url.setPath(path.left(path.lastIndexOf(u'/') + 1) + name, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void TUpdateClient::StartTransfer(const QUrl& url, const QString& name, qint64 limit)
{
    // Hash, byte count and given credentials belong to one transfer; left over from the step
    // before, they would spoil this one's checks.
    ResetTransfer();
    m_name = name;
    m_limit = limit;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"TWebUpdate"_qs);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, which leaves the
    // decision to OnRedirected.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // Measures silence, not the whole duration: a slow download goes on as long as data keeps
    // coming.
    request.setTransferTimeout(int(m_settings.ReceiveTimeout.count()));
    // The extra authorities are added to the default ones and do not replace them.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!m_extraCas.isEmpty())
        ssl.addCaCertificates(m_extraCas);
    request.setSslConfiguration(ssl);

    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &TUpdateClient::OnReadyRead);
    connect(reply, &QNetworkReply::redirected, this, &TUpdateClient::OnRedirected);
    // Queued, so a transfer aborted from inside a handler (or by Cancel) ends
    // from the event loop, never in the middle of the code that aborted it.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); }, Qt::QueuedConnection);
}

// The part file is created before the request, so OnReadyRead has somewhere to write from the
// first byte on.
void TUpdateClient::StartStep()
{
    const TStep& step = m_steps[m_step];
    QString error;
    m_file = m_folder->CreatePart(step.RemoteName(), error);
    if (!m_file.IsValid()) {
        // Not Stop, because Download calls this method directly and must return before a failure
        // is reported.
        StopLater({TUpdateStatusCode::GeneralError, error});
        return;
    }
    // Signatures are fetched without notice, so number and count run over the files, not the
    // steps.
    if (!step.Signature)
        emit FileStarted(step.File.Name, ++m_fileNumber, m_fileCount, step.File.Size);
    StartTransfer(FileUrl(step.RemoteName()), step.RemoteName(),
                  step.Signature ? SignatureSize : step.File.Size);
}

void TUpdateClient::OnReadyRead()
{
    if (!m_reply || !m_reply->isOpen() || m_abort || m_cancelled)
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    m_received += data.size();
    if (m_received > m_limit) {
        AbortTransfer(TUpdateStatusCode::IncorrectSource,
                      m_name + u": more than the "_qs + QString::number(m_limit) + u" bytes expected"_qs);
        return;
    }
    m_hash.addData(data);
    if (m_operation == TOperation::Check) {
        m_memory += data;
        return;
    }
    if (!WexFileIo::WriteAllFd(m_file.Get(), std::string_view(data.constData(), std::size_t(data.size())))) {
        AbortTransfer(TUpdateStatusCode::GeneralError, u"cannot write "_qs + m_folder->FilePath(m_name) + u": "_qs
                                                           + SystemText(errno));
        return;
    }
    if (!m_steps[m_step].Signature)
        emit FileProgress(m_name, m_received, m_limit);
}

void TUpdateClient::OnRedirected(const QUrl& url)
{
    // Only to HTTPS on the server the settings name: anything else could
    // hand the credentials or the files to someone else.
    if (url.scheme() == u"https"_qs && url.host().compare(m_settings.InfoUrl.host(), Qt::CaseInsensitive) == 0) {
        // Emitting this signal of the reply is Qt's way to let a held redirect go on. The port is
        // not compared.
        emit m_reply->redirectAllowed();
        return;
    }
    AbortTransfer(TUpdateStatusCode::IncorrectSource, m_name + u": the server redirected to "_qs
                                                          + url.toDisplayString(QUrl::RemoveUserInfo)
                                                          + u"; only HTTPS on the same host is followed"_qs);
}

void TUpdateClient::AbortTransfer(TUpdateStatusCode code, QString detail)
{
    // Recorded before the abort, because the reply itself will only say "cancelled"; OnFinished
    // prefers this reason to the reply's error.
    m_abort = TFailure{code, std::move(detail)};
    m_reply->abort();
}

void TUpdateClient::OnFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    OnReadyRead(); // anything that came with the end
    m_reply = nullptr;
    if (m_cancelled) {
        Stop(std::nullopt);
        return;
    }
    if (auto failure = m_abort ? m_abort : TransferFailure(reply)) {
        Stop(std::move(failure));
        return;
    }
    if (m_operation == TOperation::Check) {
        FinishCheck();
        return;
    }
    if (auto failure = FinishStep()) {
        Stop(std::move(failure));
        return;
    }
    if (++m_step < m_steps.size()) {
        StartStep();
        return;
    }
    if (auto failure = InstallClientFiles()) {
        Stop(std::move(failure));
        return;
    }
    QStringList names;
    for (const TStep& step : m_steps)
        if (!step.Signature)
            names << step.File.Name;
    Stop(std::nullopt);
    emit DownloadFinished(names);
}

// Translates the reply's outcome into a status code and a text, or nothing for a good transfer.
// Cancels and our own aborts must be sorted out before, as OnFinished does, since they would read
// as a time-out here.
std::optional<TUpdateClient::TFailure> TUpdateClient::TransferFailure(QNetworkReply* reply) const
{
    const bool signature = m_operation == TOperation::Download && m_steps[m_step].Signature;
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        // Qt also reports no error for answers such as 204, which carry no file.
        if (http != 200)
            return TFailure{TUpdateStatusCode::IncorrectSource,
                            m_name + u": the server answered "_qs + QString::number(http) + u" instead of the file"_qs};
        return std::nullopt;
    case QNetworkReply::OperationCanceledError: // the only other abort is the receive time-out
    case QNetworkReply::TimeoutError:
        return TFailure{TUpdateStatusCode::AccessError,
                        m_name + u": no data from the server for "_qs + Seconds(m_settings.ReceiveTimeout)};
    case QNetworkReply::AuthenticationRequiredError:
        return TFailure{TUpdateStatusCode::AccessError,
                        m_name + u": the update server refused the user name or password"_qs};
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return TFailure{TUpdateStatusCode::AccessError, m_name + u": the proxy refused the user name or password"_qs};
    case QNetworkReply::ContentNotFoundError:
        // A missing signature gets its own code and names the file it belongs to, not just the
        // signature.
        if (signature)
            return TFailure{TUpdateStatusCode::SignatureError,
                            m_steps[m_step].File.Name + u" has no signature "_qs + m_name + u" on the server"_qs};
        return TFailure{TUpdateStatusCode::UpdateNotFound, m_name + u" is not on the update server"_qs};
    default:
        return TFailure{TUpdateStatusCode::AccessError, m_name + u": "_qs + reply->errorString()};
    }
}

void TUpdateClient::FinishCheck()
{
    QString error;
    m_info = ParseUpdateInfo(m_memory, error);
    if (!m_info) {
        Stop(TFailure{TUpdateStatusCode::IncorrectSource, m_name + u": "_qs + error});
        return;
    }
    // The same version is no update, and neither is a newer one that lists no files.
    const bool available = m_info->Version > m_running && !m_info->Files.empty();
    Stop(std::nullopt);
    emit CheckFinished(available);
}

// Accepts a finished transfer: the length and, for a file, the SHA-256 must match before Commit is
// called. On failure m_step still points at this step, so Stop removes its file.
std::optional<TUpdateClient::TFailure> TUpdateClient::FinishStep()
{
    const TStep& step = m_steps[m_step];
    if (m_received != m_limit)
        return TFailure{step.Signature ? TUpdateStatusCode::SignatureError : TUpdateStatusCode::IncorrectSource,
                        m_name + u": "_qs + QString::number(m_received) + u" bytes instead of "_qs
                            + QString::number(m_limit)};
    if (!step.Signature && m_hash.result() != step.File.Sha256)
        return TFailure{TUpdateStatusCode::IncorrectSource,
                        m_name + u": its SHA-256 is not the one the update information gives"_qs};
    QString error;
    if (!m_folder->Commit(m_name, std::move(m_file), error))
        return TFailure{TUpdateStatusCode::GeneralError, error};
    // Remembered so that a later failure can take it back: if the third step fails, the files of
    // the first two go as well.
    m_written << m_name;
    return std::nullopt;
}

std::optional<TUpdateClient::TFailure> TUpdateClient::InstallClientFiles()
{
    // Every file is staged before the first is put in place, so a full disk
    // or a refused target leaves all the installed files as they were.
    QStringList installed;
    for (const TStep& step : m_steps) {
        if (step.Signature || step.File.Installer != TUpdateInstaller::Client)
            continue;
        const TUpdateFile& file = step.File;
        QString error;
        std::string bytes;
        if (!m_folder->Read(file.Name, file.Size, bytes, error))
            return TFailure{TUpdateStatusCode::GeneralError, error};
        // The bytes installed are the bytes checked, even if the file in
        // the download folder changed after its check.
        if (qint64(bytes.size()) != file.Size
            || QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                        QCryptographicHash::Sha256)
                   != file.Sha256)
            return TFailure{TUpdateStatusCode::IncorrectSource,
                            file.Name + u": changed in the download folder after its check"_qs};
        if (!m_install->Stage(file.Name, bytes, error))
            return TFailure{TUpdateStatusCode::FileReplaceError, error};
        installed << file.Name;
    }
    QString error;
    if (!m_install->Commit(error))
        return TFailure{TUpdateStatusCode::FileReplaceError, error};
    // Installed, they are no business of the updater's.
    for (const QString& name : std::as_const(installed)) {
        m_folder->Remove(name);
        m_written.removeAll(name);
    }
    return std::nullopt;
}

void TUpdateClient::Stop(std::optional<TFailure> failure)
{
    // A download that did not end well leaves nothing behind, so no
    // unchecked or partial file can ever be handed over.
    if (m_folder && (failure || m_cancelled)) {
        if (m_step < m_steps.size())
            m_folder->Remove(m_steps[m_step].RemoteName());
        for (const QString& name : std::as_const(m_written))
            m_folder->Remove(name);
    }
    ResetTransfer();
    m_file.Reset();
    m_install.reset();
    m_folder.reset();
    m_written.clear();
    m_operation = TOperation::None;
    const bool cancelled = std::exchange(m_cancelled, false);
    if (failure)
        emit Failed(int(failure->Code), failure->Detail);
    else if (cancelled)
        emit Cancelled();
}

void TUpdateClient::StopLater(TFailure failure)
{
    // A call never reports before it has returned.
    QTimer::singleShot(0, this, [this, failure = std::move(failure)] {
        // The flag is read when the timer fires, not when the failure arose, so a Cancel in
        // between is reported as Cancelled.
        Stop(m_cancelled ? std::nullopt : std::optional<TFailure>(failure));
    });
}

// Clears what belongs to a single transfer. Steps, written files and the cancel flag belong to the
// whole operation and stay.
void TUpdateClient::ResetTransfer()
{
    m_abort.reset();
    m_memory.clear();
    m_hash.reset();
    m_received = 0;
    m_authAnsweredFor.clear();
    m_proxyAuthAnswered = false;
}
