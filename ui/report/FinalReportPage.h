// Step 5 ("Final Report"): the links and icons that view, print and e-mail
// the energy report, the export selector with its format buttons, the wait
// labels beside the links, and the "Report Layout" panel with "Edit Report".
//
// A thin view: the actions run in the session's TReportActions and the
// layout choices in its TReportLayout; the page answers what the actions ask
// of a screen (the preview window, the print dialog, opening a written file,
// the wait labels and a progress dialog with "Cancel").
#pragma once

#include "ReportActions.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class TProgramModel;

class TFinalReportPage : public QWidget, public IReportViewer, public IReportProgress {
    Q_OBJECT
public:
    // The model and the dialogs outlive the page. A container with a layout
    // takes the page into it.
    TFinalReportPage(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs,
                     QWidget* container = nullptr, const QLocale& locale = QLocale());
    ~TFinalReportPage() override;

    TReportActions& Actions() { return m_actions; }
    // The printer the print dialog starts from (the default printer).
    // Made on first use: a printer asks the print system for its printers,
    // which a start of the program need not wait for.
    QPrinter& Printer();
    // How a written file is opened (the desktop's program for it); tests
    // put their own here.
    void SetFileOpener(std::function<void(const QString&)> opener) { m_openFile = std::move(opener); }
    // How long work runs before its progress shows (only a report that takes
    // a while shows it); tests that cancel there show it at once.
    void SetProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }

    // ---- IReportViewer ----
    bool Preview(const TReportDocument& report) override;
    TPrintOutcome Print(const TReportDocument& report) override;
    void OpenFile(const QString& path) override;
    // ---- IReportProgress ----
    void ShowWaitLabel(TWaitLabel label, bool visible) override;
    bool Progress(const QString& caption, int done, int total) override;
    void ProgressDone() override;

public slots:
    // Shows the layout choices; nothing here changes them.
    void Refresh();
    // The ribbon's and the overview's "Print".
    void PrintReport();

signals:
    // "Edit Report" or a layout choice changed the session.
    void Changed();

private:
    QWidget* BuildActions();
    QWidget* BuildLayoutPanel();
    QPushButton* IconButton(const QString& icon, const QString& objectName, const QString& hint, TReportAction action);
    QPushButton* Link(const QString& caption, const QString& objectName, TReportAction action);
    QLabel* WaitLabel(const QString& objectName);
    void Run(TReportAction action);
    void ShowMessage(const std::optional<QString>& message);

    TProgramModel& m_model;
    ISessionDialogs& m_dialogs;
    QLocale m_locale;
    TReportActions m_actions;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QProgressDialog> m_progress;
    std::chrono::milliseconds m_progressDelay{800};
    std::function<void(const QString&)> m_openFile;

    QLabel* m_wait01 = nullptr;
    QLabel* m_wait02 = nullptr;
    QLabel* m_wait04 = nullptr;
    QComboBox* m_exportSelection = nullptr;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_full = nullptr;
    QCheckBox* m_systemData = nullptr;
    QCheckBox* m_chartPages = nullptr;
    QCheckBox* m_economicsPages = nullptr;
    std::array<QCheckBox*, 6> m_charts{};
};
