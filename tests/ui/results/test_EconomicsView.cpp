// The economics view of Step 4 on the real program model with the example
// plant: the ranking sorts by a click on a column heading, copies as
// tab-separated columns to the clipboard and exports its CSV; the tornado's
// bars are the computed sensitivities; the inputs apply to the project.
#include "EconomicsView.h"
#include "ResultViewsProgram.h"

#include <QAction>
#include <QBarSet>
#include <QCheckBox>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the economics view through simulated clicks and compares what it shows with the figures
// of the program model. The fixture adds the view to the Step 4 results page of the shared program
// and gives the tests helpers that read ranking cells and press buttons. The tests open the
// example plant, go to Step 4 so that the project is calculated, and only then read tables, chart
// or clipboard. Answers to file and message dialogs are queued before the click that asks for
// them.
struct TEconomicsProgram : TResultViewsProgram {
    TEconomicsView* view = nullptr;
    TEconomicsProgram()
    {
        view = new TEconomicsView(*model, dialogs, files, pages->Step4Results());
    }
    // Step 4 chosen; then the window refreshes every view, this one too.
    bool Step4()
    {
        const bool shown = ToStep4();
        // RefreshAll covers only the pages, the overview and the calculation view, so this view is
        // refreshed here, after ToStep4 has recalculated the project.
        view->Refresh();
        return shown;
    }
    // Reads the cells from the top row down, so the list has the order on screen. Each cell must
    // hold an item, since its text is read unchecked.
    QStringList Column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < view->Ranking()->rowCount(); ++r)
            texts << view->Ranking()->item(r, c)->text();
        return texts;
    }
    void ClickHeading(int c)
    {
        QHeaderView* header = view->Ranking()->horizontalHeader();
        // The middle of the section, in viewport coordinates: one starting at 100 and 80 wide is
        // clicked at x = 140. Near a section's edge the press could start a column resize instead
        // of a sort.
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void Click(const QString& name) { QTest::mouseClick(view->findChild<QPushButton*>(name), Qt::LeftButton); }
};

// Takes out the thousands separators before parsing, so "12,345.67" gives 12345.67. Text that is
// no number gives 0.
double Number(const QString& text)
{
    return QLocale::c().toDouble(QString(text).remove(u','));
}

} // namespace

// Each test builds its own TEconomicsProgram, so sorting, inputs and queued answers do not carry
// over from one to the next.
class TestEconomicsView : public QObject {
    Q_OBJECT
private slots:
    void TheRankingSortsByTheColumnClicked();
    void CopyPastesAsColumnsAndExportWritesTheCsv();
    void TheTornadoBarsAreTheSensitivities();
    void OwnInputsChangeTheFiguresAndMarkTheProject();
    void ThePaybackTableAndTheCalculationViewCopyAsColumns();
};

void TestEconomicsView::TheRankingSortsByTheColumnClicked()
{
    TEconomicsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.Step4());
    const int systems = p.model->Globals().GetSystemCount();
    QCOMPARE(p.view->Ranking()->rowCount(), systems);
    // With fewer than two rows any order would count as sorted.
    QVERIFY(systems >= 3);
    // Best NPV first as the view opens.
    const auto sorted = [&](int c, bool ascending) {
        const QStringList texts = p.Column(c);
        // Compares neighbours only, which is enough for the whole column. Equal neighbours pass in
        // both directions, and names are compared without regard to case.
        for (int i = 1; i < texts.size(); ++i) {
            const bool inOrder = c == 0 ? (ascending ? texts[i - 1].toCaseFolded() <= texts[i].toCaseFolded()
                                                     : texts[i - 1].toCaseFolded() >= texts[i].toCaseFolded())
                                        : (ascending ? Number(texts[i - 1]) <= Number(texts[i])
                                                     : Number(texts[i - 1]) >= Number(texts[i]));
            if (!inOrder)
                return false;
        }
        return true;
    };
    QVERIFY(sorted(3, false));
    for (int c = 0; c < RankingColumnCount; ++c) {
        // The view opens sorted by column 3 and the loop starts at 0, so every column is first
        // clicked while another one is the sort column. That click gives the starting direction,
        // the second one reverses it.
        p.ClickHeading(c);
        // Name, payback and the costs start from the best: A, the shortest, the cheapest.
        const bool ascending = c <= 1 || c >= 6;
        QVERIFY2(sorted(c, ascending), qPrintable(p.Column(c).join(u' ')));
        QCOMPARE(p.view->Ranking()->horizontalHeader()->sortIndicatorSection(), c);
        p.ClickHeading(c);
        QVERIFY2(sorted(c, !ascending), qPrintable(p.Column(c).join(u' ')));
    }
    // The rows keep their figures together: each row is one system's.
    const TWexProjectEconomics e = p.model->Economics().Economics();
    for (int r = 0; r < systems; ++r) {
        // The model's ranking is read by table row, so it has to be in the order the last click
        // left.
        const TRankingRow& row = p.model->Economics().Ranking()[static_cast<std::size_t>(r)];
        QCOMPARE(p.view->Ranking()->item(r, 0)->text(), row.System);
        // The table shows cents, so the model's figure is rounded alike: 1234.567 becomes 1234.57.
        QCOMPARE(Number(p.view->Ranking()->item(r, 3)->text()), std::round(row.NetPresentValue * 100) / 100);
    }
}

