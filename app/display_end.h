#pragma once

#include <QString>

// The socket libwayland connects to when WAYLAND_DISPLAY names none.
QString WaylandSocket();

// Says on stderr, as "aquarium: what", why the program cannot go on, and ends the
// process at once: nothing else runs, no destructor and no exit handler, as Qt's
// platform state may be half gone.
[[noreturn]] void EndForDisplay(const QString& what);
