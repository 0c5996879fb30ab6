// A seeded monkey on the real desktop: bursts of random input sent at full speed
// through XTest to the program under openbox (clicks on every button of every
// window, the blocked main window's included; keys held down to autorepeat;
// minimise and restore; the window manager's close box of a dialog), with the
// program's invariants checked from outside after every burst.
//
//     AQUARIUM_DESKTOP_MONKEY_SEED=7 AQUARIUM_DESKTOP_MONKEY_ACTIONS=40000
//         build/tests/e2e/e2e_tests --gtest_filter='DesktopMonkey.*'
//
// The run prints its seed; the same seed replays the same input.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "env_knob.h"
#include "wait_until.h"
#include "x_input_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The scene's colours as they are on screen (RGB).
constexpr QRgb kYellow = 0xffffff00, kGray = 0xff808080, kBlue = 0xff0000ff;
constexpr QRgb kNavy = 0xff000080, kAqua = 0xff00ffff, kMaroon = 0xff800000;

// Where the scene shows its options, in the main window's client area.
constexpr Point kWaterPoint{400, 100};  // open water, never crossed by anything
constexpr Point kChestPoint{222, 368};
constexpr Point kPebblePoint{484, 392};
constexpr Point kBubblePoint{52, 348};
constexpr int kBodyRow = 204;           // crosses the body and the tail only
constexpr int kUncoveredColumns = 470;  // left of where either dialog lies over the water

// What the main window shows of the scene's options; nothing where it cannot be told.
struct SceneOnScreen {
    std::optional<int> fishKind, water;
    bool chest = false, pebbles = false;
    std::optional<bool> bubbles;  // the bubbles are aqua, like aqua water
};

SceneOnScreen ReadScene(const QImage& client) {
    SceneOnScreen scene;
    const QRgb water = client.pixel(kWaterPoint.X, kWaterPoint.Y);
    const QRgb waters[] = {kNavy, kAqua, kBlue};
    for (int row = 0; row < 3; ++row) {
        if (water == waters[row]) scene.water = row;
    }
    const QRgb bodies[] = {kYellow, kGray, kBlue};
    int counts[3] = {};
    for (int x = 0; x < kUncoveredColumns; ++x) {
        const QRgb pixel = client.pixel(x, kBodyRow);
        for (int row = 0; row < 3; ++row) {
            if (pixel == bodies[row] && pixel != water) ++counts[row];
        }
    }
    for (int row = 0; row < 3; ++row) {
        if (counts[row] >= 20) scene.fishKind = row;  // most of a body's width in view
    }
    scene.chest = client.pixel(kChestPoint.X, kChestPoint.Y) == kMaroon;
    scene.pebbles = client.pixel(kPebblePoint.X, kPebblePoint.Y) == kGray;
    if (water != kAqua) scene.bubbles = client.pixel(kBubblePoint.X, kBubblePoint.Y) == kAqua;
    return scene;
}

bool Dark(const QImage& image, Point at) {
    const QRgb pixel = image.pixel(at.X, at.Y);
    return qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128;
}

// "Param1": the mark in the middle of each choice row and each box, dark when chosen.
constexpr Point kParam1Rows[3][3] = {{{14, 27}, {14, 57}, {14, 86}},      // fish kinds
                                     {{150, 27}, {150, 57}, {150, 86}},   // water colours
                                     {{22, 148}, {22, 177}, {22, 206}}};  // speeds
constexpr Point kParam1Boxes[3] = {{151, 136}, {151, 168}, {151, 200}};
constexpr Point kParam1Ok{277, 220};

// "Param2": the toggle buttons' top left corners; a pressed one has a dithered face.
constexpr Point kParam2Buttons[12] = {{0, 24},   {0, 48},    {0, 72},    {0, 128},
                                      {0, 152},  {0, 176},   {136, 24},  {136, 48},
                                      {136, 72}, {136, 128}, {136, 152}, {136, 176}};
constexpr Point kParam2Ok{269, 212};

bool Pressed(const QImage& image, Point corner) {
    return image.pixel(corner.X + 4, corner.Y + 3) != image.pixel(corner.X + 5, corner.Y + 3);
}

struct MainButton {
    const char* name;
    Point at;
};
constexpr MainButton kMainButtons[] = {{"Start", kStartButton},
                                       {"Stop", kStopButton},
                                       {"SetParam1", kSetParam1Button},
                                       {"SetParam2", kSetParam2Button}};

struct Key {
    const char* name;
    const char* modifiers;
};
constexpr Key kKeys[] = {{"Tab", ""},   {"Tab", "shift"}, {"Return", ""},
                         {"space", ""}, {"Escape", ""},   {"Up", ""},
                         {"Down", ""},  {"Left", ""},     {"Right", ""}};

