// The program setup dialog driven as a user drives it, over the program
// without its windows: the session opens it from "Setup" or for the contact
// information, the clicks and keys go to the real widgets, and the checks
// read the program's options, the settings store and the beeps.
#include "Multip.h"

#include "ProgramModel.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WexEnergyFeatures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Nothing here starts a project.
class TNoAppSelect : public IAppSelectDialog {
public:
    // QFAIL records the failure and returns, so a stray call cannot leave the test waiting in a
    // window.
    void Execute(TAppSelectModel&) override { QFAIL("the application-select dialog was not expected"); }
};

// The build's feature switches with some overridden.
TFeatureQuery Features(std::map<int, bool> overrides)
{
    // The map is captured by value because the query outlives the argument. True means disabled:
    // with AllPages, 9 gives true and takes the built-in drive curve away, 35 gives false and
    // leaves that feature on, and a number missing from the map falls through to the build's
    // FeatureDisabled.
    return [overrides](int n) {
        const auto it = overrides.find(n);
        return it != overrides.end() ? it->second : FeatureDisabled(n);
    };
}

// Every page and row on: the curves can be edited, the drive's too (its
// edit shows only while the drive curve is not the built-in one).
const std::map<int, bool> AllPages = {{7, false},  {8, false},  {9, true},
                                      {35, false}, {18, false}, {29, false}, {39, false}};

// The program as its start-up leaves it, with the real setup dialog.
struct TProgram {
    // Members are built in this order and destroyed in reverse, so the store and the dialogs exist
    // before program, whose initializer uses them, and outlast it. Keep program last.
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs fileDialogs;
    TNoAppSelect appSelect;
    TMultip dialog;
    TProgramModel program;

    explicit TProgram(TFeatureQuery features = {})
        : program(QLocale::c(), store, Inv_Array{},
                  TProgramServices{dialogs, fileDialogs, appSelect, &dialog, std::move(features)})
    {
        program.Session().LifeCycle().FirstDisplay({});
    }

