#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace e2e {

// An X display that goes away at a chosen point: it forwards every connection made
// to it to a real X server's display, and once the server has sent its clients
// `cutAfter` bytes in all, it passes on exactly that many and then closes every
// connection. Then it either stops listening, as a killed server does, or goes on
// forwarding new connections, as a tunnel does whose one session dropped (ssh -X,
// a display over TCP through a proxy). The display's number is one no X server on
// this machine uses; its socket and lock file are removed when the proxy goes.
//
//     XSession session(WindowManager::None);
//     CuttingProxy display(session.Display(), 20000);
//     command.Environment["DISPLAY"] = display.Display();
class CuttingProxy {
public:
    // With no cut, it forwards until CutNow() or its end, and counts.
    static constexpr std::size_t kNoCut = static_cast<std::size_t>(-1);
    enum class AfterTheCut { StopsListening, GoesOnListening };

    CuttingProxy(const std::string& serverDisplay, std::size_t cutAfter,
                 AfterTheCut after = AfterTheCut::StopsListening);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    const std::string& Display() const { return display_; }

    // The bytes the server has sent through the proxy so far.
    std::size_t ServerBytes() const { return serverBytes_; }
    bool HasCut() const { return cut_; }
    // Cuts now, if it has not already.
    void CutNow();

private:
    void Forward();

    std::string display_;
    std::string socketPath_;
    std::string lockPath_;
    std::string serverSocket_;
    std::size_t cutAfter_;
    AfterTheCut after_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<std::size_t> serverBytes_{0};
    std::atomic<bool> cut_{false};
    std::atomic<bool> cutAsked_{false};
    std::atomic<bool> stopAsked_{false};
    std::thread forwarder_;
};

}  // namespace e2e
