#pragma once

// Qt's D-Bus connection (for the accessibility bridge and the desktop's settings)
// is made through libdbus. Where no session bus is given (no
// DBUS_SESSION_BUS_ADDRESS and no $XDG_RUNTIME_DIR/bus, as under ssh -X or a bare
// window manager), libdbus runs `dbus-launch --autolaunch`, which starts a bus
// daemon that outlives the program and writes under $HOME. The program takes
// instead, before Qt reads it:
// - the bus an earlier autolaunch left on the X display, where there is one;
// - else no bus at all ("disabled:"), and where the display announces an
//   accessibility bus (AT_SPI_BUS on its root window) that bus for Qt's AT-SPI
//   bridge (AT_SPI_BUS_ADDRESS), which reads the announcement itself only once it
//   has a session bus. Qt 6.4's bridge does not register on a bus given so; from
//   Qt 6.8 on a screen reader reaches the program through it.
// A session bus that is given is left as it is, whatever the display announces.
// It must run before any thread that reads the environment starts.
void ChooseSessionBus();
