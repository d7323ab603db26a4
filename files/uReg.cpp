// The settings store over a per-user INI file: locking, batched atomic saves
// and the recovery rules for damaged files live here.
#include "uReg.h"

#include "WexFileIo.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace {

using TState = TRegistryContent::TState;

// The lock is not fair: a waiting save can only take it in the short gap
// between two saves of another program, so it tries often. Each program's save
// is one short locked rewrite, so even a burst of saves from another program
// lets a waiting save in well inside the wait.
constexpr auto LockRetry = std::chrono::microseconds(500);

std::string LocalPath(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

// Holds the store's lock while alive. flock on a lock file beside the store:
// the lock goes with the process, so a program that crashed leaves no stale lock.
class TStoreLock {
public:
    static std::optional<TStoreLock> Take(const QString& fileName, std::chrono::milliseconds wait, QString& error)
    {
        const std::string name = LocalPath(fileName) + ".lock";
        WexFileIo::TUniqueFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
        if (!fd.IsValid()) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
                return TStoreLock(std::move(fd));
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = QString::fromLocal8Bit(std::strerror(errno));
                return std::nullopt;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                error = QStringLiteral("The settings store is locked by another program.");
                return std::nullopt;
            }
            std::this_thread::sleep_for(LockRetry);
        }
    }

private:
    explicit TStoreLock(WexFileIo::TUniqueFd fd) : m_fd(std::move(fd)) {}
    WexFileIo::TUniqueFd m_fd;
};

// The store's folder, made private to its owner when this creates it: the
// store may hold the proxy settings.
bool MakeStoreFolder(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

bool WriteStoreFile(const QString& fileName, const QByteArray& bytes, QString& error)
{
    std::string reason;
    WexFileIo::TWriteOptions options;
    options.Private = true;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (WexFileIo::WriteFileAtomically(LocalPath(fileName), view, reason, options))
        return true;
    error = QString::fromStdString(reason);
    return false;
}

// Values keep their exact text (line breaks of memo texts, blanks at either
// end): they are stored quoted, with backslash, line breaks and NUL escaped.
QString EncodeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

QString DecodeValue(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c != u'\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        switch (stored.at(i + 1).unicode()) {
        case u'\\': out += u'\\'; ++i; break;
        case u'n': out += u'\n'; ++i; break;
        case u'r': out += u'\r'; ++i; break;
        case u'0': out += QChar(0); ++i; break;
        default: out += c; // a hand-written backslash stays as it is
        }
    }
    return out;
}

// Decimal text without regard to the locale; nothing when it is not an integer.
std::optional<int32_t> ToInteger(const QString& text)
{
    const std::string s = text.toStdString();
    const int32_t a = TextToInt(s, 0, true);
    return a == TextToInt(s, 1, true) ? std::optional<int32_t>(a) : std::nullopt;
}

int32_t Clamp(int32_t value, int32_t maximum, int32_t minimum)
{
    // Raised to the minimum first, then lowered to the maximum, so an inverted
    // range gives the maximum.
    return std::min(std::max(value, minimum), maximum);
}

QString TrimBackslashes(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == u'\\')
        ++first;
    while (last > first && s.at(last - 1) == u'\\')
        --last;
    return s.mid(first, last - first);
}

} // namespace

QString TCustomRegistry::StoreFileName(TRoot root)
{
    QString folder;
    if (root == rHKEY_CURRENT_USER) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    } else {
        const auto dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
        folder = dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.front();
    }
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/DORLIX5KZ/registry.ini");
}

QString TCustomRegistry::KeyPath(const QString& section) const
{
    QStringList parts;
    for (const QString& part : {m_Path, section}) {
        const QString trimmed = TrimBackslashes(part.trimmed());
        if (!trimmed.isEmpty())
            parts.push_back(trimmed);
    }
    return parts.join(u'\\');
}

