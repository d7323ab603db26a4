// Fuzzes the INI reader on arbitrary bytes: reads every section and value,
// saves to memory and parses the saved text again, then writes a key, deletes
// one and erases a section and saves again. Besides crashes and undefined
// behaviour it stops when a saved file does not read back as the sections,
// keys and values it held, when a written key is not there, or when a deleted
// key or an erased section still shows through (an older copy of it).
#include "WexIniFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct TValue {
    QString Section;
    QString Key;
    QString Value;
    bool operator==(const TValue&) const = default;
};

// Everything a program can read from the file, in file order. (Every look-up
// scans the file, so the other reads are made once per section, not per key.)
std::vector<TValue> ReadAll(const TWexIniFile& ini)
{
    std::vector<TValue> values;
    for (const QString& section : ini.ReadSections()) {
        Require(ini.SectionExists(section));
        const QStringList keys = ini.ReadSection(section);
        for (const QString& key : keys)
            values.push_back({section, key, ini.ReadString(section, key)});
        if (!keys.isEmpty()) {
            Require(ini.ValueExists(section, keys.back()));
            ini.ReadInteger(section, keys.back(), 0);
        }
    }
    return values;
}

// The saved text parses to the same values. (Its bytes may differ from the
// input's: a file that is not UTF-8 is saved as UTF-8.)
void RequireSavedAsRead(const TWexIniFile& ini, const std::vector<TValue>& values)
{
    Require(ReadAll(TWexIniFile::FromBytes(ini.FileName(), ini.ToBytes())) == values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TWexIniFile ini = TWexIniFile::FromBytes(QStringLiteral("fuzz.ini"), bytes);
    const std::vector<TValue> values = ReadAll(ini);
    RequireSavedAsRead(ini, values);
    if (values.empty())
        return 0;

    // Edits with names and a value the file itself supplies.
    const TValue& first = values.front();
    const TValue& last = values.back();
    ini.DeleteKey(first.Section, first.Key);
    Require(!ini.ValueExists(first.Section, first.Key));
    if (ini.WriteString(first.Section, QStringLiteral("Written"), last.Value))
        Require(ini.ValueExists(first.Section, QStringLiteral("Written")));
    if (ini.WriteString(QStringLiteral("New section"), last.Key, first.Value))
        Require(ini.ValueExists(QStringLiteral("New section"), last.Key));
    if (last.Section.compare(first.Section, Qt::CaseInsensitive) != 0) {
        ini.EraseSection(last.Section);
        Require(!ini.SectionExists(last.Section));
    }
    RequireSavedAsRead(ini, ReadAll(ini));
    return 0;
}
