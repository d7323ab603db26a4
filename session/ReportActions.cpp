// The report actions of Step 5 (see ReportActions.h).
#include "ReportActions.h"

#include "MailClient.h"
#include "VarG5.h"

#include <QFileInfo>

#include <array>
#include <exception>

namespace {

// ReportErrorText uses the action's numeric value as the index, so the order here must follow the
// enumerators of TReportAction.
const std::array<QString, 4> ErrorSuffixes{
    QStringLiteral("while e-mailing."),
    QStringLiteral("while exporting the active report."),
    QStringLiteral("while printing."),
    QStringLiteral("during print preview."),
};

// Set for as long as it lives, cleared however the scope is left.
class TFlagScope {
public:
    // The destructor sets false rather than the earlier value, so two scopes on the same flag must
    // not be nested: the inner one would clear it for the outer.
    explicit TFlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    // A copy would clear the flag at its own end, while the first scope is still alive.
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
};

// The first few files, one a line, and how many more there are.
QString FileList(const QStringList& files)
{
    // With 8 files the text has five names and then "(and 3 more)", which keeps the message box
    // small for a report of many pages.
    constexpr qsizetype Shown = 5;
    QString list = files.mid(0, Shown).join(u'\r');
    if (files.size() > Shown)
        list += QStringLiteral("\r(and %1 more)").arg(files.size() - Shown);
    return list;
}

} // namespace

QString ReportErrorText(TReportAction action)
{
    const auto i = static_cast<std::size_t>(action);
    // An action beyond the table gives the sentence without an ending instead of reading past the
    // array.
    return QStringLiteral("An error has occurred ") + (i < ErrorSuffixes.size() ? ErrorSuffixes[i] : QString());
}

QString ReportProjectName(const QString& projectFileName)
{
    if (projectFileName.isEmpty())
        return NewProjectName;
    // Only the last extension is dropped: "/p/plant.v2.abc" gives "plant.v2".
    return QFileInfo(projectFileName).completeBaseName();
}

const QStringList& ExportSelectionItems()
{
    // Export casts the row number straight to TReportFormat, so these entries must stay in the
    // order of that enumeration.
    static const QStringList items{
        QStringLiteral("PDF File (Adobe Acrobat Reader)"), QStringLiteral("RTF (MS-Word)"),
        QStringLiteral("HTML File (Web Browser)"),         QStringLiteral("GIF (Graphics Program)"),
        QStringLiteral("BMP (Graphics Program)"),          QStringLiteral("JPG (Graphics Program)"),
        QStringLiteral("TIF (Graphics Program)"),
    };
    return items;
}

TReportActions::TReportActions(const TReportActionParts& parts) : m_parts(parts) {}

QString TReportActions::ProjectName() const
{
    return ReportProjectName(m_parts.Session.ProjectStatus().ProjectFileName());
}

QString TReportActions::MailAttachmentPath() const
{
    // The name depends only on the project, so each e-mail of the same project uses the same file.
    return QDir(m_parts.TempFolder).filePath(ProjectName() + QStringLiteral(".pdf"));
}

void TReportActions::ShowError(TReportAction action, const QString& reason)
{
    QString text = ReportErrorText(action);
    // The reason goes on a line of its own; without one the general sentence stands alone.
    if (!reason.isEmpty())
        text += u'\r' + reason;
    m_parts.Dialogs.MessageBox(text, TSessionMessageKind::Error, {TSessionButton::Ok});
}

