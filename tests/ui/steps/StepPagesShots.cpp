// Screenshots of the step pages for a single-system and a multi-system
// example project, to look at: every step page, the Step 3 editor's add bar
// and the graph view. Not a test; run it under a display with
// QT_QPA_PLATFORM=xcb and give the folder for the pictures.
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StepPages.h"
#include "SystemsTreeWidget.h"

#include <QApplication>
#include <QDir>

namespace {

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

void Shoot(const QString& example, const QString& kind, const QString& folder)
{
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
    model.Session().LifeCycle().FirstDisplay({});
    model.Session().LifeCycle().OpenProjectFile(example, false);
    TStepPages pages(model);
    auto* tree = new TSystemsTreeWidget(model.Tree(), model.Session().Systems());
    pages.SetSystemsTree(tree);
    QObject::connect(&pages, &TStepPages::Changed, &pages, &TStepPages::Refresh);
    pages.resize(1180, 700);
    pages.show();
    const auto grab = [&](const QString& name) {
        pages.Refresh();
        QApplication::processEvents();
        pages.grab().save(folder + QStringLiteral("/%1-%2.png").arg(kind, name));
    };
    TProjectSession& s = model.Session();
    for (int page = Step1; page <= Step5; ++page) {
        s.Steps().SelectPage(static_cast<TabSection>(page));
        grab(QStringLiteral("step%1").arg(page + 1));
    }
    s.Steps().SelectPage(Step3);
    if (s.ProjectStatus().ProjectType() == 1) {
        // The project itself chosen: the "Navigation" tab.
        model.Tree().Tree().Select(model.Tree().Tree().First());
        model.Tree().TreeClick();
        s.Systems().ShowSelectedSystem();
        grab(QStringLiteral("step3-root"));
    }
    s.Systems().AddSystemClick();
    grab(QStringLiteral("step3-add"));
    s.Systems().EditorGoBack();
    s.Steps().SelectPage(Step4);
    if (s.Steps().ProjectPaybackButtonVisible())
        s.Systems().ShowProjectPaybackGraph();
    else
        s.Views().ShowSystemGraph(QStringLiteral("Energy Savings"));
    grab(QStringLiteral("graph"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");
    Shoot(examples + QStringLiteral("single-fan.DRLX5KProj"), QStringLiteral("single"), folder);
    Shoot(examples + QStringLiteral("plant.DRLX5KProj"), QStringLiteral("multi"), folder);
    return 0;
}
