#pragma once

#include <ostream>
#include <vector>

#include "scene/panel.h"

// The one recording redraw sink of the tests: it keeps every area the panel
// marks for redrawing, in the order marked, and counts the unions of marks it is
// handed at once (their bands are kept as marks).
//
//     RecordingSink sink;                 // declared before the scene: it outlives it
//     scene::Aquarium aquarium{timers};
//     aquarium.Panel1.SetRedrawSink(&sink);
//     aquarium.Shape1.SetLeft(100);
//     // sink.marks: the body's old box, then its new one
class RecordingSink final : public scene::RedrawSink {
public:
    void Invalidate(const scene::Rect& area) override { marks.push_back(area); }
    void InvalidateBands(std::span<const scene::Rect> bands) override {
        ++unions;
        RedrawSink::InvalidateBands(bands);
    }
    void PanelDestroyed() override { panelDestroyed = true; }

    std::vector<scene::Rect> marks;
    int unions = 0;
    bool panelDestroyed = false;
};

namespace scene {
// Lets test failures show boxes as left,top widthxheight.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}
}  // namespace scene
