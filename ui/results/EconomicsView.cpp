// The economics view of Step 4 (see EconomicsView.h).
#include "EconomicsView.h"

#include "ProjectEconomicsSection.h"
#include "ResultCells.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QPushButton* Button(const QString& text, const QString& name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// The box works in percent while the model keeps fractions, hence the limits times 100; ShowInputs
// and ApplyInputs convert the same way. Two decimals are kept, so 0.0525 shows as 5.25 %, and a
// finer rate is rounded to the nearest hundredth of a percent.
QDoubleSpinBox* Percent(const QString& name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(EconomicsRateMin * 100, EconomicsRateMax * 100);
    box->setDecimals(2);
    box->setSingleStep(0.25);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

} // namespace

TEconomicsView::TEconomicsView(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs,
                               QWidget* container)
    : QWidget(container), m_model(model), m_dialogs(dialogs), m_fileDialogs(fileDialogs)
{
    setObjectName(QStringLiteral("pnlStp4_Econ"));
    // Being a child of the container doesn't place the view in it. A layout does, so one is made
    // if the container has none.
    if (container) {
        if (!container->layout())
            new QVBoxLayout(container);
        container->layout()->addWidget(this);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildInputs());

    auto* rankingGroup = new QGroupBox(QStringLiteral("Ranking of the Systems"));
    rankingGroup->setObjectName(QStringLiteral("grpStp4_Econ_Rank"));
    auto* rankingLayout = new QVBoxLayout(rankingGroup);
    // The rows come from FillRanking. The columns must follow the order of TRankingColumn, because
    // HeadingClicked casts a column number straight to it and FillRanking casts back.
    m_ranking = new QTableWidget(0, RankingColumnCount);
    m_ranking->setObjectName(QStringLiteral("tblStp4_Econ_Rank"));
    m_ranking->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ranking->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ranking->verticalHeader()->hide();
    m_ranking->horizontalHeader()->setSectionsClickable(true);
    // Only the arrow is shown here; the table's own sorting stays off. The model sorts, and the
    // rows are written in the order it gives.
    m_ranking->horizontalHeader()->setSortIndicatorShown(true);
    m_ranking->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_ranking->horizontalHeader(), &QHeaderView::sectionClicked, this, &TEconomicsView::HeadingClicked);
    rankingLayout->addWidget(m_ranking);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = Button(QStringLiteral("Cop&y Table"), QStringLiteral("btnStp4_Econ_Copy"));
    connect(copy, &QPushButton::clicked, this, &TEconomicsView::CopyRanking);
    QPushButton* exportCsv = Button(QStringLiteral("E&xport CSV..."), QStringLiteral("btnStp4_Econ_Export"));
    connect(exportCsv, &QPushButton::clicked, this, &TEconomicsView::ExportRanking);
    buttons->addWidget(copy);
    buttons->addWidget(exportCsv);
    buttons->addStretch();
    rankingLayout->addLayout(buttons);
    layout->addWidget(rankingGroup, 1);

    auto* tornadoGroup = new QGroupBox(QStringLiteral("Sensitivity of the Net Present Value"));
    tornadoGroup->setObjectName(QStringLiteral("grpStp4_Econ_Sens"));
    auto* tornadoLayout = new QVBoxLayout(tornadoGroup);
    m_tornadoSystem = new QComboBox;
    m_tornadoSystem->setObjectName(QStringLiteral("cboStp4_Econ_SensSyst"));
    // This signal comes only from a choice by the user. Refresh can therefore empty and refill the
    // chooser without drawing the chart at every step, and draws it once itself at the end.
    connect(m_tornadoSystem, &QComboBox::activated, this, [this] { FillTornado(); });
    tornadoLayout->addWidget(m_tornadoSystem, 0, Qt::AlignLeft);
    m_chart = new QChart;
    m_chartView = new QChartView(m_chart);
    m_chartView->setObjectName(QStringLiteral("chtStp4_Econ_Tornado"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);
    tornadoLayout->addWidget(m_chartView);
    layout->addWidget(tornadoGroup, 1);
    // Last, because it writes to the input fields, the table, the chooser and the chart, all of
    // which must exist by now.
    Refresh();
}

