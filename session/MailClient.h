// Handing a message with an attachment to the user's mail program, whose
// compose window opens for the user to complete and send it. The desktop's
// mail hand-over (xdg-email) stands where the mail library of the original
// platform stood: its outcome is told with that library's result codes and
// names, so the messages the user sees are the same.
#pragma once

#include "SessionDialogs.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <functional>

// Every part may be empty: an empty part is left out of the message.
struct TMailMessage {
    QString Subject;
    QString Body;
    QString AttachmentPath;
    QString SenderName;
    QString SenderAddress;
    QString RecipientName;
    QString RecipientAddress;
};

// Result codes of the mail hand-over.
inline constexpr int MailSuccess = 0;
inline constexpr int MailUserAbort = 1;

inline const QString MailNotAvailableText = QStringLiteral("E-Mail function [MAPI] is not available.");

// The name of a result code ("SUCCESS", "AMBIGUOUS RECIPIENT", ... "UNKNOWN").
QString MapiErrorName(int code);
// "Error detected while sending mail [NAME]".
QString MailErrorText(int code);

// The mail program's arguments for a message: every text is an option's
// value, so an address such as "-x@y" is never read as an option. The sender
// is not passed: the mail program sends from the user's own account.
QStringList MailProgramArguments(const TMailMessage& message);

// The result code of the mail program's exit code (xdg-email: 1 bad
// arguments, 2 a file missing, 3 no mail program to hand over to, 4 the
// mail program failed, 5 a file not readable). 3 stands for "not
// available", which is told as an information like a missing mail library.
int MailResultOfExitCode(int exitCode);

// How long a mail program may keep the hand-over waiting before the
// message counts as handed over (its compose window open).
inline constexpr std::chrono::milliseconds MailHandOverWait{5000};

// What became of a hand-over, told once, after any message it showed.
using TMailDone = std::function<void(int result)>;

// Hands the message to the mail program found on PATH under programName (or
// at that path) and returns at once: the window's thread never waits for the
// mail program. A program that is not there, cannot start or finds no mail
// program shows MailNotAvailableText and gives MailUserAbort; a result above
// 3 shows MailErrorText; the others show nothing. A mail program still
// running after handOverWait counts as a success and is left running, even
// past the end of this program (ending it would throw the user's unsent
// message away). dialogs must last as long as handOverWait does. Needs a
// running event loop.
void StartMapiMail(const TMailMessage& message, ISessionDialogs& dialogs,
                   const QString& programName = QStringLiteral("xdg-email"),
                   std::chrono::milliseconds handOverWait = MailHandOverWait, TMailDone done = {});
// Hand-overs whose mail program this program has not yet seen end: a
// program that waits for them to settle (a test) needs no fixed pause.
std::size_t MailHandOversRunning();
