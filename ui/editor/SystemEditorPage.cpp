// The system editor of Step 3 (see SystemEditorPage.h).
#include "SystemEditorPage.h"

#include "EditorDutyCycle.h"
#include "KeyFilter.h"
#include "KeyFilters.h"
#include "ParameterEdits.h"
#include "ProgramModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Grid columns of a group's rows.
enum TColumn { cCaption, cPrefix, cField, cUnit };

// Shared by the number edits and the voltage list, so the fields of a group line up at one width.
constexpr int NumberEditWidth = 80;

// Passing the group as parent makes the grid its layout, and widgets added to the grid become the
// group's children. The spare width goes to the unit column, so captions and fields stay together
// at the left, and the top alignment keeps the rows together when the group is taller than they
// are.
QGridLayout* GroupGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(cUnit, 1);
    grid->setAlignment(Qt::AlignTop);
    return grid;
}

// The group is created without a parent. It gets one when the constructor joins the column layouts
// to the content widget.
QGroupBox* Group(const QString& title, const QString& objectName)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(objectName);
    return group;
}

// A caption from the parameter table: the parameter's title and ":".
QString TitleCaption(TProgramModel& model, int n)
{
    // The title is read once, while the page is built. Refresh() does not write captions again.
    return model.Globals().Prm.PrmTitle(n) + QStringLiteral(":");
}

// The note starts empty and gets its text and visibility from Refresh(). The red is set in a copy
// of the label's own palette, so no other control changes colour.
QLabel* Note(const QString& objectName, QWidget* parent)
{
    QLabel* label = Description({}, parent);
    label->setObjectName(objectName);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

} // namespace

// Shows or hides a row's caption, prefix and field together, since a grid has no call to hide a
// whole row. The widgets must have their parents by then: setVisible(true) on a widget without a
// parent opens it as a window of its own.
void TSystemEditorPage::TRow::SetVisible(bool visible) const
{
    for (QWidget* widget : Widgets)
        widget->setVisible(visible);
}

// Builds the page from the outside in: the edits, the scroll area, the groups in their columns,
// then the first Refresh(). The groups are built empty, and their texts, items and visibility come
// from the fields in that last step.
TSystemEditorPage::TSystemEditorPage(TProgramModel& model, QWidget* container) : QWidget(container), m_model(model)
{
    setObjectName(QStringLiteral("SystemEditorView"));
    // The container may be null or have no layout; the page is then just its child, or a widget
    // without a parent, and the caller has to place it.
    if (container && container->layout())
        container->layout()->addWidget(this);

    // Must exist before the Build functions and the duty cycle, which add their number edits to
    // it.
    m_edits = new TParameterEdits(m_model, this);
    // LeaveField() has already run when Left arrives, so the fields hold the result of the range
    // check and the group's rules. Refresh() shows it here, because this path does not go through
    // Act().
    connect(m_edits, &TParameterEdits::Left, this, [this] {
        Refresh();
        emit Changed();
    });

    // The editor is taller than a small window: it scrolls there.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the size of the scroll area, and scroll bars appear once the area is
    // smaller than the content's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);

    QLabel* title = PageTitle(QStringLiteral("System Information"), content);
    title->setObjectName(QStringLiteral("lblStp3_EditSyst_Title"));
    layout->addWidget(title);

    auto* columns = new QHBoxLayout;
    // Stacks the groups from the top, with the stretch taking the height left over. The two
    // columns have a share of 3 each and the duty cycle 4, so of 1000 spare pixels they get about
    // 300, 300 and 400.
    const auto column = [columns](std::initializer_list<QWidget*> groups) {
        auto* box = new QVBoxLayout;
        for (QWidget* group : groups)
            box->addWidget(group);
        box->addStretch();
        columns->addLayout(box, 3);
    };
    column({BuildSystemData(), BuildHours(), BuildIncentive()});
    column({BuildDriveSelection(), BuildDriveData(), BuildMotorData()});
    // The duty cycle adds its percentage edits to the same m_edits, so one call of
    // m_edits->Refresh() covers them, and leaving one of them refreshes the whole page.
    m_dutyCycle = new TEditorDutyCycle(m_model, *m_edits, content);
    // Passed straight on as the page's own signal. Unlike Act(), this does not refresh the page.
    connect(m_dutyCycle, &TEditorDutyCycle::Changed, this, &TSystemEditorPage::Changed);
    connect(m_dutyCycle, &TEditorDutyCycle::ImportRequested, this, &TSystemEditorPage::DutyCycleImportRequested);
    // The duty cycle's chart wants the room for the labels of its flow axis.
    columns->addWidget(m_dutyCycle, 4);
    // Only here do the groups get the content widget as their parent, because the column layouts
    // had no parent widget until now. Refresh() must come after this line, as it shows some groups
    // directly and they would open as separate windows.
    layout->addLayout(columns, 1);

    Refresh();
}

