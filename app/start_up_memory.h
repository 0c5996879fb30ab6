#pragma once

#include <cstddef>

// Under a limit on its address space (ulimit -v) the program would start with too
// little room: Qt's X11 plugin then crashes making the window icon from a picture
// it could not allocate, or shows black windows. These end it instead with one
// line on standard error and status 1.

// What showing the windows takes, with room to spare: their pictures, the icon,
// the dialogs' pictures when they open.
inline constexpr std::size_t kRoomForTheWindows = 8u << 20;

// Ends the program unless a block of kRoomForTheWindows can be mapped; called
// before the windows are made.
void EndUnlessRoomForTheWindows();

// An exception that escapes start-up (a thread or an allocation refused) ends the
// program with one line that says what failed, in place of std::terminate's abort.
void EndOnEscapedExceptions();
