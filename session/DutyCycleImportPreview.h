// The system editor's "Import..." of a measured duty cycle without a screen:
// the log chosen in the open dialog and read once (a FIFO, a device, a folder
// or an empty file is refused with the reader's message), the reader's
// guesses of its layout and this import's guesses of what the values are
// (flow, speed or power, their full-scale value, the gap limit), each of
// them open to the user's choice, the first rows split as the layout says,
// and the duty cycle made from the whole log shown before the user accepts
// it into the editor's ten points.
#pragma once

#include "DutyCycleEntry.h"
#include "DutyCycleLog.h"
#include "FileDialogs.h"
#include "ResultCharts.h"
#include "SessionDialogs.h"
#include "WexDutyCycleImport.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

inline const QString DutyCycleLogNotReadText = QStringLiteral("The log cannot be imported.\r%1: %2");
// The editor's flow points take the measured hours only when they are all
// different and above 0; else the ten standard points are filled in.
inline const TFlowPercentArray_Word StandardFlowPoints{{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}};

class TDutyCycleImportPreview {
public:
    // The entry's editor, the dialogs and the application type of the system
    // edited (0 fan, 1 pump, 2 cooling tower) are those of the open project.
    TDutyCycleImportPreview(TDutyCycleEntry entry, int32_t applicationType, IFileDialogs& fileDialogs,
                            ISessionDialogs& dialogs);

    // "Import...": the open dialog, then the log read and guessed. False when
    // the dialog was cancelled or the log refused (its message shown).
    bool ChooseLog(const QString& initialFolder);
    // The log of path read and guessed; false with the reader's reason.
    bool Open(const QString& path, QString& reason);
    const QString& Path() const { return m_path; }

    // ---- the guesses, each a choice ----
    const TDutyCycleLogLayout& Layout() const { return m_layout; }
    const TDutyCycleImportOptions& Options() const { return m_options; }
    double GapLimitHours() const { return m_options.GapLimitSeconds / 3600; }
    // A changed layout parses the log again; every change imports it again.
    void SetLayout(const TDutyCycleLogLayout& layout);
    // What the values are, their full scale and the gap limit, imported
    // once for all three (a log may hold a million rows).
    void SetOptions(TDutyCycleKind kind, double fullScale, double gapLimitHours);
    // The separators and decimal marks offered, with their names.
    static const std::vector<std::pair<char, QString>>& Separators();
    static const std::vector<std::pair<char, QString>>& DecimalMarks();
    static QString KindName(TDutyCycleKind kind);
    // The columns of the log's rows in the chosen separator.
    int ColumnCount() const;
    // The first rows split into their fields (the header, when there is one, first).
    std::vector<QStringList> FirstRows(int count = 10) const;

    // ---- the result ----
    const TDutyCycleLog& Log() const { return m_log; }
    bool Imported() const { return m_imported; }
    // Why the log gave no duty cycle (no flow points, a full scale of 0, ...).
    const QString& Reason() const { return m_reason; }
    const TDutyCycleImportResult& Result() const { return m_result; }
    // The histogram: the hours at each flow point, as bars at the point's flow.
    TChartData Histogram() const;
    // "Time at each flow: 90 %: 8 %, 80 %: 24 %, ..." (the points with time),
    // empty without a duty cycle.
    QString TimesText() const;
    // "168.00 hours covered (7.0 days); 0.00 stopped under 5 % flow"
    QString CoveredText() const;
    // "Skipped: 2 gaps (5.50 hours); 3 out of range, clipped; 1 not a number; 0 rows without a timestamp; ..."
    QString SkippedText() const;

    // "OK": the points and times into the editor. False (and the reason) when
    // there is nothing to accept or the editor finds the duty cycle not valid.
    bool Accept(QString& reason);

private:
    void Parse();
    void Import();
    // What the values are and the gap limit, from the header and the samples.
    void GuessOptions();

    TDutyCycleEntry m_entry;
    IFileDialogs& m_fileDialogs;
    ISessionDialogs& m_dialogs;
    QString m_path;
    std::string m_text;
    TDutyCycleLogLayout m_layout;
    TDutyCycleImportOptions m_options;
    TDutyCycleLog m_log;
    TDutyCycleImportResult m_result;
    bool m_imported = false;
    QString m_reason;
};
