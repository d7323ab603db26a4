// The settings file as the program writes it: every section and value name
// it has always held, spelt as before, so that files of earlier releases keep
// their values and theirs stay readable.
#include "ExampleReports.h"
#include "ProgramModel.h"
#include "RegOptionsStore.h"
#include "ScriptedDialogs.h"
#include "../files/StoreTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace with QString and not in the unnamed one below. Failed comparisons then print readable
// text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Drops the values, so that a section's names can be compared apart from what they hold.
std::set<QString> Names(const std::map<QString, QString>& values)
{
    std::set<QString> names;
    for (const auto& [name, value] : values)
        names.insert(name);
    return names;
}

// What one set of names lacks and what it holds besides another, in words.
QString Differences(const std::set<QString>& actual, const std::set<QString>& expected)
{
    // Sets iterate in sorted order, so the same mismatch gives the same message on each run.
    QStringList missing, extra;
    for (const QString& name : expected)
        if (!actual.count(name))
            missing << name;
    for (const QString& name : actual)
        if (!expected.count(name))
            extra << name;
    // Equal sets give an empty string, which is what the test compares against. With actual {A, C}
    // and expected {A, B} the result is "missing B extra C".
    return (missing.isEmpty() ? QString() : "missing " + missing.join(' ')) +
           (extra.isEmpty() ? QString() : " extra " + extra.join(' '));
}

// Five bases with ten load points each, C1E10 to VAE100, make 50 names; VFDE100 brings the set to
// 51.
std::set<QString> CurveNames()
{
    std::set<QString> names;
    for (const char* base : {"C1E", "C2E", "IVE", "DE", "VAE"})
        for (int percent = 10; percent <= 100; percent += 10)
            names.insert(QString::fromLatin1(base) + QString::number(percent));
    // The built-in drive curve is never read from the store: only the drive
    // edit's own value is written.
    names.insert("VFDE100");
    return names;
}

// Ends in a backslash because section names are appended to it directly.
const QString Key = QStringLiteral("SOFTWARE\\TORVELD\\DORLIX5K\\SETUP\\");

