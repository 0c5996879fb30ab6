#pragma once

#include <memory>

class QCoreApplication;

namespace toolkit {

// Whether a mouse click is pending: the X server has reported a button press or
// release from the device that Qt has not yet delivered to a window, because the
// window manager holds it on a grab until it has looked at it.
class PendingClicks {
public:
    virtual bool ClickPending() const = 0;

protected:
    ~PendingClicks() = default;
};

// Keeps the input a person or a remote desktop sends in the order the X server saw
// it, where Qt or the window manager would reorder or lose it:
// - a key typed after a click acts after it, and a tick of the swim clock due after
//   a click waits for it (the clock is given PendingClicks);
// - keys typed as a modal dialog opens, before it has the focus, reach the dialog;
//   keys typed before the click that opened it do not;
// - a click on a window a modal dialog blocks, or the window manager's request to
//   close one, brings the dialog to the front with the focus;
// - the second press of a double click on a button that opens a dialog is not a
//   press in the dialog.
// Installed on the application for as long as it lives. The first three read the X
// server's events; on other platforms they see none and do nothing.
class InputOrder final : public PendingClicks {
public:
    explicit InputOrder(QCoreApplication& application);
    ~InputOrder();
    InputOrder(const InputOrder&) = delete;
    InputOrder& operator=(const InputOrder&) = delete;

    bool ClickPending() const override;

private:
    struct Filters;
    std::unique_ptr<Filters> filters_;
};

}  // namespace toolkit
