// The setup dialog's pages: preferences, efficiency curves, custom curves,
// carbon footprint and report layout.
#include "MultipPages.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Wide enough for "1.1100" and "100.0" in the usual fonts, narrow enough for
// ten in a row.
constexpr int NumberEditWidth = 64;

// Hands the widget back under its own type, so a control can be created, named and added to a
// layout in one expression. The name must be Latin-1 text.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The edit gets a name, a width and an alignment, but neither a text nor a validator. Its name is
// how a caller can find it later, as no pointer to it is kept in TSetupPageWidgets.
QLineEdit* NumberEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(NumberEditWidth);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    // Scales whatever size the label inherited: a 10 pt font gives a 12.5 pt heading.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    label->setFont(f);
    return label;
}

// A page: its heading on top, then the content, then the page's buttons at
// the bottom right. The heading takes the colour of the dialog's mode.
struct TPage {
    QWidget* Widget;
    QVBoxLayout* Content;
};

// The next page in the model's order.
TPage NewPage(QTabWidget& tabs, TSetupPageWidgets& w, const QString& caption, const char* name)
{
    auto* page = Named(new QWidget(&tabs), name);
    auto* layout = new QVBoxLayout(page);
    QLabel* heading = ::Heading(caption, page);
    layout->addWidget(heading);
    // addTab answers the index of the new tab, and that index picks the heading's slot: the first
    // call fills slot 0, the fifth slot 4. This holds as long as tabs starts out empty, and a
    // sixth page would need a larger Headings array.
    w.Headings[static_cast<std::size_t>(tabs.addTab(page, caption))] = heading;
    return {page, layout};
}

// Call this after the page's content has been added. It appends a stretch and then the button row,
// so whatever is added later lands below the button.
QPushButton* ResetButton(TPage& page, const char* name)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* button = Named(new QPushButton(QStringLiteral("&Reset"), page.Widget), name);
    row->addWidget(button);
    // Takes the spare height, which keeps the content at the top and the button row at the bottom.
    page.Content->addStretch();
    page.Content->addLayout(row);
    return button;
}

// The flow percents over the columns of a curve grid, starting at column 1.
std::vector<QWidget*> AddFlowLabels(QGridLayout& grid, int row, QWidget* parent)
{
    std::vector<QWidget*> labels;
    for (int point = 1; point <= 10; ++point) {
        // Point 1 gives 110 - 10 = 100 % and point 10 gives 110 - 100 = 10 %, the same formula as
        // in CurveEditName, so a label and the edits below it agree.
        auto* label = new QLabel(QString::number(110 - 10 * point) + u'%', parent);
        label->setAlignment(Qt::AlignCenter);
        grid.addWidget(label, row, point);
        labels.push_back(label);
    }
    return labels;
}

// A caption and the ten edits of one curve in a grid row.
TSetupPageWidgets::TCurveRow AddCurveRow(QGridLayout& grid, int row, const QString& base, QWidget* parent)
{
    // The caption is created without a text. Widgets ends up with eleven entries: the caption
    // first, then the edits from 100 % down to 10 %.
    TSetupPageWidgets::TCurveRow r;
    r.Caption = new QLabel(parent);
    grid.addWidget(r.Caption, row, 0);
    r.Widgets.push_back(r.Caption);
    for (int point = 1; point <= 10; ++point) {
        QLineEdit* edit = NumberEdit(CurveEditName(base, point), parent);
        grid.addWidget(edit, row, point);
        r.Widgets.push_back(edit);
    }
    return r;
}

