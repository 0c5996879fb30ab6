#pragma once

#include <cstdint>
#include <string_view>

#include <xcb/xcb.h>

namespace toolkit {

// The X connection that shows the program's windows; null when the program is not on X.
xcb_connection_t* ProgramXConnection();

// The atom of `name` on `connection`, XCB_ATOM_NONE when the server answers none.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name);

// The atom of `name` if the server already has one, XCB_ATOM_NONE otherwise; it makes none.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, std::string_view name);

// The number the X input extension's events carry on `connection`, 0 when the server
// has no such extension. Asked of the server once per connection.
std::uint8_t InputExtensionNumber(xcb_connection_t* connection);

}  // namespace toolkit
