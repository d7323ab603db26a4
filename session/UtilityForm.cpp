// The utility page without a screen (see UtilityForm.h).
#include "UtilityForm.h"

#include "EditorValues.h"

#include <QStringList>

#include <algorithm>

// Both references are kept, not copied, so the globals and the fields must outlive this object.
TUtilityForm::TUtilityForm(TVarG5Globals& g, TEditorFields& fields) : m_g(g), m_f(fields)
{
}

double TUtilityForm::EditNumber(int n) const
{
    return ParameterEditNumber(m_f, n);
}

void TUtilityForm::RestoreUtility()
{
    // Reads the fields' current state at each call, so calling it before and after the reset shows
    // whether anything really changed.
    const auto texts = [this] {
        QStringList t{m_f.UtilityName.Text, QString::number(m_f.KvaKw.ItemIndex()),
                      QString::number(m_f.Incentive01.Checked), QString::number(m_f.Incentive02.Checked)};
        for (const int n : UtilityPageParameters)
            t << m_g.Prm.ReadPrmEditText(n, {});
        return t;
    };
    const QStringList before = texts();
    m_f.Incentive01.Checked = true;
    m_f.Incentive02.Checked = false;
    m_f.KvaKw.SetItemIndex(0);
    m_f.UtilityName.Text.clear();
    for (const int n : UtilityPageParameters)
        m_g.Prm.ShowPrmDefault(n);
    // Only ever sets the flag: restoring a page already at its defaults keeps earlier unsaved
    // changes marked.
    if (texts() != before)
        m_g.ProjectModified = true;
}

void TUtilityForm::UtilityPageToProject()
{
    CustomerInfo_Rec& c = m_g.CustomerInfo;
    // Narrowing to float rounds: 0.2 is held as about 0.200000003.
    c.Utility_Rate = static_cast<float>(EditNumber(+TParameter::UtilityRate));
    c.Alternate_Rate = static_cast<float>(EditNumber(+TParameter::AlternateRate));
    c.Demand_Charge = static_cast<float>(EditNumber(+TParameter::DemandCharge));
    c.Utility_Rebate = static_cast<float>(EditNumber(+TParameter::UtilityRebate));
    // Only Incentive02 decides, so 1 is also stored when neither choice is checked.
    c.Utility_IncentiveRebateInterval = m_f.Incentive02.Checked ? 0 : 1;
    c.Utility_Name = m_f.UtilityName.Text;
    // A negative index, such as -1 for no selection, is stored as 0.
    c.Kw_Kva = std::max(m_f.KvaKw.ItemIndex(), 0);
}

void TUtilityForm::UtilityNameChanged(const QString& text)
{
    m_f.UtilityName.Text = text.left(m_f.UtilityName.MaxLength);
    m_g.ProjectModified = true;
}

void TUtilityForm::KvaKwChanged(int position)
{
    if (m_f.KvaKw.ItemIndex() == position)
        return;
    m_f.KvaKw.SetItemIndex(position);
    m_g.ProjectModified = true;
}

void TUtilityForm::IncentiveIntervalChanged(bool oneTime)
{
    // Both flags are compared, so an inconsistent pair is still repaired: with both checked and
    // oneTime true, Incentive02 gets cleared.
    if (m_f.Incentive01.Checked == oneTime && m_f.Incentive02.Checked == !oneTime)
        return;
    m_f.Incentive01.Checked = oneTime;
    m_f.Incentive02.Checked = !oneTime;
    m_g.ProjectModified = true;
}
