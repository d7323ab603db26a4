// The main window shell on the real program model, with its message boxes
// and file dialogs answered by the test: the views after the first display,
// the status bar and caption, the close rules, the documentation panel and
// the links (through a stand-in desktop opener first on PATH).
#include "Backstage.h"
#include "BackstageModel.h"
#include "Calcu.h"
#include "FanForm.h"
#include "IntroductionView.h"
#include "QtSessionDialogs.h"
#include "Ribbon.h"
#include "SnapshotOptionsStore.h"
#include "StandInOpener.h"
#include "SystemsTreeWidget.h"
#include "uLink.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <QtTest>

#include <csignal>
#include <deque>
#include <functional>

namespace {

const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The application-select dialog answered by the test: each show runs the
// next script of clicks against the model.
class TScriptedAppSelect : public IAppSelectDialog {
public:
    std::deque<std::function<void(TAppSelectModel&)>> Scripts;
    void Execute(TAppSelectModel& model) override
    {
        if (!Scripts.empty()) {
            Scripts.front()(model);
            Scripts.pop_front();
        }
    }
};

// A main window as the program makes it, over a store of defaults.
struct TWindow {
    QTemporaryDir temp;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TScriptedAppSelect appSelect;
    std::unique_ptr<TFanForm> form;

    TWindow()
    {
        TFanFormParts parts{store, dialogs, files, appSelect};
        parts.ProgramFolder = temp.path();
        parts.TempFolder = temp.path();
        form = std::make_unique<TFanForm>(QLocale::c(), parts);
        form->show();
        form->FirstDisplay({});
    }
    template <typename T> T* Find(const char* name) const { return form->findChild<T*>(QLatin1String(name)); }
    QString Text(const char* label) const
    {
        if (auto* l = Find<QLabel>(label))
            return l->text();
        if (auto* b = Find<QAbstractButton>(label))
            return b->text();
        return QStringLiteral("<missing %1>").arg(QLatin1String(label));
    }
    QWidget* ShownView() const { return Find<QStackedWidget>("")->currentWidget(); }
    bool Shows(const char* view) const
    {
        QWidget* w = Find<QWidget>(view);
        return w && w->isVisible();
    }
    // A close request as the window manager sends it; true when accepted.
    bool RequestClose()
    {
        QCloseEvent event;
        QApplication::sendEvent(form.get(), &event);
        return event.isAccepted();
    }
};

} // namespace

class TestFanForm : public QObject {
    Q_OBJECT
private slots:
    void FirstDisplayShowsTheMainMenuWithoutProject()
    {
        TWindow w;
        QVERIFY(w.Shows("pnlMain"));
        QVERIFY(w.Shows("pnlStatus"));
        QVERIFY(w.Shows("RibbonGroups"));
        QVERIFY(!w.Shows("MainPage"));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Torveld Enervisor - Medium Voltage"));
        QCOMPARE(w.Text("StatusPanel3"), QStringLiteral("Not Active"));
        QCOMPARE(w.Text("StatusPanel2"), QStringLiteral(" Project Type: <Not Defined>"));
        QCOMPARE(w.form->Ribbon().ActiveTab(), 0);
        QCOMPARE(w.store.ReadString("PROGRAM", "PROGRAMVERSION", ""), QStringLiteral("2.2.0.8"));
        QCOMPARE(w.store.ReadString("PROGRAM", "PROGRAMPATH", ""), w.temp.path());
    }

