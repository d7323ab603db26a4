// The calculation of the open project (see ProjectCalculation.h).
#include "ProjectCalculation.h"

// Makes the report's addressee lines afresh from the customer record, then has the editor
// calculate the project's systems, reporting each index as it is done.
TProjectCalculation::TProjectCalculation(const TProjectSessionParts& parts)
    : m_g(parts.Globals), m_editor(parts.Editor), m_featureDisabled(parts.FeatureDisabled)
{
}

void TProjectCalculation::PrepareCalculation(TWexDebugLog* valueLog, const std::function<void(int32_t)>& calculated)
{
    const CustomerInfo_Rec& c = m_g.CustomerInfo;
    m_preparedFor.clear();
    for (const QString& line : {c.Contact, c.Title, c.Company, c.Address})
        if (!line.isEmpty())
            m_preparedFor << line;
    // With the feature on, "Austin", "TX" and "78701" become "Austin, TX 78701".
    if (Disabled(TWexFeature::CombinedCityStateZip))
        m_preparedFor << c.Zip;
    else if (!c.City.isEmpty())
        m_preparedFor << c.City + QStringLiteral(", ") + c.State + QStringLiteral(" ") + c.Zip;

    const auto calculate = [&](int32_t i) {
        m_editor.Calculate_Single_System(i, 0, 3, valueLog);
        if (calculated)
            calculated(i);
    };
    if (MultiSystemProject()) {
        for (int32_t i = 1; i <= m_g.GetSystemCount(); ++i)
            calculate(i);
    } else {
        // System 1 has to be there and current before the editor's values are stored in it, and
        // stored before it is calculated, or the results would miss the latest edits.
        m_g.SetSystemCount(1);
        m_g.CurrentSystemIndex = 1;
        m_editor.Update_Record_System(1);
        calculate(1);
    }
}
