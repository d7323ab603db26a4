// The project file: round trips, older layouts, every rejection with its
// message, hostile files, and a save that fails half-way.
#include "FileG5.h"

#include "DiskFaults.h"
#include "WexEnergy.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture shared by the tests below. The members are built in the order they stand here, and prm
// is constructed from defaults, so defaults has to stay above it. Context() hands out the address
// of units, so the systems a test parses must not be used once the fixture is gone.
struct FileTest : ::testing::Test {
    // Keeps English number symbols in force for the length of a test. A test that needs other
    // symbols opens its own scope on top, as FileLayoutAndNumberForms does with the German ones.
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    TVarg5Defaults defaults = TVarg5Defaults::Startup();
    TPrmTable prm{defaults};
    TWexEnergyUnitSettings units;
    QTemporaryDir dir;
    // Context() looks at this on each call, so a test sets it before its first parse. Left false,
    // the context keeps the feature check it was constructed with, and the keys of features that
    // are not offered are skipped without reaching their range checks.
    bool allFeatures = false; // every feature enabled: every key is read

    // The fatal assertions end the test before its body runs, so the bodies can rely on a
    // parameter table that was set up and a folder that exists.
    void SetUp() override
    {
        ASSERT_EQ(prm.Setup(), std::nullopt);
        ASSERT_TRUE(dir.isValid());
    }
    // Builds a new context per call instead of keeping one, so a change of allFeatures takes
    // effect at the next parse. A test may also change its own copy, as AcceptedEdgeValues does to
    // disable a single feature.
    TProjectFileContext Context()
    {
        TProjectFileContext c{prm};
        if (allFeatures)
            c.FeatureDisabled = [](int) { return false; };
        c.UnitSettings = &units;
        return c;
    }
    // Writing gets the same parameter table as reading, and the C locale, which does not depend on
    // the settings of the machine that runs the test.
    TProjectFileWriteContext WriteContext() { return {prm, QLocale::c()}; }

    // Parses text (given with LF line ends; written with CR LF).
    bool Parse(QString text, TProjectFileContent& content, std::optional<TProjectFileMessage>& message)
    {
        // The text must hold bare LF: a CR LF already in it would become CR CR LF. toLatin1 turns
        // characters beyond Latin-1 into question marks, so texts that need the euro sign go
        // through ProjectFileBytes instead.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return ParseProjectBytes(text.toLatin1(), Context(), content, message);
    }
    // For texts that must be refused: it checks that parsing fails and that no system is left in
    // the content, even when the error comes after complete items. An empty result means the
    // parser refused the text without a message, as it does for too many items.
    std::optional<TProjectFileMessage> ErrorOf(const QString& text)
    {
        TProjectFileContent content;
        std::optional<TProjectFileMessage> message;
        EXPECT_FALSE(Parse(text, content, message)) << text.toStdString();
        EXPECT_TRUE(content.Systems.empty());
        return message;
    }
};

// A complete current-layout file around the given item lines.
QString Project(const QString& items, const QString& head = {})
{
    return QStringLiteral("[FILE INFO]\nFILE TYPE  : QJW V3 ENERGY FILE 2.2.0.8\n[POWER]\nHP\n[CURRENCY MODE]\n1\n"
                          "[DIMENSION MODE]\n0\n") +
           head + items;
}

// Adds the line break after the keys itself, so the keys come without one at their end; otherwise
// an empty line would shift the line numbers that follow.
QString Item(const QString& keys) { return QStringLiteral("[SYSTEM ITEM START]\n") + keys + "\n[SYSTEM ITEM END]\n"; }

// Fills a system with values inside the ranges the reader accepts, varied by the seed through
// remainders, so seeds must not be negative. Seed 4, for example, gives application type 1, flow
// control 4 and two systems. The utility name, rates and demand charge are left alone, because an
// item takes those from the project when it is read.
void FillSystem(TWexEnergySystem& s, int seed)
{
    SetSystemStartupDefaults(s);
    // The umlaut exists in Latin-1, but the euro sign and the dash exist in Windows-1252 and not
    // in Latin-1, so this text comes back whole only if the file is written and read in the
    // Windows code page.
    s.SetApplication_Description("Fan " + std::to_string(seed) + " ünter € – \"Nord\"");
    s.SetApplication_Type(seed % 3);
    s.SetAutoSearchChanged(seed % 2 == 0);
    s.SetAutoSearchDrive(seed % 2 == 1);
    s.SetBypass_Required(static_cast<uint16_t>(seed % 2));
    s.SetCatalog_Number("TQ5-" + std::to_string(400 + seed) + "-4");
    s.SetInstallation_Cost(25000.0f + seed);
    s.SetDrive_MotorEfficiency(0.9f); // the new-motor parameter allows at most 1
    s.SetDrive_Sell_Price(180000.0f + seed);
    s.SetHead(12.5f);
    for (int p = 1; p <= 10; ++p) {
        s.SetPeak_Select(p, (p + seed) % 3 == 0);
        // Gives 100, 91, 82 and so on down to 19, the list FileLayoutAndNumberForms looks for in
        // the FTC line.
        s.SetFlow_Percent(p, static_cast<uint16_t>(100 - 9 * (p - 1)));
        s.SetFlow_PercentLabel(p, "pt" + std::to_string(p));
        // Four points of 25 add up to 100. A sum above that is refused on reading, as
        // RejectedLines shows with 101.
        s.SetFlow_Time(p, static_cast<uint16_t>(p <= 4 ? 25 : 0));
    }
    // The remainder stays within 0 to 4; 5 is refused as a flow type. The across-the-line flag in
    // the next line is set for the value 4 alone, so the two lines have to change together.
    s.SetFlow_Control(seed % 5);
    s.SetFlow_IsAcrossTheLine(seed % 5 == 4);
    // Gives 0 for even seeds, which does not survive a round trip with SampleData: the project's
    // value of 1 replaces it in the items that are read.
    s.SetKw_Kva(seed % 2);
    s.SetMtr_Eff(95.2f);
    s.SetMotor_EfficiencyLostPerRewind(1);
    s.SetFla(110.5f);
    s.SetMotor_NumberOfTimesRewound(2);
    s.SetMtr_Hp(900.0f + seed);
    s.SetMotor_Price(12000);
    s.SetMotor_Rpm(1785);
    s.SetVoltage(1);
    s.SetSystems(static_cast<uint16_t>(1 + seed % 3));
    s.SetDays_PerWeek(6);
    s.SetHours_PerDay(20);
    s.SetHours_PerYear(7000);
    s.SetHoursSelect(static_cast<uint16_t>(seed % 2));
    s.SetWeeks_PerYear(50);
    s.SetDemand_Rebate(2.5f);
    s.SetUtility_MotorPowerRebate(15);
    s.SetUtility_MotorPowerRebateInterval(0);
    s.SetUtility_MotorPowerRebatePer(0);
}