// The way from a control to the model: run the action, show the fields again, then tell the
// listeners. The action runs before Act() returns, so callers may capture their locals by
// reference. Changed() is emitted even if the action found nothing to do.
void TSystemEditorPage::Act(const std::function<void()>& action)
{
    // An action that arrives while Refresh() writes the controls is dropped, not kept for later,
    // so showing a value cannot store it back.
    if (m_refreshing)
        return;
    action();
    Refresh();
    emit Changed();
}

// Appends a row below those already in the grid and returns its widgets, so that Refresh() can
// hide them together. The widgets may come without a parent; the grid gives them the group. The
// value of fieldColumns counts only for a field without a unit.
TSystemEditorPage::TRow TSystemEditorPage::AddRow(QGridLayout* grid, const QString& caption, QWidget* field,
                                                  QLabel* prefix, QWidget* unit, int fieldColumns)
{
    const int row = grid->rowCount();
    TRow shown;
    auto* captionLabel = new QLabel(caption);
    captionLabel->setBuddy(field);
    grid->addWidget(captionLabel, row, cCaption);
    shown.Widgets.push_back(captionLabel);
    if (prefix) {
        grid->addWidget(prefix, row, cPrefix, Qt::AlignRight);
        shown.Widgets.push_back(prefix);
    }
    shown.Widgets.push_back(field);
    if (unit) {
        // The unit stands right beside its field, whatever the width of the
        // wider fields above and below.
        auto* place = new QWidget;
        auto* beside = new QHBoxLayout(place);
        beside->setContentsMargins(0, 0, 0, 0);
        beside->addWidget(field);
        beside->addWidget(unit, 1);
        grid->addWidget(place, row, cField, 1, 2);
        // The unit is not in the list, but as a child of this place it disappears with it. The
        // place itself must be listed, or it would stay in the grid as an empty widget.
        shown.Widgets.push_back(place);
    } else {
        grid->addWidget(field, row, cField, 1, fieldColumns);
    }
    return shown;
}

// Adds the edit of parameter n, already bound to the editor by m_edits. Use each n once: a second
// edit would replace the first in the map, and the first would no longer be refreshed or report
// entering and leaving. The fields must have an edit for n, because TParameterEdits::Refresh()
// uses it without a check.
TSystemEditorPage::TRow TSystemEditorPage::AddParameterRow(QGridLayout* grid, int n, const QString& caption,
                                                           QLabel* prefix, QWidget* unit)
{
    QLineEdit* edit = m_edits->Add(n, nullptr);
    edit->setFixedWidth(NumberEditWidth);
    return AddRow(grid, caption, edit, prefix, unit);
}

// Each label is remembered, so Refresh() can write the currency into all of them when it changes.
QLabel* TSystemEditorPage::CurrencyLabel()
{
    auto* label = new QLabel;
    m_currencyLabels.push_back(label);
    return label;
}

