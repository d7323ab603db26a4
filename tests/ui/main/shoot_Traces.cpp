// A tool to look at the duty-cycle import and the trace panel (not a test):
// shoot_traces FOLDER saves the import preview of a week of 15-minute flow
// data with a gap and a few bad values, the editor after "Accept", and
// "How is this computed?" of the plant's energy saved, opened two levels.
#include "AppSelectDialog.h"
#include "FanForm.h"
#include "Multip.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace {

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

// A week of a fan's flow: high by day, low at night, an hour off on the
// third day, two readings out of range and one without a number.
QByteArray WeekOfFlow()
{
    QByteArray log = "Zeitstempel;Durchfluss %\n";
    for (int q = 0; q < 7 * 96; ++q) {
        const int day = q / 96, hour = q % 96 / 4;
        if (day == 2 && hour == 13)
            continue;
        const double flow = hour >= 7 && hour < 19 ? 78 + 8 * std::sin(q * 0.3) : 42 + 6 * std::cos(q * 0.2);
        QString value = QString::number(flow, 'f', 1).replace(u'.', u',');
        if (q == 300)
            value = QStringLiteral("--");
        if (q == 400 || q == 401)
            value = QStringLiteral("135,0");
        log += QStringLiteral("%1.03.2026 %2:%3;%4\n")
                   .arg(2 + day, 2, 10, QLatin1Char('0'))
                   .arg(hour, 2, 10, QLatin1Char('0'))
                   .arg(q % 4 * 15, 2, 10, QLatin1Char('0'))
                   .arg(value)
                   .toLatin1();
    }
    return log;
}

// Grabs the modal dialog once it is up, runs then, and closes it.
void WhenShown(const QString& file, const std::function<void(QDialog&)>& then = {})
{
    QTimer::singleShot(200, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (then)
            then(*d);
        QTest::qWait(100);
        d->grab().save(file);
        d->accept();
    });
}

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
    TNoAppSelect appSelect;
    TMultip setup;
    TFanFormParts parts{store, dialogs, files, appSelect, &setup};
    parts.ProgramFolder = temp.path();
    parts.TempFolder = temp.path();
    TFanForm form(QLocale::c(), parts);
    form.resize(1180, 820);
    form.show();
    form.FirstDisplay({});
    const auto click = [&](const char* name) {
        if (auto* b = form.findChild<QAbstractButton*>(QLatin1String(name)))
            b->click();
        form.RefreshFromSession();
        QTest::qWait(50);
    };

    form.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false);
    form.Session().Steps().SelectPage(Step3);
    form.RefreshFromSession();
    click("btnStp3_ProjMgmt_EditSyst");
    QFile log(temp.filePath(QStringLiteral("fan-week.csv")));
    if (!log.open(QIODevice::WriteOnly) || log.write(WeekOfFlow()) < 0)
        return 1;
    log.close();
    files.QueueAnswer(log.fileName());
    // The dialog's own "Accept" is pressed after the picture: the editor shows the result.
    QTimer::singleShot(200, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        QTest::qWait(100);
        d->grab().save(out.filePath(QStringLiteral("import-dialog.png")));
        if (auto* accept = d->findChild<QAbstractButton*>(QStringLiteral("btnImportAccept")))
            accept->click();
    });
    click("btnStp3_EditSyst_DutyCyclImport");
    form.grab().save(out.filePath(QStringLiteral("editor-after-import.png")));

    form.Session().Steps().SelectPage(Step4);
    form.RefreshFromSession();
    click("btnStp4_Over_SystCalc");
    WhenShown(out.filePath(QStringLiteral("trace-panel.png")), [](QDialog& d) {
        auto* figure = d.findChild<QComboBox*>(QStringLiteral("cboTraceFigure"));
        figure->setCurrentIndex(figure->findData(30)); // energy saved per year
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("treTraceInputs"));
        if (tree->topLevelItemCount() > 0) {
            QTreeWidgetItem* first = tree->topLevelItem(0);
            tree->expandItem(first);
            if (first->childCount() > 2)
                tree->expandItem(first->child(2));
            tree->setCurrentItem(first);
        }
        d.resize(980, 640);
    });
    click("pnlStp4_SystCalc_View_Trace");
    WhenShown(out.filePath(QStringLiteral("trace-panel-payback.png")), [](QDialog& d) {
        auto* figure = d.findChild<QComboBox*>(QStringLiteral("cboTraceFigure"));
        figure->setCurrentIndex(figure->findData(20));
        d.resize(980, 520);
    });
    click("pnlStp4_SystCalc_View_Trace");
    return 0;
}
