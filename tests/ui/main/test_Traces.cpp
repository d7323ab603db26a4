// The editor's "Import..." and Step 4's "How is this computed?" used as a
// user does, in the real window: the preview's guesses for a ";" log with a
// decimal comma and a tab log with a header, choices changed and the duty
// cycle accepted into the editor; a folder refused with the reader's message;
// the trace panel's inputs of three figures against the value log it saves,
// opened from a figure's context menu too; a save that fails.
#include "ProgramWindow.h"

#include "ComputationTrace.h"
#include "DutyCycleImportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace {

QString WriteLog(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile f(dir.filePath(QLatin1String(name)));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
    return f.fileName();
}

template <typename T> T& In(QWidget& d, const char* name)
{
    T* found = d.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return *found;
}

// The editor's ten time edits by flow percent.
std::map<int, int> EditorTimes(TProgramWindow& w)
{
    std::map<int, int> times;
    for (int i = 1; i <= 10; ++i)
        times[w.Get<QLineEdit>(qPrintable(QStringLiteral("A1%1").arg(25 + i))).text().toInt()] =
            w.Get<QLineEdit>(qPrintable(QStringLiteral("A1%1").arg(15 + i))).text().toInt();
    return times;
}

// The value log's lines, "Name[i, j]" to its number, the shown system's
// part only unless project (then the project's part).
std::map<QString, double> ParseValueLog(const QString& path, bool project)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    std::map<QString, double> values;
    int section = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line == "---sta---")
            ++section;
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0 || section != (project ? 2 : 1))
            continue;
        QByteArray text = line.mid(colon + 2);
        text.replace(",", "");
        double v = std::nan("");
        std::from_chars(text.constData(), text.constData() + text.size(), v);
        values[QString::fromLatin1(line.left(colon))] = v;
    }
    return values;
}

} // namespace

class TestTraces : public QObject {
    Q_OBJECT
private slots:
    // A week of 15-minute data in "dd.MM.yyyy HH:mm;60,5" form with a
    // header: every guess is shown, and "Accept" fills the editor.
    void ASemicolonLogWithADecimalCommaIsGuessedAndAccepted()
    {
        TProgramWindow w;
        NewProject(w, "imgFan", "BitBtn1");
        w.Session().Steps().SelectPage(Step3);
        w.form->RefreshFromSession();
        // 3 hours at 60,5 % (nearest 60), 1 hour at 82,4 % (nearest 80).
        QByteArray log = "Zeit;Durchfluss\r\n";
        for (int q = 0; q <= 16; ++q)
            log += QStringLiteral("02.03.2026 %1:%2;%3\r\n")
                       .arg(q / 4, 2, 10, QLatin1Char('0'))
                       .arg(q % 4 * 15, 2, 10, QLatin1Char('0'))
                       .arg(q < 12 ? QStringLiteral("60,5") : QStringLiteral("82,4"))
                       .toLatin1();
        w.files.QueueAnswer(WriteLog(w.temp, "week.csv", log));
        bool shown = false;
        WhenModal([&](QDialog& d) {
            shown = true;
            QCOMPARE(d.objectName(), QStringLiteral("DutyCycleImportDialog"));
            QCOMPARE(In<QComboBox>(d, "cboImportSeparator").currentText(), QStringLiteral("Semicolon (;)"));
            QCOMPARE(In<QComboBox>(d, "cboImportDecimalMark").currentText(), QStringLiteral("Comma (,)"));
            QVERIFY(In<QCheckBox>(d, "chkImportHeader").isChecked());
            QCOMPARE(In<QComboBox>(d, "cboImportTimeFormat").currentText(), QStringLiteral("dd.MM.yyyy HH:mm"));
            QCOMPARE(In<QSpinBox>(d, "spnImportTimeColumn").value(), 1);
            QCOMPARE(In<QSpinBox>(d, "spnImportValueColumn").value(), 2);
            QCOMPARE(In<QComboBox>(d, "cboImportKind").currentText(), QStringLiteral("Flow"));
            QCOMPARE(In<QDoubleSpinBox>(d, "spnImportFullScale").value(), 100.0);
            QCOMPARE(In<QDoubleSpinBox>(d, "spnImportGapLimit").value(), 1.0);
            auto& rows = In<QTableWidget>(d, "tblImportFirstRows");
            QCOMPARE(rows.columnCount(), 2);
            QCOMPARE(rows.item(0, 1)->text(), QStringLiteral("Durchfluss"));
            QCOMPARE(rows.item(1, 1)->text(), QStringLiteral("60,5"));
            QVERIFY2(In<QLabel>(d, "lblImportCovered").text().startsWith(QStringLiteral("4.00 hours covered")),
                     qPrintable(In<QLabel>(d, "lblImportCovered").text()));
            QVERIFY(In<QLabel>(d, "lblImportSkipped").text().contains(QStringLiteral("0 gaps")));
            QVERIFY(!In<QLabel>(d, "lblImportReason").isVisible());
            ClickIn(d, "btnImportAccept");
            QVERIFY(!d.isVisible());
        });
        w.Click("btnStp3_EditSyst_DutyCyclImport");
        QVERIFY(shown);
        QCOMPARE(w.files.Requests().back().Title, QStringLiteral("Import Duty Cycle"));
        const std::map<int, int> times = EditorTimes(w);
        QCOMPARE(times.at(60), 75);
        QCOMPARE(times.at(80), 25);
        QCOMPARE(w.Get<QLabel>("TotalDutyCycle").text(), QStringLiteral("100%"));
    }

