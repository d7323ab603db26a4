// The calculation before a step change: the report's prepared-for lines.
#include "SessionFixture.h"

namespace {

// The step pages are skipped here: each test opens a project, runs the calculation itself and
// reads the resulting lines.
class CalculationTest : public SessionTest {};

TEST_F(CalculationTest, PreparedForLinesWithoutTheCityLine)
{
    // Feature 38 is reported as switched off; every other number keeps the fixture's answer.
    session = std::make_unique<TProjectSession>(TProjectSessionParts{
        *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect,
        [](int n) { return n == 38 || FeatureDisabled(n); }});
    Open(Example("single-fan.DRLX5KProj"));
    // The cleared title leaves no blank entry in the list.
    g->CustomerInfo.Title.clear();
    session->Calculation().PrepareCalculation();
    EXPECT_EQ(session->Calculation().PreparedFor(), (QStringList{"Dana Whitfield", "Riverside Paper Mill", "400 Mill Road", "97000"}));
}

} // namespace
