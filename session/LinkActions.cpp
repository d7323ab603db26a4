// What the program's links do (see LinkActions.h).
#include "LinkActions.h"

#include <QFile>
#include <QProcess>

#include <filesystem>
#include <system_error>

bool OpenWithDesktop(const QString& target, const QString& opener)
{
    return QProcess::startDetached(opener, {target});
}

const std::array<TLiteratureDocument, LiteratureDocumentCount>& LiteratureDocuments()
{
    // Built on the first call and shared afterwards. The row order is the index DocumentPath and
    // OpenDocument take, so moving a row changes which document a link opens.
    static const std::array<TLiteratureDocument, LiteratureDocumentCount> documents{{
        {QStringLiteral("TQ5000 Catalog"), QStringLiteral("TQ5000 Catalog (PDF)"), QStringLiteral("BL.TQ5000.01.pdf")},
        {QStringLiteral("TQ5000 NEMA 1"), QStringLiteral("TQ5000 Brochure NEMA 1 (PDF)"),
         QStringLiteral("BL.TQ5000.02.pdf")},
        {QStringLiteral("TQ5000 NEMA 3R"), QStringLiteral("TQ5000 Brochure NEMA 3R (PDF)"),
         QStringLiteral("BL.TQ5000.03.pdf")},
    }};
    return documents;
}

TLinkActions::TLinkActions(const IOptionsStore& store, ISessionDialogs& dialogs, QString programFolder)
    : m_store(store), m_dialogs(dialogs), m_programFolder(std::move(programFolder))
{
}

TWebAddresses TLinkActions::Addresses() const
{
    return TWebAddresses::Read(m_store);
}

bool TLinkActions::OpenAddress(const QString& url) const
{
    // An empty address gives false without starting the opener.
    return !url.isEmpty() && OpenWithDesktop(url);
}

bool TLinkActions::SubmitFeedback() const
{
    // Read before the question is shown, so a setting changed while it is open does not count for
    // this click.
    const QString form = Addresses().FeedbackForm();
    if (m_dialogs.MessageBox(FeedbackQuestionText, TSessionMessageKind::Confirmation,
                             {TSessionButton::Ok, TSessionButton::Cancel}) != TSessionButton::Ok)
        return false;
    return OpenAddress(form);
}

QString TLinkActions::DocumentPath(int index) const
{
    // The check must come before the cast below: -1 as std::size_t would be a huge index outside
    // the array.
    if (index < 0 || index >= LiteratureDocumentCount)
        return {};
    return m_programFolder + u'/' + LiteratureDocuments()[static_cast<std::size_t>(index)].FileName;
}

bool TLinkActions::OpenDocument(int index) const
{
    const QString path = DocumentPath(index);
    // Only a regular file (or a link to one) goes to the opener: a viewer
    // handed a FIFO would wait on it for ever, and a folder is no document.
    std::error_code error;
    // An index out of range arrives here as an empty path and ends in the same message as a
    // missing document. Passing error keeps is_regular_file from throwing; a failed query then
    // counts as no regular file.
    if (path.isEmpty() || !std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error)) {
        m_dialogs.MessageBox(DocumentNotFoundText, TSessionMessageKind::Plain, {TSessionButton::Ok});
        return false;
    }
    // True tells only that the opener started, not that a viewer showed the document.
    return OpenWithDesktop(path);
}
