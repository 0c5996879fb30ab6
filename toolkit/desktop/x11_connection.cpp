#include "toolkit/desktop/x11_connection.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace toolkit {

xcb_connection_t* ProgramXConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer an X display of their own, not the one showing the windows.
    return x11 != nullptr && QGuiApplication::platformName() == u"xcb" ? x11->connection()
                                                                       : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace toolkit