    // A tab log with a header of speed in rpm: speed and its full scale are
    // guessed; the user's choices (full scale, value column) go to the
    // preview and its result follows; a column without numbers cannot be
    // accepted.
    void ATabLogWithAHeaderFollowsTheUsersChoices()
    {
        TProgramWindow w;
        NewProject(w, "imgPump", "BitBtn1");
        w.Session().Steps().SelectPage(Step3);
        w.form->RefreshFromSession();
        QByteArray log = "Timestamp\tPump speed (rpm)\tState\n";
        // 2 hours at 1780 rpm, 2 hours at 890 rpm, every 30 minutes.
        for (int h = 0; h <= 8; ++h)
            log += QStringLiteral("2026-01-05T%1:%2:00Z\t%3\trunning\n")
                       .arg(h / 2, 2, 10, QLatin1Char('0'))
                       .arg(h % 2 * 30, 2, 10, QLatin1Char('0'))
                       .arg(h < 4 ? 1780 : 890)
                       .toLatin1();
        const std::map<int, int> before = EditorTimes(w);
        w.files.QueueAnswer(WriteLog(w.temp, "speed.tsv", log));
        WhenModal([&](QDialog& d) {
            QCOMPARE(In<QComboBox>(d, "cboImportSeparator").currentText(), QStringLiteral("Tab"));
            QVERIFY(In<QCheckBox>(d, "chkImportHeader").isChecked());
            QCOMPARE(In<QComboBox>(d, "cboImportTimeFormat").currentText(), QStringLiteral("ISO 8601"));
            QCOMPARE(In<QSpinBox>(d, "spnImportValueColumn").value(), 2);
            QCOMPARE(In<QComboBox>(d, "cboImportKind").currentText(), QStringLiteral("Speed"));
            QCOMPARE(In<QDoubleSpinBox>(d, "spnImportFullScale").value(), 1780.0);
            QCOMPARE(In<QTableWidget>(d, "tblImportFirstRows").columnCount(), 3);
            QVERIFY(In<QLabel>(d, "lblImportTimes").text().contains(QStringLiteral("100 %: 50 %")));
            // The rated speed typed: 1780 is 89 % (nearest 90), 890 is 44.5 % (nearest 40).
            auto& scale = In<QDoubleSpinBox>(d, "spnImportFullScale");
            scale.setValue(2000);
            QVERIFY2(In<QLabel>(d, "lblImportTimes").text().contains(QStringLiteral("90 %: 50 %")),
                     qPrintable(In<QLabel>(d, "lblImportTimes").text()));
            QVERIFY(In<QLabel>(d, "lblImportTimes").text().contains(QStringLiteral("40 %: 50 %")));
            // The state column holds no numbers: nothing to accept.
            In<QSpinBox>(d, "spnImportValueColumn").setValue(3);
            QVERIFY(In<QLabel>(d, "lblImportReason").isVisible());
            QVERIFY(!In<QPushButton>(d, "btnImportAccept").isEnabled());
            In<QSpinBox>(d, "spnImportValueColumn").setValue(2);
            QVERIFY(In<QPushButton>(d, "btnImportAccept").isEnabled());
            ClickIn(d, "btnImportAccept");
        });
        w.Click("btnStp3_EditSyst_DutyCyclImport");
        std::map<int, int> expected;
        for (const auto& [flow, time] : before)
            expected[flow] = flow == 90 || flow == 40 ? 50 : 0;
        QCOMPARE(EditorTimes(w), expected);
    }

    // "Cancel" and a log that cannot be read leave the editor as it was; the
    // reader's message is shown.
    void AFolderIsRefusedAndCancelChangesNothing()
    {
        TProgramWindow w;
        NewProject(w, "imgFan", "BitBtn1");
        w.Session().Steps().SelectPage(Step3);
        w.form->RefreshFromSession();
        const std::map<int, int> before = EditorTimes(w);
        w.files.QueueAnswer(w.temp.path());
        w.dialogs.QueueAnswers({TSessionButton::Ok});
        w.Click("btnStp3_EditSyst_DutyCyclImport");
        QCOMPARE(w.dialogs.Shown().back().Text, DutyCycleLogNotReadText.arg(w.temp.path(), "Is a directory"));
        w.files.QueueAnswer(WriteLog(w.temp, "flow.csv", "2026-01-05 00:00,30\n2026-01-05 01:00,30\n"));
        WhenModal([](QDialog& d) { ClickIn(d, "btnImportCancel"); });
        w.Click("btnStp3_EditSyst_DutyCyclImport");
        QCOMPARE(EditorTimes(w), before);
    }

