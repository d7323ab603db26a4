// The editor's motor defaults and drive look-up on the shipped catalog: the
// full-load current against a hand calculation, the defaults from the motor
// power, the search and its copied values, "Automatic catalog reference",
// the search by catalog number and the information box.
#include "EditorFixture.h"

namespace {

// Types texts into numbered edits, calls the look-up object or the editor's enter and leave
// handlers, and reads back the edits, the selected drive index and the recorded dialogs. Edit 8 is
// the motor power, 9 its full-load current and 10 its efficiency; edit 12 is among those the
// search fills from the catalog. Where a test needs the catalog or a feature switch, it sets it
// before creating the editor. The first test needs no editor and calls the estimate function
// directly.
class LookUpTest : public EditorTest {};

TEST(MotorFlaEstimate, AgainstHandCalculation)
{
    // The estimate takes its feature switches as a function, so this test can pass the program's
    // own settings here and, at its end, a query that turns off number 23 alone.
    const TFeatureQuery shipped = [](int n) { return FeatureDisabled(n); };
    struct Case {
        double hp;
        int32_t volts;
        // The tabled amps hold at 460 V; the other voltages scale them. For 12 hp the current is
        // 21 A at 15 hp less 3 hp at 1.2 A each, so 17.4 A.
        double fla;
    } const cases[] = {
        {12, 4160, 17.4 * 208 / 4160 * 2.2},        // row 10 (15 hp), back along 15..20 hp: 1.914
        {15, 2400, 21.0 * 208 / 2400 * 2.2},        // 4.004
        {100, 460, 124},                            // a table row at 460 V
        {100, 208, 124 * 2.19},                     // the 208 V factor
        {0.6, 575, (1.1 + 0.1 * 0.5 / 0.25) * 0.8}, // between rows 1 and 2: 1.3 A at 460 V
        {10500, 4160, 12100.0 * 208 / 4160 * 2.2},  // the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        const auto fla = EstimatedMotorFla(c.hp, c.volts, bcmTorveld, shipped);
        // An estimate may be empty, and reading an empty optional is undefined, so the test stops
        // here instead of going on to the comparison.
        ASSERT_TRUE(fla);
        EXPECT_NEAR(*fla, c.fla, 1e-9);
    }
    // Literal amps check the arithmetic written in the table as well: 17.4 * 0.05 * 2.2 = 1.914.
    EXPECT_NEAR(*EstimatedMotorFla(12, 4160, bcmTorveld, shipped), 1.914, 1e-9);
    EXPECT_NEAR(*EstimatedMotorFla(15, 2400, bcmTorveld, shipped), 4.004, 1e-9);
    // Above the table: from the power, the voltage and the default efficiency.
    EXPECT_NEAR(*EstimatedMotorFla(12000, 4160, bcmTorveld, shipped), 12000 * 0.746 * 1000 / (4160 * 0.958 * 1.73),
                1e-9);
    EXPECT_FALSE(EstimatedMotorFla(12, 0, bcmTorveld, shipped)) << "no voltage: the current stays";
    // 12000 hp lies past the last row, where the formula divides by the default efficiency. With
    // switch 23 taking that away, the result is empty rather than a wrong current.
    EXPECT_FALSE(EstimatedMotorFla(12000, 4160, bcmTorveld, [](int n) { return n == 23; }))
        << "no default efficiency above the table";
}

TEST_F(LookUpTest, MotorDefaultsFillEfficiencyAndFlaFromThePowerInTheProjectsUnit)
{
    Editor();
    ASSERT_EQ(fields.VoltageClass.SelectedText(), "");
    Type(8, "12");
    Type(9, "7.0");
    editor->LookUp().MotorDefaults(true);
    EXPECT_EQ(Text(10), "91.5");
    EXPECT_EQ(Text(9), "7.0") << "no voltage chosen: the current stays";

    // Choosing the class is enough to estimate the current again: 1.914 A, shown with one decimal.
    editor->VoltageClassChanged(1); // 4160 V
    EXPECT_EQ(Text(9), "1.9");

    // 8.952 kW is 12 hp.
    g->ProjectAnalysis.SetPower_Kw_Selected(true);
    Type(8, "8.952");
    // Both start from values the defaults must overwrite, so 91.5 and 1.9 cannot be left over from
    // the block above.
    Type(9, "0.0");
    Type(10, "50.0");
    editor->LookUp().MotorDefaults(true);
    EXPECT_EQ(Text(10), "91.5");
    EXPECT_EQ(Text(9), "1.9");

    // The bypass and drive-series changes estimate the current alone.
    Type(10, "50.0");
    // Changing the class estimates the current too, so both edits are reset after it. What is read
    // at the end then comes from the bypass click.
    editor->VoltageClassChanged(0);
    Type(9, "0.0");
    Type(10, "50.0");
    editor->BypassClick(true);
    EXPECT_EQ(Text(9), "3.3"); // 12 hp at 2400 V: 17.4 * 208 / 2400 * 2.2 = 3.317
    EXPECT_EQ(Text(10), "50.0");
}

TEST_F(LookUpTest, MotorDefaultsAreSkippedWhileSwitchedOff)
{
    features[23] = true;
    Editor();
    editor->VoltageClassChanged(1);
    Type(8, "12");
    Type(9, "7.0");
    Type(10, "50.0");
    // With the switch not set, 12 hp at 4160 V would give 91.5 and 1.9; the unchanged texts show
    // that both calls wrote nothing.
    editor->LookUp().MotorDefaults(true);
    editor->LookUp().EstimateMotorFla();
    EXPECT_EQ(Text(9), "7.0");
    EXPECT_EQ(Text(10), "50.0");
}

TEST_F(LookUpTest, AutoSearchDriveFindsTheFirstFittingDriveAndCopiesItsValues)
{
    LoadShippedCatalog();
    Editor();
    ASSERT_TRUE(fields.AutoSearch.Visible);
    ASSERT_FALSE(fields.Not_Found2.Visible);
    fields.VoltageClass.SetItemIndex(1);
    Type(8, "900");
    Type(9, "100.0");
    Type(12, "0");
    editor->LookUp().AutoSearchDrive();
    EXPECT_EQ(fields.CatNumber.Text, "TQ5000-41-00900");
    EXPECT_EQ(fields.DriveIdentification, "TQ5000-41-00900");
    // No drive is index -1, which the cast below would turn into a huge subscript, hence the fatal
    // check.
    ASSERT_GE(g->SelectedDriveIndex, 0);
    EXPECT_EQ(catalog.Drives[static_cast<std::size_t>(g->SelectedDriveIndex)].CatalogNumber, "TQ5000-41-00900");
    EXPECT_EQ(Text(93), "96.9");
    EXPECT_EQ(Text(12), "119,700");
    EXPECT_EQ(Text(9), "100.0") << "the catalog does not populate the current";
    EXPECT_TRUE(fields.DriveDimInfoVisible);
    EXPECT_FALSE(fields.Not_Found.Visible);
    EXPECT_FALSE(fields.CatNumber.Enabled);
    EXPECT_TRUE(editor->LookUp().DriveDimInfoClick()) << "the drive information window opens";

    // 10 A is less than half of every 4160 V drive's current.
    Type(9, "10.0");
    // A marker value: a failed search must leave it alone, neither clearing it nor bringing back
    // 119,700.
    Type(12, "5");
    editor->LookUp().AutoSearchDrive();
    EXPECT_EQ(fields.CatNumber.Text, "");
    EXPECT_EQ(g->SelectedDriveIndex, -1);
    EXPECT_EQ(Text(12), "5");
    EXPECT_TRUE(fields.Not_Found.Visible);
    EXPECT_EQ(fields.Not_Found.Text, "Unable to find a drive that matches entered data.");
    EXPECT_FALSE(fields.DriveDimInfoVisible);
    EXPECT_FALSE(editor->LookUp().DriveDimInfoClick());
    // The whole list is compared, so exactly one message may have been shown over both searches
    // and both clicks.
    EXPECT_EQ(dialogs.Shown, (std::vector<TShownMessage>{
                                 {"Unable to find catalog number.", TSessionMessageKind::Information, {TSessionButton::Ok}}}));
}

TEST_F(LookUpTest, LeavingAMotorFieldWithANewValueRunsDefaultsAndTheLookUp)
{
    LoadShippedCatalog();
    Editor();
    fields.VoltageClass.SetItemIndex(1);
    // Set beforehand, so that finding it cleared afterwards proves that leaving the field reset
    // it.
    editor->LookUp().SetAutoSearchChanged(true);
    Type(8, "200");
    // Entering keeps the text to compare with on leaving: 200 against 900 counts as a new value.
    editor->EnterField(8);
    Type(8, "900");
    editor->LeaveField(8);
    EXPECT_FALSE(editor->LookUp().AutoSearchChanged());
    EXPECT_EQ(Text(10), "95.8");
    EXPECT_EQ(Text(9), "110.0"); // 1000 A at 460 V, at 4160 V: 1000 * 208 / 4160 * 2.2
    EXPECT_EQ(fields.CatNumber.Text, "TQ5000-41-00900");

    // The same value again changes nothing: no defaults, no look-up.
    Type(10, "60.0");
    editor->EnterField(8);
    editor->LeaveField(8);
    EXPECT_EQ(Text(10), "60.0");

    // Overriding a value the look-up fills is remembered.
    editor->EnterField(12);
    Type(12, "100000");
    editor->LeaveField(12);
    EXPECT_TRUE(editor->LookUp().AutoSearchChanged());
    // A new current clears it again and searches without defaults.
    editor->EnterField(9);
    Type(9, "10.0");
    editor->LeaveField(9);
    EXPECT_FALSE(editor->LookUp().AutoSearchChanged());
    // 10 A fits no 4160 V drive, so the emptied number shows that the search ran, while the 60.0
    // below shows that the defaults did not.
    EXPECT_EQ(fields.CatNumber.Text, "");
    EXPECT_EQ(Text(10), "60.0");
    // A typed efficiency sets the flag as edit 12 does, whereas a new power or current clears it.
    editor->EnterField(10);
    Type(10, "96.0");
    editor->LeaveField(10);
    EXPECT_TRUE(editor->LookUp().AutoSearchChanged());
}

TEST_F(LookUpTest, SwitchingTheAutomaticReferenceOnAndOff)
{
    LoadShippedCatalog();
    Editor();
    fields.VoltageClass.SetItemIndex(1);
    Type(8, "900");
    Type(9, "100.0");
    Type(10, "60.0");
    editor->LookUp().AutoSearchClick(false);
    EXPECT_TRUE(fields.CatNumber.Enabled);
    EXPECT_FALSE(fields.Not_Found.Visible);
    EXPECT_FALSE(fields.DriveDimInfoVisible);

    // After the user's override the defaults stay; the look-up runs.
    editor->LookUp().SetAutoSearchChanged(true);
    editor->LookUp().AutoSearchClick(true);
    EXPECT_EQ(Text(10), "60.0");
    EXPECT_EQ(fields.CatNumber.Text, "TQ5000-41-00900");
    EXPECT_FALSE(fields.CatNumber.Enabled);

    // With the flag cleared, switching on runs the defaults as well, and they replace 60.0 with
    // the efficiency for 900 hp.
    editor->LookUp().AutoSearchClick(false);
    editor->LookUp().SetAutoSearchChanged(false);
    editor->LookUp().AutoSearchClick(true);
    EXPECT_EQ(Text(10), "95.8");
}

TEST_F(LookUpTest, FindDriveByCatalogNumberIgnoresCaseAndUnchecksWhenNotFound)
{
    LoadShippedCatalog();
    Editor();
    // Blanks around the number and lower-case letters must not prevent the match.
    fields.CatNumber.Text = "  tq5000-41-00900 ";
    editor->LookUp().FindDriveByCatalogNumber();
    ASSERT_GE(g->SelectedDriveIndex, 0);
    EXPECT_EQ(catalog.Drives[static_cast<std::size_t>(g->SelectedDriveIndex)].CatalogNumber, "TQ5000-41-00900");
    EXPECT_TRUE(fields.AutoSearch.Checked);
    EXPECT_TRUE(fields.DriveDimInfoVisible);
    EXPECT_EQ(Text(12), "0") << "the reverse look-up copies nothing";

    // An unknown number drops the earlier selection but stays in its field, and Not_Found stays
    // hidden, unlike after a failed search by motor data.
    fields.CatNumber.Text = "XQ-1";
    editor->LookUp().FindDriveByCatalogNumber();
    EXPECT_EQ(g->SelectedDriveIndex, -1);
    EXPECT_FALSE(fields.AutoSearch.Checked);
    EXPECT_FALSE(fields.Not_Found.Visible);
    EXPECT_TRUE(fields.CatNumber.Enabled);
    EXPECT_EQ(fields.CatNumber.Text, "XQ-1");
}

TEST_F(LookUpTest, WithoutACatalogTheLookUpIsHiddenAndTheNumberTyped)
{
    Editor();
    EXPECT_FALSE(fields.AutoSearch.Visible);
    EXPECT_TRUE(fields.Not_Found2.Visible);
    EXPECT_EQ(fields.Not_Found2.Text, "Lookup database file could not be found.");
    EXPECT_TRUE(fields.CatNumber.Enabled);
    fields.CatNumber.Text = "TQ5000-41-00900";
    Type(12, "5");
    // With a catalog, switching on would disable the number field; without one, neither call may
    // change anything, so the typed number and the 5 survive.
    editor->LookUp().AutoSearchClick(true);
    editor->LookUp().FindDriveByCatalogNumber();
    EXPECT_EQ(fields.CatNumber.Text, "TQ5000-41-00900");
    EXPECT_EQ(Text(12), "5");
    EXPECT_FALSE(fields.Not_Found.Visible);
    EXPECT_TRUE(fields.CatNumber.Enabled);
}

TEST_F(LookUpTest, DriveInformationBoxWhileTheDutyCycleSwitchIsOff)
{
    LoadShippedCatalog();
    features[11] = true;
    Editor();
    fields.VoltageClass.SetItemIndex(1);
    Type(8, "900");
    Type(9, "100.0");
    editor->LookUp().AutoSearchDrive();
    EXPECT_TRUE(fields.DriveInformationBoxVisible);
    EXPECT_EQ(fields.DriveInformation,
              "Efficiency: 96.9% / Rated Current: 125.0 A / Power: 900.0 HP / Voltage: 4,160 V / NEMA Frame: 5812");

    // In a kW project the catalog's horsepower is converted and rounded.
    const auto copy = BuildUnits(catalog, g->SelectedDriveIndex, true, {true, bcmTorveld});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Drive.Motor_Power, 671.0f); // 900 * 0.746 = 671.4
    EXPECT_EQ(copy->Drive.Height1, 2794.0f);    // 110 in
    EXPECT_EQ(copy->Drive.Weight, 7235.0f);     // 15950 lb = 7234.6 kg
    // The notes are joined by carriage returns, so their count checks how the text is split.
    EXPECT_EQ(BuildNotes(*copy, catalog.Notes).count(QChar(u'\r')), 3);
    // The index a failed search leaves behind yields no copy instead of reading outside the drive
    // list.
    EXPECT_FALSE(BuildUnits(catalog, -1, true, {}));
}

} // namespace
