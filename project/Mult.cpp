// Program setup options: loading, saving, efficiency transfer, checks.
#include "Mult.h"

#include "WexEnergyFeatures.h"
#include "WexShared.h"

namespace {

// The CO2 factors user-defined, coal, natural gas, oil are parameters 38 .. 41.
constexpr int FirstCarbonPrm = Setting::CarbonFactors[0].Prm;

// The order in which loading, saving and the reset buttons treat the curves.
constexpr std::initializer_list<TVarg5EfficiencyType> AllCurves = {
    vetCustom1, vetCustom2, vetInletVane, vetOutletDamper, vetThrottlingValve, vetVariableSpeedDrive};

std::string Std(const QString& s)
{
    return s.toStdString();
}

// An edit's number as the store keeps it: no grouping, "." as decimal separator.
QString StoredNumberText(const QString& editText)
{
    // Texts for the store, and those compared with it, go through here, so the same number gives
    // the same text whatever the local separators are.
    return QString::fromStdString(ToDotDecimal(Std(editText)));
}

// The fixed description of each efficiency type and its curve's entry in the
// settings table (vetNone has neither).
struct TCurveOfType {
    // The first application is the one that gets edited; the second and third receive copies of
    // its curve. A 0 means that there is no such application.
    int ApplicationIndex1, ApplicationIndex2, ApplicationIndex3;
    int FlowControlIndex;
    // Refers to an entry of the settings table, not to a copy, so it stays usable after the
    // TCurveOfType it was read from is gone.
    const TSettingCurve& Stored;
};

std::optional<TCurveOfType> CurveOf(TVarg5EfficiencyType type)
{
    // The switch has no default branch, so a compiler can warn when a new efficiency type is not
    // handled here.
    switch (type) {
    case vetCustom1: return TCurveOfType{1, 2, 0, 5, Setting::Custom1Curve};
    case vetCustom2: return TCurveOfType{1, 2, 0, 6, Setting::Custom2Curve};
    case vetInletVane: return TCurveOfType{1, 0, 0, 3, Setting::InletVaneCurve};
    case vetOutletDamper: return TCurveOfType{1, 0, 0, 4, Setting::OutletDamperCurve};
    case vetThrottlingValve: return TCurveOfType{2, 0, 0, 3, Setting::ThrottlingValveCurve};
    case vetVariableSpeedDrive: return TCurveOfType{1, 2, 3, 1, Setting::DriveCurve};
    case vetNone: break;
    }
    return std::nullopt;
}

int CheckedIndex(const std::array<bool, 4>& radios, int none)
{
    // The first checked button wins; with none checked the caller's fallback is returned.
    for (int i = 0; i < 4; ++i)
        if (radios[static_cast<std::size_t>(i)])
            return i;
    return none;
}

void CheckOnly(std::array<bool, 4>& radios, int index)
{
    // An index outside 0 to 3 clears all four buttons, after which CheckedIndex gives its
    // fallback.
    for (int i = 0; i < 4; ++i)
        radios[static_cast<std::size_t>(i)] = i == index;
}

double ProjectFactor(const TWexEnergyProjectAnalysis& p, int i)
{
    // The index counts from FirstCarbonPrm, so 0 is the user-defined factor and 3 is oil.
    switch (i) {
    case 0: return p.GetCfp_Lbs();
    case 1: return p.GetCfp_Lbs1();
    case 2: return p.GetCfp_Lbs2();
    default: return p.GetCfp_Lbs3();
    }
}

void SetProjectFactor(TWexEnergyProjectAnalysis& p, int i, double v)
{
    switch (i) {
    case 0: p.SetCfp_Lbs(v); break;
    case 1: p.SetCfp_Lbs1(v); break;
    case 2: p.SetCfp_Lbs2(v); break;
    default: p.SetCfp_Lbs3(v); break;
    }
}

} // namespace

