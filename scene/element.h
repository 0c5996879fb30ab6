#pragma once

#include <string>

#include "canvas.h"
#include "figure.h"
#include "rect.h"

namespace scene {

class TPanel;
class TShape;

// What the water panel's elements have in common: a name, a box in the panel's
// coordinates and a visibility flag. Every setter that really changes something
// marks the area to redraw on the panel; setting the current value marks nothing.
class TElement {
public:
    explicit TElement(std::string name, Rect box = {0, 0, 65, 65});
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    const std::string& Name() const { return name_; }

    int Left() const { return box_.Left; }
    int Top() const { return box_.Top; }
    int Width() const { return box_.Width; }
    int Height() const { return box_.Height; }
    bool Visible() const { return visible_; }
    const Rect& BoundsRect() const { return box_; }

    void SetLeft(int left) { SetBounds({left, box_.Top, box_.Width, box_.Height}); }
    void SetTop(int top) { SetBounds({box_.Left, top, box_.Width, box_.Height}); }
    void SetWidth(int width) { SetBounds({box_.Left, box_.Top, width, box_.Height}); }
    void SetHeight(int height) { SetBounds({box_.Left, box_.Top, box_.Width, height}); }
    void SetBounds(const Rect& box);
    void SetVisible(bool visible);

    // Draws the element in panel coordinates; the caller has clipped to its box.
    virtual void Paint(Canvas& canvas) const = 0;
    // The element as a shape, or null when it is none.
    virtual const TShape* AsShape() const { return nullptr; }

protected:
    // Marks the element's box for redrawing when it is shown.
    void Changed() const;

private:
    friend class TPanel;
    std::string name_;
    Rect box_;
    bool visible_ = true;
    TPanel* parent_ = nullptr;
};

class TShape final : public TElement {
public:
    explicit TShape(std::string name, TShapeType shape = stRectangle, Rect box = {0, 0, 65, 65},
                    TColor brush = clWhite);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    TColor BrushColor() const { return brush_; }
    void SetBrushColor(TColor color);

    // The figure is the canvas's to make and keep: it depends on the shape type and
    // the size in the canvas's own pixels, which only the canvas knows.
    void Paint(Canvas& canvas) const override;
    const TShape* AsShape() const override { return this; }
    PlacedFigure Placed() const { return {shape_, BoundsRect(), brush_}; }

private:
    TShapeType shape_;
    TColor brush_;
};

class TLabel final : public TElement {
public:
    explicit TLabel(std::string name, std::string caption = {}, Rect box = {0, 0, 65, 13});

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(TFont font);

    // Sizes the box to the caption on one line in the label's font; later moves keep it.
    void AutoSize(const TextMeasurer& measurer);

    void Paint(Canvas& canvas) const override;

private:
    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
};

}  // namespace scene
