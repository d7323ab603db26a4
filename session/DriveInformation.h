// The catalog drive found by the last search, as the drive information shows
// it: a copy converted into the program's units (lengths, weight, motor
// power), its rating summary and its notes. The editor's drive-information
// box and the drive information window both take their texts from here.
#pragma once

#include "DriveCatalog.h"

#include <QString>

#include <optional>

struct TDriveInformationCopy {
    Inverter_Rec Drive; // dimensions, weight and motor power in the program's units
    QString UnitsDimensions;
    QString UnitsPower;
    QString UnitsWeight;
    int ResolutionL = 0; // decimals of lengths
    int ResolutionW = 0; // decimals of the weight
};

// The drive at selectedDriveIndex converted into the program's units; nothing
// when no drive is selected (or the index lies outside the catalog). A value
// whose catalog unit already matches, or whose unit word is unknown, stays as
// it is; a converted value is rounded to a whole number (ties to even).
std::optional<TDriveInformationCopy> BuildUnits(const Inv_Array& catalog, int32_t selectedDriveIndex, bool metricUnits,
                                                const TWexEnergyUnitSettings& units);

// The rating summary: "Efficiency: 96.5% / Rated Current: 120.0 A / ..." from
// the columns the catalog's drive lines hold, numbers in the screen's format.
QString BuildInformation(const TDriveInformationCopy& copy, const TCheckStrDriveEntries& supported);

// The catalog notes the drive refers to, in file order, one per line (a
// carriage return between them).
QString BuildNotes(const TDriveInformationCopy& copy, const std::vector<std::string>& notes);
