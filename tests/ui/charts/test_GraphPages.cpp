// The chart pages over a real program model with the example single-fan
// project calculated: each page shows the chart data's series, colours,
// titles and axis ranges, its selectors hold the chart model's items, and a
// choice in "X-axis Max:" or "Show values:" goes through the chart model.
#include "GraphProgram.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Gives the first axis on that side, or null both when the chart has none there and when the first
// one is not a value axis, because qobject_cast then fails. DataRange dereferences what it is
// given, so a null result must not reach it.
QValueAxis* ValueAxis(QChart* chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

// The data's own range on a drawn axis: the part of it the data's start and
// end percentages give the data (the rest is room for bars and squares).
std::pair<double, double> DataRange(const QValueAxis* axis, const TChartAxis& data)
{
    // On an axis drawn from -1 to 9 with percentages 10 and 60, the span is 10 and the data's
    // range comes out as 0 to 5.
    const double span = axis->max() - axis->min();
    return {axis->min() + span * data.StartPercent / 100, axis->min() + span * data.EndPercent / 100};
}

// The texts of the value marks drawn on the chart, in drawing order.
QStringList MarkTexts(QChart* chart)
{
    // QGraphicsItem is no QObject, so the marks are told apart by dynamic_cast. Just the chart's
    // direct children are looked at, and a hidden mark counts as not drawn, so an empty list means
    // that no value text shows.
    QStringList texts;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* mark = dynamic_cast<QGraphicsSimpleTextItem*>(item); mark && mark->isVisible())
            texts << mark->text();
    return texts;
}

// The expected side of the comparison with MarkTexts. It lists one text per point in the series'
// order, so the lists agree only if the page adds its marks in that same order and leaves no point
// out.
QStringList PointMarks(const TChartSeries& series)
{
    QStringList marks;
    for (const TChartPoint& p : series.Points)
        marks << p.Mark;
    return marks;
}

} // namespace

class TestGraphPages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once per row.
    // Both names have to change together, or QFETCH finds no columns.
    void EachPageDrawsItsChartData_data();
    void EachPageDrawsItsChartData();
    void NoGraphShowsNoPage();
    void XAxisMaxSetsThePaybackYears_data();
    void XAxisMaxSetsThePaybackYears();
    void ShowValuesDrawsTheChosenSeriesMarks();
    void AnotherSystemCalculatedIsDrawnOnRefresh();
};

void TestGraphPages::EachPageDrawsItsChartData_data()
{
    QTest::addColumn<QString>("page"); // empty: the project's payback
    // This one name serves twice: as the key into the chart model and as the object name of the
    // chart view on the page. QFETCH finds a column by its name and type, so those must match in
    // the test below.
    QTest::addColumn<QString>("chart");
    QTest::newRow("duty cycle") << QStringLiteral("Duty Cycle") << QStringLiteral("DutyChart3");
    QTest::newRow("payback") << QStringLiteral("Payback") << QStringLiteral("PaybackChart1");
    QTest::newRow("power required") << QStringLiteral("Power Required") << QStringLiteral("PowerChart1");
    QTest::newRow("energy usage") << QStringLiteral("Energy Usage") << QStringLiteral("PowerChart2");
    QTest::newRow("energy savings") << QStringLiteral("Energy Savings") << QStringLiteral("SaveChart");
    QTest::newRow("co2 emissions") << QStringLiteral("CO2 Emissions") << QStringLiteral("Co2Chart");
    QTest::newRow("project payback") << QString() << QStringLiteral("PaybackChart2");
}

