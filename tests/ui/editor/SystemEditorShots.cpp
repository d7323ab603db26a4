// A tool to look at the system editor and the Step 3 overview in the main
// window (not a test): system_editor_shots FOLDER saves the editor of the
// single-fan example (as opened, with a drive found and with none, with a
// faulty duty cycle) and of
// the example plant's fan, pump and cooling tower,
// and the overview's tabs: "Main System Data" and "Duty Cycle Data" of plant
// systems, a category's systems and the navigation.
#include "DriveCatalog.h"
#include "FanForm.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StartUp.h"
#include "SystemsTreeWidget.h"
#include "TestProgram.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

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
    TNoAppSelect appSelect;
    TFanFormParts parts{store, dialogs, files, appSelect};
    parts.ProgramFolder = temp.path();
    parts.TempFolder = temp.path();
    // The shipped catalog, so the drive look-up shows what it found.
    ReadDriveCatalogFile(std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ", TDriveCatalogReadMode::Load,
                         parts.Catalog);
    TFanForm form(QLocale::c(), parts);
    form.resize(1280, 900);
    form.show();
    form.FirstDisplay({});
    TProjectSession& session = form.Session();
    bool saved = true;
    const auto shoot = [&](const QString& name) {
        form.RefreshFromSession();
        QTest::qWait(100);
        saved = form.grab().save(out.filePath(name + QStringLiteral(".png"))) && saved;
    };
    const QString examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

    session.LifeCycle().OpenProjectFile(examples + QStringLiteral("single-fan.DRLX5KProj"), false);
    session.Steps().SelectPage(Step3);
    shoot(QStringLiteral("single-editor"));
    // A new motor power as the user leaves it: the drive found, then none.
    TSystemEditor& editor = form.Model().Editor();
    const auto leave = [&](int n, const QString& text) {
        editor.EnterField(n);
        form.Model().Fields().ParameterEdit(n)->SetText(text);
        editor.LeaveField(n);
    };
    leave(8, QStringLiteral("1000"));
    shoot(QStringLiteral("single-editor-drive-found"));
    leave(9, QStringLiteral("5"));
    shoot(QStringLiteral("single-editor-drive-not-found"));
    // A duty cycle of 101 % with a flow percentage twice.
    leave(25, QStringLiteral("1"));
    leave(27, QStringLiteral("100"));
    shoot(QStringLiteral("single-editor-duty-cycle-faults"));

    dialogs.QueueAnswers({TSessionButton::No});
    session.LifeCycle().OpenProjectFile(examples + QStringLiteral("plant.DRLX5KProj"), false);
    session.Steps().SelectPage(Step3);
    for (const auto& [index, name] : {std::pair{1, "plant-editor-fan"}, std::pair{3, "plant-editor-pump"},
                                      std::pair{5, "plant-editor-cooling-tower"}}) {
        form.Model().Tree().SelectSystemNode(index);
        session.Systems().ShowSelectedSystem();
        session.Systems().EditSelectedSystem(false);
        shoot(QLatin1String(name));
        session.Systems().EditorGoBack();
    }
    form.Model().Tree().SelectSystemNode(3);
    session.Systems().ShowSelectedSystem();
    shoot(QStringLiteral("plant-overview-main-system-data"));
    form.Model().Tree().OverviewTabChanged(stDutyCycleData);
    shoot(QStringLiteral("plant-overview-duty-cycle-data"));
    form.Model().Tree().SelectSystemNode(5);
    session.Systems().ShowSelectedSystem();
    form.Model().Tree().OverviewTabChanged(stMainSystemData);
    shoot(QStringLiteral("plant-overview-cooling-tower"));

    // The project and a category clicked in the tree: the navigation and
    // application-type tabs.
    QAbstractItemView* tree = &form.SystemsTree();
    const auto clickRow = [&](const QModelIndex& index) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    };
    const QModelIndex root = tree->model()->index(0, 0);
    clickRow(tree->model()->index(1, 0, root));
    shoot(QStringLiteral("plant-overview-pump-systems"));
    clickRow(root);
    shoot(QStringLiteral("plant-overview-navigation"));
    return saved ? 0 : 1;
}
