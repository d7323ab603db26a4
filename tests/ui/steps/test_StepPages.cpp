// The step pages clicked as a user clicks them, over the real program model:
// a new project made through the application-select dialog and the example
// projects opened, the step bar walked, the Step 1 fields typed into, the
// Step 3 overview's add mode, the tab rules and the Step 4 overview.
#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StepPages.h"
#include "SystemEditor.h"
#include "TestProgram.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The setup dialog: the page it was shown on, closed with "&Cancel".
class TSeenSetup : public ISetupDialog {
public:
    // One entry for each opening, in order, so a test can check both the page and that the dialog
    // opened just once.
    std::vector<TMultipModel::TPage> Pages;
    bool Execute(TMultipModel& model) override
    {
        Pages.push_back(model.ActivePage);
        return false;
    }
};

// The program as its main window holds it, with the step pages shown and
// refreshed after every change as the main window does.
struct TProgram {
    // Members are destroyed from the bottom up: the pages go before the model they show, and the
    // model before the store and the dialogs handed to it. Keep to that order when adding one.
    QTemporaryDir dir;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TClickedAppSelect appSelect;
    TSeenSetup setup;
    // Both are pointers because the constructor has to write to the store before the model is made
    // from it, and the pages need the finished model.
    std::unique_ptr<TProgramModel> model;
    std::unique_ptr<TStepPages> pages;

    TProgram()
    {
        // The introduction off: a new project starts on Step 1.
        store.WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L2"), false);
        model = std::make_unique<TProgramModel>(QLocale::c(), store, Inv_Array{},
                                                TProgramServices{dialogs, files, appSelect, &setup});
        // Files the program puts under its folder land in the temporary directory, which is
        // deleted with this struct.
        model->Globals().ProgramFolder = dir.path();
        model->Session().LifeCycle().FirstDisplay({});
        pages = std::make_unique<TStepPages>(*model);
        // Stands in for the main window: the pages announce a change by signal and take the new
        // state from the model in Refresh, so the checks after a click read what the user would
        // see.
        QObject::connect(pages.get(), &TStepPages::Changed, pages.get(), &TStepPages::Refresh);
        pages->resize(1100, 720);
        pages->show();
    }
    TProjectSession& Session() { return model->Session(); }

    bool Open(const QString& example)
    {
        const bool opened = Session().LifeCycle().OpenProjectFile(Examples + example, false);
        pages->Refresh();
        return opened;
    }
    bool NewProject(std::function<void(TAppSelectModel&)> clicks)
    {
        // The clicks must be in place before NewProject, which brings up the application-select
        // dialog they are meant for.
        appSelect.Clicks = std::move(clicks);
        const bool made = Session().LifeCycle().NewProject();
        pages->Refresh();
        return made;
    }

    template <typename T = QWidget> T* Find(const QString& name) const
    {
        T* widget = pages->findChild<T*>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }
    // A click on a button the user can see.
    bool Click(const QString& name) const
    {
        auto* button = Find<QPushButton>(name);
        // isVisible is true only if every parent is shown too, so a button on another page or
        // behind another bar counts as not there. The answer is false then, and QVERIFY at the
        // call turns it into a failure.
        if (!button || !button->isVisible())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    // A click on a tab of the page control.
    void ClickTab(TabSection page) const
    {
        // The click lands on the tab bar in the middle of the tab, so the page change takes the
        // user's route and may be refused, as with an invalid duty cycle. TabSection values serve
        // as tab indexes.
        QTabBar* bar = Find<QTabWidget>(QStringLiteral("PageControl1"))->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    int ShownPage() const { return Find<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex(); }
    QString ShownBar() const
    {
        return Find<QStackedWidget>(QStringLiteral("pnlButtonBars"))->currentWidget()->objectName();
    }
    QString ShownStep3View() const
    {
        return Find<QStackedWidget>(QStringLiteral("pnlStp3"))->currentWidget()->objectName();
    }
};

} // namespace

// Every test builds its own TProgram. The checks read the widgets as well as the session and the
// model, since the pages have to show the program's state and also change it.
class TestStepPages : public QObject {
    Q_OBJECT
private slots:
    void ContinueWalksTheStepsToClose_data();
    void ContinueWalksTheStepsToClose();
    void GoBackFromStep1ShowsTheMainMenu();
    void Step1FieldsFilterTyping_data();
    void Step1FieldsFilterTyping();
    void ClearEmptiesTheCustomerFieldsButNotTheProjectName();
    void EditContactInformationShowsTheSetupOnItsReportPage();
    void AddingASystemOnTheOverview();
    void TheOverviewsDutyCycleKeepsItsColumnsTogether();
    void TheOverviewButtonsWorkOnTheSelectedSystem();
    void TheNavigationTabLeadsToStep1();
    void ATabChangeWithAnInvalidDutyCycleStaysOnStep3();
    void Step4OverviewFollowsTheProjectType_data();
    void Step4OverviewFollowsTheProjectType();
};

// The two project types differ in the captions of Steps 1 and 3, so the new project and the
// single-fan example share theirs while the plant example has its own.
void TestStepPages::ContinueWalksTheStepsToClose_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("applicationType"); // a new project of this type when no example
    QTest::addColumn<QString>("step1Caption");
    QTest::addColumn<QString>("step3Caption");
    QTest::newRow("new pump project") << QString() << 1 << "  Step 1. Customer Information  "
                                      << "  Step 3. Define System  ";
    QTest::newRow("single-system example") << "single-fan.DRLX5KProj" << -1 << "  Step 1. Customer Information  "
                                           << "  Step 3. Define System  ";
    QTest::newRow("multi-system example") << "plant.DRLX5KProj" << -1
                                          << "  Step 1. Project and Customer Information  "
                                          << "  Step 3. Define System(s) / Project Overview  ";
}

