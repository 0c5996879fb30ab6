#include "session_bus_choice.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QtGlobal>
#include <optional>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <pwd.h>
#include <unistd.h>

// Last: Xlib's macros would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool SessionBusGiven() {
    if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QFile::decodeName(runtime + "/bus")).exists();
}

// A text property of an X window, if it has one.
std::optional<QByteArray> TextProperty(Display* display, Window window, const char* name) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &left, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<QByteArray> text;
    if (format == 8 && count > 0)
        text = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    XFree(data);
    return text;
}

// The bus dbus-launch --autolaunch started for this user and machine on this
// display, which it would hand out again: the owner of its selection keeps the
// address in a property.
std::optional<QByteArray> AutolaunchedBus(Display* display) {
    QFile machineFile(QStringLiteral("/etc/machine-id"));
    if (!machineFile.open(QIODevice::ReadOnly)) {
        machineFile.setFileName(QStringLiteral("/var/lib/dbus/machine-id"));
        if (!machineFile.open(QIODevice::ReadOnly)) return std::nullopt;
    }
    const QByteArray machine = machineFile.readAll().trimmed();
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || machine.isEmpty()) return std::nullopt;
    const QByteArray selection =
        "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + "_" + machine;
    const Atom atom = XInternAtom(display, selection.constData(), True);
    if (atom == None) return std::nullopt;
    const Window owner = XGetSelectionOwner(display, atom);
    if (owner == None) return std::nullopt;
    return TextProperty(display, owner, "_DBUS_SESSION_BUS_ADDRESS");
}

struct BusChoice {
    QByteArray Address;
    bool IsAccessibilityBus = false;
};

BusChoice BusWithoutASessionBus() {
    const QByteArray none("disabled:");
    if (qgetenv("DISPLAY").isEmpty()) return {none};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {none};
    BusChoice choice{none};
    if (const auto autolaunched = AutolaunchedBus(display)) {
        choice.Address = *autolaunched;
    } else if (const auto accessibility =
                   TextProperty(display, DefaultRootWindow(display), "AT_SPI_BUS")) {
        choice = {*accessibility, true};
    }
    XCloseDisplay(display);
    return choice;
}

bool onAnnouncedAccessibilityBus = false;

}  // namespace

void ChooseSessionBus() {
    if (SessionBusGiven()) return;
    const BusChoice choice = BusWithoutASessionBus();
    qputenv("DBUS_SESSION_BUS_ADDRESS", choice.Address);
    onAnnouncedAccessibilityBus = choice.IsAccessibilityBus;
}

void StartAccessibilityOnTheAnnouncedBus() {
    if (!onAnnouncedAccessibilityBus) return;
    const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    auto* bridge =
        dynamic_cast<QObject*>(integration != nullptr ? integration->accessibility() : nullptr);
    if (bridge != nullptr) {
        QMetaObject::invokeMethod(bridge, "enabledChanged", Qt::QueuedConnection,
                                  Q_ARG(bool, true));
    }
}