    // "New Project" through the ribbon: the dialog's "&Start" on a pump, then
    // the introduction (the option is on by default), "&Start Project" shows
    // Step 1; the status bar and ribbon groups follow the view.
    void NewProjectThroughIntroductionToStepPages()
    {
        TWindow w;
        w.appSelect.Scripts.push_back([](TAppSelectModel& m) {
            m.TypePictureClick(1);
            m.StartClick();
        });
        QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton);
        QVERIFY(w.form->Session().ProjectStatus().ProjectActive());
        QVERIFY(w.Shows("ProjectPanel"));
        QVERIFY(!w.Shows("pnlStatus"));
        QVERIFY(!w.Shows("RibbonGroups"));
        QCOMPARE(w.Text("lblIntroStep1"), QStringLiteral("Customer Information"));
        QCOMPARE(w.Text("lblIntroStep3"), QStringLiteral("Define System"));
        QTest::mouseClick(w.Find<QPushButton>("btnStartProject"), Qt::LeftButton);
        QVERIFY(w.Shows("MainPage"));
        QCOMPARE(w.form->Session().Steps().Page(), Step1);
        QCOMPARE(w.form->Session().State().SelectedApplicationType, 1);
        // The user types the project's name at once.
        QVERIFY(w.form->focusWidget());
        QCOMPARE(w.form->focusWidget()->objectName(), QStringLiteral("ProjectFor"));
    }

    // The first close request while a project view is shown returns to the
    // main menu; the next one asks to save a modified project, and "Cancel"
    // keeps the window open; "No" closes it.
    void CloseRequestRules()
    {
        TWindow w;
        w.appSelect.Scripts.push_back([](TAppSelectModel& m) { m.StartClick(); });
        QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton);
        QTest::mouseClick(w.Find<QPushButton>("btnStartProject"), Qt::LeftButton);
        w.form->Session().Step1Form().Step1Edited(TStep1Field::Project, QStringLiteral("Cooling plant"));
        QVERIFY(w.form->Session().ProjectStatus().ProjectModified());

        QVERIFY(!w.RequestClose());
        QVERIFY(w.Shows("pnlMain"));
        QVERIFY(w.dialogs.Shown().empty());

        w.dialogs.QueueAnswers({TSessionButton::Cancel});
        QVERIFY(!w.RequestClose());
        QCOMPARE(w.dialogs.Shown().size(), std::size_t{1});
        QCOMPARE(w.dialogs.Shown().front().Text, QStringLiteral("Save active project?"));
        QVERIFY(w.form->isVisible());

        w.dialogs.QueueAnswers({TSessionButton::No});
        QVERIFY(w.RequestClose());
        QCOMPARE(w.store.ReadString("PROGRAM", "PROJECTPATH", "unset"), w.form->Session().LifeCycle().OpenFolder());
        QVERIFY(w.form->Session().LifeCycle().OpenFolder() != w.temp.path()); // not the program's folder
    }

    // Closing from the main menu while the editor's duty cycle does not total
    // 100 % shows the duty-cycle message and selects Step 3 instead of closing.
    void CloseRequestWithAnInvalidDutyCycleSelectsStep3()
    {
        TWindow w;
        w.appSelect.Scripts.push_back([](TAppSelectModel& m) { m.StartClick(); });
        QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton);
        TEditorFields& fields = w.form->Model().Fields();
        const int first = fields.ParameterEdit(16)->Text().toInt();
        fields.ParameterEdit(16)->SetText(QString::number(first + 7));
        QVERIFY(w.Shows("pnlMain") || w.Shows("ProjectPanel"));
        w.form->Session().Views().ShowMainMenu();
        w.form->RefreshFromSession();

        w.dialogs.QueueAnswers({TSessionButton::Ok});
        QVERIFY(!w.RequestClose());
        QCOMPARE(w.dialogs.Shown().size(), std::size_t{1});
        QCOMPARE(w.dialogs.Shown().front().Text, TotalDutyCycleMessage + QStringLiteral("107%"));
        QCOMPARE(w.form->Session().Steps().Page(), Step3);
        QVERIFY(w.form->isVisible());
    }

    // "&Calculator" shows the calculator beside the window; with Shift held it
    // calculates the project with the value log on instead.
    void CalculatorOrValueLog()
    {
        QTemporaryDir logFolder;
        qputenv("TMPDIR", QFile::encodeName(logFolder.path()));
        TWindow w;
        w.appSelect.Scripts.push_back([](TAppSelectModel& m) { m.StartClick(); });
        QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton);
        w.form->Session().Steps().StartProject();
        w.form->RefreshFromSession();
        auto* calculator = w.Find<QPushButton>("btnCalculator");
        QVERIFY(calculator && calculator->isVisible());

        QTest::mouseClick(calculator, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(!w.form->Calculator().isVisible());
        const QStringList logs = QDir(logFolder.path()).entryList({QStringLiteral("WexEnergy_*.log")});
        QCOMPARE(logs.size(), 1);
        QVERIFY(QFileInfo(logFolder.filePath(logs.front())).size() > 1000);

        QTest::mouseClick(calculator, Qt::LeftButton);
        QVERIFY(w.form->Calculator().isVisible());
        w.form->Calculator().close();
        qunsetenv("TMPDIR");
    }

    // The status bar names the project; a name over 32 characters is cut.
    void StatusBarFollowsTheProjectName()
    {
        TWindow w;
        w.appSelect.Scripts.push_back([](TAppSelectModel& m) { m.StartClick(); });
        QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton);
        w.form->Session().Step1Form().ProjectNameChanged(QStringLiteral("A project name of 33 characters!!"));
        w.form->Session().Views().ShowMainMenu();
        w.form->RefreshFromSession();
        QCOMPARE(w.Text("StatusPanel3"), QStringLiteral("Active"));
        QCOMPARE(w.Text("StatusPanel1"), QStringLiteral(" Project Name: A project name of 33 characters!..."));
        QCOMPARE(w.Text("StatusPanel2"), QStringLiteral(" Project Type: Single System Project"));
    }

    // "FILE" lays the backstage view over the views and takes it away again;
    // a recent project chosen there opens on Step 1 and closes the view.
    void BackstageOverTheViews()
    {
        TWindow w;
        QTemporaryDir temp;
        const QString file = temp.filePath("plant.DRLX5KProj");
        QVERIFY(QFile::copy(Examples + "plant.DRLX5KProj", file));
        w.form->Model().Recent().Add(file);
        QTest::mouseClick(w.Find<QToolButton>("ApplicationButton"), Qt::LeftButton);
        QVERIFY(w.form->BackstageVisible());
        QVERIFY(!w.Shows("pnlMain"));
        QVERIFY(!w.Shows("RibbonGroups"));
        QVERIFY(!w.Shows("pnlStatus"));
        QTest::mouseClick(w.Find<QToolButton>("ApplicationButton"), Qt::LeftButton);
        QVERIFY(!w.form->BackstageVisible());
        QVERIFY(w.Shows("pnlMain"));
        QVERIFY(w.Shows("RibbonGroups"));
        QVERIFY(w.Shows("pnlStatus"));

        w.form->ShowBackstage(true);
        QVERIFY(w.form->Backstage().Model().ChooseRecentDocument(file));
        QVERIFY(!w.form->BackstageVisible());
        QVERIFY(w.Shows("MainPage"));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("Torveld Enervisor - Medium Voltage: plant.DRLX5KProj"));
    }

    // The documentation panel: its pictures and texts, and what closes it:
    // "Close", New, Open (even cancelled), project information, a close
    // request (which only returns to the main menu) and the backstage view
    // closing, except right after its "Documentation" opened the panel.
    void DocumentationPanelAndWhatClosesIt()
    {
        TWindow w;
        const auto shown = [&w] {
            w.form->RefreshFromSession();
            return w.Shows("pnlDocumentation") && !w.Shows("pnlMain");
        };
        QVERIFY(!w.Shows("pnlDocumentation"));
        QTest::mouseClick(w.Find<TLink>("lnkDocumentation"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(shown());
        const char* captions[] = {"TQ5000 Catalog", "TQ5000 NEMA 1", "TQ5000 NEMA 3R"};
        const char* texts[] = {"TQ5000 Catalog (PDF)", "TQ5000 Brochure NEMA 1 (PDF)", "TQ5000 Brochure NEMA 3R (PDF)"};
        for (int i = 0; i < 3; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            QCOMPARE(w.Text("imgDocument" + n), QLatin1String(captions[i]));
            QCOMPARE(w.Text("lblDocument" + n), QLatin1String(texts[i]));
            QCOMPARE(w.Find<QWidget>("imgDocument" + n)->toolTip(), QStringLiteral("Click document to view"));
        }
        QTest::mouseClick(w.Find<QPushButton>("btnDocumentationClose"), Qt::LeftButton);
        QVERIFY(w.Shows("pnlMain"));

        w.form->Ribbon().SetActiveTab(1);
        auto* literature = w.Find<QToolButton>("rbnProductLiterature");
        QCOMPARE(literature->toolTip(), QStringLiteral("View available product literature"));
        QTest::mouseClick(literature, Qt::LeftButton);
        QVERIFY(shown());
        QVERIFY(!w.RequestClose()); // back to the main menu, the window stays
        QVERIFY(w.Shows("pnlMain"));
        QVERIFY(w.form->isVisible());

        const std::vector<std::pair<const char*, std::function<void()>>> commands{
            {"New (cancelled)", [&w] { QTest::mouseClick(w.Find<QToolButton>("rbnNewProject"), Qt::LeftButton); }},
            {"Open (cancelled)",
             [&w] {
                 w.files.QueueAnswer(std::nullopt);
                 QTest::mouseClick(w.Find<QToolButton>("rbnOpenProject"), Qt::LeftButton);
             }},
            {"Project information",
             [&w] {
                 w.dialogs.QueueAnswers({TSessionButton::Ok}); // no project: the session says so
                 QTest::mouseClick(w.Find<QToolButton>("rbnProjectInformation"), Qt::LeftButton);
             }},
        };
        for (const auto& [name, command] : commands) {
            w.form->Ribbon().SetActiveTab(0);
            w.form->Session().Views().ShowDocumentation();
            QVERIFY2(shown(), name);
            command();
            QVERIFY2(!w.Shows("pnlDocumentation"), name);
        }

        // The backstage's "Documentation" survives the close that follows it
        // at once, not a later one.
        w.form->ShowBackstage(true);
        TBackstageModel& backstage = w.form->Backstage().Model();
        QTest::mouseClick(w.Find<QToolButton>("btnDocumentation"), Qt::LeftButton);
        QVERIFY(!w.form->BackstageVisible());
        QVERIFY(shown());
        QVERIFY(backstage.DocumentationGuardActive());
        w.form->ShowBackstage(true);
        w.form->ShowBackstage(false);
        QVERIFY(shown());
        QTRY_VERIFY_WITH_TIMEOUT(!backstage.DocumentationGuardActive(), 5000);
        w.form->ShowBackstage(true);
        w.form->ShowBackstage(false);
        QVERIFY(!w.Shows("pnlDocumentation"));
        QVERIFY(w.Shows("pnlMain"));
    }

    // A picture opens its document from the program folder, or says it is
    // not there; a folder under a document's name is no document.
    void DocumentPicturesOpenTheirFiles()
    {
        TStandInOpener opener;
        TWindow w;
        w.form->Session().Views().ShowDocumentation();
        w.form->RefreshFromSession();
        QFile catalog(w.temp.filePath("BL.TQ5000.01.pdf"));
        QVERIFY(catalog.open(QIODevice::WriteOnly));
        catalog.close();
        QVERIFY(QDir(w.temp.path()).mkdir("BL.TQ5000.03.pdf"));
        w.dialogs.QueueAnswers({TSessionButton::Ok, TSessionButton::Ok});
        QTest::mouseClick(w.Find<QToolButton>("imgDocument2"), Qt::LeftButton);
        QTest::mouseClick(w.Find<QToolButton>("imgDocument3"), Qt::LeftButton);
        const TShownBox notFound{"Unable to locate document.", TSessionMessageKind::Plain, {TSessionButton::Ok}};
        QCOMPARE(w.dialogs.Shown(), (std::vector<TShownBox>{notFound, notFound}));
        QTest::mouseClick(w.Find<TLink>("lblDocument1"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(opener.Opened(1), QStringList{w.temp.filePath("BL.TQ5000.01.pdf")});
        QVERIFY(w.Shows("pnlDocumentation"));
    }

    // Every web link opens its address; the feedback form only after "OK".
    void LinksOpenTheirAddresses()
    {
        TStandInOpener opener;
        TWindow w;
        const QString home = QStringLiteral("https://www.torveld.example");
        const QString products = home + "/products/drives/medium-voltage-drives";
        const QString feedback = QStringLiteral("https://feedback.torveld.example/TorveldForm/drivesfeedback/software"
                                                "?ver=2.2.0.8&type=Enervisor - Medium Voltage");
        // Each open is waited for before the next one starts: the opener runs
        // detached, and runs that overlap may end in any order.
        QStringList expected;
        auto* address = w.Find<TLink>("lnkWebAddress");
        QCOMPARE(address->text(), home);
        QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(5, 5));
        expected << home;
        QCOMPARE(opener.Opened(int(expected.size())), expected);

        w.dialogs.QueueAnswers({TSessionButton::Cancel, TSessionButton::Ok});
        QTest::mouseClick(w.Find<TLink>("lnkFeedback"), Qt::LeftButton, {}, QPoint(5, 5)); // cancelled
        QTest::mouseClick(w.Find<TLink>("lnkFeedback"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.dialogs.Shown().size(), std::size_t{2});
        QCOMPARE(w.dialogs.Shown().front().Text,
                 QStringLiteral("Click \"Ok\" to Submit comments, suggestion or bugs via web feedback form "
                                "(Internet access required)."));
        expected << feedback;
        QCOMPARE(opener.Opened(int(expected.size())), expected);

        w.form->ShowBackstage(true);
        const std::pair<const char*, QString> backstage[] = {
            {"lnkWebSite", home}, {"lnkMvProducts", products}, {"lnkSoftwareTools", products + "/software-tools"}};
        for (const auto& [name, opened] : backstage) {
            emit w.form->Backstage().findChild<QLabel*>(QLatin1String(name))->linkActivated(QStringLiteral("#"));
            expected << opened;
            QCOMPARE(opener.Opened(int(expected.size())), expected);
        }
        w.dialogs.QueueAnswers({TSessionButton::Ok});
        emit w.form->Backstage().findChild<QLabel*>(QStringLiteral("lnkFeedback"))->linkActivated(QStringLiteral("#"));
        QCOMPARE(opener.Opened(6),
                 (QStringList{home, feedback, home, products, products + "/software-tools", feedback}));
    }

    // Opening a project file named on the command line goes straight to
    // Step 1 and names the file in the caption; it is not put in the recent list.
    // The program started as a shell with a file-size limit starts it
    // (SIGXFSZ at its default): writing its settings fails with "File too
    // large" instead of the signal ending the program, and with it the
    // user's unsaved work.
    void TheProgramOutlivesAFileSizeLimit()
    {
        QTemporaryDir home;
        const auto previous = std::signal(SIGXFSZ, SIG_DFL);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DORLIX5KZ_QUIT_WHEN_READY"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral("/usr/bin/prlimit"), {QStringLiteral("--fsize=1"), QStringLiteral(DORLIX_PROGRAM)});
        const bool ended = program.waitForFinished(60000);
        std::signal(SIGXFSZ, previous);
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void CommandLineProjectOpensOnStep1()
    {
        QTemporaryDir temp;
        const QString file = temp.filePath("my plant.DRLX5KProj");
        QVERIFY(QFile::copy(Examples + "plant.DRLX5KProj", file));
        TSnapshotOptionsStore store{false};
        TQtSessionDialogs dialogs;
        TQtFileDialogs files;
        TScriptedAppSelect appSelect;
        TFanFormParts parts{store, dialogs, files, appSelect};
        parts.ProgramFolder = temp.path();
        TFanForm form(QLocale::c(), parts);
        form.show();
        form.FirstDisplay(file);
        QCOMPARE(form.windowTitle(), QStringLiteral("Torveld Enervisor - Medium Voltage: my plant.DRLX5KProj"));
        QCOMPARE(form.Session().Views().MainView(), TMainView::StepPages);
        QCOMPARE(form.Session().Steps().Page(), Step1);
        QVERIFY(form.Model().RecentDocuments().Items().empty());
        QVERIFY(dialogs.Shown().empty());
        QVERIFY(form.focusWidget());
        QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("ProjectFor"));
        // Every category of systems is open, as after an open from the menu.
        const TSystemsTreeWidget& tree = form.SystemsTree();
        int parents = 0;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < tree.model()->rowCount(parent); ++row) {
                const QModelIndex index = tree.model()->index(row, 0, parent);
                if (tree.model()->rowCount(index) == 0)
                    continue;
                ++parents;
                QVERIFY2(tree.isExpanded(index), qPrintable(index.data().toString()));
                walk(index);
            }
        };
        walk({});
        QVERIFY(parents > 1);
    }
};

int RunFanFormTests(int argc, char** argv)
{
    TestFanForm tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_FanForm.moc"
