// Handing a message to the user's mail program (see MailClient.h).
#include "MailClient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

QString MapiErrorName(int code)
{
    static const std::array<std::pair<int, const char*>, 26> names{{
        {0, "SUCCESS"},
        {1, "USER_ABORT"},
        {2, "EMAIL FAILURE"},
        {3, "LOGON FAILURE"},
        {4, "DISK FULL"},
        {5, "INSUFFICIENT MEMORY"},
        {6, "ACCESS DENIED"},
        {8, "TOO MANY SESSIONS"},
        {9, "TOO MANY FILES"},
        {10, "TOO MANY RECIPIENTS"},
        {11, "ATTACHMENT NOT FOUND"},
        {12, "ATTACHMENT OPEN FAILURE"},
        {13, "ATTACHMENT WRITE FAILURE"},
        {14, "UNKNOWN RECIPIENT"},
        {15, "NO MESSAGES / BAD RECIPIENT"},
        {16, "NO MESSAGES / BAD RECIPIENT"},
        {17, "INVALID MESSAGE"},
        {18, "MESSAGE TOO BIG"},
        {19, "INVALID SESSION"},
        {20, "MAIL TYPE NOT SUPPORTED"},
        {21, "AMBIGUOUS RECIPIENT"},
        {22, "MESSAGE IN USE"},
        {23, "NETWORK FAILURE"},
        {24, "INVALID EDIT FIELDS"},
        {25, "INVALID RECIPIENTS"},
        {26, "NO SUPPORTED"},
    }};
    for (const auto& [c, name] : names)
        if (c == code)
            return QString::fromLatin1(name);
    return QStringLiteral("UNKNOWN");
}

QString MailErrorText(int code)
{
    return QStringLiteral("Error detected while sending mail [") + MapiErrorName(code) + QStringLiteral("]");
}

namespace {

constexpr int HandOverWaitMs = 5000;

// Hand-overs still running after the wait. Nothing owns them, so that no
// destructor (a QProcess's kills its program) ends a mail program the user is
// still writing in; the list itself is never freed for the same reason.
std::vector<QProcess*>& RunningHandOvers()
{
    static auto* running = new std::vector<QProcess*>;
    return *running;
}

// "Name <address>", or the address alone when the name adds nothing.
QString MailBox(const QString& name, const QString& address)
{
    if (name.isEmpty() || name == address)
        return address;
    return QStringLiteral("%1 <%2>").arg(name, address);
}

} // namespace

QStringList MailProgramArguments(const TMailMessage& message)
{
    // The texts come as UTF-8 whatever the user's locale.
    QStringList args{QStringLiteral("--utf8")};
    if (!message.Subject.isEmpty())
        args << QStringLiteral("--subject") << message.Subject;
    if (!message.Body.isEmpty())
        args << QStringLiteral("--body") << message.Body;
    if (!message.AttachmentPath.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(message.AttachmentPath).absoluteFilePath();
    if (!message.RecipientAddress.isEmpty())
        args << QStringLiteral("--to") << MailBox(message.RecipientName, message.RecipientAddress);
    return args;
}

int MailResultOfExitCode(int exitCode)
{
    switch (exitCode) {
    case 0: return MailSuccess;
    case 1: return 17; // INVALID MESSAGE: the mail program refused what it was given
    case 2: return 11; // ATTACHMENT NOT FOUND
    case 3: return MailUserAbort; // no mail program: told as "not available"
    case 4: return 7;  // UNKNOWN: the mail program failed without saying why
    case 5: return 12; // ATTACHMENT OPEN FAILURE
    default: return 7; // UNKNOWN
    }
}

int SendMapiMail(const TMailMessage& message, ISessionDialogs& dialogs, const QString& programName)
{
    const QString program = programName.contains(u'/') ? programName : QStandardPaths::findExecutable(programName);
    const auto notAvailable = [&] {
        dialogs.MessageBox(MailNotAvailableText, TSessionMessageKind::Information, {TSessionButton::Ok});
        return MailUserAbort;
    };
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return notAvailable();

    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, MailProgramArguments(message));
    if (!process->waitForStarted())
        return notAvailable();
    // The hand-over usually returns as soon as the compose window is up.
    // Some mail programs keep it waiting until their window closes: after a
    // while the message counts as handed over, and the hand-over is left to
    // end on its own, even after this program has ended (ending it with the
    // program would throw the user's unsent message away).
    if (QCoreApplication::instance() && !process->waitForFinished(HandOverWaitMs)
        && process->state() != QProcess::NotRunning) {
        QProcess* running = process.release();
        RunningHandOvers().push_back(running);
        QObject::connect(running, &QProcess::finished, running, [running] {
            std::vector<QProcess*>& all = RunningHandOvers();
            all.erase(std::remove(all.begin(), all.end(), running), all.end());
            running->deleteLater();
        });
        return MailSuccess;
    }
    process->waitForFinished(-1);
    const bool crashed = process->exitStatus() != QProcess::NormalExit;
    if (!crashed && process->exitCode() == 3)
        return notAvailable();
    const int result = crashed ? MailResultOfExitCode(-1) : MailResultOfExitCode(process->exitCode());
    if (result > 3)
        dialogs.MessageBox(MailErrorText(result), TSessionMessageKind::Error, {TSessionButton::Ok});
    return result;
}
