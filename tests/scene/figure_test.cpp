/*
 * Rasterizes figures with RasterizeFigure and checks the bands it returns pixel by pixel against
 * geometry worked out separately here. FigureMask paints the bands into a grid, and FigureFault
 * walks that grid and names the first property that fails. The sweep runs FigureFault over
 * thousands of box sizes, while the later tests pin exact numbers for chosen boxes. A mask's
 * Fault() has to be read before its pixels, because painting stops at a band that leaves the box
 * and the rest of the grid then stays empty.
 */
#include "scene/figure.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scene::FigureBand;
using scene::RasterizeFigure;
using scene::Rect;
using scene::TShapeType;

enum class Pixel : unsigned char { Empty, Fill, Outline };

// A rasterized figure as a grid, with every band checked on the way in: a band
// that leaves the box or lands on a pixel already painted is a fault.
class FigureMask {
public:
    // Width and height must not be negative: the casts to size_t would turn them into huge counts.
    // A figure without bands leaves an empty grid and no fault.
    FigureMask(TShapeType shape, int width, int height, int outline = 1)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                  Pixel::Empty) {
        const Rect box{0, 0, width, height};
        for (const FigureBand& band : RasterizeFigure(shape, width, height, outline)) {
            // An empty band is reported with the same text as one that leaves the box. Returning
            // before the paint loops keeps Index from running past the vector.
            if (band.Box.IsEmpty() || band.Box.Intersected(box) != band.Box) {
                fault_ = "band outside the box";
                return;
            }
            bounds_ = bounds_.United(band.Box);
            for (int y = band.Box.Top; y < band.Box.Bottom(); ++y) {
                for (int x = band.Box.Left; x < band.Box.Right(); ++x) {
                    Pixel& p = pixels_[Index(x, y)];
                    // An overlap does not stop the painting. The later band wins the pixel, and
                    // the fault text stays set for the caller.
                    if (p != Pixel::Empty) fault_ = "bands overlap";
                    p = band.Outline ? Pixel::Outline : Pixel::Fill;
                }
            }
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Fault() const { return fault_; }
    // The smallest box holding every band.
    const Rect& Bounds() const { return bounds_; }

    Pixel At(int x, int y) const {
        // Everything beyond the grid counts as empty, so callers may probe past the edges.
        // NearOutside relies on this to see the outside next to a figure that touches the box.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel::Empty;
        return pixels_[Index(x, y)];
    }
    bool In(int x, int y) const { return At(x, y) != Pixel::Empty; }

private:
    // Row by row, with no range check: in a grid 10 wide, (3, 2) is 2 * 10 + 3 = 23. The casts
    // come before the product so that it is not computed in int.
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
    // Grows by one union per band. The circle tests expect a left edge of 3, so the starting Rect
    // must add nothing to the union.
    Rect bounds_;
    // Empty as long as no band broke a rule.
    std::string fault_;
};

bool IsSquareShape(TShapeType shape) {
    return shape == scene::stSquare || shape == scene::stRoundSquare || shape == scene::stCircle;
}

bool IsRoundShape(TShapeType shape) {
    return shape == scene::stRoundRect || shape == scene::stRoundSquare;
}

bool IsEllipseShape(TShapeType shape) {
    return shape == scene::stEllipse || shape == scene::stCircle;
}

// The part of the box a figure may use: all of it, or the centred square whose
// odd leftover pixel goes to the right or bottom margin.
Rect ExpectedExtent(TShapeType shape, int width, int height) {
    if (!IsSquareShape(shape)) return {0, 0, width, height};
    const int side = std::min(width, height);
    // Integer division rounds the near margin down. An 8x5 box gives side 5 and Left 3 / 2 = 1,
    // which leaves 2 columns on the right.
    return {(width - side) / 2, (height - side) / 2, side, side};
}

// Whether the pixel square at (x, y) of an extent touches the closed ellipse inscribed in it.
bool TouchesEllipse(int x, int y, const Rect& e) {
    // The extent must not be empty, since both halves are divisors below. They are kept as doubles
    // so that an odd size has its centre in the middle of a pixel.
    const double a = e.Width / 2.0;
    const double b = e.Height / 2.0;
    const double cx = e.Left + a;
    const double cy = e.Top + b;
    // Clamping the centre into the pixel gives the pixel's nearest point on each axis, which makes
    // both squared terms as small as they can be. For pixel (0, 0) of a 4x4 extent that is (1, 1),
    // and 0.25 + 0.25 = 0.5 touches.
    const double nx = std::clamp(cx, double(x), double(x + 1));
    const double ny = std::clamp(cy, double(y), double(y + 1));
    const double dx = (nx - cx) / a;
    const double dy = (ny - cy) / b;
    return dx * dx + dy * dy <= 1.0 + 1e-9;
}

// The stricter partner of TouchesEllipse: a pixel that passes here must be painted, one that fails
// there must not be. Pixel (0, 0) of a 4x4 extent gives 0.5625 * 2 = 1.125 here, so it lies
// between the two and may go either way. The tolerance is subtracted so that a centre right on the
// curve is not demanded.
bool CentreInsideEllipse(int x, int y, const Rect& e) {
    const double dx = (x + 0.5 - e.Left - e.Width / 2.0) / (e.Width / 2.0);
    const double dy = (y + 0.5 - e.Top - e.Height / 2.0) / (e.Height / 2.0);
    return dx * dx + dy * dy <= 1.0 - 1e-9;
}

// Inside a round figure's corner square of side c (the corner's own coordinates,
// mirrored so that (0, 0) is the outer corner) only the ellipse's quarter is cut away.
bool RoundCornerIn(const FigureMask& cornerEllipse, int x, int y) {
    // With c = 16 only x and y below 8 are looked up in the ellipse. With an odd c = 5 the limit
    // is 2, so the middle row and column count as painted.
    const int c = cornerEllipse.Width();
    return x >= c / 2 || y >= c / 2 || cornerEllipse.In(x, y);
}

// Whether a pixel outside the figure lies within `outline` of (x, y).
bool NearOutside(const FigureMask& mask, int x, int y, int outline) {
    for (int dy = -outline; dy <= outline; ++dy) {
        for (int dx = -outline; dx <= outline; ++dx) {
            // The offsets form a disc, not a square. With a pen of 1 only the four direct
            // neighbours and the pixel itself count, as (1, 1) gives 2 > 1. With a pen of 2 that
            // diagonal counts, but (2, 1) gives 5 > 4 and does not.
            if (dx * dx + dy * dy <= outline * outline && !mask.In(x + dx, y + dy)) return true;
        }
    }
    return false;
}

// The first property of a figure that does not hold, or "" when all hold.
std::string FigureFault(TShapeType shape, int width, int height, int outline = 1) {
    const FigureMask mask(shape, width, height, outline);
    if (!mask.Fault().empty()) return mask.Fault();
    const Rect extent = ExpectedExtent(shape, width, height);
    // Bounds equal to the extent means that the figure reaches all four sides and no band goes
    // beyond them.
    if (mask.Bounds() != extent) return "figure does not fill exactly its extent";

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool in = mask.In(x, y);
            if (in && !extent.Contains(x, y)) return "pixel outside the extent";
            if (!extent.Contains(x, y)) continue;
            // Mirrors within the extent rather than the box, whose margins may differ. With Left 3
            // and Right() 13, column 3 maps to 12.
            const int mx = extent.Left + extent.Right() - 1 - x;
            const int my = extent.Top + extent.Bottom() - 1 - y;
            if (in != mask.In(mx, y)) return "not left-right symmetric";
            if (in != mask.In(x, my)) return "not top-bottom symmetric";
            // Compares both ways, so a fill pixel too near the outside fails as well as an outline
            // pixel too deep inside. A figure thinner than two pens must be outline throughout.
            if (in && NearOutside(mask, x, y, outline) != (mask.At(x, y) == Pixel::Outline)) {
                return "outline is not the pixels within the pen's width of the outside";
            }
            if (IsEllipseShape(shape)) {
                if (CentreInsideEllipse(x, y, extent) && !in)
                    return "pixel inside the ellipse left out";
                if (in && !TouchesEllipse(x, y, extent)) return "pixel away from the ellipse";
            } else if (!IsRoundShape(shape) && !in) {
                // Round shapes are left out here because their corners may be cut; they get their
                // own pass below.
                return "rectangle with a hole";
            }
        }
    }

    if (IsRoundShape(shape)) {
        // The corner size is a quarter of the box's short side, rounded down: 65 gives 16. Below 4
        // it is 0, nothing is rounded, and the whole extent must be painted.
        const int c = std::min(width, height) / 4;
        if (c == 0) {
            for (int y = extent.Top; y < extent.Bottom(); ++y)
                for (int x = extent.Left; x < extent.Right(); ++x)
                    if (!mask.In(x, y)) return "tiny round rectangle with a hole";
            return "";
        }
        // The expected corner comes from the rasterizer's own ellipse, whose shape the ellipse
        // cases check. It uses a pen of 1 whatever the figure's pen, since only painted or not is
        // compared.
        const FigureMask corner(scene::stEllipse, c, c);
        for (int y = extent.Top; y < extent.Bottom(); ++y) {
            for (int x = extent.Left; x < extent.Right(); ++x) {
                // Distance from the nearer vertical and horizontal edges of the extent.
                const int cx = std::min(x - extent.Left, extent.Right() - 1 - x);
                const int cy = std::min(y - extent.Top, extent.Bottom() - 1 - y);
                const bool expected = cx >= c || cy >= c || RoundCornerIn(corner, cx, cy);
                if (mask.In(x, y) != expected) return "corner is not the corner ellipse's quarter";
            }
        }
    }
    return "";
}

