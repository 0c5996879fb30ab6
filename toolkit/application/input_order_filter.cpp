#include "toolkit/application/input_order_filter.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "toolkit/desktop/x11_connection.h"

namespace toolkit {
namespace {

// Marks a key this filter sent back to itself; the X server passes the byte on unread.
constexpr std::uint8_t kSentBack = 0xA5;
constexpr std::uint8_t kSentByAClient = 0x80;
// Keys are held for a dialog only as long as a desktop takes to give it the focus:
// held longer, keys typed before a later click would reach the dialog that click opens.
constexpr auto kLongestHold = std::chrono::milliseconds(300);
// A window manager looks at a press in well under this; a click it keeps for itself,
// or one Qt drops, is not waited for longer.
constexpr auto kLongestFlight = std::chrono::milliseconds(100);

InputOrderFilter* installed = nullptr;

xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// The buttons of a click; the wheel's come as buttons too but are not clicks.
bool ClickButton(std::uint32_t button) {
    return button >= 1 && button <= 3;
}

// A window that the open dialog blocks, which Qt gives no input.
bool Blocked(xcb_window_t window) {
    const QWidget* dialog = QApplication::activeModalWidget();
    const QWidget* target = QWidget::find(window);
    return dialog != nullptr && target != nullptr && target->window() != dialog &&
           !dialog->isAncestorOf(target);
}

}  // namespace

InputOrderFilter::InputOrderFilter() {
    installed = this;
    bound_.setSingleShot(true);
    bound_.setInterval(kLongestHold);
    connect(&bound_, &QTimer::timeout, this, [this] { GiveUpWaiting(); });
    flightBound_.setSingleShot(true);
    flightBound_.setInterval(kLongestFlight);
    connect(&flightBound_, &QTimer::timeout, this, [this] {
        ForgetClicksInFlight();
        SendHeldKeys();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { SendHeldKeys(); });
}

InputOrderFilter::~InputOrderFilter() {
    installed = nullptr;
}

bool InputOrderFilter::PointerInputInFlight() {
    return installed != nullptr && installed->done_ < installed->reported_;
}

bool InputOrderFilter::KnowsTheServer() {
    if (known_) return true;
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return false;
    inputExtension_ = InputExtensionNumber(connection);
    known_ = true;
    return true;
}

bool InputOrderFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !KnowsTheServer()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~kSentByAClient) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            return KeyComes(message);
        case XCB_GE_GENERIC: {
            const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
            if (inputExtension_ != 0 && generic->extension == inputExtension_ &&
                (generic->event_type == XCB_INPUT_BUTTON_PRESS ||
                 generic->event_type == XCB_INPUT_BUTTON_RELEASE))
                PointerEvent(message);
            return false;
        }
        default:
            return false;
    }
}

// The device's own report (it is its own source) comes first and unheld; the pointer's
// follows once the window manager lets it.
void InputOrderFilter::PointerEvent(const void* message) {
    const auto* button = static_cast<const xcb_input_button_press_event_t*>(message);
    if (!ClickButton(button->detail)) return;
    if (!PointerInputInFlight()) flightBound_.start();
    if (button->deviceid == button->sourceid) {
        ++reported_;
        return;
    }
    // Where the server reports no device of its own, the pointer's report is the first.
    if (pointed_ == reported_) ++reported_;
    ++pointed_;
    // Qt drops input for a window that a dialog blocks; it is done with as it comes.
    if (Blocked(button->event)) {
        ++done_;
    } else {
        ++undelivered_;
    }
    if (!PointerInputInFlight()) flightBound_.stop();
}

void InputOrderFilter::ForgetClicksInFlight() {
    pointed_ = reported_;
    done_ = reported_;
    undelivered_ = 0;
}

bool InputOrderFilter::KeyComes(void* message) {
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    const bool sentBack = (key->response_type & kSentByAClient) != 0 && key->pad0 == kSentBack;
    if (sentBack) {
        key->pad0 = 0;
        if (returning_ > 0) --returning_;
    }
    // A key sent back is older than anything still held.
    const bool wait =
        BlockedBeforeTheDialogHasTheFocus() || (!sentBack && (!held_.empty() || returning_ > 0));
    if (!wait) {
        if (!held_.empty() && returning_ == 0) SendHeldKeys();
        return false;
    }
    KeyEvent copy;
    std::memcpy(copy.data(), key, copy.size());
    if (sentBack) {
        held_.insert(held_.begin() + static_cast<std::ptrdiff_t>(heldReturning_++), copy);
    } else {
        held_.push_back(copy);
    }
    if (held_.size() == 1) bound_.start();
    // Not every window manager gives a new dialog the focus; the first key held for
    // it asks for it, unless the user has minimised the dialog.
    if (QWidget* dialog = QApplication::activeModalWidget();
        held_.size() == 1 && dialog != nullptr && dialog->isVisible() && !dialog->isMinimized() &&
        BlockedBeforeTheDialogHasTheFocus())
        dialog->activateWindow();
    SendHeldKeys();
    return true;
}

// Qt gives a key to the window it last saw take the focus.
bool InputOrderFilter::BlockedBeforeTheDialogHasTheFocus() const {
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return false;
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus == nullptr || focus != dialog->windowHandle();
}

// Clicks are counted where Qt hands them to a window: the click that opens a dialog
// does so right here, and the held keys come in again inside the dialog's own loop.
bool InputOrderFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (undelivered_ > 0 && watched->isWindowType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        --undelivered_;
        ++done_;
        if (!PointerInputInFlight()) flightBound_.stop();
        SendHeldKeys();
    }
    return false;
}

// Keys go on in the order they came. Qt gives a key to the window that has the focus,
// whichever window the key was for: the keys go to that window, which is sure to exist.
void InputOrderFilter::SendHeldKeys() {
    const QWindow* focus = QGuiApplication::focusWindow();
    if (held_.empty() || BlockedBeforeTheDialogHasTheFocus() || focus == nullptr) return;
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    for (KeyEvent& copy : held_) {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(copy.data());
        key->event = static_cast<xcb_window_t>(focus->winId());
        key->pad0 = kSentBack;
        xcb_send_event(connection, 0, key->event,
                       XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(copy.data()));
        ++returning_;
    }
    xcb_flush(connection);
    held_.clear();
    heldReturning_ = 0;
    bound_.stop();
}

// A dialog that never takes the focus, or keys that never came back: what was held
// goes on as it would have without this filter, and keys that a dialog still blocks,
// or that no window of the program has the focus for, are dropped, as Qt drops them.
void InputOrderFilter::GiveUpWaiting() {
    ForgetClicksInFlight();
    returning_ = 0;
    SendHeldKeys();
    held_.clear();
    heldReturning_ = 0;
}

}  // namespace toolkit