class DesktopMonkey : public XInputTest {
protected:
    void SetUp() override {
        XInputTest::SetUp();
        // Where the dialogs show, measured once: they open where they are designed to.
        for (const char* title : {"Param1", "Param2"}) {
            x_->Click(On(main_, title[5] == '1' ? kMainButtons[2].at : kMainButtons[3].at));
            const WindowId dialog = WaitForWindow(title);
            Screen().WaitForPaint(dialog);
            (title[5] == '1' ? param1_ : param2_) = Screen().ClientArea(dialog);
            const Box frame = Screen().Frame(dialog);
            const int bar = Screen().ClientArea(dialog).Top - frame.Top;
            (title[5] == '1' ? close1_ : close2_) = {frame.Left + frame.Width - bar / 2,
                                                     frame.Top + bar / 2};
            Screen().CloseWithCloseBox(dialog);
            ASSERT_TRUE(Screen().WaitForWindowGone(title));
        }
    }

    // One burst of `count` random actions; a burst that opens a dialog ends there,
    // so that the dialog can be checked as it opened.
    void Burst(int count) {
        opened_.clear();
        keyMayOpen_ = false;
        for (int i = 0; i < count; ++i) {
            std::vector<std::pair<std::string, std::function<void()>>> choices;
            for (const MainButton& button : kMainButtons) {
                const bool opens = button.name[0] == 'S' && button.name[1] == 'e';
                choices.push_back({std::string("click ") + button.name, [this, button, opens] {
                                       x_->Click(On(main_, button.at));
                                       if (opens && !DialogExists()) opened_ = button.name;
                                   }});
            }
            if (x_->OnScreen("Param1")) AddParam1(choices);
            if (x_->OnScreen("Param2")) AddParam2(choices);
            for (const Key& key : kKeys) {
                const int repeats = std::uniform_int_distribution<int>(1, 6)(rng_);
                choices.push_back({std::string("key ") + key.modifiers + key.name + " x" +
                                       std::to_string(repeats),
                                   [this, key, repeats] {
                                       x_->Key(key.name, key.modifiers, repeats);
                                       const std::string name = key.name;
                                       if (name == "Return" || name == "space") keyMayOpen_ = true;
                                   }});
            }
            choices.push_back({"minimise", [this] {
                                   std::optional<WindowId> window = x_->OnScreen("Param1");
                                   if (!window) window = x_->OnScreen("Param2");
                                   const WindowId target = window.value_or(MainWindow());
                                   x_->Minimise(target);
                                   minimised_.push_back(target);
                               }});
            auto& [name, run] =
                choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng_)];
            log_.push_back(name);
            run();
            if (!opened_.empty()) break;
        }
        RestoreAll();
        x_->Settle(150ms);
    }

    void AddParam1(std::vector<std::pair<std::string, std::function<void()>>>& choices) {
        for (int group = 0; group < 3; ++group) {
            for (int row = 0; row < 3; ++row) {
                choices.push_back(
                    {"Param1 row " + std::to_string(group) + std::to_string(row),
                     [this, group, row] { x_->Click(On(param1_, kParam1Rows[group][row])); }});
            }
        }
        for (const Point box : kParam1Boxes) {
            choices.push_back({"Param1 box", [this, box] { x_->Click(On(param1_, box)); }});
        }
        choices.push_back({"Param1 OK", [this] { x_->Click(On(param1_, kParam1Ok)); }});
        choices.push_back({"Param1 close box", [this] { x_->Click(close1_); }});
    }

    void AddParam2(std::vector<std::pair<std::string, std::function<void()>>>& choices) {
        for (int n = 0; n < 12; ++n) {
            const Point at = {kParam2Buttons[n].X + 44, kParam2Buttons[n].Y + 11};
            choices.push_back({"Param2 SBtn" + std::to_string(n + 1),
                               [this, at] { x_->Click(On(param2_, at)); }});
        }
        choices.push_back({"Param2 OK", [this] { x_->Click(On(param2_, kParam2Ok)); }});
        choices.push_back({"Param2 close box", [this] { x_->Click(close2_); }});
    }

    bool DialogExists() { return x_->Existing("Param1") || x_->Existing("Param2"); }

    void RestoreAll() {
        // The window manager minimises a dialog with the window it belongs to.
        for (const char* title : {"Param1", "Param2"}) {
            const std::optional<WindowId> dialog = x_->Existing(title);
            if (dialog && !x_->OnScreen(title)) minimised_.push_back(*dialog);
        }
        // A dialog minimised and closed in the same burst is gone for good, and the main
        // window minimised with it stays so until it is shown again itself.
        if (!minimised_.empty() && !x_->OnScreen(kMainWindowTitle))
            minimised_.push_back(MainWindow());
        for (const WindowId window : minimised_) x_->Restore(window);
        if (!minimised_.empty())
            WaitUntil([&] { return x_->OnScreen(kMainWindowTitle).has_value(); }, 30s);
        minimised_.clear();
    }

    // The checks after a burst; the first that fails is the answer.
    std::optional<std::string> Check() {
        if (const std::string errors = Program().Errors(); !errors.empty())
            return "the program wrote: " + errors;
        if (!Program().Running()) return "the program ended";
        const bool param1 = x_->Existing("Param1").has_value();
        const bool param2 = x_->Existing("Param2").has_value();
        if (param1 && param2) return "both dialogs are open" + Windows();
        if (param1 || param2) {
            const QImage before = Screen().ClientShot(MainWindow());
            // Well over one tick at the fastest speed.
            std::this_thread::sleep_for(400ms);
            const QImage after = Screen().ClientShot(MainWindow());
            // On a loaded machine the program may still be at the burst's last input,
            // an OK and a Start among it: the fish may move only once its dialog has gone.
            if (before.copy(0, 184, kUncoveredColumns, 57) !=
                    after.copy(0, 184, kUncoveredColumns, 57) &&
                DialogExists())
                return "the fish moved while a dialog was open";
        }
        // For the same reason a dialog counts as unlike the scene only while it stays so:
        // the main window and the dialog are read again until they agree.
        const auto lastingWrong = [this](auto check) {
            std::optional<std::string> wrong;
            WaitUntil(
                [&] {
                    wrong = (this->*check)(ReadScene(Screen().ClientShot(MainWindow())));
                    return !wrong.has_value();
                },
                5s, 200ms);
            return wrong;
        };
        if (param2 && x_->OnScreen("Param2")) {
            if (auto wrong = lastingWrong(&DesktopMonkey::CheckParam2)) return wrong;
        }
        // Return or Space on the main window's focused button opens its dialog too, and a
        // loaded program may not yet show it when the click is sent: then the keys after
        // that one were the dialog's, and what they chose in it is no fault.
        if (param1 && opened_ == "SetParam1" && !keyMayOpen_ && x_->OnScreen("Param1")) {
            if (auto wrong = lastingWrong(&DesktopMonkey::CheckParam1)) return wrong;
        }
        if (!param1 && !param2 && dialogBefore_) {
            // The main window takes input again: "SetParam2" opens its dialog. On a loaded
            // machine a key or click late in the burst may open "Param1" first, which
            // shows the main window took input too; it is closed and "SetParam2" clicked
            // once more.
            for (int attempt = 0;; ++attempt) {
                const int shown1 = x_->Showings("Param1"), shown2 = x_->Showings("Param2");
                x_->Click(On(main_, kMainButtons[3].at));
                WaitUntil(
                    [&] {
                        return x_->Showings("Param2") > shown2 || x_->Showings("Param1") > shown1;
                    },
                    30s);
                if (x_->Showings("Param2") > shown2) break;
                if (attempt > 0 || x_->Showings("Param1") == shown1)
                    return "the main window took no click after its dialog closed" + Windows();
                Screen().CloseWithCloseBox(WaitForWindow("Param1"));
                if (!Screen().WaitForWindowGone("Param1"))
                    return "\"Param1\" did not close from its close box";
                x_->Settle(100ms);
            }
            x_->Settle(100ms);
            x_->Click(close2_);
            if (!x_->WaitForHidings("Param2", x_->Hidings("Param2") + 1, 30s) &&
                x_->Existing("Param2"))
                return "\"Param2\" did not close from its close box";
            x_->Settle(100ms);
        }
        dialogBefore_ = param1 || param2;
        memory_.push_back(ResidentKiB());
        return std::nullopt;
    }

    // Which of the program's windows are on screen, for a failure's message.
    std::string Windows() {
        std::string on;
        for (const char* title : {kMainWindowTitle, "Param1", "Param2"}) {
            on += std::string("; ") + title +
                  (x_->OnScreen(title)   ? " on screen"
                   : x_->Existing(title) ? " minimised"
                                         : " hidden");
        }
        return " (" + on.substr(2) + ")";
    }

    std::optional<std::string> CheckParam1(const SceneOnScreen& scene) {
        const QImage dialog = Screen().ClientShot(*x_->OnScreen("Param1"));
        const std::optional<int> shown[] = {scene.fishKind, scene.water};
        for (int group = 0; group < 2; ++group) {
            if (!shown[group]) continue;
            for (int row = 0; row < 3; ++row) {
                if (Dark(dialog, kParam1Rows[group][row]) != (row == *shown[group]))
                    return "\"Param1\" opened with group " + std::to_string(group + 1) +
                           " unlike the scene";
            }
        }
        const std::optional<bool> boxes[] = {scene.chest, scene.bubbles, scene.pebbles};
        for (int n = 0; n < 3; ++n) {
            if (boxes[n] && Dark(dialog, kParam1Boxes[n]) != *boxes[n])
                return "\"Param1\" opened with CheckBox" + std::to_string(n + 1) +
                       " unlike the scene";
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckParam2(const SceneOnScreen& scene) {
        const QImage dialog = Screen().ClientShot(*x_->OnScreen("Param2"));
        // Fish kinds SBtn1 to SBtn3, water colours SBtn7 to SBtn9.
        const struct {
            std::optional<int> row;
            int first;
        } columns[] = {{scene.fishKind, 0}, {scene.water, 6}};
        for (const auto& column : columns) {
            if (!column.row) continue;
            for (int row = 0; row < 3; ++row) {
                if (Pressed(dialog, kParam2Buttons[column.first + row]) != (row == *column.row))
                    return "\"Param2\" shows SBtn" + std::to_string(column.first + row + 1) +
                           " unlike the scene";
            }
        }
        const std::optional<bool> shows[] = {scene.chest, scene.bubbles, scene.pebbles};
        for (int n = 0; n < 3; ++n) {
            if (shows[n] && Pressed(dialog, kParam2Buttons[9 + n]) != *shows[n])
                return "\"Param2\" shows SBtn" + std::to_string(10 + n) + " unlike the scene";
        }
        return std::nullopt;
    }

    long ResidentKiB() {
        QFile status(QStringLiteral("/proc/%1/status").arg(Program().Pid()));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
        }
        return 0;
    }

    Box param1_, param2_;
    Point close1_, close2_;
    std::mt19937 rng_;
    std::vector<std::string> log_;
    std::vector<WindowId> minimised_;
    std::string opened_;
    bool keyMayOpen_ = false;  // a key of the burst may have opened the dialog first
    bool dialogBefore_ = false;
    std::vector<long> memory_;
};

