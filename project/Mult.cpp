// Program setup options: loading, saving, efficiency transfer, checks.
#include "Mult.h"

#include "WexEnergyFeatures.h"
#include "WexShared.h"

namespace {

// Loading and StoredTexts share these section names. Changing one makes values already in the
// store unreachable under the old name.
const QString SecProgram = QStringLiteral("PROGRAM");
const QString SecUpdateNotification = QStringLiteral("AutomaticUpdate\\UpdateNotification");
const QString SecEff = QStringLiteral("EFF");
const QString SecCarbon = QStringLiteral("CARBONFP");
const QString SecUser = QStringLiteral("USER");
const QString SecCustomRep = QStringLiteral("CUSTOMREP");

const QString CarbonValues[4] = {QStringLiteral("CBFPCONV"), QStringLiteral("CBFPCONV1"), QStringLiteral("CBFPCONV2"),
                                 QStringLiteral("CBFPCONV3")};
// Index i of CarbonValues, of the project factors and of the Cfp radios belongs to parameter 38 +
// i, so the four must stay in the same order.
constexpr int FirstCarbonPrm = 38; // user-defined, coal, natural gas, oil: 38 .. 41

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
    return QString::fromStdString(ToDotDecimal(Std(editText)));
}

QString FlowPercentName(const QString& base, int point)
{
    // Point 1 is 100 percent flow and point 10 is 10 percent: base "DE" with point 3 gives 110 -
    // 30 = 80, hence "DE80".
    return base + QString::number(110 - 10 * point);
}

// A value of the store that must lie in 0..3; the default otherwise.
int32_t ReadChoice(const IOptionsStore& store, const QString& section, const QString& name, int32_t defaultValue)
{
    const int32_t v = store.ReadInteger(section, name, defaultValue);
    // The result selects one of four radios, so it must stay within 0 to 3. A bad value is
    // replaced for this run only; nothing is written back to the store.
    return v >= 0 && v <= 3 ? v : defaultValue;
}

int CheckedIndex(const std::array<bool, 4>& radios, int none)
{
    // The lowest checked index wins, and the caller's fallback applies when no radio is checked.
    for (int i = 0; i < 4; ++i)
        if (radios[static_cast<std::size_t>(i)])
            return i;
    return none;
}

void CheckOnly(std::array<bool, 4>& radios, int index)
{
    for (int i = 0; i < 4; ++i)
        radios[static_cast<std::size_t>(i)] = i == index;
}

double ProjectFactor(const TWexEnergyProjectAnalysis& p, int i)
{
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
    // The names must equal those TPrmTable::Setup builds from its formats, 100 down to 10, because
    // the table finds the edits by exact name.
    for (const char* base : {"DE", "IvE", "VaE", "C1E", "C2E"})
        for (int p = 100; p >= 10; p -= 10)
            m_prmEdits[QString::fromLatin1(base) + QString::number(p)];
    // Registering drops the setup form's earlier bindings but makes no new ones. The table's
    // set-up has to run afterwards and fetch each edit through FindComponent.
    m_g.Prm.SetOwner(poSetupForm, this);

    L1.Visible = false; // "Welcome message"
    L3.Checked = true;
    L50.Visible = UrlVisible = !Disabled(TWexFeature::UpdateCheck);
    L3.Visible = !Disabled(TWexFeature::CumulativePaybackOption);
    DrivePanelVisible = !Disabled(TWexFeature::DriveCurveSetup);
    InletVaneRowVisible = !Disabled(TWexFeature::InletGuideVane);
    OutletDamperRowVisible = !Disabled(TWexFeature::OutletDamper);
    ValveRowVisible = !Disabled(TWexFeature::ThrottlingValve);
    // Each hidden row adds 1, so a sum above 2 means all three are hidden and the flow labels have
    // nothing to describe.
    const int hiddenRows = !InletVaneRowVisible + !OutletDamperRowVisible + !ValveRowVisible;
    FlowLabelsVisible = !(hiddenRows > 2 || Disabled(TWexFeature::EditableCurves));
    // The page stays reachable for the drive panel alone, even when the flow labels are hidden.
    PageVisible[pgEfficiencySetup] = FlowLabelsVisible || DrivePanelVisible;
    PageVisible[pgCustomEfficiency] = !Disabled(TWexFeature::CustomCurves);
    LogoPanelVisible = !Disabled(TWexFeature::CompanyLogo);
    ActivePage = pgPreferences;
}

