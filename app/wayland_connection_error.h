#pragma once

#include <QString>

// The program's connection to its Wayland compositor as libwayland keeps it, read
// through Qt's native interface for Wayland (Qt 6.5 and later; with an older Qt
// nothing is known of it, and both calls do nothing).
//
// When the compositor sends a fatal protocol error (wl_display.error), Qt's Wayland
// plugin warns and ends the process itself, while the connection's socket may still
// be open, and libwayland has written a line of its own first.

// The line for a connection libwayland has found in error, or nothing: the protocol
// error the compositor sent, or the connection broken.
QString WaylandConnectionErrorLine(const QString& socket);

// libwayland's messages go to Qt's message handler, as warnings, once the event
// that gave them has been dispatched, instead of straight to standard error: a
// protocol error is known to the connection by then.
void PassOnLibwaylandMessagesAsQtWarnings();
