// The icon theme's pictures show the window icon's picture: each PNG size, and the
// SVG as a desktop's SVG renderer (librsvg) draws it.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString kIcons = QStringLiteral(THEME_ICONS);
const QString kId = QStringLiteral(AQUARIUM_APP_ID);

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage WindowIcon() {
    return Premultiplied(QImage(QStringLiteral(WINDOW_ICON)));
}

int Channel(QRgb pixel, int channel) {
    switch (channel) {
        case 0:
            return qRed(pixel);
        case 1:
            return qGreen(pixel);
        case 2:
            return qBlue(pixel);
        default:
            return qAlpha(pixel);
    }
}

// Each pixel of a picture drawn at another size must show what lies under it in
// the window icon: between the darkest and the lightest of the icon's pixels it
// covers (a blend where it straddles several), and that one pixel's colour where
// it lies inside one. One unit is left for rounding.
void ExpectShowsTheWindowIcon(const QImage& picture, int size) {
    const QImage icon = WindowIcon();
    ASSERT_EQ(picture.size(), QSize(size, size));
    const int source = icon.width();
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int left = x * source / size;
            const int right = ((x + 1) * source + size - 1) / size;
            const int top = y * source / size;
            const int bottom = ((y + 1) * source + size - 1) / size;
            const QRgb pixel = picture.pixel(x, y);
            for (int channel = 0; channel < 4; ++channel) {
                int low = 255, high = 0;
                for (int sy = top; sy < bottom; ++sy) {
                    for (int sx = left; sx < right; ++sx) {
                        const int value = Channel(icon.pixel(sx, sy), channel);
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                }
                const int value = Channel(pixel, channel);
                if (value < low - 1 || value > high + 1) {
                    if (++wrong <= 5) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << channel
                                      << " is " << value << ", outside " << low << ".." << high;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "channels of pixels that do not show the window icon";
}

class ThemePng : public testing::TestWithParam<int> {};

TEST_P(ThemePng, ShowsTheWindowIconAtItsSize) {
    const int size = GetParam();
    const QImage picture(QStringLiteral("%1/%2x%2/apps/%3.png").arg(kIcons).arg(size).arg(kId));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.hasAlphaChannel()) << "the rounded corners are transparent";
    ExpectShowsTheWindowIcon(Premultiplied(picture), size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemePng, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

TEST(ThemePng, AWholeMultipleOfTheIconIsSharp) {
    const QImage picture(QStringLiteral("%1/64x64/apps/%2.png").arg(kIcons, kId));
    EXPECT_EQ(Premultiplied(picture), WindowIcon().scaled(64, 64));
}

class ThemeSvg : public testing::TestWithParam<int> {};

TEST_P(ThemeSvg, DrawnByLibrsvgShowsTheWindowIcon) {
    const int size = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString drawn = folder.filePath(QStringLiteral("drawn.png"));
    const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(kIcons, kId);
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("--width=%1").arg(size), QStringLiteral("--height=%1").arg(size),
                QStringLiteral("--output=%1").arg(drawn), svg});
    ASSERT_TRUE(rsvg.waitForFinished(30000)) << "rsvg-convert did not run";
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().constData();
    const QImage picture = Premultiplied(QImage(drawn));
    // Whole multiples of the icon's 32 pixels put every square on whole pixels; at the
    // other sizes no seam may show between two squares.
    if (size % WindowIcon().width() == 0) {
        EXPECT_EQ(picture, WindowIcon().scaled(size, size));
    } else {
        ExpectShowsTheWindowIcon(picture, size);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeSvg, testing::Values(24, 32, 48, 96, 256));

}  // namespace