// Unregistering happens only while this model is still the owner. If a later model has registered
// itself, its bindings must survive the end of this one.
TMultipModel::~TMultipModel()
{
    // The table must not keep edits that end with this model.
    if (m_g.Prm.Owner(poSetupForm) == this)
        m_g.Prm.SetOwner(poSetupForm, nullptr);
}

// Every component of this model is an edit, so an unknown name gives nullopt and a null pointer is
// not returned. The table keeps the address, so the edit must stay in place while it is bound.
std::optional<IPrmEdit*> TMultipModel::FindComponent(const QString& name)
{
    if (auto* edit = PrmEdit(name))
        return edit;
    return std::nullopt;
}

std::optional<int> TMultipModel::PrmNumber(const QString& editName) const
{
    const auto it = m_prmEdits.find(editName);
    if (it == m_prmEdits.end())
        return std::nullopt;
    // The reverse lookup compares addresses, so it finds a number only after the table has bound
    // this edit. An edit that exists but is not bound gives nullopt.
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
    return m_g.Prm.ReadPrmEditText(n, {});
}

double TMultipModel::LocalNumber(const QString& text, double defaultValue) const
{
    return TextToFloat(Std(text), false, defaultValue);
}

// ---- efficiency tables ----

std::optional<TMultEfficiencySettings> TMultipModel::EfficiencySettings(TVarg5EfficiencyType type) const
{
    TMultEfficiencySettings s;
    int firstPrm = 0;
    // The parameter numbers match the groups in TPrmTable::New_Prm_Efficiency. An application
    // index of 0 marks an unused slot, which TransferEfficiency skips.
    switch (type) {
    case vetCustom1: s = {1, 2, 0, {}, 5, {}, QStringLiteral("C1E")}; firstPrm = 72; break;
    case vetCustom2: s = {1, 2, 0, {}, 6, {}, QStringLiteral("C2E")}; firstPrm = 82; break;
    case vetInletVane: s = {1, 0, 0, {}, 3, {}, QStringLiteral("IVE")}; firstPrm = 52; break;
    case vetOutletDamper: s = {1, 0, 0, {}, 4, {}, QStringLiteral("DE")}; firstPrm = 42; break;
    case vetThrottlingValve: s = {2, 0, 0, {}, 3, {}, QStringLiteral("VAE")}; firstPrm = 62; break;
    case vetVariableSpeedDrive: s = {1, 2, 3, {}, 1, {}, QStringLiteral("VFDE")}; firstPrm = 0; break;
    case vetNone: return std::nullopt;
    }
    for (int i = 0; i < 10; ++i) {
        const int prm = firstPrm == 0 ? 11 : firstPrm + i; // the drive has one parameter for all points
        s.PrmIndex[static_cast<std::size_t>(i)] = prm;
        s.DefaultEditText[static_cast<std::size_t>(i)] = m_g.Prm.PrmDefaultText(prm);
    }
    return s;
}

// Reads a stored number and repairs it if needed. The default goes through the same dot-decimal
// form as stored values, so both can be parsed the same way whatever separators the edits use.
double TMultipModel::RegistryNumber(const QString& section, const QString& name, int prmNumber)
{
    const QString defaultText = StoredNumberText(m_g.Prm.PrmDefaultText(prmNumber));
    const QString stored = m_store.ReadString(section, name, defaultText);
    const double value = TextToFloat(Std(stored), true, -1);
    // The value -1 marks text that could not be read, so a stored -1 also gives way to the
    // default. With EditableCurves disabled the default applies even to a readable value.
    if (value == -1 || Disabled(TWexFeature::EditableCurves)) {
        // In project mode the default is still returned, but the store is left alone.
        if (!m_g.ProjectSettingsMode)
            m_store.WriteString(section, name, defaultText);
        return TextToFloat(Std(defaultText), true, 0);
    }
    return value;
}

