// Step 5's report page clicked as a user would, over the real program model,
// report and writers: the layout panel's rules, exports through the selector
// and the format buttons, preview and print with their wait labels, the
// messages without a project, and the print confirmation box's results.
#include "ModalClicks.h"
#include "PrintSetup2.h"
#include "ReportPageProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

QByteArray Head(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
}

const QStringList WaitLabels{"WaitLabel01", "WaitLabel02", "WaitLabel04"};

// A click on a radio button's or check box's mark (only the mark and its
// text take clicks, not the rest of the control's width).
void Tick(QAbstractButton* button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace

class TestFinalReportPage : public QObject {
    Q_OBJECT
private slots:
    void LayoutPanelFollowsItsRules();
    void ExportWritesTheFileTheSaveDialogAnswered();
    void PreviewAndPrintHideTheWaitLabels();
    void NoProjectNoReport();
    void ALongExportCanBeCancelled();
    void PrinterBoxResults();
};

void TestFinalReportPage::LayoutPanelFollowsItsRules()
{
    TReportPageProgram p;
    const TReportLayout& layout = p.model->Session().Steps().ReportLayout();
    auto* summary = p.Find<QRadioButton>("Page_R1");
    auto* full = p.Find<QRadioButton>("Page_R2");
    auto* systemData = p.Find<QCheckBox>("Page_R2b");
    auto* chartPages = p.Find<QCheckBox>("Page_R2c");
    QVERIFY(summary && full && systemData && chartPages);
    QStringList details{"Page_R2b", "Page_R2c"};
    for (int n = 1; n <= 6; ++n)
        details << QStringLiteral("G%1").arg(n);
    const auto detailsEnabled = [&](bool enabled) {
        for (const QString& name : details)
            QCOMPARE(p.Find<QAbstractButton>(name)->isEnabled(), enabled);
    };
    p.container->show();
    QVERIFY(full->isChecked() && !summary->isChecked());
    detailsEnabled(true);

    Tick(summary);
    QVERIFY(layout.Options().SummaryPage && !layout.Options().FullReport);
    QVERIFY(!full->isChecked());
    detailsEnabled(false);
    Tick(full);
    QVERIFY(layout.Options().FullReport);
    detailsEnabled(true);

    // Charts are the user's choice one by one.
    Tick(p.Find<QCheckBox>("G3"));
    QCOMPARE(layout.Options().Charts, (std::array<bool, 6>{true, true, false, true, true, true}));
    QVERIFY(!p.Find<QCheckBox>("G3")->isChecked());

    // The last of the two sections cannot go: it is checked again, with the message.
    Tick(chartPages);
    QVERIFY(!layout.Options().ChartPages);
    QVERIFY(p.dialogs.Shown().empty());
    p.dialogs.QueueAnswers({TSessionButton::Ok});
    Tick(systemData);
    QCOMPARE(p.dialogs.Shown().size(), std::size_t{1});
    QCOMPARE(p.dialogs.Shown()[0].Text, AtLeastOneSectionText);
    QVERIFY(systemData->isChecked() != chartPages->isChecked());
    QCOMPARE(systemData->isChecked(), layout.Options().SystemData);
    QCOMPARE(chartPages->isChecked(), layout.Options().ChartPages);

    // The economics pages: off until chosen, in the summary as in the full report.
    auto* economics = p.Find<QCheckBox>("Page_R3");
    QVERIFY(economics && !economics->isChecked() && !layout.Options().EconomicsPages);
    Tick(economics);
    QVERIFY(layout.Options().EconomicsPages && economics->isChecked());
    Tick(summary);
    QVERIFY(economics->isEnabled() && economics->isChecked());
}

void TestFinalReportPage::ExportWritesTheFileTheSaveDialogAnswered()
{
    TReportPageProgram p("single-fan.DRLX5KProj", "Plant A.DRLX5KProj");
    QVERIFY(p.model->Session().ProjectStatus().ProjectActive());
    p.container->show();
    auto* selection = p.Find<QComboBox>("ExportSelection");
    QVERIFY(selection);
    QCOMPARE(selection->count(), 7);
    QCOMPARE(selection->itemText(0), "PDF File (Adobe Acrobat Reader)");
    QCOMPARE(selection->itemText(6), "TIF (Graphics Program)");

    // The icon exports in the selected format.
    const QString pdf = p.dir.filePath("Plant A.pdf");
    p.files.QueueAnswer(pdf);
    QTest::mouseClick(p.Find<QPushButton>("ExportButton"), Qt::LeftButton);
    QCOMPARE(p.files.Requests().back().FileName, "Plant A.pdf");
    QCOMPARE(Head(pdf), QByteArray("%PDF-"));

    // A format button chooses its format, then exports.
    const QString html = p.dir.filePath("web.html");
    p.files.QueueAnswer(html);
    QTest::mouseClick(p.Find<QPushButton>("btnExportHTM"), Qt::LeftButton);
    QCOMPARE(selection->currentIndex(), 2);
    QCOMPARE(p.files.Requests().back().FileName, "Plant A.html");
    QFile written(html);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("Enervisor"));

    // The RTF file is opened after its export.
    const QString rtf = p.dir.filePath("word.rtf");
    p.files.QueueAnswer(rtf);
    QTest::mouseClick(p.Find<QPushButton>("btnExportRTF"), Qt::LeftButton);
    QCOMPARE(p.Opened, QStringList{rtf});
    QCOMPARE(Head(rtf), QByteArray("{\\rtf"));
    QVERIFY(p.dialogs.Shown().empty());
}

