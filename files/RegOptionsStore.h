// The program options' view of the settings store: TReg under the setup key.
#pragma once

#include "OptionsStore.h"
#include "uReg.h"

// Passes the program options' reads and writes to a registry object that it owns. The constructor
// points that object at the setup key, so callers give only a section and a name, and it sets how
// long the object waits for its lock. No value is converted or checked here. BeginUpdate and
// EndUpdate bracket a batch of writes, and the caller learns the outcome from EndUpdate's result,
// since the single writes return nothing.
class TRegOptionsStore : public IOptionsStore {
public:
    explicit TRegOptionsStore(std::chrono::milliseconds lockWait = TCustomRegistry::DefaultLockWait)
    {
        m_reg.SetPath(SetupRegistryPath);
        m_reg.SetLockWait(lockWait);
    }

    bool ReadBoolean(const QString& section, const QString& name, bool defaultValue) const override
    {
        return m_reg.ReadBoolean(section, name, defaultValue);
    }
    int32_t ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const override
    {
        return m_reg.ReadInteger(section, name, defaultValue);
    }
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const override
    {
        return m_reg.ReadString(section, name, defaultValue);
    }
    void WriteBoolean(const QString& section, const QString& name, bool value) override
    {
        m_reg.WriteBoolean(section, name, value);
    }
    void WriteInteger(const QString& section, const QString& name, int32_t value) override
    {
        m_reg.WriteInteger(section, name, value);
    }
    void WriteString(const QString& section, const QString& name, const QString& value) override
    {
        m_reg.WriteString(section, name, value);
    }
    void BeginUpdate() override { m_reg.BeginUpdate(); }
    bool EndUpdate() override { return m_reg.EndUpdate(); }

    const TReg& Registry() const { return m_reg; }

private:
    TReg m_reg;
};