void TestStepPages::ContinueWalksTheStepsToClose()
{
    QFETCH(QString, example);
    QFETCH(int, applicationType);
    QFETCH(QString, step1Caption);
    QFETCH(QString, step3Caption);
    TProgram p;
    if (example.isEmpty())
        QVERIFY(p.NewProject([applicationType](TAppSelectModel& m) {
            m.TypePictureClick(applicationType);
            m.StartClick();
        }));
    else
        QVERIFY(p.Open(example));
    QCOMPARE(p.Session().Views().MainView(), TMainView::StepPages);

    auto* tabs = p.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QCOMPARE(tabs->tabText(Step1), step1Caption);
    QCOMPARE(tabs->tabText(Step2), QStringLiteral("  Step 2. Utility Information  "));
    QCOMPARE(tabs->tabText(Step3), step3Caption);
    QCOMPARE(tabs->tabText(Step5), QStringLiteral("  Step 5. Final Report  "));
    // mid(10) drops the start of the tab's caption: two blanks, "Step 1." and another blank make
    // ten characters, so the title expected is "Customer Information" with its two trailing blanks
    // kept.
    QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp1_Title"))->text(), step1Caption.mid(10));

    auto* forward = p.Find<QPushButton>(QStringLiteral("btnContinue"));
    // The spy starts after the project is open, so it counts the clicks alone: four moves from
    // Step 1 to Step 5, with one Changed each.
    QSignalSpy changed(p.pages.get(), &TStepPages::Changed);
    for (int page = Step1; page < Step5; ++page) {
        QCOMPARE(p.ShownPage(), page);
        QCOMPARE(forward->text(), QStringLiteral("&Continue"));
        QVERIFY(p.Find<QPushButton>(QStringLiteral("btnMainMenu"))->isVisible());
        QVERIFY(p.Click(QStringLiteral("btnContinue")));
    }
    QCOMPARE(p.ShownPage(), int(Step5));
    QCOMPARE(changed.count(), 4);
    QCOMPARE(forward->text(), QStringLiteral("&Close"));
    QVERIFY(!p.Find<QPushButton>(QStringLiteral("btnMainMenu"))->isVisible());
    QVERIFY(p.Find<QPushButton>(QStringLiteral("btnGoBack"))->isVisible());
    QVERIFY(p.dialogs.Shown().empty());

    // "&Close" leaves for the main menu, which the main window shows.
    QVERIFY(p.Click(QStringLiteral("btnContinue")));
    QCOMPARE(p.Session().Views().MainView(), TMainView::MainMenu);
}

