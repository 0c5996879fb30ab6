#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QTransform>
#include <optional>

#include "scene/canvas.h"

class QPainter;

namespace toolkit {

class FigureSprites;

// A scene box as Qt's rectangle of the same pixels.
QRect ToQRect(const scene::Rect& r);

// Draws the scene with a QPainter. Figures arrive as solid bands, so nothing here
// is antialiased and every pixel is exact. On a screen of more than one device pixel
// to the 96-dpi pixel, rectangles and figures are drawn in device pixels: each box
// has its edges at the device pixels nearest to them, and a figure is rasterized
// for that box in device pixels with a pen as wide as the ratio, by the same rules
// as at 96 dpi, so that ellipses are as sharp as the text beside them.
class QtCanvas final : public scene::Canvas {
public:
    // Figures are copied from `sprites` when given and the figure has been drawn
    // before, else drawn band by band.
    QtCanvas(QPainter& painter, const QPalette& palette, FigureSprites* sprites = nullptr);

    void SetClip(const scene::Rect& clip) override;
    void SetPlainBeneath(std::optional<scene::TColor> color) override;
    void FillRect(const scene::Rect& box, scene::TColor color) override;
    void DrawFigure(const scene::Figure& figure, int x, int y, scene::TColor brush) override;
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override;

    // The device pixels a box covers: from the device pixel nearest to its left edge
    // up to the one nearest to its right edge, and the same down.
    QRect DeviceRect(const scene::Rect& box) const;
    // The width of the pen in device pixels.
    int DevicePen() const;

private:
    scene::Rect Clipped(const scene::Rect& box) const;
    bool InDevicePixels() const { return scaled_; }
    void FillDeviceRect(const QRect& device, const QColor& color);
    void DrawDeviceFigure(const scene::Figure& figure, const scene::Rect& box, const QColor& brush);

    QPainter& painter_;
    const QPalette& palette_;
    FigureSprites* sprites_;
    std::optional<scene::Rect> clip_;
    QColor beneath_ = Qt::transparent;  // transparent: no one colour under the clip
    QTransform toDevice_;
    bool scaled_;
};

class QtTextMeasurer final : public scene::TextMeasurer {
public:
    scene::Size TextExtent(std::string_view caption, const scene::TFont& font) const override;
};

}  // namespace toolkit
