// The drive information window ("Information"): the catalog drive of the last
// drive search with its rating summary, dimensions, weight, notes and
// drawing, in the program's units. One window serves the whole run; every
// showing converts the drive again and lays the window out anew, so a change
// of the unit system or the power unit shows at the next showing. What shows
// and where comes from the session's TDriveInfoContent and StackRows; this
// view measures its wrapped texts and prints itself.
#pragma once

#include "DriveInformationLayout.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPrinter;
class QPushButton;
class ISessionDialogs;
class TProgramModel;

class TDriveInformation : public QDialog {
    Q_OBJECT
public:
    // printer: the main window's printer, which the print box sets up and
    // the window prints on. The model, dialogs and printer outlive the window.
    // printer: the program's printer, asked for only when the window prints.
    TDriveInformation(TProgramModel& model, ISessionDialogs& dialogs, std::function<QPrinter&()> printer,
                      QWidget* parent = nullptr);

    // Converts the selected drive; false, and nothing shown, when no drive is
    // selected. Otherwise shows the window modally until it is closed.
    bool ShowDriveInfo();
    bool IsInitialized() const { return m_copy.has_value(); }

private:
    // One dimension place: its caption and its value.
    struct TPlace {
        QWidget* Panel = nullptr;
        QLabel* Value = nullptr;
    };
    QWidget* Row(const char* name, const QString& caption, QLabel** value);
    TPlace Place(QWidget* row, const QString& name, const QString& caption);
    void BuildUnits();
    void FormShow();
    void PrintButtonClick();
    bool PrintWindow();

    TProgramModel& m_model;
    ISessionDialogs& m_dialogs;
    std::function<QPrinter&()> m_printer;
    std::optional<TDriveInformationCopy> m_copy;
    QLabel* m_noImage = nullptr;
    QLabel* m_image = nullptr;
    QWidget* m_text = nullptr;
    std::array<QWidget*, DriveInfoRowCount> m_rows{};
    QLabel* m_identification = nullptr;
    QLabel* m_information = nullptr;
    QLabel* m_notes = nullptr;
    std::array<TPlace, 4> m_dimensions1{};
    std::array<TPlace, 3> m_dimensions2{};
    QWidget* m_buttons = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};
