// Step 1 of the open project: the project name and the customer fields,
// held in the program's customer record (the project file and the report
// read them there), their key filters and the address captions the feature
// switches choose.
#pragma once

#include "ProjectState.h"
#include "ProjectStatus.h"
#include "SessionParts.h"

#include <QChar>
#include <QString>

class TStep1Form {
public:
    TStep1Form(const TProjectSessionParts& parts, TProjectStatus& status);

    QString Step1Text(TStep1Field field) const;
    // The user changed a field: the project is modified; a new project name
    // shows in the status bar and at the tree's root.
    void Step1Edited(TStep1Field field, const QString& text);
    void ProjectNameChanged(const QString& name);
    // "Clear": every customer field emptied (the project name stays).
    void ClearStep1();
    // A new project: every field emptied, its name too, without marking
    // the project modified.
    void ClearCustomerFields();
    // City and state have fields of their own unless the address ends in
    // the zip field alone, whose caption then says so.
    bool Step1CityStateVisible() const { return !Disabled(TWexFeature::CombinedCityStateZip); }
    QString Step1CityCaption() const;
    // The key filter of a Step 1 field (KeyFilters.h); none for the
    // telephone and fax numbers. The zip field alone takes the city's.
    using TKeyRule = bool (*)(QChar);
    TKeyRule Step1KeyFilter(TStep1Field field) const;

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }

    TVarG5Globals& m_g;
    TSystemsTree& m_tree;
    TFeatureQuery m_featureDisabled;
    TProjectStatus& m_status;
};