TEST_F(DesktopMonkey, RandomInputAtFullSpeedKeepsTheProgramWhole) {
    const auto seed = static_cast<unsigned>(EnvOr("AQUARIUM_DESKTOP_MONKEY_SEED", 20261222));
    const long actions = EnvOr("AQUARIUM_DESKTOP_MONKEY_ACTIONS", 2500);
    constexpr int kBurst = 25;
    std::cout << "desktop monkey: seed " << seed << ", " << actions
              << " actions; replay with AQUARIUM_DESKTOP_MONKEY_SEED=" << seed
              << " AQUARIUM_DESKTOP_MONKEY_ACTIONS=" << actions << std::endl;
    rng_.seed(seed);

    const auto began = std::chrono::steady_clock::now();
    int bursts = 0;
    while (static_cast<long>(log_.size()) < actions) {
        const std::size_t first = log_.size();
        Burst(kBurst);
        ++bursts;
        if (const std::optional<std::string> wrong = Check()) {
            std::ostringstream last;
            for (std::size_t i = first; i < log_.size(); ++i) last << "  " << log_[i] << '\n';
            FAIL() << *wrong << "\nseed " << seed << ", burst " << bursts << " (actions "
                   << first + 1 << " to " << log_.size() << "):\n"
                   << last.str();
        }
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    // After warm-up (the first fifth of the run) the program's memory stays flat.
    const std::size_t warm = memory_.size() / 5;
    const long settled = *std::max_element(memory_.begin(), memory_.begin() + warm + 1);
    const long last = memory_.back();
    std::cout << "desktop monkey: " << log_.size() << " actions in " << bursts << " bursts, "
              << took.count() << " s; resident " << settled << " KiB after warm-up, " << last
              << " KiB at the end" << std::endl;
    RecordProperty("actions", static_cast<int>(log_.size()));
    RecordProperty("seconds", static_cast<int>(took.count()));
    RecordProperty("resident_after_warmup_kib", static_cast<int>(settled));
    RecordProperty("resident_at_end_kib", static_cast<int>(last));
    EXPECT_LE(last - settled, 2048) << "the program grew by " << last - settled << " KiB";
}

}  // namespace
}  // namespace e2e
