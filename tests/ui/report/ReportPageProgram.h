// The program model with an example project opened on Step 5 and the report
// page placed in a container as the step pages hold it; shared by the page's
// tests and its screenshot tool.
#pragma once

#include "FinalReportPage.h"
#include "TestProgram.h"

#include <QFile>
#include <QVBoxLayout>

#include <memory>

struct TReportPageProgram : TTestProgram {
    TNoAppSelect appSelect;
    std::unique_ptr<QWidget> container;
    TFinalReportPage* page = nullptr;
    QStringList Opened; // files the page opened after an export

    // example: a file of data/examples copied under name into the
    // program's folder and opened (nothing: no project).
    explicit TReportPageProgram(const QString& example = {}, const QString& name = {})
    {
        Start(appSelect);
        if (!example.isEmpty()) {
            const QString file = dir.filePath(name.isEmpty() ? example : name);
            QFile::copy(QStringLiteral(DORLIX_DATA_DIR "/examples/") + example, file);
            model->Session().LifeCycle().OpenProjectFile(file, false);
            model->Session().Steps().SelectPage(Step5);
        }
        container = std::make_unique<QWidget>();
        container->setObjectName(QStringLiteral("pnlStp5_Report"));
        new QVBoxLayout(container.get());
        page = new TFinalReportPage(*model, dialogs, files, container.get(), QLocale::c());
        page->SetFileOpener([this](const QString& path) { Opened << path; });
        container->resize(1000, 560);
        dialogs.ClearShown();
    }
    template <class T> T* Find(const QString& name) const { return container->findChild<T*>(name); }
};
