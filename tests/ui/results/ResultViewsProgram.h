// The program as the main window holds it for the Step 4 result views: the
// real program model, the step pages with the overview's results and the
// calculation view in their places, and the example projects opened from
// their bytes; shared by the result-view tests and the screenshot tool.
#pragma once

#include "StepPages.h"
#include "Step4Results.h"
#include "SystemCalculationView.h"
#include "TestProgram.h"

#include <QFile>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

inline const QString ExamplesFolder = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The program as the main window holds it: the step pages with the two
// result views in their places, every view refreshed after each change.
struct TResultViewsProgram : TTestProgram {
    TClickedAppSelect appSelect;
    std::unique_ptr<TStepPages> pages;
    TStep4Results* overview = nullptr;
    TSystemCalculationView* calculation = nullptr;

    explicit TResultViewsProgram(TFeatureQuery featureDisabled = {})
    {
        store.WriteBoolean(QStringLiteral("PROGRAM"), QStringLiteral("L2"), false); // no introduction
        Start(appSelect, std::move(featureDisabled));
        pages = std::make_unique<TStepPages>(*model);
        overview = new TStep4Results(*model, pages->Step4Results());
        calculation = new TSystemCalculationView(*model, pages->SystemCalculationView());
        QObject::connect(pages.get(), &TStepPages::Changed, pages.get(), [this] { RefreshAll(); });
        pages->resize(1200, 800);
        pages->show();
    }
    TProjectSession& Session() { return model->Session(); }
    const TResultCells& Cells() { return model->Results().Cells; }

    void RefreshAll()
    {
        pages->Refresh();
        overview->Refresh();
        calculation->Refresh();
    }
    // A session operation the window started, then every view shows it.
    template <typename F> auto Act(F&& operation)
    {
        auto result = operation(Session());
        RefreshAll();
        return result;
    }
    bool OpenBytes(const QString& example, const std::vector<std::pair<QByteArray, QByteArray>>& changes)
    {
        QFile file(ExamplesFolder + example);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = file.readAll();
        for (const auto& [from, to] : changes) {
            if (!bytes.contains(from))
                return false;
            bytes.replace(from, to);
        }
        return Act([&](TProjectSession& s) { return s.LifeCycle().OpenProjectFromBytes(ExamplesFolder + example, bytes, false); });
    }
    // Step 4 as a click on its tab selects it, which recalculates the project.
    bool ToStep4()
    {
        return Act([](TProjectSession& s) { return s.Steps().SelectPage(Step4); }) && Session().Steps().Page() == Step4;
    }
    QString ShownStep4View() const
    {
        return pages->findChild<QStackedWidget*>(QStringLiteral("pnlStp4"))->currentWidget()->objectName();
    }
};

