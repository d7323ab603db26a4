// The drive catalog: file reader, search, reverse look-up and populate values.
#include "DriveCatalog.h"

#include "WexFileIo.h"
#include "WexUnitConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <system_error>
#include <utility>

namespace {

// A name's position is its TCheckStrDriveEntry value: DriveEntryName indexes this array with the
// enum and DriveEntryFromName casts the index back. The order must therefore follow the enum. A
// name left out at the end would compile as an empty string, so a new entry needs its name in the
// same place.
constexpr std::array<std::string_view, DriveEntryCount> EntryNames = {
    "Unused",      "BypassRequired", "CatalogNumber", "Depth1",    "Depth2",    "DrawingFilename",
    "Drive_MotorEfficiency",         "Drive_Price",   "Height1",   "Height2",   "Motor_Fla",
    "Motor_Power", "Motor_Rpm",      "Motor_Voltage", "NemaFrame", "Note",      "Title",
    "Weight",      "Width1",         "Width2",
};

// The position is the TCheckStrLookupComparison value, because HandleComparisons casts the index
// found here straight to the enum. Reordering the names would silently change what a catalog's
// comparisons mean.
constexpr std::array<std::string_view, 5> ComparisonNames = {
    "Equal", "LessThan", "LessThan_Equal", "GreaterThan", "GreaterThan_Equal",
};

// The entries a [lookup] list may name. They are the same ones MatchingDriveIndex has a system
// value for; an entry allowed here without a case there would be compared as if the system side
// were 0.
bool IsLookupEntry(TCheckStrDriveEntry e)
{
    switch (e) {
    case cseBypassRequired:
    case cseDrive_MotorEfficiency:
    case cseDrive_Price:
    case cseMotor_Fla:
    case cseMotor_Power:
    case cseMotor_Rpm:
    case cseMotor_Voltage:
        return true;
    default:
        return false;
    }
}

// An entry may be populated exactly when it has a parameter number, so a new case in
// PopulateParameter also makes the name valid in a [populate] list.
bool IsPopulateEntry(TCheckStrDriveEntry e) { return PopulateParameter(e) != 0; }

// Only A to Z change, whatever the locale. Bytes above 127 pass through untouched, so the
// comparison works on text in the file's code page as well as on UTF-8.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The size test must come first: with a suffix longer than the text the subtraction would wrap
    // round and substr would throw.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Currency words: the file's "€" and "£" arrive here converted to UTF-8.
bool IsCurrencyUnit(std::string_view text) { return text == "$" || text == "\u20AC" || text == "\u00A3"; }

// x * 10000 rounded to a whole number, ties to even (the default rounding
// mode). Kept as a double: a float catalog value times 10000 can exceed every
// integer type, and whole numbers compare exactly as doubles.
double Scaled(double x) { return std::nearbyint(x * 10000.0); }

// None is the state before the first header; HandleLine ignores lines read in it.
enum class TSection { None, Drives, Information, Lookup, LookupComparison, Notes, Populate, Units };

constexpr std::array<std::pair<std::string_view, TSection>, 7> SectionHeaders = {{
    {"[drives]", TSection::Drives},
    {"[information]", TSection::Information},
    {"[lookup]", TSection::Lookup},
    {"[lookupcomparison]", TSection::LookupComparison},
    {"[notes]", TSection::Notes},
    {"[populate]", TSection::Populate},
    {"[units]", TSection::Units},
}};

// The whole trimmed line has to be the header, in any letter case. Semicolons are not removed at
// this point, so "[drives];" is not taken for a header.
std::optional<TSection> SectionOf(std::string_view line)
{
    for (const auto& [header, section] : SectionHeaders)
        if (EqualsNoCase(line, header))
            return section;
    return std::nullopt;
}

// Why a line failed: the field of the message and whether " Entry" follows it.
struct TLineError {
    // A view, not a copy: it must point at text that outlives the reader, which the string
    // literals used for it do.
    std::string_view Field;
    bool EntryWord = true;
};

constexpr TLineError DrivesError{"Drives"};
constexpr TLineError InformationError{"Information"};
constexpr TLineError LookupError{"Lookup"};
constexpr TLineError LookupComparisonError{"Lookup Comparison"};
constexpr TLineError NotesError{"Notes"};
constexpr TLineError AllocationError{"Drive Entry Allocation", false};

// Builds a failed result with an empty Reason; FileError fills that in for failures of the file
// itself, as opposed to failures of a line's content.
TDriveCatalogReadResult Failure(TDriveCatalogMessageKind kind, std::string message, int32_t line)
{
    return {false, kind, std::move(message), line, {}};
}

TDriveCatalogReadResult FileError(std::string reason, int32_t line = 0)
{
    TDriveCatalogReadResult result =
        Failure(TDriveCatalogMessageKind::Warning, std::string(DriveCatalogFileErrorMessage), line);
    result.Reason = std::move(reason);
    return result;
}

// Lines stay in the file's code page while they are read: every name the
// reader compares ("dst=", headers, columns, comparisons, unit keys) and every
// character it splits or trims at is ASCII, which Windows-1252 and UTF-8 spell
// alike, so only the text a catalog keeps is converted. The scratch buffers
// live as long as the reader, so a line costs no allocation of its own.
class TCatalogReader {
public:
    // The mode holds for the reader's whole life. Section, layout and drive count also carry over
    // from line to line, so each pass over a text takes a new reader.
    explicit TCatalogReader(TDriveCatalogReadMode mode) : m_mode(mode) {}

