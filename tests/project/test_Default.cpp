// Parameter table and project globals: set-up and its fatal errors, display
// formats, accessors, built-in tables and the program's model.
#include "Default.h"
#include "VarG5Globals.h"
#include "WexProgramEnvironment.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Runs the parameter table against in-memory forms and checks both sides of each binding. Forms
// creates the edits by name, Bind hands them to the table as its two owners, and Setup then finds
// them through FindComponent, so the order is create, bind, set up. The later tests use the
// built-in tables, the globals and the message routing directly. Number format, debug sink,
// message handler and logging rules are shared beyond one test, so the code that changes them puts
// them back, by a scoped object or by hand.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Collects DebugMessage output for the life of the object.
struct DebugCapture {
    std::vector<std::string> lines;
    // Must stay declared after lines: members are built in order, and the sink may append as soon
    // as it is set. The lambda keeps this object's address, so a capture has to stay where it was
    // created.
    TWexDebugSink previous = SetDebugMessageSink([this](std::string_view t) { lines.emplace_back(t); });
    // The body runs before the members are destroyed, so the sink is gone before lines is. Nested
    // captures must end in reverse order, or an older sink comes back too late.
    ~DebugCapture() { SetDebugMessageSink(previous); }
};

// A form of plain edits and other named components, as the table finds them.
class TPlainPrmControlOwner : public IPrmControlOwner {
public:
    // Asking for the same name twice gives the same edit, so references handed out earlier stay
    // valid.
    TPlainPrmEdit& AddEdit(const QString& name)
    {
        // For a new name operator[] stores an empty pointer first; taking it by reference lets the
        // line below fill the map's own entry.
        auto& edit = m_edits[name];
        if (!edit)
            edit = std::make_unique<TPlainPrmEdit>();
        return *edit;
    }
    void AddOtherComponent(const QString& name) { m_others[name] = true; }
    TPlainPrmEdit* Edit(const QString& name)
    {
        // Uses find, not operator[], because a look-up must not add an empty entry for a name that
        // was never created.
        const auto it = m_edits.find(name);
        return it == m_edits.end() ? nullptr : it->second.get();
    }
    // Has three answers: an edit, a null pointer for a component that exists but is no edit, and
    // nullopt for an unknown name. The caller must test the optional before the pointer, since
    // Setup reports the last two with different errors.
    std::optional<IPrmEdit*> FindComponent(const QString& name) override
    {
        if (auto* edit = Edit(name))
            return edit;
        // Gives an optional that holds a null pointer, which is not the same as an empty one.
        if (m_others.count(name) != 0)
            return nullptr;
        return std::nullopt;
    }

private:
    std::map<QString, std::unique_ptr<TPlainPrmEdit>> m_edits;
    std::map<QString, bool> m_others;
};

// The two forms with every edit the set-up binds.
struct Forms {
    TPlainPrmControlOwner main, setup;
    Forms()
    {
        // Pads to two digits, so 1 gives A101 and 36 gives A136. The gaps are numbers bound to the
        // set-up form: 11 is VfdE100, 38 to 41 are the CfpLbs edits and 42 to 91 the curves.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 36, 37, 92, 93, 94, 95, 96, 97})
            main.AddEdit(QStringLiteral("A1%1").arg(n, 2, 10, QChar(u'0')));
        // The duty cycle: A116 to A125 hold the times of points 1 to 10, A126 to A135 their flow
        // percentages.
        for (int n = 16; n <= 35; ++n)
            main.AddEdit(QStringLiteral("A1%1").arg(n));
        for (const char* name : {"VfdE100", "CfpLbs", "CfpLbs1", "CfpLbs2", "CfpLbs3"})
            setup.AddEdit(name);
        // Five curves of ten points, named from 100 down to 10, fill parameters 42 to 91. DE100 is
        // 42, DE10 is 51 and C2E10 is 42 + 5 * 10 - 1 = 91.
        for (const char* base : {"DE", "IvE", "VaE", "C1E", "C2E"})
            for (int p = 100; p >= 10; p -= 10)
                setup.AddEdit(QString::fromLatin1(base) + QString::number(p));
    }
    // Call before Setup. The table gets the addresses of the two owners, so this object must not
    // move or go away while the table uses them.
    void Bind(TPrmTable& table)
    {
        table.SetOwner(poMainWindow, &main);
        table.SetOwner(poSetupForm, &setup);
    }
};

