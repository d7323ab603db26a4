// Handing a message to the user's mail program (see MailClient.h).
#include "MailClient.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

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

// Hand-overs under way. Nothing owns them, so that no destructor (a
// QProcess's kills its program) ends a mail program the user is still
// writing in when this program ends; the list itself is never freed for the
// same reason. Each leaves the list when its mail program has ended.
std::vector<QProcess*>& RunningHandOvers()
{
    static auto* running = new std::vector<QProcess*>;
    return *running;
}

void Forget(QProcess* process)
{
    std::vector<QProcess*>& all = RunningHandOvers();
    all.erase(std::remove(all.begin(), all.end(), process), all.end());
    process->deleteLater();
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

std::size_t MailHandOversRunning()
{
    return RunningHandOvers().size();
}

void StartMapiMail(const TMailMessage& message, ISessionDialogs& dialogs, const QString& programName,
                   std::chrono::milliseconds handOverWait, TMailDone done)
{
    // Told once: by the mail program's end, its failure to start, or the
    // end of the wait, whichever comes first.
    auto told = std::make_shared<bool>(false);
    auto tell = [told, &dialogs, done = std::move(done)](int result) {
        if (*told)
            return;
        *told = true;
        if (result == MailUserAbort)
            dialogs.MessageBox(MailNotAvailableText, TSessionMessageKind::Information, {TSessionButton::Ok});
        else if (result > 3)
            dialogs.MessageBox(MailErrorText(result), TSessionMessageKind::Error, {TSessionButton::Ok});
        if (done)
            done(result);
    };
    const QString program = programName.contains(u'/') ? programName : QStandardPaths::findExecutable(programName);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        tell(MailUserAbort);
        return;
    }

    auto* process = new QProcess;
    RunningHandOvers().push_back(process);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(MailUserAbort);
        Forget(process);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, tell](int exitCode, QProcess::ExitStatus status) {
                         tell(status != QProcess::NormalExit ? MailResultOfExitCode(-1)
                                                             : MailResultOfExitCode(exitCode));
                         Forget(process);
                     });
    // The hand-over usually returns as soon as the compose window is up.
    // Some mail programs keep it waiting until their window closes: after a
    // while the message counts as handed over.
    auto* wait = new QTimer(process);
    wait->setSingleShot(true);
    QObject::connect(wait, &QTimer::timeout, process, [tell] { tell(MailSuccess); });
    process->start(program, MailProgramArguments(message));
    wait->start(handOverWait);
}
