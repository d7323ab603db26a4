// Speed of the drive catalog: reading the shipped catalog file as the program
// does at start (check pass, then load pass), a search for a typical motor, a
// search that fits no drive (the whole catalog is compared), and the same on a
// catalog of 10,000 drives.
#include "DriveCatalog.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path DataFolder = DORLIX_DATA_DIR;
constexpr TWexEnergyUnitSettings HpProject{false, bcmTorveld};

// The values are text, as in the catalog file; search values not set here keep their defaults.
TDriveSearchValues Motor(const char* voltage, const char* power, const char* fla)
{
    TDriveSearchValues v;
    v.VoltageClass = voltage;
    v.Motor_Power = power;
    v.Motor_Fla = fla;
    return v;
}

// For the search benchmarks, which call it ahead of their timed loop so that reading the file is
// not part of the search time.
Inv_Array Shipped()
{
    Inv_Array catalog;
    LoadDriveCatalog(DataFolder, catalog);
    return catalog;
}

void BM_LoadShippedCatalog(benchmark::State& state)
{
    for (auto _ : state) {
        // A new catalog in each iteration, so that every load starts from an empty one.
        Inv_Array catalog;
        const auto result = LoadDriveCatalog(DataFolder, catalog);
        if (!result.Success)
            state.SkipWithError(result.Message.c_str());
        benchmark::DoNotOptimize(catalog.Drives.data());
    }
}
BENCHMARK(BM_LoadShippedCatalog)->Unit(benchmark::kMicrosecond);

void BM_SearchTypicalMotor(benchmark::State& state)
{
    const Inv_Array catalog = Shipped();
    const TDriveSearchValues motor = Motor("4160", "900", "110");
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoSearchDriveValues(catalog, motor, HpProject));
}
BENCHMARK(BM_SearchTypicalMotor);

void BM_SearchNoFit(benchmark::State& state)
{
    const Inv_Array catalog = Shipped();
    // Both the power and the current are far above those of the typical motor. This calls
    // MatchingDriveIndex, not AutoSearchDriveValues, so the two times differ by more than the
    // number of drives compared.
    const TDriveSearchValues motor = Motor("4160", "20000", "2500");
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchingDriveIndex(catalog, motor, HpProject));
}
BENCHMARK(BM_SearchNoFit);

std::string LargeCatalogText()
{
    std::string text = "[information]\r\ndst=CatalogNumber,Title,Motor_Voltage,Motor_Power,Motor_Fla,"
                       "Drive_MotorEfficiency,Drive_Price,Height1,Width1,Depth1,Weight,Note\r\n[drives]\r\n";
    // The twelve values follow the order of the column names above. Power rises by one per row,
    // from 1 for X-0 to 10000 for X-9999, while voltage and current stay the same.
    for (int i = 0; i < 10'000; ++i)
        text += "dst=X-" + std::to_string(i) + ",Drive " + std::to_string(i) + ",4160," + std::to_string(i + 1) +
                ",150,97.1,250000,110,236,54,21000,2\r\n";
    // The three comparisons stand in the order of the three look-up fields: voltage must be equal,
    // power and current at most the drive's.
    text += "[lookup]\r\ndst=Motor_Voltage,Motor_Power,Motor_Fla\r\n[lookupcomparison]\r\n"
            "dst=Equal,LessThan_Equal,LessThan_Equal\r\n[units]\r\npwr=hp\r\n";
    return text;
}

void BM_ReadTenThousandDrives(benchmark::State& state)
{
    const std::string text = LargeCatalogText();
    for (auto _ : state) {
        Inv_Array catalog;
        ReadDriveCatalogText(text, TDriveCatalogReadMode::Check, catalog);
        ReadDriveCatalogText(text, TDriveCatalogReadMode::Load, catalog);
        benchmark::DoNotOptimize(catalog.Drives.data());
    }
    // Twice the text size, because each iteration reads the whole text in the check pass and again
    // in the load pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * text.size()));
}
BENCHMARK(BM_ReadTenThousandDrives)->Unit(benchmark::kMillisecond);

void BM_SearchTenThousandDrivesNoFit(benchmark::State& state)
{
    Inv_Array catalog;
    ReadDriveCatalogText(LargeCatalogText(), TDriveCatalogReadMode::Load, catalog);
    // Voltage matches and 100 is within every drive's 150, so power alone rules out each row:
    // 20000 is above the largest, 10000.
    const TDriveSearchValues motor = Motor("4160", "20000", "100");
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchingDriveIndex(catalog, motor, HpProject));
}
BENCHMARK(BM_SearchTenThousandDrivesNoFit)->Unit(benchmark::kMicrosecond);

} // namespace
