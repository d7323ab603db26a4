// The open project's session without a screen: the rooms that each do one
// job of the workflow, put together over the program's parts, and the
// workflow's own flags they share. The windows, the batch tool and the
// tests reach the room they need through it:
//   LifeCycle()     new, open, save, save as, close, the save question
//   Views()         main menu, introduction, step pages, documentation, graphs
//   Steps()         the step pages, step bar, Step 3/4 views, captions, reset
//   Calculation()   every system calculated before a step change
//   Systems()       adding, editing, removing and calculating systems
//   Step1Form()     the project name and customer fields
//   ProjectStatus() the project's state, status bar, caption, information
//   SetupCommands() the program setup dialog
#pragma once

#include "ProjectCalculation.h"
#include "ProjectLifeCycle.h"
#include "ProjectState.h"
#include "ProjectStatus.h"
#include "SessionParts.h"
#include "SessionViews.h"
#include "SetupCommands.h"
#include "Step1Form.h"
#include "StepNavigation.h"
#include "SystemsController.h"

class TProjectSession {
public:
    explicit TProjectSession(const TProjectSessionParts& parts);
    TProjectSession(const TProjectSession&) = delete;
    TProjectSession& operator=(const TProjectSession&) = delete;

    TWorkflowState& State() { return m_state; }
    const TWorkflowState& State() const { return m_state; }

    TProjectLifeCycle& LifeCycle() { return m_lifeCycle; }
    const TProjectLifeCycle& LifeCycle() const { return m_lifeCycle; }
    TSessionViews& Views() { return m_views; }
    const TSessionViews& Views() const { return m_views; }
    TStepNavigation& Steps() { return m_steps; }
    const TStepNavigation& Steps() const { return m_steps; }
    TProjectCalculation& Calculation() { return m_calculation; }
    const TProjectCalculation& Calculation() const { return m_calculation; }
    TSystemsController& Systems() { return m_systems; }
    const TSystemsController& Systems() const { return m_systems; }
    TStep1Form& Step1Form() { return m_step1; }
    const TStep1Form& Step1Form() const { return m_step1; }
    TProjectStatus& ProjectStatus() { return m_projectStatus; }
    const TProjectStatus& ProjectStatus() const { return m_projectStatus; }
    TSetupCommands& SetupCommands() { return m_setupCommands; }

private:
    // In the order the rooms need each other: each room is given only the
    // rooms declared before it.
    TWorkflowState m_state;
    TSessionViews m_views;
    TProjectCalculation m_calculation;
    TProjectStatus m_projectStatus;
    TStepNavigation m_steps;
    TStep1Form m_step1;
    TSystemsController m_systems;
    TSetupCommands m_setupCommands;
    TProjectLifeCycle m_lifeCycle;
};
