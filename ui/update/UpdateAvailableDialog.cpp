// The update dialog's pages and their binding to TAutoUpdate.
#include "UpdateAvailableDialog.h"

#include "AutoUpdate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Builds the pages of the update window once and then shows in them whatever the model says. A
// click or edit goes from a widget to the model; when the model emits Changed, ShowModel copies
// its state back into the widgets, with signals blocked where the copying could be taken for user
// input. The visible page follows from the model's page through PageOrder, which has to match the
// order in which the constructor adds the pages. Closing goes the same way round: the user's close
// command is passed to the model, whose CloseRequested then ends the dialog.
QLabel* Text(const QString& text, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.25);
        label->setFont(font);
    }
    return label;
}

// A page: its content on top, its buttons in a row at the bottom right.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 12);
    return layout;
}

// filled: the page has a control that takes the free height itself.
void AddButtons(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons, bool filled = false)
{
    auto* row = new QHBoxLayout;
    // The stretch in front of the buttons pushes them to the right.
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // On a page without a growing control this stretch holds the row at the bottom. On a filled
    // page it would compete with the control, whose stretch is also 1, and take about half of the
    // spare height.
    if (!filled)
        layout->addStretch(1);
    // Adding the row to the page's layout also gives the buttons their parent; Button creates them
    // without one.
    layout->addLayout(row);
}

// A page's position here is its index in m_pages: pgFiles is fifth, so index 4 must be the widget
// from FilesPage. A new page has to go in at the same place here and in the constructor's list.
constexpr std::array PageOrder{TAutoUpdate::pgFirstStart, TAutoUpdate::pgCheck,   TAutoUpdate::pgAvailable,
                               TAutoUpdate::pgWhatsNew,   TAutoUpdate::pgFiles,   TAutoUpdate::pgDownload,
                               TAutoUpdate::pgRestart,    TAutoUpdate::pgProxy};

