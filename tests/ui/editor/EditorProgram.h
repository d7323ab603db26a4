// The program as the main window holds it for the editor's views: the real
// program model after its first display, the step pages, the utility page in
// the pages' Step 2 container, the system editor in Step 3's editor container
// and the overview's system values in its tabs. Shared by the tests and the
// screenshot tools.
#pragma once

#include "StepPages.h"
#include "SystemEditor.h"
#include "SystemEditorPage.h"
#include "SystemOverview.h"
#include "TestProgram.h"
#include "UtilityPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

struct TEditorProgram : TTestProgram {
    TNoAppSelect appSelect;
    std::unique_ptr<TStepPages> pages;
    TUtilityPage* utility = nullptr;        // kept by the pages' containers
    TSystemEditorPage* editor = nullptr;
    TSystemOverview* overview = nullptr;

    explicit TEditorProgram(Inv_Array catalog = {}, TFeatureQuery featureDisabled = {})
    {
        Start(appSelect, std::move(featureDisabled), std::move(catalog));
        pages = std::make_unique<TStepPages>(*model);
        utility = new TUtilityPage(*model, pages->UtilityPage());
        editor = new TSystemEditorPage(*model, pages->SystemEditor());
        overview = new TSystemOverview(*model, pages->MainSystemData(), pages->DutyCycleData());
        // Every view shows the session anew after a change, as in the main window.
        QObject::connect(utility, &TUtilityPage::Changed, pages.get(), [this] { RefreshAll(); });
        QObject::connect(editor, &TSystemEditorPage::Changed, pages.get(), [this] { RefreshAll(); });
        QObject::connect(pages.get(), &TStepPages::Changed, pages.get(), [this] { RefreshAll(); });
    }

    void RefreshAll()
    {
        pages->Refresh();
        utility->Refresh();
        editor->Refresh();
        overview->Refresh();
    }

    bool Open(const QString& file)
    {
        const bool opened = model->Session().LifeCycle().OpenProjectFile(file, false);
        RefreshAll();
        return opened;
    }

    template <typename T = QLineEdit> T* Find(const QString& name) const
    {
        T* widget = pages->findChild<T*>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }
    // Clicks into an edit and replaces its text by typing; the edit.
    QLineEdit* Retype(const QString& name, const QString& typed) const
    {
        QLineEdit* edit = Find(name);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        return edit;
    }
    // The same, then leaves the edit with Tab.
    void TypeAndLeave(const QString& name, const QString& typed) const
    {
        QTest::keyClick(Retype(name, typed), Qt::Key_Tab);
    }
    // A check box or radio button is clicked on its box, which is where it
    // takes clicks however wide its row is.
    void Click(const QString& name) const
    {
        auto* button = Find<QAbstractButton>(name);
        const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
    }
    QString ModelText(int n) const { return model->Fields().ParameterEdit(n)->Text(); }
    QString EditText(int n) const { return Find(TEditorFields::ParameterEditName(n))->text(); }
    // What parameter n's edit shows after typed was typed and the edit left:
    // the bound ("upper", "lower") it was clamped to, or typed kept ("").
    QString ShownAfterLeaving(int n, const QString& typed, const QString& bound) const
    {
        const TSystemEditor& e = model->Editor();
        const double expected = bound == QLatin1String("upper")   ? e.UpperBound(n)
                                : bound == QLatin1String("lower") ? e.LowerBound(n)
                                                                  : QLocale::c().toDouble(typed);
        return model->Globals().Prm.FormatPrmValue(n, false, expected);
    }
};
