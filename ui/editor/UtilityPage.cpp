// The utility page of Step 2 (see UtilityPage.h).
#include "UtilityPage.h"

#include "KeyFilter.h"
#include "KeyFilters.h"
#include "ParameterEdits.h"
#include "ProgramModel.h"
#include "SystemEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Captions line up in one column, edits in the next.
constexpr int CaptionWidth = 250;
// Exact width of the parameter edits but only the minimum for the "per" list, which may grow with
// its entries.
constexpr int NumberEditWidth = 90;
// Also part of the indent in BuildRebateInterval, 250 + 24 + 12 = 286 pixels, so changing it moves
// the interval buttons along with the edits.
constexpr int UnitWidth = 24;

// Row shows such a text twice, as the note beside the field and as the field's tooltip.
const QString RateDescription = QStringLiteral("Rate the utility company charges for your electricity.");
const QString AlternateRateDescription = QStringLiteral(
    "Alternative rate, e.g, a \"night rate\", \"off-peak rate\", \"summer rate\", etc. When the utility charges a "
    "different rate at certain times of the day or year.");
const QString DemandChargeDescription = QStringLiteral(
    "In many industrial settings, the utility charges customers not only for the total amount of power used, but "
    "also for the maximum demand. (Average maximum power drawn over the billing period).");

} // namespace

// Adds the rows in the order they appear on the page, then fills them with one Refresh. Without a
// container layout the page is still the container's child, but its placing is left to the caller.
TUtilityPage::TUtilityPage(TProgramModel& model, QWidget* container) : QWidget(container), m_model(model)
{
    setObjectName(QStringLiteral("UtilityPageView"));
    if (container && container->layout())
        container->layout()->addWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageTitle(QStringLiteral("Utility Information"), this));

    m_edits = new TParameterEdits(m_model, this);
    // Leaving an edit can alter what the fields hold, so the page is shown again before Changed()
    // tells others; listeners then find it up to date.
    connect(m_edits, &TParameterEdits::Left, this, [this] {
        Refresh();
        emit Changed();
    });

    TEditorFields& fields = m_model.Fields();
    m_utilityName = new QLineEdit(this);
    m_utilityName->setObjectName(QStringLiteral("UtilityName"));
    // Read only here, not in Refresh, so a limit changed later would not reach this edit.
    m_utilityName->setMaxLength(fields.UtilityName.MaxLength);
    m_utilityName->setMinimumWidth(260);
    TKeyFilter::Install(m_utilityName, NameKeyFilter);
    // textEdited comes from the user's typing and not from setText, so filling the edit does not
    // come back as an edit. No Refresh is needed, as the typed text already stands in the control.
    connect(m_utilityName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_refreshing)
            return;
        m_model.Editor().Utility().UtilityNameChanged(text);
        emit Changed();
    });
    layout->addWidget(Row(QStringLiteral("Utility:"), m_utilityName, nullptr, QStringLiteral("Name of the utility.")));

    // AddParameterRow has to run first, as it puts the row into m_rows; at() would throw for a
    // number that is not there.
    const auto addParameter = [&](int n, const QString& caption, const QString& description) {
        AddParameterRow(n, caption, description);
        layout->addWidget(m_rows.at(n));
    };
    const int rate = +TParameter::UtilityRate;
    addParameter(rate, m_model.Globals().Prm.PrmTitle(rate) + QStringLiteral(":"), RateDescription);
    addParameter(+TParameter::AlternateRate, QStringLiteral("Alternate Rate:"), AlternateRateDescription);
    // The empty description leaves the row without a note; the rebate's text appears below the
    // interval buttons and is set by Refresh.
    addParameter(+TParameter::UtilityRebate, QStringLiteral("Utility Rebate:"), {});
    // The rebate's interval and its note sit under the rebate's edit.
    layout->addWidget(BuildRebateInterval());
    addParameter(+TParameter::DemandCharge, QStringLiteral("Demand Charge:"), DemandChargeDescription);

    m_kvaKw = new QComboBox(this);
    m_kvaKw->setObjectName(QStringLiteral("KvaKw"));
    m_kvaKw->setMinimumWidth(NumberEditWidth);
    TKeyFilter::Install(m_kvaKw, ComboLock);
    // activated is sent for the user's choice, not when the index is set by code, and also when
    // the current entry is picked again.
    connect(m_kvaKw, &QComboBox::activated, this, [this](int index) {
        if (m_refreshing)
            return;
        m_model.Editor().Utility().KvaKwChanged(index);
        emit Changed();
    });
    m_kvaKwRow = Row(QStringLiteral("Demand Charges and Rebates are per:"), m_kvaKw, nullptr, {});
    layout->addWidget(m_kvaKwRow);

    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("btnStp2_Util_Restore"));
    m_restore->setToolTip(QStringLiteral("Restore default values for utility information"));
    // Restoring can change several fields at once, so here the whole page is shown again before
    // the change is told.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        m_model.Editor().Utility().RestoreUtility();
        Refresh();
        emit Changed();
    });
    // With an empty caption and an empty units label the button still lines up with the edits
    // above it.
    layout->addWidget(Row({}, m_restore, nullptr, {}));
    layout->addStretch();

    // Refresh reads the rows, the interval and the list without checks, so it can run only after
    // all of them are built.
    Refresh();
}

