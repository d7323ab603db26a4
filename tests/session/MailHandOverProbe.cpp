// A program that hands a message to the mail program named by its argument
// and then ends at once, as the user closing the planner right after
// "E-mail Enervisor Report" does. Prints the hand-over's result and the
// number of boxes it showed.
#include "MailClient.h"
#include "ScriptedDialogs.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TScriptedDialogs dialogs;
    TMailMessage message;
    message.Subject = QStringLiteral("Enervisor Report");
    const int result = SendMapiMail(message, dialogs, QString::fromLocal8Bit(argv[1]));
    std::printf("%d %zu\n", result, dialogs.Shown.size());
    return 0;
}
