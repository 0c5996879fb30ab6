#pragma once

#include <string>

namespace e2e {

class SessionBus;
class WestonSession;

// The states the program can be in when something happens to it from outside.
enum class ProgramState { Stopped, Swimming, Param1Open, Param2Open };

inline constexpr ProgramState kProgramStates[] = {ProgramState::Stopped, ProgramState::Swimming,
                                                  ProgramState::Param1Open,
                                                  ProgramState::Param2Open};

std::string NameOf(ProgramState state);

// Brings the program running on `weston` into `state` from its start, pressing its
// buttons through the AT-SPI bus of `bus`; fails the test if it does not get there.
// On X11, ProgramTest::Reach does the same with clicks.
void ReachOnWayland(const WestonSession& weston, const SessionBus& bus, ProgramState state);

}  // namespace e2e
