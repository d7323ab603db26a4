// The report-layout choices: one of summary and full report, at least one of
// system data and chart pages, and their round trip through the store with
// the second chart read only while its feature is on.
#include "ReportLayout.h"
#include "SnapshotOptionsStore.h"

#include <gtest/gtest.h>

TEST(ReportLayout, SummaryOrFullReportAndAtLeastOneSection)
{
    TReportLayout layout([](int) { return false; });
    EXPECT_TRUE(layout.DetailsEnabled());
    layout.Page_R1Click();
    EXPECT_TRUE(layout.Options().SummaryPage);
    EXPECT_FALSE(layout.Options().FullReport);
    EXPECT_FALSE(layout.DetailsEnabled());
    layout.Page_R2Click();
    EXPECT_TRUE(layout.DetailsEnabled());

    EXPECT_EQ(layout.Page_R2bClick(false), std::nullopt);
    // The last section unchecked: the other comes back with the message.
    EXPECT_EQ(layout.Page_R2cClick(false), AtLeastOneSectionText);
    EXPECT_TRUE(layout.Options().SystemData);
    EXPECT_FALSE(layout.Options().ChartPages);
    EXPECT_EQ(layout.Page_R2bClick(false), AtLeastOneSectionText);
    EXPECT_TRUE(layout.Options().ChartPages);
    EXPECT_FALSE(layout.Options().SystemData);
}

TEST(ReportLayout, StoredChoicesRoundTripWithTheIntroductionOption)
{
    TSnapshotOptionsStore store{false};
    TReportLayout defaults([](int) { return false; });
    defaults.Read(store);
    EXPECT_EQ(defaults.Options(), TReportLayoutOptions{});

    TReportLayout layout([](int) { return false; });
    layout.Page_R1Click();
    layout.SetChart(3, false);
    layout.SetChart(7, false); // no such chart: nothing changes
    EXPECT_TRUE(layout.Write(store, false));
    EXPECT_FALSE(store.ReadBoolean("PROGRAM", "L2", true));
    EXPECT_FALSE(store.ReadBoolean("PRG", "G3", true));
    EXPECT_TRUE(store.ReadBoolean("PRG", "PR1", false));

    TReportLayout again([](int) { return false; });
    again.Read(store);
    EXPECT_EQ(again.Options(), layout.Options());
}

TEST(ReportLayout, SecondChartIsReadOnlyWhileItsFeatureIsOn)
{
    TSnapshotOptionsStore store{false};
    store.WriteBoolean("PRG", "G2", false);
    store.WriteBoolean("PRG", "G4", false);
    TReportLayout withoutFeature([](int feature) { return feature == 11; });
    withoutFeature.Read(store);
    EXPECT_TRUE(withoutFeature.Options().Charts[1]);
    EXPECT_FALSE(withoutFeature.Options().Charts[3]);
    TReportLayout withFeature([](int) { return false; });
    withFeature.Read(store);
    EXPECT_FALSE(withFeature.Options().Charts[1]);
}
