#include "display_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "display_failure.h"
#include "end_saying.h"
#include "start_up_limits.h"
#include "toolkit/desktop/x11_connection.h"
#include "wayland_connection_error.h"

// Last: Xlib's macros would rename what the headers above declare. Only its types are
// used: the program does not link Xlib, which is loaded for Qt's X11 plugin.
#include <X11/Xlib.h>

namespace {

// The program takes no -display option: the displays tried are the environment's.
QString XDisplay() {
    return qEnvironmentVariable("DISPLAY");
}

QString WaylandSocket() {
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

// Where libwayland connects for WaylandSocket().
QByteArray WaylandSocketPath() {
    const QByteArray socket = QFile::encodeName(WaylandSocket());
    if (socket.startsWith('/')) return socket;
    return qgetenv("XDG_RUNTIME_DIR") + '/' + socket;
}

// Whether something accepts a connection at `address`, which is `size` bytes long.
bool Accepts(const sockaddr* address, socklen_t size) {
    const int probe = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return true;
    const bool connected = connect(probe, address, size) == 0;
    close(probe);
    return connected;
}

bool WaylandCompositorAnswers() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = WaylandSocketPath();
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return Accepts(reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// Whether an X server answers at DISPLAY, with a connection of the program's own.
bool XDisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The platform plugins Qt was asked for, in order: QT_QPA_PLATFORM's list, or the
// X11 one Qt starts by default on Linux, and the Wayland one where the session is
// Wayland's.
QStringList PlatformsAsked() {
    QStringList asked;
    for (const QString& entry : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';')))
        asked += entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    asked.removeAll(QString());
    if (!asked.isEmpty()) return asked;
    asked += QStringLiteral("xcb");
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        asked += QStringLiteral("wayland");
    return asked;
}

// The platform plugins installed where Qt looks for them, each by a key it declares,
// the first folder that has one first.
QMap<QString, QString> InstalledPlatforms() {
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& path : QCoreApplication::libraryPaths())
        folders += path + QStringLiteral("/platforms");
    QMap<QString, QString> plugins;
    for (const QString& folder : folders) {
        const QDir files(folder);
        for (const QString& file : files.entryList(QDir::Files)) {
            const QString path = files.filePath(file);
            const QJsonObject metaData = QPluginLoader(path).metaData();
            for (const auto& key : metaData.value(QLatin1String("MetaData"))
                                       .toObject()
                                       .value(QLatin1String("Keys"))
                                       .toArray())
                if (!plugins.contains(key.toString().toLower()))
                    plugins.insert(key.toString().toLower(), path);
        }
    }
    return plugins;
}

// Where the X server of DISPLAY listens on this machine, worked out before any
// signal can come, as the crash net may only read it.
struct XServerAddress {
    sockaddr_un Socket{};  // a local server's socket; an empty path for one over TCP
    sockaddr_un AbstractSocket{};
    sockaddr_in Tcp{};      // a server over TCP at a numeric IPv4 address or localhost
    in_port_t TcpPort = 0;  // the port of a server over TCP, in network order
};

XServerAddress XServerAddressOf(const QString& display) {
    XServerAddress address;
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return address;
    const QString host = display.left(colon);
    bool isNumber = false;
    const int number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0).toInt(&isNumber);
    if (!isNumber || number < 0) return address;
    QByteArray path;
    if (host.startsWith(QLatin1Char('/'))) {
        path = host.toLocal8Bit();
    } else if (host.isEmpty() || host == QLatin1String("unix")) {
        path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    } else {
        address.TcpPort = htons(static_cast<in_port_t>(6000 + number));
        const QByteArray ip = host == QLatin1String("localhost") ? "127.0.0.1" : host.toLatin1();
        if (inet_pton(AF_INET, ip.constData(), &address.Tcp.sin_addr) == 1) {
            address.Tcp.sin_family = AF_INET;
            address.Tcp.sin_port = address.TcpPort;
        }
        return address;
    }
    if (static_cast<std::size_t>(path.size()) + 1 >= sizeof address.Socket.sun_path) return address;
    address.Socket.sun_family = AF_UNIX;
    std::memcpy(address.Socket.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    address.AbstractSocket.sun_family = AF_UNIX;
    std::memcpy(address.AbstractSocket.sun_path + 1, path.constData(),
                static_cast<std::size_t>(path.size()));
    return address;
}

socklen_t SizeOf(const sockaddr_un& socket, bool abstract) {
    const std::size_t path = std::strlen(socket.sun_path + (abstract ? 1 : 0)) + (abstract ? 1 : 0);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path);
}

