// The results of the Step 4 overview: the project's energy use, carbon
// dioxide, cost, rebates, savings and payback over all its systems, with the
// carbon statement and the weight units the figures are in.
#pragma once

#include "ResultLabels.h"

class TStep4Results : public TResultLabelsView {
    Q_OBJECT
public:
    // Placed in the overview's results container; the model outlives the view.
    TStep4Results(TProgramModel& model, QWidget* container);

private:
    QWidget* BuildEnergy();
    QWidget* BuildCarbon();
    QWidget* BuildCost();
    QWidget* BuildSavings();
    void RefreshPanels() override;

    QWidget* m_incentiveNote = nullptr;
};
