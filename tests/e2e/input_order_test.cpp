// Input at full speed acts when it comes and in the order it came, through a real
// window manager that focuses on a click. Seeded bursts through XTest:
//
// - Start, then Stop with its press and release sent at once, then a third click:
//   the Stop comes before the swim clock's first tick at the fast speed was due, so
//   the fish must not take a step.
// - A click on "SetParam1" and Spaces typed the moment its dialog's window is made,
//   before the dialog has the focus: the dialog takes every Space.
// - A click on "SetParam1" and Spaces typed within a millisecond after it, while the
//   window manager still holds the click: "Param1" opens, not the dialog of the
//   main window's focused button.
// - Arrow keys typed just before a click on "SetParam1": they never reach the dialog
//   that click opens.
// - A Space typed after a notch of the mouse wheel, and a click on "SetParam1" after
//   it: the wheel is no click, so the Space acts first.
// - A click whose pointer events another client takes on a grab: Qt never delivers
//   it, and the fish swims on.
//
//     AQUARIUM_INPUT_ORDER_SEED=7 AQUARIUM_INPUT_ORDER_TRIES=500
//         build/tests/e2e/e2e_tests --gtest_filter='InputOrder*'
//
// The run prints its seed; the same seed replays the same timings.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "env_knob.h"
#include "tests/support/screen_colours.h"
#include "wait_until.h"
#include "x_input_test.h"

namespace e2e {
namespace {

using namespace screen;
using namespace std::chrono_literals;

constexpr Point kWater{400, 100};
constexpr Point kParam2Fast{44, 139};        // "Быстрая"
constexpr Point kParam1ChestMark{151, 136};  // CheckBox1's box, dark when ticked
// The marks in the middle of "Param1"'s choice rows, dark when chosen: fish kinds,
// water colours, speeds.
constexpr Point kParam1Rows[3][3] = {{{14, 27}, {14, 57}, {14, 86}},
                                     {{150, 27}, {150, 57}, {150, 86}},
                                     {{22, 148}, {22, 177}, {22, 206}}};
constexpr Point kParam1WaterRow{150, 57};  // "Голубой"

// The left end of the yellow body on its middle row.
std::optional<int> BodyLeft(const QImage& client) {
    for (int x = 0; x < 569; ++x) {
        if (client.pixel(x, 204) == kYellow) return x;
    }
    return std::nullopt;
}

bool Dark(const QImage& image, Point at) {
    const QRgb pixel = image.pixel(at.X, at.Y);
    return qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128;
}

class InputOrder : public XInputTest {
protected:
    void SetUp() override {
        XInputTest::SetUp();
        seed_ = static_cast<unsigned>(EnvOr("AQUARIUM_INPUT_ORDER_SEED", 20261225));
        tries_ = static_cast<int>(EnvOr("AQUARIUM_INPUT_ORDER_TRIES", 20));
        std::cout << "input order: seed " << seed_ << ", " << tries_
                  << " tries; replay with AQUARIUM_INPUT_ORDER_SEED=" << seed_ << std::endl;
        rng_.seed(seed_);
    }

    // Closes whichever dialog a try opened, with its close box.
    void CloseTheOpenDialogs() {
        for (const char* title : {"Param1", "Param2"}) {
            if (const std::optional<WindowId> dialog = x_->OnScreen(title)) {
                Screen().CloseWithCloseBox(*dialog);
                ASSERT_TRUE(Screen().WaitForWindowGone(title));
            }
        }
    }

    std::chrono::milliseconds Between(int least, int most) {
        return std::chrono::milliseconds(std::uniform_int_distribution<int>(least, most)(rng_));
    }

    unsigned seed_ = 0;
    int tries_ = 0;
    std::mt19937 rng_;
};

struct ThirdClick {
    const char* name;
    Point at;
    bool stopsAgain;  // a Start: a Stop follows before the first tick it starts

