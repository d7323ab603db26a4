// Step 5's report page (see FinalReportPage.h).
#include "FinalReportPage.h"

#include "ProgramModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shared by the three labels that WaitLabel makes. A QString needs no application object, so it
// may be built before main runs.
const QString WaitText = QStringLiteral("Please wait preparing report....");

// The format buttons in the order of the selector's items.
const std::array<const char*, 7> FormatCaptions{"PDF", "RTF", "HTM", "GIF", "BMP", "JPG", "TIFF"};

// Entry n - 1 belongs to chart n, the number that the click handler passes to SetChart and that
// the object names "G1" to "G6" carry. The order must match Options().Charts, because Refresh
// pairs the two by index: chart 3 is "Power Required", box "G3" and Charts[2].
const std::array<const char*, 6> ChartCaptions{"Payback",             "Duty Cycle",    "Power Required",
                                               "Annual Energy Usage", "CO2 Emissions", "Annual Energy Savings"};

// Builds a Qt resource path: "report-view" becomes ":/report/icons/report-view.svg".
QString IconPath(const QString& name)
{
    return QStringLiteral(":/report/icons/") + name + QStringLiteral(".svg");
}

} // namespace

// Makes the printer at its first use and keeps it, so that the preview and the print dialog work
// on the same object and a choice made in one is still there in the other. The reference holds as
// long as the page does.
QPrinter& TFinalReportPage::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// The page hands itself to m_actions twice, as the two interfaces through which the actions call
// back, while it has no controls yet; the constructor of m_actions must therefore not call into
// the page. Opening a file is kept as a function object that by default asks the desktop to open
// the local path.
TFinalReportPage::TFinalReportPage(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs,
                                   QWidget* container, const QLocale& locale)
    : QWidget(container), m_model(model), m_dialogs(dialogs), m_locale(locale),
      m_actions(TReportActionParts{model.Session(), model.Report(), dialogs, fileDialogs, *this, *this, locale}),
      m_openFile([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    setObjectName(QStringLiteral("FinalReportPage"));
    // Without a layout in the container the page is still its child, but nobody places or sizes
    // it.
    if (container && container->layout())
        container->layout()->addWidget(this);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Final Report"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Scaled from the font in use, so the title follows the style: 10 points become 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* columns = new QHBoxLayout;
    // The stretches share the width 3 to 2, about 600 and 400 pixels of 1000. Both panels must be
    // built before Refresh below, which uses their controls without testing the pointers.
    columns->addWidget(BuildActions(), 3, Qt::AlignTop);
    columns->addWidget(BuildLayoutPanel(), 2, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addStretch(1);
    Refresh();
}

// Defined here rather than inline because std::unique_ptr needs the complete types of the printer
// and the progress dialog to delete them.
TFinalReportPage::~TFinalReportPage() = default;

// The button starts as a child of the page; putting it into a group box's grid moves it under that
// box. The action is captured by value, as the parameter is gone when the click comes.
QPushButton* TFinalReportPage::IconButton(const QString& icon, const QString& objectName, const QString& hint,
                                          TReportAction action)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setIcon(QIcon(IconPath(icon)));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
    return button;
}

// A flat push button dressed as a link, so it keeps the keyboard focus and the clicked signal of a
// button. It ends in Run just as the icon beside it does, so both do the same.
QPushButton* TFinalReportPage::Link(const QString& caption, const QString& objectName, TReportAction action)
{
    auto* link = new QPushButton(caption, this);
    link->setObjectName(objectName);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: #1d4f91; text-decoration: underline; border: none; "
                                       "text-align: left; padding: 2px; }"));
    QFont font = link->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    link->setFont(font);
    connect(link, &QPushButton::clicked, this, [this, action] { Run(action); });
    return link;
}

