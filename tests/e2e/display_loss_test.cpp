// When its display goes away under the running program, the X server or the
// Wayland compositor killed as in a crash, the program ends at once with status 1
// and one line of its own that names the display, whatever state it is in.

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "program_states.h"
#include "program_test.h"
#include "session_bus.h"
#include "wait_until.h"
#include "wayland_proxy.h"
#include "weston_session.h"
#include "x_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;

void ExpectEndsWithTheLine(ChildProcess& program, const std::string& line) {
    const std::optional<ExitStatus> status = program.WaitForExit(seconds(10));
    ASSERT_TRUE(status.has_value()) << "the program still runs without its display";
    EXPECT_TRUE(status->Exited) << status->Describe();
    EXPECT_EQ(status->Code, 1) << status->Describe();
    // Nothing more: under the sanitizers, no report either.
    EXPECT_EQ(program.Errors(), line);
}

class WhenTheXServerGoesAway : public ProgramTest,
                               public ::testing::WithParamInterface<ProgramState> {};

TEST_P(WhenTheXServerGoesAway, TheProgramEndsWithOneLine) {
    ASSERT_NO_FATAL_FAILURE(Reach(GetParam()));
    Session().KillServer();
    ExpectEndsWithTheLine(Program(),
                          "aquarium: the X display \"" + Session().Display() + "\" went away\n");
}

INSTANTIATE_TEST_SUITE_P(DisplayLoss, WhenTheXServerGoesAway, ::testing::ValuesIn(kProgramStates),
                         [](const auto& info) { return NameOf(info.param); });

class WhenTheWaylandCompositorGoesAway : public ::testing::TestWithParam<ProgramState> {};

// With no input devices on the compositor, the buttons are pressed as a screen
// reader presses them, through the AT-SPI bus of a private session bus.
TEST_P(WhenTheWaylandCompositorGoesAway, TheProgramEndsWithOneLine) {
    WestonSession weston;
    const SessionBus bus(weston.RuntimeFolder(), weston.File(QStringLiteral("bus")));
    Command command = weston.ProgramCommand({AQUARIUM_PROGRAM});
    for (const auto& [name, value] : bus.Environment()) command.Environment[name] = value;
    command.Environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    ChildProcess program(command, weston.File(QStringLiteral("aquarium.out")),
                         weston.File(QStringLiteral("aquarium.err")));
    ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", Desktop::kWindowBound))
        << weston.Logs();
    ASSERT_NO_FATAL_FAILURE(ReachOnWayland(weston, bus, GetParam()));
    weston.Kill();
    ExpectEndsWithTheLine(
        program, "aquarium: the Wayland compositor \"" + weston.SocketName() + "\" went away\n");
}

INSTANTIATE_TEST_SUITE_P(DisplayLoss, WhenTheWaylandCompositorGoesAway,
                         ::testing::ValuesIn(kProgramStates),
                         [](const auto& info) { return NameOf(info.param); });

// A fatal protocol error reaches the program while its connection is still open:
// Qt's Wayland plugin warns and ends the process itself, with status 255 from Qt 6.6
// on, after libwayland has written a line of its own. The program reads the error
// from the connection, through the native interface Qt has for it from Qt 6.5 on.
TEST(WhenTheWaylandCompositorSendsAProtocolError, TheProgramEndsWithOneLine) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    GTEST_SKIP() << "built with Qt " QT_VERSION_STR
                    ", which has no native interface for its Wayland connection";
#endif
    WestonSession weston;
    WaylandProxy proxy(weston.RuntimeFolder(), weston.SocketName());
    Command command = weston.ProgramCommand({AQUARIUM_PROGRAM});
    command.Environment["WAYLAND_DISPLAY"] = proxy.SocketName();
    ChildProcess program(command, weston.File(QStringLiteral("aquarium.out")),
                         weston.File(QStringLiteral("aquarium.err")));
    // A picture of the main window's is drawn once the event loop runs.
    ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", Desktop::kWindowBound))
        << program.Errors() << weston.Logs();
    ASSERT_TRUE(weston.WaitForRequest(".attach(wl_buffer@", Desktop::kWindowBound))
        << program.Errors() << weston.Logs();
    proxy.SendProtocolError(1, 1, "invalid method 9 (since 1 < 2) on wl_display@1");
    ExpectEndsWithTheLine(program, "aquarium: the Wayland compositor \"" + proxy.SocketName() +
                                       "\" ended the connection with protocol error 1 on "
                                       "wl_display@1\n");
}

// On Wayland the X display DISPLAY names is not the program's, even where its
// server has died: the program runs on, and a warning Qt gave during start-up (a
// scale rounding policy it does not know) reaches standard error once it is over.
TEST(OnWaylandWithADeadXDisplay, TheProgramRunsOnAndPassesOnWhatQtSaidAtStartUp) {
    WestonSession weston;
    XSession dead(WindowManager::None);
    dead.KillServer();
    Command command = weston.ProgramCommand({AQUARIUM_PROGRAM});
    command.Environment["DISPLAY"] = dead.Display();
    command.Environment["QT_SCALE_FACTOR_ROUNDING_POLICY"] = "Unheard";
    ChildProcess program(command, weston.File(QStringLiteral("aquarium.out")),
                         weston.File(QStringLiteral("aquarium.err")));
    ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", Desktop::kWindowBound))
        << program.Errors() << weston.Logs();
    EXPECT_TRUE(WaitUntil([&] { return program.Errors().find("Unheard") != std::string::npos; },
                          Desktop::kWindowBound))
        << program.Errors();
    EXPECT_TRUE(program.Running()) << program.Errors();
    EXPECT_EQ(program.Errors().find("aquarium:"), std::string::npos) << program.Errors();
}

}  // namespace
}  // namespace e2e
