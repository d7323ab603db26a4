// The preview of a measured duty cycle (see DutyCycleImportDialog.h).
#include "DutyCycleImportDialog.h"

#include "ChartPreview.h"
#include "DutyCycleImportPreview.h"
#include "ProgramModel.h"
#include "ResultCells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Lets the user check and correct how a measured log is read before its duty cycle is taken over.
// RunDutyCycleImport has a log chosen and then opens the dialog on the preview object, which holds
// the log, its layout, the options and the result. A changed control leads to LayoutChosen or
// OptionsChosen, which hand the values to the preview and call Refresh; Refresh writes the
// preview's state back into the controls. While it does, m_refreshing keeps these writes from
// being taken for new choices.
QLabel* Buddy(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    return label;
}

// Plain text, so a file name or reason is shown as it is and never read as markup. The label has
// no parent yet; the layout it is added to gives it one.
QLabel* Note(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sets only the order in the box. Each entry carries its enumerator as data, so reordering does
// not change what is chosen.
constexpr TLogTimeFormat TimeFormats[] = {TLogTimeFormat::Iso, TLogTimeFormat::DayMonthYear,
                                          TLogTimeFormat::MonthDayYear, TLogTimeFormat::UnixSeconds};
constexpr TDutyCycleKind Kinds[] = {TDutyCycleKind::Flow, TDutyCycleKind::Speed, TDutyCycleKind::Power};

} // namespace

