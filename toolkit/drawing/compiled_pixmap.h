#pragma once

#include <QPixmap>

#include "resources/pictures.h"

namespace toolkit {

// A pixmap of a picture compiled in, its pixels exactly.
QPixmap PixmapOf(const resources::Picture& picture);

}  // namespace toolkit