TEST(SettingsFile, TheProgramWritesTheSectionsAndNamesItAlwaysHas)
{
    QTemporaryDir config, programFolder;
    ASSERT_TRUE(config.isValid() && programFolder.isValid());
    // A null array means that the variable was not set, which the restoring code below tells apart
    // from a set but empty one.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    // Has to come before the store is built, so that its file lands in the temporary folder, where
    // the test reads it back.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        TWexScopedNumberFormat english{TWexNumberFormat{}};
        TRegOptionsStore store{std::chrono::milliseconds(200)};
        TScriptedDialogs dialogs;
        TNoFileDialogs files;
        TNoAppSelect appSelect;
        // Declared last in the block, so it is destroyed before the store and the dialogs handed
        // to it.
        TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
        // Set ahead of WriteProgramValues, as PROGRAMPATH is later expected to hold this folder.
        model.Globals().ProgramFolder = programFolder.path();

        // First start: the program's folder and version are written, the
        // options loaded (the curves and CO2 factors are written as their
        // defaults), then the user changes every option of
        // the setup dialog, closes the window and ends the program.
        model.WriteProgramValues();
        // The options are loaded here, before the edits below, so that Save_Opt writes the edits
        // and not the loaded values.
        model.Session().LifeCycle().FirstDisplay({});
        TMultipModel& setup = model.Setup();
        setup.L1.Checked = false;
        setup.L2.Checked = false;
        setup.L3.Checked = false;
        setup.L4.Checked = true;
        setup.L50.Checked = false;
        setup.Kw = true;
        setup.Hp = false;
        setup.Metric = true;
        setup.English = false;
        // The file holds the position of the set flag, counted from zero: the fourth of four
        // becomes CS "3". Cfp below works the same way and gives CFP "3".
        setup.Cur = {false, false, false, true};
        setup.CurrCustom.Text = QStringLiteral("kr");
        setup.Custom1Selected = setup.Custom2Selected = true;
        setup.DamperSelected = setup.InletVaneSelected = setup.ValveSelected = false;
        setup.CustomTitle1.Text = QStringLiteral("Fan wall");
        setup.CustomTitle2.Text = QStringLiteral("Pump bank");
        setup.Cfp = {false, false, false, true};
        setup.CfpDes.Text = QStringLiteral("Grid mix");
        setup.PrBy.Text = QStringLiteral("A. Engineer");
        setup.CompanyInfo.Text = QStringLiteral("Works Road 1");
        setup.LogoFileN.Text = QStringLiteral("/home/eng/logo.png");
        ASSERT_TRUE(setup.Save_Opt());
        model.Session().Steps().ReportLayout().Page_R1Click();
        // Expected to turn G3 to "0" while G4, which is not touched, stays "1".
        model.Session().Steps().ReportLayout().SetChart(3, false);
        ASSERT_EQ(model.Session().LifeCycle().CloseQuery(), TCloseAnswer::Close);
        ASSERT_TRUE(model.Session().Steps().WindowClosed());
    }
    // Read only after the block has ended, when the model and the store are gone.
    const auto content = StoreTest::FileContent(config.filePath("DORLIX5KZ/registry.ini"));
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);

    // The section mixes curves with the dialog's own options: 51 curve names and these seven make
    // 58.
    std::set<QString> eff = CurveNames();
    eff.insert({"CUSTOM1", "CUSTOM2", "DAMPER", "INLETVANE", "VALVE", "CUSTOM1TITLE", "CUSTOM2TITLE"});
    // The comparison works in both directions, so a value the program newly writes or stops
    // writing must be changed here too.
    const std::map<QString, std::set<QString>> expected{
        {"PROGRAM", {"CS", "CC", "PS", "DS", "L1", "L2", "L3", "L4", "PROJECTPATH", "PROGRAMPATH", "PROGRAMVERSION"}},
        {"EFF", eff},
        {"CARBONFP", {"CBFPCONV", "CBFPCONV1", "CBFPCONV2", "CBFPCONV3", "CFP", "CFPDES"}},
        {"USER", {"PREP", "CPINFO"}},
        {"CUSTOMREP", {"LOGOFN"}},
        {"PRG", {"G1", "G2", "G3", "G4", "G5", "G6", "PR1", "PR2", "PR2B", "PR2C", "PR3"}},
        {"AutomaticUpdate\\UpdateNotification", {"UpdateNotification"}},
    };
    std::set<QString> sections, expectedSections;
    for (const auto& [section, values] : content)
        sections.insert(section);
    for (const auto& [section, names] : expected) {
        expectedSections.insert(Key + section);
        // at() would throw for an absent section. Skipping it here loses nothing, since the
        // comparison of section names after the loop reports it as missing.
        if (content.count(Key + section)) {
            EXPECT_EQ(Differences(Names(content.at(Key + section)), names), QString()) << section.toStdString();
        }
    }
    EXPECT_EQ(Differences(sections, expectedSections), QString());

    // Every value is a quoted text: Booleans "1" and "0", integers their
    // decimal text, numbers with "." whatever the locale.
    const auto value = [&](const char* section, const char* name) {
        const auto values = content.find(Key + QString::fromLatin1(section));
        // An absent section or name gives an empty string. That can't pass for a stored value,
        // because each expected text carries its quotes.
        if (values == content.end() || !values->second.count(QString::fromLatin1(name)))
            return QString();
        return values->second.at(QString::fromLatin1(name));
    };
    // Values are compared as text, so trailing zeros count: "1.07" would not match "1.0700".
    // PROGRAMVERSION is a literal and has to follow the version the program writes.
    const std::vector<std::tuple<const char*, const char*, const char*>> values{
        {"PROGRAM", "CS", "3"},       {"PROGRAM", "CC", "kr"},         {"PROGRAM", "PS", "1"},
        {"PROGRAM", "DS", "1"},       {"PROGRAM", "L1", "0"},          {"PROGRAM", "L2", "0"},
        {"PROGRAM", "L3", "0"},       {"PROGRAM", "L4", "1"},          {"PROGRAM", "PROGRAMVERSION", "2.2.0.8"},          {"PRG", "PR1", "1"},
        {"PRG", "PR2", "0"},          {"PRG", "G3", "0"},              {"PRG", "G4", "1"},
        {"PRG", "PR3", "0"},
        {"EFF", "DE90", "1.0700"},    {"EFF", "VFDE100", "97.0"},       {"EFF", "CUSTOM1", "1"},
        {"EFF", "DAMPER", "0"},       {"EFF", "CUSTOM2TITLE", "Pump bank"},
        {"CARBONFP", "CBFPCONV2", "0.399"}, {"CARBONFP", "CFP", "3"}, {"CARBONFP", "CFPDES", "Grid mix"},
        {"USER", "PREP", "A. Engineer"},    {"CUSTOMREP", "LOGOFN", "/home/eng/logo.png"},
        {"AutomaticUpdate\\UpdateNotification", "UpdateNotification", "0"},
    };
    // Kept out of the table because the temporary folder has a different path on each run.
    EXPECT_EQ(value("PROGRAM", "PROGRAMPATH"), u'"' + programFolder.path() + u'"');
    for (const auto& [section, name, text] : values)
        EXPECT_EQ(value(section, name), u'"' + QString::fromUtf8(text) + u'"') << section << " " << name;
}

} // namespace
