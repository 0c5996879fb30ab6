#pragma once

#include <QColor>

// The named colours as a screen shows them (red, green, blue), written out here
// rather than taken from the program, so that a wrong table there shows here.
// Widget and end-to-end tests compare pixels with them:
//
//     using namespace screen;
//     EXPECT_EQ(picture.pixel(290, 200), kYellow);          // a QImage pixel
//     EXPECT_EQ(picture.pixelColor(290, 200), QColor(kYellow));
namespace screen {

inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kMaroon = 0xff800000;
inline constexpr QRgb kGreen = 0xff008000;
inline constexpr QRgb kOlive = 0xff808000;
inline constexpr QRgb kNavy = 0xff000080;
inline constexpr QRgb kGray = 0xff808080;
inline constexpr QRgb kSilver = 0xffc0c0c0;
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kYellow = 0xffffff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kAqua = 0xff00ffff;
inline constexpr QRgb kWhite = 0xffffffff;

}  // namespace screen
