#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace screen;
using namespace std::chrono_literals;

// "SetParam1", client 576..650 x 112..136, as it is drawn: with or without the focus.
QImage SetParam1Button(const QImage& client) {
    return client.copy(576, 112, 75, 25);
}

// The fish's rows (184 to 240) across the water panel (569 wide): everything
// the tick moves, and nothing of the buttons, whose focus may change.
QImage FishRows(const QImage& client) {
    return client.copy(0, 184, 569, 57);
}

// The left end of the yellow body on its middle row, where nothing covers it.
std::optional<int> BodyLeft(const QImage& client) {
    constexpr int kBodyMiddleRow = 204;
    for (int x = 0; x < 569; ++x) {
        if (client.pixel(x, kBodyMiddleRow) == kYellow) return x;
    }
    return std::nullopt;
}

class SwimmingTest : public ProgramTest {
protected:
    QImage Shot() { return Screen().ClientShot(MainWindow()); }

    // Waits until the body's left end is left of `than`, and returns it.
    std::optional<int> WaitForBodyLeftOf(int than) {
        std::optional<int> left;
        const bool moved = WaitUntil(
            [&] {
                left = BodyLeft(Shot());
                return left && *left < than;
            },
            30s);
        return moved ? left : std::nullopt;
    }

    // Clicks "Stop", and returns once the program has handled the click, however busy
    // the machine: the program takes its input in order, so when a Tab pressed after
    // the click has brought the focus to "SetParam1", the click is behind it.
    bool StopAndWaitUntilHandled() {
        Screen().ClickClient(MainWindow(), kStopButton);
        const QImage unfocused = SetParam1Button(Shot());
        Screen().Key(MainWindow(), "Tab");
        return WaitUntil([&] { return SetParam1Button(Shot()) != unfocused; }, 30s);
    }

    // The fish rows of two screenshots taken well over one 100 ms tick apart,
    // if the two are the same.
    std::optional<QImage> StillFishRows() {
        const QImage before = FishRows(Shot());
        std::this_thread::sleep_for(400ms);
        const QImage after = FishRows(Shot());
        return before == after ? std::optional<QImage>(after) : std::nullopt;
    }
};

TEST_F(SwimmingTest, StartSetsTheFishSwimmingLeftAndStopFreezesIt) {
    const std::optional<int> atStart = BodyLeft(Shot());
    ASSERT_TRUE(atStart) << "no yellow body on its middle row";
    ASSERT_TRUE(StillFishRows()) << "the fish moved before Start";

    Screen().ClickClient(MainWindow(), kStartButton);
    const std::optional<int> moved = WaitForBodyLeftOf(*atStart);
    ASSERT_TRUE(moved) << "the fish did not move within 30 s of Start";
    EXPECT_EQ((*atStart - *moved) % 10, 0) << "steps of 10: from " << *atStart << " to " << *moved;
    ASSERT_TRUE(WaitForBodyLeftOf(*moved)) << "the fish moved once and then no more";

    ASSERT_TRUE(StopAndWaitUntilHandled()) << "Stop and the Tab after it were never handled";
    // A tick may already have been on its way when Stop was clicked; from then
    // on the fish must stand still.
    std::optional<QImage> stopped;
    ASSERT_TRUE(WaitUntil([&] { return (stopped = StillFishRows()).has_value(); }, 30s))
        << "the fish never stood still after Stop";
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(FishRows(Shot()) == *stopped) << "the fish moved on after standing still";
    const std::optional<int> stoppedAt = BodyLeft(Shot());
    EXPECT_TRUE(stoppedAt && *stoppedAt < *atStart) << "Stop must leave the fish where it was";
}

TEST_F(SwimmingTest, ClosingTheWindowWhileTheFishSwimsEndsTheProgramAtOnce) {
    const std::optional<int> atStart = BodyLeft(Shot());
    ASSERT_TRUE(atStart);
    Screen().ClickClient(MainWindow(), kStartButton);
    ASSERT_TRUE(WaitForBodyLeftOf(*atStart)) << "the fish did not move within 30 s of Start";

    const auto closed = std::chrono::steady_clock::now();
    Screen().CloseWithCloseBox(MainWindow());
    const auto status = Program().WaitForExit(5s);
    ASSERT_TRUE(status) << "still running 5 s after its window was closed";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - closed);
    RecordProperty("exit_after_close_ms", static_cast<int>(took.count()));
    EXPECT_TRUE(status->Exited) << status->Describe();
    EXPECT_EQ(status->Code, 0);
}

}  // namespace
}  // namespace e2e
