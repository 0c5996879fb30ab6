#pragma once

#include <span>
#include <vector>

#include "rect.h"

namespace scene {

// The union of boxes as the rectangles of its horizontal bands, the form in which
// window systems keep a region: bands from top to bottom, each band's rectangles
// from left to right, none overlapping or touching another of its band, and each
// band as tall as it can be while its columns stay the same. Empty boxes add
// nothing.
std::vector<Rect> UnionBands(std::span<const Rect> boxes);

}  // namespace scene