void TestEconomicsView::CopyPastesAsColumnsAndExportWritesTheCsv()
{
    TEconomicsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.Step4());
    QVERIFY(p.view->Ranking()->rowCount() >= 3);
    // Emptied first, so that text from an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    p.Click(QStringLiteral("btnStp4_Econ_Copy"));
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    // The text ends in a newline, which leaves an empty last piece: 5 systems give 7 pieces.
    QCOMPARE(lines.size(), p.view->Ranking()->rowCount() + 2); // header, rows, the end
    // The CO2 in the unit the overview shows the project's in.
    QVERIFY2(p.Cells().Text(24).endsWith(QStringLiteral(" Ton(s)")), qPrintable(p.Cells().Text(24)));
    QCOMPARE(lines[0].split(u'\t'),
             (QStringList{"System", "Discounted payback (years)", "Yearly savings ($)", "NPV ($)", "IRR (%)",
                          "CO2 avoided (Ton(s)/yr)", "Saved energy cost ($/kWh)", "CO2 avoided cost ($/ton)"}));
    for (int r = 0; r < p.view->Ranking()->rowCount(); ++r) {
        const QStringList cells = lines[r + 1].split(u'\t');
        QCOMPARE(cells.size(), RankingColumnCount);
        for (int c = 0; c < RankingColumnCount; ++c)
            QCOMPARE(cells[c], p.view->Ranking()->item(r, c)->text());
    }

    const QString file = p.dir.filePath(QStringLiteral("ranking.csv"));
    p.files.QueueAnswer(file);
    p.Click(QStringLiteral("btnStp4_Econ_Export"));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), p.model->Economics().RankingCsv());
    // Cancelled: nothing written, nothing said.
    QVERIFY(csv.remove());
    p.files.QueueAnswer(std::nullopt);
    p.Click(QStringLiteral("btnStp4_Econ_Export"));
    QVERIFY(!QFile::exists(file));
    // A folder that is not there: the reason is told, nothing is left.
    p.files.QueueAnswer(p.dir.filePath(QStringLiteral("no/such/ranking.csv")));
    p.dialogs.QueueAnswers({TSessionButton::Ok});
    p.Click(QStringLiteral("btnStp4_Econ_Export"));
    // The queued Ok is used up only if the message was really shown.
    QVERIFY(!p.dialogs.AnswersLeft());
}

void TestEconomicsView::TheTornadoBarsAreTheSensitivities()
{
    TEconomicsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.Step4());
    const TWexProjectSensitivities s = p.model->Economics().Sensitivities();
    QComboBox* chooser = p.view->TornadoSystem();
    // One entry more than there are systems: the whole project, whose item data is slot 0.
    QCOMPARE(chooser->count(), static_cast<int>(s.Systems.size()) + 1);
    for (int i = 0; i < chooser->count(); ++i) {
        chooser->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user.
        emit chooser->activated(i);
        const int slot = chooser->itemData(i).toInt();
        const TWexSystemSensitivity* want = slot == 0 ? &s.Project : nullptr;
        for (const TWexSystemSensitivity& x : s.Systems)
            if (x.Slot == slot)
                want = &x;
        // Still null if the entry's slot belongs to none of the computed systems.
        QVERIFY(want);
        const QList<QAbstractSeries*> series = p.view->Tornado()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QHorizontalBarSeries*>(series.front());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        const std::vector<TTornadoBar> expected = TornadoBars(*want);
        QCOMPARE(bars->barSets()[0]->count(), 4);
        // Drawn from the bottom: the widest swing is the last category.
        for (int b = 0; b < 4; ++b) {
            // The expected bars run from the widest swing down, so category 0 takes expected[3]
            // and category 3 takes expected[0].
            const TTornadoBar& e = expected[static_cast<std::size_t>(3 - b)];
            QCOMPARE(bars->barSets()[0]->at(b), e.Low);
            QCOMPARE(bars->barSets()[1]->at(b), e.High);
            const TWexSensitivity& f = want->Factors[static_cast<std::size_t>(e.Factor)];
            // A bar's end is the change from the base NPV: a low case of 800 against a base of
            // 1000 is drawn at -200.
            QCOMPARE(e.Low, f.Low.NetPresentValue - want->Base.NetPresentValue);
        }
        QVERIFY(std::abs(expected[0].High - expected[0].Low) >= std::abs(expected[3].High - expected[3].Low));
    }
}