QWidget* TEconomicsView::BuildInputs()
{
    auto* group = new QGroupBox(QStringLiteral("Life-Cycle Economics"));
    group->setObjectName(QStringLiteral("grpStp4_Econ_Inputs"));
    auto* grid = new QGridLayout(group);
    m_lifetime = new QSpinBox;
    m_lifetime->setObjectName(QStringLiteral("edtStp4_Econ_Life"));
    m_lifetime->setRange(EconomicsLifetimeMin, EconomicsLifetimeMax);
    m_lifetime->setSuffix(QStringLiteral(" years"));
    m_discountRate = Percent(QStringLiteral("edtStp4_Econ_Disc"));
    m_escalation = Percent(QStringLiteral("edtStp4_Econ_Escl"));
    m_maintenance = new QDoubleSpinBox;
    m_maintenance->setObjectName(QStringLiteral("edtStp4_Econ_Mnt"));
    // A difference can go either way, so negative amounts are allowed.
    m_maintenance->setRange(-1e9, 1e9);
    m_maintenance->setDecimals(2);
    m_projectOwn = new QCheckBox(QStringLiteral("For this project only"));
    m_projectOwn->setObjectName(QStringLiteral("chkStp4_Econ_Own"));
    QPushButton* apply = Button(QStringLiteral("&Apply"), QStringLiteral("btnStp4_Econ_Apply"));
    connect(apply, &QPushButton::clicked, this, &TEconomicsView::ApplyInputs);
    const std::pair<const char*, QWidget*> fields[] = {{"Lifetime:", m_lifetime},
                                                       {"Discount rate:", m_discountRate},
                                                       {"Energy price escalation:", m_escalation},
                                                       {"Yearly maintenance difference:", m_maintenance}};
    // Captions and fields alternate along row 0: the four pairs fill columns 0 to 7. That puts
    // "Apply" in column 7 of the next row, under the last field. Another pair would move the last
    // field to column 9 and leave the button behind.
    int column = 0;
    for (const auto& [caption, edit] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        grid->addWidget(edit, 0, column++);
    }
    grid->addWidget(m_projectOwn, 1, 0, 1, 4);
    grid->addWidget(apply, 1, 7, Qt::AlignRight);
    return group;
}

// Overwrites the fields with what the model holds, so entries not yet applied are lost. "For this
// project only" can be changed only while a project is active.
void TEconomicsView::ShowInputs()
{
    TProjectEconomicsModel& e = m_model.Economics();
    const TWexEconomicInputs in = e.Inputs();
    m_lifetime->setValue(in.LifetimeYears);
    m_discountRate->setValue(in.DiscountRate * 100);
    m_escalation->setValue(in.EnergyEscalation * 100);
    m_maintenance->setValue(in.MaintenanceDifference);
    m_projectOwn->setChecked(e.ProjectHasOwnInputs());
    m_projectOwn->setEnabled(m_model.Globals().ProjectActive);
}

void TEconomicsView::ApplyInputs()
{
    TProjectEconomicsModel& e = m_model.Economics();
    // The values are matched by position, so their order must be that of the members of
    // TWexEconomicInputs. Percent become fractions again: 5.25 is passed on as 0.0525.
    const TWexEconomicInputs in{m_lifetime->value(), m_discountRate->value() / 100, m_escalation->value() / 100,
                                m_maintenance->value()};
    bool ok = true;
    // Ticked, the values go to the project alone and the program's inputs stay as they are.
    // Unticked, the project's own inputs are withdrawn first and the values then become the
    // program's.
    if (m_projectOwn->isChecked()) {
        ok = e.SetProjectInputs(in);
    } else {
        e.SetProjectInputs(std::nullopt);
        ok = e.SetProgramInputs(in);
    }
    if (!ok)
        m_dialogs.MessageBox(QStringLiteral("The economic options could not be saved."), TSessionMessageKind::Warning,
                             {TSessionButton::Ok});
    // Also runs after a failed save, so the fields go back to what the model really holds.
    Refresh();
}

void TEconomicsView::Refresh()
{
    ShowInputs();
    TProjectEconomicsModel& e = m_model.Economics();
    // The model is brought up to date before its sensitivities and ranking are read. The
    // sensitivities are held in a member, so choosing another system redraws the chart without
    // asking the model again.
    e.Refresh();
    m_sensitivities = e.Sensitivities();
    FillRanking();
    // The chooser keeps the system it shows where it still exists.
    const int shown = m_tornadoSystem->currentData().toInt();
    // Emptying the chooser loses its current item, which is why the shown slot is read before
    // this. On the first run there is no item and the slot reads as 0, the whole project.
    m_tornadoSystem->clear();
    m_tornadoSystem->addItem(QStringLiteral("Whole project"), 0);
    // Slot 0 already stands for the whole project, so only rows with a positive slot are added.
    for (const TRankingRow& r : e.Ranking())
        if (r.Slot > 0)
            m_tornadoSystem->addItem(r.System, r.Slot);
    // If slot 3 was shown and is gone, findData gives -1 and the maximum turns that into index 0,
    // "Whole project".
    m_tornadoSystem->setCurrentIndex(std::max(0, m_tornadoSystem->findData(shown)));
    FillTornado();
}

// Sorts in the model and rewrites the table. Example: with Payback sorted ascending, another click
// on it gives descending, while a click on System gives ascending whatever the order was before.
// The chart and its chooser are left alone.
void TEconomicsView::HeadingClicked(int column)
{
    TProjectEconomicsModel& e = m_model.Economics();
    const auto chosen = static_cast<TRankingColumn>(column);
    // A second click turns the order round; a first click starts with the
    // best: the name from A, the shortest payback, the cheapest saving, the
    // largest figure.
    const bool ascending = chosen == e.SortColumn() ? !e.SortAscending()
                                                    : chosen == TRankingColumn::System ||
                                                          chosen == TRankingColumn::Payback ||
                                                          chosen == TRankingColumn::LevelisedCost ||
                                                          chosen == TRankingColumn::Co2Cost;
    e.Sort(chosen, ascending);
    FillRanking();
}

