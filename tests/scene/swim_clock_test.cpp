/*
 * Drives a TTimer against a fake timer service and checks when it asks for a timer, gives it back
 * and passes ticks on. The service counts starts and stops and ticks only on Fire, so the tests
 * need no real time. A timer is held only while the clock is enabled, its interval is not zero and
 * a handler is set.
 */
#include "scene/swim_clock.h"

#include <gtest/gtest.h>

#include "scene/errors.h"
#include "tests/support/manual_timer_service.h"

namespace {

class SwimClockTest : public ::testing::Test {
protected:
    SwimClockTest() {
        clock.SetOnTimer([this] { ++ticks; });
    }

    // Declared before the clock, which is built on it and is destroyed first.
    ManualTimerService timers;
    scene::TTimer clock{timers};
    int ticks = 0;
};

TEST_F(SwimClockTest, StartsStoppedAt100MsAndHoldsNoTimer) {
    EXPECT_FALSE(clock.Enabled());
    EXPECT_EQ(clock.Interval(), 100u);
    EXPECT_FALSE(timers.running);
    EXPECT_EQ(timers.starts, 0);
    // With no timer running, Fire delivers nothing.
    timers.Fire();
    EXPECT_EQ(ticks, 0);
}

TEST_F(SwimClockTest, TicksOnlyWhileEnabledAndGivesTheTimerBackWhenStopped) {
    clock.SetEnabled(true);
    EXPECT_TRUE(timers.running);
    EXPECT_EQ(timers.interval, 100u);
    timers.Fire();
    timers.Fire();
    EXPECT_EQ(ticks, 2);
    clock.SetEnabled(false);
    EXPECT_FALSE(timers.running);
    timers.Fire();
    EXPECT_EQ(ticks, 2);
}

TEST_F(SwimClockTest, SettingTheCurrentValueDoesNothing) {
    clock.SetEnabled(true);
    clock.SetEnabled(true);  // "Start" while running: the period is not restarted
    clock.SetInterval(100);
    EXPECT_EQ(timers.starts, 1);
    EXPECT_EQ(timers.stops, 0);

    clock.SetEnabled(false);
    clock.SetEnabled(false);  // "Stop" while stopped
    EXPECT_EQ(timers.starts, 1);
    EXPECT_EQ(timers.stops, 1);
}

TEST_F(SwimClockTest, AnIntervalChangeWhileRunningRestartsThePeriod) {
    // The service takes the interval only in Start, so a new one means one stop and a second
    // start.
    clock.SetEnabled(true);
    clock.SetInterval(50);
    EXPECT_EQ(timers.stops, 1);
    EXPECT_EQ(timers.starts, 2);
    EXPECT_EQ(timers.interval, 50u);
}

TEST_F(SwimClockTest, AnIntervalChangeWhileStoppedWaitsForTheNextStart) {
    clock.SetInterval(150);
    EXPECT_EQ(timers.starts, 0);
    EXPECT_FALSE(timers.running);
    clock.SetEnabled(true);
    EXPECT_EQ(timers.interval, 150u);
}

TEST_F(SwimClockTest, NoTicksWithAZeroIntervalOrWithoutAHandler) {
    clock.SetInterval(0);
    // Enabled is set but no timer is held, so the later change of interval alone is enough to
    // start one.
    clock.SetEnabled(true);
    EXPECT_FALSE(timers.running);
    clock.SetInterval(100);
    EXPECT_TRUE(timers.running);

    // Taking the handler away gives the timer back although the clock was not disabled.
    clock.SetOnTimer(nullptr);
    EXPECT_FALSE(timers.running);
    timers.Fire();
    EXPECT_EQ(ticks, 0);
}

TEST_F(SwimClockTest, ARefusedTimerIsReportedAndEnabledStaysTrueUntilStopped) {
    timers.refuse = true;
    try {
        clock.SetEnabled(true);
        // Reached only if nothing was thrown.
        FAIL() << "a refused timer must be reported";
    } catch (const scene::EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    // Enabled tells what was asked for, Running whether a timer is held; after a refusal the two
    // differ.
    EXPECT_TRUE(clock.Enabled());
    EXPECT_FALSE(clock.Running());

    // The clock counts as running: a further start asks for nothing.
    EXPECT_NO_THROW(clock.SetEnabled(true));
    EXPECT_EQ(timers.starts, 1);

    // Once stopped, a start asks again and, granted, runs.
    clock.SetEnabled(false);
    // Granting timers again starts nothing by itself; the clock has to be stopped and started.
    timers.refuse = false;
    clock.SetEnabled(true);
    EXPECT_EQ(timers.starts, 2);
    EXPECT_TRUE(clock.Running());
    timers.Fire();
    EXPECT_EQ(ticks, 1);
}

}  // namespace
