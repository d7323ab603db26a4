// A measured duty cycle put into a system of the open project as the user
// would type it into the system editor: the system shown in the editor, its
// ten times entered, and the editor's system stored back (a multi-system
// project's system through the editor's "Update System" path; a single-system
// project's system is the editor's own and a save stores it).
#pragma once

#include "SystemEditor.h"
#include "SystemsTree.h"
#include "VarG5Globals.h"

#include <QString>

#include <optional>

class TDutyCycleEntry {
public:
    TDutyCycleEntry(TVarG5Globals& g, TSystemEditor& editor, TSystemsTree& tree)
        : m_g(g), m_editor(editor), m_tree(tree) {}

    // Systems in the order a save writes them (the tree's order), numbered
    // from 1 as the file holds them.
    int SystemCount();
    // The flow percents of system number (1-based, file order); none when
    // there is no such system.
    std::optional<TFlowPercentArray_Word> FlowPercents(int number);
    // Its application type (0 fan, 1 pump, 2 cooling tower).
    std::optional<int32_t> ApplicationType(int number);
    // The times into system number. False with the reason when there is no
    // such system or the editor finds the duty cycle not valid (the flow
    // percents of the system repeat).
    bool Enter(int number, const TFlowPercentArray_Word& time, QString& reason);

    // The system editor's ten flow percents as its edits show them (0 where
    // an edit holds no number).
    TFlowPercentArray_Word EditorFlowPercents() const;
    // Ten flow points and their times into the editor's edits, as a user
    // types them (validated silently; the system is stored when the user
    // stores it). False with the reason when the duty cycle is not valid.
    bool EnterIntoEditor(const TFlowPercentArray_Word& flow, const TFlowPercentArray_Word& time, QString& reason);

private:
    // The slot of system number, or none.
    std::optional<int32_t> Slot(int number);
    TVarG5Globals& m_g;
    TSystemEditor& m_editor;
    TSystemsTree& m_tree;
};
