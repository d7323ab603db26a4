// The update information file "DORLIX5KZ.INF" (an INI file of our own; its
// format is described in the README) and the version numbers it carries.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// A version of numeric fields separated by dots ("2.1.0.12"). Fields compare
// as numbers, left to right, and missing fields count as 0, so 2.10 is newer
// than 2.9 and 2.1 equals 2.1.0.0.
class TUpdateVersion {
public:
    // Nothing for text that is not one to eight whole numbers (each below
    // 2^32) joined by single dots; no blanks, signs or letters.
    static std::optional<TUpdateVersion> FromText(QStringView text);

    QString ToText() const;
    std::strong_ordering operator<=>(const TUpdateVersion& other) const;
    bool operator==(const TUpdateVersion& other) const { return (*this <=> other) == 0; }

private:
    std::vector<uint32_t> m_fields;
};

// Who installs a downloaded file: the updater (the program's own components,
// installed after the program has ended; each comes with NAME.sig) or the
// update client itself.
enum class TUpdateInstaller { Updater, Client };

struct TUpdateFile {
    QString Name;       // a plain file name beside the information file on the server
    qint64 Size = 0;    // bytes
    QByteArray Sha256;  // 32 raw bytes
    QString Target;     // the folder it is installed into; may hold folder macros; empty: the program's folder
    TUpdateInstaller Installer = TUpdateInstaller::Updater;
};

struct TUpdateInfo {
    TUpdateVersion Version;
    QString WhatsNew;            // lines joined by "\n"
    QString Application;         // the program the updater starts again
    QString Parameter;           // its parameter; empty for none
    std::vector<TUpdateFile> Files;
};

// The longest name or target the updater's installation lists take.
inline constexpr int MaxUpdateTextLength = 128;
// The largest file an update may carry.
inline constexpr qint64 MaxUpdateFileSize = qint64(1) << 32;

// Parses the information file's bytes. On a malformed file: nothing, and error
// names the section, the value and what is wrong with it.
std::optional<TUpdateInfo> ParseUpdateInfo(QByteArrayView bytes, QString& error);

// True for a name the client may download and write into its folder: not
// empty, at most MaxUpdateTextLength characters, no folder separator, no
// control character, not starting with a dot.
bool IsPlainUpdateFileName(const QString& name);
