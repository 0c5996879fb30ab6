// When its display goes away under the running program, the X server or the
// Wayland compositor killed as in a crash, the program ends at once with status 1
// and one line of its own that names the display.

#include <QString>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "program_test.h"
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
    EXPECT_EQ(program.Errors(), line);
}

TEST(DisplayLoss, WhenTheXServerGoesAwayTheProgramEndsWithOneLine) {
    XSession session;
    const Desktop desktop(session.Display());
    ChildProcess program(session.ProgramCommand({AQUARIUM_PROGRAM}),
                         session.File(QStringLiteral("aquarium.out")),
                         session.File(QStringLiteral("aquarium.err")));
    desktop.WaitForPaint(desktop.WaitForWindow(kMainWindowTitle));
    session.KillServer();
    ExpectEndsWithTheLine(program,
                          "aquarium: the X display \"" + session.Display() + "\" went away\n");
}

TEST(DisplayLoss, WhenTheWaylandCompositorGoesAwayTheProgramEndsWithOneLine) {
    WestonSession weston;
    ChildProcess program(weston.ProgramCommand({AQUARIUM_PROGRAM}),
                         weston.File(QStringLiteral("aquarium.out")),
                         weston.File(QStringLiteral("aquarium.err")));
    ASSERT_TRUE(weston.WaitForRequest(".set_title(\"Zembrula!!!\")", Desktop::kWindowBound))
        << weston.Logs();
    weston.Kill();
    ExpectEndsWithTheLine(
        program, "aquarium: the Wayland compositor \"" + weston.SocketName() + "\" went away\n");
}

}  // namespace
}  // namespace e2e
