// The proxy password kept in memory for the running session only: what the
// program falls back to when no keychain (Secret Service) runs. It is never
// written to disk, so after the program ends the user types it again.
#pragma once

#include "ProxyPassword.h"

class TSessionProxyPassword : public IProxyPasswordStore {
public:
    std::optional<QString> Read() override { return m_password; }
    // Always false: the password is kept for this session only.
    bool Write(const QString& password) override
    {
        m_password = password;
        return false;
    }
    void Remove() override { m_password.reset(); }

private:
    std::optional<QString> m_password;
};
