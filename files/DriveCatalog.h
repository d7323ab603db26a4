// The drive catalog: the catalog file next to the program (its reader in check
// and load mode), the catalog in memory, the search for the first drive that
// fits a motor, the reverse look-up by catalog number and the values a found
// drive copies into the system's parameters.
//
// The catalog file is Windows-1252 text, one entry per line (CR LF or LF):
//
//     [information]
//     dst=CatalogNumber,Motor_Voltage,Motor_Power,Motor_Fla,Drive_Price,Note
//     [drives]
//     dst=TQ5000-41-1000,4160,1000,135,129000,2
//     [lookup]
//     dst=Motor_Voltage,Motor_Power,Motor_Fla
//     [lookupcomparison]
//     dst=Equal,LessThan_Equal,LessThan_Equal
//     [populate]
//     dst=Drive_MotorEfficiency,Drive_Price
//     [notes]
//     dst=Prices exclude freight and start-up.
//     [units]
//     cur=$
//     pwr=hp
//
// Nothing here shows a message or touches a widget: a read returns its outcome
// (the exact message text and whether it is a warning or an error box) and the
// search takes the editor's values as a plain struct, so the user interface
// decides how to show them. Standard C++ only.
#pragma once

#include "WexEnergyTypes.h"
#include "WexShared.h"

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns a drive line can hold, in the order of their numbers. The file
// writes the names without the prefix ("Motor_Fla").
enum TCheckStrDriveEntry : uint8_t {
    cseUnused,
    cseBypassRequired,
    cseCatalogNumber,
    cseDepth1,
    cseDepth2,
    cseDrawingFilename,
    cseDrive_MotorEfficiency,
    cseDrive_Price,
    cseHeight1,
    cseHeight2,
    cseMotor_Fla,
    cseMotor_Power,
    cseMotor_Rpm,
    cseMotor_Voltage,
    cseNemaFrame,
    cseNote,
    cseTitle,
    cseWeight,
    cseWidth1,
    cseWidth2,
};
inline constexpr int DriveEntryCount = cseWidth2 + 1;

enum TCheckStrLookupComparison : uint8_t {
    cscEqual,
    cscLessThan,
    cscLessThan_Equal,
    cscGreaterThan,
    cscGreaterThan_Equal,
};

struct TCheckStrLookupOrder {
    TCheckStrLookupComparison Comparison = cscEqual;
    TCheckStrDriveEntry Entry = cseUnused;
    bool operator==(const TCheckStrLookupOrder&) const = default;
};
using TCheckStrLookupOrderArray = std::vector<TCheckStrLookupOrder>;
using TCheckStrDriveEntryArray = std::vector<TCheckStrDriveEntry>;
using TCheckStrDriveEntries = std::bitset<DriveEntryCount>; // indexed by TCheckStrDriveEntry

// The column's name as the file writes it ("Motor_Fla"); empty for a value
// outside the enumeration.
std::string_view DriveEntryName(TCheckStrDriveEntry entry);
// The column of a name, compared without regard to case.
std::optional<TCheckStrDriveEntry> DriveEntryFromName(std::string_view name);

// One catalog drive. Lengths are in the catalog's dimension unit, the weight in
// its weight unit, Motor_Power in its power unit, Motor_Fla in amperes,
// Motor_Voltage in volts, Drive_MotorEfficiency in percent, Drive_Price in its
// currency.
struct Inverter_Rec {
    bool BypassRequired = false;
    std::string CatalogNumber;
    float Depth1 = 0;
    float Depth2 = 0;
    std::string DrawingFilename;
    float Drive_MotorEfficiency = 0;
    float Drive_Price = 0;
    float Height1 = 0;
    float Height2 = 0;
    float Motor_Fla = 0;
    float Motor_Power = 0;
    float Motor_Rpm = 0;
    float Motor_Voltage = 0;
    std::string NemaFrame;
    TWexByteSet SelectedNotes; // note numbers 0..255 (notes are numbered from 1)
    std::string Title;
    float Weight = 0;
    float Width1 = 0;
    float Width2 = 0;