// setText moves the cursor to the end, so a field that already holds the text is left alone;
// otherwise a refresh while the user edits the middle of an address would make the cursor jump.
void ShowText(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace

// These window flags ask for a title bar without a close button. Escape and close commands from
// the window system can still arrive, in reject and closeEvent.
TUpdateAvailableDialog::TUpdateAvailableDialog(TAutoUpdate& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_model(model)
{
    setObjectName(QStringLiteral("UpdateAvailableDialog"));
    setModal(true);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcUpdate"));
    // The pages take the indexes 0 to 7 in the order of this list.
    for (QWidget* page : {FirstStartPage(), CheckPage(), AvailablePage(), WhatsNewPage(), FilesPage(), DownloadPage(),
                          RestartPage(), ProxyPage()})
        m_pages->addWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    resize(560, 400);
    connect(&m_model, &TAutoUpdate::Changed, this, &TUpdateAvailableDialog::ShowModel);
    // While m_closing is set, a reject or close event that happens inside done() passes on to
    // QDialog. Without it the event would go back to SystemClose, which asks for the close once
    // more.
    connect(&m_model, &TAutoUpdate::CloseRequested, this, [this] {
        m_closing = true;
        done(QDialog::Rejected);
        m_closing = false;
    });
    // The widgets have to exist by now, since ShowModel uses them without a null test.
    ShowModel();
}

QPushButton* TUpdateAvailableDialog::Button(const QString& name, const QString& text, void (TAutoUpdate::*action)())
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so without this Enter in a proxy field could
    // press one of them.
    button->setAutoDefault(false);
    // Straight to the model's action: a lambda holding the member pointer
    // read past its own copy under the sanitizer.
    connect(button, &QPushButton::clicked, &m_model, action);
    return button;
}

// Used on the check page and the proxy page for the same option. toggled also fires on setChecked,
// which is why ShowModel blocks both boxes. A change is stored at once, because SetStartupCheck
// writes the option and emits Changed.
QCheckBox* TUpdateAvailableDialog::StartupCheckBox(const QString& name)
{
    auto* box = new QCheckBox(QStringLiteral("Check for updates on startup of this program (recommended)."));
    box->setObjectName(name);
    connect(box, &QCheckBox::toggled, this, [this](bool on) { m_model.SetStartupCheck(on); });
    return box;
}

QWidget* TUpdateAvailableDialog::FirstStartPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFirstStart"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Automatic Update Notification"), page, true));
    l->addWidget(Text(QStringLiteral("This software has a built-in automatic update function that can automatically "
                                     "notify you when a new update becomes available for download."),
                      page));
    m_yes = new QRadioButton(
        QStringLiteral("Yes, I would like to enable the automatic update notification (recommended)."), page);
    m_yes->setObjectName(QStringLiteral("rbYes"));
    m_no = new QRadioButton(QStringLiteral("No, I would like to check for updates manually (See info below)."), page);
    m_no->setObjectName(QStringLiteral("rbNo"));
    // The group makes the two buttons exclude each other.
    auto* group = new QButtonGroup(page);
    group->addButton(m_yes);
    group->addButton(m_no);
    // clicked, unlike toggled, is not emitted for the button that the group switches off, so one
    // choice makes one call to the model.
    connect(m_yes, &QRadioButton::clicked, this, [this] { m_model.FirstStartChoice(true); });
    connect(m_no, &QRadioButton::clicked, this, [this] { m_model.FirstStartChoice(false); });
    l->addWidget(m_yes);
    l->addWidget(m_no);
    l->addSpacing(8);
    QLabel* how = Text(QStringLiteral("How to check for automatic updates manually:"), page);
    how->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(how);
    l->addWidget(Text(QStringLiteral("Select \"Check for updates\" located under the help menu in the main window."), page));
    QLabel* note = Text(QStringLiteral("Important Note:"), page);
    note->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(note);
    l->addWidget(Text(QStringLiteral("In order for the automatic update notification to work properly you must grant "
                                     "this software access to the internet when using any type of firewall or "
                                     "internet security software."),
                      page));
    // Close is what completes the first start: CloseFirstStart stores the choice and the start
    // key. Leaving with Escape stores no key, so this page is offered again.
    AddButtons(l, {Button(QStringLiteral("btnProxy0"), QStringLiteral("&Proxy Settings"), &TAutoUpdate::ProxySettings),
                   Button(QStringLiteral("btnClose"), QStringLiteral("&Close"), &TAutoUpdate::CloseFirstStart)});
    return page;
}

QWidget* TUpdateAvailableDialog::CheckPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCheck"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Would you like to check for updates now?"), page, true));
    // Starts empty and is filled by ShowModel, for example with "Checking for updates..." after
    // Check Now.
    m_statusLine = Text({}, page);
    m_statusLine->setObjectName(QStringLiteral("lblStatus"));
    l->addWidget(m_statusLine);
    l->addSpacing(12);
    m_startupCheck1 = StartupCheckBox(QStringLiteral("cbStartupCheck"));
    l->addWidget(m_startupCheck1);
    m_checkNow = Button(QStringLiteral("btnCheckNow"), QStringLiteral("&Check Now"), &TAutoUpdate::CheckNow);
    AddButtons(l, {Button(QStringLiteral("btnProxy1"), QStringLiteral("&Proxy Settings"), &TAutoUpdate::ProxySettings),
                   m_checkNow,
                   // "&Check Now" keeps the letter C: Cancel answers Alt+N here.
                   Button(QStringLiteral("btnCancel1"), QStringLiteral("Ca&ncel"), &TAutoUpdate::Cancel)});
    return page;
}