// Moves one curve between the store, the edits or the defaults and the project. ToEdits reads the
// project; the other modes write the table values and the project, then carry the curve over to
// the further applications.
void TMultipModel::TransferEfficiency(TVarg5EfficiencyType type, TMultTransferMode mode)
{
    const auto s = EfficiencySettings(type);
    if (!s)
        return;
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    // With the built-in curve active the drive takes a separate path: the project gets the fixed
    // figures, while parameter 11 is handled on its own.
    const bool fixedDrive = type == vetVariableSpeedDrive && !Disabled(TWexFeature::BuiltInDriveCurve);
    for (int p = 1; p <= 10; ++p) {
        const int prm = s->PrmIndex[static_cast<std::size_t>(p - 1)];
        if (mode == TMultTransferMode::ToEdits) {
            // For the built-in curve the edit shows parameter 11's own value, since the project
            // holds the fixed figures instead. Once is enough, because all ten points share that
            // edit.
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
        // For the built-in curve only point 1 gets here, and its value reaches parameter 11 but
        // not the project.
        double value = 0;
        if (mode == TMultTransferMode::FromRegistry)
            value = RegistryNumber(SecEff, FlowPercentName(s->RegistryKeyBase, p), prm);
        else if (mode == TMultTransferMode::FromEdits)
            value = LocalNumber(PrmEditText(prm), 0);
        else
            value = LocalNumber(s->DefaultEditText[static_cast<std::size_t>(p - 1)], 0);
        m_g.Prm.SetPrmValue(prm, false, static_cast<float>(value));
        if (!fixedDrive)
            project.SetEfficiency(s->ApplicationIndex1, s->FlowControlIndex, p, value);
    }
    // This stands before the ToEdits return, so showing the drive also puts the fixed figures into
    // the first application.
    if (fixedDrive)
        for (int p = 1; p <= 10; ++p)
            project.SetEfficiency(s->ApplicationIndex1, s->FlowControlIndex, p, BuiltInDriveEfficiency(p));
    if (mode == TMultTransferMode::ToEdits)
        return;
    // The first application must be complete before it is cloned, so this follows the point loop.
    // Custom 1 has the indexes 1, 2 and 0: application 2 receives the curve of application 1 and
    // the 0 is skipped.
    for (int app : {s->ApplicationIndex2, s->ApplicationIndex3}) {
        if (app == 0)
            continue;
        if (fixedDrive) {
            for (int p = 1; p <= 10; ++p)
                project.SetEfficiency(app, s->FlowControlIndex, p, BuiltInDriveEfficiency(p));
        } else {
            project.CloneEfficiency(app, s->FlowControlIndex, s->ApplicationIndex1);
        }
    }
}

void TMultipModel::TransferAll(std::initializer_list<TVarg5EfficiencyType> types, TMultTransferMode mode)
{
    for (TVarg5EfficiencyType t : types)
        TransferEfficiency(t, mode);
}

QString TMultipModel::GetEfficiencyName(TVarg5EfficiencyType type, int applicationIndex) const
{
    // Beyond this check the application index matters only for vetNone; the other names are the
    // same for each application.
    if (applicationIndex < 1 || applicationIndex > 3)
        return {};
    switch (type) {
    case vetInletVane: return QStringLiteral("Inlet Guide Vane");
    case vetNone: return NoneMethodName(applicationIndex);
    case vetOutletDamper: return QStringLiteral("Outlet Damper (Ride the Fan Curve)");
    case vetThrottlingValve: return QStringLiteral("Discharge Valve");
    case vetVariableSpeedDrive: return QStringLiteral("Drive");
    // An emptied title box falls back to the standard name, so the main window's list does not get
    // a blank item.
    case vetCustom1: return CustomTitle1.Text.isEmpty() ? QStringLiteral("Custom 1") : CustomTitle1.Text;
    case vetCustom2: return CustomTitle2.Text.isEmpty() ? QStringLiteral("Custom 2") : CustomTitle2.Text;
    }
    return {};
}

// ---- loading ----

void TMultipModel::LoadCarbonFootprint()
{
    TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    for (int i = 0; i < 4; ++i)
        SetProjectFactor(project, i, RegistryNumber(SecCarbon, CarbonValues[i], FirstCarbonPrm + i));
    // The edits are filled from the project after the factors were set, so they show the repaired
    // number rather than the raw stored text.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.SetPrmEditText(FirstCarbonPrm + i,
                               m_g.Prm.FormatPrmValue(FirstCarbonPrm + i, false, ProjectFactor(project, i)));
    const int32_t selection = ReadChoice(m_store, SecCarbon, QStringLiteral("CFP"), 0);
    project.SetCarbon_Foot_Print_Selection(selection);
    CheckOnly(Cfp, selection);
    m_g.Options.CarbonFootprintTitle = m_store.ReadString(SecCarbon, QStringLiteral("CFPDES"), {});
    CfpDes.Text = m_g.Options.CarbonFootprintTitle;
}

