// A double click on "SetParam1" or "SetParam2" is one click: the dialog opens over
// the button, and the second press, landing in the dialog, changes nothing there nor
// in the scene. A click at the same place once the double-click interval is over
// acts, and so does a press on another control of the dialog within the interval.

#include <QImage>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "program_test.h"
#include "wait_until.h"
#include "x_client.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Qt's double-click interval on X11 where no settings daemon gives the desktop's own,
// as on this test desktop.
constexpr auto kDoubleClickInterval = 400ms;

// Left of where either dialog lies over the main window: the scene as it shows.
constexpr int kUncoveredColumns = 470;

struct DoubleClick {
    const char* dialog;
    // On its button on the main window, where the dialog, at its designed place under the
    // test desktop's frames, has a control: "Голубой" in "Param1", "Пузырьки" in "Param2".
    Point opener;
    Point otherControl;             // in the dialog: "Сундук" in either
    std::chrono::milliseconds gap;  // from the first press to the second, at least

    friend void PrintTo(const DoubleClick& row, std::ostream* os) {
        *os << row.dialog << " after " << row.gap.count() << " ms";
    }
};

constexpr DoubleClick kDoubleClicks[] = {
    {"Param1", {632, 124}, {150, 136}, 100ms},
    {"Param1", {632, 124}, {150, 136}, 300ms},
    {"Param2", {630, 175}, {180, 139}, 100ms},
    {"Param2", {630, 175}, {180, 139}, 300ms},
};

class DoubleClickOnAnOpener : public ProgramTest,
                              public ::testing::WithParamInterface<DoubleClick> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        x_ = std::make_unique<XClient>(Screen().Display());
        opener_ = On(Screen().ClientArea(MainWindow()), GetParam().opener);
        scene_ = Scene();
        // The dialog as one click shows it, the pointer resting where the clicks come.
        x_->Click(opener_);
        const WindowId dialog = WaitForWindow(GetParam().dialog);
        Screen().WaitForPaint(dialog);
        opened_ = Screen().ClientShot(dialog);
        dialogArea_ = Screen().ClientArea(dialog);
        Screen().CloseWithCloseBox(dialog);
        ASSERT_TRUE(Screen().WaitForWindowGone(GetParam().dialog));
        std::this_thread::sleep_for(kDoubleClickInterval);
    }

    void TearDown() override {
        x_.reset();
        ProgramTest::TearDown();
    }

    QImage Scene() const {
        return Screen().ClientShot(MainWindow()).copy(0, 0, kUncoveredColumns, 441);
    }

    // Clicks the opener, and `second` once the dialog is on screen and the row's gap
    // has passed since the first press; returns the dialog shown. Skips the test when
    // the dialog was too slow to show for the second press to come within the interval.
    WindowId ClickTwice(Point second) {
        const int shown = x_->Showings(GetParam().dialog);
        x_->Click(opener_);
        const auto firstPress = std::chrono::steady_clock::now();
        EXPECT_TRUE(x_->WaitForShowings(GetParam().dialog, shown + 1, 30s));
        std::this_thread::sleep_until(firstPress + GetParam().gap);
        if (std::chrono::steady_clock::now() - firstPress > kDoubleClickInterval - 50ms) return 0;
        x_->Click(second);
        secondPress_ = std::chrono::steady_clock::now();
        const WindowId dialog = WaitForWindow(GetParam().dialog);
        Screen().WaitForPaint(dialog);
        x_->Settle(200ms);
        EXPECT_EQ(x_->Showings(GetParam().dialog), shown + 1) << "the dialog opened more than once";
        return dialog;
    }

    std::unique_ptr<XClient> x_;
    Point opener_;
    QImage scene_, opened_;
    Box dialogArea_;
    std::chrono::steady_clock::time_point secondPress_;
};

TEST_P(DoubleClickOnAnOpener, OpensTheDialogOnceAndChangesNothingInIt) {
    const WindowId dialog = ClickTwice(opener_);
    if (dialog == 0)
        GTEST_SKIP() << "the dialog took longer than the double-click interval to show";
    EXPECT_TRUE(Screen().ClientShot(dialog) == opened_) << "the second press changed the dialog";
    EXPECT_TRUE(Scene() == scene_) << "the second press changed the scene";

    // The next click, after the interval, is a click of its own.
    std::this_thread::sleep_for(kDoubleClickInterval -
                                (std::chrono::steady_clock::now() - secondPress_));
    x_->Click(opener_);
    EXPECT_TRUE(WaitUntil([&] { return Screen().ClientShot(dialog) != opened_; }, 30s))
        << "a click after the double-click interval did nothing";
}

TEST_P(DoubleClickOnAnOpener, APressOnAnotherControlWithinTheIntervalActs) {
    const WindowId dialog = ClickTwice(On(dialogArea_, GetParam().otherControl));
    if (dialog == 0)
        GTEST_SKIP() << "the dialog took longer than the double-click interval to show";
    EXPECT_TRUE(WaitUntil([&] { return Screen().ClientShot(dialog) != opened_; }, 30s))
        << "a press away from the opening click did nothing";
}

INSTANTIATE_TEST_SUITE_P(Options, DoubleClickOnAnOpener, ::testing::ValuesIn(kDoubleClicks),
                         [](const auto& info) {
                             return std::string(info.param.dialog) + "After" +
                                    std::to_string(info.param.gap.count()) + "ms";
                         });

}  // namespace
}  // namespace e2e
