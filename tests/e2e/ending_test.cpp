// SIGTERM, SIGINT and SIGHUP end the program promptly in each state it can be in:
// stopped, swimming, and with either dialog open. SIGPIPE, which a write to a
// connection closed at the other end raises, does not end it in any of them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "program_states.h"
#include "program_test.h"
#include "wait_until.h"

namespace e2e {
namespace {

struct Ending {
    int signal;
    const char* name;
};

constexpr Ending kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.name;
}

class WhenSignalled : public ProgramTest,
                      public ::testing::WithParamInterface<std::tuple<ProgramState, Ending>> {};

TEST_P(WhenSignalled, TheProgramEndsPromptlyWithTheSignalsStatus) {
    const auto [state, ending] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(state));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(static_cast<pid_t>(Program().Pid()), ending.signal), 0);
    // A promptly ending program ends well inside the bound, which only keeps a hung
    // one from holding up the run; the time it took is recorded.
    const std::optional<ExitStatus> status = Program().WaitForExit(std::chrono::seconds(30));
    ASSERT_TRUE(status) << "the program still runs after " << ending.name;
    RecordProperty("ended_after_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - sent)
                                        .count()));
    // Either the signal's own death, or an exit with 128 plus its number.
    const bool bySignal = !status->Exited && status->Signal == ending.signal;
    const bool byStatus = status->Exited && status->Code == 128 + ending.signal;
    EXPECT_TRUE(bySignal || byStatus) << status->Describe();
    EXPECT_EQ(Program().Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(InEachState, WhenSignalled,
                         ::testing::Combine(::testing::ValuesIn(kProgramStates),
                                            ::testing::ValuesIn(kSignals)),
                         [](const auto& info) {
                             return NameOf(std::get<0>(info.param)) + "By" +
                                    std::get<1>(info.param).name;
                         });

// Whether `signal` waits to be delivered to the process `pid`, or to one of its threads.
bool Pending(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:")) continue;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        if ((mask >> (signal - 1)) & 1u) return true;
    }
    return false;
}

// The program learns of a closed connection from the error of the write to it,
// which says which display went away; the signal would end it with no word.
class WhenAPipeBreaks : public ProgramTest, public ::testing::WithParamInterface<ProgramState> {};

TEST_P(WhenAPipeBreaks, TheProgramRunsOnQuietly) {
    ASSERT_NO_FATAL_FAILURE(Reach(GetParam()));
    ASSERT_EQ(::kill(static_cast<pid_t>(Program().Pid()), SIGPIPE), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return !Pending(Program().Pid(), SIGPIPE); }, std::chrono::seconds(30)));
    EXPECT_TRUE(Program().Running())
        << Program().WaitForExit(std::chrono::seconds(5)).value_or(ExitStatus{}).Describe();
    EXPECT_EQ(Program().Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(InEachState, WhenAPipeBreaks, ::testing::ValuesIn(kProgramStates),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace e2e