void TMultipModel::LoadCurrency()
{
    m_g.Options.CustomCurrency = m_store.ReadString(SecProgram, QStringLiteral("CC"), QStringLiteral("-"));
    CurrCustom.Text = m_g.Options.CustomCurrency;
    m_g.Options.CurrencyMode = ReadChoice(m_store, SecProgram, QStringLiteral("CS"), 1);
    CheckOnly(Cur, m_g.Options.CurrencyMode);
    // Needs both the currency mode and the custom text, so it comes last.
    UpdateCurrency();
}

void TMultipModel::LoadEfficiency()
{
    TransferAll(AllCurves, TMultTransferMode::FromRegistry);
    // ToEdits reads what FromRegistry has just put into the project and the table, so the two
    // passes cannot be swapped.
    TransferAll(AllCurves, TMultTransferMode::ToEdits);
    TProgramOptions& o = m_g.Options;
    o.Custom1Selected = Custom1Selected = m_store.ReadBoolean(SecEff, QStringLiteral("CUSTOM1"), false);
    o.Custom2Selected = Custom2Selected = m_store.ReadBoolean(SecEff, QStringLiteral("CUSTOM2"), false);
    o.DamperSelected = DamperSelected = m_store.ReadBoolean(SecEff, QStringLiteral("DAMPER"), true);
    o.InletVaneSelected = InletVaneSelected = m_store.ReadBoolean(SecEff, QStringLiteral("INLETVANE"), true);
    o.ValveSelected = ValveSelected = m_store.ReadBoolean(SecEff, QStringLiteral("VALVE"), true);
    CustomTitle1.Text = m_store.ReadString(SecEff, QStringLiteral("CUSTOM1TITLE"), QStringLiteral("Custom 1"));
    CustomTitle2.Text = m_store.ReadString(SecEff, QStringLiteral("CUSTOM2TITLE"), QStringLiteral("Custom 2"));
}

void TMultipModel::LoadPreferences()
{
    TProgramOptions& o = m_g.Options;
    o.ReportCustomerBlock = m_store.ReadBoolean(SecProgram, QStringLiteral("L1"), true);
    o.ShowIntroScreen = m_store.ReadBoolean(SecProgram, QStringLiteral("L2"), true);
    if (!Disabled(TWexFeature::CumulativePaybackOption))
        m_g.ProjectAnalysis.SetL3s(m_store.ReadBoolean(SecProgram, QStringLiteral("L3"), true));
    o.AutoPowerUnit = m_store.ReadBoolean(SecProgram, QStringLiteral("L4"), false);
    L1.Checked = o.ReportCustomerBlock;
    L2.Checked = o.ShowIntroScreen;
    // The box follows the project, not the store: with the feature disabled the store is not read
    // and the project's present setting is shown.
    L3.Checked = m_g.ProjectAnalysis.GetL3s();
    L4.Checked = o.AutoPowerUnit;
    L50.Checked = m_store.ReadBoolean(SecUpdateNotification, QStringLiteral("UpdateNotification"), true);
}

