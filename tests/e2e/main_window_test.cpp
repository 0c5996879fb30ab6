#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "program_test.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace screen;

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, IsShownWhereDesignedWithItsClientArea) {
    const Box frame = Screen().Frame(MainWindow());
    const Box client = Screen().ClientArea(MainWindow());
    EXPECT_EQ(frame.Left, 191);
    EXPECT_EQ(frame.Top, 112);
    EXPECT_EQ(client.Width, 656);
    EXPECT_EQ(client.Height, 446);
    // A real frame: the client area lies inside it, below a title bar.
    EXPECT_GT(client.Top, frame.Top);
    EXPECT_GE(client.Left, frame.Left);
}

struct ScenePoint {
    const char* Element;
    Point At;  // client coordinates, which are the water panel's
    QRgb Colour;
};

// One point inside each element, away from whatever is drawn over it.
constexpr ScenePoint kStillScene[] = {
    {"water, top right", {400, 100}, kNavy},
    {"water, right of the fish", {500, 300}, kNavy},
    {"fish body", {290, 195}, kYellow},
    {"fish eye", {247, 196}, kBlue},
    {"fish tail", {332, 204}, kRed},
    {"fish fin", {280, 224}, kRed},
    {"ground, left", {20, 420}, kOlive},
    {"ground, right", {545, 435}, kOlive},
    {"bubble Shape6", {52, 348}, kAqua},
    {"bubble Shape7", {80, 316}, kAqua},
    {"bubble Shape8", {48, 284}, kAqua},
    {"bubble Shape9", {87, 249}, kAqua},
    {"bubble Shape10 (over the fish's rows)", {55, 193}, kAqua},
    {"bubble Shape11", {96, 135}, kAqua},
    {"bubble Shape12", {56, 71}, kAqua},
    {"pebble Shape13", {484, 392}, kGray},
    {"pebble Shape14", {344, 416}, kGray},
    {"pebble Shape15", {152, 400}, kGray},
    {"chest, left", {222, 368}, kMaroon},
    {"chest over the ground", {300, 390}, kMaroon},
};

TEST_F(MainWindowTest, ShowsTheStillScene) {
    const QImage shot = Screen().ClientShot(MainWindow());
    for (const ScenePoint& point : kStillScene) {
        EXPECT_EQ(ColourName(shot.pixel(point.At.X, point.At.Y)), ColourName(point.Colour))
            << point.Element << " at (" << point.At.X << ", " << point.At.Y << ")";
    }
}

TEST_F(MainWindowTest, WritesTheChestLabelInsideTheChest) {
    const QImage shot = Screen().ClientShot(MainWindow());
    // The label's box, columns 248 to 300 and rows 352 to 371, is maroon like
    // the chest; its text is drawn in the window text colour, far darker.
    int text = 0;
    for (int y = 352; y <= 371; ++y) {
        for (int x = 248; x <= 300; ++x) {
            if (qRed(shot.pixel(x, y)) < 64) ++text;
        }
    }
    EXPECT_GE(text, 40) << "pixels of text in the label's box";
}

// Each of the four buttons in turn, reached from "Start" with Tab, pressed with a key
// through the X server: the key does what a click on the button does.
struct PressKey {
    const char* name;
    const char* keys;  // as xdotool names them
    friend void PrintTo(const PressKey& k, std::ostream* os) { *os << k.name; }
};
constexpr PressKey kPressKeys[] = {
    {"Space", "space"}, {"Return", "Return"}, {"KeypadEnter", "KP_Enter"}};

class MainWindowKeys : public ProgramTest, public ::testing::WithParamInterface<PressKey> {
protected:
    // The fish's rows across the water: what a tick moves, and nothing of the buttons.
    QImage FishRows() { return Screen().ClientShot(MainWindow()).copy(0, 184, 569, 57); }
    bool FishMovesFrom(const QImage& before) {
        return WaitUntil([&] { return FishRows() != before; }, std::chrono::seconds(30));
    }
    // Two pictures well over one tick apart, alike.
    bool FishStandsStill() {
        return WaitUntil(
            [&] {
                const QImage before = FishRows();
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                return FishRows() == before;
            },
            std::chrono::seconds(30));
    }
    bool Opens(const std::string& title) {
        return WaitUntil([&] { return Screen().FindWindow(title).has_value(); },
                         std::chrono::seconds(30));
    }
    void Press() { Screen().Key(MainWindow(), GetParam().keys); }
    void Tab() { Screen().Key(MainWindow(), "Tab"); }
};

TEST_P(MainWindowKeys, PressEachOfTheFourButtons) {
    const QImage still = FishRows();
    Press();
    EXPECT_TRUE(FishMovesFrom(still)) << "Start: the fish did not swim";

    Tab();
    Press();
    EXPECT_TRUE(FishStandsStill()) << "Stop: the fish did not stop";

    Tab();
    Press();
    ASSERT_TRUE(Opens("Param1")) << "SetParam1: the dialog did not open";
    Screen().Key(WaitForWindow("Param1"), "Return");
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1"));

    Tab();
    Press();
    EXPECT_TRUE(Opens("Param2")) << "SetParam2: the dialog did not open";
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowKeys, ::testing::ValuesIn(kPressKeys),
                         [](const auto& info) { return std::string(info.param.name); });

enum class CloseWay { CloseBox, AltF4 };

class ClosingTheMainWindow : public ProgramTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ClosingTheMainWindow, EndsTheProgram) {
    if (GetParam() == CloseWay::CloseBox) {
        Screen().CloseWithCloseBox(MainWindow());
    } else {
        Screen().CloseWithKeyboard(MainWindow());
    }
    const auto status = Program().WaitForExit(std::chrono::seconds(5));
    ASSERT_TRUE(status) << "still running 5 s after its window was closed";
    EXPECT_TRUE(status->Exited) << status->Describe();
    EXPECT_EQ(status->Code, 0);
}

INSTANTIATE_TEST_SUITE_P(ByTheUser, ClosingTheMainWindow,
                         ::testing::Values(CloseWay::CloseBox, CloseWay::AltF4),
                         [](const auto& info) -> std::string {
                             return info.param == CloseWay::CloseBox ? "WithTheCloseBox"
                                                                     : "WithAltF4";
                         });

}  // namespace
}  // namespace e2e
