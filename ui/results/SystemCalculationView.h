// The calculation view of one system on Step 4: its name, type and flow
// control; energy use, carbon dioxide and savings per system and for all
// identical systems; its payback time and the five years of the payback
// analysis.
#pragma once

#include "ResultLabels.h"

class TSystemCalculationView : public TResultLabelsView {
    Q_OBJECT
public:
    // Placed in Step 4's calculation container; the model outlives the view.
    TSystemCalculationView(TProgramModel& model, QWidget* container);

private:
    QWidget* BuildIdentification();
    QWidget* BuildEnergy();
    QWidget* BuildCarbon();
    QWidget* BuildSavings();
    QWidget* BuildPayback();
    void RefreshPanels() override;

    QWidget* m_applicationType = nullptr;
    QWidget* m_utilityRebate = nullptr;
};