TMultipModel::TMultipModel(TVarG5Globals& globals, IOptionsStore& store, IMultMainWindow* mainWindow,
                           TFeatureQuery featureDisabled, std::function<void()> beep)
    : m_g(globals)
    , m_store(store)
    , m_main(mainWindow)
    , m_featureDisabled(featureDisabled ? std::move(featureDisabled) : TFeatureQuery([](int n) { return FeatureDisabled(n); }))
    , m_beep(std::move(beep))
{
    // The setup form's parameter edits.
    for (const char* name : {"VfdE100", "CfpLbs", "CfpLbs1", "CfpLbs2", "CfpLbs3"})
        m_prmEdits[QString::fromLatin1(name)];
    // Builds the names DE100 to DE10 and the same for the other four curves. They must match the
    // names that TPrmTable::Setup() asks for, or the set-up ends with a fatal error.
    for (const char* base : {"DE", "IvE", "VaE", "C1E", "C2E"})
        for (int p = 100; p >= 10; p -= 10)
            m_prmEdits[QString::fromLatin1(base) + QString::number(p)];
    // Registering comes after the edits exist, and it binds nothing by itself: the table finds
    // them by name when its set-up runs. From then on it holds pointers into m_prmEdits, so
    // entries must not be removed while this model is registered.
    m_g.Prm.SetOwner(poSetupForm, this);

    L1.Visible = false; // "Welcome message"
    L3.Checked = true;
    L50.Visible = UrlVisible = !Disabled(TWexFeature::UpdateCheck);
    L3.Visible = !Disabled(TWexFeature::CumulativePaybackOption);
    DrivePanelVisible = !Disabled(TWexFeature::DriveCurveSetup);
    InletVaneRowVisible = !Disabled(TWexFeature::InletGuideVane);
    OutletDamperRowVisible = !Disabled(TWexFeature::OutletDamper);
    ValveRowVisible = !Disabled(TWexFeature::ThrottlingValve);
    // Each negated flag counts as 0 or 1, so the sum is the number of hidden rows, from 0 to 3.
    const int hiddenRows = !InletVaneRowVisible + !OutletDamperRowVisible + !ValveRowVisible;
    // The flow labels belong to the three rows, so they go when all three are hidden or when
    // curves cannot be edited.
    FlowLabelsVisible = !(hiddenRows > 2 || Disabled(TWexFeature::EditableCurves));
    // The page is still needed for the drive panel alone, even when no curve row is left.
    PageVisible[pgEfficiencySetup] = FlowLabelsVisible || DrivePanelVisible;
    PageVisible[pgCustomEfficiency] = !Disabled(TWexFeature::CustomCurves);
    LogoPanelVisible = !Disabled(TWexFeature::CompanyLogo);
    ActivePage = pgPreferences;
}

// Another form may have taken the setup form's place in the meantime, so the registration is
// withdrawn only when it is still this one.
TMultipModel::~TMultipModel()
{
    // The table must not keep edits that end with this model.
    if (m_g.Prm.Owner(poSetupForm) == this)
        m_g.Prm.SetOwner(poSetupForm, nullptr);
}

std::optional<IPrmEdit*> TMultipModel::FindComponent(const QString& name)
{
    // PrmEdit gives null for an unknown name, but to the table a null pointer means a component
    // that is not an edit. A missing name must therefore become nullopt.
    if (auto* edit = PrmEdit(name))
        return edit;
    return std::nullopt;
}

std::optional<int> TMultipModel::PrmNumber(const QString& editName) const
{
    const auto it = m_prmEdits.find(editName);
    if (it == m_prmEdits.end())
        return std::nullopt;
    // An edit does not know its parameter, so the table's bindings are searched for its address.
    // Before the table's set-up has run, nothing is bound and the result is nullopt.
    for (int n = 1; n <= PrmCount; ++n)
        if (m_g.Prm.PrmControl(n) == &it->second)
            return n;
    return std::nullopt;
}

TPlainPrmEdit* TMultipModel::PrmEdit(const QString& name)
{
    const auto it = m_prmEdits.find(name);
    return it == m_prmEdits.end() ? nullptr : &it->second;
}

QString TMultipModel::PrmEditText(int n) const
{
    // Empty when the parameter has no edit; LocalNumber is then given an empty text.
    return m_g.Prm.ReadPrmEditText(n, {});
}

double TMultipModel::LocalNumber(const QString& text, double defaultValue) const
{
    return TextToFloat(Std(text), false, defaultValue);
}

// ---- efficiency tables ----

std::optional<TMultEfficiencySettings> TMultipModel::EfficiencySettings(TVarg5EfficiencyType type) const
{
    const auto curve = CurveOf(type);
    if (!curve)
        return std::nullopt;
    TMultEfficiencySettings s;
    s.ApplicationIndex1 = curve->ApplicationIndex1;
    s.ApplicationIndex2 = curve->ApplicationIndex2;
    s.ApplicationIndex3 = curve->ApplicationIndex3;
    s.FlowControlIndex = curve->FlowControlIndex;
    s.RegistryKeyBase = curve->Stored.Base();
    for (int i = 0; i < 10; ++i) {
        // Curve points count from 1 to 10, the arrays of the result from 0 to 9.
        const int prm = curve->Stored.Prm(i + 1);
        s.PrmIndex[static_cast<std::size_t>(i)] = prm;
        s.DefaultEditText[static_cast<std::size_t>(i)] = m_g.Prm.PrmDefaultText(prm);
    }
    return s;
}

