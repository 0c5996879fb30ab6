#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"

namespace e2e {
namespace {

// A display number no X server on this machine answers to: neither its
// socket nor its lock file exists. `after` gives a second one.
std::string UnusedDisplay(int after = 4241) {
    for (int number = after + 1;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
}

// Replaces "{display}" with the X display set, and "{other}" with a second unused one.
std::string Filled(std::string text, const std::string& display, const std::string& other) {
    for (const auto& [mark, value] :
         {std::pair{std::string("{display}"), display}, std::pair{std::string("{other}"), other}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), value);
    }
    return text;
}

constexpr char kNoCompositor[] = "aquarium-e2e-no-compositor";

// A way for start-up to fail, and what the program's one line must and must not say.
struct StartFailure {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM; none when null
    bool xDisplay;         // DISPLAY names an unused display; unset otherwise
    const char* wayland;   // WAYLAND_DISPLAY; unset when null
    std::vector<std::string> arguments;
    std::vector<std::string> says;
    std::vector<std::string> doesNotSay;
    const char* saysOnce;  // said exactly once, when not null

    friend void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }
};

const StartFailure kStartFailures[] = {
    {"DisplayIsUnset", nullptr, false, nullptr, {}, {"DISPLAY is not set"}, {}, nullptr},
    {"DisplayIsUnreachable",
     nullptr,
     true,
     nullptr,
     {},
     {"cannot open the X display \"{display}\""},
     {},
     nullptr},
    // The program takes no options: the display tried is the environment's.
    {"DisplayGivenAsAnOptionIsNotTheOneTried",
     nullptr,
     true,
     nullptr,
     {"-display", "{other}"},
     {"\"{display}\""},
     {"{other}"},
     nullptr},
    {"PlatformPluginIsMissing",
     "bogus",
     true,
     nullptr,
     {},
     // The plugins that are there, as scripts/setup installs them.
     {"no Qt platform plugin \"bogus\"", "xcb", "wayland", "offscreen", ")\n"},
     // Qt ends the list of plugins with a full stop of its own.
     {"X display", ".)", ". )"},
     nullptr},
    {"WaylandHasNoCompositor",
     "wayland",
     false,
     kNoCompositor,
     {},
     {"no Wayland compositor", std::string("\"") + kNoCompositor + "\""},
     {"DISPLAY"},
     nullptr},
    // An X11 session that also names a Wayland socket: the socket is not what failed.
    {"X11OnlyWithoutDisplayButAWaylandSocketNamed",
     "xcb",
     false,
     kNoCompositor,
     {},
     {"DISPLAY is not set"},
     {kNoCompositor, "Wayland"},
     nullptr},
    {"NeitherWaylandNorX11",
     "wayland;xcb",
     true,
     kNoCompositor,
     {},
     {"no Wayland compositor", kNoCompositor, "cannot open the X display \"{display}\""},
     {},
     nullptr},
    {"WaylandDisplayIsUnset",
     "wayland",
     false,
     nullptr,
     {},
     {"no Wayland compositor answers at \"wayland-0\""},
     {},
     nullptr},
    {"WaylandEglHasNoCompositor",
     "wayland-egl",
     false,
     kNoCompositor,
     {},
     {std::string("no Wayland compositor answers at \"") + kNoCompositor + "\""},
     {"wayland-egl", "DISPLAY"},
     nullptr},
    // Both plugins fail for the one reason, which is said once.
    {"BothWaylandPluginsHaveNoCompositor",
     "wayland;wayland-egl",
     false,
     kNoCompositor,
     {},
     {kNoCompositor},
     {},
     "no Wayland compositor"},
};

class StartUpFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(StartUpFailure, IsSaidInOneLineNamingWhatFailedAndTheProgramExitsWithStatus1) {
    const StartFailure& failure = GetParam();
    const QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/aquarium-e2e-runtime.XXXXXX"));
    ASSERT_TRUE(runtime.isValid()) << runtime.errorString().toStdString();
    const std::string display = UnusedDisplay();
    const std::string other = UnusedDisplay(std::stoi(display.substr(1)));
    const auto optional = [](const char* value) {
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    std::vector<std::string> command = {AQUARIUM_PROGRAM};
    for (const std::string& argument : failure.arguments)
        command.push_back(Filled(argument, display, other));

    const ToolResult run =
        RunTool({command,
                 {{"DISPLAY", failure.xDisplay ? std::optional(display) : std::nullopt},
                  {"WAYLAND_DISPLAY", optional(failure.wayland)},
                  {"QT_QPA_PLATFORM", optional(failure.platform)},
                  {"XDG_SESSION_TYPE", std::nullopt},
                  {"XDG_RUNTIME_DIR", runtime.path().toStdString()}}},
                std::chrono::seconds(60));
    ASSERT_FALSE(run.TimedOut) << "the program kept running";
    // Exited, so not killed by a signal: no core dump.
    EXPECT_TRUE(run.Status.Exited) << run.Status.Describe();
    EXPECT_EQ(run.Status.Code, 1);
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_TRUE(run.Errors.size() > 1 && run.Errors.back() == '\n') << run.Errors;
    EXPECT_EQ(run.Errors.rfind("aquarium: ", 0), 0u) << run.Errors;
    for (const std::string& said : failure.says) {
        EXPECT_NE(run.Errors.find(Filled(said, display, other)), std::string::npos)
            << "no \"" << Filled(said, display, other) << "\" in: " << run.Errors;
    }
    if (failure.saysOnce != nullptr) {
        const std::string once = failure.saysOnce;
        std::size_t count = 0;
        for (auto at = run.Errors.find(once); at != std::string::npos;
             at = run.Errors.find(once, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << "\"" << once << "\" said " << count << " times in: " << run.Errors;
    }
    for (const std::string& unsaid : failure.doesNotSay) {
        EXPECT_EQ(run.Errors.find(Filled(unsaid, display, other)), std::string::npos)
            << "\"" << Filled(unsaid, display, other) << "\" in: " << run.Errors;
    }
}

INSTANTIATE_TEST_SUITE_P(When, StartUpFailure, ::testing::ValuesIn(kStartFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
