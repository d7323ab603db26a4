// Number format from a locale; debug messages to a logging category.
#include "WexProgramEnvironment.h"

#include <QString>

Q_LOGGING_CATEGORY(lcDorlixDebug, "dorlix.debugger", QtWarningMsg)

TWexNumberFormat NumberFormatFromLocale(const QLocale& locale)
{
    return TWexNumberFormat::FromSymbols(locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString(),
                                         locale.negativeSign().toStdString());
}

void InstallDebugMessageRouting()
{
    SetDebugMessageSink([](std::string_view text) {
        qCDebug(lcDorlixDebug).noquote() << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    });
}