// A project with its customer, unit, CO2 and efficiency fields filled in. Several tests build on
// these values and on their written form, such as "0.733" under CFP01 and "97.5" under DRIVE
// EFFICIENCY, so a change here has to be carried over to their expected texts.
TProjectFileData SampleData()
{
    TProjectFileData d;
    d.Customer.Project = QStringLiteral("Plant Süd");
    d.Customer.Project_Type = 1;
    d.Customer.Contact = QStringLiteral("A. Engineer");
    d.Customer.Company = QStringLiteral("Mill & Co.");
    d.Customer.Title = QStringLiteral("Plant manager");
    d.Customer.Address = QStringLiteral("1 Road");
    d.Customer.City = QStringLiteral("Town");
    d.Customer.State = QStringLiteral("ST");
    d.Customer.Zip = QStringLiteral("12345");
    d.Customer.Country = QStringLiteral("Country");
    d.Customer.Tel_Area = QStringLiteral("555");
    d.Customer.Tel_Num = QStringLiteral("123 4567");
    d.Customer.Fax_Num = QStringLiteral("123 4568");
    d.Customer.E_Mail = QStringLiteral("a@example.com");
    d.Customer.Utility_Name = QStringLiteral("Grid Power");
    d.Customer.Utility_Rate = 0.125f;
    d.Customer.Alternate_Rate = 0.2f;
    d.Customer.Demand_Charge = 8.5f;
    d.Customer.Utility_Rebate = 5000;
    d.Customer.Kw_Kva = 1; // every item carries the project's kW/kVA
    d.Customer.Utility_IncentiveRebateInterval = 0;
    d.PowerKw = true;
    d.CurrencyMode = 3;
    d.CustomCurrency = QStringLiteral("CHF");
    d.Metric = true;
    d.CarbonFootprintMode = 2;
    d.CarbonFootprintTitle = QStringLiteral("Grid mix");
    d.Co2 = {0.733, 0.399, 0.561, 0.5};
    d.DriveEfficiency = 97.5;
    d.Custom1Selected = true;
    d.Custom1Title = QStringLiteral("Scoop");
    // The second curve gets a title but is not selected, so a reader that took a title for a
    // selection would fail the round trip.
    d.Custom2Title = QStringLiteral("Vortex");
    // At the same flow point neighbouring tables differ by 0.01, so exchanged tables would be
    // noticed: point 0 is 1.00 in the first table and 0.99 in the second. Two decimals are enough
    // for these values, so the four decimals the file uses lose nothing.
    for (int t = 0; t < pftTableCount; ++t)
        for (int p = 0; p < 10; ++p)
            d.Efficiency[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] = 1.0 - 0.05 * p - 0.01 * t;
    return d;
}

} // namespace

TEST_F(FileTest, WrittenFileReadsBackEveryValue)
{
    // Without this the keys for labels, new-motor efficiency, rewinds, motor speed and project
    // incentive would be skipped on reading and the comparison would fail.
    allFeatures = true;
    const TProjectFileData data = SampleData();
    // The writer takes plain pointers, so this vector keeps the systems alive. Holding them
    // through unique_ptr also keeps their addresses fixed while the vector grows, which the
    // pointers in the second vector rely on.
    std::vector<std::unique_ptr<TWexEnergySystem>> owned;
    std::vector<const TWexEnergySystem*> systems;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<TWexEnergySystem>());
        owned.back()->Create();
        FillSystem(*owned.back(), i);
        systems.push_back(owned.back().get());
    }
    const QString file = dir.filePath(QStringLiteral("plant.DRLX5KProj"));
    std::optional<TProjectFileMessage> message;
    // Starts at a value the save cannot be expected to give, so the 0 checked afterwards proves
    // that the writer set the count, and that the umlauts, euro sign and dash all had a place in
    // the code page.
    std::size_t replaced = 99;
    ASSERT_TRUE(WriteProjectFile(file, data, systems, WriteContext(), message, &replaced));
    EXPECT_EQ(replaced, 0u);

    TProjectFileContent content;
    ASSERT_TRUE(ParseProjectFile(file, Context(), content, message)) << message->Text.toStdString();
    EXPECT_FALSE(message);
    const TProjectFileData& r = content.Data;
    EXPECT_EQ(r.Customer.Project, data.Customer.Project);
    EXPECT_EQ(r.Customer.Project_Type, 1);
    EXPECT_EQ(r.Customer.Company, data.Customer.Company);
    EXPECT_EQ(r.Customer.E_Mail, data.Customer.E_Mail);
    EXPECT_EQ(r.Customer.Utility_Name, data.Customer.Utility_Name);
    EXPECT_EQ(r.Customer.Utility_Rate, data.Customer.Utility_Rate);
    EXPECT_EQ(r.Customer.Alternate_Rate, data.Customer.Alternate_Rate);
    EXPECT_EQ(r.Customer.Demand_Charge, data.Customer.Demand_Charge);
    EXPECT_EQ(r.Customer.Utility_Rebate, data.Customer.Utility_Rebate);
    EXPECT_EQ(r.Customer.Utility_IncentiveRebateInterval, 0);
    EXPECT_TRUE(r.PowerKw);
    EXPECT_EQ(r.CurrencyMode, 3);
    EXPECT_EQ(r.CustomCurrency, QStringLiteral("CHF"));
    EXPECT_TRUE(r.Metric);
    EXPECT_EQ(r.CarbonFootprintMode, 2);
    EXPECT_EQ(r.CarbonFootprintTitle, data.CarbonFootprintTitle);
    EXPECT_EQ(r.Co2, data.Co2);
    EXPECT_EQ(r.DriveEfficiency, 97.5);
    EXPECT_TRUE(r.Custom1Selected);
    EXPECT_FALSE(r.Custom2Selected);
    EXPECT_EQ(r.Custom1Title, data.Custom1Title);
    EXPECT_EQ(r.Custom2Title, data.Custom2Title);
    // The sample values come from subtractions in binary, while the read ones come from decimal
    // text such as 0.8500, so the last bits may differ. The tolerance covers that and is far below
    // the file's last decimal.
    for (int t = 0; t < pftTableCount; ++t)
        for (int p = 0; p < 10; ++p)
            EXPECT_NEAR(r.Efficiency[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)],
                        data.Efficiency[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)], 1e-12);

    ASSERT_EQ(content.Systems.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // What comes back differs from what went in only where the file says so:
        // labels in upper case, the project's utility values (kW/kVA among
        // them) in every item.
        TWexEnergySystem expected;
        // Gives the expected system the same unit settings that Context() hands to the parser.
        expected.SetUnitSettings(&units);
        expected.Create();
        // The clone brings in the values that were written. The changes below have to follow it,
        // since they replace some of those values with what the file turns them into.
        expected.Clone(systems[static_cast<std::size_t>(i)]);
        for (int p = 1; p <= 10; ++p)
            expected.SetFlow_PercentLabel(p, "PT" + std::to_string(p));
        // FillSystem sets none of the next four values; they come from the customer data in
        // SampleData and must match it.
        expected.SetUtility_Name("Grid Power");
        expected.SetUtility_Rate(0.125f);
        expected.SetAlternate_Rate(0.2f);
        expected.SetDemand_Charge(8.5f);
        // The second and fourth kinds of seed do not matter here: for seeds 0 and 2 this turns a 0
        // into the project's 1, and for seed 1 it changes nothing.
        expected.SetKw_Kva(data.Customer.Kw_Kva);
        bool success = false;
        EXPECT_TRUE(content.Systems[static_cast<std::size_t>(i)]->IsEqual(success, &expected)) << i;
        // Compared on its own as well, so that a damaged character shows up with both texts in the
        // failure output instead of a bare false.
        EXPECT_EQ(content.Systems[static_cast<std::size_t>(i)]->GetApplication_Description(),
                  expected.GetApplication_Description());
    }
}

