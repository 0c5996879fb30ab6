#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <string>

#include <gtest/gtest.h>

#include "device_reference.h"
#include "resources/check_mark@2x.xpm"
#include "tests/scene/raster_canvas.h"
#include "tests/support/screen_colours.h"
#include "tests/support/windows_test.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/drawing/system_colours.h"
#include "toolkit/drawing/water_panel.h"

// The program on the screen at the screen's own device pixel ratio. The test command
// runs these once more with QT_SCALE_FACTOR at 2 and at 1.5.
namespace {

using namespace screen;

class HighDpi : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        panel_ = Form1().findChild<toolkit::WaterPanel*>(QStringLiteral("Panel1"));
        ASSERT_NE(panel_, nullptr);
        ratio_ = Form1().devicePixelRatio();
    }

    // The main window as the screen shows it, in device pixels: what was painted.
    QImage OnScreen() {
        QCoreApplication::processEvents();
        const auto* screen = dynamic_cast<const QImage*>(Form1().backingStore()->paintDevice());
        return screen != nullptr ? *screen : QImage();
    }

    QRgb Colour(scene::TColor color) const {
        return toolkit::ToQColor(color, panel_->palette()).rgb() | 0xFF000000;
    }

    // The device pixels a 96-dpi box covers.
    scene::Rect Device(const scene::Rect& box) const {
        RasterCanvas none({0, 0, 1, 1});
        return DeviceReference(none, ratio_).ToDevice(box);
    }

    toolkit::WaterPanel* panel_ = nullptr;
    qreal ratio_ = 1;
};

// Every device pixel of the panel is the scene drawn in device pixels; the chest's
// letters are the font's and left out.
TEST_F(HighDpi, ThePanelOnTheScreenIsTheSceneInDevicePixels) {
    const QImage screen = OnScreen();
    ASSERT_FALSE(screen.isNull());
    const scene::Rect panel = Device(Scene().Panel1.ClientRect());
    RasterCanvas expected(panel);
    DeviceReference reference(expected, ratio_);
    Scene().Panel1.Paint(reference, Scene().Panel1.ClientRect());
    const scene::Rect label = Device(Scene().Label1.BoundsRect());
    int wrong = 0;
    std::string first;
    for (int y = panel.Top; y < panel.Bottom(); ++y) {
        for (int x = panel.Left; x < panel.Right(); ++x) {
            if (label.Contains(x, y)) continue;
            if ((screen.pixel(x, y) | 0xFF000000) == Colour(expected.At(x, y))) continue;
            if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(wrong, 0) << "at ratio " << ratio_ << ", first at device pixel " << first;
}

// The frame, the water and the ground meet without a line of anything else between
// them, at whole and fractional ratios alike.
TEST_F(HighDpi, FrameWaterAndGroundMeetWithoutSeams) {
    const QImage screen = OnScreen();
    ASSERT_FALSE(screen.isNull());
    const QRgb light = Colour(scene::clBtnHighlight);
    const QRgb shadow = Colour(scene::clBtnShadow);
    const int pen = std::max(1, qRound(ratio_));
    const auto at = [&](int x, int y) { return screen.pixel(x, y) | 0xFF000000; };
    // Down the open water between the bubbles and the fish: the frame's top, water, the
    // ground's black edge as wide as the pen, and the ground.
    const scene::Rect columns = Device({400, 0, 40, 441});
    const int groundTop = Device({0, 376, 1, 1}).Top;
    for (int x = columns.Left; x < columns.Right(); ++x) {
        const int frame = Device({0, 0, 1, 1}).Bottom();
        for (int y = 0; y < columns.Bottom() - pen; ++y) {
            const QRgb want = y < frame             ? light
                              : y < groundTop       ? kNavy
                              : y < groundTop + pen ? kBlack
                                                    : kOlive;
            ASSERT_EQ(at(x, y), want) << "device pixel " << x << "," << y;
        }
    }
    // Across the water above the bubbles: the frame's left, water, the frame's right.
    const scene::Rect rows = Device({0, 20, 569, 40});
    const int leftFrame = Device({0, 0, 1, 1}).Right();
    const int rightFrame = Device({568, 0, 1, 1}).Left;
    for (int y = rows.Top; y < rows.Bottom(); ++y) {
        for (int x = rows.Left; x < rows.Right(); ++x) {
            const QRgb want = x < leftFrame ? light : x < rightFrame ? kNavy : shadow;
            ASSERT_EQ(at(x, y), want) << "device pixel " << x << "," << y;
        }
    }
}

// The figures' curves step by single device pixels: not a 96-dpi picture blown up.
TEST_F(HighDpi, TheFishIsAsSharpAsTheScreen) {
    if (ratio_ < 2) GTEST_SKIP() << "on a screen of ratio " << ratio_;
    const QImage screen = OnScreen();
    const scene::Rect body = Device(Scene().Shape1.BoundsRect());
    int finer = 0;
    for (int y = body.Top; y < body.Bottom(); ++y) {
        for (int x = body.Left; x < body.Right(); ++x)
            finer += screen.pixel(x, y) != screen.pixel(x & ~1, y & ~1);
    }
    EXPECT_GT(finer, 50);
}

// The OK button's check mark has a picture for the screen: at ratio 2 the button shows
// the large picture pixel for pixel, not the 18 by 18 one blown up and blurred.
TEST_F(HighDpi, TheCheckMarkIsAsSharpAsTheScreen) {
    if (ratio_ != 2) GTEST_SKIP() << "on a screen of ratio " << ratio_;
    auto* ok = Form2().findChild<toolkit::TBitBtn*>(QStringLiteral("BitBtn1"));
    ASSERT_NE(ok, nullptr);
    const QImage button = ok->grab().toImage();
    ASSERT_EQ(button.devicePixelRatio(), ratio_);
    const QImage picture = QImage(check_mark_2x_xpm).convertToFormat(QImage::Format_ARGB32);
    // Where each of the picture's colours lies, in the picture and on the button.
    const auto boxOf = [](const QImage& image, QRgb colour) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000) == colour) box |= QRect(x, y, 1, 1);
        return box;
    };
    for (const QRgb colour : {qRgb(0x00, 0xC0, 0x00), qRgb(0x00, 0x60, 0x00)}) {
        const QRect inPicture = boxOf(picture, colour);
        const QRect onButton = boxOf(button, colour);
        ASSERT_FALSE(inPicture.isEmpty());
        EXPECT_EQ(onButton.size(), inPicture.size()) << std::hex << colour;
        const QPoint offset = onButton.topLeft() - inPicture.topLeft();
        int wrong = 0;
        for (int y = inPicture.top(); y <= inPicture.bottom(); ++y) {
            for (int x = inPicture.left(); x <= inPicture.right(); ++x) {
                const bool want = (picture.pixel(x, y) | 0xFF000000) == colour &&
                                  qAlpha(picture.pixel(x, y)) == 255;
                wrong +=
                    want != ((button.pixel(x + offset.x(), y + offset.y()) | 0xFF000000) == colour);
            }
        }
        EXPECT_EQ(wrong, 0) << std::hex << colour;
    }
}

}  // namespace
