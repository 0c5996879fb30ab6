#include "figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace scene {
namespace {

// First and last column of a row, inclusive; First > Last for an empty row.
struct Span {
    int First = 0;
    int Last = -1;
};

bool IsSquareShape(TShapeType shape) {
    return shape == stSquare || shape == stRoundSquare || shape == stCircle;
}

// The ellipse inscribed in a width by height box. A pixel belongs to it when the
// ellipse covers the pixel's centre, scanning rows and columns both so that flat
// and narrow ellipses have no gaps; the middle row(s) always span the full width
// and every row keeps at least its middle pixel(s), so the figure fills its box.
std::vector<Span> EllipseSpans(int width, int height) {
    const double a = width / 2.0;
    const double b = height / 2.0;
    constexpr double kSlack = 1e-9;

    // For each column, the first row whose centre lies inside the ellipse.
    std::vector<int> firstRowOfColumn(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double dx = (x + 0.5 - a) / a;
        const double halfHeight = b * std::sqrt(std::max(0.0, 1.0 - dx * dx));
        firstRowOfColumn[static_cast<std::size_t>(x)] =
            static_cast<int>(std::ceil(b - halfHeight - 0.5 - kSlack));
    }

    std::vector<Span> spans(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int mirrored = std::min(y, height - 1 - y);
        const bool middleRow = mirrored == (height - 1) / 2;
        int first = 0;
        if (!middleRow) {
            const double dy = (y + 0.5 - b) / b;
            const double halfWidth = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
            first = static_cast<int>(std::ceil(a - halfWidth - 0.5 - kSlack));
            for (int x = 0; x < first; ++x) {
                if (firstRowOfColumn[static_cast<std::size_t>(x)] <= mirrored) {
                    first = x;
                    break;
                }
            }
            first = std::clamp(first, 0, (width - 1) / 2);
        }
        spans[static_cast<std::size_t>(y)] = {first, width - 1 - first};
    }
    return spans;
}

std::vector<Span> RoundRectSpans(int width, int height) {
    const int corner = std::min(width, height) / 4;
    std::vector<Span> spans(static_cast<std::size_t>(height), Span{0, width - 1});
    if (corner < 2) return spans;
    const std::vector<Span> ellipse = EllipseSpans(corner, corner);
    const int cornerRows = corner / 2;
    for (int y = 0; y < cornerRows; ++y) {
        const int topInset = ellipse[static_cast<std::size_t>(y)].First;
        const int bottomInset = ellipse[static_cast<std::size_t>(corner - 1 - y)].First;
        spans[static_cast<std::size_t>(y)] = {topInset, width - 1 - topInset};
        spans[static_cast<std::size_t>(height - 1 - y)] = {bottomInset, width - 1 - bottomInset};
    }
    return spans;
}

struct Segment {
    int First;
    int Last;
    bool Outline;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// A row's segments: its outline alone, or outline, fill and outline; kept in place,
// as a figure has a row for every pixel of its height.
struct RowSegments {
    std::array<Segment, 3> Items{};
    std::size_t Count = 0;

    void Add(const Segment& segment) { Items[Count++] = segment; }
    std::span<const Segment> All() const { return {Items.data(), Count}; }
    friend bool operator==(const RowSegments& a, const RowSegments& b) {
        return std::ranges::equal(a.All(), b.All());
    }
};

// How far a row `rows` away may reach in from each end and still lie within `outline`
// of a pixel: the half-width of a disc of that radius at that row.
int DiscHalfWidth(int outline, int rows) {
    return static_cast<int>(std::floor(std::sqrt(double(outline * outline - rows * rows)) + 1e-9));
}

// Splits each row into outline and fill: a pixel is outline when a pixel outside the
// figure lies within `outline` of it. Width 1 makes the 4-neighbours the test.
std::vector<RowSegments> OutlineAndFill(const std::vector<Span>& spans, int outline) {
    const int height = static_cast<int>(spans.size());
    std::vector<RowSegments> rows(spans.size());
    for (int y = 0; y < height; ++y) {
        const Span& s = spans[static_cast<std::size_t>(y)];
        auto& row = rows[static_cast<std::size_t>(y)];
        if (s.First > s.Last) continue;
        // The figure's rows are single spans, so the fill is the intersection of the
        // spans around, each pulled in by the disc's half-width at its distance.
        int inner = s.First;
        int innerLast = s.Last;
        for (int dy = -outline; dy <= outline && inner <= innerLast; ++dy) {
            const int ny = y + dy;
            if (ny < 0 || ny >= height) {
                inner = innerLast + 1;
                break;
            }
            const Span& n = spans[static_cast<std::size_t>(ny)];
            const int reach = DiscHalfWidth(outline, std::abs(dy));
            inner = std::max(inner, n.First + reach);
            innerLast = std::min(innerLast, n.Last - reach);
        }
        if (inner > innerLast) {
            row.Add({s.First, s.Last, true});
            continue;
        }
        row.Add({s.First, inner - 1, true});
        row.Add({inner, innerLast, false});
        row.Add({innerLast + 1, s.Last, true});
    }
    return rows;
}

}  // namespace

Rect FigureExtent(TShapeType shape, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (!IsSquareShape(shape)) return {0, 0, width, height};
    const int side = std::min(width, height);
    return {(width - side) / 2, (height - side) / 2, side, side};
}

std::vector<FigureBand> RasterizeFigure(TShapeType shape, int width, int height, int outline) {
    const Rect extent = FigureExtent(shape, width, height);
    if (extent.IsEmpty()) return {};

    std::vector<Span> spans;
    switch (shape) {
        case stEllipse:
        case stCircle:
            spans = EllipseSpans(extent.Width, extent.Height);
            break;
        case stRoundRect:
        case stRoundSquare:
            spans = RoundRectSpans(extent.Width, extent.Height);
            break;
        case stRectangle:
        case stSquare:
            spans.assign(static_cast<std::size_t>(extent.Height), Span{0, extent.Width - 1});
            break;
    }
    const auto rows = OutlineAndFill(spans, std::max(1, outline));

    // Rows with the same segments merge into taller bands: a rectangle is five bands.
    std::vector<FigureBand> bands;
    std::size_t y = 0;
    while (y < rows.size()) {
        std::size_t end = y + 1;
        while (end < rows.size() && rows[end] == rows[y]) ++end;
        for (const Segment& seg : rows[y].All()) {
            bands.push_back({{extent.Left + seg.First, extent.Top + static_cast<int>(y),
                              seg.Last - seg.First + 1, static_cast<int>(end - y)},
                             seg.Outline});
        }
        y = end;
    }
    return bands;
}

}  // namespace scene
