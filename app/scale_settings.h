#pragma once

// Qt scales every window by QT_SCALE_FACTOR, and each screen by its entry in
// QT_SCREEN_SCALE_FACTORS ("1.5" or "DP-1=1.5", separated by ";"). A factor that is
// not a number from kSmallestScale to kLargestScale leaves no usable window: at 0
// or NaN one that is never shown, below 0 a crash, at 1000 one far off the screen.
// Such a variable is removed before the application object reads it, with one
// warning line on standard error that names it, and the desktop's own scale holds.
// A usable screen factor below 1 is moved into QT_SCALE_FACTOR, as Qt 6.8 takes a
// screen's factor below 1 as 1.
inline constexpr double kSmallestScale = 0.5;
inline constexpr double kLargestScale = 8;

void DropUnusableScaleFactors();

class QWidget;

// Where the main window does not fit its screen's available area at a scale above 1
// that Qt has come to (the user's or the desktop's), with room for a window manager's
// frame round it, the program starts again, the same executable with the same
// arguments, at the largest scale it fits at, rounded down to a hundredth and not
// below 1: QT_SCALE_FACTOR multiplied by how much smaller that is (never below
// kSmallestScale), as Qt reads the factor only as it starts. Where the window fits,
// nothing changes.
void StartAgainAtAScaleTheWindowFits(const QWidget& mainWindow, char* argv[]);
