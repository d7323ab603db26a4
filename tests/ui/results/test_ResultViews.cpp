// The Step 4 result views placed in the real step pages, over the real
// program model with the example projects opened and calculated through the
// workflow: every label shows its result cell's text and colour, the panels
// follow the session, and a reset shows "N/A" again.
#include "ResultViewsProgram.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The label names of the Step 4 cells: every cell label except those of the
// Step 3 project overview.
QStringList Step4LabelNames()
{
    QStringList names;
    for (int cell = ResultCellLow; cell <= ResultCellHigh; ++cell)
        for (const QString& name : ResultCellLabels(cell))
            if (!name.startsWith(QLatin1String("lblStp3_")) && !name.startsWith(QLatin1String("lblApplTypeAggr_")))
                names << name;
    return names;
}

// A click on a button the user can see.
bool Click(TResultViewsProgram& p, const QString& name)
{
    auto* button = p.pages->findChild<QPushButton*>(name);
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Every Step 4 label exists once and shows its cell: the text, and the
// cell's font colour or else the page's own. Tells the first difference.
bool ShowsTheCells(TResultViewsProgram& p)
{
    const QColor pageColor = p.pages->palette().color(QPalette::WindowText);
    for (const QString& name : Step4LabelNames()) {
        const QList<QLabel*> found = p.pages->findChildren<QLabel*>(name);
        if (found.size() != 1) {
            qWarning("%lld labels named %s", static_cast<long long>(found.size()), qPrintable(name));
            return false;
        }
        const TResultCell& cell = p.Cells().Cell(*ResultCellOfLabel(name));
        const QColor shown = found[0]->palette().color(QPalette::WindowText);
        const QColor expected = cell.FontColor.value_or(pageColor);
        if (found[0]->text() != cell.Text || shown != expected) {
            qWarning("%s shows \"%s\" in %s, the cell holds \"%s\" in %s", qPrintable(name),
                     qPrintable(found[0]->text()), qPrintable(shown.name()), qPrintable(cell.Text),
                     qPrintable(expected.name()));
            return false;
        }
    }
    return true;
}

// The labels of a view are on screen, but for those of a hidden row.
bool OnScreen(const QWidget* view)
{
    if (!view->isVisible())
        return false;
    for (const QString& name : Step4LabelNames())
        if (const auto* label = view->findChild<QLabel*>(name);
            label && label->parentWidget()->isVisibleTo(view) && !label->isVisible()) {
            qWarning("%s is not shown", qPrintable(name));
            return false;
        }
    return true;
}

} // namespace

class TestResultViews : public QObject {
    Q_OBJECT
private slots:
    void TheViewsShowTheCalculatedProject_data();
    void TheViewsShowTheCalculatedProject();
    void TheCalculationViewFollowsTheChosenSystem();
    void ANewProjectShowsNotAvailable();
    void TheUtilityRebateRowFollowsTheRebateInterval_data();
    void TheUtilityRebateRowFollowsTheRebateInterval();
    void FeatureSwitchesHideTheirRows_data();
    void FeatureSwitchesHideTheirRows();
    void TheSystemNameIsShownAsTyped_data();
    void TheSystemNameIsShownAsTyped();
};

void TestResultViews::TheViewsShowTheCalculatedProject_data()
{
    QTest::addColumn<QString>("example");
    QTest::newRow("multi-system plant") << QStringLiteral("plant.DRLX5KProj");
    QTest::newRow("single fan") << QStringLiteral("single-fan.DRLX5KProj");
}

void TestResultViews::TheViewsShowTheCalculatedProject()
{
    QFETCH(QString, example);
    TResultViewsProgram p;
    // Before any project: the cells as the program starts, no colour of their own.
    QVERIFY(ShowsTheCells(p));

    QVERIFY(p.OpenBytes(example, {}));
    QVERIFY(p.ToStep4());
    QCOMPARE(p.ShownStep4View(), QStringLiteral("pnlStp4_Over"));
    // The project was calculated: its totals and payback are figures now.
    for (int cell : {17, 19, 32, 11, 27, 59})
        QVERIFY2(p.Cells().Text(cell) != NotAvailableText, qPrintable(QString::number(cell)));
    QVERIFY(p.Cells().Cell(21).FontColor.has_value());
    QVERIFY(ShowsTheCells(p));
    QVERIFY(OnScreen(p.overview));
    QVERIFY(!p.calculation->isVisible());

    QVERIFY(Click(p, QStringLiteral("btnStp4_Over_SystCalc")));
    QCOMPARE(p.ShownStep4View(), QStringLiteral("pnlStp4_SystCalc"));
    for (int cell : {91, 14, 15, 30, 8, 20, 63})
        QVERIFY2(p.Cells().Text(cell) != NotAvailableText, qPrintable(QString::number(cell)));
    QVERIFY(ShowsTheCells(p));
    QVERIFY(OnScreen(p.calculation));
    QVERIFY(!p.overview->isVisible());
}

