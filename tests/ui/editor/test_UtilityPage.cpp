// The utility page typed into as a user types, over the real program model:
// out-of-range rates clamped with a beep on leaving the edit, the key filters,
// an opened example project's utility values, "Restore", the choices written
// back and the rows the feature switches hide.
#include "EditorProgram.h"
#include "SystemEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the utility page's real widgets with simulated mouse and keyboard input and compares what
// they show with the editor model behind them. Each test builds its own TProgram, which brings the
// step pages up on Step 2, so no page state passes from one test to the next. Where a test writes
// model fields directly, it calls Refresh before looking at the page again. Tests that count
// change signals attach the spy after their set-up, so that the count belongs to the steps being
// tested.
const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The utility page shown in the step pages' Step 2, as the main window shows it.
struct TProgram : TEditorProgram {
    // The base part is built before this initialiser runs, so utility already has its value here.
    TUtilityPage* page = utility;

    TProgram()
    {
        pages->resize(1100, 720);
        pages->show();
        // Widgets on a tab that is not current are hidden and cannot take the keyboard focus, so
        // the tab is chosen before any test types.
        pages->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(TabSection::Step2);
    }
    // Hides the base's Open, so the call must stay qualified: an unqualified one would call this
    // method again without end.
    bool Open(const QString& example) { return TEditorProgram::Open(Examples + example); }
    // Reads the edit in the C locale, so "0.085" means the same on every machine. Text that is no
    // number gives 0, which fails a comparison with a non-zero value.
    double Number(const QString& name) const { return QLocale::c().toDouble(Find(name)->text()); }
};

} // namespace

class TestUtilityPage : public QObject {
    Q_OBJECT
private slots:
    void leavingAnEditClampsToTheRangeWithOneBeep_data();
    void leavingAnEditClampsToTheRangeWithOneBeep();
    void keyFiltersDropRefusedCharacters_data();
    void keyFiltersDropRefusedCharacters();
    void showsAnOpenedProjectsUtilityValues();
    void restoreShowsTheDefaults();
    void choicesAndNameAreWrittenBack();
    void hiddenRowsFollowTheFields();
};

void TestUtilityPage::leavingAnEditClampsToTheRangeWithOneBeep_data()
{
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound"); // "upper", "lower" or "" (kept)
    QTest::newRow("rate above the maximum") << 4 << "999999" << "upper";
    QTest::newRow("alternate rate above the maximum") << 5 << "999999" << "upper";
    QTest::newRow("demand charge below the minimum") << 6 << "-5" << "lower";
    QTest::newRow("rebate below the minimum") << 7 << "-1" << "lower";
    // The counter-case: 0.07 has an empty bound and expects no beep, so a check that beeped on
    // every leave would fail here.
    QTest::newRow("rate in range") << 4 << "0.07" << "";
}

void TestUtilityPage::leavingAnEditClampsToTheRangeWithOneBeep()
{
    QFETCH(int, parameter);
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    TProgram p;
    // An edit gets the keyboard focus only in an active window, and the clamping depends on the
    // focus leaving the edit.
    QVERIFY(QTest::qWaitForWindowActive(p.page));
    QVERIFY(p.page->isVisible());
    const QString name = TEditorFields::ParameterEditName(parameter);
    QSignalSpy changed(p.page, &TUtilityPage::Changed);

    p.TypeAndLeave(name, typed);

    QCOMPARE(p.dialogs.Beeps(), bound.isEmpty() ? 0 : 1);
    QVERIFY(!p.Find(name)->hasFocus());
    // The page shows the text the editor's check wrote, in the parameter's format.
    QCOMPARE(p.Find(name)->text(), p.ModelText(parameter));
    // The comparison above ties the page to the model and this one ties the model to the expected
    // text; both are needed to prove what the page shows.
    QCOMPARE(p.ModelText(parameter), p.ShownAfterLeaving(parameter, typed, bound));
    // Only a lower bound, because typing signals as well and the number of keys differs from row
    // to row.
    QVERIFY(changed.count() >= 1);
}

