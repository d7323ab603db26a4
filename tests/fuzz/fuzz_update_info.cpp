// Fuzzes the reader of the update information file on arbitrary bytes.
// Besides crashes and undefined behaviour it stops when an accepted file
// breaks a promise the download relies on: a file name that is not a plain
// name, listed twice or a signature's, a size past the limit, a hash that is
// not 32 bytes, or a version whose text does not read back as itself; and
// when a refused file gives no reason.
#include "UpdateInfo.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto info = ParseUpdateInfo(bytes, error);
    if (!info) {
        Require(!error.isEmpty());
        return 0;
    }
    Require(TUpdateVersion::FromText(info->Version.ToText()) == info->Version);
    QSet<QString> names;
    for (const TUpdateFile& file : info->Files) {
        Require(IsPlainUpdateFileName(file.Name));
        Require(!file.Name.endsWith(QStringLiteral(".sig"), Qt::CaseInsensitive));
        Require(!names.contains(file.Name.toCaseFolded()));
        names.insert(file.Name.toCaseFolded());
        Require(file.Size >= 0 && file.Size <= MaxUpdateFileSize);
        Require(file.Sha256.size() == 32);
        Require(file.Target.size() <= MaxUpdateTextLength);
    }
    return 0;
}
