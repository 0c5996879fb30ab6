#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "wait_until.h"

namespace e2e {
namespace {

using std::chrono::seconds;
// Bounds each wait on its own, not the whole start, and also the wait for a killed server.
constexpr seconds kStartBound{60};

}  // namespace

// Only the owner gets access, as the XDG rules demand of a runtime folder. mkdir also fails for a
// folder that already exists, so a name can be used once per parent.
QString PrivateSubfolder(const QTemporaryDir& parent, const QString& name) {
    if (!parent.isValid()) {
        throw std::runtime_error("no temporary folder: " + parent.errorString().toStdString());
    }
    if (!QDir(parent.path())
             .mkdir(name,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        throw std::runtime_error("cannot make " + parent.filePath(name).toStdString());
    }
    return parent.filePath(name);
}

XSession::XSession(WindowManager manager) : XSession(DesktopSetup{.Manager = manager}) {}

XSession::XSession(const DesktopSetup& setup)
    : folder_(QDir::tempPath() + QStringLiteral("/aquarium-e2e.XXXXXX")) {
    runtimeFolder_ = PrivateSubfolder(folder_, QStringLiteral("runtime"));
    StartServer(setup);
    if (setup.Manager == WindowManager::Openbox)
        StartWindowManager(WithApplications(setup.OpenboxConfig, setup.OpenboxApplications));
}

std::string XSession::WithApplications(const std::string& config,
                                       const std::string& applications) const {
    if (applications.empty()) return config;
    QString text = QString::fromStdString(ReadFile(QString::fromStdString(config)));
    text.replace(QStringLiteral("</openbox_config>"),
                 QStringLiteral("  <applications>\n%1  </applications>\n</openbox_config>")
                     .arg(QString::fromStdString(applications)));
    const QString path = File(QStringLiteral("rc.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path.toStdString();
}

XSession::~XSession() {
    windowManager_.reset();
    server_.reset();
    if (numberKept_ >= 0) ::close(numberKept_);
}

void XSession::StartServer(const DesktopSetup& setup) {
    // By default a screen large enough for the main window where it is designed to
    // be, at the 96 dpi its geometry is given in. Xvfb takes a free display number
    // and writes it on a line to standard output once it accepts connections.
    const std::string screen = std::to_string(setup.ScreenWidth) + "x" +
                               std::to_string(setup.ScreenHeight) + "x" +
                               std::to_string(setup.Depth);
    // Over TCP the server takes clients from anywhere, as only the loopback reaches it.
    std::vector<std::string> tcp = {"-nolisten", "tcp"};
    if (setup.ListensOnTcp) tcp = {"-listen", "tcp", "-ac"};
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "1",    "-screen",
                                          "0",    screen,       "-dpi", "96"};
    arguments.insert(arguments.end(), tcp.begin(), tcp.end());
    arguments.push_back("-noreset");
    server_ = std::make_unique<ChildProcess>(
        Command{arguments, {}}, File(QStringLiteral("xvfb.out")), File(QStringLiteral("xvfb.err")));
    std::string number;
    WaitUntil(
        [&] {
            const std::string output = server_->Output();
            if (output.find('\n') != std::string::npos)
                number = output.substr(0, output.find('\n'));
            return !number.empty() || !server_->Running();
        },
        kStartBound);
    if (number.empty()) throw std::runtime_error("Xvfb did not start: " + Logs());
    display_ = ":" + number;
}

void XSession::StartWindowManager(const std::string& config) {
    windowManager_ = std::make_unique<ChildProcess>(
        Command{
            {"openbox", "--config-file", config},
            {{"DISPLAY", display_},
             {"XDG_CONFIG_HOME", PrivateSubfolder(folder_, QStringLiteral("config")).toStdString()},
             {"XDG_CACHE_HOME", PrivateSubfolder(folder_, QStringLiteral("cache")).toStdString()}}},
        File(QStringLiteral("openbox.out")), File(QStringLiteral("openbox.err")));
    // openbox announces itself on the root window once it manages the screen.
    const bool managing = WaitUntil(
        [&] {
            // xprop can succeed when the property is not there, so its output must name a window
            // too.
            const ToolResult check =
                RunTool({{"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"}, {}},
                        seconds(30));
            return (check.Succeeded() && check.Output.find("window id") != std::string::npos) ||
                   !windowManager_->Running();
        },
        kStartBound);
    // The wait also ends when openbox exits, so a true result alone does not mean it is managing
    // the screen.
    if (!managing || !windowManager_->Running()) {
        throw std::runtime_error("openbox did not start: " + Logs());
    }
}

void XSession::KillServer() {
    ::kill(static_cast<pid_t>(server_->Pid()), SIGKILL);
    // An X server that picks its own number takes the first one whose abstract socket
    // (Linux's, which vanishes with the process that bound it) is free, and would come
    // up here within a millisecond. The socket is bound again as soon as it is free.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + display_.substr(1);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    numberKept_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    WaitUntil(
        [&] {
            // A process's sockets are closed before its end can be seen.
            const bool ended = !server_->Running();
            return ::bind(numberKept_, reinterpret_cast<const sockaddr*>(&address), size) == 0 ||
                   ended;
        },
        kStartBound, std::chrono::milliseconds(0));
    server_->WaitForExit(kStartBound);
}

EnvironmentChanges XSession::ProgramEnvironment() const {
    // A WAYLAND_DISPLAY or QT_QPA_PLATFORM inherited from the surrounding desktop could lead Qt
    // away from this server, and SESSION_MANAGER could tie the program to the outer session, so
    // these carry no value.
    return {{"DISPLAY", display_},
            {"XDG_RUNTIME_DIR", runtimeFolder_.toStdString()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt},
            {"SESSION_MANAGER", std::nullopt}};
}

Command XSession::ProgramCommand(std::vector<std::string> arguments) const {
    return {std::move(arguments), ProgramEnvironment()};
}

std::string XSession::Logs() const {
    std::string logs;
    // Each text is labelled with its file's name, so an exception's message shows which process
    // wrote it.
    for (const char* name : {"xvfb.err", "openbox.err"}) {
        const std::string text = ReadFile(File(QString::fromLatin1(name)));
        if (!text.empty()) logs += std::string("[") + name + "] " + text;
    }
    return logs;
}

}  // namespace e2e
