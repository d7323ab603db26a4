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

#include <memory>
#include <optional>
#include <ostream>

// The program's model with its setup options loaded from the settings store.
class TCliProgram {
public:
    TCliProgram(const QLocale& locale, std::unique_ptr<IOptionsStore> store);

    // Check pass; on success the load pass. The message is what the program would show.
    bool Open(const QString& fileName, std::optional<TProjectFileMessage>& message);
    // Check pass only.
    bool Check(const QString& fileName, std::optional<TProjectFileMessage>& message);

    TVarG5Globals& Globals() { return *m_g; }

private:
    std::unique_ptr<TVarG5Globals> m_g;
    std::unique_ptr<IOptionsStore> m_store;
    std::unique_ptr<TMultipModel> m_setup;
};

// Every system's value log followed by the project's, in file order.
void WriteValueLog(TVarG5Globals& g, std::ostream& out);
// Every input and result of every system and of the project.
QJsonDocument ProjectJson(TVarG5Globals& g, const QString& fileName);
// The main figures, one row per system and one for the project.
QByteArray ProjectCsv(TVarG5Globals& g);