class PrmTableTest : public ::testing::Test {
protected:
    // Declared first so that the English format already holds while the table is built and set up,
    // whatever the machine's locale.
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    TVarg5Defaults defaults = TVarg5Defaults::Startup();
    TPrmTable table{defaults};
    Forms forms;

    void SetUp() override
    {
        forms.Bind(table);
        // An empty optional means no error. A fatal failure here keeps the test body from running
        // on a half-built table.
        ASSERT_EQ(table.Setup(), std::nullopt);
    }
};

TEST_F(PrmTableTest, SetupBindsEveryEditAndFillsTheEntries)
{
    EXPECT_EQ(table.PrmControl(1), forms.main.Edit("A101"));
    EXPECT_EQ(table.PrmControl(25), forms.main.Edit("A125"));
    EXPECT_EQ(table.PrmControl(11), forms.setup.Edit("VfdE100"));
    EXPECT_EQ(table.PrmControl(38), forms.setup.Edit("CfpLbs"));
    EXPECT_EQ(table.PrmControl(42), forms.setup.Edit("DE100"));
    EXPECT_EQ(table.PrmControl(51), forms.setup.Edit("DE10"));
    EXPECT_EQ(table.PrmControl(91), forms.setup.Edit("C2E10"));
    EXPECT_EQ(table.PrmControl(97), forms.main.Edit("A197"));

    const PRM_REC* e = table.Entry(43);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->Default_Value, 1.07f);
    // After set-up the working value equals the default.
    EXPECT_FLOAT_EQ(e->Value_Index, 1.07f);
    // The order is minimum, maximum, step size.
    EXPECT_EQ(e->Range_Step, (std::array<float, 3>{0, 1.5f, 10000}));
    EXPECT_EQ(e->Num, 43);
    EXPECT_EQ(e->Edit_Type, vetEdit);
    EXPECT_EQ(table.PrmTitle(4), "Base Rate");
    EXPECT_EQ(table.PrmTitle(93), "New Motor Eff.");
    EXPECT_EQ(table.PrmDefaultText(19), "21"); // fan duty cycle, point 4
    EXPECT_EQ(table.PrmDefaultText(30), "60");
}

// Each named parameter is the one its edit is named after.
TEST_F(PrmTableTest, NamedParametersAreBoundToTheirEdits)
{
    using P = TParameter;
    // The unary plus turns the enumerator into its table number, so named parameters and computed
    // ones such as FlowTimeParameter(10) fit in one list.
    const std::pair<int, const char*> main[] = {
        {+P::HoursPerDay, "A101"}, {+P::DaysPerWeek, "A102"}, {+P::WeeksPerYear, "A103"}, {+P::UtilityRate, "A104"},
        {+P::AlternateRate, "A105"}, {+P::DemandCharge, "A106"}, {+P::UtilityRebate, "A107"},
        {+P::MotorPower, "A108"}, {+P::MotorFla, "A109"}, {+P::MotorEfficiency, "A110"}, {+P::DrivePrice, "A112"},
        {+P::DemandRebate, "A113"}, {+P::InstallationCost, "A114"}, {+P::Systems, "A115"},
        {FlowTimeParameter(1), "A116"}, {FlowTimeParameter(10), "A125"}, {FlowPercentParameter(1), "A126"},
        {FlowPercentParameter(10), "A135"}, {+P::MinimumHead, "A136"}, {+P::HoursPerYear, "A137"},
        {+P::MotorPowerRebate, "A192"}, {+P::DriveMotorEfficiency, "A193"}, {+P::TimesRewound, "A194"},
        {+P::MotorPrice, "A195"}, {+P::MotorRpm, "A196"}, {+P::EfficiencyLostPerRewind, "A197"}};
    for (const auto& [n, edit] : main)
        EXPECT_EQ(table.PrmControl(n), forms.main.Edit(edit)) << edit;
    // A curve is listed by its first point only; the points after it follow in number order.
    const std::pair<P, const char*> setup[] = {
        {P::DriveEfficiency, "VfdE100"}, {P::CarbonCustom, "CfpLbs"},     {P::CarbonCoal, "CfpLbs1"},
        {P::CarbonNaturalGas, "CfpLbs2"}, {P::CarbonOil, "CfpLbs3"},      {P::OutletDamper1, "DE100"},
        {P::InletVane1, "IvE100"},        {P::ThrottlingValve1, "VaE100"}, {P::CustomCurve1First, "C1E100"},
        {P::CustomCurve2First, "C2E100"}};
    for (const auto& [p, edit] : setup)
        EXPECT_EQ(table.PrmControl(+p), forms.setup.Edit(edit)) << edit;
}

