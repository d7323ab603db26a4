// What the update client's tests run against: a test certificate authority
// and server certificate made with openssl, and the helper scripts beside
// this file (the HTTPS update server, the CONNECT proxy) run as processes.
#pragma once

#include "UpdateInfo.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

struct TTestPki {
    QString CaFile;   // the authority's certificate (PEM), for the client to trust
    QString CertFile; // the server's certificate for 127.0.0.1 and localhost
    QString KeyFile;
};

// Makes the authority and the server certificate in folder; nothing with
// error set (openssl's own words) when a step fails.
std::optional<TTestPki> MakeTestPki(const QString& folder, QString& error);

// One helper script, started with Python; it prints "PORT n" when it listens
// and ends when this object closes its standard input.
class THelperProcess {
public:
    THelperProcess() = default;
    THelperProcess(const THelperProcess&) = delete;
    THelperProcess& operator=(const THelperProcess&) = delete;
    THelperProcess(THelperProcess&&) = default;
    THelperProcess& operator=(THelperProcess&&) = default;
    ~THelperProcess();

    // Starts the script (a file name beside this file) and waits for its port.
    bool Start(const QString& script, const QStringList& arguments, QString& error);
    quint16 Port() const { return m_port; }
    // What the script printed after its port line, so far.
    QByteArray Output();

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QByteArray m_output;
};

// An update site for tests of what uses the client: the certificates, a
// folder of published files with their information file, and the HTTPS
// server over it with the site's user name and password.
class TUpdateSite {
public:
    static inline const QString User = QStringLiteral("dorlix-update");
    static inline const QString Password = QStringLiteral("Xk4-pq8R2wz9TmB7vL1s");

    // Makes the certificates; false with error set when that fails.
    bool MakeCertificates(QString& error);
    // Puts a file on the site and into the information file; a file the
    // updater installs gets a signature beside it.
    void Publish(const QString& name, const QByteArray& bytes, TUpdateInstaller installer);
    // Writes the information file of the published files.
    void WriteInfo(const QString& version, const QStringList& whatsNew, const QString& application = QStringLiteral("DORLIX5KZ"),
                   const QString& parameter = {});
    // Starts the server, which expects password.
    bool Start(QString& error, const QString& password = Password);
    QString InfoUrl() const;
    QString CaFile() const { return m_pki ? m_pki->CaFile : QString(); }

private:
    void Put(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_pkiFolder;
    QTemporaryDir m_root;
    std::optional<TTestPki> m_pki;
    THelperProcess m_server;
    std::vector<TUpdateFile> m_files;
};
