#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

// A fresh folder only this user may enter (mode 700, as XDG_RUNTIME_DIR must be)
// inside `parent`; throws when it cannot be made.
QString PrivateSubfolder(const QTemporaryDir& parent, const QString& name);

// Whether a desktop has a window manager: openbox, or none, where windows have no
// frames and the X server alone decides stacking and focus.
enum class WindowManager { Openbox, None };

// What a desktop is made of: its window manager, its one screen's size in pixels
// (at 96 dpi), the configuration openbox reads, the tests' own by default, and rules
// for windows added to it inside <applications>, as a user adds them to theirs.
struct DesktopSetup {
    WindowManager Manager = WindowManager::Openbox;
    int ScreenWidth = 1280;
    int ScreenHeight = 1024;
    int Depth = 24;             // bits of colour
    bool ListensOnTcp = false;  // also at TcpDisplay(), as a display over the network is
    std::string OpenboxConfig = OPENBOX_CONFIG;
    std::string OpenboxApplications = {};
};

// A private desktop: an Xvfb server on a display number nobody else uses and
// openbox managing it, so windows get real frames, close boxes and focus.
// Both are up and ready when the constructor returns, and both are stopped,
// with their files removed, when the session goes.
class XSession {
public:
    explicit XSession(WindowManager manager = WindowManager::Openbox);
    explicit XSession(const DesktopSetup& setup);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& Display() const { return display_; }
    // The same display reached over TCP on the loopback, where it listens there.
    std::string TcpDisplay() const { return "127.0.0.1" + display_; }

    // The environment of a program shown on this desktop: its DISPLAY, a
    // private XDG_RUNTIME_DIR, and nothing that would send Qt elsewhere.
    EnvironmentChanges ProgramEnvironment() const;
    Command ProgramCommand(std::vector<std::string> arguments) const;

    // Ends the X server at once (SIGKILL), as when it crashes: its clients
    // find their connections broken. The display's number stays taken until the
    // session goes, so that a program that tries it again finds no server there,
    // not the next test's.
    void KillServer();

    // A file in the session's folder, for logs and the like.
    QString File(const QString& name) const { return folder_.filePath(name); }

    // What the server and the window manager printed, for failure reports.
    std::string Logs() const;

private:
    void StartServer(const DesktopSetup& setup);
    void StartWindowManager(const std::string& config);
    // The configuration at `config` with these rules, written in the session's folder.
    std::string WithApplications(const std::string& config, const std::string& applications) const;

    QTemporaryDir folder_;
    QString runtimeFolder_;
    std::string display_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    int numberKept_ = -1;  // a socket bound where the killed server listened
};

}  // namespace e2e