void TestGraphPages::EachPageDrawsItsChartData()
{
    QFETCH(QString, page);
    QFETCH(QString, chart);
    // A new program per row, so no page, choice or axis is left over from the chart before.
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    p.ShowPage(page);
    QCOMPARE(p.pages->ShownChart(), chart);

    // The reference leads into the chart model itself, so it is the same data the page draws from.
    // Chart's result is dereferenced at once, which needs a name the model knows.
    const TChartData& data = *p.Charts().Chart(chart);
    auto* view = p.pages->findChild<QChartView*>(chart);
    QVERIFY(view);
    // isVisibleTo asks whether the view would show if its pages did, so it gives an answer even
    // before the window itself is on screen.
    QVERIFY(view->isVisibleTo(p.pages));
    QChart* drawn = view->chart();
    // The title is drawn as rich text, so an "&" in the data appears as "&amp;" and the plain
    // title has to be escaped before the search. An empty title would be found in any text, which
    // is why the next check is needed.
    QVERIFY(drawn->title().contains(data.Title.toHtmlEscaped()));
    QVERIFY(!data.Title.isEmpty());
    QCOMPARE(drawn->legend()->isVisible(), data.LegendVisible);

    QValueAxis* bottom = ValueAxis(drawn, Qt::Horizontal);
    QValueAxis* left = ValueAxis(drawn, Qt::Vertical);
    QVERIFY(bottom && left);
    QCOMPARE(bottom->titleText(), data.BottomAxis.Title);
    QCOMPARE(left->titleText(), data.LeftAxis.Title);
    // Both bar and payback charts fix the bottom axis; an automatic left
    // axis holds every value, a fixed minimum is kept.
    QVERIFY(!data.BottomAxis.AutomaticMinimum && !data.BottomAxis.AutomaticMaximum);
    // The data's range takes the share of the plot the data gives it, its
    // labels starting at the data's minimum.
    const double shown = bottom->max() - bottom->min();
    // Both shares below divide by this width, so an empty axis has to stop the test first.
    QVERIFY(shown > 0);
    QCOMPARE(bottom->tickAnchor(), data.BottomAxis.Minimum);
    // With data from 0 to 5 and percentages 10 and 90, the drawn axis runs from -0.625 to 5.625, a
    // width of 6.25. The minimum then lies at 0.625 / 6.25 = 0.1 of the plot and the maximum at
    // 5.625 / 6.25 = 0.9.
    QVERIFY(qAbs((data.BottomAxis.Minimum - bottom->min()) / shown - data.BottomAxis.StartPercent / 100) < 1e-9);
    QVERIFY(qAbs((data.BottomAxis.Maximum - bottom->min()) / shown - data.BottomAxis.EndPercent / 100) < 1e-9);
    // An automatic minimum is left out here because the data names no value to compare with. The
    // loop after it still requires that the points fit on the axis.
    if (!data.LeftAxis.AutomaticMinimum)
        QCOMPARE(DataRange(left, data.LeftAxis).first, data.LeftAxis.Minimum);
    for (const TChartSeries& s : data.Series)
        for (const TChartPoint& point : s.Points)
            QVERIFY2(left->min() <= point.Y && point.Y <= left->max(), qPrintable(s.Name));

    const QList<QAbstractSeries*> series = drawn->series();
    QVERIFY(!data.Series.empty());
    // The first series decides for the whole chart, so a chart that mixed bars and lines would
    // fail one of the casts below.
    if (data.Series.front().Kind == TChartSeriesKind::Bar) {
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(series.front());
        QVERIFY(bars);
        // All data series share one QBarSeries, with one bar set for each. Set k therefore belongs
        // to data series k, which the loop below relies on.
        QCOMPARE(bars->count(), static_cast<int>(data.Series.size()));
        // The bars at both ends of the flow axis show whole.
        QVERIFY(bottom->min() <= data.BottomAxis.Minimum - bars->barWidth() / 2);
        // A bar is centred on its flow value and reaches half its width to both sides. For data
        // from 20 to 100 and bars 8 wide, the axis must cover at least 16 to 104.
        QVERIFY(bottom->max() >= data.BottomAxis.Maximum + bars->barWidth() / 2);
        for (std::size_t k = 0; k < data.Series.size(); ++k) {
            const TChartSeries& s = data.Series[k];
            QBarSet* set = bars->barSets()[static_cast<int>(k)];
            QVERIFY(!s.Points.empty());
            QCOMPARE(set->label(), s.Title);
            QCOMPARE(set->color(), s.Color);
            // The set is indexed by flow percentage: the data's points and
            // nothing else.
            QList<qreal> expected(set->count(), 0.0);
            // A point at X = 50 goes to slot 50, and slots without a point stay 0. Rounding keeps
            // an X of 49.9999 from landing in slot 49. The rounded X must be below the set's
            // count, since it is used as an index.
            for (const TChartPoint& point : s.Points)
                expected[static_cast<int>(std::lround(point.X))] = point.Y;
            // qFuzzyCompare is relative and of no use when one side is 0, which is the common case
            // here. Adding 1 to both sides makes it a check near 1 instead.
            for (int i = 0; i < set->count(); ++i)
                QVERIFY2(qFuzzyCompare(1 + set->at(i), 1 + expected[i]), qPrintable(QString::number(i)));
        }
    } else {
        // The lines in the data's order, then the square year markers of
        // the lines that have them, on the same points and out of the legend.
        qsizetype next = static_cast<qsizetype>(data.Series.size());
        for (std::size_t k = 0; k < data.Series.size(); ++k) {
            const TChartSeries& s = data.Series[k];
            QVERIFY(static_cast<int>(k) < series.size());
            auto* line = qobject_cast<QLineSeries*>(series[static_cast<int>(k)]);
            QVERIFY(line);
            QCOMPARE(line->pen().color(), s.Color);
            QCOMPARE(line->pen().width(), s.LineWidth);
            // Kept for the squares below, which have to lie on exactly these points.
            const QList<QPointF> points = line->points();
            QCOMPARE(points.size(), static_cast<qsizetype>(s.Points.size()));
            QCOMPARE(points.size(), 6); // the start and five years
            for (qsizetype i = 0; i < points.size(); ++i)
                QCOMPARE(points[i], QPointF(s.Points[i].X, s.Points[i].Y));
            if (!s.SquarePointMarkers)
                continue;
            QVERIFY(next < series.size());
            auto* squares = qobject_cast<QScatterSeries*>(series[next++]);
            QVERIFY(squares);
            QCOMPARE(squares->markerShape(), QScatterSeries::MarkerShapeRectangle);
            QCOMPARE(squares->color(), s.PointMarkerColor);
            QCOMPARE(squares->points(), points);
            // Every square shows whole: those of years 0 and 5 and of the
            // lowest and highest sums are not cut at the plot's edge.
            p.container->show();
            // Plot area and positions come from the chart's layout, which needs a shown window of
            // real size. The events processed next let a pending layout finish before anything is
            // measured.
            QVERIFY(QTest::qWaitForWindowExposed(p.container.get()));
            QCoreApplication::processEvents();
            const QRectF plot = drawn->plotArea();
            QVERIFY(plot.width() > 100 && plot.height() > 100);
            // A marker's size is its full side, and the square lies centred on its point: at
            // position 100 with size 10 it covers 95 to 105.
            const double half = squares->markerSize() / 2;
            for (const QPointF& point : points) {
                // The series is passed along because the mapping depends on the axes that this
                // series is attached to.
                const QPointF at = drawn->mapToPosition(point, squares);
                QVERIFY2(plot.contains(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half)),
                         qPrintable(QStringLiteral("%1: %2,%3 in %4,%5 %6x%7")
                                        .arg(chart).arg(at.x()).arg(at.y()).arg(plot.x()).arg(plot.y())
                                        .arg(plot.width()).arg(plot.height())));
            }
            // The line already has its legend entry, and a visible one for its squares would list
            // the same data twice.
            for (QLegendMarker* marker : drawn->legend()->markers(squares))
                QVERIFY(!marker->isVisible());
        }
        // After the last squares nothing may be left over, so a stray extra series on the chart
        // fails here.
        QCOMPARE(series.size(), next);
        // The marker checks above are skipped for a line without squares. This makes sure that at
        // least one line went through them.
        QVERIFY(std::any_of(data.Series.begin(), data.Series.end(),
                            [](const TChartSeries& s) { return s.SquarePointMarkers; }));
    }

    // The selectors hold the chart model's items and choice.
    const QList<QComboBox*> combos = view->parentWidget()->findChildren<QComboBox*>();
    // The combo boxes lie beside the chart view, so they are looked for under its parent. Without
    // this check a page with no selectors would pass the loop unchecked.
    QVERIFY(!combos.isEmpty());
    for (QComboBox* combo : combos) {
        const TChartSelector* selector = nullptr;
        // The object name ties a combo box to its selector in the model. A new selector on one of
        // these pages has to be added to this list, or the check after the loop fails and prints
        // its name.
        for (const TChartSelector* s : {&p.Charts().DutyCycleValue, &p.Charts().PaybackValues, &p.Charts().PaybackVal2,
                                        &p.Charts().EnergySavingsValues, &p.Charts().PowerRequiredValues,
                                        &p.Charts().AnnualEnergyValues, &p.Charts().AnnualCo2Values,
                                        &p.Charts().YearsCombo, &p.Charts().YearsCombo2})
            if (s->Name == combo->objectName())
                selector = s;
        QVERIFY2(selector, qPrintable(combo->objectName()));
        QVERIFY(!selector->Items.isEmpty());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, selector->Items);
        QCOMPARE(combo->currentIndex(), selector->ItemIndex);
    }
}

