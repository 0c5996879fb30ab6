// The X display going away at any point of the program's start-up: its server
// cut off after a chosen number of bytes, anywhere from the connection's set-up
// to the main window drawn; the program's connection cut by a tunnel that goes on
// taking new ones, finely over the span where Qt sets up its connection; and its
// server killed at a random time while the program starts, within the first
// 300 ms, reached by its local socket, with a screen number, and over TCP. Every run ends with status 1 and one line
// that names the display, and nothing else: no crash, no core, no sanitizer report.
//
// Each run of the test command takes a seeded sample of the points; the seed is
// printed, and a longer sweep is a matter of the environment:
//
//     AQUARIUM_START_LOSS_SEED=7 AQUARIUM_START_LOSS_RUNS=500 build/tests/e2e/e2e_tests
//         --gtest_filter='StartUpDisplayLoss.*'      (one command line)

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "child_process.h"
#include "cutting_proxy.h"
#include "desktop.h"
#include "program_test.h"
#include "wait_until.h"
#include "x_session.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

unsigned EnvironmentNumber(const char* name, unsigned otherwise) {
    bool isNumber = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&isNumber);
    return isNumber ? value : otherwise;
}

const unsigned kSeed = EnvironmentNumber("AQUARIUM_START_LOSS_SEED", 20261225);
// Cuts, and half as many kills.
const unsigned kRuns = EnvironmentNumber("AQUARIUM_START_LOSS_RUNS", 40);

// What the program said, judged: a fault, or the kind of line it was, for the
// summary of which points of start-up the sample reached.
struct Judgement {
    std::optional<std::string> Fault;
    std::string Kind;
};

Judgement Judge(ChildProcess& program, const std::string& display) {
    const std::optional<ExitStatus> status = program.WaitForExit(seconds(60));
    if (!status) return {"the program still runs without its display", "a fault"};
    const std::string errors = program.Errors();
    if (!status->Exited || status->Code != 1)
        return {"the program " + status->Describe() + "; standard error: " + errors, "a fault"};
    const std::string prefix = "aquarium: ";
    const bool oneLine = std::count(errors.begin(), errors.end(), '\n') == 1 &&
                         errors.back() == '\n' && errors.rfind(prefix, 0) == 0;
    if (!oneLine || errors.find("\"" + display + "\"") == std::string::npos)
        return {"not one line naming \"" + display + "\": " + errors, "a fault"};
    std::string kind = errors.substr(prefix.size(), errors.size() - prefix.size() - 1);
    const std::string quoted = "\"" + display + "\"";
    kind.replace(kind.find(quoted), quoted.size(), "DISPLAY");
    // What is true of a display that went away, as precisely as the point allows.
    for (const char* truth :
         {"cannot open the X display DISPLAY", "the X display DISPLAY went away during start-up",
          "the X display DISPLAY went away"}) {
        if (kind == truth) return {std::nullopt, kind};
    }
    return {"a line that is not what happened: " + errors, "not what happened"};
}

void Summarise(const char* what, const std::map<std::string, unsigned>& kinds) {
    std::cout << what << ", seed " << kSeed << ":\n";
    for (const auto& [kind, count] : kinds) std::cout << "  " << count << " x " << kind << '\n';
}

Command ProgramOn(const XSession& session, const std::string& display) {
    Command command = session.ProgramCommand({AQUARIUM_PROGRAM});
    command.Environment["DISPLAY"] = display;
    return command;
}

// The bytes the server sends the program from its first connection until its
// main window is mapped, which is where Qt has set up its connection, and until
// the window is drawn: the span of start-up the cuts are spread over.
struct StartUpSpan {
    std::size_t WindowMapped = 0;
    std::size_t WindowDrawn = 0;
};

StartUpSpan StartUpBytes(const XSession& session) {
    CuttingProxy display(session.Display(), CuttingProxy::kNoCut);
    ChildProcess program(ProgramOn(session, display.Display()),
                         session.File(QStringLiteral("measure.out")),
                         session.File(QStringLiteral("measure.err")));
    const Desktop screen(session.Display());
    const WindowId window = screen.WaitForWindow(kMainWindowTitle);
    StartUpSpan span;
    span.WindowMapped = display.ServerBytes();
    screen.WaitForPaint(window);
    span.WindowDrawn = display.ServerBytes();
    return span;
}

// Runs the program through a proxy that cuts after `cutAfter` bytes and judges how
// it ended.
Judgement RunCut(const XSession& session, std::size_t cutAfter, CuttingProxy::AfterTheCut after) {
    CuttingProxy display(session.Display(), cutAfter, after);
    ChildProcess program(ProgramOn(session, display.Display()),
                         session.File(QStringLiteral("aquarium.out")),
                         session.File(QStringLiteral("aquarium.err")));
    // A start-up that happened to need fewer bytes than the cut is cut once
    // the server has had nothing more to send for a while.
    std::size_t sent = 0;
    auto quietSince = std::chrono::steady_clock::now();
    WaitUntil(
        [&] {
            if (display.ServerBytes() != sent) {
                sent = display.ServerBytes();
                quietSince = std::chrono::steady_clock::now();
            }
            return display.HasCut() || !program.Running() ||
                   std::chrono::steady_clock::now() - quietSince > seconds(2);
        },
        seconds(60));
    display.CutNow();
    return Judge(program, display.Display());
}

