/*
 * Runs a headless Weston in a private runtime folder and tells from its debug log what its clients
 * asked of it. The constructor returns only once the socket accepts connections, so a program can
 * be started right after it. Each query reads and sorts the whole log again and keeps nothing
 * between calls, so a later call also sees what has been added since.
 */
#include "weston_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include "wait_until.h"
#include "x_session.h"

namespace e2e {
namespace {

using std::chrono::seconds;
constexpr seconds kStartBound{60};

std::string UniqueSocketName() {
    static std::atomic<int> sessions{0};
    return "aquarium-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(++sessions);
}

enum class LineKind { Request, Event, Other };

// libwayland's debug lines, with its time stamp in milliseconds:
//     [2460737.161] wl_display@1.sync(new id wl_callback@3)     a request received
//     [2460737.166]  -> wl_callback@3.done(0)                    an event sent
// The time is padded to seven digits with spaces: "[ 958274.339] ...".
// Weston's own lines have a time of day, "[09:26:45.407] ...".
LineKind KindOf(const std::string& line, std::string* request) {
    // Only digits, dots and spaces may stand between the brackets. In "[09:26:45.407] " the search
    // stops at the first colon, position 3, and not at the bracket at 13, so the line is Weston's
    // own. `request` is written for requests alone.
    const std::size_t end = line.find("] ");
    if (line.empty() || line.front() != '[' || end == std::string::npos ||
        line.find_first_not_of(" 0123456789.", 1) != end) {
        return LineKind::Other;
    }
    if (line.compare(end + 2, 3, " ->") == 0) return LineKind::Event;
    *request = line.substr(end + 2);
    return LineKind::Request;
}

// libwayland before 1.23 writes an object as `xdg_toplevel@14`, 1.23 and later as
// `xdg_toplevel#14`; the requests are given with the first spelling on both.
std::string WithObjectsSpelledWithAt(const std::string& request) {
    static const QRegularExpression object(QStringLiteral("\\b([A-Za-z_]\\w*)#(\\d+)"));
    return QString::fromStdString(request).replace(object, QStringLiteral("\\1@\\2")).toStdString();
}

}  // namespace

WestonSession::WestonSession()
    : folder_(QDir::tempPath() + QStringLiteral("/aquarium-wayland.XXXXXX")),
      socketName_(UniqueSocketName()) {
    runtimeFolder_ = PrivateSubfolder(folder_, QStringLiteral("runtime"));
    compositor_ = std::make_unique<ChildProcess>(
        Command{{"weston", "--backend=headless-backend.so", "--socket=" + socketName_,
                 "--no-config", "--idle-time=0"},
                {{"XDG_RUNTIME_DIR", runtimeFolder_.toStdString()},
                 {"WAYLAND_DEBUG", "server"},
                 {"WAYLAND_DISPLAY", std::nullopt},
                 {"DISPLAY", std::nullopt}}},
        File(QStringLiteral("weston.out")), File(QStringLiteral("weston.err")));
    // The socket accepts connections once Weston listens on it.
    const QString socket = runtimeFolder_ + QLatin1Char('/') + QString::fromStdString(socketName_);
    // Also ends when Weston has exited, so that a failed start does not take the whole bound. True
    // may therefore mean either, and Running is asked again below.
    const bool listening = WaitUntil(
        [&] {
            // A new socket for each try, closed at the end of it. It sends nothing, so it leaves
            // no request in the log.
            QLocalSocket probe;
            probe.connectToServer(socket);
            return probe.waitForConnected(1000) || !compositor_->Running();
        },
        kStartBound);
    if (!listening || !compositor_->Running()) {
        throw std::runtime_error("weston did not start: " + Logs());
    }
}

WestonSession::~WestonSession() = default;

EnvironmentChanges WestonSession::ProgramEnvironment() const {
    // libwayland looks up the socket's name in XDG_RUNTIME_DIR, so these two must be set together.
    return {{"WAYLAND_DISPLAY", socketName_}, {"XDG_RUNTIME_DIR", runtimeFolder_.toStdString()},
            {"XDG_SESSION_TYPE", "wayland"},  {"QT_QPA_PLATFORM", std::nullopt},
            {"DISPLAY", std::nullopt},        {"SESSION_MANAGER", std::nullopt}};
}

Command WestonSession::ProgramCommand(std::vector<std::string> arguments) const {
    return {std::move(arguments), ProgramEnvironment()};
}

std::vector<std::string> WestonSession::ReceivedRequests() const {
    std::vector<std::string> requests;
    std::istringstream log(compositor_->Errors());
    std::string line, request;
    while (std::getline(log, line)) {
        if (KindOf(line, &request) == LineKind::Request) {
            requests.push_back(WithObjectsSpelledWithAt(request));
        }
    }
    return requests;
}

// Searches from the start of the log, so a request that came before the call counts as well, and a
// repeated one cannot be told from the first. `text` may be any part of a request, with objects
// spelled with "@".
bool WestonSession::WaitForRequest(const std::string& text, std::chrono::milliseconds bound) const {
    return WaitUntil(
        [&] {
            for (const std::string& request : ReceivedRequests()) {
                if (request.find(text) != std::string::npos) return true;
            }
            return false;
        },
        bound, std::chrono::milliseconds(100));
}

// The negative number addresses a process group, so this relies on Weston leading a group of its
// own.
void WestonSession::Kill() {
    // With the shell's own clients, which would only outlive it to find it gone.
    ::kill(static_cast<pid_t>(-compositor_->Pid()), SIGKILL);
    compositor_->WaitForExit(kStartBound);
}

std::string WestonSession::Logs() const {
    std::string logs;
    std::istringstream log(compositor_->Errors());
    // KindOf stores each request it meets, so it needs a string here although the text is not
    // used.
    std::string line, request;
    while (std::getline(log, line)) {
        if (KindOf(line, &request) == LineKind::Other) logs += line + '\n';
    }
    return "[weston] " + logs;
}

}  // namespace e2e
