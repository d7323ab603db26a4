// The fields of the utility page (Step 2) and of the system editor (Step 3) as
// plain state: the parameter edits (bound to the parameter table by name), the
// choice lists whose items carry object ids, check boxes, radio buttons and
// the labels the editor writes. The windows show this state; every rule that
// changes it lives in TSystemEditor.
#pragma once

#include "Default.h"
#include "Mult.h"
#include "WexEnergyTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// A choice list whose items carry integer object ids: values are stored and
// selected by id, never by position.
class TIdList {
public:
    struct Item {
        QString Text;
        int32_t Id = 0;
        bool operator==(const Item&) const = default;
    };

    // Nothing is added for id -1.
    void AddItem(const QString& text, int32_t id);
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    const std::vector<Item>& Items() const { return m_items; }

    // The id of item i; none when i is out of range.
    std::optional<int32_t> ItemId(int i) const;
    // The id of the selection, or defaultId when nothing is selected.
    int32_t SelectedId(int32_t defaultId) const;
    // The position of the item with an id, -1 when absent.
    int IndexOfId(int32_t id) const;
    // Selects the item with an id; true when it became the selection (an id
    // that is absent leaves the selection as it was).
    bool SelectId(int32_t id);
    // The text of the item with an id, or defaultText when absent.
    QString ItemText(int32_t id, const QString& defaultText) const;
    // Replaces the text of the item with an id, keeping the selection.
    bool ReplaceText(int32_t id, const QString& text);

    // Position-based access, for the lists whose value is a position.
    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index) { m_index = index >= 0 && index < Count() ? index : -1; }
    // The text of the selected item, empty when nothing is selected.
    QString SelectedText() const;

private:
    std::vector<Item> m_items;
    int m_index = -1;
};

// A check box or radio button: the setup dialog's kind.
using TEditorCheck = TMultCheckBox;

struct TEditorText {
    QString Text;
    int MaxLength = 0; // 0: no limit
    bool Enabled = true;
};

struct TEditorLabel {
    QString Text;
    bool Visible = true;
    int32_t Color = 0; // a colour value (blue, green, red bytes from high to low); 0 black
};

// Colour values of the duty-cycle total.
inline constexpr int32_t EditorColorBlack = 0;
inline constexpr int32_t EditorColorRed = 255;

// The main window's parameter edits ("A1" and the parameter's two digits) and
// every other field of the two pages. It is the main window's owner of
// parameter edits for the parameter table, and the main window the setup
// dialog refreshes (currency, power and pressure units, rebate-unit and
// flow-control items).
class TEditorFields : public IPrmControlOwner, public IMultMainWindow {
public:
    TEditorFields();

    // The parameter numbers that have an edit on the main window.
    static bool IsMainWindowParameter(int n);
    static QString ParameterEditName(int n); // "A101" for 1, "A192" for 92
    // Characters a parameter edit takes: 3 for the duty cycle, 8 for the
    // drive price and installation cost, 6 for the others.
    static int ParameterEditMaxLength(int n);

    std::optional<IPrmEdit*> FindComponent(const QString& name) override;
    // The edit of a main-window parameter; nullptr for any other number.
    TPlainPrmEdit* ParameterEdit(int n);
    const TPlainPrmEdit* ParameterEdit(int n) const;

    void ShowCurrencySymbol(const QString& symbol) override { CurrencyLabel = symbol; }
    void ShowPowerUnit(const QString& unitText) override { PowerUnitLabel = unitText; }
    void SetRebateUnitItem(int id, const QString& text) override;
    void ShowHeadUnit(const QString& unitText) override { HeadUnitLabel = unitText; }
    void SetFlowControlItemName(int id, const QString& name) override;

    // ---- Step 2, utility information ----
    TEditorText UtilityName{{}, 45, true};
    TEditorCheck Incentive01; // "One-time"
    TEditorCheck Incentive02; // "Yearly"
    TIdList KvaKw;            // position 0 "kW", 1 "kVA"

