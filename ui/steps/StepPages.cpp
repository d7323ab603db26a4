// The five step pages and their button bars (see StepPages.h).
#include "StepPages.h"

#include "KeyFilter.h"
#include "ProgramModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The six system charts of Step 4; the graph view's page is the caption
// without its mnemonic. "System Calculation" keeps S and "Continue" C on
// the same page, so the savings and CO2 charts take other letters.
const QString ChartCaptions[] = {QStringLiteral("&Duty Cycle"),    QStringLiteral("&Payback"),
                                 QStringLiteral("Power &Required"), QStringLiteral("Energy &Usage"),
                                 QStringLiteral("Energy Sa&vings"), QStringLiteral("C&O2 Emissions")};

// A stack sized by the page it shows, not by its largest page: Step 4's
// overview would otherwise be as wide as the hidden system calculation.
void SizeByShownPage(QStackedWidget& stack)
{
    // The handler captures the stack by reference, which holds because the connection below uses
    // the stack as its context object and ends with it. Qt counts a page with an Ignored policy as
    // zero in the stack's size hint, so just the page at index shown, set to Preferred, gives the
    // stack its size.
    const auto follow = [&stack](int shown) {
        for (int i = 0; i < stack.count(); ++i) {
            const QSizePolicy::Policy policy = i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            stack.widget(i)->setSizePolicy(policy, policy);
        }
        // Tells the layout around the stack that its size hint may have changed, so the space is
        // shared out anew.
        stack.updateGeometry();
    };
    QObject::connect(&stack, &QStackedWidget::currentChanged, &stack, follow);
    // currentChanged already fired when the first page was added, before this connection existed,
    // so the first sizing is done by hand. Call SizeByShownPage after the pages are added: a page
    // added later keeps its own policy until the next switch.
    follow(stack.currentIndex());
}

QString WithoutMnemonic(QString caption)
{
    // The caption comes in by value, so the caller's text keeps its ampersand: "Power &Required"
    // gives "Power Required" and "C&O2 Emissions" gives "CO2 Emissions". A doubled ampersand would
    // vanish as well.
    return caption.remove(QLatin1Char('&'));
}

QWidget* Named(QWidget* widget, const QString& objectName)
{
    // Handing the widget back lets creation and naming stand in one expression. The result is a
    // plain QWidget*, so controls whose own type is still needed are named in a separate statement
    // instead.
    widget->setObjectName(objectName);
    return widget;
}

// An empty container another view fills.
QWidget* Container(const QString& objectName, QWidget* parent)
{
    auto* container = new QWidget(parent);
    container->setObjectName(objectName);
    // The constructor's page loop and SetSystemsTree add their widgets through layout(), so a
    // container must have its layout from the start. Zero margins keep nested containers from
    // adding up borders.
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    return container;
}

