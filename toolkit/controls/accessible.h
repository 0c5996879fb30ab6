#pragma once

// Accessible interfaces for the controls whose Qt base class would tell a screen reader
// the wrong thing: a choice group is a grouping named by its caption, the water panel
// a picture with a name and a description, and a top-level plain widget a frame named
// by its title rather than a nameless filler. Installing them more than once does
// nothing; the toolkit's widgets install them when they are made.
namespace toolkit {

void InstallAccessibleInterfaces();

}  // namespace toolkit
