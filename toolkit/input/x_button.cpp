/*
 * Turns raw X events into one button record, whichever protocol carried them, and tells whether a
 * modal dialog stands in a window's way. An event is cast to a wider struct only once its type,
 * and for extension events its opcode too, is known to match. No state is kept between calls.
 */
#include "toolkit/input/x_button.h"

#include <QApplication>
#include <QWidget>

#include <xcb/xinput.h>

namespace toolkit {

std::uint8_t EventType(const xcb_generic_event_t& event) {
    // A button press sent by a client arrives as 0x84 and gives 4, the same as one from the
    // server.
    return event.response_type & 0x7F;
}

std::optional<MouseButtonEvent> DecodeButton(const xcb_generic_event_t& event,
                                             std::uint8_t xinputOpcode) {
    const std::uint8_t type = EventType(event);
    if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto& core = reinterpret_cast<const xcb_button_press_event_t&>(event);
        return MouseButtonEvent{.press = type == XCB_BUTTON_PRESS,
                                .button = core.detail,
                                .time = core.time,
                                .window = core.event,
                                .rootX = core.root_x,
                                .rootY = core.root_y};
    }
    if (type != XCB_GE_GENERIC || xinputOpcode == 0) return std::nullopt;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    // Extensions number their events independently, so event_type means nothing until the opcode
    // matches.
    if (generic.extension != xinputOpcode || (generic.event_type != XCB_INPUT_BUTTON_PRESS &&
                                              generic.event_type != XCB_INPUT_BUTTON_RELEASE))
        return std::nullopt;
    // The shift below drops the fraction: 0x00648000, which is 100.5, becomes 100.
    const auto& xi = reinterpret_cast<const xcb_input_button_press_event_t&>(event);
    // XInput 2 gives the place in 16.16 fixed point.
    return MouseButtonEvent{.press = xi.event_type == XCB_INPUT_BUTTON_PRESS,
                            .button = static_cast<std::uint8_t>(xi.detail),
                            .time = xi.time,
                            .window = xi.event,
                            .rootX = xi.root_x >> 16,
                            .rootY = xi.root_y >> 16,
                            .xinput = true,
                            .fromDevice = xi.deviceid == xi.sourceid};
}

bool BlockedByModalDialog(xcb_window_t window) {
    // QWidget::find knows only this process's widgets, so a foreign window id gives null and
    // counts as not blocked.
    const QWidget* dialog = QApplication::activeModalWidget();
    const QWidget* target = QWidget::find(window);
    return dialog != nullptr && target != nullptr && target->window() != dialog &&
           !dialog->isAncestorOf(target);
}

}  // namespace toolkit
