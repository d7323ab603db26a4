// For tests of the windows: clicks in a modal dialog once it is up. A check
// that fails among the clicks leaves them early; the dialog is then closed,
// so the test ends instead of waiting for a user.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

inline void WhenModal(std::function<void(QDialog&)> clicks)
{
    QTimer::singleShot(0, [clicks = std::move(clicks)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        clicks(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
