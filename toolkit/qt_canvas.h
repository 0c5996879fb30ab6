#pragma once

#include <QPalette>

#include "scene/canvas.h"

class QPainter;

namespace toolkit {

// Draws the scene with a QPainter. Figures arrive as solid bands, so nothing here
// is antialiased and every pixel is exact at any device pixel ratio.
class QtCanvas final : public scene::Canvas {
public:
    QtCanvas(QPainter& painter, const QPalette& palette) : painter_(painter), palette_(palette) {}

    void SetClip(const scene::Rect& clip) override;
    void FillRect(const scene::Rect& box, scene::TColor color) override;
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override;

private:
    QPainter& painter_;
    const QPalette& palette_;
};

class QtTextMeasurer final : public scene::TextMeasurer {
public:
    scene::Size TextExtent(std::string_view caption, const scene::TFont& font) const override;
};

}  // namespace toolkit
