#include "display_failure.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Last: Xlib's macros would rename what the headers above declare. Only its types are
// used: the program does not link Xlib, which is loaded for Qt's X11 plugin.
#include <X11/Xlib.h>

namespace {

// What Qt's platform plugins say that the program reads, each by the start of its
// text, as Qt 6.4 words them (qtbase 6.4: the platform loader in QGuiApplication
// and the xcb plugin; qtwayland 6.4: the wayland and wayland-egl plugins).
enum class QtSays {
    XCannotConnect,     // then the display's name, empty when DISPLAY is unset
    PluginMissing,      // then the plugin's name in quotes
    PluginFailed,       // then the plugin's name in quotes
    PluginsAvailable,   // then the list, ended by a full stop, inside the fatal message
    XConnectionBroke,   // from the event loop, and from Xlib's I/O error handler
    WaylandBroke,       // the compositor closed the connection
    WaylandFatalError,  // then the error
    NoPaintEngine,      // a window's picture could not be made: no memory, or no format
    NoThread,           // a thread could not be started: no memory for its stack
};

struct QtMessage {
    QtSays Meaning;
    QLatin1String Opening;
};

constexpr QtMessage kQt64Messages[] = {
    {QtSays::XCannotConnect, QLatin1String("could not connect to display")},
    {QtSays::PluginMissing, QLatin1String("Could not find the Qt platform plugin")},
    {QtSays::PluginFailed, QLatin1String("Could not load the Qt platform plugin")},
    {QtSays::PluginsAvailable, QLatin1String("Available platform plugins are: ")},
    {QtSays::XConnectionBroke, QLatin1String("The X11 connection broke")},
    {QtSays::WaylandBroke, QLatin1String("The Wayland connection broke.")},
    {QtSays::WaylandFatalError,
     QLatin1String("The Wayland connection experienced a fatal error: ")},
    {QtSays::NoPaintEngine, QLatin1String("QPainter::begin: Paint device returned engine == 0")},
    {QtSays::NoThread, QLatin1String("QThread::start: Thread creation error")},
};

QLatin1String Opening(QtSays meaning) {
    for (const QtMessage& message : kQt64Messages) {
        if (message.Meaning == meaning) return message.Opening;
    }
    Q_UNREACHABLE();
}

// What follows the opening of a message that means `meaning`, if it is one.
std::optional<QString> After(const QString& text, QtSays meaning) {
    const QLatin1String opening = Opening(meaning);
    if (!text.startsWith(opening)) return std::nullopt;
    return text.mid(opening.size());
}

QString FirstQuoted(const QString& text) {
    return text.section(QLatin1Char('"'), 1, 1);
}

// The X display the program is shown on: it takes no -display option, so it is
// always the environment's.
QString XDisplay() {
    return qEnvironmentVariable("DISPLAY");
}

// Where the X server of DISPLAY listens on this machine, worked out before any
// signal can come, as the crash net may only read it.
struct XServerAddress {
    sockaddr_un Socket{};  // a local server's socket; an empty path for one over TCP
    sockaddr_un AbstractSocket{};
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

// Everything below up to the net's handler may run inside a signal handler: only
// calls that are safe there, and nothing that allocates.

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

// Whether one of the process's connections to the X server has been closed or
// reset by the other end.
bool AnXConnectionIsClosed() {
    // Descriptors are handed out lowest first, and the connection is made early.
    const long openFiles = std::min(sysconf(_SC_OPEN_MAX), 1024L);
    for (int fd = 0; fd < openFiles; ++fd) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        if (!IsTheXServer(peer, size)) continue;
        char byte = 0;
        const ssize_t read = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
    }
    return false;
}

// Whether a local X server still takes connections at DISPLAY's socket. A server
// over TCP is not tried: it counts as answering.
bool XServerAnswers() {
    if (xServer.Socket.sun_family != AF_UNIX) return true;
    for (const sockaddr_un* server : {&xServer.AbstractSocket, &xServer.Socket}) {
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0) return true;
        const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(server),
                                       SizeOf(*server, server == &xServer.AbstractSocket)) == 0;
        close(probe);
        if (connected) return true;
    }
    return false;
}

bool XServerWentAway() {
    return AnXConnectionIsClosed() || !XServerAnswers();
}

