// Screenshots of the Step 4 economics view for looking at: the example plant
// opened and calculated, the view with the project's tornado and with one
// system's, grabbed into PNG files of the folder given (default
// /tmp/shots-econ). Not a test.
#include "EconomicsView.h"
#include "ResultViewsProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-econ");
    QDir().mkpath(folder);
    TResultViewsProgram p;
    auto* view = new TEconomicsView(*p.model, p.dialogs, p.files, p.pages->Step4Results());
    if (!p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}) || !p.ToStep4())
        return 1;
    view->Refresh();
    p.pages->resize(1400, 1500);
    QApplication::processEvents();
    bool ok = p.pages->grab().save(folder + QStringLiteral("/plant-step4.png"));
    ok = view->grab().save(folder + QStringLiteral("/plant-economics.png")) && ok;
    view->TornadoSystem()->setCurrentIndex(2);
    emit view->TornadoSystem()->activated(2);
    QApplication::processEvents();
    ok = view->grab().save(folder + QStringLiteral("/plant-economics-system.png")) && ok;
    return ok ? 0 : 1;
}
