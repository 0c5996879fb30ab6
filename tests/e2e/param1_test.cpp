#include <QImage>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"
#include "x_client.h"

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
constexpr Point kChest{222, 368};  // inside the chest, clear of its label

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

// No window manager: nothing gives a new window the keyboard, which stays where the
// pointer is. A window that wants the keys asks for them itself.
class Param1WithNothingFocusingIt : public ProgramTest {
protected:
    Param1WithNothingFocusingIt() : ProgramTest(WindowManager::None) {}
};

// A Space and a Return typed the moment "Param1" is on the screen, with the pointer
// moved back over the water: the Space ticks off "Сундук", where the focus is at the
// first showing, and the Return presses OK, which hides the chest.
TEST_F(Param1WithNothingFocusingIt, TakesTheKeysTypedAsItOpens) {
    XClient x(Screen().Display());
    const Box main = Screen().ClientArea(MainWindow());
    x.Click(On(main, kSetParam1Button));
    WaitForWindow("Param1");
    x.MoveTo(On(main, {100, 100}));
    x.Key("space");
    x.Key("Return");
    x.Sync();
    EXPECT_TRUE(WaitUntil([&] { return x.Hidings("Param1") == 1; }, 30s))
        << "the keys typed as the dialog opened were lost: it is still open";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage shot = Screen().ClientShot(MainWindow());
            return shot.pixel(kChest.X, kChest.Y) != kMaroon;
        },
        30s))
        << "the Space typed as the dialog opened was lost";
}

// A platform theme a user sets, and the keyboard of "Param1" under it. GTK's theme
// makes Return and Enter press a focused check box or radio button, as Space does.
struct Theme {
    const char* Name;
    EnvironmentChanges Environment;
};

// Keys typed in "Param1" from its first showing, where the focus is on "Сундук":
// `Before` moves the focus and changes a choice there, then `Enter` is typed.
// A plain Enter presses OK wherever the focus is, which applies the choices and
// closes the dialog: the main window then shows `Applied`. With Shift, Ctrl or Alt
// held, Enter does nothing at all: the dialog stays open and as it was.
struct EnterCase {
    const char* Name;
    std::vector<std::string> Before;
    const char* Enter;
    std::function<bool(const QImage&)> Applied;  // null: Enter does nothing
};

void PrintTo(const Theme& theme, std::ostream* out) {
    *out << theme.Name;
}
void PrintTo(const EnterCase& keys, std::ostream* out) {
    *out << keys.Name;
}

const EnterCase kEnterCases[] = {
    {"CheckBox",
     {"space"},
     "Return",
     [](const QImage& main) { return main.pixel(kChest.X, kChest.Y) != kMaroon; }},
    {"CheckBoxKeypad",
     {"space"},
     "KP_Enter",
     [](const QImage& main) { return main.pixel(kChest.X, kChest.Y) != kMaroon; }},
    {"FishKindRow",
     {"shift+Tab", "shift+Tab", "shift+Tab", "Down"},
     "Return",
     [](const QImage& main) { return main.pixel(kBody.X, kBody.Y) == kGray; }},
    {"WaterColourRowKeypad",
     {"shift+Tab", "shift+Tab", "Down"},
     "KP_Enter",
     [](const QImage& main) { return main.pixel(kWater.X, kWater.Y) == kAqua; }},
    {"SpeedRow",
     {"shift+Tab", "Up"},
     "Return",
     [](const QImage& main) { return main.pixel(kBody.X, kBody.Y) == kYellow; }},
    {"Ok",
     {"space", "Tab", "Tab", "Tab"},
     "Return",
     [](const QImage& main) { return main.pixel(kChest.X, kChest.Y) != kMaroon; }},
    {"ShiftOnCheckBox", {}, "shift+Return", nullptr},
    {"CtrlKeypadOnCheckBox", {"Tab"}, "ctrl+KP_Enter", nullptr},
    {"AltOnRow", {"shift+Tab"}, "alt+Return", nullptr},
    {"ShiftKeypadOnRow", {"shift+Tab", "shift+Tab"}, "shift+KP_Enter", nullptr},
    {"CtrlOnOk", {"Tab", "Tab", "Tab"}, "ctrl+Return", nullptr},
};

const Theme kThemes[] = {
    {"Default", {}},
    {"Gtk3", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}},
    {"Gtk3Dark", {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}}},
};

class Param1Enter : public ProgramTest,
                    public ::testing::WithParamInterface<std::tuple<Theme, EnterCase>> {
protected:
    Param1Enter()
        : ProgramTest({.Desktop = {}, .Environment = std::get<0>(GetParam()).Environment}) {}
};

TEST_P(Param1Enter, PressesOkWhereverTheFocusIsAndWithShiftCtrlOrAltDoesNothing) {
    const EnterCase& keys = std::get<1>(GetParam());
    Reach(ProgramState::Param1Open);
    const WindowId dialog = WaitForWindow("Param1");
    for (const std::string& key : keys.Before) Screen().Key(dialog, key);

    if (keys.Applied) {
        Screen().Key(dialog, keys.Enter);
        ASSERT_TRUE(Screen().WaitForWindowGone("Param1")) << keys.Enter << " did not press OK";
        EXPECT_TRUE(WaitUntil([&] { return keys.Applied(Screen().ClientShot(MainWindow())); }, 30s))
            << "the choices were not applied";
        return;
    }
    // Tab there and back shows the focus where it was: the dialog as it was, having
    // taken every key typed before. Each picture is read once it has changed and
    // settled, so that it shows the key typed last.
    const auto changedFrom = [&](const QImage& from) {
        QImage now = Screen().ClientShot(dialog);
        const bool settled = WaitUntil(
            [&] {
                const QImage previous = std::exchange(now, Screen().ClientShot(dialog));
                return now != from && now == previous;
            },
            30s);
        EXPECT_TRUE(settled) << "Tab or Shift+Tab moved nothing";
        return now;
    };
    Screen().Key(dialog, "Tab");
    const QImage there = changedFrom(QImage());
    Screen().Key(dialog, "shift+Tab");
    const QImage before = changedFrom(there);
    Screen().Key(dialog, keys.Enter);
    Screen().Key(dialog, "Tab");
    changedFrom(before);
    Screen().Key(dialog, "shift+Tab");
    EXPECT_TRUE(WaitUntil([&] { return Screen().ClientShot(dialog) == before; }, 30s))
        << keys.Enter << " changed the dialog";
    EXPECT_TRUE(Screen().FindWindow("Param1").has_value()) << keys.Enter << " closed the dialog";
}

INSTANTIATE_TEST_SUITE_P(Themes, Param1Enter,
                         ::testing::Combine(::testing::ValuesIn(kThemes),
                                            ::testing::ValuesIn(kEnterCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Theme, EnterCase>>& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param).Name;
                         });

}  // namespace
}  // namespace e2e
