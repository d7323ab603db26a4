// The in-memory options store: the settings store's own reading and typed
// conversions over a copy of its content that no save ever leaves.
#include "SnapshotOptionsStore.h"

#include "uReg.h"

// The store's rules with the file swapped for a copy held here.
class TSnapshotOptionsStore::TMemoryRegistry final : public TCustomRegistry {
public:
    explicit TMemoryRegistry(TRegistryContent content)
        : m_content(std::move(content))
    {
        // This is the same key TRegOptionsStore sets, so a section and name reach the same value
        // in the copy as in the user's store.
        SetPath(SetupRegistryPath);
    }

protected:
    std::optional<QString> StoredValue(const QString& key, const QString& name) const override
    {
        // Reads look in the held copy, so they also see the changes that SaveChanges has accepted.
        return m_content.Value(key, name);
    }
    bool SaveChanges(const std::vector<TRegistryChange>& changes, QString& error) override
    {
        // A batch the store would refuse changes nothing here either.
        TRegistryContent changed = m_content;
        // The batch is applied to a second copy, so a refusal can't leave m_content half changed.
        if (changed.Apply(changes) == TRegistryContent::TApplied::Refused) {
            error = QStringLiteral("A value name cannot be stored.");
            return false;
        }
        // Only an accepted batch gets here, and it replaces the old content in one step.
        m_content = std::move(changed);
        return true;
    }

private:
    TRegistryContent m_content;
};

namespace {

TRegistryContent InitialContent(bool readUserStore)
{
    if (!readUserStore)
        return {};
    // An empty name means there is no file to load, so the store starts empty, as it does without
    // readUserStore.
    const QString fileName = TCustomRegistry::StoreFileName(rHKEY_CURRENT_USER);
    return fileName.isEmpty() ? TRegistryContent() : TRegistryContent::Load(fileName);
}

} // namespace

// The registry is created in the initialiser list and m_reg is never reassigned, so the methods
// below use it without a null check. The file is read only here; later changes to it aren't seen.
TSnapshotOptionsStore::TSnapshotOptionsStore(bool readUserStore)
    : m_reg(std::make_unique<TMemoryRegistry>(InitialContent(readUserStore)))
{
}

// Defined here because unique_ptr needs the complete TMemoryRegistry to delete it, and the header
// only declares that class.
TSnapshotOptionsStore::~TSnapshotOptionsStore() = default;

bool TSnapshotOptionsStore::ReadBoolean(const QString& section, const QString& name, bool defaultValue) const
{
    return m_reg->ReadBoolean(section, name, defaultValue);
}

int32_t TSnapshotOptionsStore::ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const
{
    return m_reg->ReadInteger(section, name, defaultValue);
}

QString TSnapshotOptionsStore::ReadString(const QString& section, const QString& name,
                                          const QString& defaultValue) const
{
    return m_reg->ReadString(section, name, defaultValue);
}

void TSnapshotOptionsStore::WriteBoolean(const QString& section, const QString& name, bool value)
{
    m_reg->WriteBoolean(section, name, value);
}

void TSnapshotOptionsStore::WriteInteger(const QString& section, const QString& name, int32_t value)
{
    m_reg->WriteInteger(section, name, value);
}

void TSnapshotOptionsStore::WriteString(const QString& section, const QString& name, const QString& value)
{
    m_reg->WriteString(section, name, value);
}

void TSnapshotOptionsStore::BeginUpdate()
{
    m_reg->BeginUpdate();
}

bool TSnapshotOptionsStore::EndUpdate()
{
    return m_reg->EndUpdate();
}
