/*
 * Keeps an ordered list of elements on a coloured panel, turns changes into redraw marks and
 * paints the part asked for. Marks go through Invalidate, which clips them and either passes them
 * to the sink or holds them until the outermost batch ends. Painting runs from back to front: the
 * background, then the elements in the order they were added, with one run of overlapping shapes
 * drawn in a single call.
 */
#include "panel.h"

#include <array>

namespace scene {

TPanel::~TPanel() {
    if (sink_ != nullptr) sink_->PanelDestroyed();
}

void TPanel::SetBounds(const Rect& box) {
    if (box == box_) return;
    box_ = box;
    Invalidate(ClientRect());
}

void TPanel::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Invalidate(ClientRect());
}

void TPanel::Add(TElement& element) {
    element.parent_ = this;
    elements_.push_back(&element);
    if (element.Visible()) Invalidate(element.BoundsRect());
}

void TPanel::Invalidate(const Rect& area) const {
    // Without a sink a mark is dropped, even inside a batch.
    if (sink_ == nullptr) return;
    const Rect clipped = area.Intersected(ClientRect());
    if (clipped.IsEmpty()) return;
    if (batchDepth_ > 0) {
        heldMarks_.push_back(clipped);
    } else {
        sink_->Invalidate(clipped);
    }
}

void TPanel::SendHeldMarks() const {
    if (heldMarks_.empty()) return;
    const std::span<const Rect> bands = heldUnion_.Of(heldMarks_);
    // The bands are still read after this, so they must not point into heldMarks_.
    heldMarks_.clear();
    if (sink_ != nullptr) sink_->InvalidateBands(bands);
}

void TPanel::PaintBackground(Canvas& canvas) const {
    const int w = box_.Width;
    const int h = box_.Height;
    // Raised frame: light on the left and top, shadow on the right and bottom,
    // the top-right and bottom-left corners in shadow.
    canvas.FillRect({0, 0, w - 1, 1}, clBtnHighlight);
    canvas.FillRect({0, 1, 1, h - 2}, clBtnHighlight);
    canvas.FillRect({w - 1, 0, 1, h}, clBtnShadow);
    canvas.FillRect({0, h - 1, w - 1, 1}, clBtnShadow);
    canvas.FillRect({1, 1, w - 2, h - 2}, color_);
}

// A fish is four shapes drawn over each other in a row; put down as one picture it
// costs one copy, or one blend, instead of four figures laid over each other.
TPanel::Picture TPanel::FirstPicture(const Rect& dirty) const {
    std::size_t i = 0;
    while (i < elements_.size()) {
        const TElement& first = *elements_[i];
        if (!first.Visible() || first.AsShape() == nullptr) {
            ++i;
            continue;
        }
        Rect united = first.BoundsRect();
        std::size_t end = i + 1;
        // A hidden element or one that is no shape ends the run, so the drawing order is kept. The
        // limit matches the array that Paint fills.
        while (end < elements_.size() && end - i < kMostInPicture) {
            const TElement& next = *elements_[end];
            if (!next.Visible() || next.AsShape() == nullptr ||
                !next.BoundsRect().Intersects(united))
                break;
            united = united.United(next.BoundsRect());
            ++end;
        }
        const Rect clip = dirty.Intersected(united);
        if (end - i >= 2 && !clip.IsEmpty()) return {i, end, clip, OnlyWaterBeneath(clip, i)};
        // A lone shape, or a run outside the dirty area, is passed over whole; the search goes on
        // at the element that ended it.
        i = end;
    }
    return {};
}

void TPanel::Paint(Canvas& canvas, const Rect& area) const {
    const Rect dirty = area.Intersected(ClientRect());
    if (dirty.IsEmpty()) return;
    const Picture picture = FirstPicture(dirty);
    canvas.SetClip(dirty);
    PaintBackground(canvas);
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        // Without a run both ends are 0, which would match the first element, hence the first
        // test.
        if (picture.End > picture.Begin && i == picture.Begin) {
            std::array<PlacedFigure, kMostInPicture> figures;
            for (std::size_t k = picture.Begin; k < picture.End; ++k)
                figures[k - picture.Begin] = elements_[k]->AsShape()->Placed();
            canvas.SetClip(picture.Clip);
            if (picture.OnWater) canvas.SetPlainBeneath(color_);
            canvas.DrawFigures(std::span(figures.data(), picture.End - picture.Begin));
            // The loop's own step then lands on End: a run from 2 to 6 sets 5 and goes on at 6.
            i = picture.End - 1;
            continue;
        }
        const TElement& element = *elements_[i];
        if (!element.Visible()) continue;
        const Rect clip = dirty.Intersected(element.BoundsRect());
        if (clip.IsEmpty()) continue;
        canvas.SetClip(clip);
        if (OnlyWaterBeneath(clip, i)) canvas.SetPlainBeneath(color_);
        element.Paint(canvas);
    }
}

// Inside the frame and under no element drawn before.
bool TPanel::OnlyWaterBeneath(const Rect& clip, std::size_t index) const {
    const Rect water{1, 1, box_.Width - 2, box_.Height - 2};
    // The clip must lie wholly inside the frame. In a panel of 185 by 41 the water is columns 1 to
    // 183 and rows 1 to 39, so a clip starting at column 0 fails.
    if (clip.Intersected(water) != clip) return false;
    for (std::size_t i = 0; i < index; ++i) {
        if (elements_[i]->Visible() && elements_[i]->BoundsRect().Intersects(clip)) return false;
    }
    return true;
}

}  // namespace scene