void TMultipModel::LoadPowerUnit()
{
    const bool kw = m_store.ReadBoolean(SecProgram, QStringLiteral("PS"), false);
    m_g.ProjectAnalysis.SetPower_Kw_Selected(kw);
    Kw = kw;
    Hp = !kw;
}

void TMultipModel::LoadReportLayout()
{
    PrBy.Text = m_store.ReadString(SecUser, QStringLiteral("PREP"), {});
    CompanyInfo.Text = m_store.ReadString(SecUser, QStringLiteral("CPINFO"), {});
    if (!Disabled(TWexFeature::CompanyLogo)) {
        m_g.Options.LogoFileName = m_store.ReadString(SecCustomRep, QStringLiteral("LOGOFN"), {});
        LogoFileN.Text = m_g.Options.LogoFileName;
    }
}

void TMultipModel::LoadUnits()
{
    m_g.Options.MetricUnits = m_store.ReadBoolean(SecProgram, QStringLiteral("DS"), false);
    Metric = m_g.Options.MetricUnits;
    English = !Metric;
    // UpdateUnits reads the option set above, so the assignment has to come first.
    UpdateUnits();
}

// Loading repairs unreadable stored numbers: all repairs of one load are one save.
bool TMultipModel::Load_Opt()
{
    m_store.BeginUpdate();
    LoadPreferences();
    LoadReportLayout();
    // While project settings are active, the options that shape results belong to the project.
    // Reading them from the store here would overwrite the project's values.
    if (!m_g.ProjectSettingsMode) {
        LoadCarbonFootprint();
        LoadCurrency();
        LoadEfficiency();
        LoadPowerUnit();
        LoadUnits();
    }
    ActivePage = pgPreferences;
    // The snapshot must follow every loader. Save_Opt compares against it to find what the user
    // changed, so a control filled later would look like a user's change.
    m_shownTexts = StoredTexts(true);
    return m_store.EndUpdate();
}

bool TMultipModel::Load_Opt2()
{
    m_store.BeginUpdate();
    // Project mode ends before anything is loaded, so RegistryNumber may again write repaired
    // defaults to the store.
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
        // The project's present factor is the fallback, and the result goes to both the project
        // and the table so that the two agree.
        const double v = LocalNumber(PrmEditText(prm), ProjectFactor(project, i));
        SetProjectFactor(project, i, v);
        m_g.Prm.SetPrmValue(prm, false, static_cast<float>(v));
    }
    project.SetCarbon_Foot_Print_Selection(CheckedIndex(Cfp, 0));
    m_g.Options.CarbonFootprintTitle = CfpDes.Text;
}

void TMultipModel::SaveCurrency()
{
    m_g.Options.CustomCurrency = CurrCustom.Text;
    m_g.Options.CurrencyMode = CheckedIndex(Cur, 1);
    UpdateCurrency();
}

void TMultipModel::SaveEfficiency()
{
    // Takes the curves from the edits into the table and the project. Writing to the store is left
    // to Save_Opt.
    TransferAll(AllCurves, TMultTransferMode::FromEdits);
    TProgramOptions& o = m_g.Options;
    o.Custom1Selected = Custom1Selected;
    o.Custom2Selected = Custom2Selected;
    o.DamperSelected = DamperSelected;
    o.InletVaneSelected = InletVaneSelected;
    o.ValveSelected = ValveSelected;
    o.Custom1Title = CustomTitle1.Text;
    o.Custom2Title = CustomTitle2.Text;
    // The list items take their names from GetEfficiencyName, so they get the fallback for an
    // empty title while the options keep the title as typed.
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
    // UpdatePower builds its texts from the unit just set and from the currency symbol, so the
    // symbol must be current by now.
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
    UpdateUnits();
}

