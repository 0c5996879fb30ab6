#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The window icon's pictures as theme_icons makes them at build time.
namespace resources::window_icon_tables {

// The sizes compiled in, in the order the property holds them, as it holds them.
std::span<const std::uint32_t> Compiled();

// Where the drawn picture's own size starts in Compiled().
std::size_t PictureEntry();

// The sizes that follow the compiled ones in the property, each as the whole
// number of times the picture's size it is: at those the theme's pictures are the
// picture's pixels repeated, so the program repeats them itself.
std::span<const std::uint32_t> ScalesAtRunTime();

}  // namespace resources::window_icon_tables