QWidget* TUpdateAvailableDialog::AvailablePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAvailable"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Updates are available!"), page, true));
    l->addWidget(Text(QStringLiteral("Click 'Update Now' button to start the update process"), page));
    l->addSpacing(8);
    l->addWidget(Text(QStringLiteral("The update process will display the following steps:"), page));
    // Numbers the printed steps from 1 to 5; these are not page indexes.
    int n = 1;
    for (const char* step : {"What's new in this update", "License Agreement", "Files available for update",
                             "Download files", "Finalize Update"})
        l->addWidget(Text(QStringLiteral("    %1  %2").arg(n++).arg(QString::fromLatin1(step)), page));
    // Kept in a member because ShowModel enables it by the model's state: the model turns
    // cancelling off in UpdateNow and on again in CloseDialog.
    m_availableCancel = Button(QStringLiteral("btnCancel2"), QStringLiteral("&Cancel"), &TAutoUpdate::Cancel);
    AddButtons(l, {Button(QStringLiteral("btnUpdateNow"), QStringLiteral("&Update Now"), &TAutoUpdate::UpdateNow),
                   m_availableCancel});
    return page;
}

QWidget* TUpdateAvailableDialog::WhatsNewPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWhatsNew"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("What's new in this update"), page, true));
    m_whatsNew = new QPlainTextEdit(page);
    m_whatsNew->setObjectName(QStringLiteral("memWhatsNew"));
    m_whatsNew->setReadOnly(true);
    // The stretch of 1 gives the text the spare height, which is why AddButtons is told that the
    // page is filled.
    l->addWidget(m_whatsNew, 1);
    AddButtons(l, {Button(QStringLiteral("btnNext3"), QStringLiteral("&Next"), &TAutoUpdate::Next),
                   Button(QStringLiteral("btnCancel3"), QStringLiteral("&Cancel"), &TAutoUpdate::Cancel)},
               true);
    return page;
}

QWidget* TUpdateAvailableDialog::FilesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFiles"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Files available for update"), page, true));
    l->addWidget(Text(QStringLiteral("Select files to update then press Next to start update process"), page));
    m_files = new QListWidget(page);
    m_files->setObjectName(QStringLiteral("clbFiles"));
    // The row is used as the model's file index, so the list must keep the model's order and must
    // not be sorted. itemChanged also fires for texts and check states set by code, so ShowModel
    // blocks it.
    connect(m_files, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_model.SetFileChecked(m_files->row(item), item->checkState() == Qt::Checked);
    });
    l->addWidget(m_files, 1);
    m_fileCount = Text({}, page);
    m_fileCount->setObjectName(QStringLiteral("lblFileCount"));
    l->addWidget(m_fileCount);
    // ShowModel enables this by FilesNextEnabled, and TAutoUpdate::Next tests the same condition
    // again before it starts the download.
    m_filesNext = Button(QStringLiteral("btnNext5"), QStringLiteral("&Next"), &TAutoUpdate::Next);
    AddButtons(l, {m_filesNext, Button(QStringLiteral("btnCancel5"), QStringLiteral("&Cancel"), &TAutoUpdate::Cancel)},
               true);
    return page;
}

QWidget* TUpdateAvailableDialog::DownloadPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDownload"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Downloading files from update server..."), page, true));
    auto* form = new QFormLayout;
    m_activeFile = Text({}, page);
    m_activeFile->setObjectName(QStringLiteral("lblActiveFile"));
    m_numberOfFiles = Text({}, page);
    m_numberOfFiles->setObjectName(QStringLiteral("lblNumberOfFiles"));
    form->addRow(QStringLiteral("Active file: "), m_activeFile);
    form->addRow(QStringLiteral("Number of files: "), m_numberOfFiles);
    l->addLayout(form);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("pbFile"));
    l->addWidget(m_progress);
    // The 20 seconds are the receive timeout that TAutoUpdate::initializeAU sets; the two have to
    // be changed together.
    l->addWidget(Text(QStringLiteral("The automatic update will abort if the connection is lost for more than 20 sec."), page));
    // Unlike Cancel on the other pages, AbortUpdate asks the user before it stops the client.
    AddButtons(l, {Button(QStringLiteral("btnAbort"), QStringLiteral("&Abort Update"), &TAutoUpdate::AbortUpdate)});
    return page;
}

