// The example projects copied into a temporary folder, for tests that open,
// save and list real project files, and the full paths a gallery lists.
#pragma once

#include "RecentDocumentsController.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

struct TExampleFolder {
    QTemporaryDir dir;

    // An example project copied into folder (made when missing) under the
    // temporary folder; its full path, empty when the copy failed.
    QString Example(const QString& name, const QString& folder = {})
    {
        const QString to = Folder(folder) + u'/' + name;
        QFile::remove(to);
        if (!QFile::copy(QStringLiteral(DORLIX_DATA_DIR "/examples/") + name, to))
            return {};
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return to;
    }
    QString Folder(const QString& name) const
    {
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
};

// The full paths of a gallery, top first.
inline QStringList GalleryPaths(const TBackstageGalleryModel& gallery)
{
    QStringList paths;
    for (const TBackstageGalleryItem& item : gallery.Items())
        paths << item.Hint;
    return paths;
}