TEST_F(FileTest, FileLayoutAndNumberForms)
{
    // Writes while a decimal comma is in force, so a number formatted by the current symbols
    // instead of the file's own would appear as "0,733", which is searched for further down.
    TWexScopedNumberFormat german(TWexNumberFormat::FromSymbols(",", "."));
    TProjectFileData data = SampleData();
    data.Customer.Project.clear();
    TWexEnergySystem s;
    s.Create();
    FillSystem(s, 0);
    const QByteArray bytes = ProjectFileBytes(data, {&s}, WriteContext());
    // Latin-1 maps each byte to one character, so the searches see the file's bytes unchanged. For
    // the same reason the euro byte does not turn into a euro sign here, and is looked for in the
    // bytes themselves.
    const QString text = QString::fromLatin1(bytes);
    // The comparison stops after the DATE label, because the date itself changes with the day of
    // the run.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[FILE INFO]\r\nFILE TYPE  : QJW V3 ENERGY FILE 2.2.0.8\r\nDATE       : ")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[PROJECT]\r\n[POWER]\r\nKW\r\n"))); // empty name: no value line
    EXPECT_TRUE(text.contains(QStringLiteral("[CFP01]\r\n0.733\r\n")));                // "." whatever the locale
    EXPECT_TRUE(text.contains(QStringLiteral("[DRIVE EFFICIENCY]\r\n97.5\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[OUTLET DAMPER EFFICIENCY]\r\n1.0000,0.9500,0.9000,")));
    // The list FillSystem makes from 100 - 9 * (p - 1), with the semicolon that ends an item's
    // list. The efficiency tables above are plain comma lists with four decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFTC=100,91,82,73,64,55,46,37,28,19;\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nURT=0.125\r\nURB=5000.0\r\n").isEmpty() ? QString() : QStringLiteral("\r\nURT=0.125\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMHP=900\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMEF=95.2\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[SYSTEM ITEM END]\r\n\r\n")));
    EXPECT_TRUE(bytes.contains("\x80")); // the euro sign is one Windows-1252 byte
    EXPECT_FALSE(text.contains(QStringLiteral("0,733")));

    TWexScopedNumberFormat english(TWexNumberFormat{}); // another locale reads the same
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    ASSERT_TRUE(ParseProjectBytes(bytes, Context(), content, message));
    // Compared exactly: the text 0.733 must give the very double that the literal in SampleData
    // gives.
    EXPECT_EQ(content.Data.Co2[pfcCoal], 0.733);
    EXPECT_FLOAT_EQ(content.Systems[0]->GetMtr_Eff(), 95.2f);
    EXPECT_EQ(content.Data.Customer.Project, QString());
}

TEST_F(FileTest, RandomProjectsRoundTrip)
{
    allFeatures = true;
    // The fixed seed makes a failing round repeatable with the same standard library, and the
    // message at the end names the round and system.
    std::mt19937 rng(20261217);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        TProjectFileData data = SampleData();
        data.PowerKw = pick(0, 1) == 1;
        data.CurrencyMode = pick(0, 3);
        // Thousandths from 0 to 1, which the file's decimals can hold and which stay under the 1.5
        // that is refused.
        data.Customer.Utility_Rate = static_cast<float>(pick(0, 1000)) / 1000;
        std::vector<std::unique_ptr<TWexEnergySystem>> owned;
        std::vector<const TWexEnergySystem*> systems;
        const int count = pick(1, 12);
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<TWexEnergySystem>();
            s->Create();
            FillSystem(*s, pick(0, 1000));
            // Values at the decimals of their parameters survive exactly.
            s->SetMtr_Hp(static_cast<float>(pick(1, 10000)));
            // Tenths from 50.0 to 100.0. The top is still accepted, while 100.1 is refused.
            s->SetMtr_Eff(static_cast<float>(pick(500, 1000)) / 10);
            // Whole amounts up to five million lie below 2^24, up to which a float holds all whole
            // numbers exactly.
            s->SetDrive_Sell_Price(static_cast<float>(pick(0, 5000000)));
            s->SetHead(static_cast<float>(pick(0, 10000)) / 10);
            // Shares out 100 % at random: each point draws from what is left and the tenth takes
            // the rest, so the sum is exactly 100. Draws of 60 and 30, for example, leave 10 for
            // the other eight points.
            int left = 100;
            for (int p = 1; p <= 10; ++p) {
                const int t = p == 10 ? left : pick(0, left);
                left -= t;
                s->SetFlow_Time(p, static_cast<uint16_t>(t));
                s->SetFlow_Percent(p, static_cast<uint16_t>(pick(0, 100)));
                // Capital letters, because labels come back in upper case and the systems are
                // compared with no correction here.
                s->SetFlow_PercentLabel(p, std::string(1, static_cast<char>('A' + pick(0, 25))));
            }
            // Items come back with the project's utility values, so the originals get them in
            // advance; otherwise the comparison below would report differences the file layout is
            // meant to cause.
            s->SetUtility_Rate(data.Customer.Utility_Rate);
            s->SetUtility_Name(data.Customer.Utility_Name.toStdString());
            s->SetAlternate_Rate(data.Customer.Alternate_Rate);
            s->SetDemand_Charge(data.Customer.Demand_Charge);
            s->SetKw_Kva(data.Customer.Kw_Kva);
            // The address has to be taken before the move in the next line, which leaves s empty.
            // The object itself stays where it is.
            systems.push_back(s.get());
            owned.push_back(std::move(s));
        }
        TProjectFileContent content;
        std::optional<TProjectFileMessage> message;
        ASSERT_TRUE(ParseProjectBytes(ProjectFileBytes(data, systems, WriteContext()), Context(), content, message));
        ASSERT_EQ(content.Systems.size(), systems.size());
        EXPECT_EQ(content.Data.PowerKw, data.PowerKw);
        EXPECT_EQ(content.Data.CurrencyMode, data.CurrencyMode);
        for (std::size_t i = 0; i < systems.size(); ++i) {
            bool success = false;
            EXPECT_TRUE(content.Systems[i]->IsEqual(success, systems[i])) << "round " << round << " system " << i;
        }
    }
}

