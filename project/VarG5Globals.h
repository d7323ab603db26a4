// The program's model: the defaults and working parameter table, the project
// analysis with its 250 slots, the scratch systems, the customer record, the
// option globals of the setup dialog and the project state flags. The program
// model (session/ProgramModel) owns the program's one; tests create their own.
#pragma once

#include "Default.h"
#include "ProgramSettings.h"
#include "VarG5.h"
#include "WexEnergy.h"
#include "WexEnergyEconomics.h"
#include "WexShared.h"

#include <QLocale>
#include <QString>

#include <memory>

// Options of the setup dialog held by the program (the power unit, the
// cumulative payback display and the CO2 settings live in the project analysis).
struct TProgramOptions {
    int32_t CurrencyMode = Setting::CurrencyMode.Default; // 0 euro, 1 dollar, 2 pound sterling, 3 user-defined
    QString CustomCurrency = Setting::CustomCurrency.Default();
    bool MetricUnits = Setting::MetricUnits.Default;
    bool ReportCustomerBlock = Setting::ReportCustomerBlock.Default;
    bool ShowIntroScreen = Setting::ShowIntroScreen.Default;
    bool AutoPowerUnit = Setting::AutoPowerUnit.Default;
    bool Custom1Selected = Setting::Custom1Selected.Default;
    bool Custom2Selected = Setting::Custom2Selected.Default;
    bool DamperSelected = Setting::DamperSelected.Default;
    bool InletVaneSelected = Setting::InletVaneSelected.Default;
    bool ValveSelected = Setting::ValveSelected.Default;
    QString Custom1Title = Setting::Custom1Title.Default(); // also the names of the custom curves
    QString Custom2Title = Setting::Custom2Title.Default();
    QString CarbonFootprintTitle;
    QString LogoFileName;
};

class TVarG5Globals {
public:
    // Runs the start-up: defaults with their adjustments, state, folders, the
    // locale's number format (separators made distinct), the energy objects with
    // their start-up values. The program-wide number format is not touched
    // (the program model does that for the program).
    explicit TVarG5Globals(const QLocale& locale = QLocale::system());
    TVarG5Globals(const TVarG5Globals&) = delete;
    TVarG5Globals& operator=(const TVarG5Globals&) = delete;

    // False when an energy object could not be created.
    bool Created() const { return m_created; }

    TVarg5Defaults Defaults = TVarg5Defaults::Startup();
    TPrmTable Prm{Defaults};

private:
    std::unique_ptr<TWexEnergyProjectAnalysis> m_projectAnalysis = std::make_unique<TWexEnergyProjectAnalysis>();
    bool m_created = false;

public:
    TWexEnergyProjectAnalysis& ProjectAnalysis = *m_projectAnalysis;
    TWexEnergySystem EditSystem;
    TWexEnergySystem LoadSystem;
    CustomerInfo_Rec CustomerInfo;
    TProgramOptions Options;
    QString CurrencySymbol = QStringLiteral("$");
    // The open project's own economic assumptions; none: the program's options.
    std::optional<TWexEconomicInputs> EconomicsOverride;

    QString ProgramFolder; // without trailing separator
    QString TempFolder;    // without trailing separator
    QLocale Locale;        // the locale's date and number settings
    TWexNumberFormat NumberFormat;

    bool ProjectActive = false;
    bool ProjectModified = false;
    QString ProjectFileName;
    int32_t CurrentSystemIndex = 0;
    bool ProjectSettingsMode = false;
    int32_t SelectedDriveIndex = -1;

    // Systems in use (0..250), kept by the project analysis.
    int32_t GetSystemCount() const { return ProjectAnalysis.GetSystemCount(); }
    void SetSystemCount(int32_t count) { ProjectAnalysis.SetSystemCount(count); }
};

// The unit captions every screen and the report show beside power and head:
// "kW" when the project uses kW, else "HP"; "kPa" with metric units, else "ft wg".
QString GetPowerUnits(const TVarG5Globals& g);
QString GetPressureUnits(const TVarG5Globals& g);