TEST_F(PrmTableTest, ValuesShowWithTheDecimalsOfTheirStepSize)
{
    EXPECT_EQ(table.PrmDefaultText(4), "0.100");
    EXPECT_EQ(table.PrmDefaultText(42), "1.1100");
    EXPECT_EQ(table.PrmDefaultText(12), "0");
    EXPECT_EQ(table.PrmDefaultText(10), "87.9");
    EXPECT_EQ(table.PrmDefaultText(6), "0.10");
    // The flag leaves out the thousand separators.
    EXPECT_EQ(table.FormatPrmValue(12, false, 1234567), "1,234,567");
    EXPECT_EQ(table.FormatPrmValue(12, true, 1234567), "1234567");

    // Each limit belongs to the lower group: up to 1 gives no decimals, up to 10 one, up to 100
    // two, up to 1000 three, and anything above gives four. So 1000 shows three decimals and 1001
    // four.
    const std::pair<float, int> steps[] = {{0.5f, 0}, {1, 0}, {1.5f, 1}, {10, 1}, {11, 2},
                                           {100, 2}, {1000, 3}, {1001, 4}, {10000, 4}};
    for (const auto& [step, decimals] : steps)
        EXPECT_EQ(DecimalsFromStepSize(step), decimals) << step;

    // A value shows as the decimal it was entered as: 0.0845 is stored as the
    // float just below it and still shows as 0.085.
    table.SetPrmValue(4, true, 0.0845f);
    EXPECT_EQ(table.PrmValueText(4), "0.085");
    EXPECT_EQ(forms.main.Edit("A104")->Text(), "0.085");
    table.SetPrmValue(4, false, 0.1f);

    // Overrides the fixture's English format until the test ends. The table was set up in English,
    // yet shows German text now, so the format is looked up when a value is shown, not kept from
    // set-up.
    TWexScopedNumberFormat german(TWexNumberFormat::FromSymbols(",", "."));
    EXPECT_EQ(table.PrmValueText(4), "0,100");
    table.SetPrmValue(14, true, 1234567);
    EXPECT_EQ(forms.main.Edit("A114")->Text(), "1.234.567");
}

