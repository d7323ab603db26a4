// Drive catalog: the file reader (sections, columns, units, every error and
// its message), hostile files, the search with its integer comparisons and the
// FLA rule, the reverse look-up, the populate values and the shipped catalog.
#include "DriveCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The first field chooses kilowatts over horsepower for the project; the second picks the factor
// between them. With bcmTorveld 1000 hp are 746 kW, with bcmOstrand 745.7 kW, as the Motor_Power
// test checks.
constexpr TWexEnergyUnitSettings HpProject{false, bcmTorveld};
constexpr TWexEnergyUnitSettings KwProject{true, bcmTorveld};

// Owns a new folder for one test and removes it with everything in it at the end of the scope.
// Copying is deleted because two owners would remove the same folder, the first while the second
// still uses it.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string
        // and the path is taken only after the call succeeded.
        std::string pattern = (fs::temp_directory_path() / "drive-catalog-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload keeps remove_all from throwing on a file system error; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    // Writes the bytes unchanged, replacing a file of that name. The stream is a temporary, so it
    // is flushed and closed at the end of its statement and the file is complete when the path is
    // returned.
    fs::path Write(const std::string& name, std::string_view bytes) const
    {
        const fs::path p = m_path / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    fs::path m_path;
};

// Builds the system side of a search. The values are texts as typed into edit fields, so a test
// can pass grouped, empty or malformed numbers; the fields not named here keep their defaults.
TDriveSearchValues Motor(std::string voltage, std::string power, std::string fla)
{
    TDriveSearchValues v;
    v.VoltageClass = std::move(voltage);
    v.Motor_Power = std::move(power);
    v.Motor_Fla = std::move(fla);
    return v;
}

// Reads a catalog text in Load mode. Errors are not reported here: a caller who does not pass
// result sees a failed read only as an empty catalog, so tests that rely on the content check the
// number of drives or ask for the result.
Inv_Array Loaded(std::string_view text, TDriveCatalogReadResult* result = nullptr)
{
    Inv_Array catalog;
    const TDriveCatalogReadResult r = ReadDriveCatalogText(text, TDriveCatalogReadMode::Load, catalog);
    if (result)
        *result = r;
    return catalog;
}

// A catalog with something in every section, CR LF line ends and the
// spellings a hand-edited file has (cases, blanks, ";" noise).
constexpr std::string_view FullCatalog =
    "Lines before the first header are not read\r\n"
    "dst=CatalogNumber\r\n"
    "[Information]\r\n"
    "  DST=CatalogNumber, Title ,motor_voltage,Motor_Power,Motor_Fla,Drive_MotorEfficiency,Drive_Price,"
    "Height1,Width1,Depth1,Height2,Width2,Depth2,Weight,NemaFrame,Note,Note,BypassRequired,Motor_Rpm,"
    "DrawingFilename,Unused,,\r\n"
    "[DRIVES]\r\n"
    "a line without the prefix is skipped\r\n"
    "dst=TQ-A,First drive,4160,1000,180,96.5,120000,104,142,48,104,86,48,9800,5812,2.5,257,1,1790,a.png,x\r\n"
    "dst=TQ-B ,Se;cond,2400,,abc,97,0,1,2,3,4,5,6,7,,3.5,-1,1.0,0,b.png,\r\n"
    "[lookup]\r\n"
    "dst=Motor_Voltage;,Motor_Power,,Motor_Fla\r\n"
    "[lookupcomparison]\r\n"
    "dst=equal,LESSTHAN_EQUAL\r\n"
    "[notes]\r\n"
    "dst=Prices; in dollars, ex works.\r\n"
    "DST=Second Note\r\n"
    "[populate]\r\n"
    "dst=Drive_Price,Motor_Power\r\n"
    "[units]\r\n"
    "CUR=$\r\n"
    "dim=Inches\r\n"
    "pw;r=kW\r\n"
    "wgt=lbs\r\n"
    "something else is ignored\r\n";

TEST(DriveCatalogReader, ReadsEverySectionAndColumn)
{
    TDriveCatalogReadResult result;
    const Inv_Array c = Loaded(FullCatalog, &result);
    ASSERT_TRUE(result.Success) << result.Message;
    EXPECT_EQ(result.Kind, TDriveCatalogMessageKind::None);
    EXPECT_TRUE(result.Message.empty());

    // The section holds three lines, but the one without "dst=" is no drive. It is skipped and is
    // not an error, unlike a "dst=" line with the wrong number of values.
    ASSERT_EQ(c.Drives.size(), 2u);
    const Inverter_Rec& a = c.Drives[0];
    EXPECT_EQ(a.CatalogNumber, "TQ-A");
    EXPECT_EQ(a.Title, "First drive");
    EXPECT_FLOAT_EQ(a.Motor_Voltage, 4160);
    EXPECT_FLOAT_EQ(a.Motor_Power, 1000);
    EXPECT_FLOAT_EQ(a.Motor_Fla, 180);
    EXPECT_FLOAT_EQ(a.Drive_MotorEfficiency, 96.5f);
    EXPECT_FLOAT_EQ(a.Drive_Price, 120000);
    EXPECT_FLOAT_EQ(a.Height1, 104);
    EXPECT_FLOAT_EQ(a.Width1, 142);
    EXPECT_FLOAT_EQ(a.Depth1, 48);
    EXPECT_FLOAT_EQ(a.Height2, 104);
    EXPECT_FLOAT_EQ(a.Width2, 86);
    EXPECT_FLOAT_EQ(a.Depth2, 48);
    EXPECT_FLOAT_EQ(a.Weight, 9800);
    EXPECT_EQ(a.NemaFrame, "5812");
    // The layout names Note twice, and both columns go into the one set checked below instead of
    // the later replacing the earlier.
    EXPECT_TRUE(a.BypassRequired);
    EXPECT_FLOAT_EQ(a.Motor_Rpm, 1790);
    EXPECT_EQ(a.DrawingFilename, "a.png");
    // Notes: 2.5 rounds to 2 (ties to even), 257 is note 1 (modulo 256).
    TWexByteSet notesA;
    notesA.set(2).set(1);
    EXPECT_EQ(a.SelectedNotes, notesA);

    const Inverter_Rec& b = c.Drives[1];
    EXPECT_EQ(b.CatalogNumber, "TQ-B"); // values are trimmed
    EXPECT_EQ(b.Title, "Second");       // ";" is removed from drive lines
    EXPECT_FLOAT_EQ(b.Motor_Power, 0);  // empty value
    EXPECT_FLOAT_EQ(b.Motor_Fla, 0);    // not a number
    EXPECT_FALSE(b.BypassRequired);     // only exactly "1" is true
    EXPECT_EQ(b.NemaFrame, "");
    TWexByteSet notesB;
    notesB.set(4).set(255); // 3.5 rounds to 4, -1 is 255
    EXPECT_EQ(b.SelectedNotes, notesB);

    // The information line names every column there is, in mixed case, so every bit but cseUnused
    // must be set. Unused holds a place for a value the reader drops, here the "x" of the first
    // drive, and does not count as supported.
    TCheckStrDriveEntries supported;
    supported.set();
    supported.reset(cseUnused);
    EXPECT_EQ(c.SupportedEntries, supported);

    // The ";" after Motor_Voltage is removed and the empty name between the two commas is dropped,
    // which leaves three entries. The comparison line has only two words, so the third entry keeps
    // the Equal that each lookup entry starts with.
    const TCheckStrLookupOrderArray lookup = {
        {cscEqual, cseMotor_Voltage}, {cscLessThan_Equal, cseMotor_Power}, {cscEqual, cseMotor_Fla}};
    EXPECT_EQ(c.LookupOrder, lookup);
    // A note is one text to the end of its line: commas do not split it, though ";" is removed
    // here as well.
    EXPECT_EQ(c.Notes, (std::vector<std::string>{"Prices in dollars, ex works.", "Second Note"}));
    EXPECT_EQ(c.PopulateOrder, (TCheckStrDriveEntryArray{cseDrive_Price, cseMotor_Power}));
    EXPECT_EQ(c.Units_Currency, "$");
    EXPECT_EQ(c.Units_Dimensions, "Inches");
    // The key was written "pw;r", so ";" is removed before the key is recognized. The unit word is
    // stored in the spelling of the file, not in a normal form.
    EXPECT_EQ(c.Units_Power, "kW");
    EXPECT_EQ(c.Units_Weight, "lbs");
}

TEST(DriveCatalogReader, CheckModeReadsEverythingButTheDrives)
{
    const Inv_Array loaded = Loaded(FullCatalog);
    Inv_Array checked;
    // Puts three drives in beforehand, so the empty list afterwards shows that Check mode clears
    // the catalog it is given and not just that it adds no drives.
    checked.Drives.resize(3); // whatever was there before goes
    const auto result = ReadDriveCatalogText(FullCatalog, TDriveCatalogReadMode::Check, checked);
    ASSERT_TRUE(result.Success);
    EXPECT_TRUE(checked.Drives.empty());
    // The expectation is the loaded catalog minus its drives, so a new field of Inv_Array that its
    // comparison covers is checked here without a change to the test.
    Inv_Array expected = loaded;
    expected.Drives.clear();
    EXPECT_EQ(checked, expected); // SupportedEntries included
}

TEST(DriveCatalogReader, LaterLinesReplaceLayoutLookupAndPopulate)
{
    // Each drive line is read by the layout in force at that point: "A,100" by the two-column
    // layout, "only a title" by the one-column layout that replaced it. The second lookup line
    // likewise drops the entries before it together with their comparisons, and an empty "dst="
    // under populate clears that list.
    const Inv_Array c = Loaded("[information]\n"
                               "dst=CatalogNumber,Motor_Power\n"
                               "[drives]\n"
                               "dst=A,100\n"
                               "[information]\n"
                               "dst=Title\n"
                               "[drives]\n"
                               "dst=only a title\n"
                               "[lookup]\n"
                               "dst=Motor_Power,Motor_Fla\n"
                               "[lookupcomparison]\n"
                               "dst=GreaterThan,LessThan\n"
                               "dst=LessThan_Equal\n" // the second entry keeps its comparison
                               "[lookup]\n"
                               "dst=Motor_Rpm\n"
                               "[populate]\n"
                               "dst=Motor_Rpm\n"
                               "dst=\n");
    ASSERT_EQ(c.Drives.size(), 2u);
    EXPECT_EQ(c.Drives[1].Title, "only a title");
    EXPECT_EQ(c.Drives[1].CatalogNumber, "");
    // Motor_Rpm is back at Equal: the GreaterThan, LessThan and LessThan_Equal read earlier
    // belonged to the entries that the second lookup line replaced.
    EXPECT_EQ(c.LookupOrder, (TCheckStrLookupOrderArray{{cscEqual, cseMotor_Rpm}}));
    EXPECT_TRUE(c.PopulateOrder.empty());
    // Unlike the layout itself, the supported columns add up over all information lines, so
    // Motor_Power stays supported although the second layout no longer has it.
    EXPECT_TRUE(c.SupportedEntries.test(cseMotor_Power) && c.SupportedEntries.test(cseTitle));

    // Without a second lookup line the comparisons can be seen to go by position: the second
    // comparison line has one word, so it changes Motor_Power from GreaterThan to LessThan_Equal
    // and leaves Motor_Fla at LessThan.
    const Inv_Array kept = Loaded("[lookup]\ndst=Motor_Power,Motor_Fla\n"
                                  "[lookupcomparison]\ndst=GreaterThan,LessThan\ndst=LessThan_Equal\n");
    EXPECT_EQ(kept.LookupOrder,
              (TCheckStrLookupOrderArray{{cscLessThan_Equal, cseMotor_Power}, {cscLessThan, cseMotor_Fla}}));
}

// One catalog text with a single fault, and the exact message it must give, line number included.
struct BadLine {
    const char* text;
    const char* message;
};

TEST(DriveCatalogReader, EveryLineErrorHasItsMessageAndEmptiesTheCatalog)
{
    // Lines are counted from 1 with headers included. In lookup and populate a known column that
    // is not allowed there gives "Lookup Entry Error", while a name that is no column at all gives
    // "Information Entry Error". A drive line must have exactly as many values as the layout has
    // columns, and a trailing comma counts: "A," is two values for one column.
    const BadLine cases[] = {
        {"[drives]\ndst=A\n", "Drives Entry Error: Line 2."},
        {"[information]\ndst=CatalogNumber,Motor_Power\n[drives]\ndst=A,1\ndst=B\n", "Drives Entry Error: Line 5."},
        {"[information]\ndst=CatalogNumber\n[drives]\ndst=A,1\n", "Drives Entry Error: Line 4."},
        {"[information]\ndst=CatalogNumber\n[drives]\ndst=A,\n", "Drives Entry Error: Line 4."},
        {"[information]\ndst=CatalogNumber,Colour\n", "Information Entry Error: Line 2."},
        {"[information]\ndst=Motor Power\n", "Information Entry Error: Line 2."},
        {"[lookup]\ndst=Motor_Voltage,Title\n", "Lookup Entry Error: Line 2."},
        {"[lookup]\ndst=Unused\n", "Lookup Entry Error: Line 2."},
        {"[lookup]\ndst=Motor_Voltage,Speed\n", "Information Entry Error: Line 2."},
        {"[populate]\ndst=Drive_Price,Motor_Voltage\n", "Lookup Entry Error: Line 2."},
        {"[populate]\ndst=BypassRequired\n", "Lookup Entry Error: Line 2."},
        {"[populate]\ndst=Price\n", "Information Entry Error: Line 2."},
        {"[lookup]\ndst=Motor_Voltage,Motor_Power\n[lookupcomparison]\ndst=Equal,Equal,Equal\n",
         "Lookup Comparison Entry Error: Line 4."},
        {"[lookupcomparison]\ndst=Equal\n[lookup]\ndst=Motor_Voltage\n", "Lookup Comparison Entry Error: Line 2."},
        {"[lookup]\ndst=Motor_Voltage\n[lookupcomparison]\ndst=AtMost\n", "Lookup Comparison Entry Error: Line 4."},
        {"[units]\ncur=USD\n", "Units: Currency Entry Error: Line 2."},
        {"[units]\ndim=cm\n", "Units: Dimensions Entry Error: Line 2."},
        {"[units]\npwr=kVA\n", "Units: Power Entry Error: Line 2."},
        {"[units]\npwr=\n", "Units: Power Entry Error: Line 2."},
        {"[units]\npwr= hp\n", "Units: Power Entry Error: Line 2."}, // the word follows "=" at once
        {"[units]\nwgt=t\n", "Units: Weight Entry Error: Line 2."},
        // Empty lines count; an error on the last line without a line end still fails.
        {"\n\n[units]\n\nwgt=lb\npwr=hp\ncur=$\ndim=in\n\ncur=DM", "Units: Currency Entry Error: Line 10."},
    };
    for (const BadLine& bad : cases) {
        // Both modes must give the same verdict, so Check mode has to examine drive lines as
        // strictly as Load mode although it keeps none of them.
        for (const auto mode : {TDriveCatalogReadMode::Check, TDriveCatalogReadMode::Load}) {
            // Starts from a full catalog, so the comparison with an empty one below proves that
            // the failed read cleared the old content.
            Inv_Array catalog = Loaded(FullCatalog);
            const auto result = ReadDriveCatalogText(bad.text, mode, catalog);
            EXPECT_FALSE(result.Success) << bad.text;
            EXPECT_EQ(result.Kind, TDriveCatalogMessageKind::Error) << bad.text;
            EXPECT_EQ(result.Message, bad.message) << bad.text;
            EXPECT_EQ(catalog, Inv_Array{}) << bad.text;
        }
    }
}

TEST(DriveCatalogReader, AcceptsEveryUnitWordFromAWindows1252File)
{
    // A unit line, the field it should end up in and the text expected there. The pointer to
    // member lets one loop check four different fields.
    struct Unit {
        std::string line;
        std::string Inv_Array::*field;
        std::string stored;
    };
    // Words are accepted in any case but stored as written, so "KW" stays "KW". The single bytes
    // of the currency signs come back as UTF-8, which is why the stored text of those rows differs
    // from the input.
    const Unit units[] = {
        {"cur=\x80", &Inv_Array::Units_Currency, "\u20AC"}, // the euro sign's byte in Windows-1252
        {"cur=\xA3", &Inv_Array::Units_Currency, "\u00A3"},
        {"cur=$", &Inv_Array::Units_Currency, "$"},
        {"dim=\"", &Inv_Array::Units_Dimensions, "\""},
        {"DIM=Millimeters", &Inv_Array::Units_Dimensions, "Millimeters"},
        {"dim=IN", &Inv_Array::Units_Dimensions, "IN"},
        {"pwr=KW", &Inv_Array::Units_Power, "KW"},
        {"pwr=Kilowatts", &Inv_Array::Units_Power, "Kilowatts"},
        {"pwr=HorsePower", &Inv_Array::Units_Power, "HorsePower"},
        {"wgt=Kilograms", &Inv_Array::Units_Weight, "Kilograms"},
        {"wgt=pound;s", &Inv_Array::Units_Weight, "pounds"},
    };
    for (const Unit& u : units) {
        TDriveCatalogReadResult result;
        const Inv_Array c = Loaded("[units]\r\n" + u.line + "\r\n", &result);
        EXPECT_TRUE(result.Success) << u.line << ": " << result.Message;
        EXPECT_EQ(c.*u.field, u.stored) << u.line;
    }
    // Text columns and notes arrive as UTF-8.
    const Inv_Array c = Loaded("[information]\ndst=Title\n[drives]\ndst=Stra\xDF" "e 40 \xB0" "C\n"
                               "[notes]\ndst=\x80 prices\n");
    ASSERT_EQ(c.Drives.size(), 1u);
    EXPECT_EQ(c.Drives[0].Title, "Stra\u00DFe 40 \u00B0C");
    EXPECT_EQ(c.Notes, std::vector<std::string>{"\u20AC prices"});
}

TEST(DriveCatalogMotorPower, ConvertsToTheProjectsPowerUnit)
{
    Inv_Array c = Loaded("[information]\ndst=Motor_Power\n[drives]\ndst=1000\ndst=746\n");
    // Without a unit the number 1000 could mean either, so the power counts as 0 instead of being
    // passed on unconverted.
    EXPECT_FLOAT_EQ(c.Motor_Power(0, HpProject), 0); // no power unit in the catalog
    c.Units_Power = "HP";
    EXPECT_FLOAT_EQ(c.Motor_Power(0, HpProject), 1000);
    EXPECT_FLOAT_EQ(c.Motor_Power(0, KwProject), 746);
    // The conversion follows the project's setting and not a fixed factor: the same 1000 hp that
    // gave 746 kW one line above give 745.7 kW here.
    EXPECT_FLOAT_EQ(c.Motor_Power(0, TWexEnergyUnitSettings{true, bcmOstrand}), 745.7f);
    // The catalog has two drives, so -1 and 2 lie just outside both ends. They give 0, which lets
    // a caller pass the -1 of a search that found nothing.
    EXPECT_FLOAT_EQ(c.Motor_Power(-1, HpProject), 0);
    EXPECT_FLOAT_EQ(c.Motor_Power(2, HpProject), 0);
    c.Units_Power = "kilowatt";
    // Now the catalog is in kilowatts and the conversion runs the other way: 746 kW stay 746 for a
    // kilowatt project and become 746 / 0.746 = 1000 for a horsepower project.
    EXPECT_FLOAT_EQ(c.Motor_Power(1, KwProject), 746);
    EXPECT_FLOAT_EQ(c.Motor_Power(1, HpProject), 1000);
}

// ---------------------------------------------------------------------------
// Hostile files and the file system.

// Anything but a regular file is refused at once, without waiting on a FIFO
// or reading a device, and a file over the limit is refused by what it holds
// (a device claims a size of 0). The reason comes with the warning.
TEST(DriveCatalogFiles, UnreadableFilesAreAFileErrorWarningWithTheirReason)
{
    TempFolder dir;
    const fs::path folder = dir.Path() / "folder.DRLDX5KZ";
    fs::create_directory(folder);
    const fs::path fifo = dir.Path() / "pipe.DRLDX5KZ";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A writer that never writes nor closes: a blocking read would never end.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const fs::path dangling = dir.Path() / "dangling.DRLDX5KZ";
    // The name exists but its target does not. Opening follows the link, so the reason is that of
    // a missing file.
    fs::create_symlink(dir.Path() / "gone", dangling);
    // One byte over the limit: a sparse file of zero bytes without a line end.
    const fs::path huge = dir.Write("huge.DRLDX5KZ", "[notes]\ndst=");
    // Growing the file this way fills it with zero bytes without writing them, so the test needs
    // neither the time nor, on most file systems, the disk space of a full-size file.
    fs::resize_file(huge, MaxCatalogFileSize + 1);
    const fs::path atLimit = dir.Write("limit.DRLDX5KZ", "[notes]\ndst=");
    fs::resize_file(atLimit, MaxCatalogFileSize);

    // The last two rows mark the size limit from both sides. One byte over is refused for its
    // size; exactly at the limit the size passes and the file fails only because its second line,
    // "dst=" followed by zero bytes, is too long. The limit itself is therefore still allowed.
    const struct {
        fs::path Path;
        std::string Reason;
    } cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/dev/urandom", "not a regular file"},
        {folder, "Is a directory"},
        {dangling, "No such file or directory"},
        {dir.Path() / "missing.DRLDX5KZ", "No such file or directory"},
        {huge, "larger than 16 MB"},
        {atLimit, "line 2 is longer than 16384 bytes"}, // read whole, then refused by its line
    };
    for (const auto& c : cases) {
        Inv_Array catalog = Loaded(FullCatalog);
        const auto result = ReadDriveCatalogFile(c.Path, TDriveCatalogReadMode::Check, catalog);
        EXPECT_FALSE(result.Success) << c.Path;
        EXPECT_EQ(result.Kind, TDriveCatalogMessageKind::Warning) << c.Path;
        // The message is the same for every cause; only Reason tells them apart, so both are
        // compared.
        EXPECT_EQ(result.Message, "File Error.") << c.Path;
        EXPECT_EQ(result.Reason, c.Reason) << c.Path;
        EXPECT_EQ(catalog, Inv_Array{}) << c.Path;
    }
    // Closed only after the loop: as long as this write end is open, a read of the FIFO would wait
    // for data and never see its end.
    close(writer);

    if (geteuid() != 0) { // root reads any file
        const fs::path locked = dir.Write("locked.DRLDX5KZ", FullCatalog);
        // Takes away all rights to the file itself. The clean-up still works, because deleting a
        // file needs write access to its folder and not to the file.
        fs::permissions(locked, fs::perms::none);
        Inv_Array catalog;
        const auto result = ReadDriveCatalogFile(locked, TDriveCatalogReadMode::Load, catalog);
        EXPECT_EQ(result.Message, "File Error.");
        EXPECT_EQ(result.Reason, "Permission denied");
    }
}

