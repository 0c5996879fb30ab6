#pragma once

#include <QString>

// Says on stderr, as "aquarium: what", why the program cannot go on, and ends the
// process at once with status 1: nothing else runs, no destructor and no exit
// handler, as Qt's platform state may be half gone. The first thread to call it
// says its line; another that calls it meanwhile waits for the end.
[[noreturn]] void EndSaying(const QString& what);
