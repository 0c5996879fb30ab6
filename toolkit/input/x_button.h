#pragma once

#include <cstdint>
#include <optional>

#include <xcb/xcb.h>

namespace toolkit {

// A mouse button's press or release as the X server reports it, in the core
// protocol or through the input extension (XInput 2), which Qt uses where the
// server has it.
struct MouseButtonEvent {
    bool press = false;
    std::uint8_t button = 0;  // 1 to 3 a click's, 4 to 7 the wheel's, 8 on others
    xcb_timestamp_t time = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
    int rootX = 0, rootY = 0;  // on the screen, in the server's pixels
    bool xinput = false;
    // XInput 2 reports a press twice: from the device itself (its own source), at
    // once, and from the pointer it moves, once a window manager's grab lets it go.
    bool fromDevice = false;
};

// `event` decoded as a button's press or release; none for any other event.
// `xinputOpcode` is the input extension's number on the connection, 0 for none.
std::optional<MouseButtonEvent> DecodeButton(const xcb_generic_event_t& event,
                                             std::uint8_t xinputOpcode);

// The event's type without the bit that marks one sent by a client (SendEvent).
std::uint8_t EventType(const xcb_generic_event_t& event);

// Whether the open modal dialog blocks `window`: Qt drops a window's input then.
bool BlockedByModalDialog(xcb_window_t window);

}  // namespace toolkit
