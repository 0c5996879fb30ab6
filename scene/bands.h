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

// The same, made in buffers kept from one union to the next, so that a union made
// on every tick allocates nothing once the buffers have grown.
class BandUnion {
public:
    // The bands of the boxes' union; they hold until the next call.
    std::span<const Rect> Of(std::span<const Rect> boxes);

private:
    std::vector<Rect> byLeft_;
    std::vector<int> cuts_;
    std::vector<Rect> bands_;
};

}  // namespace scene