TRegistryContent TRegistryContent::Load(const QString& fileName)
{
    TRegistryContent content;
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(LocalPath(fileName), MaxFileSize, bytes, failure)) {
        const bool missing = failure.Error == WexFileIo::TReadError::OsError
                             && (failure.Errno == ENOENT || failure.Errno == ENOTDIR);
        content.m_state = missing ? TState::Missing : TState::Unreadable;
        return content;
    }
    QByteArray trusted(bytes.data(), static_cast<qsizetype>(bytes.size()));
    content.m_state = TState::Good;
    if (trusted.contains('\0')) {
        // Binary bytes: nothing in the file can be trusted.
        content.m_state = TState::Damaged;
        content.m_damaged = trusted;
        trusted.clear();
    } else if (!trusted.isEmpty() && !trusted.endsWith('\n')) {
        // Every save ends the file with a line break: a last line without one was cut off.
        content.m_state = TState::Damaged;
        content.m_damaged = trusted;
        trusted.truncate(trusted.lastIndexOf('\n') + 1);
    }
    content.m_ini = TWexIniFile::FromBytes(fileName, trusted);
    return content;
}

std::optional<QString> TRegistryContent::Value(const QString& key, const QString& name) const
{
    if (!m_ini.ValueExists(key, name))
        return std::nullopt;
    return DecodeValue(m_ini.ReadString(key, name));
}

bool TRegistryContent::KeyExists(const QString& key) const
{
    const QStringList sections = m_ini.ReadSections();
    return std::any_of(sections.begin(), sections.end(), [&](const QString& section) {
        return section.compare(key, Qt::CaseInsensitive) == 0 || section.startsWith(key + u'\\', Qt::CaseInsensitive);
    });
}

TRegistryContent::TApplied TRegistryContent::Apply(const std::vector<TRegistryChange>& changes)
{
    TApplied applied = TApplied::Unchanged;
    for (const TRegistryChange& change : changes) {
        if (Value(change.Key, change.Name) == change.Value)
            continue;
        // Encoded values hold no line break, so only an unusable key or name is refused.
        if (!m_ini.WriteString(change.Key, change.Name, EncodeValue(change.Value)))
            return TApplied::Refused;
        applied = TApplied::Changed;
    }
    return applied;
}

std::optional<QString> TCustomRegistry::StoredValue(const QString& key, const QString& name) const
{
    const QString fileName = StoreFileName(GetRoot());
    if (fileName.isEmpty())
        return std::nullopt;
    if (m_updateDepth == 0)
        return TRegistryContent::Load(fileName).Value(key, name);
    // A batch reads the file once (loading the options reads a hundred values).
    if (!m_batchBase)
        m_batchBase = TRegistryContent::Load(fileName);
    return m_batchBase->Value(key, name);
}

bool TCustomRegistry::SaveChanges(const std::vector<TRegistryChange>& changes, QString& error)
{
    const QString fileName = StoreFileName(GetRoot());
    if (fileName.isEmpty()) {
        error = QStringLiteral("There is no folder for the settings store.");
        return false;
    }
    const auto unreadable = [&] {
        error = QStringLiteral("The settings store %1 cannot be read, so it is not replaced.").arg(fileName);
        return false;
    };
    {
        // A save that changes nothing leaves the store and its lock alone, so
        // the repairs at start-up cost nothing once the store is whole.
        TRegistryContent current = TRegistryContent::Load(fileName);
        if (current.State() == TState::Unreadable)
            return unreadable();
        if (current.State() == TState::Good && current.Apply(changes) == TRegistryContent::TApplied::Unchanged)
            return true;
    }
    if (!MakeStoreFolder(fileName)) {
        error = QStringLiteral("The folder of the settings store cannot be made.");
        return false;
    }
    const auto lock = TStoreLock::Take(fileName, m_lockWait, error);
    if (!lock)
        return false;
    // Read afresh under the lock: another program may have saved since.
    TRegistryContent content = TRegistryContent::Load(fileName);
    if (content.State() == TState::Unreadable)
        return unreadable();
    const auto applied = content.Apply(changes);
    if (applied == TRegistryContent::TApplied::Refused) {
        error = QStringLiteral("A value name cannot be stored.");
        return false;
    }
    if (applied == TRegistryContent::TApplied::Unchanged && content.State() == TState::Good)
        return true;
    // Never replace a damaged file that could not be kept.
    if (content.State() == TState::Damaged
        && !WriteStoreFile(fileName + QStringLiteral(".corrupt"), content.DamagedBytes(), error))
        return false;
    return WriteStoreFile(fileName, content.ToBytes(), error);
}

