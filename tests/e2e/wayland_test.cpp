// The program as a native client of a real Wayland compositor: what the
// compositor receives of its windows.

#include <QString>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_test.h"
#include "session_bus.h"
#include "weston_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;
constexpr seconds kWindowBound{60};
constexpr char kTitleRequest[] = ".set_title(\"Zembrula!!!\")";

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override { weston_ = std::make_unique<WestonSession>(); }

    // Starts the program on the compositor, with `extra` in its environment, and
    // waits for its main window to reach the compositor.
    void StartProgram(const EnvironmentChanges& extra = {}) {
        Command command = weston_->ProgramCommand({AQUARIUM_PROGRAM});
        for (const auto& [name, value] : extra) command.Environment[name] = value;
        program_ =
            std::make_unique<ChildProcess>(command, weston_->File(QStringLiteral("aquarium.out")),
                                           weston_->File(QStringLiteral("aquarium.err")));
        ASSERT_TRUE(weston_->WaitForRequest(kTitleRequest, kWindowBound))
            << "the main window's title never reached the compositor";
    }

    void TearDown() override {
        if (program_ == nullptr) return;
        program_->Stop();
        if (HasFailure()) {
            std::cerr << "The program's standard error:\n"
                      << program_->Errors() << weston_->Logs() << '\n';
        }
    }

    // The object the compositor knows a window by, "xdg_toplevel@14", from the
    // request that gave it `title`.
    std::string ToplevelTitled(const std::string& title) const {
        const std::string request = ".set_title(\"" + title + "\")";
        for (const std::string& received : weston_->ReceivedRequests()) {
            const std::size_t at = received.find(request);
            if (at != std::string::npos && received.rfind("xdg_toplevel@", 0) == 0) {
                return received.substr(0, at);
            }
        }
        return {};
    }

    bool Received(const std::string& request) const {
        for (const std::string& received : weston_->ReceivedRequests()) {
            if (received == request) return true;
        }
        return false;
    }

    std::unique_ptr<WestonSession> weston_;
    std::unique_ptr<ChildProcess> program_;
};

TEST_F(WaylandTest, TheMainWindowReachesTheCompositorWithItsTitleAndAppId) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string main = ToplevelTitled(kMainWindowTitle);
    ASSERT_FALSE(main.empty());
    EXPECT_TRUE(Received(main + ".set_app_id(\"" AQUARIUM_APP_ID "\")"))
        << "no app_id " AQUARIUM_APP_ID " for " << main;
    EXPECT_TRUE(program_->Running());
}

struct DialogCase {
    const char* Button;
    const char* Title;
};

class WaylandDialogTest : public WaylandTest, public ::testing::WithParamInterface<DialogCase> {};

// With no input devices on the compositor, the button is pressed as a screen
// reader presses it, through the AT-SPI bus of a private session bus.
TEST_P(WaylandDialogTest, TheDialogIsTransientForTheMainWindow) {
    const SessionBus bus(weston_->RuntimeFolder(), weston_->File(QStringLiteral("bus")));
    EnvironmentChanges environment = bus.Environment();
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    ASSERT_NO_FATAL_FAILURE(StartProgram(environment));

    const ToolResult press =
        RunTool({{ATSPI_PRESS, "aquarium", GetParam().Button}, bus.Environment()}, seconds(120));
    ASSERT_TRUE(press.Succeeded()) << press.Describe();
    const std::string title = GetParam().Title;
    ASSERT_TRUE(weston_->WaitForRequest(".set_title(\"" + title + "\")", kWindowBound))
        << "the dialog's title never reached the compositor";

    const std::string main = ToplevelTitled(kMainWindowTitle);
    const std::string dialog = ToplevelTitled(title);
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(Received(dialog + ".set_parent(" + main + ")"))
        << dialog << " (\"" << title << "\") is not made a child of " << main;
    EXPECT_TRUE(Received(dialog + ".set_app_id(\"" AQUARIUM_APP_ID "\")"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WaylandDialogTest,
                         ::testing::Values(DialogCase{"SetParam1", "Param1"},
                                           DialogCase{"SetParam2", "Param2"}),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
}  // namespace e2e
