// A display the program cannot draw on, and too little memory to draw with: either
// the picture is right, or the program ends at once with one line that says what
// it cannot do and status 1; never black windows and a flood of Qt's warnings.

#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "desktop.h"
#include "env_knob.h"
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

// The main window as the program draws it with no limit, and the program's peak
// address space then, in KiB (0 where it could not be read).
struct Unlimited {
    QImage Picture;
    long Peak = 0;
};

Unlimited DrawnWithNoLimit(const XSession& session, const Desktop& screen) {
    ChildProcess program(session.ProgramCommand({AQUARIUM_PROGRAM}),
                         session.File(QStringLiteral("measure.out")),
                         session.File(QStringLiteral("measure.err")));
    const WindowId window = screen.WaitForWindow(kMainWindowTitle);
    screen.WaitForPaint(window);
    return {screen.ClientShot(window), PeakAddressSpace(program.Pid()).value_or(0)};
}

// A run of the program under a shell's `ulimit` of `what` (-v, -n) at `limit`.
Command Limited(const XSession& session, const char* what, long limit) {
    return session.ProgramCommand(
        {"/bin/sh", "-c",
         std::string("ulimit ") + what + " " + std::to_string(limit) + " && exec \"$0\"",
         AQUARIUM_PROGRAM});
}

// The least limit of `what` at which the program's own code runs: below it the
// dynamic loader cannot map or open the libraries, and says so itself with status
// 127. Found by halving between `runs` (known to reach the program) and 0.
long LoaderFloor(const XSession& session, const char* what, long runs) {
    long fails = 0;
    while (runs - fails > 1) {
        const long middle = fails + (runs - fails) / 2;
        const ToolResult run = RunTool(Limited(session, what, middle), seconds(30));
        (run.Status.Exited && run.Status.Code == 127 ? fails : runs) = middle;
    }
    return runs;
}

// A run under a limit: shown, drawn as without the limit and quiet; or ended with
// status 1 and one line that says `cause`. What it was is returned for the summary.
std::string ExpectPictureOrOneLine(const XSession& session, const Desktop& screen,
                                   const QImage& picture, const Command& command,
                                   const std::string& cause) {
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
        screen.WaitForPaint(*window);
        EXPECT_TRUE(screen.ClientShot(*window) == picture) << "not the picture drawn";
        EXPECT_EQ(program.Errors(), "");
        return "drawn";
    }
    const std::optional<ExitStatus> status = program.WaitForExit(seconds(30));
    if (!status) {
        ADD_FAILURE() << "neither shown nor ended";
        return "hangs";
    }
    EXPECT_TRUE(status->Exited) << status->Describe();
    EXPECT_EQ(status->Code, 1) << status->Describe();
    const std::string errors = program.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("aquarium: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(cause), std::string::npos) << errors;
    return errors.substr(0, errors.find_first_of("(\n"));
}

// The least and the greatest limit at which each kind of end was seen.
using Kinds = std::map<std::string, std::pair<long, long>>;

void Note(Kinds& kinds, const std::string& kind, long limit) {
    auto [range, added] = kinds.try_emplace(kind, limit, limit);
    range->second.first = std::min(range->second.first, limit);
    range->second.second = std::max(range->second.second, limit);
}

void Summarise(const std::string& what, const Kinds& kinds) {
    std::cout << what << ":\n";
    for (const auto& [kind, range] : kinds)
        std::cout << "  " << range.first << " to " << range.second << ": " << kind << '\n';
}

// The address space start-up runs out of, swept from where the loader can map the
// libraries to well past the program's peak, one run at every step: a band of
// failures as narrow as 300 KiB holds a step wherever it lies. Each run of the test
// command starts the steps at a seeded offset; the seed is printed.
constexpr long kAddressStep = 256;            // KiB
constexpr long kAddressPastPeak = 16 * 1024;  // KiB
// And a few limits as far past the peak as a user may set them.
constexpr int kLimitsFromPeak[] = {-12, -8, -4, -2, -1, 1, 2, 8, 32};  // MiB

TEST(UnusableScreen, UnderAMemoryLimitThePictureIsRightOrOneLineSaysWhatFailed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any such limit";
#endif
    const XSession session(WindowManager::None);
    const Desktop screen(session.Display());
    const auto [picture, peak] = DrawnWithNoLimit(session, screen);
    ASSERT_GT(peak, 0);
    const long floor = LoaderFloor(session, "-v", peak);
    const unsigned seed = static_cast<unsigned>(EnvOr("AQUARIUM_LIMIT_SEED", 20270104));
    std::mt19937 random(seed);
    std::vector<long> limits;
    for (long limit = floor + static_cast<long>(random() % kAddressStep);
         limit < peak + kAddressPastPeak; limit += kAddressStep)
        limits.push_back(limit);
    for (const int fromPeak : kLimitsFromPeak) limits.push_back(peak + fromPeak * 1024L);
    Kinds kinds;
    for (const long limit : limits) {
        SCOPED_TRACE("ulimit -v " + std::to_string(limit) + " (peak " + std::to_string(peak) +
                     " KiB, seed " + std::to_string(seed) + ")");
        const std::string kind = ExpectPictureOrOneLine(
            session, screen, picture, Limited(session, "-v", limit), "not enough memory");
        Note(kinds, kind, limit);
    }
    Summarise("ulimit -v from " + std::to_string(floor) + " KiB, peak " + std::to_string(peak) +
                  " KiB, seed " + std::to_string(seed),
              kinds);
}

// Open files, one run at every limit from the fewest with which the loader can open
// the libraries to past what start-up takes, then a few as users set them.
constexpr long kFilesSweptTo = 40;
constexpr long kFilesPast[] = {64, 256, 1024};

TEST(UnusableScreen, UnderAnOpenFilesLimitThePictureIsRightOrOneLineSaysWhatFailed) {
    const XSession session(WindowManager::None);
    const Desktop screen(session.Display());
    const QImage picture = DrawnWithNoLimit(session, screen).Picture;
    const long floor = LoaderFloor(session, "-n", kFilesSweptTo);
    Kinds kinds;
    std::vector<long> limits;
    for (long limit = floor; limit <= kFilesSweptTo; ++limit) limits.push_back(limit);
    limits.insert(limits.end(), std::begin(kFilesPast), std::end(kFilesPast));
    for (const long limit : limits) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        const std::string kind = ExpectPictureOrOneLine(
            session, screen, picture, Limited(session, "-n", limit), "open files");
        Note(kinds, kind, limit);
    }
    Summarise("ulimit -n from " + std::to_string(floor), kinds);
}

}  // namespace
}  // namespace e2e
