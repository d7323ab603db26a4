// What the update client's tests run against: a test certificate authority
// and server certificate made with openssl, and the helper scripts beside
// this file (the HTTPS update server, the CONNECT proxy) run as processes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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
