// "How is this computed?" without a screen (see ComputationTrace.h).
#include "ComputationTrace.h"

#include "ResultCells.h"
#include "VarG5.h"
#include "WexDebugLog.h"
#include "WexFileIo.h"

#include <QFile>
#include <QFileInfo>

#include <sstream>

// Explains single figures of the shown system's results and writes its value log. Explain and
// ValueLogText both start from Tracer, which takes the index from ShownSystem and initializes the
// shared ProjectAnalysis for that system before any value is read. FigureTitle and FigureOfCell do
// without that set-up. With no shown system, or when initialization fails, the two come back empty
// instead of raising an error, and SaveValueLog relies on the empty text to stop early.
const std::vector<int> TComputationTrace::m_figures = TraceableCells();

TComputationTrace::TComputationTrace(TVarG5Globals& g, const TResultCells& cells, ISessionDialogs& dialogs,
                                     IFileDialogs& fileDialogs)
    : m_g(g), m_cells(cells), m_dialogs(dialogs), m_fileDialogs(fileDialogs)
{
}

std::optional<int> TComputationTrace::ShownSystem() const
{
    if (!m_g.ProjectActive)
        return std::nullopt;
    // An index below 1 counts as system 1, so 0 becomes 1 while 3 stays 3; the validity check then
    // turns down an index the project does not hold.
    const int index = std::max(1, m_g.CurrentSystemIndex);
    return m_g.ProjectAnalysis.IsValidSystemIndex(index)
               ? std::optional<int>(index)
               : std::nullopt;
}

std::optional<TFigureTracer> TComputationTrace::Tracer()
{
    const std::optional<int> system = ShownSystem();
    if (!system)
        return std::nullopt;
    // The same settings the shown results were calculated with: an
    // unchanged system keeps its cached values.
    TWexEnergyProjectAnalysisSettings settings;
    settings.SystemIndex = *system;
    if (!m_g.ProjectAnalysis.Initialize(settings))
        return std::nullopt;
    return TFigureTracer(m_g.ProjectAnalysis, *system, ResultOptions(m_g));
}

QString TComputationTrace::FigureTitle(int cell) const
{
    return TFigureTracer::CellCaption(cell) + QStringLiteral(": ") + m_cells.Text(cell);
}

std::optional<TTraceKey> TComputationTrace::FigureOfCell(int cell) const
{
    const std::optional<int> system = ShownSystem();
    return system ? TFigureTracer::FigureOfCell(cell, *system) : std::nullopt;
}

TTraceStep TComputationTrace::Explain(const TTraceKey& key)
{
    std::optional<TFigureTracer> tracer = Tracer();
    return tracer ? tracer->Explain(key) : TTraceStep{};
}

std::string TComputationTrace::ValueLogText()
{
    std::optional<TFigureTracer> tracer = Tracer();
    // Tracer has to run first, because it initializes the analysis that both DebugLog calls below
    // read.
    TWexEnergySystemAnalysis* sys = tracer ? m_g.ProjectAnalysis.Items(tracer->SystemIndex()) : nullptr;
    if (!sys)
        return {};
    std::ostringstream text;
    TWexDebugLog log(text);
    sys->DebugLog(log);
    m_g.ProjectAnalysis.DebugLog(log);
    return text.str();
}

bool TComputationTrace::SaveValueLog(const QString& initialFolder)
{
    // The text is built before the dialog opens, so the user is not asked for a file name when
    // there is nothing to log.
    const std::string text = ValueLogText();
    if (text.empty())
        return false;
    // Only the name part of ValueLogFileName is proposed; the starting folder comes from the
    // caller.
    const std::optional<QString> chosen = m_fileDialogs.SaveFile(
        {QStringLiteral("Save Value Log"), FileDialogFilter(QStringLiteral("Value log"), {QStringLiteral("log")}),
         initialFolder, QFileInfo(QString::fromStdString(ValueLogFileName())).fileName()});
    if (!chosen || chosen->isEmpty())
        return false;
    std::string reason;
    if (!WexFileIo::WriteFileAtomically(QFile::encodeName(*chosen).toStdString(), text, reason)) {
        m_dialogs.MessageBox(ValueLogNotSavedText.arg(*chosen, QString::fromStdString(reason)),
                             TSessionMessageKind::Error, {TSessionButton::Ok});
        return false;
    }
    // Set only after a successful write, so a cancelled or failed save leaves the earlier path in
    // SavedTo.
    m_savedTo = *chosen;
    return true;
}
