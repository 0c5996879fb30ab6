#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace toolkit {

// While a modal dialog is open, Qt drops a click on a window the dialog blocks, and
// the window manager's request to close one, without a sign; not every window manager
// passes the focus on to the dialog either. This filter gives the sign the desktop's
// own programs give: the open dialog comes to the front and takes the focus. It reads
// the X server's events; on other platforms it sees none and does nothing.
class BlockedWindowFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool KnowsTheServer();

    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
    std::uint8_t xinputOpcode_ = 0;
};

}  // namespace toolkit
