// Installing the downloaded files that are not the program's own components
// (INSTALL=CLIENT in the update information file): the program puts them in
// place itself, before it hands over to the updater, and only into its data
// folder and the folders below it. They carry no signature, so they never go
// where the program's own code lies.
//
// A target is checked and its folder opened before the download starts, one
// folder at a time from the data folder without following a link; the files
// are later written through that descriptor, so a link put in the target path
// while the download runs cannot carry a write elsewhere.
//
//     TClientInstall install(dataFolder);
//     install.Add(file, error);            // before the download
//     ...
//     install.Stage(file.Name, bytes, error);
//     install.Commit(error);               // every staged file in place
#pragma once

#include "UpdateInfo.h"
#include "WexFileIo.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The macro that names the data folder in a target.
inline const QString DataFolderMacro = QStringLiteral("{DATA}");

// The folders below the data folder that a target names: "" and "{DATA}" none,
// "{DATA}/Literature/2027" {"Literature", "2027"} (the macro in any case).
// Nothing, with the reason in error, for any other target: another macro, an
// absolute or a relative path, a folder "." or "..".
std::optional<QStringList> ClientTargetFolders(const QString& target, QString& error);

class TClientInstall {
public:
    // dataFolder: absolute, the program's data folder; empty when it has none,
    // and then nothing can be added.
    explicit TClientInstall(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

    // Checks the file's target and opens its folder, making the missing
    // folders below the data folder. Refused, with the file's name and the
    // reason in error: a target ClientTargetFolders refuses, a link or
    // anything but a folder in the path, a link, a folder or anything but a
    // regular file where the file goes.
    bool Add(const TUpdateFile& file, QString& error);
    // Writes the bytes of an added file into a temporary file beside its
    // target (its previous file untouched); what stands at the target is
    // looked at again first, as it may have changed since Add.
    bool Stage(const QString& name, std::string_view bytes, QString& error);
    // Renames every staged file over its target. On failure error names the
    // file; the files before it are in place, it and the rest keep their
    // previous bytes.
    bool Commit(QString& error);

    // Where an added file goes, for messages.
    QString TargetPath(const QString& name) const;

private:
    struct TEntry {
        QString Name;
        QString Folder;                 // the target folder's path, for messages
        WexFileIo::TUniqueFd FolderFd;  // the target folder as Add opened it
    };
    const TEntry* Find(const QString& name) const;

    QString m_dataFolder;
    // Declared before the staged files: their temporary files are named
    // through these descriptors and are removed while they are still open.
    std::vector<TEntry> m_entries;
    std::vector<WexFileIo::TStagedFile> m_staged;
    QStringList m_stagedNames;
};
