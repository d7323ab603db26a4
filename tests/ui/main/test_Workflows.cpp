// The workflows a user clicks through in the real main window, with the
// program's own application-select and setup dialogs (driven by clicks once
// they are up) and its message boxes and file dialogs answered by the test:
// a new single-system project from the dialog through steps 1 to 5; a
// multi-system project with systems added, removed and dragged; save, close
// and reopen from the recent list; the setup changing the power unit and
// currency with the window following.
#include "Backstage.h"
#include "GraphPages.h"
#include "ProgramWindow.h"
#include "StepPages.h"
#include "SystemsTreeWidget.h"
#include "TreeRows.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

QStringList Titles(const TSystemsTreeWidget& tree)
{
    QStringList titles;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < tree.model()->rowCount(parent); ++r) {
            const QModelIndex i = tree.model()->index(r, 0, parent);
            titles << i.data().toString();
            walk(i);
        }
    };
    walk({});
    return titles;
}

// Shows every view of the window in turn (the main menu, the application
// select, the introduction, each step of a new single-system project and of
// the example plant, the plant's system editor with its duty-cycle import,
// the trace panel of Step 4, a chart, each page of the
// setup) and hands each to visit with the window or dialog that holds it.
void VisitEveryView(TProgramWindow& w, const std::function<void(QWidget&, const QString&)>& visit)
{
    const auto here = [&](const QString& where) {
        w.form->RefreshFromSession();
        visit(*w.form, where);
    };
    const auto everyStep = [&](const QString& kind) {
        for (int page = Step1; page <= Step5; ++page) {
            w.Session().Steps().SelectPage(static_cast<TabSection>(page));
            here(QStringLiteral("%1, step %2").arg(kind).arg(page + 1));
        }
    };
    here(QStringLiteral("main menu"));
    WhenModal([&](QDialog& d) {
        visit(d, QStringLiteral("application select"));
        ClickIn(d, "imgFan");
        ClickIn(d, "BitBtn1");
    });
    w.Click("rbnNewProject");
    here(QStringLiteral("introduction"));
    w.Click("btnStartProject");
    everyStep(QStringLiteral("single system"));
    QVERIFY(w.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false));
    everyStep(QStringLiteral("plant"));
    w.Session().Steps().SelectPage(Step3);
    w.form->RefreshFromSession();
    w.Click("btnStp3_ProjMgmt_EditSyst");
    here(QStringLiteral("plant, system editor"));
    // The duty cycle's "Import..." preview over a small log.
    QFile log(w.temp.filePath(QStringLiteral("walk.csv")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("time,flow\n2026-01-05 00:00,70\n2026-01-05 00:15,40\n2026-01-05 00:30,40\n");
    log.close();
    w.files.QueueAnswer(log.fileName());
    WhenModal([&](QDialog& d) { visit(d, QStringLiteral("plant, duty-cycle import")); });
    w.Click("btnStp3_EditSyst_DutyCyclImport");
    w.Session().Steps().SelectPage(Step4);
    w.form->RefreshFromSession();
    // "How is this computed?" of the overview's results.
    WhenModal([&](QDialog& d) { visit(d, QStringLiteral("plant, how is this computed")); });
    w.Click("pnlStp4_Over_ResultsView_Trace");
    w.Click("btnStp4_Over_DutyCycl");
    here(QStringLiteral("plant, chart"));
    w.Click("btnGraph_GoBack");
    w.Session().Views().ShowMainMenu();
    w.form->RefreshFromSession();
    WhenModal([&](QDialog& d) {
        auto* pages = d.findChild<QTabWidget*>();
        QVERIFY(pages);
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
                continue;
            pages->setCurrentIndex(i);
            visit(d, QStringLiteral("setup, ") + pages->tabText(i));
        }
        ClickIn(d, "Cancel");
    });
    w.Click("ApplicationButton");
    w.form->Backstage().findChild<QAbstractButton*>(QStringLiteral("btnSetup"))->click();
    // Every page of the update dialog, as "Check for Update" opens it.
    WhenModal([&](QDialog& d) {
        auto* pages = d.findChild<QStackedWidget*>();
        QVERIFY(pages);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            visit(d, QStringLiteral("update, page %1").arg(i));
        }
        d.reject();
    });
    w.form->findChild<QAbstractButton*>(QStringLiteral("rbnCheckForUpdate"))->click();
}

} // namespace