    void Clear() { *this = Inverter_Rec{}; }
    bool operator==(const Inverter_Rec&) const = default;
};

// The numeric value of a column of a drive as the search compares it (the
// bypass flag as 1 or 0); 0 for the text columns, "Note" and "Unused".
// Motor_Power is the stored value in the catalog's unit.
double DriveEntryValue(const Inverter_Rec& drive, TCheckStrDriveEntry entry);

// The catalog. Strings are UTF-8 (converted from the file's code page).
struct Inv_Array {
    std::vector<Inverter_Rec> Drives; // catalog order
    TCheckStrLookupOrderArray LookupOrder;
    std::vector<std::string> Notes; // note n is Notes[n - 1]
    TCheckStrDriveEntryArray PopulateOrder;
    TCheckStrDriveEntries SupportedEntries; // every column but "Unused" of a drive line read
    std::string Units_Currency;
    std::string Units_Dimensions;
    std::string Units_Power;
    std::string Units_Weight;

    void Clear() { *this = Inv_Array{}; }

    // The motor power of drive `index` (0-based) in the project's power unit:
    // 0 when the index lies outside Drives or the catalog names no power unit;
    // otherwise the stored value, converted with HpToKw or KwToHp (in the
    // project's calculation mode) when the catalog's unit differs.
    float Motor_Power(int32_t index, const TWexEnergyUnitSettings& units) const;

    bool operator==(const Inv_Array&) const = default;
};

// ---------------------------------------------------------------------------
// Reading the catalog file.

enum class TDriveCatalogReadMode {
    Check, // every check; fills everything but Drives
    Load,  // the same, and adds the drives
};

// How the user interface shows the outcome of a read.
enum class TDriveCatalogMessageKind {
    None,    // nothing to show (success, or no catalog file at all)
    Warning, // a warning box ("File Error.")
    Error,   // an error box with OK (a line that fails)
};

struct TDriveCatalogReadResult {
    bool Success = false;
    TDriveCatalogMessageKind Kind = TDriveCatalogMessageKind::None;
    std::string Message; // the exact text of the box, e.g. "Drives Entry Error: Line 7."
    int32_t Line = 0;    // the failing line (1-based), 0 when the failure is not a line's
    // Why a "File Error." came: the system's words for a file that could not be
    // read ("No such file or directory", "Is a directory", "not a regular
    // file", "larger than 16 MB") or the line that is too long. Empty otherwise.
    std::string Reason;
};

// Limits that keep a damaged or hostile file from exhausting memory or time.
// A real catalog is a few hundred lines of a few hundred bytes each.
// - A file larger than MaxCatalogFileSize is refused as unreadable ("File Error.").
// - A line longer than MaxCatalogLineLength bytes (before trimming) is refused the
//   same way: no entry is anywhere near that long (a footnote is a paragraph at
//   most), and splitting a line into values costs time growing with the square
//   of its length.
// - More than MaxCatalogDrives drives fail as the drive array not growing
//   ("Drive Entry Allocation Error"), more than MaxCatalogNotes footnotes as a
//   note that cannot be stored ("Notes Entry Error").
inline constexpr std::size_t MaxCatalogFileSize = 16 * 1024 * 1024;
inline constexpr std::size_t MaxCatalogLineLength = 16 * 1024;
inline constexpr std::size_t MaxCatalogDrives = 50'000;
inline constexpr std::size_t MaxCatalogNotes = 10'000;

// The text of the warning for a file that cannot be opened or read.
inline constexpr std::string_view DriveCatalogFileErrorMessage = "File Error.";

// Reads a catalog file. `catalog` is replaced by what was read; a failed read
// leaves it empty (the file is read into a scratch catalog that is moved in
// only when the whole file passed). The file is opened once and read whole
// before any line is looked at; a FIFO, a device or a folder is a "File
// Error." at once, with the reason in the result.
TDriveCatalogReadResult ReadDriveCatalogFile(const std::filesystem::path& fileName, TDriveCatalogReadMode mode,
                                             Inv_Array& catalog);

