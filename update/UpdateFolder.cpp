// The private download folder (see UpdateFolder.h).
#include "UpdateFolder.h"

#include "PosixText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<TUpdateFolder> TUpdateFolder::Open(const QString& path, QString& error)
{
    if (!QDir::isAbsolutePath(path)) {
        error = u"the download folder \""_qs + path + u"\" is not an absolute path"_qs;
        return std::nullopt;
    }
    // Drops a trailing slash too: with "dir/" the system would follow a link named dir, and the
    // link checks below would miss it.
    const QString clean = QDir::cleanPath(path);
    const QByteArray native = QFile::encodeName(clean);
    const auto refuse = [&](const QString& why) {
        error = u"the download folder "_qs + clean + u' ' + why;
        return std::nullopt;
    };
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return refuse(u"cannot be made: "_qs + SystemText(errno));

    // Looked at first for the clearer reason; the open below refuses a link
    // that appears in between all the same.
    struct stat link {};
    if (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode))
        return refuse(u"is a symbolic link"_qs);
    WexFileIo::TUniqueFd fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsValid()) {
        if (errno == ELOOP)
            return refuse(u"is a symbolic link"_qs);
        if (errno == ENOTDIR)
            return refuse(u"is not a folder"_qs);
        return refuse(u"cannot be opened: "_qs + SystemText(errno));
    }
    // mkdir's mode is narrowed by the umask, never widened; this only makes
    // sure a new folder is usable by its owner.
    if (made && ::fchmod(fd.Get(), 0700) != 0)
        return refuse(u"cannot be made private: "_qs + SystemText(errno));
    // Owner and mode are read from the open descriptor, so they belong to the very folder used
    // later.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return refuse(u"cannot be examined: "_qs + SystemText(errno));
    if (st.st_uid != ::geteuid())
        return refuse(u"belongs to another user"_qs);
    // Any group or other bit refuses: 0750 & 077 leaves 050, while 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        return refuse(u"may be entered by others (mode "_qs + QString::number(st.st_mode & 0777, 8)
                      + u"); only its owner may"_qs);
    return TUpdateFolder(clean, std::move(fd));
}

WexFileIo::TUniqueFd TUpdateFolder::CreatePart(const QString& name, QString& error) const
{
    const QByteArray part = QFile::encodeName(PartName(name));
    // O_TRUNC empties a leftover part file, and O_NOFOLLOW fails on a link under the part name.
    WexFileIo::TUniqueFd fd(
        ::openat(m_fd.Get(), part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsValid())
        error = u"cannot write "_qs + FilePath(PartName(name)) + u": "_qs + SystemText(errno);
    return fd;
}

bool TUpdateFolder::Commit(const QString& name, WexFileIo::TUniqueFd fd, QString& error) const
{
    const QByteArray part = QFile::encodeName(PartName(name));
    const QByteArray target = QFile::encodeName(name);
    const auto fail = [&](const QString& step) {
        // The text is made first, since unlinkat may overwrite errno.
        error = step + u' ' + FilePath(name) + u": "_qs + SystemText(errno);
        ::unlinkat(m_fd.Get(), part.constData(), 0);
        return false;
    };
    // Synced before the rename, so that the final name does not appear ahead of the data after a
    // crash.
    if (::fsync(fd.Get()) != 0)
        return fail(u"cannot sync"_qs);
    // Closed explicitly because a write error may show only here, and it must stop the rename.
    if (::close(fd.Release()) != 0)
        return fail(u"cannot close"_qs);
    if (::renameat(m_fd.Get(), part.constData(), m_fd.Get(), target.constData()) != 0)
        return fail(u"cannot put in place"_qs);
    return true;
}

bool TUpdateFolder::Read(const QString& name, qint64 maxBytes, std::string& bytes, QString& error) const
{
    WexFileIo::TReadFailure failure;
    const WexFileIo::TUniqueFd fd =
        WexFileIo::OpenRegularFileAt(m_fd.Get(), Native(name), failure, true);
    if (fd.IsValid() && WexFileIo::ReadAll(fd.Get(), std::size_t(maxBytes), bytes, failure))
        return true;
    error = u"cannot read "_qs + FilePath(name) + u": "_qs + QString::fromStdString(failure.Reason());
    return false;
}

void TUpdateFolder::Remove(const QString& name) const
{
    ::unlinkat(m_fd.Get(), QFile::encodeName(PartName(name)).constData(), 0);
    ::unlinkat(m_fd.Get(), QFile::encodeName(name).constData(), 0);
}
