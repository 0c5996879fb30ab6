#include "toolkit/input/key_order.h"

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

#include "toolkit/desktop/x11_connection.h"

namespace toolkit {
namespace {

// Marks a key this filter sent again to its own window (SendEvent): the X server
// passes the event's padding byte on unread.
constexpr std::uint8_t kResentMark = 0xA5;
constexpr std::uint8_t kSendEventBit = 0x80;
// Keys are held for a dialog only as long as a desktop takes to give it the focus:
// held longer, keys typed before a later click would reach the dialog that click opens.
constexpr auto kLongestHold = std::chrono::milliseconds(300);
// A window manager looks at a press in well under this; a click it keeps for itself,
// or one Qt drops, is not waited for longer.
constexpr auto kLongestDelivery = std::chrono::milliseconds(100);

// Buttons 1 to 3 click; the wheel's notches come as buttons 4 to 7 and reach a window
// as QWheelEvent, never as a press.
bool ClickButton(std::uint8_t button) {
    return button >= 1 && button <= 3;
}

// The server's clock counts milliseconds in 32 bits and wraps after 49 days.
bool Earlier(xcb_timestamp_t time, xcb_timestamp_t than) {
    return static_cast<std::int32_t>(time - than) < 0;
}

bool SameReport(const MouseButtonEvent& a, const MouseButtonEvent& b) {
    return a.time == b.time && a.press == b.press && a.button == b.button && a.rootX == b.rootX &&
           a.rootY == b.rootY;
}

}  // namespace

KeyOrderFilter::KeyOrderFilter() {
    holdLimit_.setSingleShot(true);
    holdLimit_.setInterval(kLongestHold);
    connect(&holdLimit_, &QTimer::timeout, this, [this] { GiveUpHolding(); });
    deliveryLimit_.setSingleShot(true);
    deliveryLimit_.setInterval(kLongestDelivery);
    connect(&deliveryLimit_, &QTimer::timeout, this, [this] {
        pending_.clear();
        SendHeldKeys();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { SendHeldKeys(); });
}

bool KeyOrderFilter::KnowsTheServer() {
    if (knowsTheServer_) return true;
    xcb_connection_t* connection = ProgramXConnection();
    if (connection == nullptr) return false;
    xinputOpcode_ = InputExtensionNumber(connection);
    knowsTheServer_ = true;
    return true;
}

bool KeyOrderFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !KnowsTheServer()) return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = EventType(event);
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) return KeyReported(message);
    // Qt takes the mouse through XInput 2 where the server has it; the device's own
    // report of a press is what tells that one is pending.
    if (const auto button = DecodeButton(event, xinputOpcode_);
        button && button->xinput && ClickButton(button->button))
        ButtonReported(*button);
    return false;
}

// The device's own report comes first and at once; the pointer's follows, with the
// same time and place, once the window manager lets it go.
void KeyOrderFilter::ButtonReported(const MouseButtonEvent& button) {
    if (pending_.empty()) deliveryLimit_.start();
    if (button.fromDevice) {
        Record(button);
        return;
    }
    auto click = std::find_if(pending_.begin(), pending_.end(), [&](const Click& c) {
        return !c.fromPointer && SameReport(c.button, button);
    });
    // Where the server reports no device of its own, the pointer's report is the first.
    if (click == pending_.end()) click = Record(button);
    click->fromPointer = true;
    // Qt drops input for a window that a dialog blocks, or one it has just destroyed.
    if (QWidget::find(button.window) == nullptr || BlockedByModalDialog(button.window))
        Settled(click);
}

std::deque<KeyOrderFilter::Click>::iterator KeyOrderFilter::Record(const MouseButtonEvent& button) {
    pending_.push_back({++reported_, button, false});
    return std::prev(pending_.end());
}

// Delivered or dropped, the click no longer holds back the keys typed after it.
void KeyOrderFilter::Settled(std::deque<Click>::iterator click) {
    pending_.erase(click);
    if (pending_.empty()) deliveryLimit_.stop();
    SendHeldKeys();
}

// Qt delivers a press or release with the server's time, at the place it came.
void KeyOrderFilter::QtDeliveredClick(const QObject& window, const QEvent& event) {
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    const bool press = event.type() == QEvent::MouseButtonPress;
    const auto time = static_cast<xcb_timestamp_t>(mouse.timestamp());
    const QPointF at =
        mouse.globalPosition() * static_cast<const QWindow&>(window).devicePixelRatio();
    const auto near = [&](const Click& c) {
        return std::abs(c.button.rootX - at.x()) <= 1 && std::abs(c.button.rootY - at.y()) <= 1;
    };
    const auto delivered = [&](const Click& c) { return c.fromPointer && c.button.press == press; };
    // The best match first: the same time and place, then the same time, then the oldest.
    auto click = std::find_if(pending_.begin(), pending_.end(), [&](const Click& c) {
        return delivered(c) && c.button.time == time && near(c);
    });
    if (click == pending_.end()) {
        click = std::find_if(pending_.begin(), pending_.end(),
                             [&](const Click& c) { return delivered(c) && c.button.time == time; });
    }
    if (click == pending_.end()) click = std::find_if(pending_.begin(), pending_.end(), delivered);
    if (press) {
        lastPressTime_ = time;
        lastPressOrder_ = click == pending_.end() ? 0 : click->order;
    }
    if (click != pending_.end()) Settled(click);
}

