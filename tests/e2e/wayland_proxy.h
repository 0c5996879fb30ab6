#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

// A Wayland compositor's socket with a proxy in front: it forwards every connection
// made to it to the compositor, the bytes and the file descriptors passed with them
// (keymaps and shm pools go with SCM_RIGHTS) both ways, what the compositor sends in
// whole messages. On request it sends each client a fatal protocol error, the
// wl_display.error event, between two of the compositor's messages, and then keeps
// the connection open and passes the client nothing more: the client sees the error
// while its socket is still open, as it may when a compositor sends one. The socket
// is in the compositor's runtime folder, and removed when the proxy goes.
//
//     WestonSession weston;
//     WaylandProxy proxy(weston.RuntimeFolder(), weston.SocketName());
//     command.Environment["WAYLAND_DISPLAY"] = proxy.SocketName();
//     ...
//     proxy.SendProtocolError(1, 1, "invalid method");  // on wl_display@1, code 1
class WaylandProxy {
public:
    WaylandProxy(const QString& runtimeFolder, const std::string& compositorSocket);
    ~WaylandProxy();
    WaylandProxy(const WaylandProxy&) = delete;
    WaylandProxy& operator=(const WaylandProxy&) = delete;

    // What WAYLAND_DISPLAY names, with the compositor's XDG_RUNTIME_DIR.
    const std::string& SocketName() const { return socketName_; }

    // Sends the error event on `object` with `code` and `message` to every client
    // connected now; returns once it has been sent.
    void SendProtocolError(std::uint32_t object, std::uint32_t code, const std::string& message);

private:
    void Forward();

    std::string socketName_;
    std::string socketPath_;
    std::string compositorPath_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::mutex asking_;
    std::string errorEvent_;  // the event asked for and not sent yet
    std::atomic<bool> errorAsked_{false};
    std::atomic<bool> stopAsked_{false};
    std::thread forwarder_;
};

}  // namespace e2e
