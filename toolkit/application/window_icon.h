#pragma once

#include <QIcon>

class QWidget;

namespace toolkit {

// The program's icon for its windows, as Qt hands it to any platform: the drawn
// 32×32 picture.
QIcon WindowIcon();

// Gives the window on an X desktop, each time Qt has made it anew, the icon at every
// size of the icon theme as well, so that a task bar or switcher of any size shows it
// sharp without scaling it itself.
void ShowIconAtEverySize(QWidget* window);

}  // namespace toolkit
