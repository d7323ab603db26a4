// What the tree's tests and screenshots share: finding a row of the systems
// tree by its text and the point to click it at, and an application-select
// dialog that is never used (no new project is made there).
#pragma once

#include "AppSelect.h"
#include "SystemsTreeWidget.h"

inline QModelIndex Row(const TSystemsTreeWidget& view, const QString& text)
{
    const QModelIndexList found =
        view.model()->match(view.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

inline QPoint At(const TSystemsTreeWidget& view, const QString& text)
{
    return view.visualRect(Row(view, text)).center();
}

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};
