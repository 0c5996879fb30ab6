#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test.h"
#include "wait_until.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A desktop without a window manager: nothing but the program itself answers a click
// on a window that its open dialog blocks, nor passes the focus on to the dialog.
class BlockedMainWindow : public ProgramTest {
protected:
    BlockedMainWindow() : ProgramTest(WindowManager::None) {}

    // Where the focus is and how the windows lie, for messages.
    std::string Describe(WindowId dialog) const {
        std::string text = "dialog " + std::to_string(dialog) + ", main window " +
                           std::to_string(MainWindow()) + ", focus on " +
                           std::to_string(Screen().FocusWindow()) + ", topmost first:";
        for (WindowId w : Screen().TopLevels()) text += " " + std::to_string(w);
        return text;
    }

    // The dialog has the focus and lies above the main window.
    bool DialogInFront(WindowId dialog) const {
        if (Screen().FocusWindow() != dialog) return false;
        const std::vector<WindowId> stack = Screen().TopLevels();
        const auto at = [&](WindowId w) { return std::find(stack.begin(), stack.end(), w); };
        return at(dialog) < at(MainWindow());
    }

    // Opens the dialog with its button, then puts the main window over it with the focus,
    // as a user's other programs or a window manager might leave it.
    WindowId OpenAndCover(const std::string& title, Point button) {
        Screen().ClickClient(MainWindow(), button);
        const WindowId dialog = WaitForWindow(title);
        Screen().WaitForPaint(dialog);
        Screen().RaiseAndFocus(MainWindow());
        EXPECT_FALSE(DialogInFront(dialog)) << "the main window covers the dialog";
        return dialog;
    }
};

struct Dialog {
    const char* Title;
    Point Button;  // "SetParam1" or "SetParam2" on the main window
};

void PrintTo(const Dialog& d, std::ostream* os) {
    *os << d.Title;
}

class BlockedByEither : public BlockedMainWindow, public testing::WithParamInterface<Dialog> {};

// A click anywhere on the main window, the water or a button, brings the dialog to the
// front with the focus in it, and does nothing else.
TEST_P(BlockedByEither, AClickBringsTheDialogToTheFront) {
    const WindowId dialog = OpenAndCover(GetParam().Title, GetParam().Button);
    for (const Point where : {Point{400, 100}, kStartButton}) {  // the water, "Start"
        Screen().ClickClient(MainWindow(), where);
        EXPECT_TRUE(WaitUntil([&] { return DialogInFront(dialog); }, 30s))
            << "after a click at " << where.X << "," << where.Y << ": " << Describe(dialog);
        Screen().RaiseAndFocus(MainWindow());
    }
    EXPECT_TRUE(Screen().FindWindow(GetParam().Title).has_value()) << "the dialog stays open";
}

// The close box's request to close the main window brings the dialog to the front and
// closes nothing.
TEST_P(BlockedByEither, TheCloseBoxBringsTheDialogToTheFront) {
    const WindowId dialog = OpenAndCover(GetParam().Title, GetParam().Button);
    Screen().SendCloseRequest(MainWindow());
    EXPECT_TRUE(WaitUntil([&] { return DialogInFront(dialog); }, 30s)) << Describe(dialog);
    EXPECT_TRUE(Program().Running());
    EXPECT_TRUE(Screen().FindWindow(kMainWindowTitle).has_value());
    EXPECT_TRUE(Screen().FindWindow(GetParam().Title).has_value());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, BlockedByEither,
                         testing::Values(Dialog{"Param1", kSetParam1Button},
                                         Dialog{"Param2", kSetParam2Button}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace e2e
