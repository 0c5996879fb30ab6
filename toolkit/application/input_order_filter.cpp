#include "toolkit/application/input_order_filter.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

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

// The server's clock counts milliseconds in 32 bits and wraps after 49 days.
bool Earlier(std::uint32_t time, std::uint32_t than) {
    return static_cast<std::int32_t>(time - than) < 0;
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
    return installed != nullptr && !installed->clicks_.empty();
}

bool InputOrderFilter::KnowsTheServer() {
    if (known_) return true;
    xcb_connection_t* connection = ProgramXConnection();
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
// follows, with the same time and place, once the window manager lets it.
void InputOrderFilter::PointerEvent(const void* message) {
    const auto* button = static_cast<const xcb_input_button_press_event_t*>(message);
    if (!ClickButton(button->detail)) return;
    if (clicks_.empty()) flightBound_.start();
    const Click reported{0,
                         button->time,
                         button->event_type == XCB_INPUT_BUTTON_PRESS,
                         button->detail,
                         button->root_x >> 16,
                         button->root_y >> 16,
                         false};
    const auto same = [&](const Click& c) {
        return c.time == reported.time && c.press == reported.press &&
               c.button == reported.button && c.x == reported.x && c.y == reported.y;
    };
    if (button->deviceid == button->sourceid) {
        Report(reported);
        return;
    }
    auto click = std::find_if(clicks_.begin(), clicks_.end(),
                              [&](const Click& c) { return !c.pointed && same(c); });
    // Where the server reports no device of its own, the pointer's report is the first.
    if (click == clicks_.end()) click = Report(reported);
    click->pointed = true;
    // Qt drops input for a window that a dialog blocks, or one it has just destroyed; it
    // is done with as it comes.
    if (QWidget::find(button->event) == nullptr || Blocked(button->event)) Done(click);
}

std::deque<InputOrderFilter::Click>::iterator InputOrderFilter::Report(Click click) {
    click.arrival = ++arrived_;
    clicks_.push_back(click);
    return std::prev(clicks_.end());
}

// Handed on or dropped, the click no longer holds back the keys typed after it.
void InputOrderFilter::Done(std::deque<Click>::iterator click) {
    clicks_.erase(click);
    if (clicks_.empty()) flightBound_.stop();
    SendHeldKeys();
}

// Qt hands a press or release on with the server's time, at the place it came.
void InputOrderFilter::Handed(const QObject& window, const QEvent& event) {
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    const bool press = event.type() == QEvent::MouseButtonPress;
    const auto time = static_cast<std::uint32_t>(mouse.timestamp());
    const QPointF at =
        mouse.globalPosition() * static_cast<const QWindow&>(window).devicePixelRatio();
    const auto near = [&](const Click& c) {
        return std::abs(c.x - at.x()) <= 1 && std::abs(c.y - at.y()) <= 1;
    };
    auto click = std::find_if(clicks_.begin(), clicks_.end(), [&](const Click& c) {
        return c.pointed && c.press == press && c.time == time && near(c);
    });
    if (click == clicks_.end()) {
        click = std::find_if(clicks_.begin(), clicks_.end(), [&](const Click& c) {
            return c.pointed && c.press == press && c.time == time;
        });
    }
    if (click == clicks_.end()) {
        click = std::find_if(clicks_.begin(), clicks_.end(),
                             [&](const Click& c) { return c.pointed && c.press == press; });
    }
    if (press) {
        lastPress_ = time;
        lastPressArrival_ = click == clicks_.end() ? 0 : click->arrival;
    }
    if (click != clicks_.end()) Done(click);
}

void InputOrderFilter::ForgetClicksInFlight() {
    clicks_.clear();
}

// Keys come back in the order they were sent; one the server could not deliver, to a
// window gone meanwhile, is passed over.
std::uint64_t InputOrderFilter::ArrivalOfReturning(const xcb_key_press_event_t& key) {
    while (!returning_.empty()) {
        const Returning sent = returning_.front();
        returning_.pop_front();
        if (sent.time == key.time && sent.detail == key.detail &&
            sent.type == (key.response_type & ~kSentByAClient))
            return sent.arrival;
    }
    return 0;
}

bool InputOrderFilter::KeyComes(void* message) {
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    const bool sentBack = (key->response_type & kSentByAClient) != 0 && key->pad0 == kSentBack;
    std::uint64_t arrival = 0;
    if (sentBack) {
        key->pad0 = 0;
        arrival = ArrivalOfReturning(*key);
    } else {
        arrival = ++arrived_;
    }
    // Typed before the dialog was opened, the key was for a window it now blocks.
    if (BeforeTheDialog(key->time, arrival)) return true;
    // A key sent back is older than anything still held, and was sent once every click
    // before it had been handed on; a new key waits for the clicks reported before it.
    const bool wait = BlockedBeforeTheDialogHasTheFocus() ||
                      (!sentBack && (!held_.empty() || !returning_.empty() || !clicks_.empty()));
    if (!wait) {
        if (!held_.empty() && returning_.empty()) SendHeldKeys();
        return false;
    }
    HeldKey copy;
    std::memcpy(copy.event.data(), key, copy.event.size());
    copy.arrival = arrival;
    if (sentBack) {
        held_.insert(held_.begin() + static_cast<std::ptrdiff_t>(heldReturning_++), copy);
    } else {
        copy.waits = true;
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

// A key and a press of the same millisecond are told apart by the order the server
// reported them in, where it is known.
bool InputOrderFilter::BeforeTheDialog(std::uint32_t keyTime, std::uint64_t arrival) const {
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog != dialog_) return false;
    if (arrival != 0 && dialogOpenedAfter_ != 0) return arrival < dialogOpenedAfter_;
    return Earlier(keyTime, dialogOpenedAt_);
}

// A dialog is shown from the handler of the input that opens it: its press is the last
// Qt handed on. Shown again as it is restored, it is the same dialog.
void InputOrderFilter::DialogShown(QObject* watched) {
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || !widget->isModal()) return;
    dialog_ = widget;
    dialogOpenedAt_ = lastPress_;
    dialogOpenedAfter_ = lastPressArrival_;
}

// Clicks are counted where Qt hands them to a window: the click that opens a dialog
// does so right here, and the held keys come in again inside the dialog's own loop.
bool InputOrderFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType()) Handed(*watched, *event);
            break;
        case QEvent::KeyPress:
            if (watched->isWindowType()) {
                const auto time =
                    static_cast<std::uint32_t>(static_cast<const QKeyEvent*>(event)->timestamp());
                if (Earlier(lastPress_, time)) {
                    lastPress_ = time;
                    lastPressArrival_ = 0;
                }
            }
            break;
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous()) DialogShown(watched);
            break;
        default:
            break;
    }
    return false;
}

