// What the program's links do: web pages of the maker, the feedback web form
// (after the user agreed to go on-line) and the product-literature PDFs of the
// program folder, all opened with the desktop's opener. The windows' links
// only call these; the addresses come from TWebAddresses.
#pragma once

#include "OptionsStore.h"
#include "SessionDialogs.h"
#include "WebAddresses.h"

#include <QString>

#include <array>

inline const QString FeedbackQuestionText = QStringLiteral(
    "Click \"Ok\" to Submit comments, suggestion or bugs via web feedback form (Internet access required).");
inline const QString DocumentNotFoundText = QStringLiteral("Unable to locate document.");

// Opens an address or a file with the desktop's opener (xdg-open, found on
// PATH). The target is the opener's one argument, never read by a shell,
// and goes to it exactly as given. The opener runs on by itself; false when
// it could not be started. Qt's own desktop services are not used: without a
// desktop session (the offscreen platform) they open nothing at all.
bool OpenWithDesktop(const QString& target, const QString& opener = QStringLiteral("xdg-open"));

// One product-literature document of the documentation panel.
struct TLiteratureDocument {
    QString Caption;  // under the picture
    QString LinkText; // the text below it
    QString FileName; // in the program folder
};
inline constexpr int LiteratureDocumentCount = 3;
const std::array<TLiteratureDocument, LiteratureDocumentCount>& LiteratureDocuments();

class TLinkActions {
public:
    // The store, the dialogs and the folder outlive the object.
    TLinkActions(const IOptionsStore& store, ISessionDialogs& dialogs, QString programFolder);

    // Read from the settings each time, so a changed setting counts at once.
    TWebAddresses Addresses() const;

    // Opens a web page; false when the opener could not be started.
    bool OpenAddress(const QString& url) const;

    // Asks FeedbackQuestionText (OK, Cancel); OK opens the feedback form.
    // True when the form was opened.
    bool SubmitFeedback() const;

    // The path of a literature document: program folder, "/", file name.
    QString DocumentPath(int index) const;
    // Opens document `index` (0-based) when it is a regular file; anything
    // else (missing, a folder, a FIFO, a device) shows DocumentNotFoundText
    // and opens nothing. True when it was handed to the opener.
    bool OpenDocument(int index) const;

private:
    const IOptionsStore& m_store;
    ISessionDialogs& m_dialogs;
    QString m_programFolder;
};
