// A stand-in for the desktop's opener (xdg-open) first on PATH for the life
// of the object: each run records its arguments in a file of its own, so a
// test reads what the program handed to the desktop. The opener runs
// detached, so reading waits for the records to appear.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

class TStandInOpener {
public:
    TStandInOpener() : m_oldPath(qgetenv("PATH"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("runs"));
        const QString script = m_dir.filePath(QStringLiteral("bin/xdg-open"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            // The argument count, then each argument on a line; written aside
            // and moved in, so a reader never sees half a record.
            file.write("#!/bin/sh\n"
                       "runs='" + QFile::encodeName(m_dir.filePath(QStringLiteral("runs"))) + "'\n"
                       "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$runs/.$$\"\n"
                       "mv \"$runs/.$$\" \"$runs/$(date +%s%N).$$\"\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + m_oldPath);
    }
    ~TStandInOpener() { qputenv("PATH", m_oldPath); }
    TStandInOpener(const TStandInOpener&) = delete;
    TStandInOpener& operator=(const TStandInOpener&) = delete;

    // The runs so far, each as its argument list, in the order they ended;
    // waits up to five seconds for at least `atLeast` of them. Runs started
    // close together may end in any order, so a test of the order of opens
    // waits for each open before it starts the next.
    QList<QStringList> Runs(int atLeast = 0) const
    {
        const QDeadlineTimer deadline(5000);
        QDir runs(m_dir.filePath(QStringLiteral("runs")));
        QStringList names;
        do {
            names = runs.entryList(QDir::Files, QDir::Name);
            if (names.size() >= atLeast)
                break;
            QCoreApplication::processEvents();
            QThread::msleep(10);
        } while (!deadline.hasExpired());
        QList<QStringList> result;
        for (const QString& name : names) {
            QFile file(runs.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            lines.removeLast(); // after the last newline
            const int count = lines.isEmpty() ? 0 : lines.takeFirst().toInt();
            result.push_back(count == lines.size() ? lines : QStringList{QStringLiteral("<bad record>")});
        }
        return result;
    }

    // The single argument of every run, once `expected` runs are there.
    QStringList Opened(int expected) const
    {
        QStringList opened;
        for (const QStringList& run : Runs(expected))
            opened.push_back(run.size() == 1 ? run.front() : run.join(QStringLiteral(" | ")));
        return opened;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
