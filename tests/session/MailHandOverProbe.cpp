// A program that hands a message to the mail program named by its first
// argument, waits for the hand-over as long as its second says (in ms), and
// then ends at once, as the user closing the planner right after "E-mail
// Enervisor Report" does. Prints the hand-over's result and the number of
// boxes it showed.
#include "MailClient.h"
#include "ScriptedDialogs.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    TScriptedDialogs dialogs;
    TMailMessage message;
    message.Subject = QStringLiteral("Enervisor Report");
    int result = -1;
    StartMapiMail(message, dialogs, QString::fromLocal8Bit(argv[1]), std::chrono::milliseconds(std::atoi(argv[2])),
                  [&](int r) {
                      result = r;
                      QCoreApplication::quit();
                  });
    if (result < 0)
        QCoreApplication::exec();
    std::printf("%d %zu\n", result, dialogs.Shown.size());
    return 0;
}