XServerAddress xServer;

// Everything below up to the crash net's handler may run inside a signal handler:
// only calls that are safe there, and nothing that allocates.

bool IsTheXServer(const sockaddr_storage& peer, socklen_t size) {
    if (peer.ss_family == AF_UNIX && xServer.Socket.sun_family == AF_UNIX) {
        // A name in the abstract namespace starts with a zero byte; a path may end
        // with one.
        const char* name = reinterpret_cast<const sockaddr_un&>(peer).sun_path;
        std::size_t length = size - offsetof(sockaddr_un, sun_path);
        if (length > 0 && name[0] == '\0') {
            ++name;
            --length;
        }
        while (length > 0 && name[length - 1] == '\0') --length;
        const char* path = xServer.Socket.sun_path;
        return length == std::strlen(path) && std::memcmp(name, path, length) == 0;
    }
    if (xServer.TcpPort == 0) return false;
    if (peer.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in&>(peer).sin_port == xServer.TcpPort;
    if (peer.ss_family == AF_INET6)
        return reinterpret_cast<const sockaddr_in6&>(peer).sin6_port == xServer.TcpPort;
    return false;
}

// Whether the other end of the connection `fd` will send no more: it closed or
// reset it, though bytes the program has not read yet may still be there.
bool IsClosed(int fd) {
    pollfd connection{fd, POLLIN | POLLRDHUP, 0};
    return poll(&connection, 1, 0) > 0 &&
           (connection.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Whether one of the process's connections whose peer `isServer` accepts has
// been closed at the other end.
template <typename IsServer>
bool AConnectionIsClosed(IsServer isServer) {
    // Descriptors are handed out lowest first, and the connections are made early.
    const long openFiles = std::min(sysconf(_SC_OPEN_MAX), 1024L);
    for (int fd = 0; fd < openFiles; ++fd) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        if (isServer(peer, size) && IsClosed(fd)) return true;
    }
    return false;
}

bool AnXConnectionIsClosed() {
    return AConnectionIsClosed(IsTheXServer);
}

// Whether the program's connection to its Wayland compositor has been closed by
// the compositor. Its socket may still take connections a moment longer as the
// compositor ends.
bool TheWaylandConnectionIsClosed() {
    const QByteArray path = WaylandSocketPath();
    return AConnectionIsClosed([&](const sockaddr_storage& peer, socklen_t size) {
        const char* name = reinterpret_cast<const sockaddr_un&>(peer).sun_path;
        const std::size_t length = size - offsetof(sockaddr_un, sun_path);
        return peer.ss_family == AF_UNIX &&
               QByteArray(name, qsizetype(strnlen(name, length))) == path;
    });
}

// Whether the X server of DISPLAY still takes connections. A server over TCP at a
// name the program would have to look up counts as answering.
bool XServerAnswers() {
    if (xServer.Socket.sun_family == AF_UNIX) {
        return Accepts(reinterpret_cast<const sockaddr*>(&xServer.AbstractSocket),
                       SizeOf(xServer.AbstractSocket, true)) ||
               Accepts(reinterpret_cast<const sockaddr*>(&xServer.Socket),
                       SizeOf(xServer.Socket, false));
    }
    if (xServer.Tcp.sin_family == AF_INET)
        return Accepts(reinterpret_cast<const sockaddr*>(&xServer.Tcp), sizeof xServer.Tcp);
    return true;
}

// Whether the X server of DISPLAY took connections when the program started.
bool xServerWasThere = false;

bool XServerWentAway() {
    return AnXConnectionIsClosed() || (xServerWasThere && !XServerAnswers());
}

enum class Phase { PlatformStarting, WindowsStarting, Running };

std::atomic<Phase> phase{Phase::Running};
// Whether the platform Qt started is the X11 one, or a Wayland one.
std::atomic<bool> onX{false};
std::atomic<bool> onWayland{false};
QtMessageHandler passOn = nullptr;

const QString kNoMemoryToStart = QStringLiteral("not enough memory to start");

struct KeptMessage {
    QtMsgType Type;
    QString Text;
};

std::mutex keeping;
QList<KeptMessage> keptMessages;

// Why no platform started, from what the program finds of each it was asked for.
QString StartFailure() {
    const QMap<QString, QString> installed = InstalledPlatforms();
    QList<PlatformFailure> failures;
    for (const QString& plugin : PlatformsAsked()) {
        using Kind = PlatformFailure::Kind;
        PlatformFailure failure{plugin, Kind::DidNotStart, {}, {}};
        if (!installed.contains(plugin)) {
            failure.What = Kind::NotInstalled;
            failure.Installed = installed.keys();
        } else if (plugin == QLatin1String("xcb")) {
            failure.Where = XDisplay();
            if (failure.Where.isEmpty()) {
                failure.What = Kind::NoXDisplayNamed;
            } else if (XServerWentAway()) {
                failure.What = Kind::XDisplayWentAway;
            } else if (!XDisplayAnswers()) {
                failure.What = Kind::XDisplayUnreachable;
            } else if (QPluginLoader(installed.value(plugin)).isLoaded()) {
                // The plugin was loaded and tried the display, which answers a
                // connection of the program's own: the one it made was dropped.
                failure.What = Kind::XDisplayWentAway;
            }
        } else if (plugin.startsWith(QLatin1String("wayland"))) {
            failure.Plugin = QStringLiteral("wayland");
            failure.Where = WaylandSocket();
            if (!WaylandCompositorAnswers()) failure.What = Kind::NoCompositor;
        }
        failures += failure;
    }
    return StartFailureLine(failures);
}

// The line for a display lost under the program once its platform has started,
// or nothing: Qt's platform plugins warn when their connection breaks, and then
// end the program themselves.
QString DisplayLoss() {
    if (onX) {
        xcb_connection_t* connection = toolkit::ProgramXConnection();
        if (connection != nullptr && xcb_connection_has_error(connection) != 0)
            return XDisplayWentAwayLine(XDisplay(), false);
    }
    if (!onWayland) return {};
    // A protocol error leaves the socket open until Qt's plugin ends the process.
    if (QString error = WaylandConnectionErrorLine(WaylandSocket()); !error.isEmpty()) return error;
    if (TheWaylandConnectionIsClosed() || !WaylandCompositorAnswers())
        return WaylandWentAwayLine(WaylandSocket(), false);
    return {};
}

void Report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const Phase now = phase.load();
    if (now == Phase::PlatformStarting) {
        // Qt's X11 plugin warns of what a broken connection gives it (no room for a
        // request, no reply, an I/O error) before it gives up, and then may end the
        // program itself.
        if (type != QtDebugMsg && type != QtInfoMsg && XServerWentAway())
            EndSaying(XDisplayWentAwayLine(XDisplay(), true));
        if (type == QtFatalMsg) EndSaying(StartFailure());
    } else if (type != QtDebugMsg && type != QtInfoMsg) {
        if (const QString loss = DisplayLoss(); !loss.isEmpty()) EndSaying(loss);
    }
    // Until start-up is over, Qt's messages are kept back: a start that fails says
    // only its one line.
    if (now != Phase::Running) {
        if (type == QtFatalMsg) EndSaying(text.section(QLatin1Char('\n'), 0, 0));
        const std::lock_guard lock(keeping);
        keptMessages.append({type, text});
        return;
    }
    if (passOn != nullptr) {
        passOn(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
}

// The crash net. Qt 6.4's X11 plugin reads the replies of its connection without
// checking for none, which is what a broken connection gives: its set-up in the
// application object's constructor (the atoms it interns, the screens' colour
// spaces and EDID) then dereferences a null pointer. While the net is up, a crash
// with the X server gone ends the program with the one line; any other crash goes
// on to the action that was there before, a core dump or a sanitizer's report.

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[std::size(kCrashSignals)];
bool netUp = false;
char crashLine[512];
std::size_t crashLineSize = 0;
char memoryLine[512];
std::size_t memoryLineSize = 0;
std::atomic_flag crashing = ATOMIC_FLAG_INIT;

void PutBack(int signal) {
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
}

[[noreturn]] void EndCrashSaying(const char* line, std::size_t size) {
    // Another thread that crashes meanwhile waits for the end.
    if (crashing.test_and_set()) {
        for (;;) pause();
    }
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    _exit(1);
}

void CatchCrash(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    if (XServerWentAway()) EndCrashSaying(crashLine, crashLineSize);
    // GLib aborts, and Qt and the X libraries crash, on an allocation refused.
    if (AddressSpaceRunsOut()) EndCrashSaying(memoryLine, memoryLineSize);
    PutBack(signal);
    errno = savedErrno;
    // A fault comes again as the instruction runs again; a sent signal must be sent.
    if (signal == SIGABRT) raise(signal);
}

void RaiseNet() {
    if (xServer.Socket.sun_family != AF_UNIX && xServer.TcpPort == 0) return;
    const auto keep = [](const QString& what, char(&line)[512], std::size_t& size) {
        const QByteArray text =
            (QStringLiteral("%1: ").arg(QString::fromLocal8Bit(program_invocation_short_name)) +
             what + QLatin1Char('\n'))
                .toLocal8Bit()
                .left(sizeof line);
        std::memcpy(line, text.constData(), static_cast<std::size_t>(text.size()));
        size = static_cast<std::size_t>(text.size());
    };
    keep(XDisplayWentAwayLine(XDisplay(), true), crashLine, crashLineSize);
    keep(kNoMemoryToStart, memoryLine, memoryLineSize);
    struct sigaction catcher {};
    catcher.sa_sigaction = CatchCrash;
    catcher.sa_flags = SA_SIGINFO;
    sigemptyset(&catcher.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        sigaction(kCrashSignals[i], nullptr, &previousActions[i]);
        // A signal the program was told to ignore stays ignored.
        if (previousActions[i].sa_handler == SIG_IGN) continue;
        sigaction(kCrashSignals[i], &catcher, nullptr);
    }
    netUp = true;
}

void TakeDownNet() {
    if (!netUp) return;
    netUp = false;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &previousActions[i], nullptr);
}

// Xlib's own end for a broken connection writes two lines of its own and calls
// exit(). Qt's X11 plugin puts its own handler in place of this one once it has
// opened its display, which warns before it ends the same way, but its first
// requests go out before that.
// Xlib also ends a connection that xcb closed for want of memory.
int EndForBrokenXConnection(Display*) {
    const bool duringStartUp = phase == Phase::PlatformStarting;
    if (!XServerWentAway() && AddressSpaceRunsOut()) EndSaying(kNoMemoryToStart);
    EndSaying(XDisplayWentAwayLine(XDisplay(), duringStartUp));
}

// Xlib is Qt's, loaded with Qt's libraries: the handler is set in the copy Qt uses,
// found where it is loaded, and with no Xlib there is no handler to replace.
void ReplaceXlibEndForBrokenConnection() {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    if (auto* setHandler =
            reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler")))
        setHandler(EndForBrokenXConnection);
    dlclose(xlib);
}

void PassOnKept() {
    QList<KeptMessage> kept;
    {
        const std::lock_guard lock(keeping);
        kept.swap(keptMessages);
    }
    const QMessageLogContext context;
    for (const KeptMessage& message : kept) Report(message.Type, context, message.Text);
}

// The depth of the root window of the screen DISPLAY names, as Qt's connection has it.
int RootDepth(xcb_connection_t* connection) {
    bool isNumber = false;
    int screen =
        XDisplay().section(QLatin1Char(':'), -1).section(QLatin1Char('.'), 1, 1).toInt(&isNumber);
    if (!isNumber) screen = 0;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; roots.rem > 0 && screen > 0; --screen) xcb_screen_next(&roots);
    return roots.rem > 0 ? roots.data->root_depth : 0;
}

}  // namespace

DisplayWatch::DisplayWatch() {
    // A write to a display connection that broke then fails with EPIPE, which xcb
    // and libwayland report as a broken connection, instead of ending the process
    // with no word.
    std::signal(SIGPIPE, SIG_IGN);
    xServer = XServerAddressOf(XDisplay());
    xServerWasThere = (xServer.Socket.sun_family == AF_UNIX || xServer.Tcp.sin_family == AF_INET) &&
                      XServerAnswers();
    phase = Phase::PlatformStarting;
    passOn = qInstallMessageHandler(Report);
    ReplaceXlibEndForBrokenConnection();
    RaiseNet();
}

DisplayWatch::~DisplayWatch() {
    if (phase != Phase::Running) StartUpFinished();
}

void DisplayWatch::PlatformStarted() {
    const QString platform = QGuiApplication::platformName();
    onX = platform == QLatin1String("xcb");
    onWayland = platform.startsWith(QLatin1String("wayland"));
    if (!onX) TakeDownNet();
    if (onWayland) PassOnLibwaylandMessagesAsQtWarnings();
    if (xcb_connection_t* connection = onX ? toolkit::ProgramXConnection() : nullptr) {
        if (xcb_connection_has_error(connection) != 0)
            EndSaying(XDisplayWentAwayLine(XDisplay(), true));
        // Qt's X11 plugin has no picture format for fewer bits: it shows black windows.
        if (const int depth = RootDepth(connection); depth < kFewestColourBits)
            EndSaying(TooFewColoursLine(XDisplay(), depth));
    }
    phase = Phase::WindowsStarting;
}

void DisplayWatch::StartUpFinished() {
    if (phase == Phase::PlatformStarting) PlatformStarted();
    TakeDownNet();
    phase = Phase::Running;
    PassOnKept();
}