double TMultipModel::RegistryNumber(const QString& section, const QString& name, int prmNumber)
{
    const QString defaultText = StoredNumberText(m_g.Prm.PrmDefaultText(prmNumber));
    const QString stored = m_store.ReadString(section, name, defaultText);
    // Read in the stored form with a decimal point. The -1 marks a text that is not a number, so a
    // stored -1 is treated as unreadable too.
    const double value = TextToFloat(Std(stored), true, -1);
    // When curves cannot be edited, the default replaces whatever the store holds, even a readable
    // number.
    if (value == -1 || Disabled(TWexFeature::EditableCurves)) {
        // The repair is written back only outside project mode, as the store's result options are
        // not to be touched while a project is active.
        if (!m_g.ProjectSettingsMode)
            m_store.WriteString(section, name, defaultText);
        return TextToFloat(Std(defaultText), true, 0);
    }
    return value;
}

void TMultipModel::TransferEfficiency(TVarg5EfficiencyType type, TMultTransferMode mode)
{
    // vetNone has no curve, so there is nothing to move.
    const auto s = EfficiencySettings(type);
    if (!s)
        return;
    const TSettingCurve& stored = CurveOf(type)->Stored;
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    // With the built-in drive curve there is a single drive efficiency to edit, held by the first
    // point's parameter. The curve itself comes from BuiltInDriveEfficiency.
    const bool fixedDrive = type == vetVariableSpeedDrive && !Disabled(TWexFeature::BuiltInDriveCurve);
    for (int p = 1; p <= 10; ++p) {
        const int prm = s->PrmIndex[static_cast<std::size_t>(p - 1)];
        if (mode == TMultTransferMode::ToEdits) {
            // Edits normally show what the project holds. The fixed drive is the exception: the
            // project holds the built-in curve there, so the user's number has to come from the
            // parameter table.
            if (!fixedDrive)
                m_g.Prm.SetPrmEditText(prm, m_g.Prm.FormatPrmValue(
                                                prm, false, project.GetEfficiency(s->ApplicationIndex1, s->FlowControlIndex, p)));
            else if (p == 1)
                m_g.Prm.SetPrmEditText(prm, m_g.Prm.FormatPrmValue(prm, false, m_g.Prm.PrmValue(prm)));
            continue;
        }
        // The built-in drive curve replaces the drive's efficiency in the
        // calculation only: parameter 11 keeps the efficiency the user set,
        // which the project file carries.
        if (fixedDrive && p > 1)
            continue;
        double value = 0;
        if (mode == TMultTransferMode::FromRegistry)
            value = RegistryNumber(stored.Section(), stored.Name(p), prm);
        else if (mode == TMultTransferMode::FromEdits)
            value = LocalNumber(PrmEditText(prm), 0);
        else
            value = LocalNumber(s->DefaultEditText[static_cast<std::size_t>(p - 1)], 0);
        // The edit is not refreshed here, which is why loading and resetting run a second pass
        // with ToEdits.
        m_g.Prm.SetPrmValue(prm, false, static_cast<float>(value));
        // A fixed drive's number stays out of the project; the loop below fills in the built-in
        // curve instead.
        if (!fixedDrive)
            project.SetEfficiency(s->ApplicationIndex1, s->FlowControlIndex, p, value);
    }
    // This runs in each mode, ToEdits included, so the first application has the built-in curve
    // after any transfer.
    if (fixedDrive)
        for (int p = 1; p <= 10; ++p)
            project.SetEfficiency(s->ApplicationIndex1, s->FlowControlIndex, p, BuiltInDriveEfficiency(p));
    // Showing values must not change the other applications, so the copying below is for the three
    // modes that bring in new numbers.
    if (mode == TMultTransferMode::ToEdits)
        return;
    // Custom curves go on to application 2 and the drive curve to 2 and 3. The other types have 0
    // in both places and stop at their own application.
    for (int app : {s->ApplicationIndex2, s->ApplicationIndex3}) {
        if (app == 0)
            continue;
        if (fixedDrive) {
            for (int p = 1; p <= 10; ++p)
                project.SetEfficiency(app, s->FlowControlIndex, p, BuiltInDriveEfficiency(p));
        } else {
            // The copy has to wait until all ten points of the first application are set, or it
            // would carry old values along.
            project.CloneEfficiency(app, s->FlowControlIndex, s->ApplicationIndex1);
        }
    }
}