// The list starts empty; ShowList() fills it and sets the selection. Callers connect to activated,
// which comes from the user's choice and not from setCurrentIndex(), so showing a selection does
// not run the change again.
QComboBox* TSystemEditorPage::List(const QString& objectName)
{
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    TKeyFilter::Install(combo, ComboLock);
    return combo;
}

QGroupBox* TSystemEditorPage::BuildSystemData()
{
    QGroupBox* group = Group(QStringLiteral("System Data"), QStringLiteral("pnlStp3_EditSyst_SystData"));
    QGridLayout* grid = GroupGrid(group);
    TEditorFields& fields = m_model.Fields();

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("SystemIndentification"));
    // This limit belongs to the edit itself, so it also applies to the text that ShowText() sets.
    // The number edits limit typing alone.
    m_name->setMaxLength(fields.SystemIndentification.MaxLength);
    TKeyFilter::Install(m_name, NameKeyFilter);
    // Typing goes straight into the field without Act(), so a keystroke causes neither a Refresh()
    // nor a Changed().
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.Fields().SystemIndentification.Text = text; });
    // The name takes the field and unit columns.
    AddRow(grid, QStringLiteral("Name:"), m_name, nullptr, nullptr, 2);

    m_appType = List(QStringLiteral("AppType"));
    connect(m_appType, &QComboBox::activated, this, [this](int index) {
        Act([&] {
            // An index without an id leaves the session as it is.
            if (const auto id = m_model.Fields().AppType.ItemId(index))
                m_model.Session().Systems().AppTypeChanged(*id, true);
        });
    });
    m_appTypeRow = AddRow(grid, QStringLiteral("Type:"), m_appType);

    // Fans and pumps have lists of their own in the same place.
    auto* flowControl = new QWidget;
    auto* flowLayout = new QHBoxLayout(flowControl);
    flowLayout->setContentsMargins(0, 0, 0, 0);
    m_fanFlowControl = List(QStringLiteral("FanFlowControl"));
    m_pumpFlowControl = List(QStringLiteral("PumpFlowControl"));
    // Each connection keeps a pointer to its list inside the model's fields, so the fields must
    // stay at the same address as long as the page lives.
    for (auto [combo, list] : {std::pair{m_fanFlowControl, &fields.FanFlowControl},
                               std::pair{m_pumpFlowControl, &fields.PumpFlowControl}}) {
        flowLayout->addWidget(combo);
        connect(combo, &QComboBox::activated, this, [this, list](int index) { Act([&] { list->SetItemIndex(index); }); });
    }
    m_flowControlRow = AddRow(grid, QStringLiteral("Flow Control:"), flowControl, nullptr, nullptr, 2);

    m_headUnit = new QLabel;
    m_minimumHeadRow = AddParameterRow(grid, 36, QStringLiteral("Minimum Head:"), nullptr, m_headUnit);
    return group;
}

