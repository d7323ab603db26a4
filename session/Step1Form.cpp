// Step 1 of the open project (see Step1Form.h).
#include "Step1Form.h"

#include "KeyFilters.h"

namespace {

// The customer record's field of a Step 1 field.
QString CustomerInfo_Rec::*Step1Member(TStep1Field field)
{
    // The enumerator's number is the index, so the order here must match TStep1Field. A new field
    // needs the same place in both, and a value beyond the table must not be passed.
    static constexpr QString CustomerInfo_Rec::*members[] = {
        &CustomerInfo_Rec::Project, &CustomerInfo_Rec::Contact, &CustomerInfo_Rec::Title,
        &CustomerInfo_Rec::Company, &CustomerInfo_Rec::Address, &CustomerInfo_Rec::City,
        &CustomerInfo_Rec::State,   &CustomerInfo_Rec::Zip,     &CustomerInfo_Rec::Country,
        &CustomerInfo_Rec::Tel_Area, &CustomerInfo_Rec::Tel_Num, &CustomerInfo_Rec::Fax_Num,
        &CustomerInfo_Rec::E_Mail};
    return members[static_cast<int>(field)];
}

} // namespace

TStep1Form::TStep1Form(const TProjectSessionParts& parts, TProjectStatus& status)
    : m_g(parts.Globals), m_tree(parts.Tree), m_featureDisabled(parts.FeatureDisabled), m_status(status)
{
}

QString TStep1Form::Step1Text(TStep1Field field) const
{
    return m_g.CustomerInfo.*Step1Member(field);
}

void TStep1Form::Step1Edited(TStep1Field field, const QString& text)
{
    QString& value = m_g.CustomerInfo.*Step1Member(field);
    // Setting the text a field already holds must not mark the project modified, nor refresh the
    // status bar and the tree.
    if (value == text)
        return;
    value = text;
    m_g.ProjectModified = true;
    if (field == TStep1Field::Project) {
        m_status.Update_Status();
        m_tree.UpdateProjectNode();
    }
}

void TStep1Form::ProjectNameChanged(const QString& name)
{
    Step1Edited(TStep1Field::Project, name);
}

void TStep1Form::ClearStep1()
{
    // The loop starts one past Project, which keeps the name. Going through Step1Edited means that
    // clearing fields which are already empty does not mark the project modified.
    for (int f = static_cast<int>(TStep1Field::Contact); f <= static_cast<int>(TStep1Field::Email); ++f)
        Step1Edited(static_cast<TStep1Field>(f), {});
}

// Writes the record directly, because Step1Edited would set ProjectModified and refresh the status
// bar and the tree for each change of the name.
void TStep1Form::ClearCustomerFields()
{
    // The new project's name starts empty too, not as the one closed before.
    for (int f = static_cast<int>(TStep1Field::Project); f <= static_cast<int>(TStep1Field::Email); ++f)
        (m_g.CustomerInfo.*Step1Member(static_cast<TStep1Field>(f))).clear();
}

QString TStep1Form::Step1CityCaption() const
{
    return Step1CityStateVisible() ? QStringLiteral("City, State:") : QStringLiteral("City / State / Zip:");
}

TStep1Form::TKeyRule TStep1Form::Step1KeyFilter(TStep1Field field) const
{
    switch (field) {
    case TStep1Field::TelArea:
    case TStep1Field::TelNum:
    case TStep1Field::Fax:
        // A null pointer stands for "no filter", so the caller has to test the rule before calling
        // it.
        return nullptr;
    case TStep1Field::Zip:
        return Step1CityStateVisible() ? ZipKeyFilter : NameKeyFilter;
    default:
        return NameKeyFilter;
    }
}
