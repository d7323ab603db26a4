// The project file and the program's model (see FileG5Program.h).
#include "FileG5Program.h"

#include "ProjectEconomicsSection.h"
#include "WexEnergyFeatures.h"

#include <algorithm>

namespace {

// The order must follow TProjectFileCo2 (coal, natural gas, oil, user-defined), so the getter
// without a number comes last. ProjectFileCo2Prm is laid out the same way, with 38 after 39, 40
// and 41.
std::array<double, pfcCount> ProjectCo2(const TWexEnergyProjectAnalysis& p)
{
    return {p.GetCfp_Lbs1(), p.GetCfp_Lbs2(), p.GetCfp_Lbs3(), p.GetCfp_Lbs()};
}

// Radio groups take a mode 1..3, anything else selects the first button.
int Choice(int mode) { return mode >= 1 && mode <= 3 ? mode : 0; }

} // namespace

// The titles and factors are copied, but Prm is a reference and UnitSettings a pointer into g, so
// g must outlive the returned context.
TProjectFileContext ProjectFileContext(const TVarG5Globals& g, const TFeatureQuery& featureDisabled)
{
    TProjectFileContext c{g.Prm};
    c.FeatureDisabled = featureDisabled;
    c.Custom1Title = g.Options.Custom1Title;
    c.Custom2Title = g.Options.Custom2Title;
    c.Co2 = ProjectCo2(g.ProjectAnalysis);
    c.UnitSettings = &g.ProjectAnalysis.UnitSettings();
    return c;
}

// Works in a fixed order: project fields, then the dialog's edits, then Save_Opt to take those
// edits over, then the systems. Values whose Seen flag is false leave the matching edit as it was,
// so a section absent from the file does not overwrite it with a zero.
bool ApplyProjectFile(const TProjectFileContent& content, TVarG5Globals& g, TMultipModel& setup,
                      const TFeatureQuery& featureDisabled)
{
    const TProjectFileData& d = content.Data;
    const auto disabled = [&](TWexFeature feature) { return FeatureDisabledBy(featureDisabled, feature); };

    // The project's own fields.
    g.CustomerInfo = d.Customer;
    g.Options.CurrencyMode = d.CurrencyMode;
    g.Options.CustomCurrency = d.CustomCurrency;
    g.Options.MetricUnits = d.Metric;
    g.ProjectAnalysis.SetPower_Kw_Selected(d.PowerKw);
    g.ProjectAnalysis.SetUtility_Rebate(d.Customer.Utility_Rebate);
    g.ProjectAnalysis.SetUtility_IncentiveRebateInterval(d.Customer.Utility_IncentiveRebateInterval);
    // From here on the options being set belong to the project, not to the
    // user's defaults for new projects.
    g.ProjectSettingsMode = true;

    // Efficiency tables and the drive efficiency into the setup dialog's edits,
    // where the program lets the curves be edited at all.
    static constexpr struct { TProjectFileTable table; TWexFeature feature; } tables[] = {
        {pftCustom1, TWexFeature::CustomCurves},       {pftCustom2, TWexFeature::CustomCurves},
        {pftInletVane, TWexFeature::InletGuideVane},   {pftOutletDamper, TWexFeature::OutletDamper},
        {pftThrottlingValve, TWexFeature::ThrottlingValve}};
    // Rows are matched by t.table, not by position, so their order here is free. A table is
    // skipped when its own feature or EditableCurves is disabled.
    for (const auto& t : tables) {
        if (!d.Seen.Efficiency[t.table] || disabled(t.feature) || disabled(TWexFeature::EditableCurves))
            continue;
        for (int p = 0; p < 10; ++p) {
            // Point p = 0 is 100 % flow and p = 9 is 10 %. For pftCustom1 the base is 72, so the
            // ten points go to parameters 72 to 81.
            const int prm = ProjectFileTablePrm[t.table] + p;
            g.Prm.SetPrmEditText(prm, g.Prm.FormatPrmValue(prm, false, d.Efficiency[t.table][static_cast<std::size_t>(p)]));
        }
    }
    if (d.Seen.DriveEfficiency && !disabled(TWexFeature::DriveCurveSetup) && !disabled(TWexFeature::EditableCurves)) {
        constexpr int drive = +TParameter::DriveEfficiency;
        g.Prm.SetPrmEditText(drive, g.Prm.FormatPrmValue(drive, false, d.DriveEfficiency));
    }

    // The titles have no Seen flag and are set unconditionally; ProjectFileContext hands the
    // reader the current titles to start from.
    setup.CustomTitle1.Text = d.Custom1Title;
    setup.CustomTitle2.Text = d.Custom2Title;
    if (d.Seen.Custom1Selected)
        setup.Custom1Selected = d.Custom1Selected;
    if (d.Seen.Custom2Selected)
        setup.Custom2Selected = d.Custom2Selected;
    setup.Kw = d.PowerKw;
    setup.Hp = !d.PowerKw;
    setup.Metric = d.Metric;
    setup.English = !d.Metric;
    // Clearing the group first leaves exactly one button on. Mode 2 selects Cur[2], while 0 or an
    // unexpected 7 selects Cur[0].
    setup.Cur.fill(false);
    setup.Cur[static_cast<std::size_t>(Choice(d.CurrencyMode))] = true;
    setup.CurrCustom.Text = d.CustomCurrency;
    if (d.Seen.CarbonMode) {
        setup.Cfp.fill(false);
        setup.Cfp[static_cast<std::size_t>(Choice(d.CarbonFootprintMode))] = true;
    }
    if (d.Seen.CarbonTitle)
        setup.CfpDes.Text = d.CarbonFootprintTitle;
    // The factors go to separate parameters that do not run in sequence: index 0 is parameter 39,
    // but index 3, the user-defined one, is 38.
    for (int i = 0; i < pfcCount; ++i) {
        if (!d.Seen.Co2[static_cast<std::size_t>(i)])
            continue;
        const int prm = ProjectFileCo2Prm[static_cast<std::size_t>(i)];
        g.Prm.SetPrmEditText(prm, g.Prm.FormatPrmValue(prm, false, d.Co2[static_cast<std::size_t>(i)]));
    }
    // Must follow every edit and button set above, since it takes over what the dialog holds at
    // this moment.
    setup.Save_Opt();

    // Assigned even when empty, so assumptions left from a previously open project do not carry
    // over into this one.
    g.EconomicsOverride = content.Economics;

    // The systems.
    const int count = static_cast<int>(content.Systems.size());
    // Slots count from 1 and the vector from 0, so slot 1 receives Systems[0]. The count is set
    // only after the slots are filled.
    for (int i = 1; i <= count; ++i)
        g.ProjectAnalysis.Items(i)->Clone(content.Systems[static_cast<std::size_t>(i - 1)].get());
    g.SetSystemCount(count);
    TWexEnergyProjectAnalysisSettings settings;
    TWexEnergyProjectAnalysis::Clear(settings);
    // A multi-system project may have no system yet; a single-system
    // project is its system.
    bool ok = count > 0 || d.Customer.Project_Type == 1;
    // Stops at the first system that fails. With no systems the loop does not run, and ok keeps
    // the answer given by the project type.
    for (int i = 1; ok && i <= count; ++i) {
        settings.SystemIndex = i;
        ok = g.ProjectAnalysis.Initialize(settings);
    }
    // Only the system count is reset here. The fields and options set above stay changed, which is
    // why OpenProjectBytes calls Load_Opt2 after a failure.
    if (!ok)
        g.SetSystemCount(0);
    return ok;
}

bool ReadProjectBytes(const QByteArray& bytes, TProjectFileMode mode, TVarG5Globals& g, TMultipModel& setup,
                      std::optional<TProjectFileMessage>& message, TProjectFileContent& content,
                      const TFeatureQuery& featureDisabled)
{
    // The economics section is read from the same bytes only once the main parse has succeeded, so
    // message comes from the first step that failed. Up to this point g is only read, which is
    // what lets the check pass leave the program untouched.
    if (!ParseProjectBytes(bytes, ProjectFileContext(g, featureDisabled), content, message) ||
        !ReadEconomicsSection(bytes, content.Economics, message))
        return false;
    if (mode == pfmCheck)
        return true;
    return ApplyProjectFile(content, g, setup, featureDisabled);
}

