#pragma once

// When the X server or the Wayland compositor goes away while the program runs,
// Qt's platform plugin writes a line of its own and ends the process. Once this is
// installed, the program writes its own line instead, which names the display
// that went away, and ends at once with status 1:
//     aquarium: the Wayland compositor "wayland-0" went away
// Every other message passes on to the handler that was installed before.
void InstallDisplayLossReport();