void TestEconomicsView::OwnInputsChangeTheFiguresAndMarkTheProject()
{
    TEconomicsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.Step4());
    const double before = p.model->Economics().Economics().Project.Results.NetPresentValue;
    // Opening and calculating must leave the project unmodified, or the check after Apply would
    // prove nothing.
    QVERIFY(!p.model->Globals().ProjectModified);
    p.view->findChild<QSpinBox*>(QStringLiteral("edtStp4_Econ_Life"))->setValue(5);
    p.view->findChild<QCheckBox*>(QStringLiteral("chkStp4_Econ_Own"))->setChecked(true);
    p.Click(QStringLiteral("btnStp4_Econ_Apply"));
    QVERIFY(p.model->Globals().ProjectModified);
    QCOMPARE(p.model->Globals().EconomicsOverride->LifetimeYears, 5);
    const double after = p.model->Economics().Economics().Project.Results.NetPresentValue;
    QVERIFY(after < before); // five years save less than fifteen
    // The program's options are untouched by the project's own.
    QCOMPARE(ReadEconomicOptions(p.store).LifetimeYears, 15);
}

void TestEconomicsView::ThePaybackTableAndTheCalculationViewCopyAsColumns()
{
    TEconomicsProgram p;
    QVERIFY(p.OpenBytes(QStringLiteral("plant.DRLX5KProj"), {}));
    QVERIFY(p.Step4());
    // Opens the calculation view for the selected system and refreshes it, so the cells read below
    // are that system's.
    QVERIFY(p.Act([](TProjectSession& s) { return s.Systems().Step4SystemCalculation(); }));
    auto* payback = p.calculation->findChild<QWidget*>(QStringLiteral("pnlStp4_SystCalc_PaybAnly"));
    QVERIFY(payback);
    QAction* copy = payback->findChild<QAction*>(QStringLiteral("actCopyTable"));
    QVERIFY(copy);
    // With this policy Qt builds the context menu from the widget's own actions, which is how the
    // user reaches the copy.
    QCOMPARE(payback->contextMenuPolicy(), Qt::ActionsContextMenu);
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    QVERIFY(lines.size() > 4);
    // The leading tab stands for the column of row titles, which has no heading.
    QCOMPARE(lines[0], QStringLiteral("\tYear 1\tYear 2\tYear 3\tYear 4\tYear 5\tTotal"));
    // Equipment is paid in year 1 only: its cells in the first and the last column.
    const TResultCells& cells = p.Cells();
    QCOMPARE(lines[1], QStringLiteral("Equipment Cost:\t%1\t\t\t\t\t%2").arg(cells.Cell(55).Text, cells.Cell(53).Text));
    // Without this, an empty cell would match an empty column in the line above.
    QVERIFY(!cells.Cell(55).Text.isEmpty());
    // Seven columns need six tabs, even where cells are empty. The piece after the final newline
    // is left out.
    for (const QString& line : lines.mid(0, lines.size() - 1))
        QCOMPARE(line.count(u'\t'), 6);

    // Every box of the view, each under its title.
    payback->findChild<QAction*>(QStringLiteral("actCopyAllTables"))->trigger();
    const QString all = QGuiApplication::clipboard()->text();
    QVERIFY(all.contains(QStringLiteral("Payback Estimation for Selected Drive System\n\tYear 1\t")));
    QVERIFY(all.contains(QStringLiteral("Estimated Energy Savings\n")));
    QVERIFY(all.contains(QStringLiteral("\t%1\t").arg(cells.Cell(14).Text)));
}

// The test class is declared in a .cpp file, so its moc output has to be included here as well.
QTEST_MAIN(TestEconomicsView)
#include "test_EconomicsView.moc"
