// The settings table against the real settings store: every entry's default
// and another value come back from the file as written, a missing value reads
// as the default, no two entries share a place in the store, and the table's
// list of entries holds every entry its header declares.
#include "ProgramSettings.h"
#include "RegOptionsStore.h"
#include "VarG5Globals.h"
#include "WexShared.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <set>
#include <variant>
#include <vector>

namespace {

// A text no entry holds: one outside ASCII, so the file's encoding is part of the trip.
const QString Other = u" \u00a3 x"_qs;

class ProgramSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");

    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override
    {
        if (savedXdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedXdg);
    }
};

using TEntry = std::variant<TSettingBool, TSettingInt, TSettingString, TSettingNumber, TSettingCurve>;

std::vector<TEntry> Entries()
{
    std::vector<TEntry> entries;
    Setting::ForEach([&](const auto& s) { entries.emplace_back(s); });
    return entries;
}

// Each entry's writes go through a store of their own and are read back by
// another, so every value has been to the file and back.
TEST_F(ProgramSettingsTest, EveryDefaultAndAnotherValueComeBackFromTheFile)
{
    const TVarG5Globals g(QLocale::c());
    const auto numberText = [&](int prm) {
        return QString::fromStdString(ToDotDecimal(g.Prm.PrmDefaultText(prm).toStdString()));
    };
    for (const bool useDefault : {true, false}) {
        {
            TRegOptionsStore writer;
            writer.BeginUpdate();
            for (const TEntry& entry : Entries())
                std::visit(
                    [&](const auto& s) {
                        using T = std::decay_t<decltype(s)>;
                        if constexpr (std::is_same_v<T, TSettingBool>)
                            writer.Write(s, useDefault ? s.Default : !s.Default);
                        else if constexpr (std::is_same_v<T, TSettingInt>)
                            writer.Write(s, useDefault ? s.Default : s.Default == s.Min ? s.Max : s.Min);
                        else if constexpr (std::is_same_v<T, TSettingString>)
                            writer.Write(s, useDefault ? s.Default() : s.Default() + Other);
                        else if constexpr (std::is_same_v<T, TSettingNumber>)
                            writer.WriteString(s.Section(), s.Name(), useDefault ? numberText(s.Prm) : u"-1"_qs);
                        else
                            for (int p = 1; p <= 10; ++p)
                                writer.WriteString(s.Section(), s.Name(p), useDefault ? numberText(s.Prm(p)) : u"x"_qs);
                    },
                    entry);
            ASSERT_TRUE(writer.EndUpdate());
        }
        const TRegOptionsStore reader;
        const TReg& reg = reader.Registry();
        for (const TEntry& entry : Entries())
            std::visit(
                [&](const auto& s) {
                    using T = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<T, TSettingBool>) {
                        EXPECT_EQ(reader.Read(s), useDefault ? s.Default : !s.Default) << s.ValueName;
                        EXPECT_EQ(reg.ReadString(s.Section(), s.Name(), {}), StoredText(reader.Read(s))) << s.ValueName;
                    } else if constexpr (std::is_same_v<T, TSettingInt>) {
                        EXPECT_EQ(reader.Read(s), useDefault ? s.Default : s.Default == s.Min ? s.Max : s.Min)
                            << s.ValueName;
                    } else if constexpr (std::is_same_v<T, TSettingString>) {
                        EXPECT_EQ(reader.Read(s), useDefault ? s.Default() : s.Default() + Other) << s.ValueName;
                    } else if constexpr (std::is_same_v<T, TSettingNumber>) {
                        const QString text = reg.ReadString(s.Section(), s.Name(), {});
                        EXPECT_EQ(text, useDefault ? numberText(s.Prm) : u"-1"_qs) << s.ValueName;
                    } else {
                        for (int p = 1; p <= 10; ++p)
                            EXPECT_EQ(reg.ReadString(s.Section(), s.Name(p), {}),
                                      useDefault ? numberText(s.Prm(p)) : u"x"_qs)
                                << s.KeyBase << p;
                    }
                },
                entry);
    }
}

TEST_F(ProgramSettingsTest, MissingOrOutOfRangeValuesReadAsTheDefault)
{
    TRegOptionsStore store;
    for (const TEntry& entry : Entries())
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, TSettingBool> || std::is_same_v<T, TSettingInt>) {
                    EXPECT_EQ(store.Read(s), s.Default) << s.ValueName;
                } else if constexpr (std::is_same_v<T, TSettingString>) {
                    EXPECT_EQ(store.Read(s), s.Default()) << s.ValueName;
                }
            },
            entry);
    EXPECT_FALSE(QFile::exists(config.filePath("DORLIX5KZ/registry.ini"))); // reading created nothing

    // The currency mode and the CO2 source lie in 0..3: anything else is the default.
    for (const int32_t stored : {-1, 4, 7})
        for (const TSettingInt& s : {Setting::CurrencyMode, Setting::CarbonSource}) {
            store.Write(s, stored);
            EXPECT_EQ(store.Read(s), s.Default) << s.ValueName << " " << stored;
        }
    store.Write(Setting::CurrencyMode, 3);
    EXPECT_EQ(store.Read(Setting::CurrencyMode), 3);
}

// The store finds a value by section and name without regard to case: two
// entries that differ only in case would overwrite each other.
TEST(ProgramSettings, EveryEntryHasAPlaceOfItsOwn)
{
    std::set<std::pair<QString, QString>> places;
    const auto add = [&](const QString& section, const QString& name) {
        EXPECT_TRUE(places.insert({section.toUpper(), name.toUpper()}).second)
            << section.toStdString() << " " << name.toStdString();
    };
    for (const TEntry& entry : Entries())
        std::visit(
            [&](const auto& s) {
                if constexpr (std::is_same_v<std::decay_t<decltype(s)>, TSettingCurve>)
                    for (int p = 1; p <= 10; ++p)
                        add(s.Section(), s.Name(p));
                else
                    add(s.Section(), s.Name());
            },
            entry);
    EXPECT_EQ(Setting::OutletDamperCurve.Name(1), u"DE100"_qs);
    EXPECT_EQ(Setting::OutletDamperCurve.Name(10), u"DE10"_qs);
    EXPECT_EQ(Setting::OutletDamperCurve.Prm(10), 51);
    EXPECT_EQ(Setting::DriveCurve.Prm(10), 11);
}

// An entry declared in the header but left out of Setting::ForEach would go
// unchecked by the tests above.
TEST(ProgramSettings, TheListHoldsEveryDeclaredEntry)
{
    QFile header(QStringLiteral(PROGRAM_SETTINGS_HEADER));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression declaration(u"inline constexpr TSetting\\w+ \\w+(\\[(\\d+)\\])?\\{"_qs);
    std::size_t declared = 0;
    for (auto it = declaration.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        declared += m.hasCaptured(2) ? m.captured(2).toUInt() : 1;
    }
    EXPECT_GT(declared, 0u);
    EXPECT_EQ(Entries().size(), declared);
}

} // namespace
