#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/canvas.h"
#include "scene/panel.h"

// A pixel buffer standing in for the screen. It covers `area` in panel coordinates,
// which may reach beyond the panel so that anything drawn outside it shows; pixels
// start as kUntouched. It honours the clip as a real canvas does and counts pixel
// writes that fall outside the buffer. System colours are kept as they are. It
// checks every claim of one colour under the clip against its pixels, and counts
// the claims and those that are false.
class RasterCanvas final : public scene::Canvas {
public:
    // No scene colour: the top byte of a plain colour is always 0.
    static constexpr scene::TColor kUntouched = 0x7F123456;

    explicit RasterCanvas(const scene::Rect& area)
        : area_(area), pixels_(static_cast<std::size_t>(area.Area()), kUntouched) {}

    void SetClip(const scene::Rect& clip) override { clip_ = clip; }

    void SetPlainBeneath(std::optional<scene::TColor> color) override {
        if (!color) return;
        ++plainClaims_;
        const scene::Rect under = clip_ ? clip_->Intersected(area_) : area_;
        for (int y = under.Top; y < under.Bottom(); ++y) {
            for (int x = under.Left; x < under.Right(); ++x) {
                if (At(x, y) != *color) {
                    ++falsePlainClaims_;
                    return;
                }
            }
        }
    }

    void FillRect(const scene::Rect& box, scene::TColor color) override {
        const scene::Rect target = clip_ ? box.Intersected(*clip_) : box;
        for (int y = target.Top; y < target.Bottom(); ++y) {
            for (int x = target.Left; x < target.Right(); ++x) Put(x, y, color);
        }
    }

    // Each character leaves one pixel in the font colour along the top row of the
    // text, so that text shows in the picture and is clipped like everything else.
    void DrawText(int x, int y, std::string_view caption, const scene::TFont& font) override {
        texts_.push_back({x, y, std::string(caption), font});
        for (int i = 0; i < static_cast<int>(caption.size()); ++i) {
            if (!clip_ || clip_->Contains(x + i, y)) Put(x + i, y, font.Color);
        }
    }

    const scene::Rect& Area() const { return area_; }
    scene::TColor At(int x, int y) const { return pixels_[Index(x, y)]; }
    long long StrayWrites() const { return strays_; }
    int PlainClaims() const { return plainClaims_; }
    int FalsePlainClaims() const { return falsePlainClaims_; }

    struct Text {
        int X, Y;
        std::string Caption;
        scene::TFont Font;
    };
    const std::vector<Text>& Texts() const { return texts_; }

    bool SamePixels(const RasterCanvas& other) const {
        return area_ == other.area_ && pixels_ == other.pixels_;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - area_.Top) * static_cast<std::size_t>(area_.Width) +
               static_cast<std::size_t>(x - area_.Left);
    }
    void Put(int x, int y, scene::TColor color) {
        if (!area_.Contains(x, y)) {
            ++strays_;
            return;
        }
        pixels_[Index(x, y)] = color;
    }

    scene::Rect area_;
    std::vector<scene::TColor> pixels_;
    std::optional<scene::Rect> clip_;
    long long strays_ = 0;
    int plainClaims_ = 0;
    int falsePlainClaims_ = 0;
    std::vector<Text> texts_;
};

// How far beyond the panel a test canvas reaches on every side.
inline constexpr int kCanvasMargin = 8;

// The whole panel drawn on a fresh canvas that reaches kCanvasMargin beyond it.
inline RasterCanvas RenderPanel(const scene::TPanel& panel) {
    const scene::Rect client = panel.ClientRect();
    RasterCanvas canvas({-kCanvasMargin, -kCanvasMargin, client.Width + 2 * kCanvasMargin,
                         client.Height + 2 * kCanvasMargin});
    panel.Paint(canvas, client);
    return canvas;
}