// Made hidden; ShowWaitLabel shows and hides it while an action runs.
QLabel* TFinalReportPage::WaitLabel(const QString& objectName)
{
    auto* label = new QLabel(WaitText, this);
    label->setObjectName(objectName);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: red;"));
    // The links stay where they are when a label comes and goes.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

QWidget* TFinalReportPage::BuildActions()
{
    auto* box = new QGroupBox(QStringLiteral("Enervisor Report"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // These must exist before the table below, which copies the three pointers; labels made later
    // would not reach it.
    m_wait01 = WaitLabel(QStringLiteral("WaitLabel01"));
    m_wait02 = WaitLabel(QStringLiteral("WaitLabel02"));
    m_wait04 = WaitLabel(QStringLiteral("WaitLabel04"));
    const struct {
        const char* icon;
        const char* iconName;
        const char* hint;
        const char* caption;
        const char* linkName;
        TReportAction action;
        QLabel* wait;
    } rows[] = {
        {"report-view", "ReportButton", "View the report", "View Enervisor Report", "lnkViewReport", TReportAction::Preview,
         m_wait01},
        {"report-print", "PrintButton", "Print the report", "Print Enervisor Report", "lnkPrintReport", TReportAction::Print,
         m_wait02},
        {"report-email", "EmailButton", "E-mail the report as a PDF file", "E-mail Enervisor Report",
         "lnkEmailReport", TReportAction::EMail, m_wait04},
    };
    // After the loop this is 3, the row that the export controls take.
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(IconButton(QString::fromLatin1(r.icon), QString::fromLatin1(r.iconName),
                                   QString::fromLatin1(r.hint), r.action),
                        row, 0);
        grid->addWidget(Link(QString::fromLatin1(r.caption), QString::fromLatin1(r.linkName), r.action), row, 1);
        grid->addWidget(r.wait, row, 2);
        ++row;
    }

    // Export: the selector names the format; the icon exports in it, and each
    // format button chooses its format and exports.
    grid->addWidget(IconButton(QStringLiteral("report-export"), QStringLiteral("ExportButton"),
                               QStringLiteral("Export the report in the format chosen"), TReportAction::Export),
                    row, 0);
    auto* exportColumn = new QVBoxLayout;
    auto* exportCaption = new QLabel(QStringLiteral("Export Enervisor Report as:"), box);
    exportColumn->addWidget(exportCaption);
    m_exportSelection = new QComboBox(box);
    m_exportSelection->setObjectName(QStringLiteral("ExportSelection"));
    m_exportSelection->addItems(ExportSelectionItems());
    // Set before the signal is connected, so this first choice is not sent back to m_actions.
    m_exportSelection->setCurrentIndex(m_actions.ExportSelection());
    connect(m_exportSelection, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_actions.SetExportSelection(index); });
    exportColumn->addWidget(m_exportSelection, 0, Qt::AlignLeft);
    auto* formats = new QHBoxLayout;
    formats->setSpacing(4);
    // The position is at once the index of the caption, of the selector's item and of its tool
    // tip, so ExportSelectionItems() must have at least seven entries in this same order.
    for (int position = 0; position < static_cast<int>(FormatCaptions.size()); ++position) {
        auto* button = new QPushButton(QString::fromLatin1(FormatCaptions[static_cast<std::size_t>(position)]), box);
        button->setObjectName(QStringLiteral("btnExport") + button->text());
        button->setProperty("tag", position);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setToolTip(ExportSelectionItems()[position]);
        // Choosing the item comes first: its signal reaches m_actions before setCurrentIndex
        // returns, so Run exports in the new format. If the item is already chosen no signal is
        // sent, and none is needed.
        connect(button, &QPushButton::clicked, this, [this, position] {
            m_exportSelection->setCurrentIndex(position);
            Run(TReportAction::Export);
        });
        formats->addWidget(button);
    }
    formats->addStretch(1);
    exportColumn->addLayout(formats);
    // As wide as the format buttons under it, not the whole box.
    m_exportSelection->setMinimumWidth(formats->sizeHint().width());
    // Spans the link and the wait label columns, so that the wide row of format buttons does not
    // have to fit into the link column.
    grid->addLayout(exportColumn, row, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* TFinalReportPage::BuildLayoutPanel()
{
    auto* box = new QGroupBox(QStringLiteral("Report Layout"), this);
    box->setObjectName(QStringLiteral("ReportLayoutPanel"));
    auto* layout = new QVBoxLayout(box);
    // The click handlers keep this reference after the method has returned, so the session must
    // hold on to the same layout object for as long as the page lives.
    TReportLayout& options = m_model.Session().Steps().ReportLayout();

    m_summary = new QRadioButton(QStringLiteral("Enervisor Summary Page"), box);
    m_summary->setObjectName(QStringLiteral("Page_R1"));
    m_full = new QRadioButton(QStringLiteral("Full Enervisor Report"), box);
    m_full->setObjectName(QStringLiteral("Page_R2"));
    // Each handler in this panel follows one pattern: change the options, let Refresh bring all
    // controls in line with them, then tell the listeners. A click may alter more than its own
    // control, so the controls are read back rather than trusted.
    connect(m_summary, &QRadioButton::clicked, this, [this, &options] {
        options.Page_R1Click();
        Refresh();
        emit Changed();
    });
    connect(m_full, &QRadioButton::clicked, this, [this, &options] {
        options.Page_R2Click();
        Refresh();
        emit Changed();
    });
    layout->addWidget(m_summary);
    layout->addWidget(m_full);

    // The full report's sections and charts, set in under it.
    auto* details = new QVBoxLayout;
    details->setContentsMargins(22, 0, 0, 0);
    m_systemData = new QCheckBox(QStringLiteral("System Data"), box);
    m_systemData->setObjectName(QStringLiteral("Page_R2b"));
    m_chartPages = new QCheckBox(QStringLiteral("Chart Page(s)"), box);
    m_chartPages->setObjectName(QStringLiteral("Page_R2c"));
    // The options may answer with a message, which the user sees first. Refresh then sets the box
    // to what the options hold, even if that differs from the click.
    connect(m_systemData, &QCheckBox::clicked, this, [this, &options](bool checked) {
        ShowMessage(options.Page_R2bClick(checked));
        Refresh();
        emit Changed();
    });
    connect(m_chartPages, &QCheckBox::clicked, this, [this, &options](bool checked) {
        ShowMessage(options.Page_R2cClick(checked));
        Refresh();
        emit Changed();
    });
    details->addWidget(m_systemData);
    details->addWidget(m_chartPages);
    auto* charts = new QGridLayout;
    charts->setContentsMargins(22, 0, 0, 0);
    // Two charts to a row: n = 4 gives row 1, column 1, and n = 5 gives row 2, column 0.
    for (int n = 1; n <= 6; ++n) {
        auto* check = new QCheckBox(QString::fromLatin1(ChartCaptions[static_cast<std::size_t>(n - 1)]), box);
        check->setObjectName(QStringLiteral("G%1").arg(n));
        connect(check, &QCheckBox::clicked, this, [this, &options, n](bool checked) {
            options.SetChart(n, checked);
            Refresh();
            emit Changed();
        });
        m_charts[static_cast<std::size_t>(n - 1)] = check;
        charts->addWidget(check, (n - 1) / 2, (n - 1) % 2);
    }
    details->addLayout(charts);
    layout->addLayout(details);
    m_economicsPages = new QCheckBox(QStringLiteral("Life-Cycle Economics"), box);
    m_economicsPages->setObjectName(QStringLiteral("Page_R3"));
    // This box stands outside the details: Refresh never disables it, so it can be chosen with the
    // summary page too.
    connect(m_economicsPages, &QCheckBox::clicked, this, [this, &options](bool checked) {
        options.SetEconomicsPages(checked);
        Refresh();
        emit Changed();
    });
    layout->addWidget(m_economicsPages);

    auto* edit = new QPushButton(QStringLiteral("Edit Report"), box);
    edit->setObjectName(QStringLiteral("EditReportButton"));
    edit->setToolTip(QStringLiteral("The report's texts and logo in the program setup"));
    // The setup may change what the page shows, so the controls are read again once the command
    // returns.
    connect(edit, &QPushButton::clicked, this, [this] {
        m_model.Session().SetupCommands().EditContactInformation();
        Refresh();
        emit Changed();
    });
    auto* editRow = new QHBoxLayout;
    editRow->addStretch(1);
    editRow->addWidget(edit);
    layout->addSpacing(6);
    layout->addLayout(editRow);
    return box;
}

void TFinalReportPage::ShowMessage(const std::optional<QString>& message)
{
    if (message)
        m_dialogs.MessageBox(*message, TSessionMessageKind::Information, {TSessionButton::Ok});
}

void TFinalReportPage::Refresh()
{
    // Setting a control's state sends no "clicked": only the user's clicks
    // reach the session.
    const TReportLayout& layout = m_model.Session().Steps().ReportLayout();
    const TReportLayoutOptions& o = layout.Options();
    // The two radio buttons share a parent and exclude each other: Qt ignores unchecking the
    // checked one, and checking the other clears it. This works in either order provided exactly
    // one of the two options is set.
    m_summary->setChecked(o.SummaryPage);
    m_full->setChecked(o.FullReport);
    m_systemData->setChecked(o.SystemData);
    m_chartPages->setChecked(o.ChartPages);
    m_economicsPages->setChecked(o.EconomicsPages);
    // Disabled boxes still show their stored choices, so these are back in use when the details
    // are enabled again.
    m_systemData->setEnabled(layout.DetailsEnabled());
    m_chartPages->setEnabled(layout.DetailsEnabled());
    for (std::size_t i = 0; i < m_charts.size(); ++i) {
        m_charts[i]->setChecked(o.Charts[i]);
        m_charts[i]->setEnabled(layout.DetailsEnabled());
    }
    // Unlike clicked, currentIndexChanged is also sent for changes made by code. Here it only
    // returns to m_actions the index that it already holds, so nothing goes round in a loop.
    if (m_exportSelection->currentIndex() != m_actions.ExportSelection())
        m_exportSelection->setCurrentIndex(m_actions.ExportSelection());
}

// This member hides the free function of the same name, which is why Preview and Print call that
// one with a leading "::".
void TFinalReportPage::PrintReport()
{
    Run(TReportAction::Print);
}

// The one way in for icons, links, format buttons and PrintReport. Changed is sent whatever came
// of the action, also after a cancelled one.
void TFinalReportPage::Run(TReportAction action)
{
    // What an action does to the application's title does not outlast it.
    const QString title = QGuiApplication::applicationDisplayName();
    m_actions.RunReportAction(action);
    if (QGuiApplication::applicationDisplayName() != title)
        QGuiApplication::setApplicationDisplayName(title);
    // Preparing the report shows each system's results in the result cells.
    emit Changed();
}

// Blocks until the dialog is closed. The result stays true if no painting was ever requested.
bool TFinalReportPage::Preview(const TReportDocument& report)
{
    QPrintPreviewDialog dialog(&Printer(), window());
    dialog.setWindowTitle(QStringLiteral("Enervisor Report"));
    bool printed = true;
    // The dialog asks for painting when it opens and again when the user changes the page setup.
    // The report is drawn first and the flag tested second, so an earlier failure does not stop a
    // later drawing, yet still makes the result false.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter* printer) { printed = ::PrintReport(report, *printer, m_locale) && printed; });
    // The dialog offers no zoom setting of its own, so its inner preview widget is looked up. A
    // factor of 1.0 applies only in the custom zoom mode.
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
    }
    dialog.resize(980, 760);
    dialog.exec();
    return printed;
}

TPrintOutcome TFinalReportPage::Print(const TReportDocument& report)
{
    QPrintDialog dialog(&Printer(), window());
    dialog.setWindowTitle(QStringLiteral("Print Enervisor Report"));
    // Leaving the dialog is reported apart from a failed print, so the caller can tell a user's
    // choice from an error. On acceptance the report goes to the printer as the dialog has set it.
    if (dialog.exec() != QDialog::Accepted)
        return TPrintOutcome::Cancelled;
    return ::PrintReport(report, Printer(), m_locale) ? TPrintOutcome::Printed : TPrintOutcome::Failed;
}

void TFinalReportPage::OpenFile(const QString& path)
{
    if (m_openFile)
        m_openFile(path);
}

void TFinalReportPage::ShowWaitLabel(TWaitLabel label, bool visible)
{
    // Whatever is neither preview nor print falls to the label in the e-mail row.
    QLabel* shown = label == TWaitLabel::Preview ? m_wait01 : label == TWaitLabel::Print ? m_wait02 : m_wait04;
    shown->setVisible(visible);
    // The report is prepared without returning to the event loop: draw now.
    if (visible && shown->isVisible())
        shown->repaint();
}

// Called repeatedly while the report is prepared; the first call makes the dialog. False means
// that the user has cancelled, and the answer stays so until ProgressDone removes the dialog.
bool TFinalReportPage::Progress(const QString& caption, int done, int total)
{
    if (!m_progress) {
        m_progress = std::make_unique<QProgressDialog>(caption, QStringLiteral("Cancel"), 0, total, window());
        m_progress->setObjectName(QStringLiteral("ReportProgress"));
        m_progress->setWindowTitle(QStringLiteral("Enervisor Report"));
        m_progress->setWindowModality(Qt::WindowModal);
        // Otherwise Qt would reset and hide the dialog whenever the maximum is reached, although
        // another caption with a new count may follow.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(static_cast<int>(m_progressDelay.count()));
    }
    // A new caption starts a new count, so the bar goes back to zero before it gets the new total.
    if (m_progress->labelText() != caption) {
        m_progress->setLabelText(caption);
        m_progress->setValue(0);
    }
    // A maximum of 0 would turn the bar into a busy indicator, so it is at least 1: done 5 of
    // total 0 shows 1 of 1.
    m_progress->setMaximum(std::max(total, 1));
    // For a window-modal dialog setValue also handles pending events. That is how a click on
    // Cancel gets noticed during the work, so it must come before the test below.
    m_progress->setValue(std::min(done, m_progress->maximum()));
    return !m_progress->wasCanceled();
}

// Does nothing when no dialog was made. Removing it also forgets a cancel, so the next report
// starts afresh.
void TFinalReportPage::ProgressDone()
{
    m_progress.reset();
}
