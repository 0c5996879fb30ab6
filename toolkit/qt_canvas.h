#pragma once

#include <QPalette>
#include <optional>

#include "scene/canvas.h"

class QPainter;

namespace toolkit {

class FigureSprites;

// Draws the scene with a QPainter. Figures arrive as solid bands, so nothing here
// is antialiased and every pixel is exact at any device pixel ratio.
class QtCanvas final : public scene::Canvas {
public:
    // Figures are copied from `sprites` when given, else drawn band by band.
    QtCanvas(QPainter& painter, const QPalette& palette, FigureSprites* sprites = nullptr)
        : painter_(painter), palette_(palette), sprites_(sprites) {}

    void SetClip(const scene::Rect& clip) override;
    void FillRect(const scene::Rect& box, scene::TColor color) override;
    void DrawFigure(const scene::Figure& figure, int x, int y, scene::TColor brush) override;
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override;

private:
    scene::Rect Clipped(const scene::Rect& box) const;

    QPainter& painter_;
    const QPalette& palette_;
    FigureSprites* sprites_;
    std::optional<scene::Rect> clip_;
};

class QtTextMeasurer final : public scene::TextMeasurer {
public:
    scene::Size TextExtent(std::string_view caption, const scene::TFont& font) const override;
};

}  // namespace toolkit
