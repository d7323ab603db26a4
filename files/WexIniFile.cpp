// INI (profile) file reader/writer with Windows profile-file rules.
#include "WexIniFile.h"

#include "WexShared.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace {

// Trims nothing itself: Parse and WriteString store names trimmed, and the two erasing methods
// trim their arguments before comparing.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first line of a name wins: later ones never enter the index.
template <typename Key>
void KeepFirst(QHash<Key, std::size_t>& hash, const Key& key, std::size_t line)
{
    // QHash::insert replaces the value of a key already there, so without this test the last
    // duplicate would win.
    if (!hash.contains(key))
        hash.insert(key, line);
}

// A name as the index keys it: names compare trimmed and without regard to case.
QString Folded(const QString& name)
{
    // The index and the lookups both fold names here, so a search for " main " finds [MAIN].
    return name.trimmed().toCaseFolded();
}

// Lets WriteString refuse such text: a break inside a name or value would split the line in two on
// the next read.
bool HasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

QString Windows1252Text(QByteArrayView bytes)
{
    return QString::fromStdString(
        Windows1252ToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

// Line by line: a line of valid UTF-8 is UTF-8, any other line is
// Windows-1252. Files written in the Windows code page open, and one stray byte
// in a UTF-8 file costs its own line, never the text of the others.
QString DecodeText(QByteArrayView bytes)
{
    // Every byte-order mark the file starts with, not only the first: one
    // left in the text would be written back as the saved file's mark and
    // vanish on the next read, changing what that reads.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the input an error instead of holding it
    // back for the next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        // Cutting at the byte '\n' cannot split a character, since no multi-byte UTF-8 sequence
        // contains it. The break stays with its line for Parse to split on, and a last line
        // without one takes all that is left.
        const qsizetype lineBreak = bytes.indexOf('\n');
        const QByteArrayView line = lineBreak < 0 ? bytes : bytes.first(lineBreak + 1);
        bytes = bytes.sliced(line.size());
        // Clears the error of the line before; otherwise one bad line would send all later ones
        // through Windows-1252 too.
        utf8.resetState();
        const QString decoded = utf8.decode(line);
        text += utf8.hasError() ? Windows1252Text(line) : decoded;
    }
    return text;
}

// Takes off one matching pair only: "a" in double quotes gives a, while mixed quotes stay. The
// size test keeps a lone quote character from counting as both opening and closing. Only the
// reading methods call this, so the stored lines keep their quotes.
QString Unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

TWexIniFile::TWexIniFile(QString fileName, qint64 maxBytes, TOversized oversized)
    : m_fileName(std::move(fileName))
{
    std::string bytes;
    WexFileIo::TReadFailure failure;
    // A negative limit counts as 0, which lets only an empty file be read.
    if (WexFileIo::ReadRegularFile(QFile::encodeName(m_fileName).toStdString(),
                                   static_cast<std::size_t>(std::max<qint64>(maxBytes, 0)), bytes, failure)) {
        Parse(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return;
    }
    // A missing file (or a missing folder on its way) is an empty one that a
    // save may create; anything else that cannot be read is never replaced.
    const bool missing = failure.Error == WexFileIo::TReadError::OsError
                         && (failure.Errno == ENOENT || failure.Errno == ENOTDIR);
    // With Replace, a file over the limit is treated as an empty one: none of its lines are kept,
    // so a save writes only what was set afterwards.
    const bool replaceable = failure.Error == WexFileIo::TReadError::TooLarge && oversized == TOversized::Replace;
    if (!missing && !replaceable) {
        // UpdateFile refuses to save while this is false. Lookups still work and answer their
        // defaults, as no line was parsed.
        m_readable = false;
        m_readError = QString::fromStdString(failure.Reason());
    }
}

TWexIniFile TWexIniFile::FromBytes(QString fileName, QByteArrayView bytes)
{
    TWexIniFile ini;
    ini.m_fileName = std::move(fileName);
    ini.Parse(bytes);
    return ini;
}

// Splits the bytes into lines that each keep their full text beside the parsed name and value.
// ToBytes writes that text back, so comments and lines that are no key survive a save.
void TWexIniFile::Parse(QByteArrayView bytes)
{
    m_lines.clear();
    m_index.reset();
    const qsizetype firstBreak = bytes.indexOf('\n');
    // The first line break decides for the whole file: "a\r\nb\n" is saved with "\r\n" after both
    // lines. The test for > 0 also covers a file without a break (-1) and one that starts with it
    // (0), where no byte precedes it.
    m_crlf = firstBreak > 0 && bytes.at(firstBreak - 1) == '\r';

    QStringList texts = DecodeText(bytes).split(u'\n');
    if (!texts.isEmpty() && texts.back().isEmpty())
        texts.pop_back(); // the final line break ends the last line, it starts none
    m_lines.reserve(static_cast<std::size_t>(texts.size()));
    for (QString& text : texts) {
        if (text.endsWith(u'\r'))
            text.chop(1);
        TLine line;
        line.Text = text;
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'[')) {
            // "[ Main ] x" gives the name "Main"; text after the bracket is ignored. Without a
            // closing bracket the rest of the line is the name.
            const auto close = trimmed.indexOf(u']');
            line.Kind = TLineKind::Section;
            line.Name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        } else if (!trimmed.startsWith(u';')) {
            // The first '=' separates, so "a = b = c" is the key "a" with the value "b = c". A
            // line that starts with '=' has no name and is not a key.
            const auto eq = trimmed.indexOf(u'=');
            if (eq > 0) {
                line.Kind = TLineKind::Key;
                line.Name = trimmed.left(eq).trimmed();
                line.Value = trimmed.mid(eq + 1).trimmed();
            }
        }
        m_lines.push_back(std::move(line));
    }
}