void TestStepPages::GoBackFromStep1ShowsTheMainMenu()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("single-fan.DRLX5KProj")));
    QVERIFY(p.Click(QStringLiteral("btnContinue")));
    // The first "&Go Back" only returns from Step 2 to Step 1; the second, pressed on Step 1,
    // leaves the pages.
    QVERIFY(p.Click(QStringLiteral("btnGoBack")));
    QCOMPARE(p.ShownPage(), int(Step1));
    QCOMPARE(p.Session().Views().MainView(), TMainView::StepPages);

    QSignalSpy changed(p.pages.get(), &TStepPages::Changed);
    QVERIFY(p.Click(QStringLiteral("btnGoBack")));
    // The signal matters here: it is how the window around the pages learns that another view is
    // due.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(p.Session().Views().MainView(), TMainView::MainMenu);
}

// The zip code keeps its digits alone, so 97a0-1Z5 becomes 97015. Company and project name lose
// the equals sign and square brackets but keep blanks, so A=B [Mill] becomes AB Mill. The other
// three fields keep what is typed.
void TestStepPages::Step1FieldsFilterTyping_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("zip: digits only") << "ZipFor" << "97a0-1Z5" << "97015";
    QTest::newRow("telephone: no filter") << "TelFor" << "555-CALL" << "555-CALL";
    QTest::newRow("area code: no filter") << "AreaCodeFor" << "(503)" << "(503)";
    QTest::newRow("fax: no filter") << "FaxFor" << "fax=1" << "fax=1";
    QTest::newRow("company: no file syntax") << "CompanyFor" << "A=B [Mill]" << "AB Mill";
    QTest::newRow("project name: no file syntax") << "ProjectFor" << "Plant [2]=x" << "Plant 2x";
}

void TestStepPages::Step1FieldsFilterTyping()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TProgram p;
    QVERIFY(p.NewProject([](TAppSelectModel& m) { m.StartClick(); }));
    // A new project must start unmodified, or the later check would pass without any typing.
    QVERIFY(!p.Session().ProjectStatus().ProjectModified());
    auto* edit = p.Find<QLineEdit>(field);
    QVERIFY(edit && edit->isVisible());
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    // Backspace passes every filter.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), kept.chopped(1));
    QVERIFY(p.Session().ProjectStatus().ProjectModified());
    // The order must follow TStep1Field, because the position found is cast to it: ZipFor stands
    // at 7 and is read as field 7. A name missing from the list would give 13, past its end, so a
    // field added to the data rows has to be here too.
    const QString fields[] = {"ProjectFor", "ContactFor", "TitleFor", "CompanyFor", "AddressFor",
                              "CityFor", "StateFor", "ZipFor", "CountryFor", "AreaCodeFor",
                              "TelFor", "FaxFor", "EmailFor"};
    const int index = int(std::find(std::begin(fields), std::end(fields), field) - std::begin(fields));
    // The edit still has the focus, so the session must have taken the text key by key, without
    // waiting for the edit to be left.
    QCOMPARE(p.Session().Step1Form().Step1Text(static_cast<TStep1Field>(index)), kept.chopped(1));
}

void TestStepPages::ClearEmptiesTheCustomerFieldsButNotTheProjectName()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("single-fan.DRLX5KProj")));
    const QString name = p.Session().Step1Form().Step1Text(TStep1Field::Project);
    QVERIFY(!name.isEmpty());
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("ProjectFor"))->text(), name);
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("ContactFor"))->text(), QStringLiteral("Dana Whitfield"));
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("TelFor"))->text(), QStringLiteral("555 0142"));

    QVERIFY(p.Click(QStringLiteral("btnStp1_Clear")));
    const QList<QLineEdit*> edits = p.Find(QStringLiteral("pnlStp1_Cust"))->findChildren<QLineEdit*>();
    // The count keeps the loop from passing on an empty list. Twelve is the thirteen Step 1 fields
    // less the project name, whose edit lies outside this panel.
    QCOMPARE(edits.size(), 12);
    for (const QLineEdit* edit : edits)
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("ProjectFor"))->text(), name);
    QVERIFY(p.Session().ProjectStatus().ProjectModified());
}

void TestStepPages::EditContactInformationShowsTheSetupOnItsReportPage()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("single-fan.DRLX5KProj")));
    QVERIFY(p.Click(QStringLiteral("btnStp1_EditContInfo")));
    QCOMPARE(p.setup.Pages, std::vector<TMultipModel::TPage>{TMultipModel::pgReportLayout});
    QCOMPARE(p.ShownPage(), int(Step1));
}

