// The options store of a program that must never write the settings store (the
// batch tool): the user's store read once, changes kept in memory only.
#pragma once

#include "OptionsStore.h"

#include <memory>

class TSnapshotOptionsStore : public IOptionsStore {
public:
    // With readUserStore the user's store file is read once, here, without its
    // lock and without creating anything; a missing, unreadable or damaged file
    // reads as the store itself reads it. Without, every read answers the
    // caller's default. Reads then answer what the store would answer, and
    // writes change only the values in memory.
    explicit TSnapshotOptionsStore(bool readUserStore);
    ~TSnapshotOptionsStore() override;
    TSnapshotOptionsStore(const TSnapshotOptionsStore&) = delete;
    TSnapshotOptionsStore& operator=(const TSnapshotOptionsStore&) = delete;

    bool ReadBoolean(const QString& section, const QString& name, bool defaultValue) const override;
    int32_t ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const override;
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const override;
    void WriteBoolean(const QString& section, const QString& name, bool value) override;
    void WriteInteger(const QString& section, const QString& name, int32_t value) override;
    void WriteString(const QString& section, const QString& name, const QString& value) override;
    void BeginUpdate() override;
    bool EndUpdate() override;

private:
    class TMemoryRegistry;
    std::unique_ptr<TMemoryRegistry> m_reg;
};
