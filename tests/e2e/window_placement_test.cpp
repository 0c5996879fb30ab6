#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_test.h"
#include "wait_until.h"

namespace e2e {
namespace {

// A screen the program is launched on, and what its windows do there.
struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    const char* Variable;  // QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS
    const char* Scale;
    // Device pixels to the designed pixel; 0 where the main window does not fit the
    // screen at the scale set, and the program comes at the largest scale it fits at.
    int Ratio;
    WindowManager Manager;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
    *out << screen.Name;
}

struct DesignedWindow {
    const char* Title;
    Point Place;            // its frame's corner, in designed pixels
    Point OpensFromButton;  // the main window's button that shows it, in designed pixels
};

constexpr DesignedWindow kMainWindow{kMainWindowTitle, {191, 112}, {}};
constexpr DesignedWindow kDialogs[] = {
    {"Param1", {663, 180}, kSetParam1Button},
    {"Param2", {669, 129}, kSetParam2Button},
};

class WindowPlacement : public ProgramTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    WindowPlacement()
        : ProgramTest(Launch{.Desktop = {.Manager = GetParam().Manager,
                                         .ScreenWidth = GetParam().Width,
                                         .ScreenHeight = GetParam().Height},
                             .Environment = {{GetParam().Variable, GetParam().Scale}}}) {}

    // At a scale of a fraction Qt places a window in designed pixels, each of which
    // spans that fraction's device pixels, round a frame of a fraction of them.
    double Slack(double designed) const {
        return designed == static_cast<int>(designed) ? 0 : 2 * std::ceil(ratio_) + 1;
    }

    // Where a frame belongs along one side of the screen: its designed place where that
    // keeps it on the screen, else against the far edge. Qt reckons in designed pixels,
    // so a frame whose border is an odd number of device pixels may land one off.
    void ExpectOnScreenAlong(const char* axis, double designed, int start, int extent, int screen) {
        SCOPED_TRACE(axis);
        EXPECT_GE(start, 0);
        EXPECT_LE(start + extent, screen);
        if (designed + extent <= screen) {
            EXPECT_NEAR(start, designed, Slack(designed)) << "moved where its designed place fits";
        } else {
            EXPECT_NEAR(start, screen - extent, std::max(1.0, Slack(designed)))
                << "moved further than onto the screen";
        }
    }

    // The frame once it lies on the screen: the program checks its place again when the
    // window manager has framed the window, and may move it then.
    Box SettledFrame(WindowId id) {
        const ScreenCase& screen = GetParam();
        Box frame;
        WaitUntil(
            [&] {
                frame = Screen().Frame(id);
                return frame.Left >= 0 && frame.Top >= 0 &&
                       frame.Left + frame.Width <= screen.Width &&
                       frame.Top + frame.Height <= screen.Height;
            },
            std::chrono::seconds(30));
        return frame;
    }

    void ExpectPlaced(const DesignedWindow& window, WindowId id) {
        SCOPED_TRACE(window.Title);
        const Box frame = SettledFrame(id);
        const ScreenCase& screen = GetParam();
        std::cout << screen.Name << ": \"" << window.Title << "\" frame at " << frame.Left << ","
                  << frame.Top << ", " << frame.Width << "x" << frame.Height << '\n';
        ExpectOnScreenAlong("across", window.Place.X * ratio_, frame.Left, frame.Width,
                            screen.Width);
        ExpectOnScreenAlong("down", window.Place.Y * ratio_, frame.Top, frame.Height,
                            screen.Height);
    }

    // Device pixels to the designed pixel, read from the main window's 656 pixels wide
    // client area where the program chose the scale.
    double ratio_ = 1;
};

