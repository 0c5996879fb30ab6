// An exception that escapes start-up ends the program with one line saying what
// failed and status 1: run for real, in a process of its own, as the program ends.

#include "escaped_exceptions.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace {

struct Escape {
    const char* Name;
    void (*Throw)();
    const char* Line;  // a regular expression for the end of standard error
};

const Escape kEscapes[] = {
    {"AllocationRefused", [] { throw std::bad_alloc(); },
     "aquarium: not enough memory to start\n$"},
    {"ThreadRefused", [] { throw std::system_error(EAGAIN, std::generic_category(), "thread"); },
     "aquarium: not enough memory to start: thread: Resource temporarily unavailable\n$"},
    {"AnyOther", [] { throw std::runtime_error("no tank"); }, "aquarium: cannot start: no tank\n$"},
    {"NotAnException", [] { throw 7; }, "aquarium: cannot start\n$"},
};

class EscapedException : public ::testing::TestWithParam<Escape> {};

TEST_P(EscapedException, EndsTheProgramWithOneLineAndStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            program_invocation_short_name = const_cast<char*>("aquarium");
            EndOnEscapedExceptions();
            // Out of a function that lets no exception escape, as out of a thread.
            [throwIt = GetParam().Throw]() noexcept { throwIt(); }();
        },
        ::testing::ExitedWithCode(1), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(StartUp, EscapedException, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
