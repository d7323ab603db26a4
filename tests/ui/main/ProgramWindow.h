// For tests of the main window: the program's window with its real
// application-select and setup dialogs over a store of defaults, message
// boxes and file dialogs answered by the test, and the clicks that start a
// project as a user does.
#pragma once

#include "AppSelectDialog.h"
#include "FanForm.h"
#include "ModalClicks.h"
#include "Multip.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The program's window with its real dialogs, over a store of defaults.
struct TProgramWindow {
    QTemporaryDir temp;
    TSnapshotOptionsStore store{false};
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TAppSel2 appSelect;
    TMultip setup;
    std::unique_ptr<TFanForm> form;

    // prepare may fill the store and change the parts (put files into the
    // program folder: the window looks for its help file when it is made)
    // before the window is made; without firstDisplay the test runs it.
    explicit TProgramWindow(const std::function<void(TSnapshotOptionsStore&, TFanFormParts&)>& prepare = {},
                            bool firstDisplay = true)
    {
        TFanFormParts parts{store, dialogs, files, appSelect, &setup};
        parts.ProgramFolder = temp.path();
        parts.TempFolder = temp.path();
        if (prepare)
            prepare(store, parts);
        form = std::make_unique<TFanForm>(QLocale::c(), parts);
        setup.SetProxySettings([this](bool check) { return form->ProxySettings(check); });
        dialogs.SetParent(form.get());
        form->show();
        if (firstDisplay)
            form->FirstDisplay({});
    }
    TProjectSession& Session() { return form->Session(); }
    template <typename T = QWidget> T& Get(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return *found;
    }
    void Click(const char* name) { QTest::mouseClick(&Get<QAbstractButton>(name), Qt::LeftButton); }
    QString Caption(const char* name) const { return Get<QAbstractButton>(name).text(); }
    bool Shows(const char* name) const { return Get(name).isVisible(); }
};

inline void ClickIn(QDialog& dialog, const char* name)
{
    auto* control = dialog.findChild<QWidget*>(QLatin1String(name));
    QVERIFY2(control, name);
    // A button is clicked where its caption is; a picture anywhere.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// "New Project" on the ribbon, a picture and a start button of the
// application-select dialog, then "&Start Project" of the introduction.
inline void NewProject(TProgramWindow& w, const char* picture, const char* start)
{
    WhenModal([=](QDialog& d) {
        ClickIn(d, picture);
        ClickIn(d, start);
    });
    w.Click("rbnNewProject");
    QVERIFY(w.Shows("ProjectPanel"));
    w.Click("btnStartProject");
    QVERIFY(w.Shows("MainPage"));
}

