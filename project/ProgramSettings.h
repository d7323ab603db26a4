// Every value the program keeps in the settings store, in one table: its
// section below the setup key, its name, its type and its default. Reads and
// writes name an entry of this table (IOptionsStore::Read and Write), so a
// name or a default is spelt once, and the struct members that hold an
// option start from the same default.
//
// The names are those files of earlier releases hold: an entry's section,
// name and stored form never change.
#pragma once

#include "WexEnergyEconomics.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>

// Where a value lives: its section below the setup key and its name.
struct TSettingKey {
    const char* SectionName;
    const char* ValueName;
    QString Section() const { return QString::fromLatin1(SectionName); }
    QString Name() const { return QString::fromLatin1(ValueName); }
};

// A Boolean, stored as "1" or "0"; any positive number reads as true.
struct TSettingBool : TSettingKey {
    bool Default;
};

// An integer, stored as its decimal text. A stored value outside Min..Max
// (or no integer) reads as the default.
struct TSettingInt : TSettingKey {
    int32_t Default;
    int32_t Min = std::numeric_limits<int32_t>::min();
    int32_t Max = std::numeric_limits<int32_t>::max();
    // The value itself when it lies in Min..Max, else the default.
    constexpr int32_t OrDefault(int32_t value) const { return value >= Min && value <= Max ? value : Default; }
};

// A text, stored as it is.
struct TSettingString : TSettingKey {
    const char* DefaultText = "";
    QString Default() const { return QString::fromUtf8(DefaultText); }
};

// A decimal number, stored as text with "." as decimal separator and no
// grouping. Its default is the default text of its parameter (the parameter
// table's), so that the store and the edits agree.
struct TSettingNumber : TSettingKey {
    int Prm;
};

// An efficiency curve: ten numbers named by the key base followed by the
// flow percent of the point ("DE100" for point 1 ... "DE10" for point 10),
// point i taking parameter FirstPrm + PrmStep * (i - 1).
struct TSettingCurve {
    const char* SectionName;
    const char* KeyBase;
    int FirstPrm;
    int PrmStep = 1;
    QString Section() const { return QString::fromLatin1(SectionName); }
    QString Base() const { return QString::fromLatin1(KeyBase); }
    QString Name(int point) const { return Base() + QString::number(110 - 10 * point); }
    constexpr int Prm(int point) const { return FirstPrm + PrmStep * (point - 1); }
};

// The stored form of a Boolean.
inline QString StoredText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