TEST(DriveCatalogFiles, LinesOverTheLimitAreRefusedAndLinesAtItRead)
{
    const std::string head = "[notes]\r\n";
    // The limit is on the whole line, prefix included, so the 4 bytes of "dst=" are taken off to
    // land exactly on it. The note read back is 4 bytes shorter than the limit for the same
    // reason.
    std::string atLimit = "dst=" + std::string(MaxCatalogLineLength - 4, 'n');
    TDriveCatalogReadResult result;
    const Inv_Array c = Loaded(head + atLimit + "\n", &result);
    ASSERT_TRUE(result.Success);
    ASSERT_EQ(c.Notes.size(), 1u);
    EXPECT_EQ(c.Notes[0].size(), MaxCatalogLineLength - 4);

    // One more "n" takes the line a single byte over. Too long a line is a file warning with the
    // general message, not an entry error of its section, but the line number is still given.
    Loaded(head + atLimit + "n\r\n", &result);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Kind, TDriveCatalogMessageKind::Warning);
    EXPECT_EQ(result.Message, "File Error.");
    EXPECT_EQ(result.Line, 2);
}

TEST(DriveCatalogFiles, BinaryGarbageNeverHalfLoads)
{
    // A fixed seed gives the same bytes on each run with the same standard library, so a failing
    // round can be repeated.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    // The beginnings steer the garbage to different parts of the reader: before any header, into
    // the values of a drive line, and into the place of a unit word. With 300 rounds each is used
    // 100 times.
    const std::string prefixes[] = {"", "[information]\ndst=Title,Note,Motor_Power\n[drives]\ndst=", "[units]\npwr="};
    for (int round = 0; round < 300; ++round) {
        std::string text = prefixes[static_cast<std::size_t>(round) % 3];
        for (int i = 0; i < 2000; ++i)
            text += static_cast<char>(byte(random));
        Inv_Array catalog = Loaded(FullCatalog);
        const auto result = ReadDriveCatalogText(text, TDriveCatalogReadMode::Load, catalog);
        // Success is allowed, since lines before the first header are not read and garbage there
        // may do no harm. What must hold is that a failure has a message and a line number and
        // leaves nothing in the catalog.
        if (!result.Success) {
            EXPECT_FALSE(result.Message.empty());
            EXPECT_GT(result.Line, 0);
            EXPECT_EQ(catalog, Inv_Array{});
        }
    }
}

