#pragma once

// Under limits set with ulimit, start-up can have too little to run in: Qt and GLib
// abort or crash when an allocation or a descriptor is refused while they set up,
// and Qt's libraries allocate in their static initialisers, before main. The
// program checks what it was given first, and ends with one line on standard
// error and status 1 where that is not enough:
// - the address space (ulimit -v) and the open files (ulimit -n) start-up takes,
//   checked before any library's initialisers run, with nothing to call;
// - the room the windows' pictures take at the screen's scale, once the platform
//   has its screens: EndUnlessRoomForTheWindows().

// Whether the address space the program was limited to is nearly all taken: less
// room is left than the windows' pictures take at scale 1. Safe in a signal handler.
bool AddressSpaceRunsOut();

// Ends the program unless the address space has room for the windows' pictures,
// their backing stores and the dialogs', at `devicePixelRatio`.
void EndUnlessRoomForTheWindows(double devicePixelRatio);
