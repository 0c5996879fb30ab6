#include "wayland_connection_error.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <wayland-client.h>

#include "display_failure.h"

namespace {

// Qt's connection, while its platform is there.
wl_display* ProgramWaylandDisplay() {
#if QT_CONFIG(wayland)
    if (qGuiApp == nullptr || QCoreApplication::closingDown()) return nullptr;
    const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    return nullptr;
#endif
}

void PassOnLater(const char* format, va_list arguments) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    const QString message = QString::fromLocal8Bit(text).trimmed();
    // As the application object goes no event is handled any more.
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QCoreApplication::closingDown()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    // Posted from the dispatch that gave it: handled after libwayland has noted the
    // error, and before Qt's plugin acts on it, as its own call is posted after.
    QMetaObject::invokeMethod(
        application, [message] { qWarning("%s", qPrintable(message)); }, Qt::QueuedConnection);
}

}  // namespace

QString WaylandConnectionErrorLine(const QString& socket) {
    wl_display* display = ProgramWaylandDisplay();
    if (display == nullptr) return {};
    const int error = wl_display_get_error(display);
    if (error == 0) return {};
    const wl_interface* interface = nullptr;
    std::uint32_t object = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &object);
    // libwayland keeps the object of a protocol error, and gives EPROTO for one on
    // an object it no longer has; any other error is the connection's own.
    if (interface == nullptr && object == 0 && error != EPROTO)
        return WaylandWentAwayLine(socket, false);
    return WaylandProtocolErrorLine(
        socket, interface != nullptr ? QString::fromLatin1(interface->name) : QString(), object,
        code);
}

void PassOnLibwaylandMessagesAsQtWarnings() {
    wl_log_set_handler_client(PassOnLater);
}

#else

QString WaylandConnectionErrorLine(const QString&) {
    return {};
}

void PassOnLibwaylandMessagesAsQtWarnings() {}

#endif
