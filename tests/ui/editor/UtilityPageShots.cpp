// Screenshots of the utility page to look at under a display (not run by
// ctest): the page of a new program and of the opened example plant, inside
// the step pages' Step 2 as the main window shows it, and with every row the
// feature switches may hide shown.
#include "EditorProgram.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-U");
    QDir().mkpath(folder);
    TEditorProgram program;
    TStepPages& pages = *program.pages;
    pages.resize(1100, 720);
    pages.show();

    const auto shoot = [&](const QString& name) {
        pages.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(TabSection::Step2);
        program.utility->Refresh();
        QTest::qWait(200);
        return pages.grab().save(folder + QStringLiteral("/") + name);
    };
    bool saved = shoot(QStringLiteral("utility-start.png"));
    program.Open(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"));
    saved = shoot(QStringLiteral("utility-plant.png")) && saved;
    // Every row the feature switches may hide, to see the rebate and its interval.
    TEditorFields& fields = program.model->Fields();
    fields.AlternateRateVisible = fields.DemandChargePanelVisible = fields.KvaKwVisible = true;
    fields.UtilityRebatePanelVisible = fields.IncentiveIntervalVisible = true;
    saved = shoot(QStringLiteral("utility-all-rows.png")) && saved;
    return saved ? 0 : 1;
}
