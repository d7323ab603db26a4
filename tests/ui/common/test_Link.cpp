// TLink: its look when made, the hover colour and hand cursor while the mouse
// is over it (and what it had before, back after), and its click: the URL to
// the desktop's opener (a stand-in first on PATH) or, without one, clicked.
#include "StandInOpener.h"
#include "uLink.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

class TestLink : public QObject {
    Q_OBJECT
private slots:
    void MadeUnderlinedAndBlue()
    {
        TLink link(QStringLiteral("Visit us"));
        QVERIFY(link.font().underline());
        QCOMPARE(link.FontColor(), QColor(Qt::blue));
        QCOMPARE(link.width(), 50);
        QVERIFY(link.URL().isEmpty());
    }

    void HoverShowsItsColourAndHandThenRestores()
    {
        TLink link(QStringLiteral("Visit us"));
        link.SetHoverColor(QColor(0xcc, 0x33, 0x00));
        link.SetFontColor(QColor(0x12, 0x34, 0x56));
        link.setCursor(Qt::IBeamCursor);
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&link, &enter);
        QCOMPARE(link.FontColor(), QColor(0xcc, 0x33, 0x00));
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        // A second enter without a leave between keeps what was saved first.
        QApplication::sendEvent(&link, &enter);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&link, &leave);
        QCOMPARE(link.FontColor(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(link.cursor().shape(), Qt::IBeamCursor);
    }

    void ClickOpensTheUrlOrRunsTheHandler()
    {
        TStandInOpener opener;
        TLink link(QStringLiteral("Documentation"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QSignalSpy clicked(&link, &TLink::clicked);
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);

        link.SetURL(QStringLiteral("https://www.torveld.example"));
        QTest::mouseClick(&link, Qt::RightButton, {}, QPoint(5, 5)); // not a click of a link
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(opener.Opened(1), QStringList{QStringLiteral("https://www.torveld.example")});
    }
};

QTEST_MAIN(TestLink)
#include "test_Link.moc"
