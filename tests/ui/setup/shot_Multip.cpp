// Screenshots of the setup dialog's pages (not a test): every page switched
// on, once as the program's options and once as an active project's, each
// page grabbed into the folder given as the first argument.
#include "Multip.h"

#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

namespace {

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

} // namespace

// Opens the dialog from "Setup" and grabs each visible page as
// folder/<page><suffix>.png; answers how many could not be saved.
int GrabPages(TProgramModel& program, TMultip& dialog, const QString& folder, const QString& suffix)
{
    int failures = 0;
    QTimer::singleShot(200, &dialog, [&] {
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QString name = tabs->widget(i)->objectName() + suffix + QStringLiteral(".png");
            if (!dialog.grab().save(QDir(folder).filePath(name)))
                ++failures;
        }
        dialog.reject();
    });
    program.Session().SetupCommands().ProgramSetup();
    return failures;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs fileDialogs;
    TNoAppSelect appSelect;
    int failures = 0;
    {
        TMultip dialog;
        // Every feature on but the built-in drive curve, which takes the drive edit away.
        const TFeatureQuery everyPage = [](int n) { return n == 9; };
        TProgramModel program(QLocale::c(), store, Inv_Array{},
                              TProgramServices{dialogs, fileDialogs, appSelect, &dialog, everyPage});
        program.Session().LifeCycle().FirstDisplay({});
        failures += GrabPages(program, dialog, folder, {});
        program.Globals().ProjectSettingsMode = true;
        failures += GrabPages(program, dialog, folder, QStringLiteral("-project"));
    }
    // The pages as this build's feature switches leave them.
    TMultip dialog;
    TProgramModel program(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, fileDialogs, appSelect, &dialog});
    program.Session().LifeCycle().FirstDisplay({});
    failures += GrabPages(program, dialog, folder, QStringLiteral("-build"));
    return failures;
}
