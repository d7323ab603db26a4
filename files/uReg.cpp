// The settings store over a per-user INI file: locking, atomic replacement and
// the recovery rules for damaged files live here.
#include "uReg.h"

#include "WexIniFile.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// A write waits this long for the lock (milliseconds) before it is dropped
// like any other failed write. The lock is not fair: while another program
// writes many values in a row, a waiting write may not get its turn until that
// program is done, so the wait allows for a whole burst of writes on a slow,
// busy machine, not just for one write.
constexpr int LockTimeoutMs = 60000;

enum class TStoreState { Missing, Good, Damaged, Unreadable };

struct TStoreContent {
    TStoreState State = TStoreState::Missing;
    QByteArray Bytes; // what can be trusted of the file
};

TStoreContent LoadStore(const QString& fileName)
{
    TStoreContent content;
    const QFileInfo info(fileName);
    if (!info.exists())
        return content;
    QFile file(fileName);
    if (info.isDir() || info.size() > TWexIniFile::MaxFileSize || !file.open(QIODevice::ReadOnly)) {
        content.State = TStoreState::Unreadable;
        return content;
    }
    content.Bytes = file.read(TWexIniFile::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || content.Bytes.size() > TWexIniFile::MaxFileSize) {
        content.State = TStoreState::Unreadable;
        content.Bytes.clear();
        return content;
    }
    content.State = TStoreState::Good;
    if (content.Bytes.contains('\0')) {
        // Binary bytes: nothing in the file can be trusted.
        content.State = TStoreState::Damaged;
        content.Bytes.clear();
    } else if (!content.Bytes.isEmpty() && !content.Bytes.endsWith('\n')) {
        // Every write ends the file with a line break: a last line without one was cut off.
        content.State = TStoreState::Damaged;
        content.Bytes.truncate(content.Bytes.lastIndexOf('\n') + 1);
    }
    return content;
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

std::optional<QString> TCustomRegistry::ReadValue(const QString& section, const QString& name) const
{
    const QString fileName = StoreFileName(GetRoot());
    if (fileName.isEmpty())
        return std::nullopt;
    const TStoreContent content = LoadStore(fileName);
    if (content.Bytes.isEmpty())
        return std::nullopt;
    const TWexIniFile ini = TWexIniFile::FromBytes(fileName, content.Bytes);
    const QString key = KeyPath(section);
    if (!ini.ValueExists(key, name))
        return std::nullopt;
    return DecodeValue(ini.ReadString(key, name));
}

void TCustomRegistry::WriteValue(const QString& section, const QString& name, const QString& value) const
{
    const QString fileName = StoreFileName(GetRoot());
    if (fileName.isEmpty())
        return;
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return;
        // The store may hold the proxy settings: keep it to its owner.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QLockFile lock(fileName + QStringLiteral(".lock"));
    if (!lock.tryLock(LockTimeoutMs))
        return;
    // Read afresh under the lock: another program may have written since.
    const TStoreContent content = LoadStore(fileName);
    if (content.State == TStoreState::Unreadable)
        return;
    if (content.State == TStoreState::Damaged) {
        const QString keep = fileName + QStringLiteral(".corrupt");
        QFile::remove(keep);
        if (!QFile::copy(fileName, keep))
            return; // never replace a damaged file that could not be kept
    }
    TWexIniFile ini = TWexIniFile::FromBytes(fileName, content.Bytes);
    const QString key = KeyPath(section);
    if (content.State == TStoreState::Good && ini.ValueExists(key, name)
        && DecodeValue(ini.ReadString(key, name)) == value)
        return; // unchanged: leave the file alone
    if (!ini.WriteString(key, name, EncodeValue(value)))
        return;
    if (ini.UpdateFile() && content.State == TStoreState::Missing)
        QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool TCustomRegistry::Open() const
{
    const QString fileName = StoreFileName(GetRoot());
    if (fileName.isEmpty())
        return false;
    const TStoreContent content = LoadStore(fileName);
    // A key exists when it holds values or has keys below it.
    const QString key = KeyPath({});
    const QStringList sections = TWexIniFile::FromBytes(fileName, content.Bytes).ReadSections();
    return std::any_of(sections.begin(), sections.end(), [&](const QString& section) {
        return section.compare(key, Qt::CaseInsensitive) == 0
            || section.startsWith(key + u'\\', Qt::CaseInsensitive);
    });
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

void TCustomRegistry::WriteBoolean(const QString& section, const QString& name, bool value) const
{
    WriteValue(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& name, int32_t value) const
{
    WriteValue(section, name, QString::number(value));
}

void TCustomRegistry::WriteInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                                   int32_t value) const
{
    WriteInteger(section, name, Clamp(value, maximum, minimum));
}

void TCustomRegistry::WriteIntegerAsString(const QString& section, const QString& name, int32_t maximum,
                                           int32_t minimum, const QString& text) const
{
    if (const auto value = ToInteger(text))
        WriteInteger(section, name, maximum, minimum, *value);
}

void TCustomRegistry::WriteString(const QString& section, const QString& name, const QString& value) const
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
                                   bool value) const
{
    WriteBoolean(section, settings.KeyName, value);
}

void TCustomRegistry::WriteInteger(const QString& section, const TKeyValueSettings_Integer& settings,
                                   int32_t value) const
{
    WriteInteger(section, settings.KeyName, settings.MaxValue, settings.MinValue, value);
}

void TCustomRegistry::WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings,
                                           const QString& text) const
{
    WriteIntegerAsString(section, settings.KeyName, settings.MaxValue, settings.MinValue, text);
}

void TCustomRegistry::WriteString(const QString& section, const TKeyValueSettings_String& settings,
                                  const QString& value) const
{
    WriteString(section, settings.KeyName, value);
}