void TMultipModel::TransferAll(std::initializer_list<TVarg5EfficiencyType> types, TMultTransferMode mode)
{
    // The types are handled one after the other in the order of the list, each completely before
    // the next.
    for (TVarg5EfficiencyType t : types)
        TransferEfficiency(t, mode);
}

QString TMultipModel::GetEfficiencyName(TVarg5EfficiencyType type, int applicationIndex) const
{
    // NoneMethodName depends on the application; for the other types the index is only checked
    // against the range 1 to 3.
    if (applicationIndex < 1 || applicationIndex > 3)
        return {};
    switch (type) {
    case vetInletVane: return QStringLiteral("Inlet Guide Vane");
    case vetNone: return NoneMethodName(applicationIndex);
    case vetOutletDamper: return QStringLiteral("Outlet Damper (Ride the Fan Curve)");
    case vetThrottlingValve: return QStringLiteral("Discharge Valve");
    case vetVariableSpeedDrive: return QStringLiteral("Drive");
    // The name comes from the dialog's edit, so it follows what the user types before anything is
    // saved. An empty title falls back to the default one.
    case vetCustom1: return CustomTitle1.Text.isEmpty() ? Setting::Custom1Title.Default() : CustomTitle1.Text;
    case vetCustom2: return CustomTitle2.Text.isEmpty() ? Setting::Custom2Title.Default() : CustomTitle2.Text;
    }
    return {};
}

// ---- loading ----

void TMultipModel::LoadCarbonFootprint()
{
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    for (int i = 0; i < 4; ++i) {
        const TSettingNumber& factor = Setting::CarbonFactors[i];
        // The number goes to the project only; the parameter table gets its value later, in
        // SaveCarbonFootprint or Deactivate.
        SetProjectFactor(project, i, RegistryNumber(factor.Section(), factor.Name(), factor.Prm));
    }
    // The edits are filled from the project in a second loop, so they show the factors in use,
    // including those replaced by a default.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.SetPrmEditText(FirstCarbonPrm + i,
                               m_g.Prm.FormatPrmValue(FirstCarbonPrm + i, false, ProjectFactor(project, i)));
    const int32_t selection = m_store.Read(Setting::CarbonSource);
    project.SetCarbon_Foot_Print_Selection(selection);
    CheckOnly(Cfp, selection);
    m_g.Options.CarbonFootprintTitle = m_store.Read(Setting::CarbonFootprintTitle);
    CfpDes.Text = m_g.Options.CarbonFootprintTitle;
}

void TMultipModel::LoadCurrency()
{
    // Must be read before UpdateCurrency runs, because mode 3 uses this text as the symbol.
    m_g.Options.CustomCurrency = m_store.Read(Setting::CustomCurrency);
    CurrCustom.Text = m_g.Options.CustomCurrency;
    m_g.Options.CurrencyMode = m_store.Read(Setting::CurrencyMode);
    CheckOnly(Cur, m_g.Options.CurrencyMode);
    UpdateCurrency();
}

void TMultipModel::LoadEfficiency()
{
    // The order matters: the first pass brings the stored curves into the project and the table,
    // the second shows them. Swapped, the edits would show the values from before the load.
    TransferAll(AllCurves, TMultTransferMode::FromRegistry);
    TransferAll(AllCurves, TMultTransferMode::ToEdits);
    TProgramOptions& o = m_g.Options;
    o.Custom1Selected = Custom1Selected = m_store.Read(Setting::Custom1Selected);
    o.Custom2Selected = Custom2Selected = m_store.Read(Setting::Custom2Selected);
    o.DamperSelected = DamperSelected = m_store.Read(Setting::DamperSelected);
    o.InletVaneSelected = InletVaneSelected = m_store.Read(Setting::InletVaneSelected);
    o.ValveSelected = ValveSelected = m_store.Read(Setting::ValveSelected);
    CustomTitle1.Text = m_store.Read(Setting::Custom1Title);
    CustomTitle2.Text = m_store.Read(Setting::Custom2Title);
}

void TMultipModel::LoadPreferences()
{
    TProgramOptions& o = m_g.Options;
    o.ReportCustomerBlock = m_store.Read(Setting::ReportCustomerBlock);
    o.ShowIntroScreen = m_store.Read(Setting::ShowIntroScreen);
    // Without the feature the project keeps its own setting, and the box below shows that one.
    if (!Disabled(TWexFeature::CumulativePaybackOption))
        m_g.ProjectAnalysis.SetL3s(m_store.Read(Setting::CumulativePayback));
    o.AutoPowerUnit = m_store.Read(Setting::AutoPowerUnit);
    L1.Checked = o.ReportCustomerBlock;
    L2.Checked = o.ShowIntroScreen;
    L3.Checked = m_g.ProjectAnalysis.GetL3s();
    L4.Checked = o.AutoPowerUnit;
    // Unlike the other boxes this one has no counterpart in the program options; its state goes
    // directly between the store and the box.
    L50.Checked = m_store.Read(Setting::UpdateNotification);
}

