#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>

namespace toolkit {

// Keeps clicks and ticks of the swim clock in the order they came, and the keys typed
// after a click that opens a dialog in that dialog.
//
// A window manager that focuses windows on a click holds the pointer's events on a
// grab until it has looked at each press. The press itself comes at once from the
// pointer device (the input extension reports a device's own events besides the
// pointer's, and those are not held), so the filter knows a click is on its way until
// Qt has handed it to its window; the swim clock asks PointerInputInFlight() before
// each tick, so that a click sent before a tick was due is acted on first.
//
// A key that comes while a dialog blocks the window Qt would give it to, before the
// dialog has the focus, would be dropped; it is held until the dialog has the focus
// and then sent to it, back through the X server, with the keys after it.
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

    bool KnowsTheServer();
    void PointerEvent(const void* message);
    bool KeyComes(void* message);
    bool BlockedBeforeTheDialogHasTheFocus() const;
    void SendHeldKeys();
    void ForgetClicksInFlight();
    void GiveUpWaiting();

    std::uint8_t inputExtension_ = 0;
    bool known_ = false;
    // Presses and releases counted as the device reports them, as the pointer reports
    // them, and once Qt has handed them to a window or dropped them.
    std::uint64_t reported_ = 0;
    std::uint64_t pointed_ = 0;
    std::uint64_t done_ = 0;
    int undelivered_ = 0;  // reported by the pointer, not yet handed to a window
    std::deque<KeyEvent> held_;
    std::size_t heldReturning_ = 0;  // keys at the front of held_ that had been sent back once
    int returning_ = 0;              // keys sent back through the server, not yet in again
    QTimer bound_;                   // nothing is held for long, whatever goes astray
    QTimer flightBound_;             // nor waited for
};

}  // namespace toolkit
