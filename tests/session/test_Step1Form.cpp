// Step 1 without a screen: the fields mark the project modified, and the
// address fields, captions and key filters follow the feature switches.
#include "SessionFixture.h"

namespace {

class Step1Test : public SessionTest {};

TEST_F(Step1Test, Step1FieldsMarkTheProjectModified)
{
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::Contact), "Dana Whitfield");
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::TelNum), "555 0142");
    session->Step1Form().Step1Edited(TStep1Field::Contact, "Dana Whitfield");
    EXPECT_FALSE(session->ProjectStatus().ProjectModified()); // the same text is no change
    session->Step1Form().Step1Edited(TStep1Field::Email, "dana@example.com");
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    ASSERT_TRUE(session->LifeCycle().SaveProject());
    EXPECT_TRUE(Bytes(session->ProjectStatus().ProjectFileName()).contains("[EMAIL]\r\ndana@example.com\r\n"));

    const QString name = g->CustomerInfo.Project;
    session->Step1Form().ClearStep1();
    EXPECT_TRUE(session->ProjectStatus().ProjectModified());
    for (int f = static_cast<int>(TStep1Field::Contact); f <= static_cast<int>(TStep1Field::Email); ++f)
        EXPECT_EQ(session->Step1Form().Step1Text(static_cast<TStep1Field>(f)), "") << f;
    EXPECT_EQ(session->Step1Form().Step1Text(TStep1Field::Project), name);
}

// Switches 38 (city and state fields) and 11 (the duty cycle) on the step pages.
TEST_F(Step1Test, Step1AddressAndTheDutyCycleChartFollowTheirSwitches)
{
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_TRUE(session->Step1Form().Step1CityStateVisible());
    EXPECT_EQ(session->Step1Form().Step1CityCaption(), "City, State:");
    EXPECT_TRUE(session->Steps().DutyCycleChartButtonVisible());
    const auto keeps = [&](TStep1Field field, QChar c) {
        const TStep1Form::TKeyRule rule = session->Step1Form().Step1KeyFilter(field);
        return !rule || rule(c);
    };
    EXPECT_FALSE(keeps(TStep1Field::Zip, u'a'));
    EXPECT_TRUE(keeps(TStep1Field::Zip, u'7'));
    EXPECT_FALSE(keeps(TStep1Field::City, u'['));
    EXPECT_TRUE(keeps(TStep1Field::City, u'a'));
    EXPECT_FALSE(keeps(TStep1Field::Project, u'='));
    EXPECT_TRUE(keeps(TStep1Field::TelNum, u'='));
    EXPECT_TRUE(keeps(TStep1Field::TelArea, u'x'));

    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect,
        [](int n) { return n == 38 || n == 11 || FeatureDisabled(n); }});
    Open(Example("single-fan.DRLX5KProj"));
    EXPECT_FALSE(session->Step1Form().Step1CityStateVisible());
    EXPECT_EQ(session->Step1Form().Step1CityCaption(), "City / State / Zip:");
    EXPECT_TRUE(session->Steps().ChartButtonsVisible());
    EXPECT_FALSE(session->Steps().DutyCycleChartButtonVisible());
    // The zip field in the city's place takes its filter.
    EXPECT_TRUE(keeps(TStep1Field::Zip, u'a'));
    EXPECT_FALSE(keeps(TStep1Field::Zip, u']'));
    // A multi-system project shows none of the six.
    Open(Example("plant.DRLX5KProj"));
    EXPECT_FALSE(session->Steps().DutyCycleChartButtonVisible());
}

} // namespace
