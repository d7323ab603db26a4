// The maker's web addresses (see WebAddresses.h).
#include "WebAddresses.h"

namespace {

// Each path must start with "/", because Join strips the host's closing slashes and adds none.
const QString MvProductsPath = QStringLiteral("/products/drives/medium-voltage-drives");
const QString FeedbackPath = QStringLiteral("/TorveldForm/drivesfeedback/software");
const QString ProgramType = QStringLiteral("Enervisor - Medium Voltage");

// A host given with a closing "/" still joins its path with one.
QString Join(QString host, const QString& path)
{
    // Every closing slash goes, so "host//" and "host" both give "host/products" for the path
    // "/products".
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + path;
}

QString Setting(const IOptionsStore& store, const QString& name, const QString& defaultValue)
{
    // Trimming comes before the test, so a setting of blanks alone also falls back to the default.
    const QString value = store.ReadString(WebLinksSection, name, defaultValue).trimmed();
    return value.isEmpty() ? defaultValue : value;
}

} // namespace

TWebAddresses TWebAddresses::Read(const IOptionsStore& store)
{
    // The values fill the fields by position, so their order must stay that of the struct: home
    // page, product host, feedback host.
    return {Setting(store, HomePageSetting, DefaultHomePage), Setting(store, ProductHostSetting, DefaultProductHost),
            Setting(store, FeedbackHostSetting, DefaultFeedbackHost)};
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