TEST_F(FileTest, KeysOfDisabledFeaturesKeepTheDefaults)
{
    // In this build the labels, the new-motor efficiency, the rewind values, the
    // motor speed and the project incentive are not offered, so their keys are skipped.
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    // DME=50.0 would be above the new-motor maximum of 1 if the key were read. That the text is
    // accepted shows that skipped keys are not range-checked either.
    ASSERT_TRUE(Parse(Project(Item("FPL=a,b,c,d,e,f,g,h,i,j;\nDME=50.0\nMNR=3\nMRM=1785\nURB=100\nMHP=300")),
                      content, message));
    const TWexEnergySystem& s = *content.Systems.at(0);
    EXPECT_EQ(s.GetFlow_PercentLabel(1), "");
    EXPECT_EQ(s.GetDrive_MotorEfficiency(), 0);
    EXPECT_EQ(s.GetMotor_NumberOfTimesRewound(), 0);
    EXPECT_EQ(s.GetMotor_Rpm(), 0);
    EXPECT_EQ(content.Data.Customer.Utility_Rebate, 0);
    // The last key of the item still arrives, so skipping the ones before it does not end the
    // reading of the item.
    EXPECT_EQ(s.GetMtr_Hp(), 300);
    EXPECT_EQ(s.GetFlow_Time(5), 23); // not in the file: the editor's default duty cycle
}

TEST_F(FileTest, RejectedLines)
{
    allFeatures = true;
    // Each case isolates one rule. The first duty cycle adds up to 101 and fails on its sum; the
    // second adds up to exactly 100 (-10 + 60 + 50), so what fails it is the negative entry.
    // Several limits have their accepted counterpart in AcceptedEdgeValues, such as 21638.2 for
    // MFL and 3 for CFP01.
    struct Case { QString items; QString head; QString message; };
    // Project() takes 8 lines, the item start 1: the first item line is line 10.
    const Case cases[] = {
        {Item("DTC=50,50,1,0,0,0,0,0,0,0;"), {}, "Flow Time Error: Line 10."},
        {Item("DTC=-10,60,50,0,0,0,0,0,0,0;"), {}, "Flow Time Error: Line 10."},
        {Item("FTC=100,90,80;"), {}, "Flow Percent Error: Line 10."},
        {Item("FTC=-5,90,80,70,60,50,40,30,20,10;"), {}, "Flow Percent Error: Line 10."},
        {Item("PRS=0,1,2,0,0,0,0,0,0,0;"), {}, "Is Peak Error: Line 10."},
        {Item("ATP=3"), {}, "Application Type Error: Line 10."},
        {Item("FLW=5"), {}, "Flow Type Error: Line 10."},
        {Item("MHP=10000.5"), {}, "Motor: Power Error: Line 10."},
        {Item("MFL=21638.3"), {}, "Motor: FLA Error: Line 10."},
        {Item("HPD=0"), {}, "Hours per Day Error: Line 10."},
        {Item("HPD=25"), {}, "Hours per Day Error: Line 10."},
        {Item("MRM=4000"), {}, "Motor: RPM Error: Line 10."},
        {Item("NSY=251"), {}, "Number of Systems Error: Line 10."},
        {Item("URT=1.5"), {}, "Utility Rate Error: Line 10."},
        {Item("MEF=100.1"), {}, "Motor Efficiency Error: Line 10."},
        {Item("CHU=2"), {}, "kW/kVA Error: Line 10."},
        {{}, "[CFP01]\n3.5\n", "CFP Ratio Error: Line 10."},
        {{}, "[PROJECT-TYPE]\n2\n", "Project Type Error: Line 10."},
        {{}, "[PROJECT-TYPE]\nx\n", "Project Type Error: Line 10."},
        {{}, "[INLET VANE EFFICIENCY]\n1,2,3,4,5,6,7,8,9\n", "Inlet Vane Efficiency Error: Line 10."},
        {{}, "[CUSTOM2 EFFICIENCY]\n1,2,3,4,5,6,7,8,,10\n", "Custom 2 Efficiency Error: Line 10."},
        {{}, "[OUTLET DAMPER EFFICIENCY]\n1, 2,3,4,5,6,7,8,9,10\n", "Outlet Damper Efficiency Error: Line 10."},
        {{}, "[APPLICATION]\nBLOWER\n", "Application Type Error: Line 10."},
        {{}, "[DATA ENERGY SAVER]\nP001=A1-00=x;\n", "Data Energy Saver Error: Line 10."},
        {{}, "[DATA ENERGY SAVER]\nP099=A1-00=1.0\n", "Data Energy Saver Error: Line 10."},
        {{}, "[DATA ENERGY SAVER]\nP002=A1-02=7\n", "Data Energy Saver Error: Line 10."}, // under 13 characters
    };
    // The line "P002=A1-02=7" has 12 characters and is refused as too short. With a closing
    // semicolon it has 13, and OlderLayouts reads it.
    for (const auto& c : cases) {
        const auto message = ErrorOf(Project(c.items, c.head));
        ASSERT_TRUE(message) << c.message.toStdString();
        EXPECT_EQ(message->Kind, TProjectFileMessage::Error);
        EXPECT_EQ(message->Text, c.message);
    }
}