// Lays out caption, units, field and note from left to right and makes them children of the row.
// The row is a child of the page, but the caller still has to add it to a layout.
QWidget* TUtilityPage::Row(const QString& caption, QWidget* field, QLabel* units, const QString& description)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    // Captions, units and the first line of a note stand on the field's line.
    const int lineHeight = field->sizeHint().height();
    auto* captionLabel = new QLabel(caption, row);
    captionLabel->setFixedWidth(CaptionWidth);
    captionLabel->setMinimumHeight(lineHeight);
    captionLabel->setBuddy(field);
    layout->addWidget(captionLabel, 0, Qt::AlignTop);
    // Fields without units keep the column the others' units leave free.
    if (!units)
        units = new QLabel(row);
    units->setFixedWidth(UnitWidth);
    units->setMinimumHeight(lineHeight);
    units->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(units, 0, Qt::AlignTop);
    field->setParent(row);
    layout->addWidget(field, 0, Qt::AlignTop);
    if (!description.isEmpty()) {
        layout->addSpacing(12);
        QLabel* note = Description(description, row);
        // Centres the note's first line on the field: with a field 24 high and a font 16 high, the
        // top margin is (24 - 16) / 2 = 4. Further lines run on below.
        note->setContentsMargins(0, (lineHeight - note->fontMetrics().height()) / 2, 0, 0);
        layout->addWidget(note, 1);
        field->setToolTip(description);
    } else {
        // Without a note to take the spare width, the stretch does, which keeps the field at the
        // left in its column.
        layout->addStretch(1);
    }
    return row;
}

// Needs m_edits to exist. The currency label takes the units' place and stays empty until Refresh
// sets its text; both maps use n as the key, so each parameter is added once.
void TUtilityPage::AddParameterRow(int n, const QString& caption, const QString& description)
{
    QLineEdit* edit = m_edits->Add(n, this);
    edit->setFixedWidth(NumberEditWidth);
    auto* currency = new QLabel(this);
    m_currency[n] = currency;
    m_rows[n] = Row(caption, edit, currency, description);
}

// The two buttons exclude each other because they share m_interval as parent. The container lets
// Refresh hide buttons and note together with the rebate's row.
QWidget* TUtilityPage::BuildRebateInterval()
{
    m_interval = new QWidget(this);
    auto* layout = new QVBoxLayout(m_interval);
    // Under the edit: past the caption, the units and the two gaps between them.
    layout->setContentsMargins(CaptionWidth + UnitWidth + 12, 0, 0, 4);
    auto* buttons = new QHBoxLayout;
    m_oneTime = new QRadioButton(QStringLiteral("One-time"), m_interval);
    m_oneTime->setObjectName(QStringLiteral("Incentive01"));
    m_yearly = new QRadioButton(QStringLiteral("Yearly"), m_interval);
    m_yearly->setObjectName(QStringLiteral("Incentive02"));
    buttons->addWidget(m_oneTime);
    buttons->addWidget(m_yearly);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_rebateDescription = Description({}, m_interval);
    layout->addWidget(m_rebateDescription);

    // Captured by value in both connections, since this local is gone once the method returns.
    // clicked is sent only by the button the user presses; toggled would also come from the one
    // switched off, and report the choice twice.
    const auto choose = [this](bool oneTime) {
        if (m_refreshing)
            return;
        m_model.Editor().Utility().IncentiveIntervalChanged(oneTime);
        emit Changed();
    };
    connect(m_oneTime, &QRadioButton::clicked, this, [choose] { choose(true); });
    connect(m_yearly, &QRadioButton::clicked, this, [choose] { choose(false); });
    return m_interval;
}

void TUtilityPage::Refresh()
{
    // Stays set until the last control is filled, so that the handlers ignore signals from the
    // filling and nothing is written back. An early return added in between would leave them
    // ignoring the user's input.
    m_refreshing = true;
    const TEditorFields& fields = m_model.Fields();
    ShowText(m_utilityName, fields.UtilityName.Text);
    m_utilityName->setEnabled(fields.UtilityName.Enabled);
    m_edits->Refresh();
    // One currency text serves all the parameter rows and is read anew each time, so a changed
    // currency shows at the next refresh.
    for (const auto& [n, currency] : m_currency)
        currency->setText(fields.CurrencyLabel);
    ShowChecked(m_oneTime, fields.Incentive01.Checked);
    ShowChecked(m_yearly, fields.Incentive02.Checked);
    m_rebateDescription->setText(fields.UtilityRebateDescription);

    ShowList(m_kvaKw, fields.KvaKw);

    // The keys must be numbers the constructor passed to AddParameterRow, as at() throws
    // std::out_of_range for others. The utility rate's row has no switch and stays visible.
    m_rows.at(5)->setVisible(fields.AlternateRateVisible);
    m_rows.at(6)->setVisible(fields.DemandChargePanelVisible);
    m_rows.at(7)->setVisible(fields.UtilityRebatePanelVisible);
    m_interval->setVisible(fields.UtilityRebatePanelVisible);
    // A second switch inside the interval's container: with the rebate shown and the interval off,
    // the buttons go but the note stays.
    m_oneTime->setVisible(fields.IncentiveIntervalVisible);
    m_yearly->setVisible(fields.IncentiveIntervalVisible);
    m_kvaKwRow->setVisible(fields.KvaKwVisible);
    m_refreshing = false;
}
