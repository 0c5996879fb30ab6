/*
 * Drives a program on Wayland into a chosen state by pressing its buttons over AT-SPI and watching
 * what the compositor receives. A press that succeeds does not prove its effect, so each one is
 * followed by a wait of up to 60 s for Wayland requests that do. Stopped needs neither, being the
 * state at start.
 */
#include "program_states.h"

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "child_process.h"
#include "session_bus.h"
#include "wait_until.h"
#include "weston_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A failed assertion here returns from this function alone, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void Press(const SessionBus& bus, const char* button) {
    const ToolResult press = RunTool({{ATSPI_PRESS, "aquarium", button}, bus.Environment()}, 120s);
    ASSERT_TRUE(press.Succeeded()) << press.Describe();
}

long Commits(const WestonSession& weston) {
    const auto requests = weston.ReceivedRequests();
    return std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
        return request.find(".commit()") != std::string::npos;
    });
}

}  // namespace

std::string NameOf(ProgramState state) {
    switch (state) {
        case ProgramState::Stopped:
            return "Stopped";
        case ProgramState::Swimming:
            return "Swimming";
        case ProgramState::Param1Open:
            return "Param1Open";
        case ProgramState::Param2Open:
            return "Param2Open";
    }
    return {};
}

void ReachOnWayland(const WestonSession& weston, const SessionBus& bus, ProgramState state) {
    switch (state) {
        case ProgramState::Stopped:
            break;
        case ProgramState::Swimming: {
            // Counted before the press, so that commits it causes count towards the three: from
            // 10, the wait ends at 13.
            const long before = Commits(weston);
            ASSERT_NO_FATAL_FAILURE(Press(bus, "Start"));
            // Each tick that moves the fish hands the compositor a new picture.
            ASSERT_TRUE(WaitUntil([&] { return Commits(weston) >= before + 3; }, 60s))
                << "the fish did not swim after Start";
            break;
        }
        case ProgramState::Param1Open:
            ASSERT_NO_FATAL_FAILURE(Press(bus, "SetParam1"));
            ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Param1\")", 60s));
            break;
        case ProgramState::Param2Open:
            ASSERT_NO_FATAL_FAILURE(Press(bus, "SetParam2"));
            ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Param2\")", 60s));
            break;
    }
}

}  // namespace e2e
