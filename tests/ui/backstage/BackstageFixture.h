// The program as its start-up leaves it, for the backstage tests: the real
// program model over the program's default settings (kept in memory), the
// program's message boxes and file dialogs with answers queued by the test,
// and the example projects copied into a temporary folder.
#pragma once

#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The application-select dialog as a user answers it for a new fan project.
class TNewFanProject : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel& model) override
    {
        model.TypePictureClick(0);
        model.StartClick();
    }
};

struct TBackstageProgram {
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNewFanProject appSelect;
    TProgramModel program{QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect}};

    TBackstageProgram() { program.Session().LifeCycle().FirstDisplay({}); }

    TProjectSession& Session() { return program.Session(); }

    // An example project copied into folder (made when missing) under the
    // temporary folder; its full path.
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
    // The full paths of a gallery, top first.
    static QStringList Paths(const TBackstageGalleryModel& gallery)
    {
        QStringList paths;
        for (const TBackstageGalleryItem& item : gallery.Items())
            paths << item.Hint;
        return paths;
    }
};
