// What the program settles before its windows exist: the project file named on
// the command line, the folder of the program's data, the skin file and the
// program's own look.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QApplication;


// The project file named by the arguments after the program (arguments[0]):
// the first argument when it names an existing file, else all of them joined
// by single blanks (a path with blanks given without quotes). Empty when
// that is no existing file either.
QString CommandLineProjectFile(const QStringList& arguments,
                               const std::function<bool(const QString&)>& isFile);

// The folder of the program's data (drive catalog, skin, drawings): the
// folder named by DORLIX5KZ_DATA_DIR when set, else share/dorlix5kz beside
// an installed program, else the source tree's data folder of a build, else
// the program's own folder. Without trailing delimiter.
QString ProgramDataFolder(const QString& programDir, const QString& buildDataDir);

// The skin file's style sheet: "Torveld.bsk" in the program folder, read as
// UTF-8 text. Nothing when there is no such file or it cannot be read (the
// program's own look stays). A declaration whose url() names anything but a
// regular file inside the program folder (a FIFO, a device, a file elsewhere,
// a missing one) is left out, so the style sheet never opens it; the urls
// kept are made absolute.
std::optional<QString> SkinStyleSheet(const QString& programFolder);

// The program's own clean, light look; a skin's style sheet goes over it.
void ApplyProgramLook(QApplication& app, const std::optional<QString>& skin);
