// The update information file and version numbers (see UpdateInfo.h).
#include "UpdateInfo.h"

#include "WexIniFile.h"

#include <QSet>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Turns the bytes of an update information file into a checked TUpdateInfo, or into nothing plus a
// reason. ParseUpdateInfo reads the version, the texts and the file count, then calls ReadFile for
// each numbered section; the first bad value ends the parse, so a caller never gets a partial
// list. Counts, sizes and version fields all pass through WholeNumber, which sets the strict
// number format, and each caller adds its own upper limit.
constexpr int MaxVersionFields = 8;
// As many entries as the updater takes in one installation list.
constexpr int MaxFileCount = 1000;

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// Accepts digits only. At most 19 of them are taken, and the largest such number,
// 9999999999999999999, is below 2^64, so the value cannot overflow. A sign or a blank stops
// from_chars at once, and "12a" leaves ptr short of end; both give nothing. Leading zeros pass:
// "007" is 7.
std::optional<uint64_t> WholeNumber(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.size() > 19 || text.size() != latin.size())
        return std::nullopt;
    uint64_t value = 0;
    const char* end = latin.constData() + latin.size();
    const auto [ptr, ec] = std::from_chars(latin.constData(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Reads one [FILEn] section; nothing with error set when a value is wrong.
std::optional<TUpdateFile> ReadFile(const TWexIniFile& ini, const QString& section, QString& error)
{
    // Puts section and key before the reason, as in: [FILE3] SIZE "12k" is not a whole number of
    // bytes up to 4 GiB.
    const auto fail = [&](const QString& key, const QString& what) {
        error = u'[' + section + u"] "_qs + key + u' ' + what;
        return std::nullopt;
    };
    if (!ini.SectionExists(section))
        return fail(u"NAME"_qs, u"is missing: the section is not in the file"_qs);

    TUpdateFile file;
    file.Name = ini.ReadString(section, u"NAME"_qs);
    if (file.Name.isEmpty())
        return fail(u"NAME"_qs, u"is missing"_qs);
    if (!IsPlainUpdateFileName(file.Name))
        return fail(u"NAME"_qs, Quoted(file.Name) + u" is not a plain file name of at most 128 characters"_qs);
    // The client fetches signatures as NAME.sig, so a listed name of that form could clash with
    // the signature of another file.
    if (file.Name.endsWith(u".sig"_qs, Qt::CaseInsensitive))
        return fail(u"NAME"_qs, Quoted(file.Name) + u" is a signature's name; signatures are not listed"_qs);

    const QString sizeText = ini.ReadString(section, u"SIZE"_qs);
    const auto size = WholeNumber(sizeText);
    // The limit itself, 4294967296, is allowed, and so is 0. Checking before the cast keeps the
    // value within qint64.
    if (!size || *size > uint64_t(MaxUpdateFileSize))
        return fail(u"SIZE"_qs, Quoted(sizeText) + u" is not a whole number of bytes up to 4 GiB"_qs);
    file.Size = qint64(*size);

    const QString hash = ini.ReadString(section, u"SHA256"_qs);
    file.Sha256 = QByteArray::fromHex(hash.toLatin1());
    // fromHex skips characters that are not hex digits, so its result proves nothing about the
    // text; the text itself must be 64 digits, which give 32 bytes. The test for values below 128
    // comes first because isxdigit is undefined for values beyond unsigned char.
    const bool hexOnly = std::all_of(hash.begin(), hash.end(),
                                     [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
    if (hash.size() != 64 || !hexOnly)
        return fail(u"SHA256"_qs, Quoted(hash) + u" is not 64 hexadecimal digits"_qs);

    // Only the length is checked here; folder macros stay unexpanded, and an empty target passes.
    file.Target = ini.ReadString(section, u"TARGET"_qs);
    if (file.Target.size() > MaxUpdateTextLength)
        return fail(u"TARGET"_qs, u"is longer than 128 characters"_qs);

    // Case does not matter, but there is no default: an empty value is refused as well. The error
    // quotes the value as written, not in upper case.
    const QString installer = ini.ReadString(section, u"INSTALL"_qs).toUpper();
    if (installer == u"UPDATER"_qs)
        file.Installer = TUpdateInstaller::Updater;
    else if (installer == u"CLIENT"_qs)
        file.Installer = TUpdateInstaller::Client;
    else
        return fail(u"INSTALL"_qs, Quoted(ini.ReadString(section, u"INSTALL"_qs)) + u" is neither UPDATER nor CLIENT"_qs);
    return file;
}

} // namespace

// Splitting keeps empty parts, and WholeNumber refuses those, so "", "2..1" and "2.1." all give
// nothing. Trailing zero fields are stored, so "2.1.0" keeps three fields in ToText although it
// equals "2.1".
std::optional<TUpdateVersion> TUpdateVersion::FromText(QStringView text)
{
    const auto parts = text.split(u'.');
    if (parts.size() > MaxVersionFields)
        return std::nullopt;
    TUpdateVersion version;
    for (const QStringView part : parts) {
        const auto value = WholeNumber(part.toString());
        if (!value || *value > UINT32_MAX)
            return std::nullopt;
        version.m_fields.push_back(uint32_t(*value));
    }
    return version;
}

QString TUpdateVersion::ToText() const
{
    QStringList parts;
    for (const uint32_t field : m_fields)
        parts << QString::number(field);
    return parts.join(u'.');
}

std::strong_ordering TUpdateVersion::operator<=>(const TUpdateVersion& other) const
{
    const std::size_t count = std::max(m_fields.size(), other.m_fields.size());
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t mine = i < m_fields.size() ? m_fields[i] : 0;
        const uint32_t theirs = i < other.m_fields.size() ? other.m_fields[i] : 0;
        if (mine != theirs)
            return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

// Refusing a leading dot keeps out "." and ".." and also the ".NAME.part" names that TUpdateFolder
// uses for unfinished files, so a listed file cannot collide with one of them.
bool IsPlainUpdateFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > MaxUpdateTextLength || name.startsWith(u'.'))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

std::optional<TUpdateInfo> ParseUpdateInfo(QByteArrayView bytes, QString& error)
{
    const TWexIniFile ini = TWexIniFile::FromBytes(u"DORLIX5KZ.INF"_qs, bytes);
    TUpdateInfo info;

    const QString versionText = ini.ReadString(u"UPDATE"_qs, u"VERSION"_qs);
    const auto version = TUpdateVersion::FromText(versionText);
    if (!version) {
        error = versionText.isEmpty() ? u"[UPDATE] VERSION is missing"_qs
                                      : u"[UPDATE] VERSION "_qs + Quoted(versionText) + u" is not a version of numbers joined by dots"_qs;
        return std::nullopt;
    }
    info.Version = *version;
    info.Application = ini.ReadString(u"UPDATE"_qs, u"APPLICATION"_qs, u"DORLIX5KZ"_qs);
    info.Parameter = ini.ReadString(u"UPDATE"_qs, u"PARAMETER"_qs);

    QStringList lines;
    // Numbering must have no gaps: with LINE1, LINE2 and LINE4, the loop stops at 3 and LINE4 is
    // not shown.
    for (int n = 1; ini.ValueExists(u"WHATSNEW"_qs, u"LINE"_qs + QString::number(n)); ++n)
        lines << ini.ReadString(u"WHATSNEW"_qs, u"LINE"_qs + QString::number(n));
    info.WhatsNew = lines.join(u'\n');

    // Without a COUNT the list is empty, which is still a valid file.
    const QString countText = ini.ReadString(u"FILES"_qs, u"COUNT"_qs, u"0"_qs);
    const auto count = WholeNumber(countText);
    if (!count || *count > MaxFileCount) {
        error = u"[FILES] COUNT "_qs + Quoted(countText) + u" is not a whole number from 0 to 1000"_qs;
        return std::nullopt;
    }
    QSet<QString> names;
    // COUNT decides what is read: sections numbered above it are ignored, and a missing one up to
    // it fails the whole parse with the error ReadFile has set.
    for (uint64_t n = 1; n <= *count; ++n) {
        auto file = ReadFile(ini, u"FILE"_qs + QString::number(n), error);
        if (!file)
            return std::nullopt;
        // The updater looks names up without regard to case.
        const QString folded = file->Name.toCaseFolded();
        if (names.contains(folded)) {
            error = u"[FILE"_qs + QString::number(n) + u"] NAME "_qs + Quoted(file->Name) + u" is listed twice"_qs;
            return std::nullopt;
        }
        names.insert(folded);
        info.Files.push_back(std::move(*file));
    }
    return info;
}