// Keys go on in the order they came, as far as no click before them is still on its
// way. Qt gives a key to the window that has the focus, whichever window the key was
// for: the keys go to that window, which is sure to exist.
void InputOrderFilter::SendHeldKeys() {
    // A window Qt still names as focused after hiding it has no X window any more, and
    // asking for its id would make a new one.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (held_.empty() || BlockedBeforeTheDialogHasTheFocus() || focus == nullptr ||
        focus->handle() == nullptr)
        return;
    xcb_connection_t* connection = ProgramXConnection();
    if (connection == nullptr) return;
    // Keys are in the order they came; the first that waits for a click stops the rest.
    const std::uint64_t pending = clicks_.empty() ? arrived_ + 1 : clicks_.front().arrival;
    std::size_t sent = 0;
    for (HeldKey& copy : held_) {
        if (copy.waits && copy.arrival > pending) break;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(copy.event.data());
        key->event = static_cast<xcb_window_t>(focus->winId());
        key->pad0 = kSentBack;
        xcb_send_event(connection, 0, key->event,
                       XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(copy.event.data()));
        returning_.push_back({key->time, key->detail,
                              static_cast<std::uint8_t>(key->response_type & ~kSentByAClient),
                              copy.arrival});
        ++sent;
    }
    if (sent == 0) return;
    xcb_flush(connection);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(sent));
    heldReturning_ = 0;
    if (held_.empty()) bound_.stop();
}

// A dialog that never takes the focus, or keys that never came back: what was held
// goes on as it would have without this filter, and keys that a dialog still blocks,
// or that no window of the program has the focus for, are dropped, as Qt drops them.
void InputOrderFilter::GiveUpWaiting() {
    ForgetClicksInFlight();
    returning_.clear();
    SendHeldKeys();
    held_.clear();
    heldReturning_ = 0;
}

}  // namespace toolkit
