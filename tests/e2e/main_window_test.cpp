#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>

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

// Each of the four buttons, reached from "Start" with Tab, pressed with a key through
// the X server: the key does what a click on the button does.
constexpr Point kStartButton{613, 28};  // client 576..650 x 16..40
constexpr const char* kButtonNames[] = {"Start", "Stop", "SetParam1", "SetParam2"};
constexpr const char* kPressKeys[] = {"space", "Return", "KP_Enter"};

class MainWindowKeys : public ProgramTest,
                       public ::testing::WithParamInterface<std::tuple<int, const char*>> {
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
};

TEST_P(MainWindowKeys, PressTheButtonTheFocusIsOn) {
    const auto [button, key] = GetParam();
    if (button == 2) {
        const QImage still = FishRows();
        Screen().ClickClient(MainWindow(), kStartButton);
        ASSERT_TRUE(FishMovesFrom(still)) << "the fish did not swim after a click on Start";
    }
    for (int n = 1; n < button; ++n) Screen().Key(MainWindow(), "Tab");
    const QImage before = FishRows();
    Screen().Key(MainWindow(), key);
    switch (button) {
        case 1:
            EXPECT_TRUE(FishMovesFrom(before)) << "the fish did not swim";
            break;
        case 2:
            EXPECT_TRUE(FishStandsStill()) << "the fish did not stop";
            break;
        default: {
            const std::string title = button == 3 ? "Param1" : "Param2";
            EXPECT_TRUE(WaitUntil([&] { return Screen().FindWindow(title).has_value(); },
                                  std::chrono::seconds(30)))
                << title << " did not open";
        }
    }
}

std::string ButtonAndKey(const ::testing::TestParamInfo<std::tuple<int, const char*>>& info) {
    std::string key = std::get<1>(info.param);
    key.erase(std::remove(key.begin(), key.end(), '_'), key.end());
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return std::string(kButtonNames[std::get<0>(info.param) - 1]) + "By" + key;
}

INSTANTIATE_TEST_SUITE_P(FourButtons, MainWindowKeys,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4),
                                            ::testing::ValuesIn(kPressKeys)),
                         ButtonAndKey);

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