    friend void PrintTo(const ThirdClick& row, std::ostream* os) { *os << row.name; }
};

constexpr ThirdClick kThirdClicks[] = {{"Water", kWater, false}, {"Start", kStartButton, true}};

class InputOrderStop : public InputOrder, public ::testing::WithParamInterface<ThirdClick> {};

TEST_P(InputOrderStop, AStopSentBeforeATickIsDueStopsThatTick) {
    const ThirdClick& row = GetParam();
    // The fast speed, 50 ms a tick.
    x_->Click(On(main_, kSetParam2Button));
    const WindowId param2 = WaitForWindow("Param2");
    Screen().WaitForPaint(param2);
    const QImage before = Screen().ClientShot(param2);
    x_->Click(On(Screen().ClientArea(param2), kParam2Fast));
    ASSERT_TRUE(WaitUntil([&] { return Screen().ClientShot(param2) != before; }, 30s));
    x_->Key("Return");
    ASSERT_TRUE(Screen().WaitForWindowGone("Param2"));

    // A try proves something only when each Stop reached the server before the tick it
    // is to stop was due: a busy machine can hold the test itself back between its
    // clicks. Such a try is made again, up to three times as many tries in all.
    using Clock = std::chrono::steady_clock;
    constexpr auto kDue = 45ms;  // within the 50 ms a tick at the fast speed waits
    int late = 0, proving = 0, held = 0;
    for (int attempt = 1; proving < tries_ && attempt <= 3 * tries_; ++attempt) {
        const std::optional<int> still = BodyLeft(Screen().ClientShot(MainWindow()));
        ASSERT_TRUE(still) << "no yellow body on its middle row";
        // The first tick is due 50 ms after Start; Stop comes well before it.
        const auto toStop = Between(20, 35), toThird = Between(5, 25),
                   toStopAgain = Between(15, 30);
        const Clock::time_point started = Clock::now();
        x_->Click(On(main_, kStartButton));
        std::this_thread::sleep_for(toStop);
        x_->Click(On(main_, kStopButton));
        x_->Sync();
        bool inTime = Clock::now() - started < kDue;
        std::this_thread::sleep_for(toThird);
        const Clock::time_point third = Clock::now();
        x_->Click(On(main_, row.at));
        if (row.stopsAgain) {
            std::this_thread::sleep_for(toStopAgain);
            x_->Click(On(main_, kStopButton));
            x_->Sync();
            inTime = inTime && Clock::now() - third < kDue;
        }
        // Well over a tick at the fast speed, for a late one to show.
        x_->Settle(300ms);
        const std::optional<int> after = BodyLeft(Screen().ClientShot(MainWindow()));
        if (inTime) {
            ++proving;
        } else {
            ++held;
        }
        if (after != still) {
            if (inTime) ++late;
            std::cout << "try " << attempt << (inTime ? "" : " (a Stop held back, not counted)")
                      << ": Stop after " << toStop.count() << " ms, " << row.name << " after "
                      << toThird.count() << " ms";
            if (row.stopsAgain) std::cout << ", Stop after " << toStopAgain.count() << " ms";
            std::cout << ": the fish moved from " << *still << " to " << after.value_or(-1)
                      << std::endl;
            // Stopped for the next try.
            x_->Click(On(main_, kStopButton));
            x_->Settle(300ms);
        }
    }
    std::cout << "input order: " << proving << " tries counted, " << held
              << " with a Stop the machine held back" << std::endl;
    if (proving == 0) GTEST_SKIP() << "the machine held back every Stop past its tick";
    EXPECT_EQ(late, 0) << "a tick came after the Stop in " << late << " of " << proving
                       << " tries; seed " << seed_;
}

INSTANTIATE_TEST_SUITE_P(ThirdClicks, InputOrderStop, ::testing::ValuesIn(kThirdClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputOrder, KeysTypedAsADialogOpensGoToIt) {
    int wrong = 0;
    for (int attempt = 1; attempt <= tries_; ++attempt) {
        // The main window's focus on "SetParam2", away from the button clicked.
        x_->Key("Tab");
        x_->Settle(100ms);
        const int param1 = x_->Showings("Param1"), param2 = x_->Showings("Param2");
        const int spaces = std::uniform_int_distribution<int>(0, 1)(rng_) * 2 + 1;  // 1 or 3
        x_->Click(On(main_, kSetParam1Button));
        const auto clicked = std::chrono::steady_clock::now();
        while (!x_->Existing("Param1") && std::chrono::steady_clock::now() - clicked < 30s)
            x_->Settle(1ms);
        // A few milliseconds apart by the server's clock: a release and a press of one key
        // at the same time of it, which may count in steps of 4 ms, are the keyboard's
        // autorepeat, which a check box takes as one press. Each Space is known to be in
        // the server before the next is sent, so a busy machine cannot read them together.
        for (int i = 0; i < spaces; ++i) {
            if (i > 0) {
                x_->Sync();
                std::this_thread::sleep_for(6ms);
            }
            x_->Key("space");
        }
        ASSERT_TRUE(x_->WaitForShowings("Param1", param1 + 1, 30s) ||
                    x_->WaitForShowings("Param2", param2 + 1, 1s))
            << "no dialog opened";
        std::string what;
        if (x_->Showings("Param2") != param2) {
            what = "\"Param2\" opened";
            const WindowId dialog = WaitForWindow("Param2");
            Screen().CloseWithCloseBox(dialog);
            ASSERT_TRUE(Screen().WaitForWindowGone("Param2"));
        } else {
            const WindowId dialog = WaitForWindow("Param1");
            Screen().WaitForPaint(dialog);
            // The chest is shown, so CheckBox1 opened ticked; an odd number of Spaces clears it.
            const bool cleared =
                WaitUntil([&] { return !Dark(Screen().ClientShot(dialog), kParam1ChestMark); }, 5s);
            x_->Settle(100ms);
            if (!cleared || Dark(Screen().ClientShot(dialog), kParam1ChestMark))
                what = "CheckBox1 did not take every Space";
            // The close box applies nothing.
            Screen().CloseWithCloseBox(dialog);
            ASSERT_TRUE(Screen().WaitForWindowGone("Param1"));
        }
        if (!what.empty()) {
            ++wrong;
            std::cout << "try " << attempt << ", " << spaces << " Spaces: " << what << std::endl;
        }
        x_->Settle(100ms);
    }
    EXPECT_EQ(wrong, 0) << "keys lost in " << wrong << " of " << tries_ << " tries; seed " << seed_;
}

// A click on "SetParam1" with Spaces typed within a millisecond after it, while the
// main window's focus is on "SetParam2": the window manager holds the click, not the
// keys, and lets it go with the time the server gave it; "Param1" opens, never
// "Param2".
TEST_F(InputOrder, KeysTypedJustAfterAClickComeAfterIt) {
    int wrong = 0;
    for (int attempt = 1; attempt <= tries_; ++attempt) {
        // The focus on "Stop", which the fish stands still for, and then on "SetParam2".
        x_->Click(On(main_, kStopButton));
        x_->Key("Tab");
        x_->Key("Tab");
        x_->Settle(100ms);
        const int param1 = x_->Showings("Param1"), param2 = x_->Showings("Param2");
        const int spaces = std::uniform_int_distribution<int>(1, 3)(rng_);
        x_->Click(On(main_, kSetParam1Button));
        x_->Key("space", {}, spaces);
        ASSERT_TRUE(x_->WaitForShowings("Param1", param1 + 1, 30s) ||
                    x_->WaitForShowings("Param2", param2 + 1, 1s))
            << "no dialog opened";
        x_->Settle(200ms);
        if (x_->Showings("Param2") != param2 || x_->Showings("Param1") != param1 + 1) {
            ++wrong;
            std::cout << "try " << attempt << ", " << spaces << " Spaces: \"Param1\" opened "
                      << x_->Showings("Param1") - param1 << " times, \"Param2\" "
                      << x_->Showings("Param2") - param2 << std::endl;
        }
        ASSERT_NO_FATAL_FAILURE(CloseTheOpenDialogs());
        x_->Settle(100ms);
    }
    EXPECT_EQ(wrong, 0) << "keys overtook the click in " << wrong << " of " << tries_
                        << " tries; seed " << seed_;
}

// The choice each group of "Param1" shows, -1 where no row or more than one is marked.
std::array<int, 3> Choices(const QImage& dialog) {
    std::array<int, 3> choices{};
    for (int group = 0; group < 3; ++group) {
        choices[group] = -1;
        for (int row = 0; row < 3; ++row) {
            if (!Dark(dialog, kParam1Rows[group][row])) continue;
            choices[group] = choices[group] == -1 ? row : -2;
        }
    }
    return choices;
}

// Arrow keys typed just before a click on "SetParam1", with the focus of "Param1" on
// the water colours: the keys belong to what had the focus before the click (the
// dialog's last showing, closed from its close box with nothing applied, or the main
// window), never to the showing the click opens, which must show the scene as it is.
TEST_F(InputOrder, KeysTypedBeforeTheClickThatOpensADialogStayOutOfIt) {
    // The water colours take the focus; the close box applies nothing.
    x_->Click(On(main_, kSetParam1Button));
    WindowId dialog = WaitForWindow("Param1");
    Screen().WaitForPaint(dialog);
    const Box param1 = Screen().ClientArea(dialog);
    const Box frame = Screen().Frame(dialog);
    const int bar = param1.Top - frame.Top;
    const Point closeBox{frame.Left + frame.Width - bar / 2, frame.Top + bar / 2};
    const std::array<int, 3> scene = Choices(Screen().ClientShot(dialog));
    x_->Click(On(param1, kParam1WaterRow));
    x_->Settle(100ms);
    x_->Click(closeBox);
    ASSERT_TRUE(Screen().WaitForWindowGone("Param1"));
    x_->Settle(100ms);

    const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    int wrong = 0;
    // "Param1" opened again; false where it shows other choices than the scene's.
    const auto opensAsTheScene = [&](int showings) {
        EXPECT_TRUE(x_->WaitForShowings("Param1", showings, 30s)) << "\"Param1\" did not open";
        const WindowId open = WaitForWindow("Param1");
        Screen().WaitForPaint(open);
        x_->Settle(200ms);
        const std::array<int, 3> choices = Choices(Screen().ClientShot(open));
        Screen().CloseWithCloseBox(open);
        EXPECT_TRUE(Screen().WaitForWindowGone("Param1"));
        x_->Settle(100ms);
        if (choices == scene) return true;
        std::cout << "the choices shown are rows " << choices[0] << choices[1] << choices[2]
                  << ", the scene's " << scene[0] << scene[1] << scene[2] << "; ";
        return false;
    };
    for (int attempt = 1; attempt <= tries_; ++attempt) {
        const int shown = x_->Showings("Param1");
        const char* arrow = arrows[std::uniform_int_distribution<int>(0, 3)(rng_)];
        const int repeats = std::uniform_int_distribution<int>(1, 3)(rng_);
        const auto pause = Between(0, 3);
        // A showing that the keys reach as it opens, closed at once; the keys typed again
        // once it has gone, just before the click that opens the next.
        x_->Click(On(main_, kSetParam1Button));
        ASSERT_TRUE(x_->WaitForShowings("Param1", shown + 1, 30s)) << "\"Param1\" did not open";
        x_->Key(arrow, {}, repeats);
        std::this_thread::sleep_for(pause);
        x_->Click(closeBox);
        ASSERT_TRUE(x_->WaitForHidings("Param1", shown + 1, 30s)) << "\"Param1\" did not close";
        std::this_thread::sleep_for(pause);
        x_->Key(arrow, {}, repeats);
        x_->Click(On(main_, kSetParam1Button));
        if (!opensAsTheScene(shown + 2)) {
            ++wrong;
            std::cout << "try " << attempt << " after a showing, " << arrow << " x" << repeats
                      << ", " << pause.count() << " ms apart" << std::endl;
        }
        // Keys between a click on the main window and the one that opens the dialog.
        x_->Click(On(main_, kStopButton));
        std::this_thread::sleep_for(pause);
        x_->Key(arrow, {}, repeats);
        std::this_thread::sleep_for(pause);
        x_->Click(On(main_, kSetParam1Button));
        if (!opensAsTheScene(shown + 3)) {
            ++wrong;
            std::cout << "try " << attempt << " after Stop, " << arrow << " x" << repeats << ", "
                      << pause.count() << " ms apart" << std::endl;
        }
    }
    EXPECT_EQ(wrong, 0) << "keys typed before the click reached the dialog it opened in " << wrong
                        << " of " << 2 * tries_ << " showings; seed " << seed_;
}

// A notch of the wheel over the water, then a Space on the focused "SetParam2", then a
// click on "SetParam1", sent at once: Qt delivers a notch as a wheel event, never as a
// press, and a key waits only behind clicks; "Param2" opens, and the click lands on
// the window it blocks.
TEST_F(InputOrder, AKeyTypedAfterAWheelNotchActsBeforeTheNextClick) {
    int wrong = 0;
    for (int attempt = 1; attempt <= tries_; ++attempt) {
        x_->Click(On(main_, kStopButton));
        x_->Key("Tab");
        x_->Key("Tab");
        x_->Settle(100ms);
        const int param1 = x_->Showings("Param1"), param2 = x_->Showings("Param2");
        const unsigned notch = std::uniform_int_distribution<unsigned>(4, 5)(rng_);
        x_->Click(On(main_, kWater), notch);
        x_->Key("space");
        x_->Click(On(main_, kSetParam1Button));
        ASSERT_TRUE(x_->WaitForShowings("Param2", param2 + 1, 30s) ||
                    x_->WaitForShowings("Param1", param1 + 1, 1s))
            << "no dialog opened";
        x_->Settle(200ms);
        if (x_->Showings("Param1") != param1 || x_->Showings("Param2") != param2 + 1) {
            ++wrong;
            std::cout << "try " << attempt << ", wheel button " << notch << ": \"Param1\" opened "
                      << x_->Showings("Param1") - param1 << " times, \"Param2\" "
                      << x_->Showings("Param2") - param2 << std::endl;
        }
        ASSERT_NO_FATAL_FAILURE(CloseTheOpenDialogs());
        x_->Settle(100ms);
    }
    EXPECT_EQ(wrong, 0) << "a wheel notch held a key back behind a later click in " << wrong
                        << " of " << tries_ << " tries; seed " << seed_;
}

// A click on the water while another client has the pointer on a grab: the device's
// own report of the press reaches the program, the pointer's never does. The fish
// swims on; no key is needed to free it.
TEST_F(InputOrder, AClickQtNeverDeliversHoldsNoTickBack) {
    x_->Click(On(main_, kStartButton));
    const auto moved = [&](std::optional<int> from) {
        return WaitUntil([&] { return BodyLeft(Screen().ClientShot(MainWindow())) != from; }, 30s);
    };
    ASSERT_TRUE(moved(BodyLeft(Screen().ClientShot(MainWindow())))) << "the fish did not swim";
    for (int attempt = 1; attempt <= 3; ++attempt) {
        x_->GrabPointer();
        x_->Click(On(main_, kWater));
        x_->UngrabPointer();
        // A tick waits for a pending click no longer than a window manager takes to
        // look at one; the fish moves well within the bound.
        x_->Settle(300ms);
        ASSERT_TRUE(moved(BodyLeft(Screen().ClientShot(MainWindow()))))
            << "the fish stood still after click " << attempt;
    }
    x_->Click(On(main_, kStopButton));
}

}  // namespace
}  // namespace e2e
