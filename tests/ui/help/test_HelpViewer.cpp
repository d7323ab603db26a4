// The help window on the help file the build compiles: pages with their
// links, style sheet and pictures, back and forward, the table of contents
// and the search.
#include "HelpViewer.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Opens the built help file in a fresh viewer for each test, which the caller owns, and follows
// where the user's actions lead. Each test first shows a known topic, then works the links, tree,
// index or search through controls found by object name, and CurrentPage tells where the viewer
// ended up. A help file that does not open ends the whole run through qFatal, since none of the
// tests could go on without it.
THelpViewer* NewViewer()
{
    std::string reason;
    std::optional<TChmArchive> chm = TChmArchive::Open(DORLIX_HELP_FILE, reason);
    if (!chm)
        qFatal("%s: %s", DORLIX_HELP_FILE, reason.c_str());
    return new THelpViewer(std::move(*chm));
}

// Returns a reference so that callers need no null check. A missing control ends the run with
// qFatal, because QVERIFY leaves by a plain return and cannot be used in a function that returns a
// value.
template <typename T> T& Child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return *found;
}

// Walks the whole tree, children included, and returns the first item whose first column equals
// the text exactly, or null when there is none.
QTreeWidgetItem* ItemNamed(QTreeWidget& tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT
private slots:
    void PagesComeWithTheirStyleAndPictures()
    {
        std::unique_ptr<THelpViewer> v(NewViewer());
        QVERIFY(v->ShowTopic(QStringLiteral("HLP_CONTENTS.htm")));
        QVERIFY(v->isVisible());
        auto& browser = Child<THelpBrowser>(*v, "HelpBrowser");
        QCOMPARE(browser.documentTitle(), QStringLiteral("Enervisor Help"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Enervisor Help"));
        QVERIFY(browser.toPlainText().contains(QStringLiteral("five steps")));

        const QImage picture = QImage::fromData(
            browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pictures/app-fan.png"))).toByteArray());
        // Also catches a picture that is missing or cannot be decoded, since a null image has the
        // size 0 x 0.
        QCOMPARE(picture.size(), QSize(200, 160));
        QVERIFY(browser.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("help.css")))
                    .toString()
                    .contains(QStringLiteral("h1")));
        // Web addresses are not looked for in the help file.
        QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("https://example.com/Step_1.htm")))
                     .isValid());

        // A page the file lacks changes nothing.
        QVERIFY(!v->ShowTopic(QStringLiteral("Step_9.htm")));
        // The failed call must leave the earlier page in place, not an empty one.
        QCOMPARE(v->CurrentPage(), QStringLiteral("HLP_CONTENTS.htm"));
    }

    void LinksBackAndForward()
    {
        std::unique_ptr<THelpViewer> v(NewViewer());
        QVERIFY(v->ShowTopic(QStringLiteral("HLP_CONTENTS.htm")));
        auto& browser = Child<THelpBrowser>(*v, "HelpBrowser");
        auto& back = Child<QAction>(*v, "actHelpBack");
        auto& forward = Child<QAction>(*v, "actHelpForward");
        // Nothing was shown before the first page, so there is nowhere to go back to.
        QVERIFY(!back.isEnabled());
        // The first link of the page, reached with Tab and followed with Enter.
        browser.setFocus();
        QTest::keyClick(&browser, Qt::Key_Tab);
        QTest::keyClick(&browser, Qt::Key_Return);
        QCOMPARE(v->CurrentPage(), QStringLiteral("NEW_PROJECT.htm"));
        QCOMPARE(browser.documentTitle(), QStringLiteral("Starting a new project"));
        // The caption is the page's title followed by the help's name; the contents page, whose
        // own title is that name, shows it only once.
        QCOMPARE(v->windowTitle(), QStringLiteral("Starting a new project - Enervisor Help"));
        QVERIFY(back.isEnabled());
        back.trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("HLP_CONTENTS.htm"));
        QVERIFY(forward.isEnabled());
        forward.trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("NEW_PROJECT.htm"));
        Child<QAction>(*v, "actHelpHome").trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("HLP_CONTENTS.htm"));
    }

    void ContentsTreeOpensItsPagesAndFollowsThePageShown()
    {
        std::unique_ptr<THelpViewer> v(NewViewer());
        QVERIFY(v->ShowTopic(QStringLiteral("Step_1.htm")));
        auto& tree = Child<QTreeWidget>(*v, "tvHelpContents");
        QTreeWidgetItem* step1 = ItemNamed(tree, QStringLiteral("Step 1: Customer information"));
        QVERIFY(step1);
        // The page was opened through ShowTopic and not through the tree, so the tree has to
        // follow the viewer.
        QCOMPARE(tree.currentItem(), step1);
        QTreeWidgetItem* results = ItemNamed(tree, QStringLiteral("What the results mean"));
        QVERIFY(results && results->parent() && results->parent()->text(0) == QStringLiteral("Step 4: Energy estimation"));
        // Opens the parents of the item and brings it into view; an item in a closed branch has no
        // visible rectangle to click.
        tree.scrollToItem(results);
        // The click goes to the viewport because visualItemRect gives viewport coordinates.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(results).center());
        QCOMPARE(v->CurrentPage(), QStringLiteral("Results.htm"));
    }

    void TypingAKeywordOfTheIndexFindsItAndEnterOpensItsPage()
    {
        std::unique_ptr<THelpViewer> v(NewViewer());
        QVERIFY(v->ShowTopic(QStringLiteral("HLP_CONTENTS.htm")));
        auto& keyword = Child<QLineEdit>(*v, "edHelpKeyword");
        auto& index = Child<QListWidget>(*v, "lstHelpIndex");
        QVERIFY(index.count() > 20);
        QCOMPARE(index.item(0)->text(), QStringLiteral("Alternate rate")); // in order
        keyword.setFocus();
        // Three lower-case letters are enough to reach "Demand charge", so the match is on the
        // beginning of the keyword and ignores case.
        QTest::keyClicks(&keyword, QStringLiteral("dem"));
        QVERIFY(index.currentItem());
        QCOMPARE(index.currentItem()->text(), QStringLiteral("Demand charge"));
        QTest::keyClick(&keyword, Qt::Key_Return);
        QCOMPARE(v->CurrentPage(), QStringLiteral("Step_2.htm"));
    }

    void SearchListsTheTopicsWithTheWordsAndOpensTheOneChosen()
    {
        std::unique_ptr<THelpViewer> v(NewViewer());
        QVERIFY(v->ShowTopic(QStringLiteral("HLP_CONTENTS.htm")));
        auto& words = Child<QLineEdit>(*v, "edHelpSearch");
        auto& hits = Child<QListWidget>(*v, "lstHelpTopics");
        words.setText(QStringLiteral("wet-bulb"));
        Child<QPushButton>(*v, "btnHelpSearch").click();
        // An exact match found once also shows that the page is not listed twice for several hits.
        QList<QListWidgetItem*> found = hits.findItems(QStringLiteral("Step 3: Define system"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        hits.scrollToItem(found.front());
        QTest::mouseClick(hits.viewport(), Qt::LeftButton, {}, hits.visualItemRect(found.front()).center());
        QCOMPARE(v->CurrentPage(), QStringLiteral("Step_3.htm"));

        // The first word alone finds Step 3, so an empty list shows that every word must occur,
        // and that the earlier hits are cleared. This search starts with Enter, the one above with
        // the button.
        words.setText(QStringLiteral("wet-bulb zzznothing"));
        QTest::keyClick(&words, Qt::Key_Return);
        QCOMPARE(hits.count(), 0);
    }
};

QTEST_MAIN(TestHelpViewer)
#include "test_HelpViewer.moc"
