// Test helpers around the settings store: another program holding the store's
// lock, and a count of the files replaced in a folder.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <cerrno>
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

// Counts, from its creation on, the files renamed into a folder under a name:
// every atomic replacement of that file is one.
class TReplacementCounter {
public:
    explicit TReplacementCounter(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~TReplacementCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TReplacementCounter(const TReplacementCounter&) = delete;
    TReplacementCounter& operator=(const TReplacementCounter&) = delete;
    bool IsValid() const { return m_fd >= 0; }

    // The replacements of `name` since the last call.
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

} // namespace StoreTest
