// What the user types is what gets saved. Every field of Steps 1, 2 and 3 and
// of the program setup is set in the real window to a value of its own; the
// close of the window then asks to save; the project is saved, closed and
// opened again, and the field shows the value, the file holds it under its
// key, and the figures of the reopened project are those computed before the
// save (and differ from the untouched project's where the field is an input
// of the calculation). For a new single-system project and for the example
// plant (multi-system). Then the batch tool against the window: the same
// multi-system file, whose items carry different utility values, gives the
// same value log and result cells both ways.
#include "Backstage.h"
#include "ProgramWindow.h"
#include "WexDebugLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QtTest>

#include <sstream>

namespace {

// One field as a user changes it.
struct TTypedField {
    const char* Name;      // the control the user changes, which shows the value again after reopening
    int Page;              // step page 0..4, or SetupPage for the program setup
    QString Value;         // text typed, the item picked, or empty for a click
    QString FileText;      // what the file holds for it: "KEY=VALUE" (items) or "[SECTION]\r\nVALUE"
    bool CalculationInput; // the figures change with it
    // A pump's field is changed in a pump (a new pump project, the plant's
    // first pump), every other in a fan.
    bool Pump = false;
    // Changed first, on the same page: what makes the field shown, or keeps
    // the duty cycle at 100 %.
    std::vector<std::pair<const char*, QString>> Before = {};
};
constexpr int SetupPage = -1;

QString Section(const char* name, const QString& value)
{
    return QStringLiteral("[%1]\r\n%2").arg(QLatin1String(name), value);
}

// The fields both kinds of project have: Steps 1 and 2 and the setup.
QList<TTypedField> ProjectFields()
{
    return {
        {"ProjectFor", Step1, "Mill 7", Section("PROJECT", "Mill 7"), false},
        {"ContactFor", Step1, "R. Typist", Section("CONTACT", "R. Typist"), false},
        {"TitleFor", Step1, "Energy lead", Section("TITLE", "Energy lead"), false},
        {"CompanyFor", Step1, "Paper Co", Section("COMPANY", "Paper Co"), false},
        {"AddressFor", Step1, "2 Quay", Section("ADDRESS", "2 Quay"), false},
        {"CityFor", Step1, "Harbor", Section("CITY", "Harbor"), false},
        {"StateFor", Step1, "NS", Section("STATE", "NS"), false},
        {"ZipFor", Step1, "54321", Section("ZIP", "54321"), false},
        {"CountryFor", Step1, "Farland", Section("COUNTRY", "Farland"), false},
        {"AreaCodeFor", Step1, "777", Section("TEL-AREA", "777"), false},
        {"TelFor", Step1, "1234 567", Section("TELNUM", "1234 567"), false},
        {"FaxFor", Step1, "1234 568", Section("FAXNUM", "1234 568"), false},
        {"EmailFor", Step1, "r@mill.example", Section("EMAIL", "r@mill.example"), false},
        {"UtilityName", Step2, "North Grid", "UNM=North Grid", false},
        {"A104", Step2, "0.137", "URT=0.137", true},
        {"A105", Step2, "0.061", "ART=0.061", false},
        {"A106", Step2, "12.75", "DCH=12.75", true},
        {"KvaKw", Step2, "kVA", "CHU=1", true},
        {"Cur001", SetupPage, {}, Section("CURRENCY MODE", "0"), true},
        {"Kw", SetupPage, {}, Section("POWER", "KW"), true},
        {"Metric", SetupPage, {}, Section("DIMENSION MODE", "1"), true},
        {"Cfp02", SetupPage, {}, Section("CARBON FOOTPRINT MODE", "1"), true},
        {"CfpLbs1", SetupPage, "1.234", Section("CFP01", "1.234"), true},
        {"CfpDes", SetupPage, "Biogas", Section("CARBON FOOTPRINT TITLE", "Biogas"), false},
        {"CfpLbs", SetupPage, "0.777", Section("CFPC1", "0.777"), true, false, {{"Cfp04", {}}}},
        {"CurrCustom", SetupPage, "CHF", Section("CUSTOM CURRENCY", "CHF"), true, false, {{"Cur004", {}}}},
    };
}

// The system editor's fields (Step 3).
QList<TTypedField> SystemFields()
{
    return {
        {"SystemIndentification", Step3, "Mill fan", "APP=Mill fan", false},
        {"FanFlowControl", Step3, "Bypass Damper", "FLW=4", true},
        {"A101", Step3, "20", "HPD=20", true},
        {"A102", Step3, "5", "DPW=5", true},
        {"A103", Step3, "40", "WPY=40", true},
        {"A192", Step3, "40", "UMR=40", true},
        {"rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly", Step3, {}, "UMI=0", false},
        {"A112", Step3, "123456", "SPR=123456", true},
        {"A113", Step3, "750", "DMR=750.00", true},
        {"A114", Step3, "45000", "INC=45000", true},
        {"A115", Step3, "3", "NSY=3", true},
        {"A108", Step3, "750", "MHP=750", true},
        {"A110", Step3, "94.5", "MEF=94.5", true},
        {"VoltageClass", Step3, "4160", "MVL=1", false},
        {"A109", Step3, "95", "MFL=95.0", false},
        {"Peak90", Step3, {}, "PRS=0,1,0,0,0,0,0,0,0,0;", false},
        {"CatNumber", Step3, "TQX-77", "CAT=TQX-77", false},
        {"cboStp3_EditSyst_UtilMotrPowrRebt_Unit", Step3, "$/hp", "URP=0", false, false, {{"A192", "40"}}},
        {"YearSelect2", Step3, {}, "HSL=1", false},
        {"A137", Step3, "4000", "HPY=4000", true, false, {{"YearSelect2", {}}}},
        // A time moved from the second point to the first.
        {"A116", Step3, "3", "DTC=3,0,9,21,23,23,16,5,0,0;", true, false, {{"A117", "0"}}},
        {"A127", Step3, "95", "FTC=100,95,80,70,60,50,40,30,20,10;", true},
        {"AppType", Step3, "Pump", "ATP=1", true},
        {"PumpFlowControl", Step3, "Bypass Valve", "FLW=4", true, true},
        {"A136", Step3, "25", "MHR=25.0", false, true},
    };
}

// The result texts of the calculation a step change runs.
QStringList Figures(TProgramWindow& w)
{
    w.Session().Calculation().PrepareCalculation();
    QStringList texts;
    for (int cell = 0; cell <= ResultCellHigh; ++cell)
        texts << w.form->Model().Results().Cells.Text(cell);
    return texts;
}

void ShowPage(TProgramWindow& w, int page)
{
    w.Get<QTabWidget>("PageControl1").setCurrentIndex(page);
    w.form->RefreshFromSession();
    // The window has the focus again after the dialogs, as for a user.
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
}

// The plant's system of that name (a system whose type changed is written
// with its new category, so its place in the file moves).
int SystemNamed(TProgramWindow& w, const std::string& name)
{
    for (int i = 1; i <= w.Session().ProjectStatus().SystemCount(); ++i)
        if (w.form->Model().Globals().ProjectAnalysis.Items(i)->GetApplication_Description() == name)
            return i;
    return 0;
}

// A multi-system project's system in the editor ("&Edit System").
void EditSystem(TProgramWindow& w, const std::string& name)
{
    ShowPage(w, Step3);
    QVERIFY(w.form->Model().Tree().SelectSystemNode(SystemNamed(w, name)));
    w.form->RefreshFromSession();
    w.Click("btnStp3_ProjMgmt_EditSyst");
    QVERIFY(w.Shows("SystemEditorView"));
}

// Changes a control as a user does (type and leave, pick an item with the
// keys, click) and returns what it shows then.
QString Change(QWidget& control, const QString& value)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        if (!button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(&control);
    auto* combo = qobject_cast<QComboBox*>(&control);
    if (combo && combo->isEditable())
        edit = combo->lineEdit();
    if (edit) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, value);
        QTest::keyClick(edit, Qt::Key_Tab);
        return edit->text();
    }
    if (combo) {
        combo->setFocus(Qt::MouseFocusReason);
        const int wanted = combo->findText(value);
        for (int guard = 0; combo->currentIndex() != wanted && guard < combo->count(); ++guard)
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        return combo->currentText();
    }
    return QStringLiteral("not a control the user changes");
}

