// Running one of the machine's tools on a file a test wrote (pdfinfo,
// pdftotext, file, ...): what it prints on standard output, or nothing when
// it cannot run, fails or does not end within a minute.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}
