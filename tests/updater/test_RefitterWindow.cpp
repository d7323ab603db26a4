// The updater's notice window: its form, and the run started by its timer
// once the window is shown, after which the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "Mainform.h"

TEST(RefitterWindow, NoticeRunsOnceShownAndCloses)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    TMainForm1 form({}, TRefitterSettings{});
    EXPECT_EQ(form.windowTitle(), "Automatic Updater");
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(374, 52));
    const auto* label = form.findChild<QLabel*>("lblMessage");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Please wait updating files....");
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_NE(form.findChild<QFrame*>("Shape1"), nullptr);
    const auto* timer = form.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_FALSE(timer->isActive()) << "the timer waits for the window to be shown";

    form.show();
    EXPECT_TRUE(timer->isActive());
    // Without arguments the run ends at once and the window closes itself.
    QElapsedTimer waited;
    waited.start();
    while (form.isVisible() && waited.elapsed() < 10000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(form.RunError().empty());
}
