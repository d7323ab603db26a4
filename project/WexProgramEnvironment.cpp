// Number format from a locale; debug messages to a logging category; the
// program's private folder.
#include "WexProgramEnvironment.h"

#include "WexFileIo.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// Connects the program to its locale, its log and its private folder; debug text stays hidden by
// default because the category starts at warning level.
Q_LOGGING_CATEGORY(lcDorlixDebug, "dorlix.debugger", QtWarningMsg)

TWexNumberFormat NumberFormatFromLocale(const QLocale& locale)
{
    return TWexNumberFormat::FromSymbols(locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(),
                                         locale.negativeSign().toStdString());
}

void InstallDebugMessageRouting()
{
    SetDebugMessageSink([](std::string_view text) {
        // The length is passed because a string_view need not end in a null character.
        qCDebug(lcDorlixDebug).noquote() << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    });
}

QString ProgramPrivateFolder(const QString& base)
{
    std::string reason;
    // The effective user id in the name gives each user a separate folder.
    const std::optional<std::string> folder = WexFileIo::PrivateFolder(
        QFile::encodeName(base).toStdString(), "dorlix5kz-" + std::to_string(::geteuid()), reason);
    if (!folder) {
        DebugMessage("No private folder in " + base.toStdString() + ": " + reason);
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(*folder));
}

QString ProgramPrivateFolder()
{
    // The static keeps the first result, even an empty one, so a failed attempt is not repeated.
    static const QString folder = ProgramPrivateFolder(QDir::tempPath());
    return folder;
}