// Collects what the store should hold, read from the controls and keyed by section and name. It
// changes nothing, so it serves both as the snapshot after loading and as the candidate for
// saving.
TMultipModel::TStoredTexts TMultipModel::StoredTexts(bool withResultOptions) const
{
    TStoredTexts texts;
    const auto put = [&](const QString& section, const QString& name, QString text) {
        texts[{section, name}] = std::move(text);
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    if (withResultOptions) {
        for (int i = 0; i < 4; ++i)
            put(SecCarbon, CarbonValues[i], StoredNumberText(PrmEditText(FirstCarbonPrm + i)));
        put(SecCarbon, QStringLiteral("CFP"), QString::number(CheckedIndex(Cfp, 0)));
        put(SecCarbon, QStringLiteral("CFPDES"), CfpDes.Text);
        put(SecProgram, QStringLiteral("CC"), CurrCustom.Text);
        put(SecProgram, QStringLiteral("CS"), QString::number(CheckedIndex(Cur, 1)));
        for (TVarg5EfficiencyType t : AllCurves) {
            // The result is used without a check because AllCurves does not contain vetNone, the
            // one type without settings.
            const auto s = EfficiencySettings(t);
            // For the drive all ten points read the edit of parameter 11, so VFDE100 to VFDE10
            // receive the same text.
            for (int p = 1; p <= 10; ++p)
                put(SecEff, FlowPercentName(s->RegistryKeyBase, p),
                    StoredNumberText(PrmEditText(s->PrmIndex[static_cast<std::size_t>(p - 1)])));
        }
        put(SecEff, QStringLiteral("CUSTOM1"), flag(Custom1Selected));
        put(SecEff, QStringLiteral("CUSTOM2"), flag(Custom2Selected));
        put(SecEff, QStringLiteral("DAMPER"), flag(DamperSelected));
        put(SecEff, QStringLiteral("INLETVANE"), flag(InletVaneSelected));
        put(SecEff, QStringLiteral("VALVE"), flag(ValveSelected));
        put(SecEff, QStringLiteral("CUSTOM1TITLE"), CustomTitle1.Text);
        put(SecEff, QStringLiteral("CUSTOM2TITLE"), CustomTitle2.Text);
        put(SecProgram, QStringLiteral("PS"), flag(Kw));
        put(SecProgram, QStringLiteral("DS"), flag(Metric));
    }
    put(SecProgram, QStringLiteral("L1"), flag(L1.Checked));
    put(SecProgram, QStringLiteral("L2"), flag(L2.Checked));
    // A disabled feature leaves its key out of the map, so saving does not touch the stored value.
    if (!Disabled(TWexFeature::CumulativePaybackOption))
        put(SecProgram, QStringLiteral("L3"), flag(L3.Checked));
    put(SecProgram, QStringLiteral("L4"), flag(L4.Checked));
    // The update notification belongs to the update settings; the box only
    // hands its state over while the update check is a feature.
    if (!Disabled(TWexFeature::UpdateCheck))
        put(SecUpdateNotification, QStringLiteral("UpdateNotification"), flag(L50.Checked));
    put(SecUser, QStringLiteral("PREP"), PrBy.Text);
    put(SecUser, QStringLiteral("CPINFO"), CompanyInfo.Text);
    if (!Disabled(TWexFeature::CompanyLogo))
        put(SecCustomRep, QStringLiteral("LOGOFN"), LogoFileN.Text);
    return texts;
}

bool TMultipModel::Save_Opt()
{
    const TWexEnergyProjectAnalysis& project = m_g.ProjectAnalysis;
    // Holds the options whose change marks the project as modified. Curve efficiencies are not
    // among them; EditExit sets the mark for those.
    struct TShaping {
        int32_t selection;
        std::array<double, 4> factors;
        QString symbol, carbonTitle, customCurrency;
        bool metric, kw;
        // The comparison covers every member, with the factors compared exactly.
        bool operator==(const TShaping&) const = default;
    };
    const auto shaping = [&] {
        return TShaping{project.GetCarbon_Foot_Print_Selection(),
                        {project.GetCfp_Lbs(), project.GetCfp_Lbs1(), project.GetCfp_Lbs2(), project.GetCfp_Lbs3()},
                        m_g.CurrencySymbol,
                        m_g.Options.CarbonFootprintTitle,
                        m_g.Options.CustomCurrency,
                        m_g.Options.MetricUnits,
                        project.GetPower_Kw_Selected()};
    };
    // Must be taken before the Save methods run, because they overwrite the very fields it copies.
    const TShaping before = shaping();
    // While a project is active the options that shape results are the
    // project's: the store keeps its own.
    const TStoredTexts texts = StoredTexts(!m_g.ProjectSettingsMode);

    // The order matters in one place: SaveCurrency sets the currency symbol that SavePowerUnit
    // then uses for the rebate units.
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
        // A key that was not in the snapshot counts as changed and is written. If the box showed
        // "1" and still holds "1", nothing is written for it.
        const auto shown = m_shownTexts.find(key);
        if (shown == m_shownTexts.end() || shown->second != text)
            m_store.WriteString(key.first, key.second, text);
    }
    const bool saved = m_store.EndUpdate();
    // A failed save keeps the old texts, so the next save tries these again.
    if (saved)
        for (const auto& [key, text] : texts)
            m_shownTexts[key] = text;

    // The lambda reads the fields again after saving. Equal values leave the flag as it was, so a
    // mark set earlier is not cleared.
    if (!(shaping() == before))
        m_g.ProjectModified = true;
    return saved;
}

