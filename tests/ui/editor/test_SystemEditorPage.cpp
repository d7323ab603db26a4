// The system editor of Step 3 typed into and clicked as a user does, over the
// real program model and the example projects: out-of-range values clamped
// with one beep, the duty-cycle faults blocking "&Continue" with their
// messages, the drive look-up on the shipped catalog, the application type
// bringing its duty cycle, an opened system shown and the edits stored by
// "&Continue" and "&Update System", and the Step 3 overview's values and
// duty-cycle chart.
#include "DriveCatalog.h"
#include "EditorProgram.h"
#include "ResultCells.h"
#include "SystemEditor.h"

#include <QBarSeries>
#include <QBarSet>
#include "ChartPreview.h"

#include <QChartView>
#include <QValueAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <tuple>

namespace {

// It ends in a slash because Open() appends the bare file name to it.
const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// A catalog that cannot be read ends the whole run through qFatal, since a helper that returns a
// value cannot use QVERIFY to fail just one test.
Inv_Array ShippedCatalog()
{
    Inv_Array catalog;
    const TDriveCatalogReadResult read = ReadDriveCatalogFile(
        std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ", TDriveCatalogReadMode::Load, catalog);
    // A read that reports success but yields no drives counts as a failure too; the look-up test
    // would otherwise fail later, far from the cause.
    if (!read.Success || catalog.Drives.empty())
        qFatal("the shipped drive catalog cannot be read");
    return catalog;
}

// The step pages shown as the main window shows them, an example opened.
struct TProgram : TEditorProgram {
    // The pages must be on screen before a test starts, because the tests ask isVisible() and type
    // through the keyboard focus, and neither works on a window that was not shown.
    explicit TProgram(Inv_Array catalog = {}, TFeatureQuery featureDisabled = {})
        : TEditorProgram(std::move(catalog), std::move(featureDisabled))
    {
        pages->resize(1250, 860);
        pages->show();
    }
    // Hides the base class's Open and takes a bare example name; the explicit TEditorProgram::
    // keeps it from calling itself.
    bool Open(const QString& example) { return TEditorProgram::Open(Examples + example); }
    // Goes to a step through the session and not through a click, so the views are brought up to
    // date here by hand.
    void SelectStep(TabSection page)
    {
        model->Session().Steps().SelectPage(page);
        RefreshAll();
    }
    // The object name of the page on top of the Step 3 stack: pnlStp3_EditSyst while a system is
    // edited, pnlStp3_ProjMgmt while the plant's overview stands there.
    QString Step3View() const
    {
        return Find<QStackedWidget>(QStringLiteral("pnlStp3"))->currentWidget()->objectName();
    }
    // Takes the same index as SelectSystemNode: 3 is the plant's feed-water pump, and the only
    // system of the single-fan example is 1.
    const TWexEnergySystemAnalysis& System(int index) const { return *model->Globals().ProjectAnalysis.Items(index); }
    // The ten time percentages the editor shows.
    QStringList Times() const
    {
        // Parameters 16 to 25 hold the times and 26 to 35 the flows of the same ten points, so
        // point 2 has its time in 17 (edit A117) and its flow in 27 (edit A127).
        QStringList times;
        for (int n = 16; n <= 25; ++n)
            times << EditText(n);
        return times;
    }
    // Every parameter edit of the editor shows its field's text.
    bool EditsShowTheFields() const
    {
        // Compares widget and model by name: an edit's object name is also the name of its field.
        // Edits without such a field are passed over, so a renamed edit drops out of this check
        // instead of failing it.
        for (QLineEdit* edit : editor->findChildren<QLineEdit*>()) {
            const auto field = model->Fields().FindComponent(edit->objectName());
            // The look-up may find nothing or give a null pointer, so both are ruled out before
            // the field's text is read.
            if (field && *field && edit->text() != (*field)->Text()) {
                // The caller's QVERIFY only sees false, so the edit that differs is named here;
                // the search stops at the first one.
                qWarning("%s shows %s", qPrintable(edit->objectName()), qPrintable(edit->text()));
                return false;
            }
        }
        return true;
    }
};

// A single-system example on Step 3, where a single-system project shows its editor.
std::unique_ptr<TProgram> SingleFanOnStep3(Inv_Array catalog = {}, TFeatureQuery featureDisabled = {})
{
    // The program lives on the heap because the connections made in its base class capture this;
    // handing over the unique_ptr leaves its address as it was.
    auto p = std::make_unique<TProgram>(std::move(catalog), std::move(featureDisabled));
    // The window has to be active before anything is typed, as keys and focus changes depend on
    // it. A window that stays inactive or a project that does not open gives a null pointer, so
    // callers check the result with QVERIFY before using it.
    if (!QTest::qWaitForWindowActive(p->pages.get()) || !p->Open(QStringLiteral("single-fan.DRLX5KProj")))
        return nullptr;
    p->SelectStep(Step3);
    return p;
}

} // namespace

// Each test builds its own program, so beeps, shown dialogs and edits start afresh and the tests
// can run in any order or alone. The slots ending in _data fill the rows for the test of the same
// name.
class TestSystemEditorPage : public QObject {
    Q_OBJECT
private slots:
    void leavingAnEditClampsToTheRangeWithOneBeep_data();
    void leavingAnEditClampsToTheRangeWithOneBeep();
    void keyFiltersDropRefusedCharacters_data();
    void keyFiltersDropRefusedCharacters();
    void dutyCycleFaultsBlockContinueWithTheirMessages();
    void motorPowerRunsTheDriveLookUp();
    void applicationTypeBringsItsDutyCycleAndFields();
    void singleSystemIsShownAndContinueStoresTheEdits();
    void labelBoxesAreStoredWhereTheyAreShown();
    void plantSystemIsShownAndUpdateStoresTheEdits();
    void overviewShowsTheSelectedSystem();
    void hiddenRowsFollowTheFields();
    void aSmallPreviewSpacesItsFlowLabels();
};

// The bound column names a limit instead of giving a number; ShownAfterLeaving() asks the editor
// for the value, so the rows hold when a range changes.
void TestSystemEditorPage::leavingAnEditClampsToTheRangeWithOneBeep_data()
{
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound"); // "upper", "lower" or "" (kept)
    QTest::newRow("motor power above the maximum") << 8 << "999999" << "upper";
    QTest::newRow("motor efficiency above the maximum") << 10 << "500" << "upper";
    QTest::newRow("flow percentage above the maximum") << 26 << "500" << "upper";
    // The minus sign has to get past the edit's key filter here; were it dropped, 5 and not -5
    // would reach the clamp.
    QTest::newRow("time percentage below the minimum") << 17 << "-5" << "lower";
    QTest::newRow("hours per day above the maximum") << 1 << "99" << "upper";
    QTest::newRow("installation cost below the minimum") << 14 << "-1" << "lower";
    // The expected text is the typed number run through the program's own formatting, so 25000 is
    // compared in its grouped form and not as typed.
    QTest::newRow("installation cost in range, shown grouped") << 14 << "25000" << "";
}

void TestSystemEditorPage::leavingAnEditClampsToTheRangeWithOneBeep()
{
    QFETCH(int, parameter);
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    QCOMPARE(p->Step3View(), QStringLiteral("pnlStp3_EditSyst"));
    // Created after the project was opened, so it counts only what the edit below causes.
    QSignalSpy changed(p->editor, &TSystemEditorPage::Changed);

    // Leaving with Tab is what sets off the clamping; Retype() alone would leave the value as
    // typed.
    p->TypeAndLeave(TEditorFields::ParameterEditName(parameter), typed);

    // Exactly one beep is expected for a clamped value and none for a kept one, which also means
    // that opening the project and going to Step 3 must be silent.
    QCOMPARE(p->dialogs.Beeps(), bound.isEmpty() ? 0 : 1);
    QCOMPARE(p->EditText(parameter), p->ShownAfterLeaving(parameter, typed, bound));
    QVERIFY(p->EditsShowTheFields());
    // Only a lower bound, so the test does not depend on how many signals one edit sends.
    QVERIFY(changed.count() >= 1);
}

// The typed texts mix accepted and refused characters, so the kept text shows that single keys are
// dropped and not the whole input. "+8e0" would read as the number 8, but with its sign and
// exponent letter gone it becomes 80.
void TestSystemEditorPage::keyFiltersDropRefusedCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters in the motor power") << "A108" << "9x0y0" << "900";
    QTest::newRow("signs in a flow percentage") << "A126" << "+8e0" << "80";
    QTest::newRow("section syntax in the system name") << "SystemIndentification" << "[ID]=fan" << "IDfan";
}