    // ---- Step 3, system data ----
    TEditorText SystemIndentification{{}, 45, true};
    TIdList AppType;         // ids 0 fan, 1 pump, 2 cooling tower
    TIdList FanFlowControl;  // ids: the flow-control method (4 bypass)
    TIdList PumpFlowControl;
    bool FlowControlRowVisible = true;
    bool FanFlowControlVisible = true;
    bool PumpFlowControlVisible = false;
    bool MinimumHeadVisible = false;
    bool WetBulbColumnVisible = false;

    // Hours of operation: "1" days, weeks and hours per day; "2" hours per year.
    TEditorCheck YearSelect1{true, true};
    TEditorCheck YearSelect2;
    bool HoursPerDayRowsVisible = true; // A101 .. A103
    bool HoursPerYearRowVisible = false; // A137

    // Incentive: the motor-power rebate.
    TEditorCheck RebateOneTime; // rdoStp3_EditSyst_UtilMotrPowrRebtIntr_OneTime
    TEditorCheck RebateYearly;  // rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly
    TIdList RebateUnit;         // cboStp3_EditSyst_UtilMotrPowrRebt_Unit: id 0 per power unit, 1 per system

    // Drive selection.
    TIdList DriveSeries; // cbDriveSeries: "TQ5000" only
    TEditorCheck AutoSearch{true, true};
    TEditorText CatNumber{{}, 45, false};
    bool DriveDimInfoVisible = false; // the "Information" button
    TEditorCheck Bypass_Option;
    TEditorLabel Not_Found{QStringLiteral("Unable to find a %1 that matches entered data.").arg(QStringLiteral("drive")),
                           false, 0};
    TEditorLabel Not_Found2{QStringLiteral("Lookup database file could not be found."), false, 0};
    // The drive-information box: "Identification:" and "Information:".
    bool DriveInformationBoxVisible = false;
    QString DriveIdentification;
    QString DriveInformation;

    // Motor data.
    TIdList VoltageClass; // "2400", "4160"; the system stores the position

    // Duty cycle.
    TEditorLabel TotalDutyCycle;
    TEditorLabel DuplicateLabel;
    TWexIndexedArray<TEditorText, FlowPercentLow, FlowPercentHigh> FlowPercentLabel; // free text, width 45
    TWexIndexedArray<TEditorCheck, FlowPercentLow, FlowPercentHigh> PeakSelect;     // "Alt." column

    // Rows and panels the feature switches hide when the window is created.
    bool ApplicationTypeRowVisible = true;      // 1
    bool DriveSelectionPanelVisible = true;     // 4
    bool DriveMotorEfficiencyRowVisible = true; // 10
    bool DutyCyclePanelVisible = true;          // 11
    bool FlowPercentLabelsVisible = true;       // 13
    bool TimeEditsReadOnly = false;             // 14
    bool FlowEditsReadOnly = false;             // 17
    bool EfficiencyLostPerRewindRowVisible = true, TimesRewoundRowVisible = true, MotorPriceRowVisible = true,
         RpmRowVisible = true, FlaRowVisible = true, VoltageRowVisible = true, SystemsRowVisible = true;
    bool AlternateRateVisible = true;           // 40: Step 2 panel and the "Alt." column
    bool DemandChargePanelVisible = true;       // 41
    bool DemandRebateRowVisible = true;         // 42
    bool KvaKwVisible = true;                   // hidden when 41 and 42 are
    bool UtilityRebatePanelVisible = true;      // 43
    bool IncentiveIntervalVisible = true;       // 44: "One-time" / "Yearly" of Step 2
    QString UtilityRebateDescription = QStringLiteral(
        "Some utilities offer a one-time or yearly incentive for customers that install a drive system.");
    bool MotorRebatePanelVisible = true;        // 45: the editor's "Incentive" panel
    bool MotorRebateIntervalVisible = true;     // 46

    // Labels the setup dialog refreshes.
    QString CurrencyLabel = QStringLiteral("$");
    QString PowerUnitLabel = QStringLiteral("HP");
    QString HeadUnitLabel = QStringLiteral("ft wg");

private:
    std::map<int, TPlainPrmEdit> m_edits;
};