TEST_F(PrmTableTest, AccessorsReadTheWorkingTable)
{
    struct Rounding { float value; int32_t rounded; };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, with the same rule below
    // zero.
    for (const Rounding r : {Rounding{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.6f, 3}, {2.4f, 2}, {-3.5f, -4}}) {
        table.SetPrmValue(36, false, r.value);
        EXPECT_EQ(table.PrmValueRounded(36), r.rounded) << r.value;
    }
    // A value past the integers (text stored without its range check) rounds
    // to the nearest integer there is.
    table.SetPrmValue(14, false, 1e14f);
    // Converting a float outside the int32_t range is undefined in C++, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(table.PrmValueRounded(14), std::numeric_limits<int32_t>::max());
    table.SetPrmValue(14, false, -1e14f);
    EXPECT_EQ(table.PrmValueRounded(14), std::numeric_limits<int32_t>::min());
    EXPECT_FLOAT_EQ(table.PrmMinimum(8), 0.2f);
    EXPECT_EQ(table.PrmMinimumInt(8), 0);
    EXPECT_EQ(table.PrmMaximumInt(9), 21638);
    EXPECT_FLOAT_EQ(table.PrmDefaultValue(4), 0.1f);
    // Parameters run from 1 to 97; a number just outside reads as 0.
    EXPECT_EQ(table.PrmValue(0), 0);
    EXPECT_EQ(table.PrmValue(98), 0);

    TPlainPrmEdit& a108 = *forms.main.Edit("A108");
    // The ReadPrmEdit calls parse what the edit shows, not the stored value, and accept thousand
    // separators.
    a108.SetText("1,234.5");
    EXPECT_DOUBLE_EQ(table.ReadPrmEditReal(8, -1), 1234.5);
    EXPECT_FLOAT_EQ(table.ReadPrmEditSingle(8, -1), 1234.5f);
    a108.SetText("");
    EXPECT_DOUBLE_EQ(table.ReadPrmEditReal(8, -1), -1);
    a108.SetText("12");
    EXPECT_EQ(table.ReadPrmEditInteger(8, -1), 12);
    // One stray letter makes the whole text invalid: the result is the fallback, not 12. The text
    // read below does no parsing and returns it as typed.
    a108.SetText("12x");
    EXPECT_EQ(table.ReadPrmEditInteger(8, -1), -1);
    EXPECT_EQ(table.ReadPrmEditText(8, "d"), "12x");

    table.SetPrmValue(8, true, 250);
    EXPECT_EQ(a108.Text(), "250");
    // Changes only the edit. The working value stays 250, which is why ShowPrmValue can bring it
    // back.
    table.ShowPrmDefault(8);
    EXPECT_EQ(a108.Text(), "200");
    table.ShowPrmValue(8);
    EXPECT_EQ(a108.Text(), "250");

    table.ShiftPrmEdit(16);
    table.ShiftPrmEdit(16);
    EXPECT_EQ(forms.main.Edit("A116")->Top(), 8);
    // The parameter number selects both the table and the point: 17 is the second time (17 - 16 +
    // 1), 27 the second percentage (27 - 26 + 1). The second argument is the application.
    table.ShowDutyCycleDefault(17, 2); // pump, point 2
    EXPECT_EQ(forms.main.Edit("A117")->Text(), "9");
    table.ShowDutyCycleDefault(27, 3); // cooling tower, point 2
    EXPECT_EQ(forms.main.Edit("A127")->Text(), "20");
}

