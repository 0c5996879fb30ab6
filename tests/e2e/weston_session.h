#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

// A private Wayland desktop: a headless Weston (its desktop shell, no input
// devices, no configuration file) on a socket name of its own in a runtime
// folder of its own (XDG_RUNTIME_DIR, mode 700), so no other compositor and no
// other test can be reached by mistake. It accepts clients when the constructor
// returns; it is stopped, and its files removed, when the session goes.
//
// Weston logs every request its clients send it (WAYLAND_DEBUG=server), so a
// test can check what the compositor itself received:
//
//     WestonSession weston;
//     ChildProcess program(weston.ProgramCommand({AQUARIUM_PROGRAM}),
//                          weston.File("aquarium.out"), weston.File("aquarium.err"));
//     EXPECT_TRUE(weston.WaitForRequest("set_title(\"Zembrula!!!\")", seconds(60)));
//     weston.Kill();  // the compositor goes away, as in a crash
//     const std::optional<ExitStatus> status = program.WaitForExit(seconds(10));
class WestonSession {
public:
    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // The compositor's socket name, what WAYLAND_DISPLAY names.
    const std::string& SocketName() const { return socketName_; }
    // Its XDG_RUNTIME_DIR, which holds the socket; a session bus may share it.
    const QString& RuntimeFolder() const { return runtimeFolder_; }

    // The environment of a program shown on this compositor, as a Wayland session
    // without XWayland has it: WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
    // XDG_SESSION_TYPE, no X display, and no platform plugin asked of Qt.
    EnvironmentChanges ProgramEnvironment() const;
    Command ProgramCommand(std::vector<std::string> arguments) const;

    // The requests the compositor has received from all its clients so far, one
    // per line as libwayland writes them, an object as `xdg_toplevel@14` whichever
    // way this libwayland spells it: `xdg_toplevel@14.set_title("Param1")`.
    std::vector<std::string> ReceivedRequests() const;

    // Waits for a received request that contains `text`; says whether one came.
    bool WaitForRequest(const std::string& text, std::chrono::milliseconds bound) const;

    // Ends the compositor at once (SIGKILL), as when it crashes: its clients
    // find their connections broken.
    void Kill();

    bool Running() const { return compositor_->Running(); }

    // A file in the session's folder, for logs and the like.
    QString File(const QString& name) const { return folder_.filePath(name); }

    // What Weston wrote besides the requests, for failure reports.
    std::string Logs() const;

private:
    QTemporaryDir folder_;
    QString runtimeFolder_;
    std::string socketName_;
    std::unique_ptr<ChildProcess> compositor_;
};

}  // namespace e2e