class TestWorkflows : public QObject {
    Q_OBJECT
private slots:
    void NewSingleSystemProjectThroughTheFiveSteps()
    {
        TProgramWindow w;
        NewProject(w, "imgCoolingTower", "BitBtn1");
        QCOMPARE(w.Session().ProjectStatus().ProjectType(), 0);
        QCOMPARE(w.Session().State().SelectedApplicationType, 2);
        auto& pages = w.Get<QTabWidget>("PageControl1");
        QCOMPARE(pages.currentIndex(), 0);
        QCOMPARE(pages.tabText(2), QStringLiteral("  Step 3. Define System  "));
        for (int step = 1; step <= 4; ++step) {
            QCOMPARE(w.Caption("btnContinue"), QStringLiteral("&Continue"));
            w.Click("btnContinue");
            QCOMPARE(pages.currentIndex(), step);
            QCOMPARE(w.Session().Steps().Page(), static_cast<TabSection>(step));
        }
        QCOMPARE(w.Caption("btnContinue"), QStringLiteral("&Close"));
        QVERIFY(!w.Shows("btnMainMenu"));

        // Step 4's figures on screen are the session's result cells, and its
        // "&Duty Cycle" shows that chart over the pages until "&Go Back".
        w.Session().Steps().SelectPage(Step4);
        w.form->RefreshFromSession();
        int compared = 0;
        for (QLabel* label : w.form->findChildren<QLabel*>()) {
            const std::optional<int> cell = ResultCellOfLabel(label->objectName());
            if (!cell || !label->isVisible())
                continue;
            QCOMPARE(label->text(), w.form->Model().Results().Cells.Text(*cell));
            ++compared;
        }
        QVERIFY(compared > 10);
        QVERIFY(w.form->Model().Results().Cells.Text(ResultCellOfLabel(QStringLiteral("PaybackLabel023")).value())
                != QStringLiteral("N/A"));
        w.Click("btnStp4_Over_DutyCycl");
        QVERIFY(w.Shows("pnlGraph"));
        QCOMPARE(w.Get<TGraphPages>("GraphPages").ShownChart(), QStringLiteral("DutyChart3"));
        w.Click("btnGraph_GoBack");
        QVERIFY(!w.Shows("pnlGraph"));
        w.Session().Steps().SelectPage(Step5);
        w.form->RefreshFromSession();
        // Step 5's "PDF" writes the report of this project where the save
        // dialog says, its summary figure the one Step 4 showed.
        QVERIFY(w.Shows("btnExportPDF"));
        const QString pdf = w.temp.filePath(QStringLiteral("tower.pdf"));
        w.files.QueueAnswer(pdf);
        w.Click("btnExportPDF");
        QVERIFY(QFileInfo(pdf).isFile());
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(printed.contains(QStringLiteral("Enervisor Report")));
        const QString yearly = w.form->Model().Results().Cells.Text(27);
        QVERIFY(!yearly.isEmpty() && yearly != QStringLiteral("N/A"));
        QVERIFY2(printed.contains(yearly), qPrintable(yearly));
        // Every step change calculated the project: system 1 holds the editor.
        QCOMPARE(w.Session().ProjectStatus().SystemCount(), 1);
        QVERIFY(w.dialogs.Shown().empty());
        w.Click("btnContinue");
        QVERIFY(w.Shows("pnlMain"));
        QVERIFY(w.Shows("pnlStatus"));
        QCOMPARE(w.Get<QAbstractButton>("StatusPanel3").text(), QStringLiteral("Active"));
    }

    // No two controls shown at once answer the same Alt letter, on every
    // view of the window and in the program's dialogs.
    void NoTwoVisibleControlsShareAnAltLetter()
    {
        TProgramWindow w;
        QStringList clashes;
        VisitEveryView(w, [&clashes](QWidget& top, const QString& where) {
            QMap<QChar, QStringList> letters;
            for (QWidget* c : top.findChildren<QWidget*>()) {
                if (!c->isVisible())
                    continue;
                QString text;
                if (auto* button = qobject_cast<QAbstractButton*>(c))
                    text = button->text();
                else if (auto* label = qobject_cast<QLabel*>(c); label && label->buddy())
                    text = label->text();
                const qsizetype at = text.indexOf(u'&');
                if (at >= 0 && at + 1 < text.size() && text[at + 1] != u'&')
                    letters[text[at + 1].toLower()] << text;
            }
            for (auto it = letters.cbegin(); it != letters.cend(); ++it)
                if (it->size() > 1)
                    clashes << where + QStringLiteral(": ") + it->join(QStringLiteral(", "));
        });
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    }

