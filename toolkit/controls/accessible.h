#pragma once

// Accessible interfaces for the controls whose Qt base class would tell a screen reader
// the wrong thing: a choice group is a grouping named by its caption, the water panel
// a picture with a name and a description, and a top-level plain widget a frame named
// by its title rather than a nameless filler. The application object installs them
// before any window is made; installing them again does nothing.
namespace toolkit {

void InstallAccessibleInterfaces();

}  // namespace toolkit
