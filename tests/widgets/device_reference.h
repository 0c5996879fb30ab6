#pragma once

#include <QtGlobal>
#include <algorithm>
#include <string_view>

#include "scene/canvas.h"
#include "tests/scene/raster_canvas.h"

// The scene drawn in device pixels as the rules have it: a box covers the device
// pixels from the one nearest to its left edge to the one nearest to its right edge,
// and a figure is the figure of that box in device pixels, with a pen as wide as the
// ratio. At ratio 1 this is the scene's own drawing.
class DeviceReference final : public scene::Canvas {
public:
    DeviceReference(RasterCanvas& pixels, qreal ratio) : pixels_(pixels), ratio_(ratio) {}

    scene::Rect ToDevice(const scene::Rect& box) const {
        const int left = qRound(box.Left * ratio_);
        const int top = qRound(box.Top * ratio_);
        return {left, top, qRound(box.Right() * ratio_) - left,
                qRound(box.Bottom() * ratio_) - top};
    }
    int Pen() const { return std::max(1, qRound(ratio_)); }

    void SetClip(const scene::Rect& clip) override { pixels_.SetClip(ToDevice(clip)); }
    void FillRect(const scene::Rect& box, scene::TColor color) override {
        pixels_.FillRect(ToDevice(box), color);
    }
    void DrawFigure(scene::TShapeType shape, const scene::Rect& box, scene::TColor brush) override {
        const scene::Rect device = ToDevice(box);
        for (const scene::FigureBand& band :
             scene::RasterizeFigure(shape, device.Width, device.Height, Pen())) {
            pixels_.FillRect(band.Box.Translated(device.Left, device.Top),
                             band.Outline ? scene::clBlack : brush);
        }
    }
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override {
        pixels_.DrawText(qRound(x * ratio_), qRound(y * ratio_), caption, font);
    }

private:
    RasterCanvas& pixels_;
    qreal ratio_;
};