std::string ShapeName(TShapeType shape) {
    // Indexed by the enum's value, so the names must stand in the order of TShapeType.
    constexpr std::array names{"Rectangle",   "Square",  "RoundRect",
                               "RoundSquare", "Ellipse", "Circle"};
    return names[static_cast<std::size_t>(shape)];
}

// A shape and the width of its pen: 1 at 96 dpi, more for a box in device pixels.
struct SweepCase {
    TShapeType Shape;
    int Outline;
};

class FigureSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(FigureSweep, EveryBoxSizeGivesASolidSymmetricFigureInsideItsExtent) {
    const auto [shape, outline] = GetParam();
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= 80; ++w)
        for (int h = 1; h <= 80; ++h) sizes.emplace_back(w, h);
    // Beyond the full 80x80 grid: large boxes, long strips one to three pixels thick, and sides
    // that differ by one.
    for (auto [w, h] : std::initializer_list<std::pair<int, int>>{{569, 65},
                                                                  {569, 441},
                                                                  {129, 65},
                                                                  {300, 3},
                                                                  {3, 300},
                                                                  {1000, 1},
                                                                  {1, 1000},
                                                                  {200, 17},
                                                                  {17, 200},
                                                                  {401, 2},
                                                                  {97, 96},
                                                                  {255, 256}}) {
        sizes.emplace_back(w, h);
    }
    int faults = 0;
    for (auto [w, h] : sizes) {
        const std::string fault = FigureFault(shape, w, h, outline);
        if (fault.empty()) continue;
        ADD_FAILURE() << ShapeName(shape) << " pen " << outline << " " << w << "x" << h << ": "
                      << fault;
        // Stops after five failures, so that one broken shape does not report thousands of sizes.
        if (++faults == 5) return;
    }
}

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases;
    for (int outline : {1, 2, 3}) {
        for (TShapeType shape : {scene::stRectangle, scene::stSquare, scene::stRoundRect,
                                 scene::stRoundSquare, scene::stEllipse, scene::stCircle})
            cases.push_back({shape, outline});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllShapes, FigureSweep, testing::ValuesIn(SweepCases()),
                         [](const auto& info) {
                             // Gives names such as Circle and CirclePen2. Googletest needs each
                             // name to be unique and free of spaces and punctuation.
                             const SweepCase& c = info.param;
                             return ShapeName(c.Shape) +
                                    (c.Outline == 1 ? "" : "Pen" + std::to_string(c.Outline));
                         });

