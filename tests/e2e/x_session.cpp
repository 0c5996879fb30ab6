#include "x_session.h"

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "wait_until.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
constexpr seconds kStartBound{60};

// Xvfb writes the display number it took to this descriptor once it accepts
// connections; reads it, giving up after `bound` or when the server ends.
std::string ReadDisplayNumber(int fd, ChildProcess& server, milliseconds bound) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           server.Running()) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
        std::array<char, 64> buffer{};
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count == 0) break;
        if (count > 0) text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

}  // namespace

XSession::XSession() : folder_("aquarium-e2e") {
    runtimeFolder_ = folder_.Subfolder("runtime");
    StartServer();
    StartWindowManager();
}

XSession::~XSession() {
    windowManager_.reset();
    server_.reset();
}

void XSession::StartServer() {
    std::array<int, 2> displayPipe{};
    if (::pipe2(displayPipe.data(), O_CLOEXEC) < 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    // A screen large enough for the main window where it is designed to be, at
    // the 96 dpi its geometry is given in.
    server_ = std::make_unique<ChildProcess>(
        Command{{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-dpi", "96",
                 "-nolisten", "tcp", "-noreset"},
                {}},
        File("xvfb.out"), File("xvfb.err"), displayPipe[1]);
    ::close(displayPipe[1]);
    const std::string number = ReadDisplayNumber(displayPipe[0], *server_, kStartBound);
    ::close(displayPipe[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start: " + Logs());
    display_ = ":" + number;
}

void XSession::StartWindowManager() {
    const std::filesystem::path config = folder_.Subfolder("config");
    windowManager_ = std::make_unique<ChildProcess>(
        Command{{"openbox", "--config-file", OPENBOX_CONFIG},
                {{"DISPLAY", display_},
                 {"XDG_CONFIG_HOME", config.string()},
                 {"XDG_CACHE_HOME", folder_.Subfolder("cache").string()}}},
        File("openbox.out"), File("openbox.err"));
    // openbox announces itself on the root window once it manages the screen.
    const bool managing = WaitUntil(
        [&] {
            const ToolResult check =
                RunTool({{"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"}, {}},
                        seconds(30));
            return (check.Succeeded() && check.Output.find("window id") != std::string::npos) ||
                   !windowManager_->Running();
        },
        kStartBound);
    if (!managing || !windowManager_->Running()) {
        throw std::runtime_error("openbox did not start: " + Logs());
    }
}

EnvironmentChanges XSession::ProgramEnvironment() const {
    return {{"DISPLAY", display_},
            {"XDG_RUNTIME_DIR", runtimeFolder_.string()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt},
            {"SESSION_MANAGER", std::nullopt}};
}

Command XSession::ProgramCommand(std::vector<std::string> arguments) const {
    return {std::move(arguments), ProgramEnvironment()};
}

std::string XSession::Logs() const {
    std::string logs;
    for (const char* name : {"xvfb.err", "openbox.err"}) {
        const std::string text = ReadFile(File(name));
        if (!text.empty()) logs += std::string("[") + name + "] " + text;
    }
    return logs;
}

}  // namespace e2e
