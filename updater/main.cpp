// refitter: installs the files a download left for it once the main program
// has ended, then starts the main program again.
#include <cstdio>

#include <QApplication>
#include <QtGlobal>

#include "Mainform.h"
#include "WexFileIo.h"

int main(int argc, char* argv[])
{
    WexFileIo::IgnoreFileSizeSignal();
    // The arguments as the update client passed them, before Qt sees any.
    std::vector<std::string> args(argv + 1, argv + argc);

    // The updater must finish and restart the program even where no display
    // is reachable, so it then draws its notice off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);

    TRefitterSettings settings;
    settings.Key = RefitterPublicKey();
    settings.Pause = RefitterPause();
    settings.OwnFolder = QCoreApplication::applicationDirPath().toStdString();
    std::vector<std::string> restarted;
    settings.Restarted = [&restarted](const std::string& program) { restarted.push_back(program); };

    TMainForm1 form(std::move(args), settings);
    form.show();
    app.exec();
    RecordRestarts(restarted);
    if (!form.RunError().empty()) {
        std::fprintf(stderr, "refitter: %s\n", form.RunError().c_str());
        return 1;
    }
    return 0;
}
