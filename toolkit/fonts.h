#pragma once

#include <QFont>

#include "scene/canvas.h"

class QWidget;

namespace toolkit {

// The layouts ask for "MS Sans Serif", which Linux desktops lack: substitute
// fonts with the same metrics class that also carry Cyrillic.
void InstallFontSubstitutes();

// A layout font as Qt draws it: a negative height is the character height in pixels.
QFont ToQFont(const scene::TFont& font);

}  // namespace toolkit
