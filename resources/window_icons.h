#pragma once

#include <cstdint>
#include <span>

namespace resources {

// The window icon at the icon theme's sizes besides the drawn 32×32 picture, scaled
// from it at build time as the theme's pictures are (theme_icons).
struct WindowIconPicture {
    int Size;
    // Size × Size premultiplied ARGB32 pixels, row by row from the top.
    const std::uint32_t* Pixels;
};

std::span<const WindowIconPicture> WindowIconPictures();

}  // namespace resources