QLabel* Label(const QString& text, const QString& objectName = {})
{
    // The label has no parent yet; the layout it is added to gives it one and with it an owner.
    // Without an object name given, none is set.
    auto* label = new QLabel(text);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A heading: bold, larger by scale.
QLabel* Heading(const QString& objectName, qreal scale)
{
    QLabel* label = Label(QString(), objectName);
    QFont font = label->font();
    // The size is relative to the label's default font: 10 points at a scale of 1.5 become 15.
    // This needs a font sized in points, as pointSizeF() gives -1 for one sized in pixels.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A row of buttons at the right end of a bar.
QWidget* Bar(const QString& objectName, std::initializer_list<QPushButton*> buttons)
{
    auto* bar = new QWidget;
    bar->setObjectName(objectName);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // right in the order of the list. Adding them to the layout also makes the bar their parent.
    layout->addStretch();
    for (QPushButton* button : buttons)
        layout->addWidget(button);
    return bar;
}

// Used by the refresh of the Step 1 fields, which runs after each keystroke there as well. setText
// does not emit textEdited, so writing here does not come back as an edit by the user.
void SetTextIfChanged(QLineEdit* edit, const QString& text)
{
    // Writing the same text again would move the user's cursor.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// Builds the whole widget tree first, then connects the page control, then calls Refresh() to fill
// in captions, visibility and selection. The order matters: the first tab added emits
// currentChanged, which must not reach the session as a choice, and Refresh() uses pointers that
// the Build functions set.
TStepPages::TStepPages(TProgramModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("MainPage"));
    m_top = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_top);

    // Buttons with room around their captions, and tabs that all fit beside
    // each other: the five captions are long.
    setStyleSheet(QStringLiteral("QPushButton { padding: 4px 14px; min-height: 18px; }"
                                 "QTabWidget#PageControl1 > QTabBar::tab { padding: 6px 5px; }"));
    auto* steps = Named(new QWidget, QStringLiteral("pnlSteps"));
    auto* stepsLayout = new QVBoxLayout(steps);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setUsesScrollButtons(false);
    // On a narrow screen the five long captions shorten rather than widen
    // the window past the screen.
    m_pages->setElideMode(Qt::ElideRight);
    m_utilityPage = Container(QStringLiteral("pnlStp2_Util"), nullptr);
    m_reportPage = Container(QStringLiteral("pnlStp5_Report"), nullptr);
    // The order here is the tab order, and Refresh() and the tab handler use TabSection values
    // directly as tab indexes, so Step1 to Step5 must stay in this sequence. The captions are left
    // empty until Refresh() asks the session for them.
    const std::pair<QWidget*, QString> pages[] = {{BuildStep1(), QStringLiteral("Step1")},
                                                  {m_utilityPage, QStringLiteral("Step2")},
                                                  {BuildStep3(), QStringLiteral("Step3")},
                                                  {BuildStep4(), QStringLiteral("Step4")},
                                                  {m_reportPage, QStringLiteral("Step5")}};
    for (const auto& [content, name] : pages) {
        // The page is the tab; what it shows lies inside it, so the page
        // names stay the pages' whatever later views put there.
        // The content scrolls inside its page where the screen is smaller
        // than it, so no page makes the window wider or taller than the
        // screen (1024 x 768) or the window jump in size between steps.
        auto* page = Container(name, nullptr);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(name + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the content grow with the page; otherwise it would stay at its own size hint in a
        // larger window. Scroll bars appear once the content's minimum size no longer fits.
        scroll->setWidgetResizable(true);
        // The scroll area takes ownership of the content. The content already has its layout here,
        // which setWidget needs in order to size it properly.
        scroll->setWidget(content);
        page->layout()->addWidget(scroll);
        m_pages->addTab(page, QString());
    }
    stepsLayout->addWidget(m_pages, 1);
    // "&Help" and "Ca&lculator" at the left of the bars, so the pages have
    // the whole width.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildLeftPanel());
    // The stretch factor gives the bars the width left beside the help panel, and their own
    // leading stretch then moves the buttons to the far right.
    bottom->addWidget(BuildButtonBars(), 1);
    stepsLayout->addLayout(bottom);
    // Refresh() selects these two by number: the steps must be index 0 and the graph view index 1.
    m_top->addWidget(steps);
    m_top->addWidget(BuildGraphView());

    // Selecting a tab in code emits this signal too, so without the flag a Refresh() would send
    // the page it just read back to the session and start another round of Changed().
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_refreshing)
            Act([&] { m_model.Session().Steps().SelectPage(static_cast<TabSection>(index)); });
    });
    Refresh();
}

void TStepPages::Act(const std::function<void()>& action)
{
    // The action runs to its end before this returns, so callers may pass lambdas that capture
    // their locals by reference. Changed() goes out whatever the action did: if the session stays
    // on its old page after a tab click, the refresh that follows puts the tab back.
    action();
    emit Changed();
}

QPushButton* TStepPages::Button(const QString& caption, const QString& objectName, std::function<void()> action)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    // The action is moved into the connection and lives as long as it does. It runs long after the
    // builder has returned, so it must not refer to the builder's local values.
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { Act(action); });
    return button;
}