std::optional<QString> TCustomRegistry::ReadValue(const QString& section, const QString& name) const
{
    const QString key = KeyPath(section);
    // The batch's values, the latest first.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it)
        if (it->Key.compare(key, Qt::CaseInsensitive) == 0 && it->Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return it->Value;
    return StoredValue(key, name);
}

void TCustomRegistry::WriteValue(const QString& section, const QString& name, const QString& value)
{
    BeginUpdate();
    m_pending.push_back({KeyPath(section), name.trimmed(), value});
    EndUpdate();
}

void TCustomRegistry::BeginUpdate()
{
    ++m_updateDepth;
}

bool TCustomRegistry::EndUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return true;
    const std::vector<TRegistryChange> changes = std::move(m_pending);
    m_pending.clear();
    m_batchBase.reset();
    m_lastError.clear();
    if (changes.empty())
        return true;
    return SaveChanges(changes, m_lastError);
}

bool TCustomRegistry::Open() const
{
    const QString fileName = StoreFileName(GetRoot());
    return !fileName.isEmpty() && TRegistryContent::Load(fileName).KeyExists(KeyPath({}));
}

bool TCustomRegistry::ReadBoolean(const QString& section, const QString& name, bool defaultValue) const
{
    const auto text = ReadValue(section, name);
    const auto value = text ? ToInteger(*text) : std::nullopt;
    return value ? *value > 0 : defaultValue;
}

int32_t TCustomRegistry::ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const
{
    const auto text = ReadValue(section, name);
    const auto value = text ? ToInteger(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

int32_t TCustomRegistry::ReadInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                                     int32_t defaultValue) const
{
    return Clamp(ReadInteger(section, name, defaultValue), maximum, minimum);
}

QString TCustomRegistry::ReadIntegerAsString(const QString& section, const QString& name, int32_t maximum,
                                             int32_t minimum, int32_t defaultValue) const
{
    return QString::number(ReadInteger(section, name, maximum, minimum, defaultValue));
}

QString TCustomRegistry::ReadString(const QString& section, const QString& name, const QString& defaultValue) const
{
    return ReadValue(section, name).value_or(defaultValue);
}

void TCustomRegistry::WriteBoolean(const QString& section, const QString& name, bool value)
{
    WriteValue(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& name, int32_t value)
{
    WriteValue(section, name, QString::number(value));
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                                   int32_t value)
{
    WriteInteger(section, name, Clamp(value, maximum, minimum));
}

void TCustomRegistry::WriteIntegerAsString(const QString& section, const QString& name, int32_t maximum,
                                           int32_t minimum, const QString& text)
{
    if (const auto value = ToInteger(text))
        WriteInteger(section, name, maximum, minimum, *value);
}

void TCustomRegistry::WriteString(const QString& section, const QString& name, const QString& value)
{
    WriteValue(section, name, value);
}

bool TCustomRegistry::ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& settings) const
{
    return ReadBoolean(section, settings.KeyName, settings.DefaultValue);
}

int32_t TCustomRegistry::ReadInteger(const QString& section, const TKeyValueSettings_Integer& settings) const
{
    return ReadInteger(section, settings.KeyName, settings.MaxValue, settings.MinValue, settings.DefaultValue);
}

QString TCustomRegistry::ReadIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings) const
{
    return ReadIntegerAsString(section, settings.KeyName, settings.MaxValue, settings.MinValue,
                               settings.DefaultValue);
}

QString TCustomRegistry::ReadString(const QString& section, const TKeyValueSettings_String& settings) const
{
    return ReadString(section, settings.KeyName, settings.DefaultValue);
}

void TCustomRegistry::WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& settings,
                                   bool value)
{
    WriteBoolean(section, settings.KeyName, value);
}

void TCustomRegistry::WriteInteger(const QString& section, const TKeyValueSettings_Integer& settings,
                                   int32_t value)
{
    WriteInteger(section, settings.KeyName, settings.MaxValue, settings.MinValue, value);
}

void TCustomRegistry::WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings,
                                           const QString& text)
{
    WriteIntegerAsString(section, settings.KeyName, settings.MaxValue, settings.MinValue, text);
}

void TCustomRegistry::WriteString(const QString& section, const TKeyValueSettings_String& settings,
                                  const QString& value)
{
    WriteString(section, settings.KeyName, value);
}
