// System inputs: setters and their events, hp/kW pairing, handler list,
// Clear, Clone, IsEqual.
#include "EngineFixtures.h"

#include <gtest/gtest.h>

namespace {

// Create has to come before the handler is attached, because AddChangeEventHandler returns false
// on an object that was never created. From then on the events s raises collect in rec.values in
// the order raised.
struct SystemTest : ::testing::Test {
    TWexEnergySystem s;
    EventRecorder rec;
    void SetUp() override
    {
        ASSERT_TRUE(s.Create());
        ASSERT_TRUE(s.AddChangeEventHandler(rec.Handler()));
    }
};

} // namespace

TEST_F(SystemTest, AcceptedChangesAreAnnouncedOnce)
{
    s.SetUtility_Rate(0.12f);
    s.SetUtility_Rate(0.12f); // same value: no event
    s.SetFlow_Time(3, 20);
    s.SetFlow_PercentLabel(2, "Low");
    s.SetFlow_PercentLabel(2, "low"); // labels compare case-sensitively
    s.SetFlow_Control(2);
    s.SetSystems(3);
    // Seven calls give six events: the repeated rate adds none, while "Low" to "low" counts as a
    // change. The vectors also compare order, so a setter that announces late fails here too.
    EXPECT_EQ(rec.values, (std::vector<TWexEnergySystemValue>{esvUtility_Rate, esvFlow_Time, esvFlow_PercentLabel,
                                                               esvFlow_PercentLabel, esvFlow_Type,
                                                               esvNumberOfSystems}));
}

TEST_F(SystemTest, NegativeAmountsAreIgnored)
{
    using Setter = void (TWexEnergySystem::*)(float);
    using Getter = float (TWexEnergySystem::*)() const;
    const std::pair<Setter, Getter> money[] = {
        {&TWexEnergySystem::SetAlternate_Rate, &TWexEnergySystem::GetAlternate_Rate},
        {&TWexEnergySystem::SetDemand_Charge, &TWexEnergySystem::GetDemand_Charge},
        {&TWexEnergySystem::SetDemand_Rebate, &TWexEnergySystem::GetDemand_Rebate},
        {&TWexEnergySystem::SetDrive_MotorEfficiency, &TWexEnergySystem::GetDrive_MotorEfficiency},
        {&TWexEnergySystem::SetDrive_Sell_Price, &TWexEnergySystem::GetDrive_Sell_Price},
        {&TWexEnergySystem::SetInstallation_Cost, &TWexEnergySystem::GetInstallation_Cost},
        {&TWexEnergySystem::SetMotor_EfficiencyLostPerRewind, &TWexEnergySystem::GetMotor_EfficiencyLostPerRewind},
        {&TWexEnergySystem::SetMotor_NumberOfTimesRewound, &TWexEnergySystem::GetMotor_NumberOfTimesRewound},
        {&TWexEnergySystem::SetMotor_Price, &TWexEnergySystem::GetMotor_Price},
        {&TWexEnergySystem::SetMtr_Eff, &TWexEnergySystem::GetMtr_Eff},
        {&TWexEnergySystem::SetUtility_MotorPowerRebate, &TWexEnergySystem::GetUtility_MotorPowerRebate},
        {&TWexEnergySystem::SetUtility_Rate, &TWexEnergySystem::GetUtility_Rate},
        {&TWexEnergySystem::SetMtr_Hp, &TWexEnergySystem::GetMtr_Hp},
        {&TWexEnergySystem::SetMtr_Kw, &TWexEnergySystem::GetMtr_Kw},
    };
    // Each pair first takes 5, so the rejected -1 must leave 5 behind and not 0. Exact comparison
    // works because a float holds 5 exactly.
    for (const auto& [set, get] : money) {
        (s.*set)(5);
        (s.*set)(-1);
        EXPECT_EQ((s.*get)(), 5);
    }
    s.SetMotor_Rpm(1800);
    s.SetMotor_Rpm(-1);
    EXPECT_EQ(s.GetMotor_Rpm(), 1800);
}