// Built at the first lookup and kept until Parse, EraseSection or DeleteKey drops it, so even a
// const read may fill m_index. FirstSection gives a section's position in SectionLines, not its
// line; FirstKey pairs that position with a folded name and gives the key's line.
const TWexIniFile::TIndex& TWexIniFile::Index() const
{
    if (m_index)
        return *m_index;
    TIndex index;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const TLine& line = m_lines[i];
        if (line.Kind == TLineKind::Section) {
            // The size before the push is the position this header is about to get. A repeated
            // header still gets its own position, so its keys are not mixed with those of the
            // first.
            KeepFirst(index.FirstSection, Folded(line.Name), index.SectionLines.size());
            index.SectionLines.push_back(i);
        } else if (line.Kind == TLineKind::Key && !index.SectionLines.empty()) {
            // Lines before the first section are never read as keys.
            KeepFirst(index.FirstKey, {index.SectionLines.size() - 1, Folded(line.Name)}, i);
        }
    }
    return m_index.emplace(std::move(index));
}

// Brings an index already built up to date after one insertion instead of rebuilding it. The line
// must already be in m_lines at that place. No section means a new header, which must be the last
// line, because nothing is shifted for it.
void TWexIniFile::Inserted(std::size_t at, std::optional<std::size_t> section)
{
    if (!m_index)
        return;
    TIndex& index = *m_index;
    const TLine& line = m_lines[at];
    if (!section) {
        KeepFirst(index.FirstSection, Folded(line.Name), index.SectionLines.size());
        index.SectionLines.push_back(at);
        return;
    }
    // Every line at or below the new one moved down by one.
    for (std::size_t s = *section + 1; s < index.SectionLines.size(); ++s)
        ++index.SectionLines[s];
    for (auto it = index.FirstKey.begin(); it != index.FirstKey.end(); ++it)
        if (it.value() >= at)
            ++it.value();
    KeepFirst(index.FirstKey, {*section, Folded(line.Name)}, at);
}

std::optional<std::size_t> TWexIniFile::FindSection(const QString& section) const
{
    const TIndex& index = Index();
    const auto it = index.FirstSection.constFind(Folded(section));
    return it == index.FirstSection.cend() ? std::nullopt : std::optional<std::size_t>(it.value());
}

// One past the section's last line: the next header whatever its name, or the end of the file.
std::size_t TWexIniFile::SectionEnd(std::size_t section) const
{
    const TIndex& index = Index();
    return section + 1 < index.SectionLines.size() ? index.SectionLines[section + 1] : m_lines.size();
}

std::optional<std::size_t> TWexIniFile::FindKey(std::size_t section, const QString& key) const
{
    const TIndex& index = Index();
    const auto it = index.FirstKey.constFind({section, Folded(key)});
    return it == index.FirstKey.cend() ? std::nullopt : std::optional<std::size_t>(it.value());
}

// The default stands in only for a missing section or key; "a=" answers an empty string.
QString TWexIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto s = FindSection(section);
    if (!s)
        return defaultValue;
    const auto k = FindKey(*s, key);
    return k ? Unquote(m_lines[*k].Value) : defaultValue;
}

int32_t TWexIniFile::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const
{
    const auto s = FindSection(section);
    const auto k = s ? FindKey(*s, key) : std::nullopt;
    if (!k)
        return defaultValue;
    return TextToInt(Unquote(m_lines[*k].Value).toStdString(), defaultValue, true);
}

bool TWexIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TWexIniFile::SectionExists(const QString& section) const
{
    return FindSection(section).has_value();
}

bool TWexIniFile::ValueExists(const QString& section, const QString& key) const
{
    const auto s = FindSection(section);
    return s && FindKey(*s, key).has_value();
}