void BuildPreferences(QTabWidget& tabs, TSetupPageWidgets& w)
{
    TPage page = NewPage(tabs, w, QStringLiteral("Preferences"), "Preferences");
    QWidget* p = page.Widget;

    auto* general = new QGroupBox(QStringLiteral("Program"), p);
    auto* generalLayout = new QVBoxLayout(general);
    // The first entry alone spells out std::pair: the list's element type is deduced from it, and
    // the braces after it convert to that type.
    for (const auto& [name, caption] : {std::pair{"L1", "Welcome message"},
                                        {"L2", "Project introduction screen"},
                                        {"L3", "Display payback values per year cumulative"},
                                        {"L4", "Automatic power unit selection kW / MW"},
                                        {"L50", "Check for updates"}})
        generalLayout->addWidget(Named(new QCheckBox(QString::fromUtf8(caption), general), name));
    w.Url = Named(new QLabel(QStringLiteral("<a href=\"proxy\">Use Proxy Server</a>"), general), "Url");
    // These flags replace the label's default ones, so the link can be reached with the keyboard
    // too. QLabel reports a click through linkActivated and opens nothing itself unless
    // setOpenExternalLinks is switched on.
    w.Url->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    generalLayout->addWidget(w.Url);

    // Radio buttons with the same parent exclude each other. Each choice therefore has a group box
    // of its own; with a shared parent, picking "HP" would clear "Metric".
    auto* power = new QGroupBox(QStringLiteral("Power Unit"), p);
    auto* powerLayout = new QHBoxLayout(power);
    powerLayout->addWidget(Named(new QRadioButton(QStringLiteral("kW"), power), "Kw"));
    powerLayout->addWidget(Named(new QRadioButton(QStringLiteral("HP"), power), "Hp"));
    powerLayout->addStretch();

    auto* units = new QGroupBox(QStringLiteral("Units"), p);
    auto* unitsLayout = new QVBoxLayout(units);
    unitsLayout->addWidget(Named(new QRadioButton(QStringLiteral("Metric Units (cm, m, kg, ton, Pa)"), units), "Metric"));
    unitsLayout->addWidget(
        Named(new QRadioButton(QStringLiteral("Imperial / English Units (inch, ft, lb, ton, in.wg)"), units), "English"));

    auto* currency = new QGroupBox(QStringLiteral("Currency"), p);
    auto* currencyLayout = new QGridLayout(currency);
    const std::pair<const char*, const char*> currencies[] = {
        {"Cur001", "€, Euro"}, {"Cur002", "$, Dollar"}, {"Cur003", "£, Pound Sterling"}, {"Cur004", "User defined currency:"}};
    // The index is also the grid row, so "User defined currency:" (i = 3) lands in row 3, where
    // the edit for it is placed in column 1.
    for (int i = 0; i < 4; ++i)
        currencyLayout->addWidget(Named(new QRadioButton(QString::fromUtf8(currencies[i].second), currency), currencies[i].first),
                                  i, 0);
    auto* custom = new QLineEdit(currency);
    custom->setObjectName(QStringLiteral("CurrCustom"));
    custom->setFixedWidth(NumberEditWidth);
    currencyLayout->addWidget(custom, 3, 1);
    currencyLayout->addWidget(new QLabel(QStringLiteral("(Max 3)"), currency), 3, 2);
    currencyLayout->setColumnStretch(3, 1);

    auto* grid = new QGridLayout;
    // The program box spans two rows beside the power and unit boxes, and the currency box spans
    // both columns below them.
    grid->addWidget(general, 0, 0, 2, 1);
    grid->addWidget(power, 0, 1);
    grid->addWidget(units, 1, 1);
    grid->addWidget(currency, 2, 0, 1, 2);
    page.Content->addLayout(grid);
    page.Content->addStretch();
}

void BuildEfficiency(QTabWidget& tabs, TSetupPageWidgets& w)
{
    TPage page = NewPage(tabs, w, QStringLiteral("Efficiency Setup"), "EfficiencySetup");
    QWidget* p = page.Widget;

    auto* drive = new QGroupBox(p);
    drive->setObjectName(QStringLiteral("DrivePanel"));
    auto* driveLayout = new QHBoxLayout(drive);
    driveLayout->addWidget(NumberEdit(QStringLiteral("VfdE100"), drive));
    driveLayout->addWidget(new QLabel(QStringLiteral("%"), drive));
    driveLayout->addStretch();
    w.DrivePanel = drive;
    page.Content->addWidget(drive);

    auto* curves = new QGridLayout;
    // The labels and the three curves share one grid, so each percent stands above its edits:
    // labels in row 0, curves in rows 1 to 3.
    w.FlowLabels = AddFlowLabels(*curves, 0, p);
    w.DamperRow = AddCurveRow(*curves, 1, QStringLiteral("DE"), p);
    w.InletVaneRow = AddCurveRow(*curves, 2, QStringLiteral("IvE"), p);
    w.ValveRow = AddCurveRow(*curves, 3, QStringLiteral("VaE"), p);
    // Column 11 is the first one past the ten points. It is empty and takes the spare width, so
    // the edits stay together.
    curves->setColumnStretch(11, 1);
    page.Content->addLayout(curves);
    w.ResetEfficiency = ResetButton(page, "EfficiencyReset");
}

void BuildCustom(QTabWidget& tabs, TSetupPageWidgets& w)
{
    TPage page = NewPage(tabs, w, QStringLiteral("Custom Efficiency"), "CustomEfficiency");
    QWidget* p = page.Widget;
    // The curve number becomes part of the control names: curve 2, point 3 is "C2E" followed by
    // 110 - 30, thus "C2E80".
    for (int curve = 1; curve <= 2; ++curve) {
        auto* box = new QGroupBox(QStringLiteral("Custom Control %1").arg(curve), p);
        auto* grid = new QGridLayout(box);
        auto* title = new QLineEdit(box);
        title->setObjectName(QStringLiteral("CustomTitle%1").arg(curve));
        grid->addWidget(new QLabel(QStringLiteral("Title:"), box), 0, 0);
        grid->addWidget(title, 0, 1, 1, 5);
        // The returned list is dropped here. The labels belong to the box, and w.FlowLabels holds
        // those of the efficiency page alone.
        AddFlowLabels(*grid, 1, box);
        for (int point = 1; point <= 10; ++point)
            grid->addWidget(NumberEdit(CurveEditName(QStringLiteral("C%1E").arg(curve), point), box), 2, point);
        grid->setColumnStretch(11, 1);
        page.Content->addWidget(box);
    }
    w.ResetCustom = ResetButton(page, "CustomReset");
}