void TestUtilityPage::keyFiltersDropRefusedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The filter drops single characters and keeps the rest in order: "0a.0b9" loses a and b,
    // which leaves "0.09".
    QTest::newRow("letters in the rate") << "A104" << "0a.0b9" << "0.09";
    QTest::newRow("letters and signs in the demand charge") << "A106" << "1x2+y" << "12";
    // Only the brackets and the equals sign go; the space is kept.
    QTest::newRow("section syntax in the utility name") << "UtilityName" << "Val[ley]= Power" << "Valley Power";
}

void TestUtilityPage::keyFiltersDropRefusedCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TProgram p;
    QVERIFY(QTest::qWaitForWindowActive(p.page));
    QCOMPARE(p.Retype(field, typed)->text(), kept);
    // What is typed reaches the model as it is typed.
    const QString inModel = field == QLatin1String("UtilityName")
                                ? p.model->Fields().UtilityName.Text
                                : p.model->Fields().FindComponent(field).value()->Text();
    // The model has to hold the filtered text, not the raw keys.
    QCOMPARE(inModel, kept);
}

void TestUtilityPage::showsAnOpenedProjectsUtilityValues()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    // The example's utility: Valley Electric, 0.085 a kWh, 0.120 off-peak,
    // a demand charge of 9.50.
    QCOMPARE(p.Find(QStringLiteral("UtilityName"))->text(), QStringLiteral("Valley Electric"));
    // Compared as numbers, so 0.12 and 0.120 pass alike; the margin absorbs binary rounding. The
    // loop below checks the exact text.
    QVERIFY(qAbs(p.Number(QStringLiteral("A104")) - 0.085) < 1e-6);
    QVERIFY(qAbs(p.Number(QStringLiteral("A105")) - 0.12) < 1e-6);
    QVERIFY(qAbs(p.Number(QStringLiteral("A106")) - 9.5) < 1e-6);
    const TEditorFields& fields = p.model->Fields();
    for (int n : {4, 5, 6, 7})
        QCOMPARE(p.Find(TEditorFields::ParameterEditName(n))->text(), p.ModelText(n));
    QCOMPARE(p.Find<QRadioButton>(QStringLiteral("Incentive01"))->isChecked(), fields.Incentive01.Checked);
    QCOMPARE(p.Find<QRadioButton>(QStringLiteral("Incentive02"))->isChecked(), fields.Incentive02.Checked);
    // The two comparisons above would also pass with both buttons clear or both set; this one
    // demands exactly one.
    QVERIFY(fields.Incentive01.Checked != fields.Incentive02.Checked);
    QCOMPARE(p.Find<QComboBox>(QStringLiteral("KvaKw"))->currentText(), fields.KvaKw.SelectedText());
    // Two empty texts would compare equal, so the model must really have a choice.
    QVERIFY(!fields.KvaKw.SelectedText().isEmpty());
}

void TestUtilityPage::restoreShowsTheDefaults()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    // Away from every default first: yearly, kVA.
    QTest::mouseClick(p.Find<QRadioButton>(QStringLiteral("Incentive02")), Qt::LeftButton);
    p.model->Fields().KvaKw.SetItemIndex(1);
    p.page->Refresh();
    // Attached after the click and the refresh above, so that only the restore is counted.
    QSignalSpy changed(p.page, &TUtilityPage::Changed);

    QTest::mouseClick(p.Find<QPushButton>(QStringLiteral("btnStp2_Util_Restore")), Qt::LeftButton);

    // Several fields are reset, yet the page reports them as one change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(p.Find(QStringLiteral("UtilityName"))->text(), QString());
    const TPrmTable& prm = p.model->Globals().Prm;
    for (int n : {4, 5, 6, 7}) {
        const QString name = TEditorFields::ParameterEditName(n);
        QCOMPARE(p.Find(name)->text(), prm.PrmDefaultText(n));
    }
    // Without this, a default equal to the project's 0.085 would let the loop above pass on a
    // restore that did nothing.
    QVERIFY(p.Find(QStringLiteral("A104"))->text() != QStringLiteral("0.085"));
    QVERIFY(p.Find<QRadioButton>(QStringLiteral("Incentive01"))->isChecked());
    QVERIFY(!p.Find<QRadioButton>(QStringLiteral("Incentive02"))->isChecked());
    QCOMPARE(p.Find<QComboBox>(QStringLiteral("KvaKw"))->currentText(), QStringLiteral("kW"));
    QCOMPARE(p.dialogs.Beeps(), 0);
}

