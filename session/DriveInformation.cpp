// The selected drive in the program's units, its rating summary and notes.
#include "DriveInformation.h"

#include "WexShared.h"
#include "WexUnitConversion.h"

#include <cmath>

namespace {

// Converted catalog values are shown as whole numbers; ties go to the even
// neighbour as everywhere else a stored value is rounded.
float RoundedSingle(double x)
{
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<float>(std::nearbyint(x));
}

void Convert(float& value, double (*conversion)(double))
{
    value = RoundedSingle(conversion(SingleToReal(value)));
}

QString Number(int decimals, float value)
{
    return QString::fromStdString(FloatToText(0, decimals, false, SingleToReal(value)));
}

} // namespace

// Works on a copy of the catalog drive, so the catalog keeps its own units and a later call with
// other settings starts again from unrounded values. Lengths and weight follow metricUnits while
// motor power follows its own setting, so millimeters can stand beside HP.
std::optional<TDriveInformationCopy> BuildUnits(const Inv_Array& catalog, int32_t selectedDriveIndex, bool metricUnits,
                                                const TWexEnergyUnitSettings& units)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. With an empty
    // catalog the second test rejects whatever index is left.
    if (selectedDriveIndex < 0 || static_cast<std::size_t>(selectedDriveIndex) >= catalog.Drives.size())
        return std::nullopt;
    TDriveInformationCopy c;
    c.Drive = catalog.Drives[static_cast<std::size_t>(selectedDriveIndex)];
    Inverter_Rec& d = c.Drive;
    // The program's unit system, and the catalog unit words that need converting into it.
    struct UnitSystem {
        int Resolution;
        const char* Dimensions;
        const char* Weight;
        bool (*ForeignLength)(std::string_view);
        double (*ToLength)(double);
        bool (*ForeignWeight)(std::string_view);
        double (*ToWeight)(double);
    };
    // Each row pairs the test for the opposite system's unit with the conversion out of that unit;
    // the two must be changed together or values would be converted in the wrong direction.
    static constexpr UnitSystem Metric{0, "mm", "kg", IsInchUnit, InchToMm, IsPoundUnit, PoundToKg};
    static constexpr UnitSystem English{2, "\"", "lbs", IsMillimeterUnit, MmToInch, IsKilogramUnit, KgToPound};
    const UnitSystem& u = metricUnits ? Metric : English;
    c.ResolutionL = c.ResolutionW = u.Resolution;
    c.UnitsDimensions = QString::fromLatin1(u.Dimensions);
    c.UnitsWeight = QString::fromLatin1(u.Weight);
    // Only the opposite unit triggers the rounding conversion: 3.5 inches is 88.9 mm and is stored
    // as 89, while in an inch program it stays 3.5.
    if (u.ForeignLength(catalog.Units_Dimensions))
        for (float* v : {&d.Depth1, &d.Depth2, &d.Height1, &d.Height2, &d.Width1, &d.Width2})
            Convert(*v, u.ToLength);
    if (u.ForeignWeight(catalog.Units_Weight))
        Convert(d.Weight, u.ToWeight);
    if (units.Power_Kw_Selected) {
        c.UnitsPower = QStringLiteral("kW");
        if (IsHorsepowerUnit(catalog.Units_Power))
            d.Motor_Power = RoundedSingle(HpToKw(SingleToReal(d.Motor_Power), units.CompatibilityMode));
    } else {
        c.UnitsPower = QStringLiteral("HP");
        if (IsKilowattUnit(catalog.Units_Power))
            d.Motor_Power = RoundedSingle(KwToHp(SingleToReal(d.Motor_Power), units.CompatibilityMode));
    }
    return c;
}

QString BuildInformation(const TDriveInformationCopy& copy, const TCheckStrDriveEntries& supported)
{
    const Inverter_Rec& d = copy.Drive;
    struct Item {
        TCheckStrDriveEntry Entry;
        QString Label;
        QString Value;
        QString Suffix;
    };
    // Table order is the order in the summary. Each suffix brings its own space where one is
    // wanted, as in "96.5%" against "120.0 A".
    const Item items[] = {
        {cseDrive_MotorEfficiency, QStringLiteral("Efficiency"), Number(1, d.Drive_MotorEfficiency), QStringLiteral("%")},
        {cseMotor_Fla, QStringLiteral("Rated Current"), Number(1, d.Motor_Fla), QStringLiteral(" A")},
        {cseMotor_Power, QStringLiteral("Power"), Number(1, d.Motor_Power), QStringLiteral(" ") + copy.UnitsPower},
        {cseMotor_Rpm, QStringLiteral("RPM"), Number(0, d.Motor_Rpm), {}},
        {cseMotor_Voltage, QStringLiteral("Voltage"), Number(0, d.Motor_Voltage), QStringLiteral(" V")},
        {cseNemaFrame, QStringLiteral("NEMA Frame"), QString::fromStdString(d.NemaFrame), {}},
    };
    std::string text;
    for (const Item& item : items) {
        // A column the catalog's drive lines do not hold is left out, whatever number the record
        // contains. The second test drops the frame entry of a drive without a NEMA frame.
        if (!supported.test(item.Entry) || item.Value.isEmpty())
            continue;
        AppendWithSeparator(text, (item.Label + QStringLiteral(": ") + item.Value + item.Suffix).toStdString(), " / ");
    }
    return QString::fromStdString(text);
}

QString BuildNotes(const TDriveInformationCopy& copy, const std::vector<std::string>& notes)
{
    std::string text;
    // Note numbers start at 1: notes[0] belongs to bit 1 and notes[254] to bit 255, the last one
    // tested. Notes further down the list are ignored.
    for (std::size_t i = 0; i < notes.size() && i < 255; ++i)
        if (copy.Drive.SelectedNotes.test(i + 1))
            AppendWithSeparator(text, notes[i], "\r");
    return QString::fromStdString(text);
}
