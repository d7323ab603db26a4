// The application-select dialog as plain state (see AppSelect.h).
#include "AppSelect.h"

// Turns picture and button clicks into a new-project request in the caller's workflow state and
// project type, both held by reference, so they must outlive the model. The list is filled once,
// here, with the types whose feature is not disabled; picture clicks change only the selection,
// frame and start flag. The caller's state changes only when a set-up succeeds: project type 0
// with the chosen id, or 1 with -1.
TAppSelectModel::TAppSelectModel(TWorkflowState& state, int32_t& projectType, TFeatureQuery featureDisabled)
    : m_state(state), m_projectType(projectType)
{
    static constexpr struct { const char* text; int32_t id; TWexFeature feature; } types[] = {
        {"Fan", 0, TWexFeature::Fan}, {"Pump", 1, TWexFeature::Pump}, {"Cooling Tower", 2, TWexFeature::CoolingTower}};
    for (const auto& t : types)
        if (!FeatureDisabledBy(featureDisabled, t.feature))
            m_systemSelect.AddItem(QString::fromLatin1(t.text), t.id);
}

void TAppSelectModel::Show()
{
    m_systemSelect.SetItemIndex(0);
}

void TAppSelectModel::TypePictureClick(int32_t applicationType)
{
    static constexpr TAppSelectFrame frames[] = {TAppSelectFrame::Fan, TAppSelectFrame::Pump,
                                                 TAppSelectFrame::CoolingTower};
    // Guards the table lookup below; an id outside 0 to 2 leaves frame, start flag and selection
    // as they were.
    if (applicationType < 0 || applicationType > 2)
        return;
    m_frame = frames[applicationType];
    m_startEnabled = true;
    m_systemSelect.SelectId(applicationType);
}

void TAppSelectModel::MultiSystemPictureClick()
{
    m_frame = TAppSelectFrame::MultiSystem;
    m_startEnabled = false;
}

bool TAppSelectModel::StartClick()
{
    return m_startEnabled && SetUpSingleSystemProject();
}

bool TAppSelectModel::Start2Click()
{
    return SetUpMultiSystemProject();
}

bool TAppSelectModel::SetUpSingleSystemProject()
{
    const int32_t id = m_systemSelect.SelectedId(-1);
    if (id < 0)
        return false;
    m_projectType = 0;
    m_state.NewProjectPending = true;
    m_state.SelectedApplicationType = id;
    return true;
}

bool TAppSelectModel::SetUpMultiSystemProject()
{
    m_projectType = 1;
    m_state.NewProjectPending = true;
    m_state.SelectedApplicationType = -1;
    return true;
}
