// The drive information window's content and layout rules on catalogs read
// from text: unit conversion into the texts of the places, the rating
// summary's items, the notes, the packing of places and the stacking of rows.
#include "DriveInformationLayout.h"

#include "WexShared.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A catalog of one drive line under the given columns and units.
Inv_Array Catalog(const std::string& columns, const std::string& drive, const std::string& units,
                  const std::string& notes = "dst=one\ndst=two\ndst=three\ndst=four\n")
{
    Inv_Array catalog;
    // The sections are joined as plain text. Columns and the drive line get their newline here,
    // but notes must bring its own closing newline, or the [units] header would run on from the
    // last note.
    const std::string text = "[information]\ndst=" + columns + "\n[drives]\ndst=" + drive + "\n[notes]\n" + notes +
                             "[units]\n" + units;
    // A fatal ASSERT cannot be used in a function that returns a value, so a text that fails to
    // read is recorded, with the whole text printed, and the test goes on with whatever was read.
    EXPECT_TRUE(ReadDriveCatalogText(text, TDriveCatalogReadMode::Load, catalog).Success) << text;
    return catalog;
}

struct DriveInformationContent : testing::Test {
    // A member, so it is in place before a test body runs and goes after it. The expected texts,
    // such as 2,205.00, count on its comma for thousands and point for decimals.
    TWexScopedNumberFormat english{TWexNumberFormat{}};

    static TDriveInfoContent Content(const Inv_Array& catalog, bool metric, bool kw)
    {
        // Index 0 is the single drive line that Catalog writes. When nothing can be built, the
        // failure is recorded and an empty content returned, so the result is not dereferenced.
        const auto copy = BuildUnits(catalog, 0, metric, {kw, bcmTorveld});
        EXPECT_TRUE(copy);
        return copy ? DriveInfoContent(*copy, catalog, QStringLiteral("/opt/drives")) : TDriveInfoContent{};
    }
};

