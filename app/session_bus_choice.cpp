/*
 * Settles the bus addresses in the process environment, where the D-Bus code that runs later picks
 * them up. A session bus already given ends the work at once, without a connection to the X
 * server. Otherwise a short-lived X connection is searched, first for an autolaunched bus, then
 * for an accessibility bus on the root window, and the findings travel back in one struct. Each
 * lookup that fails yields an empty result, so the struct's defaults stand.
 */
#include "session_bus_choice.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <pwd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "toolkit/desktop/x11_connection.h"

namespace {

// A variable set to the empty string counts as not given. The socket's path is only tested for
// existence; nothing connects to it.
bool SessionBusGiven() {
    if (!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QFile::decodeName(runtime + "/bus")).exists();
}

// A text property of an X window, if it has one.
std::optional<QByteArray> TextProperty(xcb_connection_t* connection, xcb_window_t window,
                                       std::string_view name) {
    const xcb_atom_t property = toolkit::ExistingAtom(connection, name);
    if (property == XCB_ATOM_NONE) return std::nullopt;
    // The length is counted in units of four bytes, so at most 16384 bytes are read. The 0 before
    // the window leaves the property in place for other clients.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr);
    if (reply == nullptr) return std::nullopt;
    std::optional<QByteArray> text;
    const int length = xcb_get_property_value_length(reply);
    // A property the window lacks comes back with format 0 and length 0, so a returned text is
    // never empty. The bytes are copied here because the reply is freed next.
    if (reply->format == 8 && length > 0)
        text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
    std::free(reply);
    return text;
}

// The bus dbus-launch --autolaunch started for this user and machine on this
// display, which it would hand out again: the owner of its selection keeps the
// address in a property.
std::optional<QByteArray> AutolaunchedBus(xcb_connection_t* connection) {
    QFile machineFile(QStringLiteral("/etc/machine-id"));
    if (!machineFile.open(QIODevice::ReadOnly)) {
        machineFile.setFileName(QStringLiteral("/var/lib/dbus/machine-id"));
        if (!machineFile.open(QIODevice::ReadOnly)) return std::nullopt;
    }
    // The file's closing newline must go, as the id becomes the end of the selection's name: user
    // "u" with id "12ab" gives "_DBUS_SESSION_BUS_SELECTION_u_12ab".
    const QByteArray machine = machineFile.readAll().trimmed();
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || machine.isEmpty()) return std::nullopt;
    const QByteArray selectionName =
        "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + "_" + machine;
    const xcb_atom_t selection = toolkit::ExistingAtom(
        connection, std::string_view(selectionName.constData(), selectionName.size()));
    if (selection == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    if (owner == XCB_WINDOW_NONE) return std::nullopt;
    return TextProperty(connection, owner, "_DBUS_SESSION_BUS_ADDRESS");
}

xcb_window_t RootWindow(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // With two screens, number 1 takes one step and stops at the second; number 2 runs out,
    // leaving rem at 0 and no window.
    for (; screens.rem > 0 && screen > 0; --screen) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// What the program takes where no session bus is given: the bus, and the
// accessibility bus for Qt's bridge, if the display announces one.
struct BusChoice {
    // Stays in force when there is no display, the connection fails or no autolaunched bus is
    // found.
    QByteArray SessionBus = "disabled:";
    QByteArray AccessibilityBus;
};

BusChoice BusWithoutASessionBus() {
    BusChoice choice;
    if (qgetenv("DISPLAY").isEmpty()) return choice;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection) == 0) {
        if (const auto autolaunched = AutolaunchedBus(connection)) {
            choice.SessionBus = *autolaunched;
        } else if (const xcb_window_t root = RootWindow(connection, screen);
                   root != XCB_WINDOW_NONE) {
            if (const auto accessibility = TextProperty(connection, root, "AT_SPI_BUS"))
                choice.AccessibilityBus = *accessibility;
        }
    }
    // xcb_connect returns an object even when it fails, and that too must be released here.
    xcb_disconnect(connection);
    return choice;
}

}  // namespace

void ChooseSessionBus() {
    if (SessionBusGiven()) return;
    const BusChoice choice = BusWithoutASessionBus();
    qputenv("DBUS_SESSION_BUS_ADDRESS", choice.SessionBus);
    // An accessibility address already in the environment wins over the display's.
    if (!choice.AccessibilityBus.isEmpty() && qgetenv("AT_SPI_BUS_ADDRESS").isEmpty())
        qputenv("AT_SPI_BUS_ADDRESS", choice.AccessibilityBus);
}