void TestFinalReportPage::PreviewAndPrintHideTheWaitLabels()
{
    TReportPageProgram p("plant.DRLX5KProj");
    p.container->show();
    for (const QString& name : WaitLabels) {
        auto* label = p.Find<QLabel>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), "Please wait preparing report....");
        QVERIFY(label->font().bold());
        QVERIFY(!label->isVisible());
    }

    // The preview comes up once the report is prepared: its label is gone by then.
    bool previewed = false;
    WhenModal([&](QDialog& dialog) {
        previewed = qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        QVERIFY(!p.Find<QLabel>("WaitLabel01")->isVisible());
    });
    QTest::mouseClick(p.Find<QPushButton>("lnkViewReport"), Qt::LeftButton);
    QVERIFY(previewed);

    // A print dialog closed without printing says nothing.
    bool asked = false;
    WhenModal([&](QDialog& dialog) {
        asked = qobject_cast<QPrintDialog*>(&dialog) != nullptr;
        QVERIFY(!p.Find<QLabel>("WaitLabel02")->isVisible());
        dialog.reject();
    });
    QTest::mouseClick(p.Find<QPushButton>("PrintButton"), Qt::LeftButton);
    QVERIFY(asked);
    for (const QString& name : WaitLabels)
        QVERIFY(!p.Find<QLabel>(name)->isVisible());
    QVERIFY(p.dialogs.Shown().empty());

    // Printed into a PDF file: every page of the full report.
    const QString printed = p.dir.filePath("printed.pdf");
    p.page->Printer().setOutputFormat(QPrinter::PdfFormat);
    p.page->Printer().setOutputFileName(printed);
    p.dialogs.QueueAnswers({TSessionButton::Ok}); // a failure would be told, not wait for a click
    WhenModal([&](QDialog& dialog) { dialog.accept(); });
    p.page->PrintReport();
    QVERIFY(p.dialogs.Shown().empty());
    QCOMPARE(Head(printed), QByteArray("%PDF-"));
}

void TestFinalReportPage::NoProjectNoReport()
{
    TReportPageProgram p;
    p.container->show();
    p.dialogs.QueueAnswers({TSessionButton::Ok, TSessionButton::Ok});
    QTest::mouseClick(p.Find<QPushButton>("lnkEmailReport"), Qt::LeftButton);
    QTest::mouseClick(p.Find<QPushButton>("btnExportPDF"), Qt::LeftButton);
    QCOMPARE(p.dialogs.Shown().size(), std::size_t{2});
    for (const TShownBox& box : p.dialogs.Shown())
        QCOMPARE(box.Text, NoActiveReportProjectText);
    QVERIFY(p.files.Requests().empty());
}

