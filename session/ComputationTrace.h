// "How is this computed?" without a screen: the figures of the shown system's
// results that can be explained, the trace of each (formula in words, the
// inputs with their values and units, down to the typed inputs) and the
// value log of the shown system, saved through the file dialog and the
// atomic write (a failed write keeps the previous file and tells why).
#pragma once

#include "FigureTrace.h"
#include "FileDialogs.h"
#include "SessionDialogs.h"
#include "VarG5Globals.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class TResultCells;

class TComputationTrace {
public:
    // The model, the cells and the dialogs outlive the trace.
    TComputationTrace(TVarG5Globals& g, const TResultCells& cells, ISessionDialogs& dialogs, IFileDialogs& fileDialogs);

    // The system whose results are shown (the report's choice: the current
    // one, system 1 in a single-system project); none without one.
    std::optional<int> ShownSystem() const;

    // The result cells that show an explained figure.
    static const std::vector<int>& Figures() { return m_figures; }
    // "Energy per year, present system: 123,456 kWh" as the views show it.
    QString FigureTitle(int cell) const;
    std::optional<TTraceKey> FigureOfCell(int cell) const;
    // The formula and the inputs of a value of the shown system or the project.
    TTraceStep Explain(const TTraceKey& key);

    // The value log of the shown system: its values, then the project's.
    std::string ValueLogText();
    // "Save Value Log...": the save dialog, then the whole log written at
    // once. False when cancelled, when there is no system, or when the write
    // failed (its reason shown; the previous file stays as it was).
    bool SaveValueLog(const QString& initialFolder);
    // The file last saved to, for the panel to say so.
    const QString& SavedTo() const { return m_savedTo; }

private:
    // The shown system's slot set up as its results were shown.
    std::optional<TFigureTracer> Tracer();

    TVarG5Globals& m_g;
    const TResultCells& m_cells;
    ISessionDialogs& m_dialogs;
    IFileDialogs& m_fileDialogs;
    QString m_savedTo;
    static const std::vector<int> m_figures;
};

inline const QString ValueLogNotSavedText = QStringLiteral("The value log could not be saved.\r%1: %2");
