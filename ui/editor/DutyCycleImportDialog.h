// The preview of a measured duty cycle before it goes into the system
// editor: the log's first rows, the guesses of its layout and of what its
// values are as choices the user may change, and the duty cycle the whole log
// gives (the histogram of hours per flow point, the hours covered and what was
// skipped). A thin view over the session's TDutyCycleImportPreview: every
// choice is handed to it and the dialog draws what it says.
#pragma once

#include <QDialog>
#include <QLocale>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class QPushButton;
class IFileDialogs;
class ISessionDialogs;
class TProgramModel;
class TChartPreview;
class TDutyCycleImportPreview;

class TDutyCycleImportDialog : public QDialog {
    Q_OBJECT
public:
    // The preview holds a log that was read; it outlives the dialog.
    TDutyCycleImportDialog(TDutyCycleImportPreview& preview, const QLocale& locale, QWidget* parent = nullptr);

    // Shows the preview's state; nothing here changes it.
    void Refresh();

    void accept() override;

private:
    // The layout and options the controls show, handed to the preview.
    void LayoutChosen();
    void OptionsChosen();

    TDutyCycleImportPreview& m_preview;
    QLocale m_locale;
    bool m_refreshing = false;
    QLabel* m_file = nullptr;
    QTableWidget* m_rows = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_decimalMark = nullptr;
    QCheckBox* m_header = nullptr;
    QComboBox* m_timeFormat = nullptr;
    QSpinBox* m_timeColumn = nullptr;
    QSpinBox* m_valueColumn = nullptr;
    QComboBox* m_kind = nullptr;
    QDoubleSpinBox* m_fullScale = nullptr;
    QDoubleSpinBox* m_gapLimit = nullptr;
    TChartPreview* m_histogram = nullptr;
    QLabel* m_times = nullptr;
    QLabel* m_covered = nullptr;
    QLabel* m_skipped = nullptr;
    QLabel* m_reason = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_accept = nullptr;
};

// The editor's "Import...": the open dialog, the log read (a refused log's
// message shown), then the preview; true when the user accepted the duty
// cycle into the editor's fields.
bool RunDutyCycleImport(TProgramModel& model, IFileDialogs& fileDialogs, ISessionDialogs& dialogs, QWidget* parent);