void TMultipModel::LoadPowerUnit()
{
    const bool kw = m_store.Read(Setting::PowerKw);
    m_g.ProjectAnalysis.SetPower_Kw_Selected(kw);
    Kw = kw;
    // Two flags stand for one pair of radio buttons, so they are set as opposites. Saving looks at
    // Kw only.
    Hp = !kw;
}

void TMultipModel::LoadReportLayout()
{
    // These two texts live only in the edits here, so they reach the store through StoredTexts and
    // not through SaveReportLayout.
    PrBy.Text = m_store.Read(Setting::PreparedBy);
    CompanyInfo.Text = m_store.Read(Setting::CompanyInfo);
    if (!Disabled(TWexFeature::CompanyLogo)) {
        m_g.Options.LogoFileName = m_store.Read(Setting::LogoFileName);
        LogoFileN.Text = m_g.Options.LogoFileName;
    }
}

void TMultipModel::LoadUnits()
{
    m_g.Options.MetricUnits = m_store.Read(Setting::MetricUnits);
    Metric = m_g.Options.MetricUnits;
    English = !Metric;
    // Comes last, as the labels are made from the option that was just set.
    UpdateUnits();
}

// Loading repairs unreadable stored numbers: all repairs of one load are one save.
bool TMultipModel::Load_Opt()
{
    m_store.BeginUpdate();
    LoadPreferences();
    LoadReportLayout();
    // An active project brings its own result options, so the stored ones must not overwrite them.
    // Preferences and report layout are loaded in either case.
    if (!m_g.ProjectSettingsMode) {
        LoadCarbonFootprint();
        LoadCurrency();
        LoadEfficiency();
        LoadPowerUnit();
        LoadUnits();
    }
    ActivePage = pgPreferences;
    // Remembers what the dialog shows as the base for Save_Opt, so it must follow the last load.
    // The result options are included even in project mode.
    m_shownTexts = StoredTexts(true);
    return m_store.EndUpdate();
}

bool TMultipModel::Load_Opt2()
{
    m_store.BeginUpdate();
    // Cleared before the first load, because RegistryNumber writes its repairs only when this flag
    // is off. Later saves then store the result options again.
    m_g.ProjectSettingsMode = false;
    LoadCarbonFootprint();
    LoadCurrency();
    LoadEfficiency();
    LoadPreferences();
    LoadPowerUnit();
    LoadReportLayout();
    LoadUnits();
    m_shownTexts = StoredTexts(true);
    return m_store.EndUpdate();
}

// ---- saving ----

void TMultipModel::SaveCarbonFootprint()
{
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    for (int i = 0; i < 4; ++i) {
        const int prm = FirstCarbonPrm + i;
        // A text that is not a number leaves the project's present factor in place, rather than
        // setting it to 0.
        const double v = LocalNumber(PrmEditText(prm), ProjectFactor(project, i));
        SetProjectFactor(project, i, v);
        m_g.Prm.SetPrmValue(prm, false, static_cast<float>(v));
    }
    // With no button checked the user-defined factor, index 0, is taken.
    project.SetCarbon_Foot_Print_Selection(CheckedIndex(Cfp, 0));
    m_g.Options.CarbonFootprintTitle = CfpDes.Text;
}

void TMultipModel::SaveCurrency()
{
    m_g.Options.CustomCurrency = CurrCustom.Text;
    // The fallback 1 is the dollar, the default case of UpdateCurrency.
    m_g.Options.CurrencyMode = CheckedIndex(Cur, 1);
    UpdateCurrency();
}

void TMultipModel::SaveEfficiency()
{
    // Takes the numbers from the edits into the table and the project, and copies the curves to
    // the further applications. The edits themselves are not rewritten.
    TransferAll(AllCurves, TMultTransferMode::FromEdits);
    TProgramOptions& o = m_g.Options;
    o.Custom1Selected = Custom1Selected;
    o.Custom2Selected = Custom2Selected;
    o.DamperSelected = DamperSelected;
    o.InletVaneSelected = InletVaneSelected;
    o.ValveSelected = ValveSelected;
    o.Custom1Title = CustomTitle1.Text;
    o.Custom2Title = CustomTitle2.Text;
    // The custom titles may have changed, so the main window's flow control list has to follow. An
    // empty title shows there as the default name.
    if (m_main) {
        m_main->SetFlowControlItemName(2, GetEfficiencyName(vetCustom1, 1));
        m_main->SetFlowControlItemName(3, GetEfficiencyName(vetCustom2, 1));
    }
}

