#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>

#include <xcb/xcb.h>

#include "toolkit/input/x_button.h"

namespace toolkit {

// Keeps clicks, keys and ticks of the swim clock in the order the X server saw them.
//
// A window manager that focuses windows on a click holds the pointer's events on a
// grab until it has looked at each press, and then replays the press with the time
// the server gave it; keys are not held. XInput 2 reports the press from the device
// at once, so the filter knows a click is pending until Qt has delivered it:
// - the swim clock asks ClickPending() before each tick, so that a click sent before
//   a tick was due is acted on first;
// - a key that comes after a pending click is held until Qt has delivered the click,
//   and then sent again through the X server, so that a click on a button that opens
//   a dialog opens it before the keys typed after it are read.
//
// Qt drops a key for a window a modal dialog blocks; one that comes before a newly
// shown dialog has the focus is held until it has, and then sent again to it, with
// the keys after it. A key typed before the press that opened the dialog is not the
// dialog's: it is dropped, as Qt drops input for the windows the dialog blocks.
//
// It reads the X server's events; on other platforms it sees none and does nothing.
class KeyOrderFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    KeyOrderFilter();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool ClickPending() const { return pending_.size() != 0; }

private:
    using KeyEvent = std::array<std::uint8_t, 32>;  // an X event's wire size
    // A press or release of a mouse button the server reported, not yet delivered.
    struct Click {
        std::uint64_t order = 0;  // in the order the server reported input
        MouseButtonEvent button;
        bool fromPointer = false;  // the pointer's report has come too
    };
    struct HeldKey {
        KeyEvent event{};
        std::uint64_t order = 0;   // 0 where it is not known
        bool afterClicks = false;  // waits for the clicks reported before it
    };
    // A key sent again through the server, known by its time, code and type as it
    // comes back.
    struct ResentKey {
        xcb_timestamp_t time = 0;
        std::uint8_t detail = 0;
        std::uint8_t type = 0;
        std::uint64_t order = 0;
    };

    bool KnowsTheServer();
    void ButtonReported(const MouseButtonEvent& button);
    std::deque<Click>::iterator Record(const MouseButtonEvent& button);
    void Settled(std::deque<Click>::iterator click);
    void QtDeliveredClick(const QObject& window, const QEvent& event);
    bool KeyReported(void* message);
    void Hold(const xcb_key_press_event_t& key, std::uint64_t order, bool resent);
    bool DialogWithoutTheFocus() const;
    bool TypedBeforeTheDialog(xcb_timestamp_t keyTime, std::uint64_t order) const;
    std::uint64_t OrderOfResent(const xcb_key_press_event_t& key);
    void DialogShown(QObject* watched);
    void SendHeldKeys();
    void GiveUpHolding();

    std::uint8_t xinputOpcode_ = 0;
    bool knowsTheServer_ = false;
    std::uint64_t reported_ = 0;    // clicks and keys reported so far
    std::deque<Click> pending_;     // reported, not yet delivered by Qt or dropped
    std::deque<HeldKey> heldKeys_;  // in the order they came
    std::size_t resentHeld_ = 0;    // keys at the front of heldKeys_ sent once already
    std::deque<ResentKey> resent_;  // sent again through the server, not yet back
    // The last press Qt delivered: the server's time, and its order where known.
    xcb_timestamp_t lastPressTime_ = 0;
    std::uint64_t lastPressOrder_ = 0;
    QPointer<QWidget> dialog_;  // the modal dialog last shown, and the press that opened it
    xcb_timestamp_t dialogOpenedAtTime_ = 0;
    std::uint64_t dialogOpenedByOrder_ = 0;
    QTimer holdLimit_;      // nothing is held for long, whatever goes astray
    QTimer deliveryLimit_;  // nor waited for
};

}  // namespace toolkit