QStringList TWexIniFile::ReadSections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const TLine& line : m_lines)
        if (line.Kind == TLineKind::Section && !seen.contains(Folded(line.Name))) {
            seen.insert(Folded(line.Name));
            names.push_back(line.Name);
        }
    return names;
}

// Lists the first section of that name only, as the lookups do, with each key once in its first
// spelling.
QStringList TWexIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const auto s = FindSection(section);
    if (!s)
        return keys;
    QSet<QString> seen;
    const std::size_t end = SectionEnd(*s);
    for (std::size_t i = Index().SectionLines[*s] + 1; i < end; ++i)
        if (m_lines[i].Kind == TLineKind::Key && !seen.contains(Folded(m_lines[i].Name))) {
            seen.insert(Folded(m_lines[i].Name));
            keys.push_back(m_lines[i].Name);
        }
    return keys;
}

bool TWexIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Refuses names that Parse would read back as something else: a key "a=b" would return as "a",
    // one starting with '[' as a header, and a section name would end at its first ']'. Nothing
    // has been changed yet at this point.
    if (sectionName.isEmpty() || sectionName.contains(u']') || HasLineBreak(sectionName) || keyName.isEmpty()
        || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') || HasLineBreak(keyName)
        || HasLineBreak(value))
        return false;

    TLine line;
    line.Kind = TLineKind::Key;
    line.Name = keyName;
    // Trimmed as Parse would do it, so a read before the save matches one after it. Outer spaces
    // of a value survive reading only inside quotes.
    line.Value = value.trimmed();
    line.Text = keyName + u'=' + value;

    auto s = FindSection(sectionName);
    if (!s) {
        TLine header;
        header.Kind = TLineKind::Section;
        header.Name = sectionName;
        header.Text = u'[' + sectionName + u']';
        m_lines.push_back(std::move(header));
        // The header must be indexed before the key is added, since the key is filed under the
        // last section's position.
        Inserted(m_lines.size() - 1, std::nullopt);
        m_lines.push_back(std::move(line));
        Inserted(m_lines.size() - 1, Index().SectionLines.size() - 1);
        return true;
    }
    if (const auto k = FindKey(*s, keyName)) {
        line.Name = m_lines[*k].Name; // keep the spelling the file already has
        line.Text = line.Name + u'=' + value;
        // Replaced in place: neither the line count nor the folded name changes, so the index
        // stays valid.
        m_lines[*k] = std::move(line);
        return true;
    }
    // After the section's last non-blank line, so blank lines between sections stay where they are.
    const std::size_t headerLine = Index().SectionLines[*s];
    std::size_t at = SectionEnd(*s);
    while (at > headerLine + 1 && m_lines[at - 1].Text.trimmed().isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    Inserted(at, *s);
    return true;
}

bool TWexIniFile::WriteInteger(const QString& section, const QString& key, int32_t value)
{
    return WriteString(section, key, QString::number(value));
}

bool TWexIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TWexIniFile::EraseSection(const QString& section)
{
    const QString name = section.trimmed();
    bool inSection = false;
    // Removes every section of that name, not just the first, since a later one would otherwise
    // become the one found. The flag carries over from each header to the lines below it.
    std::erase_if(m_lines, [&](const TLine& line) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, name);
        return inSection;
    });
    m_index.reset();
}

void TWexIniFile::DeleteKey(const QString& section, const QString& key)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    bool inSection = false;
    std::erase_if(m_lines, [&](const TLine& line) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, sectionName);
        // Duplicates go too, or the next one would take over as the key's value. The header stays
        // even when its last key is gone.
        return inSection && line.Kind == TLineKind::Key && SameName(line.Name, keyName);
    });
    m_index.reset();
}

// Every line gets the ending Parse detected, the last one too even if the file had none there. The
// output is UTF-8 without a byte-order mark, also for lines that were read as Windows-1252.
QByteArray TWexIniFile::ToBytes() const
{
    const QString lineEnd = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const TLine& line : m_lines) {
        text += line.Text;
        text += lineEnd;
    }
    return text.toUtf8();
}

bool TWexIniFile::UpdateFile(QString* errorText, const WexFileIo::TWriteOptions& options) const
{
    QString reason;
    if (!m_readable) {
        reason = QStringLiteral("The file %1 could not be read (%2), so it is not replaced.").arg(m_fileName, m_readError);
    } else {
        const QByteArray bytes = ToBytes();
        std::string error;
        if (WexFileIo::WriteFileAtomically(QFile::encodeName(m_fileName).toStdString(),
                                           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           error, options))
            return true;
        reason = QString::fromStdString(error);
    }
    // The pointer may be null, and the text is set only on failure.
    if (errorText)
        *errorText = reason;
    return false;
}