TEST(DriveCatalogFiles, TenThousandDrivesLoadAndTheDriveLimitFailsAsAllocation)
{
    std::string text = "[information]\ndst=CatalogNumber,Motor_Voltage,Motor_Power,Motor_Fla\n[drives]\n";
    for (int i = 0; i < 10'000; ++i)
        text += "dst=D" + std::to_string(i) + ",4160," + std::to_string(i + 1) + ",100\n";
    // Motor_Power is the only lookup entry and no comparison is given, so the search asks for an
    // equal power and ignores voltage and current. The unit is needed too: without it each power
    // would count as 0 and 10000 would match nothing.
    text += "[lookup]\ndst=Motor_Power\n[units]\npwr=hp\n";
    TempFolder dir;
    Inv_Array catalog;
    const auto result = ReadDriveCatalogFile(dir.Write("big.DRLDX5KZ", text), TDriveCatalogReadMode::Load, catalog);
    ASSERT_TRUE(result.Success) << result.Message;
    ASSERT_EQ(catalog.Drives.size(), 10'000u);
    int32_t index = -1;
    EXPECT_TRUE(FindMatchingDrive(catalog, Motor("4160", "10000", "100"), HpProject, index));
    // Drive i has a power of i + 1, so 10000 hp is met only by the last drive, index 9999, and the
    // search has to go through the whole list.
    EXPECT_EQ(index, 9'999);

    std::string tooMany = "[information]\ndst=Title\n[drives]\n";
    for (std::size_t i = 0; i <= MaxCatalogDrives; ++i)
        tooMany += "dst=x\n";
    // Check mode keeps no drives but has to count them, or a file could pass the check and then
    // fail to load.
    for (const auto mode : {TDriveCatalogReadMode::Check, TDriveCatalogReadMode::Load}) {
        const auto r = ReadDriveCatalogText(tooMany, mode, catalog);
        EXPECT_EQ(r.Message, "Drive Entry Allocation Error: Line " + std::to_string(MaxCatalogDrives + 4) + ".");
        EXPECT_TRUE(catalog.Drives.empty());
    }

    std::string notes = "[notes]\n";
    for (std::size_t i = 0; i <= MaxCatalogNotes; ++i)
        notes += "dst=n\n";
    EXPECT_EQ(ReadDriveCatalogText(notes, TDriveCatalogReadMode::Check, catalog).Message,
              "Notes Entry Error: Line " + std::to_string(MaxCatalogNotes + 2) + ".");
}

TEST(DriveCatalogFiles, LoadUsesTheFirstCatalogFileByName)
{
    TempFolder dir;
    // Filled first to show that a folder without a catalog also empties what was loaded before.
    // This outcome is no success but has no message kind either, so callers must not take Kind
    // None to mean that a catalog was read.
    Inv_Array catalog = Loaded(FullCatalog);
    auto result = LoadDriveCatalog(dir.Path(), catalog);
    EXPECT_FALSE(result.Success); // no file: nothing to say, empty catalog
    EXPECT_EQ(result.Kind, TDriveCatalogMessageKind::None);
    EXPECT_EQ(catalog, Inv_Array{});

    // Its name would sort before all the others, so the search must pass over folders and go on,
    // not stop at the first matching name.
    fs::create_directory(dir.Path() / "A.DRLDX5KZ"); // a folder is no catalog
    dir.Write("B.txt", "[information]\ndst=Title\n[drives]\ndst=from B.txt\n");
    dir.Write("c.drldx5kz", "[information]\ndst=Title\n[drives]\ndst=from c\n");
    dir.Write("D.DRLDX5KZ", "[information]\ndst=Title\n[drives]\ndst=from D\n");
    EXPECT_EQ(FindDriveCatalogFile(dir.Path()), dir.Path() / "D.DRLDX5KZ"); // upper case sorts first
    result = LoadDriveCatalog(dir.Path(), catalog);
    ASSERT_TRUE(result.Success);
    ASSERT_EQ(catalog.Drives.size(), 1u);
    EXPECT_EQ(catalog.Drives[0].Title, "from D");

    // A file that fails the check leaves nothing behind and says why.
    dir.Write("C.DRLDX5KZ", "[information]\ndst=Title\n[drives]\ndst=a,b\n");
    result = LoadDriveCatalog(dir.Path(), catalog);
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Message, "Drives Entry Error: Line 4.");
    EXPECT_EQ(catalog, Inv_Array{});
}

// The start-up finds the catalog as a regular file and then reads it. A FIFO
// renamed over it in between is refused, never waited on (nobody writes to
// it), and a catalog that is read loads whole.
TEST(DriveCatalogFiles, AFifoSwappedInAfterTheFileWasFoundIsRefusedAtOnce)
{
    TempFolder dir;
    const fs::path catalog = dir.Path() / "swap.DRLDX5KZ";
    const std::string text = "[information]\ndst=Title\n[drives]\ndst=kept\n";
    dir.Write("swap.DRLDX5KZ", text);
    std::atomic<bool> stop = false;
    // Keeps replacing the catalog by a regular file and a FIFO in turn. Each is made under another
    // name and then renamed, and a rename replaces the target in one step, so a reader meets one
    // or the other but never a missing or half-written file.
    std::thread swapper([&] {
        const fs::path regular = dir.Path() / "regular.tmp";
        const fs::path fifo = dir.Path() / "fifo.tmp";
        while (!stop) {
            dir.Write("regular.tmp", text);
            std::rename(regular.c_str(), catalog.c_str());
            mkfifo(fifo.c_str(), 0600);
            std::rename(fifo.c_str(), catalog.c_str());
        }
    });
    // Collects the kinds of outcome seen. Timing decides which of them occur, so after the loop
    // only "loaded" is required; the checks inside the loop are what hold the other outcomes to
    // the rules.
    std::set<std::string> outcomes;
    // On a loaded machine the swapper may hold the FIFO in place through many
    // reads: go on until a read has met the regular file too.
    for (int i = 0; i < 2000 || (!outcomes.contains("loaded") && i < 200000); ++i) {
        Inv_Array loaded;
        const auto result = LoadDriveCatalog(dir.Path(), loaded);
        if (result.Success) {
            ASSERT_EQ(loaded.Drives.size(), 1u);
            outcomes.insert("loaded");
        } else if (result.Kind == TDriveCatalogMessageKind::None) {
            outcomes.insert("a FIFO when the folder was listed"); // no catalog file, nothing to say
        } else {
            ASSERT_EQ(result.Message, "File Error.");
            ASSERT_EQ(result.Reason, "not a regular file");
            ASSERT_EQ(loaded, Inv_Array{});
            outcomes.insert(result.Reason);
        }
    }
    // Must come before join: the thread ends only when it sees the flag.
    stop = true;
    swapper.join();
    EXPECT_TRUE(outcomes.contains("loaded"));
}

// ---------------------------------------------------------------------------
// The search.

// Motor_Voltage Equal, Motor_Power LessThan_Equal, Motor_Fla LessThan_Equal,
// in horsepower.
constexpr std::string_view SearchCatalog = "[information]\n"
                                           "dst=CatalogNumber,Motor_Voltage,Motor_Power,Motor_Fla,Drive_Price,"
                                           "Drive_MotorEfficiency,Motor_Rpm,BypassRequired\n"
                                           "[drives]\n"
                                           "dst=V24-1000,2400,1000,250,90000,96.5,0,0\n"
                                           "dst=V41-1000-250A,4160,1000,250,100000,96.8,1790,0\n"
                                           "dst=V41-1000-180A,4160,1000,180,0,97,1790,0\n"
                                           "dst=V41-1250,4160,1250,180,130000,97.1,0,0\n"
                                           "dst=V41-1500-BYP,4160,1500,200,150000,97.2,0,1\n"
                                           "[lookup]\n"
                                           "dst=Motor_Voltage,Motor_Power,Motor_Fla\n"
                                           "[lookupcomparison]\n"
                                           "dst=Equal,LessThan_Equal,LessThan_Equal\n"
                                           "[populate]\n"
                                           "dst=Drive_MotorEfficiency,Drive_Price,Motor_Power,Motor_Rpm\n"
                                           "[units]\n"
                                           "pwr=hp\n";

// Turns the index into a catalog number, so the expectations below name drives and a failure can
// be read without counting lines. An index below 0, meaning no match, becomes "none".
std::string Found(const Inv_Array& c, const TDriveSearchValues& v, const TWexEnergyUnitSettings& u = HpProject)
{
    const int32_t i = MatchingDriveIndex(c, v, u);
    return i < 0 ? "none" : c.Drives[static_cast<std::size_t>(i)].CatalogNumber;
}

TEST(DriveCatalogSearch, FindsTheFirstDriveWithinTheRatings)
{
    const Inv_Array c = Loaded(SearchCatalog);
    ASSERT_EQ(c.Drives.size(), 5u);
    struct Case {
        TDriveSearchValues motor;
        const char* expected;
    };
    // A drive fits when the voltage is equal, its power is at least the motor's, and the motor's
    // current lies between half the drive's rated current and all of it. Among those that fit, the
    // first in file order wins, not the closest: 125 A fits both 1000 hp drives and gets the 250 A
    // one.
    const Case cases[] = {
        // 100 A is less than half of 250 A, so the 250 A drive does not fit.
        {Motor("4160", "900", "100"), "V41-1000-180A"},
        {Motor("4160", "900", "125"), "V41-1000-250A"}, // the earlier of two that fit
        {Motor("4160", "900", "90"), "V41-1000-180A"},  // exactly half of the rating fits
        {Motor("4160", "900", "89.99"), "none"},
        {Motor("4160", "1000", "180"), "V41-1000-250A"},
        {Motor("4160", "1100", "95"), "V41-1250"},
        {Motor("4160", "1100", "180"), "V41-1250"},
        {Motor("4160", "1100", "180.01"), "V41-1500-BYP"},
        {Motor("4160", "1500", "200"), "V41-1500-BYP"},
        {Motor("4160", "1500.01", "200"), "none"},
        {Motor("2400", "1000", "200"), "V24-1000"},
        {Motor("3300", "500", "100"), "none"},
        {Motor("4160", "900", ""), "none"},                     // no FLA entered counts as 0
        {Motor("4160", "900", "1OO"), "none"},                  // not a number counts as 0
        {Motor("4160", "1,000", "1,000.0"), "none"},            // grouped in the English format: 1000 A fits none
        {Motor("4160", "1,000", "180.0"), "V41-1000-250A"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Found(c, k.motor), std::string(k.expected))
            << k.motor.VoltageClass << " V " << k.motor.Motor_Power << " hp " << k.motor.Motor_Fla << " A";
}

TEST(DriveCatalogSearch, EditTextsFollowTheUsersNumberFormat)
{
    const Inv_Array c = Loaded(SearchCatalog);
    // From here on the comma is the decimal sign and the point groups digits, so "4.160" is 4160
    // and "95,5" is 95.5.
    const TWexScopedNumberFormat german(TWexNumberFormat::FromSymbols(",", "."));
    EXPECT_EQ(Found(c, Motor("4.160", "1.100", "95,5")), "V41-1250");
    // 89.9 A is just below 90 A, half of the 180 A drives' rating, and further still below half of
    // the larger ones, so the decimal comma decides the result.
    EXPECT_EQ(Found(c, Motor("4160", "899,5", "89,9")), "none");
}

TEST(DriveCatalogSearch, ComparesPowerInTheProjectsUnit)
{
    const Inv_Array c = Loaded(SearchCatalog);
    EXPECT_EQ(Found(c, Motor("4160", "746", "100"), KwProject), "V41-1000-180A");    // 1000 hp = 746 kW
    // The next size is 1250 hp, which is 932.5 kW. It covers 746.01 kW as well as the 900 kW in
    // the line below.
    EXPECT_EQ(Found(c, Motor("4160", "746.01", "100"), KwProject), "V41-1250");      // above 746 kW
    EXPECT_EQ(Found(c, Motor("4160", "900", "100"), KwProject), "V41-1250");         // 900 kW > 746 kW
    // Without a power unit every catalog power counts as 0.
    Inv_Array noUnit = c;
    noUnit.Units_Power.clear();
    EXPECT_EQ(Found(noUnit, Motor("4160", "900", "100")), "none");
    // A motor power of 0 is at most the drives' 0, so the power test passes for all of them and
    // voltage and current alone decide. At 100 A the 250 A drive is out again.
    EXPECT_EQ(Found(noUnit, Motor("4160", "0", "100")), "V41-1000-180A");
}

TEST(DriveCatalogSearch, EveryComparisonOnScaledWholeNumbers)
{
    // Prices of 0.0002 and 0.0004 scale to 2 and 4; a system side of 0.00025
    // scales to 2.5, which rounds to 2 (ties to even), and 0.00035 to 4.
    const std::string text = "[information]\ndst=CatalogNumber,Drive_Price,Motor_Rpm,Motor_Fla\n[drives]\n"
                             "dst=P2,0.0002,1800,100\ndst=P4,0.0004,1200,200\n[lookup]\ndst=Drive_Price,Motor_Rpm\n";
    // Builds the same two drives with other comparisons. The first word applies to Drive_Price and
    // the second to Motor_Rpm, in the order of the lookup line.
    const auto with = [&](const char* comparisons) { return Loaded(text + "[lookupcomparison]\ndst=" + comparisons); };
    // The default of 1500 rpm lies between the drives' 1200 and 1800, so a comparison by speed can
    // tell the two apart.
    const auto price = [](const char* p, const char* rpm = "1500") {
        TDriveSearchValues v;
        v.Drive_Price = p;
        v.Motor_Rpm = rpm;
        return v;
    };
    const Inv_Array equal = with("Equal,LessThan");
    // 0.00025 becomes 2 and equals P2's price, and 1500 is below 1800, so both conditions hold.
    EXPECT_EQ(Found(equal, price("0.00025")), "P2");
    EXPECT_EQ(Found(equal, price("0.00035")), "none"); // 4 = P4, but 1500 rpm is not below 1200
    EXPECT_EQ(Found(equal, price("0.00035", "1100")), "P4");
    EXPECT_EQ(Found(equal, price("0.00026")), "none"); // 2.6 rounds to 3

    // The system's value stands on the left of the comparison: GreaterThan asks for a system price
    // above the drive's. 0.0003 scales to 3, which is above P2's 2, and 1800 >= 1800 holds.
    const Inv_Array greater = with("GreaterThan,GreaterThan_Equal");
    EXPECT_EQ(Found(greater, price("0.0003", "1800")), "P2");
    EXPECT_EQ(Found(greater, price("0.0005", "1200")), "P4"); // 1200 >= 1800 fails for P2
    // P2 passes on price but fails on speed, 1200 >= 1800; P4 passes on speed but 4 > 4 is false.
    // One failed condition is enough to rule a drive out.
    EXPECT_EQ(Found(greater, price("0.0004", "1200")), "none");
    const Inv_Array atMost = with("LessThan_Equal,GreaterThan");
    // P4 is taken because 2 <= 4 and 1800 > 1200 both hold.
    EXPECT_EQ(Found(atMost, price("0.0002", "1800")), "P4"); // 1800 > 1800 fails for P2
    EXPECT_EQ(Found(atMost, price("0.0002", "1800.01")), "P2");
    EXPECT_EQ(Found(atMost, price("0.0002", "1200")), "none");
    // LessThan_Equal keeps no lower bound outside Motor_Fla.
    EXPECT_EQ(Found(with("LessThan_Equal,LessThan_Equal"), price("0", "1")), "P2");

    // A later lookup line replaces the three entries of SearchCatalog and starts at Equal, so only
    // the bypass counts here. With 0 the first drive without a bypass wins, whatever its voltage.
    const Inv_Array bypass = Loaded(std::string(SearchCatalog) + "[lookup]\ndst=BypassRequired\n");
    TDriveSearchValues withBypass;
    withBypass.Bypass = 1;
    EXPECT_EQ(Found(bypass, withBypass), "V41-1500-BYP");
    withBypass.Bypass = 0;
    EXPECT_EQ(Found(bypass, withBypass), "V24-1000");
}

TEST(DriveCatalogSearch, EmptyLookupTakesTheFirstDriveAndEmptyCatalogNone)
{
    Inv_Array c = Loaded(SearchCatalog);
    c.LookupOrder.clear();
    // Neither 0 nor -1, so both expectations below show that the call wrote the index itself.
    int32_t index = 7;
    EXPECT_TRUE(FindMatchingDrive(c, {}, HpProject, index));
    EXPECT_EQ(index, 0);
    // An empty lookup rules nothing out, but there has to be a drive to take: without drives the
    // call returns false and sets the index to -1.
    EXPECT_FALSE(FindMatchingDrive(Inv_Array{}, {}, HpProject, index));
    EXPECT_EQ(index, -1);
}

TEST(DriveCatalogSearch, ReverseLookupIgnoresCaseAndBlanks)
{
    const Inv_Array c = Loaded(SearchCatalog);
    int32_t index = -1;
    EXPECT_TRUE(FindDriveByCatalogNumber(c, "  v41-1250 \t", index));
    EXPECT_EQ(index, 3);
    // The whole number has to match; the beginning of one is not enough, even though several
    // drives start with "V41".
    EXPECT_FALSE(FindDriveByCatalogNumber(c, "V41", index));
    EXPECT_EQ(index, -1);
    // Set back to a valid index, so the -1 below can only come from the call. A number of blanks
    // is trimmed to nothing and must not find a drive.
    index = 3;
    EXPECT_FALSE(FindDriveByCatalogNumber(c, "   ", index));
    EXPECT_EQ(index, -1);
}

TEST(DriveCatalogSearch, PopulateCopiesOnlyPositiveValuesInPopulateOrder)
{
    const Inv_Array c = Loaded(SearchCatalog);
    // V41-1000-180A has a price of 0: the system keeps its own price.
    auto result = AutoSearchDriveValues(c, Motor("4160", "900", "100"), KwProject);
    EXPECT_EQ(result.CatalogNumber, "V41-1250"); // 900 kW: above 746 kW
    // 700 kW is within the 746 kW of both 4160 V drives of 1000 hp. The 250 A one is out because
    // 100 A is below its half of 125 A, which leaves index 2.
    result = AutoSearchDriveValues(c, Motor("4160", "700", "100"), KwProject);
    ASSERT_TRUE(result.Found);
    EXPECT_EQ(result.SelectedDriveIndex, 2);
    EXPECT_EQ(result.CatalogNumber, "V41-1000-180A");
    // The pairs come in the order of the populate line: efficiency 93, price 12, power 8, speed
    // 96. Price is missing because it is 0 here, and power is already in the project's unit, 746
    // kW for a 1000 hp drive.
    EXPECT_EQ(result.Populate, (std::vector<TDrivePopulateValue>{{93, 97.0f}, {8, 746.0f}, {96, 1790.0f}}));

    // Motor_Rpm 0 is not copied either.
    EXPECT_EQ(DrivePopulateValues(c, 0, HpProject),
              (std::vector<TDrivePopulateValue>{{93, 96.5f}, {12, 90000.0f}, {8, 1000.0f}}));
    // Index 5 is one past the last of the five drives and gives an empty list.
    EXPECT_TRUE(DrivePopulateValues(c, 5, HpProject).empty());

    result = AutoSearchDriveValues(c, Motor("4160", "5000", "100"), HpProject);
    EXPECT_FALSE(result.Found);
    EXPECT_EQ(result.SelectedDriveIndex, -1);
    EXPECT_EQ(result.CatalogNumber, "");
    EXPECT_TRUE(result.Populate.empty());
}

// ---------------------------------------------------------------------------
// The catalog the program ships.

const fs::path ShippedCatalog = fs::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ";

TEST(ShippedDriveCatalog, LoadsWithSensibleRatings)
{
    Inv_Array c;
    // Goes through the folder as the start-up does, so the test also covers finding the file, not
    // only its content.
    const auto result = LoadDriveCatalog(DORLIX_DATA_DIR, c);
    ASSERT_TRUE(result.Success) << result.Message;
    ASSERT_GE(c.Drives.size(), 40u);
    EXPECT_EQ(c.Units_Power, "hp");
    EXPECT_TRUE(IsInchUnit(c.Units_Dimensions));
    EXPECT_TRUE(IsPoundUnit(c.Units_Weight));
    EXPECT_EQ(c.Units_Currency, "$");
    EXPECT_EQ(c.LookupOrder, (TCheckStrLookupOrderArray{{cscEqual, cseMotor_Voltage},
                                                        {cscLessThan_Equal, cseMotor_Power},
                                                        {cscLessThan_Equal, cseMotor_Fla}}));
    EXPECT_FALSE(c.PopulateOrder.empty());
    ASSERT_GE(c.Notes.size(), 2u);
    EXPECT_NE(c.Notes[1].find("40 \u00B0C"), std::string::npos); // the degree sign came through

    std::set<std::string> numbers;
    for (const Inverter_Rec& d : c.Drives) {
        SCOPED_TRACE(d.CatalogNumber);
        // insert reports false for a number already in the set. Duplicates would matter: the
        // look-up by catalog number gives a single index, so only one of them could be reached.
        EXPECT_TRUE(numbers.insert(d.CatalogNumber).second);
        EXPECT_TRUE(d.Motor_Voltage == 2400 || d.Motor_Voltage == 4160);
        EXPECT_GE(d.Motor_Power, 200);
        EXPECT_LE(d.Motor_Power, 10000);
        // Rated current near the full-load current of a motor of that size.
        const double motorFla = d.Motor_Power * 746 / (1.732 * d.Motor_Voltage * 0.95 * 0.88);
        // For 1000 hp at 4160 V the formula gives 746000 / (1.732 * 4160 * 0.95 * 0.88), about
        // 123.8 A, so a rating from there up to about 154.8 A is accepted.
        EXPECT_GE(d.Motor_Fla, motorFla);
        EXPECT_LE(d.Motor_Fla, 1.25 * motorFla);
        EXPECT_GE(d.Drive_MotorEfficiency, 96.5);
        EXPECT_LE(d.Drive_MotorEfficiency, 97.5);
        EXPECT_GT(d.Drive_Price, 0);
        for (float length : {d.Height1, d.Width1, d.Depth1, d.Height2, d.Width2, d.Depth2})
            EXPECT_GT(length, 0);
        EXPECT_GT(d.Weight, 0);
        EXPECT_FALSE(d.Title.empty());
        EXPECT_FALSE(d.DrawingFilename.empty());
        // Notes are numbered from 1, so number n is c.Notes[n - 1] and n may equal the size. A
        // larger number would refer to a note the catalog does not have.
        for (std::size_t n = 1; n < 256; ++n) {
            if (d.SelectedNotes.test(n)) {
                EXPECT_LE(n, c.Notes.size());
            }
        }
    }
}

TEST(ShippedDriveCatalog, TypicalMotorsFindASensibleDrive)
{
    Inv_Array c;
    ASSERT_TRUE(ReadDriveCatalogFile(ShippedCatalog, TDriveCatalogReadMode::Load, c).Success);
    struct Case {
        TDriveSearchValues motor;
        TWexEnergyUnitSettings units;
        const char* expected;
    };
    // Each motor is meant to find the drive of its own size or the next one up: 950 hp goes to the
    // 1000 hp drive, and 746 kW to the same one because that is 1000 hp.
    const Case cases[] = {
        {Motor("4160", "900", "110"), HpProject, "TQ5000-41-00900"},
        {Motor("4160", "950", "118"), HpProject, "TQ5000-41-01000"},
        {Motor("4160", "200", "24"), HpProject, "TQ5000-41-00200"},
        {Motor("4160", "10000", "1250"), HpProject, "TQ5000-41-10000"},
        {Motor("2400", "1000", "214"), HpProject, "TQ5000-24-01000"},
        {Motor("2400", "5000", "1080"), HpProject, "TQ5000-24-05000"},
        {Motor("4160", "746", "110"), KwProject, "TQ5000-41-01000"},
        {Motor("4160", "12000", "1450"), HpProject, "none"}, // beyond the range
        {Motor("2400", "6000", "1280"), HpProject, "none"},
        {Motor("4160", "900", "40"), HpProject, "none"}, // far below every rating's half
    };
    for (const Case& k : cases) {
        const std::string found = Found(c, k.motor, k.units);
        EXPECT_EQ(found, k.expected) << k.motor.VoltageClass << " V " << k.motor.Motor_Power;
        int32_t index = -1;
        // Looks the found number up again to check the ratings themselves, so a catalog number
        // that does not match its values would be noticed. Rows expecting "none" have no drive to
        // check. std::stof will do because the texts in the table have no digit grouping.
        if (found != "none" && FindDriveByCatalogNumber(c, found, index)) {
            const Inverter_Rec& d = c.Drives[static_cast<std::size_t>(index)];
            EXPECT_GE(c.Motor_Power(index, k.units), std::stof(k.motor.Motor_Power));
            EXPECT_GE(d.Motor_Fla, std::stof(k.motor.Motor_Fla));
        }
    }
}

TEST(ShippedDriveCatalog, ACatalogCutOffInADriveLineFails)
{
    // Binary mode keeps the line ends as they are, so the position of the cut and the number of
    // lines belong to the bytes the reader will see.
    std::ifstream in(ShippedCatalog, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t cut = bytes.find("dst=TQ5000-41-01000");
    ASSERT_NE(cut, std::string::npos);
    // "dst=TQ5000-41-01000" is 19 characters long, so 11 more of the line are kept. The drive is
    // recognized as one but ends before all its columns are there.
    const std::string truncated = bytes.substr(0, cut + 30);
    // The cut line has no line end of its own, so its number is one more than the line ends before
    // it.
    const int line = static_cast<int>(std::count(truncated.begin(), truncated.end(), '\n')) + 1;
    TempFolder dir;
    Inv_Array catalog;
    const auto result = ReadDriveCatalogFile(dir.Write("cut.DRLDX5KZ", truncated), TDriveCatalogReadMode::Check, catalog);
    EXPECT_EQ(result.Message, "Drives Entry Error: Line " + std::to_string(line) + ".");
    EXPECT_EQ(catalog, Inv_Array{});
}

} // namespace
