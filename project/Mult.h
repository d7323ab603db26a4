// The program setup dialog without its widgets: the state of its pages and
// controls, and every rule of loading, saving and checking the program options
// and efficiency tables. The Qt dialog is a thin view over TMultipModel.
//
// The options live in the settings store as the defaults for new projects.
// While a project is active (ProjectSettingsMode) the options that shape
// results belong to the project: the dialog edits them and the store keeps
// its values for the next project.
#pragma once

#include "Default.h"
#include "OptionsStore.h"
#include "VarG5Globals.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

// The main window's labels and lists that the options feed.
class IMultMainWindow {
public:
    virtual ~IMultMainWindow() = default;
    // Curr_01 .. Curr_07 and the motor price unit label.
    virtual void ShowCurrencySymbol(const QString& symbol) = 0;
    // The power unit label.
    virtual void ShowPowerUnit(const QString& unitText) = 0;
    // The item with this identity of the motor-power rebate unit list.
    virtual void SetRebateUnitItem(int id, const QString& text) = 0;
    // The minimum head unit label.
    virtual void ShowHeadUnit(const QString& unitText) = 0;
    // The item with this identity of the fan and pump flow-control lists.
    virtual void SetFlowControlItemName(int id, const QString& name) = 0;
};

struct TMultCheckBox {
    bool Checked = false;
    bool Visible = true;
};

struct TMultEdit {
    QString Text;
    int MaxLength = 0; // 0: no limit
    QString Hint;
};

// Fixed description of one efficiency type (all but vetNone).
struct TMultEfficiencySettings {
    int ApplicationIndex1 = 0, ApplicationIndex2 = 0, ApplicationIndex3 = 0; // 0: none
    std::array<QString, 10> DefaultEditText;                               // per flow point 1..10
    int FlowControlIndex = 0;
    std::array<int, 10> PrmIndex{};
    QString RegistryKeyBase;
};

enum class TMultTransferMode { FromRegistry, FromEdits, Defaults, ToEdits };

class TMultipModel : public IPrmControlOwner {
public:
    enum TPage { pgPreferences, pgEfficiencySetup, pgCustomEfficiency, pgCarbonFootprint, pgReportLayout, PageCount };

    // Dialog set-up. The model is the setup form of the parameter table: it
    // registers itself as its owner of setup-form edits. mainWindow may be null;
    // featureDisabled and beep can be replaced (tests count beeps).
    TMultipModel(TVarG5Globals& globals, IOptionsStore& store, IMultMainWindow* mainWindow = nullptr,
                 TFeatureQuery featureDisabled = {}, std::function<void()> beep = {});
    ~TMultipModel() override;
    TMultipModel(const TMultipModel&) = delete;
    TMultipModel& operator=(const TMultipModel&) = delete;

    std::optional<IPrmEdit*> FindComponent(const QString& name) override;
    // The parameter the table bound to this setup edit (nothing for another
    // name, or before the table is set up): the dialog's edit checks take it.
    std::optional<int> PrmNumber(const QString& editName) const;

    // Loading and saving the options. Each is one save of the store (loading
    // repairs unreadable stored numbers) and answers whether that save
    // succeeded: the options are applied to the program either way, so a false
    // from Save_Opt means only that the store keeps its previous values.
    // Save_Opt writes only the values changed since the last load or save, so
    // it never undoes what another program stored meanwhile.
    bool Load_Opt();
    bool Load_Opt2();
    bool Save_Opt();

    // Buttons and events of the dialog.
    void ResetEfficiency();    // "Efficiency Setup" / "&Reset"
    void ResetCustom();        // "Custom Efficiency" / "&Reset"
    void ResetCarbon();        // "Carbon Footprint" / "&Reset"
    void EditExit(int prmNumber); // leaving an efficiency, drive or CO2 factor edit
    bool AcceptsKey(QChar key) const; // typing in those edits
    void Deactivate();
    void SelectLogo(const std::function<std::optional<QString>(const QString& current)>& logoDialog);
    void ClearLogo();
    void GoBack();
    void NextPage();

    QString GetEfficiencyName(TVarg5EfficiencyType type, int applicationIndex) const;
    std::optional<TMultEfficiencySettings> EfficiencySettings(TVarg5EfficiencyType type) const;
    void TransferEfficiency(TVarg5EfficiencyType type, TMultTransferMode mode);
    // The store's number for a parameter, repaired with the default text when
    // it is unreadable (or while the curves cannot be edited).
    double RegistryNumber(const QString& section, const QString& name, int prmNumber);

    void UpdateCurrency();
    void UpdatePower();
    void UpdateUnits();

    // ---- dialog state ----
    QString Caption = QStringLiteral("Program Setup");
    std::array<bool, PageCount> PageVisible{true, true, true, true, true};
    TPage ActivePage = pgPreferences;
    bool ActiveProjectLabelVisible() const { return m_g.ProjectSettingsMode; }

    // Preferences
    TMultCheckBox L1, L2, L3, L4, L50;
    bool UrlVisible = true;
    bool Kw = false, Hp = true;
    bool Metric = false, English = true;
    std::array<bool, 4> Cur{}; // Cur001 .. Cur004
    TMultEdit CurrCustom{{}, 3, {}};
    // Efficiency Setup and Custom Efficiency (curve edits are parameter edits)
    QString DrivePanelCaption = QStringLiteral("drive / Inverter");
    bool DrivePanelVisible = true;
    bool InletVaneRowVisible = true, OutletDamperRowVisible = true, ValveRowVisible = true;
    bool FlowLabelsVisible = true;
    TMultEdit CustomTitle1{{}, 25, {}}, CustomTitle2{{}, 25, {}};
    bool Custom1Selected = false, Custom2Selected = false;
    bool DamperSelected = true, InletVaneSelected = true, ValveSelected = true;
    // Carbon Footprint
    std::array<bool, 4> Cfp{}; // Cfp01 .. Cfp04
    TMultEdit CfpDes{{}, 12, {}};
    QString WeightLabel;
    // Report Layout
    TMultEdit CompanyInfo{{}, 240, {}}, PrBy{{}, 240, {}};
    TMultEdit LogoFileN;
    bool LogoPanelVisible = true;

    TPlainPrmEdit* PrmEdit(const QString& name);

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    void LoadCarbonFootprint();
    void LoadCurrency();
    void LoadEfficiency();
    void LoadPreferences();
    void LoadPowerUnit();
    void LoadReportLayout();
    void LoadUnits();
    void SaveCarbonFootprint();
    void SaveCurrency();
    void SaveEfficiency();
    void SavePreferences();
    void SavePowerUnit();
    void SaveReportLayout();
    void SaveUnits();
    // The store's values as this dialog writes them, by section and name; the
    // options that shape results only when asked for.
    using TStoredTexts = std::map<std::pair<QString, QString>, QString>;
    TStoredTexts StoredTexts(bool withResultOptions) const;
    void TransferAll(std::initializer_list<TVarg5EfficiencyType> types, TMultTransferMode mode);
    QString PrmEditText(int n) const;
    double LocalNumber(const QString& text, double defaultValue) const;

    TVarG5Globals& m_g;
    IOptionsStore& m_store;
    IMultMainWindow* m_main;
    TFeatureQuery m_featureDisabled;
    std::function<void()> m_beep;
    std::map<QString, TPlainPrmEdit> m_prmEdits;
    // The texts as the dialog showed them after the last load or save: a save
    // writes only those that differ.
    TStoredTexts m_shownTexts;
};
