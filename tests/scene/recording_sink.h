#pragma once

#include <ostream>
#include <vector>

#include "scene/panel.h"

// Keeps every area the panel marks for redrawing, in the order marked.
class RecordingSink final : public scene::RedrawSink {
public:
    void Invalidate(const scene::Rect& area) override { marks.push_back(area); }
    void PanelDestroyed() override { panelDestroyed = true; }

    std::vector<scene::Rect> marks;
    bool panelDestroyed = false;
};

namespace scene {
// Lets test failures show boxes as left,top widthxheight.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}
}  // namespace scene
