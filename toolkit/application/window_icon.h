#pragma once

#include <QIcon>

namespace toolkit {

// The program's icon for its windows: the drawn 32×32 picture, and the same picture
// at the icon theme's other sizes, so that a task bar or switcher of any size shows
// it sharp without scaling it itself.
QIcon WindowIcon();

}  // namespace toolkit
