// The program's settings store: typed access by key path, section and value
// name, with defaults, over a per-user settings file.
//
// The store keeps the layout of a registry: a value is addressed by the key
// path (for example "SOFTWARE\TORVELD\DORLIX5K\SETUP"), a section below it
// (which may itself hold "\", as in "AutomaticUpdate\ProxySettings") and a value
// name; every value is text, Booleans are "1" and "0". Key paths, sections and
// names compare without regard to case.
//
// Nothing here fails towards the caller: a missing, unreadable or malformed
// value reads as the caller's default and a write that cannot be made is
// dropped. Beneath that promise the file is kept safe:
// - the file is "$XDG_CONFIG_HOME/DORLIX5KZ/registry.ini" (default
//   "~/.config/..."), an INI file with one section per full key path;
// - each write locks the store (a lock file beside it), reads the file afresh,
//   changes the one value and replaces the file atomically, so two programs
//   writing at once keep each other's values and a crash or a full disk never
//   leaves half a file;
// - a file that cannot be read (no permission, a folder in its place, too big)
//   reads as defaults and is never replaced;
// - a damaged file (binary bytes, a line cut off at the end) keeps the values of
//   its whole lines; the first write after that saves the damaged file beside
//   the store as "registry.ini.corrupt" and writes a clean one.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

enum TRoot { rHKEY_CURRENT_USER, rHKEY_LOCAL_MACHINE };

struct TKeyValueSettings_Boolean {
    bool DefaultValue = false;
    QString KeyName;
};

struct TKeyValueSettings_Integer {
    int32_t DefaultValue = 0;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    QString KeyName;
};

struct TKeyValueSettings_String {
    QString DefaultValue;
    QString KeyName;
};

// The key path every part of the program uses.
inline const QString SetupRegistryPath = QStringLiteral("SOFTWARE\\TORVELD\\DORLIX5K\\SETUP");

class TCustomRegistry {
public:
    TCustomRegistry() = default;
    virtual ~TCustomRegistry() = default;

    QString GetPath() const { return m_Path; }
    void SetPath(const QString& path) { m_Path = path; }
    // Answers the local machine for any root other than the current user's.
    TRoot GetRoot() const { return m_Root == rHKEY_CURRENT_USER ? rHKEY_CURRENT_USER : rHKEY_LOCAL_MACHINE; }
    void SetRoot(TRoot root) { m_Root = root; }

    // The file that holds a root's values: the current user's under
    // $XDG_CONFIG_HOME, the machine's in the first folder of $XDG_CONFIG_DIRS.
    static QString StoreFileName(TRoot root);

    // Every access opens and closes its own key, so these change nothing for the
    // accesses between them; Open answers whether the key exists and never
    // creates it.
    bool Open() const;
    void Close() const {}

    bool ReadBoolean(const QString& section, const QString& name, bool defaultValue) const;
    int32_t ReadInteger(const QString& section, const QString& name, int32_t defaultValue) const;
    int32_t ReadInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                        int32_t defaultValue) const;
    QString ReadIntegerAsString(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                                int32_t defaultValue) const;
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const;

    void WriteBoolean(const QString& section, const QString& name, bool value) const;
    void WriteInteger(const QString& section, const QString& name, int32_t value) const;
    void WriteInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                      int32_t value) const;
    // Writes the text clamped when it is an integer, otherwise nothing.
    void WriteIntegerAsString(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                              const QString& text) const;
    void WriteString(const QString& section, const QString& name, const QString& value) const;

    bool ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& settings) const;
    int32_t ReadInteger(const QString& section, const TKeyValueSettings_Integer& settings) const;
    QString ReadIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings) const;
    QString ReadString(const QString& section, const TKeyValueSettings_String& settings) const;
    void WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& settings, bool value) const;
    void WriteInteger(const QString& section, const TKeyValueSettings_Integer& settings, int32_t value) const;
    void WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings,
                              const QString& text) const;
    void WriteString(const QString& section, const TKeyValueSettings_String& settings, const QString& value) const;

private:
    QString KeyPath(const QString& section) const;
    std::optional<QString> ReadValue(const QString& section, const QString& name) const;
    void WriteValue(const QString& section, const QString& name, const QString& value) const;

    QString m_Path;
    TRoot m_Root = rHKEY_CURRENT_USER;
};

class TReg : public TCustomRegistry {};
