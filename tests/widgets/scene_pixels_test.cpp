#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "device_reference.h"
#include "scene/aquarium.h"
#include "tests/scene/raster_canvas.h"
#include "tests/support/windows_test.h"
#include "toolkit/drawing/system_colours.h"
#include "toolkit/drawing/water_panel.h"

namespace {

using scene::TColor;

// The main window on screen and a picture of its water panel as the user sees it.
class ScenePixels : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        panel_ = windows.form1->findChild<toolkit::WaterPanel*>(QStringLiteral("Panel1"));
        ASSERT_NE(panel_, nullptr);
    }

    QImage Picture() const { return panel_->grab().toImage(); }
    QRgb Colour(TColor color) const { return toolkit::ToQColor(color, panel_->palette()).rgb(); }

    toolkit::WaterPanel* panel_ = nullptr;
};

struct ScenePoint {
    std::string What;
    QPoint At;
    TColor Expected;
    friend void PrintTo(const ScenePoint& p, std::ostream* os) { *os << p.What; }
};

class InitialScene : public ScenePixels, public testing::WithParamInterface<ScenePoint> {};

TEST_P(InitialScene, ShowsEachElementInItsColour) {
    const QImage picture = Picture();
    ASSERT_EQ(picture.size(), QSize(569, 441));
    const ScenePoint& p = GetParam();
    EXPECT_EQ(picture.pixel(p.At), Colour(p.Expected))
        << p.What << " at " << p.At.x() << "," << p.At.y();
}

INSTANTIATE_TEST_SUITE_P(
    Points, InitialScene,
    testing::Values(ScenePoint{"body", {295, 200}, scene::clYellow},
                    ScenePoint{"eye", {248, 197}, scene::clBlue},
                    ScenePoint{"tail", {332, 204}, scene::clRed},
                    ScenePoint{"fin", {280, 224}, scene::clRed},
                    ScenePoint{"ground", {10, 420}, scene::clOlive},
                    ScenePoint{"groundOverTheBottomFrame", {300, 440}, scene::clBlack},
                    ScenePoint{"bubble6", {52, 348}, scene::clAqua},
                    ScenePoint{"bubble7", {80, 316}, scene::clAqua},
                    ScenePoint{"bubble8", {48, 284}, scene::clAqua},
                    ScenePoint{"bubble9", {87, 249}, scene::clAqua},
                    ScenePoint{"bubble10", {55, 193}, scene::clAqua},
                    ScenePoint{"bubble11", {96, 135}, scene::clAqua},
                    ScenePoint{"bubble12", {56, 71}, scene::clAqua},
                    ScenePoint{"besideABubblesCircle", {30, 193}, scene::clNavy},
                    ScenePoint{"pebble13", {484, 392}, scene::clGray},
                    ScenePoint{"pebble14", {344, 416}, scene::clGray},
                    ScenePoint{"pebble15", {152, 400}, scene::clGray},
                    ScenePoint{"chest", {230, 360}, scene::clMaroon},
                    ScenePoint{"chestOverTheGround", {230, 390}, scene::clMaroon},
                    ScenePoint{"chestCornerShowsGround", {216, 400}, scene::clOlive},
                    ScenePoint{"water", {400, 100}, scene::clNavy},
                    ScenePoint{"frameTop", {300, 0}, scene::clBtnHighlight},
                    ScenePoint{"frameLeft", {0, 100}, scene::clBtnHighlight},
                    ScenePoint{"frameRight", {568, 100}, scene::clBtnShadow},
                    ScenePoint{"frameTopRight", {568, 0}, scene::clBtnShadow}),
    [](const auto& info) { return info.param.What; });

TEST_F(ScenePixels, FrameIsLightAboveAndLeftAndShadowedBelowAndRight) {
    const QImage picture = Picture();
    const auto lightness = [&](int x, int y) { return QColor(picture.pixel(x, y)).lightness(); };
    EXPECT_EQ(lightness(0, 100), lightness(300, 0));
    EXPECT_EQ(lightness(568, 100), lightness(568, 0));
    EXPECT_GT(lightness(300, 0), lightness(568, 100));
}