TEST_F(SystemTest, MotorPowerPairing)
{
    // Setting hp fills in kW with 0.746 kW per hp, 100 * 0.746 = 74.6, but announces hp alone.
    s.SetMtr_Hp(100);
    EXPECT_FLOAT_EQ(s.GetMtr_Kw(), 74.6f);
    s.SetMtr_Kw(74.6f); // the pair already holds it
    EXPECT_EQ(rec.values, (std::vector<TWexEnergySystemValue>{esvMotor_PowerHp}));

    // The way back divides: 149.2 / 0.746 = 200 hp. The kW event comes first, then the hp event.
    s.SetMtr_Kw(149.2f);
    EXPECT_FLOAT_EQ(s.GetMtr_Hp(), 200);
    // A kW change changes the hp the analysis uses, so it is announced too.
    EXPECT_EQ(rec.values, (std::vector<TWexEnergySystemValue>{esvMotor_PowerHp, esvMotor_PowerKw, esvMotor_PowerHp}));

    s.SetMtr_Hp(-1);
    EXPECT_FLOAT_EQ(s.GetMtr_Hp(), 200);

    TWexEnergyUnitSettings kw{true, bcmTorveld};
    // The system keeps the pointer and reads the settings at each use, as the later edits of kw
    // show, so kw must stay alive while s uses it.
    s.SetUnitSettings(&kw);
    // With kW selected, Motor_Power stands for the kW half of the pair, so 74.6 is stored as kW
    // and gives 100 hp.
    s.SetMotor_Power(74.6f);
    EXPECT_FLOAT_EQ(s.GetMotor_Power(), 74.6f);
    EXPECT_FLOAT_EQ(s.GetMtr_Hp(), 100);
    // Only the reading changes: the same stored pair now answers with its hp half.
    kw.Power_Kw_Selected = false;
    EXPECT_FLOAT_EQ(s.GetMotor_Power(), 100);
    // This mode converts with 0.7457, so 10 hp gives 7.457 kW where the other mode would give
    // 7.46.
    kw.CompatibilityMode = bcmOstrand;
    s.SetMtr_Hp(10);
    EXPECT_FLOAT_EQ(s.GetMtr_Kw(), 7.457f);
}

TEST_F(SystemTest, DirectPropertiesRaiseNoEvent)
{
    s.SetApplication_Description("Fan 1");
    s.SetCatalog_Number("TQ5-0400-4");
    s.SetUtility_Name("Power Co");
    s.SetAutoSearchDrive(true);
    s.SetAutoSearchChanged(true);
    s.SetFla(52.5f);
    s.SetHead(10);
    // The values read back below show that these setters do store their input and merely stay
    // silent.
    s.SetVoltage(1);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(s.GetCatalog_Number(), "TQ5-0400-4");
    EXPECT_EQ(s.GetVoltage(), 1);
}

TEST_F(SystemTest, PointIndexesOutsideOneToTen)
{
    // 0 and 11 are the nearest indexes outside the range. The setters drop the value without an
    // event, and the getters answer 0, false or an empty label instead of reading outside the
    // arrays.
    for (int p : {0, 11, -3}) {
        s.SetFlow_Percent(p, 50);
        s.SetFlow_Time(p, 50);
        s.SetPeak_Select(p, true);
        s.SetFlow_PercentLabel(p, "x");
        EXPECT_EQ(s.GetFlow_Percent(p), 0);
        EXPECT_EQ(s.GetFlow_Time(p), 0);
        EXPECT_FALSE(s.GetPeak_Select(p));
        EXPECT_EQ(s.GetFlow_PercentLabel(p), "");
    }
    EXPECT_TRUE(rec.values.empty());
}

TEST_F(SystemTest, HandlerRegistration)
{
    EventRecorder other;
    EXPECT_TRUE(s.AddChangeEventHandler(rec.Handler())); // again: still one registration
    EXPECT_TRUE(s.RemoveChangeEventHandler(other.Handler())); // never registered: still success
    EXPECT_FALSE(s.AddChangeEventHandler({}));                // unassigned
    EXPECT_TRUE(s.AddChangeEventHandler(other.Handler()));
    // One change reaches each recorder once, although rec was added twice.
    s.SetKw_Kva(1);
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(other.values.size(), 1u);
    // A single removal is enough after the double add, so the next change reaches only the other
    // recorder.
    EXPECT_TRUE(s.RemoveChangeEventHandler(rec.Handler()));
    s.SetKw_Kva(0);
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(other.values.size(), 2u);
}