// The boxes are filled before any signal is connected, so filling them reaches no slot. The
// preview is kept by reference, the locale as a copy.
TDutyCycleImportDialog::TDutyCycleImportDialog(TDutyCycleImportPreview& preview, const QLocale& locale,
                                               QWidget* parent)
    : QDialog(parent), m_preview(preview), m_locale(locale)
{
    setObjectName(QStringLiteral("DutyCycleImportDialog"));
    setWindowTitle(QStringLiteral("Import Duty Cycle"));
    auto* layout = new QVBoxLayout(this);
    m_file = Note(QStringLiteral("lblImportFile"));
    layout->addWidget(m_file);

    m_rows = new QTableWidget(this);
    m_rows->setObjectName(QStringLiteral("tblImportFirstRows"));
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 4);
    // Room for six lines of the row height set above, with the heading taking its share.
    m_rows->setMinimumHeight(6 * (m_rows->fontMetrics().height() + 4));
    layout->addWidget(m_rows, 1);

    auto* middle = new QHBoxLayout;
    auto* choices = new QGroupBox(QStringLiteral("The log is read as"), this);
    choices->setObjectName(QStringLiteral("grpImportChoices"));
    auto* form = new QFormLayout(choices);
    m_separator = new QComboBox;
    m_separator->setObjectName(QStringLiteral("cboImportSeparator"));
    // The character is stored as a QChar: LayoutChosen reads it back from the entry and Refresh
    // looks the entry up by it, so both must use this type.
    for (const auto& [c, name] : TDutyCycleImportPreview::Separators())
        m_separator->addItem(name, QChar::fromLatin1(c));
    m_decimalMark = new QComboBox;
    m_decimalMark->setObjectName(QStringLiteral("cboImportDecimalMark"));
    for (const auto& [c, name] : TDutyCycleImportPreview::DecimalMarks())
        m_decimalMark->addItem(name, QChar::fromLatin1(c));
    m_header = new QCheckBox(QStringLiteral("First row is a &header"));
    m_header->setObjectName(QStringLiteral("chkImportHeader"));
    m_timeFormat = new QComboBox;
    m_timeFormat->setObjectName(QStringLiteral("cboImportTimeFormat"));
    for (const TLogTimeFormat f : TimeFormats)
        m_timeFormat->addItem(QString::fromStdString(LogTimeFormatName(f)), static_cast<int>(f));
    // Column numbers count from 1. The range follows the log's column count and is set in Refresh.
    m_timeColumn = new QSpinBox;
    m_timeColumn->setObjectName(QStringLiteral("spnImportTimeColumn"));
    m_valueColumn = new QSpinBox;
    m_valueColumn->setObjectName(QStringLiteral("spnImportValueColumn"));
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cboImportKind"));
    for (const TDutyCycleKind k : Kinds)
        m_kind->addItem(TDutyCycleImportPreview::KindName(k), static_cast<int>(k));
    m_fullScale = new QDoubleSpinBox;
    m_fullScale->setObjectName(QStringLiteral("spnImportFullScale"));
    // Zero is kept out, since this value stands for 100 %. The lower end is the smallest step
    // three decimals can show.
    m_fullScale->setRange(0.001, 1e9);
    m_fullScale->setDecimals(3);
    m_gapLimit = new QDoubleSpinBox;
    m_gapLimit->setObjectName(QStringLiteral("spnImportGapLimit"));
    // The upper end is 24 * 366 = 8784 hours, a leap year.
    m_gapLimit->setRange(0.01, 24 * 366);
    m_gapLimit->setDecimals(2);
    m_gapLimit->setSuffix(QStringLiteral(" hours"));
    // The list's type is spelled out because the pointers are of two different classes and share
    // only this base.
    for (QAbstractSpinBox* spin : std::initializer_list<QAbstractSpinBox*>{m_timeColumn, m_valueColumn, m_fullScale, m_gapLimit}) {
        // A typed number counts once the field is left, not at every key.
        spin->setKeyboardTracking(false);
        // Numbers are typed and shown with the decimal mark of the program's locale, which is
        // independent of the log's decimal mark chosen above.
        spin->setLocale(m_locale);
    }
    // A caption's "&" letter moves the focus to its buddy field. The header box and the two
    // buttons share the same set of letters, so a new caption needs one that is still free.
    form->addRow(Buddy(QStringLiteral("&Separator:"), m_separator), m_separator);
    form->addRow(Buddy(QStringLiteral("&Decimal mark:"), m_decimalMark), m_decimalMark);
    form->addRow(QString(), m_header);
    form->addRow(Buddy(QStringLiteral("&Timestamp format:"), m_timeFormat), m_timeFormat);
    form->addRow(Buddy(QStringLiteral("Timestamp c&olumn:"), m_timeColumn), m_timeColumn);
    form->addRow(Buddy(QStringLiteral("&Value column:"), m_valueColumn), m_valueColumn);
    form->addRow(Buddy(QStringLiteral("Values are &measured:"), m_kind), m_kind);
    form->addRow(Buddy(QStringLiteral("&Full-scale value (100 %):"), m_fullScale), m_fullScale);
    form->addRow(Buddy(QStringLiteral("&Gaps longer than:"), m_gapLimit), m_gapLimit);
    middle->addWidget(choices);

    auto* result = new QGroupBox(QStringLiteral("Duty cycle from the whole log"), this);
    result->setObjectName(QStringLiteral("grpImportResult"));
    auto* resultLayout = new QVBoxLayout(result);
    m_histogram = new TChartPreview(QStringLiteral("DutyCycleHistogram"), result);
    m_histogram->setMinimumSize(360, 220);
    resultLayout->addWidget(m_histogram, 1);
    m_times = Note(QStringLiteral("lblImportTimes"));
    m_covered = Note(QStringLiteral("lblImportCovered"));
    m_skipped = Note(QStringLiteral("lblImportSkipped"));
    m_reason = Note(QStringLiteral("lblImportReason"));
    // Only the reason is red; the other notes keep the normal text colour.
    QPalette red = m_reason->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_reason->setPalette(red);
    for (QLabel* label : {m_times, m_covered, m_skipped, m_reason})
        resultLayout->addWidget(label);
    middle->addWidget(result, 1);
    layout->addLayout(middle);

    m_buttons = new QDialogButtonBox(this);
    m_accept = m_buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    m_accept->setObjectName(QStringLiteral("btnImportAccept"));
    QPushButton* cancel = m_buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnImportCancel"));
    // accept() is virtual, so this reaches the override below and the dialog can stay open when
    // the preview refuses.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    // Controls that decide how the file is split and read go to LayoutChosen; those that decide
    // what the values mean go to OptionsChosen.
    for (QComboBox* box : {m_separator, m_decimalMark, m_timeFormat})
        connect(box, &QComboBox::currentIndexChanged, this, &TDutyCycleImportDialog::LayoutChosen);
    connect(m_header, &QCheckBox::toggled, this, &TDutyCycleImportDialog::LayoutChosen);
    for (QSpinBox* spin : {m_timeColumn, m_valueColumn})
        connect(spin, &QSpinBox::valueChanged, this, &TDutyCycleImportDialog::LayoutChosen);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &TDutyCycleImportDialog::OptionsChosen);
    for (QDoubleSpinBox* spin : {m_fullScale, m_gapLimit})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &TDutyCycleImportDialog::OptionsChosen);
    // Puts the preview's first guesses into the controls, which until now show their own defaults.
    Refresh();
}

// Starts from the preview's current layout and overwrites the parts that have a control, so
// anything else in it is kept.
void TDutyCycleImportDialog::LayoutChosen()
{
    // Refresh sets the controls one by one. Without this return the first change would send a mix
    // of new and old values to the preview and start a Refresh inside the running one.
    if (m_refreshing)
        return;
    TDutyCycleLogLayout layout = m_preview.Layout();
    layout.Separator = m_separator->currentData().toChar().toLatin1();
    layout.DecimalMark = m_decimalMark->currentData().toChar().toLatin1();
    layout.Header = m_header->isChecked();
    layout.TimeFormat = static_cast<TLogTimeFormat>(m_timeFormat->currentData().toInt());
    layout.TimeColumn = m_timeColumn->value();
    layout.ValueColumn = m_valueColumn->value();
    m_preview.SetLayout(layout);
    // A new separator can change the number of columns, so the table, the ranges and the result
    // are all drawn again.
    Refresh();
}

// Sends kind, full scale and gap limit together, whichever of them changed; the gap limit is in
// hours.
void TDutyCycleImportDialog::OptionsChosen()
{
    if (m_refreshing)
        return;
    m_preview.SetOptions(static_cast<TDutyCycleKind>(m_kind->currentData().toInt()), m_fullScale->value(),
                         m_gapLimit->value());
    Refresh();
}