void TestUtilityPage::choicesAndNameAreWrittenBack()
{
    TProgram p;
    QVERIFY(QTest::qWaitForWindowActive(p.page));
    TEditorFields& fields = p.model->Fields();
    QSignalSpy changed(p.page, &TUtilityPage::Changed);

    QTest::mouseClick(p.Find<QRadioButton>(QStringLiteral("Incentive02")), Qt::LeftButton);
    QVERIFY(fields.Incentive02.Checked);
    QVERIFY(!fields.Incentive01.Checked);
    QTest::mouseClick(p.Find<QRadioButton>(QStringLiteral("Incentive01")), Qt::LeftButton);
    QVERIFY(fields.Incentive01.Checked);
    QVERIFY(!fields.Incentive02.Checked);
    // No interval chosen shows neither button checked.
    fields.Incentive01.Checked = false;
    // Refresh has to stay silent: the signal total at the end of the test leaves no room for one
    // from here.
    p.page->Refresh();
    QVERIFY(!p.Find<QRadioButton>(QStringLiteral("Incentive01"))->isChecked());
    QVERIFY(!p.Find<QRadioButton>(QStringLiteral("Incentive02"))->isChecked());

    auto* kvaKw = p.Find<QComboBox>(QStringLiteral("KvaKw"));
    kvaKw->setFocus();
    // A real key press takes the box through its own change handling. One step down must land on
    // kVA, so the box has to start on the entry above it.
    QTest::keyClick(kvaKw, Qt::Key_Down);
    QCOMPARE(fields.KvaKw.ItemIndex(), kvaKw->currentIndex());
    QCOMPARE(fields.KvaKw.SelectedText(), QStringLiteral("kVA"));

    // Cleared because the choices above may have set it; otherwise the check below would not show
    // that typing sets it.
    p.model->Globals().ProjectModified = false;
    QLineEdit* name = p.Find(QStringLiteral("UtilityName"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Grid Co"));
    QCOMPARE(fields.UtilityName.Text, QStringLiteral("Grid Co"));
    QVERIFY(p.model->Globals().ProjectModified);
    // Two interval clicks and one step in the box make 3; "Grid Co" is 7 characters with its
    // space, each signalled as typed, so 10 in all.
    QCOMPARE(changed.count(), 3 + 7);
}

void TestUtilityPage::hiddenRowsFollowTheFields()
{
    TProgram p;
    TEditorFields& fields = p.model->Fields();
    // isVisibleTo counts hidden parents between the control and the page, so a control inside a
    // hidden panel reads as not shown.
    const auto shown = [&](const char* name) { return p.Find<QWidget>(QString::fromLatin1(name))->isVisibleTo(p.page); };
    // As the feature switches left them at start-up.
    QCOMPARE(shown("A105"), fields.AlternateRateVisible);
    QCOMPARE(shown("A106"), fields.DemandChargePanelVisible);
    QCOMPARE(shown("A107"), fields.UtilityRebatePanelVisible);
    QCOMPARE(shown("KvaKw"), fields.KvaKwVisible);

    // The order matters: the loop ends with every switch off, which is where the last step starts.
    for (bool visible : {true, false}) {
        fields.AlternateRateVisible = fields.DemandChargePanelVisible = fields.KvaKwVisible = visible;
        fields.UtilityRebatePanelVisible = fields.IncentiveIntervalVisible = visible;
        p.page->Refresh();
        for (const char* name : {"A105", "A106", "A107", "Incentive01", "Incentive02", "KvaKw"})
            QVERIFY2(shown(name) == visible, name);
        // These three must stay even when all the switches are off.
        QVERIFY(shown("A104") && shown("UtilityName") && shown("btnStp2_Util_Restore"));
    }
    // The interval alone: the rebate stays.
    fields.UtilityRebatePanelVisible = true;
    // Only the rebate switch is on again, so interval buttons tied to that switch instead of their
    // own would reappear.
    p.page->Refresh();
    QVERIFY(shown("A107"));
    QVERIFY(!shown("Incentive01") && !shown("Incentive02"));
}

QTEST_MAIN(TestUtilityPage)
#include "test_UtilityPage.moc"
