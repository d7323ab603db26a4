// Screenshots of the Step 4 result views for looking at: the example plant
// and the single fan opened and calculated, the overview and the calculation
// view of each grabbed into PNG files of the folder given (default
// /tmp/shots-V). Not a test: run it under a display.
#include "ResultViewsProgram.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

namespace {

bool Shoot(const QString& example, const QString& folder, const QString& prefix)
{
    TResultViewsProgram p;
    if (!p.OpenBytes(example, {}) || !p.ToStep4())
        return false;
    const auto grab = [&](const QString& view) {
        QApplication::processEvents();
        return p.pages->grab().save(folder + QLatin1Char('/') + prefix + view);
    };
    const bool overview = grab(QStringLiteral("-overview.png"));
    return p.Act([](TProjectSession& s) { return s.Systems().Step4SystemCalculation(); }) &&
           grab(QStringLiteral("-calculation.png")) && overview;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-V");
    QDir().mkpath(folder);
    const bool plant = Shoot(QStringLiteral("plant.DRLX5KProj"), folder, QStringLiteral("plant"));
    const bool fan = Shoot(QStringLiteral("single-fan.DRLX5KProj"), folder, QStringLiteral("single-fan"));
    return plant && fan ? 0 : 1;
}
