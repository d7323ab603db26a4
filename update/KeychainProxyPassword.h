// The proxy password in the user's keychain: the Secret Service over D-Bus
// (QtKeychain), never a file of ours and never clear text; and the store the
// program uses, which keeps the password for the running session only where
// the keychain cannot keep it.
#pragma once

#include "ProxyPassword.h"

#include <QString>

#include <memory>

class TKeychainProxyPassword : public IProxyPasswordStore {
public:
    // The entry is found by the service and the key; tests give their own.
    explicit TKeychainProxyPassword(QString service = u"DORLIX5KZ"_qs,
                                    QString key = u"AutomaticUpdate\\ProxySettings\\PW"_qs);

    // Each call waits (on a local event loop) for the keychain's answer;
    // without a session bus, or with a keyring that stays locked, it fails
    // at once.
    std::optional<QString> Read() override;
    // False when the keychain could not keep it; it is then kept nowhere.
    bool Write(const QString& password) override;
    void Remove() override;

private:
    QString m_service;
    QString m_key;
};

// The keychain first: Write keeps the password there when it can. When it
// cannot (no Secret Service, a locked keyring), the session store keeps it
// and Write returns false, for the caller to tell the user once. Read gives
// the session's password when it has one, else the keychain's.
class TProxyPasswordStore : public IProxyPasswordStore {
public:
    TProxyPasswordStore(std::unique_ptr<IProxyPasswordStore> keychain,
                        std::unique_ptr<IProxyPasswordStore> session);

    std::optional<QString> Read() override;
    bool Write(const QString& password) override;
    void Remove() override;

private:
    std::unique_ptr<IProxyPasswordStore> m_keychain;
    std::unique_ptr<IProxyPasswordStore> m_session;
};

// The program's store: the user's keychain, with session as its stand-in.
std::unique_ptr<IProxyPasswordStore> MakeProxyPasswordStore(std::unique_ptr<IProxyPasswordStore> session);
