// Pictures of the backstage view for a person to look at (not a test): every
// page with a few recent projects and folders, at a main window's size.
// Usage: backstage_shots OUTPUT_FOLDER [WIDTH HEIGHT] (run on a display, or
// offscreen); the pictures are 1180 x 720 unless told.
#include "Backstage.h"
#include "BackstageFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    TBackstageProgram p;
    // Recent projects in a few folders, the last one added on top.
    const char* projects[][2] = {{"2024", "plant.DRLX5KProj"},
                                 {"customers/Northfield Water Authority", "single-fan.DRLX5KProj"},
                                 {"customers/Harbor Cement Works", "plant.DRLX5KProj"},
                                 {"", "single-fan.DRLX5KProj"}};
    for (const auto& [folder, file] : projects)
        p.program.Recent().Add(p.Example(QString::fromLatin1(file), QString::fromLatin1(folder)));
    p.program.RecentDocuments().SetPinned(2, true);
    p.Session().LifeCycle().OpenProjectFile(p.program.RecentDocuments().Items().at(0).Hint, false);

    TBackstage view(p.program);
    view.resize(argc > 3 ? std::atoi(argv[2]) : 1180, argc > 3 ? std::atoi(argv[3]) : 720);
    view.show();
    view.ShowBackstage();
    const auto shoot = [&](const char* button, const QString& name) {
        if (button)
            view.findChild<QAbstractButton*>(QLatin1String(button))->click();
        QApplication::processEvents();
        view.grab().save(out + u'/' + name + QStringLiteral(".png"));
    };
    shoot(nullptr, QStringLiteral("backstage-open-recent"));
    shoot("btnComputer", QStringLiteral("backstage-open-computer"));
    shoot("tabSaveAs", QStringLiteral("backstage-save-as"));
    shoot("tabHelp", QStringLiteral("backstage-help"));
    shoot("tabAbout", QStringLiteral("backstage-about"));
    return 0;
}