// A report that takes a while shows its progress; "Cancel" there stops the
// export with nothing written and nothing said. The progress shows at once
// here, so the export is cancelled however fast the machine writes it.
void TestFinalReportPage::ALongExportCanBeCancelled()
{
    QByteArray project = "[PROJECT-TYPE]\r\n1\r\n[POWER]\r\nHP\r\n[CURRENCY MODE]\r\n1\r\n[DIMENSION MODE]\r\n0\r\n";
    for (int i = 0; i < 12; ++i)
        project += "[SYSTEM ITEM START]\r\nAPP=Fan " + QByteArray::number(i) +
                   "\r\nATP=0\r\nFLW=1\r\nMHP=500\r\nMEF=95\r\nHPD=24\r\nDPW=7\r\nWPY=52\r\n"
                   "FTC=100,90,80,70,60,50,40,30,20,10;\r\nDTC=0,3,9,21,23,23,16,5,0,0;\r\nURT=0.1\r\n"
                   "[SYSTEM ITEM END]\r\n";
    TReportPageProgram p;
    const QString file = p.dir.filePath("large.DRLX5KProj");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(project);
    }
    QVERIFY(p.model->Session().LifeCycle().OpenProjectFile(file, false));
    QCOMPARE(p.model->Session().ProjectStatus().SystemCount(), 12);
    p.container->show();
    p.page->SetProgressDelay(std::chrono::milliseconds(0));

    // "Cancel" is clicked as soon as the progress is on screen: the export
    // takes the click at its next step, as it would take the user's.
    struct TCancelWhenShown : QObject {
        int Shown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ReportProgress")) {
                ++Shown;
                auto* progress = qobject_cast<QProgressDialog*>(watched);
                QTimer::singleShot(0, progress, [progress] {
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                });
            }
            return false;
        }
    } cancel;
    qApp->installEventFilter(&cancel);
    const QString gif = p.dir.filePath("large.gif");
    p.files.QueueAnswer(gif);
    QTest::mouseClick(p.Find<QPushButton>("btnExportGIF"), Qt::LeftButton);
    qApp->removeEventFilter(&cancel);
    QCOMPARE(cancel.Shown, 1);
    QCOMPARE(QDir(p.dir.path()).entryList({QStringLiteral("*.gif")}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(p.dialogs.Shown().empty());
    QVERIFY(!p.container->window()->findChild<QProgressDialog*>("ReportProgress")); // gone with the export
}

void TestFinalReportPage::PrinterBoxResults()
{
    QPrinter printer;
    TPrinterBox box(printer);
    QCOMPARE(box.windowTitle(), "Print");
    QCOMPARE(box.findChild<QPushButton*>("btnSetup")->toolTip(), "Setup printer and papersize");
    QCOMPARE(box.findChild<QPushButton*>("btnPrint")->toolTip(), "Print now");

    const struct {
        const char* button;
        int result;
    } cases[] = {{"btnAbort", -1}, {"btnPrint", 1}};
    for (const auto& c : cases) {
        WhenModal([&](QDialog& dialog) {
            QCOMPARE(box.Result(), 0);
            QTest::mouseClick(dialog.findChild<QPushButton*>(c.button), Qt::LeftButton);
        });
        QCOMPARE(box.Execute(), c.result);
    }

    // "&Setup" opens the printer setup and leaves the box open; closing the
    // box then prints nothing.
    bool setupShown = false;
    WhenModal([&](QDialog& dialog) {
        WhenModal([&](QDialog& setup) {
            setupShown = qobject_cast<QPrintDialog*>(&setup) != nullptr;
            setup.reject();
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnSetup"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        dialog.close();
    });
    QCOMPARE(box.Execute(), 0);
    QVERIFY(setupShown);
}

QTEST_MAIN(TestFinalReportPage)
#include "test_FinalReportPage.moc"