// On a wide window the overview's duty cycle keeps its columns beside each
// other (stretched columns put Flow % and Time % 700 px apart at 1920 px),
// and each value stands under its heading.
void TestStepPages::TheOverviewsDutyCycleKeepsItsColumnsTogether()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    p.ClickTab(Step3);
    for (const int width : {1100, 1900}) {
        p.pages->resize(width, 900);
        // Layouts may take up the new size only when events are processed; positions read earlier
        // could be those of the former width.
        QCoreApplication::processEvents();
        // Maps each label's left edge to the pages widget, so labels in different parents can be
        // compared. A missing label gives -1, which fails either the check on flow or the one that
        // time lies to its right.
        const auto x = [&](const QString& name) {
            const QLabel* label = p.Find<QLabel>(name);
            return label ? label->mapTo(p.pages.get(), QPoint(0, 0)).x() : -1;
        };
        const int flow = x(QStringLiteral("lblStp3_ProjMgmt_FlowPerc1_Valu"));
        const int time = x(QStringLiteral("lblStp3_ProjMgmt_FlowTime1_Valu"));
        QVERIFY(flow >= 0 && time > flow);
        QVERIFY2(time - flow < 200, qPrintable(QStringLiteral("%1 px apart at %2 px").arg(time - flow).arg(width)));
        // Row 10 has to stand exactly below row 1, or its values would not be under their
        // headings.
        QCOMPARE(x(QStringLiteral("lblStp3_ProjMgmt_FlowTime10_Valu")), time);
        QCOMPARE(x(QStringLiteral("lblStp3_ProjMgmt_FlowPerc10_Valu")), flow);
    }
}

void TestStepPages::AddingASystemOnTheOverview()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    const int systems = p.Session().ProjectStatus().SystemCount();
    QVERIFY(systems > 1);
    p.ClickTab(Step3);
    QCOMPARE(p.ShownPage(), int(Step3));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_ProjMgmt"));
    QCOMPARE(p.ShownBar(), QStringLiteral("pnlStepBar"));
    QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_SystCntr"))->text(),
             QStringLiteral("Number of systems currently defined in this project: %1").arg(systems));

    // "&Add System" shows the editor with its add bar; its "&Go Back" returns.
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_AddSyst")));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_EditSyst"));
    QCOMPARE(p.ShownBar(), QStringLiteral("pnlStp3_EditSyst_AddBar"));
    // The bars share one stack, so showing the add bar takes "&Continue" away and the editor is
    // left by its own buttons.
    QVERIFY(!p.Find(QStringLiteral("btnContinue"))->isVisible());
    QVERIFY(p.Click(QStringLiteral("btnStp3_EditSyst_AddGoBack")));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_ProjMgmt"));
    QCOMPARE(p.ShownBar(), QStringLiteral("pnlStepBar"));
    // Going back stores nothing: the count is unchanged, while the same route ending in "&Add
    // System" raises it by one.
    QCOMPARE(p.Session().ProjectStatus().SystemCount(), systems);

    // The add bar's "&Add System" stores the editor as a new system.
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_AddSyst")));
    QVERIFY(p.Click(QStringLiteral("btnStp3_EditSyst_AddSyst")));
    QCOMPARE(p.Session().ProjectStatus().SystemCount(), systems + 1);
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_ProjMgmt"));
    QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_SystCntr"))->text(),
             QStringLiteral("Number of systems currently defined in this project: %1").arg(systems + 1));
    // The new system is selected: its duty-cycle rows show on "Main System Data".
    auto* tabs = p.Find<QTabWidget>(QStringLiteral("pgcStp3_ProjMgmt"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabStp3_ProjMgmt_MainSystData"));
    // Tab 0 is the navigation tab, which gives way once a system is selected;
    // TheNavigationTabLeadsToStep1 covers the opposite case, where it is the one tab shown.
    QVERIFY(!tabs->isTabVisible(0));
    const TResultFlowRows& rows = p.model->Results().FlowRows;
    // Makes sure there is something to compare, as empty labels would match empty rows.
    QVERIFY(!rows.FlowPercent[1].isEmpty());
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_FlowPerc%1_Valu").arg(i))->text(), rows.FlowPercent[i]);
        QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_FlowTime%1_Valu").arg(i))->text(), rows.FlowTime[i]);
        QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_UtilRateType%1_Valu").arg(i))->text(),
                 rows.RateType[i]);
    }
}

