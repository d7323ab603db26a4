// What the hand-over tests share: a user of their own (home, settings and
// temporary folder in a scratch folder, set in the environment the updater
// inherits) and small file helpers.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QThread>

#include <map>
#include <optional>

// Points HOME, XDG_CONFIG_HOME and TMPDIR into root for the life of the
// object, so the Documents folder is root/home/Documents.
class THandOverEnvironment {
public:
    explicit THandOverEnvironment(const QString& root) : m_root(root)
    {
        QDir().mkpath(Temp());
        QDir().mkpath(root + u"/config"_qs);
        Set("HOME", root + u"/home"_qs);
        Set("XDG_CONFIG_HOME", root + u"/config"_qs);
        Set("TMPDIR", Temp());
    }
    ~THandOverEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    THandOverEnvironment(const THandOverEnvironment&) = delete;
    THandOverEnvironment& operator=(const THandOverEnvironment&) = delete;

    // Set for the life of the object, like the folders.
    void Set(const char* name, const QString& value)
    {
        if (!m_saved.contains(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, QFile::encodeName(value));
    }

    QString Documents() const { return m_root + u"/home/Documents"_qs; }
    QString Temp() const { return m_root + u"/tmp"_qs; }

private:
    QString m_root;
    std::map<const char*, std::optional<QByteArray>> m_saved;
};

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's bytes once it exists (a detached process writes it); empty when
// it has not appeared within the time.
inline QByteArray WaitForFile(const QString& path, int milliseconds = 20000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return ReadFile(path);
}
