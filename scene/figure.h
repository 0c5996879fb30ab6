#pragma once

#include <vector>

#include "rect.h"

namespace scene {

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// One solid rectangle of a rasterized figure: either the black outline or the fill.
struct FigureBand {
    Rect Box;
    bool Outline = false;
    friend bool operator==(const FigureBand&, const FigureBand&) = default;
};

// The figure of a shape drawn in a box of width by height pixels, in the box's own
// coordinates, as non-overlapping bands. Every band lies inside the box; the figure
// is symmetric and reaches the first and last column and row of the figure's extent
// (the centred square for squares and circles). Pixels of the box outside the
// figure are in no band, so whatever lies beneath shows through. The outline is the
// pen's width in pixels: a pixel is outline when a pixel outside the figure lies
// within that distance of it, so width 1 is the pixels with a 4-neighbour outside.
std::vector<FigureBand> RasterizeFigure(TShapeType shape, int width, int height, int outline = 1);

// The part of the box the figure is drawn in: the whole box, or the centred square
// of side min(width, height) for squares and circles, the odd pixel going right or down.
Rect FigureExtent(TShapeType shape, int width, int height);

}  // namespace scene