    // Reads the catalog text into Catalog; the result says whether it passed.
    TDriveCatalogReadResult Read(std::string_view bytes);

    // Filled line by line, so after a failed Read it holds whatever came before the bad line.
    // ReadDriveCatalogText takes it over only on success.
    Inv_Array Catalog;

private:
    std::optional<TLineError> HandleLine(std::string_view line);
    std::optional<TLineError> HandleDrive(std::string_view entry);
    std::optional<TLineError> CheckEntryList(std::string_view entry, bool (*allowed)(TCheckStrDriveEntry));
    std::optional<TLineError> HandleComparisons(std::string_view entry);
    std::optional<TLineError> HandleUnit(std::string_view line);

    std::string_view WithoutSemicolons(std::string_view text);
    const std::vector<std::string_view>& SplitEntry(std::string_view entry, bool keepEmpty);

    TDriveCatalogReadMode m_mode;
    TSection m_section = TSection::None;
    // Copied from the last [information] list. It is kept apart from m_entries because the lookup
    // and populate lists overwrite that one.
    TCheckStrDriveEntryArray m_layout; // columns of the drive lines
    // Counted separately because Catalog.Drives stays empty in check mode and could not show when
    // the limit is reached.
    std::size_t m_driveCount = 0;      // drive lines read (also in check mode)

