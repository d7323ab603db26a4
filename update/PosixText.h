// What the update's POSIX calls need from Qt and give back to it: a path in
// the file system's encoding and the system's text for an error number.
#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <string>

inline QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

inline std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }
