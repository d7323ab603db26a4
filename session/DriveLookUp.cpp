// The motor defaults and the drive look-up of the editor (see DriveLookUp.h).
#include "DriveLookUp.h"

#include "DriveInformation.h"
#include "WexEnergyFeatures.h"
#include "WexUnitConversion.h"

#include <algorithm>
#include <array>

namespace {

// Estimates a motor's full-load current and keeps the editor's drive fields in step with the
// catalog search. A search, by the editor's values or by catalog number, ends in
// ShowDriveIdentification and then ShowDriveSearchResult, which set the drive box, the not-found
// note and whether the catalog number can be edited. The fields, the AutoSearch check mark and
// SelectedDriveIndex carry one step's outcome to the next. The table must stay in ascending order
// of power, because the estimate takes the first row that reaches the wanted power.
constexpr std::array<TMotorFlaRow, MotorFlaTableRows> MotorFlaTable{{
    {0.5, 1.1},    {0.75, 1.6},   {1, 2.1},      {1.5, 3.0},    {2, 3.4},      {3, 4.8},      {5, 7.6},
    {7.5, 11},     {10, 14},      {15, 21},      {20, 27},      {25, 34},      {30, 40},      {40, 52},
    {50, 65},      {60, 77},      {75, 96},      {100, 124},    {125, 156},    {150, 180},    {200, 240},
    {250, 302},    {300, 361},    {350, 414},    {400, 477},    {450, 515},    {500, 590},    {600, 640},
    {700, 790},    {800, 890},    {900, 1000},   {1000, 1100},  {1250, 1375},  {1500, 1650},  {1750, 1925},
    {2000, 2200},  {2250, 2475},  {2500, 2750},  {2750, 3025},  {3000, 3300},  {3250, 3575},  {3500, 3850},
    {3750, 4125},  {4000, 4400},  {4250, 4675},  {4500, 4950},  {5000, 5500},  {5500, 6050},  {6500, 7150},
    {7000, 7700},  {7500, 8250},  {8000, 8800},  {8500, 9250},  {9000, 9900},  {10000, 11000}, {11000, 12100},
}};

// The full-load current at a voltage relative to 460 V, for the usual voltages.
std::optional<double> VoltageFactor(int32_t voltage)
{
    // Only these exact voltages have a factor; another one, such as 690, gives nothing and the
    // caller scales by the voltage itself.
    switch (voltage) {
    case 208: return 2.19;
    case 230: return 2;
    case 240: return 1.92;
    case 380: return 1.21052;
    case 400: return 1.15;
    case 415: return 1.1057;
    case 460: return 1;
    case 480: return 0.96;
    case 575: return 0.8;
    default: return std::nullopt;
    }
}

} // namespace

const TMotorFlaRow& MotorFlaTableRow(int row)
{
    // Rows count from 1 and out-of-range rows are clamped: row 0 gives the 0.5 hp row, row 57 the
    // 11000 hp row.
    return MotorFlaTable[static_cast<std::size_t>(std::clamp(row, 1, MotorFlaTableRows) - 1)];
}

std::optional<double> EstimatedMotorFla(double powerHp, int32_t voltage, TWexCompatibilityMode mode,
                                        const TFeatureQuery& featureDisabled)
{
    // A power that stands in the table finds its own row: 10 hp gives 14 A at 460 V, and at 230 V
    // the factor 2 makes it 28 A.
    const auto row = std::find_if(MotorFlaTable.begin(), MotorFlaTable.end(),
                                  [powerHp](const TMotorFlaRow& r) { return r.PowerHp >= powerHp; });
    if (row == MotorFlaTable.end()) {
        // Above the table: from the power, the voltage and a default efficiency.
        const double efficiency = DefaultMotorEfficiency(powerHp, featureDisabled);
        // Both values are divisors below, so a zero must not get through.
        if (efficiency <= 0 || voltage <= 0)
            return std::nullopt;
        // The efficiency is a percentage, hence the division by 100, and the kilowatts are turned
        // into watts to yield amperes.
        return HpToKw(powerHp, mode) * 1000 / (voltage * efficiency / 100 * 1.73);
    }
    double fla460 = row->Fla460;
    const auto next = row + 1;
    // Powers above 10000 and up to 11000 hp land on the last row, which has no following row to
    // read, so its current is used unchanged.
    if (next == MotorFlaTable.end())
        fla460 = 12100;
    else if (next->PowerHp != row->PowerHp)
        fla460 = row->Fla460 + (powerHp - row->PowerHp) * (next->Fla460 - row->Fla460) / (next->PowerHp - row->PowerHp);
    if (voltage <= 0)
        return std::nullopt;
    if (const auto factor = VoltageFactor(voltage))
        return fla460 * *factor;
    // The current falls in inverse proportion to the voltage: 14 A at 460 V becomes 14 * 208 / 690
    // * 2.2, about 9.28 A, at 690 V.
    return fla460 * 208 / voltage * 2.2;
}

TDriveLookUp::TDriveLookUp(TVarG5Globals& g, TEditorFields& fields, const Inv_Array& catalog, ISessionDialogs& dialogs,
                           TFeatureQuery featureDisabled)
    : m_g(g), m_f(fields), m_catalog(catalog), m_dialogs(dialogs), m_featureDisabled(std::move(featureDisabled))
{
}

void TDriveLookUp::AutoSearchClick(bool checked)
{
    // Set before anything else, since DriveLookUp does nothing while the box is unchecked.
    m_f.AutoSearch.Checked = checked;
    if (checked) {
        // Values the user has overridden are kept. Otherwise the defaults are filled in ahead of
        // the look-up, because the search reads motor efficiency and current from the editor.
        if (!m_autoSearchChanged)
            MotorDefaults(true);
        DriveLookUp();
    } else {
        // Unchecking only hides the look-up's results and frees the catalog number for typing; the
        // selected drive index and the catalog number stay as they were.
        m_f.DriveDimInfoVisible = false;
        m_f.DriveInformationBoxVisible = false;
        m_f.Not_Found.Visible = false;
        m_f.CatNumber.Enabled = true;
    }
}

bool TDriveLookUp::DriveDimInfoClick()
{
    if (!m_f.AutoSearch.Checked)
        return false;
    // The visible note doubles as the record that the last look-up found nothing.
    if (m_f.Not_Found.Visible) {
        m_dialogs.MessageBox(CatalogNumberNotFoundMessage, TSessionMessageKind::Information, {TSessionButton::Ok});
        return false;
    }
    return true;
}

double TDriveLookUp::MotorPowerHp() const
{
    // The motor table and the default efficiency work in hp, so an entry made in kW is converted
    // first.
    const double power = EditNumber(+TParameter::MotorPower);
    return m_g.ProjectAnalysis.GetPower_Kw_Selected() ? KwToHp(power, m_g.ProjectAnalysis.GetCompatibilityMode())
                                                       : power;
}

void TDriveLookUp::MotorDefaults(bool withEfficiency)
{
    if (Disabled(TWexFeature::AutomaticMotorEfficiency))
        return;
    if (withEfficiency)
        ShowParameter(+TParameter::MotorEfficiency, DefaultMotorEfficiency(MotorPowerHp(), m_featureDisabled));
    EstimateMotorFla();
}

void TDriveLookUp::EstimateMotorFla()
{
    // Checked here as well as in MotorDefaults, because this method can be called on its own.
    if (Disabled(TWexFeature::AutomaticMotorEfficiency))
        return;
    const int32_t voltage = TextToInt(Std(m_f.VoltageClass.SelectedText()), 0, false);
    // Above the table the estimate uses the default efficiency for the power, not the one in the
    // editor. Without an estimate the current shown is left alone.
    if (const auto fla = EstimatedMotorFla(MotorPowerHp(), voltage, m_g.ProjectAnalysis.GetCompatibilityMode(),
                                           m_featureDisabled))
        ShowParameter(+TParameter::MotorFla, *fla);
}

void TDriveLookUp::DriveLookUp()
{
    // AutoSearchDrive does not check these conditions itself, so a direct call searches even with
    // the box unchecked.
    if (!m_catalog.Drives.empty() && m_f.AutoSearch.Checked)
        AutoSearchDrive();
}

void TDriveLookUp::AutoSearchDrive()
{
    // A parameter without an edit field is passed to the search as an empty text.
    const auto text = [this](int n) {
        const TPlainPrmEdit* edit = m_f.ParameterEdit(n);
        return edit ? Std(edit->Text()) : std::string();
    };
    TDriveSearchValues values;
    values.Bypass = m_f.Bypass_Option.Checked ? 1 : 0;
    values.Drive_MotorEfficiency = text(93);
    values.Drive_Price = text(12);
    values.Motor_Fla = text(9);
    values.Motor_Power = text(8);
    values.Motor_Rpm = text(96);
    values.VoltageClass = Std(m_f.VoltageClass.SelectedText());
    const TWexEnergyUnitSettings& units = m_g.ProjectAnalysis.UnitSettings();
    const TDriveAutoSearchResult found = AutoSearchDriveValues(m_catalog, values, units);
    // The index and, below, the catalog number must be stored before ShowDriveIdentification,
    // which reads both to describe the drive.
    m_g.SelectedDriveIndex = found.SelectedDriveIndex;
    for (const TDrivePopulateValue& v : found.Populate)
        ShowParameter(v.Parameter, SingleToReal(v.Value));
    m_f.CatNumber.Text = Qs(found.CatalogNumber);
    ShowDriveIdentification(found.Found);
    ShowDriveSearchResult(found.Found, false);
}

void TDriveLookUp::FindDriveByCatalogNumber()
{
    // The leading :: is needed to reach the free function, which this method's own name hides.
    // Unlike the automatic search, a miss here passes true and so switches AutoSearch off.
    const bool found = ::FindDriveByCatalogNumber(m_catalog, Std(m_f.CatNumber.Text), m_g.SelectedDriveIndex);
    ShowDriveIdentification(found);
    ShowDriveSearchResult(found, true);
}

void TDriveLookUp::SwitchAutoSearchOn()
{
    m_f.AutoSearch.Checked = true;
    // No search runs here; an index of 0 or more from the last look-up counts as found, a negative
    // one as not found.
    ShowDriveSearchResult(m_g.SelectedDriveIndex >= 0, false);
}

void TDriveLookUp::ShowDriveIdentification(bool found)
{
    m_f.DriveIdentification = found ? m_f.CatNumber.Text.trimmed() : QString();
    // Cleared first so that no text of an earlier drive remains; it is filled again only for a
    // found drive while the DutyCycle feature is disabled.
    m_f.DriveInformation.clear();
    if (found && Disabled(TWexFeature::DutyCycle)) {
        const auto copy = BuildUnits(m_catalog, m_g.SelectedDriveIndex, m_g.Options.MetricUnits,
                                     m_g.ProjectAnalysis.UnitSettings());
        m_f.DriveInformation = copy ? BuildInformation(*copy, m_catalog.SupportedEntries) : QString();
    }
}

void TDriveLookUp::ShowDriveSearchResult(bool found, bool uncheck)
{
    if (m_catalog.Drives.empty()) {
        // Without a catalog the look-up's controls stay hidden and the
        // catalog number is typed by hand.
        m_f.CatNumber.Enabled = true;
        return;
    }
    m_f.DriveDimInfoVisible = found;
    m_f.DriveInformationBoxVisible = found;
    if (found) {
        m_f.Not_Found.Visible = false;
    } else {
        // The note belongs to the automatic look-up, so a miss with AutoSearch off shows nothing.
        m_f.Not_Found.Visible = m_f.AutoSearch.Checked;
        if (uncheck && m_f.AutoSearch.Checked)
            AutoSearchClick(false);
    }
    // Read after the possible AutoSearchClick(false) above, so a miss that switched AutoSearch off
    // leaves the number editable.
    m_f.CatNumber.Enabled = !m_f.AutoSearch.Checked;
}
