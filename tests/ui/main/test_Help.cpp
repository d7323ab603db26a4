// The help commands of the real main window: each "&Help", the ribbon's and
// the backstage's help and F1 open their topic in the help window; without
// the help file they do nothing and show no message.
#include "Help.h"
#include "HelpViewer.h"
#include "ProgramWindow.h"

#include <QLabel>

namespace {

// Handed to the TProgramWindow constructor to put the help file into the window's program folder.
// QFile::copy refuses to overwrite, so the folder must not hold a DORLIX5K.chm yet. A failing
// QVERIFY leaves only this helper, and the test itself runs on.
void WithHelpFile(TSnapshotOptionsStore&, TFanFormParts& parts)
{
    QVERIFY(QFile::copy(QStringLiteral(DORLIX_HELP_FILE),
                        QDir(parts.ProgramFolder).filePath(QStringLiteral("DORLIX5K.chm"))));
}

// The page the help window shows, or "" when it is not shown.
QString Shown(TProgramWindow& w)
{
    // A viewer that was never made and one that was closed both give an empty string, so after
    // CloseHelp a matching page proves that help was opened again.
    THelpViewer* viewer = w.form->Help().Viewer();
    return viewer && viewer->isVisible() ? viewer->CurrentPage() : QString();
}

void CloseHelp(TProgramWindow& w)
{
    if (THelpViewer* viewer = w.form->Help().Viewer())
        viewer->close();
}

void PressF1(QWidget& window)
{
    // The help window may have taken the activation. If the window does not become active, no key
    // is sent and the caller's next comparison has to show the failure.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
}

} // namespace

// Each test builds its own TProgramWindow, so no help window or project carries over to the next
// one.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void WithoutTheHelpFileHelpDoesNothingAndSaysNothing()
    {
        TProgramWindow w;
        QVERIFY(w.form->Help().GetChmFile().isEmpty());
        w.Click("rbnHelp");
        PressF1(*w.form);
        QCOMPARE(w.form->Help().HelpTopic(QStringLiteral("Step_1")), 0);
        QVERIFY(!w.form->Help().Viewer());
        QVERIFY(w.dialogs.Shown().empty());
        QVERIFY(!QApplication::activeModalWidget());
        // This sweep also catches a message shown outside w.dialogs. Hidden top-level widgets are
        // allowed, and the main window alone may be visible.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible() || top == w.form.get(), qPrintable(top->objectName()));
    }

    void RibbonBackstageAndMainMenuOpenTheContents()
    {
        TProgramWindow w(WithHelpFile);
        QCOMPARE(w.form->Help().GetChmFile(), QDir(w.temp.path()).filePath(QStringLiteral("DORLIX5K.chm")));
        w.Click("rbnHelp");
        QCOMPARE(Shown(w), QStringLiteral("HLP_CONTENTS.htm"));
        // Without closing here, the page left by the ribbon would satisfy the F1 check even if F1
        // did nothing.
        CloseHelp(w);
        PressF1(*w.form);
        QCOMPARE(Shown(w), QStringLiteral("HLP_CONTENTS.htm"));
        CloseHelp(w);

        w.form->ShowBackstage(true);
        w.Click("btnProgramHelp");
        QCOMPARE(Shown(w), QStringLiteral("HLP_CONTENTS.htm"));
        CloseHelp(w);
        // The signal is emitted directly, so the test does not depend on where the link text lies
        // in the label.
        emit w.Get<QLabel>("lnkProgramHelp").linkActivated(QStringLiteral("#"));
        QCOMPARE(Shown(w), QStringLiteral("HLP_CONTENTS.htm"));
        QVERIFY(w.dialogs.Shown().empty());
    }

    void ApplicationSelectAndIntroductionOpenTheNewProjectTopic()
    {
        TProgramWindow w(WithHelpFile);
        QString fromDialog;
        bool aboveTheDialog = false;
        // The handler is set before the click that opens the dialog. It stores what it sees in
        // locals, which are compared once the click has returned.
        WhenModal([&](QDialog& d) {
            ClickIn(d, "btnHelp");
            fromDialog = Shown(w);
            // The dialog does not block the help window: it comes in front, modal itself.
            aboveTheDialog = w.form->Help().Viewer()->windowModality() == Qt::ApplicationModal;
            ClickIn(d, "imgFan");
            ClickIn(d, "BitBtn1");
        });
        w.Click("rbnNewProject");
        QCOMPARE(fromDialog, QStringLiteral("NEW_PROJECT.htm"));
        QVERIFY(aboveTheDialog);
        QVERIFY(w.Shows("ProjectPanel"));
        // The dialog has gone: the help stays open without blocking the window.
        QCOMPARE(Shown(w), QStringLiteral("NEW_PROJECT.htm"));
        QCOMPARE(w.form->Help().Viewer()->windowModality(), Qt::NonModal);
        CloseHelp(w);

        w.Click("btnIntroHelp");
        QCOMPARE(Shown(w), QStringLiteral("NEW_PROJECT.htm"));
        QCOMPARE(w.form->Help().Viewer()->windowModality(), Qt::NonModal);
        CloseHelp(w);
        // F1 follows what the window shows: the same key gave the contents page before a project
        // was started.
        PressF1(*w.form);
        QCOMPARE(Shown(w), QStringLiteral("NEW_PROJECT.htm"));
    }

    void EachStepOpensItsTopicByButtonAndByF1()
    {
        TProgramWindow w(WithHelpFile);
        NewProject(w, "imgPump", "BitBtn1");
        // NewProject already leaves the session on page 0, so btnContinue is clicked only from the
        // second round on. Topics count from one: step 0 expects Step_1.htm and step 4 expects
        // Step_5.htm.
        for (int step = 0; step < 5; ++step) {
            if (step > 0)
                w.Click("btnContinue");
            QCOMPARE(w.Session().Steps().Page(), static_cast<TabSection>(step));
            const QString topic = QStringLiteral("Step_%1.htm").arg(step + 1);
            CloseHelp(w);
            PressF1(*w.form);
            QCOMPARE(Shown(w), topic);
            CloseHelp(w);
            w.Click("btnHelp");
            QCOMPARE(Shown(w), topic);
        }
        QVERIFY(w.dialogs.Shown().empty());
    }

    void ProjectInformationOpensItsTopic()
    {
        TProgramWindow w(WithHelpFile);
        NewProject(w, "imgFan", "BitBtn1");
        w.Click("btnMainMenu");
        QString byButton, byF1;
        WhenModal([&](QDialog& d) {
            ClickIn(d, "btnHelp");
            byButton = Shown(w);
            CloseHelp(w);
            d.activateWindow();
            // If the dialog does not become active, the key is skipped, byF1 stays empty and the
            // comparison after the click fails.
            if (QTest::qWaitForWindowActive(&d))
                QTest::keyClick(&d, Qt::Key_F1);
            byF1 = Shown(w);
            CloseHelp(w);
        });
        w.Click("rbnProjectInformation");
        QCOMPARE(byButton, QStringLiteral("Project_Information.htm"));
        QCOMPARE(byF1, QStringLiteral("Project_Information.htm"));
    }
};

int RunHelpTests(int argc, char** argv)
{
    // qExec returns 0 when all tests pass, and that result goes back to the caller.
    TestHelp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_Help.moc"
