// The maker's web addresses (see WebAddresses.h).
#include "WebAddresses.h"

namespace {

// Builds the addresses of the program's links from configurable hosts and fixed paths. Read takes
// the hosts from the options store, and the page methods join them with the paths on each call.
const QString MvProductsPath = QStringLiteral("/products/drives/medium-voltage-drives");
const QString FeedbackPath = QStringLiteral("/TorveldForm/drivesfeedback/software");
const QString ProgramType = QStringLiteral("Enervisor - Medium Voltage");

// A host given with a closing "/" still joins its path with one.
QString Join(QString host, const QString& path)
{
    // The paths begin with a slash, so every closing one on the host goes, even several in a row.
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + path;
}

QString Host(const IOptionsStore& store, const TSettingString& setting)
{
    const QString value = store.Read(setting).trimmed();
    return value.isEmpty() ? setting.Default() : value;
}

} // namespace

TWebAddresses TWebAddresses::Read(const IOptionsStore& store)
{
    // The values fill the struct's fields by position; all are QString, so a changed order would
    // still compile.
    return {Host(store, Setting::HomePage), Host(store, Setting::ProductHost), Host(store, Setting::FeedbackHost)};
}

QString TWebAddresses::MvProductsPage() const
{
    return Join(ProductHost, MvProductsPath);
}

QString TWebAddresses::SoftwareToolsPage() const
{
    return Join(ProductHost, MvProductsPath + QStringLiteral("/software-tools"));
}

QString TWebAddresses::FeedbackForm() const
{
    return Join(FeedbackHost, FeedbackPath) + QStringLiteral("?ver=") + ProgramVersion + QStringLiteral("&type=") +
           ProgramType;
}