TEST(PrmTableErrors, FatalSetupErrorsCarryTheirExactTexts)
{
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    struct Case {
        const char* what;
        // Gets fresh defaults and forms, so each case breaks one thing and no damage carries over
        // to the next.
        std::function<void(TVarg5Defaults&, Forms&)> spoil;
        const char* message;
    };
    // A row needs a default within its minimum and maximum, a range that is not empty and a step
    // of at least 1. Curve points are held to their group's range: 1.6 in row 45 fails against a
    // maximum of 1.5. The number in the message is the first parameter that fails.
    const Case cases[] = {
        {"minimum above default", [](TVarg5Defaults& d, Forms&) { d.Row(8).RangeMinimum = 300; },
         "Default.NewPrm(): Invalid Parameter; Num = 8"},
        {"default above maximum", [](TVarg5Defaults& d, Forms&) { d.Row(37).DefaultValue = 9000; },
         "Default.NewPrm(): Invalid Parameter; Num = 37"},
        {"empty range", [](TVarg5Defaults& d, Forms&) { d.Row(2).RangeMaximum = 1; },
         "Default.NewPrm(): Invalid Parameter; Num = 2"},
        {"step below 1", [](TVarg5Defaults& d, Forms&) { d.Row(3).StepSize = 0.5f; },
         "Default.NewPrm(): Invalid Parameter; Num = 3"},
        {"member outside its group's range", [](TVarg5Defaults& d, Forms&) { d.Row(45).DefaultValue = 1.6f; },
         "Default.NewPrm(): Invalid Parameter; Num = 45"},
        {"group range from the first row", [](TVarg5Defaults& d, Forms&) { d.Row(52).RangeMaximum = 1.0f; },
         "Default.NewPrm(): Invalid Parameter; Num = 52"},
        {"edit missing", [](TVarg5Defaults&, Forms& f) { f.main = TPlainPrmControlOwner(); },
         "Default.New_Prm(): FindComponent() Failed; Num = 1"},
        {"not an edit", [](TVarg5Defaults&, Forms& f) {
             // The other set-up edits are missing too, but parameter 11 is the first one looked up
             // on this form, so its error is the one reported.
             f.setup = TPlainPrmControlOwner();
             f.setup.AddOtherComponent("VfdE100");
         },
         "Default.New_Prm(): cmpEdit Type Cast Failed; Num = 11"},
    };
    for (const Case& c : cases) {
        TVarg5Defaults defaults = TVarg5Defaults::Startup();
        Forms forms;
        // Has to run before the table is built and the forms are bound, so that Setup meets the
        // damage.
        c.spoil(defaults, forms);
        TPrmTable table(defaults);
        forms.Bind(table);
        // A case that wrongly succeeds shows up as "no error" instead of reading an empty
        // optional.
        EXPECT_EQ(table.Setup().value_or("no error"), c.message) << c.what;
    }

    TVarg5Defaults defaults = TVarg5Defaults::Startup();
    TPrmTable table(defaults);
    const QString invalidCurve = "Default.New_Prm_Efficiency(): Invalid Parameter";
    // The three refusals are an empty name pattern, a negative start and a step of 0, which would
    // never leave 100.
    EXPECT_EQ(table.New_Prm_Efficiency(vetOutletDamper, "", 100, -10), invalidCurve);
    EXPECT_EQ(table.New_Prm_Efficiency(vetOutletDamper, "DE%d", -1, -10), invalidCurve);
    EXPECT_EQ(table.New_Prm_Efficiency(vetOutletDamper, "DE%d", 100, 0), invalidCurve);
    // The other arguments are valid here, so it is the type that is refused: neither of these two
    // is a curve made of points.
    EXPECT_EQ(table.New_Prm_Efficiency(vetNone, "X%d", 100, -10), "Default.New_Prm_Efficiency(): Invalid EfficiencyType");
    EXPECT_EQ(table.New_Prm_Efficiency(vetVariableSpeedDrive, "X%d", 100, -10),
              "Default.New_Prm_Efficiency(): Invalid EfficiencyType");
    // Applications run from 1 to 3, so 0 and 4 lie just outside.
    EXPECT_EQ(table.New_Prm_Flow(0, 16), "Default.New_Prm_Flow(): Invalid Parameter");
    EXPECT_EQ(table.New_Prm_Flow(4, 16), "Default.New_Prm_Flow(): Invalid Parameter");
    // The index must be the first of a block of ten, as 26 is below; 17 lies inside one.
    EXPECT_EQ(table.New_Prm_Flow(1, 17), "Default.New_Prm_Flow(): Invalid FirstIndex");
    EXPECT_EQ(FatalSetupMessage("", 5), "Unknown Error; Num = 5");

    // Without forms (the batch tool) the table is built with no edits.
    EXPECT_EQ(table.Setup(), std::nullopt);
    // With no owner bound there is no control, and reading an edit gives the caller's fallback.
    EXPECT_EQ(table.PrmControl(1), nullptr);
    EXPECT_EQ(table.ReadPrmEditText(1, "none"), "none");
    // Loads the cooling tower's percentages over those from Setup, so it must come after it. Point
    // 1 of the fan would be 100.
    EXPECT_EQ(table.New_Prm_Flow(3, 26), std::nullopt);
    EXPECT_FLOAT_EQ(table.PrmValue(26), 10); // cooling tower starts at 10 %
}