TEST_P(WindowPlacement, EveryWindowOpensWhollyOnTheScreenAndWhereDesignedIfItFits) {
    const ScreenCase& screen = GetParam();
    ratio_ = screen.Ratio;
    if (screen.Ratio == 0) {
        // Smaller than set, but no smaller than fits: a hundredth larger, the frame
        // with the room the program keeps for it would not fit the screen.
        const Box client =
            SettledFrame(MainWindow()).Width > 0 ? Screen().ClientArea(MainWindow()) : Box{};
        ratio_ = client.Width / 656.0;
        std::cout << screen.Name << ": at scale " << ratio_ << '\n';
        EXPECT_LT(ratio_, std::stod(screen.Scale));
        EXPECT_GE(ratio_, 1);
        const double larger = ratio_ + 0.015;
        EXPECT_TRUE((656 + 8) * larger > screen.Width || (446 + 40) * larger > screen.Height)
            << "not as large as fits";
    }
    ExpectPlaced(kMainWindow, MainWindow());
    for (const DesignedWindow& dialog : kDialogs) {
        Screen().ClickClient(MainWindow(), {static_cast<int>(dialog.OpensFromButton.X * ratio_),
                                            static_cast<int>(dialog.OpensFromButton.Y * ratio_)});
        const WindowId shown = WaitForWindow(dialog.Title);
        Screen().WaitForPaint(shown);
        ExpectPlaced(dialog, shown);
        Screen().SendCloseRequest(shown);
        ASSERT_TRUE(Screen().WaitForWindowGone(dialog.Title));
    }
    EXPECT_EQ(Program().Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    ::testing::Values(ScreenCase{"1280x1024 at scale 1, framed", 1280, 1024, "QT_SCALE_FACTOR", "1",
                                 1, WindowManager::Openbox},
                      ScreenCase{"1280x1024 at scale 1, unframed", 1280, 1024, "QT_SCALE_FACTOR",
                                 "1", 1, WindowManager::None},
                      ScreenCase{"1600x1200 at scale 2, framed", 1600, 1200, "QT_SCALE_FACTOR", "2",
                                 2, WindowManager::Openbox},
                      ScreenCase{"1600x1200 at scale 2, unframed", 1600, 1200, "QT_SCALE_FACTOR",
                                 "2", 2, WindowManager::None},
                      ScreenCase{"800x600 at scale 1, framed", 800, 600, "QT_SCALE_FACTOR", "1", 1,
                                 WindowManager::Openbox},
                      ScreenCase{"800x600 at scale 1, unframed", 800, 600, "QT_SCALE_FACTOR", "1",
                                 1, WindowManager::None},
                      // Narrower than the main window, which Qt 6.4 cannot scale below 1:
                      // the window is made as narrow as the screen, its buttons moved in.
                      ScreenCase{"640x480 at scale 1, framed", 640, 480, "QT_SCALE_FACTOR", "1", 1,
                                 WindowManager::Openbox},
                      ScreenCase{"640x480 at scale 1, unframed", 640, 480, "QT_SCALE_FACTOR", "1",
                                 1, WindowManager::None},
                      ScreenCase{"1280x1024 at scale 2, framed", 1280, 1024, "QT_SCALE_FACTOR", "2",
                                 0, WindowManager::Openbox},
                      ScreenCase{"1280x1024 at scale 2, unframed", 1280, 1024, "QT_SCALE_FACTOR",
                                 "2", 0, WindowManager::None},
                      ScreenCase{"1280x1024 at screen scale 2, framed", 1280, 1024,
                                 "QT_SCREEN_SCALE_FACTORS", "2", 0, WindowManager::Openbox},
                      ScreenCase{"1024x768 at scale 1.75, framed", 1024, 768, "QT_SCALE_FACTOR",
                                 "1.75", 0, WindowManager::Openbox}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) {
        std::string name;
        for (const char* c = info.param.Name; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

// The tests' openbox configuration, but that a window shown without decorations
// has no border either.
std::string ConfigurationWithoutBorders() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/aquarium-border.XXXXXX"));
    QString configuration = QString::fromStdString(ReadFile(QStringLiteral(OPENBOX_CONFIG)));
    configuration.replace(QStringLiteral("<keepBorder>yes</keepBorder>"),
                          QStringLiteral("<keepBorder>no</keepBorder>"));
    const QString path = folder.filePath(QStringLiteral("rc.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration.toUtf8()) < 0)
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path.toStdString();
}

// "Param1" shown without a frame, by a window-manager rule for its role, where the
// program reckons it the main window's frame as it shows it: on an 800 x 600 screen
// its designed place is too far right, and its corner is moved by the frame it was
// expected to get, a pixel short of the edge. Once it is on screen in none, it is
// fitted again, against the screen's right edge.
class UnframedDialog : public ProgramTest {
protected:
    UnframedDialog()
        : ProgramTest(
              Launch{.Desktop = {.ScreenWidth = 800,
                                 .ScreenHeight = 600,
                                 .OpenboxConfig = ConfigurationWithoutBorders(),
                                 .OpenboxApplications = "    <application role=\"param1\">"
                                                        "<decor>no</decor></application>\n"},
                     .Environment = {}}) {}
};

TEST_F(UnframedDialog, IsFittedAgainToTheFrameItGot) {
    Screen().ClickClient(MainWindow(), kSetParam1Button);
    const WindowId dialog = WaitForWindow("Param1");
    Screen().WaitForPaint(dialog);
    const Box main = Screen().Frame(MainWindow());
    const Box client = Screen().ClientArea(MainWindow());
    ASSERT_GT(main.Width, client.Width) << "the main window has no frame to reckon with";
    Box frame;
    EXPECT_TRUE(WaitUntil(
        [&] {
            frame = Screen().Frame(dialog);
            return frame.Left + frame.Width == 800;
        },
        std::chrono::seconds(30)))
        << "its right edge is at " << frame.Left + frame.Width;
    EXPECT_EQ(frame.Top, 180);
    EXPECT_EQ(frame.Width, 315);
}

}  // namespace
}  // namespace e2e
