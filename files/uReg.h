// The program's settings store: typed access by key path, section and value
// name, with defaults, over a per-user settings file.
//
// The store keeps the layout of a registry: a value is addressed by the key
// path (for example "SOFTWARE\TORVELD\DORLIX5K\SETUP"), a section below it
// (which may itself hold "\", as in "AutomaticUpdate\ProxySettings") and a value
// name; every value is text, Booleans are "1" and "0". Key paths, sections and
// names compare without regard to case.
//
// Reads never fail towards the caller: a missing, unreadable or malformed
// value reads as the caller's default. Beneath that promise the file is kept
// safe:
// - the file is "$XDG_CONFIG_HOME/DORLIX5KZ/registry.ini" (default
//   "~/.config/..."), an INI file with one section per full key path, private
//   to its owner (0600, in a 0700 folder);
// - a save locks the store (a lock file beside it), reads the file afresh under
//   the lock, applies its changes and replaces the file atomically, so two
//   programs writing at once keep each other's values and a crash, a full disk
//   or a write error never leaves half a file (the previous file stays byte for
//   byte);
// - the lock is waited for about two seconds at most; a lock held longer (a
//   program stopped in a debugger) makes the save fail instead of hanging;
// - a batch (BeginUpdate ... EndUpdate) saves all its writes at once, with one
//   lock and one replacement of the file; EndUpdate answers whether that save
//   succeeded. A write outside a batch is a batch of its own, and its failure
//   is dropped as the callers of single writes expect;
// - a file that cannot be read (no permission, a folder, a FIFO or a device in
//   its place, too big) reads as defaults and is never replaced;
// - a damaged file (binary bytes, a line cut off at the end) keeps the values of
//   its whole lines; the first save after that keeps the damaged file beside
//   the store as "registry.ini.corrupt" and writes a clean one;
// - each line is read as UTF-8 when it is valid UTF-8, otherwise as
//   Windows-1252, so one bad byte damages one line, never the whole file.
#pragma once

#include "WexIniFile.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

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

// One value to store: the full key path (path and section joined), the name
// and the text.
struct TRegistryChange {
    QString Key;
    QString Name;
    QString Value;
};

// The store file as read once: what reads answer, and the base a save changes.
class TRegistryContent {
public:
    enum class TState { Missing, Good, Damaged, Unreadable };

    // The store holds about a hundred short values (memo texts of 240
    // characters, file names, the proxy settings): a few KB. A file beyond
    // this was not written by the program and reads as unreadable, after
    // reading no more than this.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Reads the file once (never blocking on a FIFO, never reading a device).
    static TRegistryContent Load(const QString& fileName);

    TState State() const { return m_state; }
    std::optional<QString> Value(const QString& key, const QString& name) const;
    // True when the key holds values or has keys below it.
    bool KeyExists(const QString& key) const;
    // Applies the changes in memory: Changed when any value differs from before,
    // Refused when a key or name cannot be stored (the content is then to be dropped).
    enum class TApplied { Unchanged, Changed, Refused };
    TApplied Apply(const std::vector<TRegistryChange>& changes);
    // The file as a save writes it.
    QByteArray ToBytes() const { return m_ini.ToBytes(); }
    // The bytes of a damaged file as they were read, to keep them aside.
    const QByteArray& DamagedBytes() const { return m_damaged; }

private:
    TState m_state = TState::Missing;
    TWexIniFile m_ini = TWexIniFile::FromBytes({}, {});
    QByteArray m_damaged;
};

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

    void WriteBoolean(const QString& section, const QString& name, bool value);
    void WriteInteger(const QString& section, const QString& name, int32_t value);
    void WriteInteger(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                      int32_t value);
    // Writes the text clamped when it is an integer, otherwise nothing.
    void WriteIntegerAsString(const QString& section, const QString& name, int32_t maximum, int32_t minimum,
                              const QString& text);
    void WriteString(const QString& section, const QString& name, const QString& value);

    bool ReadBoolean(const QString& section, const TKeyValueSettings_Boolean& settings) const;
    int32_t ReadInteger(const QString& section, const TKeyValueSettings_Integer& settings) const;
    QString ReadIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings) const;
    QString ReadString(const QString& section, const TKeyValueSettings_String& settings) const;
    void WriteBoolean(const QString& section, const TKeyValueSettings_Boolean& settings, bool value);
    void WriteInteger(const QString& section, const TKeyValueSettings_Integer& settings, int32_t value);
    void WriteIntegerAsString(const QString& section, const TKeyValueSettings_Integer& settings,
                              const QString& text);
    void WriteString(const QString& section, const TKeyValueSettings_String& settings, const QString& value);

    // Writes between these are saved together by the outermost EndUpdate, which
    // answers whether the save succeeded (true when nothing needed saving).
    // Reads in between see the batch's values over the file as the batch first
    // read it (the save itself reads the file afresh under the lock). A failed
    // save drops the batch.
    void BeginUpdate();
    bool EndUpdate();
    // Why the last save failed, in words; empty after a successful one.
    const QString& LastError() const { return m_lastError; }

    // How long a save waits for another program's lock before it fails.
    static constexpr std::chrono::milliseconds DefaultLockWait{2000};
    void SetLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

protected:
    // Where values come from and go to: the store file, or for an in-memory
    // store its own copy.
    virtual std::optional<QString> StoredValue(const QString& key, const QString& name) const;
    virtual bool SaveChanges(const std::vector<TRegistryChange>& changes, QString& error);

private:
    QString KeyPath(const QString& section) const;
    std::optional<QString> ReadValue(const QString& section, const QString& name) const;
    void WriteValue(const QString& section, const QString& name, const QString& value);

    QString m_Path;
    TRoot m_Root = rHKEY_CURRENT_USER;
    int m_updateDepth = 0;
    std::vector<TRegistryChange> m_pending;
    mutable std::optional<TRegistryContent> m_batchBase; // the file as the batch's reads found it
    QString m_lastError;
    std::chrono::milliseconds m_lockWait = DefaultLockWait;
};

class TReg : public TCustomRegistry {};
