#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "error_box.h"
#include "tests/support/windows_test.h"
#include "toolkit/application.h"

namespace {

// The main window on the program's own clock: real ticks through the event loop.
class SwimmingTest : public WindowsTest {
protected:
    SwimmingTest() : WindowsTest(Clock::Real) {}

    int BodyLeft() { return Scene().Shape1.Left(); }
    void Click(int button) { QTest::mouseClick(MainButton(button), Qt::LeftButton); }
};

// Real ticks of the real clock: only lower bounds on time are checked, since a
// busy machine may deliver a tick late but never early.
TEST_F(SwimmingTest, StartSwimsOneStepPerFullIntervalStopFreezesStartContinues) {
    QElapsedTimer sinceStart;
    Click(1);
    sinceStart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() != 232; }, 5000));
    EXPECT_GE(sinceStart.elapsed(), 95) << "the first step must wait one full interval";

    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() <= 182; }, 5000));
    EXPECT_GE(sinceStart.elapsed(), 5 * 100 - 5);
    EXPECT_EQ((232 - BodyLeft()) % 10, 0);

    Click(2);
    const int stoppedAt = BodyLeft();
    QTest::qWait(350);
    EXPECT_EQ(BodyLeft(), stoppedAt);
    EXPECT_FALSE(Scene().Timer1.Enabled());

    QElapsedTimer sinceRestart;
    Click(1);
    sinceRestart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() != stoppedAt; }, 5000));
    EXPECT_GE(sinceRestart.elapsed(), 95);
    const int ticks = static_cast<int>(sinceRestart.elapsed() / 100);
    EXPECT_LE(BodyLeft(), stoppedAt - 10);
    EXPECT_GE(BodyLeft(), stoppedAt - 10 * ticks) << "the fish continues from where it stood";
}

TEST_F(SwimmingTest, StartWhileSwimmingDoesNotRestartThePeriod) {
    Click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() == 222; }, 5000));
    // Pressing "Start" every 60 ms would starve a clock that restarted on each press.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 5000 && BodyLeft() > 202) {
        Click(1);
        QTest::qWait(60);
    }
    EXPECT_LE(BodyLeft(), 202);
}

class RefusedTimerTest : public WindowsTest {
protected:
    void SetUp() override {
        timers.refuse = true;
        WindowsTest::SetUp();
    }
    void Click(int button) { QTest::mouseClick(MainButton(button), Qt::LeftButton); }
};

TEST_F(RefusedTimerTest, IsReportedInTheErrorBoxAndStartStaysSpentUntilStop) {
    SeenErrorBox box;
    AnswerErrorBox(box);
    Click(1);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("Not enough timers available."));
    EXPECT_EQ(box.caption, static_cast<toolkit::TApplication*>(QApplication::instance())->Title());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttonCount, 1);

    scene::Aquarium& scene = Scene();
    EXPECT_TRUE(scene.Timer1.Enabled());
    EXPECT_EQ(scene.Shape1.Left(), 232);

    // A further "Start" asks for nothing and shows nothing.
    Click(1);
    EXPECT_EQ(timers.starts, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // After "Stop", "Start" asks again; granted, the fish swims.
    Click(2);
    timers.refuse = false;
    Click(1);
    EXPECT_EQ(timers.starts, 2);
    timers.Fire();
    EXPECT_EQ(scene.Shape1.Left(), 222);
}

}  // namespace
