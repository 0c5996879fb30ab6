/*
 * Relays Wayland traffic between clients and a compositor on one background thread, which polls a
 * wake pipe, the listening socket and both ends of each connection. Client bytes go on as they
 * come; the compositor's are held back until they form whole messages, so that an error event can
 * be put between two of them. Other threads never touch the connections: they set an atomic flag,
 * with the event under its mutex, and then write a byte to the pipe, which ends the poll. The flag
 * has to be set before the byte is written, or the woken thread could miss it.
 */
#include "wayland_proxy.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "unix_socket.h"
#include "wait_until.h"

namespace e2e {
namespace {

// The most descriptors one message of a socket carries on Linux (SCM_MAX_FD).
constexpr std::size_t kMostDescriptors = 253;

std::string UniqueSocketName() {
    // The process id keeps test programs running side by side apart, the counter the proxies of
    // one process: in process 4711 the names end in 4711-1, 4711-2.
    static std::atomic<int> proxies{0};
    return "aquarium-test-proxy-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(++proxies);
}

// Reads what is there, with the descriptors that came with it; false at the end of
// the stream or on an error.
bool Receive(int fd, std::string& bytes, std::vector<int>& descriptors) {
    char buffer[1 << 16];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        // Close-on-exec from the moment of receipt: a child started by another thread cannot
        // inherit a client's or the compositor's descriptor and keep it open.
        got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // cmsg_len includes the aligned header, which CMSG_LEN(0) takes off: for two descriptors
        // on a 64-bit system, (24 - 16) / 4 = 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const auto* received = reinterpret_cast<const int*>(CMSG_DATA(header));
        descriptors.insert(descriptors.end(), received, received + count);
    }
    // Appended, not assigned: the compositor's buffer may already hold the start of a message that
    // these bytes complete.
    bytes.append(buffer, static_cast<std::size_t>(got));
    return true;
}

// Sends all of `bytes`, the descriptors with the first part, and closes the
// proxy's copies of them.
void SendAll(int fd, std::string_view bytes, std::vector<int>& descriptors) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
    while (!bytes.empty()) {
        iovec part{const_cast<char*>(bytes.data()), bytes.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        if (!descriptors.empty()) {
            const std::size_t size = sizeof(int) * descriptors.size();
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(size);
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(size);
            std::memcpy(CMSG_DATA(header), descriptors.data(), size);
        }
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and by default
        // end the whole test program.
        const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        // An interrupted call has sent nothing, so the descriptors are kept and attached again on
        // the next try.
        if (sent < 0 && errno == EINTR) continue;
        // Descriptors that were sent have their own references in the kernel by now, and after a
        // failure nobody else would close them. Clearing the list also keeps a second part from
        // carrying them again.
        for (const int descriptor : descriptors) ::close(descriptor);
        descriptors.clear();
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// How many of the bytes at the front of `stream` are whole Wayland messages: each
// begins with the object's id and a word with the message's size in its upper half.
std::size_t WholeMessages(const std::string& stream) {
    std::size_t at = 0;
    // With 20 bytes holding a message of 12 and the first 8 bytes of another of 12, the second
    // round finds 8 < 12 and stops, and the answer is 12. `at` never passes the end, so the
    // subtraction cannot wrap.
    while (stream.size() - at >= 8) {
        std::uint32_t sizeAndOpcode;
        std::memcpy(&sizeAndOpcode, stream.data() + at + 4, sizeof sizeAndOpcode);
        const std::size_t size = sizeAndOpcode >> 16;
        if (size < 8) return stream.size();  // not Wayland's: passed on as it is
        if (stream.size() - at < size) break;
        at += size;
    }
    return at;
}

// wl_display.error (object 1, opcode 0): the object, the code, and the message as a
// string, its length with the closing zero and then its bytes padded to whole words.
std::string ErrorEvent(std::uint32_t object, std::uint32_t code, const std::string& text) {
    // For "invalid method", 14 characters: length 15, padded 16, size 8 + 12 + 16 = 36. The words
    // take 20 bytes and the text 14; the final resize adds two zeros, the terminator and one of
    // padding.
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    const std::uint32_t padded = (length + 3) & ~3u;
    const std::uint32_t size = 8 + 4 + 4 + 4 + padded;
    const std::uint32_t words[] = {1, size << 16 | 0, object, code, length};
    std::string event(reinterpret_cast<const char*>(words), sizeof words);
    event += text;
    event.resize(size, '\0');
    return event;
}

// One client with its own connection to the compositor. The struct closes nothing itself, so
// copies are harmless and closeConnection must be called. A Client of -1 marks the entry for
// removal; a Compositor of -1 only means that this end is gone.
struct Connection {
    int Client = -1;
    int Compositor = -1;
    std::string FromCompositor;  // the start of a message not yet whole
    std::vector<int> CompositorDescriptors;
    bool ErrorSent = false;
};

}  // namespace

WaylandProxy::WaylandProxy(const QString& runtimeFolder, const std::string& compositorSocket)
    : socketName_(UniqueSocketName()),
      socketPath_(runtimeFolder.toStdString() + "/" + socketName_),
      compositorPath_(runtimeFolder.toStdString() + "/" + compositorSocket) {
    listener_ = ListenAt(socketPath_);
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("the proxy cannot listen at " + socketPath_ + ": " +
                                 std::strerror(errno));
    }
    // Started last, since Forward uses the listener and the pipe at once. A client that connects
    // earlier waits in the listener's backlog.
    forwarder_ = std::thread([this] { Forward(); });
}

WaylandProxy::~WaylandProxy() {
    stopAsked_ = true;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], "x", 1);
    // The thread still polls these descriptors, so they may be closed only after it has ended.
    forwarder_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::close(listener_);
    ::unlink(socketPath_.c_str());
}

