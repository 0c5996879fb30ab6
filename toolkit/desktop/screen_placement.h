#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace toolkit {

// Where a window's frame goes so that it lies wholly on the screen's available
// area: where it is when it already does, otherwise moved the least distance that
// brings it on; a frame larger than the area, either way, goes to its top-left corner.
QPoint FramePositionOnScreen(const QRect& frame, const QRect& available);

// Keeps a top-level window wholly on its screen each time it is shown: it opens
// where it was placed when that fits, else as FramePositionOnScreen says. One the
// user may resize that is larger than the screen's available area is made as large
// as the area, and its controls that would end past its edges move in. The frame
// the window manager will put round it is reckoned from the frames it already gave
// this program's windows, and checked again once the window is on screen.
void KeepOnScreen(QWidget* window);

}  // namespace toolkit