QWidget* TStepPages::BuildLeftPanel()
{
    auto* panel = Named(new QWidget, QStringLiteral("pnlStepButtons"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("btnHelp"));
    // C is "Continue"'s, the page's primary action.
    auto* calculator = new QPushButton(QStringLiteral("Ca&lculator"));
    calculator->setObjectName(QStringLiteral("btnCalculator"));
    // These two clicks are passed on as signals without Act(), so they touch no session state and
    // cause no Changed().
    connect(help, &QPushButton::clicked, this, &TStepPages::HelpRequested);
    connect(calculator, &QPushButton::clicked, this, &TStepPages::CalculatorRequested);
    layout->addWidget(help);
    layout->addWidget(calculator);
    return panel;
}

QWidget* TStepPages::BuildButtonBars()
{
    // Capturing s by reference binds the handlers to the session object, not to this local name,
    // so they remain valid after the function returns, as long as the model keeps that session
    // object.
    TProjectSession& s = m_model.Session();
    // These two buttons are made outside the bar's list because Refresh() needs them later: it
    // changes the caption of the first and the visibility of the second.
    m_forward = Button(QStringLiteral("&Continue"), QStringLiteral("btnContinue"), [&s] { s.Steps().StepBarForward(); });
    m_mainMenu = Button(QStringLiteral("Main &Menu"), QStringLiteral("btnMainMenu"), [&s] { s.Views().ShowMainMenu(); });
    m_stepBar = Bar(QStringLiteral("pnlStepBar"),
                    {Button(QStringLiteral("&Go Back"), QStringLiteral("btnGoBack"), [&s] { s.Steps().StepBack(); }),
                     m_forward, m_mainMenu});
    // The add and update bars differ in their first button, while "Go Back" leads to
    // EditorGoBack() in both. Several bars use the same mnemonics, which works because Qt ignores
    // the shortcuts of hidden buttons and the stack shows one bar at a time.
    m_addBar = Bar(QStringLiteral("pnlStp3_EditSyst_AddBar"),
                   {Button(QStringLiteral("&Add System"), QStringLiteral("btnStp3_EditSyst_AddSyst"),
                           [&s] { s.Systems().AddSystem(); }),
                    Button(QStringLiteral("&Go Back"), QStringLiteral("btnStp3_EditSyst_AddGoBack"),
                           [&s] { s.Systems().EditorGoBack(); })});
    m_updateBar = Bar(QStringLiteral("pnlStp3_EditSyst_UpdtBar"),
                      {Button(QStringLiteral("&Update System"), QStringLiteral("btnStp3_EditSyst_UpdtSyst"),
                              [&s] { s.Systems().UpdateSelectedSystem(); }),
                       Button(QStringLiteral("&Go Back"), QStringLiteral("btnStp3_EditSyst_UpdtGoBack"),
                              [&s] { s.Systems().EditorGoBack(); })});
    m_overviewBar = Bar(QStringLiteral("pnlStp3_ProjMgmt_Bar"),
                        {Button(QStringLiteral("&Go Back"), QStringLiteral("btnStp3_ProjMgmt_GoBack"),
                                [&s] { s.Systems().OverviewGoBack(); })});
    m_bars = new QStackedWidget;
    m_bars->setObjectName(QStringLiteral("pnlButtonBars"));
    for (QWidget* bar : {m_stepBar, m_addBar, m_updateBar, m_overviewBar})
        m_bars->addWidget(bar);
    // A fixed height keeps the bars at the height of their buttons, so extra window height goes to
    // the pages above.
    m_bars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return m_bars;
}

QLineEdit* TStepPages::AddStep1Field(TStep1Field field, const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    // The rule is fetched from the session at each key press, not once when the field is built, so
    // a rule that depends on the session's state takes effect at once. A field with an empty rule
    // accepts all characters.
    TKeyFilter::Install(edit, [this, field](QChar key) {
        const TStep1Form::TKeyRule rule = m_model.Session().Step1Form().Step1KeyFilter(field);
        return !rule || rule(key);
    });
    // textEdited reports the user's changes, pasted text included, but not setText. That is why
    // this handler needs no check of m_refreshing.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { Act([&] { m_model.Session().Step1Form().Step1Edited(field, text); }); });
    // RefreshStep1() reaches the fields through this map. Call this once for each field value, as
    // a second call would replace the pointer and the first edit would no longer be refreshed.
    m_step1Fields[field] = edit;
    return edit;
}

QWidget* TStepPages::BuildStep1()
{
    TProjectSession& s = m_model.Session();
    auto* page = Named(new QWidget, QStringLiteral("pnlStp1"));
    auto* layout = new QVBoxLayout(page);
    m_step1Title = Heading(QStringLiteral("lblStp1_Title"), 1.5);
    layout->addWidget(m_step1Title);

    // The fields keep a width their texts need, not the window's.
    constexpr int FieldsWidth = 760;
    auto* projectRow = Named(new QWidget, QStringLiteral("pnlStp1_Proj"));
    // This is an upper limit: the row still shrinks with a narrow window. The customer box below
    // has the same limit, so both end at the same width.
    projectRow->setMaximumWidth(FieldsWidth);
    auto* project = new QFormLayout(projectRow);
    project->setContentsMargins(0, 0, 0, 0);
    project->addRow(QStringLiteral("Project Name:"), AddStep1Field(TStep1Field::Project, QStringLiteral("ProjectFor")));
    layout->addWidget(projectRow);

    auto* customer = new QGroupBox(QStringLiteral("Customer Information"));
    customer->setObjectName(QStringLiteral("pnlStp1_Cust"));
    customer->setMaximumWidth(FieldsWidth);
    auto* form = new QFormLayout(customer);
    form->addRow(QStringLiteral("Contact:"), AddStep1Field(TStep1Field::Contact, QStringLiteral("ContactFor")));
    form->addRow(QStringLiteral("Title:"), AddStep1Field(TStep1Field::Title, QStringLiteral("TitleFor")));
    form->addRow(QStringLiteral("Company:"), AddStep1Field(TStep1Field::Company, QStringLiteral("CompanyFor")));
    form->addRow(QStringLiteral("Address:"), AddStep1Field(TStep1Field::Address, QStringLiteral("AddressFor")));
    // City, state and zip share a row; the zip field alone takes it when the
    // city and state fields are switched off.
    auto* cityRow = new QHBoxLayout;
    // The stretch factors 3, 1 and 1 give the city about three fifths of the width the fields
    // share.
    cityRow->addWidget(AddStep1Field(TStep1Field::City, QStringLiteral("CityFor")), 3);
    m_cityStateSeparator = Label(QStringLiteral(","));
    cityRow->addWidget(m_cityStateSeparator);
    cityRow->addWidget(AddStep1Field(TStep1Field::State, QStringLiteral("StateFor")), 1);
    cityRow->addWidget(AddStep1Field(TStep1Field::Zip, QStringLiteral("ZipFor")), 1);
    // This caption is a member rather than a plain string because RefreshStep1() changes it
    // together with the visibility of the city and state fields.
    m_cityCaption = Label(QString(), QStringLiteral("lblStp1_CityState"));
    form->addRow(m_cityCaption, cityRow);
    form->addRow(QStringLiteral("Country:"), AddStep1Field(TStep1Field::Country, QStringLiteral("CountryFor")));
    auto* telephone = new QHBoxLayout;
    QLineEdit* area = AddStep1Field(TStep1Field::TelArea, QStringLiteral("AreaCodeFor"));
    // The limit is the width of eight digits in the field's own font, so it follows the font size.
    // The frame and inner margins count towards it, which leaves a little less for the text
    // itself.
    area->setMaximumWidth(area->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    telephone->addWidget(area);
    telephone->addWidget(AddStep1Field(TStep1Field::TelNum, QStringLiteral("TelFor")), 1);
    form->addRow(QStringLiteral("Telephone:"), telephone);
    form->addRow(QStringLiteral("Fax:"), AddStep1Field(TStep1Field::Fax, QStringLiteral("FaxFor")));
    form->addRow(QStringLiteral("E-mail:"), AddStep1Field(TStep1Field::Email, QStringLiteral("EmailFor")));
    auto* customerButtons = new QHBoxLayout;
    // Clearing happens in the session alone; the fields on screen follow when Changed() leads to a
    // Refresh().
    customerButtons->addWidget(
        Button(QStringLiteral("Clear"), QStringLiteral("btnStp1_Clear"), [&s] { s.Step1Form().ClearStep1(); }));
    customerButtons->addWidget(Button(QStringLiteral("Edit contact information"),
                                      QStringLiteral("btnStp1_EditContInfo"), [&s] { s.SetupCommands().EditContactInformation(); }));
    customerButtons->addStretch();
    form->addRow(customerButtons);
    layout->addWidget(customer);
    // Takes the spare height, so the project row and the customer box stay together at the top of
    // the page.
    layout->addStretch();
    return page;
}

QWidget* TStepPages::BuildStep3()
{
    TProjectSession& s = m_model.Session();
    m_step3 = new QStackedWidget;
    m_step3->setObjectName(QStringLiteral("pnlStp3"));

    m_overview = Named(new QWidget, QStringLiteral("pnlStp3_ProjMgmt"));
    auto* overview = new QHBoxLayout(m_overview);
    auto* left = new QVBoxLayout;
    m_treePlace = Container(QStringLiteral("pnlStp3_ProjMgmt_Tree"), nullptr);
    m_treePlace->setMinimumWidth(260);
    left->addWidget(m_treePlace, 1);
    m_systemCounter = Label(QString(), QStringLiteral("lblStp3_ProjMgmt_SystCntr"));
    // Wrapping lets a long counter text grow in height instead of widening the column that holds
    // the tree.
    m_systemCounter->setWordWrap(true);
    left->addWidget(m_systemCounter);
    auto* buttons = new QGridLayout;
    // This table and the actions below are matched by index, so a button added or moved in one
    // must be added or moved in the other, and the loop's count of five adjusted.
    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("&Add System"), QStringLiteral("btnStp3_ProjMgmt_AddSyst")},
        {QStringLiteral("&Edit System"), QStringLiteral("btnStp3_ProjMgmt_EditSyst")},
        {QStringLiteral("&Remove System"), QStringLiteral("btnStp3_ProjMgmt_RemvSyst")},
        {QStringLiteral("&System Calculation"), QStringLiteral("btnStp3_ProjMgmt_SystCalc")},
        {QStringLiteral("Print"), QStringLiteral("btnStp3_ProjMgmt_Prnt")}};
    const std::function<void()> actions[] = {
        [&s] { s.Systems().AddSystemClick(); },
        [&s] { s.Systems().EditSelectedSystem(false); },
        [&s] { s.Systems().RemoveSelectedSystem(); },
        [&s] { s.Systems().SystemCalculation(); },
        [this, &s] {
            // Printing is asked for just when SelectPage reports success. This signal goes out
            // inside the action, so it comes before the Changed() that Act() emits.
            if (s.Steps().SelectPage(Step5))
                emit PrintReportRequested();
        }};
    // Two buttons to a row: index 3, "System Calculation", lands in row 1, column 1, and index 4,
    // "Print", in row 2, column 0.
    for (int i = 0; i < 5; ++i)
        buttons->addWidget(Button(captions[i].first, captions[i].second, actions[i]), i / 2, i % 2);
    left->addLayout(buttons);
    overview->addLayout(left);
    overview->addWidget(BuildOverviewTabs(), 1);

    m_systemEditor = Container(QStringLiteral("pnlStp3_EditSyst"), nullptr);
    m_step3->addWidget(m_overview);
    m_step3->addWidget(m_systemEditor);
    // Must follow both addWidget calls, since it marks the hidden page right away.
    SizeByShownPage(*m_step3);
    return m_step3;
}

