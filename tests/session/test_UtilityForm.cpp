// The utility page without a screen: "Restore" and the changes it makes.
#include "EditorFixture.h"

namespace {

class UtilityTest : public EditorTest {};

TEST_F(UtilityTest, UtilityPageRestore)
{
    Editor();
    // Cleared first, so the flag found set below can only come from the name change.
    g->ProjectModified = false;
    editor->Utility().UtilityNameChanged(QString(50, u'x'));
    EXPECT_TRUE(g->ProjectModified);
    // Of the 50 characters passed in, 45 are kept.
    EXPECT_EQ(fields.UtilityName.Text.size(), 45);

    fields.Incentive01.Checked = false;
    fields.Incentive02.Checked = true;
    fields.KvaKw.SetItemIndex(1);
    fields.UtilityName.Text = "North Grid";
    // 9 differs from every number expected below, so a field the restore skipped fails its check.
    for (int n : {4, 5, 6, 7, 13})
        Type(n, "9");
    editor->Utility().RestoreUtility();
    EXPECT_TRUE(fields.Incentive01.Checked);
    EXPECT_FALSE(fields.Incentive02.Checked);
    EXPECT_EQ(fields.KvaKw.SelectedText(), "kW");
    EXPECT_EQ(fields.UtilityName.Text, "");
    // Compared as text, so decimals count: 0.100 and 0.10 are different results.
    EXPECT_EQ(Text(4), "0.100");
    EXPECT_EQ(Text(5), "0.100");
    EXPECT_EQ(Text(6), "0.10");
    EXPECT_EQ(Text(13), "0.10");
    EXPECT_EQ(Text(7), "0.0");
}

} // namespace
