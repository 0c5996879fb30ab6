/*
 * Stands between X clients and an X server: it listens under a display number of its own, passes
 * bytes both ways and can sever the connections after a set count of server bytes or on request.
 * The constructor claims the number, opens the listener and a wake pipe, then starts one thread
 * that runs the forwarding loop. That thread alone touches the connections; other threads set an
 * atomic flag first and then write a byte to the pipe to interrupt its poll. The cut happens at
 * most once.
 */
#include "cutting_proxy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "unix_socket.h"

namespace e2e {
namespace {

std::string XSocket(const std::string& display) {
    // Drops the colon and any screen suffix: ":99.0" gives count 2 and so "99"; without a dot the
    // count is huge and substr takes the rest.
    return "/tmp/.X11-unix/X" + display.substr(1, display.find('.') - 1);
}

bool SendAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

CuttingProxy::CuttingProxy(const std::string& serverDisplay, std::size_t cutAfter,
                           AfterTheCut after)
    : serverSocket_(XSocket(serverDisplay)), cutAfter_(cutAfter), after_(after) {
    // The lock file claims the number, as an X server's does: Xvfb -displayfd and
    // other proxies pass it over.
    for (int number = 4300;; ++number) {
        const std::string n = std::to_string(number);
        lockPath_ = "/tmp/.X" + n + "-lock";
        socketPath_ = "/tmp/.X11-unix/X" + n;
        if (std::filesystem::exists(socketPath_)) continue;
        // O_EXCL makes the claim atomic, so of two processes trying the same number only one gets
        // it.
        const int lock = ::open(lockPath_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0444);
        if (lock < 0) continue;
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(lock, pid.c_str(), pid.size());
        ::close(lock);
        display_ = ":" + n;
        break;
    }
    listener_ = ListenAt(socketPath_);
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        // Copied before unlink, which may overwrite errno.
        const std::string error = std::strerror(errno);
        ::unlink(lockPath_.c_str());
        throw std::runtime_error("the proxy cannot listen at " + socketPath_ + ": " + error);
    }
    // Started last, since the thread uses the listener and the pipe at once.
    forwarder_ = std::thread([this] { Forward(); });
}

CuttingProxy::~CuttingProxy() {
    stopAsked_ = true;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], "x", 1);
    // The thread polls the pipe, so it must end before the descriptors are closed.
    forwarder_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::unlink(socketPath_.c_str());
    ::unlink(lockPath_.c_str());
}

void CuttingProxy::CutNow() {
    if (cutAsked_.exchange(true)) return;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], "x", 1);
}

void CuttingProxy::Forward() {
    // Each client's socket with its server's, both ways; what the server sends is
    // counted.
    std::map<int, int> peerOf;
    std::map<int, bool> fromServer;
    const auto stopListening = [&] {
        if (listener_ < 0) return;
        ::close(listener_);
        ::unlink(socketPath_.c_str());
        // poll ignores a negative descriptor, so the listener's slot can stay in the list.
        listener_ = -1;
    };
    const auto cut = [&] {
        if (cut_) return;
        if (after_ == AfterTheCut::StopsListening) stopListening();
        // Both ends of a pair are keys, so closing the keys alone closes each socket once.
        for (const auto& [fd, peer] : peerOf) ::close(fd);
        peerOf.clear();
        cut_ = true;
    };
    std::vector<char> buffer(1 << 16);
    while (true) {
        // Slots 0 and 1 are fixed; connections start at 2.
        std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [fd, peer] : peerOf) watched.push_back({fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents != 0) {
            char wake[16];
            [[maybe_unused]] const ssize_t read = ::read(wake_[0], wake, sizeof wake);
            if (stopAsked_) break;
            cut();
            // The cut has closed sockets still in this list, so it must be rebuilt.
            continue;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = SocketAddress(serverSocket_);
            if (client >= 0 && server >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0) {
                peerOf[client] = server;
                peerOf[server] = client;
                fromServer[client] = false;
                fromServer[server] = true;
            } else {
                if (client >= 0) ::close(client);
                if (server >= 0) ::close(server);
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            const int fd = watched[i].fd;
            // Closed earlier in this pass along with its peer.
            if (peerOf.count(fd) == 0) continue;
            const int peer = peerOf[fd];
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                ::close(fd);
                ::close(peer);
                peerOf.erase(fd);
                peerOf.erase(peer);
                continue;
            }
            std::size_t size = static_cast<std::size_t>(got);
            bool cutHere = false;
            // Connections made after the cut are forwarded whole.
            if (fromServer[fd] && !cut_) {
                // With a limit of 100 and 70 already counted, room is 30: a read of 50 is trimmed
                // to 30, sent on, and then the cut follows. The min keeps the unsigned subtraction
                // from wrapping.
                const std::size_t room = cutAfter_ - std::min(cutAfter_, serverBytes_.load());
                if (size >= room && cutAfter_ != kNoCut) {
                    size = room;
                    cutHere = true;
                }
                serverBytes_ += size;
            }
            SendAll(peer, buffer.data(), size);
            if (cutHere) {
                cut();
                break;
            }
        }
    }
    stopListening();
    for (const auto& [fd, peer] : peerOf) ::close(fd);
}

}  // namespace e2e
