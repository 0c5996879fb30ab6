#pragma once

#include <QColor>
#include <QPalette>

#include "scene/colour.h"

namespace toolkit {

// A plain colour as is; a system colour looked up in the palette, which stands in
// for the desktop's table of user-interface colours.
QColor ToQColor(scene::TColor color, const QPalette& palette);
// The same as Qt's packed form of an opaque colour, which costs nothing to make or
// compare.
QRgb ToQRgb(scene::TColor color, const QPalette& palette);

}  // namespace toolkit
