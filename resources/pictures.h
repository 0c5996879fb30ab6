#pragma once

#include <cstdint>
#include <span>

// The program's small pictures, compiled in from their XPM files at build time
// (theme_icons), so that the program makes its pixmaps of them without reading XPM.
namespace resources {

struct Picture {
    int Width;
    int Height;
    // ARGB words row by row, each pixel opaque or clear and a clear one all zero
    // (theme_icons checks it as it builds them): the same premultiplied or not. They
    // live as long as the program, so a pixmap may share them.
    std::span<const std::uint32_t> Pixels;
};

// The OK buttons' check mark (check_mark.xpm), and at twice its size for screens of
// two device pixels to the pixel (check_mark@2x.xpm).
Picture CheckMark();
Picture CheckMarkAt2x();

}  // namespace resources
