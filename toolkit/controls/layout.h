#pragma once

class QWidget;

namespace toolkit {

// What a Qt Designer layout cannot say by itself, carried in dynamic properties
// and applied once the layout is loaded:
//   fontHeight (int)      on any widget: a negative value is its font's height in pixels
//                         (as fitted, see FittedPixelSize), and the font's family is set
//                         as the name of its installed stand-in (see InstalledFamily);
//   designLeft, designTop on a window: where its frame goes on the screen, or as
//                         near as keeps it wholly on the screen (see KeepOnScreen);
//   fitted (bool)         on a window: its client area stays at its designed size;
//   windowRole (string)   on a window: its WM_WINDOW_ROLE on X11, by which a window
//                         manager's rule tells the program's windows apart.
void ApplyLayoutProperties(QWidget* window);

// The fonts alone, again after their fitted sizes have changed.
void ApplyLayoutFonts(QWidget* window);

}  // namespace toolkit
