// Fuzzes the drive catalog reader on arbitrary bytes, then searches the
// catalog it read with the values of its own drives. Besides crashes and
// undefined behaviour it stops on a broken promise of the reader: check and
// load mode must agree, a failure must leave an empty catalog and a message,
// and a catalog number must be found again.
#include "DriveCatalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Text(double x) { return FloatToText(0, 4, true, x); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Inv_Array checked;
    Inv_Array loaded;
    const TDriveCatalogReadResult check = ReadDriveCatalogText(bytes, TDriveCatalogReadMode::Check, checked);
    const TDriveCatalogReadResult load = ReadDriveCatalogText(bytes, TDriveCatalogReadMode::Load, loaded);
    Require(check.Success == load.Success && check.Message == load.Message && check.Line == load.Line);
    if (!load.Success) {
        Require(!load.Message.empty() && load.Line > 0);
        Require(loaded == Inv_Array{} && checked == Inv_Array{});
        return 0;
    }
    Require(checked.Drives.empty());
    checked.Drives = loaded.Drives;
    Require(checked == loaded);

    const TWexEnergyUnitSettings unitSettings[] = {{false, bcmTorveld}, {true, bcmTorveld}, {true, bcmOstrand}};
    const std::size_t count = std::min<std::size_t>(loaded.Drives.size(), 16);
    for (std::size_t i = 0; i < count; ++i) {
        const Inverter_Rec& d = loaded.Drives[i];
        const auto index = static_cast<int32_t>(i);
        // The editor's values for a motor like this drive's; only the power
        // depends on the project's units.
        TDriveSearchValues values;
        values.Bypass = d.BypassRequired ? 1 : 0;
        values.Drive_MotorEfficiency = Text(d.Drive_MotorEfficiency);
        values.Drive_Price = Text(d.Drive_Price);
        values.Motor_Fla = Text(d.Motor_Fla * 0.75);
        values.Motor_Rpm = Text(d.Motor_Rpm);
        values.VoltageClass = Text(d.Motor_Voltage);
        for (const TWexEnergyUnitSettings& units : unitSettings) {
            values.Motor_Power = Text(loaded.Motor_Power(index, units));
            const TDriveAutoSearchResult found = AutoSearchDriveValues(loaded, values, units);
            Require(found.Found == (found.SelectedDriveIndex >= 0));
            Require(found.SelectedDriveIndex < static_cast<int32_t>(loaded.Drives.size()));
            for (const TDrivePopulateValue& v : DrivePopulateValues(loaded, index, units))
                Require(v.Value > 0 && v.Parameter != 0);
        }
        int32_t byNumber = -1;
        const bool found = FindDriveByCatalogNumber(loaded, d.CatalogNumber, byNumber);
        Require(found == !d.CatalogNumber.empty());
        Require(byNumber <= index);
    }
    return 0;
}