// ---- buttons and events ----

void TMultipModel::ResetEfficiency()
{
    const auto four = {vetVariableSpeedDrive, vetOutletDamper, vetInletVane, vetThrottlingValve};
    // Defaults writes straight to the table and the project, without waiting for Save_Opt. ToEdits
    // then shows the result, so it has to come second.
    TransferAll(four, TMultTransferMode::Defaults);
    TransferAll(four, TMultTransferMode::ToEdits);
}

void TMultipModel::ResetCustom()
{
    TransferAll({vetCustom1, vetCustom2}, TMultTransferMode::Defaults);
    TransferAll({vetCustom1, vetCustom2}, TMultTransferMode::ToEdits);
    Custom1Selected = Custom2Selected = false;
    CustomTitle1.Text = QStringLiteral("Custom 1");
    CustomTitle2.Text = QStringLiteral("Custom 2");
}

void TMultipModel::ResetCarbon()
{
    // Unlike the curve resets this changes only the edits. The project's factors follow when
    // SaveCarbonFootprint reads them.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.ShowPrmDefault(FirstCarbonPrm + i);
}

void TMultipModel::EditExit(int n)
{
    // The setup form's parameters are the curve points 42 to 91, the four factors from 38 and the
    // drive's 11. Other numbers are ignored.
    const bool curve = n >= 42 && n <= 91;
    const bool co2 = n >= FirstCarbonPrm && n <= FirstCarbonPrm + 3;
    if (!curve && !co2 && n != 11)
        return;
    // The parameter's default is the fallback for the text.
    double v = LocalNumber(PrmEditText(n), m_g.Prm.PrmDefaultValue(n));
    const double lo = m_g.Prm.PrmMinimum(n), hi = m_g.Prm.PrmMaximum(n);
    if (v > hi || v < lo) {
        // The number moves to the nearer limit with a beep: with limits 0 and 100, an entry of 120
        // becomes 100. The corrected number goes back into the edit, while the table's stored
        // value waits for a later transfer.
        v = v > hi ? hi : lo;
        if (m_beep)
            m_beep();
    }
    // Also refreshes parameter 11's edit when it is the drive edit.
    m_g.Prm.SetPrmEditText(n, m_g.Prm.FormatPrmValue(n, false, v));
    // Leaving one of these edits sets the mark even if its number is the same as before.
    m_g.ProjectModified = true;
}

