/*
 * Colour values packed into one integer, with helpers that take them apart and build them.
 */
#pragma once

#include <cstdint>

namespace scene {

// 0x00BBGGRR for a plain colour; 0x80000000 plus an index into the desktop's
// table of user-interface colours for a system colour, looked up when drawn.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// The top bit tells the two kinds apart; a plain colour uses only the low 24 bits.
inline constexpr TColor kSystemColorFlag = 0x80000000;
inline constexpr TColor clWindowText = kSystemColorFlag | 0x08;
inline constexpr TColor clBtnFace = kSystemColorFlag | 0x0F;
inline constexpr TColor clBtnShadow = kSystemColorFlag | 0x10;
inline constexpr TColor clBtnHighlight = kSystemColorFlag | 0x14;

constexpr bool IsSystemColor(TColor c) {
    return (c & kSystemColorFlag) != 0;
}
// Clears the flag and keeps the rest: clBtnFace, 0x8000000F, gives 15. Only meaningful when
// IsSystemColor holds.
constexpr int SystemColorIndex(TColor c) {
    return static_cast<int>(c & ~kSystemColorFlag);
}

// The channel readers expect a plain colour. On a system colour they would read the bytes of its
// index.
constexpr int RedOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
// Channels wrap instead of saturating, as only the low eight bits are kept: 256 becomes 0 and -1
// becomes 255. Rgb(255, 255, 0) is 0x00FFFF, clYellow.
constexpr TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r & 0xFF) | static_cast<TColor>(g & 0xFF) << 8 |
           static_cast<TColor>(b & 0xFF) << 16;
}

}  // namespace scene
