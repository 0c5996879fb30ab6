#include <chrono>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace screen;
using namespace std::chrono_literals;

constexpr Point kSetParam1{613, 124};  // "SetParam1": client 576..650 x 112..136
// In "Param1": the second row of the fish kinds ("Карась") and of the water
// colours ("Голубой"), rows 43..71 of their groups, and OK at 240..314 x 208..232.
constexpr Point kCrucianCarp{30, 57};
constexpr Point kAquaWater{166, 57};
constexpr Point kOk{277, 220};

constexpr Point kBody{290, 200};   // inside the body, clear of eye, fin and tail
constexpr Point kWater{400, 100};  // open water

TEST_F(ProgramTest, Param1AppliesTheChosenFishAndWaterOnOk) {
    const QImage before = Screen().ClientShot(MainWindow());
    ASSERT_EQ(before.pixel(kBody.X, kBody.Y), kYellow);
    ASSERT_EQ(before.pixel(kWater.X, kWater.Y), kNavy);

    Screen().ClickClient(MainWindow(), kSetParam1);
    const WindowId dialog = WaitForWindow("Param1");
    Screen().WaitForPaint(dialog);
    Screen().ClickClient(dialog, kCrucianCarp);
    Screen().ClickClient(dialog, kAquaWater);
    // Nothing is applied before OK.
    EXPECT_EQ(Screen().ClientShot(MainWindow()).pixel(kBody.X, kBody.Y), kYellow);

    Screen().ClickClient(dialog, kOk);
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage after = Screen().ClientShot(MainWindow());
            return after.pixel(kBody.X, kBody.Y) == kGray &&
                   after.pixel(kWater.X, kWater.Y) == kAqua;
        },
        30s))
        << "no grey fish on aqua water after OK";
}

// Restoring a minimised dialog is not a new showing: the choices not yet confirmed
// are still there, and OK applies them.
TEST_F(ProgramTest, Param1KeepsUnconfirmedChoicesThroughMinimiseAndRestore) {
    Screen().ClickClient(MainWindow(), kSetParam1);
    const WindowId dialog = WaitForWindow("Param1");
    Screen().WaitForPaint(dialog);
    Screen().ClickClient(dialog, kCrucianCarp);
    Screen().ClickClient(dialog, kAquaWater);
    const QImage chosen = Screen().ClientShot(dialog);

    Screen().Minimise(dialog);
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1")) << "the dialog was not minimised";
    Screen().Activate(dialog);
    ASSERT_EQ(WaitForWindow("Param1"), dialog);
    EXPECT_TRUE(WaitUntil([&] { return Screen().ClientShot(dialog) == chosen; }, 30s))
        << "the restored dialog does not show the choices made before";

    Screen().ClickClient(dialog, kOk);
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage after = Screen().ClientShot(MainWindow());
            return after.pixel(kBody.X, kBody.Y) == kGray &&
                   after.pixel(kWater.X, kWater.Y) == kAqua;
        },
        30s))
        << "OK did not apply the choices made before the dialog was minimised";
}

}  // namespace
}  // namespace e2e
