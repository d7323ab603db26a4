// The session's message boxes, beep and file dialogs on Qt Widgets.
#include "QtSessionDialogs.h"
#include "StatusTexts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Puts the session's questions to the user as Qt message boxes and file dialogs, and hands the
// answers back in the session's own terms. Both dialog classes first record the request and then
// look in a queue of prepared answers; an answer found there is taken from the front and returned
// with no dialog shown. Only with an empty queue does a real dialog open. The helper functions
// translate message kinds, buttons and file filters into what Qt expects.
QMessageBox::Icon IconOf(TSessionMessageKind kind)
{
    switch (kind) {
    case TSessionMessageKind::Information: return QMessageBox::Information;
    case TSessionMessageKind::Warning: return QMessageBox::Warning;
    case TSessionMessageKind::Error: return QMessageBox::Critical;
    case TSessionMessageKind::Confirmation: return QMessageBox::Question;
    case TSessionMessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// The captions of the buttons as the program writes them.
QString CaptionOf(TSessionButton button)
{
    switch (button) {
    case TSessionButton::Ok: return QStringLiteral("OK");
    case TSessionButton::Cancel: return QStringLiteral("Cancel");
    case TSessionButton::Yes: return QStringLiteral("&Yes");
    case TSessionButton::No: return QStringLiteral("&No");
    case TSessionButton::Abort: return QStringLiteral("&Abort");
    case TSessionButton::None: break;
    }
    return {};
}

// The role steers where Qt places a button and which one Escape presses; the answer itself is
// found by comparing button pointers, so it does not depend on the role.
QMessageBox::ButtonRole RoleOf(TSessionButton button)
{
    switch (button) {
    case TSessionButton::Ok: return QMessageBox::AcceptRole;
    case TSessionButton::Yes: return QMessageBox::YesRole;
    case TSessionButton::No: return QMessageBox::NoRole;
    case TSessionButton::Cancel: return QMessageBox::RejectRole;
    case TSessionButton::Abort: return QMessageBox::DestructiveRole;
    case TSessionButton::None: break;
    }
    return QMessageBox::InvalidRole;
}

} // namespace

// A Plain message has no title of its own and gets the program's.
QString MessageBoxTitle(TSessionMessageKind kind)
{
    switch (kind) {
    case TSessionMessageKind::Information: return QStringLiteral("Information");
    case TSessionMessageKind::Warning: return QStringLiteral("Warning");
    case TSessionMessageKind::Error: return QStringLiteral("Error");
    case TSessionMessageKind::Confirmation: return QStringLiteral("Confirm");
    case TSessionMessageKind::Plain: break;
    }
    return ProgramTitle;
}

TSessionButton TQtSessionDialogs::MessageBox(const QString& text, TSessionMessageKind kind,
                                             const TSessionButtons& buttons)
{
    // Recorded before the queue is looked at, so prepared and real answers alike leave an entry,
    // with the text as the session passed it.
    m_shown.push_back({text, kind, buttons});
    if (!m_answers.empty()) {
        const TSessionButton answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // The program's texts break lines with a carriage return.
    QString shownText = text;
    // The pair has to be replaced first: if single carriage returns went first, "a\r\nb" would
    // become "a\n\nb" and show an empty line.
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(IconOf(kind), MessageBoxTitle(kind), shownText, QMessageBox::NoButton, m_parent);
    std::vector<std::pair<QAbstractButton*, TSessionButton>> shown;
    for (const TSessionButton b : buttons)
        shown.emplace_back(box.addButton(CaptionOf(b), RoleOf(b)), b);
    // The first button in the caller's list becomes the default, so the order of buttons decides
    // what Enter does.
    if (!shown.empty())
        box.setDefaultButton(static_cast<QPushButton*>(shown.front().first));
    box.exec();
    for (const auto& [widget, b] : shown)
        if (box.clickedButton() == widget)
            return b;
    // Reached when no button of the list was clicked, which includes an empty list.
    return TSessionButton::None;
}

void TQtSessionDialogs::Beep()
{
    ++m_beeps;
    QApplication::beep();
}

// Turns the session's filter string into Qt's list of name filters. For example "Data
// (*.a)|*.a;*.b|" splits into "Data (*.a)", "*.a;*.b" and an empty part, and gives the single
// entry "Data (*.a *.b)".
QStringList QtFileDialogFilters(const QString& sessionFilter)
{
    // Pairs of description and patterns, each ended by "|".
    const QStringList parts = sessionFilter.split(u'|');
    QStringList filters;
    // Steps by pairs and needs both halves, so the empty part after the closing "|" is passed
    // over: with three parts, i = 2 fails the test 3 < 3.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // Qt filters by the patterns in the parentheses, split at blanks: they
        // are the real patterns, whatever the description lists.
        const QString name = description.contains(u'(') ? description.left(description.indexOf(u'(')).trimmed() : description;
        filters << name + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

std::optional<QString> TQtFileDialogs::OpenFile(const TFileDialogRequest& request)
{
    return Run(request, false);
}

std::optional<QString> TQtFileDialogs::SaveFile(const TFileDialogRequest& request)
{
    return Run(request, true);
}

std::optional<QString> TQtFileDialogs::Run(const TFileDialogRequest& request, bool save)
{
    m_requests.push_back(request);
    if (m_answers.empty())
        return Show(request, save);
    // A prepared answer without a value stands for a cancelled dialog, just as Show returns it.
    // Prepared paths are returned as they are, without the change of separators made in Show.
    std::optional<QString> answer;
    answer.swap(m_answers.front());
    m_answers.pop_front();
    return answer;
}

std::optional<QString> TQtFileDialogs::Show(const TFileDialogRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.Title, request.InitialFolder);
    dialog.setNameFilters(QtFileDialogFilters(request.Filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a name that does not exist yet, while opening takes one existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The session asks the replace question itself, after the extension is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A proposed file name is used for saving only; when opening, request.FileName is ignored.
    if (save && !request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Qt gives paths with forward slashes; on Windows "C:/a/b" goes back to the session as
    // "C:\a\b".
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
