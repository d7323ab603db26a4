// The backstage view clicked as a user does, on the real program and real
// project files: a recent project opens and closes the view, a recent folder
// on "Save As" saves there, the location pane and the tabs show the model's
// state, the pins, the buttons beside the tabs and the "Help" and "About" pages.
#include "Backstage.h"
#include "BackstageFixture.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

namespace {

template <class T>
T* Child(const QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

// Clicks a gallery's row; at: where in the row (its middle when none).
void ClickRow(QListView& gallery, int row, std::optional<QPoint> at = std::nullopt)
{
    const QRect rect = gallery.visualRect(gallery.model()->index(row, 0));
    QTest::mouseClick(gallery.viewport(), Qt::LeftButton, {}, at ? *at : rect.center());
}

void Click(const QWidget& parent, const char* name)
{
    auto* button = Child<QAbstractButton>(parent, name);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestBackstage : public QObject {
    Q_OBJECT

    // The view shown at a size a main window gives it.
    static void Show(TBackstage& view)
    {
        view.resize(1100, 720);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ShowBackstage();
    }

private slots:
    void RecentProjectOpensAndClosesTheView()
    {
        TBackstageProgram p;
        const QString fan = p.Example("single-fan.DRLX5KProj");
        const QString plant = p.Example("plant.DRLX5KProj", "plants");
        p.program.Recent().Add(fan);
        p.program.Recent().Add(plant);
        TBackstage view(p.program);
        Show(view);
        QSignalSpy closed(&view, &TBackstage::Closed);
        QSignalSpy changed(&view, &TBackstage::SessionChanged);

        auto* recent = Child<QListView>(view, "bvgcRecentDocuments");
        QVERIFY(recent && recent->isVisible());
        QCOMPARE(recent->model()->rowCount(), 2);
        ClickRow(*recent, 1);
        QVERIFY(p.Session().ProjectStatus().ProjectActive());
        QCOMPARE(p.Session().ProjectStatus().ProjectFileName(), fan);
        QCOMPARE(p.Session().ProjectStatus().Caption(), QStringLiteral("Torveld Enervisor - Medium Voltage: single-fan.DRLX5KProj"));
        QCOMPARE(GalleryPaths(p.program.RecentDocuments()), (QStringList{plant, fan}));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!view.Model().Visible());
        QVERIFY(changed.count() >= 1);
        QVERIFY(p.dialogs.Shown().empty());
    }

    // A recent folder chosen on "Save As": the save dialog starts there,
    // the project is written there and joins the recent list, the dialog's
    // own starting folder is back afterwards, and the view closes.
    void RecentFolderOnSaveAsSavesThere()
    {
        TBackstageProgram p;
        const QString fan = p.Example("single-fan.DRLX5KProj");
        QVERIFY(p.Session().LifeCycle().OpenProjectFile(fan, false));
        const QString archive = p.Folder("archive");
        p.program.Recent().Add(p.Example("plant.DRLX5KProj", "archive"));
        p.program.Recent().Add(fan);
        TBackstage view(p.program);
        Show(view);
        Click(view, "tabSaveAs");
        QCOMPARE(view.Model().ActiveTab(), TBackstageTab::SaveAs);
        QVERIFY(!Child<QWidget>(view, "btnRecentProjects")->isVisible());
        QVERIFY(Child<QAbstractButton>(view, "btnComputer")->isChecked());
        auto* folders = Child<QListView>(view, "bvgcRecentPaths");
        QVERIFY(folders && folders->isVisible());
        QCOMPARE(folders->model()->index(1, 0).data(TBackstageGalleryModel::HintRole).toString(), archive);

        const QString saveFolder = p.Session().LifeCycle().SaveFolder();
        QCOMPARE(saveFolder, p.dir.path()); // where the project came from
        p.files.QueueAnswer(archive + "/copy");
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        ClickRow(*folders, 1);
        const QString copy = archive + "/copy.DRLX5KProj";
        QCOMPARE(p.files.Requests().back().InitialFolder, archive);
        QCOMPARE(p.files.Requests().back().FileName, QStringLiteral("single-fan"));
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(p.Session().ProjectStatus().ProjectFileName(), copy);
        QCOMPARE(p.dialogs.Shown().back().Text, ProjectSavedText);
        QCOMPARE(GalleryPaths(p.program.RecentDocuments()).value(0), copy);
        QCOMPARE(p.Session().LifeCycle().SaveFolder(), saveFolder);
        QVERIFY(!view.Model().Visible());
    }

    // The tabs, the pages and the location pane follow the model; "Save"
    // is never the tab left checked.
    void TabsAndLocationPaneFollowTheModel()
    {
        TBackstageProgram p;
        TBackstage view(p.program);
        Show(view);
        auto* recentProjects = Child<QAbstractButton>(view, "btnRecentProjects");
        auto* computer = Child<QAbstractButton>(view, "btnComputer");
        auto* title = Child<QLabel>(view, "lblBackstageFileTitle");
        QVERIFY(Child<QAbstractButton>(view, "tabOpen")->isChecked());
        QCOMPARE(title->text(), QStringLiteral("Open"));
        QVERIFY(recentProjects->isVisible() && recentProjects->isChecked());
        QVERIFY(Child<QWidget>(view, "bvgcRecentDocuments")->isVisible());
        QVERIFY(!Child<QWidget>(view, "btnBrowse")->isVisible());

        Click(view, "btnComputer");
        QVERIFY(computer->isChecked() && !recentProjects->isChecked());
        QVERIFY(Child<QWidget>(view, "bvgcRecentPaths")->isVisible());
        QVERIFY(Child<QWidget>(view, "btnBrowse")->isVisible());
        QVERIFY(!Child<QWidget>(view, "bvgcCurrentFolder")->isVisible()); // it stays empty

        Click(view, "tabHelp");
        QVERIFY(!recentProjects->isVisible() && !computer->isVisible());
        QVERIFY(Child<QWidget>(view, "lnkProgramHelp")->isVisible());
        Click(view, "tabOpen");
        QVERIFY(computer->isChecked());

        // "Save" without a project: its message, then "Save As".
        p.dialogs.QueueAnswers({TSessionButton::Ok});
        Click(view, "tabSave");
        QCOMPARE(p.dialogs.Shown().back().Text, NoActiveProjectText);
        QVERIFY(!Child<QAbstractButton>(view, "tabSave")->isChecked());
        QVERIFY(Child<QAbstractButton>(view, "tabSaveAs")->isChecked());
        QCOMPARE(title->text(), QStringLiteral("Save As"));
        QVERIFY(!recentProjects->isVisible());
        QVERIFY(view.Model().Visible());

        // "Browse" on "Save As" is the save dialog in its own folder.
        QVERIFY(p.Session().LifeCycle().OpenProjectFile(p.Example("single-fan.DRLX5KProj"), false));
        p.files.QueueAnswer(std::nullopt);
        Click(view, "btnBrowse");
        QCOMPARE(p.files.Requests().back().Title, QStringLiteral("Save Enervisor File"));
        QCOMPARE(p.files.Requests().back().InitialFolder, p.dir.path());
        QVERIFY(view.Model().Visible());
    }

    // The pin of a row turns the row's pin over without opening it; Return
    // on a row opens it.
    void PinsAndReturn()
    {
        TBackstageProgram p;
        p.program.Recent().Add(p.Example("single-fan.DRLX5KProj"));
        TBackstage view(p.program);
        Show(view);
        auto* recent = Child<QListView>(view, "bvgcRecentDocuments");
        const QRect row = recent->visualRect(recent->model()->index(0, 0));
        const QPoint pin(row.right() - 20, row.center().y());
        ClickRow(*recent, 0, pin);
        QVERIFY(p.program.RecentDocuments().Items().at(0).Pinned);
        QVERIFY(!p.Session().ProjectStatus().ProjectActive());
        QVERIFY(view.Model().Visible());
        ClickRow(*recent, 0, pin);
        QVERIFY(!p.program.RecentDocuments().Items().at(0).Pinned);

        // Return on the current row chooses it.
        recent->setCurrentIndex(recent->model()->index(0, 0));
        QTest::keyClick(recent, Qt::Key_Return);
        QVERIFY(p.Session().ProjectStatus().ProjectActive());
        QVERIFY(!view.Model().Visible());
    }

    // The buttons beside the tabs close the view and act.
    void NewCloseProjectAndExit()
    {
        TBackstageProgram p;
        TBackstage view(p.program);
        Show(view);
        QSignalSpy exit(&view, &TBackstage::ExitRequested);
        Click(view, "btnNewProject");
        QVERIFY(p.Session().ProjectStatus().ProjectActive());
        QVERIFY(!view.Model().Visible());

        view.ShowBackstage();
        Click(view, "btnCloseProject");
        QVERIFY(!p.Session().ProjectStatus().ProjectActive());
        QCOMPARE(p.Session().Views().MainView(), TMainView::MainMenu);
        QVERIFY(!view.Model().Visible());

        view.ShowBackstage();
        Click(view, "btnExit");
        QCOMPARE(exit.count(), 1);
        QVERIFY(!view.Model().Visible());

        view.ShowBackstage();
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.Model().Visible());
    }

    // The "Help" page's commands go out as signals (links with their
    // addresses); "Documentation" closes the view over the documentation
    // panel. "About" names the program and its version.
    void HelpAndAboutPages()
    {
        TBackstageProgram p;
        TBackstage view(p.program);
        Show(view);
        Click(view, "tabHelp");
        QSignalSpy help(&view, &TBackstage::ProgramHelpClicked);
        QSignalSpy update(&view, &TBackstage::CheckForUpdateClicked);
        QSignalSpy links(&view, &TBackstage::LinkClicked);
        QSignalSpy feedback(&view, &TBackstage::FeedbackClicked);
        Click(view, "btnProgramHelp");
        Click(view, "btnCheckForUpdate");
        QCOMPARE(help.count(), 1);
        QCOMPARE(update.count(), 1);

        TBackstageInfo info;
        p.program.Recent().SetLinks(info, p.program.Links().Addresses());
        const char* linkNames[] = {"lnkWebSite", "lnkMvProducts", "lnkSoftwareTools"};
        for (int i = 0; i < 3; ++i) {
            auto* link = Child<QLabel>(view, linkNames[i]);
            QVERIFY(link);
            QVERIFY(link->text().contains(info.Links[i].Caption));
            emit link->linkActivated(QStringLiteral("#"));
            QCOMPARE(links.takeFirst().at(0).toString(), info.Links[i].Url);
        }
        QVERIFY(info.Links[2].Url.endsWith("/products/drives/medium-voltage-drives/software-tools"));
        auto* submit = Child<QLabel>(view, "lnkFeedback");
        QVERIFY(submit->text().contains("Submit Comments, Suggestions or Bugs"));
        emit submit->linkActivated(QStringLiteral("#"));
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(Child<QLabel>(view, "lblCheckForUpdateText")->text(),
                 QStringLiteral("Check if an update of this software is available. (Requires internet connection)."));

        Click(view, "btnDocumentation");
        QVERIFY(p.Session().Views().DocumentationVisible());
        QVERIFY(!view.Model().Visible());
        view.ShowBackstage();
        view.CloseBackstage(); // the shell's own close right behind it
        QVERIFY(p.Session().Views().DocumentationVisible());

        view.ShowBackstage();
        Click(view, "tabAbout");
        QCOMPARE(Child<QLabel>(view, "lblVersionInformation")->text(), QStringLiteral("Program Version Information"));
        QCOMPARE(Child<QLabel>(view, "lblMainProgram")->text(), QStringLiteral("Main Program:"));
        QCOMPARE(Child<QLabel>(view, "lblVersion")->text(), QStringLiteral("2.2.0.8"));
        QCOMPARE(Child<QLabel>(view, "lblProgramName")->text(), QStringLiteral("Torveld Enervisor - Medium Voltage"));
        QVERIFY(Child<QWidget>(view, "lblVersion")->isVisible());
    }
};

QTEST_MAIN(TestBackstage)
#include "test_Backstage.moc"