void TestResultViews::TheCalculationViewFollowsTheChosenSystem()
{
    TResultViewsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.ToStep4());
    auto* chooser = p.pages->findChild<QComboBox*>(QStringLiteral("cboStp4_Over_DefdSyst"));
    QVERIFY(chooser && chooser->isVisible() && chooser->count() >= 2);
    auto* name = p.calculation->findChild<QLabel*>(QStringLiteral("SystemIdLabel"));
    QVERIFY(name);

    QStringList shown;
    for (int item : {0, 1}) {
        chooser->setCurrentIndex(item);
        emit chooser->activated(item);
        QVERIFY(Click(p, QStringLiteral("btnStp4_Over_SystCalc")));
        QCOMPARE(p.ShownStep4View(), QStringLiteral("pnlStp4_SystCalc"));
        QVERIFY(ShowsTheCells(p));
        shown << name->text();
        // "&Go Back" from the calculation view: the overview again, recalculated.
        QVERIFY(p.Act([](TProjectSession& s) { return s.Steps().StepBack(); }));
        QCOMPARE(p.ShownStep4View(), QStringLiteral("pnlStp4_Over"));
        QVERIFY(ShowsTheCells(p));
    }
    // Two systems, two names: the view shows the system chosen, not the last one calculated.
    QVERIFY2(shown[0] != shown[1], qPrintable(shown.join(QLatin1String(" / "))));
}

void TestResultViews::ANewProjectShowsNotAvailable()
{
    TResultViewsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.ToStep4());
    auto* payback = p.overview->findChild<QLabel*>(QStringLiteral("PaybackLabel023"));
    QVERIFY(payback && payback->text() != NotAvailableText);

    p.appSelect.Clicks = [](TAppSelectModel& m) { m.Start2Click(); };
    if (p.Session().ProjectStatus().ProjectModified())
        p.dialogs.QueueAnswers({TSessionButton::No}); // the plant is not saved
    QVERIFY(p.Act([](TProjectSession& s) { return s.LifeCycle().NewProject(); }));
    for (const QString& name : Step4LabelNames())
        QCOMPARE(p.pages->findChild<QLabel*>(name)->text(), NotAvailableText);
    QVERIFY(ShowsTheCells(p));
}

void TestResultViews::TheUtilityRebateRowFollowsTheRebateInterval_data()
{
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<bool>("rowShown");
    QTest::newRow("one-time rebate") << QByteArray("UMI=1") << false;
    QTest::newRow("yearly rebate") << QByteArray("UMI=0") << true;
}

void TestResultViews::TheUtilityRebateRowFollowsTheRebateInterval()
{
    QFETCH(QByteArray, interval);
    QFETCH(bool, rowShown);
    TResultViewsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("single-fan.DRLX5KProj"), {{"UMI=1", interval}}));
    QVERIFY(p.ToStep4());
    QVERIFY(Click(p, QStringLiteral("btnStp4_Over_SystCalc")));
    auto* row = p.calculation->findChild<QWidget*>(QStringLiteral("pnlStp4_SystCalc_UtilRebt"));
    QVERIFY(row);
    QCOMPARE(row->isVisible(), rowShown);
    QCOMPARE(p.model->Results().UtilityRebatePanelVisible, rowShown);
    QVERIFY(ShowsTheCells(p));
}

void TestResultViews::FeatureSwitchesHideTheirRows_data()
{
    QTest::addColumn<bool>("programSwitches");
    QTest::addColumn<int>("switchedOff");
    QTest::addColumn<bool>("applicationTypeShown");
    QTest::addColumn<bool>("incentiveNoteShown");
    // The shipped program has switch 43 off: no incentive note.
    QTest::newRow("as shipped") << true << 0 << true << false;
    QTest::newRow("every switch on") << false << 0 << true << true;
    QTest::newRow("application types off") << false << 1 << false << true;
}

void TestResultViews::FeatureSwitchesHideTheirRows()
{
    QFETCH(bool, programSwitches);
    QFETCH(int, switchedOff);
    QFETCH(bool, applicationTypeShown);
    QFETCH(bool, incentiveNoteShown);
    TFeatureQuery query;
    if (!programSwitches)
        query = [switchedOff](int feature) { return feature == switchedOff; };
    TResultViewsProgram p(query);
    QVERIFY(p.OpenBytes(QStringLiteral("single-fan.DRLX5KProj"), {}));
    QVERIFY(p.ToStep4());
    auto* note = p.overview->findChild<QLabel*>(QStringLiteral("lblStp4_Over_ProjCostAndRebt_Note"));
    QVERIFY(note);
    QCOMPARE(note->isVisible(), incentiveNoteShown);
    QCOMPARE(note->text(), QStringLiteral("Note: Does not include total project utility incentive."));
    QVERIFY(Click(p, QStringLiteral("btnStp4_Over_SystCalc")));
    auto* type = p.calculation->findChild<QWidget*>(QStringLiteral("pnlStp4_SystCalc_ApplType"));
    QVERIFY(type);
    QCOMPARE(type->isVisible(), applicationTypeShown);
    QVERIFY(ShowsTheCells(p));
}

void TestResultViews::TheSystemNameIsShownAsTyped_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("name");
    QTest::newRow("no description") << QByteArray("APP=") << QStringLiteral("<No Name>: 001");
    QTest::newRow("markup typed") << QByteArray("APP=<b>ID fan</b>") << QStringLiteral("<b>ID fan</b>");
}

void TestResultViews::TheSystemNameIsShownAsTyped()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, name);
    TResultViewsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("single-fan.DRLX5KProj"), {{"APP=Boiler ID fan", description}}));
    QVERIFY(p.ToStep4());
    QVERIFY(Click(p, QStringLiteral("btnStp4_Over_SystCalc")));
    auto* label = p.calculation->findChild<QLabel*>(QStringLiteral("SystemIdLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), name);
    // Every character is drawn: nothing is taken for a markup tag.
    QVERIFY(label->sizeHint().width() >= QFontMetrics(label->font()).horizontalAdvance(name));
}

QTEST_MAIN(TestResultViews)
#include "test_ResultViews.moc"