QWidget* TStepPages::BuildOverviewTabs()
{
    TProjectSession& s = m_model.Session();
    m_overviewTabs = new QTabWidget;
    m_overviewTabs->setObjectName(QStringLiteral("pgcStp3_ProjMgmt"));

    // The tabs in the order of the tree's page indexes (TSystemsTab).
    auto* navigation = Named(new QWidget, QStringLiteral("tabStp3_ProjMgmt_Navi"));
    auto* navigationLayout = new QVBoxLayout(navigation);
    auto* help = Label(QStringLiteral("Select a system in the tree to see its data. \"Add System\" defines a new "
                                      "system, \"Edit System\" changes the selected one and \"Remove System\" "
                                      "deletes it."));
    help->setWordWrap(true);
    navigationLayout->addWidget(help);
    navigationLayout->addWidget(
        Button(QStringLiteral("Customer Information"), QStringLiteral("btnStp3_ProjMgmt_CustInfo"),
               [&s] { s.Steps().SelectPage(Step1); }),
        0, Qt::AlignLeft);
    navigationLayout->addStretch();
    m_overviewTabs->addTab(navigation, QStringLiteral("Navigation"));

    // The system's values above its duty cycle; the tab scrolls when the
    // window is small.
    auto* mainData = new QWidget;
    auto* mainLayout = new QVBoxLayout(mainData);
    m_mainSystemData = Container(QStringLiteral("pnlStp3_ProjMgmt_SystData"), nullptr);
    mainLayout->addWidget(m_mainSystemData);
    auto* heading = new QGridLayout;
    const QString headings[] = {QStringLiteral("Duty Cycle"), QStringLiteral("Flow %"), QStringLiteral("Label"),
                                QStringLiteral("Time %"), QStringLiteral("Rate")};
    auto* headingRow = Named(new QWidget, QStringLiteral("pnlStp3_ProjMgmt_DutyCyclHead"));
    headingRow->setLayout(heading);
    heading->setContentsMargins(0, 0, 0, 0);
    // Column 2 is the label column. Its heading alone gets a name and a member, because
    // RefreshStep3() hides it apart from the others.
    for (int c = 0; c < 5; ++c) {
        QLabel* label = Label(headings[c], c == 2 ? QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl") : QString());
        if (c == 2)
            m_flowLabelHeading = label;
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        heading->addWidget(label, 0, c);
    }
    mainLayout->addWidget(headingRow);
    m_flowHeading = headingRow;
    // Object names count from 1 and the array from 0, so row 10 is m_flowRows[9]. Each row has its
    // own panel, so it can be hidden as a whole, but also its own grid, so the columns line up
    // only through the widths set below.
    for (int i = 1; i <= 10; ++i) {
        TFlowRow& row = m_flowRows[i - 1];
        row.Panel = Named(new QWidget, QStringLiteral("pnlStp3_ProjMgmt_FlowPercAndFlowTime%1").arg(i));
        auto* grid = new QGridLayout(row.Panel);
        grid->setContentsMargins(0, 0, 0, 0);
        row.FlowPercent = Label(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowPerc%1_Valu").arg(i));
        row.FlowLabel = Label(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl%1_Valu").arg(i));
        row.FlowTime = Label(QString(), QStringLiteral("lblStp3_ProjMgmt_FlowTime%1_Valu").arg(i));
        row.RateType = Label(QString(), QStringLiteral("lblStp3_ProjMgmt_UtilRateType%1_Valu").arg(i));
        grid->addWidget(Label(QStringLiteral("%1.").arg(i), QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(i)), 0, 0);
        grid->addWidget(row.FlowPercent, 0, 1);
        grid->addWidget(row.FlowLabel, 0, 2);
        grid->addWidget(row.FlowTime, 0, 3);
        grid->addWidget(row.RateType, 0, 4);
        mainLayout->addWidget(row.Panel);
    }
    // The heading and the rows share their columns' widths, fixed ones: on a
    // wide window the values stay beside each other and the room left over
    // goes to an empty last column (stretched columns put Flow % and Time %
    // 700 px apart at 1920 px).
    const QFontMetrics bold(headingRow->findChild<QLabel*>()->font());
    // The longest heading in bold plus four average characters of room. It is a minimum: a wider
    // value would widen the column in its own row alone and put that row out of line.
    const int columnWidth = bold.horizontalAdvance(QStringLiteral("Duty Cycle")) + bold.averageCharWidth() * 4;
    // Kept in a member because the column's width is switched on and off by RefreshStep3().
    m_flowLabelWidth = bold.averageCharWidth() * 24;
    // Finds the heading's grid and the ten rows' grids, eleven in all, as their panels are already
    // children of mainData. This has to run while the system data container is still empty; later
    // the search would also catch grids other views put there and give them these column widths.
    for (QGridLayout* grid : mainData->findChildren<QGridLayout*>()) {
        for (int c = 0; c < 5; ++c)
            grid->setColumnMinimumWidth(c, c == 2 ? 0 : columnWidth);
        // Column 5 holds nothing. As the one column with a stretch it takes the spare width, so
        // columns 0 to 4 stay at the left.
        grid->setColumnStretch(5, 1);
        m_flowGrids.push_back(grid);
    }
    mainLayout->addStretch();
    auto* mainScroll = new QScrollArea;
    mainScroll->setObjectName(QStringLiteral("tabStp3_ProjMgmt_MainSystData"));
    mainScroll->setWidgetResizable(true);
    mainScroll->setFrameShape(QFrame::NoFrame);
    mainScroll->setWidget(mainData);
    m_overviewTabs->addTab(mainScroll, QStringLiteral("Main System Data"));

    m_dutyCycleData = Container(QStringLiteral("tabStp3_ProjMgmt_DutyCyclData"), nullptr);
    m_overviewTabs->addTab(m_dutyCycleData, QStringLiteral("Duty Cycle Data"));

    auto* applicationType = Named(new QWidget, QStringLiteral("pnlStp3_ProjMgmt_ApplTypeAggr"));
    auto* aggregates = new QFormLayout(applicationType);
    m_applicationSystems = Label(QString(), QStringLiteral("lblApplTypeAggr_NumbOfSyst_Valu"));
    m_applicationPower = Label(QString(), QStringLiteral("lblApplTypeAggr_TotlPowr_Valu"));
    aggregates->addRow(QStringLiteral("Number of Systems:"), m_applicationSystems);
    aggregates->addRow(QStringLiteral("Total Power:"), m_applicationPower);
    // The caption is left empty here because RefreshStep3() sets it from the overview's
    // ApplicationTabCaption.
    m_overviewTabs->addTab(applicationType, QString());

    // Connected after the tabs are added, so filling the control does not count as a choice. The
    // flag is needed since RefreshStep3() hides tabs and selects one, and both can emit this
    // signal.
    connect(m_overviewTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_refreshing)
            Act([&] { m_model.Tree().OverviewTabChanged(tab); });
    });
    return m_overviewTabs;
}

QWidget* TStepPages::BuildStep4()
{
    TProjectSession& s = m_model.Session();
    m_step4 = new QStackedWidget;
    m_step4->setObjectName(QStringLiteral("pnlStp4"));
    m_step4Overview = Named(new QWidget, QStringLiteral("pnlStp4_Over"));
    auto* layout = new QVBoxLayout(m_step4Overview);
    m_step4ProjectLabel = Heading(QStringLiteral("lblStp4_Over_ProjName"), 1.3);
    layout->addWidget(m_step4ProjectLabel);

    auto* defined = new QGroupBox(QStringLiteral("Defined Systems"));
    defined->setObjectName(QStringLiteral("grpStp4_Over_DefdSyst"));
    auto* definedLayout = new QHBoxLayout(defined);
    m_definedSystems = new QComboBox;
    m_definedSystems->setObjectName(QStringLiteral("cboStp4_Over_DefdSyst"));
    m_definedSystems->setMinimumContentsLength(30);
    // activated is emitted when the user picks an entry, not when code changes the index, so
    // RefreshStep4() can empty and refill the box without reaching this handler. Picking the
    // current entry again does reach it.
    connect(m_definedSystems, &QComboBox::activated, this,
            [this](int index) {
                Act([&] { m_model.Tree().DefinedSystemChosen(index); });
            });
    // As wide as a system's name needs, not as wide as a large screen.
    definedLayout->addWidget(m_definedSystems);
    definedLayout->addWidget(Button(QStringLiteral("&Edit/View System"), QStringLiteral("btnStp4_Over_EditSyst"),
                                    [&s] { s.Systems().EditSelectedSystem(false, true); }));
    definedLayout->addWidget(Button(QStringLiteral("&System Calculation"), QStringLiteral("btnStp4_Over_SystCalc"),
                                    [&s] { s.Systems().Step4SystemCalculation(); }));
    // Without the chooser (a single-system project) the buttons keep their size.
    definedLayout->addStretch();
    layout->addWidget(defined);

    auto* charts = new QHBoxLayout;
    m_projectPayback = Button(QStringLiteral("&Payback Graph Total Project"), QStringLiteral("btnStp4_Over_ProjPayb"),
                              [&s] { s.Systems().ShowProjectPaybackGraph(); });
    charts->addWidget(m_projectPayback);
    const QString names[] = {QStringLiteral("btnStp4_Over_DutyCycl"), QStringLiteral("btnStp4_Over_Payb"),
                             QStringLiteral("btnStp4_Over_PowrReqd"), QStringLiteral("btnStp4_Over_EnrgUsag"),
                             QStringLiteral("btnStp4_Over_EnrgSavn"), QStringLiteral("btnStp4_Over_Co2Emsn")};
    // names and ChartCaptions are matched by index and must both keep six entries in the same
    // order.
    for (int i = 0; i < 6; ++i) {
        // The page handed to ShowSystemGraph is derived from the caption: "Energy Sa&vings" asks
        // for "Energy Savings". Rewording a caption therefore changes the page name too. The
        // string is captured by value because it ends with this turn of the loop.
        const QString page = WithoutMnemonic(ChartCaptions[i]);
        m_chartButtons.push_back(Button(ChartCaptions[i], names[i], [&s, page] { s.Views().ShowSystemGraph(page); }));
        charts->addWidget(m_chartButtons.back());
    }
    // Relies on "Duty Cycle" being the first of the captions. The button stays in the list as
    // well, so RefreshStep4() sets its visibility twice.
    m_dutyCycleChart = m_chartButtons.front();
    charts->addStretch();
    layout->addLayout(charts);
    m_step4Results = Container(QStringLiteral("pnlStp4_Over_Results"), nullptr);
    layout->addWidget(m_step4Results, 1);

    m_systemCalculation = Container(QStringLiteral("pnlStp4_SystCalc"), nullptr);
    m_step4->addWidget(m_step4Overview);
    m_step4->addWidget(m_systemCalculation);
    SizeByShownPage(*m_step4);
    return m_step4;
}

QWidget* TStepPages::BuildGraphView()
{
    m_graphView = Named(new QWidget, QStringLiteral("pnlGraph"));
    auto* layout = new QVBoxLayout(m_graphView);
    m_graphTitle = Heading(QStringLiteral("lblGraph_Page"), 1.3);
    layout->addWidget(m_graphTitle);
    m_graphCharts = Container(QStringLiteral("pnlGraph_Charts"), nullptr);
    layout->addWidget(m_graphCharts, 1);
    TProjectSession& s = m_model.Session();
    // The graph view brings its own bar because the bars of the step pages lie on the other page
    // of m_top and are hidden while a graph shows.
    layout->addWidget(Bar(QStringLiteral("pnlGraph_Bar"),
                          {Button(QStringLiteral("&Go Back"), QStringLiteral("btnGraph_GoBack"),
                                  [&s] { s.Views().GraphGoBack(); })}));
    return m_graphView;
}

void TStepPages::SetSystemsTree(QWidget* tree)
{
    // Deleting the old tree also takes it out of the layout. Pass a different widget than the one
    // held, as that one is gone before the new one is added. A null pointer just leaves the place
    // empty.
    delete m_tree;
    m_tree = tree;
    if (m_tree)
        m_treePlace->layout()->addWidget(m_tree);
}

void TStepPages::Refresh()
{
    const TProjectSession& s = m_model.Session();
    // Stays set until the last line, covering the three functions called below, whose tab changes
    // are checked against the same flag. A return added in between would have to clear it first,
    // or later tab clicks would be ignored.
    m_refreshing = true;
    for (int page = Step1; page <= Step5; ++page)
        m_pages->setTabText(page, s.Steps().TabCaption(static_cast<TabSection>(page)));
    m_pages->setCurrentIndex(s.Steps().Page());
    m_top->setCurrentIndex(s.Views().GraphView() == TGraphView::None ? 0 : 1);
    m_graphTitle->setText(s.Views().GraphPage());

    // The bars are chosen by pointer, so their order in the stack is free. A value without a case
    // here would leave the bar shown before.
    switch (s.Steps().ButtonBar()) {
    case TButtonBar::Step:
        m_bars->setCurrentWidget(m_stepBar);
        break;
    case TButtonBar::AddSystem:
        m_bars->setCurrentWidget(m_addBar);
        break;
    case TButtonBar::UpdateSystem:
        m_bars->setCurrentWidget(m_updateBar);
        break;
    }
    m_forward->setText(s.Steps().ForwardCaption());
    m_mainMenu->setVisible(s.Steps().MainMenuButtonVisible());

    RefreshStep1();
    RefreshStep3();
    RefreshStep4();
    m_refreshing = false;
}

void TStepPages::RefreshStep1()
{
    const TProjectSession& s = m_model.Session();
    m_step1Title->setText(s.Steps().Step1Title());
    // While the user types, the session normally holds the same text and the field is left alone.
    // If the session gives back a different text, the field takes that one and the cursor moves to
    // its end.
    for (const auto& [field, edit] : m_step1Fields)
        SetTextIfChanged(edit, s.Step1Form().Step1Text(field));
    const bool cityState = s.Step1Form().Step1CityStateVisible();
    // operator[] would insert a null pointer for a field that was not built, so BuildStep1() must
    // have run before this.
    m_step1Fields[TStep1Field::City]->setVisible(cityState);
    m_step1Fields[TStep1Field::State]->setVisible(cityState);
    m_cityStateSeparator->setVisible(cityState);
    m_cityCaption->setText(s.Step1Form().Step1CityCaption());
}

void TStepPages::RefreshStep3()
{
    const TProjectSession& s = m_model.Session();
    const TSystemsTree& tree = m_model.Tree();
    // Anything but the overview shows the editor. The switch also triggers SizeByShownPage, which
    // fits the stack to the new page.
    m_step3->setCurrentWidget(s.Steps().Step3View() == TStep3View::Overview ? m_overview : m_systemEditor);
    m_systemCounter->setText(tree.SystemCounterText());

    const TSystemsOverview& overview = tree.Overview();
    // A hidden tab keeps its index, so the TSystemsTab values remain right whichever tabs show.
    // This comes before the selection below, because hiding the current tab makes Qt pick another
    // one.
    for (int tab = stNavigation; tab <= stApplicationType; ++tab)
        m_overviewTabs->setTabVisible(tab, std::ranges::find(overview.VisibleTabs, tab) != overview.VisibleTabs.end());
    m_overviewTabs->setCurrentIndex(overview.ActiveTab);
    m_overviewTabs->setTabText(stApplicationType, overview.ApplicationTabCaption);
    const TResultSummary& results = m_model.Results();
    m_applicationSystems->setText(results.Cells.Text(TResultCellId::ApplicationTypeSystems));
    m_applicationPower->setText(results.Cells.Text(TResultCellId::ApplicationTypePower));
    // The feature switches that hide the editor's duty cycle and its label
    // boxes hide the overview's too.
    const TEditorFields& fields = m_model.Fields();
    m_flowHeading->setVisible(fields.DutyCyclePanelVisible);
    m_flowLabelHeading->setVisible(fields.FlowPercentLabelsVisible);
    // A minimum width holds even for a column whose widgets are hidden, so hiding the labels alone
    // would leave a gap between Flow % and Time %. Setting it to 0 in all the grids closes the gap
    // and keeps the heading and rows in line.
    for (QGridLayout* grid : m_flowGrids)
        grid->setColumnMinimumWidth(2, fields.FlowPercentLabelsVisible ? m_flowLabelWidth : 0);
    // The result texts are indexed by i itself, the widgets by its distance from FlowPercentLow,
    // so the first value goes to m_flowRows[0]. The range may span ten values at most, the size of
    // that array.
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        TFlowRow& row = m_flowRows[i - FlowPercentLow];
        row.Panel->setVisible(fields.DutyCyclePanelVisible);
        row.FlowLabel->setVisible(fields.FlowPercentLabelsVisible);
        row.RateType->setText(results.FlowRows.RateType[i]);
        row.FlowPercent->setText(results.FlowRows.FlowPercent[i]);
        row.FlowLabel->setText(results.FlowRows.FlowLabel[i]);
        row.FlowTime->setText(results.FlowRows.FlowTime[i]);
    }
}

