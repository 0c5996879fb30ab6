// A storm of clicks at full speed: each OK that closes an option dialog is followed,
// the moment the X server reports the dialog gone, by "Start" and the dialog's own
// button on the main window, so that both clicks come in while the program is still
// closing the dialog. Each of those clicks must show the dialog again, counted from
// the X server's map events, and Qt must print no warning.
//
// AQUARIUM_STORM_CYCLES sets the number of cycles for each dialog (1,000 by default).

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <iostream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_test.h"
#include "x_client.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct Storm {
    const char* dialog;
    Point opener;  // on the main window
    Point ok;      // in the dialog

    friend void PrintTo(const Storm& storm, std::ostream* os) { *os << storm.dialog; }
};

constexpr Storm kStorms[] = {
    {"Param1", kSetParam1Button, {277, 220}},
    {"Param2", kSetParam2Button, {269, 212}},
};

int Cycles() {
    const QByteArray cycles = qgetenv("AQUARIUM_STORM_CYCLES");
    return cycles.isEmpty() ? 1000 : cycles.toInt();
}

class ClickStorm : public ProgramTest, public ::testing::WithParamInterface<Storm> {};

TEST_P(ClickStorm, EveryOpeningClickAsTheDialogClosesShowsItAgain) {
    const Storm& storm = GetParam();
    const int cycles = Cycles();
    XClient x(Screen().Display());
    const Box main = Screen().ClientArea(MainWindow());
    x.Click(On(main, storm.opener));
    const WindowId dialog = WaitForWindow(storm.dialog);
    Screen().WaitForPaint(dialog);
    // The dialog is shown where it is designed to be, each time at the same place.
    const Point ok = On(Screen().ClientArea(dialog), storm.ok);
    const int shown = x.Showings(storm.dialog);
    const int hidden = x.Hidings(storm.dialog);

    int lost = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        x.Click(ok);
        ASSERT_TRUE(x.WaitForHidings(storm.dialog, hidden + cycle, 30s))
            << "OK did not close the dialog in cycle " << cycle;
        x.Click(On(main, kStartButton));
        x.Click(On(main, storm.opener));
        if (!x.WaitForShowings(storm.dialog, shown + cycle, 5s)) {
            ++lost;
            // Opened again by a click of its own, for the next cycle.
            x.Click(On(main, storm.opener));
            ASSERT_TRUE(x.WaitForShowings(storm.dialog, shown + cycle, 30s))
                << "the opening button opens nothing any more";
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - began);
    RecordProperty("cycles", cycles);
    RecordProperty("milliseconds", static_cast<int>(took.count()));
    RecordProperty("lost", lost);
    std::cout << storm.dialog << ": " << cycles << " cycles in " << took.count() << " ms, " << lost
              << " clicks lost\n";
    EXPECT_EQ(lost, 0) << "of " << cycles;
    EXPECT_EQ(Program().Errors(), "") << "Qt printed warnings";
}

INSTANTIATE_TEST_SUITE_P(Options, ClickStorm, ::testing::ValuesIn(kStorms),
                         [](const auto& info) { return std::string(info.param.dialog); });

}  // namespace
}  // namespace e2e