void TestGraphPages::NoGraphShowsNoPage()
{
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    // Opening a project alone shows no chart; a page has to be asked for first.
    QCOMPARE(p.pages->ShownChart(), QString());
    p.ShowPage(QStringLiteral("Energy Savings"));
    QCOMPARE(p.pages->ShownChart(), QStringLiteral("SaveChart"));
    // Going back changes the session's view, and the pages are brought in line with it by Refresh.
    p.Session().Views().GraphGoBack();
    p.pages->Refresh();
    QCOMPARE(p.pages->ShownChart(), QString());
}

void TestGraphPages::XAxisMaxSetsThePaybackYears_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("chart");
    QTest::newRow("system") << QStringLiteral("Payback") << QStringLiteral("YearsCombo")
                            << QStringLiteral("PaybackChart1");
    QTest::newRow("project") << QString() << QStringLiteral("YearsCombo2") << QStringLiteral("PaybackChart2");
}

void TestGraphPages::XAxisMaxSetsThePaybackYears()
{
    QFETCH(QString, page);
    QFETCH(QString, combo);
    QFETCH(QString, chart);
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    p.ShowPage(page);
    auto* years = p.pages->findChild<QComboBox*>(combo);
    QVERIFY(years);
    // The item at index i stands for i + 1 years, so the start is index 4. The loop below counts
    // on that.
    QCOMPARE(years->currentText(), QStringLiteral("5 Years"));
    QChart* drawn = p.pages->findChild<QChartView*>(chart)->chart();
    const TChartData& data = *p.Charts().Chart(chart);
    // Down from five years to one and back: the chart model sets the axis,
    // the page draws it.
    for (int item : {2, 0, 3, 4}) {
        // A combo box reports a change only when its index really changes. Coming from index 4,
        // the steps 2, 0, 3 and 4 all differ from the one before, so no step passes on an old
        // state. Index 2 must give a maximum of 3.0.
        years->setCurrentIndex(item);
        QCOMPARE(data.BottomAxis.Maximum, item + 1.0);
        // The axis is asked for again on each turn, so the check does not depend on the page
        // keeping the same axis object.
        const auto [low, high] = DataRange(ValueAxis(drawn, Qt::Horizontal), data.BottomAxis);
        QCOMPARE(high, data.BottomAxis.Maximum);
        // The low end is expected to be 0, where a relative comparison would reject the smallest
        // rounding error, so an absolute limit is used.
        QVERIFY(qAbs(low) < 1e-12);
        QCOMPARE(years->currentIndex(), item);
    }
    // The choice stays the model's through a refresh.
    years->setCurrentIndex(1);
    p.pages->Refresh();
    QCOMPARE(p.pages->findChild<QComboBox*>(combo)->currentIndex(), 1);
    // Index 1 means two years. The chart pointer was taken before the refresh, so the view has to
    // keep its chart object.
    QCOMPARE(DataRange(ValueAxis(drawn, Qt::Horizontal), data.BottomAxis).second, 2.0);
}

