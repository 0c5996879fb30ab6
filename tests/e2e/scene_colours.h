#pragma once

#include <QColor>

namespace e2e {

// The named colours as a screen shows them (red, green, blue), written out
// here rather than taken from the program, so a wrong table there shows here.
inline constexpr QRgb kNavy = 0xff000080;
inline constexpr QRgb kYellow = 0xffffff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kOlive = 0xff808000;
inline constexpr QRgb kAqua = 0xff00ffff;
inline constexpr QRgb kGray = 0xff808080;
inline constexpr QRgb kMaroon = 0xff800000;

}  // namespace e2e
