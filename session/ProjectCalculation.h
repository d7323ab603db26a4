// The calculation of the open project before every step change: the
// report's "prepared for" lines from the customer record, and every system
// of the project calculated (a single-system project's editor stored into
// system 1 first).
#pragma once

#include "SessionParts.h"

#include <QStringList>

#include <functional>

class TProjectCalculation {
public:
    explicit TProjectCalculation(const TProjectSessionParts& parts);

    // The report's "prepared for" lines, made by every step change.
    const QStringList& PreparedFor() const { return m_preparedFor; }

    // Before any step change: the prepared-for lines, and every system
    // calculated (a single-system project first stores the editor into
    // system 1). With a value log every system's and the project's values
    // are logged. calculated is told each system index once its results
    // are shown (the batch tool reads the result cells then).
    void PrepareCalculation(TWexDebugLog* valueLog = nullptr,
                            const std::function<void(int32_t)>& calculated = {});

private:
    bool MultiSystemProject() const { return IsMultiSystemProject(m_g); }
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }

    TVarG5Globals& m_g;
    TSystemEditor& m_editor;
    TFeatureQuery m_featureDisabled;
    QStringList m_preparedFor;
};