// The same on the bytes of a file (Windows-1252) already in memory.
TDriveCatalogReadResult ReadDriveCatalogText(std::string_view bytes, TDriveCatalogReadMode mode, Inv_Array& catalog);

// The extension of catalog files, compared without regard to case.
inline constexpr std::string_view DriveCatalogExtension = ".DRLDX5KZ";

// The catalog file of a program folder: among the regular files whose extension
// is DriveCatalogExtension, the first by name (byte order, so the choice does
// not depend on the file system's listing order). Nothing when there is none or
// the folder cannot be listed.
std::optional<std::filesystem::path> FindDriveCatalogFile(const std::filesystem::path& programFolder);

// Start-up: finds the catalog file, reads it once, checks the bytes in check
// mode and, when that passes, loads them in load mode. No file: Success false with no message. Any failure
// leaves the catalog empty.
TDriveCatalogReadResult LoadDriveCatalog(const std::filesystem::path& programFolder, Inv_Array& catalog);

// ---------------------------------------------------------------------------
// Searching the catalog.

// The system side of the search: what the system editor shows. Numbers are
// the edits' texts in the user's number format; text that is not a number
// counts as 0.
struct TDriveSearchValues {
    int32_t Bypass = 0;                // the bypass box: 1 checked, 0 not
    std::string Drive_MotorEfficiency; // parameter 93
    std::string Drive_Price;           // parameter 12
    std::string Motor_Fla;             // parameter 9
    std::string Motor_Power;           // parameter 8, in the project's power unit
    std::string Motor_Rpm;             // parameter 96
    std::string VoltageClass;          // the voltage class item ("2400", "4160")
};

// The first drive (catalog order) whose every lookup entry matches, -1 when
// none does. Both sides are multiplied by 10000 and rounded to whole numbers
// (ties to even) before they are compared. "LessThan_Equal" on "Motor_Fla"
// means C / 2 <= S <= C: the motor's full-load current must lie between half
// and all of the drive's rated current. An empty lookup order makes the first
// drive match.
int32_t MatchingDriveIndex(const Inv_Array& catalog, const TDriveSearchValues& values,
                           const TWexEnergyUnitSettings& units);

// The search as the editor calls it: sets selectedDriveIndex (-1 when nothing
// fits) and returns whether a drive was found.
bool FindMatchingDrive(const Inv_Array& catalog, const TDriveSearchValues& values, const TWexEnergyUnitSettings& units,
                       int32_t& selectedDriveIndex);

// The reverse look-up: the first drive whose catalog number equals the trimmed
// text without regard to case. Sets selectedDriveIndex (-1 when the text is
// empty or not found) and returns whether a drive was found.
bool FindDriveByCatalogNumber(const Inv_Array& catalog, std::string_view catalogNumber, int32_t& selectedDriveIndex);

// The parameter a populate column writes (93, 12, 9, 8, 96), 0 for a column
// that cannot be populated.
int32_t PopulateParameter(TCheckStrDriveEntry entry);

struct TDrivePopulateValue {
    int32_t Parameter = 0;
    float Value = 0;
    bool operator==(const TDrivePopulateValue&) const = default;
};

// What a found drive copies into the system, in populate order: for each
// populate column whose drive value (Motor_Power in the project's unit) is
// greater than 0, the parameter and the value. The editor writes each value
// into its parameter's edit with the parameter's decimals. Empty for an index
// outside Drives.
std::vector<TDrivePopulateValue> DrivePopulateValues(const Inv_Array& catalog, int32_t index,
                                                     const TWexEnergyUnitSettings& units);

// The automatic catalog reference without its screen: the search, the catalog
// number to show (empty when nothing fits) and the values to copy.
struct TDriveAutoSearchResult {
    bool Found = false;
    int32_t SelectedDriveIndex = -1;
    std::string CatalogNumber;
    std::vector<TDrivePopulateValue> Populate;
};
TDriveAutoSearchResult AutoSearchDriveValues(const Inv_Array& catalog, const TDriveSearchValues& values,
                                             const TWexEnergyUnitSettings& units);
