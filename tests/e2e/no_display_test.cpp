#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace e2e {
namespace {

enum class Display { Unset, Unreachable };

// A display number no X server on this machine answers to: neither its
// socket nor its lock file exists.
std::string UnusedDisplay() {
    for (int number = 4242;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
}

class WithoutADisplay : public ::testing::TestWithParam<Display> {};

TEST_P(WithoutADisplay, TheProgramSaysSoInOneLineAndExitsWithAFailure) {
    const QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/aquarium-e2e-runtime.XXXXXX"));
    ASSERT_TRUE(runtime.isValid()) << runtime.errorString().toStdString();
    const std::optional<std::string> display =
        GetParam() == Display::Unset ? std::nullopt : std::optional(UnusedDisplay());
    const ToolResult run = RunTool({{AQUARIUM_PROGRAM},
                                    {{"DISPLAY", display},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"QT_QPA_PLATFORM", std::nullopt},
                                     {"XDG_RUNTIME_DIR", runtime.path().toStdString()}}},
                                   std::chrono::seconds(60));
    ASSERT_FALSE(run.TimedOut) << "the program kept running without a display";
    EXPECT_TRUE(run.Status.Exited) << run.Status.Describe();
    EXPECT_NE(run.Status.Code, 0);
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_TRUE(run.Errors.size() > 1 && run.Errors.back() == '\n') << run.Errors;
}

INSTANTIATE_TEST_SUITE_P(WhenDisplay, WithoutADisplay,
                         ::testing::Values(Display::Unset, Display::Unreachable),
                         [](const auto& info) -> std::string {
                             return info.param == Display::Unset ? "IsUnset" : "IsUnreachable";
                         });

}  // namespace
}  // namespace e2e
