#pragma once

#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QTransform>
#include <array>
#include <optional>
#include <vector>

#include "scene/canvas.h"
#include "toolkit/drawing/figure_sprites.h"

class QPainter;

namespace toolkit {

// A scene box as Qt's rectangle of the same pixels.
inline QRect ToQRect(const scene::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// Draws the scene with a QPainter. Figures arrive as solid bands, so nothing here
// is antialiased and every pixel is exact. Rectangles and figures are drawn in
// device pixels at every device pixel ratio, 1 included: each box has its edges at
// the device pixels nearest to them, and a figure is rasterized for that box in
// device pixels with a pen as wide as the ratio, by the same rules as at 96 dpi,
// so that ellipses are as sharp as the text beside them.
class QtCanvas final : public scene::Canvas {
public:
    // Figures are taken from `sprites` when given, made there once and copied once
    // drawn before; else each is rasterized and drawn band by band.
    QtCanvas(QPainter& painter, const QPalette& palette, FigureSprites* sprites = nullptr);
    // Paints what it still holds and leaves the painter's transformation as it was
    // given: a fill may wait for what is drawn next, so end the painter only after.
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void SetClip(const scene::Rect& clip) override;
    void SetPlainBeneath(std::optional<scene::TColor> color) override;
    void FillRect(const scene::Rect& box, scene::TColor color) override;
    void DrawFigure(scene::TShapeType shape, const scene::Rect& box, scene::TColor brush) override;
    void DrawFigures(std::span<const scene::PlacedFigure> figures) override;
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override;

    // Cuts what is drawn from now on to the device pixels that `area` covers. Where
    // the canvas writes the image's pixels itself the painter's own clip is not
    // consulted: a paint event's areas are given here, one after the other.
    void ClipPainter(const scene::Rect& area);

    // The device pixels a box covers: from the device pixel nearest to its left edge
    // up to the one nearest to its right edge, and the same down.
    QRect DeviceRect(const scene::Rect& box) const {
        return scaled_ ? ScaledDeviceRect(box) : ToQRect(box).translated(deviceOrigin_);
    }
    // The width of the pen in device pixels.
    int DevicePen() const { return pen_; }

private:
    scene::Rect Clipped(const scene::Rect& box) const {
        return clip_ ? box.Intersected(*clip_) : box;
    }
    QRect ScaledDeviceRect(const scene::Rect& box) const;
    // Device pixels as the painter's coordinates, for as long as the canvas draws
    // rectangles and figures; text goes back to the scene's.
    void UseDevicePixels();
    void UseScenePixels();
    QRect InPainter(const QRect& device) const {
        return scaled_ ? device : device.translated(-deviceOrigin_);
    }
    // Fills what FillRect last held back, but for `covered`.
    void FillHeld(const QRect& covered = QRect());
    // The clip ClipPainter asked for, set on the painter only once the painter is
    // about to draw: what is written into the image's pixels directly needs none.
    void ApplyPainterClip();
    // Fills or copies device pixels: straight into the image the painter paints on
    // where it can, else through the painter.
    void Fill(const QRect& device, QRgb colour);
    // What of `device` a fill or a copy may write straight into the image: the part
    // inside it and inside the clip. Through the painter, all of it: the painter clips.
    QRect Writable(const QRect& device) const;
    // Fills a part that Writable() has already cut.
    void FillWritable(const QRect& device, QRgb colour);
    void Copy(const QPoint& to, const QImage& from, const QRect& part);

    QPainter& painter_;
    const QPalette& palette_;
    FigureSprites* sprites_;
    std::optional<scene::Rect> clip_;
    QRgb beneath_ = 0;  // transparent: no one colour under the clip
    QTransform toDevice_;
    bool scaled_;
    int pen_;
    // Where device pixels are in the painter's coordinates at a ratio of 1.
    QPoint deviceOrigin_;
    QTransform sceneWorld_;
    QTransform deviceWorld_;
    bool inDevicePixels_ = false;
    // The image the painter paints on, when its pixels can be written directly:
    // 32-bit pixels, device pixels that are whole pixels of the scene's, nothing
    // clipped or blended beyond what the canvas itself cuts.
    uchar* directBits_ = nullptr;
    qsizetype directStride_ = 0;
    QImage::Format directFormat_ = QImage::Format_Invalid;
    QRect directBounds_;
    // In device pixels; none: the painter's own clip alone.
    std::optional<QRect> wantedClip_;
    std::optional<QRect> painterClip_;
    QRect held_;  // device pixels
    QRgb heldColour_ = 0;
    // The picture last put down, valid until the sprites are next asked for one.
    struct LastPicture {
        std::array<scene::PlacedFigure, FigureSprites::kMostInPicture> Figures{};
        std::size_t Count = 0;
        QRgb Ground = 0;
        QRect Device;
        const QImage* Image = nullptr;
    };
    LastPicture last_;
    // A figure drawn without sprites is rasterized into this each time.
    std::vector<scene::FigureBand> bands_;
};

class QtTextMeasurer final : public scene::TextMeasurer {
public:
    scene::Size TextExtent(std::string_view caption, const scene::TFont& font) const override;
};

}  // namespace toolkit
