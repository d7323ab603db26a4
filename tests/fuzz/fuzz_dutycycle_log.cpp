// Fuzzes the log reader of the duty-cycle import on arbitrary bytes: the
// layout guess, the parse of every row and the import of the samples. Besides
// crashes and undefined behaviour it stops when a guess gives no reason for
// a refusal or columns that do not exist, when rows go missing between the
// samples and the skipped count, or when an import that succeeds gives times
// that do not add up to 100 or hours that are negative or not finite.
#include "DutyCycleLog.h"
#include "FuzzRequire.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = WithoutByteOrderMark({reinterpret_cast<const char*>(data), size});
    std::string reason;
    const std::optional<TDutyCycleLogLayout> layout = GuessLogLayout(text, {}, {}, reason);
    if (!layout) {
        Require(!reason.empty());
        return 0;
    }
    Require(layout->TimeColumn >= 1 && layout->ValueColumn >= 1 && layout->TimeColumn != layout->ValueColumn);
    TDutyCycleLog log;
    ParseDutyCycleLog(text, *layout, log);
    Require(log.Rows == static_cast<int64_t>(log.Samples.size()) + log.RowsWithoutTime);

    TDutyCycleImportResult result;
    TDutyCycleImportOptions options;
    options.Kind = size % 2 ? TDutyCycleKind::Power : TDutyCycleKind::Flow;
    if (ImportDutyCycle(log.Samples, options, result, reason)) {
        Require(std::accumulate(result.Time.Items.begin(), result.Time.Items.end(), 0) == 100);
        for (const double hours : result.Hours.Items)
            Require(std::isfinite(hours) && hours >= 0);
    } else {
        Require(!reason.empty());
    }
    return 0;
}