QWidget* TUpdateAvailableDialog::RestartPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsRestart"));
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text(QStringLiteral("Download completed."), page, true));
    l->addWidget(Text(QStringLiteral("Click the 'Restart Now' button to install the update and restart your program."), page));
    // Restart Now hands the downloaded files to the updater and asks the program to end; Cancel
    // closes the dialog without doing either.
    AddButtons(l, {Button(QStringLiteral("btnRestartNow"), QStringLiteral("&Restart Now"), &TAutoUpdate::RestartNow),
                   Button(QStringLiteral("btnCancel7"), QStringLiteral("&Cancel"), &TAutoUpdate::Cancel)});
    return page;
}

QWidget* TUpdateAvailableDialog::ProxyPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsProxy"));
    QVBoxLayout* l = PageLayout(page);
    m_proxyUse = new QCheckBox(QStringLiteral("Use Proxy Server"), page);
    m_proxyUse->setObjectName(QStringLiteral("cbUseProxy"));
    // Written straight into the model's field without a Changed signal. Accept saves the value and
    // passes it to the client's settings, while Cancel reads the stored values back over it.
    connect(m_proxyUse, &QCheckBox::toggled, this, [this](bool on) { m_model.ProxyUse = on; });
    l->addWidget(m_proxyUse);
    auto* form = new QFormLayout;
    // One builder serves the four text fields; the member pointer says which string of the model a
    // field writes to. textEdited fires for typing but not for setText, so ShowModel can fill
    // these fields without blocking their signals.
    const auto edit = [&](const char* name, int length, QString TAutoUpdate::*field) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        // field is captured by value because the connection outlives this function.
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString& text) { m_model.*field = text; });
        return e;
    };
    m_proxyAddress = edit("edProxyAddress", TAutoUpdate::ProxyTextLength, &TAutoUpdate::ProxyAddress);
    m_proxyPort = edit("edProxyPort", TAutoUpdate::ProxyPortLength, &TAutoUpdate::ProxyPort);
    m_proxyPort->setMaximumWidth(80);
    m_proxyUser = edit("edProxyUser", TAutoUpdate::ProxyTextLength, &TAutoUpdate::ProxyUser);
    m_proxyPassword = edit("edProxyPassword", TAutoUpdate::ProxyTextLength, &TAutoUpdate::ProxyPassword);
    m_proxyPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Address:"), m_proxyAddress);
    form->addRow(QStringLiteral("Port:"), m_proxyPort);
    form->addRow(QStringLiteral("User name:"), m_proxyUser);
    form->addRow(QStringLiteral("Password:"), m_proxyPassword);
    l->addLayout(form);
    l->addSpacing(12);
    // Bound to the same option as the box on the check page. It is stored as soon as it is ticked
    // or cleared, so Cancel on this page does not undo it as it does the proxy fields.
    m_startupCheck8 = StartupCheckBox(QStringLiteral("cbStartupCheckProxy"));
    l->addWidget(m_startupCheck8);
    AddButtons(l, {Button(QStringLiteral("btnAccept"), QStringLiteral("&Accept"), &TAutoUpdate::AcceptProxy),
                   Button(QStringLiteral("btnCancel8"), QStringLiteral("&Cancel"), &TAutoUpdate::Cancel)});
    return page;
}

void TUpdateAvailableDialog::Execute()
{
    // Brings the window up to date before it appears; exec() then blocks until done() ends the
    // dialog.
    ShowModel();
    exec();
}

