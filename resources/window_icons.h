#pragma once

#include <cstdint>
#include <span>

namespace resources {

// The window icon as an X window's icon property (_NET_WM_ICON) holds it: the drawn
// 32×32 picture and the same picture at the icon theme's other sizes, scaled from it
// at build time as the theme's pictures are (theme_icons). For each size its width,
// its height, then its pixels row by row from the top as ARGB words.
std::span<const std::uint32_t> WindowIconProperty();

}  // namespace resources