void TMultipModel::SavePreferences()
{
    TProgramOptions& o = m_g.Options;
    o.ReportCustomerBlock = L1.Checked;
    o.ShowIntroScreen = L2.Checked;
    o.AutoPowerUnit = L4.Checked;
    if (!Disabled(TWexFeature::CumulativePaybackOption))
        m_g.ProjectAnalysis.SetL3s(L3.Checked);
}

void TMultipModel::SavePowerUnit()
{
    m_g.ProjectAnalysis.SetPower_Kw_Selected(Kw);
    // The rebate units contain the currency symbol, so SaveCurrency has to run before this for a
    // new currency to appear in them.
    UpdatePower();
}

void TMultipModel::SaveReportLayout()
{
    if (!Disabled(TWexFeature::CompanyLogo))
        m_g.Options.LogoFileName = LogoFileN.Text;
}

void TMultipModel::SaveUnits()
{
    m_g.Options.MetricUnits = Metric;
    // The label and the main window are refreshed after the option is set, since UpdateUnits reads
    // it and not the radio button.
    UpdateUnits();
}

// Collects the dialog's state as the texts the store would hold, keyed by section and name. It
// changes nothing, so it serves both as the picture taken after a load and as the one compared
// with it on saving. Both must be made by the same rules, or untouched options would look changed.
TMultipModel::TStoredTexts TMultipModel::StoredTexts(bool withResultOptions) const
{
    TStoredTexts texts;
    const auto put = [&](const QString& section, const QString& name, QString text) {
        texts[{section, name}] = std::move(text);
    };
    const auto putText = [&](const TSettingKey& s, QString text) { put(s.Section(), s.Name(), std::move(text)); };
    const auto putFlag = [&](const TSettingBool& s, bool on) { putText(s, StoredText(on)); };
    if (withResultOptions) {
        // Numbers are brought to the stored form, while titles and names are taken as typed.
        for (const TSettingNumber& factor : Setting::CarbonFactors)
            putText(factor, StoredNumberText(PrmEditText(factor.Prm)));
        putText(Setting::CarbonSource, QString::number(CheckedIndex(Cfp, 0)));
        putText(Setting::CarbonFootprintTitle, CfpDes.Text);
        putText(Setting::CustomCurrency, CurrCustom.Text);
        putText(Setting::CurrencyMode, QString::number(CheckedIndex(Cur, 1)));
        for (TVarg5EfficiencyType t : AllCurves) {
            const TSettingCurve& curve = CurveOf(t)->Stored;
            // Every curve point is a setting of its own, so changing one point later writes just
            // that one.
            for (int p = 1; p <= 10; ++p)
                put(curve.Section(), curve.Name(p), StoredNumberText(PrmEditText(curve.Prm(p))));
        }
        putFlag(Setting::Custom1Selected, Custom1Selected);
        putFlag(Setting::Custom2Selected, Custom2Selected);
        putFlag(Setting::DamperSelected, DamperSelected);
        putFlag(Setting::InletVaneSelected, InletVaneSelected);
        putFlag(Setting::ValveSelected, ValveSelected);
        putText(Setting::Custom1Title, CustomTitle1.Text);
        putText(Setting::Custom2Title, CustomTitle2.Text);
        putFlag(Setting::PowerKw, Kw);
        putFlag(Setting::MetricUnits, Metric);
    }
    putFlag(Setting::ReportCustomerBlock, L1.Checked);
    putFlag(Setting::ShowIntroScreen, L2.Checked);
    // An option of a disabled feature is left out altogether, so saving cannot overwrite what the
    // store holds for it.
    if (!Disabled(TWexFeature::CumulativePaybackOption))
        putFlag(Setting::CumulativePayback, L3.Checked);
    putFlag(Setting::AutoPowerUnit, L4.Checked);
    // The update notification belongs to the update settings; the box only
    // hands its state over while the update check is a feature.
    if (!Disabled(TWexFeature::UpdateCheck))
        putFlag(Setting::UpdateNotification, L50.Checked);
    putText(Setting::PreparedBy, PrBy.Text);
    putText(Setting::CompanyInfo, CompanyInfo.Text);
    if (!Disabled(TWexFeature::CompanyLogo))
        putText(Setting::LogoFileName, LogoFileN.Text);
    return texts;
}

