/*
 * Checks the process helpers against real commands: how an exit, a signal, a timeout and a missing
 * program are reported, how environment changes arrive, and that stopping reaches the whole group.
 */
#include "child_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "wait_until.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// How the harness reports the end of what it starts: the end-to-end tests read
// the program's exit and death from it.
TEST(ChildProcessEnd, IsReportedAsExitStatusOrSignal) {
    const ToolResult exited = RunTool({{"sh", "-c", "echo out; echo err >&2; exit 3"}, {}}, 30s);
    EXPECT_TRUE(exited.Status.Exited);
    EXPECT_EQ(exited.Status.Code, 3);
    EXPECT_EQ(exited.Output, "out\n");
    EXPECT_EQ(exited.Errors, "err\n");
    EXPECT_FALSE(exited.Succeeded());

    // $$ is the shell's own process id, so the shell itself dies by the signal instead of
    // returning a status for a child.
    const ToolResult killed = RunTool({{"sh", "-c", "kill -SEGV $$"}, {}}, 30s);
    EXPECT_FALSE(killed.Status.Exited);
    EXPECT_EQ(killed.Status.Signal, SIGSEGV) << killed.Describe();

    const ToolResult hung = RunTool({{"sleep", "60"}, {}}, 200ms);
    EXPECT_TRUE(hung.TimedOut);

    EXPECT_THROW(RunTool({{"aquarium-no-such-program"}, {}}, 30s), std::runtime_error);
}

TEST(ChildProcessEnd, SeesTheEnvironmentChanges) {
    // Set here so that there is something to remove. The shell's "-gone" form applies just to an
    // unset variable, so an empty one would fail the test.
    qputenv("AQUARIUM_E2E_REMOVED", "present");
    const ToolResult run =
        RunTool({{"sh", "-c", "echo \"$AQUARIUM_E2E_SET/${AQUARIUM_E2E_REMOVED-gone}\""},
                 {{"AQUARIUM_E2E_SET", "set"}, {"AQUARIUM_E2E_REMOVED", std::nullopt}}},
                30s);
    qunsetenv("AQUARIUM_E2E_REMOVED");
    EXPECT_EQ(run.Output, "set/gone\n");
}

// Stopping a process stops what it started too, as a wrapper around the program
// starts the program.
TEST(ChildProcessEnd, StopEndsTheWholeProcessGroup) {
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/aquarium-e2e-child.XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    ChildProcess parent({{"sh", "-c", "sleep 300 & echo $!; wait"}, {}},
                        folder.filePath(QStringLiteral("out")),
                        folder.filePath(QStringLiteral("err")));
    std::string output;
    // The shell prints the id of its background sleep; the newline shows that the whole number has
    // been written.
    ASSERT_TRUE(
        WaitUntil([&] { return (output = parent.Output()).find('\n') != std::string::npos; }, 30s));
    const pid_t sleeper = std::stoi(output);
    ASSERT_EQ(::kill(sleeper, 0), 0) << "the started process runs";

    parent.Stop();
    // Stop has already waited, so a bound of 0 gives the recorded status. SIGTERM shows that the
    // grace period was enough.
    const std::optional<ExitStatus> status = parent.WaitForExit(0ms);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->Exited);
    EXPECT_EQ(status->Signal, SIGTERM);
    // The orphaned sleep can still be found by its id until its new parent has reaped it, hence
    // the wait.
    EXPECT_TRUE(WaitUntil([&] { return ::kill(sleeper, 0) != 0; }, 30s))
        << "the process it started still runs";
}

}  // namespace
}  // namespace e2e