void TestStepPages::TheOverviewButtonsWorkOnTheSelectedSystem()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    p.ClickTab(Step3);
    const int systems = p.Session().ProjectStatus().SystemCount();
    // The overview's buttons act on the selected node, and systems count from 1 here. The title is
    // read before the editor opens, to be compared with the name it loads.
    QVERIFY(p.model->Tree().SelectSystemNode(1));
    const QString first = p.model->Tree().GetSystemTitle(1);

    // "&Edit System": the editor with the update bar; "&Update System" returns.
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_EditSyst")));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_EditSyst"));
    QCOMPARE(p.ShownBar(), QStringLiteral("pnlStp3_EditSyst_UpdtBar"));
    QCOMPARE(p.model->Fields().SystemIndentification.Text, first);
    QVERIFY(p.Click(QStringLiteral("btnStp3_EditSyst_UpdtSyst")));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_ProjMgmt"));
    QCOMPARE(p.ShownBar(), QStringLiteral("pnlStepBar"));

    // "&Remove System" after "Yes".
    p.dialogs.QueueAnswers({TSessionButton::Yes});
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_RemvSyst")));
    QCOMPARE(p.dialogs.Shown().back().Text, DeleteSystemText);
    QCOMPARE(p.Session().ProjectStatus().SystemCount(), systems - 1);

    // "&System Calculation": Step 4's calculation view of the selected system.
    QVERIFY(p.model->Tree().SelectSystemNode(1));
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_SystCalc")));
    QCOMPARE(p.ShownPage(), int(Step4));
    QCOMPARE(p.Find<QStackedWidget>(QStringLiteral("pnlStp4"))->currentWidget()->objectName(),
             QStringLiteral("pnlStp4_SystCalc"));

    // "Print" selects Step 5 and asks the window to print the report.
    p.ClickTab(Step3);
    QSignalSpy print(p.pages.get(), &TStepPages::PrintReportRequested);
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_Prnt")));
    QCOMPARE(print.count(), 1);
    QCOMPARE(p.ShownPage(), int(Step5));
    QVERIFY(!p.dialogs.AnswersLeft());
}

void TestStepPages::TheNavigationTabLeadsToStep1()
{
    TProgram p;
    // Start2Click makes a project whose overview opens with the navigation tab alone; the tabs
    // from 1 on stay hidden.
    QVERIFY(p.NewProject([](TAppSelectModel& m) { m.Start2Click(); }));
    p.ClickTab(Step3);
    auto* tabs = p.Find<QTabWidget>(QStringLiteral("pgcStp3_ProjMgmt"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabStp3_ProjMgmt_Navi"));
    for (int tab = 1; tab < tabs->count(); ++tab)
        QVERIFY(!tabs->isTabVisible(tab));
    QVERIFY(p.Click(QStringLiteral("btnStp3_ProjMgmt_CustInfo")));
    QCOMPARE(p.ShownPage(), int(Step1));
}

void TestStepPages::ATabChangeWithAnInvalidDutyCycleStaysOnStep3()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("single-fan.DRLX5KProj")));
    p.ClickTab(Step3);
    QCOMPARE(p.ShownPage(), int(Step3));
    QCOMPARE(p.ShownStep3View(), QStringLiteral("pnlStp3_EditSyst"));
    QVERIFY(p.dialogs.Shown().empty());

    // The editor's first time now makes the duty cycle 7 % too much.
    const int first = p.model->Fields().ParameterEdit(16)->Text().toInt();
    p.model->Fields().ParameterEdit(16)->SetText(QString::number(first + 7));
    p.dialogs.QueueAnswers({TSessionButton::Ok});
    p.ClickTab(Step4);
    // Widget and session are both checked: a refused change must leave the tab on screen and the
    // page held by the session in step.
    QCOMPARE(p.ShownPage(), int(Step3));
    QCOMPARE(p.Session().Steps().Page(), Step3);
    // One message only: putting the tab back is a tab change as well and must not start the check
    // again.
    QCOMPARE(p.dialogs.Shown().size(), std::size_t(1));
    QCOMPARE(p.dialogs.Shown()[0].Text, TotalDutyCycleMessage + QStringLiteral("107%"));

    // Step 1 by tab is refused too; corrected, the tab is taken.
    p.dialogs.QueueAnswers({TSessionButton::Ok});
    p.ClickTab(Step1);
    QCOMPARE(p.ShownPage(), int(Step3));
    // With the first value back the total is 100 % again, so Step 4 is taken and the message count
    // stays at two.
    p.model->Fields().ParameterEdit(16)->SetText(QString::number(first));
    p.ClickTab(Step4);
    QCOMPARE(p.ShownPage(), int(Step4));
    QCOMPARE(p.dialogs.Shown().size(), std::size_t(2));
    QVERIFY(!p.dialogs.AnswersLeft());
}

