#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "resources/pictures.h"

namespace resources {

// The window icon as an X window's icon property (_NET_WM_ICON) holds it: the drawn
// 32×32 picture and the same picture at the icon theme's other sizes, as the
// theme's pictures are scaled from it (theme_icons). For each size its width, its
// height, then its pixels row by row from the top as ARGB words.
//
// The sizes that are whole multiples of the picture are made as the property is
// written, so that a quarter of a megabyte of pixels is not kept in the program.

// The drawn picture itself, as the property holds it at its own size.
Picture DrawnWindowIcon();

// The property's length in words.
std::size_t WindowIconPropertySize();

// Writes the property into `property`, WindowIconPropertySize() words long.
void WriteWindowIconProperty(std::span<std::uint32_t> property);

}  // namespace resources
