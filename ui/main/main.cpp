// The interactive program DORLIX5KZ: its start-up in the order the program
// has always kept (feature switches, splash, application title, setup
// dialog, the forms, the main window's first display, the command-line
// project), then the event loop until the main window closes.
#include "AppSelectDialog.h"
#include "CLogo.h"
#include "FanForm.h"
#include "KeychainProxyPassword.h"
#include "Loading.h"
#include "Multip.h"
#include "QtSessionDialogs.h"
#include "RegOptionsStore.h"
#include "SessionProxyPassword.h"
#include "StartUp.h"
#include "UpdaterHandOver.h"
#include "WexEnergyFeatures.h"
#include "WexFileIo.h"
#include "WexProgramEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char** argv)
{
    WexFileIo::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    FeatureSwitches();
    QApplication::setApplicationName(QStringLiteral("DORLIX5KZ"));
    // No application display name: the window system would append it to
    // every title, which already names the program ("Torveld Enervisor -
    // Medium Voltage: plant.DRLX5KProj — Torveld Enervisor - Medium Voltage"),
    // and cut a small message box's title to "Inf...age".
    // Task bars match the window with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("dorlix5kz"));

    const QString programFolder = ProgramDataFolder(QCoreApplication::applicationDirPath(), QStringLiteral(DORLIX_BUILD_DATA_DIR));
    ApplyProgramLook(app, SkinStyleSheet(programFolder));
    TLoading splash;
    splash.ShowNow();
    const QString commandLineFile =
        CommandLineProjectFile(app.arguments(), [](const QString& f) { return QFileInfo(f).isFile(); });

    TRegOptionsStore store;
    TQtSessionDialogs dialogs;
    TQtFileDialogs fileDialogs;
    TMultip setup;
    TCLg companyLogo(dialogs, fileDialogs);
    setup.SetLogoDialog([&companyLogo](const QString& current) { return companyLogo.Execute(current); });
    TAppSel2 appSelect;
    Inv_Array catalog;
    const TDriveCatalogReadResult read = LoadDriveCatalog(programFolder.toStdString(), catalog);
    if (!read.Success && !read.Message.empty())
        dialogs.MessageBox(QString::fromStdString(read.Message), TSessionMessageKind::Error, {TSessionButton::Ok});

    TFanFormParts parts{store, dialogs, fileDialogs, appSelect, &setup};
    parts.Catalog = std::move(catalog);
    parts.ProgramFolder = programFolder;
    parts.TempFolder = ProgramPrivateFolder();
    // The proxy password in the keychain, or for this session only where no
    // Secret Service keeps it.
    const std::unique_ptr<IProxyPasswordStore> proxyPasswords =
        MakeProxyPasswordStore(std::make_unique<TSessionProxyPassword>());
    parts.ProxyPasswords = proxyPasswords.get();
    // "Restart Now": the updater takes over the downloaded files once this
    // program has ended.
    parts.UpdateHandOver = [](const TUpdateHandOver& downloaded) {
        TUpdaterHandOver handOver;
        handOver.DownloadFolder = downloaded.DownloadFolder;
        handOver.Files = downloaded.UpdaterFiles;
        handOver.Application = downloaded.Application;
        handOver.Parameter = downloaded.Parameter;
        QString error;
        const bool started = StartUpdater(handOver, error).has_value();
        if (!started)
            DebugMessage(("The updater could not be started: " + error).toStdString());
        return started;
    };
    TFanForm form(QLocale::system(), std::move(parts));
    setup.SetProxySettings([&form](bool checkForUpdates) { return form.ProxySettings(checkForUpdates); });
    dialogs.SetParent(&form);
    fileDialogs.SetParent(&form);
    form.show();
    splash.finish(&form);
    form.FirstDisplay(commandLineFile);

    // For the start-up benchmark: end as soon as the window is usable (its
    // first display done and the pending events, its painting among them,
    // handled). exit, not quit: quit would ask the window to close, which a
    // window showing a project refuses the first time.
    if (qEnvironmentVariableIsSet("DORLIX5KZ_QUIT_WHEN_READY"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