TEST(FigureEdgeCases, EmptyBoxHasNoFigure) {
    // Calls RasterizeFigure directly, because FigureMask cannot size a grid from a negative width
    // or height.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {10, -5}, {0, 0}}) {
        EXPECT_TRUE(RasterizeFigure(scene::stEllipse, w, h).empty()) << w << "x" << h;
        EXPECT_TRUE(RasterizeFigure(scene::stRectangle, w, h).empty()) << w << "x" << h;
    }
}

struct CircleCase {
    int Width, Height;
    int Offset, Diameter;  // the circle's square, horizontally
    // Googletest finds this by argument lookup and prints the box size instead of raw bytes.
    friend void PrintTo(const CircleCase& c, std::ostream* os) {
        *os << c.Width << "x" << c.Height;
    }
};

class CircleGeometry : public testing::TestWithParam<CircleCase> {};

TEST_P(CircleGeometry, CircleIsTheEllipseOfTheCentredSquare) {
    const CircleCase c = GetParam();
    const FigureMask circle(scene::stCircle, c.Width, c.Height);
    ASSERT_EQ(circle.Fault(), "");
    EXPECT_EQ(circle.Bounds(), (Rect{c.Offset, 0, c.Diameter, c.Diameter}));

    // Drawn in a grid of its own from (0, 0), so the circle's columns are shifted by Offset. In
    // the margins the shifted x falls outside that grid and reads Empty, which checks that the
    // margins are bare.
    const FigureMask round(scene::stEllipse, c.Diameter, c.Diameter);
    for (int y = 0; y < c.Height; ++y) {
        for (int x = 0; x < c.Width; ++x) {
            ASSERT_EQ(circle.At(x, y), round.At(x - c.Offset, y)) << x << "," << y;
            // A circle looks the same mirrored along its diagonal.
            if (x >= c.Offset && x < c.Offset + c.Diameter) {
                // The listed boxes are never taller than wide and the diameter equals the height,
                // so Offset + y stays inside the square.
                ASSERT_EQ(circle.In(x, y), circle.In(c.Offset + y, x - c.Offset)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AquariumCircles, CircleGeometry,
                         testing::Values(CircleCase{17, 10, 3, 10},  // the eye: margins 3 and 4
                                         CircleCase{65, 25, 20, 25}, CircleCase{65, 20, 22, 20},
                                         CircleCase{65, 15, 25, 15}, CircleCase{25, 25, 0, 25}));

TEST(CircleGeometry, TallBoxCentresTheSquareVerticallyWithTheOddRowBelow) {
    // 17 - 10 leaves 7 rows: 3 above the square and 4 below it.
    const FigureMask circle(scene::stCircle, 10, 17);
    EXPECT_EQ(circle.Bounds(), (Rect{0, 3, 10, 10}));
}

TEST(RoundRectGeometry, ChestCornersAreQuartersOfASixteenPixelEllipse) {
    const FigureMask chest(scene::stRoundRect, 129, 65);
    ASSERT_EQ(chest.Fault(), "");
    // The short side 65 / 4 gives 16, and each corner takes an 8x8 quarter. The last column is 128
    // and the last row 64, hence the mirrored indices below.
    const FigureMask corner(scene::stEllipse, 16, 16);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Pixel expected = corner.At(x, y);
            EXPECT_EQ(chest.At(x, y), expected) << x << "," << y;
            EXPECT_EQ(chest.At(128 - x, y), expected) << x << "," << y;
            EXPECT_EQ(chest.At(x, 64 - y), expected) << x << "," << y;
            EXPECT_EQ(chest.At(128 - x, 64 - y), expected) << x << "," << y;
        }
    }
    // The corner really is cut: its outer pixel is water, the edges start inside.
    EXPECT_FALSE(chest.In(0, 0));
    // Straight edges everywhere else: full rows and columns, outlined only on the rim.
    for (int y = 8; y <= 56; ++y) {
        EXPECT_EQ(chest.At(0, y), Pixel::Outline) << y;
        EXPECT_EQ(chest.At(128, y), Pixel::Outline) << y;
    }
    // Columns 0 to 7 and 121 to 128 belong to the corners, so the straight edge runs from 8 to
    // 120.
    for (int x = 8; x <= 120; ++x) {
        EXPECT_EQ(chest.At(x, 0), Pixel::Outline) << x;
        EXPECT_EQ(chest.At(x, 64), Pixel::Outline) << x;
        EXPECT_EQ(chest.At(x, 1), Pixel::Fill) << x;
    }
}

}  // namespace