void TEconomicsView::FillRanking()
{
    const TProjectEconomicsModel& e = m_model.Economics();
    const TTextTable t = e.RankingTexts(false);
    m_ranking->setHorizontalHeaderLabels(t.Header);
    // Surplus rows of a longer earlier ranking are dropped here. In the rows that remain, setItem
    // deletes the item it replaces.
    m_ranking->setRowCount(static_cast<int>(t.Rows.size()));
    for (int r = 0; r < t.Rows.size(); ++r)
        for (int c = 0; c < t.Rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(t.Rows[r][c]);
            // The first column is text and reads from the left; the others are right-aligned so
            // that their digits line up.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            m_ranking->setItem(r, c, item);
        }
    // Set from the model on every fill, so the arrow always agrees with the order the rows were
    // written in.
    m_ranking->horizontalHeader()->setSortIndicator(static_cast<int>(e.SortColumn()),
                                                    e.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TEconomicsView::FillTornado()
{
    // A chart of its own each time: a chart whose axes are swapped keeps
    // drawing the old ones in its scene.
    QChart* old = m_chart;
    m_chart = new QChart;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // The view hands the previous chart back to the caller when it gets a new one. It is deleted
    // only after the swap, so the view never points to a deleted chart.
    m_chartView->setChart(m_chart);
    delete old;
    // Slot 0 starts with the project's sensitivity; any other slot has to be found among the
    // systems. If it isn't, the new chart stays empty.
    const int slot = m_tornadoSystem->currentData().toInt();
    const TWexSystemSensitivity* s = slot == 0 ? &m_sensitivities.Project : nullptr;
    for (const TWexSystemSensitivity& x : m_sensitivities.Systems)
        if (x.Slot == slot)
            s = &x;
    if (!s)
        return;
    const std::vector<TTornadoBar> bars = TornadoBars(*s);
    auto* low = new QBarSet(QStringLiteral("20 % lower / toward low flow"));
    auto* high = new QBarSet(QStringLiteral("20 % higher / toward full flow"));
    QStringList captions;
    // Starts at 1 rather than 0, so the axis keeps a width even when every swing is zero.
    double extent = 1;
    // A bar chart draws its first category at the bottom: the widest swing goes last.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        *low << it->Low;
        *high << it->High;
        captions << it->Caption;
        // The largest swing on either side sets both ends of the axis, which keeps zero in the
        // middle.
        extent = std::max({extent, std::abs(it->Low), std::abs(it->High)});
    }
    auto* series = new QHorizontalBarSeries;
    series->setObjectName(QStringLiteral("serStp4_Econ_Tornado"));
    series->append(low);
    series->append(high);
    // The series must be in the chart, and each axis too, before attachAxis can join them.
    m_chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(captions);
    m_chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    // A value axis prints its labels through printf, without the program's
    // grouping of thousands: the five marks are labelled as every figure is.
    auto* values = new QCategoryAxis;
    // By default a label stands in the middle of its category; here it has to stand at the value
    // it names.
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // A tenth is added at each end so the longest bar doesn't touch the edge. With bars of -4000
    // and 2500 the extent is 4000, the axis runs from -4400 to 4400, and the marks stand at -4000,
    // -2000, 0, 2000 and 4000.
    values->setRange(-extent * 1.1, extent * 1.1);
    // The marks must be added from low to high, as the axis ignores a category that doesn't end
    // above the one before.
    for (int mark = -2; mark <= 2; ++mark)
        values->append(NumberText(0, extent * mark / 2), extent * mark / 2);
    values->setTitleText(QStringLiteral("Change of the NPV (%1)").arg(m_model.Globals().CurrencySymbol.trimmed()));
    m_chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    // Both texts are filled in by one call, so a "%2" within a system's name would stay as it is
    // and not be replaced by the figure.
    m_chart->setTitle(QStringLiteral("%1: NPV %2").arg(m_tornadoSystem->currentText(),
                                                       NumberText(0, s->Base.NetPresentValue)));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
}

void TEconomicsView::CopyRanking()
{
    // Asks for the texts with the same argument as FillRanking, so the copy matches the table on
    // screen.
    QGuiApplication::clipboard()->setText(TableTsv(m_model.Economics().RankingTexts(false)));
}

void TEconomicsView::ExportRanking()
{
    QString reason;
    // A message appears only when the export fails and gives a reason; a failure without one
    // passes silently.
    if (!m_model.Economics().ExportRankingCsv(m_fileDialogs, reason) && !reason.isEmpty())
        m_dialogs.MessageBox(QStringLiteral("File Error.\n%1").arg(reason), TSessionMessageKind::Warning,
                             {TSessionButton::Ok});
}