bool ReadProjectFile(const QString& fileName, TProjectFileMode mode, TVarG5Globals& g, TMultipModel& setup,
                     std::optional<TProjectFileMessage>& message, const TFeatureQuery& featureDisabled)
{
    QByteArray bytes;
    TProjectFileContent content;
    // The && order matters: bytes must be filled before they are parsed, and a file that cannot be
    // read never reaches the parser.
    return ReadProjectFileBytes(fileName, bytes, message) &&
           ReadProjectBytes(bytes, mode, g, setup, message, content, featureDisabled);
}

bool OpenProjectBytes(const QByteArray& bytes, TVarG5Globals& g, TMultipModel& setup,
                      std::optional<TProjectFileMessage>& message, TProjectFileContent& checked,
                      const TFeatureQuery& featureDisabled)
{
    // A rejected file returns here with nothing applied, so there are no options to read back.
    if (!ReadProjectBytes(bytes, pfmCheck, g, setup, message, checked, featureDisabled))
        return false;
    // The load pass would parse the same bytes with the same context into the
    // same content: apply what the check pass read.
    if (ApplyProjectFile(checked, g, setup, featureDisabled))
        return true;
    // ApplyProjectFile has no message parameter, so a failure here can return false with message
    // still empty. Callers must go by the result, not by the message.
    setup.Load_Opt2();
    return false;
}

bool OpenProjectFile(const QString& fileName, TVarG5Globals& g, TMultipModel& setup,
                     std::optional<TProjectFileMessage>& message, const TFeatureQuery& featureDisabled)
{
    QByteArray bytes;
    TProjectFileContent checked;
    return ReadProjectFileBytes(fileName, bytes, message) &&
           OpenProjectBytes(bytes, g, setup, message, checked, featureDisabled);
}

// The reverse of ApplyProjectFile, reading the program's options and parameter table instead of
// the dialog. The Seen flags stay false because they only describe a read. Economics goes into the
// data itself here, whereas loading takes it from TProjectFileContent::Economics.
TProjectFileData ProjectFileDataFromProgram(const TVarG5Globals& g)
{
    TProjectFileData d;
    d.Customer = g.CustomerInfo;
    d.Economics = g.EconomicsOverride;
    d.PowerKw = g.ProjectAnalysis.GetPower_Kw_Selected();
    d.CurrencyMode = g.Options.CurrencyMode;
    d.CustomCurrency = g.Options.CustomCurrency;
    d.Metric = g.Options.MetricUnits;
    d.CarbonFootprintMode = g.ProjectAnalysis.GetCarbon_Foot_Print_Selection();
    d.CarbonFootprintTitle = g.Options.CarbonFootprintTitle;
    for (int i = 0; i < pfcCount; ++i)
        d.Co2[static_cast<std::size_t>(i)] = g.Prm.PrmValue(ProjectFileCo2Prm[static_cast<std::size_t>(i)]);
    d.DriveEfficiency = g.Prm.PrmValue(+TParameter::DriveEfficiency);
    d.Custom1Selected = g.Options.Custom1Selected;
    d.Custom2Selected = g.Options.Custom2Selected;
    d.Custom1Title = g.Options.Custom1Title;
    d.Custom2Title = g.Options.Custom2Title;
    // Uses the same parameter layout as loading: table t, point p is ProjectFileTablePrm[t] + p,
    // so the last point of pftOutletDamper is 42 + 9 = 51.
    for (int t = 0; t < pftTableCount; ++t)
        for (int p = 0; p < 10; ++p)
            d.Efficiency[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] =
                g.Prm.PrmValue(ProjectFileTablePrm[static_cast<std::size_t>(t)] + p);
    return d;
}

std::vector<const TWexEnergySystem*> ProjectFileSystems(const TVarG5Globals& g)
{
    // A single-system project saves its system 1 alone.
    std::vector<const TWexEnergySystem*> systems;
    // With three systems in use, project type 1 saves three and any other type saves one. The min
    // also keeps a count of 0 at 0, so an empty project gives an empty list.
    const int count = g.CustomerInfo.Project_Type == 1 ? g.GetSystemCount() : std::min(g.GetSystemCount(), 1);
    // The pointers refer to the systems held by g.ProjectAnalysis and are not owned by the list,
    // so it should be used before those systems change.
    for (int i = 1; i <= count; ++i)
        systems.push_back(g.ProjectAnalysis.Items(i));
    return systems;
}
