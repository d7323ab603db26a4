// The batch tool's work: the program without a screen (its model, options,
// system editor, systems tree, result summary and workflow), a project file
// opened and calculated as the program's Open and "Continue" do, and the
// results written as the value log, a JSON document, a CSV table or the
// result cells.
#pragma once

#include "DutyCycleEntry.h"
#include "FileG5Program.h"
#include "Mult.h"
#include "OptionsStore.h"
#include "ProgramModel.h"
#include "ProjectSession.h"
#include "VarG5Globals.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TWexDebugLog;

// The result cells of one calculated system: each cell the result summary
// wrote, in number order, with its text.
using TCliSystemCells = std::vector<std::pair<int, QString>>;

// The program as its start-up leaves it, with its setup options loaded from
// an options store. The batch tool never writes the settings store: it gives
// a store whose writes stay in memory, so the options are those the program
// would have after its start-up. The session's message boxes are answered
// without a display: their text goes to standard error, and the answer is the
// one that lets an Open go on without saving anything.
class TCliProgram {
public:
    TCliProgram(const QLocale& locale, std::unique_ptr<IOptionsStore> store);
    ~TCliProgram();
    TCliProgram(const TCliProgram&) = delete;
    TCliProgram& operator=(const TCliProgram&) = delete;

    // The check pass over a file's bytes. checked holds what it read.
    bool Check(const QByteArray& bytes, std::optional<TProjectFileMessage>& message, TProjectFileContent& checked);
    // The program's Open over a file's bytes (after the check pass, whose
    // content checked holds).
    bool Open(const QString& fileName, const QByteArray& bytes, std::optional<TProjectFileMessage>& message,
              TProjectFileContent& checked);
    // The program's Save of the open project, in the current layout: what
    // the program writes after the user opens the file and saves it.
    // replaced counts characters the file's code page lacks.
    bool Save(const QString& fileName, std::optional<TProjectFileMessage>& message, std::size_t& replaced);

    // The program's Open over a file's bytes, then its "Continue": every
    // system calculated as the step change calculates it, with the value log
    // when one is given. cells, when given, receives each calculated
    // system's result cells 2 to 99 in the order of the calculation. False
    // when the Open did not go through; MessagesShown then tells whether the
    // program said why.
    bool OpenAndContinue(const QString& fileName, const QByteArray& bytes, TWexDebugLog* valueLog,
                         std::vector<TCliSystemCells>* cells);
    int MessagesShown() const;

    TVarG5Globals& Globals() { return m_model->Globals(); }
    TProjectSession& Session() { return m_model->Session(); }
    TEnergyReport& Report() { return m_model->Report(); }
    TDutyCycleEntry DutyCycleEntry() { return {m_model->Globals(), m_model->Editor(), m_model->Tree()}; }
    const TEditorFields& Fields() const { return std::as_const(*m_model).Fields(); }
    TProjectEconomicsModel& Economics() { return m_model->Economics(); }
    const TSystemEditor& Editor() const { return std::as_const(*m_model).Editor(); }

private:
    class TDialogs;
    QLocale m_locale;
    std::unique_ptr<IOptionsStore> m_store;
    std::unique_ptr<TDialogs> m_dialogs;
    std::unique_ptr<TProgramModel> m_model;
};

// Reads a project file once: a named regular file, or standard input for "-".
// At most ProjectFileMaxBytes either way.
bool ReadProjectInput(const QString& fileName, QByteArray& bytes, std::optional<TProjectFileMessage>& message);

// What the batch tool says of a file it cannot use, on one line: a fault on
// a line as the program words it, else the file name and the reason, also
// where the program says nothing (more systems than it holds). Empty when the
// file can be used.
QString RejectionText(const QString& fileName, bool ok, const std::optional<TProjectFileMessage>& message,
                      const TProjectFileContent& checked);

// A line on standard error.
void PrintError(const QString& text);
// Every file the tool cannot write is told alike: "dorlix5kz-cli: cannot
// write PATH: REASON".
void PrintWriteError(const QString& path, const QString& reason);

// The program's save of the opened project to fileName (atomic: a failed
// save keeps the previous file); what went wrong, and characters the file's
// code page lacks, told on standard error.
bool SaveOpenedProject(TCliProgram& program, const QString& fileName, const TProjectFileContent& checked);

// Every input and result of every system and of the project.
QJsonDocument ProjectJson(TVarG5Globals& g, const QString& fileName);
// The main figures, one row per system and one for the project; the
// application and flow-control names are the editor's list items.
QByteArray ProjectCsv(TVarG5Globals& g, const TEditorFields& fields, const TSystemEditor& editor);
// The life-cycle economics and their sensitivities: the inputs, every
// system (by slot) and the project.
QJsonObject EconomicsJson(const TWexProjectEconomics& economics, const TWexProjectSensitivities& sensitivities);
// "system N cell K: TEXT" lines, N counting the calculated systems from 1.
QByteArray CellLines(const std::vector<TCliSystemCells>& systems);