TEST_F(DriveInformationContent, PlacesShowTheConvertedValuesPackedFromTheLeft)
{
    // The values of a drive line are matched to these names by position. In the first case 1000
    // stands under Weight: 1000 kg is 2,204.6 lb, shown as 2,205.00 lbs. In the second, 47.25 in
    // times 25.4 is 1,200.15, shown as 1,200 mm.
    const std::string columns = "CatalogNumber,Height1,Width1,Depth1,Weight,Height2,Width2,Depth2";
    struct Case {
        const char* name;
        std::string drive, units;
        bool metric;
        std::array<QString, 4> row1; // the texts of the places, empty where hidden
        // Each shown place takes 191 pixels, so the first case's third place moves up to 191
        // because the second is hidden. A hidden place is expected at 0, not where it would have
        // stood.
        std::array<int, 4> left1;
        std::array<QString, 3> row2;
    } const cases[] = {
        // 300 mm is 11.8 in, shown rounded; 10 mm rounds to 0 and gives up its room.
        {"millimetres in English units", "A,300,10,600,1000,0,0,0", "dim=mm\nwgt=kg\n", false,
         {"12.00 \"", "", "24.00 \"", "2,205.00 lbs"}, {0, 0, 191, 382}, {"", "", ""}},
        {"inches in metric units", "A,47.25,0,0,0,104,72,48", "dim=in\nwgt=lb\n", true,
         {"1,200 mm", "", "", ""}, {0, 0, 0, 0}, {"2,642 mm", "1,829 mm", "1,219 mm"}},
        {"matching units stay", "A,0,118,0,8050,0,0,0", "dim=in\nwgt=lb\n", false,
         {"", "118.00 \"", "", "8,050.00 lbs"}, {0, 0, 0, 191}, {"", "", ""}},
        {"no unit words: values stay", "A,1.5,0,0,0,0,0,2", "", true,
         {"2 mm", "", "", ""}, {0, 0, 0, 0}, {"", "", "2 mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDriveInfoContent content = Content(Catalog(columns, c.drive, c.units), c.metric, false);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(content.Dimensions1[i].Visible, !c.row1[i].isEmpty());
            EXPECT_EQ(content.Dimensions1[i].Text, c.row1[i]);
            EXPECT_EQ(content.Dimensions1[i].Left, c.left1[i]);
        }
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(content.Dimensions2[i].Text, c.row2[i]) << i;
        // The joined texts are empty only when all three places are, so a single filled place is
        // enough to show the second row.
        EXPECT_EQ(content.Visible(TDriveInfoRow::Dimensions2), !(c.row2[0] + c.row2[1] + c.row2[2]).isEmpty());
        EXPECT_TRUE(content.Visible(TDriveInfoRow::Dimensions1));
    }
}

TEST_F(DriveInformationContent, OnlyAWidthStandsAtTheRowsLeftEdge)
{
    const TDriveInfoContent c = Content(Catalog("CatalogNumber,Width1", "A,236", "dim=in\n"), false, false);
    EXPECT_EQ(c.Dimensions1[1].Caption, "Width (W):");
    EXPECT_TRUE(c.Dimensions1[1].Visible);
    EXPECT_EQ(c.Dimensions1[1].Left, 0);
    EXPECT_EQ(c.Dimensions1[1].Width, 191);
    EXPECT_FALSE(c.Dimensions1[0].Visible || c.Dimensions1[2].Visible || c.Dimensions1[3].Visible);
    EXPECT_TRUE(c.Visible(TDriveInfoRow::Dimensions1));
    EXPECT_FALSE(c.Visible(TDriveInfoRow::Dimensions2));
    EXPECT_FALSE(c.Visible(TDriveInfoRow::Information)) << "no rating column";
    // The catalog does hold four notes by default, but this drive has no Note column to name one,
    // so the row stays hidden.
    EXPECT_FALSE(c.Visible(TDriveInfoRow::Notes));
    EXPECT_TRUE(c.DrawingPath.isEmpty()) << "no drawing named";
}

// The items come in a fixed order, not in that of the columns: the last case names the NEMA frame
// before the voltage and still gets it last. Power converts at 0.746 kW to the horsepower, so 1000
// HP reads 746.0 kW and back.
TEST_F(DriveInformationContent, RatingSummaryItems)
{
    const std::string all = "CatalogNumber,Drive_MotorEfficiency,Motor_Fla,Motor_Power,Motor_Rpm,Motor_Voltage";
    struct Case {
        const char* name;
        std::string columns, drive, units;
        bool kw;
        QString expected;
    } const cases[] = {
        {"every number column", all, "A,96.5,120,1000,1790,4160", "pwr=hp\n", false,
         "Efficiency: 96.5% / Rated Current: 120.0 A / Power: 1,000.0 HP / RPM: 1,790 / Voltage: 4,160 V"},
        {"horsepower in a kW project", "CatalogNumber,Motor_Power", "A,1000", "pwr=hp\n", true, "Power: 746.0 kW"},
        {"kilowatts in a hp project", "CatalogNumber,Motor_Power", "A,746", "pwr=kW\n", false, "Power: 1,000.0 HP"},
        {"an RPM of 0 is written", "CatalogNumber,Motor_Rpm,Motor_Voltage", "A,0,2400", "", false,
         "RPM: 0 / Voltage: 2,400 V"},
        {"no voltage column", "CatalogNumber,Motor_Fla,Motor_Rpm", "A,50,1190", "", false,
         "Rated Current: 50.0 A / RPM: 1,190"},
        {"an empty NEMA frame is left out", "CatalogNumber,Motor_Voltage,NemaFrame", "A,4160,", "", false,
         "Voltage: 4,160 V"},
        {"a NEMA frame as written", "CatalogNumber,NemaFrame,Motor_Voltage", "A,5812,4160", "", false,
         "Voltage: 4,160 V / NEMA Frame: 5812"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Metric stays false in every case, so only the kW flag can change the power's unit: it is
        // independent of the unit system used for dimensions.
        const TDriveInfoContent content = Content(Catalog(c.columns, c.drive, c.units), false, c.kw);
        EXPECT_EQ(content.Information, c.expected);
        EXPECT_TRUE(content.Visible(TDriveInfoRow::Information));
    }
}

TEST_F(DriveInformationContent, NotesTheDriveNamesOneALineAndTheDrawingInTheProgramFolder)
{
    // Three columns share the name Note, and all three are read. Their values count the catalog's
    // notes from 1, with 0 for no note.
    const std::string columns = "CatalogNumber,Note,Note,Note,DrawingFilename";
    const TDriveInfoContent two = Content(Catalog(columns, "A,2,5,0,F1.png", ""), true, false);
    EXPECT_EQ(two.Notes, "two") << "note 5 is not in the catalog";
    EXPECT_EQ(two.DrawingPath, "/opt/drives/F1.png");
    const TDriveInfoContent three = Content(Catalog(columns, "A,4,1,3,F1.png", ""), true, false);
    EXPECT_EQ(three.Notes, "one\nthree\nfour") << "file order, whatever the drive's order";
    // The line's closing comma leaves the drawing name empty and every note number is 0. Only the
    // identification row is certain to remain for a drive with nothing else to tell.
    const TDriveInfoContent none = Content(Catalog(columns, "A,0,0,0,", ""), true, false);
    EXPECT_FALSE(none.Visible(TDriveInfoRow::Notes));
    EXPECT_FALSE(none.Visible(TDriveInfoRow::Dimensions1));
    EXPECT_TRUE(none.Visible(TDriveInfoRow::Identification));
}

TEST(DriveInformationLayout, HiddenRowsTakeNoRoom)
{
    // Rows start at 16, stand 6 apart and leave 16 below the last. With all shown, the second top
    // is 16 + 15 + 6 = 37 and the panel 115 + 45 + 16 = 176. Hiding the fourth row saves its 15
    // and one gap of 6, giving 155; its own top is reported as 0.
    const TDriveInfoRowPixels heights{15, 30, 15, 15, 45};
    struct Case {
        TDriveInfoRowFlags visible;
        TDriveInfoRowPixels top;
        int panel;
    } const cases[] = {
        {{true, true, true, true, true}, {16, 37, 73, 94, 115}, 176},
        {{true, true, true, false, true}, {16, 37, 73, 0, 94}, 155},
        {{true, false, false, false, false}, {16, 0, 0, 0, 0}, 47},
        {{false, false, true, false, false}, {0, 0, 16, 0, 0}, 47},
    };
    for (const Case& c : cases) {
        const TDriveInfoStack s = StackRows(c.visible, heights);
        EXPECT_EQ(s.Top, c.top);
        EXPECT_EQ(s.TextPanelHeight, c.panel);
    }
    // The window adds a fixed 45 to the text panel, and the optional second height in full when
    // there is one: 221 without it, 521 with 300.
    EXPECT_EQ(DriveInfoClientHeight(176, std::nullopt), 176 + 45);
    EXPECT_EQ(DriveInfoClientHeight(176, 300), 176 + 45 + 300);
}

} // namespace