// Keys come back in the order they were sent; one the server could not deliver, to a
// window gone meanwhile, is passed over.
std::uint64_t KeyOrderFilter::OrderOfResent(const xcb_key_press_event_t& key) {
    while (!resent_.empty()) {
        const ResentKey sent = resent_.front();
        resent_.pop_front();
        if (sent.time == key.time && sent.detail == key.detail &&
            sent.type == (key.response_type & ~kSendEventBit))
            return sent.order;
    }
    return 0;
}

bool KeyOrderFilter::KeyReported(void* message) {
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    const bool resent = (key->response_type & kSendEventBit) != 0 && key->pad0 == kResentMark;
    std::uint64_t order = 0;
    if (resent) {
        key->pad0 = 0;
        order = OrderOfResent(*key);
    } else {
        order = ++reported_;
    }
    // Typed before the dialog was opened, the key was for a window it now blocks.
    if (TypedBeforeTheDialog(key->time, order)) return true;
    // A key sent again is older than anything still held, and was sent once every click
    // before it had been delivered; a new key waits for the clicks reported before it.
    const bool hold = DialogWithoutTheFocus() ||
                      (!resent && (!heldKeys_.empty() || !resent_.empty() || !pending_.empty()));
    if (!hold) {
        if (!heldKeys_.empty() && resent_.empty()) SendHeldKeys();
        return false;
    }
    Hold(*key, order, resent);
    SendHeldKeys();
    return true;
}

void KeyOrderFilter::Hold(const xcb_key_press_event_t& key, std::uint64_t order, bool resent) {
    HeldKey copy;
    std::memcpy(copy.event.data(), &key, copy.event.size());
    copy.order = order;
    if (resent) {
        heldKeys_.insert(heldKeys_.begin() + static_cast<std::ptrdiff_t>(resentHeld_++), copy);
    } else {
        copy.afterClicks = true;
        heldKeys_.push_back(copy);
    }
    if (heldKeys_.size() != 1) return;
    holdLimit_.start();
    // Not every window manager gives a new dialog the focus; the first key held for
    // it asks for it, unless the user has minimised the dialog.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog != nullptr && dialog->isVisible() && !dialog->isMinimized() &&
        DialogWithoutTheFocus())
        dialog->activateWindow();
}

// Qt gives a key to the window it last saw take the focus.
bool KeyOrderFilter::DialogWithoutTheFocus() const {
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return false;
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus == nullptr || focus != dialog->windowHandle();
}

// A key and a press of the same millisecond are told apart by the order the server
// reported them in, where it is known.
bool KeyOrderFilter::TypedBeforeTheDialog(xcb_timestamp_t keyTime, std::uint64_t order) const {
    const QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog != dialog_) return false;
    if (order != 0 && dialogOpenedByOrder_ != 0) return order < dialogOpenedByOrder_;
    return Earlier(keyTime, dialogOpenedAtTime_);
}

// A dialog is shown from the handler of the input that opens it: its press is the last
// Qt delivered. Shown again as it is restored, it is the same dialog.
void KeyOrderFilter::DialogShown(QObject* watched) {
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || !widget->isModal()) return;
    dialog_ = widget;
    dialogOpenedAtTime_ = lastPressTime_;
    dialogOpenedByOrder_ = lastPressOrder_;
}

// Clicks are counted where Qt delivers them to a window: the click that opens a dialog
// does so right here, and the held keys come in again inside the dialog's own loop.
bool KeyOrderFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType()) QtDeliveredClick(*watched, *event);
            break;
        case QEvent::KeyPress:
            if (watched->isWindowType()) {
                const auto time =
                    static_cast<xcb_timestamp_t>(static_cast<const QKeyEvent*>(event)->timestamp());
                if (Earlier(lastPressTime_, time)) {
                    lastPressTime_ = time;
                    lastPressOrder_ = 0;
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

// Keys go on in the order they came, as far as no click before them is still pending.
// Qt gives a key to the window that has the focus, whichever window the key was for:
// the keys go to that window, which is sure to exist.
void KeyOrderFilter::SendHeldKeys() {
    // A window Qt still names as focused after hiding it has no X window any more, and
    // asking for its id would make a new one.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (heldKeys_.empty() || DialogWithoutTheFocus() || focus == nullptr ||
        focus->handle() == nullptr)
        return;
    xcb_connection_t* connection = ProgramXConnection();
    if (connection == nullptr) return;
    // The first key that waits for a click still pending stops the rest.
    const std::uint64_t firstPending = pending_.empty() ? reported_ + 1 : pending_.front().order;
    std::size_t sent = 0;
    for (HeldKey& copy : heldKeys_) {
        if (copy.afterClicks && copy.order > firstPending) break;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(copy.event.data());
        key->event = static_cast<xcb_window_t>(focus->winId());
        key->pad0 = kResentMark;
        xcb_send_event(connection, 0, key->event,
                       XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(copy.event.data()));
        resent_.push_back({key->time, key->detail,
                           static_cast<std::uint8_t>(key->response_type & ~kSendEventBit),
                           copy.order});
        ++sent;
    }
    if (sent == 0) return;
    xcb_flush(connection);
    heldKeys_.erase(heldKeys_.begin(), heldKeys_.begin() + static_cast<std::ptrdiff_t>(sent));
    resentHeld_ = 0;
    if (heldKeys_.empty()) holdLimit_.stop();
}

// A dialog that never takes the focus, or keys that never came back: what was held
// goes on as it would have without this filter, and keys that a dialog still blocks,
// or that no window of the program has the focus for, are dropped, as Qt drops them.
void KeyOrderFilter::GiveUpHolding() {
    pending_.clear();
    resent_.clear();
    SendHeldKeys();
    heldKeys_.clear();
    resentHeld_ = 0;
}

}  // namespace toolkit
