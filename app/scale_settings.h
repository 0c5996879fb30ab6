#pragma once

// Qt scales every window by QT_SCALE_FACTOR, and each screen by its entry in
// QT_SCREEN_SCALE_FACTORS ("1.5" or "DP-1=1.5", separated by ";"). A factor that is
// not a number from kSmallestScale to kLargestScale leaves no usable window: at 0
// or NaN one that is never shown, below 0 a crash, at 1000 one far off the screen.
// Such a variable is removed before the application object reads it, with one
// warning line on standard error that names it, and the desktop's own scale holds.
inline constexpr double kSmallestScale = 0.5;
inline constexpr double kLargestScale = 8;

void DropUnusableScaleFactors();
