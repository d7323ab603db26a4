// The report actions of Step 5: preview, print, e-mail and export of the
// energy report. The checks before any action and the messages, the file
// names, the export formats and the order of the steps live here; what
// needs a screen (the preview window, the print dialog, opening a file,
// the wait labels and the progress with its cancel button) is asked of the
// window through two small interfaces, so every rule runs without one.
#pragma once

#include "EnergyReport.h"
#include "FileDialogs.h"
#include "MailClient.h"
#include "ProjectSession.h"
#include "ReportWriters.h"
#include "SessionDialogs.h"
#include "WexProgramEnvironment.h"

#include <QDir>
#include <QLocale>
#include <QString>
#include <QStringList>

// The report's actions; the numbers are those the dispatcher's table uses.
enum class TReportAction : int { EMail = 0, Export = 1, Print = 2, Preview = 3 };

inline const QString NoActiveReportProjectText = QStringLiteral(
    "There is currently no active project, click on New under the File menu to start a project.");
inline const QString NoReportSystemsText = QStringLiteral("Project does not contain any systems.");
inline const QString ReportMailSubject = QStringLiteral("Enervisor Report");
inline const QString ReportFilesExistText = QStringLiteral("These files already exist:\r%1\rDo you want to replace them?");

// "An error has occurred " and the action's own ending ("while e-mailing.", ...).
QString ReportErrorText(TReportAction action);

// The report's file name without folder and extension: the project file's
// name, or "Enervisor Project" before the project was saved.
QString ReportProjectName(const QString& projectFileName);

// The export selector's items, by position (the format's number).
const QStringList& ExportSelectionItems();

enum class TPrintOutcome { Printed, Cancelled, Failed };

// What the window does with a prepared report.
class IReportViewer {
public:
    virtual ~IReportViewer() = default;
    // The preview window at zoom 1.0 (it stays until the user closes it);
    // false when it could not show the report.
    virtual bool Preview(const TReportDocument& report) = 0;
    // The print dialog, starting from the default printer, then the printing.
    virtual TPrintOutcome Print(const TReportDocument& report) = 0;
    // A written file opened in the program the desktop associates with it.
    virtual void OpenFile(const QString& path) = 0;
};

// The wait labels beside the preview, print and e-mail links.
enum class TWaitLabel { Preview = 1, Print = 2, EMail = 4 };

// What the window shows while a report is prepared or written.
class IReportProgress {
public:
    virtual ~IReportProgress() = default;
    virtual void ShowWaitLabel(TWaitLabel label, bool visible) = 0;
    // done of total steps of the work named by caption; false when the user
    // cancelled it.
    virtual bool Progress(const QString& caption, int done, int total) = 0;
    // The work has ended (finished, cancelled or failed).
    virtual void ProgressDone() = 0;
};

inline const QString PreparingReportCaption = QStringLiteral("Preparing report...");
inline const QString WritingReportCaption = QStringLiteral("Writing report...");

struct TReportActionParts {
    TProjectSession& Session;
    TEnergyReport& Report;
    ISessionDialogs& Dialogs;
    IFileDialogs& FileDialogs;
    IReportViewer& Viewer;
    IReportProgress& Progress;
    QLocale Locale = QLocale();
    // The mail hand-over program, by name on PATH or by path, how long it
    // may keep the hand-over waiting, and who hears how it ended.
    QString MailProgram = QStringLiteral("xdg-email");
    std::chrono::milliseconds MailWait = MailHandOverWait;
    TMailDone MailDone{};
    // Where the e-mail's PDF is written: the program's private folder, as a
    // shared temporary folder would let another user plant a link at the
    // report's predictable name or read the report.
    QString TempFolder = ProgramPrivateFolder();
};

class TReportActions {
public:
    explicit TReportActions(const TReportActionParts& parts);
    TReportActions(const TReportActions&) = delete;
    TReportActions& operator=(const TReportActions&) = delete;

    // Runs action 0..3 after the checks for a project and its systems; an
    // error on the way is told with the action's message.
    void RunReportAction(TReportAction action);

    // The export selector's position (a format's number; anything else:
    // an export does nothing).
    int ExportSelection() const { return m_exportSelection; }
    void SetExportSelection(int position) { m_exportSelection = position; }

    // True only while an RTF export runs: the report leaves out its framed
    // "Estimated Energy Savings" box then.
    bool RtfExportRunning() const { return m_rtfExport; }

    // The e-mail's attachment: the temporary folder, the report's name, ".pdf".
    QString MailAttachmentPath() const;

private:
    void Preview();
    void Print();
    void EMail();
    void Export();
    // The report prepared with the progress; none when the user cancelled.
    std::optional<TReportDocument> Prepare(std::optional<TWaitLabel> waitLabel);
    // The report written with the progress.
    TReportWriteResult Write(const TReportDocument& report, TReportFormat format, const QString& path);
    void ShowError(TReportAction action, const QString& reason = {});
    QString ProjectName() const;

    TReportActionParts m_parts;
    int m_exportSelection = 0;
    bool m_rtfExport = false;
};