    // Runs act once the dialog is up; a dialog act left open is cancelled so
    // that a failed check cannot hang the test.
    void WhileShown(std::function<void(TMultip&)> act)
    {
        // The zero timer fires once an event loop runs, which is the dialog's own loop, so
        // WhileShown has to be called before the command that opens the dialog, and again for each
        // further opening. A failed check inside act returns from act alone and the test function
        // carries on afterwards; values to be checked there are copied out into locals.
        QTimer::singleShot(0, &dialog, [this, act = std::move(act)] {
            QVERIFY(dialog.isVisible());
            act(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
    }
};

template <class W>
W* Child(const QWidget& dialog, const QString& name)
{
    // findChild searches every level below the dialog and matches both class and object name, so a
    // widget of that name but another class also counts as missing and is named in the warning.
    auto* w = dialog.findChild<W*>(name);
    if (!w)
        qWarning("no %s", qPrintable(name));
    return w;
}

QString CurrentPage(const TMultip& d)
{
    return Child<QTabWidget>(d, "PageControl")->currentWidget()->objectName();
}

// A radio button or check box takes the click on its mark or its text, not
// in the free space its layout may give it.
void Click(const TMultip& d, const QString& button)
{
    auto* b = Child<QAbstractButton>(d, button);
    const bool marked = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
    // A null QPoint makes QTest click the widget's centre, which suits a push button. For a radio
    // button or check box the point lies 6 pixels from the left edge at half height: one 20 pixels
    // high is clicked at (6, 10).
    QTest::mouseClick(b, Qt::LeftButton, {}, marked ? QPoint(6, b->height() / 2) : QPoint());
}

// Goes with "&Next Page" to the page (at most the five pages).
void GoTo(const TMultip& d, const QString& page)
{
    // Moves forward only, and makes no click when the page is already shown. It ends quietly after
    // five clicks if the page is hidden or lies behind, so a test that visits several pages must
    // take them in tab order.
    for (int i = 0; i < 5 && CurrentPage(d) != page; ++i)
        Click(d, "NextPage");
}

// Types into an edit as a user does: focus it, clear it, type.
void Type(QLineEdit* edit, const QString& keys)
{
    // Taking the focus also means that the edit which had it is left, and that sets off the other
    // edit's range check.
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    // Emptying comes before typing so that an empty keys string still has an effect: the edit is
    // left blank.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, keys);
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test builds its own TProgram.
class TestMultip : public QObject {
    Q_OBJECT
private slots:
    // storedCurrency is the text expected under PROGRAM/CS afterwards. The check reads it with "1"
    // as the default, so the two rows expecting "1" hold whether the key has that value or was
    // never written; the euro is stored as "0".
    void CurrencyAndPowerUnitTakeEffectOnOkOnly_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("projectActive");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("kw");
        QTest::addColumn<QString>("storedCurrency");
        QTest::newRow("OK") << "OK" << false << QString::fromUtf8("€") << true << "0";
        QTest::newRow("Cancel") << "Cancel" << false << "$" << false << "1";
        // The project's options change; the store keeps the next project's.
        QTest::newRow("OK with a project") << "OK" << true << QString::fromUtf8("€") << true << "1";
    }
    void CurrencyAndPowerUnitTakeEffectOnOkOnly()
    {
        QFETCH(QString, button);
        QFETCH(bool, projectActive);
        QFETCH(QString, symbol);
        QFETCH(bool, kw);
        QFETCH(QString, storedCurrency);
        TProgram p;
        TVarG5Globals& g = p.program.Globals();
        g.ProjectSettingsMode = projectActive;
        bool shownBefore = false, activeLabel = false;
        p.WhileShown([&](TMultip& d) {
            QCOMPARE(CurrentPage(d), QStringLiteral("Preferences"));
            shownBefore = Child<QRadioButton>(d, "Cur002")->isChecked() && Child<QRadioButton>(d, "Hp")->isChecked();
            activeLabel = Child<QLabel>(d, "ActiveProjectLabel")->isVisible();
            Click(d, "Cur001");
            Click(d, "Kw");
            QVERIFY(Child<QRadioButton>(d, "Cur001")->isChecked());
            QVERIFY(!Child<QRadioButton>(d, "Cur002")->isChecked());
            Click(d, button);
        });
        // ProgramSetup blocks until the dialog is closed, with the clicks above running inside it,
        // and answers true for OK only.
        QCOMPARE(p.program.Session().SetupCommands().ProgramSetup(), button == "OK");
        QVERIFY(shownBefore);
        QCOMPARE(activeLabel, projectActive);
        QCOMPARE(g.CurrencySymbol, symbol);
        QCOMPARE(g.ProjectAnalysis.GetPower_Kw_Selected(), kw);
        QCOMPARE(GetPowerUnits(g), kw ? QStringLiteral("kW") : QStringLiteral("HP"));
        QCOMPARE(p.store.ReadString("PROGRAM", "CS", "1"), storedCurrency);

        // Opened again, the dialog shows what the program now holds.
        bool euroShown = false, kwShown = false;
        // The same dialog object is opened again, so after Cancel this catches radio buttons left
        // as they were clicked: Cur001 and Kw were checked when it closed, yet the dollar and HP
        // must be back.
        p.WhileShown([&](TMultip& d) {
            euroShown = Child<QRadioButton>(d, "Cur001")->isChecked();
            kwShown = Child<QRadioButton>(d, "Kw")->isChecked();
            Click(d, "Cancel");
        });
        QVERIFY(!p.program.Session().SetupCommands().ProgramSetup());
        QCOMPARE(euroShown, symbol != "$");
        QCOMPARE(kwShown, kw);
    }

    // The typed column is the text after the keystroke filter, shown the text after the edit is
    // left. For DE90 the keys 0x.9a5 lose x and a, which gives 0.95, and leaving pads it to
    // 0.9500; for DE100 the 2 stands while typing and becomes the limit 1.5000 with one beep.
    void OutOfRangeEntriesAreClampedWithABeep_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed"); // what the edit holds before leaving it
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("damper above range") << "EfficiencySetup" << "DE100" << "2" << "2" << "1.5000" << 1;
        QTest::newRow("letters refused") << "EfficiencySetup" << "DE90" << "0x.9a5" << "0.95" << "0.9500" << 0;
        QTest::newRow("drive below range") << "EfficiencySetup" << "VfdE100" << "45" << "45" << "50.0" << 1;
        QTest::newRow("valve above range") << "EfficiencySetup" << "VaE10" << "1.2" << "1.2" << "1.0000" << 1;
        QTest::newRow("custom, minus refused") << "CustomEfficiency" << "C2E30" << "-0.5" << "0.5" << "0.5000" << 0;
        // The comma passes the filter, but the entry is not taken as 1.5, which would lie within
        // the limit of 2; it counts as too large and becomes 2.000.
        QTest::newRow("coal above range") << "CarbonFootprint" << "CfpLbs1" << "1,5" << "1,5" << "2.000" << 1;
        QTest::newRow("emptied: the default") << "CarbonFootprint" << "CfpLbs3" << "" << "" << "0.561" << 0;
    }
    void OutOfRangeEntriesAreClampedWithABeep()
    {
        QFETCH(QString, page);
        QFETCH(QString, edit);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        TProgram p(Features(AllPages));
        TVarG5Globals& g = p.program.Globals();
        g.ProjectModified = false;
        QString before, after, modelText;
        p.WhileShown([&](TMultip& d) {
            GoTo(d, page);
            QCOMPARE(CurrentPage(d), page);
            QLineEdit* e = Child<QLineEdit>(d, edit);
            Type(e, keys);
            before = e->text();
            // Typing by itself must not beep; the range is checked when the edit is left.
            QCOMPARE(p.dialogs.Beeps(), 0);
            QTest::keyClick(e, Qt::Key_Tab); // leaves the edit
            QTRY_VERIFY(!e->hasFocus());
            after = e->text();
            modelText = p.program.Setup().PrmEdit(edit)->Text();
            Click(d, "Cancel");
        });
        p.program.Session().SetupCommands().ProgramSetup();
        QCOMPARE(before, typed);
        QCOMPARE(after, shown);
        QCOMPARE(modelText, shown);
        QCOMPARE(p.dialogs.Beeps(), beeps);
        // Expected in each row, though the dialog was cancelled and some entries caused no beep:
        // the edit marks the project without waiting for OK.
        QVERIFY(g.ProjectModified);
    }

    void ResetButtonsRestoreTheDefaults()
    {
        TProgram p(Features(AllPages));
        TVarG5Globals& g = p.program.Globals();
        QMap<QString, QString> afterReset;
        p.WhileShown([&](TMultip& d) {
            GoTo(d, "EfficiencySetup");
            // Each page is changed before its reset button is pressed, so a reset that did nothing
            // would leave 0.5 or Vortex behind for the comparison to find.
            Type(Child<QLineEdit>(d, "DE100"), "0.5");
            Type(Child<QLineEdit>(d, "IvE10"), "0.3");
            Click(d, "EfficiencyReset");
            GoTo(d, "CustomEfficiency");
            Type(Child<QLineEdit>(d, "C1E50"), "0.25");
            Type(Child<QLineEdit>(d, "CustomTitle1"), "Vortex");
            Click(d, "CustomReset");
            GoTo(d, "CarbonFootprint");
            Type(Child<QLineEdit>(d, "CfpLbs1"), "1.2");
            Type(Child<QLineEdit>(d, "CfpLbs"), "0.1");
            Click(d, "CarbonReset");
            // Read after all three resets, so one page's reset spoiling another would show too.
            // Edits on pages that are no longer current still give their text.
            for (const char* name : {"DE100", "IvE10", "C1E50", "CustomTitle1", "CfpLbs1", "CfpLbs"})
                afterReset[name] = Child<QLineEdit>(d, name)->text();
            Click(d, "OK");
        });
        QVERIFY(p.program.Session().SetupCommands().ProgramSetup());
        const QMap<QString, QString> defaults{{"DE100", "1.1100"},      {"IvE10", "0.4200"},  {"C1E50", "1.0000"},
                                              {"CustomTitle1", "Custom 1"}, {"CfpLbs1", "0.733"}, {"CfpLbs", "0.500"}};
        QCOMPARE(afterReset, defaults);
        // "&OK" puts the restored curves into the project's efficiency table.
        QCOMPARE(g.ProjectAnalysis.GetEfficiency(1, 4, 1), 1.11);
        QCOMPARE(g.ProjectAnalysis.GetEfficiency(1, 3, 10), 0.42);
        QCOMPARE(g.Options.Custom1Title, QStringLiteral("Custom 1"));
        QCOMPARE(g.ProjectAnalysis.GetCfp_Lbs1(), 0.733);
    }

    void ContactInformationOpensOnTheReportLayoutPage()
    {
        TProgram p;
        QString page;
        bool memoVisible = false;
        p.WhileShown([&](TMultip& d) {
            page = CurrentPage(d);
            auto* memo = Child<QPlainTextEdit>(d, "CompanyInfo");
            memoVisible = memo->isVisible();
            memo->setFocus();
            QTest::keyClicks(memo, "Torveld Plant");
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, "Main Street 1");
            QTest::keyClicks(Child<QPlainTextEdit>(d, "PrBy"), "J. Doe");
            Click(d, "OK");
        });
        QVERIFY(p.program.Session().SetupCommands().EditContactInformation());
        QCOMPARE(page, QStringLiteral("ReportLayout"));
        QVERIFY(memoVisible);
        QCOMPARE(p.store.ReadString("USER", "CPINFO", {}), QStringLiteral("Torveld Plant\nMain Street 1"));
        QCOMPARE(p.store.ReadString("USER", "PREP", {}), QStringLiteral("J. Doe"));

        // The memo holds no more than the model allows.
        QString kept;
        p.WhileShown([&](TMultip& d) {
            auto* memo = Child<QPlainTextEdit>(d, "PrBy");
            memo->setFocus();
            // The keys follow the six characters of J. Doe kept from the first opening, so the
            // memo is offered 306 in all and must stop at MaxLength. WhileShown then cancels the
            // open dialog.
            QTest::keyClicks(memo, QString(300, u'x'));
            kept = memo->toPlainText();
        });
        p.program.Session().SetupCommands().EditContactInformation();
        QCOMPARE(kept.size(), p.program.Setup().PrBy.MaxLength);
        QVERIFY(kept.startsWith(QStringLiteral("J. Doex")));
    }

    // The first row passes an empty query and so depends on the build's switches: it has to be
    // changed along with them. Its inlet vane row stays unseen because the page holding it is
    // hidden.
    void PagesAndRowsFollowTheFeatureSwitches_data()
    {
        QTest::addColumn<bool>("allPages");
        QTest::addColumn<QStringList>("visited"); // pages from the first with "&Next Page"
        QTest::addColumn<bool>("inletVaneRow");
        QTest::newRow("this build") << false << QStringList{"Preferences", "CarbonFootprint", "ReportLayout"} << false;
        QTest::newRow("every page")
            << true
            << QStringList{"Preferences", "EfficiencySetup", "CustomEfficiency", "CarbonFootprint", "ReportLayout"}
            << true;
    }
    void PagesAndRowsFollowTheFeatureSwitches()
    {
        QFETCH(bool, allPages);
        QFETCH(QStringList, visited);
        QFETCH(bool, inletVaneRow);
        TProgram p(allPages ? Features(AllPages) : TFeatureQuery{});
        QStringList forward, backward, tabs;
        bool rowShown = false;
        p.WhileShown([&](TMultip& d) {
            auto* pages = Child<QTabWidget>(d, "PageControl");
            for (int i = 0; i < pages->count(); ++i)
                if (pages->isTabVisible(i))
                    tabs << pages->widget(i)->objectName();
            for (int i = 0; i < 5; ++i) {
                forward << CurrentPage(d);
                if (CurrentPage(d) == "EfficiencySetup")
                    rowShown = Child<QLineEdit>(d, "IvE100")->isVisible();
                Click(d, "NextPage");
            }
            // Prepending turns the walk back into tab order. In this build backward collects
            // Preferences three times, then CarbonFootprint and ReportLayout, which come down to
            // three pages once duplicates go. Both buttons must stop at the ends: wrapping round
            // would upset the order in the five-page row.
            for (int i = 0; i < 5; ++i) {
                backward.prepend(CurrentPage(d));
                Click(d, "GoBack");
            }
        });
        p.program.Session().SetupCommands().ProgramSetup();
        forward.removeDuplicates();
        backward.removeDuplicates();
        QCOMPARE(tabs, visited);
        QCOMPARE(forward, visited);
        QCOMPARE(backward, visited);
        QCOMPARE(rowShown, inletVaneRow);
    }

    void LogoIsChosenThroughTheLogoDialogAndCleared()
    {
        TProgram p;
        QStringList offered;
        // Takes the place of the file chooser: it notes the path it is given, picks a picture the
        // first time and cancels from then on.
        p.dialog.SetLogoDialog([&](const QString& current) -> std::optional<QString> {
            offered << current;
            if (offered.size() == 1)
                return QStringLiteral("/pictures/plant.png");
            return std::nullopt; // cancelled
        });
        QString chosen, hint, afterCancel, afterClear;
        p.WhileShown([&](TMultip& d) {
            GoTo(d, "ReportLayout");
            QLineEdit* name = Child<QLineEdit>(d, "LogoFileN");
            Type(name, "/old.png");
            Click(d, "LogoSelect");
            chosen = name->text();
            hint = name->toolTip();
            Click(d, "LogoSelect");
            afterCancel = name->text();
            Click(d, "LogoClear");
            afterClear = name->text();
            Click(d, "LogoSelect");
            Click(d, "OK");
        });
        QVERIFY(p.program.Session().SetupCommands().ProgramSetup());
        QCOMPARE(offered, (QStringList{"/old.png", "/pictures/plant.png", ""}));
        QCOMPARE(chosen, QStringLiteral("/pictures/plant.png"));
        QCOMPARE(hint, chosen);
        QCOMPARE(afterCancel, chosen);
        QVERIFY(afterClear.isEmpty());
        QVERIFY(p.program.Globals().Options.LogoFileName.isEmpty());
    }

    // Deactivating the dialog (closing it, even with "&Cancel") takes the CO2
    // factor edits into their parameters, unchecked.
    void ClosingTakesTheCo2FactorsIntoTheParameters()
    {
        TProgram p;
        TVarG5Globals& g = p.program.Globals();
        p.WhileShown([&](TMultip& d) {
            GoTo(d, "CarbonFootprint");
            // Leaving CfpLbs1 for CfpLbs3 runs its range check, so 9 becomes 2.0 with the one
            // beep. CfpLbs3 is not left before Cancel, so its 0.9 reaches the parameter only
            // through the closing.
            Type(Child<QLineEdit>(d, "CfpLbs1"), "9");
            Type(Child<QLineEdit>(d, "CfpLbs3"), "0.9");
            Click(d, "Cancel");
        });
        QVERIFY(!p.program.Session().SetupCommands().ProgramSetup());
        QCOMPARE(g.Prm.PrmValue(39), 2.0f); // left for the next edit: clamped
        QCOMPARE(g.Prm.PrmValue(41), 0.9f); // still focused when the dialog closed
        QCOMPARE(p.dialogs.Beeps(), 1);
    }

    void ChecksAndUnitsGoToTheOptions()
    {
        TProgram p;
        TVarG5Globals& g = p.program.Globals();
        QString weight;
        p.WhileShown([&](TMultip& d) {
            QVERIFY(!Child<QCheckBox>(d, "L1")->isVisible()); // "Welcome message" stays hidden
            // A click flips a box: L2 starts checked and ends with the introduction off, L4 starts
            // clear and ends on.
            Click(d, "L2");
            Click(d, "L4");
            Click(d, "Metric");
            Click(d, "Cur004");
            Type(Child<QLineEdit>(d, "CurrCustom"), "CHFX"); // three characters at most
            Click(d, "OK");
        });
        QVERIFY(p.program.Session().SetupCommands().ProgramSetup());
        QVERIFY(!g.Options.ShowIntroScreen);
        QVERIFY(g.Options.AutoPowerUnit);
        QVERIFY(g.Options.MetricUnits);
        QCOMPARE(g.CurrencySymbol, QStringLiteral("CHF"));
        p.WhileShown([&](TMultip& d) {
            GoTo(d, "CarbonFootprint");
            weight = Child<QLabel>(d, "WeightLabel")->text();
        });
        p.program.Session().SetupCommands().ProgramSetup();
        QCOMPARE(weight, QStringLiteral("kg"));
    }
};

QTEST_MAIN(TestMultip)
#include "test_Multip.moc"
