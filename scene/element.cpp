/*
 * Keeps the state of the panel's elements and tells the panel which area each change makes stale.
 * Setters return early on an equal value, otherwise store it and invalidate the element's box
 * through the parent. An element without a parent just stores the value. Painting reads the stored
 * state and changes nothing.
 */
#include "element.h"

#include <utility>

#include "panel.h"

namespace scene {

TElement::TElement(std::string name, Rect box) : name_(std::move(name)), box_(box) {}

void TElement::SetBounds(const Rect& box) {
    if (box == box_) return;
    // Called on both sides of the assignment: first to mark the area being left, then the one now
    // covered. Without the first call a moved element would leave its old picture behind.
    Changed();
    box_ = box;
    Changed();
}

void TElement::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Goes round Changed(), which skips hidden elements: when hiding, visible_ is already false
    // here and the vacated area would stay unmarked.
    if (parent_ != nullptr) parent_->Invalidate(box_);
}

void TElement::Changed() const {
    if (visible_ && parent_ != nullptr) parent_->Invalidate(box_);
}

TShape::TShape(std::string name, TShapeType shape, Rect box, TColor brush)
    : TElement(std::move(name), box), shape_(shape), brush_(brush) {}

void TShape::SetShape(TShapeType shape) {
    if (shape == shape_) return;
    shape_ = shape;
    Changed();
}

void TShape::SetBrushColor(TColor color) {
    if (color == brush_) return;
    brush_ = color;
    Changed();
}

void TShape::Paint(Canvas& canvas) const {
    canvas.DrawFigure(shape_, BoundsRect(), brush_);
}

TLabel::TLabel(std::string name, std::string caption, Rect box)
    : TElement(std::move(name), box), caption_(std::move(caption)) {}

void TLabel::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Changed();
}

void TLabel::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TLabel::SetFont(TFont font) {
    if (font == font_) return;
    font_ = std::move(font);
    Changed();
}

// Uses the caption and font of this moment. Their setters leave the box alone, so call this again
// after changing either.
void TLabel::AutoSize(const TextMeasurer& measurer) {
    const Size extent = measurer.TextExtent(caption_, font_);
    SetBounds({Left(), Top(), extent.Width, extent.Height});
}

void TLabel::Paint(Canvas& canvas) const {
    // DrawText paints no background, so the label's own colour goes down first.
    canvas.FillRect(BoundsRect(), color_);
    canvas.DrawText(Left(), Top(), caption_, font_);
}

}  // namespace scene
