// The hand-over from the program to the updater `refitter` after a download:
// a private copy of the updater (so that it can replace the installed
// program), the hand-over file "WUPDATE.INI" and the updater started on its
// own with its arguments, one by one, never through a shell. QtCore only.
//
// The update dialog, once "&Restart Now" allows it:
//
//     TUpdaterHandOver handOver;
//     handOver.DownloadFolder = client.DownloadFolder();
//     handOver.Files = UpdaterFileNames(downloadedFiles);   // the files given to client.Download
//     handOver.Application = client.Info()->Application;
//     handOver.Parameter = client.Info()->Parameter;
//     QString error;
//     if (StartUpdater(handOver, error))
//         QCoreApplication::quit();           // the updater waits for this process to end
//     else
//         ShowError(UpdateAbortedMessage(int(TUpdateStatusCode::SpawningError), error));
#pragma once

#include "UpdateInfo.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TUpdaterHandOver {
    // The process the updater waits for before it installs anything: the
    // running program, which ends right after a successful hand-over.
    qint64 ProcessId = QCoreApplication::applicationPid();
    // The folder the files were downloaded into (absolute); it must hold
    // every file of Files.
    QString DownloadFolder;
    // The downloaded files the updater installs (see UpdaterFileNames), plain
    // names in the order the information file lists them. May be empty: the
    // updater then only restarts the program.
    QStringList Files;
    // The program to start again and its parameter, as the information file
    // gives them (TUpdateInfo::Application, ::Parameter). A name without a
    // folder lies in ProgramFolder. An empty parameter starts it without one.
    QString Application;
    QString Parameter;
    // False: the updater starts nothing after installing.
    bool Restart = true;
    // The updater's own log ("L"), written to LogFileName in the Documents
    // folder unless that name has a folder of its own.
    bool Log = false;
    QString LogFileName = u"UPDATE.LOG"_qs;
    // Where the updater installs the files and runs: the installed program's
    // folder. Empty: the running program's folder.
    QString ProgramFolder;
    // The updater to copy. Empty: "refitter" beside the running program.
    QString UpdaterProgram;
};

// The names of the files among downloaded that the updater installs, in
// their order.
QStringList UpdaterFileNames(const std::vector<TUpdateFile>& downloaded);

// Copies the updater into a fresh folder of the temporary folder that only
// this user may enter (removing this user's copies older than a day), writes
// "WUPDATE.INI" (section CONFIG, LOGFILENAME) into the Documents folder (made
// when missing) in one atomic step and starts the copy on its own in
// ProgramFolder with the arguments: process id, "L" or "X", the program to
// restart (absolute) or "null", its parameter (a single blank for none), the
// download folder ending in "/", then Files. The caller then ends the program.
// Returns the updater's process id. On any failure nothing is started, what
// was written is removed again, and error says which step failed and why.
std::optional<qint64> StartUpdater(const TUpdaterHandOver& handOver, QString& error);