    std::string m_text;                     // the current entry without its ";"
    // The next call of WithoutSemicolons rewrites m_text and leaves these views dangling, so a
    // handler must be done with them before it splits or strips anything else.
    std::vector<std::string_view> m_values; // its values, views into m_text
    TCheckStrDriveEntryArray m_entries;     // the columns of the last list checked
};

// The returned view points into m_text and is valid only until the next call. The argument must
// not itself be a view into m_text, since that buffer is overwritten here.
std::string_view TCatalogReader::WithoutSemicolons(std::string_view text)
{
    m_text.assign(text);
    std::erase(m_text, ';');
    return m_text;
}

// Splits a list entry at "," after removing every ";"; values are trimmed.
const std::vector<std::string_view>& TCatalogReader::SplitEntry(std::string_view entry, bool keepEmpty)
{
    const std::string_view text = WithoutSemicolons(entry);
    m_values.clear();
    // For "A,;B,,C" the text is "A,B,,C", which gives A, B, an empty value and C with keepEmpty,
    // and A, B, C without. With keepEmpty even an empty entry gives one empty value, and a
    // trailing comma adds one more.
    for (std::size_t start = 0;;) {
        // Without a further comma find returns npos, which min turns into the end of the text; the
        // last value then goes through the same code as the others and the loop stops after it.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view value = TrimView(text.substr(start, comma - start));
        if (keepEmpty || !value.empty())
            m_values.push_back(value);
        if (comma == text.size())
            break;
        start = comma + 1;
    }
    return m_values;
}

// Stops at the first line that fails and reports its number, counted from 1. An empty text has no
// lines and passes with an empty catalog. A final line without a line feed is still read, and a
// line feed at the very end adds no extra line.
TDriveCatalogReadResult TCatalogReader::Read(std::string_view bytes)
{
    int32_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view raw = bytes.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The limit is tested on the raw line, before trimming, so blanks at its ends count too.
        // This failure is a warning about the file with a Reason, while a rejected line gives an
        // error that names the field.
        if (raw.size() > MaxCatalogLineLength) {
            std::string reason = "line " + std::to_string(lineNumber) + " is longer than " +
                                 std::to_string(MaxCatalogLineLength) + " bytes";
            DebugMessage("Drive catalog: " + reason);
            return FileError(std::move(reason), lineNumber);
        }
        if (const std::optional<TLineError> error = HandleLine(TrimView(raw))) {
            std::string message(error->Field);
            if (error->EntryWord)
                message += " Entry";
            message += " Error: Line " + std::to_string(lineNumber) + ".";
            return Failure(TDriveCatalogMessageKind::Error, std::move(message), lineNumber);
        }
    }
    return {true, TDriveCatalogMessageKind::None, {}, 0, {}};
}

