#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "error_box.h"
#include "tests/support/windows_test.h"
#include "toolkit/application/application.h"
#include "toolkit/application/timer_service.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/radio_group.h"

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

// When each tick of the program's own timer service is delivered by the event loop.
class TickLog final : public QObject {
public:
    TickLog() {
        clock_.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TickLog() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && dynamic_cast<toolkit::QtTimerService*>(watched))
            ticks.push_back(clock_.nsecsElapsed() / 1e6);
        return false;
    }

    std::vector<double> ticks;  // milliseconds since the log began

private:
    QElapsedTimer clock_;
};

struct SpeedCase {
    const char* name;
    int row;          // of "Скорость рыбки" in "Param1"
    double fewestMs;  // a tick is never early
    double mostMs;    // halfway to the next speed: a busy machine may make ticks late
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class SwimmingSpeed : public SwimmingTest, public ::testing::WithParamInterface<SpeedCase> {};

// The speed chosen in "Param1" reaches the real clock: after "Start" the ticks come
// at the new interval, not at the one the clock first ran with.
TEST_P(SwimmingSpeed, TicksAtTheChosenIntervalAfterStart) {
    const SpeedCase& speed = GetParam();
    Click(1);  // first at the start-up interval of 100 ms
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() != 232; }, 5000));

    const int result = RunModal(
        Form2(), [&] { Click(3); },
        [&] {
            auto* speeds = Form2().findChild<toolkit::TRadioGroup*>(QStringLiteral("RadioGroup3"));
            QTest::mouseClick(speeds->Row(speed.row), Qt::LeftButton, {}, QPoint(6, 10));
            QTest::mouseClick(Form2().findChild<toolkit::TBitBtn*>(QStringLiteral("BitBtn1")),
                              Qt::LeftButton);
        });
    ASSERT_EQ(result, kOk);
    ASSERT_FALSE(Scene().Timer1.Enabled()) << "the dialog stops the fish";

    constexpr int kTicks = 10;
    TickLog log;
    const int startLeft = BodyLeft();
    Click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.ticks.size() >= kTicks + 1; }, 20000));
    const double mean = (log.ticks[kTicks] - log.ticks[0]) / kTicks;
    EXPECT_GE(mean, speed.fewestMs);
    EXPECT_LE(mean, speed.mostMs);
    EXPECT_LT(BodyLeft(), startLeft) << "the ticks move the fish";
}

INSTANTIATE_TEST_SUITE_P(Param1, SwimmingSpeed,
                         ::testing::Values(SpeedCase{"Fast", 0, 49, 75},
                                           SpeedCase{"Medium", 1, 99, 125},
                                           SpeedCase{"Slow", 2, 149, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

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
