#include <QImage>
#include <QString>
#include <chrono>
#include <iostream>
#include <map>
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

// What the README gives between its ```xml or ```ini fence and the closing one.
std::string ReadmeBlock(const std::string& language) {
    const std::string readme = ReadFile(QStringLiteral(SOURCE_DIR "/README.md"));
    const std::string fence = "```" + language + "\n";
    const std::size_t start = readme.find(fence);
    if (start == std::string::npos) throw std::runtime_error("the README has no " + fence);
    const std::size_t begin = start + fence.size();
    return readme.substr(begin, readme.find("```", begin) - begin);
}

// What a manual page, as built, shows unfilled (between .nf and .fi) after `after`, in its
// own words: its escaped hyphens as hyphens.
std::string ManualPageBlock(const QString& page, const std::string& after) {
    const std::string text = ReadFile(QStringLiteral(MANUAL_PAGES "/") + page);
    const std::size_t from = text.find(after);
    const std::size_t begin = text.find(".nf\n", from);
    if (from == std::string::npos || begin == std::string::npos)
        throw std::runtime_error(page.toStdString() + " has no example after " + after);
    QString block =
        QString::fromStdString(text.substr(begin + 4, text.find(".fi\n", begin) - begin - 4));
    return block.replace(QStringLiteral("\\-"), QStringLiteral("-")).toStdString();
}

// The README's openbox rule as a user copies it: to start minimised, its
// <maximized> element replaced by the <iconic> one its comment gives.
std::string ReadmeOpenboxRule(bool maximised) {
    std::string rule = ReadmeBlock("xml");
    if (maximised) return rule;
    const std::string line = rule.substr(rule.find("  <maximized>"));
    return rule.replace(rule.find(line), line.find('\n'), "  <iconic>yes</iconic>");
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
    bool Maximised;  // else minimised
};

void PrintTo(const LaunchCase& launch, std::ostream* out) {
    *out << launch.Name;
}

// Each dialog, with the main window's button that opens it, its OK button and the
// place its frame is designed for.
struct DialogCase {
    const char* Title;
    Point Opener;
    Point Ok;
    Point Place;
};

constexpr DialogCase kDialogs[] = {{"Param1", kSetParam1Button, {277, 220}, {663, 180}},
                                   {"Param2", kSetParam2Button, {269, 212}, {669, 129}}};