void TestSystemEditorPage::keyFiltersDropRefusedCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    // The edit is not left here, so the text is what the key filter let through, before any
    // clamping or formatting.
    QCOMPARE(p->Retype(field, typed)->text(), kept);
    // What is typed reaches the fields as it is typed.
    const TEditorFields& fields = p->model->Fields();
    QCOMPARE(field == QLatin1String("SystemIndentification") ? fields.SystemIndentification.Text
                                                              : p->model->Fields().FindComponent(field).value()->Text(),
             kept);
}

// One program runs through both faults in turn, each step building on the one before: first a
// repeated flow, then a wrong total, then both put right. The list of shown dialogs grows along
// the way, from one to two, and must stay at two at the end.
void TestSystemEditorPage::dutyCycleFaultsBlockContinueWithTheirMessages()
{
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    auto* duplicate = p->Find<QLabel>(QStringLiteral("DuplicateLabel"));
    auto* total = p->Find<QLabel>(QStringLiteral("TotalDutyCycle"));
    // The example's times 0, 3, 9, 21, 23, 23, 16, 5, 0 and 0 add up to 100, so the 1 typed into
    // the last point further down makes 101.
    QCOMPARE(total->text(), QStringLiteral("100%"));
    QCOMPARE(duplicate->text(), QString());

    // Point 2 at 100 % flow like point 1, both at the normal rate.
    p->TypeAndLeave(QStringLiteral("A127"), QStringLiteral("100"));
    QCOMPARE(duplicate->text(), QStringLiteral("Duplicate"));
    // The answer has to be queued before the click, because the message is asked for and answered
    // while the click is being handled.
    p->dialogs.QueueAnswers({TSessionButton::Ok});
    p->Click(QStringLiteral("btnContinue"));
    QCOMPARE(p->dialogs.Shown().size(), std::size_t{1});
    QCOMPARE(p->dialogs.Shown().back().Text, DuplicateFlowMessage);
    // The message alone is not enough: the step must stay where it was, with the editor still in
    // front.
    QCOMPARE(p->model->Session().Steps().Page(), Step3);
    QCOMPARE(p->Step3View(), QStringLiteral("pnlStp3_EditSyst"));

    // Point 2 at the alternate rate: the same flow twice is allowed.
    p->Click(QStringLiteral("Peak90"));
    // Peak90 is the box of point 2, as its index in PeakSelect shows. Flow and rate together
    // decide what counts as a duplicate, so the label clears although both points still have 100 %
    // flow.
    QVERIFY(p->model->Fields().PeakSelect[2].Checked);
    QCOMPARE(duplicate->text(), QString());

    // A total of 101 %: shown in red, and "&Continue" tells it.
    p->TypeAndLeave(QStringLiteral("A125"), QStringLiteral("1"));
    QCOMPARE(total->text(), QStringLiteral("101%"));
    QCOMPARE(total->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The preview chart's first series turns red along with the total, which is checked in the
    // chart data and not on the widget.
    QCOMPARE(p->model->Results().Charts.DutyChart.Series.front().Color, ChartRed);
    p->dialogs.QueueAnswers({TSessionButton::Ok});
    p->Click(QStringLiteral("btnContinue"));
    QCOMPARE(p->dialogs.Shown().size(), std::size_t{2});
    // The message ends in the same total that the label shows.
    QCOMPARE(p->dialogs.Shown().back().Text, TotalDutyCycleMessage + QStringLiteral("101%"));
    QCOMPARE(p->model->Session().Steps().Page(), Step3);

    // Put right, the step goes on.
    p->TypeAndLeave(QStringLiteral("A125"), QStringLiteral("0"));
    // Compared with the page's own text colour and not with black, so the check holds under any
    // palette.
    QCOMPARE(total->palette().color(QPalette::WindowText), p->editor->palette().color(QPalette::WindowText));
    p->Click(QStringLiteral("btnContinue"));
    QCOMPARE(p->model->Session().Steps().Page(), Step4);
    QCOMPARE(p->dialogs.Shown().size(), std::size_t{2});
}

// The steps depend on each other: the 1000 hp typed first still stands when the current is changed
// to 5, and the failed look-up is what the last click on AutoSearch starts from.
void TestSystemEditorPage::motorPowerRunsTheDriveLookUp()
{
    const Inv_Array catalog = ShippedCatalog();
    // The catalog is passed by value, so the local copy stays whole and can be indexed further
    // down with the model's SelectedDriveIndex.
    const auto p = SingleFanOnStep3(catalog);
    QVERIFY(p);
    const TEditorFields& fields = p->model->Fields();
    // The look-up by itself needs this box checked, and the expected catalog number belongs to the
    // 4160 V class checked next.
    QVERIFY(p->Find<QCheckBox>(QStringLiteral("AutoSearch"))->isChecked());
    QCOMPARE(p->Find<QComboBox>(QStringLiteral("VoltageClass"))->currentText(), QStringLiteral("4160"));
    auto* catNumber = p->Find(QStringLiteral("CatNumber"));
    auto* notFound = p->Find<QLabel>(QStringLiteral("Not_Found"));

    // 1000 hp at 4160 V: the motor's current is estimated, then the drive found.
    p->TypeAndLeave(QStringLiteral("A108"), QStringLiteral("1000"));
    QCOMPARE(catNumber->text(), QStringLiteral("TQ5000-41-01000"));
    QCOMPARE(fields.CatNumber.Text, catNumber->text());
    const int found = p->model->Globals().SelectedDriveIndex;
    // Must come before the cast below: a negative index would turn into a huge unsigned one and
    // read outside the list.
    QVERIFY(found >= 0);
    QCOMPARE(QString::fromStdString(catalog.Drives[static_cast<std::size_t>(found)].CatalogNumber), catNumber->text());
    // While the program looks up the drive itself, the user cannot type a catalog number;
    // unchecking AutoSearch at the end of the test opens the edit again.
    QVERIFY(!catNumber->isEnabled());
    QVERIFY(!notFound->isVisible());
    QCOMPARE(p->Find<QLabel>(QStringLiteral("lblStp3_EditSyst_DrivIden_Valu"))->text(), catNumber->text());
    QVERIFY(p->EditsShowTheFields());
    QCOMPARE(p->EditText(12), QStringLiteral("129,200")); // the drive's price
    // The click sends a signal and nothing more is expected of the editor, so the spy stands in
    // for the receiver.
    QSignalSpy information(p->editor, &TSystemEditorPage::DriveInformationRequested);
    p->Click(QStringLiteral("DriveDimInfo"));
    QCOMPARE(information.count(), 1);

    // A current below every drive's range: the note, and no catalog number.
    p->TypeAndLeave(QStringLiteral("A109"), QStringLiteral("5"));
    QVERIFY(notFound->isVisible());
    QCOMPARE(notFound->text(), QStringLiteral("Unable to find a drive that matches entered data."));
    QCOMPARE(catNumber->text(), QString());
    // The 5 is a valid entry that merely matches no drive, so it is neither clamped nor answered
    // with a beep.
    QCOMPARE(p->dialogs.Beeps(), 0);
    QVERIFY(!p->Find<QPushButton>(QStringLiteral("DriveDimInfo"))->isVisible());

    // Unchecking the look-up lets the user type a catalog number.
    p->Click(QStringLiteral("AutoSearch"));
    QVERIFY(catNumber->isEnabled());
    // The note belongs to the look-up, so it goes away with it even though there is still no
    // drive.
    QVERIFY(!notFound->isVisible());
}

void TestSystemEditorPage::applicationTypeBringsItsDutyCycleAndFields()
{
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    // The user's own duty cycle, which the type's default replaces.
    p->TypeAndLeave(QStringLiteral("A117"), QStringLiteral("4"));
    // The two edits turn 3 and 9 into 4 and 8, so the total stays at 100 and only the single times
    // tell the user's duty cycle from the default one.
    p->TypeAndLeave(QStringLiteral("A118"), QStringLiteral("8"));
    auto* appType = p->Find<QComboBox>(QStringLiteral("AppType"));

    // One application type with the duty cycle it brings. Flows and Times run side by side, entry
    // by entry, over the ten points.
    struct TCase {
        int Type;
        QStringList Flows, Times;
        const char* Shown; // the type's own field
    };
    // The example opens as a fan (0), so starting with 1 and ending with 0 makes each case a real
    // change, and the last one shows the fan's default and not the user's 4 and 8. The cooling
    // tower lists its flows upwards but has the fan's distribution: 90 % flow takes 3 % of the
    // time in both.
    const TCase cases[] = {
        {1, QStringList{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"},
         QStringList{"2", "9", "21", "24", "21", "14", "6", "3", "0", "0"}, "PumpFlowControl"},
        {2, QStringList{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"},
         QStringList{"0", "0", "5", "16", "23", "23", "21", "9", "3", "0"}, "lblStp3_EditSyst_WetBulbTemp1"},
        {0, QStringList{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"},
         QStringList{"0", "3", "9", "21", "23", "23", "16", "5", "0", "0"}, "FanFlowControl"},
    };
    // Exactly one of these three may be visible for a type; the loop below checks the other two as
    // hidden.
    const QStringList typeFields{"FanFlowControl", "PumpFlowControl", "lblStp3_EditSyst_WetBulbTemp1"};
    for (const TCase& c : cases) {
        // Chosen with the keys, as a user does in the list.
        appType->setFocus();
        // Home goes to the first entry, so the number of Down keys is the entry's position in the
        // list and does not depend on the type chosen before.
        QTest::keyClick(appType, Qt::Key_Home);
        for (int i = 0; i < p->model->Fields().AppType.IndexOfId(c.Type); ++i)
            QTest::keyClick(appType, Qt::Key_Down);
        // Makes sure the keys landed on the wanted type before its duty cycle is judged.
        QCOMPARE(p->model->Fields().AppType.SelectedId(-1), c.Type);
        QStringList flows;
        for (int n = 26; n <= 35; ++n)
            flows << p->EditText(n);
        QCOMPARE(flows, c.Flows);
        QCOMPARE(p->Times(), c.Times);
        QCOMPARE(p->Find<QLabel>(QStringLiteral("TotalDutyCycle"))->text(), QStringLiteral("100%"));
        for (const QString& name : typeFields)
            QCOMPARE(p->Find<QWidget>(name)->isVisible(), name == QLatin1String(c.Shown));
        // A136 holds the minimum head, which only a pump has.
        QCOMPARE(p->Find(QStringLiteral("A136"))->isVisible(), c.Type == 1);
    }
}

void TestSystemEditorPage::singleSystemIsShownAndContinueStoresTheEdits()
{
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    QCOMPARE(p->Find(QStringLiteral("SystemIndentification"))->text(), QStringLiteral("Boiler ID fan"));
    QCOMPARE(p->Find<QComboBox>(QStringLiteral("AppType"))->currentText(), QStringLiteral("Fan"));
    // Thousands separators are taken out of a copy of the text, so only the number counts and the
    // edit stays untouched.
    QCOMPARE(QLocale::c().toDouble(p->EditText(8).remove(QLatin1Char(','))), 900.0);
    QCOMPARE(p->Times(), (QStringList{"0", "3", "9", "21", "23", "23", "16", "5", "0", "0"}));
    QVERIFY(p->EditsShowTheFields());

    p->TypeAndLeave(QStringLiteral("SystemIndentification"), QStringLiteral("Boiler ID fan B"));
    p->TypeAndLeave(QStringLiteral("A115"), QStringLiteral("2"));
    // Changes from hours per day to hours per year: A101 gives way to A137, which has to be
    // visible before it can be typed into.
    p->Click(QStringLiteral("YearSelect2"));
    QVERIFY(p->Find(QStringLiteral("A137"))->isVisible());
    QVERIFY(!p->Find(QStringLiteral("A101"))->isVisible());
    p->TypeAndLeave(QStringLiteral("A137"), QStringLiteral("6000"));
    p->Click(QStringLiteral("btnContinue"));

    QCOMPARE(p->model->Session().Steps().Page(), Step4);
    const TWexEnergySystemAnalysis& system = p->System(1);
    QCOMPARE(QString::fromStdString(system.GetApplication_Description()), QStringLiteral("Boiler ID fan B"));
    QCOMPARE(system.GetSystems(), 2);
    // The stored value is 1 for the button named YearSelect2, so the button's number must not be
    // taken for the stored one.
    QCOMPARE(system.GetHoursSelect(), 1);
    QCOMPARE(system.GetHours_PerYear(), 6000);
}

// The feature query passed in answers false for number 13 and leaves the other numbers to
// FeatureDisabled, so only that one switch differs from the usual program.
void TestSystemEditorPage::labelBoxesAreStoredWhereTheyAreShown()
{
    // The label boxes are switched on in this build of the program.
    const auto p = SingleFanOnStep3({}, [](int n) { return n != 13 && FeatureDisabled(n); });
    QVERIFY(p);
    auto* box = p->Find<QComboBox>(QStringLiteral("ccbStp3_EditSyst_FlowPercLabl2"));
    QVERIFY(box->isVisible());
    box->setFocus();
    // The box is not left with Tab, so the label typed last has to be stored by the click on the
    // button alone.
    QTest::keyClicks(box, QStringLiteral("Start-up"));
    p->Click(QStringLiteral("btnContinue"));
    QCOMPARE(p->model->Session().Steps().Page(), Step4);
    QCOMPARE(QString::fromStdString(p->System(1).GetFlow_PercentLabel(2)), QStringLiteral("Start-up"));
    // The neighbouring label must stay empty, which would show a box stored one place off.
    QCOMPARE(QString::fromStdString(p->System(1).GetFlow_PercentLabel(1)), QString());
}

// Both systems are edited in one program, so the second is opened after the first was stored. In a
// plant the way leads from the overview into the editor and back, where a single system goes on to
// Step 4.
void TestSystemEditorPage::plantSystemIsShownAndUpdateStoresTheEdits()
{
    TProgram p;
    QVERIFY(QTest::qWaitForWindowActive(p.pages.get()));
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    p.SelectStep(Step3);
    QCOMPARE(p.Step3View(), QStringLiteral("pnlStp3_ProjMgmt"));
    // The feed-water pump, then the cooling tower: each shown as stored.
    for (const auto& [index, name, type] : {std::tuple{3, "Feed-water pump", "Pump"},
                                            std::tuple{5, "Cooling tower fan", "Cooling Tower"}}) {
        // Selecting the node only marks it in the tree; ShowSelectedSystem() then takes it up.
        // Both are called on the model, so the views need RefreshAll() before the edit button is
        // clicked.
        QVERIFY(p.model->Tree().SelectSystemNode(index));
        p.model->Session().Systems().ShowSelectedSystem();
        p.RefreshAll();
        p.Click(QStringLiteral("btnStp3_ProjMgmt_EditSyst"));
        QCOMPARE(p.Step3View(), QStringLiteral("pnlStp3_EditSyst"));
        QCOMPARE(p.Find(QStringLiteral("SystemIndentification"))->text(), QString::fromLatin1(name));
        QCOMPARE(p.Find<QComboBox>(QStringLiteral("AppType"))->currentText(), QString::fromLatin1(type));
        // Compared with the stored system and not with a fixed number, so the example's motor
        // powers can change without touching the test.
        QCOMPARE(QLocale::c().toDouble(p.EditText(8).remove(QLatin1Char(','))),
                 double(p.System(index).GetMotor_Power()));
        QVERIFY(p.EditsShowTheFields());
        QCOMPARE(p.Find<QWidget>(QStringLiteral("lblStp3_EditSyst_WetBulbTemp1"))->isVisible(), index == 5);
        QCOMPARE(p.Find<QWidget>(QStringLiteral("PumpFlowControl"))->isVisible(), index == 3);

        p.TypeAndLeave(QStringLiteral("A115"), QStringLiteral("3"));
        // Peak80 is the box of point 3, read back below with GetPeak_Select(3).
        p.Click(QStringLiteral("Peak80"));
        p.Click(QStringLiteral("btnStp3_EditSyst_UpdtSyst"));
        QCOMPARE(p.Step3View(), QStringLiteral("pnlStp3_ProjMgmt"));
        QCOMPARE(p.System(index).GetSystems(), 3);
        QVERIFY(p.System(index).GetPeak_Select(3));
        QVERIFY(p.model->Session().ProjectStatus().ProjectModified());
    }
    // Checked after the loop so that it covers both systems: opening, editing and storing valid
    // values must pass without a beep or a question.
    QCOMPARE(p.dialogs.Beeps(), 0);
    QVERIFY(p.dialogs.Shown().empty());
}

// Nothing is typed here, so the test does not wait for an active window as those with keyboard
// input do.
void TestSystemEditorPage::overviewShowsTheSelectedSystem()
{
    TProgram p;
    QVERIFY(p.Open(QStringLiteral("plant.DRLX5KProj")));
    p.SelectStep(Step3);
    // A reference into the model, so it follows each system shown in the loop below.
    const TResultCells& cells = p.model->Results().Cells;
    // The pump has eight flow points with time, the fan seven.
    for (const auto& [index, shownPoints] : {std::pair{3, 8}, std::pair{1, 7}}) {
        QVERIFY(p.model->Tree().SelectSystemNode(index));
        p.model->Session().Systems().ShowSelectedSystem();
        p.RefreshAll();
        // Every value label of the tab shows its cell's text.
        int labels = 0;
        // Labels and cells are matched by object name: for each label the cells 0 to 99 are
        // searched for one that lists it. Labels without a cell, such as captions, are passed
        // over.
        for (QLabel* label : p.overview->findChildren<QLabel*>()) {
            for (int cell = 0; cell < 100; ++cell)
                if (ResultCellLabels(cell).contains(label->objectName())) {
                    QCOMPARE(label->text(), cells.Text(cell));
                    ++labels;
                }
        }
        // Without this count the loop above would also succeed if no name matched at all.
        QVERIFY(labels > 20);
        QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_SystIden_Valu"))->text(),
                 QString::fromStdString(p.System(index).GetApplication_Description()));
        // The minimum head belongs to pumps.
        QCOMPARE(p.Find<QLabel>(QStringLiteral("lblStp3_ProjMgmt_FlowMiniHead_Valu"))->isVisibleTo(p.overview),
                 index == 3);

        // The duty-cycle tab's chart holds the shown points of the system.
        const TChartData& data = p.model->Results().Charts.chtDutyCycle;
        // The chart is followed from the view down to its bars, so the test covers what is drawn
        // and not only the chart data.
        auto* view = p.Find<QChartView>(QStringLiteral("chtDutyCycle"));
        const QList<QAbstractSeries*> series = view->chart()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(series.front());
        QVERIFY(bars);
        QBarSet* set = bars->barSets().front();
        const auto& points = data.Series.front().Points;
        // Counts the points of the model and not the bars, so points without time must already be
        // left out of the data.
        QCOMPARE(static_cast<int>(points.size()), shownPoints);
        // A point's X is the position of its bar, held as a floating-point number; rounding keeps
        // a value such as 2.9999 from being cut to bar 2.
        for (const TChartPoint& point : points)
            QCOMPARE(set->at(static_cast<int>(std::lround(point.X))), point.Y);
        QCOMPARE(set->color(), ChartLightBlue);
    }
}

// A preview as narrow as Step 3's at 1024 x 768 has no room for a flow label
// every 10 %: Qt Charts cut "100" to "1..."; its labels stand every 20 %
// then, and every 10 % again once it is wide.
void TestSystemEditorPage::aSmallPreviewSpacesItsFlowLabels()
{
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    // Has no parent, so it is a window of its own that can be given any size; the program only
    // supplies the chart data.
    TChartPreview preview(QStringLiteral("preview"), nullptr);
    preview.resize(370, 200);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.Show(p->model->Results().Charts.DutyChart, QLocale::c());
    auto* flow = qobject_cast<QValueAxis*>(preview.chart()->axes(Qt::Horizontal).front());
    QVERIFY(flow);
    // The interval is set only once the new size has been laid out, so QTRY_COMPARE keeps the
    // event loop running until the value arrives or the time is up.
    QTRY_COMPARE(flow->tickInterval(), 20.0);
    preview.resize(900, 400);
    QTRY_COMPARE(flow->tickInterval(), 10.0);
    // Going back to the small size shows that the spacing follows the width both ways and does not
    // stay at its last value.
    preview.resize(370, 200);
    QTRY_COMPARE(flow->tickInterval(), 20.0);
}

// Sets the flags directly instead of going through feature switches, so each row is tested apart
// from the rules that decide when it is hidden.
void TestSystemEditorPage::hiddenRowsFollowTheFields()
{
    const auto p = SingleFanOnStep3();
    QVERIFY(p);
    TEditorFields& fields = p->model->Fields();
    // Each row or panel the feature switches may hide, by one control in it.
    const std::pair<bool TEditorFields::*, const char*> rows[] = {
        {&TEditorFields::ApplicationTypeRowVisible, "AppType"},
        {&TEditorFields::FlowControlRowVisible, "FanFlowControl"},
        {&TEditorFields::MinimumHeadVisible, "A136"},
        {&TEditorFields::HoursPerDayRowsVisible, "A102"},
        {&TEditorFields::HoursPerYearRowVisible, "A137"},
        {&TEditorFields::MotorRebatePanelVisible, "A192"},
        {&TEditorFields::MotorRebateIntervalVisible, "rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly"},
        {&TEditorFields::DriveSelectionPanelVisible, "CatNumber"},
        {&TEditorFields::DemandRebateRowVisible, "A113"},
        {&TEditorFields::SystemsRowVisible, "A115"},
        {&TEditorFields::MotorPriceRowVisible, "A195"},
        {&TEditorFields::DriveMotorEfficiencyRowVisible, "A193"},
        {&TEditorFields::VoltageRowVisible, "VoltageClass"},
        {&TEditorFields::FlaRowVisible, "A109"},
        {&TEditorFields::TimesRewoundRowVisible, "A194"},
        {&TEditorFields::RpmRowVisible, "A196"},
        {&TEditorFields::EfficiencyLostPerRewindRowVisible, "A197"},
        {&TEditorFields::DutyCyclePanelVisible, "A116"},
        {&TEditorFields::FlowPercentLabelsVisible, "ccbStp3_EditSyst_FlowPercLabl1"},
        {&TEditorFields::WetBulbColumnVisible, "lblStp3_EditSyst_WetBulbTemp10"},
    };
    // Each turn starts from all flags set, so a row hidden in the turn before cannot make the next
    // one pass.
    const auto showAll = [&] {
        for (const auto& [flag, name] : rows)
            fields.*flag = true;
    };
    showAll();
    p->editor->Refresh();
    // Shows that each control can be seen at all; without it, one that is always hidden would pass
    // the loop below.
    for (const auto& [flag, name] : rows)
        QVERIFY2(p->Find<QWidget>(QLatin1String(name))->isVisibleTo(p->editor), name);
    // One at a time, so a control that follows another row's flag shows.
    for (const auto& [flag, name] : rows) {
        showAll();
        fields.*flag = false;
        // The flags are plain members that tell nobody of a change, so the page has to read them
        // anew.
        p->editor->Refresh();
        QVERIFY2(!p->Find<QWidget>(QLatin1String(name))->isVisibleTo(p->editor), name);
        // The motor power has no flag in the table and must stay, so hiding one row may not take
        // the whole editor with it.
        QVERIFY(p->Find(QStringLiteral("A108"))->isVisibleTo(p->editor));
    }
    showAll();
    // The duty cycle's edits read as text where the switches say so.
    fields.DutyCyclePanelVisible = true;
    // Affects the flow edits only: A126, the first flow, turns read-only and leaves the focus
    // order, while A116, the time of the same point, can still be typed into.
    fields.FlowEditsReadOnly = true;
    p->editor->Refresh();
    QVERIFY(p->Find(QStringLiteral("A126"))->isReadOnly());
    QCOMPARE(p->Find(QStringLiteral("A126"))->focusPolicy(), Qt::NoFocus);
    QVERIFY(!p->Find(QStringLiteral("A116"))->isReadOnly());
}

// Makes the application object and runs the slots. The test class is declared in this source file
// and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestSystemEditorPage)
#include "test_SystemEditorPage.moc"
