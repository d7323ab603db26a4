// Test helpers around the settings store: another program holding the store's
// lock, counts of the files opened or replaced in a folder, and the store
// file's values as its lines spell them.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <map>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace StoreTest {

// A process (util-linux flock) that holds a lock file until destroyed.
class TLockHolder {
public:
    explicit TLockHolder(const QString& lockFile)
    {
        m_process.start("flock", {lockFile, "sh", "-c", "echo locked; exec cat"});
        m_locked = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "locked";
    }
    ~TLockHolder()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    TLockHolder(const TLockHolder&) = delete;
    TLockHolder& operator=(const TLockHolder&) = delete;
    bool Locked() const { return m_locked; }

private:
    QProcess m_process;
    bool m_locked = false;
};

// Counts, from its creation on, the events of one kind on the files of a
// folder by name: IN_MOVED_TO counts atomic replacements, IN_OPEN openings.
class TFolderEvents {
public:
    TFolderEvents(const QString& folder, uint32_t mask)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), mask) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~TFolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFolderEvents(const TFolderEvents&) = delete;
    TFolderEvents& operator=(const TFolderEvents&) = delete;
    bool IsValid() const { return m_fd >= 0; }

    // The events on `name` since the last call.
    int Count(const char* name)
    {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::strcmp(event->name, name) == 0)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// The store file's values by key and name, exactly as its lines spell them
// ("[KEY]", then "NAME=VALUE" with the value's quotes); nothing for a file
// that cannot be read.
inline std::map<QString, std::map<QString, QString>> FileContent(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    std::map<QString, std::map<QString, QString>> content;
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype eq = line.indexOf(u'='); eq > 0)
            content[section][line.left(eq)] = line.mid(eq + 1);
    }
    return content;
}

} // namespace StoreTest