bool TMultipModel::AcceptsKey(QChar key) const
{
    if (key.isDigit() || key == u'\b')
        return true;
    const QString k(key);
    // The separators come from the current number format, so the accepted keys follow it. A minus
    // sign passes only if the format uses it as a separator.
    return k == QString::fromStdString(NumberFormat().DecimalSeparator)
        || k == QString::fromStdString(NumberFormat().ThousandSeparator);
}

void TMultipModel::Deactivate()
{
    // Only the table's values are updated here, with 0 as the fallback. The project's factors stay
    // unchanged until SaveCarbonFootprint.
    for (int i = 0; i < 4; ++i)
        m_g.Prm.SetPrmValue(FirstCarbonPrm + i, false,
                            static_cast<float>(LocalNumber(PrmEditText(FirstCarbonPrm + i), 0)));
}

void TMultipModel::SelectLogo(const std::function<std::optional<QString>(const QString&)>& logoDialog)
{
    if (Disabled(TWexFeature::CompanyLogo) || !logoDialog)
        return;
    // The box's text is taken over before the dialog opens, so a typed name is what the dialog
    // starts from. It also stays in the options if the dialog returns no choice.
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
    m_g.Options.LogoFileName.clear();
    LogoFileN.Text.clear();
    LogoFileN.Hint.clear();
}

void TMultipModel::GoBack()
{
    // Hidden pages are passed over, and with no visible page before this one the active page
    // stays. If page 1 is hidden, going back from 2 leads to 0.
    for (int p = ActivePage - 1; p >= 0; --p)
        if (PageVisible[static_cast<std::size_t>(p)]) {
            ActivePage = static_cast<TPage>(p);
            return;
        }
}

void TMultipModel::NextPage()
{
    // Mirrors GoBack in the other direction and also stays put when no visible page follows.
    for (int p = ActivePage + 1; p < PageCount; ++p)
        if (PageVisible[static_cast<std::size_t>(p)]) {
            ActivePage = static_cast<TPage>(p);
            return;
        }
}

// ---- main window ----

void TMultipModel::UpdateCurrency()
{
    // Mode 1 and any number without a case of its own give the dollar sign. Mode 3 uses the custom
    // text as it is, even if empty.
    switch (m_g.Options.CurrencyMode) {
    case 0: m_g.CurrencySymbol = QString::fromUtf8("€"); break;
    case 2: m_g.CurrencySymbol = QString::fromUtf8("£"); break;
    case 3: m_g.CurrencySymbol = m_g.Options.CustomCurrency; break;
    default: m_g.CurrencySymbol = QStringLiteral("$"); break;
    }
    // The symbol is set before this check, so it is right for other code when there is no main
    // window.
    if (m_main)
        m_main->ShowCurrencySymbol(m_g.CurrencySymbol);
}

void TMultipModel::UpdatePower()
{
    const QString unit = GetPowerUnits(m_g);
    if (!m_main)
        return;
    // The rebate items join symbol and unit, as in "$/system". Each one is left untouched when its
    // feature is disabled, while the power unit below is shown regardless.
    if (!Disabled(TWexFeature::RebatePerMotorPower))
        m_main->SetRebateUnitItem(0, m_g.CurrencySymbol + u'/' + unit);
    if (!Disabled(TWexFeature::RebatePerSystem))
        m_main->SetRebateUnitItem(1, m_g.CurrencySymbol + u'/' + QStringLiteral("system"));
    m_main->ShowPowerUnit(unit);
}

void TMultipModel::UpdateUnits()
{
    // The label belongs to this model, so it is set even when there is no main window to update.
    WeightLabel = m_g.Options.MetricUnits ? QStringLiteral("kg") : QStringLiteral("lbs");
    if (m_main)
        m_main->ShowHeadUnit(GetPressureUnits(m_g));
}
