#pragma once

#include <span>
#include <vector>

#include "bands.h"
#include "canvas.h"
#include "element.h"

namespace scene {

// Receives the areas, in panel coordinates, that must be redrawn.
class RedrawSink {
public:
    virtual ~RedrawSink() = default;
    virtual void Invalidate(const Rect& area) = 0;
    // Several marks at once, as the bands of their union (see UnionBands). By
    // default each rectangle is marked on its own.
    virtual void InvalidateBands(std::span<const Rect> bands) {
        for (const Rect& r : bands) Invalidate(r);
    }
    // The panel is being destroyed and must not be painted or told anything again.
    // A window destroys its scene before its child widgets, so whatever shows the
    // panel usually outlives it.
    virtual void PanelDestroyed() {}
};

// The water: a raised frame, a colour, and an ordered list of elements drawn over it.
class TPanel {
public:
    TPanel() = default;
    ~TPanel();
    TPanel(const TPanel&) = delete;
    TPanel& operator=(const TPanel&) = delete;

    int Left() const { return box_.Left; }
    int Top() const { return box_.Top; }
    int Width() const { return box_.Width; }
    int Height() const { return box_.Height; }
    // The panel's box on its window.
    const Rect& BoundsRect() const { return box_; }
    // The panel's own area in its coordinates, where elements are drawn.
    Rect ClientRect() const { return {0, 0, box_.Width, box_.Height}; }

    void SetLeft(int left) { SetBounds({left, box_.Top, box_.Width, box_.Height}); }
    void SetTop(int top) { SetBounds({box_.Left, top, box_.Width, box_.Height}); }
    void SetWidth(int width) { SetBounds({box_.Left, box_.Top, width, box_.Height}); }
    void SetHeight(int height) { SetBounds({box_.Left, box_.Top, box_.Width, height}); }
    void SetBounds(const Rect& box);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Appends an element to the drawing order; the panel does not own it.
    void Add(TElement& element);
    const std::vector<TElement*>& Elements() const { return elements_; }

    void SetRedrawSink(RedrawSink* sink) { sink_ = sink; }
    // Marks an area, clipped to the panel, for redrawing.
    void Invalidate(const Rect& area) const;

    // While a batch lives the panel holds its marks back, and when the outermost
    // batch ends it hands the sink their union in one call. Each mark a window
    // system takes costs it a region operation; a tick moves four shapes and marks
    // eight boxes.
    class MarkBatch {
    public:
        explicit MarkBatch(const TPanel& panel) : panel_(panel) { ++panel_.batchDepth_; }
        ~MarkBatch() {
            if (--panel_.batchDepth_ == 0) panel_.SendHeldMarks();
        }
        MarkBatch(const MarkBatch&) = delete;
        MarkBatch& operator=(const MarkBatch&) = delete;

    private:
        const TPanel& panel_;
    };

    // Draws the frame, the water and every visible element meeting the area.
    void Paint(Canvas& canvas, const Rect& area) const;

private:
    // Shapes that overlap, one after the other in the drawing order, drawn together
    // in `Clip`; Begin == End when there is none.
    struct Picture {
        std::size_t Begin = 0;
        std::size_t End = 0;
        Rect Clip;
        bool OnWater = false;  // only the water lies beneath them in the clip
    };
    static constexpr std::size_t kMostInPicture = 8;
    // The first run of overlapping shapes that meets `dirty`.
    Picture FirstPicture(const Rect& dirty) const;
    void PaintBackground(Canvas& canvas) const;
    // Whether only the water lies under `clip` when the element at `index` is drawn.
    bool OnlyWaterBeneath(const Rect& clip, std::size_t index) const;
    void SendHeldMarks() const;

    Rect box_{0, 0, 185, 41};
    TColor color_ = clBtnFace;
    std::vector<TElement*> elements_;
    RedrawSink* sink_ = nullptr;
    mutable int batchDepth_ = 0;
    mutable std::vector<Rect> heldMarks_;
    mutable BandUnion heldUnion_;
};

}  // namespace scene