// Works in one direction, from the preview to the controls, and may be called at any time. The
// flag is set before the first control is touched and cleared after the last; a return in between
// would leave the controls dead.
void TDutyCycleImportDialog::Refresh()
{
    m_refreshing = true;
    const TDutyCycleLogLayout& layout = m_preview.Layout();
    // Both texts go into one arg() call, so a "%2" within the file name is not taken for the place
    // of the row count.
    m_file->setText(QStringLiteral("Log: %1 (%2 rows)")
                        .arg(QFileInfo(m_preview.Path()).fileName(), NumberText(0, double(m_preview.Log().Rows))));
    const std::vector<QStringList> rows = m_preview.FirstRows();
    const int columns = m_preview.ColumnCount();
    m_rows->clear();
    m_rows->setColumnCount(columns);
    m_rows->setRowCount(static_cast<int>(rows.size()));
    QStringList headings;
    // Columns are named from 1, as in the spin boxes. With timestamp column 1 and value column 3
    // of four, the headings read "1: timestamp", "2", "3: value", "4". If both choices are the
    // same column, the timestamp heading is shown.
    for (int c = 1; c <= columns; ++c)
        headings << (c == layout.TimeColumn    ? QStringLiteral("%1: timestamp").arg(c)
                     : c == layout.ValueColumn ? QStringLiteral("%1: value").arg(c)
                                               : QString::number(c));
    m_rows->setHorizontalHeaderLabels(headings);
    QStringList rowNames;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Data rows count from 1 either way: with a header, row 0 is "header" and row 1 is "1";
        // without one, row 0 is already "1".
        rowNames << (r == 0 && layout.Header ? QStringLiteral("header") : QString::number(r + (layout.Header ? 0 : 1)));
        // A row with fewer fields than the table leaves its last cells empty; fields beyond the
        // column count are left out.
        for (int c = 0; c < rows[r].size() && c < columns; ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (r == 0 && layout.Header) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_rows->setItem(static_cast<int>(r), c, item);
        }
    }
    m_rows->setVerticalHeaderLabels(rowNames);
    m_rows->resizeColumnsToContents();
    m_rows->horizontalHeader()->setStretchLastSection(true);

    // A value that is not in the list gives index -1, and the box then shows no choice.
    const auto select = [](QComboBox* box, const QVariant& data) { box->setCurrentIndex(box->findData(data)); };
    select(m_separator, QChar::fromLatin1(layout.Separator));
    select(m_decimalMark, QChar::fromLatin1(layout.DecimalMark));
    m_header->setChecked(layout.Header);
    select(m_timeFormat, static_cast<int>(layout.TimeFormat));
    // The range comes before the values, since a spin box cuts a value to its range: with an old
    // maximum of 3, column 5 would become 3. The maximum is at least 1, even with no columns.
    for (QSpinBox* spin : {m_timeColumn, m_valueColumn})
        spin->setRange(1, std::max(1, columns));
    m_timeColumn->setValue(layout.TimeColumn);
    m_valueColumn->setValue(layout.ValueColumn);
    const TDutyCycleImportOptions& options = m_preview.Options();
    select(m_kind, static_cast<int>(options.Kind));
    m_fullScale->setValue(options.FullScale);
    m_gapLimit->setValue(m_preview.GapLimitHours());

    m_histogram->Show(m_preview.Histogram(), m_locale);
    m_times->setText(m_preview.TimesText());
    m_covered->setText(m_preview.CoveredText());
    m_skipped->setText(m_preview.SkippedText());
    // Also replaces a "Not accepted" text left by accept(), so a refusal disappears with the next
    // choice.
    m_reason->setText(m_preview.Imported() ? QString() : QStringLiteral("No duty cycle: ") + m_preview.Reason());
    m_reason->setVisible(!m_preview.Imported());
    m_accept->setEnabled(m_preview.Imported());
    m_refreshing = false;
}

// On a refusal the base class is not called, so exec() goes on and the user can change a choice
// and try again.
void TDutyCycleImportDialog::accept()
{
    QString reason;
    if (!m_preview.Accept(reason)) {
        m_reason->setText(QStringLiteral("Not accepted: ") + reason);
        m_reason->setVisible(true);
        return;
    }
    QDialog::accept();
}

// False when no log was opened as well as when the preview was cancelled.
bool RunDutyCycleImport(TProgramModel& model, IFileDialogs& fileDialogs, ISessionDialogs& dialogs, QWidget* parent)
{
    // Declared before the dialog, which refers to it, and so destroyed after it.
    TDutyCycleImportPreview preview({model.Globals(), model.Editor(), model.Tree()},
                                    model.Fields().AppType.SelectedId(0), fileDialogs, dialogs);
    if (!preview.ChooseLog(model.Session().LifeCycle().OpenFolder()))
        return false;
    TDutyCycleImportDialog dialog(preview, model.Globals().Locale, parent);
    return dialog.exec() == QDialog::Accepted;
}