QGroupBox* TSystemEditorPage::BuildHours()
{
    QGroupBox* group = Group(QStringLiteral("Hours of Operation"), QStringLiteral("pnlStp3_EditSyst_HorsOfOper"));
    QGridLayout* grid = GroupGrid(group);
    m_yearSelect1 = new QRadioButton(QStringLiteral("1"));
    m_yearSelect1->setObjectName(QStringLiteral("YearSelect1"));
    m_yearSelect1->setToolTip(QStringLiteral("Enter operation time in hours, days and weeks"));
    m_yearSelect2 = new QRadioButton(QStringLiteral("2"));
    m_yearSelect2->setObjectName(QStringLiteral("YearSelect2"));
    m_yearSelect2->setToolTip(QStringLiteral("Enter operation time in total yearly hours"));
    // Selector 1 passes false and selector 2 true. The Refresh() in Act() then shows the rows that
    // the fields call for.
    connect(m_yearSelect1, &QRadioButton::clicked, this,
            [this] { Act([&] { m_model.Editor().SetHoursSelection(false); }); });
    connect(m_yearSelect2, &QRadioButton::clicked, this,
            [this] { Act([&] { m_model.Editor().SetHoursSelection(true); }); });

    // Row 0 is named outright because an empty QGridLayout already counts one row; rowCount()
    // would put the selector in row 1.
    grid->addWidget(m_yearSelect1, 0, cCaption);
    const std::pair<QString, QString> perDay[] = {{QStringLiteral("Hours per Day:"), QStringLiteral("Hours")},
                                                  {QStringLiteral("Days per Week:"), QStringLiteral("Days")},
                                                  {QStringLiteral("Weeks per Year:"), QStringLiteral("Weeks")}};
    // The loop number is both the parameter number and the place in the table plus one: n = 2
    // takes perDay[1], "Days per Week:".
    for (int n = 1; n <= 3; ++n)
        m_hoursPerDayRows.push_back(AddParameterRow(grid, n, perDay[n - 1].first, nullptr,
                                                    new QLabel(perDay[n - 1].second)));
    // With selector 1 in row 0 and the three fields in rows 1 to 3, rowCount() is 4 here. This
    // selector takes row 4 and the yearly hours take row 5.
    grid->addWidget(m_yearSelect2, grid->rowCount(), cCaption);
    m_hoursPerYearRow = AddParameterRow(grid, 37, QStringLiteral("Hours per Year:"), nullptr,
                                        new QLabel(QStringLiteral("Hours")));
    // The fields stand in from their selector.
    grid->setColumnMinimumWidth(cPrefix, 12);
    return group;
}

QGroupBox* TSystemEditorPage::BuildIncentive()
{
    m_incentive = Group(QStringLiteral("Incentive"), QStringLiteral("pnlStp3_EditSyst_Inct"));
    QGridLayout* grid = GroupGrid(m_incentive);
    m_rebateUnit = List(QStringLiteral("cboStp3_EditSyst_UtilMotrPowrRebt_Unit"));
    connect(m_rebateUnit, &QComboBox::activated, this, [this](int index) {
        Act([&] {
            if (const auto id = m_model.Fields().RebateUnit.ItemId(index))
                m_model.Editor().RebateUnitChanged(*id);
        });
    });
    // The drop-down list stands in the unit's place, right beside the amount.
    AddParameterRow(grid, 92, TitleCaption(m_model, 92), nullptr, m_rebateUnit);

    m_rebateOneTime = new QRadioButton(QStringLiteral("One-time"));
    m_rebateOneTime->setObjectName(QStringLiteral("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_OneTime"));
    m_rebateYearly = new QRadioButton(QStringLiteral("Yearly"));
    m_rebateYearly->setObjectName(QStringLiteral("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly"));
    // Writes both flags, so after a click exactly one of them is set. Before that a project may
    // have neither, which ShowChecked() can show.
    const auto choose = [this](bool oneTime) {
        Act([&] {
            TEditorFields& fields = m_model.Fields();
            fields.RebateOneTime.Checked = oneTime;
            fields.RebateYearly.Checked = !oneTime;
        });
    };
    connect(m_rebateOneTime, &QRadioButton::clicked, this, [choose] { choose(true); });
    connect(m_rebateYearly, &QRadioButton::clicked, this, [choose] { choose(false); });
    auto* interval = new QHBoxLayout;
    interval->addWidget(m_rebateOneTime);
    interval->addWidget(m_rebateYearly);
    interval->addStretch();
    grid->addLayout(interval, grid->rowCount(), cField, 1, 2);
    return m_incentive;
}

