#include "bands.h"

#include <algorithm>

namespace scene {

// A tick hands over eight boxes, so this is made for a handful: the rows are cut
// at every top and bottom, and each strip between two cuts gets the columns of the
// boxes that cover it, merged from left to right. A strip whose columns are those
// of the strip just above it makes that band taller instead of starting a band.
std::span<const Rect> BandUnion::Of(std::span<const Rect> boxes) {
    std::vector<Rect>& byLeft = byLeft_;
    std::vector<int>& cuts = cuts_;
    std::vector<Rect>& bands = bands_;
    byLeft.clear();
    cuts.clear();
    bands.clear();
    for (const Rect& b : boxes) {
        if (b.IsEmpty()) continue;
        byLeft.push_back(b);
        cuts.push_back(b.Top);
        cuts.push_back(b.Bottom());
    }
    std::sort(byLeft.begin(), byLeft.end(),
              [](const Rect& a, const Rect& b) { return a.Left < b.Left; });
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::size_t above = 0;      // where the band ending at this strip starts in `bands`
    bool touchesAbove = false;  // whether there is one
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int top = cuts[i];
        const int height = cuts[i + 1] - top;
        const std::size_t start = bands.size();
        for (const Rect& b : byLeft) {
            if (b.Top > top || b.Bottom() < top + height) continue;
            if (bands.size() > start && b.Left <= bands.back().Right()) {
                Rect& last = bands.back();
                last.Width = std::max(last.Right(), b.Right()) - last.Left;
            } else {
                bands.push_back({b.Left, top, b.Width, height});
            }
        }
        const std::size_t count = bands.size() - start;
        if (count == 0) {
            touchesAbove = false;
            continue;
        }
        const auto sameColumns = [](const Rect& a, const Rect& b) {
            return a.Left == b.Left && a.Width == b.Width;
        };
        const auto strip = bands.begin() + static_cast<long>(start);
        if (touchesAbove && start - above == count &&
            std::equal(strip, bands.end(), bands.begin() + static_cast<long>(above), sameColumns)) {
            for (std::size_t k = above; k < start; ++k) bands[k].Height += height;
            bands.resize(start);
        } else {
            above = start;
        }
        touchesAbove = true;
    }
    return bands;
}

std::vector<Rect> UnionBands(std::span<const Rect> boxes) {
    BandUnion made;
    const std::span<const Rect> bands = made.Of(boxes);
    return {bands.begin(), bands.end()};
}

}  // namespace scene