std::string Stretch(std::size_t cutAfter, std::size_t width) {
    return " (cut between " + std::to_string(cutAfter / width * width) + " and " +
           std::to_string(cutAfter / width * width + width - 1) + ")";
}

TEST(StartUpDisplayLoss, CutAtAnyByteEndsWithOneLineNamingTheDisplay) {
    const XSession session(WindowManager::None);
    const std::size_t span = StartUpBytes(session).WindowDrawn;
    std::cout << "start-up: " << span << " bytes from the X server\n";
    // One point at random in each of kRuns equal stretches of the span, so that
    // every stretch of start-up is cut in every run of the test.
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> within(0, 1);
    std::map<std::string, unsigned> kinds;
    for (unsigned run = 0; run < kRuns; ++run) {
        const auto cutAfter =
            static_cast<std::size_t>((run + within(random)) * static_cast<double>(span) / kRuns);
        const Judgement judgement =
            RunCut(session, cutAfter, CuttingProxy::AfterTheCut::StopsListening);
        EXPECT_FALSE(judgement.Fault) << "cut after " << cutAfter << " bytes (seed " << kSeed
                                      << ", run " << run << "): " << judgement.Fault.value_or("");
        ++kinds[judgement.Kind + Stretch(cutAfter, 5000)];
    }
    Summarise("cuts", kinds);
}

// A tunnel that drops the program's connection still answers new ones, as the
// display would: only the program's own connection says that it is gone. Twice
// as many points, over the span where Qt sets up its connection alone.
TEST(StartUpDisplayLoss, CutByATunnelThatGoesOnListeningEndsWithOneLineNamingTheDisplay) {
    const XSession session(WindowManager::None);
    const std::size_t span = StartUpBytes(session).WindowMapped;
    std::cout << "until the main window is mapped: " << span << " bytes from the X server\n";
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> within(0, 1);
    std::map<std::string, unsigned> kinds;
    const unsigned runs = 2 * kRuns;
    for (unsigned run = 0; run < runs; ++run) {
        const auto cutAfter =
            static_cast<std::size_t>((run + within(random)) * static_cast<double>(span) / runs);
        const Judgement judgement =
            RunCut(session, cutAfter, CuttingProxy::AfterTheCut::GoesOnListening);
        EXPECT_FALSE(judgement.Fault) << "cut after " << cutAfter << " bytes (seed " << kSeed
                                      << ", run " << run << "): " << judgement.Fault.value_or("");
        ++kinds[judgement.Kind + Stretch(cutAfter, 2500)];
    }
    Summarise("cuts by a tunnel", kinds);
}

// How the program names the display whose server is killed.
struct DisplayForm {
    const char* Name;
    bool OverTcp;
    const char* Suffix;  // after the display's number
};

constexpr DisplayForm kDisplayForms[] = {
    {"LocalSocket", false, ""},
    {"WithAScreenNumber", false, ".0"},
    {"OverTcp", true, ""},
};

class ServerKilled : public ::testing::TestWithParam<DisplayForm> {};

// How long the program takes from its start to its main window mapped, on a
// desktop like those the kills are made on.
milliseconds StartUpTime() {
    const XSession session(WindowManager::None);
    const Desktop screen(session.Display());
    const auto started = std::chrono::steady_clock::now();
    ChildProcess program(session.ProgramCommand({AQUARIUM_PROGRAM}),
                         session.File(QStringLiteral("measure.out")),
                         session.File(QStringLiteral("measure.err")));
    screen.WaitForWindow(kMainWindowTitle);
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
}

TEST_P(ServerKilled, InTheFirst300msEndsWithOneLineNamingTheDisplay) {
    const DisplayForm form = GetParam();
    // Most kills fall while the program starts, however long that takes here.
    const int startUp = static_cast<int>(std::min(StartUpTime(), milliseconds(240)).count());
    std::cout << "start-up: " << startUp << " ms to the main window\n";
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> after(0, startUp * 5 / 4);
    std::map<std::string, unsigned> kinds;
    for (unsigned run = 0; run < kRuns / 2; ++run) {
        XSession session(
            DesktopSetup{.Manager = WindowManager::None, .ListensOnTcp = form.OverTcp});
        const std::string display =
            (form.OverTcp ? session.TcpDisplay() : session.Display()) + form.Suffix;
        const milliseconds kill(after(random));
        ChildProcess program(ProgramOn(session, display),
                             session.File(QStringLiteral("aquarium.out")),
                             session.File(QStringLiteral("aquarium.err")));
        // The fault is the moment itself: a wait on a condition would move it.
        std::this_thread::sleep_for(kill);
        session.KillServer();
        const Judgement judgement = Judge(program, display);
        EXPECT_FALSE(judgement.Fault) << "killed after " << kill.count() << " ms (seed " << kSeed
                                      << ", run " << run << "): " << judgement.Fault.value_or("");
        ++kinds[judgement.Kind];
    }
    Summarise((std::string("kills, ") + form.Name).c_str(), kinds);
}

INSTANTIATE_TEST_SUITE_P(StartUpDisplayLoss, ServerKilled, ::testing::ValuesIn(kDisplayForms),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace e2e