// The lines as the program says them.

QString XDisplayWentAway(bool duringStartUp) {
    return QStringLiteral("the X display \"%1\" went away%2")
        .arg(XDisplay(), duringStartUp ? QStringLiteral(" during start-up") : QString());
}

QString WaylandWentAway(bool duringStartUp) {
    return QStringLiteral("the Wayland compositor \"%1\" went away%2")
        .arg(WaylandSocket(), duringStartUp ? QStringLiteral(" during start-up") : QString());
}

// What failed when Qt could not start the X11 plugin: the display was never there,
// or it went away while Qt set up its connection (Qt does not say which).
QString XPluginFailure(bool couldNotConnect) {
    const QString display = XDisplay();
    if (display.isEmpty())
        return QStringLiteral("no display to show the window on (DISPLAY is not set)");
    if (couldNotConnect) return QStringLiteral("cannot open the X display \"%1\"").arg(display);
    if (XServerWentAway()) return XDisplayWentAway(true);
    return QStringLiteral("the Qt platform plugin \"xcb\" could not start on the X display \"%1\"")
        .arg(display);
}

QString WaylandFailure() {
    return QStringLiteral("no Wayland compositor answers at \"%1\"").arg(WaylandSocket());
}

// The line for a warning that the display went away, or nothing.
QString DisplayLoss(const QString& text, bool duringStartUp) {
    if (After(text, QtSays::XConnectionBroke)) return XDisplayWentAway(duringStartUp);
    if (After(text, QtSays::WaylandBroke)) return WaylandWentAway(duringStartUp);
    if (const auto error = After(text, QtSays::WaylandFatalError)) {
        return QStringLiteral("the connection to the Wayland compositor \"%1\" failed: %2")
            .arg(WaylandSocket(), *error);
    }
    return {};
}

constexpr int kFewestColourBits = 15;

enum class Phase { PlatformStarting, WindowsStarting, Running };

std::atomic<Phase> phase{Phase::Running};
// Whether the platform Qt started is the X11 one.
std::atomic<bool> onX{false};
QtMessageHandler passOn = nullptr;

struct KeptMessage {
    QtMsgType Type;
    QString Text;
};

std::mutex keeping;
QList<KeptMessage> keptMessages;

const QString kNoMemoryToStart =
    QStringLiteral("not enough memory to start: a thread could not be created");
const QString kNoMemoryToDraw = QStringLiteral("not enough memory for the windows' pictures");

// What went wrong, from what Qt said while it tried each platform it was asked for
// in turn, and from its last, fatal message.
QString StartFailure(const QString& fatal) {
    QString available = fatal.section(Opening(QtSays::PluginsAvailable), 1)
                            .section(QLatin1Char('\n'), 0, 0)
                            .trimmed();
    if (available.endsWith(QLatin1Char('.'))) available.chop(1);
    QStringList failures;
    bool couldNotConnect = false;
    const std::lock_guard lock(keeping);
    for (const KeptMessage& message : keptMessages) {
        const QString& text = message.Text;
        if (After(text, QtSays::XCannotConnect)) {
            couldNotConnect = true;
        } else if (const auto missing = After(text, QtSays::PluginMissing)) {
            QString failure =
                QStringLiteral("there is no Qt platform plugin \"%1\"").arg(FirstQuoted(*missing));
            if (!available.isEmpty()) failure += QStringLiteral(" (available: %1)").arg(available);
            failures += failure;
        } else if (const auto failed = After(text, QtSays::PluginFailed)) {
            const QString plugin = FirstQuoted(*failed);
            if (plugin == QLatin1String("xcb")) {
                failures += XPluginFailure(couldNotConnect);
                couldNotConnect = false;
            } else if (plugin.startsWith(QLatin1String("wayland"))) {
                failures += WaylandFailure();
            } else {
                failures +=
                    QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(plugin);
            }
        }
    }
    failures.removeDuplicates();
    for (const KeptMessage& message : keptMessages) {
        if (After(message.Text, QtSays::NoThread)) return kNoMemoryToStart;
    }
    // A plugin that gives up by itself says why in its own fatal message.
    if (failures.isEmpty()) failures += fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    return failures.join(QStringLiteral("; "));
}

std::mutex ending;