QGroupBox* TSystemEditorPage::BuildDriveSelection()
{
    m_driveSelection = Group(QStringLiteral("Drive Selection"), QStringLiteral("pnlStp3_EditSyst_DrivSele"));
    QGridLayout* grid = GroupGrid(m_driveSelection);
    // The connections below capture the editor by reference. That refers to the model's object and
    // not to this local name, so it holds after the function returns, provided the model outlives
    // the page.
    TSystemEditor& editor = m_model.Editor();

    m_driveSeries = List(QStringLiteral("cbDriveSeries"));
    connect(m_driveSeries, &QComboBox::activated, this,
            [this, &editor](int index) { Act([&] { editor.DriveSeriesChanged(index); }); });
    AddRow(grid, QStringLiteral("Drive Series:"), m_driveSeries);

    m_autoSearch = new QCheckBox(QStringLiteral("Automatic catalog reference"));
    m_autoSearch->setObjectName(QStringLiteral("AutoSearch"));
    connect(m_autoSearch, &QCheckBox::clicked, this,
            [this, &editor](bool checked) { Act([&] { editor.LookUp().AutoSearchClick(checked); }); });
    grid->addWidget(m_autoSearch, grid->rowCount(), cCaption, 1, 4);

    m_catNumber = new QLineEdit;
    m_catNumber->setObjectName(QStringLiteral("CatNumber"));
    m_catNumber->setMaxLength(m_model.Fields().CatNumber.MaxLength);
    TKeyFilter::Install(m_catNumber, NameKeyFilter);
    connect(m_catNumber, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.Fields().CatNumber.Text = text; });
    m_driveDimInfo = new QPushButton(QStringLiteral("Information"));
    m_driveDimInfo->setObjectName(QStringLiteral("DriveDimInfo"));
    // The signal is emitted after Act(), so the page is refreshed and Changed() has gone out
    // before a listener opens the information. If Act() drops the click, show stays false and
    // nothing is requested.
    connect(m_driveDimInfo, &QPushButton::clicked, this, [this, &editor] {
        bool show = false;
        Act([&] { show = editor.LookUp().DriveDimInfoClick(); });
        if (show)
            emit DriveInformationRequested();
    });
    auto* catalog = new QWidget;
    auto* catalogLayout = new QHBoxLayout(catalog);
    catalogLayout->setContentsMargins(0, 0, 0, 0);
    catalogLayout->addWidget(m_catNumber, 1);
    catalogLayout->addWidget(m_driveDimInfo);
    AddRow(grid, QStringLiteral("Catalog #:"), catalog, nullptr, nullptr, 2);

    m_bypass = new QCheckBox(QStringLiteral("Bypass"));
    m_bypass->setObjectName(QStringLiteral("Bypass_Option"));
    connect(m_bypass, &QCheckBox::clicked, this,
            [this, &editor](bool checked) { Act([&] { editor.BypassClick(checked); }); });
    grid->addWidget(m_bypass, grid->rowCount(), cCaption, 1, 4);

    m_notFound = Note(QStringLiteral("Not_Found"), nullptr);
    grid->addWidget(m_notFound, grid->rowCount(), cCaption, 1, 4);
    m_notFound2 = Note(QStringLiteral("Not_Found2"), nullptr);
    grid->addWidget(m_notFound2, grid->rowCount(), cCaption, 1, 4);

    m_driveInformationBox = new QWidget;
    m_driveInformationBox->setObjectName(QStringLiteral("pnlStp3_EditSyst_DrivInfo"));
    auto* box = new QFormLayout(m_driveInformationBox);
    // The layout is kept because Refresh() hides the information row through it, caption included.
    m_driveInformationRows = box;
    box->setContentsMargins(0, 0, 0, 0);
    m_driveIdentification = new QLabel;
    m_driveIdentification->setObjectName(QStringLiteral("lblStp3_EditSyst_DrivIden_Valu"));
    // Word wrap lets a long description grow downwards instead of widening the column.
    m_driveInformation = Description({}, nullptr);
    m_driveInformation->setObjectName(QStringLiteral("lblStp3_EditSyst_DrivInfo_Valu"));
    box->addRow(QStringLiteral("Identification:"), m_driveIdentification);
    box->addRow(QStringLiteral("Information:"), m_driveInformation);
    grid->addWidget(m_driveInformationBox, grid->rowCount(), cCaption, 1, 4);
    return m_driveSelection;
}

