// Where the proxy's password is kept between runs. It is never stored in
// clear: the keychain holds it where a Secret Service runs; without one it
// lives for the running session only. The update settings read and write it
// through this interface, so they need not know which store is in use.
#pragma once

#include <QString>

#include <optional>

class IProxyPasswordStore {
public:
    virtual ~IProxyPasswordStore() = default;
    // The stored password; nothing when none is stored or the store cannot
    // be reached.
    virtual std::optional<QString> Read() = 0;
    // Keeps the password; false when it could be kept for this session only
    // (no keychain), which the user is told once.
    virtual bool Write(const QString& password) = 0;
    virtual void Remove() = 0;
};
