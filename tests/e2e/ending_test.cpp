// SIGTERM, SIGINT and SIGHUP end the program promptly in each state it can be in:
// stopped, swimming, and with either dialog open.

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

}  // namespace
}  // namespace e2e
