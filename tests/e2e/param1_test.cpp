#include <chrono>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace screen;
using namespace std::chrono_literals;

// In "Param1": the second row of the fish kinds ("Карась") and of the water
// colours ("Голубой"), rows 43..71 of their groups, and OK at 240..314 x 208..232.
constexpr Point kCrucianCarp{30, 57};
constexpr Point kAquaWater{166, 57};
constexpr Point kOk{277, 220};

constexpr Point kBody{290, 200};   // inside the body, clear of eye, fin and tail
constexpr Point kWater{400, 100};  // open water

// "Param1" opened from the main window with "Карась" and "Голубой" chosen in it.
class Param1Choices : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        const QImage before = Screen().ClientShot(MainWindow());
        ASSERT_EQ(before.pixel(kBody.X, kBody.Y), kYellow);
        ASSERT_EQ(before.pixel(kWater.X, kWater.Y), kNavy);

        Screen().ClickClient(MainWindow(), kSetParam1Button);
        dialog_ = WaitForWindow("Param1");
        Screen().WaitForPaint(dialog_);
        Screen().ClickClient(dialog_, kCrucianCarp);
        Screen().ClickClient(dialog_, kAquaWater);
    }

    WindowId Dialog() const { return dialog_; }

    // Presses OK; true once the dialog has gone and the main window shows a grey fish
    // on aqua water.
    bool OkShowsAGreyFishOnAquaWater() {
        Screen().ClickClient(dialog_, kOk);
        if (!Screen().WaitForWindowGone("Param1")) return false;
        return WaitUntil(
            [&] {
                const QImage after = Screen().ClientShot(MainWindow());
                return after.pixel(kBody.X, kBody.Y) == kGray &&
                       after.pixel(kWater.X, kWater.Y) == kAqua;
            },
            30s);
    }

private:
    WindowId dialog_ = 0;
};

TEST_F(Param1Choices, AreAppliedOnOk) {
    // Nothing is applied before OK.
    EXPECT_EQ(Screen().ClientShot(MainWindow()).pixel(kBody.X, kBody.Y), kYellow);
    EXPECT_TRUE(OkShowsAGreyFishOnAquaWater()) << "no grey fish on aqua water after OK";
}

// Restoring a minimised dialog is not a new showing: the choices not yet confirmed
// are still there, and OK applies them.
TEST_F(Param1Choices, SurviveMinimiseAndRestoreAndOkAppliesThem) {
    const QImage chosen = Screen().ClientShot(Dialog());

    Screen().Minimise(Dialog());
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1")) << "the dialog was not minimised";
    Screen().Activate(Dialog());
    ASSERT_EQ(WaitForWindow("Param1"), Dialog());
    EXPECT_TRUE(WaitUntil([&] { return Screen().ClientShot(Dialog()) == chosen; }, 30s))
        << "the restored dialog does not show the choices made before";

    EXPECT_TRUE(OkShowsAGreyFishOnAquaWater())
        << "OK did not apply the choices made before the dialog was minimised";
}

}  // namespace
}  // namespace e2e
