// The swim clock's Qt timers wait, tick by tick, for a click that is pending when a
// tick is due, so that a Stop clicked before the tick was due stops it.

#include "toolkit/application/timer_service.h"

#include <QTest>
#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/pending_clicks_switch.h"

namespace {

using namespace std::chrono_literals;

TEST(QtTimers, ATickDueWhileAClickIsPendingWaitsForIt) {
    PendingClicksSwitch clicks;
    clicks.pending = true;
    toolkit::QtTimerService timers(&clicks);
    int ticks = 0;
    ASSERT_TRUE(timers.Start(10, [&] { ++ticks; }));
    // Ten ticks' time: none may come while the click is pending.
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);
    clicks.pending = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 30000));
}

// The click acted on before the waiting tick stops the clock: the tick never comes.
TEST(QtTimers, AClockStoppedByThePendingClickDoesNotTick) {
    PendingClicksSwitch clicks;
    clicks.pending = true;
    toolkit::QtTimerService timers(&clicks);
    int ticks = 0;
    ASSERT_TRUE(timers.Start(10, [&] { ++ticks; }));
    QTest::qWait(50);
    timers.Stop();
    clicks.pending = false;
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);
}

TEST(QtTimers, WithoutClicksToWaitForEveryTickComes) {
    toolkit::QtTimerService timers(nullptr);
    int ticks = 0;
    ASSERT_TRUE(timers.Start(10, [&] { ++ticks; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 30000));
}

}  // namespace
