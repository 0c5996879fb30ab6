// Input at full speed acts when it comes and in the order it came, through a real
// window manager that focuses on a click. Seeded bursts through XTest:
//
// - Start, then Stop with its press and release sent at once, then a third click:
//   the Stop comes before the swim clock's first tick at the fast speed was due, so
//   the fish must not take a step.
// - A click on "SetParam1" and Spaces typed the moment its dialog's window is made,
//   before the dialog has the focus: the dialog takes every Space.
//
//     AQUARIUM_INPUT_ORDER_SEED=7 AQUARIUM_INPUT_ORDER_TRIES=500
//         build/tests/e2e/e2e_tests --gtest_filter='InputOrder*'
//
// The run prints its seed; the same seed replays the same timings.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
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

constexpr Point kStart{613, 28}, kStop{613, 76}, kSetParam1{613, 124}, kSetParam2{613, 172};
constexpr Point kWater{400, 100};
constexpr Point kParam2Fast{44, 139};        // "Быстрая"
constexpr Point kParam1ChestMark{151, 136};  // CheckBox1's box, dark when ticked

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

constexpr ThirdClick kThirdClicks[] = {{"Water", kWater, false}, {"Start", kStart, true}};

class InputOrderStop : public InputOrder, public ::testing::WithParamInterface<ThirdClick> {};

TEST_P(InputOrderStop, AStopSentBeforeATickIsDueStopsThatTick) {
    const ThirdClick& row = GetParam();
    // The fast speed, 50 ms a tick.
    x_->Click(On(main_, kSetParam2));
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
        x_->Click(On(main_, kStart));
        std::this_thread::sleep_for(toStop);
        x_->Click(On(main_, kStop));
        x_->Sync();
        bool inTime = Clock::now() - started < kDue;
        std::this_thread::sleep_for(toThird);
        const Clock::time_point third = Clock::now();
        x_->Click(On(main_, row.at));
        if (row.stopsAgain) {
            std::this_thread::sleep_for(toStopAgain);
            x_->Click(On(main_, kStop));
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
            x_->Click(On(main_, kStop));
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
        x_->Click(On(main_, kSetParam1));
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

}  // namespace
}  // namespace e2e