// A price, rate, power, efficiency or CO2 factor below zero has no meaning:
// each is refused on its line with its key's message, however large.
TEST_F(FileTest, NegativeValuesAreRefused)
{
    allFeatures = true;
    // Pairs a key with the name its message uses. The names do not follow from the keys, and all
    // the CFP sections share one, so a new key needs its own entry.
    const struct {
        const char* key; // an item key, or a section header in brackets
        const char* field;
    } keys[] = {
        {"INC", "Drive Installation Cost"}, {"DME", "Drive: Motor Efficiency"}, {"SPR", "Drive: Price"},
        {"MHR", "Minimum Head"}, {"MEF", "Motor Efficiency"}, {"MEL", "Motor Efficiency Lost Per Rewind"},
        {"MFL", "Motor: FLA"}, {"MNR", "Number of Times Rewound"}, {"MHP", "Motor: Power"},
        {"MPR", "Motor Price"}, {"ART", "Utility Alternate Rate"}, {"DCH", "Demand Charge"},
        {"DMR", "Demand Charge Rebate"}, {"URB", "Incentive Rebate"}, {"UMR", "Motor Power Rebate"},
        {"URT", "Utility Rate"},
        {"[CFP01]", "CFP Ratio"}, {"[CFP02]", "CFP Ratio"}, {"[CFP03]", "CFP Ratio"}, {"[CFPC1]", "CFP Ratio"},
        {"[DRIVE EFFICIENCY]", "Drive Efficiency"},
    };
    for (const auto& k : keys) {
        // The sizes test where the sign is checked. -1e-300 becomes a negative zero when narrowed
        // to float, which no longer compares below zero, and -1e308 lies beyond a float's range.
        // Both are refused only if the check looks at the double first.
        for (const char* value : {"-1", "-0.001", "-1e308", "-3.4e38", "-1e-300"}) {
            const QString key = QLatin1String(k.key);
            const QString text = key.startsWith(u'[') ? Project({}, key + "\n" + value + "\n")
                                                      : Project(Item(key + "=" + value));
            SCOPED_TRACE(text.toStdString());
            const auto message = ErrorOf(text);
            ASSERT_TRUE(message);
            EXPECT_EQ(message->Text, QStringLiteral("%1 Error: Line 10.").arg(QLatin1String(k.field)));
        }
    }
    // The efficiency tables, a negative factor at any flow point.
    for (const auto& [table, field] : {std::pair{"OUTLET DAMPER", "Outlet Damper"}, std::pair{"INLET VANE", "Inlet Vane"},
                                       std::pair{"THROTTLING VALVE", "Throttling Valve"},
                                       std::pair{"CUSTOM1", "Custom 1"}, std::pair{"CUSTOM2", "Custom 2"}}) {
        // The fifth of ten factors is the negative one, so a check of the first or last factor
        // alone would let the table through.
        const auto message =
            ErrorOf(Project({}, QStringLiteral("[%1 EFFICIENCY]\n1,0.9,0.8,0.7,-0.6,0.5,0.4,0.3,0.2,0.1\n").arg(table)));
        ASSERT_TRUE(message) << table;
        EXPECT_EQ(message->Text, QStringLiteral("%1 Efficiency Error: Line 10.").arg(field));
    }
    // The oldest layout's items: hours (which would wrap round), rates, CO2,
    // and a rate too large for the program's numbers (it has no range check).
    const QString tooLarge = QStringLiteral("P004=A1-00=") + QString(39, u'9');
    // As OlderLayouts shows, P001 is the hours per day, P004 the utility rate, P013 a flow time,
    // P030 an efficiency factor and P076 a CO2 factor. The shortest of these lines have exactly 13
    // characters, so they are not refused for their length. The 39 nines make almost 1e39, above
    // the largest float of about 3.4e38.
    for (const QString& line : {QStringLiteral("P001=A1-00=-1"), QStringLiteral("P004=A1-00=-0.1"),
                                QStringLiteral("P013=A1-00=-5"), QStringLiteral("P030=A1-00=-1"),
                                QStringLiteral("P076=A1-00=-1"), tooLarge}) {
        const auto message = ErrorOf(Project({}, QStringLiteral("[DATA ENERGY SAVER]\n%1\n").arg(line)));
        ASSERT_TRUE(message) << line.toStdString();
        EXPECT_EQ(message->Text, QStringLiteral("Data Energy Saver Error: Line 10."));
    }

    // Zero is a value (no rebate, no CO2), and what is not a decimal number
    // at all ("nan", "inf", a number beyond any range) reads as 0.
    for (const char* value : {"0", "-0", "nan", "-inf", "inf", "1e999", "-1e999"}) {
        // Declared inside the loop, so a zero found below cannot be left over from the value
        // before.
        TProjectFileContent content;
        std::optional<TProjectFileMessage> message;
        ASSERT_TRUE(Parse(Project(Item(QStringLiteral("URT=%1\nSPR=%1").arg(value)),
                                  QStringLiteral("[CFP01]\n%1\n").arg(value)),
                          content, message))
            << value;
        // Negative zero compares equal to zero, so "-0" passes whichever sign is kept. "-1e999"
        // does not fit a double and reads as 0, unlike -1e308 above, which is a number and is
        // refused as negative.
        EXPECT_EQ(content.Data.Co2[pfcCoal], 0.0) << value;
        EXPECT_EQ(content.Systems.at(0)->GetUtility_Rate(), 0.0f) << value;
        EXPECT_EQ(content.Systems.at(0)->GetDrive_Sell_Price(), 0.0f) << value;
    }
}

TEST_F(FileTest, AcceptedEdgeValues)
{
    allFeatures = true;
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    // The duty cycle adds up to exactly 100, nine commas give ten empty labels, and text that is
    // no number or is missing does not reject the line.
    ASSERT_TRUE(Parse(Project(Item("DTC=10,20,30,40,0,0,0,0,0,0;\nFPL=,,,,,,,,,;\nURP=x2\nMHP=\nAPP=\nMFL=21638.2"),
                              "[CFP01]\n3\n[POWER]\nKWH\n[PROJECT-TYPE]\n1\n"),
                      content, message));
    const TWexEnergySystem& s = *content.Systems.at(0);
    EXPECT_EQ(s.GetFlow_Time(4), 40);
    EXPECT_EQ(s.GetFlow_PercentLabel(7), "");
    EXPECT_EQ(s.GetUtility_MotorPowerRebatePer(), 0);
    EXPECT_EQ(s.GetFla(), 21638.2f); // the maximum, which a float holds a little below 21638.2
    EXPECT_EQ(content.Data.Co2[pfcCoal], 3.0);
    EXPECT_FALSE(content.Data.PowerKw); // "KWH" is ignored; the first POWER line counts
    EXPECT_EQ(content.Data.Customer.Project_Type, 1);

    // The unit is recognised in lower case too. The replacement keeps the number of lines, so it
    // only changes the value.
    ASSERT_TRUE(Parse(Project(Item("MHP=250")).replace("[POWER]\nHP", "[POWER]\nkw"), content, message));
    EXPECT_TRUE(content.Data.PowerKw);

    // Feature 26 decides whether a multi-system project may be opened.
    TProjectFileContext single = Context();
    // Replaces the check that allFeatures put into the context, so that feature 26 alone is
    // disabled.
    single.FeatureDisabled = [](int n) { return n == 26; };
    QString text = Project({}, "[PROJECT-TYPE]\n1\n");
    // The same value 1 was accepted above. With the feature disabled it gets the message of a
    // value out of range.
    EXPECT_FALSE(ParseProjectBytes(text.toLatin1(), single, content, message));
    EXPECT_EQ(message->Text, QStringLiteral("Project Type Error: Line 10."));
}

