#pragma once

// Accessible interfaces for the controls whose Qt base class would tell a screen reader
// the wrong thing: a choice group is a grouping named by its caption, the water panel
// a picture with a name and a description, a top-level plain widget a frame named
// by its title rather than a nameless filler, and a toggle of a group, pressed through
// its action, is pressed as a click presses it. The application object installs them
// before any window is made; installing them again does nothing.
namespace toolkit {

void InstallAccessibleInterfaces();

}  // namespace toolkit