TEST(System, UninitialisedObjectDoesNothing)
{
    TWexEnergySystem s;
    EventRecorder rec;
    EXPECT_FALSE(s.AddChangeEventHandler(rec.Handler()));
    s.SetMtr_Hp(100);
    EXPECT_EQ(s.GetMtr_Hp(), 0);
    EXPECT_FALSE(s.Clear());
    // Starts as true so that the check proves IsEqual writes false. The flag tells whether a
    // comparison could be made at all; the return value tells whether the inputs match.
    bool success = true;
    TWexEnergySystem other;
    other.Create();
    EXPECT_FALSE(s.IsEqual(success, &other));
    EXPECT_FALSE(success);
    EXPECT_FALSE(other.IsEqual(success, nullptr));
    EXPECT_FALSE(success);
    EXPECT_FALSE(other.Clone(nullptr));
}

TEST_F(SystemTest, ClearAnnouncesOnlyRealChanges)
{
    EXPECT_TRUE(s.Clear());
    EXPECT_TRUE(rec.values.empty()); // everything is already zero

    s.SetDays_PerWeek(7);
    s.SetFlow_Time(10, 5);
    s.SetCatalog_Number("X");
    // Drops the events of the three setters above, so only those raised by Clear are compared.
    rec.values.clear();
    EXPECT_TRUE(s.Clear());
    // The catalog number is emptied too but stays out of the list, because its changes are silent.
    EXPECT_EQ(rec.values, (std::vector<TWexEnergySystemValue>{esvOperation_DaysPerWeek, esvFlow_Time}));
    EXPECT_EQ(s.GetCatalog_Number(), "");
}

TEST_F(SystemTest, CloneCopiesEveryInputAndIsEqualSeesThem)
{
    TWexEnergySystem src;
    src.Create();
    SetSystemStartupDefaults(src);
    MakeReferenceSystem(src);
    // 80 / 0.746 gives about 107.24 hp.
    src.SetMtr_Kw(80); // hp follows from kW, so both fields differ from a plain hp entry
    src.SetApplication_Description("Boiler fan");
    src.SetFlow_PercentLabel(4, "Night");
    src.SetPeak_Select(2, true);
    src.SetFla(40);
    src.SetVoltage(1);
    src.SetUtility_Name("Grid");
    src.SetAutoSearchChanged(true);

    bool success = false;
    EXPECT_FALSE(s.IsEqual(success, &src));
    EXPECT_TRUE(success);
    EXPECT_TRUE(s.Clone(&src));
    EXPECT_TRUE(s.IsEqual(success, &src));
    EXPECT_TRUE(success);
    // Compared exactly: a clone that derived one half again from the other could differ in the
    // last digits.
    EXPECT_EQ(s.GetMtr_Hp(), src.GetMtr_Hp());
    EXPECT_EQ(s.GetMtr_Kw(), src.GetMtr_Kw());

    rec.values.clear();
    EXPECT_TRUE(s.Clone(&src)); // nothing differs: nothing announced
    EXPECT_TRUE(rec.values.empty());

    // One label is enough to make the systems unequal, yet success stays true because the
    // comparison itself worked.
    s.SetFlow_PercentLabel(4, "Day");
    EXPECT_FALSE(s.IsEqual(success, &src));
    EXPECT_TRUE(success);
}

TEST(System, FreshlyClearedObjectsAreEqual)
{
    TWexEnergySystem a, b;
    a.Create();
    b.Create();
    // Only a is cleared, so equality shows that Clear returns to the state Create leaves behind.
    a.Clear();
    bool success = false;
    EXPECT_TRUE(a.IsEqual(success, &b));
    EXPECT_TRUE(success);
}

TEST(System, StartupDefaultsAndChartArrays)
{
    TWexEnergySystem s;
    s.Create();
    SetSystemStartupDefaults(s);
    EXPECT_TRUE(s.GetAutoSearchDrive());
    EXPECT_EQ(s.GetSystems(), 1);
    EXPECT_EQ(s.GetUtility_MotorPowerRebateInterval(), 1);
    EXPECT_EQ(s.GetUtility_MotorPowerRebatePer(), 1);
    EXPECT_FALSE(s.GetFlow_IsAcrossTheLine());
    TFlowPercentArray_Single percent, time;
    s.Flow_Percent_AsArray(percent);
    s.Flow_Time_AsArray(time);
    // Shares of operating time in percent, adding up to 100. This list counts from 0 while the
    // chart arrays count points from 1, hence p - 1 below.
    const float expectedTime[] = {0, 3, 9, 21, 23, 23, 16, 5, 0, 0};
    for (int p = 1; p <= 10; ++p) {
        // The flow falls in steps of ten, from 100 % at point 1 to 10 % at point 10.
        EXPECT_EQ(percent[p], 110.0f - 10.0f * p);
        EXPECT_EQ(time[p], expectedTime[p - 1]);
    }
}
