// The batch tool's work: open a project file as the program's Open does, and
// write its results as the value log, a JSON document or a CSV table.
#pragma once

#include "FileG5Program.h"
#include "Mult.h"
#include "OptionsStore.h"
#include "VarG5Globals.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>

// The program's model with its setup options loaded from an options store.
// The batch tool never writes the settings store: it gives a store whose
// writes stay in memory, so the options are those the program would have
// after its start-up.
class TCliProgram {
public:
    TCliProgram(const QLocale& locale, std::unique_ptr<IOptionsStore> store);

    // The check pass over a file's bytes. checked holds what it read.
    bool Check(const QByteArray& bytes, std::optional<TProjectFileMessage>& message, TProjectFileContent& checked);
    // The program's Open over a file's bytes: check pass, then load pass.
    bool Open(const QByteArray& bytes, std::optional<TProjectFileMessage>& message, TProjectFileContent& checked);
    // The program's Save of the open project. replaced counts characters the
    // file's code page lacks.
    bool Save(const QString& fileName, std::optional<TProjectFileMessage>& message, std::size_t& replaced);

    TVarG5Globals& Globals() { return *m_g; }
    const TMultipModel& Setup() const { return *m_setup; }

private:
    QLocale m_locale;
    std::unique_ptr<TVarG5Globals> m_g;
    std::unique_ptr<IOptionsStore> m_store;
    std::unique_ptr<TMultipModel> m_setup;
};

// Reads a project file once: a named regular file, or standard input for "-".
// At most ProjectFileMaxBytes either way.
bool ReadProjectInput(const QString& fileName, QByteArray& bytes, std::optional<TProjectFileMessage>& message);

// What the batch tool says of a file it cannot use, beyond the program's
// messages: the file name and the reason where the program says only
// "File Error." or nothing, "not a project file" for a file without a single
// section, and a project without a system. Empty when the file can be used.
QString RejectionText(const QString& fileName, bool ok, const std::optional<TProjectFileMessage>& message,
                      const TProjectFileContent& checked);

// The name of an application type (0 fan, 1 pump, 2 cooling
// tower) and of a system's present flow control, as the program shows them.
QString ApplicationName(int applicationType);
QString FlowControlName(const TMultipModel& setup, int applicationType, int flowControl);

// Every system's value log followed by the project's, in file order.
void WriteValueLog(TVarG5Globals& g, std::ostream& out);
// Every input and result of every system and of the project.
QJsonDocument ProjectJson(TVarG5Globals& g, const QString& fileName);
// The main figures, one row per system and one for the project.
QByteArray ProjectCsv(TVarG5Globals& g, const TMultipModel& setup);