TEST_F(FileTest, ItemLimits)
{
    QString keys;
    for (int i = 0; i < 41; ++i)
        keys += QStringLiteral("MHP=100\n"); // a key read twice counts twice
    auto message = ErrorOf(Project(Item(keys.chopped(1))));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Text, QStringLiteral("Item Information Error: Line 51."));

    message = ErrorOf(Project(QStringLiteral("[SYSTEM ITEM START]\nMHP=100\n")));
    ASSERT_TRUE(message);
    // An item left open is reported as a question without a line number, unlike the errors tied to
    // a line.
    EXPECT_EQ(*message, (TProjectFileMessage{TProjectFileMessage::Question, QStringLiteral("Error: Item not closed."), {}}));

    QString many;
    for (int i = 0; i < 251; ++i)
        many += Item(QStringLiteral("MHP=100"));
    message = ErrorOf(Project(many));
    EXPECT_FALSE(message); // more items than a project holds: no message

    TProjectFileContent content;
    // All items have the same length, so a 251st part of the text is exactly one item and the cut
    // leaves 250 whole ones, the largest number accepted.
    ASSERT_TRUE(Parse(Project(many.left(many.size() / 251 * 250)), content, message));
    EXPECT_EQ(content.Systems.size(), 250u);

    // An error on the very last line rejects the file too.
    message = ErrorOf(Project({}, QStringLiteral("[CFP02]\n9")));
    // The 9 has no line break after it, so the parser must also handle what is left when the text
    // ends. It is too large: 3 is accepted as a ratio and 3.5 is not.
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Text, QStringLiteral("CFP Ratio Error: Line 10."));
}

TEST_F(FileTest, SectionCombinations)
{
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    // Currency and units without power: no program wrote that.
    EXPECT_FALSE(Parse(QStringLiteral("[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n") + Item("MHP=5"), content, message));
    // The parse fails but gives no message. The reason is found in the content's Rejection text,
    // which the next test checks.
    EXPECT_FALSE(message);
    // None of the three: dollars, English units, hp.
    ASSERT_TRUE(Parse(Item("MHP=5"), content, message));
    EXPECT_EQ(content.Data.CurrencyMode, 1);
    EXPECT_FALSE(content.Data.PowerKw);
    EXPECT_EQ(content.Systems.size(), 1u);
}

// What the batch tool tells the user beyond the program's messages: whether
// the file holds any project at all, and why a silent rejection happened.
TEST_F(FileTest, AReadSaysWhatItFoundAndWhyItFailedSilently)
{
    QString many;
    for (int i = 0; i < 251; ++i)
        many += Item(QStringLiteral("MHP=100"));
    // Headers counts recognised section lines, item starts and ends included: 251 items give 502,
    // and the four sections of Project() make 506. A misspelt name or a space after the bracket is
    // not counted. Text without any section is accepted with a count of 0, so a caller has to look
    // at the count to tell an empty project from an unrelated file.
    const struct {
        QString text;
        bool ok;
        int headers;
        const char* rejection;
    } cases[] = {
        {QString(), true, 0, ""},
        {QStringLiteral("root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n"), true, 0, ""},
        {QStringLiteral("[PROJEKT]\nNorth\n[ SYSTEM ITEM START]\n"), true, 0, ""},
        {QStringLiteral("[PROJECT]\nNorth\n"), true, 1, ""},
        {Project(many), false, 506, "more than 250 systems"},
        {QStringLiteral("[CURRENCY MODE]\n1\n[DIMENSION MODE]\n0\n"), false, 2,
         "its CURRENCY MODE, DIMENSION MODE and POWER sections do not belong together "
         "(it has CURRENCY MODE and DIMENSION MODE but no POWER)"},
        {QStringLiteral("[POWER]\nKW\n"), false, 1,
         "its CURRENCY MODE, DIMENSION MODE and POWER sections do not belong together "
         "(it has POWER but no CURRENCY MODE or DIMENSION MODE)"},
    };
    for (const auto& c : cases) {
        TProjectFileContent content;
        std::optional<TProjectFileMessage> message;
        EXPECT_EQ(Parse(c.text, content, message), c.ok) << c.text.left(60).toStdString();
        // Holds for the refused cases too: a caller that shows the message alone would show
        // nothing for them.
        EXPECT_FALSE(message);
        EXPECT_EQ(content.Headers, c.headers) << c.text.left(60).toStdString();
        EXPECT_EQ(content.Rejection, QLatin1String(c.rejection)) << c.text.left(60).toStdString();
        // The refused project had read 250 valid items by then, and they must not be handed out.
        EXPECT_TRUE(content.Systems.empty());
    }
}

