#pragma once

// Qt's D-Bus connection (for the accessibility bridge and the desktop's settings)
// is made through libdbus. Where no session bus is given (no
// DBUS_SESSION_BUS_ADDRESS and no $XDG_RUNTIME_DIR/bus, as under ssh -X or a bare
// window manager), libdbus runs `dbus-launch --autolaunch`, which starts a bus
// daemon that outlives the program and writes under $HOME. The program takes
// instead, before Qt reads it:
// - the bus an earlier autolaunch left on the X display, where there is one;
// - else the accessibility bus the display announces (AT_SPI_BUS on its root
//   window), as Qt's bridge reads that announcement only once it has a session
//   bus, and without it a screen reader would not reach the program;
// - else no bus at all ("disabled:").
// It must run before any thread that reads the environment starts.
void ChooseSessionBus();

// Qt 6.4's AT-SPI bridge, when it finds the accessibility bus announced on the
// display, says it is enabled before it has anything listening, so it never
// registers with the bus. Once the application object exists, this tells it again
// where the program took the announced bus for its session bus.
void StartAccessibilityOnTheAnnouncedBus();