    // Step 4's calculation view of the plant's system 2: the panel's inputs
    // of three figures are the value log's numbers (the log saved from the
    // panel itself).
    void TheTracePanelsInputsAreTheValueLogs()
    {
        TProgramWindow w;
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false));
        w.Session().Steps().SelectPage(Step4);
        w.form->RefreshFromSession();
        w.Click("btnStp4_Over_SystCalc");
        w.form->RefreshFromSession();
        const QString logFile = w.temp.filePath("plant.log");
        w.files.QueueAnswer(logFile);
        int checked = 0;
        WhenModal([&](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("ComputationTracePanel"));
            ClickIn(d, "btnTraceSaveValueLog");
            QCOMPARE(In<QLabel>(d, "lblTraceSaved").text(), QStringLiteral("Saved to ") + logFile);
            const std::map<QString, double> system = ParseValueLog(logFile, false);
            const std::map<QString, double> project = ParseValueLog(logFile, true);
            QVERIFY(system.size() > 500);
            auto& figure = In<QComboBox>(d, "cboTraceFigure");
            auto& tree = In<QTreeWidget>(d, "treTraceInputs");
            for (const int cell : {14, 28, 20}) {
                figure.setCurrentIndex(figure.findData(cell));
                QVERIFY(tree.topLevelItemCount() >= 2);
                // An input the log does not print (the total of identical
                // systems) is checked through its own inputs, which it does.
                std::function<void(QTreeWidgetItem*)> check = [&](QTreeWidgetItem* item) {
                    const QString name = item->text(2);
                    if (name.endsWith(QStringLiteral(" (not logged)"))) {
                        tree.expandItem(item);
                        QVERIFY(item->childCount() > 0);
                        for (int c = 0; c < item->childCount(); ++c)
                            check(item->child(c));
                        return;
                    }
                    const double value = item->data(1, Qt::UserRole + 2).toDouble();
                    const auto& part = name.endsWith(QStringLiteral(" (project)")) ? project : system;
                    const auto it = part.find(QString(name).remove(QStringLiteral(" (project)")));
                    QVERIFY2(it != part.end(), qPrintable(name));
                    if (std::isinf(value))
                        QVERIFY2(std::isnan(it->second), qPrintable(name));
                    else
                        QVERIFY2(std::fabs(it->second - value) <= 1e-9 * std::max(1.0, std::fabs(value)),
                                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(name).arg(value).arg(it->second)));
                    ++checked;
                };
                for (int i = 0; i < tree.topLevelItemCount(); ++i)
                    check(tree.topLevelItem(i));
            }
            // An input opens to its own inputs.
            QTreeWidgetItem* first = tree.topLevelItem(0);
            tree.expandItem(first);
            QVERIFY(first->childCount() > 0);
            tree.setCurrentItem(first);
            QVERIFY(!In<QLabel>(d, "lblTraceSelectedFormula").text().isEmpty());
            ClickIn(d, "btnTraceClose");
        });
        w.Click("pnlStp4_SystCalc_View_Trace");
        QVERIFY(checked >= 6);
    }

    // A figure's context menu opens the panel on that figure; a save into a
    // folder that is not there says why and writes nothing.
    void AFiguresContextMenuOpensItsTrace()
    {
        TProgramWindow w;
        QVERIFY(w.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false));
        w.Session().Steps().SelectPage(Step4);
        w.form->RefreshFromSession();
        auto& label = w.Get<QLabel>("Tot_Kw_Saved3"); // cell 32, the project's energy saved
        QString shownFigure;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().front()->text(), QStringLiteral("How is this computed?"));
            // The box's copy actions stay on the figure's menu.
            QStringList texts;
            for (const QAction* a : menu->actions())
                texts << a->text();
            QVERIFY2(texts.contains(QStringLiteral("Copy Table")), qPrintable(texts.join(u',')));
            WhenModal([&](QDialog& d) {
                shownFigure = In<QComboBox>(d, "cboTraceFigure").currentData().toString();
                QVERIFY(In<QLabel>(d, "lblTraceFormula").text().startsWith(QStringLiteral("The sum over")));
                w.files.QueueAnswer(w.temp.filePath("gone/plant.log"));
                w.dialogs.QueueAnswers({TSessionButton::Ok});
                ClickIn(d, "btnTraceSaveValueLog");
                QVERIFY(In<QLabel>(d, "lblTraceSaved").text().isEmpty());
            });
            menu->actions().front()->trigger();
            menu->close();
        });
        emit label.customContextMenuRequested(label.rect().center());
        QCOMPARE(shownFigure, QStringLiteral("32"));
        QCOMPARE(w.dialogs.Shown().back().Text,
                 ValueLogNotSavedText.arg(w.temp.filePath("gone/plant.log"), "No such file or directory"));
        QVERIFY(!QFile::exists(w.temp.filePath("gone")));
    }
};

int RunTraceTests(int argc, char** argv)
{
    TestTraces tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_Traces.moc"
