// A display the program cannot draw on, and too little memory to draw with: either
// the picture is right, or the program ends at once with one line that says what
// it cannot do and status 1; never black windows and a flood of Qt's warnings.

#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "program_test.h"
#include "wait_until.h"
#include "x_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;

void ExpectOneLineAndStatus1(const ToolResult& run, const std::string& says) {
    ASSERT_FALSE(run.TimedOut) << "the program runs on: " << run.Errors.substr(0, 2000);
    EXPECT_TRUE(run.Status.Exited) << run.Status.Describe();
    EXPECT_EQ(run.Status.Code, 1);
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_EQ(run.Errors.rfind("aquarium: ", 0), 0u) << run.Errors;
    EXPECT_NE(run.Errors.find(says), std::string::npos) << run.Errors;
}

TEST(UnusableScreen, AnEightBitDisplayEndsTheProgramWithOneLineNamingItsDepth) {
    const XSession session(DesktopSetup{.Manager = WindowManager::None, .Depth = 8});
    const ToolResult run = RunTool(session.ProgramCommand({AQUARIUM_PROGRAM}), seconds(30));
    ExpectOneLineAndStatus1(run, "\"" + session.Display() + "\" shows 8-bit colour");
}

// The program's peak address space once its main window is drawn, in KiB.
std::optional<long> PeakAddressSpace(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmPeak:")) return line.mid(7).trimmed().split(' ').front().toLong();
    }
    return std::nullopt;
}

// Limits on the address space (ulimit -v) around what the program takes, in MiB
// from its peak: below it Qt cannot start its threads or make the windows'
// pictures, above it everything fits.
constexpr int kLimitsFromPeak[] = {-12, -8, -4, -2, -1, 1, 2, 8, 32};

TEST(UnusableScreen, UnderAMemoryLimitThePictureIsRightOrOneLineSaysWhatFailed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any such limit";
#endif
    const XSession session(WindowManager::None);
    const Desktop screen(session.Display());
    long peak = 0;
    QImage picture;
    {
        ChildProcess program(session.ProgramCommand({AQUARIUM_PROGRAM}),
                             session.File(QStringLiteral("measure.out")),
                             session.File(QStringLiteral("measure.err")));
        const WindowId window = screen.WaitForWindow(kMainWindowTitle);
        screen.WaitForPaint(window);
        picture = screen.ClientShot(window);
        peak = PeakAddressSpace(program.Pid()).value_or(0);
    }
    ASSERT_GT(peak, 0);
    for (const int fromPeak : kLimitsFromPeak) {
        const long limit = peak + fromPeak * 1024L;
        SCOPED_TRACE("ulimit -v " + std::to_string(limit) + " (peak " + std::to_string(peak) +
                     " KiB)");
        Command command = session.ProgramCommand(
            {"/bin/sh", "-c", "ulimit -v " + std::to_string(limit) + " && exec \"$0\"",
             AQUARIUM_PROGRAM});
        ChildProcess program(command, session.File(QStringLiteral("aquarium.out")),
                             session.File(QStringLiteral("aquarium.err")));
        std::optional<WindowId> window;
        WaitUntil(
            [&] {
                window = screen.FindWindow(kMainWindowTitle);
                return window || !program.Running();
            },
            Desktop::kWindowBound);
        if (window) {
            // Shown: drawn as without the limit, and quiet.
            screen.WaitForPaint(*window);
            EXPECT_TRUE(screen.ClientShot(*window) == picture) << "not the picture drawn";
            EXPECT_EQ(program.Errors(), "");
            std::cout << "ulimit -v " << limit << ": drawn\n";
            continue;
        }
        const std::optional<ExitStatus> status = program.WaitForExit(seconds(30));
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->Exited) << status->Describe();
        EXPECT_EQ(status->Code, 1) << status->Describe();
        const std::string errors = program.Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("aquarium: ", 0), 0u) << errors;
        std::cout << "ulimit -v " << limit << ": " << errors;
    }
}

}  // namespace
}  // namespace e2e
