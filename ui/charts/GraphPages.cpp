// The graph view's chart pages (see GraphPages.h).
#include "GraphPages.h"

#include "ChartDrawing.h"
#include "ChartPrinting.h"
#include "ProgramModel.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The page shown while the session shows no graph.
constexpr int NoPage = 0;

} // namespace

// Shows one chart page at a time out of a stack, chosen by what the session names as its graph.
// The constructor builds the pages through AddPage, and Refresh picks the page, has Draw fill its
// chart and selectors from the model, and then raises it. A choice in a selector goes the other
// way: it is passed to the chart model, and Draw then shows the data that results. Draw sets
// m_refreshing while it fills the selectors, so that its own changes are not taken for choices of
// the user.
TGraphPages::TGraphPages(TProgramModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("GraphPages"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("pgcGraph"));
    // The blank page takes stack index 0, so the chart page m_pages[i] sits at stack index i + 1.
    // Refresh and ShownChart both rely on this offset.
    m_stack->addWidget(new QWidget);
    layout->addWidget(m_stack);

    using C = TResultCharts;
    AddPage(QStringLiteral("tabDutyCycle"), &C::DutyChart3, &C::DutyCycleValue, &C::DutyCycleValueChange);
    AddPage(QStringLiteral("tabPayback"), &C::PaybackChart1, &C::PaybackValues, &C::PaybackValuesChange,
            &C::YearsCombo, &C::YearsComboChange);
    AddPage(QStringLiteral("tabPowerRequired"), &C::PowerChart1, &C::PowerRequiredValues,
            &C::PowerRequiredValuesChange);
    AddPage(QStringLiteral("tabEnergyUsage"), &C::PowerChart2, &C::AnnualEnergyValues,
            &C::AnnualEnergyValuesChange);
    AddPage(QStringLiteral("tabEnergySavings"), &C::SaveChart, &C::EnergySavingsValues,
            &C::EnergySavingsValuesChange);
    AddPage(QStringLiteral("tabCo2Emissions"), &C::Co2Chart, &C::AnnualCo2Values, &C::AnnualCo2ValuesChange);
    // Has to stay the last page added: Refresh takes the last entry for the project's graph and
    // leaves it out when it looks for a system page.
    AddPage(QStringLiteral("tabProjectPayback"), &C::PaybackChart2, &C::PaybackVal2, &C::PaybackVal2Change,
            &C::YearsCombo2, &C::YearsCombo2Change);

    if (parent && parent->layout())
        parent->layout()->addWidget(this);
    Refresh();
}

TGraphPages::~TGraphPages() = default;

TResultCharts& TGraphPages::Charts()
{
    return m_model.Results().Charts;
}

// Builds a page from pointers to members of TResultCharts. They are applied to Charts() at each
// use, so the page reads the model's current data and holds no copy. A null years leaves out the
// "X-axis Max:" selector, and yearsChange is then unused.
void TGraphPages::AddPage(const QString& pageName, TChartData TResultCharts::*data,
                          TChartSelector TResultCharts::*values, TSelectorChange valuesChange,
                          TChartSelector TResultCharts::*years, TSelectorChange yearsChange)
{
    TPage page;
    page.Widget = new QWidget;
    page.Widget->setObjectName(pageName);
    page.Data = data;
    auto* layout = new QVBoxLayout(page.Widget);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    const auto addSelector = [&](const QString& caption, TChartSelector TResultCharts::*selector,
                                 TSelectorChange change) {
        auto* combo = new QComboBox;
        combo->setObjectName((Charts().*selector).Name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* label = new QLabel(caption);
        label->setBuddy(combo);
        bar->addWidget(label);
        bar->addWidget(combo);
        bar->addSpacing(16);
        page.Selectors.push_back({combo, selector, change});
    };
    if (years)
        addSelector(QStringLiteral("X-axis Max:"), years, yearsChange);
    addSelector(QStringLiteral("Show values:"), values, valuesChange);
    bar->addStretch(1);
    auto* print = new QPushButton(QStringLiteral("&Print Page"));
    print->setObjectName(QStringLiteral("btnGraph_PrintPage"));
    bar->addWidget(print);
    layout->addLayout(bar);

    auto* view = new QChartView;
    view->setObjectName((Charts().*data).Name);
    view->setRenderHint(QPainter::Antialiasing);
    page.Chart = view->chart();
    page.Chart->setBackgroundRoundness(0);
    QChart* chart = page.Chart;
    connect(chart, &QChart::plotAreaChanged, this, [chart] { PlaceMarks(*chart); });
    layout->addWidget(view, 1);
    // The title is read when the button is clicked, so the print job carries the title the chart
    // data has at that moment.
    connect(print, &QPushButton::clicked, this, [this, view, data] {
        PrintPage(*view, (Charts().*data).Title);
    });

    // The handlers keep the page's index, not a reference: the local page is moved into m_pages
    // below, and the vector may move its elements as further pages are added.
    const std::size_t index = m_pages.size();
    for (const TSelectorControl& control : page.Selectors)
        connect(control.Combo, &QComboBox::currentIndexChanged, this, [this, index, control](int item) {
            // Clearing and refilling a combo box also emits currentIndexChanged, with -1 for the
            // cleared one. Without this check those values would reach the chart model and start
            // Draw again from within itself.
            if (m_refreshing)
                return;
            (Charts().*control.Change)(item);
            Draw(m_pages[index]);
        });
    m_stack->addWidget(page.Widget);
    m_pages.push_back(std::move(page));
}

void TGraphPages::Draw(TPage& page)
{
    m_refreshing = true;
    DrawChart(*page.Chart, Charts().*page.Data, m_model.Globals().Locale);
    // The selectors are refilled on every draw, since a change in the model may alter their items
    // as well as the selected index.
    for (const TSelectorControl& control : page.Selectors) {
        const TChartSelector& selector = Charts().*control.Selector;
        control.Combo->clear();
        control.Combo->addItems(selector.Items);
        control.Combo->setCurrentIndex(selector.ItemIndex);
    }
    m_refreshing = false;
}

void TGraphPages::PrintPage(QChartView& view, const QString& title)
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Only presets what the dialog offers the first time; PrintChart sets landscape again
        // before it prints.
        m_printer->setPageOrientation(QPageLayout::Landscape);
    }
    m_printer->setDocName(title);
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        PrintChart(view, *m_printer);
}

void TGraphPages::Refresh()
{
    const TProjectSession& session = m_model.Session();
    int shown = NoPage;
    if (session.Views().GraphView() == TGraphView::Project) {
        shown = static_cast<int>(m_pages.size());
    } else if (session.Views().GraphView() == TGraphView::System) {
        // The system pages come first, in the order of the Step 4 buttons.
        for (std::size_t i = 0; i + 1 < m_pages.size(); ++i)
            if ((Charts().*m_pages[i].Data).Page == session.Views().GraphPage())
                shown = static_cast<int>(i) + 1;
    }
    // Only the page shown is drawn: the others are drawn when they are shown.
    if (shown != NoPage)
        Draw(m_pages[static_cast<std::size_t>(shown) - 1]);
    m_stack->setCurrentIndex(shown);
}

QString TGraphPages::ShownChart() const
{
    // Answers from the stack and not from the session, so a change of the session's graph shows
    // here only after the next Refresh.
    const int index = m_stack->currentIndex();
    if (index == NoPage)
        return {};
    return (m_model.Results().Charts.*m_pages[static_cast<std::size_t>(index) - 1].Data).Name;
}
