// The utility page (Step 2) without a screen: a change of any of its fields
// changes the project, "Restore" brings its defaults back, and the project
// takes its utility values as the page shows them.
#pragma once

#include "EditorFields.h"
#include "VarG5Globals.h"

#include <QString>

// The utility page's parameters with the editor's demand-charge rebate, as
// its "Restore" and every calculation of a multi-system project take them.
inline constexpr int UtilityPageParameters[] = {+TParameter::AlternateRate, +TParameter::DemandCharge,
                                                +TParameter::DemandRebate, +TParameter::UtilityRebate,
                                                +TParameter::UtilityRate};

class TUtilityForm {
public:
    TUtilityForm(TVarG5Globals& g, TEditorFields& fields);

    // Parameters with an edit on the utility page.
    static bool IsUtilityPageParameter(int n) { return n >= 4 && n <= 7; }
    // Every change of a field of the utility page changes the project.
    void UtilityNameChanged(const QString& text);
    void KvaKwChanged(int position);
    void IncentiveIntervalChanged(bool oneTime);
    // The utility page's "Restore" (the project is changed when any of its
    // fields was not at its default).
    void RestoreUtility();
    // The project's utility values as the utility page shows them: the rate,
    // alternate rate, demand charge and utility rebate converted from their
    // edits (local numbers, 0 when not a number), the rebate interval, the
    // utility name and kW/kVA. A save writes these.
    void UtilityPageToProject();

private:
    double EditNumber(int n) const;

    TVarG5Globals& m_g;
    TEditorFields& m_f;
};