void TestGraphPages::ShowValuesDrawsTheChosenSeriesMarks()
{
    TGraphProgram p(QStringLiteral("single-fan.DRLX5KProj"));
    QVERIFY(p.Opened);
    p.ShowPage(QStringLiteral("Energy Usage"));
    p.container->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.container.get()));
    const TChartData& data = p.Charts().PowerChart2;
    // These references are read again after later choices, so a choice must change the series in
    // place and not rebuild the list.
    const TChartSeries& compared = data.Series[0];
    const TChartSeries& drive = data.Series[1];
    QVERIFY(!drive.Points.empty());
    auto* values = p.pages->findChild<QComboBox*>(QStringLiteral("AnnualEnergyValues"));
    QChart* drawn = p.pages->findChild<QChartView*>(QStringLiteral("PowerChart2"))->chart();
    QCOMPARE(MarkTexts(drawn), QStringList());

    // The selector's order is the reverse of the data's: item 0 shows no marks, item 1 those of
    // Series[1] and item 2 those of Series[0]. The comparison of the texts catches a mix-up that
    // the two flags would not show on the chart.
    values->setCurrentIndex(1);
    QVERIFY(drive.MarksVisible && !compared.MarksVisible);
    QCOMPARE(MarkTexts(drawn), PointMarks(drive));
    values->setCurrentIndex(2);
    QVERIFY(!drive.MarksVisible && compared.MarksVisible);
    QCOMPARE(MarkTexts(drawn), PointMarks(compared));
    values->setCurrentIndex(0);
    QCOMPARE(MarkTexts(drawn), QStringList());

    // One series: the payback line's marks are its money texts.
    p.ShowPage(QStringLiteral("Payback"));
    p.pages->findChild<QComboBox*>(QStringLiteral("PaybackValues"))->setCurrentIndex(1);
    QChart* payback = p.pages->findChild<QChartView*>(QStringLiteral("PaybackChart1"))->chart();
    QCOMPARE(MarkTexts(payback), PointMarks(p.Charts().PaybackChart1.Series[0]));
    QVERIFY(MarkTexts(payback).front().startsWith(QStringLiteral("$ ")));
}