void TStepPages::RefreshStep4()
{
    const TProjectSession& s = m_model.Session();
    m_step4->setCurrentWidget(s.Steps().Step4View() == TStep4View::Overview ? m_step4Overview : m_systemCalculation);
    m_step4ProjectLabel->setText(s.Steps().Step4ProjectLabel());

    const TDefinedSystems& defined = m_model.Tree().DefinedSystems();
    // The list is rebuilt on each refresh, so renamed, added or removed systems need no separate
    // handling. The index is set after the items are in, since clear() drops the selection and the
    // first item added becomes current by itself. An index of -1 shows no selection.
    m_definedSystems->clear();
    for (const TDefinedSystemsItem& item : defined.Items)
        m_definedSystems->addItem(item.Title, item.ObjectId);
    m_definedSystems->setCurrentIndex(defined.ItemIndex);
    m_definedSystems->setVisible(defined.Visible);

    m_projectPayback->setVisible(s.Steps().ProjectPaybackButtonVisible());
    for (QPushButton* button : m_chartButtons)
        button->setVisible(s.Steps().ChartButtonsVisible());
    // Comes after the loop on purpose: the duty cycle button is in the list too, and this line
    // overrides what the loop gave it. It can thus show while the other five are hidden, or be
    // hidden while they show.
    m_dutyCycleChart->setVisible(s.Steps().DutyCycleChartButtonVisible());
}
