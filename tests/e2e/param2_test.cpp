#include <chrono>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace screen;
using namespace std::chrono_literals;

constexpr Point kChestButton{180, 139};  // "Сундук" in "Param2": client 136..224 x 128..149
constexpr Point kChestInside{230,
                             390};  // inside the chest, below its label, above the ground's edge

TEST_F(ProgramTest, Param2ChestButtonHidesTheChestWhileTheDialogIsOpen) {
    ASSERT_EQ(Screen().ClientShot(MainWindow()).pixel(kChestInside.X, kChestInside.Y), kMaroon);

    Screen().ClickClient(MainWindow(), kSetParam2Button);
    const WindowId dialog = WaitForWindow("Param2");
    Screen().WaitForPaint(dialog);
    Screen().ClickClient(dialog, kChestButton);

    // Where the chest stood over the ground, the olive ground shows again.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Screen().ClientShot(MainWindow()).pixel(kChestInside.X, kChestInside.Y) ==
                   kOlive;
        },
        30s))
        << "the chest is still drawn after \"Сундук\" was pressed";
    EXPECT_TRUE(Screen().FindWindow("Param2").has_value()) << "the dialog closed by itself";

    Screen().Key(dialog, "Return");
    EXPECT_TRUE(Screen().WaitForWindowGone("Param2"));
}

}  // namespace
}  // namespace e2e
