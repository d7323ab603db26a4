// The main window's views (see SessionViews.h).
#include "SessionViews.h"

void TSessionViews::ShowMainMenu()
{
    m_graphView = TGraphView::None;
    m_documentationVisible = false;
    m_view = TMainView::MainMenu;
}

void TSessionViews::ShowIntroduction()
{
    m_documentationVisible = false;
    m_view = TMainView::Introduction;
}

void TSessionViews::RequestFocus(const QString& field)
{
    m_focusRequest.Field = field;
    // Asking for the same field twice leaves the name as it was and changes only the serial, which
    // is how the window tells a repeated request from one already served.
    ++m_focusRequest.Serial;
}

void TSessionViews::ShowGraph(TGraphView view, const QString& page)
{
    m_graphView = view;
    m_graphPage = page;
}
