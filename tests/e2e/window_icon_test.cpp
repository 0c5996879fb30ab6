/*
 * Checks that each of three program windows gives the desktop the right icon at every expected
 * size. IconPictures runs xprop on a window and turns its printed numbers into images keyed by
 * width. The test then holds the 32 px image against the drawn source and each other size against
 * the icon theme's file, with FirstDifference naming the first wrong pixel. Failures while reading
 * are recorded without stopping the test, so it goes on with whatever pictures were read.
 */
#include <QImage>
#include <QString>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test.h"

namespace e2e {
namespace {

// The pictures a window gives the desktop as its icon (_NET_WM_ICON), by their width,
// as xprop reads them from the X server: width, height, then that many ARGB pixels,
// for each picture in turn.
std::map<int, QImage> IconPictures(const std::string& display, WindowId window) {
    // The large -len keeps xprop from cutting the list, as a 256 px picture alone is 65536 values.
    // Format 32c prints them as unsigned decimals with commas between, which the parsing below
    // relies on.
    const ToolResult read = RunTool({{"xprop", "-display", display, "-len", "100000000", "-id",
                                      std::to_string(window), "-notype", "32c", "_NET_WM_ICON"},
                                     {}},
                                    std::chrono::seconds(30));
    EXPECT_TRUE(read.Succeeded()) << read.Describe();
    std::map<int, QImage> pictures;
    const std::size_t equals = read.Output.find('=');
    if (equals == std::string::npos) {
        ADD_FAILURE() << "no icon: " << read.Output;
        return pictures;
    }
    std::istringstream values(read.Output.substr(equals + 1));
    // Takes one number and the comma after it. The last number has no comma: reading it fails, but
    // the number is still returned, and the failed stream makes the next call return nullopt.
    const auto next = [&values]() -> std::optional<unsigned long> {
        unsigned long value = 0;
        char comma = 0;
        if (!(values >> value)) return std::nullopt;
        values >> comma;
        return value;
    };
    while (const auto width = next()) {
        const auto height = next();
        // Catches a list read out of step before it asks for a huge image: an opaque black pixel
        // taken for a width would be 4278190080.
        if (!height || *width == 0 || *width > 4096 || *height > 4096) {
            ADD_FAILURE() << "a picture of no sensible size: " << *width;
            break;
        }
        QImage picture(static_cast<int>(*width), static_cast<int>(*height), QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const auto pixel = next();
                if (!pixel) {
                    ADD_FAILURE() << "the " << *width << " px picture is cut short";
                    return pictures;
                }
                picture.setPixel(x, y, static_cast<QRgb>(*pixel));
            }
        }
        // Keyed by width, so a second picture of the same width replaces the first.
        pictures[picture.width()] = picture;
    }
    return pictures;
}

// The first pixel where two pictures differ, "" where they are the same; fully
// transparent pixels are the same whatever colour they carry.
std::string FirstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) return "the sizes differ";
    // Files may load in another pixel format; in ARGB32 both sides give comparable values.
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // 0x00ffffff against 0x00000000 passes, as both are fully transparent, while
            // 0x01000000 against 0x00000000 is a difference.
            if (p != q && (qAlpha(p) != 0 || qAlpha(q) != 0)) {
                std::ostringstream where;
                where << "at " << x << "," << y << std::hex << ": 0x" << p << " for 0x" << q;
                return where.str();
            }
        }
    }
    return {};
}

struct IconCase {
    const char* Title;
    ProgramState Opened;
};

// GoogleTest finds this by its name and argument type, and prints the title in failures instead of
// the raw bytes.
void PrintTo(const IconCase& window, std::ostream* out) {
    *out << window.Title;
}

class WindowIcon : public ProgramTest, public ::testing::WithParamInterface<IconCase> {};

// The drawn 32×32 picture and the icon theme's pictures of the other sizes, which the
// build scales from it: a task bar of any size finds the same picture, sharp.
TEST_P(WindowIcon, IsTheDrawnPictureAtEveryIconThemeSize) {
    Reach(GetParam().Opened);
    const WindowId window = WaitForWindow(GetParam().Title);
    const std::map<int, QImage> pictures = IconPictures(Screen().Display(), window);

    std::vector<int> sizes;
    for (const auto& [size, picture] : pictures) {
        sizes.push_back(size);
        EXPECT_EQ(picture.height(), size);
    }
    // The map runs in ascending order of width, so the list needs no sorting; a missing or an
    // extra size fails here.
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64, 128, 256}));

    const QImage drawn(QStringLiteral(WINDOW_ICON));
    ASSERT_FALSE(drawn.isNull());
    // A missing 32 px picture has already failed the size list, and at() would throw for it.
    if (pictures.count(32) != 0) {
        EXPECT_EQ(FirstDifference(pictures.at(32), drawn), "") << "the drawn 32 px picture";
    }
    for (const auto& [size, picture] : pictures) {
        if (size == 32) continue;
        // One arg() call fills both %1 marks, so 48 gives "/48x48/apps/".
        const QImage theme(
            QStringLiteral(THEME_ICONS "/%1x%1/apps/" AQUARIUM_APP_ID ".png").arg(size));
        ASSERT_FALSE(theme.isNull()) << size;
        EXPECT_EQ(FirstDifference(picture, theme), "") << "the " << size << " px picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowIcon,
                         ::testing::Values(IconCase{kMainWindowTitle, ProgramState::Stopped},
                                           IconCase{"Param1", ProgramState::Param1Open},
                                           IconCase{"Param2", ProgramState::Param2Open}),
                         [](const ::testing::TestParamInfo<IconCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the first case gets a fixed one; the main window must
                             // stay first in the list.
                             return std::string(info.index == 0 ? "MainWindow" : info.param.Title);
                         });

}  // namespace
}  // namespace e2e
