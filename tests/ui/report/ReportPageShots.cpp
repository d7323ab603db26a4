// Draws Step 5's report page and the print confirmation box into PNG files
// for looking at: the page as it opens, with the summary page chosen, and
// with its wait labels up; the box as it is shown.
// Usage: report_page_shots FOLDER (run under a display, or offscreen).
#include "PrintSetup2.h"
#include "ReportPageProgram.h"
#include "StepPages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    TReportPageProgram p("plant.DRLX5KProj");
    p.container->show();
    QTest::qWait(100);
    p.container->grab().save(folder + "/report-page.png");

    p.Find<QRadioButton>("Page_R1")->click();
    for (const char* name : {"WaitLabel01", "WaitLabel02", "WaitLabel04"})
        p.Find<QLabel>(name)->show();
    QTest::qWait(50);
    p.container->grab().save(folder + "/report-page-summary-waiting.png");

    // The preview window as "View Enervisor Report" opens it.
    p.Find<QRadioButton>("Page_R2")->click();
    QTimer::singleShot(1500, [&] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            preview->grab().save(folder + "/report-preview.png");
            preview->close();
        }
    });
    p.Find<QPushButton>("lnkViewReport")->click();

    // The page where the main window holds it: on Step 5 of the step pages.
    {
        TStepPages steps(*p.model);
        auto* hosted = new TFinalReportPage(*p.model, p.dialogs, p.files, steps.ReportPage(), QLocale::c());
        hosted->Refresh();
        steps.resize(1180, 760);
        steps.Refresh();
        steps.show();
        QTest::qWait(100);
        steps.grab().save(folder + "/report-page-in-step5.png");
    }

    QPrinter printer;
    TPrinterBox box(printer);
    box.show();
    QTest::qWait(50);
    box.grab().save(folder + "/printer-box.png");
    return 0;
}