QString Shown(const QWidget& control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->currentText();
    return {};
}

// The setup dialog from the backstage: action runs in it while it is up,
// then "&OK" or "&Cancel".
void InSetup(TProgramWindow& w, const std::function<void(QDialog&)>& action, bool accept)
{
    WhenModal([&](QDialog& d) {
        action(d);
        if (accept)
            ClickIn(d, "OK");
    });
    w.Click("ApplicationButton");
    w.form->Backstage().findChild<QAbstractButton*>(QStringLiteral("btnSetup"))->click();
}

// The field set, the save question on closing, Save, the file, Close
// Project, Open and the field again.
void TypeSaveAndReopen(const TTypedField& field, bool multiSystem)
{
    TProgramWindow w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    const QString file = w.temp.filePath(QStringLiteral("typed.DRLX5KProj"));
    if (multiSystem) {
        QVERIFY(QFile::copy(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), file));
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(file, false));
    } else {
        NewProject(w, field.Pump ? "imgPump" : "imgFan", "BitBtn1");
    }
    w.form->RefreshFromSession();
    const QStringList untouched = Figures(w);
    // In the plant: its first fan or its first pump, named again after the
    // reopening by what the field made its name.
    const std::string edited = field.Pump ? "Feed-water pump" : "Boiler ID fan";
    const std::string reopened =
        QByteArray(field.Name) == "SystemIndentification" ? field.Value.toStdString() : edited;

    // The change.
    QString shown;
    if (field.Page == SetupPage) {
        InSetup(w, [&](QDialog& d) {
            for (const auto& [name, value] : field.Before)
                Change(*d.findChild<QWidget*>(QLatin1String(name)), value);
            auto* control = d.findChild<QWidget*>(QLatin1String(field.Name));
            QVERIFY2(control, field.Name);
            shown = Change(*control, field.Value);
        }, true);
    } else {
        if (field.Page == Step3 && multiSystem)
            EditSystem(w, edited);
        else
            ShowPage(w, field.Page);
        for (const auto& [name, value] : field.Before)
            Change(w.Get(name), value);
        QWidget& control = w.Get(field.Name);
        QVERIFY2(control.isVisible(), field.Name);
        shown = Change(control, field.Value);
        if (field.Page == Step3 && multiSystem)
            w.Click("btnStp3_EditSyst_UpdtSyst");
    }
    QVERIFY2(!shown.isEmpty(), field.Name);

    // Closing the window asks (from the main menu, where a close request of
    // the step pages leads); "Cancel" keeps it open.
    w.form->RefreshFromSession();
    w.Session().Views().ShowMainMenu();
    w.form->RefreshFromSession();
    w.dialogs.ClearShown();
    w.dialogs.QueueAnswers({TSessionButton::Cancel});
    w.form->close();
    QCOMPARE(w.dialogs.Shown().size(), std::size_t{1});
    QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Save active project?"));
    QVERIFY(w.form->isVisible());

    // Save.
    if (!multiSystem)
        w.files.QueueAnswer(file);
    w.dialogs.QueueAnswers({TSessionButton::Ok});
    QVERIFY(w.Session().LifeCycle().SaveProject());
    QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Project Saved."));
    const QStringList saved = Figures(w);
    if (field.CalculationInput)
        QVERIFY2(saved != untouched, field.Name);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    QVERIFY2(text.contains(field.FileText), qPrintable(field.FileText));

    // Close and reopen: the field, the figures.
    QVERIFY(w.Session().LifeCycle().CloseProject());
    QVERIFY(!w.dialogs.AnswersLeft());
    // A file the program refuses is told in a box: answered here, so the
    // test fails with its text instead of waiting for a user.
    w.dialogs.QueueAnswers({TSessionButton::Ok});
    const std::size_t boxes = w.dialogs.Shown().size();
    const bool opened = w.Session().LifeCycle().OpenProjectFile(file, false);
    w.dialogs.ClearAnswers();
    QVERIFY2(w.dialogs.Shown().size() == boxes, qPrintable(w.dialogs.Shown().back().Text));
    QVERIFY(opened);
    w.form->RefreshFromSession();
    QVERIFY(!w.Session().ProjectStatus().ProjectModified());
    if (field.Page == SetupPage) {
        QString again;
        InSetup(w, [&](QDialog& d) { again = Shown(*d.findChild<QWidget*>(QLatin1String(field.Name))); }, false);
        QCOMPARE(again, shown);
    } else {
        if (field.Page == Step3 && multiSystem)
            EditSystem(w, reopened);
        else
            ShowPage(w, field.Page);
        // A number left after typing shows without grouping, one loaded
        // with it ("123456" and "123,456"): the same value.
        QCOMPARE(Shown(w.Get(field.Name)).remove(u','), shown.remove(u','));
    }
    QCOMPARE(Figures(w), saved);
}

