// The settings store as the program options see it: typed values by section
// and name below the setup key, never failing towards the caller. The
// settings-file store of files/ implements it (TRegOptionsStore).
#pragma once

#include <QString>

#include <cstdint>

class IOptionsStore {
public:
    virtual ~IOptionsStore() = default;
    virtual bool ReadBoolean(const QString& section, const QString& name, bool defaultValue) const = 0;
    virtual int32_t ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const = 0;
    virtual QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const = 0;
    virtual void WriteBoolean(const QString& section, const QString& name, bool value) = 0;
    virtual void WriteInteger(const QString& section, const QString& name, int32_t value) = 0;
    virtual void WriteString(const QString& section, const QString& name, const QString& value) = 0;
};