void TestStepPages::Step4OverviewFollowsTheProjectType_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<bool>("multi");
    QTest::newRow("single-system") << "single-fan.DRLX5KProj" << false;
    QTest::newRow("multi-system") << "plant.DRLX5KProj" << true;
}

void TestStepPages::Step4OverviewFollowsTheProjectType()
{
    QFETCH(QString, example);
    QFETCH(bool, multi);
    TProgram p;
    QVERIFY(p.Open(example));
    p.ClickTab(Step4);
    QCOMPARE(p.ShownPage(), int(Step4));
    QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp4_Over_ProjName"))->text(),
             p.Session().Step1Form().Step1Text(TStep1Field::Project));
    // A multi-system project offers the project payback and the list of systems; a single-system
    // one offers the six charts instead.
    QCOMPARE(p.Find(QStringLiteral("btnStp4_Over_ProjPayb"))->isVisible(), multi);
    for (const char* chart : {"btnStp4_Over_DutyCycl", "btnStp4_Over_Payb", "btnStp4_Over_PowrReqd",
                              "btnStp4_Over_EnrgUsag", "btnStp4_Over_EnrgSavn", "btnStp4_Over_Co2Emsn"})
        QCOMPARE(p.Find(QLatin1String(chart))->isVisible(), !multi);
    auto* defined = p.Find<QComboBox>(QStringLiteral("cboStp4_Over_DefdSyst"));
    QCOMPARE(defined->isVisible(), multi);
    QCOMPARE(defined->count(), p.Session().ProjectStatus().SystemCount());

    // A chart shows the graph view over the pages; its "&Go Back" returns.
    QVERIFY(p.Click(multi ? QStringLiteral("btnStp4_Over_ProjPayb") : QStringLiteral("btnStp4_Over_EnrgSavn")));
    QVERIFY(p.Find(QStringLiteral("pnlGraph"))->isVisible());
    // The graph takes the place of the whole page control and is not another step, so "&Go Back"
    // finds Step 4 still selected.
    QVERIFY(!p.Find(QStringLiteral("PageControl1"))->isVisible());
    QCOMPARE(p.Find<QLabel>(QStringLiteral("lblGraph_Page"))->text(),
             multi ? QStringLiteral("Payback") : QStringLiteral("Energy Savings"));
    QVERIFY(p.Click(QStringLiteral("btnGraph_GoBack")));
    QVERIFY(p.Find(QStringLiteral("PageControl1"))->isVisible());
    QCOMPARE(p.ShownPage(), int(Step4));

    // "&System Calculation" shows the calculation view of the chosen system.
    if (multi) {
        // The last system is chosen and was calculated last; the first is chosen now.
        QCOMPARE(defined->currentIndex(), defined->count() - 1);
        // Cell 91 holds the name of the system calculated last. It must differ from the first
        // entry now, or the comparison after the key press would pass without a new calculation.
        QVERIFY(p.model->Results().Cells.Text(91) != defined->itemText(0));
        defined->setFocus();
        // Home moves a combo box to its first entry and signals the change as a choice made by the
        // user would.
        QTest::keyClick(defined, Qt::Key_Home);
        QCOMPARE(defined->currentIndex(), 0);
        // The entry's data, not its position in the list, gives the system's index.
        QCOMPARE(p.Session().ProjectStatus().CurrentSystemIndex(), defined->currentData().toInt());
        // The chosen system was calculated: its name is the result's.
        QCOMPARE(p.model->Results().Cells.Text(91), defined->currentText());
    }
    QVERIFY(p.Click(QStringLiteral("btnStp4_Over_SystCalc")));
    QCOMPARE(p.Find<QStackedWidget>(QStringLiteral("pnlStp4"))->currentWidget()->objectName(),
             QStringLiteral("pnlStp4_SystCalc"));
    QVERIFY(p.dialogs.Shown().empty());
}

// The generated main creates the QApplication that widgets need and runs the tests. The moc file
// is included below because a Q_OBJECT class declared in a .cpp file needs its meta-object code
// compiled in here.
QTEST_MAIN(TestStepPages)
#include "test_StepPages.moc"