void WaylandProxy::SendProtocolError(std::uint32_t object, std::uint32_t code,
                                     const std::string& message) {
    {
        const std::lock_guard lock(asking_);
        errorEvent_ = ErrorEvent(object, code, message);
    }
    errorAsked_ = true;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], "x", 1);
    // The forwarder clears the flag after its last send, also when there is no connection to send
    // to. The wait runs the caller's Qt event loop meanwhile.
    if (!WaitUntil([&] { return !errorAsked_; }, std::chrono::seconds(60)))
        throw std::runtime_error("the proxy did not send the error");
}

void WaylandProxy::Forward() {
    std::vector<Connection> connections;
    const auto closeConnection = [](Connection& connection) {
        if (connection.Client >= 0) ::close(connection.Client);
        if (connection.Compositor >= 0) ::close(connection.Compositor);
        for (const int descriptor : connection.CompositorDescriptors) ::close(descriptor);
        connection = Connection{};
    };
    while (!stopAsked_) {
        // Built anew each round, as connections come and go: entries 0 and 1 are fixed, then each
        // connection has two, client first. poll skips negative descriptors.
        std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& connection : connections) {
            watched.push_back({connection.Client, POLLIN, 0});
            watched.push_back({connection.Compositor, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents != 0) {
            char wake[16];
            // One read may take the bytes of several wake-ups; that loses nothing, as the flags
            // say what was asked.
            [[maybe_unused]] const ssize_t read = ::read(wake_[0], wake, sizeof wake);
            if (errorAsked_) {
                // Only whole messages of the compositor's have been passed on: the
                // stream is between two.
                const std::lock_guard lock(asking_);
                for (Connection& connection : connections) {
                    if (connection.ErrorSent) continue;
                    // The event carries no descriptors. Those held for an unfinished message must
                    // not go with it, and SendAll would close them.
                    std::vector<int> none;
                    SendAll(connection.Client, errorEvent_, none);
                    connection.ErrorSent = true;
                }
                errorAsked_ = false;
            }
            continue;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            Connection connection;
            connection.Client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            connection.Compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = SocketAddress(compositorPath_);
            if (connection.Client >= 0 && connection.Compositor >= 0 &&
                ::connect(connection.Compositor, reinterpret_cast<const sockaddr*>(&address),
                          sizeof address) == 0) {
                connections.push_back(connection);
            } else {
                closeConnection(connection);
            }
            continue;
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            // Entry 5, for example, gives (5 - 2) / 2 = 1 and an odd remainder: the compositor's
            // end of connection 1.
            Connection& connection = connections[(i - 2) / 2];
            const bool fromClient = (i - 2) % 2 == 0;
            if (fromClient) {
                std::string bytes;
                std::vector<int> descriptors;
                if (!Receive(connection.Client, bytes, descriptors)) {
                    // The entry stays in place until the loop is over, or the indices would shift.
                    // If the compositor's end was ready too, Receive fails on -1 and closing again
                    // does nothing.
                    closeConnection(connection);
                    continue;
                }
                SendAll(connection.Compositor, bytes, descriptors);
                continue;
            }
            if (!Receive(connection.Compositor, connection.FromCompositor,
                         connection.CompositorDescriptors)) {
                // After the error the client's end stays open until the client closes it.
                if (!connection.ErrorSent) {
                    closeConnection(connection);
                } else {
                    ::close(connection.Compositor);
                    // With -1, poll leaves this end out; the client is still read, so its closing
                    // is noticed.
                    connection.Compositor = -1;
                }
                continue;
            }
            if (connection.ErrorSent) {
                // The compositor is still read after the error, but what it sends is dropped and
                // its descriptors closed, so that neither piles up.
                connection.FromCompositor.clear();
                for (const int descriptor : connection.CompositorDescriptors) ::close(descriptor);
                connection.CompositorDescriptors.clear();
                continue;
            }
            const std::size_t whole = WholeMessages(connection.FromCompositor);
            if (whole == 0) continue;
            // All descriptors held go along, even one that came with the unfinished rest: it
            // reaches the client ahead of its message, not after it.
            SendAll(connection.Client, std::string_view(connection.FromCompositor).substr(0, whole),
                    connection.CompositorDescriptors);
            connection.FromCompositor.erase(0, whole);
        }
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [](const Connection& c) { return c.Client < 0; }),
                          connections.end());
    }
    for (Connection& connection : connections) closeConnection(connection);
}

}  // namespace e2e