void Report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const Phase now = phase.load();
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QString loss = DisplayLoss(text, now == Phase::PlatformStarting);
        // Qt's X11 plugin warns of what a broken connection gives it (no room for a
        // request, no reply) before it notices that the connection broke. While the
        // platform starts, what it says is kept back anyway.
        if (loss.isEmpty() && now != Phase::PlatformStarting && onX && XServerWentAway())
            loss = XDisplayWentAway(false);
        // A program that cannot draw its windows or start its threads does not run
        // on with black windows, or without them.
        if (loss.isEmpty() && After(text, QtSays::NoPaintEngine)) loss = kNoMemoryToDraw;
        if (loss.isEmpty() && now != Phase::Running && After(text, QtSays::NoThread))
            loss = kNoMemoryToStart;
        if (!loss.isEmpty()) {
            // Qt's Wayland plugin can find the connection gone on its event thread and
            // on the main thread at once: the first to come writes the one line, and
            // the process ends while it holds the lock. Qt's X11 plugin would end it
            // with exit(), running the destructors of static objects with the
            // application object still alive. Nothing is kept between runs, so
            // there is nothing to save.
            ending.lock();
            EndForDisplay(loss);
        }
    }
    // Until start-up is over, Qt's messages are kept back: a start that fails says
    // only its one line.
    if (now != Phase::Running) {
        if (type == QtFatalMsg) {
            ending.lock();
            EndForDisplay(now == Phase::PlatformStarting ? StartFailure(text)
                                                         : text.section(QLatin1Char('\n'), 0, 0));
        }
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

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE};
struct sigaction previousActions[std::size(kCrashSignals)];
bool netUp = false;
char crashLine[512];
std::size_t crashLineSize = 0;
std::atomic_flag crashing = ATOMIC_FLAG_INIT;

void PutBack(int signal) {
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
}

void CatchCrash(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    if (XServerWentAway()) {
        // Another thread that crashes meanwhile waits for the end.
        if (crashing.test_and_set()) {
            for (;;) pause();
        }
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, crashLine, crashLineSize);
        _exit(1);
    }
    PutBack(signal);
    errno = savedErrno;
    // A fault comes again as the instruction runs again; a sent signal must be sent.
    if (signal == SIGABRT || signal == SIGPIPE) raise(signal);
}

void RaiseNet() {
    if (xServer.Socket.sun_family != AF_UNIX && xServer.TcpPort == 0) return;
    const QByteArray line =
        (QStringLiteral("%1: ").arg(QString::fromLocal8Bit(program_invocation_short_name)) +
         XDisplayWentAway(true) + QLatin1Char('\n'))
            .toLocal8Bit()
            .left(sizeof crashLine);
    std::memcpy(crashLine, line.constData(), static_cast<std::size_t>(line.size()));
    crashLineSize = static_cast<std::size_t>(line.size());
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
int EndForBrokenXConnection(Display*) {
    ending.lock();
    EndForDisplay(XDisplayWentAway(true));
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

}  // namespace

DisplayWatch::DisplayWatch() {
    xServer = XServerAddressOf(XDisplay());
    phase = Phase::PlatformStarting;
    passOn = qInstallMessageHandler(Report);
    ReplaceXlibEndForBrokenConnection();
    RaiseNet();
}

DisplayWatch::~DisplayWatch() {
    if (phase != Phase::Running) StartUpFinished();
}

void DisplayWatch::PlatformStarted() {
    onX = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!onX) TakeDownNet();
    // Qt's X11 plugin has no picture format for fewer bits: it shows black windows.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (onX && screen != nullptr && screen->depth() < kFewestColourBits) {
        ending.lock();
        EndForDisplay(QStringLiteral("the X display \"%1\" shows %2-bit colour; the program "
                                     "draws with %3-bit colour or more")
                          .arg(XDisplay())
                          .arg(screen->depth())
                          .arg(kFewestColourBits));
    }
    phase = Phase::WindowsStarting;
}

void DisplayWatch::StartUpFinished() {
    if (phase == Phase::PlatformStarting) PlatformStarted();
    TakeDownNet();
    phase = Phase::Running;
    PassOnKept();
}

QString WaylandSocket() {
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
}

void EndForDisplay(const QString& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}
