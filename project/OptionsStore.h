// The settings store as the program options see it: typed values by section
// and name below the setup key. Reads never fail towards the caller; a save of
// several values is one batch whose failure the caller learns. The
// settings-file store of files/ implements it (TRegOptionsStore), and so does
// the in-memory store of the batch tool (TSnapshotOptionsStore).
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
    // Writes between these are saved as one (reads in between see them); the
    // outermost EndUpdate answers whether that save succeeded. A single write
    // outside a batch drops its failure.
    virtual void BeginUpdate() = 0;
    virtual bool EndUpdate() = 0;
};
