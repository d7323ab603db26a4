// The settings store as the program options see it: typed values by section
// and name below the setup key, read and written by their entry of the
// settings table (ProgramSettings.h). Reads never fail towards the caller; a save of
// several values is one batch whose failure the caller learns. The
// settings-file store of files/ implements it (TRegOptionsStore), and so does
// the in-memory store of the batch tool (TSnapshotOptionsStore).
#pragma once

#include "ProgramSettings.h"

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
    // Writes between these are saved as one (reads in between see them); the
    // outermost EndUpdate answers whether that save succeeded. A single write
    // outside a batch drops its failure.
    virtual void BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;

    // An entry of the settings table, with its own section, name and default.
    bool Read(const TSettingBool& s) const { return ReadBoolean(s.Section(), s.Name(), s.Default); }
    int32_t Read(const TSettingInt& s) const { return s.OrDefault(ReadInteger(s.Section(), s.Name(), s.Default)); }
    QString Read(const TSettingString& s) const { return ReadString(s.Section(), s.Name(), s.Default()); }
    void Write(const TSettingBool& s, bool value) { WriteBoolean(s.Section(), s.Name(), value); }
    void Write(const TSettingInt& s, int32_t value) { WriteInteger(s.Section(), s.Name(), value); }
    void Write(const TSettingString& s, const QString& value) { WriteString(s.Section(), s.Name(), value); }
};
