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

namespace toolkit {

// Keeps clicks, keys and ticks of the swim clock in the order the X server saw them.
//
// A window manager that focuses windows on a click holds the pointer's events on a
// grab until it has looked at each press, and then lets the press go on with the time
// the server gave it; keys are not held. The press itself comes at once from the
// pointer device (the input extension reports a device's own events besides the
// pointer's, and those are not held), so the filter knows a click is on its way until
// Qt has handed it to its window:
// - the swim clock asks PointerInputInFlight() before each tick, so that a click sent
//   before a tick was due is acted on first;
// - a key that comes after such a click is held until Qt has handed the click on, and
//   then sent back through the X server, so that a click on a button that opens a
//   dialog opens it before the keys typed after it are read.
//
// A key that comes while a dialog blocks the window Qt would give it to, before the
// dialog has the focus, would be dropped; it is held until the dialog has the focus
// and then sent to it, back through the X server, with the keys after it. A key typed
// before the press that opened the dialog is not the dialog's: it is dropped, as Qt
// drops input for the windows the dialog blocks.
//
// It reads the X server's events; on other platforms it sees none and does nothing.
class InputOrderFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    InputOrderFilter();
    ~InputOrderFilter() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A mouse button pressed or released that Qt has not yet handed to its window.
    static bool PointerInputInFlight();

private:
    using KeyEvent = std::array<std::uint8_t, 32>;
    // A press or release of a mouse button, as the server reported it first.
    struct Click {
        std::uint64_t arrival = 0;  // in the order the server reported input
        std::uint32_t time = 0;     // the server's, which a replayed press keeps
        bool press = false;
        std::uint32_t button = 0;
        int x = 0, y = 0;      // on the screen, in the server's pixels
        bool pointed = false;  // the pointer's own report has come too
    };
    struct HeldKey {
        KeyEvent event{};
        std::uint64_t arrival = 0;  // 0 where it is not known
        bool waits = false;         // for the clicks reported before it
    };
    // A key sent back, known again by its time, code and kind as it comes in.
    struct Returning {
        std::uint32_t time = 0;
        std::uint8_t detail = 0;
        std::uint8_t type = 0;
        std::uint64_t arrival = 0;
    };

    bool KnowsTheServer();
    void PointerEvent(const void* message);
    // A press or release reported, numbered in the order the server reported input.
    std::deque<Click>::iterator Report(Click click);
    void Done(std::deque<Click>::iterator click);
    void Handed(const QObject& window, const QEvent& event);
    bool KeyComes(void* message);
    bool BlockedBeforeTheDialogHasTheFocus() const;
    bool BeforeTheDialog(std::uint32_t keyTime, std::uint64_t arrival) const;
    std::uint64_t ArrivalOfReturning(const xcb_key_press_event_t& key);
    void DialogShown(QObject* watched);
    void SendHeldKeys();
    void ForgetClicksInFlight();
    void GiveUpWaiting();

    std::uint8_t inputExtension_ = 0;
    bool known_ = false;
    std::deque<Click> clicks_;   // reported, not yet handed to a window or dropped
    std::uint64_t arrived_ = 0;  // clicks reported and keys come
    std::deque<HeldKey> held_;
    std::size_t heldReturning_ = 0;    // keys at the front of held_ that had been sent back once
    std::deque<Returning> returning_;  // keys sent back through the server, not yet in again
    // The last press Qt handed on: the server's time, and its arrival where known.
    std::uint32_t lastPress_ = 0;
    std::uint64_t lastPressArrival_ = 0;
    QPointer<QWidget> dialog_;  // the dialog last shown, and the press that opened it
    std::uint32_t dialogOpenedAt_ = 0;
    std::uint64_t dialogOpenedAfter_ = 0;
    QTimer bound_;        // nothing is held for long, whatever goes astray
    QTimer flightBound_;  // nor waited for
};

}  // namespace toolkit
