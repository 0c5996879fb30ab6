/*
 * Runs a dbus-daemon of its own and hands out the address read from its output; the constructor
 * returns only once that address is known, and throws otherwise.
 */
#include "session_bus.h"

#include <chrono>
#include <stdexcept>

#include "wait_until.h"

namespace e2e {

SessionBus::SessionBus(const QString& runtimeFolder, const QString& logs) {
    // The daemon prints its address on a line once it accepts connections.
    daemon_ = std::make_unique<ChildProcess>(
        Command{{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                {{"XDG_RUNTIME_DIR", runtimeFolder.toStdString()},
                 {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}}},
        logs + QStringLiteral(".out"), logs + QStringLiteral(".err"));
    WaitUntil(
        [&] {
            const std::string output = daemon_->Output();
            const std::size_t end = output.find('\n');
            // Without the newline the address may be only half written, so it is left for the next
            // poll.
            if (end != std::string::npos) address_ = output.substr(0, end);
            return !address_.empty() || !daemon_->Running();
        },
        std::chrono::seconds(60));
    // The address is empty both when the daemon exits early and when 60 s pass.
    if (address_.empty()) {
        throw std::runtime_error("dbus-daemon did not start: " + daemon_->Errors());
    }
}

SessionBus::~SessionBus() = default;

EnvironmentChanges SessionBus::Environment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", address_}};
}

}  // namespace e2e