void TestGraphPages::AnotherSystemCalculatedIsDrawnOnRefresh()
{
    TGraphProgram p(QStringLiteral("plant.DRLX5KProj"));
    QVERIFY(p.Opened);
    QVERIFY(p.model->Editor().Calculate_Single_System(1, 0));
    p.ShowPage(QStringLiteral("Power Required"));
    QChart* drawn = p.pages->findChild<QChartView*>(QStringLiteral("PowerChart1"))->chart();
    const QString first = drawn->title();
    // Reads the bars from the chart anew at each call, so it still works if a refresh replaces the
    // bar series. The values of the sets follow one another in a single list.
    const auto drawnValues = [&] {
        QList<qreal> values;
        for (QBarSet* set : qobject_cast<QBarSeries*>(drawn->series().front())->barSets())
            for (int i = 0; i < set->count(); ++i)
                values << set->at(i);
        return values;
    };
    const QList<qreal> firstValues = drawnValues();

    QVERIFY(p.model->Editor().Calculate_Single_System(2, 0));
    // The new calculation alone is not expected to redraw the page; the refresh is the step under
    // test.
    p.pages->Refresh();
    QVERIFY(drawn->title().contains(p.Charts().PowerChart1.Title.toHtmlEscaped()));
    QVERIFY(drawn->title() != first);
    // A new title over the old bars would pass the title checks, so the values are compared as
    // well.
    QVERIFY(drawnValues() != firstValues);
    const TChartSeries& drive = p.Charts().PowerChart1.Series[1];
    // The second set belongs to the second data series, and a point's rounded flow percentage is
    // its place in the set.
    QBarSet* driveSet = qobject_cast<QBarSeries*>(drawn->series().front())->barSets()[1];
    for (const TChartPoint& point : drive.Points)
        QCOMPARE(driveSet->at(static_cast<int>(std::lround(point.X))), point.Y);
}

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestGraphPages)
#include "test_GraphPages.moc"
