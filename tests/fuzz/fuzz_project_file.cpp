// Fuzzes the project file reader on arbitrary bytes. Besides crashes and
// undefined behaviour it stops when a rejected file leaves systems behind, or
// when saving what was read and reading that again changes the number of
// systems. (Text values are not escaped in the format, so a customer field
// holding a section header is not expected to survive a save unchanged.)
#include "FileG5.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Fixture {
    TVarg5Defaults defaults = TVarg5Defaults::Startup();
    TPrmTable prm{defaults};
    TWexEnergyUnitSettings units;
    Fixture() { Require(!prm.Setup().has_value()); }
};

std::vector<const TWexEnergySystem*> Pointers(const TProjectFileContent& content)
{
    std::vector<const TWexEnergySystem*> systems;
    for (const auto& s : content.Systems)
        systems.push_back(s.get());
    return systems;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture f;
    TProjectFileContext context{f.prm};
    context.UnitSettings = &f.units;
    const TProjectFileWriteContext write{f.prm, QLocale::c()};

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TProjectFileContent first;
    std::optional<TProjectFileMessage> message;
    if (!ParseProjectBytes(bytes, context, first, message)) {
        Require(first.Systems.empty());
        return 0;
    }
    Require(first.Systems.size() <= 250);
    const QByteArray saved = ProjectFileBytes(first.Data, Pointers(first), write);
    // The reader is deterministic: a save already read back need not be read
    // again. Most inputs differ only in what the reader skips and save alike.
    static QSet<QByteArray> readBack;
    if (readBack.contains(saved))
        return 0;
    if (readBack.size() >= 4096)
        readBack.clear();
    readBack.insert(saved);
    TProjectFileContent second;
    if (ParseProjectBytes(saved, context, second, message))
        Require(second.Systems.size() == first.Systems.size());
    else
        Require(second.Systems.empty());
    return 0;
}