QGroupBox* TSystemEditorPage::BuildDriveData()
{
    QGroupBox* group = Group(QStringLiteral("Drive and Installation Data"), QStringLiteral("pnlStp3_EditSyst_DrivData"));
    QGridLayout* grid = GroupGrid(group);
    // Rows whose result is not kept, such as this one, have no visibility of their own and show
    // whenever their group does.
    AddParameterRow(grid, 12, TitleCaption(m_model, 12), CurrencyLabel());
    m_demandRebateRow = AddParameterRow(grid, 13, TitleCaption(m_model, 13), CurrencyLabel());
    AddParameterRow(grid, 14, QStringLiteral("Install Cost:"), CurrencyLabel());
    m_systemsRow = AddParameterRow(grid, 15, QStringLiteral("# Systems:"));
    m_motorPriceRow = AddParameterRow(grid, 95, TitleCaption(m_model, 95), CurrencyLabel());
    return group;
}

QGroupBox* TSystemEditorPage::BuildMotorData()
{
    QGroupBox* group = Group(QStringLiteral("Motor Data"), QStringLiteral("pnlStp3_EditSyst_MotrData"));
    QGridLayout* grid = GroupGrid(group);
    // Makes a new label on each call, because a widget can stand in only one row.
    const auto percent = [] { return new QLabel(QStringLiteral("%")); };
    m_driveMotorEfficiencyRow = AddParameterRow(grid, 93, TitleCaption(m_model, 93), nullptr, percent());
    m_powerUnit = new QLabel;
    AddParameterRow(grid, 8, QStringLiteral("Power:"), nullptr, m_powerUnit);
    AddParameterRow(grid, 10, TitleCaption(m_model, 10), nullptr, percent());

    m_voltage = List(QStringLiteral("VoltageClass"));
    m_voltage->setFixedWidth(NumberEditWidth);
    connect(m_voltage, &QComboBox::activated, this,
            [this](int index) { Act([&] { m_model.Editor().VoltageClassChanged(index); }); });
    m_voltageRow = AddRow(grid, QStringLiteral("Voltage:"), m_voltage);
    m_flaRow = AddParameterRow(grid, 9, QStringLiteral("FLA:"), nullptr, new QLabel(QStringLiteral("A")));
    m_timesRewoundRow = AddParameterRow(grid, 94, QStringLiteral("Times Rewound:"));
    m_rpmRow = AddParameterRow(grid, 96, QStringLiteral("RPM:"));
    m_efficiencyLostRow = AddParameterRow(grid, 97, QStringLiteral("Eff. Lost/Rewind:"), nullptr, percent());
    return group;
}

