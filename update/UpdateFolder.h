// The folder the update client downloads into: the user's own, that nobody
// else can enter. Files are written through the folder's descriptor, so a
// link put in place of the folder after it was checked changes nothing.
#pragma once

#include "WexFileIo.h"

#include <QString>

#include <optional>
#include <string>

class TUpdateFolder {
public:
    // Opens the folder at the absolute path, making it (mode 0700) when it is
    // missing; its parent must exist. Refused, with the reason in error: a
    // relative path, a link, something that is not a folder, a folder of
    // another user or one that others may enter or read.
    static std::optional<TUpdateFolder> Open(const QString& path, QString& error);

    const QString& Path() const { return m_path; }
    QString FilePath(const QString& name) const { return m_path + u'/' + name; }

    // A new, empty file (mode 0600) that stands beside name until Commit puts
    // it in place; an older one of that name is replaced.
    WexFileIo::TUniqueFd CreatePart(const QString& name, QString& error) const;
    // Syncs and closes the part file and renames it to name.
    bool Commit(const QString& name, WexFileIo::TUniqueFd fd, QString& error) const;
    // Reads the whole file name (a regular file, not a link), at most
    // maxBytes; false with the reason in error.
    bool Read(const QString& name, qint64 maxBytes, std::string& bytes, QString& error) const;
    // Removes name and its part file; missing ones are no error.
    void Remove(const QString& name) const;

private:
    TUpdateFolder(QString path, WexFileIo::TUniqueFd fd) : m_path(std::move(path)), m_fd(std::move(fd)) {}
    static QString PartName(const QString& name) { return u'.' + name + u".part"_qs; }

    QString m_path;
    WexFileIo::TUniqueFd m_fd;
};
