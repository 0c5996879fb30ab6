#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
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

// When each tick of the program's own timer service is delivered by the event loop.
class TickLog final : public QObject {
public:
    TickLog() {
        clock_.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TickLog() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Timer) return false;
        if (auto* ticking = dynamic_cast<toolkit::QtTimerService*>(watched)) {
            service = ticking;
            ticks.push_back(clock_.nsecsElapsed() / 1e6);
        }
        return false;
    }

    int Count() const { return static_cast<int>(ticks.size()); }

    // The middle one of the spaces between the ticks from tick `from` on: a few ticks
    // made late by a busy machine move it not at all.
    double MedianSpaceMs(int from = 0) const {
        std::vector<double> spaces;
        for (std::size_t i = from + 1; i < ticks.size(); ++i)
            spaces.push_back(ticks[i] - ticks[i - 1]);
        if (spaces.empty()) return 0;
        std::nth_element(spaces.begin(), spaces.begin() + spaces.size() / 2, spaces.end());
        return spaces[spaces.size() / 2];
    }

    std::vector<double> ticks;  // milliseconds since the log began
    QObject* service = nullptr;

private:
    QElapsedTimer clock_;
};

// The main window on the program's own clock: real ticks through the event loop.
class SwimmingTest : public WindowsTest {
protected:
    SwimmingTest() : WindowsTest(Clock::Real) {}

    int BodyLeft() { return Scene().Shape1.Left(); }
    void Click(int button) { QTest::mouseClick(MainButton(button), Qt::LeftButton); }
};

// Real ticks of the real clock: only lower bounds on time are checked, since a
// busy machine may deliver a tick late but never early; each tick delivered moves
// the fish exactly one step.
TEST_F(SwimmingTest, StartSwimsOneStepPerFullIntervalStopFreezesStartContinues) {
    TickLog log;
    QElapsedTimer sinceStart;
    Click(1);
    sinceStart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() != 232; }, 5000));
    EXPECT_GE(sinceStart.elapsed(), 95) << "the first step must wait one full interval";

    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() <= 182; }, 5000));
    EXPECT_GE(sinceStart.elapsed(), 5 * 100 - 5);
    EXPECT_EQ(BodyLeft(), 232 - 10 * log.Count()) << "one step of 10 for each tick";

    Click(2);
    const int stoppedAt = BodyLeft();
    const int ticksAtStop = log.Count();
    QTest::qWait(350);
    EXPECT_EQ(BodyLeft(), stoppedAt);
    EXPECT_EQ(log.Count(), ticksAtStop) << "the clock ticked after Stop";
    EXPECT_FALSE(Scene().Timer1.Enabled());

    QElapsedTimer sinceRestart;
    Click(1);
    sinceRestart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BodyLeft() != stoppedAt; }, 5000));
    EXPECT_GE(sinceRestart.elapsed(), 95);
    EXPECT_EQ(BodyLeft(), stoppedAt - 10 * (log.Count() - ticksAtStop))
        << "the fish continues from where it stood";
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

struct SpeedCase {
    const char* name;
    int row;         // of "Скорость рыбки" in "Param1"
    int intervalMs;  // what the clock asks Qt for
    double mostMs;   // halfway to the next speed: a busy machine may make ticks late
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class SwimmingSpeed : public SwimmingTest, public ::testing::WithParamInterface<SpeedCase> {};

// The speed chosen in "Param1" reaches the real clock: after "Start" the clock holds
// one precise Qt timer at the new interval, not at the one it first ran with, and
// the ticks come at that interval.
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

    constexpr int kTicks = 21;
    TickLog log;
    const int startLeft = BodyLeft();
    Click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Count() >= kTicks; }, 30000));
    EXPECT_LT(BodyLeft(), startLeft) << "the ticks move the fish";
    ASSERT_NE(log.service, nullptr);
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(log.service);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].interval, speed.intervalMs);
    EXPECT_EQ(timers[0].timerType, Qt::PreciseTimer);

    // A precise timer keeps its period from the start: however late a busy machine
    // makes one tick, the ticks after it catch up, but none comes before its time.
    for (int n = 1; n <= kTicks; ++n) {
        const double due = n * speed.intervalMs - 1.0;  // a millisecond for rounding
        if (log.ticks[n - 1] < due) {
            ADD_FAILURE() << "tick " << n << " came at " << log.ticks[n - 1] << " ms, due at "
                          << due;
            break;
        }
    }
    // And the ticks come at the interval: the middle space between them is not as long
    // as the next speed's. A machine that held the clock back throughout one run of
    // ticks is given two more.
    int from = 0;
    double median = log.MedianSpaceMs(from);
    for (int run = 1; run < 3 && median > speed.mostMs; ++run) {
        from = log.Count() - 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.Count() >= from + kTicks; }, 30000));
        median = log.MedianSpaceMs(from);
    }
    EXPECT_LE(median, speed.mostMs);
}

INSTANTIATE_TEST_SUITE_P(Param1, SwimmingSpeed,
                         ::testing::Values(SpeedCase{"Fast", 0, 50, 75},
                                           SpeedCase{"Medium", 1, 100, 125},
                                           SpeedCase{"Slow", 2, 150, 300}),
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
