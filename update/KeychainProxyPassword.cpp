// The proxy password in the keychain, through QtKeychain's jobs.
#include "KeychainProxyPassword.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

// Runs a job to its end and leaves it for the caller to read. The jobs answer
// through D-Bus on the event loop; without a bus they fail at once.
void Run(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    // Never: it would keep the password in clear in a settings file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // A job that fails at once may finish inside start().
    if (!finished)
        loop.exec();
}

} // namespace

TKeychainProxyPassword::TKeychainProxyPassword(QString service, QString key)
    : m_service(std::move(service)), m_key(std::move(key))
{
}

std::optional<QString> TKeychainProxyPassword::Read()
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_key);
    Run(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool TKeychainProxyPassword::Write(const QString& password)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(m_key);
    job.setTextData(password);
    Run(job);
    return job.error() == QKeychain::NoError;
}

void TKeychainProxyPassword::Remove()
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(m_key);
    Run(job);
}

TProxyPasswordStore::TProxyPasswordStore(std::unique_ptr<IProxyPasswordStore> keychain,
                                         std::unique_ptr<IProxyPasswordStore> session)
    : m_keychain(std::move(keychain)), m_session(std::move(session))
{
}

std::optional<QString> TProxyPasswordStore::Read()
{
    // The session holds one only when the keychain refused it, so it is the
    // newer of the two.
    if (auto password = m_session->Read())
        return password;
    return m_keychain->Read();
}

bool TProxyPasswordStore::Write(const QString& password)
{
    if (m_keychain->Write(password)) {
        m_session->Remove();
        return true;
    }
    m_session->Write(password);
    return false;
}

void TProxyPasswordStore::Remove()
{
    m_session->Remove();
    m_keychain->Remove();
}

std::unique_ptr<IProxyPasswordStore> MakeProxyPasswordStore(std::unique_ptr<IProxyPasswordStore> session)
{
    return std::make_unique<TProxyPasswordStore>(std::make_unique<TKeychainProxyPassword>(), std::move(session));
}
