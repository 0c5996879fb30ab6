#include "toolkit/desktop/x11_connection.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include <xcb/xcbext.h>

namespace toolkit {
namespace {

// The extension as libxcb-xinput names it to the server. The program reads the
// extension's events and sends none of its requests, so it needs the name alone and
// not that library, which nothing else in the program loads (Qt carries its own).
xcb_extension_t inputExtension = {"XInputExtension", 0};

xcb_atom_t AtomOf(xcb_connection_t* connection, std::string_view name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                              static_cast<std::uint16_t>(name.size()), name.data()),
                              nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

xcb_connection_t* ProgramXConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer an X display of their own, not the one showing the windows.
    return x11 != nullptr && QGuiApplication::platformName() == u"xcb" ? x11->connection()
                                                                       : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    return AtomOf(connection, name, false);
}

xcb_atom_t ExistingAtom(xcb_connection_t* connection, std::string_view name) {
    return AtomOf(connection, name, true);
}

std::uint8_t InputExtensionNumber(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &inputExtension);
    return input != nullptr && input->present ? input->major_opcode : 0;
}

}  // namespace toolkit
