// The program model with the example single-fan project opened and
// calculated, and the chart pages placed in a container as the graph view
// holds them; shared by the chart tests and the screenshot tool.
#pragma once

#include "GraphPages.h"
#include "TestProgram.h"

#include <QVBoxLayout>

#include <memory>

struct TGraphProgram : TTestProgram {
    TNoAppSelect appSelect;
    std::unique_ptr<QWidget> container;
    TGraphPages* pages = nullptr;
    bool Opened = false;

    explicit TGraphProgram(const QString& example)
    {
        Start(appSelect);
        Opened = model->Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/") + example, false);
        model->Session().Calculation().PrepareCalculation();
        container = std::make_unique<QWidget>();
        container->setObjectName(QStringLiteral("pnlGraph_Charts"));
        new QVBoxLayout(container.get());
        pages = new TGraphPages(*model, container.get());
        container->resize(1000, 640);
    }
    TProjectSession& Session() { return model->Session(); }
    // Shows a system chart page the way the Step 4 buttons do, or with an
    // empty name the project's payback; then the pages refresh.
    void ShowPage(const QString& page)
    {
        if (page.isEmpty())
            Session().Systems().ShowProjectPaybackGraph();
        else
            Session().Views().ShowSystemGraph(page);
        pages->Refresh();
    }
    TResultCharts& Charts() { return model->Results().Charts; }
};