void AddRows(const QList<TTypedField>& fields, const std::function<bool(const TTypedField&)>& wanted = {})
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < fields.size(); ++i)
        if (!wanted || wanted(fields[i]))
            QTest::newRow(fields[i].Name) << i;
}

QList<TTypedField> AllFields()
{
    return ProjectFields() + SystemFields();
}

} // namespace

class TestWhatIsTyped : public QObject {
    Q_OBJECT
private slots:
    void SingleSystemProject_data() { AddRows(AllFields()); }
    void SingleSystemProject()
    {
        QFETCH(int, row);
        TypeSaveAndReopen(AllFields()[row], false);
    }

    // In a multi-system project every calculation gives the system the
    // editor's demand-charge rebate, as it gives the Step 2 values: a
    // rebate typed for one system does not stay that system's alone. The
    // plant's first system already runs at 4160 V.
    void MultiSystemProject_data()
    {
        AddRows(AllFields(), [](const TTypedField& f) {
            return QByteArray(f.Name) != "A113" && QByteArray(f.Name) != "VoltageClass";
        });
    }
    void MultiSystemProject()
    {
        QFETCH(int, row);
        TypeSaveAndReopen(AllFields()[row], true);
    }

    // A number typed past its range into a field that still has the focus
    // (the quick-access Save takes none) is clamped as leaving the field
    // would: written as typed, the file could not be opened again.
    void ANumberStillBeingTypedIsSavedInItsRange()
    {
        TProgramWindow w;
        NewProject(w, "imgFan", "BitBtn1");
        ShowPage(w, Step3);
        auto& edit = w.Get<QLineEdit>("A113");
        edit.setFocus(Qt::MouseFocusReason);
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("1500"));
        const QString file = w.temp.filePath(QStringLiteral("typing.DRLX5KProj"));
        w.files.QueueAnswer(file);
        w.dialogs.QueueAnswers({TSessionButton::Ok});
        w.Click("qaSaveProject");
        QCOMPARE(w.dialogs.Shown().back().Text, QStringLiteral("Project Saved."));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("\r\nDMR=999.00\r\n"));
        QVERIFY(w.Session().LifeCycle().CloseProject());
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(file, false));
        QCOMPARE(w.form->Model().Globals().ProjectAnalysis.Items(1)->GetDemand_Rebate(), 999.0f);
    }

    // The plant with a first item whose rate, alternate rate, demand charge,
    // utility name and kW/kVA differ from the last one's: opened in the
    // window and in the batch tool, the same value log and the same cells of
    // every system as selecting it after the step change shows.
    void TheBatchToolCalculatesAsTheWindow()
    {
        QFile plant(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"));
        QVERIFY(plant.open(QIODevice::ReadOnly));
        QByteArray bytes = plant.readAll();
        const auto replaceFirst = [&bytes](const QByteArray& from, const QByteArray& to) {
            const qsizetype at = bytes.indexOf(from);
            QVERIFY(at >= 0);
            bytes.replace(at, from.size(), to);
        };
        replaceFirst("URT=0.085", "URT=0.150");
        replaceFirst("ART=0.120", "ART=0.040");
        replaceFirst("DCH=9.50", "DCH=2.00");
        replaceFirst("CHU=0", "CHU=1");
        replaceFirst("UNM=Valley Electric", "UNM=Old Utility");

        TProgramWindow w;
        const QString file = w.temp.filePath(QStringLiteral("rates.DRLX5KProj"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();

        QVERIFY(w.Session().LifeCycle().OpenProjectFile(file, false));
        w.form->RefreshFromSession();
        std::ostringstream logText;
        TWexDebugLog log(logText);
        w.Session().Calculation().PrepareCalculation(&log);
        QByteArray windowCells;
        TResultCells& cells = w.form->Model().Results().Cells;
        for (int system = 1; system <= w.Session().ProjectStatus().SystemCount(); ++system) {
            std::vector<int> written;
            cells.OnCellChanged = [&written](int cell) { written.push_back(cell); };
            QVERIFY(w.form->Model().Tree().SelectSystemNode(system));
            cells.OnCellChanged = nullptr;
            std::sort(written.begin(), written.end());
            written.erase(std::unique(written.begin(), written.end()), written.end());
            for (int cell : written)
                if (cell >= 2)
                    windowCells += QStringLiteral("system %1 cell %2: %3\n")
                                       .arg(system)
                                       .arg(cell)
                                       .arg(cells.Text(cell))
                                       .toUtf8();
        }

        const auto cli = [&](const QStringList& arguments) {
            QProcess p;
            p.start(QStringLiteral(DORLIX_CLI), QStringList{QStringLiteral("calc"), file} + arguments +
                                                    QStringList{QStringLiteral("--defaults"), QStringLiteral("--locale"),
                                                                QStringLiteral("C")});
            [&] {
                QVERIFY(p.waitForFinished(60000));
                QCOMPARE(p.exitCode(), 0);
            }();
            return p.readAllStandardOutput();
        };
        const QByteArray cliLog = cli({QStringLiteral("--value-log"), QStringLiteral("-")});
        QVERIFY(!cliLog.isEmpty());
        QCOMPARE(cliLog, QByteArray::fromStdString(logText.str()));
        QCOMPARE(cli({QStringLiteral("--cells")}), windowCells);
    }
};

int RunWhatIsTypedTests(int argc, char** argv)
{
    TestWhatIsTyped tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_WhatIsTyped.moc"