class LaunchState : public ProgramTest, public ::testing::WithParamInterface<LaunchCase> {
protected:
    LaunchState()
        : ProgramTest(
              Launch{.Desktop = {.OpenboxApplications = ReadmeOpenboxRule(GetParam().Maximised)},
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

    // The rule is the main window's alone: each dialog opens as an ordinary window at
    // its designed place, and the main window stays as it was.
    void ExpectDialogsOpenNormal(WindowId main, const char* mainState) {
        const std::string display = Screen().Display();
        const std::string before = Property(display, main, "_NET_WM_STATE");
        for (const DialogCase& opened : kDialogs) {
            Screen().ClickClient(main, opened.Opener);
            const WindowId dialog = WaitForWindow(opened.Title);
            EXPECT_NE(Property(display, dialog, "WM_STATE").find("Normal"), std::string::npos)
                << opened.Title << ' ' << Property(display, dialog, "WM_STATE");
            const std::string states = Property(display, dialog, "_NET_WM_STATE");
            EXPECT_EQ(states.find("MAXIMIZED"), std::string::npos) << opened.Title << states;
            EXPECT_EQ(states.find("HIDDEN"), std::string::npos) << opened.Title << states;
            const Box frame = Screen().Frame(dialog);
            EXPECT_EQ(frame.Left, opened.Place.X) << opened.Title;
            EXPECT_EQ(frame.Top, opened.Place.Y) << opened.Title;
            EXPECT_TRUE(Screen().FindWindow(kMainWindowTitle).has_value())
                << "the main window went with " << opened.Title;
            EXPECT_EQ(Property(display, main, "_NET_WM_STATE"), before)
                << "the main window is no longer " << mainState;
            Screen().ClickClient(dialog, opened.Ok);
            EXPECT_TRUE(Screen().WaitForWindowGone(opened.Title));
        }
        // The focus back from "SetParam2" to "Start", where it is at start.
        for (int i = 0; i < 3; ++i) Screen().Key(main, "shift+Tab");
    }
};

// The README's openbox rule, exactly as it gives it. The window manager's request at
// the first showing is the program's: maximised, the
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
        ExpectDialogsOpenNormal(window, "maximised");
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
    if (!GetParam().Maximised) ExpectDialogsOpenNormal(window, "restored");
}

INSTANTIATE_TEST_SUITE_P(Rules, LaunchState,
                         ::testing::Values(LaunchCase{"Maximised", true},
                                           LaunchCase{"Minimised", false}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) {
                             return info.param.Name;
                         });

// The manual pages give the README's rules word for word, but for the README's
// comment on starting minimised, which they say in words.
TEST(WindowManagerRules, AreTheSameInTheManualPagesAsInTheReadme) {
    std::string openbox = ReadmeBlock("xml");
    const std::size_t comment = openbox.find("   <!--");
    ASSERT_NE(comment, std::string::npos) << openbox;
    openbox.erase(comment, openbox.find("-->") + 3 - comment);
    for (const QString& page : {QStringLiteral("aquarium.6"), QStringLiteral("aquarium.ru.6")}) {
        EXPECT_EQ(ManualPageBlock(page, "openbox"), openbox) << page.toStdString();
        EXPECT_EQ(ManualPageBlock(page, "kwinrulesrc"), ReadmeBlock("ini")) << page.toStdString();
    }
}

// KWin, which the tests do not run, matches a rule's wmclass against the class part
// of WM_CLASS and its windowrole against WM_WINDOW_ROLE; a match type of 1 asks for
// the same text, 0 or none for any. The README's rule, so read, is the main
// window's and neither dialog's.
class KWinRule : public ProgramTest {
protected:
    bool Matches(WindowId window) const {
        std::map<std::string, std::string> rule;
        std::istringstream lines(ReadmeBlock("ini"));
        for (std::string line; std::getline(lines, line);) {
            if (const std::size_t equals = line.find('='); equals != std::string::npos)
                rule[line.substr(0, equals)] = line.substr(equals + 1);
        }
        const std::string display = Screen().Display();
        // WM_CLASS(STRING) = "aquarium", "aquarium"; WM_WINDOW_ROLE(STRING) = "main"
        const auto quoted = [&](const std::string& name, int which) {
            const std::string text = Property(display, window, name);
            std::size_t at = 0;
            for (int i = 0; i < 2 * which + 1 && at != std::string::npos; ++i)
                at = text.find('"', at + (i > 0));
            if (at == std::string::npos) return std::string();
            return text.substr(at + 1, text.find('"', at + 1) - at - 1);
        };
        const std::map<std::string, std::string> properties = {
            {"wmclass", quoted("WM_CLASS", 1)}, {"windowrole", quoted("WM_WINDOW_ROLE", 0)}};
        for (const auto& [key, shown] : properties) {
            const std::string match = rule.count(key + "match") ? rule[key + "match"] : "0";
            EXPECT_TRUE(match == "0" || match == "1") << key << "match=" << match;
            if (match == "1" && rule[key] != shown) return false;
        }
        return true;
    }
};

TEST_F(KWinRule, InTheReadmeMatchesTheMainWindowAndNeitherDialog) {
    EXPECT_TRUE(Matches(MainWindow()));
    for (const DialogCase& opened : kDialogs) {
        Screen().ClickClient(MainWindow(), opened.Opener);
        const WindowId dialog = WaitForWindow(opened.Title);
        EXPECT_FALSE(Matches(dialog)) << opened.Title;
        Screen().ClickClient(dialog, opened.Ok);
        EXPECT_TRUE(Screen().WaitForWindowGone(opened.Title));
    }
}

}  // namespace
}  // namespace e2e
