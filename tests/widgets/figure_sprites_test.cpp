#include "toolkit/drawing/figure_sprites.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "scene/swim.h"
#include "tests/support/windows_test.h"
#include "toolkit/drawing/qt_canvas.h"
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
    const scene::Figure figure{c.Shape, c.Width, c.Height,
                               scene::RasterizeFigure(c.Shape, c.Width, c.Height)};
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
                canvas.DrawFigure(figure, kFigureX, kFigureY, brush);
            }
            for (const char* time : {"first", "second", "third"}) {
                QImage actual = Blank(c.Ratio);
                QPainter painter(&actual);
                toolkit::QtCanvas canvas(painter, palette, &sprites);
                if (c.Clip) canvas.SetClip(*c.Clip);
                canvas.SetPlainBeneath(beneath);
                canvas.DrawFigure(figure, kFigureX, kFigureY, brush);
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
    const scene::Figure figure{scene::stEllipse, 89, 41,
                               scene::RasterizeFigure(scene::stEllipse, 89, 41)};
    toolkit::FigureSprites sprites;
    QImage image = Blank(1);
    QPainter painter(&image);
    toolkit::QtCanvas canvas(painter, QPalette(), &sprites);
    canvas.DrawFigure(figure, kFigureX, kFigureY, scene::clYellow);
    canvas.DrawFigure(figure, kFigureX, kFigureY, scene::clRed);
    EXPECT_EQ(sprites.Count(), 0u);
    canvas.DrawFigure(figure, kFigureX + 10, kFigureY, scene::clYellow);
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
