// A tool to look at the main window (not a test): shoot_main_window FOLDER
// [WIDTHxHEIGHT] saves a picture of the main menu, the introduction, each step page of a
// new single-system project and of the example plant, the documentation
// panel, the ribbon's HELP tab and the backstage.
#include "AppSelectDialog.h"
#include "Backstage.h"
#include "BackstageModel.h"
#include "Ribbon.h"
#include "FanForm.h"
#include "Multip.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StartUp.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the application-select dialog with a pump project.
class TPumpProject : public IAppSelectDialog {
public:
    // Plays the clicks on the model directly, so no modal dialog opens and waits for a user.
    void Execute(TAppSelectModel& model) override
    {
        model.TypePictureClick(1);
        model.StartClick();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    ApplyProgramLook(app, std::nullopt);
    QTemporaryDir temp;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TPumpProject appSelect;
    TMultip setup;
    // Locals are destroyed in reverse order, so the form goes before the parts it was given here.
    TFanFormParts parts{store, dialogs, files, appSelect, &setup};
    // Both folders point to the temporary directory, which is removed when the tool ends.
    parts.ProgramFolder = temp.path();
    parts.TempFolder = temp.path();
    TFanForm form(QLocale::c(), parts);
    QSize size(1180, 820);
    if (argc > 2) {
        // "1400x900" gives 1400 by 900; an argument that does not split into exactly two parts,
        // such as "1400", keeps the default size.
        const QStringList wh = QString::fromLatin1(argv[2]).split(u'x');
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    form.resize(size);
    form.show();
    form.FirstDisplay({});
    // The steps below change the session directly, so the form is refreshed first; the 50 ms wait
    // then lets pending layout and paint events run before the grab.
    const auto shoot = [&](const QString& name) {
        form.RefreshFromSession();
        QTest::qWait(50);
        form.grab().save(out.filePath(name + QStringLiteral(".png")));
    };
    shoot(QStringLiteral("main-menu"));
    form.Session().Views().ShowDocumentation();
    shoot(QStringLiteral("documentation"));
    // The panel is closed again so that it does not cover the next picture.
    form.Session().Views().CloseDocumentation();
    form.Ribbon().SetActiveTab(1);
    shoot(QStringLiteral("ribbon-help"));
    form.Ribbon().SetActiveTab(0);
    // The application-select step is answered by TPumpProject, which leaves the introduction on
    // show until StartProject below.
    form.Session().LifeCycle().NewProject();
    shoot(QStringLiteral("introduction"));
    form.Session().Steps().StartProject();
    for (int page = Step1; page <= Step5; ++page) {
        form.Session().Steps().SelectPage(static_cast<TabSection>(page));
        shoot(QStringLiteral("single-step%1").arg(page + 1));
    }
    const QString plant = temp.filePath(QStringLiteral("plant.DRLX5KProj"));
    // Opens a copy in the temporary directory, so the example in the data folder is not the file
    // being worked on.
    QFile::copy(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), plant);
    // A question about saving the first project would come during the open call, so its answer has
    // to be queued beforehand.
    dialogs.QueueAnswers({TSessionButton::No});
    form.Session().LifeCycle().OpenProjectFile(plant, true);
    for (int page = Step1; page <= Step5; ++page) {
        form.Session().Steps().SelectPage(static_cast<TabSection>(page));
        shoot(QStringLiteral("multi-step%1").arg(page + 1));
    }
    // Leaves the step pages first, so the backstage is opened from the main menu.
    form.Session().Views().ShowMainMenu();
    form.Backstage().ShowBackstage();
    for (const auto& [tab, name] : {std::pair{TBackstageTab::Open, "backstage-open"},
                                    std::pair{TBackstageTab::SaveAs, "backstage-save-as"},
                                    std::pair{TBackstageTab::Help, "backstage-help"},
                                    std::pair{TBackstageTab::About, "backstage-about"}}) {
        form.Backstage().Model().SelectTab(tab);
        shoot(QLatin1String(name));
    }
    return 0;
}