namespace Setting {

// ---- program options (the setup dialog) ----
inline constexpr TSettingInt CurrencyMode{{"PROGRAM", "CS"}, 1, 0, 3}; // 0 euro, 1 dollar, 2 pound, 3 own
inline constexpr TSettingString CustomCurrency{{"PROGRAM", "CC"}, "-"};
inline constexpr TSettingBool PowerKw{{"PROGRAM", "PS"}, false};
inline constexpr TSettingBool MetricUnits{{"PROGRAM", "DS"}, false};
inline constexpr TSettingBool ReportCustomerBlock{{"PROGRAM", "L1"}, true};
// Also written with the report-layout choices when the main window closes.
inline constexpr TSettingBool ShowIntroScreen{{"PROGRAM", "L2"}, true};
inline constexpr TSettingBool CumulativePayback{{"PROGRAM", "L3"}, true};
inline constexpr TSettingBool AutoPowerUnit{{"PROGRAM", "L4"}, false};

inline constexpr TSettingBool Custom1Selected{{"EFF", "CUSTOM1"}, false};
inline constexpr TSettingBool Custom2Selected{{"EFF", "CUSTOM2"}, false};
inline constexpr TSettingBool DamperSelected{{"EFF", "DAMPER"}, true};
inline constexpr TSettingBool InletVaneSelected{{"EFF", "INLETVANE"}, true};
inline constexpr TSettingBool ValveSelected{{"EFF", "VALVE"}, true};
// The titles are also the names of the custom curves while their edits are empty.
inline constexpr TSettingString Custom1Title{{"EFF", "CUSTOM1TITLE"}, "Custom 1"};
inline constexpr TSettingString Custom2Title{{"EFF", "CUSTOM2TITLE"}, "Custom 2"};

// The efficiency curves; the drive's one parameter serves all ten points.
inline constexpr TSettingCurve Custom1Curve{"EFF", "C1E", 72};
inline constexpr TSettingCurve Custom2Curve{"EFF", "C2E", 82};
inline constexpr TSettingCurve InletVaneCurve{"EFF", "IVE", 52};
inline constexpr TSettingCurve OutletDamperCurve{"EFF", "DE", 42};
inline constexpr TSettingCurve ThrottlingValveCurve{"EFF", "VAE", 62};
inline constexpr TSettingCurve DriveCurve{"EFF", "VFDE", 11, 0};

// CO2 factors user-defined, coal, natural gas, oil.
inline constexpr TSettingNumber CarbonFactors[4]{
    {{"CARBONFP", "CBFPCONV"}, 38}, {{"CARBONFP", "CBFPCONV1"}, 39},
    {{"CARBONFP", "CBFPCONV2"}, 40}, {{"CARBONFP", "CBFPCONV3"}, 41}};
inline constexpr TSettingInt CarbonSource{{"CARBONFP", "CFP"}, 0, 0, 3}; // 0 coal, 1 gas, 2 oil, 3 own
inline constexpr TSettingString CarbonFootprintTitle{{"CARBONFP", "CFPDES"}};

inline constexpr TSettingString PreparedBy{{"USER", "PREP"}};
inline constexpr TSettingString CompanyInfo{{"USER", "CPINFO"}};
inline constexpr TSettingString LogoFileName{{"CUSTOMREP", "LOGOFN"}};

// ---- the program and its folders ----
inline constexpr TSettingString ProgramPath{{"PROGRAM", "PROGRAMPATH"}};
inline constexpr TSettingString ProgramVersion{{"PROGRAM", "PROGRAMVERSION"}};
// Empty: the dialogs start in the user's own folder.
inline constexpr TSettingString ProjectPath{{"PROGRAM", "PROJECTPATH"}};

// ---- the report-layout choices of Step 5 ----
inline constexpr TSettingBool ReportCharts[6]{{{"PRG", "G1"}, true}, {{"PRG", "G2"}, true},
                                              {{"PRG", "G3"}, true}, {{"PRG", "G4"}, true},
                                              {{"PRG", "G5"}, true}, {{"PRG", "G6"}, true}};
inline constexpr TSettingBool ReportSummaryPage{{"PRG", "PR1"}, false};
inline constexpr TSettingBool ReportFullReport{{"PRG", "PR2"}, true};
inline constexpr TSettingBool ReportSystemData{{"PRG", "PR2B"}, true};
inline constexpr TSettingBool ReportChartPages{{"PRG", "PR2C"}, true};
// The life-cycle economics after the systems.
inline constexpr TSettingBool ReportEconomicsPages{{"PRG", "PR3"}, false};

// ---- the program's economic assumptions (a project may keep its own) ----
inline constexpr TSettingInt EconomicsLifetime{{"Economics", "Lifetime"}, TWexEconomicInputs{}.LifetimeYears};
// The rates in percent and the maintenance difference in money, as C-form
// number text; an empty or unreadable text reads as the engine's default.
inline constexpr TSettingString EconomicsDiscountRate{{"Economics", "DiscountRate"}};
inline constexpr TSettingString EconomicsEscalation{{"Economics", "Escalation"}};
inline constexpr TSettingString EconomicsMaintenance{{"Economics", "Maintenance"}};

// ---- the automatic update ----
inline constexpr TSettingBool UpdateNotification{{"AutomaticUpdate\\UpdateNotification", "UpdateNotification"}, true};
// The start key of the last first start the user confirmed.
inline constexpr TSettingString FirstTimeStartID{{"AutomaticUpdate\\UpdateNotification", "FirstTimeStartID"}};
inline constexpr TSettingBool ProxyUse{{"AutomaticUpdate\\ProxySettings", "USE"}, false};
inline constexpr TSettingString ProxyAddress{{"AutomaticUpdate\\ProxySettings", "ADDR"}};
inline constexpr TSettingInt ProxyPort{{"AutomaticUpdate\\ProxySettings", "PORT"}, 8080};
inline constexpr TSettingString ProxyUser{{"AutomaticUpdate\\ProxySettings", "UN"}};
// Older releases kept the proxy password here in clear; it is read once and
// moved into the password store.
inline constexpr TSettingString ProxyPassword{{"AutomaticUpdate\\ProxySettings", "PW"}};
// The update server: the address of its information file, its credentials
// and a PEM file of extra certificate authorities.
inline constexpr TSettingString UpdateServerUrl{{"AutomaticUpdate\\Server", "URL"}};
inline constexpr TSettingString UpdateServerUser{{"AutomaticUpdate\\Server", "UN"}};
inline constexpr TSettingString UpdateServerPassword{{"AutomaticUpdate\\Server", "PW"}};
inline constexpr TSettingString UpdateServerCaFile{{"AutomaticUpdate\\Server", "CAFILE"}};

// ---- the maker's web addresses (an empty value reads as the default) ----
inline constexpr TSettingString HomePage{{"LINKS", "HOMEPAGE"}, "https://www.torveld.example"};
inline constexpr TSettingString ProductHost{{"LINKS", "PRODUCTHOST"}, "https://www.torveld.example"};
inline constexpr TSettingString FeedbackHost{{"LINKS", "FEEDBACKHOST"}, "https://feedback.torveld.example"};

namespace Detail {
template <class TVisit, class TEntry>
void Visit(TVisit& visit, const TEntry& entry)
{
    visit(entry);
}
template <class TVisit, class TEntry, std::size_t N>
void Visit(TVisit& visit, const TEntry (&entries)[N])
{
    for (const TEntry& entry : entries)
        visit(entry);
}
} // namespace Detail

// Calls visit with every entry above, in order (the store's tests check each
// one against the real store; an entry left out here fails them).
template <class TVisit>
void ForEach(TVisit&& visit)
{
    const auto each = [&](const auto&... entries) { (Detail::Visit(visit, entries), ...); };
    each(CurrencyMode, CustomCurrency, PowerKw, MetricUnits, ReportCustomerBlock, ShowIntroScreen, CumulativePayback,
         AutoPowerUnit, Custom1Selected, Custom2Selected, DamperSelected, InletVaneSelected, ValveSelected,
         Custom1Title, Custom2Title, Custom1Curve, Custom2Curve, InletVaneCurve, OutletDamperCurve,
         ThrottlingValveCurve, DriveCurve, CarbonFactors, CarbonSource, CarbonFootprintTitle, PreparedBy, CompanyInfo,
         LogoFileName, ProgramPath, ProgramVersion, ProjectPath, ReportCharts, ReportSummaryPage, ReportFullReport,
         ReportSystemData, ReportChartPages, ReportEconomicsPages, EconomicsLifetime, EconomicsDiscountRate,
         EconomicsEscalation, EconomicsMaintenance, UpdateNotification, FirstTimeStartID, ProxyUse,
         ProxyAddress, ProxyPort, ProxyUser, ProxyPassword, UpdateServerUrl, UpdateServerUser, UpdateServerPassword,
         UpdateServerCaFile, HomePage, ProductHost, FeedbackHost);
}

} // namespace Setting
