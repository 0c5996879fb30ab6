#include <cctype>
#include <chrono>
#include <iostream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_test.h"
#include "wait_until.h"

namespace e2e {
namespace {

// A screen the program is launched on, and what its windows do there.
struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    const char* Scale;  // QT_SCALE_FACTOR
    int Ratio;          // device pixels to the designed pixel
    WindowManager Manager;
    // Whether the main window's frame is larger than the screen; the dialogs are then
    // not opened, as its buttons are off the screen.
    bool MainWindowTooLarge = false;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.Name;
}

struct DesignedWindow {
    const char* Title;
    Point Place;            // its frame's corner, in designed pixels
    Point OpensFromButton;  // the main window's button that shows it, in designed pixels
};

constexpr DesignedWindow kMainWindow{kMainWindowTitle, {191, 112}, {}};
constexpr DesignedWindow kDialogs[] = {
    {"Param1", {663, 180}, kSetParam1Button},
    {"Param2", {669, 129}, kSetParam2Button},
};

class WindowPlacement : public ProgramTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    WindowPlacement()
        : ProgramTest(Launch{.Desktop = {.Manager = GetParam().Manager,
                                         .ScreenWidth = GetParam().Width,
                                         .ScreenHeight = GetParam().Height},
                             .Environment = {{"QT_SCALE_FACTOR", GetParam().Scale}}}) {}

    // Where a frame belongs along one side of the screen: its designed place where that
    // keeps it on the screen, else against the far edge. Qt reckons in designed pixels,
    // so a frame whose border is an odd number of device pixels may land one off.
    static void ExpectOnScreenAlong(const char* axis, int designed, int start, int extent,
                                    int screen) {
        SCOPED_TRACE(axis);
        EXPECT_GE(start, 0);
        EXPECT_LE(start + extent, screen);
        if (designed + extent <= screen) {
            EXPECT_EQ(start, designed) << "moved where its designed place fits";
        } else {
            EXPECT_NEAR(start, screen - extent, 1) << "moved further than onto the screen";
        }
    }

    // The frame once it lies on the screen: the program checks its place again when the
    // window manager has framed the window, and may move it then.
    Box SettledFrame(WindowId id) {
        const ScreenCase& screen = GetParam();
        Box frame;
        WaitUntil(
            [&] {
                frame = Screen().Frame(id);
                return frame.Left >= 0 && frame.Top >= 0 &&
                       frame.Left + frame.Width <= screen.Width &&
                       frame.Top + frame.Height <= screen.Height;
            },
            std::chrono::seconds(30));
        return frame;
    }

    void ExpectPlaced(const DesignedWindow& window, WindowId id) {
        SCOPED_TRACE(window.Title);
        const Box frame = SettledFrame(id);
        const ScreenCase& screen = GetParam();
        std::cout << screen.Name << ": \"" << window.Title << "\" frame at " << frame.Left << ","
                  << frame.Top << ", " << frame.Width << "x" << frame.Height << '\n';
        ExpectOnScreenAlong("across", window.Place.X * screen.Ratio, frame.Left, frame.Width,
                            screen.Width);
        ExpectOnScreenAlong("down", window.Place.Y * screen.Ratio, frame.Top, frame.Height,
                            screen.Height);
    }
};

TEST_P(WindowPlacement, EveryWindowOpensWhollyOnTheScreenAndWhereDesignedIfItFits) {
    const ScreenCase& screen = GetParam();
    if (screen.MainWindowTooLarge) {
        // Its top-left corner: a frame's border of an odd number of device pixels keeps
        // it one device pixel off, as Qt places it in designed pixels, never off the screen.
        Box frame;
        WaitUntil(
            [&] {
                frame = Screen().Frame(MainWindow());
                return frame.Left >= 0 && frame.Left < screen.Ratio && frame.Top >= 0 &&
                       frame.Top < screen.Ratio;
            },
            std::chrono::seconds(30));
        std::cout << screen.Name << ": main window frame at " << frame.Left << "," << frame.Top
                  << ", " << frame.Width << "x" << frame.Height << '\n';
        EXPECT_GT(frame.Width, screen.Width);
        EXPECT_GE(frame.Left, 0);
        EXPECT_GE(frame.Top, 0);
        EXPECT_LT(frame.Left, screen.Ratio);
        EXPECT_LT(frame.Top, screen.Ratio);
        return;
    }
    ExpectPlaced(kMainWindow, MainWindow());
    for (const DesignedWindow& dialog : kDialogs) {
        Screen().ClickClient(MainWindow(), {dialog.OpensFromButton.X * screen.Ratio,
                                            dialog.OpensFromButton.Y * screen.Ratio});
        const WindowId shown = WaitForWindow(dialog.Title);
        Screen().WaitForPaint(shown);
        ExpectPlaced(dialog, shown);
        Screen().SendCloseRequest(shown);
        ASSERT_TRUE(Screen().WaitForWindowGone(dialog.Title));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    ::testing::Values(
        ScreenCase{"1280x1024 at scale 1, framed", 1280, 1024, "1", 1, WindowManager::Openbox},
        ScreenCase{"1280x1024 at scale 1, unframed", 1280, 1024, "1", 1, WindowManager::None},
        ScreenCase{"1600x1200 at scale 2, framed", 1600, 1200, "2", 2, WindowManager::Openbox},
        ScreenCase{"1600x1200 at scale 2, unframed", 1600, 1200, "2", 2, WindowManager::None},
        ScreenCase{"800x600 at scale 1, framed", 800, 600, "1", 1, WindowManager::Openbox},
        ScreenCase{"800x600 at scale 1, unframed", 800, 600, "1", 1, WindowManager::None},
        ScreenCase{"1280x1024 at scale 2, framed", 1280, 1024, "2", 2, WindowManager::Openbox,
                   true},
        ScreenCase{"1280x1024 at scale 2, unframed", 1280, 1024, "2", 2, WindowManager::None,
                   true}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) {
        std::string name;
        for (const char* c = info.param.Name; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

}  // namespace
}  // namespace e2e
