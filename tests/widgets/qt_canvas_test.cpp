#include "toolkit/drawing/qt_canvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device_reference.h"
#include "scene/element.h"
#include "scene/panel.h"
#include "tests/scene/raster_canvas.h"
#include "toolkit/drawing/system_colours.h"

namespace {

using scene::Rect;
using scene::TColor;

// Anything still this colour was never painted.
const QRgb kUntouched = qRgb(1, 2, 3);

// Paints with the real canvas into an image covering `area` in panel coordinates
// at a device pixel ratio, and compares it, device pixel by device pixel, with the
// reference raster canvas painted the same way in device pixels.
class CanvasComparison {
public:
    CanvasComparison(const Rect& area, qreal ratio)
        : area_(area),
          ratio_(ratio),
          image_(qRound(area.Width * ratio), qRound(area.Height * ratio), QImage::Format_RGB32),
          reference_({qRound(area.Left * ratio), qRound(area.Top * ratio), image_.width(),
                      image_.height()}) {
        image_.setDevicePixelRatio(ratio);
        image_.fill(kUntouched);
    }

    template <typename Paint>
    void Draw(Paint paint) {
        {
            QPainter painter(&image_);
            painter.translate(-area_.Left, -area_.Top);
            toolkit::QtCanvas canvas(painter, palette_);
            paint(static_cast<scene::Canvas&>(canvas));
        }
        DeviceReference reference(reference_, ratio_);
        paint(static_cast<scene::Canvas&>(reference));
    }

    // The first device pixel that differs from the reference, or "".
    std::string FirstDifference() const {
        const Rect& device = reference_.Area();
        for (int y = 0; y < image_.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x) {
                const TColor want = reference_.At(device.Left + x, device.Top + y);
                const QRgb expected = want == RasterCanvas::kUntouched
                                          ? kUntouched
                                          : toolkit::ToQColor(want, palette_).rgb();
                if ((line[x] | 0xFF000000) != (expected | 0xFF000000)) {
                    return "device pixel " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        return "";
    }

    const QImage& Image() const { return image_; }

private:
    Rect area_;
    qreal ratio_;
    QImage image_;
    RasterCanvas reference_;
    QPalette palette_ = QApplication::palette();
};

std::vector<int> SweepLengths() {
    std::vector<int> lengths;
    for (int n = 1; n <= 20; ++n) lengths.push_back(n);
    for (int n : {25, 28, 29, 30, 33, 41, 57, 64, 65, 89, 129}) lengths.push_back(n);
    return lengths;
}

constexpr std::array kShapes{scene::stRectangle,   scene::stSquare,  scene::stRoundRect,
                             scene::stRoundSquare, scene::stEllipse, scene::stCircle};

class QtCanvasSweep : public testing::TestWithParam<qreal> {};

// Every pixel a figure paints is exactly the scene's, at any ratio; nothing outside
// the box, or outside the clip when there is one, changes.
TEST_P(QtCanvasSweep, FiguresPaintExactlyTheirPixels) {
    const qreal ratio = GetParam();
    constexpr int margin = 4;
    int faults = 0;
    for (scene::TShapeType type : kShapes) {
        for (int w : SweepLengths()) {
            for (int h : SweepLengths()) {
                const scene::TShape shape("shape", type, {margin, margin, w, h}, scene::clRed);
                const Rect area{0, 0, w + 2 * margin, h + 2 * margin};
                // Unclipped, so that a stray pixel outside the box would show; then
                // clipped to a corner of the figure, as the panel clips at its edges.
                const std::vector<Rect> clips{
                    area, {margin + w / 3, margin + h / 3, w - w / 3, h - h / 3}};
                for (const Rect& clip : clips) {
                    CanvasComparison comparison(area, ratio);
                    comparison.Draw([&](scene::Canvas& canvas) {
                        if (clip != area) canvas.SetClip(clip);
                        shape.Paint(canvas);
                    });
                    const std::string difference = comparison.FirstDifference();
                    if (difference.empty()) continue;
                    ADD_FAILURE() << "shape " << type << " " << w << "x" << h << " clip "
                                  << clip.Left << "," << clip.Top << ": " << difference;
                    if (++faults == 5) return;
                }
            }
        }
    }
}

// The panel clips its elements to itself and to the area being painted.
TEST_P(QtCanvasSweep, PanelPaintsOnlyInsideItselfAndTheArea) {
    const qreal ratio = GetParam();
    scene::TPanel panel;
    panel.SetBounds({0, 0, 60, 40});
    panel.SetColor(scene::clNavy);
    scene::TShape left("left", scene::stEllipse, {-20, 5, 57, 17}, scene::clGray);
    scene::TShape right("right", scene::stCircle, {45, -6, 30, 25}, scene::clAqua);
    scene::TShape bottom("bottom", scene::stRoundRect, {10, 30, 41, 20}, scene::clMaroon);
    scene::TShape beyond("beyond", scene::stRectangle, {60, 0, 10, 10}, scene::clRed);
    for (scene::TShape* shape : {&left, &right, &bottom, &beyond}) panel.Add(*shape);

    const Rect around{-6, -6, 72, 52};
    for (const Rect& area : {Rect{0, 0, 60, 40}, Rect{-10, -10, 100, 100}, Rect{5, 3, 17, 11},
                             Rect{0, 0, 1, 40}, Rect{59, 39, 1, 1}, Rect{40, 20, 30, 30}}) {
        CanvasComparison comparison(around, ratio);
        comparison.Draw([&](scene::Canvas& canvas) { panel.Paint(canvas, area); });
        EXPECT_EQ(comparison.FirstDifference(), "")
            << "area " << area.Left << "," << area.Top << " " << area.Width << "x" << area.Height;
    }
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, QtCanvasSweep, testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             std::string name = QString::number(info.param).toStdString();
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "Ratio" + name;
                         });

}  // namespace
