// The maker's web addresses: defaults, settings that replace them, and the
// feedback form's address exactly as the program opens it.
#include "SnapshotOptionsStore.h"
#include "WebAddresses.h"

#include <gtest/gtest.h>

namespace {

// Nothing is written to the store, so each address below comes from the fallback for a missing
// setting.
TEST(WebAddresses, DefaultsWhenNothingIsSet)
{
    TSnapshotOptionsStore store(false);
    const TWebAddresses a = TWebAddresses::Read(store);
    EXPECT_EQ(a.HomePage, "https://www.torveld.example");
    EXPECT_EQ(a.MvProductsPage(), "https://www.torveld.example/products/drives/medium-voltage-drives");
    EXPECT_EQ(a.SoftwareToolsPage(),
              "https://www.torveld.example/products/drives/medium-voltage-drives/software-tools");
    // The blanks of the program type stay as they are.
    EXPECT_EQ(a.FeedbackForm(), "https://feedback.torveld.example/TorveldForm/drivesfeedback/software"
                                "?ver=2.2.0.8&type=Enervisor - Medium Voltage");
}

// Home page, product host and feedback host are three separate settings: each gets a different
// value here, so an address built from the wrong one fails its comparison.
TEST(WebAddresses, SettingsReplaceTheHosts)
{
    TSnapshotOptionsStore store(false);
    store.WriteString("LINKS", "HOMEPAGE", "https://intranet.plant.example/torveld");
    store.WriteString("LINKS", "PRODUCTHOST", "https://shop.example/"); // a closing "/" joins once
    // The blanks at both ends and both closing slashes have to go, while the scheme and port stay;
    // otherwise the form's path would follow a blank or a doubled slash.
    store.WriteString("LINKS", "FEEDBACKHOST", "  http://10.0.0.5:8080//  ");
    const TWebAddresses a = TWebAddresses::Read(store);
    EXPECT_EQ(a.HomePage, "https://intranet.plant.example/torveld");
    EXPECT_EQ(a.MvProductsPage(), "https://shop.example/products/drives/medium-voltage-drives");
    EXPECT_EQ(a.FeedbackForm(),
              "http://10.0.0.5:8080/TorveldForm/drivesfeedback/software?ver=2.2.0.8&type=Enervisor - Medium Voltage");
}

// A setting that is present but holds no text counts as not set, so clearing an entry brings the
// default back instead of yielding an address without a host.
TEST(WebAddresses, AnEmptySettingGivesTheDefault)
{
    TSnapshotOptionsStore store(false);
    store.WriteString("LINKS", "HOMEPAGE", "");
    // Three blanks trim to nothing, which must then be treated like the empty home page above.
    store.WriteString("LINKS", "FEEDBACKHOST", "   ");
    const TWebAddresses a = TWebAddresses::Read(store);
    EXPECT_EQ(a.HomePage, "https://www.torveld.example");
    EXPECT_EQ(a.FeedbackHost, "https://feedback.torveld.example");
}

} // namespace
