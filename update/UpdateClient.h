// The update client without a window: fetches the update information file
// over HTTPS and compares its version with the running one, then downloads
// the chosen files into the private download folder, checking each against
// its size and SHA-256 and making sure every file the updater installs has
// its signature beside it, and installs the files it installs itself into
// their folders (ClientInstall.h). Everything runs on the event loop: the calls only
// start an operation, and its outcome comes as a signal.
//
//     TUpdateClient client(settings);
//     connect(&client, &TUpdateClient::CheckFinished, ...);   // then client.Info()
//     connect(&client, &TUpdateClient::Failed, ...);          // UpdateAbortedMessage(code, detail)
//     client.Check(*TUpdateVersion::FromText(u"2.1.0.4"_qs));
//     ...
//     client.Download(client.Info()->Files);                  // FileStarted, FileProgress, DownloadFinished
#pragma once

#include "ClientInstall.h"
#include "UpdateFolder.h"
#include "UpdateInfo.h"
#include "UpdateSettings.h"
#include "UpdateStatus.h"

#include <QCryptographicHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QStringList>

#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

class TUpdateClient : public QObject {
    Q_OBJECT
public:
    // The information file is read into memory; a larger one is refused.
    static constexpr qint64 MaxInfoSize = 1024 * 1024;
    // The size of a detached Ed25519 signature.
    static constexpr qint64 SignatureSize = 64;

    explicit TUpdateClient(TUpdateSettings settings, QObject* parent = nullptr);
    ~TUpdateClient() override;

    // Starts the check; CheckFinished(true) when the server offers a newer
    // version than running with at least one file. False while busy.
    bool Check(const TUpdateVersion& running);
    // Starts downloading files (from the last check's Info()) into the
    // download folder. False while busy or when files is empty.
    bool Download(std::vector<TUpdateFile> files);
    // Stops the running operation: Cancelled follows, and no file of the
    // download stays in the folder.
    void Cancel();

    bool IsBusy() const { return m_operation != TOperation::None; }
    // The information file of the last check, when it succeeded.
    const std::optional<TUpdateInfo>& Info() const { return m_info; }
    const QString& DownloadFolder() const { return m_settings.DownloadFolder; }

signals:
    void CheckFinished(bool updateAvailable);
    // number counts from 1 to count.
    void FileStarted(const QString& name, int number, int count, qint64 size);
    void FileProgress(const QString& name, qint64 received, qint64 total);
    // Every file is checked: those the client installs are in place, the
    // others in the download folder; names in download order.
    void DownloadFinished(const QStringList& names);
    // The operation stopped; detail names the file that failed and why.
    void Failed(int code, const QString& detail);
    void Cancelled();

private:
    enum class TOperation { None, Check, Download };
    // One file to fetch: a listed file, or the signature beside it.
    struct TStep {
        TUpdateFile File;
        bool Signature = false;
        QString RemoteName() const { return Signature ? File.Name + u".sig"_qs : File.Name; }
    };
    struct TFailure {
        TUpdateStatusCode Code;
        QString Detail;
    };

    std::optional<TFailure> Prepare();
    QUrl FileUrl(const QString& name) const;
    void StartTransfer(const QUrl& url, const QString& name, qint64 limit);
    void StartStep();
    void OnReadyRead();
    void OnRedirected(const QUrl& url);
    void OnFinished(QNetworkReply* reply);
    std::optional<TFailure> TransferFailure(QNetworkReply* reply) const;
    void FinishCheck();
    std::optional<TFailure> FinishStep();
    std::optional<TFailure> InstallClientFiles();
    void AbortTransfer(TUpdateStatusCode code, QString detail);
    // Ends the operation: removes what the download wrote, then reports.
    void Stop(std::optional<TFailure> failure);
    void StopLater(TFailure failure);
    void ResetTransfer();

    TUpdateSettings m_settings;
    QNetworkAccessManager* m_network; // a child
    QList<QSslCertificate> m_extraCas;
    TOperation m_operation = TOperation::None;
    std::optional<TUpdateInfo> m_info;
    TUpdateVersion m_running;
    bool m_cancelled = false;

    // The download.
    std::optional<TUpdateFolder> m_folder;
    std::optional<TClientInstall> m_install; // the files the client installs, their targets checked
    std::vector<TStep> m_steps;
    std::size_t m_step = 0;
    int m_fileNumber = 0;
    int m_fileCount = 0;
    QStringList m_written;

    // The running transfer.
    QPointer<QNetworkReply> m_reply;
    QString m_name;
    qint64 m_limit = 0;
    qint64 m_received = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QByteArray m_memory;
    WexFileIo::TUniqueFd m_file;
    std::optional<TFailure> m_abort;
    QSet<QString> m_authAnsweredFor; // servers given the credentials
    bool m_proxyAuthAnswered = false;
};
