#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "program_test.h"
#include "wait_until.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// The tests' openbox configuration with one rule for the program's windows, found by
// their class as a user's rule finds them.
std::string ConfigurationWithRule(const std::string& name, const std::string& rule) {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/aquarium-rules.XXXXXX"));
    QString configuration = QString::fromStdString(ReadFile(QStringLiteral(OPENBOX_CONFIG)));
    configuration.replace(QStringLiteral("</openbox_config>"),
                          QStringLiteral("  <applications>\n"
                                         "    <application class=\"aquarium\">%1</application>\n"
                                         "  </applications>\n"
                                         "</openbox_config>")
                              .arg(QString::fromStdString(rule)));
    const QString path = folder.filePath(QString::fromStdString(name) + QStringLiteral(".xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration.toUtf8()) < 0) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    return path.toStdString();
}

// A property of a window as xprop prints it, "" when it has none.
std::string Property(const std::string& display, WindowId window, const std::string& name) {
    const ToolResult read = RunTool(
        {{"xprop", "-display", display, "-id", std::to_string(window), name}, {}}, seconds(30));
    return read.Succeeded() ? read.Output : std::string();
}

// The program's main window, shown or minimised.
std::optional<WindowId> ExistingMainWindow(const std::string& display) {
    const ToolResult result =
        RunTool({{"xdotool", "search", "--name", std::string("^") + kMainWindowTitle + "$"},
                 {{"DISPLAY", display}}},
                seconds(30));
    std::istringstream ids(result.Output);
    WindowId window = 0;
    // xdotool lists Qt's hidden leader window too, which has no title.
    while (ids >> window) {
        if (Property(display, window, "WM_STATE").find("window state") != std::string::npos)
            return window;
    }
    return std::nullopt;
}

// The main window's picture as an ordinary launch shows it, on a desktop of its own.
const QImage& OrdinaryPicture() {
    static const QImage picture = [] {
        XSession session;
        const Desktop screen(session.Display());
        ChildProcess program(session.ProgramCommand({AQUARIUM_PROGRAM}),
                             session.File(QStringLiteral("aquarium.out")),
                             session.File(QStringLiteral("aquarium.err")));
        const WindowId window = screen.WaitForWindow(kMainWindowTitle);
        screen.WaitForPaint(window);
        QImage shot = screen.ClientShot(window);
        program.Stop();
        return shot;
    }();
    return picture;
}

struct LaunchCase {
    const char* Name;
    const char* Rule;  // what the window manager is told for the program's windows
    bool Maximised;    // else minimised
};

void PrintTo(const LaunchCase& launch, std::ostream* out) {
    *out << launch.Name;
}

class LaunchState : public ProgramTest, public ::testing::WithParamInterface<LaunchCase> {
protected:
    LaunchState()
        : ProgramTest(Launch{
              .Desktop = {.OpenboxConfig = ConfigurationWithRule(GetParam().Name, GetParam().Rule)},
              .Environment = {},
              .MainWindowOnScreen = GetParam().Maximised}) {}

    WindowId LaunchedMainWindow() {
        std::optional<WindowId> window;
        if (!WaitUntil(
                [&] { return (window = ExistingMainWindow(Screen().Display())).has_value(); },
                Desktop::kWindowBound)) {
            throw std::runtime_error("the main window was not made");
        }
        return *window;
    }

    void ExpectOrdinaryPicture(WindowId window, const char* when) {
        const QImage& ordinary = OrdinaryPicture();
        QImage shown;
        const bool same = WaitUntil(
            [&] {
                shown = Screen().ClientShot(window);
                return shown.copy(0, 0, ordinary.width(), ordinary.height()) == ordinary;
            },
            seconds(30));
        EXPECT_TRUE(same) << "the main window " << when << " is not as an ordinary launch shows it";
        if (!same) shown.save(Session().File(QStringLiteral("shown.png")));
    }
};

// The window manager's request at the first showing is the program's: maximised, the
// window fills the screen's work area with every control at its designed place, the
// rest of it the window's face; minimised, it waits in the task bar. Restored, it
// shows the picture an ordinary launch shows, at its designed place and size.
TEST_P(LaunchState, TheWindowManagersRequestAtMappingIsShownWithNothingMovedOrLost) {
    const WindowId window = GetParam().Maximised ? MainWindow() : LaunchedMainWindow();
    // Made while the program has started and settled in the state it was asked for.
    const QImage& ordinary = OrdinaryPicture();
    ASSERT_FALSE(ordinary.isNull());
    const std::string display = Screen().Display();
    EXPECT_NE(Property(display, window, "WM_CLASS").find("\"aquarium\", \"aquarium\""),
              std::string::npos)
        << Property(display, window, "WM_CLASS");

    const std::string states = Property(display, window, "_NET_WM_STATE");
    if (GetParam().Maximised) {
        EXPECT_NE(states.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << states;
        EXPECT_NE(states.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << states;
        const Box frame = Screen().Frame(window);
        std::cout << "maximised: frame " << frame.Left << "," << frame.Top << " " << frame.Width
                  << "x" << frame.Height << '\n';
        EXPECT_EQ(frame.Left, 0);
        EXPECT_EQ(frame.Top, 0);
        EXPECT_EQ(frame.Width, 1280);
        EXPECT_EQ(frame.Height, 1024);
        ExpectOrdinaryPicture(window, "maximised");
        Screen().Unmaximise(window);
    } else {
        EXPECT_NE(states.find("_NET_WM_STATE_HIDDEN"), std::string::npos) << states;
        EXPECT_NE(Property(display, window, "WM_STATE").find("Iconic"), std::string::npos);
        EXPECT_FALSE(Screen().FindWindow(kMainWindowTitle).has_value()) << "shown while minimised";
        Screen().Activate(window);
    }

    // Restored: at its designed place and size, with the whole picture.
    Box frame;
    Box client;
    const bool restored = WaitUntil(
        [&] {
            frame = Screen().Frame(window);
            client = Screen().ClientArea(window);
            return client.Width == 656 && client.Height == 446 && frame.Left == 191 &&
                   frame.Top == 112;
        },
        seconds(30));
    EXPECT_TRUE(restored) << "restored to " << frame.Left << "," << frame.Top << ", client "
                          << client.Width << "x" << client.Height;
    const std::string after = Property(display, window, "_NET_WM_STATE");
    EXPECT_EQ(after.find("MAXIMIZED"), std::string::npos) << after;
    EXPECT_EQ(after.find("HIDDEN"), std::string::npos) << after;
    ExpectOrdinaryPicture(window, "restored");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LaunchState,
    ::testing::Values(LaunchCase{"Maximised", "<maximized>yes</maximized>", true},
                      LaunchCase{"Minimised", "<iconic>yes</iconic>", false}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace e2e