bool TMultipModel::Save_Opt()
{
    const TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    struct TShaping {
        int32_t selection;
        std::array<double, 4> factors;
        QString symbol, carbonTitle, customCurrency;
        bool metric, kw;
        bool operator==(const TShaping&) const = default;
    };
    // Gathers the options that change a project's results or their presentation. It reads the live
    // state on each call, so calling it before and after the save steps shows whether they altered
    // something.
    const auto shaping = [&] {
        return TShaping{project.GetCarbon_Foot_Print_Selection(),
                        {project.GetCfp_Lbs(), project.GetCfp_Lbs1(), project.GetCfp_Lbs2(), project.GetCfp_Lbs3()},
                        m_g.CurrencySymbol,
                        m_g.Options.CarbonFootprintTitle,
                        m_g.Options.CustomCurrency,
                        m_g.Options.MetricUnits,
                        project.GetPower_Kw_Selected()};
    };
    // Has to be taken before the first save step, which already writes into the project.
    const TShaping before = shaping();
    // While a project is active the options that shape results are the
    // project's: the store keeps its own.
    const TStoredTexts texts = StoredTexts(!m_g.ProjectSettingsMode);

    // The steps bring the dialog's state into the running program and do not write to the store.
    // SaveCurrency must stay ahead of SavePowerUnit, which uses the new symbol.
    SaveCarbonFootprint();
    SaveCurrency();
    SaveEfficiency();
    SavePreferences();
    SavePowerUnit();
    SaveReportLayout();
    SaveUnits();

    // Another program may have saved its own options since this dialog was
    // loaded: only what was changed here goes into the store, so a value the
    // user left alone never undoes the other program's. The store applies
    // the batch to the file as it is now, in one save.
    m_store.BeginUpdate();
    for (const auto& [key, text] : texts) {
        const auto shown = m_shownTexts.find(key);
        // A key that was not there at loading counts as changed. If the user edits only one CO2
        // factor, its text alone differs and it is the only setting written.
        if (shown == m_shownTexts.end() || shown->second != text)
            m_store.WriteString(key.first, key.second, text);
    }
    const bool saved = m_store.EndUpdate();
    // A failed save keeps the old texts, so the next save tries these again.
    if (saved)
        for (const auto& [key, text] : texts)
            m_shownTexts[key] = text;

    // Preferences such as the intro screen are not compared, so changing them does not mark the
    // project. Edited efficiency numbers are not in the comparison either; EditExit sets the flag
    // for them.
    if (!(shaping() == before))
        m_g.ProjectModified = true;
    return saved;
}

// ---- buttons and events ----

void TMultipModel::ResetEfficiency()
{
    const auto four = {vetVariableSpeedDrive, vetOutletDamper, vetInletVane, vetThrottlingValve};
    // The defaults go into the project and the table at once, without waiting for a save. The
    // store sees them only when Save_Opt runs.
    TransferAll(four, TMultTransferMode::Defaults);
    TransferAll(four, TMultTransferMode::ToEdits);
}

void TMultipModel::ResetCustom()
{
    TransferAll({vetCustom1, vetCustom2}, TMultTransferMode::Defaults);
    TransferAll({vetCustom1, vetCustom2}, TMultTransferMode::ToEdits);
    // Only the dialog's boxes are cleared; the program options follow in SaveEfficiency.
    Custom1Selected = Custom2Selected = false;
    CustomTitle1.Text = Setting::Custom1Title.Default();
    CustomTitle2.Text = Setting::Custom2Title.Default();
}

void TMultipModel::ResetCarbon()
{
    // Puts the default texts into the edits only. The project's factors change when
    // SaveCarbonFootprint reads them back.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.ShowPrmDefault(FirstCarbonPrm + i);
}

void TMultipModel::EditExit(int n)
{
    const bool curve = n >= 42 && n <= 91;
    const bool co2 = n >= FirstCarbonPrm && n <= FirstCarbonPrm + 3;
    // Only the numbers edited on the setup form are handled: 11 for the drive, the CO2 factors and
    // the five curves.
    if (!curve && !co2 && n != 11)
        return;
    // An unreadable text is replaced by the parameter's default, without a beep.
    double v = LocalNumber(PrmEditText(n), m_g.Prm.PrmDefaultValue(n));
    const double lo = m_g.Prm.PrmMinimum(n), hi = m_g.Prm.PrmMaximum(n);
    if (v > hi || v < lo) {
        // A number beyond a limit is set to that limit: with a range of 10 to 100, an entry of 120
        // becomes 100 and 5 becomes 10. The ends themselves are accepted.
        v = v > hi ? hi : lo;
        if (m_beep)
            m_beep();
    }
    // Also refreshes parameter 11's edit when it is the drive edit.
    m_g.Prm.SetPrmEditText(n, m_g.Prm.FormatPrmValue(n, false, v));
    m_g.ProjectModified = true;
}

