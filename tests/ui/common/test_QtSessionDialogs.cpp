// The program's message boxes and file dialogs: a real box shows the
// session's text, kind and buttons and answers the button clicked; the file
// dialogs' filters follow the session's filter text; the pictures are built in.
#include "QtSessionDialogs.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QtTest>

// Tries both ways TQtSessionDialogs can answer: from a real modal box, where a timer started
// beforehand clicks a button, and from queued answers, which need no user. In either case the
// message is recorded and can be read back with Shown. The filter translation and the built-in
// pictures are checked on their own, without any dialog.
class TestQtSessionDialogs : public QObject {
    Q_OBJECT
private slots:
    void RealBoxShowsTextKindButtonsAndAnswersTheClick()
    {
        TQtSessionDialogs dialogs;
        QString seenText, seenTitle;
        QStringList seenButtons;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // Click "&No" on the box once it is up.
        QTimer::singleShot(0, [&] {
            // MessageBox blocks until it is answered, so this runs from the box's own event loop,
            // where the box is the active modal widget.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            QAbstractButton* no = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                seenButtons << b->text();
                if (b->text() == QLatin1String("&No"))
                    no = b;
            }
            QVERIFY(no);
            no->click();
        });
        // The timer has to be set before this call, which returns only after the click.
        const TSessionButton answer = dialogs.MessageBox(QStringLiteral("a.DRLX5KProj already exists.\rDo you want to replace it?"),
                                                         TSessionMessageKind::Warning,
                                                         {TSessionButton::Yes, TSessionButton::No});
        QCOMPARE(answer, TSessionButton::No);
        // The session's "\r" must reach the box as "\n".
        QCOMPARE(seenText, QStringLiteral("a.DRLX5KProj already exists.\nDo you want to replace it?"));
        QCOMPARE(seenTitle, QStringLiteral("Warning"));
        QCOMPARE(seenIcon, QMessageBox::Warning);
        // The order of buttons in a box depends on the platform, so they are sorted before the
        // comparison.
        seenButtons.sort();
        QCOMPARE(seenButtons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
        QCOMPARE(dialogs.Shown().size(), std::size_t{1});
    }

    void QueuedAnswersAreGivenInOrderAndRecorded()
    {
        TQtSessionDialogs dialogs;
        // Answers leave the queue from the front: the first message gets Cancel, the second Yes,
        // and then none are left.
        dialogs.QueueAnswers({TSessionButton::Cancel, TSessionButton::Yes});
        QCOMPARE(dialogs.MessageBox("one", TSessionMessageKind::Confirmation, {TSessionButton::Yes, TSessionButton::Cancel}),
                 TSessionButton::Cancel);
        QCOMPARE(dialogs.MessageBox("two", TSessionMessageKind::Confirmation, {TSessionButton::Yes}), TSessionButton::Yes);
        QVERIFY(!dialogs.AnswersLeft());
        QCOMPARE(dialogs.Shown().at(1).Text, QStringLiteral("two"));
        dialogs.Beep();
        QCOMPARE(dialogs.Beeps(), 1);
    }

    void FileDialogFilters_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("qt");
        // The closing "|" must not add an empty filter at the end.
        QTest::newRow("program file") << QStringLiteral("Enervisor File (*.DRLX5KProj)|*.DRLX5KProj|")
                                      << QStringList{QStringLiteral("Enervisor File (*.DRLX5KProj)")};
        QTest::newRow("bare description, two patterns")
            << QStringLiteral("Pictures|*.png;*.jpg|All|*.*|")
            << QStringList{QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("All (*.*)")};
        // The patterns after the "|" win over those in the description: "*.jpg;*.ico" in the
        // brackets gives way to "*.jpg *.bmp".
        QTest::newRow("description listing its own patterns")
            << QStringLiteral("All (*.jpg;*.ico)|*.jpg;*.bmp|Bitmaps (*.bmp)|*.bmp")
            << QStringList{QStringLiteral("All (*.jpg *.bmp)"), QStringLiteral("Bitmaps (*.bmp)")};
        QTest::newRow("none") << QString() << QStringList{};
    }
    void FileDialogFilters()
    {
        QFETCH(QString, session);
        QFETCH(QStringList, qt);
        QCOMPARE(QtFileDialogFilters(session), qt);
    }

    void PicturesAreBuiltIn()
    {
        for (const char* name : {"splash", "app-fan", "tree-system", "program-icon"}) {
            // The ":/" path reads from the resources linked into the program, so a picture left
            // out of them fails here under its name.
            QSvgRenderer svg(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
            QVERIFY2(svg.isValid(), name);
        }
    }
};

QTEST_MAIN(TestQtSessionDialogs)
#include "test_QtSessionDialogs.moc"