void TReportActions::RunReportAction(TReportAction action)
{
    // The one entry to the four actions. They rely on these checks and do not repeat them: a
    // project must be active and hold at least one system.
    if (!m_parts.Session.ProjectStatus().ProjectActive()) {
        m_parts.Dialogs.MessageBox(NoActiveReportProjectText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return;
    }
    if (m_parts.Session.ProjectStatus().SystemCount() == 0) {
        m_parts.Dialogs.MessageBox(NoReportSystemsText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return;
    }
    m_parts.Report.BuildReportOrder();
    // Catches what the actions throw, once their own scopes have cleaned up. ProgressDone may then
    // run a second time, after the call in Prepare's scope, so it has to bear repeated calls.
    try {
        switch (action) {
        case TReportAction::EMail: EMail(); break;
        case TReportAction::Export: Export(); break;
        case TReportAction::Print: Print(); break;
        case TReportAction::Preview: Preview(); break;
        }
    } catch (const std::exception& e) {
        // Whatever went wrong on the way, the window stays usable.
        m_parts.Progress.ProgressDone();
        ShowError(action, QString::fromLocal8Bit(e.what()));
    }
}

// An empty result means there is no report to go on with; the callers then stop without a message.
std::optional<TReportDocument> TReportActions::Prepare(std::optional<TWaitLabel> waitLabel)
{
    // The destructor hides the label and ends the progress on every way out: a finished report, an
    // empty result or an exception. It is set up before the label is shown, so no exit can leave
    // the label standing.
    struct TWaitScope {
        IReportProgress& Progress;
        std::optional<TWaitLabel> Label;
        ~TWaitScope()
        {
            if (Label)
                Progress.ShowWaitLabel(*Label, false);
            Progress.ProgressDone();
        }
    } scope{m_parts.Progress, waitLabel};
    if (waitLabel)
        m_parts.Progress.ShowWaitLabel(*waitLabel, true);
    // The callback returns the progress display's answer to PrepareReport. m_rtfExport is true
    // only while Export is producing an RTF file.
    return m_parts.Report.PrepareReport(m_rtfExport, [this](int done, int total) {
        return m_parts.Progress.Progress(PreparingReportCaption, done, total);
    });
}

TReportWriteResult TReportActions::Write(const TReportDocument& report, TReportFormat format, const QString& path)
{
    TReportWriteResult result =
        WriteReport(report, format, path, m_parts.Locale, [this](int done, int total) {
            return m_parts.Progress.Progress(WritingReportCaption, done, total);
        });
    // Reached only when WriteReport returns; if it throws, the handler in RunReportAction ends the
    // progress instead.
    m_parts.Progress.ProgressDone();
    return result;
}

void TReportActions::Preview()
{
    const std::optional<TReportDocument> report = Prepare(TWaitLabel::Preview);
    // The viewer reports failure by returning false, without a reason, so the general text is
    // shown alone.
    if (report && !m_parts.Viewer.Preview(*report))
        ShowError(TReportAction::Preview);
}

void TReportActions::Print()
{
    const std::optional<TReportDocument> report = Prepare(TWaitLabel::Print);
    // Only Failed brings a message; any other outcome ends quietly.
    if (report && m_parts.Viewer.Print(*report) == TPrintOutcome::Failed)
        ShowError(TReportAction::Print);
}

void TReportActions::EMail()
{
    const QString path = MailAttachmentPath();
    const std::optional<TReportDocument> report = Prepare(TWaitLabel::EMail);
    if (!report)
        return;
    // Written over whatever an earlier e-mail left there, without asking.
    const TReportWriteResult written = Write(*report, TReportFormat::Pdf, path);
    // Cancelling is tested before the error text, so a cancelled write ends without a message and
    // no mail is started.
    if (written.Cancelled)
        return;
    if (!written.Error.isEmpty()) {
        ShowError(TReportAction::EMail, written.Error);
        return;
    }
    // The customer's e-mail field of Step 1 serves as both name and address, and is passed on as
    // it stands, even when empty.
    const QString recipient = m_parts.Session.Step1Form().Step1Text(TStep1Field::Email);
    TMailMessage message;
    message.Subject = ReportMailSubject;
    message.AttachmentPath = path;
    message.RecipientName = recipient;
    message.RecipientAddress = recipient;
    // The message carries the attachment's path, not its content, so the PDF must be completely
    // written by now.
    StartMapiMail(message, m_parts.Dialogs, m_parts.MailProgram, m_parts.MailWait, m_parts.MailDone);
}

void TReportActions::Export()
{
    // Without a valid selection nothing happens. The check covers both the cast to a format and
    // the list access below.
    if (m_exportSelection < 0 || m_exportSelection >= static_cast<int>(ExportSelectionItems().size()))
        return;
    const auto format = static_cast<TReportFormat>(m_exportSelection);
    // The suffix includes its dot: it is appended to the project name as it is, while the dialog
    // filter takes it without the dot through mid(1).
    const QString suffix = ReportFormatSuffix(format);
    const std::optional<QString> chosen = m_parts.FileDialogs.SaveFile(
        {QStringLiteral("Export Enervisor Report"),
         FileDialogFilter(ExportSelectionItems()[m_exportSelection], {suffix.mid(1)}), m_parts.Session.LifeCycle().SaveFolder(),
         ProjectName() + suffix});
    if (!chosen || chosen->isEmpty())
        return;
    // A name typed without an extension takes the format's.
    const QString path = QFileInfo(*chosen).suffix().isEmpty() ? *chosen + suffix : *chosen;

    const bool rtf = format == TReportFormat::Rtf;
    // The optional lets the flag outlive the if below: it stays set through Prepare and Write and
    // is cleared when Export is left, also by an exception.
    std::optional<TFlagScope> rtfMark;
    if (rtf)
        rtfMark.emplace(m_rtfExport);
    const std::optional<TReportDocument> report = Prepare(std::nullopt);
    if (!report)
        return;

    // One question for all the files the export writes (an image per page).
    QStringList existing;
    // The file names depend on the page count, which is known only once the report is prepared;
    // that is why this question cannot come right after the file dialog.
    for (const QString& file : ReportOutputFiles(format, path, ReportPageCount(*report)))
        if (QFileInfo::exists(file))
            existing << QDir::toNativeSeparators(file);
    if (!existing.isEmpty()) {
        const QString question = existing.size() == 1 ? ReplaceFileText.arg(existing.front())
                                                      : ReportFilesExistText.arg(FileList(existing));
        // Any answer other than Yes ends the export before a file is written.
        if (m_parts.Dialogs.MessageBox(question, TSessionMessageKind::Warning, {TSessionButton::Yes, TSessionButton::No}) !=
            TSessionButton::Yes)
            return;
    }
    // A cancelled or failed export put none of its files in place
    // (WriteReport): the previous files are as they were.
    const TReportWriteResult written = Write(*report, format, path);
    if (written.Cancelled)
        return;
    if (!written.Error.isEmpty()) {
        ShowError(TReportAction::Export, written.Error);
        return;
    }
    // Only an RTF export is opened afterwards, and the check for an empty list must come before
    // front().
    if (rtf && !written.Files.isEmpty())
        m_parts.Viewer.OpenFile(written.Files.front());
}