TEST(VarG5Tables, StartupAdjustmentsAndTheirDebugMessages)
{
    // Set before Startup so that a message from the first round of overrides would be caught.
    DebugCapture capture;
    TVarg5Defaults t = TVarg5Defaults::Startup();
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(TVarg5Defaults::BuiltIn().Row(4).Title, "");
    EXPECT_EQ(t.Row(12).Title, "Drive Cost");

    t.ApplyStartupOverrides(); // every title is already there now
    // One message for each of the eight titles the overrides set.
    EXPECT_EQ(capture.lines, std::vector<std::string>(8, "*** prm title was already set."));
    capture.lines.clear();
    // These three store the value already there, which is what triggers a message; the different
    // default of 300 further down is taken silently.
    t.SetPrmDefault(8, 200);
    t.SetPrmMaximum(8, 10000);
    t.SetPrmStepSize(8, 1);
    t.SetPrmDefault(8, 300); // a change: no message
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"*** prm default was already set.",
                                                       "*** prm maximum was already set.",
                                                       "*** prm divisor was already set."}));
    EXPECT_FLOAT_EQ(t.Row(8).DefaultValue, 300);
}

TEST(VarG5Tables, BuiltInTablesAndMotorEfficiency)
{
    for (int a = 1; a <= 3; ++a) {
        int sum = 0;
        for (int p = 1; p <= 10; ++p)
            sum += DefaultFlowTime(a, p);
        // The times are shares of the running time, so each application's ten points must add up
        // to 100.
        EXPECT_EQ(sum, 100) << a;
    }
    EXPECT_EQ(DefaultFlowPercent(3, 1), 10);
    EXPECT_EQ(DefaultFlowPercent(1, 1), 100);
    EXPECT_EQ(DefaultFlowTime(2, 4), 24);
    // An application or point outside the tables gives 0, and an unknown method name gives an
    // empty text, rather than an error.
    EXPECT_EQ(DefaultFlowTime(4, 1), 0);
    EXPECT_DOUBLE_EQ(BuiltInDriveEfficiency(6), 0.13022);
    EXPECT_DOUBLE_EQ(BuiltInDriveEfficiency(11), 0);
    EXPECT_EQ(NoneMethodName(1), "Bypass Damper");
    EXPECT_EQ(NoneMethodName(2), "Bypass Valve");
    EXPECT_EQ(NoneMethodName(3), "Bypass Damper");
    EXPECT_EQ(NoneMethodName(0), "");

    // A rating counts up to and including its limit: 5 still gives 87.9, while 5.1 already takes
    // the next value, 91.5, which holds at 15 too.
    const std::pair<double, double> motors[] = {{5, 87.9}, {5.1, 91.5}, {15, 91.5}, {40, 93.6},
                                                {100, 94.5}, {200, 95.2}, {250, 95.8}};
    for (const auto& [hp, eff] : motors)
        EXPECT_DOUBLE_EQ(DefaultMotorEfficiency(hp), eff) << hp;
    EXPECT_DOUBLE_EQ(DefaultMotorEfficiency(50, [](int n) { return n == 23; }), 0);

    // The pattern appears twice, once in the visible name and once as the filter itself, and the
    // text ends with a bar.
    EXPECT_EQ(OpenProjectFilter(), "Enervisor File (*.DRLX5KProj)|*.DRLX5KProj|");
    EXPECT_EQ(SaveProjectFilter(), "Enervisor Files (*.DRLX5KProj)|*.DRLX5KProj|");
    EXPECT_EQ(FileDialogFilter("Pictures", {"png", "jpg"}), "Pictures (*.png;*.jpg)|*.png;*.jpg|");
    QString shown;
    EXPECT_FALSE(CheckFileResult(false, [&](const QString& t) { shown = t; }));
    EXPECT_EQ(shown, "File Error.");
    // Cleared so that the message of the failed call cannot be taken for one from the call that
    // succeeds.
    shown.clear();
    EXPECT_TRUE(CheckFileResult(true, [&](const QString& t) { shown = t; }));
    EXPECT_TRUE(shown.isEmpty());
}