void BuildCarbon(QTabWidget& tabs, TSetupPageWidgets& w)
{
    TPage page = NewPage(tabs, w, QStringLiteral("Carbon Footprint"), "CarbonFootprint");
    QWidget* p = page.Widget;
    auto* grid = new QGridLayout;
    auto* unit = new QHBoxLayout;
    unit->setSpacing(3); // the unit and its text read as one line
    unit->addWidget(Named(new QLabel(p), "WeightLabel"));
    unit->addWidget(new QLabel(QStringLiteral("of CO2 produced per kWh"), p));
    unit->addStretch();
    grid->addLayout(unit, 0, 1, 1, 2);
    const std::array<std::pair<const char*, const char*>, 4> sources = {
        {{"Cfp01", "Coal"}, {"Cfp02", "Natural Gas"}, {"Cfp03", "Oil"}, {"Cfp04", "User Defined"}}};
    // Runs parallel to sources: entry i of both arrays makes up one row, so they have to be
    // changed together.
    const std::array<const char*, 4> factors = {"CfpLbs1", "CfpLbs2", "CfpLbs3", "CfpLbs"};
    for (int i = 0; i < 4; ++i) {
        // Row 0 holds the unit line, hence i + 1. The four buttons exclude each other because all
        // have the page as parent; a second radio group on this page would need its own box.
        grid->addWidget(Named(new QRadioButton(QString::fromLatin1(sources[i].second), p), sources[i].first), i + 1, 0);
        grid->addWidget(NumberEdit(QString::fromLatin1(factors[i]), p), i + 1, 1);
    }
    auto* description = new QLineEdit(p);
    description->setObjectName(QStringLiteral("CfpDes"));
    description->setMinimumWidth(160);
    // Row 4 is that of "User Defined" (i = 3), so the description stands beside its factor.
    grid->addWidget(description, 4, 2);
    grid->setColumnStretch(3, 1);
    page.Content->addLayout(grid);
    w.ResetCarbon = ResetButton(page, "CarbonReset");
}

void BuildReportLayout(QTabWidget& tabs, TSetupPageWidgets& w)
{
    TPage page = NewPage(tabs, w, QStringLiteral("Report Layout"), "ReportLayout");
    QWidget* p = page.Widget;
    auto* memos = new QGridLayout;
    memos->addWidget(new QLabel(QStringLiteral("Company Address Information:"), p), 0, 0);
    memos->addWidget(new QLabel(QStringLiteral("Prepared By:"), p), 0, 1);
    memos->addWidget(Named(new QPlainTextEdit(p), "CompanyInfo"), 1, 0);
    memos->addWidget(Named(new QPlainTextEdit(p), "PrBy"), 1, 1);
    // The memos take the spare height through this stretch factor, so the page needs no closing
    // stretch as the others do.
    page.Content->addLayout(memos, 1);

    auto* logo = new QGroupBox(QStringLiteral("Company Logo"), p);
    logo->setObjectName(QStringLiteral("LogoPanel"));
    auto* logoLayout = new QHBoxLayout(logo);
    logoLayout->addWidget(Named(new QLineEdit(logo), "LogoFileN"), 1);
    w.SelectLogo = Named(new QPushButton(QStringLiteral("&View / Select Company Logo"), logo), "LogoSelect");
    // C is the dialog's "&Cancel".
    w.ClearLogo = Named(new QPushButton(QStringLiteral("C&lear"), logo), "LogoClear");
    for (QPushButton* b : {w.SelectLogo, w.ClearLogo}) {
        logoLayout->addWidget(b);
    }
    w.LogoPanel = logo;
    page.Content->addWidget(logo);
}

} // namespace

// With base "IvE" and point 4 the result is "IvE70". The point is not checked, so the caller has
// to keep it between 1 and 10.
QString CurveEditName(const QString& base, int point)
{
    return base + QString::number(110 - 10 * point);
}

// The order of the calls is the tab order and thereby the order of Headings. The pointers in the
// result are not owned by it: the widgets belong to tabs through their Qt parents and are valid as
// long as they live there.
TSetupPageWidgets BuildSetupPages(QTabWidget& tabs)
{
    TSetupPageWidgets w;
    BuildPreferences(tabs, w);
    BuildEfficiency(tabs, w);
    BuildCustom(tabs, w);
    BuildCarbon(tabs, w);
    BuildReportLayout(tabs, w);
    return w;
}
