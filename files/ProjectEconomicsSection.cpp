// The economics section of the project file (see ProjectEconomicsSection.h).
#include "ProjectEconomicsSection.h"

#include <QList>
#include <QLocale>

#include <cmath>

namespace {

// Writes economic inputs as a KEY=value section and reads them back from the bytes of a whole
// project file. The reader goes line by line with two flags, one for standing after an item's end
// and one for being inside the section, and fills the optional inputs as keys arrive. Rates are
// fractions in memory and percent in the file, so both directions must scale by 100.
constexpr QByteArrayView SectionHeader = "[ECONOMICS]";
constexpr QByteArrayView ItemStart = "[SYSTEM ITEM START]";
constexpr QByteArrayView ItemEnd = "[SYSTEM ITEM END]";

// Lines as the project file's reader sees them: spaces trimmed, ASCII upper case.
QByteArray Normalised(QByteArrayView line)
{
    while (!line.isEmpty() && (line.back() == '\r' || line.back() == ' '))
        line.chop(1);
    while (!line.isEmpty() && line.front() == ' ')
        line = line.sliced(1);
    return line.toByteArray().toUpper();
}

std::optional<double> Number(const QByteArray& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(text.trimmed()), &ok);
    // The parser also accepts inf and nan, so ok alone would let them through.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QByteArray Fixed(double value, int decimals)
{
    return QLocale::c().toString(value, 'f', decimals).toLatin1();
}

} // namespace

bool EconomicInputsValid(const TWexEconomicInputs& in)
{
    // A NaN fails both comparisons, so it is refused without a test of its own.
    const auto rate = [](double r) { return r >= EconomicsRateMin && r <= EconomicsRateMax; };
    return in.LifetimeYears >= EconomicsLifetimeMin && in.LifetimeYears <= EconomicsLifetimeMax &&
           rate(in.DiscountRate) && rate(in.EnergyEscalation) && std::isfinite(in.MaintenanceDifference);
}

QByteArray EconomicsSectionBytes(const TWexEconomicInputs& in)
{
    // Percent with four decimals keeps every rate a user types (7.25 %) exactly.
    return SectionHeader.toByteArray() + "\r\n" + "LIFETIME=" + QByteArray::number(in.LifetimeYears) + "\r\n" +
           "DISCOUNT RATE=" + Fixed(in.DiscountRate * 100, 4) + "\r\n" + "ESCALATION=" +
           Fixed(in.EnergyEscalation * 100, 4) + "\r\n" + "MAINTENANCE=" + Fixed(in.MaintenanceDifference, 2) +
           "\r\n";
}

bool ReadEconomicsSection(const QByteArray& bytes, std::optional<TWexEconomicInputs>& inputs,
                          std::optional<TProjectFileMessage>& message)
{
    inputs.reset();
    message.reset();
    bool afterItem = false, inSection = false;
    int lineNumber = 0;
    const auto fail = [&] {
        message = TProjectFileMessage{TProjectFileMessage::Error,
                                      QStringLiteral("Economics Error: Line %1.").arg(lineNumber), {}};
        // Values read before the bad line are dropped too, so a failed read never hands out a
        // half-filled section.
        inputs.reset();
        return false;
    };
    for (const QByteArray& raw : bytes.split('\n')) {
        ++lineNumber;
        const QByteArray line = Normalised(raw);
        if (line == ItemEnd) {
            afterItem = true;
            inSection = false;
            continue;
        }
        if (line.startsWith('[')) {
            // Only after the last item: anywhere else it would be a value of
            // another section (a project named "[ECONOMICS]").
            inSection = afterItem && line == SectionHeader;
            if (line == ItemStart)
                afterItem = false;
            // Keys missing from the section keep the struct's initial values, and a second section
            // starts over instead of merging with the first.
            if (inSection)
                inputs = TWexEconomicInputs{};
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inSection || equals < 0)
            continue;
        const QByteArray key = line.first(equals).trimmed();
        // Parsed before the key is known, but only the known keys test the result, so text under
        // an unknown key does not fail the read.
        const std::optional<double> value = Number(line.sliced(equals + 1));
        TWexEconomicInputs& in = *inputs;
        if (key == "LIFETIME") {
            // Whole years only: 20 and 20.0 pass, 20.5 and 101 fail. The range is tested before
            // the cast to int32_t.
            if (!value || *value != std::floor(*value) || *value < EconomicsLifetimeMin ||
                *value > EconomicsLifetimeMax)
                return fail();
            in.LifetimeYears = static_cast<int32_t>(*value);
        } else if (key == "DISCOUNT RATE" || key == "ESCALATION") {
            // The limits are fractions and the file holds percent: 7.25 is tested and stored as
            // 0.0725, and the accepted span is -50 to 100.
            if (!value || *value / 100 < EconomicsRateMin || *value / 100 > EconomicsRateMax)
                return fail();
            (key == "ESCALATION" ? in.EnergyEscalation : in.DiscountRate) = *value / 100;
        } else if (key == "MAINTENANCE") {
            if (!value)
                return fail();
            in.MaintenanceDifference = *value;
        }
    }
    return true;
}