TEST(VarG5Globals, StartupCreatesTheProjectAndScratchSystems)
{
    auto g = std::make_unique<TVarG5Globals>(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(g->Created());
    EXPECT_EQ(g->NumberFormat.DecimalSeparator, ",");
    EXPECT_EQ(g->NumberFormat.ThousandSeparator, ".");
    // The separators come from the locale, but the currency symbol does not: it is a dollar sign
    // even for Germany.
    EXPECT_EQ(g->CurrencySymbol, "$");
    EXPECT_EQ(g->Options.Custom1Title, "Custom 1");
    EXPECT_EQ(g->SelectedDriveIndex, -1);
    // Code that builds a path from this folder has to add the separator itself.
    EXPECT_FALSE(g->TempFolder.endsWith('/'));
    EXPECT_FALSE(g->ProgramFolder.isEmpty());

    // Every slot holds the start-up system; the project its start-up values.
    EXPECT_EQ(g->ProjectAnalysis.Items(250)->GetFlow_Time(4), 21);
    // Slots count from 1 to 250, so the first and the last are checked.
    EXPECT_EQ(g->ProjectAnalysis.Items(1)->GetFlow_Percent(10), 10);
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetKva_Conversion(), 0.98);
    EXPECT_DOUBLE_EQ(g->ProjectAnalysis.GetEfficiency(3, 7, 5), 1.0);
    EXPECT_TRUE(g->ProjectAnalysis.GetL3s());

    // One count of systems, kept by the project.
    g->SetSystemCount(2);
    EXPECT_EQ(g->ProjectAnalysis.GetSystemCount(), 2);
    EXPECT_EQ(g->GetSystemCount(), 2);

    // The scratch systems follow the project's power unit.
    EXPECT_EQ(g->EditSystem.UnitSettings(), &g->ProjectAnalysis.UnitSettings());
    // Compares addresses, not values: a copy of the settings would look equal but miss a later
    // change of unit.
    EXPECT_EQ(g->LoadSystem.UnitSettings(), &g->ProjectAnalysis.UnitSettings());
    g->EditSystem.SetMotor_Power(100);
    EXPECT_FLOAT_EQ(g->EditSystem.GetMtr_Hp(), 100);
    // Only the project is told of the change, yet the scratch system's next power is stored as kW:
    // 100 went in as hp before, 75 goes in as kW now.
    g->ProjectAnalysis.SetPower_Kw_Selected(true);
    g->EditSystem.SetMotor_Power(75);
    EXPECT_FLOAT_EQ(g->EditSystem.GetMtr_Kw(), 75);
    EXPECT_FLOAT_EQ(g->EditSystem.GetMotor_Power(), 75);

    // Fresh objects are independent.
    TVarG5Globals other(QLocale::c());
    // The first object holds two systems at this point, so a shared count would show here.
    EXPECT_EQ(other.GetSystemCount(), 0);
    EXPECT_EQ(other.NumberFormat.DecimalSeparator, ".");
}

TEST(ProgramEnvironment, DebugMessagesGoToAnOptInLoggingCategory)
{
    // Static because the handler is a plain function pointer, so its lambda cannot capture a local
    // variable.
    static QStringList seen;
    // A static list outlives the test, so a repeated run would start with old messages.
    seen.clear();
    const auto previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx, const QString& m) {
        // Other Qt messages reach the same handler and must not count.
        if (QByteArray(ctx.category) == "dorlix.debugger")
            seen << m;
    });
    // Called for its return value: it saves the current sink before the routing installs its own.
    const TWexDebugSink previousSink = SetDebugMessageSink(nullptr);
    InstallDebugMessageRouting();
    // Sent while the category is still off, so it must be missing from the list at the end.
    DebugMessage("hidden by default");
    // A category name ending in ".debug" could not be enabled: rules read that part as the message type.
    QLoggingCategory::setFilterRules("dorlix.debugger=true");
    DebugMessage("*** feature was already enabled.");
    // Drops the rule again, so the category does not stay enabled for tests that run later.
    QLoggingCategory::setFilterRules("");
    SetDebugMessageSink(previousSink);
    qInstallMessageHandler(previousHandler);
    EXPECT_EQ(seen, QStringList{"*** feature was already enabled."});
}

} // namespace
