#include "toolkit/input/blocked_window.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <optional>

#include <xcb/xcb.h>

#include "toolkit/desktop/x11_connection.h"
#include "toolkit/input/x_button.h"

namespace toolkit {
namespace {

// Qt goes on to drop the event as ever; the dialog is brought forward after it. A
// close request carries the time of the user's click on the close box: the focus is
// given with that time, since the server refuses a change of focus dated before the
// last one, and the time Qt last saw may be older than the window manager's.
void BringTheModalDialogForward(xcb_window_t blocked,
                                std::optional<xcb_timestamp_t> requestTime = {}) {
    if (!BlockedByModalDialog(blocked)) return;
    QWidget* dialog = QApplication::activeModalWidget();
    QTimer::singleShot(0, dialog, [dialog, requestTime] {
        dialog->activateWindow();
        dialog->raise();
        xcb_connection_t* connection = ProgramXConnection();
        if (!requestTime || connection == nullptr) return;
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(dialog->winId()), *requestTime);
        xcb_flush(connection);
    });
}

}  // namespace

// The atoms and the input extension's number are the server's; they are asked for once.
bool BlockedWindowFilter::KnowsTheServer() {
    if (protocolsAtom_ != 0) return true;
    xcb_connection_t* connection = ProgramXConnection();
    if (connection == nullptr) return false;
    protocolsAtom_ = InternAtom(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(connection, "WM_DELETE_WINDOW");
    xinputOpcode_ = InputExtensionNumber(connection);
    return true;
}

bool BlockedWindowFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || QApplication::activeModalWidget() == nullptr ||
        !KnowsTheServer())
        return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if (const std::optional<MouseButtonEvent> button = DecodeButton(event, xinputOpcode_)) {
        if (button->press) BringTheModalDialogForward(button->window);
    } else if (EventType(event) == XCB_CLIENT_MESSAGE) {
        const auto& request = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (request.format == 32 && request.type == protocolsAtom_ &&
            request.data.data32[0] == deleteWindowAtom_)
            BringTheModalDialogForward(request.window, request.data.data32[1]);
    }
    return false;
}

}  // namespace toolkit