bool TMultipModel::AcceptsKey(QChar key) const
{
    // Backspace arrives as a character as well and has to pass, or typing could not be corrected.
    // A minus sign is not accepted.
    if (key.isDigit() || key == u'\b')
        return true;
    const QString k(key);
    // The separators come from the current number format, so the comma or the point is allowed as
    // the user's settings have it.
    return k == QString::fromStdString(NumberFormat().DecimalSeparator)
        || k == QString::fromStdString(NumberFormat().ThousandSeparator);
}

void TMultipModel::Deactivate()
{
    // Brings the typed CO2 factors into the parameter table without touching the project or the
    // edits. An unreadable text counts as 0 here, whereas SaveCarbonFootprint keeps the project's
    // factor.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.SetPrmValue(FirstCarbonPrm + i, false,
                            static_cast<float>(LocalNumber(PrmEditText(FirstCarbonPrm + i), 0)));
}

void TMultipModel::SelectLogo(const std::function<std::optional<QString>(const QString&)>& logoDialog)
{
    if (Disabled(TWexFeature::CompanyLogo) || !logoDialog)
        return;
    // The dialog starts from the name now in the edit. If it returns nothing, the option keeps
    // this name and the edit stays unchanged.
    m_g.Options.LogoFileName = LogoFileN.Text;
    if (const auto chosen = logoDialog(m_g.Options.LogoFileName)) {
        m_g.Options.LogoFileName = *chosen;
        LogoFileN.Text = *chosen;
        LogoFileN.Hint = *chosen;
    }
}

void TMultipModel::ClearLogo()
{
    if (Disabled(TWexFeature::CompanyLogo))
        return;
    // The option, the text and the hint hold the same file name, so all three are cleared
    // together.
    m_g.Options.LogoFileName.clear();
    LogoFileN.Text.clear();
    LogoFileN.Hint.clear();
}

void TMultipModel::GoBack()
{
    // Hidden pages are skipped. When no visible page lies before the current one, the loop runs
    // out and the page stays.
    for (int p = ActivePage - 1; p >= 0; --p)
        if (PageVisible[static_cast<std::size_t>(p)]) {
            ActivePage = static_cast<TPage>(p);
            return;
        }
}

void TMultipModel::NextPage()
{
    // The same search forwards; on the last visible page nothing happens.
    for (int p = ActivePage + 1; p < PageCount; ++p)
        if (PageVisible[static_cast<std::size_t>(p)]) {
            ActivePage = static_cast<TPage>(p);
            return;
        }
}

// ---- main window ----

void TMultipModel::UpdateCurrency()
{
    switch (m_g.Options.CurrencyMode) {
    case 0: m_g.CurrencySymbol = QString::fromUtf8("€"); break;
    case 2: m_g.CurrencySymbol = QString::fromUtf8("£"); break;
    case 3: m_g.CurrencySymbol = m_g.Options.CustomCurrency; break;
    // Mode 1 and any unknown number give the dollar.
    default: m_g.CurrencySymbol = QStringLiteral("$"); break;
    }
    // The symbol is set even without a main window, as UpdatePower and the comparison in Save_Opt
    // read it from the globals.
    if (m_main)
        m_main->ShowCurrencySymbol(m_g.CurrencySymbol);
}

void TMultipModel::UpdatePower()
{
    const QString unit = GetPowerUnits(m_g);
    if (!m_main)
        return;
    // Items 0 and 1 of the rebate list are per motor power and per system. With the dollar the
    // second reads "$/system"; an item of a disabled feature is not touched.
    if (!Disabled(TWexFeature::RebatePerMotorPower))
        m_main->SetRebateUnitItem(0, m_g.CurrencySymbol + u'/' + unit);
    if (!Disabled(TWexFeature::RebatePerSystem))
        m_main->SetRebateUnitItem(1, m_g.CurrencySymbol + u'/' + QStringLiteral("system"));
    m_main->ShowPowerUnit(unit);
}

void TMultipModel::UpdateUnits()
{
    // The weight label belongs to this dialog, so it is set even when there is no main window to
    // inform.
    WeightLabel = m_g.Options.MetricUnits ? QStringLiteral("kg") : QStringLiteral("lbs");
    if (m_main)
        m_main->ShowHeadUnit(GetPressureUnits(m_g));
}
