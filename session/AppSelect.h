// The application-select dialog that starts a new project, as plain state:
// the hidden list of application types, the selection frame, the enabled
// state of "&Start", and the two set-ups it writes into the workflow. The
// program's dialog shows this state modally and forwards its clicks.
#pragma once

#include "EditorFields.h"
#include "ProjectState.h"
#include "WexEnergyFeatures.h"

// The picture the selection frame is drawn around.
enum class TAppSelectFrame { None, Fan, Pump, CoolingTower, MultiSystem };

class TAppSelectModel {
public:
    // Lists the application types whose feature switch is on. The outcome
    // goes into the workflow state and the project type.
    TAppSelectModel(TWorkflowState& state, int32_t& projectType, TFeatureQuery featureDisabled = {});

    // Each time the dialog is shown: the first type is selected; the frame
    // and "&Start" stay as they were.
    void Show();
    // A type's picture (0 fan, 1 pump, 2 cooling tower).
    void TypePictureClick(int32_t applicationType);
    void MultiSystemPictureClick();
    // "&Start" (only while enabled), "S&tart" and "&Cancel"; each answers
    // whether the dialog closes.
    bool StartClick();
    bool Start2Click();
    bool CancelClick() { return true; }

    // False when no type is selected (every type switched off): the dialog
    // stays open and nothing changes.
    bool SetUpSingleSystemProject();
    bool SetUpMultiSystemProject();

    const TIdList& SystemSelect() const { return m_systemSelect; }
    TAppSelectFrame Frame() const { return m_frame; }
    bool StartEnabled() const { return m_startEnabled; }

private:
    TWorkflowState& m_state;
    int32_t& m_projectType;
    TIdList m_systemSelect;
    TAppSelectFrame m_frame = TAppSelectFrame::None;
    bool m_startEnabled = true;
};

// Shows the dialog modally over the model until one of its buttons closes it.
class IAppSelectDialog {
public:
    virtual ~IAppSelectDialog() = default;
    virtual void Execute(TAppSelectModel& model) = 0;
};