TEST_F(FileTest, OlderLayouts)
{
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    // The older file-type line: lists from 10 % up, efficiency as a fraction,
    // the two incentive keys exchanged.
    const QString legacy = QStringLiteral(
        "[FILE INFO]\nFile Type : QJW Energy File 1.0\nDATE : 01/02/99\n[POWER]\nHP\n[CURRENCY MODE]\n1\n"
        "[DIMENSION MODE]\n0\n[SYSTEM ITEM START]\nFTC=10,20,30,40,50,60,70,80,90,100;\nMEF=0.95\nURB=25\n"
        "DTC=0,0,5,16,23,23,21,9,3,0;\n[SYSTEM ITEM END]\n");
    // The lists run from 10 % up in this layout and are turned round on reading, so point 1 is the
    // last entry, 100 %, and point 2 gets the last but one of DTC, which is 3.
    ASSERT_TRUE(Parse(legacy, content, message));
    EXPECT_TRUE(content.Data.Legacy);
    const TWexEnergySystem& s = *content.Systems.at(0);
    EXPECT_EQ(s.GetFlow_Percent(1), 100);
    EXPECT_EQ(s.GetFlow_Percent(10), 10);
    EXPECT_EQ(s.GetFlow_Time(2), 3);
    // The fraction 0.95 becomes a percentage, the unit the program holds.
    EXPECT_FLOAT_EQ(s.GetMtr_Eff(), 95);
    EXPECT_EQ(s.GetUtility_MotorPowerRebate(), 25); // URB read as UMR
    EXPECT_EQ(content.Data.Customer.Utility_Rebate, 0);

    // INFO, APPLICATION and the single-system data lines.
    const QString oldest = QStringLiteral(
        "[INFO]\nJ. Contact\nBuyer\nAcme\n\n99999\nLand\n555\n556\nj@acme.test\nOld Plant\nCurve A\nCurve B\nextra\n"
        "[CURRENCY MODE]\n2\n[POWER]\nHP\n[APPLICATION]\nPUMP\n[DATA ENERGY SAVER]\n"
        "P001=A1-01=24;\nP002=A1-02=7;\nP003=A1-03=50;\nP004=A1-04=0.085;\nP005=A1-05=350;\nP006=A1-06=94.5;\n"
        "P007=A1-07=96.8;\nP009=A1-09=120000;\n"
        "P010=A1-10=2;\nP011=A1-11=9;\nP012=A1-12=21;\nP013=A1-13=24;\nP014=A1-14=21;\nP015=A1-15=14;\n"
        "P016=A1-16=6;\nP017=A1-17=3;\nP018=A1-18=0;\nP019=A1-19=0;\n"
        "P021=A1-21=1.1;\nP022=A1-22=1.0;\nP023=A1-23=0.9;\nP024=A1-24=0.8;\nP025=A1-25=0.7;\nP026=A1-26=0.6;\n"
        "P027=A1-27=0.5;\nP028=A1-28=0.4;\nP029=A1-29=0.3;\nP030=A1-30=0.2;\n"
        "P071=A1-71=1;\nP075=A1-75=3;\nP076=A1-76=0.7;\n");
    // The lines after INFO are taken by position. The empty fourth line is the address and must
    // still count, or the project name on the tenth line would move up; the surplus line "extra"
    // does no harm. Currency and power without a dimension section are accepted here, while
    // currency and dimension without power are refused.
    ASSERT_TRUE(Parse(oldest, content, message)) << (message ? message->Text.toStdString() : "");
    EXPECT_EQ(content.Data.Customer.Contact, QStringLiteral("J. Contact"));
    EXPECT_EQ(content.Data.Customer.Address, QString());
    EXPECT_EQ(content.Data.Customer.Project, QStringLiteral("Old Plant"));
    EXPECT_EQ(content.Data.Custom2Title, QStringLiteral("Curve B"));
    EXPECT_EQ(content.Data.CurrencyMode, 2);
    // With no dimension section in the text, the project is in English units.
    EXPECT_FALSE(content.Data.Metric);
    EXPECT_EQ(content.Data.Customer.Project_Type, 0);
    EXPECT_EQ(content.Data.DriveEfficiency, 96.8);
    EXPECT_TRUE(content.Data.Seen.Efficiency[pftOutletDamper]);
    // P021 to P030 fill the ten factors in order, so P030 is index 9. The first one, 1.1, shows
    // that a factor above 1 is allowed.
    EXPECT_DOUBLE_EQ(content.Data.Efficiency[pftOutletDamper][9], 0.2);
    EXPECT_TRUE(content.Data.Custom1Selected);
    EXPECT_DOUBLE_EQ(content.Data.Co2[pfcCoal], 0.7);
    // The text has no item sections; the numbered lines alone make up the one system.
    ASSERT_EQ(content.Systems.size(), 1u);
    const TWexEnergySystem& one = *content.Systems[0];
    EXPECT_EQ(one.GetApplication_Type(), 1);
    EXPECT_EQ(one.GetHours_PerDay(), 24);
    EXPECT_EQ(one.GetWeeks_PerYear(), 50);
    EXPECT_FLOAT_EQ(one.GetUtility_Rate(), 0.085f);
    EXPECT_EQ(one.GetMtr_Hp(), 350);
    EXPECT_EQ(one.GetDrive_Sell_Price(), 120000);
    // P010 to P019 are points 1 to 10 in the order they stand: P010 gives 2 and P016 gives 6 for
    // point 7. This list is not turned round, unlike the one in the layout above.
    EXPECT_EQ(one.GetFlow_Time(1), 2);
    EXPECT_EQ(one.GetFlow_Time(7), 6);
}

TEST_F(FileTest, HostileFiles)
{
    std::optional<TProjectFileMessage> message;
    TProjectFileContent content;
    // Read once, regular files only, at most 32 MB whatever the file claims
    // its size to be: nothing here blocks or runs away.
    const QString fifo = dir.filePath("fifo");
    // With no writer at the other end, an ordinary blocking open for reading would wait here and
    // the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath("large.DRLX5KProj");
    {
        // The inner block closes the file before it is parsed. It is one byte over the limit and
        // takes up next to no disk space.
        QFile f(large); // sparse: 32 MB and one byte of nothing
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64{32} << 20) + 1));
    }
    const QString longLine = dir.filePath("line.DRLX5KProj");
    {
        QFile f(longLine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two megabytes without a line end: far below the limit for the whole file, so it is the
        // limit for a single line that refuses it.
        f.write("[PROJECT]\r\n" + QByteArray(2 << 20, 'x'));
    }
    // The reasons distinguish where reading stops. On Linux /proc/self/mem counts as a regular
    // file and opens, but reading at address 0 fails, so it gets past the check of the file's kind
    // and tests a failing read.
    const struct {
        QString file;
        const char* reason;
    } unreadable[] = {
        {dir.path(), "Is a directory"},
        {dir.filePath("missing"), "No such file or directory"},
        {fifo, "not a regular file"}, // no writer: refused at once, not waited on
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {QStringLiteral("/dev/urandom"), "not a regular file"},
        {QStringLiteral("/proc/self/mem"), "Input/output error"},
        {large, "larger than 32 MB"},
        {longLine, "a line longer than 1 MB"},
    };
    for (const auto& u : unreadable) {
        EXPECT_FALSE(ParseProjectFile(u.file, Context(), content, message)) << u.file.toStdString();
        EXPECT_EQ(message, (TProjectFileMessage{TProjectFileMessage::Warning, QStringLiteral("File Error."),
                                                QLatin1String(u.reason)}))
            << u.file.toStdString();
        EXPECT_TRUE(content.Systems.empty());
    }

    // Binary garbage: read to the end without harm.
    std::mt19937 rng(7);
    QByteArray garbage(1 << 16, '\0');
    for (char& ch : garbage)
        ch = static_cast<char>(rng());
    // The result is not checked, since random bytes may be accepted or refused. What counts is
    // that the call returns and that the limit on systems holds.
    ParseProjectBytes(garbage, Context(), content, message);
    EXPECT_LE(content.Systems.size(), 250u);

    // A truncated file: the item is not closed.
    TWexEnergySystem s;
    s.Create();
    FillSystem(s, 1);
    const QByteArray whole = ProjectFileBytes(SampleData(), {&s, &s}, WriteContext());
    // The closing line of an item and the line ends after it take 21 bytes, so cutting 40 removes
    // it and part of the keys before it. The first copy of the system is complete, yet the whole
    // file is refused.
    EXPECT_FALSE(ParseProjectBytes(whole.left(whole.size() - 40), Context(), content, message));
    EXPECT_EQ(message->Text, QStringLiteral("Error: Item not closed."));
}

