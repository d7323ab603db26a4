// The program's one INI (profile) file reader/writer: recent documents, the
// update hand-over file "WUPDATE.INI", installation lists and the settings store.
//
// Usage:
//     TWexIniFile ini(fileName);                       // a missing file is simply empty
//     QString log = ini.ReadString("CONFIG", "LOGFILENAME", "WUPDATE.LOG");
//     int count = ini.ReadInteger("FILES", "COUNT", 0);
//     ini.WriteString("CONFIG", "LOGFILENAME", "update.log");   // in memory
//     ini.EraseSection("RecentPaths");
//     QString error;
//     if (!ini.UpdateFile(&error)) { /* the old file is untouched */ }
//
// Rules (those of Windows profile files):
// - section and key names compare without regard to case; the first matching
//   section and, inside it, the first matching key win;
// - names and values are trimmed; a value enclosed in a pair of matching single
//   or double quotes is read without them;
// - lines starting with ';', blank lines and lines without '=' are kept as they
//   are but never read as keys; lines before the first section are not read;
// - writing a key replaces the value of that key in place, or adds the key at
//   the end of its section, or adds the section at the end of the file: all
//   other lines keep their text and order.
//
// Encoding: text is Unicode inside. Each line is read as UTF-8 when its bytes
// are valid UTF-8 (a byte-order mark is skipped), otherwise as Windows-1252, so
// files written by the Windows code page open too and one stray byte changes
// only its own line. Files are written as UTF-8 without
// a byte-order mark, because file names (recent documents, installation targets)
// may hold characters Windows-1252 lacks. CR LF and LF line ends are read; a
// written file keeps the line end of the file it was read from (LF when new).
//
// Reading opens the file once and reads only a regular file: a FIFO, a device
// or a folder reads as unreadable at once, never blocking or running away; a
// file over the reader's size limit is never read past that limit. The first
// look-up indexes the sections and keys, so reading a thousand keys costs one
// pass over the file, not a thousand.
// Saving is atomic: the text goes to a temporary file in the same folder that
// then replaces the file, so a failed save (a full disk, a write error) leaves
// the previous file byte for byte.
// Nothing that cannot be read back is ever written: names and values holding a
// line break, keys holding '=' or starting with '[' or ';', and sections holding
// ']' are refused (the write returns false and changes nothing).
#pragma once

#include "WexFileIo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TWexIniFile {
public:
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // What becomes of a file larger than the reader's limit: it is unreadable
    // like a folder in its place, or, for a file whose content the program
    // alone makes and can make again (the recent list), it reads as absent and
    // a save replaces it.
    enum class TOversized { Unreadable, Replace };

    // Reads the file. A missing file gives an empty object; an unreadable one
    // (no permission, a folder, a FIFO, a device, larger than maxBytes) gives
    // an empty object that refuses UpdateFile, so the file it could not read is
    // never replaced.
    explicit TWexIniFile(QString fileName, qint64 maxBytes = MaxFileSize,
                         TOversized oversized = TOversized::Unreadable);

    // Parses bytes that the caller read itself (same encoding rules).
    static TWexIniFile FromBytes(QString fileName, QByteArrayView bytes);

    const QString& FileName() const { return m_fileName; }
    // False when the file existed but could not be read (see the constructor);
    // ReadError then says why ("Is a directory", "not a regular file", ...).
    bool IsReadable() const { return m_readable; }
    const QString& ReadError() const { return m_readError; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal integer text, independent of the locale; the default when the
    // value is missing or not an integer.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
    // An integer value other than 0 is true; the default as for ReadInteger.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Section names in file order, each name once (its first spelling).
    QStringList ReadSections() const;
    // Key names of the (first) section in file order, each once.
    QStringList ReadSection(const QString& section) const;

    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int32_t value);
    bool WriteBool(const QString& section, const QString& key, bool value); // "1" / "0"

    // Removes every section of that name with all its lines.
    void EraseSection(const QString& section);
    // Removes the key from every section of that name.
    void DeleteKey(const QString& section, const QString& key);

    // The file's text as it would be saved.
    QByteArray ToBytes() const;
    // Saves atomically; false (with a reason) when the file could not be read
    // before or the save failed, in which case the previous file is unchanged.
    bool UpdateFile(QString* errorText = nullptr, const WexFileIo::TWriteOptions& options = {}) const;

private:
    TWexIniFile() = default;
    void Parse(QByteArrayView bytes);

    enum class TLineKind { Other, Section, Key };
    struct TLine {
        TLineKind Kind = TLineKind::Other;
        QString Text;  // the line as it stands in the file
        QString Name;  // section or key name, trimmed
        QString Value; // key value, trimmed, quotes kept
    };

    // Where sections and keys are, built once on the first look-up so a read
    // of many keys costs one pass over the file, not one pass per key.
    // Sections are numbered in file order; a key belongs to its section's
    // number, which stays when lines are inserted above it.
    struct TIndex {
        QHash<QString, std::size_t> FirstSection;                          // folded name -> number
        std::vector<std::size_t> SectionLines;                             // number -> header line
        QHash<std::pair<std::size_t, QString>, std::size_t> FirstKey;      // (number, folded name) -> line
    };
    const TIndex& Index() const;
    // Keeps the index right after a line was inserted at `at` inside section
    // `section` (a key) or appended as a new section.
    void Inserted(std::size_t at, std::optional<std::size_t> section);

    std::optional<std::size_t> FindSection(const QString& section) const; // its number
    std::optional<std::size_t> FindKey(std::size_t section, const QString& key) const; // the key's line
    std::size_t SectionEnd(std::size_t section) const; // the line after its last

    QString m_fileName;
    std::vector<TLine> m_lines;
    mutable std::optional<TIndex> m_index; // dropped when lines are removed
    bool m_crlf = false;
    bool m_readable = true;
    QString m_readError;
};