// A header only switches the section. Other lines are read by the section they stand in, and those
// that fit nothing there are skipped without an error, which lets a catalog carry blank lines and
// remarks.
std::optional<TLineError> TCatalogReader::HandleLine(std::string_view line)
{
    if (const auto section = SectionOf(line)) {
        m_section = *section;
        return std::nullopt;
    }
    // Units come before the "dst=" test because their lines start with keys of their own, such as
    // "pwr=", and would be skipped by it.
    if (m_section == TSection::Units)
        return HandleUnit(line);
    if (m_section == TSection::None || !StartsWithNoCase(line, "dst="))
        return std::nullopt;

    // 4 is the length of "dst=", which the test above has just confirmed.
    const std::string_view entry = line.substr(4);
    switch (m_section) {
    case TSection::Drives:
        return HandleDrive(entry);
    case TSection::Information:
        if (auto error = CheckEntryList(entry, [](TCheckStrDriveEntry) { return true; }))
            return error;
        // Drive lines are read by this layout from here on, so the list has to stand before them.
        // A later list replaces it for the lines that follow.
        m_layout.assign(m_entries.begin(), m_entries.end());
        return std::nullopt;
    case TSection::Lookup:
        if (auto error = CheckEntryList(entry, IsLookupEntry))
            return error;
        // A new list replaces the old one and sets every entry back to cscEqual, so comparisons
        // take effect only when their line comes after the lookup line.
        Catalog.LookupOrder.clear();
        for (const TCheckStrDriveEntry e : m_entries)
            Catalog.LookupOrder.push_back({cscEqual, e});
        return std::nullopt;
    case TSection::LookupComparison:
        return HandleComparisons(entry);
    case TSection::Notes:
        // Checked before adding: the list can reach MaxCatalogNotes, and the next note fails the
        // catalog.
        if (Catalog.Notes.size() >= MaxCatalogNotes)
            return NotesError;
        Catalog.Notes.push_back(Windows1252ToUtf8(WithoutSemicolons(entry)));
        return std::nullopt;
    case TSection::Populate:
        if (auto error = CheckEntryList(entry, IsPopulateEntry))
            return error;
        Catalog.PopulateOrder.assign(m_entries.begin(), m_entries.end());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Reads one drive by position: value i belongs to column i of m_layout. If two columns have the
// same name, the later value wins, except for notes, where each adds its own.
std::optional<TLineError> TCatalogReader::HandleDrive(std::string_view entry)
{
    // Empty values are kept, because dropping one would shift all the values after it into the
    // wrong columns.
    const std::vector<std::string_view>& values = SplitEntry(entry, true);
    // Without an [information] list the layout has no columns, while a split with empty values
    // kept gives at least one, so a drive line before that list always fails here.
    if (values.size() != m_layout.size())
        return DrivesError;

    // Check mode throws the record away: its texts are not converted.
    const bool keep = m_mode == TDriveCatalogReadMode::Load;
    Inverter_Rec drive;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string_view v = values[i];
        const TCheckStrDriveEntry column = m_layout[i];
        const auto number = [v] { return TextToSingle(v, true, 0.0f); };
        const auto text = [v, keep] { return keep ? Windows1252ToUtf8(v) : std::string(); };
        switch (column) {
        case cseUnused: break;
        case cseBypassRequired: drive.BypassRequired = v == "1"; break;
        case cseCatalogNumber: drive.CatalogNumber = text(); break;
        case cseDepth1: drive.Depth1 = number(); break;
        case cseDepth2: drive.Depth2 = number(); break;
        case cseDrawingFilename: drive.DrawingFilename = text(); break;
        case cseDrive_MotorEfficiency: drive.Drive_MotorEfficiency = number(); break;
        case cseDrive_Price: drive.Drive_Price = number(); break;
        case cseHeight1: drive.Height1 = number(); break;
        case cseHeight2: drive.Height2 = number(); break;
        case cseMotor_Fla: drive.Motor_Fla = number(); break;
        case cseMotor_Power: drive.Motor_Power = number(); break;
        case cseMotor_Rpm: drive.Motor_Rpm = number(); break;
        case cseMotor_Voltage: drive.Motor_Voltage = number(); break;
        case cseNemaFrame: drive.NemaFrame = text(); break;
        case cseNote: {
            // Rounded (ties to even), then taken modulo 256 into 0..255.
            double n = std::fmod(std::nearbyint(static_cast<double>(number())), 256.0);
            // fmod keeps the sign of its first operand, so negative numbers are lifted into the
            // range: 300 becomes 44, and -1 stays -1 and then becomes 255.
            if (n < 0)
                n += 256.0;
            drive.SelectedNotes.set(static_cast<std::size_t>(n));
            break;
        }
        case cseTitle: drive.Title = text(); break;
        case cseWeight: drive.Weight = number(); break;
        case cseWidth1: drive.Width1 = number(); break;
        case cseWidth2: drive.Width2 = number(); break;
        }
        // Records that the catalog has this column, even where the value is empty. It is done in
        // check mode too, so both passes report the same entries.
        if (column != cseUnused)
            Catalog.SupportedEntries.set(column);
    }

    // The limit holds in both modes, so a catalog that passes the check also loads.
    if (m_driveCount >= MaxCatalogDrives)
        return AllocationError;
    ++m_driveCount;
    // Running out of memory while the list grows becomes an ordinary line error, so the caller
    // gets a message and a cleared catalog instead of an exception.
    if (keep) {
        try {
            Catalog.Drives.push_back(std::move(drive));
        } catch (const std::bad_alloc&) {
            return AllocationError;
        }
    }
    return std::nullopt;
}

// The columns of a list line into m_entries, each known and allowed.
std::optional<TLineError> TCatalogReader::CheckEntryList(std::string_view entry, bool (*allowed)(TCheckStrDriveEntry))
{
    // After an error m_entries holds only the columns before the bad name, so callers return
    // without using it. An empty list is no error and leaves m_entries empty.
    m_entries.clear();
    for (const std::string_view name : SplitEntry(entry, false)) {
        const auto column = DriveEntryFromName(name);
        if (!column)
            return InformationError;
        if (!allowed(*column))
            return LookupError;
        m_entries.push_back(*column);
    }
    return std::nullopt;
}

std::optional<TLineError> TCatalogReader::HandleComparisons(std::string_view entry)
{
    // Empty names are dropped, so "Equal,,LessThan" is two names, and LessThan goes to the second
    // lookup entry, not the third.
    const std::vector<std::string_view>& names = SplitEntry(entry, false);
    // Names are matched to lookup entries by position, so there may be fewer names but not more. A
    // comparison line before any lookup list fails as soon as it has a name.
    if (names.size() > Catalog.LookupOrder.size())
        return LookupComparisonError;
    const auto comparison = [](std::string_view name) {
        return std::find_if(ComparisonNames.begin(), ComparisonNames.end(),
                            [&](std::string_view n) { return EqualsNoCase(n, name); });
    };
    // Every name is checked before any is applied: a failing line changes nothing.
    if (std::any_of(names.begin(), names.end(),
                    [&](std::string_view name) { return comparison(name) == ComparisonNames.end(); }))
        return LookupComparisonError;
    // Entries beyond the names keep the comparison they have.
    for (std::size_t i = 0; i < names.size(); ++i)
        Catalog.LookupOrder[i].Comparison = static_cast<TCheckStrLookupComparison>(comparison(names[i]) -
                                                                                    ComparisonNames.begin());
    return std::nullopt;
}

// Finds the key the line starts with, checks the word after it and stores that word in the catalog
// field Target points to. A line with none of the keys is skipped; a known key with a word its
// check refuses is an error.
std::optional<TLineError> TCatalogReader::HandleUnit(std::string_view rawLine)
{
    struct TUnitKey {
        std::string_view Key;
        std::string_view Field;
        bool (*Accepts)(std::string_view);
        std::string Inv_Array::*Target;
    };
    // Built once and shared by all calls. The lambdas capture nothing, which is what lets them be
    // stored as plain function pointers.
    static const std::array<TUnitKey, 4> keys = {{
        {"cur=", "Units: Currency", IsCurrencyUnit, &Inv_Array::Units_Currency},
        {"dim=", "Units: Dimensions",
         [](std::string_view w) { return IsInchUnit(w) || IsMillimeterUnit(w); }, &Inv_Array::Units_Dimensions},
        {"pwr=", "Units: Power", [](std::string_view w) { return IsHorsepowerUnit(w) || IsKilowattUnit(w); },
         &Inv_Array::Units_Power},
        {"wgt=", "Units: Weight", [](std::string_view w) { return IsKilogramUnit(w) || IsPoundUnit(w); },
         &Inv_Array::Units_Weight},
    }};
    // Removing the semicolons first means that "cur=$;" leaves just "$" as the word to check.
    const std::string_view line = WithoutSemicolons(rawLine);
    for (const TUnitKey& k : keys) {
        if (!StartsWithNoCase(line, k.Key))
            continue;
        // The unit word follows the "=" at once and is the whole rest of the line.
        std::string word = Windows1252ToUtf8(line.substr(k.Key.size()));
        if (!k.Accepts(word))
            return TLineError{k.Field};
        Catalog.*k.Target = std::move(word);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// A value beyond the table gives an empty name instead of reading past the array.
std::string_view DriveEntryName(TCheckStrDriveEntry entry)
{
    return entry < EntryNames.size() ? EntryNames[entry] : std::string_view{};
}

std::optional<TCheckStrDriveEntry> DriveEntryFromName(std::string_view name)
{
    for (std::size_t i = 0; i < EntryNames.size(); ++i)
        if (EqualsNoCase(EntryNames[i], name))
            return static_cast<TCheckStrDriveEntry>(i);
    return std::nullopt;
}

// Gives each numeric column as a double so that callers can loop over entries. Text columns and
// notes give 0. Motor power comes back as stored, in the catalog's own unit;
// Inv_Array::Motor_Power gives it in the unit the user selected.
double DriveEntryValue(const Inverter_Rec& drive, TCheckStrDriveEntry entry)
{
    switch (entry) {
    case cseBypassRequired: return drive.BypassRequired ? 1.0 : 0.0;
    case cseDepth1: return drive.Depth1;
    case cseDepth2: return drive.Depth2;
    case cseDrive_MotorEfficiency: return drive.Drive_MotorEfficiency;
    case cseDrive_Price: return drive.Drive_Price;
    case cseHeight1: return drive.Height1;
    case cseHeight2: return drive.Height2;
    case cseMotor_Fla: return drive.Motor_Fla;
    case cseMotor_Power: return drive.Motor_Power;
    case cseMotor_Rpm: return drive.Motor_Rpm;
    case cseMotor_Voltage: return drive.Motor_Voltage;
    case cseWeight: return drive.Weight;
    case cseWidth1: return drive.Width1;
    case cseWidth2: return drive.Width2;
    default: return 0.0;
    }
}

// Converts only when the catalog's unit differs from the selected one, so a matching value is
// returned exactly as stored. An index out of range, or a catalog that names no power unit, gives
// 0, which DrivePopulateValues then leaves out.
float Inv_Array::Motor_Power(int32_t index, const TWexEnergyUnitSettings& units) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Drives.size() || Units_Power.empty())
        return 0.0f;
    const float stored = Drives[static_cast<std::size_t>(index)].Motor_Power;
    if (units.Power_Kw_Selected)
        return IsKilowattUnit(Units_Power) ? stored : static_cast<float>(HpToKw(stored, units.CompatibilityMode));
    return IsHorsepowerUnit(Units_Power) ? stored : static_cast<float>(KwToHp(stored, units.CompatibilityMode));
}

// The caller's catalog is replaced as a whole on success and cleared on failure, so it never shows
// half a file. After a successful check it holds the units, notes and lists but no drives.
TDriveCatalogReadResult ReadDriveCatalogText(std::string_view bytes, TDriveCatalogReadMode mode, Inv_Array& catalog)
{
    TCatalogReader reader(mode);
    TDriveCatalogReadResult result = reader.Read(bytes);
    if (result.Success)
        catalog = std::move(reader.Catalog);
    else
        catalog.Clear();
    return result;
}

namespace {

// One open of a regular file, read into a bounded buffer: a FIFO or a device
// is refused at once instead of blocking or running on, and the bytes read are
// the ones checked, whatever is put under the name afterwards.
std::optional<TDriveCatalogReadResult> ReadCatalogBytes(const std::filesystem::path& fileName, std::string& bytes)
{
    WexFileIo::TReadFailure failure;
    // The returned optional holds the failure, so an empty one means that bytes has been filled.
    if (WexFileIo::ReadRegularFile(fileName.string(), MaxCatalogFileSize, bytes, failure))
        return std::nullopt;
    DebugMessage("Drive catalog: " + fileName.string() + ": " + failure.Reason());
    return FileError(failure.Reason());
}

} // namespace

TDriveCatalogReadResult ReadDriveCatalogFile(const std::filesystem::path& fileName, TDriveCatalogReadMode mode,
                                             Inv_Array& catalog)
{
    // Cleared before reading, so a file that cannot be read leaves no drives of an earlier catalog
    // behind.
    catalog.Clear();
    std::string bytes;
    if (auto failure = ReadCatalogBytes(fileName, bytes))
        return std::move(*failure);
    return ReadDriveCatalogText(bytes, mode, catalog);
}

// Picks the file whose name sorts first, because the order in which a directory lists its files is
// not defined. A folder that cannot be opened gives no file, and an error part way through ends
// the search with the best name so far.
std::optional<std::filesystem::path> FindDriveCatalogFile(const std::filesystem::path& programFolder)
{
    std::error_code ec;
    std::optional<std::filesystem::path> first;
    for (std::filesystem::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        // Kept apart from ec, which ends the loop: one entry whose status cannot be read is
        // skipped and the search goes on.
        std::error_code statusError;
        if (!EndsWithNoCase(path.filename().native(), DriveCatalogExtension) ||
            !std::filesystem::is_regular_file(it->status(statusError)))
            continue;
        if (!first || path.filename() < first->filename())
            first = path;
    }
    return first;
}

TDriveCatalogReadResult LoadDriveCatalog(const std::filesystem::path& programFolder, Inv_Array& catalog)
{
    catalog.Clear();
    const auto file = FindDriveCatalogFile(programFolder);
    if (!file) {
        DebugMessage("Drive catalog: no catalog file in the program folder");
        return {};
    }
    // Both passes run on the one read of the file.
    std::string bytes;
    if (auto failure = ReadCatalogBytes(*file, bytes))
        return std::move(*failure);
    // The check pass finds a bad line before any drive record is stored, and the second pass runs
    // only if it succeeds. Its result replaces the first, since storing the drives can still run
    // out of memory.
    TDriveCatalogReadResult result = ReadDriveCatalogText(bytes, TDriveCatalogReadMode::Check, catalog);
    if (result.Success)
        result = ReadDriveCatalogText(bytes, TDriveCatalogReadMode::Load, catalog);
    return result;
}

// Returns the first drive, in file order, that meets every lookup entry, or -1. The order of the
// drive lines therefore decides between several that fit. With an empty lookup list nothing is
// tested and the first drive is returned.
int32_t MatchingDriveIndex(const Inv_Array& catalog, const TDriveSearchValues& values,
                           const TWexEnergyUnitSettings& units)
{
    // The system side is the same for every drive: scale it once.
    std::vector<double> system;
    system.reserve(catalog.LookupOrder.size());
    for (const TCheckStrLookupOrder& lookup : catalog.LookupOrder) {
        double s = 0;
        switch (lookup.Entry) {
        case cseBypassRequired: s = values.Bypass; break;
        case cseDrive_MotorEfficiency: s = TextToFloat(values.Drive_MotorEfficiency, false, 0); break;
        case cseDrive_Price: s = TextToFloat(values.Drive_Price, false, 0); break;
        case cseMotor_Fla: s = TextToFloat(values.Motor_Fla, false, 0); break;
        case cseMotor_Power: s = TextToFloat(values.Motor_Power, false, 0); break;
        case cseMotor_Rpm: s = TextToFloat(values.Motor_Rpm, false, 0); break;
        case cseMotor_Voltage: s = TextToFloat(values.VoltageClass, false, 0); break;
        default: break;
        }
        // Both sides are compared as whole ten-thousandths. A catalog 0.1 stored as a float is
        // slightly more than 0.1 as a double, yet both scale to 1000 and compare equal. One value
        // is pushed for each lookup entry, so system[l] belongs to LookupOrder[l].
        system.push_back(Scaled(s));
    }

    for (std::size_t d = 0; d < catalog.Drives.size(); ++d) {
        const auto index = static_cast<int32_t>(d);
        bool matches = true;
        for (std::size_t l = 0; matches && l < catalog.LookupOrder.size(); ++l) {
            const TCheckStrLookupOrder& lookup = catalog.LookupOrder[l];
            // Motor power goes through the unit conversion because the system value is in the
            // user's unit; the other entries are compared as the catalog stores them.
            const double c = Scaled(lookup.Entry == cseMotor_Power ? catalog.Motor_Power(index, units)
                                                                  : DriveEntryValue(catalog.Drives[d], lookup.Entry));
            const double s = system[l];
            // The system value stands on the left: cscLessThan accepts a drive whose value is
            // greater than what the system needs.
            switch (lookup.Comparison) {
            case cscEqual: matches = s == c; break;
            case cscLessThan: matches = s < c; break;
            case cscLessThan_Equal:
                // For Motor_Fla the drive's value may also be at most twice the system's, which
                // keeps out drives that are far too large. A system value of 10 scales to 100000,
                // so a drive with 20 (200000) passes and one with 20.1 (201000) does not.
                matches = s <= c && (lookup.Entry != cseMotor_Fla || 2 * s >= c);
                break;
            case cscGreaterThan: matches = s > c; break;
            case cscGreaterThan_Equal: matches = s >= c; break;
            default: matches = false; break;
            }
        }
        if (matches)
            return index;
    }
    return -1;
}

bool FindMatchingDrive(const Inv_Array& catalog, const TDriveSearchValues& values, const TWexEnergyUnitSettings& units,
                       int32_t& selectedDriveIndex)
{
    selectedDriveIndex = MatchingDriveIndex(catalog, values, units);
    return selectedDriveIndex >= 0;
}

bool FindDriveByCatalogNumber(const Inv_Array& catalog, std::string_view catalogNumber, int32_t& selectedDriveIndex)
{
    // Set before any return, so the caller holds -1 whenever the result is false.
    selectedDriveIndex = -1;
    const std::string wanted = TrimText(catalogNumber);
    // A blank number is refused here; otherwise it would match the first drive that has no catalog
    // number.
    if (wanted.empty())
        return false;
    // Only ASCII letters are compared without case. If several drives share a number, the first in
    // the file is taken.
    const auto it = std::find_if(catalog.Drives.begin(), catalog.Drives.end(),
                                 [&](const Inverter_Rec& d) { return EqualsNoCase(d.CatalogNumber, wanted); });
    if (it == catalog.Drives.end())
        return false;
    selectedDriveIndex = static_cast<int32_t>(it - catalog.Drives.begin());
    return true;
}

// 0 means that the entry cannot be populated; IsPopulateEntry and DrivePopulateValues both rely on
// it.
int32_t PopulateParameter(TCheckStrDriveEntry entry)
{
    switch (entry) {
    case cseDrive_MotorEfficiency: return 93;
    case cseDrive_Price: return 12;
    case cseMotor_Fla: return 9;
    case cseMotor_Power: return 8;
    case cseMotor_Rpm: return 96;
    default: return 0;
    }
}

// Gives the values in the order of the catalog's [populate] list. An index outside the drives
// gives an empty list.
std::vector<TDrivePopulateValue> DrivePopulateValues(const Inv_Array& catalog, int32_t index,
                                                     const TWexEnergyUnitSettings& units)
{
    std::vector<TDrivePopulateValue> result;
    if (index < 0 || static_cast<std::size_t>(index) >= catalog.Drives.size())
        return result;
    const Inverter_Rec& drive = catalog.Drives[static_cast<std::size_t>(index)];
    for (const TCheckStrDriveEntry entry : catalog.PopulateOrder) {
        const int32_t parameter = PopulateParameter(entry);
        const float value = entry == cseMotor_Power ? catalog.Motor_Power(index, units)
                                                    : static_cast<float>(DriveEntryValue(drive, entry));
        // Zero and negative values are left out, so a column the catalog lacks or leaves at 0 does
        // not appear in the result.
        if (parameter != 0 && value > 0)
            result.push_back({parameter, value});
    }
    return result;
}

// Joins the search and the populate step. Without a match the index is -1, and the catalog number
// and the populate list stay as the result was created.
TDriveAutoSearchResult AutoSearchDriveValues(const Inv_Array& catalog, const TDriveSearchValues& values,
                                             const TWexEnergyUnitSettings& units)
{
    TDriveAutoSearchResult result;
    result.Found = FindMatchingDrive(catalog, values, units, result.SelectedDriveIndex);
    if (result.Found) {
        const auto index = static_cast<std::size_t>(result.SelectedDriveIndex);
        result.CatalogNumber = catalog.Drives[index].CatalogNumber;
        result.Populate = DrivePopulateValues(catalog, result.SelectedDriveIndex, units);
    }
    return result;
}