TEST_F(FileTest, AFailedSaveKeepsThePreviousFileByteForByte)
{
    std::string why;
    // Mounting may not be possible on the machine at hand; the test is then skipped with the
    // reason instead of failing.
    auto disk = TestDisk::TSmallDisk::Mount(512 * 1024, why);
    if (!disk)
        GTEST_SKIP() << why;
    const std::string path = disk->Path() + "/keep.DRLX5KProj";
    const QString file = QString::fromStdString(path);
    TWexEnergySystem s;
    s.Create();
    FillSystem(s, 2);
    std::optional<TProjectFileMessage> message;
    ASSERT_TRUE(WriteProjectFile(file, SampleData(), {&s}, WriteContext(), message));
    // Taken before any fault is arranged. Each failed save below is compared with these bytes, so
    // the check also notices damage that adds up over several saves.
    const std::optional<std::string> previous = TestDisk::FileBytes(path);
    ASSERT_TRUE(previous && !previous->empty());
    ASSERT_GT(previous->size(), 1024u);
    const std::vector<const TWexEnergySystem*> one{&s};
    // The same system 200 times over: the writer reads through the pointers, so they need not be
    // different.
    const std::vector<const TWexEnergySystem*> many(200, &s); // more than a write buffer holds

    // The project's own economics are one more section of the same write.
    TProjectFileData withEconomics = SampleData();
    withEconomics.Economics = TWexEconomicInputs{25, 0.06, 0.01, 100};
    // Each fault meets four saves: one system and many, with and without the economics. The text
    // in what names the combination that fails.
    for (const TestDisk::TWriteFault& f : TestDisk::WriteFaults(*disk, 1024)) {
        for (const auto* systems : {&one, &many}) {
            for (const TProjectFileData& data : {SampleData(), withEconomics}) {
                const std::string what = std::string(f.Name) + ", systems " + std::to_string(systems->size()) +
                                         (data.Economics ? ", economics" : "");
                {
                    // The fault lasts as long as this object. The inner braces end it before the
                    // checks, so the file is read and the folder listed without the fault in
                    // place.
                    const auto fault = f.Arrange();
                    EXPECT_FALSE(WriteProjectFile(file, data, *systems, WriteContext(), message)) << what;
                }
                ASSERT_TRUE(message) << what;
                EXPECT_EQ(message->Text, QStringLiteral("File Error.")) << what;
                EXPECT_EQ(message->Reason, QLatin1String(f.Reason)) << what;
                EXPECT_EQ(TestDisk::FileBytes(path), previous) << what;
                // The exact listing also catches a leftover under any other name, which comparing
                // the file alone would miss.
                EXPECT_EQ(TestDisk::FolderListing(disk->Path()), "keep.DRLX5KProj\n") << what; // no temporary file left
            }
        }
    }

    // With room again the same save goes through.
    ASSERT_TRUE(WriteProjectFile(file, SampleData(), many, WriteContext(), message));
    EXPECT_GT(TestDisk::FileBytes(path)->size(), previous->size());

    // A folder that does not exist is not created by the save; it fails with the system's own
    // reason.
    EXPECT_FALSE(WriteProjectFile(dir.filePath("no/such/folder/x.DRLX5KProj"), SampleData(), {&s}, WriteContext(),
                                  message));
    EXPECT_EQ(message->Text, QStringLiteral("File Error."));
    EXPECT_EQ(message->Reason, QStringLiteral("No such file or directory"));
}

TEST_F(FileTest, TextOutsideTheCodePageIsReplacedAndCounted)
{
    TProjectFileData data = SampleData();
    // Two characters that Windows-1252 lacks. Each becomes one question mark and counts once,
    // while the umlaut in the project name has a place in the code page and is not counted.
    data.Customer.Company = QStringLiteral("工場 GmbH");
    std::size_t replaced = 0;
    const QByteArray bytes = ProjectFileBytes(data, {}, WriteContext(), &replaced);
    EXPECT_EQ(replaced, 2u);
    EXPECT_TRUE(bytes.contains("[COMPANY]\r\n?? GmbH\r\n"));
}

TEST_F(FileTest, ASavedFileReadsBackToTheSameFile)
{
    // Older layouts come back in the current one; after that a save is stable.
    const QStringList texts = {
        QStringLiteral("[INFO]\nJ\n[CURRENCY MODE]\n2\n[POWER]\nHP\n[APPLICATION]\nPUMP\n[DATA ENERGY SAVER]\n"
                       "P001=A1-01=24;\nP005=A1-05=350;\nP019=A1-19=0;\nP030=A1-30=0.2;\n"),
        Project(Item("FTC=10,20,30,40,50,60,70,80,90,100;\nMEF=0.95\nURB=25"))
            .replace("FILE TYPE  : QJW V3 ENERGY FILE 2.2.0.8", "File Type : QJW Energy File 1.0"),
    };
    // The old text itself is not compared, as saving changes its layout. The first save is the
    // reference: reading it and saving again must give the same text, so any value still converted
    // on the second pass, such as a list turned round again, would show.
    for (const QString& text : texts) {
        TProjectFileContent first, second;
        std::optional<TProjectFileMessage> message;
        ASSERT_TRUE(Parse(text, first, message));
        std::vector<const TWexEnergySystem*> systems;
        for (const auto& s : first.Systems)
            systems.push_back(s.get());
        const QByteArray saved = ProjectFileBytes(first.Data, systems, WriteContext());
        ASSERT_TRUE(ParseProjectBytes(saved, Context(), second, message)) << saved.toStdString();
        // The pointers into the first content have to go before those of the second are added, or
        // the second save would hold both sets of systems.
        systems.clear();
        for (const auto& s : second.Systems)
            systems.push_back(s.get());
        EXPECT_EQ(QString::fromLatin1(ProjectFileBytes(second.Data, systems, WriteContext())), QString::fromLatin1(saved));
    }
}

TEST_F(FileTest, AnEndWithoutAStartCountsAnItem)
{
    TProjectFileContent content;
    std::optional<TProjectFileMessage> message;
    // The extra closing line does not reject the file. It adds another system, so two come back
    // although the text opens one item.
    ASSERT_TRUE(Parse(Project(Item("MHP=300") + "[SYSTEM ITEM END]\n"), content, message));
    ASSERT_EQ(content.Systems.size(), 2u);
    EXPECT_EQ(content.Systems[1]->GetMtr_Hp(), 300); // what the scratch system still held
}