// Copies the model's fields into the controls and writes nothing back. It runs at the end of the
// constructor, after each action and after a number edit is left. A new control that mirrors a
// field needs its line here, or it keeps its old state.
void TSystemEditorPage::Refresh()
{
    m_refreshing = true;
    const TEditorFields& fields = m_model.Fields();
    // Covers all number edits of the page, including the percentages of the duty cycle.
    m_edits->Refresh();

    ShowText(m_name, fields.SystemIndentification.Text);
    m_name->setEnabled(fields.SystemIndentification.Enabled);
    ShowList(m_appType, fields.AppType);
    m_appTypeRow.SetVisible(fields.ApplicationTypeRowVisible);
    ShowList(m_fanFlowControl, fields.FanFlowControl);
    ShowList(m_pumpFlowControl, fields.PumpFlowControl);
    m_fanFlowControl->setVisible(fields.FanFlowControlVisible);
    m_pumpFlowControl->setVisible(fields.PumpFlowControlVisible);
    // Switches the caption and the widget around both lists. The lists are not part of the row, so
    // showing it does not undo the choice between fan and pump made just above.
    m_flowControlRow.SetVisible(fields.FlowControlRowVisible);
    m_minimumHeadRow.SetVisible(fields.MinimumHeadVisible);
    m_headUnit->setText(fields.HeadUnitLabel);

    // A plain setChecked(false) cannot clear the checked button of an exclusive pair, so radio
    // buttons go through ShowChecked().
    ShowChecked(m_yearSelect1, fields.YearSelect1.Checked);
    ShowChecked(m_yearSelect2, fields.YearSelect2.Checked);
    for (const TRow& row : m_hoursPerDayRows)
        row.SetVisible(fields.HoursPerDayRowsVisible);
    m_hoursPerYearRow.SetVisible(fields.HoursPerYearRowVisible);

    m_incentive->setVisible(fields.MotorRebatePanelVisible);
    ShowList(m_rebateUnit, fields.RebateUnit);
    ShowChecked(m_rebateOneTime, fields.RebateOneTime.Checked);
    ShowChecked(m_rebateYearly, fields.RebateYearly.Checked);
    // The two buttons stand in a nested layout and not in a TRow, so they are switched one by one.
    m_rebateOneTime->setVisible(fields.MotorRebateIntervalVisible);
    m_rebateYearly->setVisible(fields.MotorRebateIntervalVisible);

    m_driveSelection->setVisible(fields.DriveSelectionPanelVisible);
    ShowList(m_driveSeries, fields.DriveSeries);
    // Check boxes are not exclusive, so setChecked() is enough. It emits no clicked, so the
    // connected action does not run.
    m_autoSearch->setChecked(fields.AutoSearch.Checked);
    m_autoSearch->setVisible(fields.AutoSearch.Visible);
    ShowText(m_catNumber, fields.CatNumber.Text);
    m_catNumber->setEnabled(fields.CatNumber.Enabled);
    m_driveDimInfo->setVisible(fields.DriveDimInfoVisible);
    m_bypass->setChecked(fields.Bypass_Option.Checked);
    m_bypass->setVisible(fields.Bypass_Option.Visible);
    m_notFound->setText(fields.Not_Found.Text);
    m_notFound->setVisible(fields.Not_Found.Visible);
    m_notFound2->setText(fields.Not_Found2.Text);
    m_notFound2->setVisible(fields.Not_Found2.Visible);
    m_driveInformationBox->setVisible(fields.DriveInformationBoxVisible);
    m_driveIdentification->setText(fields.DriveIdentification);
    m_driveInformation->setText(fields.DriveInformation);
    // The look-up describes the drive only in some builds; no empty caption then.
    m_driveInformationRows->setRowVisible(m_driveInformation, !fields.DriveInformation.isEmpty());

    m_demandRebateRow.SetVisible(fields.DemandRebateRowVisible);
    m_systemsRow.SetVisible(fields.SystemsRowVisible);
    m_motorPriceRow.SetVisible(fields.MotorPriceRowVisible);
    for (QLabel* label : m_currencyLabels)
        label->setText(fields.CurrencyLabel);

    m_driveMotorEfficiencyRow.SetVisible(fields.DriveMotorEfficiencyRowVisible);
    m_powerUnit->setText(fields.PowerUnitLabel);
    ShowList(m_voltage, fields.VoltageClass);
    m_voltageRow.SetVisible(fields.VoltageRowVisible);
    m_flaRow.SetVisible(fields.FlaRowVisible);
    m_timesRewoundRow.SetVisible(fields.TimesRewoundRowVisible);
    m_rpmRow.SetVisible(fields.RpmRowVisible);
    m_efficiencyLostRow.SetVisible(fields.EfficiencyLostPerRewindRowVisible);

    // Still inside the guarded part, and after m_edits->Refresh(), so the percentage edits already
    // show their new texts when the duty cycle updates the rest.
    m_dutyCycle->Refresh();
    m_refreshing = false;
}