// At a device pixel ratio of 2 every box of the panel covers 2 by 2 device pixels for
// each of its pixels, and each figure is drawn for its box in device pixels with a pen
// two pixels wide; only the letters, drawn by the font, are left out here.
TEST_F(ScenePixels, PictureAtRatioTwoIsTheSceneInDevicePixels) {
    const QImage once = Picture();
    QImage twice(once.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::magenta);
    panel_->render(&twice);

    RasterCanvas expected({0, 0, twice.width(), twice.height()});
    DeviceReference reference(expected, 2);
    Scene().Panel1.Paint(reference, Scene().Panel1.ClientRect());
    const scene::Rect label = Scene().Label1.BoundsRect();
    int wrong = 0;
    int finerThanDoubled = 0;
    for (int y = 0; y < twice.height(); ++y) {
        for (int x = 0; x < twice.width(); ++x) {
            if (label.Contains(x / 2, y / 2)) continue;
            wrong += twice.pixel(x, y) != Colour(expected.At(x, y));
            // A picture drawn at 96 dpi and doubled is the same in each 2 by 2 block.
            finerThanDoubled += twice.pixel(x, y) != twice.pixel(x & ~1, y & ~1);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(finerThanDoubled, 500) << "the figures' curves step by single device pixels";
}

TEST_F(ScenePixels, ChestLabelTextStandsOutInsideTheChest) {
    const scene::Rect label = Scene().Label1.BoundsRect();
    const scene::Rect chest = Scene().Shape16.BoundsRect();
    ASSERT_EQ(label.Intersected(chest), label);

    const QImage picture = Picture();
    const QRgb maroon = Colour(scene::clMaroon);
    const QRgb text = Colour(scene::clWindowText);
    ASSERT_NE(text, maroon);
    int textPixels = 0;
    int strays = 0;
    // The chest's inside, away from its outline and rounded corners.
    for (int y = chest.Top + 8; y < chest.Bottom() - 8; ++y) {
        for (int x = chest.Left + 8; x < chest.Right() - 8; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (label.Contains(x, y)) {
                textPixels += pixel == text;
            } else {
                strays += pixel != maroon;
            }
        }
    }
    EXPECT_GT(textPixels, 20) << "the caption's letters";
    EXPECT_EQ(strays, 0) << "the label's text or background outside its box";
    // The label's box is opaque maroon where there are no letters.
    EXPECT_EQ(picture.pixel(label.Left, label.Top), maroon);
    EXPECT_EQ(picture.pixel(label.Right() - 1, label.Top), maroon);
}

// The part of `image` inside `box` that is not of `background`, relative to the box.
QRect InkIn(const QImage& image, const QRect& box, QRgb background) {
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixel(x, y) != background) ink |= QRect(x - box.left(), y - box.top(), 1, 1);
        }
    }
    return ink;
}

// Once the main window exists the chest label has sized itself to its caption: the
// letters' advance to the next whole pixel and one line, in the font the caption is
// drawn in, the layout's "MS Sans Serif" 16 pixels high as Qt substitutes it.
TEST_F(ScenePixels, ChestLabelBoxIsItsCaptionInTheFontDrawn) {
    const QString caption = QStringLiteral("Сундук");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    const QFontMetricsF metrics(font);
    const scene::Rect label = Scene().Label1.BoundsRect();
    EXPECT_EQ(label.Width, qCeil(metrics.horizontalAdvance(caption)))
        << metrics.horizontalAdvance(caption) << " pixels";
    EXPECT_EQ(label.Height, QFontMetrics(font).height());

    // That font is the one drawn: the letters in the picture lie where the caption
    // drawn alone in it puts them.
    const QRect box(label.Left, label.Top, label.Width, label.Height);
    const QRgb maroon = Colour(scene::clMaroon);
    QImage alone(box.size(), QImage::Format_RGB32);
    alone.fill(maroon);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(QColor(Colour(scene::clWindowText)));
        painter.drawText(alone.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
    const QRect drawn = InkIn(Picture(), box, maroon);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn, InkIn(alone, alone.rect(), maroon));
}

TEST_F(ScenePixels, FishSwimsBehindTheBubbles) {
    // At the start the fish and the bubbles share rows but not columns; bring the
    // fish over to the bubble column to see which is drawn on top.
    scene::Aquarium& a = Scene();
    const int body = 30;
    a.Shape1.SetLeft(body);
    a.Shape2.SetLeft(body + scene::kEyeOffsetX);
    a.Shape3.SetLeft(body + scene::kTailOffsetX);
    a.Shape4.SetLeft(body + scene::kFinOffsetX);
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixel(55, 193), Colour(scene::clAqua));    // bubble Shape10 over the body
    EXPECT_EQ(picture.pixel(55, 212), Colour(scene::clYellow));  // the body below the bubble
}

TEST_F(ScenePixels, HiddenGroupShowsWhatLiesBeneath) {
    scene::Aquarium& a = Scene();
    a.Shape16.SetVisible(false);
    a.Label1.SetVisible(false);
    const QImage picture = Picture();
    EXPECT_EQ(picture.pixel(230, 390), Colour(scene::clOlive));
    EXPECT_EQ(picture.pixel(270, 360), Colour(scene::clNavy));
}

}  // namespace
