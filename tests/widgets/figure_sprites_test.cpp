#include "toolkit/drawing/figure_sprites.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "device_reference.h"
#include "scene/swim.h"
#include "tests/scene/raster_canvas.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/windows_test.h"
#include "toolkit/drawing/qt_canvas.h"
#include "toolkit/drawing/system_colours.h"
#include "toolkit/drawing/water_panel.h"

namespace {

constexpr QRgb kBackground = 0xFF336699;
constexpr int kFigureX = 30;
constexpr int kFigureY = 20;

QImage Blank(qreal ratio) {
    QImage image(QSize(200, 120) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    return image;
}

struct SpriteCase {
    const char* Name;
    scene::TShapeType Shape;
    int Width;
    int Height;
    std::optional<scene::Rect> Clip;  // in image coordinates; none: no clip set
    qreal Ratio;
    bool Copied;  // drawn from a sprite, not band by band
};

void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << c.Name;
}

// The background of Blank() as a scene colour (0x00BBGGRR).
constexpr scene::TColor kBackgroundColour = 0x996633;

// The figure drawn by a canvas with sprites must be the one drawn band by band, in
// whatever colour, under whatever clip, at any device pixel ratio, laid over what is
// beneath or put down on the one colour the canvas is told lies beneath: the first
// time, when the canvas draws it band by band itself, and every time after, when it
// copies the figure's image.
class FigureSprites : public testing::TestWithParam<SpriteCase> {};

TEST_P(FigureSprites, CopyTheFigureThatBandsDraw) {
    const SpriteCase& c = GetParam();
    const scene::Rect box{kFigureX, kFigureY, c.Width, c.Height};
    const QPalette palette;
    toolkit::FigureSprites sprites;
    for (const std::optional<scene::TColor> beneath :
         {std::optional<scene::TColor>(), std::optional(kBackgroundColour)}) {
        for (const scene::TColor brush : {scene::clYellow, scene::clRed}) {
            QImage expected = Blank(c.Ratio);
            {
                QPainter painter(&expected);
                toolkit::QtCanvas canvas(painter, palette);
                if (c.Clip) canvas.SetClip(*c.Clip);
                canvas.DrawFigure(c.Shape, box, brush);
            }
            for (const char* time : {"first", "second", "third"}) {
                QImage actual = Blank(c.Ratio);
                QPainter painter(&actual);
                toolkit::QtCanvas canvas(painter, palette, &sprites);
                if (c.Clip) canvas.SetClip(*c.Clip);
                canvas.SetPlainBeneath(beneath);
                canvas.DrawFigure(c.Shape, box, brush);
                painter.end();
                EXPECT_EQ(actual, expected) << "brush " << std::hex << brush << ", " << time
                                            << (beneath ? ", on one colour" : "");
            }
        }
    }
    EXPECT_EQ(sprites.Count(), c.Copied ? 4u : 0u);
}

// Most figures are drawn once: they keep no image.
TEST(FigureSpritesOnce, KeepNoImageForAFigureDrawnOnce) {
    const scene::Rect box{kFigureX, kFigureY, 89, 41};
    toolkit::FigureSprites sprites;
    QImage image = Blank(1);
    QPainter painter(&image);
    toolkit::QtCanvas canvas(painter, QPalette(), &sprites);
    canvas.DrawFigure(scene::stEllipse, box, scene::clYellow);
    canvas.DrawFigure(scene::stEllipse, box, scene::clRed);
    EXPECT_EQ(sprites.Count(), 0u);
    canvas.DrawFigure(scene::stEllipse, box.Translated(10, 0), scene::clYellow);
    EXPECT_EQ(sprites.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureSprites,
    testing::Values(SpriteCase{"BodyWhole", scene::stEllipse, 89, 41, std::nullopt, 1, true},
                    SpriteCase{"BodyWholeRatio2", scene::stEllipse, 89, 41, std::nullopt, 2, true},
                    SpriteCase{"BodyCutLeftTop", scene::stEllipse, 89, 41,
                               scene::Rect{50, 31, 150, 89}, 1, true},
                    SpriteCase{"BodyCutLeftTopRatio2", scene::stEllipse, 89, 41,
                               scene::Rect{50, 31, 150, 89}, 2, true},
                    SpriteCase{"BubbleCutRightBottom", scene::stCircle, 65, 25,
                               scene::Rect{0, 0, 61, 37}, 1, true},
                    SpriteCase{"BubbleCutRightBottomRatio2", scene::stCircle, 65, 25,
                               scene::Rect{0, 0, 61, 37}, 2, true},
                    SpriteCase{"ChestInsideClip", scene::stRoundRect, 129, 65,
                               scene::Rect{20, 10, 160, 90}, 1, true},
                    SpriteCase{"ChestMissedByClip", scene::stRoundRect, 129, 65,
                               scene::Rect{0, 0, 20, 120}, 1, false},
                    SpriteCase{"GroundIsFilled", scene::stRectangle, 150, 30, std::nullopt, 1,
                               false}),
    [](const testing::TestParamInfo<SpriteCase>& info) { return info.param.Name; });

struct PlacedFigure {
    scene::TShapeType Shape;
    scene::Rect Box;
    scene::TColor Brush;
};

// Each figure twice, one pixel apart: at a fractional ratio the two boxes cover
// device boxes of different sizes, whose figures differ.
constexpr PlacedFigure kPlacedFigures[] = {
    {scene::stEllipse, {30, 20, 89, 41}, scene::clYellow},
    {scene::stEllipse, {31, 21, 89, 41}, scene::clYellow},
    {scene::stCircle, {120, 10, 65, 25}, scene::clAqua},
    {scene::stCircle, {121, 11, 65, 25}, scene::clAqua},
    {scene::stRoundRect, {40, 50, 129, 65}, scene::clMaroon},
    {scene::stRoundRect, {41, 51, 129, 65}, scene::clMaroon},
};

// The first device pixel where the picture is not Blank() with the figure of the
// box's device pixels drawn over it, or "".
std::string FirstDifference(const QImage& picture, const PlacedFigure& f, qreal ratio) {
    RasterCanvas expected({0, 0, picture.width(), picture.height()});
    DeviceReference(expected, ratio).DrawFigure(f.Shape, f.Box, f.Brush);
    const QPalette palette;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const scene::TColor want = expected.At(x, y);
            const QRgb rgb =
                want == RasterCanvas::kUntouched ? kBackground : toolkit::ToQRgb(want, palette);
            if (picture.pixel(x, y) != (rgb | 0xFF000000)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// One cache serves a canvas at any ratio: every figure it gives, made the first
// time, drawn into an image the second and copied from it after, laid over what
// is beneath or put down on the one colour beneath, is the figure of the box's
// device pixels with a pen as wide as the ratio, and never another box's.
class FigureCache : public testing::TestWithParam<qreal> {};

TEST_P(FigureCache, GivesTheFigureOfEachDeviceBox) {
    const qreal ratio = GetParam();
    const QPalette palette;
    toolkit::FigureSprites sprites;
    for (const char* time : {"first", "second", "third"}) {
        for (const std::optional<scene::TColor> beneath :
             {std::optional<scene::TColor>(), std::optional(kBackgroundColour)}) {
            for (const PlacedFigure& f : kPlacedFigures) {
                QImage picture = Blank(ratio);
                {
                    QPainter painter(&picture);
                    toolkit::QtCanvas canvas(painter, palette, &sprites);
                    canvas.SetClip({0, 0, 200, 120});
                    canvas.SetPlainBeneath(beneath);
                    canvas.DrawFigure(f.Shape, f.Box, f.Brush);
                }
                EXPECT_EQ(FirstDifference(picture, f, ratio), "")
                    << "figure at " << f.Box.Left << "," << f.Box.Top << " drawn the " << time
                    << " time" << (beneath ? " on one colour" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, FigureCache, testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             std::string name = "Ratio" + QString::number(info.param).toStdString();
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

QImage Picture(const scene::TShape& shape) {
    QImage image = Blank(1);
    QPainter painter(&image);
    toolkit::QtCanvas canvas(painter, QPalette());
    shape.Paint(canvas);
    return image;
}

struct ShapeChange {
    const char* Name;
    scene::TShapeType Shape;
    scene::Rect Box;
};

void PrintTo(const ShapeChange& c, std::ostream* os) {
    *os << c.Name;
}

// A shape keeps its figure while it only moves; any other change of its box or type
// must give the figure a new shape made that way from the start has.
class ShapeFigure : public testing::TestWithParam<ShapeChange> {};

TEST_P(ShapeFigure, IsTheFigureOfItsTypeAndSize) {
    const ShapeChange& c = GetParam();
    scene::TShape changed("changed", scene::stEllipse, {20, 20, 89, 41}, scene::clYellow);
    changed.SetShape(c.Shape);
    changed.SetBounds(c.Box);
    const scene::TShape made("made", c.Shape, c.Box, scene::clYellow);
    EXPECT_EQ(Picture(changed), Picture(made));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShapeFigure,
    testing::Values(ShapeChange{"Moved", scene::stEllipse, {60, 50, 89, 41}},
                    ShapeChange{"Widened", scene::stEllipse, {20, 20, 120, 41}},
                    ShapeChange{"MovedAndShortened", scene::stEllipse, {5, 40, 89, 20}},
                    ShapeChange{"MadeACircle", scene::stCircle, {20, 20, 89, 41}},
                    ShapeChange{"MadeARoundRectAndMoved", scene::stRoundRect, {40, 30, 89, 41}}),
    [](const testing::TestParamInfo<ShapeChange>& info) { return info.param.Name; });

QRegion FishBoxes(const scene::Aquarium& a) {
    QRegion boxes;
    for (const scene::TShape* part : {&a.Shape1, &a.Shape2, &a.Shape3, &a.Shape4})
        boxes += toolkit::ToQRect(part->BoundsRect());
    return boxes;
}

QImage PanelImage(const scene::TPanel& panel, qreal ratio) {
    QImage image(QSize(panel.Width(), panel.Height()) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The areas of a tick, painted the way the water panel paints them.
void PaintAreas(const scene::TPanel& panel, const QRegion& areas, QImage& frame,
                toolkit::FigureSprites* sprites) {
    const QPalette palette;
    QPainter painter(&frame);
    toolkit::QtCanvas canvas(painter, palette, sprites);
    for (const QRect& r : areas) {
        const scene::Rect area{r.x(), r.y(), r.width(), r.height()};
        canvas.ClipPainter(area);
        panel.Paint(canvas, area);
    }
}

// The fish is put down as one picture: opaque over open water, blended where it
// meets the frame. Tick by tick over two whole crossings, the wraps included, at
// whole and fractional ratios, what the ticks repaint with pictures must be the
// whole scene drawn figure by figure, each figure over those before it.
class FishPicture : public testing::TestWithParam<qreal> {};

TEST_P(FishPicture, IsTheFiguresLaidOverEachOther) {
    const qreal ratio = GetParam();
    ManualTimerService timers;
    scene::Aquarium aquarium{timers};
    aquarium.FormCreate();
    const scene::TPanel& panel = aquarium.Panel1;
    const QRect whole(0, 0, panel.Width(), panel.Height());
    toolkit::FigureSprites sprites;
    QImage frame = PanelImage(panel, ratio);
    PaintAreas(panel, whole, frame, &sprites);
    for (int tick = 1; tick <= 2 * 71 + 2; ++tick) {
        const QRegion before = FishBoxes(aquarium);
        scene::SwimTick(aquarium);
        PaintAreas(panel, (before + FishBoxes(aquarium)) & whole, frame, &sprites);
        QImage laid = PanelImage(panel, ratio);
        PaintAreas(panel, whole, laid, nullptr);
        ASSERT_EQ(frame, laid) << "after tick " << tick << ", body at " << aquarium.Shape1.Left();
    }
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, FishPicture, testing::Values(1.0, 1.5, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             std::string name = "Ratio" + QString::number(info.param).toStdString();
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The whole scene drawn band by band, the way the panel drew before it kept sprites.
QImage DrawnBandByBand(const scene::TPanel& panel, const QPalette& palette) {
    QImage image(panel.Width(), panel.Height(), QImage::Format_RGB32);
    QPainter painter(&image);
    toolkit::QtCanvas canvas(painter, palette);
    panel.Paint(canvas, panel.ClientRect());
    return image;
}

// What a tick repaints, laid over the picture before it, must give the picture of
// the whole scene after it: at every position of a crossing, the wrap included.
using WaterPanelPaint = WindowsTest;

TEST_F(WaterPanelPaint, TickRepaintsMatchWholePictures) {
    auto* panel = windows.form1->findChild<toolkit::WaterPanel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    scene::Aquarium& aquarium = Scene();

    QImage frame = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame, DrawnBandByBand(aquarium.Panel1, panel->palette()));
    for (int tick = 1; tick <= 72; ++tick) {
        const QRegion before = FishBoxes(aquarium);
        scene::SwimTick(aquarium);
        const QRegion repainted = (before + FishBoxes(aquarium)) & panel->rect();
        // render() puts the region's corner at the offset it is given.
        panel->render(&frame, repainted.boundingRect().topLeft(), repainted, QWidget::DrawChildren);
        ASSERT_EQ(frame, DrawnBandByBand(aquarium.Panel1, panel->palette()))
            << "after tick " << tick << ", body at " << aquarium.Shape1.Left();
    }
    QCoreApplication::processEvents();
}

}  // namespace
