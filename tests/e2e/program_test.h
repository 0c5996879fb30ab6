#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "program_states.h"
#include "x_session.h"

namespace e2e {

inline constexpr char kMainWindowTitle[] = "Zembrula!!!";

// The middles of the main window's buttons, in its client area: each is 74 x 24
// at x 576, its top 12 above the point.
inline constexpr Point kStartButton{613, 28};
inline constexpr Point kStopButton{613, 76};
inline constexpr Point kSetParam1Button{613, 124};
inline constexpr Point kSetParam2Button{613, 172};

// Each test gets its own desktop with the built program running on it and its
// main window shown and drawn. Everything started is stopped when the test
// ends, passed or failed; a failed test also prints what the program, the X
// server and the window manager wrote on standard error.
//
//     TEST_F(ProgramTest, SetParam1ShowsItsDialog) {
//         Screen().ClickClient(MainWindow(), kSetParam1Button);
//         const WindowId dialog = WaitForWindow("Param1");
//         Screen().WaitForPaint(dialog);
//         const QImage picture = Screen().ClientShot(dialog);
//         ...
//         Screen().Key(dialog, "Escape");
//         EXPECT_TRUE(Screen().WaitForWindowGone("Param1"));
//     }
//
// A test of another desktop or launch gives its setup, and finds the main window
// itself when the program is not to show it on screen at start:
//
//     class SmallScreen : public ProgramTest {
//     protected:
//         SmallScreen() : ProgramTest({.Desktop = {.ScreenWidth = 800, .ScreenHeight = 600},
//                                      .Environment = {{"QT_SCALE_FACTOR", "2"}}}) {}
//     };
class ProgramTest : public ::testing::Test {
protected:
    struct Launch {
        DesktopSetup Desktop;
        // Added to the environment XSession gives the program.
        EnvironmentChanges Environment;
        // Whether SetUp waits for the main window to be shown and drawn.
        bool MainWindowOnScreen = true;
    };
    explicit ProgramTest(WindowManager manager = WindowManager::Openbox)
        : ProgramTest(Launch{.Desktop = {.Manager = manager}, .Environment = {}}) {}
    explicit ProgramTest(Launch launch) : launch_(std::move(launch)) {}

    void SetUp() override;
    void TearDown() override;

    // What the program is started with after its name; nothing by default.
    virtual std::vector<std::string> ProgramArguments() const { return {}; }

    const Desktop& Screen() const { return *desktop_; }
    ChildProcess& Program() { return *program_; }
    WindowId MainWindow() const { return mainWindow_; }
    XSession& Session() { return *session_; }

    // Waits for the program to show a window of that title; throws when the
    // program ends first or the window does not come within Desktop::kWindowBound.
    WindowId WaitForWindow(const std::string& title);

    // Brings the program from its start into `state` with clicks, and waits until
    // it is there; fails the test if it does not get there.
    void Reach(ProgramState state);

private:
    Launch launch_;
    std::unique_ptr<XSession> session_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<ChildProcess> program_;
    WindowId mainWindow_ = 0;
};

}  // namespace e2e
