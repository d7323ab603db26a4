// The backstage view's rules without its widgets, on the real program and
// real project files: the location pane, the "Save" tab, a recent project or
// folder that does not open, and the documentation panel's short guard.
#include "BackstageFixture.h"
#include "BackstageModel.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(TBackstageTab)
Q_DECLARE_METATYPE(TBackstageLocation)

class TestBackstageModel : public QObject {
    Q_OBJECT
private slots:
    // Steps: "tab:<Open|SaveAs|Help|About>" or "check:<Recent|Computer>".
    void LocationPane_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<TBackstageTab>("tab");
        QTest::addColumn<bool>("pane");
        QTest::addColumn<bool>("recentOffered");
        QTest::addColumn<TBackstageLocation>("checked");
        const auto open = TBackstageTab::Open, saveAs = TBackstageTab::SaveAs;
        const auto recent = TBackstageLocation::RecentProjects, computer = TBackstageLocation::Computer;
        QTest::newRow("start") << QStringList{} << open << true << true << recent;
        QTest::newRow("Save As offers Computer alone") << QStringList{"tab:SaveAs"} << saveAs << true << false << computer;
        QTest::newRow("back on Open: Recent Projects again")
            << QStringList{"tab:SaveAs", "tab:Open"} << open << true << true << recent;
        QTest::newRow("Computer checked last stays checked")
            << QStringList{"check:Computer", "tab:SaveAs", "tab:Open"} << open << true << true << computer;
        QTest::newRow("Recent Projects cannot be checked where it is not offered")
            << QStringList{"check:Computer", "tab:SaveAs", "check:Recent", "tab:Open"} << open << true << true << computer;
        QTest::newRow("Recent Projects checked again")
            << QStringList{"check:Computer", "check:Recent", "tab:SaveAs", "tab:Open"} << open << true << true << recent;
        QTest::newRow("Help has no pane") << QStringList{"tab:Help"} << TBackstageTab::Help << false << false << computer;
        QTest::newRow("About has no pane") << QStringList{"tab:About"} << TBackstageTab::About << false << false << computer;
    }
    void LocationPane()
    {
        QFETCH(QStringList, steps);
        QFETCH(TBackstageTab, tab);
        QFETCH(bool, pane);
        QFETCH(bool, recentOffered);
        QFETCH(TBackstageLocation, checked);
        TBackstageProgram p;
        TBackstageModel backstage(p.Session());
        const QHash<QString, TBackstageTab> tabs{{"Open", TBackstageTab::Open},
                                                 {"SaveAs", TBackstageTab::SaveAs},
                                                 {"Help", TBackstageTab::Help},
                                                 {"About", TBackstageTab::About}};
        for (const QString& step : steps) {
            const QString what = step.section(u':', 1);
            if (step.startsWith("tab:"))
                backstage.SelectTab(tabs.value(what));
            else
                backstage.CheckLocation(what == "Recent" ? TBackstageLocation::RecentProjects
                                                         : TBackstageLocation::Computer);
        }
        QCOMPARE(backstage.ActiveTab(), tab);
        QCOMPARE(backstage.LocationPaneVisible(), pane);
        QCOMPARE(backstage.RecentProjectsVisible(), recentOffered);
        QCOMPARE(backstage.CheckedLocation(), checked);
    }

    // A project never saved: "Save" runs the save dialog; cancelled, the
    // view stays on "Save As"; confirmed, the file is written and the view
    // closes, "Save As" still the active tab.
    void SaveOfANewProjectGoesThroughSaveAs()
    {
        TBackstageProgram p;
        TBackstageModel backstage(p.Session());
        QVERIFY(p.Session().LifeCycle().NewProject());
        backstage.Show();
        p.files.QueueAnswer(std::nullopt);
        backstage.SelectTab(TBackstageTab::Save);
        QCOMPARE(p.files.Requests().size(), std::size_t{1});
        QCOMPARE(p.files.Requests().back().Title, QStringLiteral("Save Enervisor File"));
        QCOMPARE(p.files.Requests().back().FileName, QStringLiteral("Enervisor Project"));
        QVERIFY(backstage.Visible());
        QCOMPARE(backstage.ActiveTab(), TBackstageTab::SaveAs);
        QVERIFY(p.Session().ProjectStatus().ProjectFileName().isEmpty());

        const QString target = p.dir.filePath("fan");
        p.files.QueueAnswer(target);
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        QSignalSpy closed(&backstage, &TBackstageModel::Closed);
        backstage.SelectTab(TBackstageTab::Save);
        QCOMPARE(p.Session().ProjectStatus().ProjectFileName(), target + ".DRLX5KProj");
        QVERIFY(QFileInfo::exists(target + ".DRLX5KProj"));
        QCOMPARE(p.dialogs.Shown().back().Text, ProjectSavedText);
        QVERIFY(!backstage.Visible());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(backstage.ActiveTab(), TBackstageTab::SaveAs);
    }

    // A saved project is written again with no dialog; without a project
    // the message is shown and the view stays.
    void SaveOfASavedProjectAndOfNone()
    {
        TBackstageProgram p;
        TBackstageModel backstage(p.Session());
        backstage.Show();
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        backstage.SelectTab(TBackstageTab::Save);
        QCOMPARE(p.dialogs.Shown().back().Text, NoActiveProjectText);
        QVERIFY(backstage.Visible());
        QCOMPARE(backstage.ActiveTab(), TBackstageTab::SaveAs);

        const QString file = p.Example("single-fan.DRLX5KProj");
        QVERIFY(p.Session().LifeCycle().OpenProjectFile(file, false));
        QFile(file).resize(0); // the save writes it anew
        backstage.SelectTab(TBackstageTab::Open);
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        backstage.SelectTab(TBackstageTab::Save);
        QVERIFY(p.files.Requests().empty());
        QCOMPARE(p.dialogs.Shown().back().Text, ProjectSavedText);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(!backstage.Visible());
        QCOMPARE(backstage.ActiveTab(), TBackstageTab::SaveAs);
    }

    // What does not open leaves the view open: a recent project that is
    // gone, a folder whose dialog is cancelled (its starting folder put
    // back). A folder on "Open" whose dialog picks a file opens it and closes.
    void OpenFromRecentProjectAndFolder()
    {
        TBackstageProgram p;
        TBackstageModel backstage(p.Session());
        backstage.Show();
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        QVERIFY(!backstage.ChooseRecentDocument(p.dir.filePath("gone.DRLX5KProj")));
        QCOMPARE(p.dialogs.Shown().back().Text, FileDoesNotExistText);
        QCOMPARE(p.dialogs.Shown().back().Kind, TSessionMessageKind::Error);
        QVERIFY(backstage.Visible());

        const QString plant = p.Example("plant.DRLX5KProj", "projects");
        const QString startFolder = p.Session().LifeCycle().OpenFolder();
        p.files.QueueAnswer(std::nullopt);
        QVERIFY(!backstage.ChooseFolder(p.Folder("projects")));
        QCOMPARE(p.files.Requests().back().InitialFolder, p.Folder("projects"));
        QCOMPARE(p.Session().LifeCycle().OpenFolder(), startFolder);
        QVERIFY(backstage.Visible());

        p.files.QueueAnswer(plant);
        QVERIFY(backstage.ChooseFolder(p.Folder("projects")));
        QCOMPARE(p.files.Requests().back().Title, QStringLiteral("Open Torveld Enervisor - Medium Voltage File"));
        QCOMPARE(p.Session().ProjectStatus().ProjectFileName(), plant);
        QCOMPARE(TBackstageProgram::Paths(p.program.RecentDocuments()), QStringList{plant});
        QVERIFY(!backstage.Visible());
    }

    // Closing the view closes the documentation panel, except right after
    // "Documentation" opened it.
    void DocumentationSurvivesTheCloseThatFollowsIt()
    {
        TBackstageProgram p;
        TBackstageModel backstage(p.Session());
        backstage.Show();
        p.Session().Views().ShowDocumentation();
        backstage.Close();
        QVERIFY(!p.Session().Views().DocumentationVisible());

        backstage.Show();
        backstage.Documentation();
        QVERIFY(!backstage.Visible());
        QVERIFY(p.Session().Views().DocumentationVisible());
        QVERIFY(backstage.DocumentationGuardActive());
        backstage.Show();
        backstage.Close(); // within the guard
        QVERIFY(p.Session().Views().DocumentationVisible());

        // The guard ends by itself at its first tick.
        QTRY_VERIFY_WITH_TIMEOUT(!backstage.DocumentationGuardActive(), 5000);
        backstage.Show();
        backstage.Close();
        QVERIFY(!p.Session().Views().DocumentationVisible());
    }
};

QTEST_MAIN(TestBackstageModel)
#include "test_BackstageModel.moc"
