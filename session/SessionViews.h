// Which of the main window's views the open project shows: the main menu,
// the introduction or the step pages, the documentation panel over them, the
// graph view over the step pages, and the field the window is asked to
// focus. Plain state that every other room of the session switches.
#pragma once

#include "ProjectState.h"

#include <QString>

class TSessionViews {
public:
    TMainView MainView() const { return m_view; }
    void ShowMainMenu();
    void ShowIntroduction();
    void ShowStepPages() { m_view = TMainView::StepPages; }

    bool DocumentationVisible() const { return m_documentationVisible; }
    void ShowDocumentation() { m_documentationVisible = true; }
    // The documentation panel closes with the backstage view (unless the
    // view's "Documentation" has just opened it) and by its "Close".
    void CloseDocumentation() { m_documentationVisible = false; }

    // The field the window puts the focus on, asked for once per serial
    // (the project name when the step pages show a project to fill in).
    struct TFocusRequest {
        QString Field;
        int Serial = 0;
    };
    const TFocusRequest& FocusRequest() const { return m_focusRequest; }
    // Asks the window to focus a field (the controls' names).
    void RequestFocus(const QString& field);

    // The graph view: a system's charts on a page ("Duty Cycle", "Payback",
    // ...) or the project's charts; "&Go Back" leaves it.
    TGraphView GraphView() const { return m_graphView; }
    const QString& GraphPage() const { return m_graphPage; }
    void ShowSystemGraph(const QString& page) { ShowGraph(TGraphView::System, page); }
    void ShowProjectGraph(const QString& page) { ShowGraph(TGraphView::Project, page); }
    void GraphGoBack() { m_graphView = TGraphView::None; }

private:
    void ShowGraph(TGraphView view, const QString& page);

    TMainView m_view = TMainView::MainMenu;
    bool m_documentationVisible = false;
    TFocusRequest m_focusRequest;
    TGraphView m_graphView = TGraphView::None;
    QString m_graphPage;
};