    // The window fits a 1024 x 768 screen (less a panel) on every view:
    // what a page cannot show scrolls inside it, and no step makes the
    // window wider than the one before.
    void TheWindowFitsASmallScreenOnEveryView()
    {
        TProgramWindow w;
        const QSize screen(1024, 740);
        QStringList tooLarge;
        VisitEveryView(w, [&](QWidget& top, const QString& where) {
            if (&top != w.form.get())
                return;
            const QSize needed = top.minimumSizeHint().expandedTo(top.minimumSize());
            if (needed.width() > screen.width() || needed.height() > screen.height())
                tooLarge << QStringLiteral("%1: %2 x %3").arg(where).arg(needed.width()).arg(needed.height());
        });
        QVERIFY2(tooLarge.isEmpty(), qPrintable(tooLarge.join(u'\n')));
    }

    // Tab walks Step 3's editor in reading order, the left columns and then
    // the duty cycle, before it leaves the page for the bars.
    void TabWalksTheEditorBeforeLeavingIt()
    {
        TProgramWindow w;
        NewProject(w, "imgFan", "BitBtn1");
        w.Session().Steps().SelectPage(Step3);
        w.form->RefreshFromSession();
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QWidget& editor = w.Get("SystemEditorView");
        w.Get("SystemIndentification").setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int guard = 0; guard < 200 && editor.isAncestorOf(QApplication::focusWidget()); ++guard) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const qsizetype motor = walked.indexOf(QStringLiteral("A109"));
        QVERIFY(motor > 0);
        for (int n = 16; n <= 35; ++n)
            QVERIFY2(walked.indexOf(QStringLiteral("A1%1").arg(n)) > motor, qPrintable(walked.join(u' ')));
        QCOMPARE(walked.back(), QStringLiteral("btnStp3_EditSyst_DutyCyclGraph"));
    }

    // The keys of a Linux desktop: Ctrl+N starts a project, Enter presses the
    // focused button, Ctrl+S saves and Ctrl+O opens from the step pages too.
    void KeyboardShortcutsAndEnter()
    {
        TProgramWindow w;
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        WhenModal([](QDialog& d) {
            ClickIn(d, "imgFan");
            ClickIn(d, "BitBtn1");
        });
        QTest::keyClick(w.form.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w.Shows("ProjectPanel"));
        // The window has the focus again after the dialog, as for a user.
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        auto& start = w.Get<QPushButton>("btnStartProject");
        start.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&start, Qt::Key_Return);
        QVERIFY(w.Shows("MainPage"));
        QCOMPARE(w.Session().Steps().Page(), Step1);
        auto& forward = w.Get<QPushButton>("btnContinue");
        forward.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&forward, Qt::Key_Enter);
        QCOMPARE(w.Session().Steps().Page(), Step2);

        const QString file = w.temp.filePath(QStringLiteral("keys.DRLX5KProj"));
        w.files.QueueAnswer(file);
        w.dialogs.QueueAnswers({TSessionButton::Ok});
        QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Project Saved."));
        QVERIFY(QFileInfo(file).isFile());

        w.files.QueueAnswer(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"));
        QTest::keyClick(w.form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w.Session().ProjectStatus().SystemCount(), 5);
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Torveld Enervisor - Medium Voltage: plant.DRLX5KProj"));
    }

    // A multi-system project: three systems added on Step 3, the second
    // removed, the last dragged before the first; the tree and the report
    // order follow, and the project counts as modified.
    void MultiSystemProjectAddRemoveDrag()
    {
        TProgramWindow w;
        NewProject(w, "imgMultiSystem", "BitBtn2");
        QCOMPARE(w.Session().ProjectStatus().ProjectType(), 1);
        w.Click("btnContinue");
        w.Click("btnContinue");
        QCOMPARE(w.Session().Steps().Page(), Step3);
        QVERIFY(w.Shows("pnlStp3_ProjMgmt"));
        for (int i = 1; i <= 3; ++i) {
            w.Click("btnStp3_ProjMgmt_AddSyst");
            QVERIFY(w.Shows("pnlStp3_EditSyst"));
            // Each system gets its own name in the editor's fields.
            w.form->Model().Fields().SystemIndentification.Text = QStringLiteral("Fan %1").arg(i);
            w.Click("btnStp3_EditSyst_AddSyst");
            QVERIFY(w.Shows("pnlStp3_ProjMgmt"));
        }
        QCOMPARE(w.Session().ProjectStatus().SystemCount(), 3);
        QVERIFY(w.Session().ProjectStatus().ProjectModified());
        TSystemsTreeWidget& tree = w.form->SystemsTree();
        QVERIFY(Titles(tree).contains(QStringLiteral("Fan 2")));

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, At(tree, QStringLiteral("Fan 2")));
        w.dialogs.QueueAnswers({TSessionButton::Yes});
        w.Click("btnStp3_ProjMgmt_RemvSyst");
        QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Delete system?"));
        QCOMPARE(w.Session().ProjectStatus().SystemCount(), 2);
        QVERIFY(!Titles(tree).contains(QStringLiteral("Fan 2")));
        // The next system is selected and the overview shows its values,
        // not the removed one's.
        w.form->RefreshFromSession();
        QVERIFY(w.Shows("pnlStp3_ProjMgmt_SystValu"));
        QCOMPARE(w.form->Model().Results().Cells.Text(91), QStringLiteral("Fan 3"));
        QCOMPARE(tree.currentIndex().data().toString(), QStringLiteral("Fan 3"));

        const TDragOutcome drag = Drag(tree, QStringLiteral("Fan 3"), QStringLiteral("Fan 1"));
        QVERIFY(drag.DropAccepted);
        const QStringList titles = Titles(tree);
        QVERIFY(titles.indexOf(QStringLiteral("Fan 3")) < titles.indexOf(QStringLiteral("Fan 1")));
        const std::vector<int32_t>& order = w.form->Model().Tree().BuildReportOrder();
        QCOMPARE(QList<int>(order.begin(), order.end()), (QList<int>{2, 1}));
    }

    // Save through the quick-access bar (the save dialog answered), close
    // through the backstage, reopen from its recent projects.
    // The system editor in the window: a system of the example plant typed
    // over and stored with "&Update System", the overview showing it; in the
    // single-fan example "Graph" enlarges the duty cycle.
    void SystemEditorStoresWhatIsTyped()
    {
        TProgramWindow w;
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        const QString examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(examples + QStringLiteral("plant.DRLX5KProj"), false));
        w.form->RefreshFromSession();
        w.Get<QTabWidget>("PageControl1").setCurrentIndex(Step3);
        QVERIFY(w.Shows("pnlStp3_ProjMgmt"));
        QVERIFY(w.form->Model().Tree().SelectSystemNode(2));
        w.Session().Systems().ShowSelectedSystem();
        w.form->RefreshFromSession();
        w.Click("btnStp3_ProjMgmt_EditSyst");
        QVERIFY(w.Shows("SystemEditorView"));
        const auto typeAndLeave = [&w](const char* name, const QString& text) {
            auto& edit = w.Get<QLineEdit>(name);
            edit.setFocus(Qt::MouseFocusReason);
            edit.selectAll();
            QTest::keyClicks(&edit, text);
            QTest::keyClick(&edit, Qt::Key_Tab);
        };
        QCOMPARE(w.Get<QLineEdit>("SystemIndentification").text(), QStringLiteral("FD fan 1"));
        typeAndLeave("SystemIndentification", QStringLiteral("FD fan north"));
        typeAndLeave("A108", QStringLiteral("550"));
        w.Click("btnStp3_EditSyst_UpdtSyst");
        QVERIFY(w.Shows("pnlStp3_ProjMgmt"));
        const TWexEnergySystemAnalysis& system = *w.form->Model().Globals().ProjectAnalysis.Items(2);
        QCOMPARE(QString::fromStdString(system.GetApplication_Description()), QStringLiteral("FD fan north"));
        QCOMPARE(system.GetMotor_Power(), 550.0f);
        w.Session().Systems().ShowSelectedSystem();
        w.form->RefreshFromSession();
        QCOMPARE(w.Get<QLabel>("lblStp3_ProjMgmt_SystIden_Valu").text(), QStringLiteral("FD fan north"));
        QCOMPARE(w.Get<QLabel>("lblStp3_ProjMgmt_MotrPowr_Valu").text(), QStringLiteral("550 HP"));
        QCOMPARE(w.dialogs.Beeps(), 0);

        w.dialogs.QueueAnswers({TSessionButton::No}); // the plant is not saved
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(examples + QStringLiteral("single-fan.DRLX5KProj"), false));
        w.form->RefreshFromSession();
        w.Get<QTabWidget>("PageControl1").setCurrentIndex(Step3);
        QVERIFY(w.Shows("SystemEditorView"));
        w.Click("btnStp3_EditSyst_DutyCyclGraph");
        QVERIFY(w.Shows("pnlGraph"));
        QCOMPARE(w.Get<TGraphPages>("GraphPages").ShownChart(), QStringLiteral("DutyChart3"));
        QVERIFY(!w.dialogs.AnswersLeft());
    }

    void SaveCloseAndReopenFromTheRecentList()
    {
        TProgramWindow w;
        NewProject(w, "imgFan", "BitBtn1");
        w.Session().Step1Form().ProjectNameChanged(QStringLiteral("Boiler house"));
        const QString file = w.temp.filePath("boiler.DRLX5KProj");
        w.files.QueueAnswer(w.temp.filePath("boiler"));
        w.dialogs.QueueAnswers({TSessionButton::Ok});
        w.Click("qaSaveProject");
        QCOMPARE(w.files.Requests().back().FileName, QStringLiteral("Enervisor Project"));
        QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Project Saved."));
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(!w.Session().ProjectStatus().ProjectModified());

        w.Click("ApplicationButton");
        QVERIFY(w.form->BackstageVisible());
        w.form->Backstage().findChild<QAbstractButton*>(QStringLiteral("btnCloseProject"))->click();
        QVERIFY(!w.Session().ProjectStatus().ProjectActive());
        QVERIFY(w.Shows("pnlMain"));

        w.Click("ApplicationButton");
        auto* recent = w.form->Backstage().findChild<QListView*>(QStringLiteral("bvgcRecentDocuments"));
        QVERIFY(recent);
        QCOMPARE(recent->model()->rowCount(), 1);
        const QModelIndex first = recent->model()->index(0, 0);
        QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, recent->visualRect(first).center());
        QVERIFY(w.Session().ProjectStatus().ProjectActive());
        QVERIFY(!w.form->BackstageVisible());
        QVERIFY(w.Shows("MainPage"));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Torveld Enervisor - Medium Voltage: boiler.DRLX5KProj"));
        QCOMPARE(w.Session().Step1Form().Step1Text(TStep1Field::Project), QStringLiteral("Boiler house"));
    }

    // "Setup" on the backstage: kW and the euro chosen in the real dialog;
    // after "&OK" the program's options hold them, and with a project open
    // (whose options then are the project's) the overview's power follows.
    void SetupChangesPowerUnitAndCurrency()
    {
        TProgramWindow w;
        const auto setup = [&w] {
            WhenModal([](QDialog& d) {
                ClickIn(d, "Cur001");
                ClickIn(d, "Kw");
                ClickIn(d, "OK");
            });
            w.Click("ApplicationButton");
            w.form->Backstage().findChild<QAbstractButton*>(QStringLiteral("btnSetup"))->click();
        };
        QCOMPARE(w.form->Model().Globals().CurrencySymbol, QStringLiteral("$"));
        QCOMPARE(GetPowerUnits(w.form->Model().Globals()), QStringLiteral("HP"));
        setup();
        QCOMPARE(w.form->Model().Globals().CurrencySymbol, QStringLiteral("€"));
        QCOMPARE(GetPowerUnits(w.form->Model().Globals()), QStringLiteral("kW"));
        QCOMPARE(w.form->Model().Fields().CurrencyLabel, QStringLiteral("€"));

        // The plant example keeps its figures in HP.
        const QString plant = w.temp.filePath("plant.DRLX5KProj");
        QVERIFY(QFile::copy(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), plant));
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(plant, false));
        w.form->RefreshFromSession();
        w.Click("btnContinue");
        w.Click("btnContinue");
        TSystemsTreeWidget& tree = w.form->SystemsTree();
        const auto totalPower = [&] {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, At(tree, QStringLiteral("Fan Systems")));
            return w.Get<QLabel>("lblApplTypeAggr_TotlPowr_Valu").text();
        };
        QVERIFY2(totalPower().endsWith(QStringLiteral(" HP")), qPrintable(totalPower()));
        w.Session().Views().ShowMainMenu();
        w.form->RefreshFromSession();
        setup();
        QCOMPARE(GetPowerUnits(w.form->Model().Globals()), QStringLiteral("kW"));
        w.Click("imgActiveProject");
        w.Click("btnContinue");
        w.Click("btnContinue");
        QVERIFY2(totalPower().endsWith(QStringLiteral(" kW")), qPrintable(totalPower()));
    }
};

int RunWorkflowTests(int argc, char** argv)
{
    TestWorkflows tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_Workflows.moc"