void TUpdateAvailableDialog::ShowModel()
{
    const TAutoUpdate& m = m_model;
    setWindowTitle(m.Caption());
    // Translates the model's page into the index of its widget in m_pages.
    const auto index = std::find(PageOrder.begin(), PageOrder.end(), m.Page()) - PageOrder.begin();
    m_pages->setCurrentIndex(int(index));

    // Setting these widgets would otherwise call the model, which emits Changed and would run this
    // method again from inside itself. The blockers hold until the method returns. Blocking
    // m_files silences the list's own itemChanged but not its inner item model, so the list still
    // repaints.
    const QSignalBlocker blockYes(m_yes), blockNo(m_no), block1(m_startupCheck1), block8(m_startupCheck8),
        blockUse(m_proxyUse), blockFiles(m_files);
    // The checked button of an exclusive group cannot be unchecked directly. When the answer is
    // no, the first call is therefore ignored and the second one does the switch; both calls are
    // needed to cover either answer.
    m_yes->setChecked(m.FirstStartYes());
    m_no->setChecked(!m.FirstStartYes());
    m_startupCheck1->setChecked(m.StartupCheckBox());
    m_startupCheck8->setChecked(m.StartupCheckBox());
    m_statusLine->setText(m.StatusLine());
    m_checkNow->setEnabled(m.CheckNowEnabled());
    m_availableCancel->setEnabled(m.CancelEnabled());
    // Setting the text again would lose the reader's scroll position and selection, so text that
    // is the same is left alone.
    if (m_whatsNew->toPlainText() != m.WhatsNew())
        m_whatsNew->setPlainText(m.WhatsNew());

    const auto& files = m.Files();
    // The rows are rebuilt only when their number differs. A click on a check box gets here
    // through itemChanged while the list is still busy with that item; the count is unchanged
    // then, so the item is not deleted under it.
    if (m_files->count() != int(files.size())) {
        m_files->clear();
        for (const auto& f : files) {
            // The item adds itself to m_files, which owns it from then on.
            auto* item = new QListWidgetItem(f.Name, m_files);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < m_files->count(); ++i) {
        QListWidgetItem* item = m_files->item(i);
        item->setText(files[std::size_t(i)].Name);
        // Setting a state is also what makes the check box appear, as a new item has none.
        item->setCheckState(files[std::size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
    }
    m_fileCount->setText(QStringLiteral("%1 of %2 files selected").arg(m.CheckedFileCount()).arg(files.size()));
    m_filesNext->setEnabled(m.FilesNextEnabled());

    m_activeFile->setText(m.ActiveFile());
    m_numberOfFiles->setText(m.FileCountText());
    // A file of more than 2 GB does not fit the bar's int: it counts in kilobytes then.
    const qint64 unit = m.ProgressMaximum() > std::numeric_limits<int>::max() ? 1024 : 1;
    // Maximum and position are divided by the same unit. A file of 3,221,225,472 bytes (3 GB)
    // gives a maximum of 3,145,728, which fits an int. The lower limit of 1 avoids a range of 0 to
    // 0, which Qt draws as a busy bar when no size is known yet.
    m_progress->setMaximum(int(std::max<qint64>(1, m.ProgressMaximum() / unit)));
    m_progress->setValue(int(m.ProgressPosition() / unit));

    m_proxyUse->setChecked(m.ProxyUse);
    ShowText(*m_proxyAddress, m.ProxyAddress);
    ShowText(*m_proxyPort, m.ProxyPort);
    ShowText(*m_proxyUser, m.ProxyUser);
    ShowText(*m_proxyPassword, m.ProxyPassword);
}

void TUpdateAvailableDialog::reject()
{
    // Escape and the window's close command count as cancel.
    if (m_closing || !isVisible()) {
        // Either the model has asked for the close or the dialog is not on screen, so QDialog may
        // finish it.
        QDialog::reject();
        return;
    }
    // The dialog is still open here. SystemClose cancels a busy client and emits CloseRequested,
    // and the handler connected in the constructor then closes the window.
    m_model.SystemClose();
}

void TUpdateAvailableDialog::closeEvent(QCloseEvent* event)
{
    if (!m_closing && isVisible()) {
        // Ignored so that Qt does not close the window itself; done() does it when the model
        // answers with CloseRequested.
        event->ignore();
        m_model.SystemClose();
        return;
    }
    QDialog::closeEvent(event);
}
