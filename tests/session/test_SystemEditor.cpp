// The system editor without a screen: the duty-cycle checks and their
// messages, range clamping with beeps, a system's way into the engine and
// back with its rounding, the key filters and the report texts.
#include "EditorFixture.h"

#include "KeyFilters.h"

namespace {

// ---------------------------------------------------------------------------
// Duty cycle

struct DutyCase {
    const char* name;
    // Percentages of full flow for points 1 to 10. Two points clash when they hold the same
    // percentage above 0 and are billed at the same rate, so neither value can be judged without
    // peakMask.
    std::array<int, 10> flow;
    std::array<int, 10> time;
    // Bit k puts point k + 1 at the alternate rate: 1U << 4 marks point 5, and 3U marks points 1
    // and 2.
    unsigned peakMask;
    bool valid;
    QString duplicateLabel;
    QString total;
    // The colour follows the total and not the verdict. Two points of 100 % flow at the same rate
    // are invalid, yet their total of 100% stays black.
    int32_t totalColor;
    std::vector<QString> messages; // shown by the check with messages, in order
};

// Each case is validated twice, first silently and then with messages, and must give the same
// verdict both times. The silent run also checks the label, the total and its colour, which are
// written even when no dialog is shown.
TEST_F(EditorTest, DutyCycleChecksAndTheirMessages)
{
    const QString duplicate = DuplicateFlowMessage;
    // Together the cases fix the order of the checks. With flow 50 twice and a total of 101, the
    // duplicate message comes alone although the total is wrong too, so a duplicate ends the check
    // before the total's message. The all-zero case shows the reverse: flow 0 never clashes, which
    // leaves the total of 0% to be reported.
    const DutyCase cases[] = {
        {"the fan default", FanFlow, FanTime, 0, true, "", "100%", EditorColorBlack, {}},
        {"a total of 101", FanFlow, {0, 3, 9, 21, 23, 23, 16, 5, 0, 1}, 0, false, "", "101%", EditorColorRed,
         {TotalDutyCycleMessage + "101%"}},
        {"flow 50 twice, one at the alternate rate", {100, 90, 80, 70, 50, 50, 40, 30, 20, 10}, FanTime, 1U << 4,
         true, "", "100%", EditorColorBlack, {}},
        {"flow 50 twice at the same rate: the duplicate alone is reported", {100, 90, 80, 70, 50, 50, 40, 30, 20, 10},
         {0, 3, 9, 21, 23, 23, 16, 5, 0, 1}, 0, false, "Duplicate", "101%", EditorColorRed, {duplicate}},
        {"flow 0 on several points is never a duplicate", {100, 90, 80, 70, 60, 50, 40, 0, 0, 0}, FanTime, 0, true,
         "", "100%", EditorColorBlack, {}},
        {"both at the alternate rate are duplicates", {100, 100, 80, 70, 60, 50, 40, 30, 20, 10}, FanTime, 3U, false,
         "Duplicate", "100%", EditorColorBlack, {duplicate}},
        {"nothing at all", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, false, "", "0%",
         EditorColorRed, {TotalDutyCycleMessage + "0%"}},
    };
    Editor();
    for (const DutyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypeDutyCycle(c.flow, c.time, c.peakMask);
        dialogs.Shown.clear();
        // The label starts with a text no check produces. A valid duty cycle therefore has to
        // clear the label itself; an implementation that wrote it on failure alone would leave
        // "stale" behind.
        fields.DuplicateLabel.Text = "stale";
        EXPECT_EQ(editor->ValidateDutyCycle(false), c.valid);
        EXPECT_TRUE(dialogs.Shown.empty()) << "the silent check shows nothing";
        EXPECT_EQ(fields.DuplicateLabel.Text, c.duplicateLabel);
        EXPECT_EQ(fields.TotalDutyCycle.Text, c.total);
        EXPECT_EQ(fields.TotalDutyCycle.Color, c.totalColor);
        // The preview's bars are red exactly while the total is not 100.
        EXPECT_EQ(results->Charts.DutyChart.Series[0].Color, c.totalColor == EditorColorRed ? ChartRed : ChartLightBlue);

        EXPECT_EQ(editor->ValidateDutyCycle(true), c.valid);
        // The expected messages are built as full records, with kind and buttons, and compared as
        // a whole list. An extra message, a missing one or a different order fails the case.
        std::vector<TShownMessage> expected;
        for (const QString& m : c.messages)
            expected.push_back({m, TSessionMessageKind::Error, {TSessionButton::Ok}});
        EXPECT_EQ(dialogs.Shown, expected);
    }
}

TEST_F(EditorTest, DutyCycleReadsTheEditsNotTheStoredValuesAndLettersCountAsZero)
{
    Editor();
    TypeDutyCycle(FanFlow, FanTime);
    // Parameters 16 to 25 are the times of points 1 to 10, and 26 to 35 their flow percentages. A
    // text that is not a number counts as 0 as a whole, so "2x" is not read as 2: the total is 100
    // - 23 = 77.
    Type(20, "2x"); // point 5: 23 becomes 0
    EXPECT_FALSE(editor->ValidateDutyCycle(false));
    EXPECT_EQ(fields.TotalDutyCycle.Text, "77%");
    EXPECT_EQ(g->Prm.PrmValue(20), 23.0f) << "validation never stores";
}

TEST_F(EditorTest, DutyCyclePreviewIsRedrawnUnlessTheDutyCycleIsSwitchedOff)
{
    features[11] = false;
    Editor();
    TypeDutyCycle(FanFlow, FanTime);
    editor->ValidateDutyCycle(false);
    // Points with time 0 are not drawn: 90 .. 30 % hold time.
    EXPECT_EQ(results->Charts.DutyChart.Series[0].Points.size(), 7u);

    features[11] = true;
    Restart();
    // The series is emptied after the restart, so points drawn earlier cannot hide the result: if
    // it is still empty after the validation, nothing was redrawn.
    results->Charts.DutyChart.Series[0].Points.clear();
    TypeDutyCycle(FanFlow, FanTime);
    editor->ValidateDutyCycle(false);
    EXPECT_TRUE(results->Charts.DutyChart.Series[0].Points.empty());
}

TEST_F(EditorTest, RestoreDutyCycleShowsTheSelectedTypesDefaultAndValidatesSilently)
{
    Editor();
    // This start state is wrong in both ways, with ten equal flows and a total of 150 %. A default
    // that replaced just the flows or just the times would still fail the validation further down.
    TypeDutyCycle({10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {50, 50, 50, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= 10; ++i)
        fields.FlowPercentLabel[i].Text = "point";
    ASSERT_FALSE(editor->ValidateDutyCycle(false));

    // The second argument tells a choice by the user from a type set by the program. True replaces
    // flows, times and point labels with the type's default and validates without a dialog.
    editor->AppTypeChanged(1, true); // the user picks "Pump"
    const int pumpTime[] = {2, 9, 21, 24, 21, 14, 6, 3, 0, 0};
    for (int i = 1; i <= 10; ++i) {
        // For a pump the flows fall from 100 at point 1 (110 - 10) to 10 at point 10 (110 - 100).
        EXPECT_EQ(Text(25 + i), QString::number(110 - 10 * i));
        EXPECT_EQ(Text(15 + i), QString::number(pumpTime[i - 1]));
        EXPECT_TRUE(fields.FlowPercentLabel[i].Text.isEmpty());
    }
    EXPECT_EQ(fields.DuplicateLabel.Text, "");
    EXPECT_EQ(fields.TotalDutyCycle.Text, "100%");
    EXPECT_TRUE(dialogs.Shown.empty());

    // The default of type 2 runs the other way, from 10 % at point 1 up to 100 % at point 10. Code
    // that reads the points must not assume falling flows.
    editor->AppTypeChanged(2, true);
    EXPECT_EQ(Text(26), "10");
    EXPECT_EQ(Text(35), "100");
    EXPECT_EQ(Text(18), "5");

    // A type set by the program (loading a system) keeps the duty cycle.
    TypeDutyCycle(FanFlow, FanTime);
    // The time of point 1 tells the two defaults apart: the fan's is 0 and the pump's 2. It stays
    // 0 here, while the visible rows still switch to the pump's.
    editor->AppTypeChanged(1, false);
    EXPECT_EQ(Text(16), "0");
    EXPECT_TRUE(fields.PumpFlowControlVisible);
    EXPECT_TRUE(fields.MinimumHeadVisible);
    EXPECT_FALSE(fields.FanFlowControlVisible);
}

// Leaving the edit clamps first and validates afterwards. The typed 500 becomes 100 with one beep,
// and the total is taken from the clamped value: 100 - 3 + 100 = 197, not 597. The validation is
// the silent one, so a user moving between points gets no dialog.
TEST_F(EditorTest, LeavingADutyCycleEditClampsAndValidates)
{
    Editor();
    TypeDutyCycle(FanFlow, FanTime);
    Type(17, "500");
    editor->EnterField(17);
    editor->LeaveField(17);
    EXPECT_EQ(Text(17), "100");
    EXPECT_EQ(dialogs.Beeps, 1);
    EXPECT_EQ(fields.TotalDutyCycle.Text, "197%");
    EXPECT_TRUE(dialogs.Shown.empty());
}

// ---------------------------------------------------------------------------
// Range check

struct RangeCase {
    const char* name;
    int parameter;
    QString typed;
    QString shown;
    // Beeps expected from one check. A beep means that the value was clamped; mere reformatting,
    // such as 0.1234 to 0.123, is silent.
    int beeps;
};

// CheckRange works on the edit's text alone: it reads the number, clamps it, and writes it back
// with the parameter's decimals and grouping. The stored parameter must keep its value, because
// storing is the task of Set_Fields with TFieldsMode::Store.
TEST_F(EditorTest, CheckRangeClampsWithABeepAndLeavesTheValueAlone)
{
    // The bounds are compared with the number before it is rounded for display. Parameter 8 takes
    // 0.2, its minimum, without a beep and then shows "0", a text that would itself lie below the
    // minimum.
    const RangeCase cases[] = {
        {"above the maximum", 15, "500", "100", 1},
        {"letters count as 0, inside the range", 14, "abc", "0", 0},
        {"letters count as 0, below the range", 1, "abc", "1", 1},
        {"below the minimum", 2, "-3", "1", 1},
        {"the parameter's decimals", 4, "0.1234", "0.123", 0},
        {"grouped input", 14, "1,234", "1,234", 0},
        {"the minimum itself is no beep", 8, "0.2", "0", 0},
        {"the maximum itself is no beep", 10, "100", "100.0", 0},
        {"head with one decimal", 36, "12.35", "12.4", 0},
        {"per-system rebate keeps its range", 92, "300", "300", 0},
    };
    Editor();
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float value = g->Prm.PrmValue(c.parameter);
        dialogs.Beeps = 0;
        Type(c.parameter, c.typed);
        editor->CheckRange(c.parameter);
        EXPECT_EQ(Text(c.parameter), c.shown);
        EXPECT_EQ(dialogs.Beeps, c.beeps);
        EXPECT_EQ(g->Prm.PrmValue(c.parameter), value);
    }
}

TEST_F(EditorTest, CheckRangeBoundsFollowTheRebateUnitAndThePowerUnit)
{
    Editor();
    // Selecting an entry does not re-check the rebate by itself; the test calls CheckRange or
    // RebateUnitChanged for that. With id 0 the upper bound of parameter 92 is 250, while with id
    // 1 the value 300 is allowed.
    ASSERT_TRUE(fields.RebateUnit.SelectId(0)); // per unit of motor power
    Type(92, "300");
    editor->CheckRange(92);
    EXPECT_EQ(Text(92), "250");
    EXPECT_EQ(dialogs.Beeps, 1);

    // A change of the unit re-checks the rebate against the new bound: 300
    // per system becomes 250 per horsepower, a change of the rebate.
    ASSERT_TRUE(fields.RebateUnit.SelectId(1));
    Type(92, "300");
    editor->RebateUnitChanged(1);
    EXPECT_EQ(Text(92), "300");
    EXPECT_EQ(dialogs.Beeps, 1);
    // The flag is still clear although CheckRange has clamped the rebate once and the unit has
    // changed once. It rises below, when a change of the unit itself forces the rebate from 300
    // down to 250.
    EXPECT_FALSE(editor->LookUp().AutoSearchChanged());
    editor->RebateUnitChanged(0);
    EXPECT_EQ(Text(92), "250");
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_TRUE(editor->LookUp().AutoSearchChanged());

    Type(8, "9000");
    editor->CheckRange(8);
    EXPECT_EQ(Text(8), "9,000") << "horsepower: up to 10000";
    // The bound follows the unit at the time of the check. The edit still reads "9,000", which
    // fits 10000 hp but exceeds 10000 x 0.746 = 7460 kW, so the same text is now clamped with a
    // third beep.
    g->ProjectAnalysis.SetPower_Kw_Selected(true);
    editor->CheckRange(8);
    EXPECT_EQ(Text(8), "7,460") << "kilowatts: 10000 hp in kW";
    EXPECT_EQ(dialogs.Beeps, 3);
}

// ---------------------------------------------------------------------------
// A system into the engine and back

// A fan that uses every input, with values the fields round.
void FillSystem(TWexEnergySystem& s)
{
    // Types are 0 for a fan, 1 for a pump and 2 for a cooling tower. The flow control id set below
    // is looked up in the list of that type, where id 1 of a fan is the outlet damper.
    s.SetApplication_Type(0);
    s.SetApplication_Description("Boiler fan 3");
    s.SetFlow_Control(1);
    s.SetFlow_IsAcrossTheLine(false);
    s.SetAutoSearchDrive(false);
    s.SetAutoSearchChanged(true);
    s.SetCatalog_Number("TQ5000-41-00900");
    s.SetMtr_Hp(900);
    s.SetMtr_Eff(95.8f);
    s.SetFla(110);
    // An index into the voltage list and not a voltage: 0 is "2400" and 1 is "4160".
    s.SetVoltage(1);
    s.SetMotor_Rpm(1780);
    s.SetMotor_Price(12000);
    s.SetMotor_NumberOfTimesRewound(2);
    s.SetMotor_EfficiencyLostPerRewind(1);
    s.SetDrive_Sell_Price(119700);
    s.SetInstallation_Cost(15000);
    s.SetSystems(2);
    s.SetHead(10);
    s.SetHoursSelect(0);
    s.SetHours_PerDay(20);
    s.SetDays_PerWeek(6);
    s.SetWeeks_PerYear(50);
    // Agrees with the rows above it: 20 hours x 6 days x 50 weeks = 6000.
    s.SetHours_PerYear(6000);
    // Chosen to have more decimals than its field shows. The round trip below depends on it, since
    // the rounding is what makes the first store a change.
    s.SetUtility_Rate(0.0845f);
    s.SetAlternate_Rate(0.05f);
    s.SetDemand_Charge(12.5f);
    s.SetDemand_Rebate(1.25f);
    s.SetKw_Kva(1);
    s.SetUtility_MotorPowerRebate(40);
    s.SetUtility_MotorPowerRebateInterval(0);
    s.SetUtility_MotorPowerRebatePer(0);
    s.SetUtility_Name("North Grid");
    for (int i = 1; i <= 10; ++i) {
        s.SetFlow_Percent(i, static_cast<uint16_t>(110 - 10 * i));
        // FanTime counts from 0 and the setters count points from 1, hence the i - 1. The label
        // and the alternate-rate mark go to point 3 alone, so that a shift by one point is
        // noticed.
        s.SetFlow_Time(i, static_cast<uint16_t>(FanTime[static_cast<std::size_t>(i - 1)]));
        s.SetFlow_PercentLabel(i, i == 3 ? "summer" : "");
        s.SetPeak_Select(i, i == 3);
    }
}

// A full round trip: slot to editor, editor to fields, and back into the slot. The first store may
// change the system by rounding, the second must not, or a project would count as modified each
// time a system was merely visited.
TEST_F(EditorTest, ASystemTravelsIntoTheFieldsAndBackUnchanged)
{
    Editor();
    g->SetSystemCount(1);
    FillSystem(Slot(1));
    g->ProjectAnalysis.SetUtility_Rebate(500);
    g->ProjectAnalysis.SetUtility_IncentiveRebateInterval(1);
    // The utility name is the utility page's: reading the fields first gives
    // it to every system, the one loaded too.
    fields.UtilityName.Text = "North Grid";

    // Despite its name this call goes from the stored slot to the editor, and Update_Record_System
    // goes the other way. The tests load in this order, first the transfer and then Set_Fields
    // with Show, before they read or type numbers; typing first would be overwritten by Show.
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    editor->Set_Fields(TFieldsMode::Show);
    EXPECT_EQ(fields.AppType.SelectedId(-1), 0);
    EXPECT_EQ(fields.FanFlowControl.SelectedText(), "Outlet Damper (Ride the Fan Curve)");
    EXPECT_EQ(fields.SystemIndentification.Text, "Boiler fan 3");
    EXPECT_EQ(fields.CatNumber.Text, "TQ5000-41-00900");
    EXPECT_FALSE(fields.AutoSearch.Checked);
    EXPECT_TRUE(editor->LookUp().AutoSearchChanged());
    EXPECT_EQ(fields.VoltageClass.SelectedText(), "4160");
    EXPECT_EQ(fields.KvaKw.SelectedText(), "kVA");
    EXPECT_EQ(fields.RebateUnit.SelectedId(-1), 0);
    EXPECT_TRUE(fields.RebateYearly.Checked);
    EXPECT_FALSE(fields.RebateOneTime.Checked);
    EXPECT_TRUE(fields.Incentive01.Checked);
    EXPECT_FALSE(fields.Incentive02.Checked);
    EXPECT_TRUE(fields.YearSelect1.Checked);
    EXPECT_TRUE(fields.HoursPerDayRowsVisible);
    EXPECT_EQ(fields.UtilityName.Text, "North Grid");
    EXPECT_EQ(fields.FlowPercentLabel[3].Text, "summer");
    EXPECT_TRUE(fields.PeakSelect[3].Checked);
    EXPECT_FALSE(fields.PeakSelect[4].Checked);
    // Pairs of parameter number and expected text. The decimals belong to the parameter: the rates
    // have three, the demand charge two, the head one, and counts and prices none but with
    // grouping.
    const std::pair<int, QString> shown[] = {
        {8, "900"},    {10, "95.8"}, {9, "110.0"}, {96, "1,780"}, {95, "12,000"}, {94, "2"},   {97, "1"},
        {12, "119,700"}, {14, "15,000"}, {15, "2"}, {36, "10.0"}, {1, "20"},      {2, "6"},    {3, "50"},
        {37, "6,000"}, {4, "0.085"}, {5, "0.050"}, {6, "12.50"}, {13, "1.25"},    {7, "500.0"}, {92, "40"},
        {26, "100"},   {35, "10"},   {16, "0"},    {20, "23"},
    };
    for (const auto& [n, text] : shown)
        EXPECT_EQ(Text(n), text) << "parameter " << n;

    // Back into the slot: what the fields show is what is stored. The rate
    // 0.0845 shows with three decimals, so the system now holds 0.085.
    g->ProjectModified = false;
    // Storing sets ProjectModified because the slot differs afterwards: 0.0845 was loaded, "0.085"
    // was shown, and 0.085 is written back.
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_TRUE(g->ProjectModified);
    EXPECT_EQ(Slot(1).GetUtility_Rate(), 0.085f);
    EXPECT_EQ(Slot(1).GetDemand_Charge(), 12.5f);
    EXPECT_EQ(Slot(1).GetFlow_Control(), 1);
    EXPECT_FALSE(Slot(1).GetFlow_IsAcrossTheLine());
    EXPECT_EQ(Slot(1).GetMtr_Hp(), 900.0f);
    EXPECT_EQ(Slot(1).GetKw_Kva(), 1);
    EXPECT_EQ(Slot(1).GetVoltage(), 1);
    EXPECT_EQ(Slot(1).GetFlow_PercentLabel(3), "summer");
    EXPECT_TRUE(Slot(1).GetPeak_Select(3));
    EXPECT_EQ(Slot(1).GetUtility_MotorPowerRebateInterval(), 0);
    EXPECT_TRUE(Slot(1).GetAutoSearchChanged());
    EXPECT_EQ(g->ProjectAnalysis.GetUtility_Rebate(), 500.0f);

    // Storing the same fields again is no change.
    g->ProjectModified = false;
    // The system is loaded again before the second store. It now holds 0.085, which shows as
    // "0.085" and reads back as the same number, so the comparison finds no difference.
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    editor->Set_Fields(TFieldsMode::Show);
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_FALSE(g->ProjectModified);
}

TEST_F(EditorTest, StoringRoundsCountsAndMoneyHalvesToEven)
{
    Editor();
    g->SetSystemCount(1);
    FillSystem(Slot(1));
    Slot(1).SetHoursSelect(1);
    Slot(1).SetKw_Kva(2); // any value above 0 bills in kVA
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    EXPECT_EQ(fields.KvaKw.SelectedText(), "kVA");
    editor->Set_Fields(TFieldsMode::Show);
    EXPECT_TRUE(fields.YearSelect2.Checked);
    EXPECT_FALSE(fields.YearSelect1.Checked);
    EXPECT_TRUE(fields.HoursPerYearRowVisible);
    EXPECT_FALSE(fields.HoursPerDayRowsVisible);
    // Texts stored without leaving their edits (the range check would have
    // reformatted them): the store rounds them itself.
    Type(1, "12.5");   // hours per day
    Type(2, "5.5");    // days per week
    Type(12, "1000.5"); // drive price
    Type(14, "2.5");   // installation cost
    Type(26, "99.5");  // flow percent, point 1
    Type(16, "-4");    // a negative count is 0, not 65532
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_EQ(Slot(1).GetHours_PerDay(), 12);
    EXPECT_EQ(Slot(1).GetDays_PerWeek(), 6);
    EXPECT_EQ(Slot(1).GetDrive_Sell_Price(), 1000.0f);
    EXPECT_EQ(Slot(1).GetInstallation_Cost(), 2.0f);
    EXPECT_EQ(Slot(1).GetFlow_Percent(1), 100);
    EXPECT_EQ(Slot(1).GetFlow_Time(1), 0);
    EXPECT_EQ(Slot(1).GetHoursSelect(), 1);
    // The stored 2 comes back as 1, because the list knows just kW (0) and kVA (1). Loading and
    // storing normalises other positive values.
    EXPECT_EQ(Slot(1).GetKw_Kva(), 1);
    editor->SetHoursSelection(false);
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_EQ(Slot(1).GetHoursSelect(), 0);
}

TEST_F(EditorTest, WhatTheFieldsDoNotStoreKeepsTheStoredSystemsValue)
{
    // Current and voltage rows switched off: they are not stored, so each
    // system keeps its own, not those of the system assembled before it.
    features[24] = true;
    features[25] = true;
    Editor();
    g->SetSystemCount(2);
    FillSystem(Slot(1));
    FillSystem(Slot(2));
    // The two systems differ in current and voltage, so a value carried over from the one handled
    // before would show.
    Slot(2).SetFla(50);
    Slot(2).SetVoltage(0);
    for (int i : {1, 2}) {
        ASSERT_TRUE(editor->Transfer_Record_To_System(i));
        editor->Set_Fields(TFieldsMode::Show);
        Type(9, "5.0");
        // Picks the entry each system does not have: index 0 for system 1, which stores 1, and
        // index 1 for system 2, which stores 0. If the hidden list were stored after all, both
        // voltages would flip.
        fields.VoltageClass.SetItemIndex(i == 1 ? 0 : 1);
        ASSERT_TRUE(editor->Update_Record_System(i));
    }
    EXPECT_EQ(Slot(1).GetFla(), 110.0f);
    EXPECT_EQ(Slot(1).GetVoltage(), 1);
    EXPECT_EQ(Slot(2).GetFla(), 50.0f);
    EXPECT_EQ(Slot(2).GetVoltage(), 0);

    // A negative amount the system refuses leaves the stored rate, not the
    // rate of system 1 stored just before.
    Slot(2).SetUtility_Rate(0.3f);
    // System 1 is stored first on purpose, which leaves its rate of 0.085 as the last one handled.
    // If the refused -1 fell back to that working value instead of the slot's own, system 2 would
    // end with 0.085 and not 0.3.
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    editor->Set_Fields(TFieldsMode::Show);
    ASSERT_TRUE(editor->Update_Record_System(1));
    ASSERT_TRUE(editor->Transfer_Record_To_System(2));
    editor->Set_Fields(TFieldsMode::Show);
    Type(4, "-1");
    ASSERT_TRUE(editor->Update_Record_System(2));
    EXPECT_EQ(Slot(2).GetUtility_Rate(), 0.3f);
}

// Storing in kilowatts goes through the rounded text: 100.5 hp x 0.746 = 74.973 kW, shown as "75",
// stored as 75 kW, which is 75 / 0.746 = about 100.54 hp. Loading and storing therefore shifts the
// horsepower even if the user types nothing.
TEST_F(EditorTest, AKilowattMotorPowerThatDoesNotRoundTrip)
{
    Editor();
    g->ProjectAnalysis.SetPower_Kw_Selected(true);
    g->SetSystemCount(1);
    FillSystem(Slot(1));
    Slot(1).SetMtr_Hp(100.5f); // 74.973 kW
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    editor->Set_Fields(TFieldsMode::Show);
    EXPECT_EQ(Text(8), "75");
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_EQ(Slot(1).GetMtr_Kw(), 75.0f);
    EXPECT_FLOAT_EQ(Slot(1).GetMtr_Hp(), static_cast<float>(75 / 0.746));
    EXPECT_NE(Slot(1).GetMtr_Hp(), 100.5f);
}

TEST_F(EditorTest, ACoolingTowerIsForcedToRunAcrossTheLine)
{
    Editor();
    g->SetSystemCount(1);
    FillSystem(Slot(1));
    Slot(1).SetApplication_Type(2);
    // A cooling tower has no choice of flow control, so the outlet damper's id 1 cannot stand. The
    // transfer replaces it with 4, the bypass, in the slot itself, before any store, and hides the
    // row.
    Slot(1).SetFlow_Control(1); // as a file may hold it
    ASSERT_TRUE(editor->Transfer_Record_To_System(1));
    EXPECT_EQ(Slot(1).GetFlow_Control(), 4) << "loading into the editor writes the stored system";
    EXPECT_TRUE(fields.WetBulbColumnVisible);
    EXPECT_FALSE(fields.FlowControlRowVisible);
    editor->Set_Fields(TFieldsMode::Show);
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_EQ(Slot(1).GetFlow_Control(), 4);
    EXPECT_TRUE(Slot(1).GetFlow_IsAcrossTheLine());
    EXPECT_EQ(editor->GetSystemFlowControl(1), "Bypass");
}

TEST_F(EditorTest, FlowControlComesFromTheTypesListAndBypassIsAcrossTheLine)
{
    Editor();
    g->SetSystemCount(2);
    FillSystem(Slot(2));
    ASSERT_TRUE(editor->Transfer_Record_To_System(2));
    editor->Set_Fields(TFieldsMode::Show);
    // The type is changed as a user's choice, so the pump's default duty cycle replaces the fan's
    // times; the store below then takes 2 for point 1, where the fan had 0.
    editor->AppTypeChanged(1, true);
    ASSERT_TRUE(fields.PumpFlowControl.SelectId(4)); // "Bypass Valve"
    ASSERT_TRUE(editor->Update_Record_System(2));
    EXPECT_EQ(Slot(2).GetApplication_Type(), 1);
    EXPECT_EQ(Slot(2).GetFlow_Control(), 4);
    EXPECT_TRUE(Slot(2).GetFlow_IsAcrossTheLine());
    EXPECT_EQ(Slot(2).GetFlow_Time(1), 2) << "the pump's default duty cycle";

    // With no entry selected the store writes id 3 rather than keeping the 4 from the store
    // before, and the across-the-line mark goes with it. That mark is derived from the flow
    // control, so it must change together with the id.
    fields.PumpFlowControl.SetItemIndex(-1);
    ASSERT_TRUE(editor->Update_Record_System(2));
    EXPECT_EQ(Slot(2).GetFlow_Control(), 3) << "nothing selected";
    EXPECT_FALSE(Slot(2).GetFlow_IsAcrossTheLine());

    EXPECT_FALSE(editor->Transfer_Record_To_System(251));
    EXPECT_FALSE(editor->Update_Record_System(0));
}

TEST_F(EditorTest, ReadingTheFieldsGivesEverySystemTheUtilityName)
{
    Editor();
    g->SetSystemCount(3);
    fields.UtilityName.Text = "Lakeside Power";
    Type(4, "0.2");
    // Store reads the edits into the parameters and hands the utility name to systems 1 to the
    // system count. It runs no range check here: the typed 0.2 arrives as it is.
    editor->Set_Fields(TFieldsMode::Store);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Slot(i).GetUtility_Name(), "Lakeside Power");
    EXPECT_EQ(Slot(4).GetUtility_Name(), "") << "not in use";
    EXPECT_EQ(g->Prm.PrmValue(4), 0.2f);
}

TEST_F(EditorTest, CalculatingASystemOfAMultiSystemProjectTakesTheUtilityPage)
{
    Editor();
    g->SetSystemCount(2);
    FillSystem(Slot(1));
    FillSystem(Slot(2));
    // None of these values match what FillSystem gave the systems, so the rates read later show
    // their source. Rates and charges go to the calculated system, while the rebate of parameter 7
    // and its interval go to the project.
    Type(4, "0.12");
    Type(5, "0.07");
    Type(6, "9.00");
    Type(13, "0.50");
    Type(7, "250.0");
    fields.Incentive01.Checked = false;
    fields.KvaKw.SetItemIndex(0);

    // The project type decides whose rates count. With 0 the typed 0.12 is ignored and system 2
    // keeps 0.0845; with 1 the same call first copies the utility page into the system.
    g->CustomerInfo.Project_Type = 0; // single-system: the system keeps its own rates
    ASSERT_TRUE(editor->Calculate_Single_System(2, 0));
    EXPECT_EQ(Slot(2).GetUtility_Rate(), 0.0845f);

    g->CustomerInfo.Project_Type = 1;
    ASSERT_TRUE(editor->Calculate_Single_System(2, 0));
    EXPECT_EQ(Slot(2).GetUtility_Rate(), 0.12f);
    EXPECT_EQ(Slot(2).GetAlternate_Rate(), 0.07f);
    EXPECT_EQ(Slot(2).GetDemand_Charge(), 9.0f);
    EXPECT_EQ(Slot(2).GetDemand_Rebate(), 0.5f);
    EXPECT_EQ(Slot(2).GetKw_Kva(), 0);
    EXPECT_EQ(Slot(1).GetUtility_Rate(), 0.0845f) << "only the calculated system";
    EXPECT_EQ(g->ProjectAnalysis.GetUtility_Rebate(), 250.0f);
    EXPECT_EQ(g->ProjectAnalysis.GetUtility_IncentiveRebateInterval(), 0);
    // The results show system 2 with the editor's texts.
    EXPECT_EQ(results->Cells.Cell(91).Text, "Boiler fan 3");
    // Result cells have a numbering of their own: cell 36 holds the flow control text, while the
    // editor's parameter 36 is the head.
    EXPECT_EQ(results->Cells.Cell(36).Text, "Outlet Damper (Ride the Fan Curve)");

    EXPECT_FALSE(editor->Calculate_Single_System(3, 0)) << "not a system in use";
}

// A new window bills demand charges per kW: a system stored before any choice
// on the utility page carries kW (0), a value the project file can hold.
TEST_F(EditorTest, DemandChargesStartPerKw)
{
    Editor();
    EXPECT_EQ(fields.KvaKw.SelectedText(), "kW");
    g->SetSystemCount(1);
    // The slot starts with kVA so that the 0 read back can come only from the editor's untouched
    // list. No transfer is made first, since that would set the list from the slot.
    Slot(1).SetKw_Kva(1);
    ASSERT_TRUE(editor->Update_Record_System(1));
    EXPECT_EQ(Slot(1).GetKw_Kva(), 0);
}

TEST(DriveInformation, ConvertsIntoTheProgramsUnitsAndSummarises)
{
    // The texts built below contain formatted numbers, such as "746.0". The scoped format keeps
    // them independent of the machine's locale.
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    Inv_Array mm;
    ASSERT_TRUE(ReadDriveCatalogText("[information]\n"
                                     "dst=CatalogNumber,Height1,Width1,Depth1,Height2,Weight,Motor_Power,Motor_Rpm,"
                                     "Note,Note\n"
                                     "[drives]\n"
                                     "dst=A-1,300,10,0,0,1000,1000,0,2,5\n"
                                     "[notes]\ndst=one\ndst=two\ndst=three\ndst=four\n"
                                     "[units]\ndim=mm\nwgt=kg\npwr=hp\n",
                                     TDriveCatalogReadMode::Load, mm)
                    .Success);
    // The two units are chosen separately: the third argument picks metric or English dimensions
    // and weight, and the first member of the options picks kW over HP. Here lengths become inches
    // while 1000 hp becomes 746 kW.
    const auto english_ = BuildUnits(mm, 0, false, {true, bcmTorveld});
    ASSERT_TRUE(english_);
    // Converted sizes are rounded to whole units: 300 / 25.4 = 11.8 gives 12, and 10 / 25.4 = 0.39
    // gives 0. A small but real width can therefore turn into 0.
    EXPECT_EQ(english_->Drive.Height1, 12.0f); // 300 mm = 11.8 in
    EXPECT_EQ(english_->Drive.Width1, 0.0f);   // 10 mm = 0.39 in
    EXPECT_EQ(english_->Drive.Weight, 2205.0f);
    EXPECT_EQ(english_->UnitsDimensions, "\"");
    EXPECT_EQ(english_->UnitsWeight, "lbs");
    EXPECT_EQ(english_->ResolutionL, 2);
    // No NEMA frame or voltage column: no items; an RPM of 0 is still one.
    EXPECT_EQ(BuildInformation(*english_, mm.SupportedEntries), "Power: 746.0 kW / RPM: 0");
    // Note numbers count from 1, so the drive's 2 picks "two". Its second note, 5, exceeds the
    // four notes listed and is skipped without an error.
    EXPECT_EQ(BuildNotes(*english_, mm.Notes), "two") << "note 5 is not in the catalog";

    const auto metric = BuildUnits(mm, 0, true, {false, bcmTorveld});
    EXPECT_EQ(metric->Drive.Height1, 300.0f) << "already millimetres";
    EXPECT_EQ(metric->Drive.Motor_Power, 1000.0f);
    EXPECT_EQ(metric->UnitsPower, "HP");
    // Drives count from 0 and this catalog has one, so index 1 yields an empty result. Callers
    // must test the result before they use it.
    EXPECT_FALSE(BuildUnits(mm, 1, true, {}));
}

// ---------------------------------------------------------------------------
// Texts and filters

TEST_F(EditorTest, ReportTextsComeFromTheEditorsLists)
{
    Editor();
    g->SetSystemCount(3);
    FillSystem(Slot(1));
    Slot(2).SetApplication_Type(1);
    Slot(2).SetFlow_Control(0);
    Slot(2).SetUtility_MotorPowerRebatePer(1);
    // No voltage has this index. The text is then empty and the number 0, so an unknown voltage is
    // not reported as the nearest or first class.
    Slot(2).SetVoltage(7);
    Slot(3).SetApplication_Type(2);
    struct Row {
        int index;
        QString type, flowControl, rebatePer, voltage;
        double voltageValue;
    } const rows[] = {
        {1, "Fan System", "Outlet Damper (Ride the Fan Curve)", "$/HP", "4160", 4160},
        {2, "Pump System", "Discharge Valve", "$/system", "", 0},
        {3, "Cooling Tower System", "Bypass", "$/system", "2400", 2400},
        {4, "N/A", "Bypass", "", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(editor->GetSystemType(r.index), r.type);
        EXPECT_EQ(editor->GetSystemFlowControl(r.index), r.flowControl);
        EXPECT_EQ(editor->GetSystemMotorPowerRebatePer(r.index), r.rebatePer);
        EXPECT_EQ(editor->GetSystemVoltage(r.index), r.voltage);
        EXPECT_EQ(editor->GetSystemVoltageValue(r.index), r.voltageValue);
    }
    // An id absent from the list gives an empty text, not the name of a neighbouring entry. The
    // catalog number behaves differently: a system without one answers "N/A".
    Slot(1).SetFlow_Control(2); // a custom curve, not in the shipped lists
    EXPECT_EQ(editor->GetSystemFlowControl(1), "");
    EXPECT_EQ(editor->GetSystemCatalogNumber(1), "TQ5000-41-00900");
    EXPECT_EQ(editor->GetSystemCatalogNumber(2), "N/A");
    EXPECT_EQ(editor->GetPowerUnits(), "HP");
    EXPECT_EQ(editor->GetPressureUnits(), "ft wg");
    // The unit texts are read from the project and the options at each call, so switching them
    // takes effect without restarting the editor.
    g->ProjectAnalysis.SetPower_Kw_Selected(true);
    g->Options.MetricUnits = true;
    EXPECT_EQ(editor->GetPowerUnits(), "kW");
    EXPECT_EQ(editor->GetPressureUnits(), "kPa");
}

TEST_F(EditorTest, ListsFollowTheFeatureSwitchesAndTheSetupNames)
{
    features[7] = false;
    features[29] = true;
    features[6] = true;
    Editor();
    const auto items = [](const TIdList& l) {
        std::vector<std::pair<QString, int32_t>> v;
        for (const auto& i : l.Items())
            v.emplace_back(i.Text, i.Id);
        return v;
    };
    using Items = std::vector<std::pair<QString, int32_t>>;
    // The ids are not the positions: "Bypass Damper" stands first with id 4, and id 0 comes
    // second. Stored systems hold ids, so a list may lose or reorder entries without changing what
    // a system means.
    EXPECT_EQ(items(fields.AppType), (Items{{"Fan", 0}, {"Pump", 1}}));
    EXPECT_EQ(items(fields.FanFlowControl),
              (Items{{"Bypass Damper", 4}, {"Inlet Guide Vane", 0}, {"Custom 1", 2}, {"Custom 2", 3}}));
    EXPECT_EQ(items(fields.PumpFlowControl),
              (Items{{"Bypass Valve", 4}, {"Discharge Valve", 0}, {"Custom 1", 2}, {"Custom 2", 3}}));
    EXPECT_EQ(items(fields.RebateUnit), (Items{{"$/HP", 0}, {"$/system", 1}}));

    // The setup dialog renames the custom curves and the rebate unit in place.
    fields.FanFlowControl.SelectId(3);
    setup->CustomTitle2.Text = "Vortex damper";
    setup->Save_Opt();
    // The entry is found by id 3 and its text replaced in place. Rebuilding the list instead could
    // lose the selection, which must still be id 3 afterwards.
    EXPECT_EQ(fields.FanFlowControl.ItemText(3, {}), "Vortex damper");
    EXPECT_EQ(fields.PumpFlowControl.ItemText(3, {}), "Vortex damper");
    EXPECT_EQ(fields.FanFlowControl.SelectedId(-1), 3);
}

TEST_F(EditorTest, FeatureSwitchesHideTheirRows)
{
    struct Row {
        int feature;
        // A pointer to member lets one table drive the loop: fields.*flag reads the row's flag
        // from the fields object.
        bool TEditorFields::*flag;
        bool visibleWhenOff; // the flag's value while the feature is switched off
    } const rows[] = {
        {1, &TEditorFields::ApplicationTypeRowVisible, false},
        {4, &TEditorFields::DriveSelectionPanelVisible, false},
        {10, &TEditorFields::DriveMotorEfficiencyRowVisible, false},
        {11, &TEditorFields::DutyCyclePanelVisible, false},
        {13, &TEditorFields::FlowPercentLabelsVisible, false},
        {14, &TEditorFields::TimeEditsReadOnly, true},
        {17, &TEditorFields::FlowEditsReadOnly, true},
        {19, &TEditorFields::EfficiencyLostPerRewindRowVisible, false},
        {20, &TEditorFields::TimesRewoundRowVisible, false},
        {21, &TEditorFields::MotorPriceRowVisible, false},
        {22, &TEditorFields::RpmRowVisible, false},
        {24, &TEditorFields::FlaRowVisible, false},
        {25, &TEditorFields::VoltageRowVisible, false},
        {27, &TEditorFields::SystemsRowVisible, false},
        {40, &TEditorFields::AlternateRateVisible, false},
        {41, &TEditorFields::DemandChargePanelVisible, false},
        {42, &TEditorFields::DemandRebateRowVisible, false},
        {43, &TEditorFields::UtilityRebatePanelVisible, false},
        {44, &TEditorFields::IncentiveIntervalVisible, false},
        {45, &TEditorFields::MotorRebatePanelVisible, false},
        {46, &TEditorFields::MotorRebateIntervalVisible, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.feature);
        features.clear();
        // Every switch in the table is written, true for the tested row and false for the others,
        // so that no default decides the outcome.
        for (const Row& other : rows)
            features[other.feature] = other.feature == r.feature;
        Restart();
        // All 21 flags are checked for each of the 21 switches. A switch that also hid a
        // neighbour's row would fail here, which a check of its own flag would miss.
        for (const Row& other : rows)
            EXPECT_EQ(fields.*other.flag, other.feature == r.feature ? other.visibleWhenOff : !other.visibleWhenOff)
                << "feature " << other.feature;
    }
    // Read-only duty-cycle texts move down to the labels' line.
    EXPECT_EQ(fields.ParameterEdit(26)->Top(), 0);
    // Switch 17 moves the flow texts from 0 to 4. The time texts have their own switch, 14, which
    // is still off, so they stay at 0.
    features[17] = true;
    Restart();
    EXPECT_EQ(fields.ParameterEdit(26)->Top(), 4);
    EXPECT_EQ(fields.ParameterEdit(16)->Top(), 0);

    // The assignment replaces the whole set, so switch 17 from the step before is gone. The four
    // together leave no use for the kW/kVA choice or the alternate-rate marks.
    features = {{41, true}, {42, true}, {44, true}, {40, true}};
    Restart();
    EXPECT_FALSE(fields.KvaKwVisible);
    EXPECT_FALSE(fields.PeakSelect[5].Visible);
    EXPECT_EQ(fields.UtilityRebateDescription,
              "Some utilities offer a one-time incentive for customers that install a drive system.");
}

TEST_F(EditorTest, GraphNeedsASingleSystemProjectWithAValidDutyCycle)
{
    Editor();
    TypeDutyCycle(FanFlow, FanTime);
    EXPECT_TRUE(editor->GraphClick());
    // Raises the time of point 1 from 0 to 1 and the total to 101 %, so the graph is refused and
    // the user is told why.
    Type(16, "1");
    EXPECT_FALSE(editor->GraphClick());
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    g->CustomerInfo.Project_Type = 1;
    // The duty cycle is valid again, so this refusal is due to the project type alone, which is
    // tested before any message can appear.
    Type(16, "0");
    EXPECT_FALSE(editor->GraphClick());
    EXPECT_EQ(dialogs.Shown.size(), 1u) << "no check in a multi-system project";
}

TEST(IdList, SelectsAndNamesByObjectId)
{
    TIdList l;
    l.AddItem("a", 4);
    // An id of -1 marks an entry to leave out: it is not added, and "b" takes position 1 instead
    // of 2.
    l.AddItem("none", -1);
    l.AddItem("b", 0);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.SelectedId(7), 7);
    EXPECT_TRUE(l.SelectId(0));
    EXPECT_EQ(l.ItemIndex(), 1);
    EXPECT_FALSE(l.SelectId(9));
    EXPECT_EQ(l.SelectedId(7), 0) << "an absent id keeps the selection";
    EXPECT_EQ(l.IndexOfId(4), 0);
    EXPECT_EQ(l.IndexOfId(9), -1);
    EXPECT_EQ(l.ItemId(2), std::nullopt);
    EXPECT_EQ(l.ItemText(9, "dflt"), "dflt");
    EXPECT_TRUE(l.ReplaceText(4, "c"));
    EXPECT_EQ(l.SelectedText(), "b");
    // A position past the end clears the selection, unlike an unknown id passed to SelectId, which
    // leaves it as it was.
    l.SetItemIndex(5);
    EXPECT_EQ(l.ItemIndex(), -1);
}

TEST(KeyFilters, KeepOnlyWhatEachFieldTakes)
{
    const TWexNumberFormat english;
    // The first symbol is the decimal separator and the second the grouping one. KeyLock accepts
    // both of them, which is why "," passes for German and English but not for Swiss, and "’" for
    // Swiss alone.
    const TWexNumberFormat german = TWexNumberFormat::FromSymbols(",", ".");
    const TWexNumberFormat swiss = TWexNumberFormat::FromSymbols(".", "’");
    struct Row {
        char16_t key;
        // True means that the key is kept. Backspace has to pass the number, name and zip filters,
        // or typed text could not be corrected there. Digits are ASCII only for KeyLock and the
        // zip filter, so a digit test by Unicode category would be too wide.
        bool keyLockEnglish, keyLockGerman, keyLockSwiss, combo, name, zip;
    } const rows[] = {
        {u'7', true, true, true, true, true, true},
        {u'\b', true, true, true, false, true, true},
        {u'-', true, true, true, true, true, false},
        {u'.', true, true, true, true, true, false},
        {u',', true, true, false, true, true, false},
        {u'’', false, false, true, true, true, false},
        {u'e', false, false, false, true, true, false},
        {u' ', false, false, false, true, true, false},
        {u'=', false, false, false, true, false, false},
        {u'[', false, false, false, true, false, false},
        {u']', false, false, false, true, false, false},
        {u'٣', false, false, false, true, true, false}, // an Arabic-Indic digit
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.key));
        const QChar key(r.key);
        EXPECT_EQ(KeyLock(key, english), r.keyLockEnglish);
        EXPECT_EQ(KeyLock(key, german), r.keyLockGerman);
        EXPECT_EQ(KeyLock(key, swiss), r.keyLockSwiss);
        EXPECT_EQ(ComboLock(key), r.combo);
        EXPECT_EQ(NameKeyFilter(key), r.name);
        EXPECT_EQ(ZipKeyFilter(key), r.zip);
    }
    // A locale with one character for both separators reads "." and ",".
    const TWexNumberFormat same = TWexNumberFormat::FromSymbols(",", ",");
    EXPECT_TRUE(KeyLock(u'.', same));
    EXPECT_TRUE(KeyLock(u',', same));
}

} // namespace
