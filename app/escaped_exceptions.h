#pragma once

// An exception that escapes (a thread or an allocation refused while the program
// starts) ends the program with one line that says what failed and status 1, in
// place of std::terminate's abort and core dump.
void EndOnEscapedExceptions();
